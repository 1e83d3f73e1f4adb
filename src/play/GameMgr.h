#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/Routine.h"
#include "platform/Screen.h"
#include "platform/Triggers.h"
#include "play/SelBtnMgr.h"
#include "play/views/PanelPictures.h"
#include "play/views/PickPanelMgr.h"
#include "play/views/SelPanelMgr.h"
#include "play/views/StagePanelMgr.h"
#include "sound/SoundMgr.h"
#include "ui/BtnMgr.h"
#include "ui/FocusRing.h"
#include "ui/KeyHelp.h"

namespace tangrelle {

class BackgroundAnimeMgr;
class Cam;

// The play screen's controller: owns the state of the stage being played and the views
// on the screen. Split by concern over GameMgr*.cpp; the nodes are built by GameLayout.
class GameMgr : public Screen, public ButtonTarget {
public:
    GameMgr(Services& services, const Viewport& viewport);
    ~GameMgr() override;

    void open() override;
    void update(float dt) override;
    // Closes the settings or the video offer, else leaves the stage as the home button does
    // (GameMgrResult.cpp).
    bool back() override;

    // Stage setup (GameMgr.cpp).
    void makeStage();
    void setDefPanel();
    void RequestRewardBasedVideo();
    void RequestInterstitial();

    // Dragging and placing (GameMgrPlacement.cpp).
    void btnDown(int index);
    void btnDrag(Vec2 sabunPosi);
    void btnUp(Vec2 sabunPosi);
    void cancelDrag();
    int checkHaiti();
    Routine haitiPanel();
    void setCorner();
    Routine haitiAfterAction(std::vector<int> haitiList, bool isHint);
    void onPickEnter(Node& collider);
    void onPickExit(Node& collider);
    bool dropAllowed() const;   // the held panel is over a cell the tutorial (if on) asks for
    void placeHeldPanel();      // the drop was taken: place the held panel
    void turnSlot(int index);   // a tap on a tray slot: turns its panel where allowed

    // Keyboard play (GameMgrKeys.cpp). A tray panel held by the keys sits with its origin
    // over board cell keyCell, aimed like a dragged one, until Enter places it or Esc puts
    // it back; the focus ring marks what Enter presses (a slot, a button).
    void buildKeyboardPlay();
    void onKey(const KeyPress& key) override;
    void onPointerUsed() override;
    int keyHeldSlot = -1;
    int keyCell = -1;
    bool keyFocusShown = false;
    Node* keyFocus = nullptr;
    std::unique_ptr<ui::FocusRing> focusRing;
    std::unique_ptr<ui::KeyHelp> keyHelp;
    // What the arrows move the focus between now, and where the focus goes first.
    std::vector<Node*> keyTargets();
    Node* keyDefaultTarget();

    // Buttons, undo, refresh, hints (GameMgrHints.cpp).
    void pushBtn(const std::string& btnName) override;
    Routine hintAction();
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoFailedToLoad();
    void HandleRewardBasedVideoRewarded();
    void updateHintBadge();

    // Menus, result and intro (GameMgrResult.cpp).
    Routine goalAnime(bool bonusFlg, bool tweetFlg);
    Routine nextAnime();
    Routine startAnime();
    void HandleAdClosed();
    void setTweetDigits(int count);
    std::string shareText() const;

    // Tutorial (GameMgrTutorial.cpp).
    void pushTutoBtn();
    void tutoFingerAnime(int index);
    void startTutorial();
    static bool tutoDropAsked(int step, int slot, int cell);  // the drop a step takes
    void tutoRedrawSlotCopy(int slot);     // after a tap turned that slot's panel
    void tutoGate(int step);               // ends a placement step's guidance
    void tutoAfterPlacement();             // a placement ended without clearing
    bool tutoBeforeResult();               // the clear reached the result; true = stop there
    void setTutoPicture(int n);

