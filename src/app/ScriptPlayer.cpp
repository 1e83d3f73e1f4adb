/*
 * Reads a text script into commands and replays them against the running game, one small step
 * before each frame. load and parse fill commands_; run expands the next command into steps_ only
 * when that queue is empty. A step can put further steps at the front of the queue, which is how a
 * placed piece becomes a whole drag before the next command starts. Steps reach the game through
 * frontEnd_ and director_, which run sets first. A failure or a quit sets quit_, and run then
 * returns exitCode_ without another frame.
 */
#include "app/ScriptPlayer.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/PrintableText.h"
#include "play/GameLayout.h"
#include "play/GameMgr.h"
#include "rules/BoardRules.h"

namespace tangrelle {

namespace {

// Depth first, with a node looked at after its children, so the match drawn on top wins when a
// name occurs twice. An inactive node hides its whole subtree.
Node* findActiveIn(Node& node, const std::string& name) {
    if (!node.active) return nullptr;
    // Later children draw on top: look at them first.
    const auto& children = node.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (Node* found = findActiveIn(**it, name)) return found;
    return node.name == name ? &node : nullptr;
}

// A pointer point far beyond any window cannot be meant, and a larger one would not fit the
// window's integer pixel positions that the front end hands to SDL.
bool isLayoutPoint(float x, float y) {
    return std::isfinite(x) && std::isfinite(y) && std::fabs(x) <= ScriptPlayer::MAX_POINT &&
           std::fabs(y) <= ScriptPlayer::MAX_POINT;
}

}  // namespace

bool ScriptPlayer::load(const std::string& path, std::string& error) {
    // A folder opens like an empty script, which would run nothing and pass.
    std::error_code ec;
    // The error_code form does not throw; a path that does not exist gives false here and is
    // reported by the open below.
    if (std::filesystem::is_directory(path, ec)) {
        error = "the script " + path + " is a folder, not a file";
        return false;
    }
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the script " + path;
        return false;
    }
    return parse(in, path, error);
}

bool ScriptPlayer::parse(std::istream& in, const std::string& source, std::string& error) {
    std::string text;
    int lineNo = 0;
    while (std::getline(in, text)) {
        ++lineNo;
        std::istringstream line(text);
        Command c;
        c.line = lineNo;
        if (!(line >> c.verb) || c.verb[0] == '#') continue;
        bool ok = true;
        if (c.verb == "wait") {
            ok = static_cast<bool>(line >> c.seconds) && c.seconds >= 0;
        } else if (c.verb == "press" || c.verb == "drag" || c.verb == "release" || c.verb == "tap") {
            ok = static_cast<bool>(line >> c.x >> c.y) && isLayoutPoint(c.x, c.y);
        } else if (c.verb == "tap-node" || c.verb == "expect-scene" || c.verb == "shot") {
            ok = static_cast<bool>(line >> c.name);
        } else if (c.verb == "wait-node") {
            ok = static_cast<bool>(line >> c.name);
            // A missing or unreadable timeout becomes 10 s, which is 600 frames, and is no script
            // error.
            if (!(line >> c.seconds)) c.seconds = 10.0f;
        } else if (c.verb == "place") {
            ok = static_cast<bool>(line >> c.number) && c.number >= 0;
        } else if (c.verb != "place-all" && c.verb != "quit") {
            ok = false;
        }
        if (!ok) {
            error = source + ":" + std::to_string(lineNo) + ": cannot read \"" + text + "\"";
            return false;
        }
        commands_.push_back(c);
    }
    // getline stops the loop both at the end and on a read error; only bad() tells them apart, and
    // a script read halfway must not run.
    if (in.bad()) {
        error = "cannot read the script " + source;
        return false;
    }
    return true;
}

// Only records the failure: the calling step must still return by itself, and run ends right after
// it. The message can hold names from the script, so it is made printable first.
void ScriptPlayer::fail(const std::string& message) {
    std::cerr << "tangrelle: script: " << printableText(message) << "\n";
    exitCode_ = 1;
    quit_ = true;
}

void ScriptPlayer::pointer(PointerPhase phase, Vec2 layout) {
    // The offscreen and dummy drivers draw one pixel per window point.
    const Vec2 pixel = director_->viewport().toPixel(layout);
    // Mouse positions count down from the top while the viewport's pixels count up: with a
    // pixelHeight of 1136, a pixel y of 100 becomes 1036.
    frontEnd_->simulateMouse(phase, pixel.x, director_->viewport().pixelHeight - pixel.y);
}

