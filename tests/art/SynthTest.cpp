// Runs the sound synthesizer into a fresh folder and checks the clips the game loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Result of parseWav: valid turns true only after all header checks have passed, and until then
// error names the first one that failed and samples is empty.
struct Wav {
    bool valid = false;
    std::string error;
    std::vector<int16_t> samples;
};

uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    // The top byte is widened to unsigned first: as a promoted int, a value of 128 or more shifted
    // by 24 would not fit.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t le16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

std::vector<uint8_t> readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    // A missing file gives an empty vector, which parseWav then rejects by its length.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Wav parseWav(const std::vector<uint8_t>& b) {
    Wav w;
    const auto tag = [&](size_t at, const char* t) { return std::equal(t, t + 4, b.begin() + static_cast<long>(at)); };
    // The length test has to come first, as tag reads its four bytes without a bounds check. The
    // comma expression in the return sets the error and then returns w.
    if (b.size() < 44 || !tag(0, "RIFF") || !tag(8, "WAVE") || !tag(12, "fmt ")) return w.error = "not RIFF/WAVE", w;
    // The stored size leaves out the first eight bytes, the tag and the size itself: a file of
    // 1044 bytes must say 1036.
    if (le32(b, 4) != b.size() - 8) return w.error = "RIFF size does not match the file", w;
    if (le16(b, 20) != 1 || le16(b, 22) != 1 || le32(b, 24) != 44100 || le16(b, 34) != 16)
        return w.error = "not 16-bit mono PCM at 44.1 kHz", w;
    // The samples must start right after the 44-byte header and run to the end of the file, so
    // extra chunks before or after them are refused.
    if (!tag(36, "data") || le32(b, 40) != b.size() - 44) return w.error = "bad data chunk", w;
    for (size_t k = 44; k + 1 < b.size(); k += 2) w.samples.push_back(static_cast<int16_t>(le16(b, k)));
    w.valid = true;
    return w;
}

double peak(const std::vector<int16_t>& s) {
    int m = 0;
    for (int16_t v : s) m = std::max(m, std::abs(static_cast<int>(v)));
    // Scales to full range: -32768 gives 1.0, while the largest positive sample stays just below
    // it.
    return m / 32768.0;
}

double rms(const std::vector<int16_t>& s) {
    double sum = 0;
    for (int16_t v : s) sum += static_cast<double>(v) * v;
    // Needs at least one sample, since an empty clip would divide 0 by 0; the caller asserts that
    // first.
    return std::sqrt(sum / static_cast<double>(s.size())) / 32768.0;
}