    // --- state (the names the rules use) ---
    std::vector<int> categoryClearArray;
    Node* headerObj = nullptr;
    PanelPictures pictures;
    std::unique_ptr<SoundMgr> soundMgr;
    std::unique_ptr<BackgroundAnimeMgr> backgroundAnimeMgr;   // drifting decorations
    std::unique_ptr<Cam> cam;   // the author's screenshot key, given with --screenshot-dir
    Node* fadeImg = nullptr;
    Node* hCategoryText = nullptr;
    Node* hStageNoText = nullptr;
    Node* hPanelCountImg = nullptr;
    Node* hRotateImg = nullptr;
    std::vector<std::string> hPanelCountSps;
    std::string hRotateOnSp, hRotateOffSp;

    Node* tutoLayer = nullptr;
    Node* tDescriptionImg = nullptr;     // the plate; its text child says the step
    Node* tDescriptionText = nullptr;
    std::vector<std::string> tDescriptionJpSps, tDescriptionEnSps, tDescriptionSps;
    Node* tFingerImg = nullptr;
    std::vector<std::unique_ptr<SelPanelMgr>> tSelPanelMgrs;
    std::array<Node*, 3> tFingerStartPosiObjs{};
    std::array<Node*, 3> tFingerEndPosiObjs{};
    std::vector<Node*> tBlinkImgs1, tBlinkImgs2, tBlinkImgs3;
    std::unique_ptr<BtnMgr> tutoBtn;
    std::unique_ptr<ButtonTarget> tutoTarget;  // routes the tutorial button to pushTutoBtn
    SequenceRef tBlinkSeq, tFingerSeq;

    Node* settingLayer = nullptr;
    Node* setBgmSwitchImg = nullptr;
    std::unique_ptr<BtnMgr> setBgmBtn;
    Node* setSeSwitchImg = nullptr;
    std::unique_ptr<BtnMgr> setSeBtn;
    std::unique_ptr<BtnMgr> setCloseBtn;

    Node* movieLayer = nullptr;
    Node* movieWindowObj = nullptr;
    Node* movieText = nullptr;
    std::unique_ptr<BtnMgr> movieYesBtn, movieNoBtn;

    Node* resultObj = nullptr;
    Node* rRotaBgImg = nullptr;
    Node* rOabImg = nullptr;
    std::vector<Node*> rLogoObjs;
    Node* rBtnObj = nullptr;
    std::unique_ptr<BtnMgr> rNextBtn;
    Node* rNextStageText = nullptr;
    Node* rCompleteObj = nullptr;
    Node* rBonusHintImg = nullptr;
    Node* rCompleteLevelText = nullptr;
    Node* rTweetBtnImg = nullptr;
    std::unique_ptr<BtnMgr> rTweetBtn;
    Node* rTweetLabel = nullptr;
    Node* rTweetNumObj = nullptr;
    std::array<Node*, 3> rTweetNumImgs{};
    std::vector<std::string> rTweetNumSps;
    std::string rTweetBtnJpSp, rTweetBtnEnSp;
    std::unique_ptr<BtnMgr> rHomeBtn, rReviewBtn;
    int rAnimeStatus = 0;

    Node* selParentObj = nullptr;
    std::vector<std::unique_ptr<SelPanelMgr>> selPanelMgrs;
    std::vector<std::unique_ptr<SelBtnMgr>> selBtnMgrs;
    std::vector<int> hintIndexArray;
    std::vector<int> hintPanelArray;
    std::vector<int> hintHaitiArray;
    std::vector<int> hintCorrectArray;
    Node* panelParentObj = nullptr;
    std::unique_ptr<BtnMgr> undoBtn, refreshBtn, hintBtn, homeBtn, settingBtn;
    Node* hintBadgeImg = nullptr;
    std::vector<std::string> hintBadgeSps;
    Node* hintBadgeText = nullptr;
    std::unique_ptr<PickPanelMgr> pickPanelMgr;
    TriggerWorld::TriggerId pickTrigger;
    Node* stagePanelTemplate = nullptr;
    std::vector<std::unique_ptr<StagePanelMgr>> stagePanelMgrList;

