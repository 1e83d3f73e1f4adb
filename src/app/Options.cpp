/*
 * Turns the command line into an AppOptions, or into one error message at the first thing that is
 * wrong. The loop in parseArguments takes the arguments in order, and small strict readers turn
 * their text into numbers, sizes and scene names. Rules that involve more than one option wait
 * until the loop has ended, so the options may come in any order. When an option is repeated, the
 * later value replaces the earlier one.
 */
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "app/AppOptions.h"
#include "generator/StageGenerator.h"
#include "platform/PrintableText.h"
#include "play/StageArg.h"
#include "rules/StageInfo.h"

namespace tangrelle {

namespace {

// The whole text must be the number: "12x", " 12" and "+12" are refused, and so is a value too
// large for T. For an unsigned T a minus sign is refused as well. A refused text can still have
// changed out ("12x" leaves 12 there), so callers must go by the result.
template <class T>
bool parseInteger(std::string_view text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool parseSeconds(const std::string& text, float& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // The end check refuses trailing characters such as "5s". strtod also reads "nan" and "inf";
    // NaN would slip past both range comparisons, since each is false for it, so isfinite has to
    // be asked.
    if (end != text.c_str() + text.size() || !std::isfinite(v) || v < 0.0 || v > 86400.0) return false;
    out = static_cast<float>(v);
    return true;
}

// Splits at the first 'x': "480x852" gives 480 and 852, while "480x852x2" fails because "852x2" is
// no whole number. A missing side is an empty text, which parseInteger refuses. The range of the
// sides is left to windowSideFits.
bool parseSize(const std::string& text, int& w, int& h) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    return parseInteger(std::string_view(text).substr(0, x), w) &&
           parseInteger(std::string_view(text).substr(x + 1), h);
}

// Both bounds are allowed. Since 0 is refused, a window size of 0 in the options can only mean
// that --window was not given.
bool windowSideFits(int side) { return side >= AppOptions::MIN_WINDOW_SIDE && side <= AppOptions::MAX_WINDOW_SIDE; }

// The generator settings as the generator screen will run them: unset ones take its
// defaults. Empty when they can run, else why not.
std::string generatorSettingsError(const AppOptions& o) {
    MakeAutoSettings s;
    s.width = o.generatorWidth.value_or(s.width);
    s.oneCount = o.generatorOneCount.value_or(s.oneCount);
    s.aroundCount = o.generatorAroundCount.value_or(s.aroundCount);
    s.blankCount = o.generatorBlankCount.value_or(s.blankCount);
    // Checks the settings together, since values that each pass their own range may not fit one
    // board. By the limit in the usage text, width 4 leaves 4*4-2 = 14 for around + blank, so 10
    // and 10 are too many.
    const std::string error = StageGenerator::checkSettings(s);
    return error.empty() ? error : "the generator settings (--width --one --around --blank) cannot run: " + error;
}

}  // namespace

// The match is exact and case-sensitive, so "Title" counts as unknown.
std::string sceneNameOf(const std::string& v) {
    if (v == "gallery" || v == "GalleryScene") return "GalleryScene";
    if (v == "generator" || v == "GeneratorScene") return "GeneratorScene";
    if (v == "title" || v == "TitleScene") return "TitleScene";
    if (v == "game" || v == "GameScene") return "GameScene";
    return {};
}

// The limits and defaults in this text are typed by hand, while several error messages below build
// theirs from the constants. A changed constant has to be changed here too.
std::string usageText() {
    return "Usage: tangrelle [options]\n"
           "  --help                  show this text and exit\n"
           "  --version               show the version and exit\n"
           "  --lang ja|en            language of the texts (default: the system's)\n"
           "  --data-dir DIR          folder of the player's data (created if missing)\n"
           "  --assets DIR            folder of the game's pictures and settings\n"
           "  --scene NAME            first screen: title, game, gallery or generator\n"
           "  --stage LEVEL-STAGE     open the play screen on that stage (e.g. 1-1)\n"
           "  --ads sim|off|fail      simulated advertisements (default sim)\n"
           "  --seed N                random seed (default: from the clock)\n"
           "  --screenshot FILE       save a PNG of the window and exit\n"
           "  --after SECONDS         game time before the screenshot (default 0)\n"
           "  --frames N              stop after N frames\n"
           "  --window WxH            window size in points, 160 to 4096 a side (default: fits the\n"
           "                          screen, at most 480x852)\n"
           "  --screenshot-dir DIR    folder of the screenshots taken with the A key\n"
           "  --width N --one N --around N --blank N   stage generator settings (width 4..8,\n"
           "                          one 0..11, around + blank at most width*width-2)\n"
           "  --debug                 extra diagnostics in the log\n"
           "  --export-progress       print the progress as a transfer code and exit\n"
           "  --import-progress CODE  add a transfer code's progress to this player's and exit\n"
           "                          (status 2 with the reason when the code is refused)\n";
}

ParseResult parseArguments(int argc, const char* const* argv) {
    ParseResult result;
    AppOptions& o = result.options;
    // The stored values can't tell whether an option was given: "--scene title" and "--after 0"
    // equal the defaults. These flags keep that for the checks after the loop.
    bool sceneGiven = false, afterGiven = false;
    // Returns a copy of the result with the options read so far still in it, so a caller must look
    // at error before using them.
    auto fail = [&](const std::string& message) {
        result.error = message;
        return result;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument, whatever it looks like, and moves i on so that the loop doesn't
        // read it again as an option. It fails only when the line ends here.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        // Writes out only after the text and the inclusive range have passed, so a refused value
        // never reaches the option.
        auto intValue = [&](std::optional<int>& out, int lo, int hi) {
            std::string text;
            int v = 0;
            if (!value(text) || !parseInteger(text, v) || v < lo || v > hi) return false;
            out = v;
            return true;
        };
        std::string text;
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--debug") {
            o.debug = true;
        } else if (arg == "--lang") {
            if (!value(text) || (text != "ja" && text != "en")) return fail("--lang needs ja or en");
            o.japanese = text == "ja";
        } else if (arg == "--data-dir") {
            if (!value(o.dataDir) || o.dataDir.empty()) return fail("--data-dir needs a folder");
        } else if (arg == "--assets") {
            if (!value(o.assetsDir) || o.assetsDir.empty()) return fail("--assets needs a folder");
        } else if (arg == "--screenshot") {
            if (!value(o.screenshotPath) || o.screenshotPath.empty()) return fail("--screenshot needs a file name");
        } else if (arg == "--after") {
            if (!value(text) || !parseSeconds(text, o.screenshotAfter))
                return fail("--after needs a number of seconds (0 to 86400)");
            afterGiven = true;
        } else if (arg == "--frames") {
            // Refusing anything below 1 keeps the default of -1 free to mean that no frame count
            // was given.
            if (!value(text) || !parseInteger(text, o.frames) || o.frames < 1)
                return fail("--frames needs a positive whole number");
        } else if (arg == "--scene") {
            // Stores the full scene name and tests it in one step. An unknown name leaves
            // sceneName empty, but that path always ends in an error.
            if (!value(text) || (o.sceneName = sceneNameOf(text)).empty())
                return fail("--scene needs title, game, gallery or generator");
            sceneGiven = true;
        } else if (arg == "--stage") {
            StageChoice choice;
            if (!value(text)) return fail("--stage needs LEVEL-STAGE, for example 1-1");
            std::string error;
            if (!parseStageArg(text, choice.catNo, choice.stageNo, error)) return fail(error);
            o.stage = choice;
        } else if (arg == "--ads") {
            if (!value(text)) return fail("--ads needs sim, off or fail");
            if (text == "sim") o.ads = AdsMode::Simulated;
            else if (text == "off") o.ads = AdsMode::Off;
            else if (text == "fail") o.ads = AdsMode::Fail;
            else return fail("--ads needs sim, off or fail");
        } else if (arg == "--script") {
            if (!value(o.scriptPath) || o.scriptPath.empty()) return fail("--script needs a file name");
        } else if (arg == "--screenshot-dir") {
            if (!value(o.screenshotDir) || o.screenshotDir.empty()) return fail("--screenshot-dir needs a folder");
        } else if (arg == "--width") {
            if (!intValue(o.generatorWidth, StageInfo::MIN_WIDTH, StageInfo::MAX_WIDTH))
                return fail("--width needs a board width from " + std::to_string(StageInfo::MIN_WIDTH) + " to " +
                            std::to_string(StageInfo::MAX_WIDTH));
        } else if (arg == "--one") {
            if (!intValue(o.generatorOneCount, 0, StageGenerator::MAX_PANELS - 1))
                return fail("--one needs a count from 0 to " + std::to_string(StageGenerator::MAX_PANELS - 1));
        } else if (arg == "--around") {
            // 64 is every cell of an 8 by 8 board, so this is only a coarse bound. The real limit
            // depends on the width, which may come later on the line.
            if (!intValue(o.generatorAroundCount, 0, 64)) return fail("--around needs a count from 0 to 64");
        } else if (arg == "--blank") {
            if (!intValue(o.generatorBlankCount, 0, 64)) return fail("--blank needs a count from 0 to 64");
        } else if (arg == "--seed") {
            uint64_t seed = 0;
            // Seed 0 is valid; the optional keeps it apart from no seed at all.
            if (!value(text) || !parseInteger(text, seed)) return fail("--seed needs a whole number from 0 to 18446744073709551615");
            o.seed = seed;
        } else if (arg == "--export-progress") {
            o.exportProgress = true;
        } else if (arg == "--import-progress") {
            // Unlike the file and folder options, an empty text is accepted here and still counts
            // as a given code. The code itself is not decoded during parsing.
            if (!value(text)) return fail("--import-progress needs a transfer code");
            o.importCode = text;
        } else if (arg == "--window") {
            if (!value(text) || !parseSize(text, o.windowWidth, o.windowHeight))
                return fail("--window needs WIDTHxHEIGHT, for example 480x852");
            if (!windowSideFits(o.windowWidth) || !windowSideFits(o.windowHeight))
                return fail("--window " + printableText(text) + ": each side must be " + std::to_string(AppOptions::MIN_WINDOW_SIDE) +
                            " to " + std::to_string(AppOptions::MAX_WINDOW_SIDE) + " points");
        } else {
            return fail("unknown option " + printableText(arg));
        }
    }
    // Runs even when no generator option was given, and then checks the defaults.
    if (const std::string error = generatorSettingsError(o); !error.empty()) return fail(error);
    // A stage alone implies the play screen, but an explicit --scene wins: "--stage 1-1 --scene
    // title" keeps TitleScene, in either order.
    if (o.stage && !sceneGiven) o.sceneName = "GameScene";
    if (o.exportProgress && o.importCode) return fail("--export-progress and --import-progress go one at a time");
    if (afterGiven && o.screenshotPath.empty()) return fail("--after goes with --screenshot FILE");
    return result;
}

}  // namespace tangrelle
