/*
 * Builds the title screen's node tree under the manager's root and leaves pointers to the parts in
 * TitleMgr, along with the picture names used on the grid and headers. buildTitleLayout makes the
 * shared pieces and three empty layers, then one builder per layer fills them; each button goes
 * through namedButton, which gives the manager a BtnMgr for it. Rows and level entries are built
 * as templates under an inactive node. Siblings draw in the order they are added, so the order of
 * the calls decides what covers what.
 */
#include "title/TitleLayout.h"

#include <string>

#include "decor/BackgroundAnimeMgr.h"
#include "rules/Const.h"
#include "title/TitleMgr.h"
#include "title/TitleTexts.h"
#include "title/TransferPanel.h"
#include "title/TransferTexts.h"
#include "ui/NodeBuilders.h"

namespace tangrelle {

namespace {

using namespace title_layout;

using ui::image;
using ui::label;

// Turns 0..255 channels into an opaque colour with parts of 0..1, so 0x4B (75) becomes about
// 0.294. Values outside that range are not clamped.
constexpr Color rgb(int r, int g, int b) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
            static_cast<float>(b) / 255.0f, 1.0f};
}

constexpr Color CL_TEXT = rgb(0x4B, 0x3A, 0x2E);   // dark brown on the pastel background
constexpr Color CL_TEXT_LIGHT = rgb(0xFF, 0xFF, 0xFF);
constexpr Color CL_DEBUG = rgb(0xE0, 0x5A, 0x5A);
constexpr Color CL_TRANSFER = rgb(0x9B, 0x8C, 0xE8);
constexpr Color CL_RIM = rgb(0x8A, 0x6A, 0x2A);     // rim of the completion-coloured count
constexpr float RIM = 1.5f;

// The manager owns the BtnMgr through a pointer, so its address stays the same while the buttons
// list grows. titleMgr is set before the button joins the list.
void namedButton(TitleMgr& mgr, Node& node, const std::string& btnName) {
    auto btn = std::make_unique<BtnMgr>(node, btnName, mgr.tweens());
    btn->titleMgr = &mgr;
    mgr.buttons.push_back(std::move(btn));
}

void buildMainLayer(TitleMgr& mgr, const TitleTexts& texts) {
    mgr.logoGroup = mgr.mainLayer->addChild("logoGroup");
    mgr.mainButtonsGroup = mgr.mainLayer->addChild("buttonsGroup");
    Node& logo = *mgr.logoGroup;
    Node& layer = *mgr.mainButtonsGroup;
    for (int i = 0; i < 5; ++i) {
        // Centres five pieces on x = 0: i = 0 gives -232 and i = 4 gives 232. Pieces are 112 wide
        // at steps of 116, which leaves 4 units between them.
        const float x = (static_cast<float>(i) - 2.0f) * LOGO_GAP;
        mgr.titleLogoCubeImgs.push_back(image(logo, "logo" + std::to_string(i),
                                              "title/logo/" + std::to_string(i), {x, LOGO_Y},
                                              {LOGO_PIECE, LOGO_PIECE}));
    }
    label(logo, "titleText", "Tangrelle", {0, TITLE_TEXT_Y}, 84, CL_TEXT);
    label(logo, "tagline", texts.tagline, {0, TAGLINE_Y}, 30, CL_TEXT);

    Node* start = image(layer, "CATEGORY", "button/start", START_POSI, START_SIZE);
    label(*start, "label", texts.start, {START_LABEL_X, 0}, 50, CL_TEXT_LIGHT);
    namedButton(mgr, *start, "CATEGORY");

    struct Link { const char* name; const char* picture; const char* text; float x; };
    const Link links[] = {{"REVIEW", "button/review", texts.review, -LINK_X},
                          {"OTHER", "button/other", texts.other, 0},
                          {"PRIVACY", "button/privacy", texts.privacy, LINK_X}};
    for (const Link& link : links) {
        Node* btn = image(layer, link.name, link.picture,
                          {link.x, LINK_Y}, LINK_SIZE);
        // Hangs below the picture: the button's lower edge is at -56 and the label's centre at
        // -72.
        label(*btn, "label", link.text, {0, LINK_LABEL_Y}, 24, CL_TEXT);
        namedButton(mgr, *btn, link.name);
    }

    Node* transfer = image(layer, "TRANSFER", "ui/pill", TRANSFER_POSI, TRANSFER_SIZE);
    transfer->color = CL_TRANSFER;
    label(*transfer, "label", TransferTexts::get(mgr.services().system.isJapanese()).button, {0, 0}, 28,
          CL_TEXT_LIGHT);
    namedButton(mgr, *transfer, "TRANSFER");

    // Without the debug option no node is made and debugBtn keeps the value it had. The button's
    // top edge (-436 + 31 = -405) lies 6 units under the transfer button's bottom edge (-368 - 31
    // = -399), so moving either one can make them touch.
    if (mgr.options().debug) {
        Node* debug = image(layer, "DEBUG", "ui/round", DEBUG_POSI, DEBUG_SIZE);
        debug->color = CL_DEBUG;
        label(*debug, "label", "DEBUG", {0, 0}, 36, CL_TEXT_LIGHT);
        namedButton(mgr, *debug, "DEBUG");
        mgr.debugBtn = debug;
    }
}