class Synth : public ::testing::Test {
protected:
    // Runs once for the whole suite, so its tests share the two output folders and must not change
    // them. The synthesizer runs twice to give IsDeterministic something to compare.
    static void SetUpTestSuite() {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir = fs::temp_directory_path() / ("tangrelle-synth-test-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        const std::string bin = std::string(TANGRELLE_BINARY_DIR) + "/tangrelle-synth";
        status = std::system(("\"" + bin + "\" \"" + (dir / "a").string() + "\" > /dev/null").c_str());
        status2 = std::system(("\"" + bin + "\" \"" + (dir / "b").string() + "\" > /dev/null").c_str());
    }
    static void TearDownTestSuite() { fs::remove_all(dir); }

    static inline fs::path dir;
    // Starts as a failure, so the tests' checks for 0 cannot pass unless the runs took place.
    static inline int status = -1, status2 = -1;
};

const char* const kEffects[] = {"game/click", "game/haiti", "game/undo", "game/delete", "game/hint",
                                "game/clear", "game/rotate", "game/start", "game/negative",
                                "title/click", "title/start", "title/negative"};
const char* const kMusic[] = {"game/bgm", "title/bgm"};

TEST_F(Synth, WritesEveryClipAsAValidAudibleUnclippedWav) {
    ASSERT_EQ(status, 0);
    std::vector<std::string> all(std::begin(kEffects), std::end(kEffects));
    all.insert(all.end(), std::begin(kMusic), std::end(kMusic));
    for (const auto& id : all) {
        SCOPED_TRACE(id);
        const Wav w = parseWav(readBytes(dir / "a" / (id + ".wav")));
        ASSERT_TRUE(w.valid) << w.error;
        ASSERT_FALSE(w.samples.empty());
        EXPECT_GT(rms(w.samples), 0.01) << "nearly silent";
        EXPECT_LT(peak(w.samples), 0.99) << "clips";
        // Ids containing "bgm" count as music and may peak between 0.5 and 0.75; effects must stay
        // between 0.3 and 0.55.
        const bool music = id.find("bgm") != std::string::npos;
        EXPECT_LT(peak(w.samples), music ? 0.75 : 0.55) << "louder than the mix allows";
        EXPECT_GT(peak(w.samples), music ? 0.5 : 0.3);
    }
}

TEST_F(Synth, EffectsStartAndEndAtSilence) {
    ASSERT_EQ(status, 0);
    for (const char* id : kEffects) {
        SCOPED_TRACE(id);
        const Wav w = parseWav(readBytes(dir / "a" / (std::string(id) + ".wav")));
        ASSERT_TRUE(w.valid) << w.error;
        // Two seconds at 44100 samples per second.
        EXPECT_LT(w.samples.size(), 44100u * 2) << "an effect should be short";
        // 330 is about one per cent of full scale, low enough that the effect does not begin or
        // end with an audible jump.
        EXPECT_LT(std::abs(w.samples.front()), 330);
        EXPECT_LT(std::abs(w.samples.back()), 330);
    }
}

// A looped clip plays its last sample right before its first: the jump there must be no
// bigger than the steps the music makes anyway, or every loop would tick.
TEST_F(Synth, MusicLoopsWithoutAClick) {
    ASSERT_EQ(status, 0);
    for (const char* id : kMusic) {
        SCOPED_TRACE(id);
        const Wav w = parseWav(readBytes(dir / "a" / (std::string(id) + ".wav")));
        ASSERT_TRUE(w.valid) << w.error;
        const double seconds = static_cast<double>(w.samples.size()) / 44100.0;
        EXPECT_GE(seconds, 16.0);
        EXPECT_LE(seconds, 32.0);
        std::vector<int> steps;
        for (size_t k = 1; k < w.samples.size(); ++k) steps.push_back(std::abs(w.samples[k] - w.samples[k - 1]));
        // Puts the 99th percentile in its place without sorting the rest. A 16 second clip has
        // 705600 samples and 705599 steps, so index 698543 is read.
        std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 99 / 100), steps.end());
        const int typicalLargeStep = steps[steps.size() * 99 / 100];
        EXPECT_LE(std::abs(w.samples.back() - w.samples.front()), typicalLargeStep);
    }
}

TEST_F(Synth, IsDeterministic) {
    ASSERT_EQ(status, 0);
    ASSERT_EQ(status2, 0);
    // Walks the first run's files and compares each with its namesake from the second; one missing
    // there reads as empty and so differs from a written clip.
    for (const auto& e : fs::recursive_directory_iterator(dir / "a")) {
        if (!e.is_regular_file()) continue;
        const fs::path other = dir / "b" / fs::relative(e.path(), dir / "a");
        EXPECT_TRUE(readBytes(e.path()) == readBytes(other)) << e.path();
    }
}

// Uses no fixture, because it needs none of the generated clips; only the exit status matters and
// the error text is discarded.
TEST(SynthCommandLine, RefusesAMissingOutputFolderArgument) {
    const std::string bin = std::string(TANGRELLE_BINARY_DIR) + "/tangrelle-synth";
    EXPECT_NE(std::system(("\"" + bin + "\" 2> /dev/null").c_str()), 0);
}

}  // namespace
