// The level list and the stage grid glide on after a flick, alike, whatever rhythm the
// finger's moves arrive in (a browser may deliver two in one frame and none in the next).
#include <functional>
#include <iterator>
#include <vector>

#include "TitleFixture.h"

namespace tangrelle::title_test {

namespace {

struct Rhythm {
    const char* name;
    std::vector<int> movesPerFrame;   // finger moves delivered before each frame
    bool releaseWithLastMove;         // the finger leaves in the frame of its last move
};

constexpr float STEP = 12.0f;         // layout units per move, upwards

}  // namespace

class TitleGlide : public TitleFixture {
protected:
    // Flicks upwards from `from` and answers how far the view went on after the release.
    float glideAfterFlick(Vec2 from, const Rhythm& rhythm, const std::function<float()>& offset) {
        game.director.queuePointer(PointerPhase::Press, game.toPixel(from));
        game.tick();
        float y = from.y;
        for (size_t f = 0; f < rhythm.movesPerFrame.size(); ++f) {
            for (int m = 0; m < rhythm.movesPerFrame[f]; ++m) {
                y += STEP;
                game.director.queuePointer(PointerPhase::Drag, game.toPixel({from.x, y}));
            }
            if (f + 1 == rhythm.movesPerFrame.size() && rhythm.releaseWithLastMove)
                game.director.queuePointer(PointerPhase::Release, game.toPixel({from.x, y}));
            game.tick();
        }
        if (!rhythm.releaseWithLastMove) {
            game.director.queuePointer(PointerPhase::Release, game.toPixel({from.x, y}));
            game.tick();
        }
        const float atRelease = offset();
        game.runFor(2.0f);
        return offset() - atRelease;
    }
};

TEST_F(TitleGlide, GridAndLevelListGlideAlikeAfterAFlick) {
    const Rhythm rhythms[] = {
        {"one move a frame", {1, 1, 1, 1, 1, 1}, false},
        {"one move a frame, released with the last", {1, 1, 1, 1, 1, 1}, true},
        {"two moves, then a frame without", {2, 0, 2, 0, 2, 0}, false},
        {"a frame without a move before the release", {1, 1, 1, 1, 1, 1, 0}, false},
    };
    storeInitialised(2);
    TitleMgr& t = openTitle();
    t.pushBtn("CATEGORY");
    finishFade();
    const Vec2 onList = t.catLevelParentObj->find("level1")->worldPosition();
    ASSERT_GT(t.categoryScrollView->maxOffset(), 400.0f);   // room for the whole flick
    std::vector<float> listGlides;
    for (const Rhythm& r : rhythms) {
        t.categoryScrollView->scrollTo(0);
        listGlides.push_back(glideAfterFlick(onList, r, [&] { return t.categoryScrollView->offset(); }));
        EXPECT_LT(t.categoryScrollView->offset(), t.categoryScrollView->maxOffset()) << r.name;
    }
    ASSERT_EQ(t.mode(), TitleMgr::Mode::Category);   // the flicks opened no level

    t.pushCategory(5);
    finishFade();
    ASSERT_EQ(t.mode(), TitleMgr::Mode::Stage);
    for (size_t i = 0; i < std::size(rhythms); ++i) {
        t.stageScrollView->scrollTo(0);
        const float glide = glideAfterFlick({0, -100}, rhythms[i], [&] { return t.stageScrollView->offset(); });
        EXPECT_GT(glide, 50.0f) << rhythms[i].name;   // about a third of the flick's speed, in units
        EXPECT_NEAR(glide, listGlides[i], listGlides[i] * 0.01f) << rhythms[i].name;
        EXPECT_EQ(t.stageScrollView->velocity(), 0.0f) << rhythms[i].name;   // and it came to rest
    }
    EXPECT_EQ(t.mode(), TitleMgr::Mode::Stage);
}

TEST_F(TitleGlide, AFingerThatStopsBeforeLeavingHandsOnNoGlide) {
    storeInitialised(2);
    TitleMgr& t = openTitle();
    t.pushBtn("CATEGORY");
    finishFade();
    t.pushCategory(5);
    finishFade();
    const Rhythm held{"moves, then held still", {1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false};
    EXPECT_LT(glideAfterFlick({0, -100}, held, [&] { return t.stageScrollView->offset(); }), 5.0f);
    // A press on the gliding grid stops it where it is.
    t.stageScrollView->scrollTo(0);
    game.dragTo({0, -100}, {0, 0}, 6);
    game.tick(2);
    game.press({0, 0});
    const float pressedAt = t.stageScrollView->offset();
    game.tick(10);
    EXPECT_EQ(t.stageScrollView->offset(), pressedAt);
}

}  // namespace tangrelle::title_test