// The bar comes first so that the back button draws over it. It spans y 408 to 568, the top edge
// of the 1136-unit screen, and ends 16 units above the scroll area's top at 392.
Node* header(TitleMgr& mgr, Node& layer, const std::string& backName) {
    image(layer, "header", "header/bar", {0, HEADER_Y}, HEADER_SIZE);
    Node* back = image(layer, backName, "button/back", BACK_POSI, BACK_SIZE);
    namedButton(mgr, *back, backName);
    return back;
}

void buildLevelEntryTemplate(TitleMgr& mgr, Node& templates) {
    Node* entry = image(templates, "levelEntry", "title/level_entry", {0, 0}, LEVEL_ENTRY_SIZE);
    image(*entry, "level", "title/level_number/1", {-218, 0}, {104, 104});
    label(*entry, "range", "", {-150, 34}, 32, CL_TEXT, TextAlign::Left);
    // A dark rim behind the cleared count keeps the completion colour readable on the plate.
    for (int i = 0; i < 4; ++i) {
        // The four copies go to the corners around the text: i = 0 to 3 give (-1.5, -1.5), (1.5,
        // -1.5), (-1.5, 1.5) and (1.5, 1.5).
        const Vec2 offset{i % 2 == 0 ? -RIM : RIM, i < 2 ? -RIM : RIM};
        // Hidden until a rim is wanted. Place, size and alignment must match the "percent" label,
        // or the rim shows as a stray shadow.
        label(*entry, "percentRim" + std::to_string(i), "", Vec2{-150, -28} + offset, 30,
              CL_RIM, TextAlign::Left)->active = false;
    }
    // Added after the rim copies so that it draws on top of them.
    label(*entry, "percent", "", {-150, -28}, 30, CL_TEXT, TextAlign::Left);
    image(*entry, "size", "header/size/0", {166, 0}, {72, 72});
    image(*entry, "rotate", "header/rotate_off", {240, 0}, {60, 60});
    Node* clearLogo = image(*entry, "clearLogo", "title/clear_logo", {-176, 36}, {60, 60});
    clearLogo->active = false;
    mgr.levelEntryTemplate = entry;
}

void buildCategoryLayer(TitleMgr& mgr, const TitleTexts& texts, Node& templates) {
    Node& layer = *mgr.categoryLayer;
    Node* viewport = layer.addChild("catScroll");
    viewport->position = SCROLL_POSI;
    viewport->size = SCROLL_SIZE;
    mgr.catLevelParentObj = viewport->addChild("catLevelParentObj");
    // A child at local x LEVEL_ENTRY_X (320) lands on the viewport's centre line through this
    // shift.
    mgr.catLevelParentObj->position.x = -LEVEL_ENTRY_X;
    mgr.catUpdateObj =
        label(*mgr.catLevelParentObj, "catUpdateObj", texts.comingSoon, {0, 0}, 30, CL_TEXT);
    // The viewport needs its size before this, because the ScrollArea constructor places the
    // content by it. The content is 1090 + 1060 = 2150 high, so a view of 860 scrolls by up to
    // 1290. The area keeps references to both nodes, which must outlive it, and its handlers hold
    // its own address, which the unique_ptr keeps fixed.
    mgr.categoryScrollView = std::make_unique<ScrollArea>(
        *viewport, *mgr.catLevelParentObj, LEVEL_CONTENT_TOP,
        LEVEL_CONTENT_TOP - LEVEL_CONTENT_BOTTOM);
    mgr.catScroll = viewport;

    // The header draws over the scrolled content.
    Node& top = *layer.addChild("top");
    mgr.catHeaderGroup = &top;
    header(mgr, top, "CATEGORY_BACK");
    label(top, "title", texts.levelsTitle, {0, HEADER_Y + 26}, 46, CL_TEXT);
    // Ends at x = 150 while the count starts at 160, so both texts grow away from the gap between
    // them.
    label(top, "clearedLabel", texts.cleared, {150, HEADER_Y - 36}, 26, CL_TEXT,
          TextAlign::Right);
    mgr.catClearCountText =
        label(top, "catClearCountText", "", {160, HEADER_Y - 36}, 30, CL_TEXT, TextAlign::Left);
    buildLevelEntryTemplate(mgr, templates);
}

