#include "platform/web/GestureAudio.h"

#include <algorithm>

namespace tangrelle::web {

class GestureAudio::Player : public AudioPlayer {
public:
    Player(GestureAudio& owner, std::string clipId, bool loop)
        : owner_(owner), clipId_(std::move(clipId)), loop_(loop) {}
    ~Player() override { owner_.players_.erase(this); }

    void bind(sdl::SdlAudio& audio) {
        real_ = audio.makePlayer(clipId_, loop_);
        real_->setVolume(volume_);
        if (looping_) real_->play();
    }

    void play() override {
        if (real_) real_->play();
        else looping_ = loop_;   // an effect asked for before the first touch is not heard
    }
    void stop() override {
        if (real_) real_->stop();
        looping_ = false;
    }
    bool isPlaying() const override { return real_ ? real_->isPlaying() : looping_; }
    void setVolume(float volume) override {
        volume_ = std::clamp(volume, 0.0f, 1.0f);
        if (real_) real_->setVolume(volume_);
    }
    float volume() const override { return real_ ? real_->volume() : volume_; }

private:
    GestureAudio& owner_;
    std::string clipId_;
    bool loop_;
    bool looping_ = false;
    float volume_ = 1.0f;
    std::unique_ptr<AudioPlayer> real_;
};

GestureAudio::~GestureAudio() = default;

std::unique_ptr<AudioPlayer> GestureAudio::makePlayer(const std::string& clipId, bool loop) {
    if (audio_) return audio_->makePlayer(clipId, loop);
    auto player = std::make_unique<Player>(*this, clipId, loop);
    players_.insert(player.get());
    return player;
}

void GestureAudio::open() {
    if (audio_) return;
    audio_ = std::make_unique<sdl::SdlAudio>(dir_, log_);
    // Passed on before the players are bound, because bind() may start a loop at once and a hidden
    // page must stay silent.
    audio_->setPaused(paused_);
    for (Player* p : players_) p->bind(*audio_);
    players_.clear();
}

void GestureAudio::setPaused(bool paused) {
    paused_ = paused;
    if (audio_) audio_->setPaused(paused);
}

}  // namespace tangrelle::web
