// Where a held panel lands: every point over the board belongs to exactly one cell, and the
// soft shadows show the cells the panel would cover.
#include <cmath>

#include "PlayDriver.h"

namespace tangrelle::scenario {
namespace {

// Level 4, stage 1: "5:26,19,1,0,0:4,99,99,0,0,99,3,99,0,0,98,99,1,99,99,99,99,1,1,1,2,2,98,99,99"
// 5 x 5 with holes at cells 10 and 22; pieces 3 and 4 are single cells.
constexpr int CAT = 3, STAGE = 0;

// The pointer position that puts the dragged panel's origin on `origin`.
Vec2 pointerFor(Vec2 origin) { return origin - Vec2{0, layout::PICK_ABOVE}; }

// The cell under the point ix / 10 cells right of and iy / 10 cells below the board's top
// left corner: cells hold their left and bottom edges, so a point on the line between two
// columns is in the right one and a point on the line between two rows in the upper one.
// -1 beside the board.
int cellAt(int ix, int iy, int width) {
    const int col = ix / 10;
    const int row = (iy + 9) / 10 - 1;
    if (col < 0 || col >= width || row < 0 || row >= width) return -1;
    return row * width + col;
}

TEST(PlayAim, EveryPointOverTheBoardIsOverExactlyOneCell) {
    PlayDriver d;
    GameMgr& m = d.open(CAT, STAGE);
    const float pitch = m.PANEL_SIZE;
    const Vec2 topLeft = d.cellWorld(0) + Vec2{-pitch / 2, pitch / 2};
    d.game->press(d.slotWorld(0));
    int checked = 0;
    // Steps of a tenth of a cell land on the lines between cells and in what used to be
    // the dead band around them.
    for (int iy = 0; iy <= 50; ++iy) {
        for (int ix = 0; ix <= 50; ++ix) {
            const Vec2 origin = topLeft + Vec2{ix * pitch / 10.0f, -iy * pitch / 10.0f};
            d.game->drag(pointerFor(origin));
            const int cell = cellAt(ix, iy, m.width);
            const bool hole = cell >= 0 && m.hintPanelArray[static_cast<size_t>(cell)] == 98;
            ASSERT_EQ(m.haitiIndex, hole ? -1 : cell) << ix << ", " << iy;
            ASSERT_EQ(m.cellUnderPick(), cell) << ix << ", " << iy;
            ++checked;
        }
    }
    EXPECT_EQ(checked, 51 * 51);
    // Just beside the board: no cell.
    d.game->drag(pointerFor(topLeft + Vec2{-0.5f, 0}));
    EXPECT_EQ(m.haitiIndex, -1);
    d.game->release(pointerFor(topLeft + Vec2{-0.5f, 0}));
}

// Releases in what used to be the dead band between two cells now place the panel on the
// cell the point is over.
TEST(PlayAim, ReleasesNearTheLinesBetweenCellsPlace) {
    struct Case { Vec2 offset; int cell; };
    const Case cases[] = {{{30.5f, 0}, 12}, {{31.5f, 0}, 13}, {{-30.5f, 0}, 12},
                          {{-31.5f, 0}, 11}, {{0, 30.5f}, 12}, {{0, -31.5f}, 17},
                          {{30.9f, -30.9f}, 12}};
    for (const Case& c : cases) {
        PlayDriver d;
        GameMgr& m = d.open(CAT, STAGE);
        const int slot = d.slotOfPiece(3);  // a single cell
        ASSERT_EQ(m.selPanelArray[static_cast<size_t>(slot)], 0);
        d.game->dragTo(d.slotWorld(slot), pointerFor(d.cellWorld(12) + c.offset), 5);
        d.game->runFor(PlayDriver::PLACEMENT);
        EXPECT_EQ(m.stageIndexArray[static_cast<size_t>(c.cell)], Const::PANEL_KBN_PANEL)
            << c.offset.x << ", " << c.offset.y;
        EXPECT_EQ(m.historyList.size(), 1u);
    }
}

std::vector<Vec2> shownShadows(GameMgr& m) {
    std::vector<Vec2> at;
    for (Node* n : m.aimShadowImgs)
        if (n->activeInHierarchy()) at.push_back(n->worldPosition());
    return at;
}

void expectShadowsOn(GameMgr& m, Vec2 origin, int panel) {
    std::vector<Vec2> want;
    for (Vec2 o : Const::retPanelInfo(panel)) want.push_back(origin + o * m.PANEL_SIZE);
    want.push_back(origin);
    const std::vector<Vec2> got = shownShadows(m);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 0.01f) << i;
        EXPECT_NEAR(got[i].y, want[i].y, 0.01f) << i;
    }
}

