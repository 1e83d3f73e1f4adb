// Opening of the play screen, stage setup and the per-frame work.
#include "play/GameMgr.h"

#include <algorithm>
#include <optional>
#include <sstream>

#include "config/GameConfig.h"
#include "decor/BackgroundAnimeMgr.h"
#include "decor/Cam.h"
#include "platform/InputDispatcher.h"
#include "play/GameLayout.h"
#include "play/StoredHintBoard.h"
#include "play/views/SoundSwitchLook.h"
#include "rules/BoardRules.h"
#include "rules/Const.h"
#include "rules/ListFormats.h"
#include "rules/MondaiConst.h"
#include "rules/StageInfo.h"
#include "rules/StageRules.h"
#include "storage/Progress.h"
#include "ui/Anchors.h"

namespace tangrelle {

namespace {

// Sends the tutorial button's presses to pushTutoBtn whatever name they carry, apart from the
// presses GameMgr receives itself. GameMgr owns this object, so the reference back to it stays
// valid.
struct TutoTarget : ButtonTarget {
    explicit TutoTarget(GameMgr& m) : mgr(m) {}
    void pushBtn(const std::string&) override { mgr.pushTutoBtn(); }
    GameMgr& mgr;
};

// Every piece of a stage has its own slot in the tray.
static_assert(StageInfo::MAX_PIECES <= layout::TRAY_SLOTS);

// A stage counts as existing when its text parses, the same test decodeStage makes later. The
// parser's message is dropped, since readSelection writes its own log line.
bool stageExists(int cat, int stage) {
    std::string error;
    return parseStageInfo(MondaiConst::retStageInfo(cat, stage), error).has_value();
}

}  // namespace

// The order matters: buildTutorial takes the address of tutoTarget, so that has to exist before
// the layout is built. Only nodes and helpers are made here; the stored choice, the texts and the
// stage come with open.
GameMgr::GameMgr(Services& services, const Viewport& viewport) : Screen(services, viewport) {
    soundMgr = std::make_unique<SoundMgr>(services, tweens(), SoundMgr::gameClips());
    tutoTarget = std::make_unique<TutoTarget>(*this);
    rewardBasedVideo = &services.ads.rewardedVideo();
    buildGameLayout(*this);
    buildKeyboardPlay();
}

GameMgr::~GameMgr() {
    // Nothing may call back into this screen once it is gone.
    if (rewardBasedVideo) {
        // The video object is borrowed from the ads service, so it is unhooked and not destroyed.
        // Its callbacks capture this screen, and one arriving later would use a dead pointer.
        rewardBasedVideo->onClosed = nullptr;
        rewardBasedVideo->onRewarded = nullptr;
        rewardBasedVideo->onFailedToLoad = nullptr;
    }
    if (interstitial) interstitial->onClosed = nullptr;
    for (auto& old : retiredInterstitials) old->onClosed = nullptr;
    routines().stopAll();
    tweens().killAll();
    triggers().clear();
}

// The stored choice, read safely: a level or stage that does not exist opens the first
// stage of the level, or the first stage of the game.
void GameMgr::readSelection() {
    SettingsStore& store = services().store;
    selCategoryNo = store.getInt(Const::DATA_SEL_CATEGORY, 0);
    selStageNo = store.getInt(Const::DATA_SEL_STAGE, 0);
    // A bad level makes the stored stage meaningless too, so both are reset: level -1 with stage 7
    // opens 0-0, not 0-7.
    if (selCategoryNo < 0 || selCategoryNo >= Const::CATEGORY_COUNT) {
        selCategoryNo = 0;
        selStageNo = 0;
    }
    // The range is tested first, so stageExists is asked only about numbers within the level.
    if (selStageNo < 0 || selStageNo >= Const::retMondaiCount(selCategoryNo) ||
        !stageExists(selCategoryNo, selStageNo)) {
        services().log.write("Stage choice " + std::to_string(selCategoryNo) + "-" +
                             std::to_string(selStageNo) + " does not exist; opening the first stage");
        selStageNo = 0;
        // The last resort is 0-0, which is not tested again if even that is missing; makeStage
        // then returns to the title. The corrected choice stays in memory and is not written back
        // to the store.
        if (!stageExists(selCategoryNo, 0)) selCategoryNo = 0;
    }
}

// Runs once per screen, because it appends the 64 cells to their list without clearing it. It sets
// up what holds for the whole visit, and makeStage comes last because it needs the cells, the
// turning rule and the tutorial state prepared here.
void GameMgr::open() {
    SettingsStore& store = services().store;
    // 1. Language.
    isJapanese = services().system.isJapanese();
    rTweetBtnImg->picture = isJapanese ? rTweetBtnJpSp : rTweetBtnEnSp;
    tDescriptionSps = isJapanese ? tDescriptionJpSps : tDescriptionEnSps;
    rTweetNumObj->position = isJapanese ? layout::TWEET_NUM_JP : layout::TWEET_NUM_EN;
    movieText->text->value =
        isJapanese ? "動画を視聴してヒントを獲得しますか？" : "Watch ads and get a hint.";
    {
        Node* l0 = rTweetLabel->find("line0");
        Node* l1 = rTweetLabel->find("line1");
        // Places the words right after the digits: the last digit ends 49 units from the centre of
        // the number (32 + half of 34), so 58 leaves a gap of 9. It must come after the number has
        // been given its place for the language.
        l0->position.x = rTweetNumObj->position.x + 58;
        l0->text->value = isJapanese ? "問達成！" : "stages cleared!";
        l1->text->value = isJapanese ? "シェアしてヒント+10" : "Share and get 10 hints";
        settingLayer->findPath("window/title")->text->value = isJapanese ? "設定" : "SETTINGS";
        rNextBtn->btnImg->find("label")->text->value = isJapanese ? "次へ" : "NEXT";
        tutoBtn->btnImg->find("label")->text->value = isJapanese ? "つぎへ" : "NEXT";
        movieYesBtn->btnImg->find("label")->text->value = isJapanese ? "はい" : "YES";
        movieNoBtn->btnImg->find("label")->text->value = isJapanese ? "いいえ" : "NO";
    }
    // 2.
    setTutoPicture(0);
    soundMgr->initAction();
    // 3.
    readSelection();
    hCategoryText->text->value = "Level " + std::to_string(selCategoryNo + 1);
    clearCount = store.getInt(Const::DATA_CLEAR_COUNT, 0);
    // 4.
    const std::optional<LevelRule> rule = StageRules::levelRule(selCategoryNo);
    // A level without a rule plays without turning, and the size mark then keeps the picture it
    // was built with.
    isRotate = rule && rule->turning;
    hRotateImg->picture = isRotate ? hRotateOnSp : hRotateOffSp;
    // 5. The size marks run from the smallest board to the largest.
    if (rule)
        hPanelCountImg->picture = hPanelCountSps[static_cast<size_t>(rule->width - StageInfo::MIN_WIDTH)];
    // 6.
    if (soundMgr->bgmKbn == 1) {
        setBgmSwitchImg->position = {layout::KNOB_ON_X, 0};
        soundMgr->playBGM();
    } else {
        setBgmSwitchImg->position = {layout::KNOB_OFF_X, 0};
    }
    setSeSwitchImg->position = {soundMgr->seKbn == 1 ? layout::KNOB_ON_X : layout::KNOB_OFF_X, 0};
    SoundSwitchLook::show(*setBgmSwitchImg, soundMgr->bgmKbn == 1, isJapanese);
    SoundSwitchLook::show(*setSeSwitchImg, soundMgr->seKbn == 1, isJapanese);
    // 7.
    historyList.clear();
    historySelList.clear();
    resultObj->active = false;
    // Parked to the left of the screen, from where the intro brings it in.
    headerObj->position = {layout::OFFSCREEN_X, 0};
    rTweetBtnImg->active = false;
    // 8. The 64 board cells.
    for (int i = 0; i < 64; ++i) {
        Node* copy = stagePanelTemplate->cloneUnder(*panelParentObj);
        auto view = std::make_unique<StagePanelMgr>(*copy, pictures, tweens());
        // The collider's name is how a trigger callback learns which cell it met. Cells are used
        // row by row, so on a board 5 wide the name "7" means row 1, column 2. The 64 cells are
        // enough for boards up to 8 x 8.
        view->colObj->name = std::to_string(i);
        triggers().addCollider(*view->colObj, layout::CELL_COLLIDER_BOX);
        view->setInit();
        stagePanelMgrList.push_back(std::move(view));
    }
    // The corner markers flash while the rest of the board stands still: drawn above every
    // cell rather than inside their own, they leave the cells after them still (a still
    // drawing cannot be kept apart from one that changes under or over it).
    Node* corners = panelParentObj->addChild("corners");
    // The views keep their pointers, since the markers only change parents. Having left their
    // cells, the markers no longer follow them, so makeStage sets their position, scale and
    // visibility separately.
    for (auto& view : stagePanelMgrList)
        if (std::unique_ptr<Node> marker = view->cornerFlashImg->detach()) corners->adopt(std::move(marker));
    // 9.
    if (selCategoryNo == 0 && selStageNo == 0) {
        // Step 0 of the tutorial, for the very first stage only. makeStage also tests this value
        // and then leaves the pieces unshuffled, so they stay in the order of the stage data.
        tutoKbn = 0;
        tDescriptionImg->active = false;
        tFingerImg->active = false;
        for (auto& t : tSelPanelMgrs) t->root->active = false;
        tutoBtn->btnImg->active = false;
    } else {
        tutoKbn = TUTO_NONE;
    }
    // 10. One clear code per stage of the level; a damaged or short list reads as not cleared.
    categoryClearArray = normaliseClearCodes(parseIntList(store.getString(scoreKey(selCategoryNo), ""), 0),
                                             Const::retMondaiCount(selCategoryNo));
    // 11.
    panelParentObj->active = false;
    // Starting pose for the intro: the board hidden at half size, the tray one drawn width to the
    // left.
    panelParentObj->scale = {0.5f, 0.5f};
    selParentObj->position = {layout::OFFSCREEN_X, 0};
    // 12.
    // A negative count is nothing the game writes; it reads as no hints left.
    hintRemainCount = std::max(0, store.getInt(Const::DATA_HINT_COUNT, 5));
    updateHintBadge();
    // 13.
    bonusList.clear();
    const std::string bonus = store.getString(Const::DATA_BONUS_HINT, "");
    if (!bonus.empty()) bonusList = parseIntList(bonus, 0);
    // 14.
    services().ads.initialize(config::AD_APP_ID);
    // The handlers are in place before the request below, so a failure reported while loading
    // already finds its handler.
    rewardBasedVideo->onClosed = [this] { HandleRewardBasedVideoClosed(); };
    rewardBasedVideo->onRewarded = [this] { HandleRewardBasedVideoRewarded(); };
    rewardBasedVideo->onFailedToLoad = [this] { HandleRewardBasedVideoFailedToLoad(); };
    RequestRewardBasedVideo();
    RequestInterstitial();
    // The cover is up from the opening until the intro has brought everything in.
    fitCovers();
    fadeImg->active = true;
    // 15.
    makeStage();
}

// The badge is a copy of hintRemainCount and does not follow it by itself: call this after each
// change of the count.
void GameMgr::updateHintBadge() {
    if (hintRemainCount > 0) {
        hintBadgeImg->picture = hintBadgeSps[0];
        hintBadgeText->active = true;
        hintBadgeText->text->value = std::to_string(hintRemainCount);
    } else {
        hintBadgeImg->picture = hintBadgeSps[1];
        hintBadgeText->active = false;
    }
}

// Parses before it touches any member, so on failure the previous stage's arrays are still whole.
// Boards are square, and one width serves for both sides.
bool GameMgr::decodeStage(const std::string& info) {
    std::string error;
    const std::optional<StageInfo> stage = parseStageInfo(info, error);
    if (!stage) return false;
    width = height = stage->width;
    hintPanelArray = stage->grid;
    const std::vector<int>& panels = stage->panels;
    const int k = stage->pieceCount();
    const int n = width * height;
    selPanelArray.assign(static_cast<size_t>(k), 0);
    hintIndexArray.assign(static_cast<size_t>(k), 0);
    // Three arrays describe the pieces. selPanelArray holds the shape in each slot, hintIndexArray
    // the piece number in each slot, and hintCorrectArray the shape of each piece number.
    // Shuffling changes the first two and leaves this one alone, so the solution can still be
    // drawn. Entries past the last piece stay 0.
    hintCorrectArray.assign(static_cast<size_t>(std::max(n, k)), 0);
    for (int j = 0; j < k; ++j) {
        selPanelArray[static_cast<size_t>(j)] = panels[static_cast<size_t>(j)];
        hintCorrectArray[static_cast<size_t>(j)] = panels[static_cast<size_t>(j)];
        hintIndexArray[static_cast<size_t>(j)] = j;
    }
    return true;
}

// Sets up the selected stage from scratch, resetting whatever an earlier one may have left in the
// cells, the slots, the history and the result screen. open must have run before, since the 64
// cells and the level's settings come from there.
void GameMgr::makeStage() {
    SettingsStore& store = services().store;
    // 1.
    const std::string info = MondaiConst::retStageInfo(selCategoryNo, selStageNo);
    const int g = Const::retCurrentMondai(selCategoryNo, selStageNo);
    rNextStageText->text->value = "No." + std::to_string(g + 1);
    hStageNoText->text->value = "No." + std::to_string(g);
    // 2, 3.
    if (!decodeStage(info)) {
        // Nothing was decoded, so the method must stop here: the steps below index arrays sized
        // for the stage.
        services().log.write("Stage " + std::to_string(selCategoryNo) + "-" +
                             std::to_string(selStageNo) + " has no content; back to the title");
        services().scenes.switchScene("TitleScene");
        return;
    }
    const int k = pieceCount();
    const int n = width * height;
    // 4.
    if (tutoKbn != 0) {
        Random& random = services().random;
        // Both arrays are swapped alike, so hintIndexArray still tells which piece lies in a slot.
        // If slots 0 and 2 of three change places it reads 2, 1, 0. Drawing the same slot twice is
        // harmless.
        for (int i = 0; i < 30; ++i) {
            const int b = random.range(k);
            const int c = random.range(k);
            std::swap(selPanelArray[static_cast<size_t>(b)], selPanelArray[static_cast<size_t>(c)]);
            std::swap(hintIndexArray[static_cast<size_t>(b)], hintIndexArray[static_cast<size_t>(c)]);
        }
        // Only the shapes in the tray are turned. hintCorrectArray keeps the orientation of the
        // solution, which setDefPanel needs for pieces placed by a hint.
        if (isRotate)
            for (int& p : selPanelArray) p = Const::retRotatePanel(Const::henkanPanelB(p), random);
    }
    // 5.
    for (size_t j = 0; j < selPanelMgrs.size(); ++j) {
        SelPanelMgr& slot = *selPanelMgrs[j];
        if (static_cast<int>(j) < k) {
            slot.root->active = true;
            slot.setPanel(selPanelArray[j]);
        } else {
            // A slot without a piece counts as used already, besides being hidden. With 9 pieces
            // this applies to slots 9 to 11.
            slot.root->active = false;
            slot.isUse = true;
        }
    }
    // 6.
    const float cellScale = PANEL_SIZE / BASE_PANEL_SIZE;
    auto gridAt = [&](int i) { return hintPanelArray[static_cast<size_t>(i)]; };
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            const int i = r * width + c;
            StagePanelMgr& v = *stagePanelMgrList[static_cast<size_t>(i)];
            v.setInit();
            v.root->scale = {cellScale, cellScale};
            // Centres the board on its parent, with row 0 at the top because y points up. On a
            // board 5 wide, cell 0 is 2 cells left and 2 up; on one 4 wide it is 1.5 each way.
            v.root->position = {(static_cast<float>(c) - (width - 1) / 2.0f) * PANEL_SIZE,
                                ((height - 1) / 2.0f - static_cast<float>(r)) * PANEL_SIZE};
            v.root->active = true;
            v.cornerFlashImg->scale = v.root->scale;
            v.cornerFlashImg->position = v.root->position;
            // One decimal digit per side that needs a border: 1000 up, 100 down, 10 left, 1 right.
            // A corner cell at the top left with no holes beside it gives 1010. The edge test
            // comes first in each condition, which keeps the index inside the grid and stops a
            // side cell from looking into the next row.
            int line = 0;
            if (r == 0 || gridAt(i - width) == StageInfo::HOLE) line += 1000;
            if (r == height - 1 || gridAt(i + width) == StageInfo::HOLE) line += 100;
            if (c == 0 || gridAt(i - 1) == StageInfo::HOLE) line += 10;
            if (c == width - 1 || gridAt(i + 1) == StageInfo::HOLE) line += 1;
            v.setLine(line);
        }
    }
    // A smaller board leaves cells over: a 5 x 5 one hides cells 25 to 63. Their markers hang
    // elsewhere and have to be hidden as well.
    for (int i = n; i < static_cast<int>(stagePanelMgrList.size()); ++i) {
        stagePanelMgrList[static_cast<size_t>(i)]->root->active = false;
        stagePanelMgrList[static_cast<size_t>(i)]->cornerFlashImg->active = false;
    }
    // 7.
    pickPanelMgr->root->scale = {cellScale, cellScale};
    // 8.
    stageIndexDefArray.assign(static_cast<size_t>(n), Const::PANEL_KBN_NONE);
    // Switched on first, because the stored board below may switch it off again.
    hintBtn->setEnable(true);
    // 9. A board stored after a hint on this stage; one that does not fit this stage
    // (written for another one, or damaged) reads as none.
    std::vector<int> stored;
    int storedHintUse = 0;
    const std::string snapshot = store.getString(Const::DATA_DEF_PANEL_INFO, "");
    if (!snapshot.empty()) {
        stored = parseIntList(snapshot, -1);
        storedHintUse = store.getInt(Const::DATA_HINT_USE, 0);
        if (!storedHintBoardFits(stored, hintPanelArray, k, storedHintUse)) {
            services().log.write("Stored hint board does not fit stage " +
                                 std::to_string(selCategoryNo) + "-" +
                                 std::to_string(selStageNo) + "; starting without it");
            stored.clear();
        }
    }
    hintBoardRestored = !stored.empty();
    if (hintBoardRestored) {
        stageIndexDefArray = stored;
        useHintCount = storedHintUse;
        // Hints place the pieces in the order of their numbers, so those below useHintCount are
        // already on the board, and their slots are looked up through the shuffle. With 2 hints
        // used and hintIndexArray 3, 0, 2, 1, slots 1 and 3 are switched off.
        for (int j = 0; j < k; ++j)
            if (hintIndexArray[static_cast<size_t>(j)] < useHintCount)
                selPanelMgrs[static_cast<size_t>(j)]->setEnabled(false);
        // One piece must remain for the player: with 4 pieces and 3 hints used there is no further
        // hint.
        if (k == useHintCount + 1) hintBtn->setEnable(false);
    } else {
        // Without a stored board only the holes are marked; the other cells keep the "none" value
        // assigned above.
        for (int i = 0; i < n; ++i)
            if (gridAt(i) == StageInfo::HOLE)
                stageIndexDefArray[static_cast<size_t>(i)] = Const::PANEL_KBN_BLANK;
        useHintCount = 0;
    }
    // 10.
    stageIndexArray = stageIndexDefArray;
    // Draws from stageIndexArray, so it has to follow the copy above. The Def array keeps the
    // starting state apart from the working one.
    setDefPanel();
    setCorner();
    // 11.
    resetResult();
    // 12.
    historyList.clear();
    historySelList.clear();
    isFirst = true;
    undoBtn->setEnable(false);
    refreshBtn->setEnable(false);
    haitiIndex = -1;
    placingPending = false;
    // A value of -1 means that no piece is held by key, which is what update tests. A slot number
    // left from the stage before would make update handle a piece nobody holds.
    keyHeldSlot = -1;
    keyCell = -1;
    // 13.
    routines().start(startAnime());
}

