#pragma once

#include <cstdint>
#include <string>

#include "platform/Director.h"
#include "platform/PendingWritesStore.h"
#include "platform/SeededRandom.h"
#include "support/ServiceDoubles.h"

namespace tangrelle::doubles {

// A whole game without a front end: a Director with test doubles, ticked at 1/60 s,
// driven through the same pointer path a finger takes. The viewport is 640 x 1136 pixels
// unless set otherwise, so a layout point maps to a pixel one to one.
class TestGame {
public:
    explicit TestGame(uint64_t seed = 1);
    ~TestGame();

    MemoryStore store;          // what is committed
    SeededRandom random;
    CaptureLog log;
    RecordingAudio audio;
    FakeSystem system;
    FakeAds ads;
    FakeShare share;
    FakeKeyboard keyboard;
    FixedTime time;
    FakeCapture capture;
    FakeCodeExchange codes;
    Director director;
    // What the game uses, as in the real front end: `store` beneath, failed writes kept.
    PendingWritesStore gameStore;
    Services services;

    void start(const std::string& sceneName);
    void tick(int frames = 1);                  // frames of 1/60 s
    void runFor(float seconds);                 // ticks until that much time has passed
    Screen& screen();
    template <class T> T& screenAs() { return dynamic_cast<T&>(screen()); }

    // Pointer in root layout coordinates; each call is followed by one tick.
    void pointer(PointerPhase phase, Vec2 layout);
    void press(Vec2 layout);
    void drag(Vec2 layout);
    void release(Vec2 layout);
    void tap(Vec2 layout);                      // press + release at the same point
    void tapNode(const Node& node);             // at the node's world position
    // Press on `from`, drag in `steps` moves to `to`, release there.
    void dragTo(Vec2 from, Vec2 to, int steps = 6);
    // Down for one tick, seen by the keyboard service and delivered to the screen.
    void pressKey(Key key, bool ctrl = false, bool shift = false);
    Vec2 toPixel(Vec2 layout) const;
};

}  // namespace tangrelle::doubles
