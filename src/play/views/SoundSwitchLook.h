#pragma once

#include "platform/Node.h"

namespace tangrelle {

// The look of a settings switch. The knob sits on the left when the sound is on and on the
// right when it is off; on its own that reads either way, so the track also shows the
// state: green with "ON" or grey with "OFF" ("オン" / "オフ"), the word on the side of the
// track that the knob leaves uncovered.
//
// The knob is a child of the track; the track holds the word in its child `STATE_LABEL`.
class SoundSwitchLook {
public:
    // Builds the track's word node (empty until `show`).
    static void addLabel(Node& track);
    // Track picture, word and word position of the state; the knob is left where it is.
    static void show(Node& knob, bool on, bool japanese);

    static constexpr const char* STATE_LABEL = "state";
    static constexpr const char* TRACK_ON = "settings/switch_on";
    static constexpr const char* TRACK_OFF = "settings/switch_off";
    // The word's centre, in the track's units: the middle of the strip the knob leaves free.
    static constexpr float LABEL_X = 31.0f;
    static constexpr float LABEL_SIZE = 20.0f;
    static constexpr float LABEL_SIZE_JA = 18.0f;   // two wide glyphs in the same strip
};

}  // namespace tangrelle