void GameMgr::resetResult() {
    resultObj->active = false;
    // Puts the logos back above the screen and shrinks them, ready to come in again after the next
    // clear.
    for (Node* logo : rLogoObjs) {
        logo->position.y = 200;
        logo->scale = {0.6f, 0.6f};
    }
    rBtnObj->active = false;
    rBonusHintImg->scale = {0, 0};
    rRotaBgImg->active = false;
    rOabImg->active = false;
    rTweetBtnImg->active = false;
    // update turns the sun only while this is 1, so 0 stops it. The angle reached is kept.
    rAnimeStatus = 0;
}

// Brings the board cells in line with stageIndexArray, which has one entry per cell of the current
// board; the cells beyond it are not touched.
void GameMgr::setDefPanel() {
    for (int i = 0; i < static_cast<int>(stageIndexArray.size()); ++i) {
        StagePanelMgr& v = *stagePanelMgrList[static_cast<size_t>(i)];
        switch (stageIndexArray[static_cast<size_t>(i)]) {
            case Const::PANEL_KBN_PANEL: {
                // Goes from the cell to its piece number and on to that piece's shape in the
                // solution. selPanelArray would not do here, as its entries are shuffled and may
                // be turned. A number outside the pieces falls back to shape 0 instead of reading
                // past the array.
                const int piece = hintPanelArray[static_cast<size_t>(i)];
                const int panel =
                    piece >= 0 && piece < pieceCount() ? hintCorrectArray[static_cast<size_t>(piece)] : 0;
                v.showStored(Const::PANEL_KBN_PANEL, Const::henkanPanelC(panel));
                break;
            }
            case Const::PANEL_KBN_BLOCK: v.showStored(Const::PANEL_KBN_BLOCK, 0); break;
            // Hides the whole cell. No other case shows it again explicitly; makeStage switches
            // all cells of the board on before calling this.
            case Const::PANEL_KBN_BLANK: v.root->active = false; break;
            default: v.setInit(); break;
        }
    }
}

