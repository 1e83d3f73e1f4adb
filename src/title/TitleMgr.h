#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/RecyclingList.h"
#include "platform/Screen.h"
#include "title/ScrollArea.h"
#include "title/TitleCellView.h"
#include "title/TitleLevelMgr.h"
#include "title/TitleOptions.h"
#include "title/TitleStageData.h"
#include "ui/BtnMgr.h"
#include "ui/FocusRing.h"
#include "ui/KeyFocus.h"
#include "ui/KeyHelp.h"

namespace tangrelle {

class BackgroundAnimeMgr;
class Cam;
class SoundMgr;
class TransferPanel;

// The title screen: main layer (logo and links), level list and stage grid, switched
// through grey fades; it hands the chosen stage to the play screen through the store.
class TitleMgr : public Screen, public RecyclingListSource, public ButtonTarget {
public:
    TitleMgr(Services& services, const Viewport& viewport, TitleOptions options = {});
    ~TitleMgr() override;

    void open() override;
    void update(float dt) override;
    void onWheel(float dy) override;
    void relayout() override;
    // From the stage grid to the level list, from there to the main layer; false on the
    // main layer.
    bool back() override;

    // Keyboard (TitleMgrKeys.cpp): the arrows move a focus ring over the layer in front, Enter
    // or Space press what it marks, Esc goes back a layer. On the level list the focus is a
    // level (0..11), on the stage grid a stage of the shown level; -1 is the back button.
    // Any other layer's buttons (those a finger could press) take the focus by themselves.
    void onKey(const KeyPress& key) override;
    void onPointerUsed() override;
    bool keyFocusShown = false;
    int keyListFocus = -1;
    std::unique_ptr<ui::FocusRing> focusRing;      // on the level list and the stage grid
    std::unique_ptr<ui::KeyFocus> buttonFocus;     // on every other layer's buttons
    std::unique_ptr<ui::KeyHelp> keyHelp;
    // The node the ring marks now (nullptr: none, e.g. a stage row not made yet).
    Node* keyFocusNode();

    void pushBtn(const std::string& btnName) override;
    void pushCategory(int catNo);
    void setStagePanel(int catNo, bool isHome);
    void pushStage(int stageNo);

    // Stage grid data source.
    int rowCount() override;
    float rowSize(int row) override;
    Node* rowView(RecyclingList& list, int row) override;

    // Part of the opening, public for the tests that check them one by one.
    void setAd();
    Routine loadPng();
    Routine logoAnime();

    static constexpr int LEVEL_COUNT = 12;
    static constexpr const char* TOTAL_SUFFIX = " / 750";
    static constexpr const char* CL_LEVEL_COMPLETE = "#FFFF52";
    static constexpr float ROW_HEIGHT = 150.0f;
    static constexpr float LOGO_WAIT = 3.0f;
    static constexpr float LOGO_HOP = 10.0f;
    static constexpr float LOGO_RISE_TIME = 0.4f;
    static constexpr float LOGO_DROP_TIME = 0.2f;
    static constexpr float LOGO_DROP_GAP = 0.1f;

    // Which layer is in front (for tests and the front end's keys).
    enum class Mode { Main, Category, Stage, Leaving };
    Mode mode() const { return mode_; }
    const TitleOptions& options() const { return options_; }
    Mode keyFocusMode = Mode::Main;   // the layer the keyboard focus was last shown on

    // Fields of the screen; the layout (TitleLayout.cpp) fills the element references.
    std::unique_ptr<SoundMgr> soundMgr;
    Node* fadeImg = nullptr;
    std::vector<std::vector<TitleStageData>> stageCatList;
    Node* mainLayer = nullptr;
    // Groups placed for the window's shape (relayout).
    Node* logoGroup = nullptr;
    Node* mainButtonsGroup = nullptr;
    Node* catHeaderGroup = nullptr;
    Node* stageHeaderGroup = nullptr;
    Node* catScroll = nullptr;     // the level list's clipping box
    Node* stageScroll = nullptr;   // the stage grid's clipping box
    std::vector<Node*> titleLogoCubeImgs;
    Node* categoryLayer = nullptr;
    Node* catClearCountText = nullptr;
    Node* catLevelParentObj = nullptr;
    Node* levelEntryTemplate = nullptr;
    Node* catUpdateObj = nullptr;
    Node* stageLayer = nullptr;
    Node* stClearCountText = nullptr;
    Node* stLevelImg = nullptr;
    Node* stPanelCountImg = nullptr;
    Node* stRotateImg = nullptr;
    std::vector<std::string> numberSps, panelCountSps, panelRotateSps;
    std::unique_ptr<RecyclingList> stageScrollView;
    std::unique_ptr<ScrollArea> categoryScrollView;
    std::vector<int> stageClearCountList;
    int numberOfCellsPerRow = 5;
    Node* rowTemplate = nullptr;
    std::string stageLockSp, stageClearSp, stageLatestSp, hintOnBadge, hintOffBadge;
    int selCatNo = 0;

    std::vector<std::unique_ptr<BtnMgr>> buttons;      // every named button of the screen
    std::vector<std::unique_ptr<TitleLevelMgr>> levelMgrs;
    std::unique_ptr<BackgroundAnimeMgr> backgroundAnimeMgr;
    std::unique_ptr<Cam> cam;
    Node* debugBtn = nullptr;    // only with --debug
    std::unique_ptr<TransferPanel> transferPanel;   // the transfer code window, over the main layer

    BtnMgr* findButton(const std::string& name) const;
    // The row view bound to a node of the stage grid (made on first use of the node).
    TitleCellView& cellViewFor(Node& rowNode);
    int cellViewCount() const { return static_cast<int>(cellViews_.size()); }
    // The button of a stage of the shown level while its row is in view, else nullptr.
    TitleStagePanelMgr* shownStagePanel(int stageIndex);

private:
    void buildKeys();
    void updateKeyFocus();
    std::vector<Node*> mainKeyTargets();
    bool listMode() const;
    void keyMoveList(Vec2 arrow);
    void keyRevealListFocus();
    int keyListDefault();
    void fadeAnime(const std::string& kbn);
    void leaveForGame();
    void readOrInitialiseProgress();

    TitleOptions options_;
    Mode mode_ = Mode::Main;
    std::map<Node*, std::unique_ptr<TitleCellView>> cellViews_;
};

}  // namespace tangrelle
