/*
 * Feeds a Director scripted input and moves its clock by hand. The pointer helpers go through
 * pointer(), which queues one event in pixels and runs one frame, so its effect can be checked on
 * return. pressKey() works the same way for keys. start() has to come before screen(), which
 * throws while there is no screen.
 */
#include "support/TestGame.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tangrelle::doubles {

TestGame::TestGame(uint64_t seed)
    : random(seed),
      gameStore(store, log,
                [this] { director.showNotice(PendingWritesStore::troubleText(system.japanese)); }),
      services{gameStore, random, log, audio, system, ads, share, keyboard, time, capture, director, codes} {
    director.setServices(services);
    director.setViewport(Viewport{640.0f, 1136.0f});
}

TestGame::~TestGame() {
    // The screen may still reach the services while it goes; they are alive here.
    director.stop();
}

void TestGame::start(const std::string& sceneName) { director.start(sceneName); }

void TestGame::tick(int frames) {
    for (int i = 0; i < frames; ++i) {
        director.tick(1.0f / 60.0f);
        // A key put in the set is seen by one frame; a test that holds it longer must insert it
        // again before each tick.
        keyboard.down.clear();
    }
}

void TestGame::runFor(float seconds) {
    // The small subtraction keeps a product rounded just above a whole number from costing an
    // extra frame: 0.25 s gives 14.999 and so 15 frames, 0.26 s gives 16.
    const int frames = static_cast<int>(std::ceil(seconds * 60.0f - 1e-3f));
    tick(std::max(frames, 0));
}

Screen& TestGame::screen() {
    Screen* s = director.screen();
    if (!s) throw std::logic_error("TestGame: no screen (start() not called?)");
    return *s;
}

void TestGame::pointer(PointerPhase phase, Vec2 layout) {
    director.queuePointer(phase, toPixel(layout));
    tick();
}

void TestGame::press(Vec2 layout) { pointer(PointerPhase::Press, layout); }
void TestGame::drag(Vec2 layout) { pointer(PointerPhase::Drag, layout); }
void TestGame::release(Vec2 layout) { pointer(PointerPhase::Release, layout); }

void TestGame::tap(Vec2 layout) {
    press(layout);
    release(layout);
}

void TestGame::tapNode(const Node& node) { tap(node.worldPosition()); }

void TestGame::dragTo(Vec2 from, Vec2 to, int steps) {
    press(from);
    const int n = std::max(steps, 1);
    // Starts at 1 because the press already covered `from`; the last move has t = 1 and lands on
    // `to`.
    for (int i = 1; i <= n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        drag(from + (to - from) * t);
    }
    release(to);
}

void TestGame::pressKey(Key key, bool ctrl, bool shift) {
    keyboard.down.insert(key);
    keyboard.ctrl = ctrl;
    director.queueKey(KeyPress{key, ctrl, shift});
    tick();
    keyboard.ctrl = false;
}

Vec2 TestGame::toPixel(Vec2 layout) const { return director.viewport().toPixel(layout); }

}  // namespace tangrelle::doubles
