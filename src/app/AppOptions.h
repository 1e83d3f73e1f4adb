#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/SimulatedAds.h"

namespace tangrelle {

// A stage picked on the command line, as indexes (level 0.., stage 0.. within the level).
struct StageChoice {
    int catNo = 0;
    int stageNo = 0;
};

// The command line, parsed. Scene factories read what concerns them.
struct AppOptions {
    bool help = false;
    bool version = false;

    std::optional<bool> japanese;        // --lang ja|en; unset: the system locale
    std::string dataDir;                 // --data-dir
    std::string assetsDir;               // --assets
    std::string screenshotPath;          // --screenshot FILE
    float screenshotAfter = 0.0f;        // --after SECONDS
    long frames = -1;                    // --frames N
    std::string sceneName = "TitleScene";// --scene (gallery | generator | title | game)
    std::optional<StageChoice> stage;    // --stage LEVEL-STAGE ("3-12" is {2, 11}), in the table
    AdsMode ads = AdsMode::Simulated;    // --ads sim|off|fail
    bool debug = false;                  // --debug
    std::string screenshotDir;           // --screenshot-dir DIR (the author's screenshot key)
    std::string scriptPath;              // --script FILE (hidden: test scripts, see ScriptPlayer)
    // Generator settings: --width, --one, --around, --blank.
    std::optional<int> generatorWidth, generatorOneCount, generatorAroundCount, generatorBlankCount;
    std::optional<uint64_t> seed;        // --seed N; unset: from the clock
    int windowWidth = 0, windowHeight = 0;       // --window WxH; 0: fitted to the screen
    bool exportProgress = false;         // --export-progress: print the transfer code, exit
    std::optional<std::string> importCode;   // --import-progress CODE: take it in, exit
    // Window sides accepted by --window, in points: from a quarter of the layout's width
    // to what large displays show (a larger window costs seconds a frame).
    static constexpr int MIN_WINDOW_SIDE = 160;
    static constexpr int MAX_WINDOW_SIDE = 4096;
};

struct ParseResult {
    AppOptions options;
    std::string error;                   // non-empty: the command line is wrong (exit 2)
};

ParseResult parseArguments(int argc, const char* const* argv);
std::string usageText();
// "gallery" -> "GalleryScene", "game" -> "GameScene"...; full scene names pass; empty when
// unknown.
std::string sceneNameOf(const std::string& flagValue);

}  // namespace tangrelle
