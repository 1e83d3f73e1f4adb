#pragma once

#include <memory>

#include "platform/Node.h"
#include "platform/Routine.h"
#include "platform/Services.h"
#include "platform/Triggers.h"
#include "platform/Tween.h"
#include "platform/Viewport.h"

namespace tangrelle {

// One screen of the game (TitleMgr, GameMgr, MakeAutoMgr derive from it). It owns its
// nodes, routines, tweens and triggers; all of them go when the screen is switched away.
// Frame order (Director::tick): ad events, pointer events (each followed by an overlap
// check), update(), routines, tweens, overlap check; the front end then draws root().
class Screen {
public:
    Screen(Services& services, const Viewport& viewport);
    virtual ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    virtual void open() {}               // the opening, once, before the first frame
    virtual void update(float /*dt*/) {} // the per-frame callback
    virtual void onWheel(float /*dy*/) {}// mouse wheel, positive = away from the player
    // A key that went down, in its place among the pointer events of the frame (each key is
    // followed by an overlap check, so a panel moved by a key is over its cell at once).
    virtual void onKey(const KeyPress& /*key*/) {}
    // A finger or the mouse pressed on the screen: keyboard focus marks hide until a key
    // is used again.
    virtual void onPointerUsed() {}
    // Places the screen's groups for the viewport's shape: before open() and whenever the
    // window changes size, also in the middle of a gesture or an animation.
    virtual void relayout() {}
    // The player's way back (Esc, a phone's back key, the browser's Back): the screen goes
    // back one step as its own buttons would. false when there is nothing behind it on this
    // screen, so that the program or page may be left; true when it was taken, also when
    // nothing could happen just now (a fade is running).
    virtual bool back() { return false; }

    Node& root() { return *root_; }      // layout space, origin at the screen centre
    Services& services() { return services_; }
    const Viewport& viewport() const { return viewport_; }
    TweenRunner& tweens() { return tweens_; }
    RoutineRunner& routines() { return routines_; }
    TriggerWorld& triggers() { return triggers_; }

private:
    Services& services_;
    const Viewport& viewport_;
    // Declaration order matters: routines and tweens refer to nodes, so they go first.
    std::unique_ptr<Node> root_;
    TriggerWorld triggers_;
    TweenRunner tweens_;
    RoutineRunner routines_;
};

}  // namespace tangrelle
