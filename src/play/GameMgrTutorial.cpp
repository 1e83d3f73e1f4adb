// The tutorial of the first stage: descriptions, the hand, the highlights and the gates.
#include <string>

#include "play/GameLayout.h"
#include "play/GameMgr.h"
#include "rules/Const.h"

namespace tangrelle {

namespace {
// The hand's fingertip is at the top-left of its picture.
constexpr Vec2 FINGER_TIP{18.0f, -32.0f};
// Indexed by tray slot; each value is a cell index, row * width + column. The hand's path and the
// drop test both read this table, so the cell pointed at is the cell accepted.
constexpr int TUTO_TARGET_CELL[3] = {10, 4, 1};
}  // namespace

// Splits the text at its first newline into the two line nodes; a text without one clears the
// second line. An index out of range leaves the old text standing.
void GameMgr::setTutoPicture(int n) {
    if (n < 0 || n >= static_cast<int>(tDescriptionSps.size())) return;
    const std::string& all = tDescriptionSps[static_cast<size_t>(n)];
    const auto cut = all.find('\n');
    tDescriptionText->find("line0")->text->value = all.substr(0, cut);
    tDescriptionText->find("line1")->text->value = cut == std::string::npos ? "" : all.substr(cut + 1);
}

void GameMgr::startTutorial() {
    // Guidance of the three placement steps: slot j, piece j's solution cells, and the hand
    // from the slot to the step's cell (the dragged panel shows above the finger).
    const float cellScale = PANEL_SIZE;
    for (int j = 0; j < 3 && j < pieceCount(); ++j) {
        SelPanelMgr& t = *tSelPanelMgrs[static_cast<size_t>(j)];
        t.setPanel(selPanelArray[static_cast<size_t>(j)]);
        t.btnImg->active = false;
        t.root->active = false;
        auto& blinks = j == 0 ? tBlinkImgs1 : j == 1 ? tBlinkImgs2 : tBlinkImgs3;
        size_t used = 0;
        // Each cell of piece j gets one highlight image, in cell order, until the images run out;
        // spare ones are hidden. Positions count from the board's centre and y grows upwards: on a
        // 5 by 5 board, cell 10 is column 0, row 2, so it lies two cells left of the centre at
        // height 0.
        for (int i = 0; i < width * height && used < blinks.size(); ++i) {
            if (hintPanelArray[static_cast<size_t>(i)] != j) continue;
            const int r = i / width, c = i % width;
            blinks[used]->position = {(static_cast<float>(c) - (width - 1) / 2.0f) * cellScale,
                                      ((height - 1) / 2.0f - static_cast<float>(r)) * cellScale};
            blinks[used]->active = false;
            ++used;
        }
        for (size_t u = used; u < blinks.size(); ++u) blinks[u]->active = false;
        const int cell = TUTO_TARGET_CELL[j];
        const Vec2 cellPos{(static_cast<float>(cell % width) - (width - 1) / 2.0f) * cellScale,
                           ((height - 1) / 2.0f - static_cast<float>(cell / width)) * cellScale +
                               layout::BOARD_Y};
        tFingerStartPosiObjs[static_cast<size_t>(j)]->position = layout::slotPosition(j) + FINGER_TIP;
        // btnDown shows the panel PICK_ABOVE over the slot, so the hand must stop that far below
        // the cell for the panel to cover it.
        tFingerEndPosiObjs[static_cast<size_t>(j)]->position =
            cellPos - Vec2{0, layout::PICK_ABOVE} + FINGER_TIP;
    }
    // Undo, refresh and hints would take the board away from what the steps expect.
    hintBtn->setEnable(false);
    tutoLayer->active = true;
    tDescriptionImg->active = true;
    setTutoPicture(0);
    tSelPanelMgrs[0]->root->active = true;
    tutoFingerAnime(0);
}

// The index is both the tray slot and the piece number. startTutorial must have placed the markers
// and highlights before this runs. One loop of the hand lasts 2.5 seconds, and its jump back to
// the start happens while it is hidden.
void GameMgr::tutoFingerAnime(int index) {
    const size_t i = static_cast<size_t>(index);
    Node* start = tFingerStartPosiObjs[i];
    Node* end = tFingerEndPosiObjs[i];
    tFingerImg->position = start->position;
    tFingerImg->active = true;
    if (tFingerSeq) tFingerSeq->kill();
    tFingerSeq = tweens().sequence();
    tFingerSeq->interval(0.5f)
        .append(tween::moveTo(*tFingerImg, end->position, 1.0f))
        .interval(0.5f)
        .callback([this, start] {
            tFingerImg->active = false;
            tFingerImg->position = start->position;
        })
        .interval(0.5f)
        .callback([this] { tFingerImg->active = true; })
        .loops(-1);
    auto& set = index == 0 ? tBlinkImgs1 : index == 1 ? tBlinkImgs2 : tBlinkImgs3;
    // These sequences loop without end, so the old one has to be killed or it would go on driving
    // its images beside the new one.
    if (tBlinkSeq) tBlinkSeq->kill();
    tBlinkSeq = tweens().sequence();
    bool first = true;
    for (Node* b : set) b->color = Color{1, 1, 1, 0};
    // Only the images placed on the step's cells take part.
    std::vector<Node*> shown;
    const int piece = index;
    int placed = 0;
    // Counting the piece's cells again gives the number of images startTutorial positioned: with
    // five cells and six images, the first five blink and the sixth stays off.
    for (int c = 0; c < width * height; ++c)
        if (hintPanelArray[static_cast<size_t>(c)] == piece) ++placed;
    for (int u = 0; u < placed && u < static_cast<int>(set.size()); ++u) {
        set[static_cast<size_t>(u)]->active = true;
        shown.push_back(set[static_cast<size_t>(u)]);
    }
    for (Node* b : shown) {
        // The first image appends a new stage and the others join it, so all of them brighten
        // together for one second, then dim together for one second.
        if (first) tBlinkSeq->append(tween::colorTo(*b, Color{1, 1, 1, 0.5f}, 1.0f));
        else tBlinkSeq->join(tween::colorTo(*b, Color{1, 1, 1, 0.5f}, 1.0f));
        first = false;
    }
    first = true;
    for (Node* b : shown) {
        if (first) tBlinkSeq->append(tween::colorTo(*b, Color{1, 1, 1, 0.0f}, 1.0f));
        else tBlinkSeq->join(tween::colorTo(*b, Color{1, 1, 1, 0.0f}, 1.0f));
        first = false;
    }
    tBlinkSeq->loops(-1);
}

bool GameMgr::tutoDropAsked(int step, int slot, int cell) {
    // Steps 0, 3 and 5 each ask for one panel on one cell; no other step takes a drop.
    switch (step) {
        case 0: return slot == 0 && cell == TUTO_TARGET_CELL[0];
        case 3: return slot == 1 && cell == TUTO_TARGET_CELL[1];
        case 5: return slot == 2 && cell == TUTO_TARGET_CELL[2];
        default: return false;
    }
}

void GameMgr::tutoRedrawSlotCopy(int slot) {
    // The highlighted copy laid over a tray slot shows what that slot holds now.
    if (slot < 0 || slot >= static_cast<int>(tSelPanelMgrs.size())) return;
    SelPanelMgr& copy = *tSelPanelMgrs[static_cast<size_t>(slot)];
    copy.setPanel(selPanelArray[static_cast<size_t>(slot)]);
    copy.btnImg->active = false;
}

// Runs as a drop is accepted, before the panel is laid. dropAllowed lets through only steps 0, 3
// and 5, so the last index stands for step 5. The step number is not advanced here; that waits
// until the placement is finished.
void GameMgr::tutoGate(int step) {
    const size_t idx = step == 0 ? 0 : step == 3 ? 1 : 2;
    tSelPanelMgrs[idx]->root->active = false;
    if (tFingerSeq) tFingerSeq->kill();
    tFingerImg->active = false;
    if (tBlinkSeq) tBlinkSeq->kill();
    auto& set = idx == 0 ? tBlinkImgs1 : idx == 1 ? tBlinkImgs2 : tBlinkImgs3;
    for (Node* b : set) b->active = false;
}

// Moves on from the drops of steps 0 and 3. Step 4 wants a tap, so the hand blinks in place over
// the third slot, and turnSlot makes the move to step 5.
void GameMgr::tutoAfterPlacement() {
    if (tutoKbn == 0) {
        setTutoPicture(1);
        tutoBtn->btnImg->active = true;
        tutoKbn = 1;
    } else if (tutoKbn == 3) {
        setTutoPicture(4);
        SelPanelMgr& slot = *tSelPanelMgrs[2];
        slot.root->active = true;
        tFingerImg->position = slot.root->position + FINGER_TIP;
        if (tFingerSeq) tFingerSeq->kill();
        tFingerSeq = tweens().sequence();
        tFingerSeq->callback([this] { tFingerImg->active = true; })
            .interval(1.0f)
            .callback([this] { tFingerImg->active = false; })
            .interval(1.0f)
            .loops(-1);
        tutoKbn = 4;
    }
}

bool GameMgr::tutoBeforeResult() {
    if (tutoKbn != 5) return false;
    // pushTutoBtn does nothing under the cover, so it must come down for the closing texts to be
    // read and passed.
    fadeImg->active = false;
    setTutoPicture(6);
    tutoBtn->btnImg->active = true;
    tutoKbn = 6;
    return true;
}

// The button leads through steps 1 to 2, 2 to 3, 6 to 7 and out; the other steps wait for a drop
// or a tap and ignore it. Each step shows the text with its own number.
void GameMgr::pushTutoBtn() {
    if (fadeShown()) return;
    switch (tutoKbn) {
        case 1:
            setTutoPicture(2);
            tutoKbn = 2;
            break;
        case 2:
            tutoBtn->btnImg->active = false;
            setTutoPicture(3);
            tSelPanelMgrs[1]->root->active = true;
            tutoFingerAnime(1);
            tutoKbn = 3;
            break;
        case 6:
            setTutoPicture(7);
            tutoKbn = 7;
            break;
        case 7:
            // The step must be cleared before goalAnime starts, so that tutoBeforeResult lets the
            // result through this time. The cover goes back up because goalAnime expects it and
            // lowers it near its end.
            tutoKbn = TUTO_NONE;
            services().store.setInt(Const::DATA_INIT, 2);
            tutoLayer->active = false;
            fadeImg->active = true;
            routines().start(goalAnime(false, false));
            break;
        default: break;
    }
}

}  // namespace tangrelle
