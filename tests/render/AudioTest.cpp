#include <chrono>
#include <cmath>
#include <thread>

#include "RenderRig.h"
#include "platform/sdl/SdlAudio.h"

namespace tangrelle::rendertest {
namespace {

// A mono 16-bit WAV of `seconds` of a quiet tone.
std::string toneWav(float seconds) {
    const int rate = 22050;
    const int samples = static_cast<int>(seconds * rate);
    std::string data;
    for (int i = 0; i < samples; ++i) {
        const auto v = static_cast<int16_t>(3000.0 * std::sin(i * 2.0 * 3.14159265 * 440.0 / rate));
        // WAV samples are little-endian, so the low byte goes first.
        data.push_back(static_cast<char>(v & 0xFF));
        data.push_back(static_cast<char>((v >> 8) & 0xFF));
    }
    auto u32 = [](uint32_t v) { return std::string{char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v & 0xFF), char(v >> 8)}; };
    // The RIFF size leaves out its own first 8 bytes: 0.3 s is 6615 samples or 13230 data bytes,
    // which gives 36 + 13230 = 13266.
    return "RIFF" + u32(36 + static_cast<uint32_t>(data.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(1) +
           u32(rate) + u32(rate * 2) + u16(2) + u16(16) + "data" + u32(static_cast<uint32_t>(data.size())) + data;
}

class AudioPlayers : public ::testing::Test {
protected:
    void SetUp() override {
        writeText(assets + "/sounds/test/tone.wav", toneWav(0.3f));
        std::filesystem::create_directories(assets + "/sprites");  // an assets folder has pictures
    }
    support::TempDir assetsDir{"tangrelle-sound"};
    std::string assets = assetsDir.path();
};

TEST_F(AudioPlayers, PlayersOwnTheirChannels) {
    RenderRig rig(64, 64, assets);
    ASSERT_TRUE(rig.ok) << rig.error;
    Audio& audio = rig.frontEnd->audio();
    auto first = audio.makePlayer("test/tone", false);
    auto second = audio.makePlayer("test/tone", false);
    auto music = audio.makePlayer("test/tone", true);
    first->setVolume(0.5f);
    first->play();
    second->play();
    music->play();
    rig.frontEnd->frame(1.0f / 60.0f);   // music loads after a presented frame
    EXPECT_TRUE(first->isPlaying());
    EXPECT_TRUE(second->isPlaying());
    EXPECT_FLOAT_EQ(first->volume(), 0.5f);

    first->stop();
    EXPECT_FALSE(first->isPlaying());
    EXPECT_TRUE(second->isPlaying()) << "stopping one player stopped another";

    // Playing again restarts on one channel, it does not stack copies.
    second->play();
    second->play();
    EXPECT_TRUE(second->isPlaying());

    // More than twice the clip's 0.3 s, so only looping can keep a player going.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_FALSE(second->isPlaying()) << "a one-shot clip should have ended";
    EXPECT_TRUE(music->isPlaying()) << "a looping clip keeps playing";
    music->stop();
    EXPECT_FALSE(music->isPlaying());
}

// A hidden page holds every sound where it is: a held clip does not run out, one started
// while held waits too, and all of them play on (and end) once let go.
TEST_F(AudioPlayers, HeldSoundsWaitAndPlayOnWhenLetGo) {
    RenderRig rig(64, 64, assets);
    ASSERT_TRUE(rig.ok) << rig.error;
    auto* audio = dynamic_cast<sdl::SdlAudio*>(&rig.frontEnd->audio());
    ASSERT_NE(audio, nullptr);
    if (!audio->deviceOpen()) GTEST_SKIP() << "no audio device";
    auto before = audio->makePlayer("test/tone", false);
    before->play();
    audio->setPaused(true);
    auto during = audio->makePlayer("test/tone", false);
    during->play();
    EXPECT_EQ(Mix_Paused(-1), 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_TRUE(before->isPlaying()) << "a held clip ran out";
    EXPECT_TRUE(during->isPlaying()) << "a clip started while held ran out";

    audio->setPaused(true);   // twice held is still held once
    audio->setPaused(false);
    EXPECT_EQ(Mix_Paused(-1), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_FALSE(before->isPlaying()) << "a clip let go should have played to its end";
    EXPECT_FALSE(during->isPlaying());
}

TEST_F(AudioPlayers, MissingClipGivesASilentPlayer) {
    RenderRig rig(64, 64, assets);
    ASSERT_TRUE(rig.ok) << rig.error;
    for (const char* id : {"test/none", "../sounds/test/tone", ""}) {
        SCOPED_TRACE(id);
        auto player = rig.frontEnd->audio().makePlayer(id, false);
        player->play();
        EXPECT_FALSE(player->isPlaying());
        player->setVolume(2.0f);
        EXPECT_FLOAT_EQ(player->volume(), 1.0f);
    }
}

// The page fetches its music after its first frame: a music player asked to play before its
// clip is there is silent, and plays once the clip has come and the audio was told so.
TEST_F(AudioPlayers, MusicThatComesLaterPlaysOnceItHasCome) {
    RenderRig rig(64, 64, assets);
    ASSERT_TRUE(rig.ok) << rig.error;
    auto& audio = dynamic_cast<sdl::SdlAudio&>(rig.frontEnd->audio());
    auto waiting = audio.makePlayer("test/later", true);
    auto stopped = audio.makePlayer("test/later", true);
    auto gone = audio.makePlayer("test/later", true);
    for (auto* p : {waiting.get(), stopped.get(), gone.get()}) p->play();
    rig.frontEnd->frame(1.0f / 60.0f);
    EXPECT_FALSE(waiting->isPlaying()) << "a missing clip is silent";
    stopped->stop();
    gone.reset();   // its screen closed before the clip came

    writeText(assets + "/sounds/test/later.wav", toneWav(0.3f));
    audio.clipsArrived();
    rig.frontEnd->frame(1.0f / 60.0f);
    EXPECT_TRUE(waiting->isPlaying());
    EXPECT_FALSE(stopped->isPlaying()) << "stopped before the clip came: it stays stopped";
    auto fresh = audio.makePlayer("test/later", true);
    fresh->play();
    rig.frontEnd->frame(1.0f / 60.0f);
    EXPECT_TRUE(fresh->isPlaying()) << "the clip, missing before, is not remembered as missing";
}

}  // namespace
}  // namespace tangrelle::rendertest
