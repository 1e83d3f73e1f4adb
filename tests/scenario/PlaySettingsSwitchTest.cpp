// The settings switches show their state in words and colour, on the side of the track the
// knob leaves uncovered, whatever state the store opens them in and after every toggle.
#include <cmath>

#include "PlayDriver.h"
#include "play/views/SoundSwitchLook.h"

namespace tangrelle::scenario {
namespace {

struct Expected {
    bool on;
    bool japanese;
};

void expectReadable(const Node& knob, const Expected& e, const char* which) {
    SCOPED_TRACE(which);
    const Node* track = knob.parent();
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->picture, e.on ? SoundSwitchLook::TRACK_ON : SoundSwitchLook::TRACK_OFF);
    const Node* label = track->find(SoundSwitchLook::STATE_LABEL);
    ASSERT_TRUE(label && label->text);
    const char* word = e.on ? (e.japanese ? "オン" : "ON") : (e.japanese ? "オフ" : "OFF");
    EXPECT_EQ(label->text->value, word);
    // Knob left means on.
    EXPECT_FLOAT_EQ(knob.position.x, e.on ? layout::KNOB_ON_X : layout::KNOB_OFF_X);
    // The word sits beside the knob on the track, never under it: its centre and a half
    // glyph to either side stay clear of the knob's box and inside the track's.
    const float half = label->text->size * 0.5f;
    const float knobLeft = knob.position.x - knob.size.x / 2, knobRight = knob.position.x + knob.size.x / 2;
    const float x = label->position.x;
    EXPECT_TRUE(x - half >= knobRight || x + half <= knobLeft) << "word at " << x << " under the knob";
    EXPECT_LE(std::abs(x) + half, track->size.x / 2);
    // Drawn before the knob, so the sliding knob passes over the word.
    const auto& kids = track->children();
    size_t labelAt = kids.size(), knobAt = kids.size();
    for (size_t i = 0; i < kids.size(); ++i) {
        if (kids[i].get() == label) labelAt = i;
        if (kids[i].get() == &knob) knobAt = i;
    }
    EXPECT_LT(labelAt, knobAt);
}

TEST(PlaySettingsSwitch, EveryStateReadsInBothLanguagesAndFollowsTheToggles) {
    for (bool japanese : {false, true})
        for (int bgm : {0, 1})
            for (int se : {0, 1}) {
                SCOPED_TRACE(std::string(japanese ? "ja" : "en") + " bgm " + std::to_string(bgm) +
                             " se " + std::to_string(se));
                PlayDriver d;
                d.game->system.japanese = japanese;
                initialiseProgress(d.game->store);
                d.game->store.setInt(Const::DATA_SOUND_BGM, bgm);
                d.game->store.setInt(Const::DATA_SOUND_SE, se);
                GameMgr& m = d.open(0, 1);
                d.pressButton(*m.settingBtn);
                expectReadable(*m.setBgmSwitchImg, {bgm == 1, japanese}, "music, as opened");
                expectReadable(*m.setSeSwitchImg, {se == 1, japanese}, "effects, as opened");

                d.pressButton(*m.setBgmBtn);
                d.pressButton(*m.setSeBtn);
                d.game->runFor(0.25f);
                expectReadable(*m.setBgmSwitchImg, {bgm == 0, japanese}, "music, toggled");
                expectReadable(*m.setSeSwitchImg, {se == 0, japanese}, "effects, toggled");

                d.pressButton(*m.setBgmBtn);
                d.game->runFor(0.25f);
                expectReadable(*m.setBgmSwitchImg, {bgm == 1, japanese}, "music, toggled back");
            }
}

}  // namespace
}  // namespace tangrelle::scenario
