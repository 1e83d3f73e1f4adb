#pragma once

#include <memory>
#include <set>
#include <string>

#include "platform/Services.h"
#include "platform/sdl/SdlAudio.h"

namespace tangrelle::web {

// Sound for a page: browsers let a page start sound only from the player's touch, click or
// key, so the device is opened by open(), which the page calls on the first one. Players
// made before then remember their volume and whether their looping clip was asked to play,
// and take their real clip when the device opens (the music that should be playing starts).
class GestureAudio : public Audio {
public:
    GestureAudio(std::string soundsDir, Log& log) : dir_(std::move(soundsDir)), log_(log) {}
    ~GestureAudio() override;

    std::unique_ptr<AudioPlayer> makePlayer(const std::string& clipId, bool loop) override;
    void open();
    bool isOpen() const { return audio_ != nullptr; }
    // A hidden page holds every sound and a shown one plays them on (also before open:
    // a page opened hidden starts its sound held).
    void setPaused(bool paused);
    bool paused() const { return paused_; }
    // After each frame: the music clips asked for since the last one load and start.
    void update() {
        if (audio_) audio_->update();
    }
    // The page wrote clips into the sounds folder (its music comes after the first frame).
    // Before the device opens nothing was looked for yet, so nothing needs another look.
    void clipsArrived() {
        if (audio_) audio_->clipsArrived();
    }

private:
    class Player;
    std::string dir_;
    Log& log_;
    std::unique_ptr<sdl::SdlAudio> audio_;
    std::set<Player*> players_;   // alive, not yet bound to the device
    bool paused_ = false;
};

}  // namespace tangrelle::web
