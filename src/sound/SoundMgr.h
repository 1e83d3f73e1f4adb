#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Services.h"
#include "platform/Tween.h"

namespace tangrelle {

// Music and sound effects of one screen. Player 0 is the (looping) music, players 1.. the
// screen's effects, one clip each, in the order of the clip ids given. The two stored
// switches are read once, at the screen's opening (initAction).
class SoundMgr {
public:
    static constexpr int TITLE_CLICK = 1;
    static constexpr int TITLE_START = 2;
    static constexpr int TITLE_NEGATIVE = 3;

    static constexpr int GAME_CLICK = 1;
    static constexpr int GAME_HAITI = 2;
    static constexpr int GAME_UNDO = 3;
    static constexpr int GAME_DELETE = 4;
    static constexpr int GAME_HINT = 5;
    static constexpr int GAME_CLEAR = 6;
    static constexpr int GAME_ROTATE = 7;
    static constexpr int GAME_START = 8;
    static constexpr int GAME_NEGATIVE = 9;

    // The music plays between these volumes; the fades run between them.
    static constexpr float BGM_VOLUME = 0.1f;
    static constexpr float FADE_SECONDS = 0.5f;

    // Clip ids of each screen, music first.
    static std::vector<std::string> gameClips();
    static std::vector<std::string> titleClips();

    SoundMgr(Services& services, TweenRunner& tweens, std::vector<std::string> clipIds);

    void initAction();
    void playSE(int index);
    void playBGM();
    void stopBGM();
    void fadeBgm(bool isStart);
    void stopSE(int index);

    std::vector<std::unique_ptr<AudioPlayer>> audioSources;
    int bgmKbn = 1;
    int seKbn = 1;

private:
    AudioPlayer* player(int index) const;

    Services& services_;
    TweenRunner& tweens_;
    std::vector<std::string> clipIds_;
    SequenceRef fade_;
};

}  // namespace tangrelle
