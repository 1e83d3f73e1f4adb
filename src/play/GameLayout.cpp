/*
 * Builds the play screen's node tree and leaves in GameMgr the pointers, views and buttons through
 * which the rest of the screen works. buildGameLayout fills in the picture names first, then adds
 * the groups from the background up to the fade. Siblings are drawn in the order they are added,
 * so the order of the calls is also the stacking order. Moving groups are nested: an outer node is
 * placed for the window's shape and an inner one is slid by the animations, so neither overwrites
 * the other. The GameMgr constructor must create tutoTarget before calling this, because the
 * tutorial button is pointed at it here.
 */
#include "play/GameLayout.h"

#include <string>

#include "decor/BackgroundAnimeMgr.h"
#include "platform/Viewport.h"
#include "play/GameMgr.h"
#include "play/TutorialTexts.h"
#include "play/views/SoundSwitchLook.h"
#include "rules/Const.h"
#include "ui/NodeBuilders.h"

namespace tangrelle {

namespace layout {
// Columns are centred on x = 0 and rows fill from the left. Slot 0 gives (0 - 2.5) * 104 = -260 at
// y -290; slot 7 is row 1, column 1, so x = -156 at y -400. The row % 2 keeps the lookup inside
// the two-entry TRAY_ROW_Y, but a slot number of 12 or more would land on top of an earlier slot.
Vec2 slotPosition(int j) {
    const int row = j / TRAY_COLUMNS, col = j % TRAY_COLUMNS;
    return {(static_cast<float>(col) - (TRAY_COLUMNS - 1) / 2.0f) * TRAY_SPACING,
            TRAY_ROW_Y[row % 2]};
}
}  // namespace layout

namespace {

using namespace layout;
using ui::image;
using ui::label;

constexpr Color INK{0.30f, 0.27f, 0.38f, 1.0f};
constexpr Color WHITE{1, 1, 1, 1};
constexpr Color FREE_CELL{0.80f, 0.75f, 0.93f, 1.0f};

// A full-screen node that swallows every touch while it is shown; GameMgr keeps it as large
// as the window (see fitCovers).
Node* blocker(GameMgr& mgr, Node& parent, const std::string& name, Color color) {
    Node* n = ui::touchCover(parent, name, COVER_SIZE);
    // COVER_SIZE holds only until fitCovers walks this list. A cover left out of it would keep
    // that fixed size and could leave the edges of a larger window open to touches.
    mgr.coverNodes.push_back(n);
    n->color = color;
    return n;
}

// The node belongs to the tree, while the returned BtnMgr belongs to the caller, who must keep it
// as long as the button is in use. Presses go to mgr unless the caller sets another target
// afterwards, as buildTutorial does. An empty picture name is used for a bare touch area, as in
// the settings rows.
std::unique_ptr<BtnMgr> button(GameMgr& mgr, Node& parent, const std::string& name,
                               const std::string& picture, Vec2 pos, Vec2 size) {
    Node* n = image(parent, name, picture, pos, size);
    auto b = std::make_unique<BtnMgr>(*n, name, mgr.tweens());
    b->gameMgr = &mgr;
    return b;
}

// One board cell; copied 64 times by the opening.
void buildCellTemplate(Node& cell, float base) {
    cell.size = {base, base};
    // Free cells are tinted so that the white corner marker stands out on them.
    image(cell, "free", "cell/free", {0, 0}, {base, base})->color = FREE_CELL;
    // Each line is centred on the cell's edge and 4 units longer than the cell, so two lines
    // meeting at a corner fill it. With a base of 50 the upper line reaches x = 27, which is the
    // outer side of the right line (25 + 2).
    image(cell, "lineU", "cell/line_h", {0, base / 2}, {base + 4, 4});
    image(cell, "lineD", "cell/line_h", {0, -base / 2}, {base + 4, 4});
    image(cell, "lineL", "cell/line_v", {-base / 2, 0}, {4, base + 4});
    image(cell, "lineR", "cell/line_v", {base / 2, 0}, {4, base + 4});
    // Has the size of the box that open registers for each cell. It is smaller than the cell, so
    // the collider leaves a margin that the trigger box of the dragged panel makes up.
    Node* col = cell.addChild("col");
    col->size = {CELL_COLLIDER_BOX.x, CELL_COLLIDER_BOX.y};
    Node* body = image(cell, "base", "panel/base/0", {0, 0}, {base, base});
    image(*body, "flash", "cell/tint", {0, 0}, {base, base});
    // Both eyes use the same picture; the negative x scale mirrors it for the left one. All face
    // parts are fractions of base: with 50 the eyes sit at x = -9 and 9, are 14 wide and 2.5 above
    // the centre.
    image(*body, "eyeL", "panel/eye_open/0", {-base * 0.18f, base * 0.05f}, {base * 0.28f, base * 0.28f})
        ->scale = {-1, 1};
    image(*body, "eyeR", "panel/eye_open/0", {base * 0.18f, base * 0.05f}, {base * 0.28f, base * 0.28f});
    image(*body, "mouth", "panel/mouth/0", {0, -base * 0.20f}, {base * 0.40f, base * 0.40f});
    image(cell, "corner", "cell/corner", {0, 0}, {base, base})->active = false;
}

// One tray slot view: background, 3 x 3 cells with faces and the touch area on top.
Node* buildSlot(Node& parent, const std::string& name, Vec2 pos, const std::string& background,
                Color backgroundColor, float backgroundSize) {
    Node* slot = parent.addChild(name);
    slot->position = pos;
    slot->size = {SLOT_SIZE, SLOT_SIZE};
    image(*slot, "bg", background, {0, 0}, {backgroundSize, backgroundSize})->color = backgroundColor;
    for (int i = 0; i < 9; ++i) {
        // Cells are numbered row by row from the top left, and y points up, so the row is
        // subtracted: cell 0 is at (-30, 30), cell 4 at the centre and cell 5 at (30, 0).
        const Vec2 p{(static_cast<float>(i % 3) - 1) * SLOT_CELL,
                     (1 - static_cast<float>(i / 3)) * SLOT_CELL};
        Node* c = image(*slot, "cell" + std::to_string(i), "", p, {SLOT_CELL, SLOT_CELL});
        image(*c, "face", "", {0, 0}, {SLOT_CELL, SLOT_CELL});
        // Every cell starts hidden, so a slot without a piece shows nothing but its background.
        c->active = false;
    }
    Node* btn = slot->addChild("btn");
    btn->size = {SLOT_SIZE, SLOT_SIZE};
    return slot;
}

void buildPictures(GameMgr& mgr) {
    PanelPictures& p = mgr.pictures;
    // The class number is both the index in each list and the last part of the path, so the four
    // lists stay parallel. They are appended to and not cleared, so this must run once per
    // GameMgr.
    for (int c = 0; c < Const::SHAPE_CLASS_COUNT; ++c) {
        const std::string s = std::to_string(c);
        p.panelBaseSps.push_back("panel/base/" + s);
        p.panelSelFaceSps.push_back("panel/face/" + s);
        p.panelMouthSps.push_back("panel/mouth/" + s);
        p.panelEyeOpenSps.push_back("panel/eye_open/" + s);
    }
    p.panelBlockBaseSp = "block/base";
    p.panelBlockMouthSp = "block/mouth";
    p.panelBlockEyeOpenSp = "block/eye_open";
    p.panelBlockEyeCloseSp = "block/eye_close";
    // GameMgr::open picks from this list with the board width minus StageInfo::MIN_WIDTH. Five
    // names therefore cover MIN_WIDTH to MIN_WIDTH + 4, and a wider level would need another
    // entry.
    for (int i = 0; i < 5; ++i) mgr.hPanelCountSps.push_back("header/size/" + std::to_string(i));
    mgr.hRotateOnSp = "header/rotate_on";
    mgr.hRotateOffSp = "header/rotate_off";
    // The order matters: updateHintBadge takes entry 0 while hints are left and entry 1 when there
    // are none.
    mgr.hintBadgeSps = {"badge/hint_on", "badge/hint_off"};
    for (int d = 0; d < 10; ++d) mgr.rTweetNumSps.push_back("digit/" + std::to_string(d));
    // One picture serves both languages because the words on the button are labels, which
    // GameMgr::open fills.
    mgr.rTweetBtnJpSp = "button/share";
    mgr.rTweetBtnEnSp = "button/share";
    mgr.tDescriptionJpSps = tutorialTexts(true);
    mgr.tDescriptionEnSps = tutorialTexts(false);
}

void buildHeader(GameMgr& mgr, Node& root) {
    // Two nodes because two things move the header: relayout anchors the outer group to the top
    // edge, while open parks the inner one off the left side for the intro.
    mgr.headerGroup = root.addChild("top");
    mgr.headerObj = mgr.headerGroup->addChild("header");
    Node& h = *mgr.headerObj;
    image(h, "bar", "header/bar", {0, HEADER_Y}, HEADER_BAR_SIZE);
    mgr.hCategoryText = label(h, "level", "", {-270, HEADER_Y}, 38, INK, TextAlign::Left);
    mgr.hStageNoText = label(h, "stageNo", "", {-90, HEADER_Y}, 38, INK, TextAlign::Left);
    mgr.hPanelCountImg = image(h, "size", "header/size/0", {150, HEADER_Y}, {80, 80});
    mgr.hRotateImg = image(h, "rotate", "header/rotate_off", {245, HEADER_Y}, {80, 80});
}

void buildButtons(GameMgr& mgr, Node& root) {
    Node* row = root.addChild("buttons");
    const Vec2 size{BUTTON_SIZE, BUTTON_SIZE};
    // Centres the five buttons on the screen: index 0 is at x = -240, index 2 at 0 and index 4 at
    // 240.
    auto at = [](int i) { return Vec2{(static_cast<float>(i) - 2) * BUTTON_SPACING, BUTTON_Y}; };
    mgr.undoBtn = button(mgr, *row, "UNDO", "button/undo", at(0), size);
    mgr.refreshBtn = button(mgr, *row, "REFRESH", "button/refresh", at(1), size);
    mgr.hintBtn = button(mgr, *row, "HINT", "button/hint", at(2), size);
    mgr.homeBtn = button(mgr, *row, "HOME", "button/home", at(3), size);
    mgr.settingBtn = button(mgr, *row, "SETTING", "button/setting", at(4), size);
    Node* hint = mgr.hintBtn->btnImg;
    // The badge hangs on the button's image and the count on the badge, so both follow the button.
    // The count is a node of its own so that updateHintBadge can hide it and leave the badge
    // showing.
    mgr.hintBadgeImg = image(*hint, "badge", "badge/hint_on", {34, 34}, {46, 46});
    mgr.hintBadgeText = label(*mgr.hintBadgeImg, "count", "", {0, 0}, 26, WHITE);
}

void buildTray(GameMgr& mgr, Node& root) {
    mgr.selParentObj = root.addChild("tray");
    // All slots are built whatever the stage; makeStage later hides those beyond its number of
    // pieces.
    for (int j = 0; j < TRAY_SLOTS; ++j) {
        Node* slot = buildSlot(*mgr.selParentObj, "slot" + std::to_string(j), slotPosition(j),
                               "tray/slot", WHITE, SLOT_SIZE);
        // The view and the button logic of slot j share index j in their lists. The view has to be
        // pushed first, since the next statement takes the touch node from the last view in the
        // list.
        mgr.selPanelMgrs.push_back(std::make_unique<SelPanelMgr>(*slot, mgr.pictures));
        mgr.selBtnMgrs.push_back(std::make_unique<SelBtnMgr>(
            mgr, j, *mgr.selPanelMgrs.back()->btnImg, *mgr.selParentObj));
    }
    // Drawn above the slots and the board, in the same space as the slots.
    Node* pick = mgr.selParentObj->addChild("pick");
    pick->active = false;
    // The dragged panel is built from unscaled cells. makeStage scales its root by PANEL_SIZE /
    // BASE_PANEL_SIZE, the same factor as the board cells, so the two match on every board size.
    const float b = mgr.BASE_PANEL_SIZE;
    for (int i = 0; i < 5; ++i) {
        Node* c = image(*pick, "cell" + std::to_string(i), "", {0, 0}, {b, b});
        image(*c, "face", "", {0, 0}, {b, b});
    }
    mgr.pickPanelMgr = std::make_unique<PickPanelMgr>(*pick, mgr.pictures, b);
    // The trigger sits on the panel's first cell alone, so the whole piece is located by that one
    // cell. The callbacks receive the collider's node, which open names after the cell's number.
    // They capture mgr by reference, and the GameMgr destructor clears the triggers for that
    // reason.
    mgr.pickTrigger = mgr.triggers().addTrigger(
        *mgr.pickPanelMgr->panelBaseImgs[0], PICK_TRIGGER_BOX,
        [&mgr](Node& c) { mgr.onPickEnter(c); }, [&mgr](Node& c) { mgr.onPickExit(c); });
    // Off from the start: no piece is being dragged yet, so nothing may report a cell as entered.
    mgr.triggers().setTriggerEnabled(mgr.pickTrigger, false);
}

// Over the board cells, under the buttons, the tray and the dragged panel: the soft marks
// on the cells a held panel would cover.
void buildAimShadow(GameMgr& mgr, Node& play) {
    mgr.aimLayer = play.addChild("aim");
    // Same origin as the board node, so a shadow can be placed with a cell's own position.
    mgr.aimLayer->position = {0, BOARD_Y};
    for (size_t i = 0; i < mgr.aimShadowImgs.size(); ++i) {
        Node* n = image(*mgr.aimLayer, "shadow" + std::to_string(i), "cell/shadow", {0, 0},
                        {mgr.PANEL_SIZE, mgr.PANEL_SIZE});
        n->active = false;
        mgr.aimShadowImgs[i] = n;
    }
}

void buildTutorial(GameMgr& mgr, Node& root) {
    // Lies outside the play area's groups but uses their coordinates: relayout copies the middle
    // group's position and scale onto it, which keeps the marks on the real cells and slots.
    mgr.tutoLayer = root.addChild("tutorial");
    Node& t = *mgr.tutoLayer;
    t.active = false;
    Node* blinks = t.addChild("blinks");
    blinks->position = {0, BOARD_Y};
    for (int set = 0; set < 3; ++set) {
        auto& imgs = set == 0 ? mgr.tBlinkImgs1 : set == 1 ? mgr.tBlinkImgs2 : mgr.tBlinkImgs3;
        for (int i = 0; i < 5; ++i) {
            Node* n = image(*blinks, "blink" + std::to_string(set) + "_" + std::to_string(i),
                            "tuto/blink", {0, 0}, {mgr.PANEL_SIZE, mgr.PANEL_SIZE});
            // Transparent as well as hidden, so switching a mark on shows nothing until its alpha
            // is raised.
            n->color = Color{1, 1, 1, 0};
            n->active = false;
            imgs.push_back(n);
        }
    }
    Node* slots = t.addChild("slots");
    // The glow is 10 units larger than a slot and so stands out by 5 on each side of the real one.
    for (int j = 0; j < 3; ++j) {
        // A glowing copy of the step's slot, laid over the real one (it takes no touch).
        Node* s = buildSlot(*slots, "tslot" + std::to_string(j), slotPosition(j), "ui/round",
                            Color{1.0f, 0.93f, 0.45f, 0.55f}, SLOT_SIZE + 10);
        mgr.tSelPanelMgrs.push_back(std::make_unique<SelPanelMgr>(*s, mgr.pictures));
        mgr.tSelPanelMgrs.back()->btnImg->active = false;
        s->active = false;
    }
    for (int j = 0; j < 3; ++j) {
        // Empty nodes that do no more than hold positions; they have no picture and start at the
        // layer's origin.
        mgr.tFingerStartPosiObjs[static_cast<size_t>(j)] = t.addChild("fingerStart" + std::to_string(j));
        mgr.tFingerEndPosiObjs[static_cast<size_t>(j)] = t.addChild("fingerEnd" + std::to_string(j));
    }
    mgr.tDescriptionImg = image(t, "description", "tuto/window", {0, TUTO_PLATE_Y}, TUTO_PLATE_SIZE);
    mgr.tDescriptionText = mgr.tDescriptionImg->addChild("lines");
    label(*mgr.tDescriptionText, "line0", "", {0, 30}, 27, INK);
    label(*mgr.tDescriptionText, "line1", "", {0, -12}, 27, INK);
    mgr.tutoBtn = button(mgr, t, "TUTO_NEXT", "button/tuto_next", TUTO_BTN_POS, TUTO_BTN_SIZE);
    mgr.tutoBtn->gameMgr = mgr.tutoTarget.get();  // its press goes to pushTutoBtn
    label(*mgr.tutoBtn->btnImg, "label", "NEXT", TUTO_BTN_LABEL, 32, WHITE);
    // Added last, so the finger passes over the text plate and the button.
    mgr.tFingerImg = image(t, "finger", "tuto/finger", {0, 0}, {90, 90});
}

void buildSettings(GameMgr& mgr, Node& root) {
    mgr.settingLayer = root.addChild("setting");
    Node& s = *mgr.settingLayer;
    s.active = false;
    blocker(mgr, s, "dim", Color{0.2f, 0.18f, 0.25f, 0.45f});
    Node* w = image(s, "window", "settings/window", SETTING_WINDOW_POS, SETTING_WINDOW_SIZE);
    label(*w, "title", "SETTINGS", {0, 165}, 40, INK);
    // Fills one row for either sound. The knob and the button come in by reference, so the same
    // body can set the GameMgr members of both rows.
    auto row = [&](const char* name, const char* icon, float y, Node*& knob,
                   std::unique_ptr<BtnMgr>& btn, const char* btnName) {
        image(*w, std::string(name) + "Icon", icon, {-140, y}, {96, 96});
        Node* sw = image(*w, std::string(name) + "Switch", SoundSwitchLook::TRACK_ON,
                         {SETTING_SWITCH_X, y}, {108, 56});
        // The scale also applies to the knob inside: its offset of 19 shows as 23.75 in the
        // window. Code that moves the knob works in the switch's space and need not know the
        // scale.
        sw->scale = {SETTING_SWITCH_SCALE, SETTING_SWITCH_SCALE};
        SoundSwitchLook::addLabel(*sw);   // before the knob, which slides over it
        knob = image(*sw, "knob", "settings/knob", {KNOB_ON_X, 0}, {56, 56});
        // A child of the window rather than of the scaled switch, so the touch area keeps its
        // stated size. The rows are 105 apart and the areas 96 high, which leaves 9 units between
        // them.
        btn = button(mgr, *w, btnName, "", {SETTING_SWITCH_X, y}, SETTING_SWITCH_HIT);
    };
    row("bgm", "settings/music", SETTING_BGM_Y, mgr.setBgmSwitchImg, mgr.setBgmBtn, "SET_BGM");
    row("se", "settings/sound", SETTING_SE_Y, mgr.setSeSwitchImg, mgr.setSeBtn, "SET_SE");
    mgr.setCloseBtn = button(mgr, *w, "SET_CLOSE", "button/close", {0, SETTING_CLOSE_Y},
                             {BUTTON_SIZE, BUTTON_SIZE});
}

void buildMovieOffer(GameMgr& mgr, Node& root) {
    mgr.movieLayer = root.addChild("movie");
    Node& m = *mgr.movieLayer;
    m.active = false;
    blocker(mgr, m, "dim", Color{0.2f, 0.18f, 0.25f, 0.45f});
    mgr.movieWindowObj = m.addChild("windowObj");
    // Starts one drawn width to the left. Only this inner node is moved aside, so the dim cover
    // beside it still fills the window while the offer slides.
    mgr.movieWindowObj->position = {MOVIE_HIDDEN_X, 0};
    Node* w = image(*mgr.movieWindowObj, "window", "movie/window", {0, MOVIE_WINDOW_Y},
                    MOVIE_WINDOW_SIZE);
    image(*w, "icon", "movie/icon", {0, 85}, {110, 110});
    mgr.movieText = label(*w, "text", "", {0, -10}, 27, INK);
    mgr.movieYesBtn = button(mgr, *w, "MOVIE_YES", "button/yes", {-125, -115}, MOVIE_BTN_SIZE);
    mgr.movieNoBtn = button(mgr, *w, "MOVIE_NO", "button/no", {125, -115}, MOVIE_BTN_SIZE);
    label(*mgr.movieYesBtn->btnImg, "label", "", {30, 0}, 34, WHITE);
    label(*mgr.movieNoBtn->btnImg, "label", "", {30, 0}, 34, WHITE);
}

void buildResult(GameMgr& mgr, Node& root) {
    mgr.resultObj = root.addChild("result");
    mgr.resultObj->active = false;
    // Fully opaque, which is what lets GameMgr::update hide the play area under it. It stays
    // outside the content node, because relayout scales that one and the backdrop has to fill the
    // window.
    blocker(mgr, *mgr.resultObj, "backdrop", Color{1.0f, 0.97f, 0.93f, 1.0f});
    mgr.resultContent = mgr.resultObj->addChild("content");
    Node& r = *mgr.resultContent;
    mgr.rRotaBgImg = image(r, "rotaBg", "result/rota_bg", {0, RESULT_SUN_Y}, {660, 660});
    mgr.rOabImg = image(r, "oab", "result/oab", {0, RESULT_SUN_Y}, {300, 260});
    Node* logos = r.addChild("logos");
    logos->position = {0, RESULT_LOGO_Y};
    // The logos stand at x = -220 to 220 in steps of 110 and wait at y = 200 in their group. With
    // the group at 450 that is 650, above the drawn box's top edge of 568.
    for (int i = 0; i < 5; ++i)
        mgr.rLogoObjs.push_back(image(*logos, "logo" + std::to_string(i),
                                      "result/logo/" + std::to_string(i),
                                      {-220.0f + 110.0f * static_cast<float>(i), 200}, {108, 108}));
    mgr.rBonusHintImg = image(r, "bonus", "result/bonus_hint", {225, 160}, {150, 150});
    mgr.rCompleteObj = image(r, "complete", "result/complete", {0, 20}, {480, 130});
    mgr.rCompleteLevelText = label(*mgr.rCompleteObj, "text", "", {0, 0}, 36, WHITE);
    mgr.rBtnObj = r.addChild("buttons");
    mgr.rNextBtn = button(mgr, *mgr.rBtnObj, "RES_NEXT", "button/next", RESULT_NEXT_POS,
                          RESULT_NEXT_SIZE);
    label(*mgr.rNextBtn->btnImg, "label", "NEXT", {-50, 14}, 40, WHITE);
    mgr.rNextStageText = label(*mgr.rNextBtn->btnImg, "stage", "", {-50, -27}, 26, WHITE);
    mgr.rHomeBtn = button(mgr, *mgr.rBtnObj, "RES_HOME", "button/home", {-130, RESULT_ROW_Y},
                          {110, 110});
    mgr.rReviewBtn = button(mgr, *mgr.rBtnObj, "RES_REVIEW", "button/review",
                            {100, RESULT_ROW_Y}, {190, 110});
    // Kept out of the group of the other result buttons so that it can be shown and hidden on its
    // own.
    mgr.rTweetBtn = button(mgr, r, "RES_TWEET", "button/share", RESULT_SHARE_POS, RESULT_SHARE_SIZE);
    mgr.rTweetBtnImg = mgr.rTweetBtn->btnImg;
    mgr.rTweetLabel = mgr.rTweetBtnImg->addChild("labels");
    label(*mgr.rTweetLabel, "line0", "", {0, 22}, 27, WHITE, TextAlign::Left);
    label(*mgr.rTweetLabel, "line1", "", {-55, -27}, 22, WHITE);
    mgr.rTweetNumObj = mgr.rTweetBtnImg->addChild("digits");
    // Index 0 is the leftmost digit. The digits are 32 apart and 34 wide, so neighbours overlap by
    // 2 units.
    for (int i = 0; i < 3; ++i)
        mgr.rTweetNumImgs[static_cast<size_t>(i)] =
            image(*mgr.rTweetNumObj, "digit" + std::to_string(i), "digit/0",
                  {-32.0f + 32.0f * static_cast<float>(i), 0}, {34, 48});
}

}  // namespace

void buildGameLayout(GameMgr& mgr) {
    Node& root = mgr.root();
    buildPictures(mgr);
    // The front end grows the first child until it covers the whole window.
    image(root, "background", "bg/pastel", {0, 0}, {Viewport::LAYOUT_WIDTH, Viewport::LAYOUT_HEIGHT});
    mgr.backgroundAnimeMgr = BackgroundAnimeMgr::addLayer(mgr, root);

    // Hidden through its parent while the template itself stays active, so a copy placed under the
    // board is visible without being switched on.
    Node* templates = root.addChild("templates");
    templates->active = false;
    mgr.stagePanelTemplate = templates->addChild("cell");
    buildCellTemplate(*mgr.stagePanelTemplate, mgr.BASE_PANEL_SIZE);

    // Header, board, buttons and tray: hidden while the (opaque) result screen covers them.
    mgr.playArea = root.addChild("play");
    Node& play = *mgr.playArea;
    buildHeader(mgr, play);
    // Board, shadows, buttons and tray share one group, so relayout moves and scales them together
    // and the distances between them stay in proportion.
    mgr.middleGroup = play.addChild("middle");
    Node& middle = *mgr.middleGroup;
    mgr.panelParentObj = middle.addChild("board");
    mgr.panelParentObj->position = {0, BOARD_Y};
    buildAimShadow(mgr, middle);
    buildButtons(mgr, middle);
    buildTray(mgr, middle);
    // The layers from here on are children of the root, so hiding the play area does not hide
    // them.
    buildTutorial(mgr, root);
    buildSettings(mgr, root);
    buildMovieOffer(mgr, root);
    buildResult(mgr, root);

    // Added last, so while it is shown it lies over every layer, the result included, and takes
    // their touches.
    mgr.fadeImg = blocker(mgr, root, "fade", Const::ColorConverter(Const::CL_FADE, 0.0f));
    mgr.fadeImg->active = false;
}

}  // namespace tangrelle
