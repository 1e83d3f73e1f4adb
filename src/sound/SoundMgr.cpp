// The screen's sounds: the background music with its fades and the effects, as the settings allow.
#include "sound/SoundMgr.h"

#include "rules/Const.h"

namespace tangrelle {

// The order must match the GAME_ constants, which index the players made from this list:
// "game/haiti" at 2 is GAME_HAITI. The music has to stay first.
std::vector<std::string> SoundMgr::gameClips() {
    return {"game/bgm",  "game/click", "game/haiti",  "game/undo",  "game/delete",
            "game/hint", "game/clear", "game/rotate", "game/start", "game/negative"};
}

std::vector<std::string> SoundMgr::titleClips() {
    return {"title/bgm", "title/click", "title/start", "title/negative"};
}

SoundMgr::SoundMgr(Services& services, TweenRunner& tweens, std::vector<std::string> clipIds)
    : services_(services), tweens_(tweens), clipIds_(std::move(clipIds)) {}

// Builds the players anew from the clip ids, so a second call replaces the first set. Until it has
// run there are no players and the play and stop calls do nothing.
void SoundMgr::initAction() {
    audioSources.clear();
    for (size_t i = 0; i < clipIds_.size(); ++i) {
        auto p = services_.audio.makePlayer(clipIds_[i], i == 0);
        if (p && i == 0) p->setVolume(BGM_VOLUME);
        // A null player is stored too, so that the later clips keep their index.
        audioSources.push_back(std::move(p));
    }
    bgmKbn = services_.store.getInt(Const::DATA_SOUND_BGM, 1);
    seKbn = services_.store.getInt(Const::DATA_SOUND_SE, 1);
}

// Callers never pass an index outside the screen's players; one that is outside is ignored.
AudioPlayer* SoundMgr::player(int index) const {
    if (index < 0 || index >= static_cast<int>(audioSources.size())) return nullptr;
    return audioSources[static_cast<size_t>(index)].get();
}

void SoundMgr::playSE(int index) {
    if (seKbn == 0) return;
    if (auto* p = player(index)) p->play();
}

void SoundMgr::playBGM() {
    services_.log.write("PLAY");
    // Music already playing is left alone, so a repeated call does not start it over.
    if (auto* p = player(0); p && !p->isPlaying()) p->play();
}

void SoundMgr::stopBGM() {
    auto* p = player(0);
    if (p && p->isPlaying()) {
        services_.log.write("STOP");
        p->stop();
    }
}

// Moves only the volume; starting and stopping the player is left to playBGM and stopBGM. Each
// fade begins at its fixed end, 0 or BGM_VOLUME, whatever the volume was.
void SoundMgr::fadeBgm(bool isStart) {
    AudioPlayer* p = player(0);
    if (!p) return;
    if (fade_) fade_->kill();  // a new fade replaces one still running
    const float from = isStart ? 0.0f : BGM_VOLUME;
    const float to = isStart ? BGM_VOLUME : 0.0f;
    p->setVolume(from);
    fade_ = tweens_.play(tween::floatTo(from, to, FADE_SECONDS, [p](float v) { p->setVolume(v); }));
}

void SoundMgr::stopSE(int index) {
    if (auto* p = player(index); p && p->isPlaying()) p->stop();
}

}  // namespace tangrelle