Node* ScriptPlayer::findActive(const std::string& name) {
    Screen* screen = director_->screen();
    return screen ? findActiveIn(screen->root(), name) : nullptr;
}

// Queues at least one step for each verb that parse lets through; a new verb needs a branch in
// both. Steps keep copies of what they need from the command. Counters sit behind a shared_ptr
// because a step's lambda cannot change its own captures.
void ScriptPlayer::expand(const Command& c) {
    const std::string where = "line " + std::to_string(c.line) + ": ";
    if (c.verb == "wait") {
        // Each call uses up one frame: 0.05 s is 3 frames, so the calls count 2, 1, 0 and the
        // third one ends the wait. A wait of 0 still takes one frame.
        auto frames = std::make_shared<long>(framesFor(c.seconds));
        steps_.push_back([frames] { return --*frames <= 0; });
    } else if (c.verb == "press" || c.verb == "drag" || c.verb == "release") {
        const PointerPhase phase = c.verb == "press"  ? PointerPhase::Press
                                   : c.verb == "drag" ? PointerPhase::Drag
                                                      : PointerPhase::Release;
        const Vec2 at{c.x, c.y};
        steps_.push_back([this, phase, at] { pointer(phase, at); return true; });
    } else if (c.verb == "tap") {
        const Vec2 at{c.x, c.y};
        // Press and release are separate steps, so the game runs a frame between them.
        steps_.push_back([this, at] { pointer(PointerPhase::Press, at); return true; });
        steps_.push_back([this, at] { pointer(PointerPhase::Release, at); return true; });
    } else if (c.verb == "tap-node") {
        // The press step stores the node's place here and the release uses the same point, even if
        // the node has moved or gone by then.
        auto at = std::make_shared<Vec2>();
        steps_.push_back([this, c, where, at] {
            Node* node = findActive(c.name);
            if (!node) {
                fail(where + "no active node " + c.name);
                return true;
            }
            *at = node->worldPosition();
            pointer(PointerPhase::Press, *at);
            return true;
        });
        steps_.push_back([this, at] { pointer(PointerPhase::Release, *at); return true; });
    } else if (c.verb == "wait-node") {
        auto frames = std::make_shared<long>(framesFor(c.seconds));
        steps_.push_back([this, c, where, frames] {
            // Looks before it counts, so a node that is already active costs a single step. On a
            // timeout the step ends as well, after fail has stopped the run.
            if (findActive(c.name)) return true;
            if (--*frames <= 0) fail(where + "no active node " + c.name + " in time");
            return *frames <= 0;
        });
    } else if (c.verb == "expect-scene") {
        steps_.push_back([this, c, where] {
            if (director_->sceneName() != c.name)
                fail(where + "the screen is " + director_->sceneName() + ", not " + c.name);
            return true;
        });
    } else if (c.verb == "shot") {
        steps_.push_back([this, c, where] {
            frontEnd_->drawOnly();
            if (!frontEnd_->savePng(c.name)) fail(where + "cannot save " + c.name);
            return true;
        });
    } else if (c.verb == "place") {
        steps_.push_back([this, c] { placePiece(c.number, 0); return true; });
    } else if (c.verb == "place-all") {
        steps_.push_back([this] {
            // The screen and its piece count are read when the step runs, since earlier commands
            // may have opened the play screen only just before.
            auto* game = dynamic_cast<GameMgr*>(director_->screen());
            if (!game) {
                fail("place-all needs the play screen");
                return true;
            }
            // Queued in reverse at the front so that they run in list order.
            for (int p = game->pieceCount() - 1; p >= 0; --p)
                steps_.push_front([this, p] { placePiece(p, 0); return true; });
            return true;
        });
    } else if (c.verb == "quit") {
        steps_.push_back([this] { quit_ = true; return true; });
    }
}

