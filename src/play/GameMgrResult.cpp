// Leaving, settings, the result presentation, the next stage, the intro and the
// interstitial rhythm.
#include <string>

#include "config/ShareLink.h"
#include "play/GameLayout.h"
#include "play/GameMgr.h"
#include "play/views/SoundSwitchLook.h"
#include "rules/Const.h"
#include "rules/StageRules.h"
#include "storage/HintStore.h"

namespace tangrelle {

// The cover goes up first, so back() refuses a second leaving while this one runs. The scene
// changes after one second: half a second of pause, then half a second of fading.
void GameMgr::goHome() {
    soundMgr->playSE(SoundMgr::GAME_NEGATIVE);
    fadeImg->active = true;
    services().store.setInt(Const::DATA_GETAD, 1);
    auto seq = tweens().sequence();
    seq->interval(0.5f)
        .append(tween::colorTo(*fadeImg, Const::ColorConverter(Const::CL_FADE, 1.0f), 0.5f))
        .callback([this] { services().scenes.switchScene("TitleScene"); });
}

bool GameMgr::back() {
    BtnMgr* btn = nullptr;
    if (settingLayer->active) btn = setCloseBtn.get();
    else if (movieLayer->active) btn = movieNoBtn.get();
    else if (resultObj->active) btn = rBtnObj->active ? rHomeBtn.get() : nullptr;
    // A layer's button is pressed only if a finger could press it now, but the call ends here
    // either way, so an open layer with a button never lets the key through to goHome. While the
    // result is up without its buttons, btn is null and the cover check below decides.
    if (btn) {
        if (fingerCanPress(*btn)) {
            btn->press();
            btn->release();
        }
        return true;
    }
    // The home button's own path, also in the tutorial, whose layer may lie over the button;
    // not under a cover, nor while a drop waits for its cover.
    if (!fadeShown() && !placingPending) goHome();
    return true;
}

// The button is inactive for the 0.2 seconds the knob slides, until the callback brings it back,
// so a second press cannot start a rival slide. The choice is stored at once, not when the slide
// ends.
void GameMgr::toggleBgm() {
    setBgmBtn->btnImg->active = false;
    float target = layout::KNOB_ON_X;
    if (soundMgr->bgmKbn != 0) {
        services().store.setInt(Const::DATA_SOUND_BGM, 0);
        soundMgr->bgmKbn = 0;
        soundMgr->stopBGM();
        target = layout::KNOB_OFF_X;
    } else {
        services().store.setInt(Const::DATA_SOUND_BGM, 1);
        soundMgr->bgmKbn = 1;
        soundMgr->playBGM();
    }
    SoundSwitchLook::show(*setBgmSwitchImg, soundMgr->bgmKbn != 0, isJapanese);
    auto seq = tweens().sequence();
    seq->append(tween::moveXTo(*setBgmSwitchImg, target, 0.2f))
        .callback([this] { setBgmBtn->btnImg->active = true; });
}

void GameMgr::toggleSe() {
    setSeBtn->btnImg->active = false;
    float target = layout::KNOB_ON_X;
    if (soundMgr->seKbn != 0) {
        services().store.setInt(Const::DATA_SOUND_SE, 0);
        soundMgr->seKbn = 0;
        target = layout::KNOB_OFF_X;
    } else {
        services().store.setInt(Const::DATA_SOUND_SE, 1);
        soundMgr->seKbn = 1;
        soundMgr->playSE(SoundMgr::GAME_CLICK);
    }
    SoundSwitchLook::show(*setSeSwitchImg, soundMgr->seKbn != 0, isJapanese);
    auto seq = tweens().sequence();
    seq->append(tween::moveXTo(*setSeSwitchImg, target, 0.2f))
        .callback([this] { setSeBtn->btnImg->active = true; });
}

void GameMgr::resNext() {
    soundMgr->playSE(SoundMgr::GAME_START);
    // Zero is ruled out separately because 0 % 6 is also 0; counts of 6, 12 and 18 qualify.
    // nextAnime starts in either case, without waiting for the ad to close.
    if (clearCount != 0 && clearCount % 6 == 0 && interstitial && interstitial->isLoaded())
        interstitial->show();
    routines().start(nextAnime());
}

std::string GameMgr::shareText() const {
    const std::string count = std::to_string(clearCount);
    if (isJapanese)
        return count + "問達成！角をつなげるシンプルなブロックパズル！「Tangrelle」 #アプリ #パズル #ゲーム";
    return count + " stages cleared! “Tangrelle” the simple puzzle, only connecting corners! #puzzle #game #app";
}

void GameMgr::share() {
    soundMgr->playSE(SoundMgr::GAME_CLICK);
    // Hiding the button first keeps one showing of it to one grant of ten hints; goalAnime brings
    // it back only when tweetFlg is set.
    rTweetBtnImg->active = false;
    hintRemainCount = addHints(services().store, hintRemainCount, 10);
    updateHintBadge();
    services().share.share(shareText(), config::shareLink(isJapanese), services().system.writableDir() + "/icon.png");
}

Routine GameMgr::goalAnime(bool bonusFlg, bool tweetFlg) {
    // 1.
    soundMgr->fadeBgm(false);
    // After the tutorial's last placement this run stops here, and pushTutoBtn starts the routine
    // afresh once the closing texts are done.
    if (tutoBeforeResult()) co_return;
    co_await wait(0.5f);
    // 2.
    for (int i = 0; i < width * height; ++i) stagePanelMgrList[static_cast<size_t>(i)]->clearAnime();
    co_await wait(0.7f);
    // 3.
    soundMgr->playSE(SoundMgr::GAME_CLEAR);
    co_await wait(0.4f);
    // 4.
    for (Node* logo : rLogoObjs) {
        logo->position.y = 0;
        logo->scale = {0.6f, 0.6f};
        logo->color = Color{1, 1, 1, 1};
    }
    headerObj->position = {layout::OFFSCREEN_X, 0};
    resultObj->active = true;
    for (Node* logo : rLogoObjs) tweens().play(tween::scaleTo(*logo, 1.0f, 0.4f, Ease::OutBack));
    co_await wait(0.4f);
    // 5.
    rRotaBgImg->active = true;
    rOabImg->active = true;
    rAnimeStatus = 1;
    if (bonusFlg) {
        updateHintBadge();  // the 3 hints were stored with the clear
        tweens().play(tween::scaleTo(*rBonusHintImg, 1.0f, 0.5f, Ease::OutBack));
        co_await wait(0.5f);
    }
    // 6.
    if (tweetFlg) rTweetBtnImg->active = true;
    rBtnObj->active = true;
    co_await wait(0.5f);
    // 7.
    fadeImg->active = false;
    co_await wait(0.5f);
    // 8.
    soundMgr->fadeBgm(true);
}

Routine GameMgr::nextAnime() {
    // The cover takes every touch from here to the next stage's intro; the result screen
    // steps aside at once so that the board's shrink and the tray's exit can be seen.
    fadeImg->active = true;
    resultObj->active = false;
    tweens().play(tween::scaleTo(*panelParentObj, 0.5f, 1.0f, Ease::InBack));
    tweens().play(tween::moveXTo(*selParentObj, 640.0f, 1.0f, Ease::InBack));
    co_await wait(1.0f);
    // Both tweens have had their full second by now, so the board is switched off only after its
    // shrink has been seen.
    panelParentObj->active = false;
    selParentObj->position = {layout::OFFSCREEN_X, 0};
    co_await wait(1.0f);
    makeStage();
}

Routine GameMgr::startAnime() {
    co_await nextFrame();
    panelParentObj->active = true;
    tweens().play(tween::scaleTo(*panelParentObj, 1.0f, 1.0f, Ease::OutBack));
    co_await wait(1.0f);
    tweens().play(tween::moveXTo(*selParentObj, 0.0f, 1.0f, Ease::OutBack));
    tweens().play(tween::moveXTo(*headerObj, 0.0f, 1.0f, Ease::OutBack));
    co_await wait(1.0f);
    // The opening hint leaves the cover up, and haitiAfterAction lowers it when isHint is set. The
    // tutorial starts only after the cover is gone, because btnDown refuses a drag under it.
    if (StageRules::opensWithHint(selCategoryNo) && !hintBoardRestored) {
        storeHintAtStart(0);
        routines().start(hintAction());
    } else {
        fadeImg->active = false;
        if (tutoKbn == 0) startTutorial();
    }
}

// resNext shows only an ad that has already loaded, so the next one is requested as soon as this
// one closes.
void GameMgr::HandleAdClosed() {
    is_close_interstitial = true;
    RequestInterstitial();
}

}  // namespace tangrelle
