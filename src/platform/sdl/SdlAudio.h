#pragma once

#include <SDL_mixer.h>

#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Services.h"

namespace tangrelle::sdl {

// Sound through SDL2_mixer: every player owns the channel it last started. Clips are WAV
// files below the sounds folder ("game/haiti" -> <sounds>/game/haiti.wav), or Ogg Vorbis
// files of the same name (game/haiti.ogg), which win when both are there. Without an audio
// device, or for a missing clip, players are silent (they still remember their volume).
// Music clips load after the next presented frame; a play asked for before starts then.
class SdlAudio : public Audio {
public:
    SdlAudio(std::string soundsDir, Log& log);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    std::unique_ptr<AudioPlayer> makePlayer(const std::string& clipId, bool loop) override;
    bool deviceOpen() const { return open_; }
    // At the end of the process: the destructor only silences the device and leaves it for
    // the operating system to close (closing waits for the device's buffers to play out,
    // tens of milliseconds).
    void leaveOpenAtExit() { leaveOpen_ = open_; }
    bool leftOpen() const { return leaveOpen_; }

    static constexpr int CHANNELS = 32;

    // Holds every sound where it is (a hidden page, a locked phone) and lets them all play
    // on from there; a sound started while held waits with the others.
    void setPaused(bool paused);
    bool paused() const { return paused_; }

    // Loads the music clips whose players were made since the last call, starting the ones
    // asked to play. Called after each presented frame.
    void update();
    // Clips may have been added to the sounds folder (the page fetches its music after the
    // first frame): the next update() loads those that were missing, and the players asked
    // to play them start.
    void clipsArrived();

    // Used by the players.
    int start(const void* owner, Mix_Chunk* chunk, bool loop, float volume);
    bool owns(const void* owner, int channel) const;
    void release(const void* owner, int channel);
    void forgetDeferred(const void* player);

private:
    Mix_Chunk* chunk(const std::string& clipId);

    std::string dir_;
    Log& log_;
    bool open_ = false;
    bool leaveOpen_ = false;
    bool paused_ = false;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;   // nullptr: missing
    std::vector<const void*> owners_;                      // per channel
    std::vector<void*> deferred_;                          // music players waiting for update()
    std::vector<void*> missing_;                           // music players whose clip was missing
};

}  // namespace tangrelle::sdl
