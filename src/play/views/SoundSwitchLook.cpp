#include "play/views/SoundSwitchLook.h"

namespace tangrelle {

namespace {
constexpr Color ON_WORD{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color OFF_WORD{0.45f, 0.42f, 0.52f, 1.0f};
}  // namespace

void SoundSwitchLook::addLabel(Node& track) {
    Node* label = track.addChild(STATE_LABEL);
    label->text = Text{"", LABEL_SIZE, OFF_WORD, TextAlign::Center};
}

void SoundSwitchLook::show(Node& knob, bool on, bool japanese) {
    Node* track = knob.parent();
    if (!track) return;
    track->picture = on ? TRACK_ON : TRACK_OFF;
    Node* label = track->find(STATE_LABEL);
    if (!label || !label->text) return;
    // Knob left means on: the word goes to the right, and to the left when off.
    label->position = {on ? LABEL_X : -LABEL_X, 0.0f};
    label->text->value = on ? (japanese ? "オン" : "ON") : (japanese ? "オフ" : "OFF");
    label->text->color = on ? ON_WORD : OFF_WORD;
    label->text->size = japanese ? LABEL_SIZE_JA : LABEL_SIZE;
}

}  // namespace tangrelle