    int width = 10;
    int height = 10;
    Vec2 pickInitPosi;
    int selPanelIndex = 0;
    int haitiIndex = -1;
    bool isFirst = true;
    bool isRotate = false;
    std::vector<int> selPanelArray;
    std::vector<int> stageIndexDefArray;
    std::vector<int> stageIndexArray;
    std::vector<std::vector<int>> historyList;
    std::vector<int> historySelList;
    std::vector<int> bonusList;
    int selCategoryNo = 0;
    int selStageNo = 0;
    int useHintCount = 0;
    int hintRemainCount = 0;
    // The tutorial's step (0..7) while it runs; TUTO_NONE on every other visit.
    static constexpr int TUTO_NONE = 99;
    int tutoKbn = TUTO_NONE;
    int clearCount = 0;
    std::unique_ptr<Interstitial> interstitial;
    std::vector<std::unique_ptr<Interstitial>> retiredInterstitials;
    int request = 0;   // requests made for interstitials (the platform's request is plain)
    RewardedVideo* rewardBasedVideo = nullptr;
    bool is_close_interstitial = false;
    float PANEL_SIZE = 62.0f;
    float BASE_PANEL_SIZE = 50.0f;

    // An accepted drop waits one frame before the cover goes up; tray input in that frame
    // is ignored so that it cannot change the slot being placed.
    bool placingPending = false;
    bool gestureIgnored = false;  // the current tray gesture began while input was ignored
    bool isJapanese = false;
    bool hintBoardRestored = false;  // this stage began from a stored hint board
    // Full-screen covers (fade, layer dims, result backdrop), sized to the window whenever it
    // changes: exactly as large as needed, since the software renderer pays for every pixel.
    std::vector<Node*> coverNodes;
    Node* playArea = nullptr;  // parent of header, board, buttons and tray
    // The groups placed for the window's shape: the header at the top edge, board, buttons
    // and tray in the room above the banner (the tutorial layer follows them), the result's
    // content over its full-window backdrop.
    Node* headerGroup = nullptr;
    Node* middleGroup = nullptr;
    Node* resultContent = nullptr;
    void relayout() override;
    // Where the held panel would land: one soft mark per panel cell, over the board or
    // beside it, whether or not the drop would be taken.
    Node* aimLayer = nullptr;
    std::array<Node*, 5> aimShadowImgs{};
    void updateAimShadow();
    int cellUnderPick() const;  // board cell under the dragged panel's origin, -1 off the board
    void fitCovers();

    int pieceCount() const { return static_cast<int>(selPanelArray.size()); }
    bool fadeShown() const { return fadeImg && fadeImg->active; }

private:
    void readSelection();
    bool decodeStage(const std::string& info);
    void resetResult();
    bool fingerCanPress(const BtnMgr& btn);
    bool fingerReaches(const Node& node);
    bool slotUsable(int slot);
    int slotOfNode(const Node* node) const;
    void keyHold(int slot);
    void keyPutBack();
    void keyAimAt(int cell);
    void keyMoveHeld(int dc, int dr);
    void keyNextSlot(int step);
    bool keyPressIfReachable(BtnMgr& btn);
    void keyActivate(const KeyPress& key);
    void updateKeyFocus();
    void goHome();
    void toggleBgm();
    void toggleSe();
    void undoOne();
    void refreshAll();
    void resetCellToFree(int cell);
    void showMovieOffer();
    void closeMovieOffer(bool viaNo);
    void share();
    void resNext();
    void recordTheClear(bool& bonusFlg, bool& tweetFlg);
    // The cell kinds once the hint piece `piece` is placed and its neighbours blocked.
    std::vector<int> boardAfterHint(int piece) const;
    // Stores a hint being taken: the count changed by `countDelta` and the next hint's
    // placement, in one transaction (GameMgrHints.cpp).
    void storeHintAtStart(int countDelta);
};

}  // namespace tangrelle
