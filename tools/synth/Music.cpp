/*
 * Renders two eight-bar tunes from note tables. Each tune fills a Song and hands it to render,
 * which walks the bars and their eighth-note slots, makes a fresh note for each event and mixes it
 * into one buffer at its start time. The tables hold note numbers, turned into frequencies only
 * when a note is made.
 */
#include "Clips.h"
#include "Instruments.h"

#include <array>

namespace tangrelle::synth {
namespace {

constexpr int kBars = 8;
constexpr int kSlots = 8;  // eighth notes per bar
// Must stay outside the note numbers used in the melody tables, since render skips any slot equal
// to it.
constexpr int R = -1;      // rest

// Filled by position in the tunes below, so the order of the fields, above all the six gains, must
// match those initialisers.
struct Song {
    double bpm;
    std::array<std::array<int, 3>, kBars> chords;  // pad and arpeggio voicing
    std::array<int, kBars> bass;
    std::array<std::array<int, kSlots>, kBars> melody;
    double melodyGain, arpGain, padGain, bassGain, shakerGain, kickGain;
    bool bellMelody;
};

// Length follows from tempo alone: at 96 bpm a beat is 0.625 s, a bar 2.5 s and the whole buffer
// 20 s.
Buffer render(const Song& s) {
    const double beat = 60.0 / s.bpm;
    const double bar = beat * 4;
    const double eighth = beat / 2;
    Buffer out(samplesOf(bar * kBars));
    const auto at = [&](double seconds) { return samplesOf(seconds); };
    for (int b = 0; b < kBars; ++b) {
        const double t0 = b * bar;
        // Pads last 0.35 s longer than the bar, so each chord overlaps the start of the next.
        for (int n : s.chords[b]) mixInto(out, pad(noteHz(n), bar + 0.35), at(t0), s.padGain, true);
        mixInto(out, bass(noteHz(s.bass[b]), beat * 1.8), at(t0), s.bassGain, true);
        mixInto(out, bass(noteHz(s.bass[b]), beat * 1.8), at(t0 + 2 * beat), s.bassGain * 0.7, true);
        // Indexes into the three chord notes, rising and falling twice per bar. With the 12 added
        // below, chord 53, 57, 60 plays 65, 69, 72, 69.
        const int arp[kSlots] = {0, 1, 2, 1, 0, 1, 2, 1};
        for (int k = 0; k < kSlots; ++k) {
            const int note = s.chords[b][arp[k]] + 12;
            mixInto(out, pluck(noteHz(note), 0.5, 0.16), at(t0 + k * eighth), s.arpGain * (k % 2 ? 0.7 : 1.0), true);
            const int m = s.melody[b][k];
            if (m != R) {
                if (s.bellMelody)
                    mixInto(out, bell(noteHz(m), 1.0, 0.5), at(t0 + k * eighth), s.melodyGain, true);
                else
                    mixInto(out, pluck(noteHz(m), 1.0, 0.38), at(t0 + k * eighth), s.melodyGain, true);
            }
            // Shakers fall on the off-beat eighths. The seed differs for each hit, from 2 to 64,
            // yet is the same on every run, so the output is repeatable.
            if (k % 2 == 1)
                mixInto(out, shaker(0.08, static_cast<uint32_t>(b * kSlots + k + 1)), at(t0 + k * eighth),
                        s.shakerGain, true);
        }
        mixInto(out, softKick(), at(t0), s.kickGain, true);
        mixInto(out, softKick(), at(t0 + 2 * beat), s.kickGain * 0.6, true);
    }
    return out;
}

}  // namespace

Buffer gameBgm() {
    const Song s{
        96,
        {{{53, 57, 60}, {50, 53, 57}, {46, 50, 53}, {48, 52, 55},
          {53, 57, 60}, {45, 48, 52}, {46, 50, 53}, {48, 52, 55}}},
        {41, 38, 46, 36, 41, 45, 46, 36},
        {{{72, R, 69, R, 67, R, 69, R},
          {65, R, R, 69, 67, R, R, R},
          {70, R, 69, R, 67, R, 65, R},
          {67, R, R, R, 64, R, 67, R},
          {72, R, 74, R, 72, R, 69, R},
          {72, R, R, 76, 74, R, 72, R},
          {70, R, 74, R, 72, R, 70, R},
          {67, R, R, R, R, R, R, R}}},
        0.55, 0.16, 0.45, 0.5, 0.05, 0.25, false};
    return render(s);
}

Buffer titleBgm() {
    const Song s{
        108,
        {{{48, 52, 55}, {43, 47, 50}, {45, 48, 52}, {41, 45, 48},
          {48, 52, 55}, {40, 43, 47}, {41, 45, 48}, {43, 47, 50}}},
        {36, 43, 45, 41, 36, 40, 41, 43},
        {{{76, R, 79, R, 84, R, 79, R},
          {74, R, 79, R, 83, R, 79, R},
          {76, R, 72, R, 81, R, 79, 76},
          {77, R, R, 76, 74, R, 72, R},
          {76, R, 79, R, 84, R, 86, R},
          {83, R, 79, R, 76, R, 79, R},
          {81, R, 77, R, 76, R, 74, R},
          {74, R, R, R, 71, R, 74, R}}},
        0.5, 0.14, 0.4, 0.45, 0.06, 0.2, true};
    return render(s);
}

}  // namespace tangrelle::synth
