// Screenshots of the tutorial's go-on button and of a panel held over the board with its
// aiming shadows, through the real SDL renderer (dummy video driver). The PNGs land in the
// build tree (screenshots/play-*.png).
#include "play/GameLayout.h"
#include "play/GameMgr.h"
#include "play/StageArg.h"
#include "play/TutorialTexts.h"
#include "PlayShotsFixture.h"
#include "RenderRig.h"
#include "rules/Const.h"
#include "storage/Progress.h"

namespace tangrelle::rendertest {
namespace {

class PlayAimShots : public PlayShotsFixture {};

bool whiteish(uint32_t rgba) {
    return channelOf(rgba, 24) > 235 && channelOf(rgba, 16) > 235 && channelOf(rgba, 8) > 235;
}

// The go-on button's label stands left of its arrow with a clear gap, in both languages.
TEST_F(PlayAimShots, TutorialGoOnLabelAndArrowSideBySide) {
    GameMgr& m = open(0, 0);
    const Vec2 from = m.selPanelMgrs[0]->btnImg->worldPosition();
    const Vec2 to = m.stagePanelMgrList[10]->root->worldPosition() - Vec2{0, layout::PICK_ABOVE};
    pointer(PointerPhase::Press, from);
    for (int i = 1; i <= 4; ++i) pointer(PointerPhase::Drag, from + (to - from) * (static_cast<float>(i) / 4));
    pointer(PointerPhase::Release, to);
    run(0.6f);
    ASSERT_EQ(m.tutoKbn, 1);
    Node* label = m.tutoBtn->btnImg->find("label");
    const Vec2 centre = m.tutoBtn->btnImg->worldPosition();
    // Columns (layout units from the button's centre) that show white in the label's band.
    auto whiteColumns = [&](const sdl::RgbaImage& img) {
        std::vector<bool> white;
        for (int x = -110; x <= 110; ++x) {
            bool any = false;
            for (int y = -22; y <= 26 && !any; y += 2)
                any = whiteish(rig.at(img, centre + Vec2{static_cast<float>(x), static_cast<float>(y)}));
            white.push_back(any);
        }
        return white;
    };
    for (const char* word : {"NEXT", "つぎへ"}) {
        SCOPED_TRACE(word);
        label->text->value = word;  // the English and the Japanese opening's label
        const auto img = shoot(std::string("tutorial-next-") + (word[0] == 'N' ? "en" : "ja"));
        const auto white = whiteColumns(img);
        auto at = [&](int x) { return white[static_cast<size_t>(x + 110)]; };
        int labelRight = -999, arrowLeft = 999;
        for (int x = -110; x <= 110; ++x) {
            if (!at(x)) continue;
            if (x < 38) labelRight = std::max(labelRight, x);
            else arrowLeft = std::min(arrowLeft, x);
        }
        ASSERT_GT(labelRight, -90) << "no label drawn";
        ASSERT_LT(arrowLeft, 60) << "no arrow drawn";
        EXPECT_GE(arrowLeft - labelRight, 10) << "label ends at " << labelRight << ", arrow starts at " << arrowLeft;
    }
}

// A single cell held half a cell off a free cell's centre: the cell it would land on shows
// the soft shadow where the dragged panel does not cover it.
TEST_F(PlayAimShots, HeldPanelShowsItsShadow) {
    GameMgr& m = open(3, 0);
    int single = -1;
    for (int j = 0; j < m.pieceCount(); ++j)
        if (m.selPanelArray[static_cast<size_t>(j)] == 0) single = j;
    ASSERT_GE(single, 0);
    const Vec2 cell = m.stagePanelMgrList[12]->root->worldPosition();
    const Vec2 probe = cell + Vec2{-20, 20};
    const uint32_t before = rig.at(rig.show(1), probe);
    const Vec2 from = m.selPanelMgrs[static_cast<size_t>(single)]->btnImg->worldPosition();
    const Vec2 to = cell + Vec2{22, -15} - Vec2{0, layout::PICK_ABOVE};
    pointer(PointerPhase::Press, from);
    for (int i = 1; i <= 4; ++i) pointer(PointerPhase::Drag, from + (to - from) * (static_cast<float>(i) / 4));
    const auto img = shoot("aim");
    ASSERT_EQ(m.cellUnderPick(), 12);
    const uint32_t held = rig.at(img, probe);
    // Darker, and still the free cell's hue (a soft mark, not a solid block).
    const int sumBefore = channelOf(before, 24) + channelOf(before, 16) + channelOf(before, 8);
    const int sumHeld = channelOf(held, 24) + channelOf(held, 16) + channelOf(held, 8);
    EXPECT_LT(sumHeld, sumBefore - 30) << hex(before) << " -> " << hex(held);
    EXPECT_LT(colourDistance(before, held), 110) << hex(before) << " -> " << hex(held);
    pointer(PointerPhase::Release, to);
}

// Every description of the tutorial, in both languages, keeps its words inside the plate's
// padding: no ink in the outer 36 units of either side, where the rounded border runs.
TEST_F(PlayAimShots, TutorialDescriptionsStayInsideTheirPlate) {
    GameMgr& m = open(0, 0);
    ASSERT_TRUE(m.tDescriptionImg->activeInHierarchy());
    const Vec2 centre = m.tDescriptionImg->worldPosition();
    const float half = layout::TUTO_PLATE_SIZE.x / 2;
    auto dark = [](uint32_t rgba) {
        return channelOf(rgba, 24) < 140 && channelOf(rgba, 16) < 140 && channelOf(rgba, 8) < 140;
    };
    for (bool japanese : {false, true}) {
        const auto texts = tutorialTexts(japanese);
        m.tDescriptionSps = texts;
        for (int n = 0; n < static_cast<int>(texts.size()); ++n) {
            SCOPED_TRACE(texts[static_cast<size_t>(n)]);
            m.setTutoPicture(n);
            const auto img = rig.show(1);
            int inkInside = 0, inkInPadding = 0;
            for (float y = -34; y <= 54; y += 1) {
                for (float x = -half + 10; x <= half - 10; x += 1) {
                    if (!dark(rig.at(img, centre + Vec2{x, y}))) continue;
                    if (std::abs(x) > half - 36) ++inkInPadding;
                    else ++inkInside;
                }
            }
            EXPECT_GT(inkInside, 200) << "no words drawn";
            EXPECT_EQ(inkInPadding, 0);
        }
    }
}

}  // namespace
}  // namespace tangrelle::rendertest
