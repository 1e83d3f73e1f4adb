#include "Clips.h"
#include "Instruments.h"

#include <cmath>

namespace tangrelle::synth {

Buffer clickClip(double pitch) {
    Buffer b = glide(1300 * pitch, 820 * pitch, 0.06, 0.018);
    Buffer tick = shaker(0.012, 11);
    mixInto(b, tick, 0, 0.25, false);
    return b;
}

// A panel put down: a low, soft thud with a small pop on top.
Buffer haitiClip() {
    Buffer b = glide(300, 95, 0.16, 0.05);
    Buffer pop = glide(900, 520, 0.05, 0.012);
    mixInto(b, pop, 0, 0.35, false);
    Buffer body(b.size());
    Noise n(23);
    OnePole lp(700);
    for (size_t k = 0; k < body.size(); ++k) {
        const double t = static_cast<double>(k) / kRate;
        body[k] = static_cast<float>(lp.lowPass(n.next()) * pluckEnvelope(t, 0.001, 0.02));
    }
    mixInto(b, body, 0, 0.8, false);
    return b;
}

// Two quick steps down: something taken back.
Buffer undoClip() {
    Buffer b(samplesOf(0.26));
    mixInto(b, pluck(noteHz(79), 0.16, 0.05), 0, 0.8, false);
    mixInto(b, pluck(noteHz(74), 0.18, 0.07), samplesOf(0.07), 0.8, false);
    return b;
}

// Everything swept off the board: a falling whoosh.
Buffer deleteClip() {
    const double len = 0.45;
    Buffer b(samplesOf(len));
    Noise n(5);
    OnePole band(1000), hp(300);
    double phase = 0;
    for (size_t k = 0; k < b.size(); ++k) {
        const double t = static_cast<double>(k) / kRate;
        const double u = t / len;
        band.setCutoff(3500 * std::pow(0.08, u) + 150);
        const double whoosh = hp.highPass(band.lowPass(n.next()));
        phase += (900 * std::pow(0.25, u)) / kRate;
        const double env = std::sin(kPi * std::min(1.0, u * 1.3)) * (1 - u * 0.3);
        b[k] = static_cast<float>((whoosh * 1.6 + 0.35 * sine(phase)) * std::max(0.0, env));
    }
    return b;
}

// Sparkle: a quick run of bell pings going up.
Buffer hintClip() {
    Buffer b(samplesOf(0.75));
    const int notes[] = {84, 88, 91, 96, 100};
    for (int k = 0; k < 5; ++k)
        mixInto(b, bell(noteHz(notes[k]), 0.45, 0.18), samplesOf(0.055 * k), 0.5, false);
    Buffer air = shaker(0.35, 17);
    mixInto(b, air, samplesOf(0.05), 0.12, false);
    return b;
}

// The clear: a short, cheerful fanfare ending on a held chord.
Buffer clearClip() {
    Buffer b(samplesOf(1.6));
    const int run[] = {72, 76, 79};
    for (int k = 0; k < 3; ++k) {
        mixInto(b, pluck(noteHz(run[k]), 0.3, 0.12), samplesOf(0.11 * k), 0.7, false);
        mixInto(b, bell(noteHz(run[k] + 12), 0.3, 0.1), samplesOf(0.11 * k), 0.25, false);
    }
    const size_t hold = samplesOf(0.36);
    for (int m : {72, 76, 79, 84}) {
        mixInto(b, pluck(noteHz(m), 1.2, 0.45), hold, 0.5, false);
        mixInto(b, bell(noteHz(m + 12), 1.2, 0.35), hold, 0.18, false);
    }
    mixInto(b, bass(noteHz(48), 1.0), hold, 0.6, false);
    Buffer sparkle = shaker(0.6, 31);
    mixInto(b, sparkle, hold, 0.15, false);
    return b;
}

// A panel turned: a dry tick with a tiny whoosh.
Buffer rotateClip() {
    Buffer b(samplesOf(0.12));
    Noise n(9);
    OnePole lp(6000), hp(1500);
    for (size_t k = 0; k < b.size(); ++k) {
        const double t = static_cast<double>(k) / kRate;
        const double env = std::sin(kPi * std::min(1.0, t / 0.12));
        b[k] = static_cast<float>(hp.highPass(lp.lowPass(n.next())) * env * 0.8);
    }
    mixInto(b, glide(2200, 1700, 0.03, 0.008), 0, 0.5, false);
    return b;
}

// Off to the next stage: a rising arpeggio.
Buffer startClip(int rootMidi) {
    Buffer b(samplesOf(0.7));
    const int steps[] = {0, 4, 7, 12};
    for (int k = 0; k < 4; ++k) {
        mixInto(b, pluck(noteHz(rootMidi + steps[k]), 0.4, 0.1 + 0.05 * k), samplesOf(0.07 * k), 0.7, false);
        mixInto(b, bell(noteHz(rootMidi + steps[k] + 12), 0.3, 0.08), samplesOf(0.07 * k), 0.2, false);
    }
    return b;
}

// Back / close: a soft, low two-step blip.
Buffer negativeClip(double pitch) {
    Buffer b(samplesOf(0.3));
    mixInto(b, glide(392 * pitch, 370 * pitch, 0.12, 0.04), 0, 0.8, false);
    mixInto(b, glide(294 * pitch, 262 * pitch, 0.18, 0.06), samplesOf(0.09), 0.9, false);
    return b;
}

}  // namespace tangrelle::synth