void GameMgr::RequestRewardBasedVideo() { rewardBasedVideo->load(config::AD_REWARDED_UNIT); }

void GameMgr::RequestInterstitial() {
    // Only an ad that has been closed is retired. On the first call there is none yet, so the
    // block is skipped.
    if (is_close_interstitial && interstitial) {
        interstitial->destroy();
        // We may be inside its closed event: free the object at the next frame.
        retiredInterstitials.push_back(std::move(interstitial));
    }
    interstitial = services().ads.makeInterstitial(config::AD_INTERSTITIAL_UNIT);
    ++request;
    // The service may return nothing; the pointer then stays empty, which the destructor tests for
    // too.
    if (interstitial) {
        interstitial->load();
        interstitial->onClosed = [this] { HandleAdClosed(); };
    }
    // Belongs to the new ad, which has not been closed. Left true, it would make the next call
    // retire an ad that was still waiting.
    is_close_interstitial = false;
}

void GameMgr::fitCovers() {
    for (Node* n : coverNodes) ui::coverWindow(*n, viewport());
}

void GameMgr::relayout() {
    const Viewport& v = viewport();
    ui::anchorTop(*headerGroup, v);
    ui::fitBetween(*middleGroup, layout::MIDDLE_DRAWN,
                   ui::roomBetween(v, layout::HEADER_STRIP, layout::BANNER_STRIP));
    // Taken after the fit, so the tutorial's marks land on the cells and slots where they now are.
    // Copied earlier, they would keep the places of the previous window shape.
    tutoLayer->position = middleGroup->position;
    tutoLayer->scale = middleGroup->scale;
    // The top strip is 0 because the result covers the header and may use its room; only the
    // banner's strip is kept free.
    ui::fitBetween(*resultContent, layout::RESULT_DRAWN, ui::roomBetween(v, 0.0f, layout::BANNER_STRIP));
    fitCovers();
}