// Drags the piece from its slot so that the dragged panel's origin lands on the cell that
// makes it cover its cells of the solution; while the tray's orientation cannot cover them
// (the first stage asks for a tap), it taps the slot to turn it first.
void ScriptPlayer::placePiece(int piece, int taps) {
    auto* game = dynamic_cast<GameMgr*>(director_->screen());
    if (!game || piece >= game->pieceCount()) {
        fail("place " + std::to_string(piece) + ": no such piece on the play screen");
        return;
    }
    const auto& slots = game->hintIndexArray;
    // hintIndexArray holds the piece number of each tray slot, so the place where the piece is
    // found is its slot.
    const int slot = static_cast<int>(std::find(slots.begin(), slots.end(), piece) - slots.begin());
    if (slot >= static_cast<int>(game->selPanelMgrs.size())) {
        fail("place " + std::to_string(piece) + ": the piece is in no tray slot");
        return;
    }
    const Vec2 from = game->selPanelMgrs[static_cast<size_t>(slot)]->btnImg->worldPosition();
    const int shown = game->selPanelArray[static_cast<size_t>(slot)];
    const int origin = board::solutionOrigin(game->hintPanelArray, game->width, game->height, piece, shown);
    std::deque<Step> more;
    if (origin < 0) {
        // Looks happen with taps at 0 to 4: four taps are tried, and a fifth look that still finds
        // no fit gives up.
        if (taps >= 4) {
            fail("place " + std::to_string(piece) + ": no orientation covers its solution cells");
            return;
        }
        more.push_back([this, from] { pointer(PointerPhase::Press, from); return true; });
        more.push_back([this, from] { pointer(PointerPhase::Release, from); return true; });
        // Six frames pass after the tap before the piece is looked at again, with its slot and
        // orientation read afresh.
        auto frames = std::make_shared<int>(6);
        more.push_back([frames] { return --*frames <= 0; });
        more.push_back([this, piece, taps] { placePiece(piece, taps + 1); return true; });
    } else {
        // The held panel shows PICK_ABOVE tray units over the finger (the tray may be scaled).
        const float trayScale = game->selParentObj->worldTransform().d;
        // The finger must end below the target cell by the same lift: for a lift of 100 units and
        // a tray scale of 0.5, it stops 50 lower.
        const Vec2 to = game->stagePanelMgrList[static_cast<size_t>(origin)]->root->worldPosition() -
                        Vec2{0, layout::PICK_ABOVE * trayScale};
        more.push_back([this, from] { pointer(PointerPhase::Press, from); return true; });
        for (int i = 1; i <= 6; ++i) {
            // The way is cut into six equal moves, one a frame: from x 0 to 60 the pointer goes
            // 10, 20 and so on to 60.
            const Vec2 at = from + (to - from) * (static_cast<float>(i) / 6.0f);
            more.push_back([this, at] { pointer(PointerPhase::Drag, at); return true; });
        }
        more.push_back([this, to] { pointer(PointerPhase::Release, to); return true; });
        // Holds back the next piece or command for about 0.6 s after the release.
        auto frames = std::make_shared<int>(static_cast<int>(0.6f / FRAME));
        more.push_back([frames] { return --*frames <= 0; });
    }
    // Pushed from last to first, so they run in order and ahead of whatever is already queued,
    // such as the next pieces of place-all.
    for (auto it = more.rbegin(); it != more.rend(); ++it) steps_.push_front(std::move(*it));
}

int ScriptPlayer::run(sdl::FrontEnd& frontEnd, Director& director) {
    frontEnd_ = &frontEnd;
    director_ = &director;
    for (long frame = 0; frame < MAX_FRAMES; ++frame) {
        // Work for this frame: finish the current step, or expand the next command.
        while (!quit_) {
            if (steps_.empty()) {
                // Running out of commands ends the run like quit does.
                if (next_ >= commands_.size()) {
                    quit_ = true;
                    break;
                }
                expand(commands_[next_++]);
                continue;
            }
            // Taken off the queue before the call, because the step may push others to the front
            // and a later pop would remove one of those. An unfinished step goes back to the front
            // and is called again next frame.
            Step step = std::move(steps_.front());
            steps_.pop_front();
            if (!step()) steps_.push_front(std::move(step));
            break;
        }
        if (quit_) return exitCode_;
        frontEnd.frame(FRAME);
    }
    // The limit covers the whole script, waits included: MAX_FRAMES is 36000, so a wait of 700 s
    // cannot finish and the run ends with 1.
    std::cerr << "tangrelle: script: still running after " << MAX_FRAMES << " frames\n";
    return 1;
}

}  // namespace tangrelle
