#pragma once

#include <cmath>
#include <deque>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "platform/Director.h"
#include "platform/sdl/FrontEnd.h"

namespace tangrelle {

// Plays a test script through the front end's real event path: each pointer action becomes
// an SDL mouse event pushed before a frame. Hidden flag --script FILE. One command a line:
//   wait SECONDS              let the game run
//   press X Y | drag X Y | release X Y | tap X Y     pointer at a layout point
//   tap-node NAME             tap the centre of the active node called NAME
//   wait-node NAME [SECONDS]  wait until such a node is active (fails after the timeout)
//   expect-scene NAME         fail unless that screen is shown
//   place PIECE               play screen: turn piece PIECE (index in the stage's list) by
//                             taps until it can cover its solution cells, then drag it there
//   place-all                 place every piece in list order
//   shot FILE                 save a screenshot
//   quit                      end the run (exit code 0)
// Blank lines and lines starting with '#' are skipped. Layout points: origin at the centre,
// y up, 640 x 1136; each coordinate within +-MAX_POINT.
class ScriptPlayer {
public:
    // Reads and checks the script; false with a message naming the bad line.
    bool load(const std::string& path, std::string& error);
    // The same for a script already open; `source` names it in messages.
    bool parse(std::istream& in, const std::string& source, std::string& error);

    // Runs the game frame by frame until the script quits or fails; the exit code.
    int run(sdl::FrontEnd& frontEnd, Director& director);

    static constexpr float FRAME = 1.0f / 60.0f;
    static constexpr long MAX_FRAMES = 60L * 60 * 10;   // ten minutes of game time
    // What a wait is held at: a year of frames, which still fits a 32-bit long.
    static constexpr long MAX_WAIT_FRAMES = 60L * 60 * 60 * 24 * 365;
    // Frames of a wait of `seconds` (>= 0), saturated at MAX_WAIT_FRAMES (a wait of 1e20 s
    // would overflow the count).
    static long framesFor(float seconds) {
        const double frames = static_cast<double>(seconds) / static_cast<double>(FRAME);
        if (!(frames < static_cast<double>(MAX_WAIT_FRAMES))) return MAX_WAIT_FRAMES;
        return std::lround(frames);
    }
    static constexpr float MAX_POINT = 10000.0f;        // layout units from the centre

private:
    struct Command {
        int line = 0;
        std::string verb, name;
        float x = 0, y = 0, seconds = 0;
        int number = 0;
    };
    // One frame's worth of work; returns false to be called again next frame.
    using Step = std::function<bool()>;

    void expand(const Command& command);
    void pointer(PointerPhase phase, Vec2 layout);
    Node* findActive(const std::string& name);
    void placePiece(int piece, int taps);
    void fail(const std::string& message);

    std::vector<Command> commands_;
    size_t next_ = 0;
    std::deque<Step> steps_;
    sdl::FrontEnd* frontEnd_ = nullptr;
    Director* director_ = nullptr;
    bool quit_ = false;
    int exitCode_ = 0;
};

}  // namespace tangrelle