TEST(PlayAim, ShadowsMarkEveryCellTheHeldPanelWouldCoverWithoutJudging) {
    PlayDriver d;
    GameMgr& m = d.open(CAT, STAGE);
    int big = 0;  // the slot with the most cells, so that some of them go beside the board
    for (int j = 0; j < m.pieceCount(); ++j)
        if (Const::retPanelInfo(m.selPanelArray[static_cast<size_t>(j)]).size() >
            Const::retPanelInfo(m.selPanelArray[static_cast<size_t>(big)]).size())
            big = j;
    const int panel = m.selPanelArray[static_cast<size_t>(big)];
    ASSERT_GE(Const::retPanelInfo(panel).size(), 3u);

    // A press alone (a tap to come) shows nothing.
    d.game->press(d.slotWorld(big));
    EXPECT_TRUE(shownShadows(m).empty());
    // Over the corner cell 0: the cells beside the board are marked too.
    const Vec2 corner = d.cellWorld(0);
    d.game->drag(pointerFor(corner));
    expectShadowsOn(m, corner, panel);
    // Over a hole, where the drop would be refused: still marked, and nothing sounds.
    const size_t sounds = d.game->audio.played.size();
    d.game->drag(pointerFor(d.cellWorld(10)));
    expectShadowsOn(m, d.cellWorld(10), panel);
    // Between cells the marks snap to the cell the origin is over.
    d.game->drag(pointerFor(d.cellWorld(12) + Vec2{30.0f, -12.0f}));
    expectShadowsOn(m, d.cellWorld(12), panel);
    // Beside the board: none.
    d.game->drag(pointerFor(d.cellWorld(4) + Vec2{m.PANEL_SIZE, 0}));
    EXPECT_TRUE(shownShadows(m).empty());
    d.game->drag(pointerFor(d.cellWorld(10)));
    d.game->release(pointerFor(d.cellWorld(10)));
    EXPECT_TRUE(shownShadows(m).empty());
    EXPECT_EQ(d.game->audio.played.size(), sounds);
    EXPECT_TRUE(m.historyList.empty());

    // An accepted drop: the marks go as the drop is let go and stay away while it is placed.
    const int single = d.slotOfPiece(3);
    d.game->press(d.slotWorld(single));
    d.game->drag(pointerFor(d.cellWorld(12)));
    expectShadowsOn(m, d.cellWorld(12), 0);
    d.game->release(pointerFor(d.cellWorld(12)));
    EXPECT_TRUE(shownShadows(m).empty());
    d.game->runFor(PlayDriver::PLACEMENT);
    EXPECT_EQ(m.stageIndexArray[12], Const::PANEL_KBN_PANEL);
    EXPECT_TRUE(shownShadows(m).empty());
    // Over the covered cell: marked as well, though that drop is refused.
    d.game->press(d.slotWorld(big));
    d.game->drag(pointerFor(d.cellWorld(12)));
    expectShadowsOn(m, d.cellWorld(12), panel);
    d.game->release(pointerFor(d.cellWorld(12)));
    EXPECT_EQ(m.historyList.size(), 1u);
}

}  // namespace
}  // namespace tangrelle::scenario
