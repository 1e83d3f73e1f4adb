// The title screen drawn by the real front end: what a player sees on each layer. The
// screenshots are kept in the build tree (screenshots/title/) for a look.
#include "RenderRig.h"

#include "rules/Const.h"
#include "rules/ListFormats.h"
#include "storage/Progress.h"
#include "title/TitleLayout.h"
#include "title/TitleMgr.h"

namespace tangrelle::rendertest {
namespace {

const std::string SHOTS = std::string(TANGRELLE_BINARY_DIR) + "/screenshots/title/";

class TitleRender : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(rig.ok) << rig.error;
        std::filesystem::create_directories(SHOTS);
        rig.director.registerScene("TitleScene", [](Services& s, const Viewport& v) {
            return std::make_unique<TitleMgr>(s, v);
        });
        rig.director.registerScene("GameScene", [](Services& s, const Viewport& v) {
            return std::make_unique<Screen>(s, v);
        });
    }
    TitleMgr& title() { return dynamic_cast<TitleMgr&>(*rig.director.screen()); }
    sdl::RgbaImage shot(const std::string& name, float seconds) {
        const sdl::RgbaImage image = rig.show(static_cast<int>(seconds * 60.0f));
        rig.frontEnd->savePng(SHOTS + name + ".png");
        return image;
    }
    // Colour of a stage button's face: the latest, cleared and locked pictures differ.
    uint32_t faceColour(const sdl::RgbaImage& image, int stageIndex) {
        TitleStagePanelMgr* panel = title().shownStagePanel(stageIndex);
        if (!panel) return 0;
        // Between the centre and the plate: on the face, clear of the lock and the number.
        return rig.at(image, panel->panelImg->worldPosition() + Vec2{-30, 8});
    }

    RenderRig rig;
};

constexpr uint32_t LATEST = 0xFFA24CFF;   // the open stage's orange
constexpr uint32_t LOCKED = 0xD4CFE0FF;   // the locked stage's grey-lilac
constexpr uint32_t CLEARED = 0xFFFFFFFF;  // a cleared stage's white face

TEST_F(TitleRender, MainLayerShowsTheLogoAndTheStartButtonOnceTheFadeIsGone) {
    rig.director.start("TitleScene");
    const sdl::RgbaImage image = shot("main", 0.5f);
    const uint32_t grey = 0x737373FF;
    EXPECT_GT(colourDistance(rig.at(image, title().titleLogoCubeImgs[0]->worldPosition()), grey), 40);
    // The start button's pink, right of its label.
    const Vec2 start = title().findButton("CATEGORY")->btnImg->worldPosition();
    const uint32_t pink = rig.at(image, start + Vec2{140, -20});
    EXPECT_GT(channelOf(pink, 24), 200) << hex(pink);
    EXPECT_LT(channelOf(pink, 16), 170) << hex(pink);
}

// The start button's label keeps clear of the play mark and of the pill's round end in both
// languages (the Japanese word is twice as wide as the English one).
TEST_F(TitleRender, StartLabelStandsClearOfThePlayMark) {
    rig.director.start("TitleScene");
    rig.show(30);
    Node* start = title().findButton("CATEGORY")->btnImg;
    Node* label = start->find("label");
    ASSERT_NE(label, nullptr);
    const Vec2 centre = start->worldPosition();
    auto white = [](uint32_t rgba) {
        return channelOf(rgba, 24) > 235 && channelOf(rgba, 16) > 235 && channelOf(rgba, 8) > 235;
    };
    for (const char* word : {"START", "スタート"}) {
        SCOPED_TRACE(word);
        label->text->value = word;
        const sdl::RgbaImage image = shot(std::string("start-label-") + (word[0] == 'S' ? "en" : "ja"), 0.1f);
        auto column = [&](int x) {
            for (int y = -26; y <= 26; y += 2)
                if (white(rig.at(image, centre + Vec2{static_cast<float>(x), static_cast<float>(y)}))) return true;
            return false;
        };
        int markRight = -104;  // the play mark's white disc is centred here
        ASSERT_TRUE(column(markRight)) << "no play mark";
        while (markRight < 158 && column(markRight + 1)) ++markRight;
        int labelLeft = markRight + 1, labelRight = -999;
        while (labelLeft < 158 && !column(labelLeft)) ++labelLeft;
        for (int x = labelLeft; x < 158; ++x)
            if (column(x)) labelRight = x;
        ASSERT_LT(labelLeft, 158) << "no label drawn";
        EXPECT_GE(labelLeft - markRight, 20) << "mark ends at " << markRight << ", label starts at " << labelLeft;
        EXPECT_LE(labelRight, 150) << "the label reaches the round end";
    }
}

TEST_F(TitleRender, StageGridOfAFreshStoreShowsOnlyTheFirstStageOpen) {
    initialiseProgress(rig.store);
    rig.store.setInt(Const::DATA_INIT, 2);
    rig.director.start("TitleScene");
    rig.show(30);
    title().pushBtn("CATEGORY");
    shot("levels", 0.7f);
    title().pushCategory(0);
    const sdl::RgbaImage image = shot("grid-level1", 0.7f);
    EXPECT_LT(colourDistance(faceColour(image, 0), LATEST), 24) << hex(faceColour(image, 0));
    for (int i = 1; i < 10; ++i)
        EXPECT_LT(colourDistance(faceColour(image, i), LOCKED), 24) << i << " " << hex(faceColour(image, i));
}

TEST_F(TitleRender, StageGridScrolledToTheEndOfLevelFive) {
    initialiseProgress(rig.store);
    rig.store.setInt(Const::DATA_INIT, 2);
    std::vector<int> codes(100, 0);
    for (int i = 0; i < 97; ++i) codes[static_cast<size_t>(i)] = 1;
    rig.store.setString(scoreKey(4), joinIntList(codes));
    rig.store.setInt(latestKey(4), 97);
    rig.director.start("TitleScene");
    rig.show(30);
    title().pushBtn("CATEGORY");
    rig.show(40);
    title().pushCategory(4);
    rig.show(40);
    title().stageScrollView->scrollTo(title().stageScrollView->maxOffset());
    const sdl::RgbaImage image = shot("grid-level5-end", 0.2f);
    EXPECT_LT(colourDistance(faceColour(image, 96), CLEARED), 24) << hex(faceColour(image, 96));
    EXPECT_LT(colourDistance(faceColour(image, 97), LATEST), 24) << hex(faceColour(image, 97));
    EXPECT_LT(colourDistance(faceColour(image, 99), LOCKED), 24) << hex(faceColour(image, 99));
    // The last row is above the bottom edge of the list, inside the clip.
    const float bottom = title_layout::SCROLL_POSI.y - title_layout::SCROLL_SIZE.y / 2;
    EXPECT_GT(title().shownStagePanel(99)->panelImg->worldPosition().y - 52, bottom - 1);
}

}  // namespace
}  // namespace tangrelle::rendertest