void GameMgr::update(float dt) {
    if (cam) cam->update();
    retiredInterstitials.clear();
    // The result screen is opaque: what lies under it is not drawn.
    playArea->active = !resultObj->active;
    if (rAnimeStatus == 1) {
        // One turn in 6 seconds, or 60 degrees a second, whatever the frame rate: a step of 0.1 s
        // adds 6 degrees. The remainder keeps the angle below 360, so it does not grow and lose
        // precision.
        rRotaBgImg->rotation = std::fmod(rRotaBgImg->rotation + 360.0f * dt / 6.0f, 360.0f);
    }
    if (keyHeldSlot >= 0) {
        // Placed by the pointer meanwhile, or taken away by a sequence: nothing is held.
        if (!slotUsable(keyHeldSlot) || !pickPanelMgr->root->active || fadeShown()) {
            keyPutBack();
        } else {
            keyAimAt(keyCell);   // also after the window changed shape
        }
    }
    // After the key handling, so the shadow and the focus show where the held piece is now and not
    // where it was a frame ago.
    updateAimShadow();
    updateKeyFocus();
}

// A key stands for a finger only when a finger could press that button now: shown,
// enabled, and the topmost thing under its centre (no cover, no layer above it).
bool GameMgr::fingerCanPress(const BtnMgr& btn) {
    // The enabled flag is tested separately because the hit test looks only at what lies on top.
    return btn.isEnable && fingerReaches(*btn.btnImg);
}

// Compares the node itself with what a touch at its centre would hit. While the fade is up the
// answer for a button below it is the fade, so this is false. Only the centre counts: a button
// covered at one side can still be reached.
bool GameMgr::fingerReaches(const Node& node) {
    if (!node.activeInHierarchy()) return false;
    return InputDispatcher::hitTest(root(), node.worldPosition()) == &node;
}

}  // namespace tangrelle
