#include "platform/sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace tangrelle::sdl {

namespace {

int mixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

class SilentPlayer : public AudioPlayer {
public:
    void play() override {}
    void stop() override {}
    bool isPlaying() const override { return false; }
    void setVolume(float v) override { volume_ = std::clamp(v, 0.0f, 1.0f); }
    float volume() const override { return volume_; }

private:
    float volume_ = 1.0f;
};

class MixerPlayer : public AudioPlayer {
public:
    // chunk nullptr: a music clip whose loading waits for SdlAudio::update().
    MixerPlayer(SdlAudio& audio, Mix_Chunk* chunk, bool loop, std::string clipId)
        : audio_(audio), chunk_(chunk), loop_(loop), clipId_(std::move(clipId)) {}
    ~MixerPlayer() override {
        // Music stops with the screen that owns it; a last effect may ring out.
        if (loop_ && audio_.owns(this, channel_)) Mix_HaltChannel(channel_);
        audio_.release(this, channel_);
        audio_.forgetDeferred(this);
    }
    void play() override {
        if (!chunk_) {
            wanted_ = true;   // starts when the clip is in (a missing clip stays silent until it comes)
            return;
        }
        if (audio_.owns(this, channel_)) Mix_HaltChannel(channel_);
        channel_ = audio_.start(this, chunk_, loop_, volume_);
    }
    void stop() override {
        wanted_ = false;
        if (audio_.owns(this, channel_)) Mix_HaltChannel(channel_);
    }
    bool isPlaying() const override {
        return (wanted_ && !loaded_) || (audio_.owns(this, channel_) && Mix_Playing(channel_) != 0);
    }
    void setVolume(float v) override {
        volume_ = std::clamp(v, 0.0f, 1.0f);
        if (audio_.owns(this, channel_)) Mix_Volume(channel_, mixVolume(volume_));
    }
    float volume() const override { return volume_; }

    // The deferred clip is loaded (nullptr: missing); a play asked for meanwhile starts now
    // (for a missing clip, when it comes: SdlAudio::clipsArrived()).
    void loaded(Mix_Chunk* chunk) {
        chunk_ = chunk;
        loaded_ = true;
        if (!wanted_ || !chunk_) return;
        wanted_ = false;
        play();
    }
    const std::string& clipId() const { return clipId_; }

private:
    SdlAudio& audio_;
    Mix_Chunk* chunk_;
    bool loop_;
    std::string clipId_;
    bool wanted_ = false, loaded_ = false;
    int channel_ = -1;
    float volume_ = 1.0f;
};

}  // namespace

SdlAudio::SdlAudio(std::string soundsDir, Log& log) : dir_(std::move(soundsDir)), log_(log) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_.write(std::string("No audio device, playing silently: ") + SDL_GetError());
        return;
    }
    // No output device listed: say so once instead of letting the driver try to open one.
    if (SDL_GetNumAudioDevices(0) == 0) {
        log_.write(std::string("No audio device, playing silently (driver ") +
                   (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "none") + ")");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log_.write(std::string("No audio device, playing silently: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    Mix_AllocateChannels(CHANNELS);
    owners_.assign(CHANNELS, nullptr);
    if (dir_.empty()) log_.write("No sound clips were found, playing silently");
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [id, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    if (leaveOpen_) return;   // the mixer plays silence until the process is gone
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::chunk(const std::string& clipId) {
    auto it = chunks_.find(clipId);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* c = nullptr;
    // Clip ids are fixed names of the game; refuse anything that would leave the folder.
    const bool safe = !clipId.empty() && clipId.find("..") == std::string::npos && clipId[0] != '/';
    if (safe && !dir_.empty()) {
        // Ogg Vorbis where the clips were compressed (the browser build), else WAV.
        const std::string base = dir_ + "/" + clipId;
        for (const char* ext : {".ogg", ".wav"}) {
            if (SDL_RWops* rw = SDL_RWFromFile((base + ext).c_str(), "rb")) {
                c = Mix_LoadWAV_RW(rw, 1);
                break;
            }
        }
        if (!c) log_.write("Sound clip missing: " + base + ".wav");
    }
    chunks_[clipId] = c;
    return c;
}

std::unique_ptr<AudioPlayer> SdlAudio::makePlayer(const std::string& clipId, bool loop) {
    if (!open_) return std::make_unique<SilentPlayer>();
    if (loop && !chunks_.count(clipId)) {
        // Music is long (megabytes): it is loaded after the frame is shown, not while the
        // screen opens.
        auto player = std::make_unique<MixerPlayer>(*this, nullptr, loop, clipId);
        deferred_.push_back(player.get());
        return player;
    }
    Mix_Chunk* c = chunk(clipId);
    if (!c) return std::make_unique<SilentPlayer>();
    return std::make_unique<MixerPlayer>(*this, c, loop, clipId);
}

void SdlAudio::update() {
    std::vector<void*> waiting;
    waiting.swap(deferred_);
    for (void* p : waiting) {
        auto* player = static_cast<MixerPlayer*>(p);
        Mix_Chunk* c = chunk(player->clipId());
        if (!c) missing_.push_back(p);
        player->loaded(c);
    }
}

void SdlAudio::clipsArrived() {
    for (auto it = chunks_.begin(); it != chunks_.end();) it = it->second ? std::next(it) : chunks_.erase(it);
    deferred_.insert(deferred_.end(), missing_.begin(), missing_.end());
    missing_.clear();
}

void SdlAudio::forgetDeferred(const void* player) {
    deferred_.erase(std::remove(deferred_.begin(), deferred_.end(), player), deferred_.end());
    missing_.erase(std::remove(missing_.begin(), missing_.end(), player), missing_.end());
}

int SdlAudio::start(const void* owner, Mix_Chunk* c, bool loop, float volume) {
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0) {
        // Every channel busy: take over the oldest sound.
        channel = Mix_GroupOldest(-1);
        if (channel < 0) return -1;
        Mix_HaltChannel(channel);
    }
    Mix_Volume(channel, mixVolume(volume));   // before the first samples are mixed
    channel = Mix_PlayChannel(channel, c, loop ? -1 : 0);
    if (channel < 0) return -1;
    if (channel < static_cast<int>(owners_.size())) owners_[static_cast<size_t>(channel)] = owner;
    if (paused_) Mix_Pause(channel);
    return channel;
}

void SdlAudio::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (!open_) return;
    if (paused) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

bool SdlAudio::owns(const void* owner, int channel) const {
    return channel >= 0 && channel < static_cast<int>(owners_.size()) &&
           owners_[static_cast<size_t>(channel)] == owner;
}

void SdlAudio::release(const void* owner, int channel) {
    if (owns(owner, channel)) owners_[static_cast<size_t>(channel)] = nullptr;
}

}  // namespace tangrelle::sdl
