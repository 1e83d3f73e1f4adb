// tangrelle-synth OUTDIR: writes every sound clip of the game as 16-bit mono WAV files,
// made here by synthesis, the same bytes on every run.
#include "Clips.h"
#include "Dsp.h"
#include "Wav.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

namespace {

using tangrelle::synth::Buffer;

constexpr double kEffectPeak = 0.5;   // about -6 dBFS
constexpr double kMusicPeak = 0.708;  // about -3 dBFS; the game plays music at volume 0.1

struct Clip {
    const char* id;
    bool music;
    std::function<Buffer()> make;
};

double toDb(double v) { return v > 0 ? 20.0 * std::log10(v) : -120.0; }

}  // namespace

int main(int argc, char** argv) {
    using namespace tangrelle::synth;
    if (argc != 2) {
        std::fprintf(stderr, "usage: tangrelle-synth OUTDIR\n");
        return 2;
    }
    const std::filesystem::path outDir = argv[1];
    const std::vector<Clip> clips = {
        {"game/click", false, [] { return clickClip(1.0); }},
        {"game/haiti", false, haitiClip},
        {"game/undo", false, undoClip},
        {"game/delete", false, deleteClip},
        {"game/hint", false, hintClip},
        {"game/clear", false, clearClip},
        {"game/rotate", false, rotateClip},
        {"game/start", false, [] { return startClip(72); }},
        {"game/negative", false, [] { return negativeClip(1.0); }},
        {"game/bgm", true, gameBgm},
        {"title/click", false, [] { return clickClip(1.12); }},
        {"title/start", false, [] { return startClip(79); }},
        {"title/negative", false, [] { return negativeClip(1.12); }},
        {"title/bgm", true, titleBgm},
    };
    int failures = 0;
    for (const auto& clip : clips) {
        Buffer b = clip.make();
        if (clip.music) {
            // The game plays music at volume 0.1: a gentle saturation lifts the quiet
            // passages so it is not lost under the effects.
            normalise(b, 1.0);
            for (float& v : b) v = static_cast<float>(std::tanh(1.3 * v) / std::tanh(1.3));
            normalise(b, kMusicPeak);
        } else {
            fadeEnds(b, 0.003);
            normalise(b, kEffectPeak);
        }
        const std::filesystem::path path = outDir / (std::string(clip.id) + ".wav");
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        if (!writeWav(path.string(), b)) {
            std::fprintf(stderr, "tangrelle-synth: cannot write %s\n", path.string().c_str());
            ++failures;
            continue;
        }
        std::printf("%-16s %6.2f s  peak %6.1f dBFS  rms %6.1f dBFS\n", clip.id,
                    static_cast<double>(b.size()) / kRate, toDb(peakOf(b)), toDb(rmsOf(b)));
    }
    return failures == 0 ? 0 : 1;
}