Node* stageButtonTemplate(Node& row, int i) {
    // The 2.0 is the middle index of a row of five, giving x from -232 to 232 with 12 units
    // between buttons.
    const float x = (static_cast<float>(i) - 2.0f) * STAGE_PITCH;
    Node* root = row.addChild("stage" + std::to_string(i));
    root->position = {x, 0};
    root->size = STAGE_BTN_SIZE;
    image(*root, "face", "title/stage_lock", {0, 0}, STAGE_BTN_SIZE);
    Node* btn = root->addChild("btn");
    btn->size = STAGE_BTN_SIZE;
    // The number sits on its plate, which moves left as the number grows.
    Node* plate =
        image(*root, "label", "title/label_plate", TitleStagePanelMgr::LABEL_POSI_1, LABEL_PLATE_SIZE);
    label(*plate, "number", "", {0, STAGE_NUMBER_RAISE}, STAGE_NUMBER_SIZE, CL_TEXT_LIGHT);
    // Both badges start hidden and come last, so they draw over the face and the number plate.
    // This one reaches past the button's edge: 38 + 23 = 61 against 52.
    image(*root, "hint", "result/bonus_hint", HINT_BADGE_POSI, BADGE_SIZE)->active = false;
    image(*root, "tuto", "title/tuto_mark", TUTO_MARK_POSI, BADGE_SIZE)->active = false;
    return root;
}

void buildStageLayer(TitleMgr& mgr, const TitleTexts& texts, Node& templates) {
    Node& layer = *mgr.stageLayer;
    Node* viewport = layer.addChild("stageScroll");
    viewport->position = SCROLL_POSI;
    viewport->size = SCROLL_SIZE;

    Node* row = templates.addChild("stageRow");
    row->size = {STAGE_ROW_WIDTH, TitleMgr::ROW_HEIGHT};
    // stageButtonTemplate centres for five cells, so another numberOfCellsPerRow needs its x
    // formula changed too, or the row sits off centre.
    for (int i = 0; i < mgr.numberOfCellsPerRow; ++i) stageButtonTemplate(*row, i);
    mgr.rowTemplate = row;
    mgr.stageScrollView = std::make_unique<RecyclingList>(*viewport, *row);
    mgr.stageScroll = viewport;

    Node& top = *layer.addChild("top");
    mgr.stageHeaderGroup = &top;
    header(mgr, top, "STAGE_BACK");
    label(top, "title", texts.stagesTitle, {0, HEADER_Y + 38}, 30, CL_TEXT);
    mgr.stLevelImg = image(top, "stLevelImg", "title/level_number/1", {-150, HEADER_Y}, {92, 92});
    mgr.stClearCountText = label(top, "stClearCountText", "", {0, HEADER_Y - 14}, 40, CL_TEXT);
    mgr.stPanelCountImg = image(top, "stPanelCountImg", "header/size/0", {150, HEADER_Y}, {76, 76});
    mgr.stRotateImg = image(top, "stRotateImg", "header/rotate_off", {232, HEADER_Y}, {64, 64});
}

}  // namespace

// Needs the manager's root, services, tweens and soundMgr in place. The button, logo and picture
// lists are appended to, so a second call on the same manager would double them.
void buildTitleLayout(TitleMgr& mgr) {
    const TitleTexts& texts = TitleTexts::get(mgr.services().system.isJapanese());
    Node& root = mgr.root();

    mgr.numberSps.push_back("title/level_number/1");   // index 0 is not used: levels are 1..12
    for (int n = 1; n <= TitleMgr::LEVEL_COUNT; ++n)
        mgr.numberSps.push_back("title/level_number/" + std::to_string(n));
    for (int i = 0; i < 5; ++i) mgr.panelCountSps.push_back("header/size/" + std::to_string(i));
    // Index 0 is off and 1 is on.
    mgr.panelRotateSps = {"header/rotate_off", "header/rotate_on"};
    mgr.stageLockSp = "title/stage_lock";
    mgr.stageClearSp = "title/stage_clear";
    mgr.stageLatestSp = "title/stage_latest";
    mgr.hintOnBadge = "button/hint";          // the bonus hints of this stage were won
    mgr.hintOffBadge = "result/bonus_hint";   // "+3" still to win here

    image(root, "background", "bg/pastel", {0, 0}, SCREEN_SIZE);
    mgr.backgroundAnimeMgr = BackgroundAnimeMgr::addLayer(mgr, root);
    Node* templates = root.addChild("templates");
    templates->active = false;

    // The layers must exist before the builders below, which dereference these pointers.
    mgr.mainLayer = root.addChild("mainLayer");
    mgr.categoryLayer = root.addChild("categoryLayer");
    mgr.stageLayer = root.addChild("stageLayer");
    buildMainLayer(mgr, texts);
    buildCategoryLayer(mgr, texts, *templates);
    buildStageLayer(mgr, texts, *templates);
    mgr.transferPanel = std::make_unique<TransferPanel>(mgr.services(), mgr.tweens(), *mgr.soundMgr, root);

    // Added last so that it covers the layers and the transfer panel. It starts inactive, since an
    // active cover would lie over the whole screen.
    mgr.fadeImg = ui::touchCover(root, "fadeImg", COVER_SIZE);
    mgr.fadeImg->active = false;
}

}  // namespace tangrelle
