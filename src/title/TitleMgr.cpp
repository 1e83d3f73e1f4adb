// The title screen's controller: opening, progress read at start, the buttons and the fades
// between the main layer, the level list and the stage grid.
#include "title/TitleMgr.h"

#include <algorithm>

#include "config/GameConfig.h"
#include "decor/BackgroundAnimeMgr.h"
#include "decor/Cam.h"
#include "rules/Const.h"
#include "sound/SoundMgr.h"
#include "storage/Progress.h"
#include "title/PlainButton.h"
#include "title/TitleLayout.h"
#include "title/TitleStageRecords.h"
#include "title/TransferPanel.h"
#include "ui/Anchors.h"

namespace tangrelle {

// The layout is built before open() runs, because open() and the methods after it use the node
// pointers, lists and panels without checking them.
TitleMgr::TitleMgr(Services& services, const Viewport& viewport, TitleOptions options)
    : Screen(services, viewport), options_(std::move(options)) {
    soundMgr = std::make_unique<SoundMgr>(services, tweens(), SoundMgr::titleClips());
    buildTitleLayout(*this);
    buildKeys();
    if (!options_.screenshotDir.empty())
        cam = std::make_unique<Cam>(services, options_.screenshotDir);
}

// Defined here rather than in the header, where SoundMgr, Cam, BackgroundAnimeMgr and
// TransferPanel are only forward declared: unique_ptr needs the complete types to delete them.
TitleMgr::~TitleMgr() = default;

// The order matters: the level entries must exist before progress is read, because setInfo() is
// called on each, and progress must be read before the return mode, because setStagePanel() looks
// the level up in stageCatList.
void TitleMgr::open() {
    SettingsStore& store = services().store;

    // 1. The grid's data source and the empty per-level lists.
    stageScrollView->setSource(this);
    // readOrInitialiseProgress() appends to both lists, and the index in each is the level number,
    // so they have to start empty.
    stageCatList.clear();
    stageClearCountList.clear();

    // 2. Sound.
    soundMgr->initAction();
    if (soundMgr->bgmKbn == 1) soundMgr->playBGM();

    // 3. The twelve level entries.
    for (int k = 0; k < LEVEL_COUNT; ++k) {
        Node* entry = levelEntryTemplate->cloneUnder(*catLevelParentObj);
        // keyFocusNode() finds the entry again by this name, and keyRevealListFocus() repeats the
        // position formula below, so a change here has to be made there too.
        entry->name = "level" + std::to_string(k);
        entry->position = {title_layout::LEVEL_ENTRY_X,
                           title_layout::LEVEL_ENTRY_TOP_Y -
                               title_layout::LEVEL_ENTRY_STEP * static_cast<float>(k)};
        auto level = std::make_unique<TitleLevelMgr>();
        level->titleMgr = this;
        level->levelImg = entry->find("level");
        level->clearLogoImg = entry->find("clearLogo");
        level->panelImg = entry->find("size");
        level->rotateImg = entry->find("rotate");
        level->stageNoText = entry->find("range");
        level->clearPercentText = entry->find("percent");
        for (int i = 0; i < 4; ++i)
            level->clearPercentRim.push_back(entry->find("percentRim" + std::to_string(i)));
        // The click handler keeps a plain pointer. It stays valid when the unique_ptr moves into
        // levelMgrs, since only the owner moves and not the object.
        TitleLevelMgr* raw = level.get();
        bindPlainClick(*entry, [raw] { raw->pushBtn(); });
        levelMgrs.push_back(std::move(level));
    }
    catUpdateObj->position = title_layout::UPDATE_OBJ_POSI;

    // 4. Banner and share picture, unless we are coming back from the play screen.
    if (store.getInt(Const::DATA_GETAD, 0) != 0) {
        // The flag works once: it skips the banner and the picture copy for this opening and is
        // cleared, so the next opening does both unless it is set again.
        store.setInt(Const::DATA_GETAD, 0);
    } else {
        setAd();
        // DATA_MOVE_PNG is set by the copy once the picture is written.
        if (store.getInt(Const::DATA_MOVE_PNG, 0) == 0) routines().start(loadPng());
    }

    // 5 and 6. Progress, records, level entries and the total.
    readOrInitialiseProgress();

    // 7. Main layer in front.
    mainLayer->active = true;
    categoryLayer->active = false;
    stageLayer->active = false;
    categoryLayer->position = {0, 0};
    stageLayer->position = {0, 0};
    mode_ = Mode::Main;

    // 8. Return mode.
    const int home = store.getInt(Const::DATA_HOME, 0);
    if (home == 1) {
        // Cleared as soon as it is read, so a later opening starts on the main layer unless the
        // value is stored again.
        store.setInt(Const::DATA_HOME, 0);
        mainLayer->active = false;
        stageLayer->active = true;
        mode_ = Mode::Stage;
        // Passing true leaves out the "STAGE" fade. The layers are already switched here and the
        // "INIT" fade below uncovers them; two sequences would otherwise drive fadeImg at once.
        setStagePanel(store.getInt(Const::DATA_SEL_CATEGORY, 0), true);
    } else if (home == 2) {
        store.setInt(Const::DATA_HOME, 0);
        mainLayer->active = false;
        categoryLayer->active = true;
        mode_ = Mode::Category;
    }

    // 9. Fade in from grey; the logo starts hopping.
    fadeImg->color = Const::ColorConverter(Const::CL_FADE, 1.0f);
    fadeImg->active = true;
    fadeAnime("INIT");
    routines().start(logoAnime());
}

// Builds the records of each level in order, then fills the matching level entry and both
// per-level lists. The total is summed from the records themselves and written back to the store,
// so the stored count follows what is shown.
void TitleMgr::readOrInitialiseProgress() {
    SettingsStore& store = services().store;
    // A first run keeps any clear list already stored, so both paths build from the store.
    const bool firstRun = store.getInt(Const::DATA_INIT, 0) == 0;
    const std::vector<LevelProgress> progress =
        firstRun ? initialiseProgress(store) : readProgress(store);
    int total = 0;
    int firstStageNo = 0;
    for (int k = 0; k < LEVEL_COUNT; ++k) {
        std::vector<TitleStageData> records;
        // Progress may hold fewer levels than LEVEL_COUNT. The rest get first-run records, so
        // stageCatList still ends up with one element per level.
        if (static_cast<size_t>(k) >= progress.size()) {
            records = buildFirstRunRecords(k, firstStageNo);
        } else {
            records = buildStageRecords(k, firstStageNo, progress[static_cast<size_t>(k)]);
        }
        const int cleared = countCleared(records);
        stageClearCountList.push_back(cleared);
        levelMgrs[static_cast<size_t>(k)]->setInfo(k, cleared);
        // Running number of the next level's first stage: if levels 0 and 1 had 50 and 60 records,
        // level 2 would start at 110.
        firstStageNo += static_cast<int>(records.size());
        total += cleared;
        stageCatList.push_back(std::move(records));
    }
    store.setInt(Const::DATA_CLEAR_COUNT, total);
    catClearCountText->setText(std::to_string(total) + TOTAL_SUFFIX);
}

void TitleMgr::update(float dt) {
    if (stageLayer->active) stageScrollView->update(dt);
    if (categoryLayer->active) categoryScrollView->update(dt);
    if (cam) cam->update();
    // Runs after the lists have been updated, so the focus ring is placed from this frame's scroll
    // position.
    updateKeyFocus();
    transferPanel->update();
}

void TitleMgr::relayout() {
    using namespace title_layout;
    const Viewport& v = viewport();
    // A layout lower than drawn shrinks the logo block as much as the room under it shrinks.
    const ui::Band drawnRoom{ui::DESIGN_BOTTOM + BANNER_STRIP, ui::DESIGN_TOP};
    // The factor is the room above the banner now, divided by the same room as drawn, and never
    // above 1. With a drawn room of 1000, a room of 800 gives 0.8, while 1200 still gives 1.
    const float shrink = std::min(1.0f, (v.layoutHeight() - BANNER_STRIP) / drawnRoom.height());
    ui::anchorTop(*logoGroup, v, shrink);
    // Has to follow the anchoring of logoGroup, because placedY() asks where the bottom of the
    // logo block has ended up.
    ui::fitBetween(*mainButtonsGroup, {ui::DESIGN_BOTTOM + BANNER_STRIP, LOGO_BLOCK_BOTTOM},
                   {v.bottom() + BANNER_STRIP, ui::placedY(*logoGroup, LOGO_BLOCK_BOTTOM)});
    ui::anchorTop(*catHeaderGroup, v);
    ui::anchorTop(*stageHeaderGroup, v);
    const ui::Band room = ui::roomBetween(v, HEADER_STRIP, BANNER_STRIP);
    for (Node* scroll : {catScroll, stageScroll}) {
        scroll->position = {SCROLL_POSI.x, room.centre()};
        scroll->size = {SCROLL_SIZE.x, room.height()};
    }
    // The lists keep their scroll offsets, held within the new ends.
    categoryScrollView->scrollTo(categoryScrollView->offset());
    stageScrollView->scrollTo(stageScrollView->offset());
    ui::coverWindow(*fadeImg, v);
    transferPanel->relayout(v);
}

void TitleMgr::onWheel(float dy) {
    // An active fadeImg means a layer change is running; back() and onKey() test the same flag.
    if (fadeImg->active) return;
    if (stageLayer->active) {
        stageScrollView->onWheel(dy);
    } else if (categoryLayer->active) {
        categoryScrollView->onWheel(dy);
    }
}

// True means the request was used up here, even if nothing visible happens, as during a fade.
// False is returned only on the main layer with no fade running and the transfer panel closed.
bool TitleMgr::back() {
    if (transferPanel->isOpen()) {
        transferPanel->closeLikeItsButton();
        return true;
    }
    if (mode_ == Mode::Main && !fadeImg->active) return false;
    if (fadeImg->active || mode_ == Mode::Leaving) return true;
    BtnMgr* btn = findButton(mode_ == Mode::Stage ? "STAGE_BACK" : "CATEGORY_BACK");
    if (btn && btn->isEnable) {
        // Goes through the button itself instead of calling fadeAnime(), so going back by key
        // takes the same path as a touch on that button, and a disabled button is respected.
        btn->press();
        btn->release();
    }
    return true;
}

// Buttons are told apart by name alone, and a name that matches no branch does nothing. The back
// branches only start a fade; mode_ changes later, in the fade's callback.
void TitleMgr::pushBtn(const std::string& btnName) {
    if (btnName == "REVIEW") {
        soundMgr->playSE(SoundMgr::TITLE_CLICK);
        services().system.openUrl(config::STORE_URL_ANDROID);
    } else if (btnName == "OTHER") {
        soundMgr->playSE(SoundMgr::TITLE_CLICK);
        services().system.openUrl(config::OTHER_APPS_URL);
    } else if (btnName == "PRIVACY") {
        soundMgr->playSE(SoundMgr::TITLE_CLICK);
        services().system.openUrl(services().system.isJapanese() ? config::PRIVACY_URL_JA
                                                                 : config::PRIVACY_URL_EN);
    } else if (btnName == "CATEGORY") {
        soundMgr->playSE(SoundMgr::TITLE_CLICK);
        fadeAnime("CATEGORY");
    } else if (btnName == "CATEGORY_BACK") {
        soundMgr->playSE(SoundMgr::TITLE_NEGATIVE);
        fadeAnime("CATEGORY_BACK");
    } else if (btnName == "STAGE_BACK") {
        soundMgr->playSE(SoundMgr::TITLE_NEGATIVE);
        fadeAnime("STAGE_BACK");
    } else if (btnName == "TRANSFER") {
        soundMgr->playSE(SoundMgr::TITLE_CLICK);
        transferPanel->open();
    } else if (btnName == "DEBUG") {
        resetProgress(services().store);
        // Set before the switch so that back() and onKey() ignore input from here on.
        mode_ = Mode::Leaving;
        services().scenes.switchScene("TitleScene");
    }
}

void TitleMgr::pushCategory(int catNo) {
    soundMgr->playSE(SoundMgr::TITLE_CLICK);
    // Fills the grid while the level list is still in front; the fade started inside swaps the
    // layers once the screen is grey.
    setStagePanel(catNo, false);
}

// Relies on selCatNo, which setStagePanel() set when the grid was filled. The choice is stored at
// once, but the scene changes only when the "SCENE" fade has reached full grey.
void TitleMgr::pushStage(int stageNo) {
    SettingsStore& store = services().store;
    soundMgr->playSE(SoundMgr::TITLE_START);
    // The choice and the end of the old hint board go together.
    store.transaction([&](SettingsStore& tx) {
        tx.setInt(Const::DATA_SEL_CATEGORY, selCatNo);
        tx.setInt(Const::DATA_SEL_STAGE, stageNo);
        tx.deleteKey(Const::DATA_DEF_PANEL_INFO);
        tx.deleteKey(Const::DATA_HINT_USE);
    });
    fadeAnime("SCENE");
}

// Reached from pushStage() through the "SCENE" fade, and also straight from the "CATEGORY" fade.
// The second way skips pushStage()'s transaction, so the old board keys are deleted here as well,
// and the stored level and stage stay as they were.
void TitleMgr::leaveForGame() {
    SettingsStore& store = services().store;
    store.deleteKey(Const::DATA_DEF_PANEL_INFO);
    store.deleteKey(Const::DATA_HINT_USE);
    mode_ = Mode::Leaving;
    services().scenes.switchScene("GameScene");
}

// One sequence does the whole change: fade to grey, swap layers in a callback while the grey hides
// them, fade back to clear, then switch fadeImg off. Because the swap waits for full grey, mode_
// still names the old layer during the first half.
void TitleMgr::fadeAnime(const std::string& kbn) {
    const Color grey = Const::ColorConverter(Const::CL_FADE, 1.0f);
    const Color clear = Const::ColorConverter(Const::CL_FADE, 0.0f);
    SequenceRef seq = tweens().sequence();
    // "INIT" skips the first half, since open() has already made the image fully grey and active.
    if (kbn != "INIT") {
        fadeImg->active = true;
        seq->append(tween::colorTo(*fadeImg, grey, Const::FADE_TIME));
    }
    if (kbn == "CATEGORY") {
        seq->callback([this] {
            // Only a stored value of 2 opens the level list; any other value leads directly to the
            // play screen.
            if (services().store.getInt(Const::DATA_INIT, 0) == 2) {
                mainLayer->active = false;
                categoryLayer->active = true;
                mode_ = Mode::Category;
            } else {
                leaveForGame();
            }
        });
    } else if (kbn == "CATEGORY_BACK") {
        seq->callback([this] {
            mainLayer->active = true;
            categoryLayer->active = false;
            mode_ = Mode::Main;
        });
    } else if (kbn == "STAGE") {
        seq->callback([this] {
            categoryLayer->active = false;
            stageLayer->active = true;
            mode_ = Mode::Stage;
        });
    } else if (kbn == "STAGE_BACK") {
        seq->callback([this] {
            categoryLayer->active = true;
            stageLayer->active = false;
            mode_ = Mode::Category;
        });
    } else if (kbn == "SCENE") {
        seq->callback([this] { leaveForGame(); });
    }
    // "SCENE" gets no second half: the grey stays up while the scene is switched, so the title
    // does not show through again.
    if (kbn != "SCENE") {
        seq->append(tween::colorTo(*fadeImg, clear, Const::FADE_TIME));
        // Ends the time in which wheel and keys are ignored; without it the screen would stay
        // blocked behind an invisible image.
        seq->callback([this] { fadeImg->active = false; });
    }
}

// Returns the first button with that name, or nullptr when there is none, which back() checks
// before pressing.
BtnMgr* TitleMgr::findButton(const std::string& name) const {
    for (const auto& btn : buttons)
        if (btn->btnName == name) return btn.get();
    return nullptr;
}

}  // namespace tangrelle
