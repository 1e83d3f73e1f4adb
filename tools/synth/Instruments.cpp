/*
 * Seven voices that each build one note sample by sample into their own buffer. Pitched voices
 * feed hz * t, a phase in cycles, to the oscillators and shape the result with envelopes. Where
 * pitch moves during the note, the phase is summed step by step instead. Filters and noise live
 * inside each call, so no state passes between notes.
 */
#include "Instruments.h"

#include <cmath>

namespace tangrelle::synth {

Buffer bell(double hz, double seconds, double decay) {
    Buffer b(samplesOf(seconds));
    const double ratios[] = {1.0, 2.0, 2.76, 5.4};
    const double gains[] = {1.0, 0.35, 0.22, 0.08};
    for (size_t k = 0; k < b.size(); ++k) {
        const double t = static_cast<double>(k) / kRate;
        double v = 0;
        for (int p = 0; p < 4; ++p) {
            // Partials above 16000 Hz are dropped; the 5.4 ratio goes once hz passes about 2963.
            if (hz * ratios[p] > 16000) continue;
            // Higher partials get shorter decays: 0.5 becomes 0.5, 0.25, 0.167 and 0.125. The
            // gains sum to 1.65, which the 0.6 below brings to 0.99.
            v += gains[p] * sine(hz * ratios[p] * t) * pluckEnvelope(t, 0.002, decay / (1 + p));
        }
        b[k] = static_cast<float>(v * 0.6);
    }
    return b;
}

Buffer pluck(double hz, double seconds, double decay) {
    Buffer b(samplesOf(seconds));
    for (size_t k = 0; k < b.size(); ++k) {
        const double t = static_cast<double>(k) / kRate;
        const double env = pluckEnvelope(t, 0.004, decay);
        // The overtones carry their own short envelope and then env as well, so the tone soon
        // thins to the plain sine.
        const double v = sine(hz * t) + 0.3 * sine(2 * hz * t) * pluckEnvelope(t, 0.004, decay * 0.4)
                         + 0.08 * triangle(3 * hz * t) * pluckEnvelope(t, 0.002, decay * 0.2);
        b[k] = static_cast<float>(v * env * 0.7);
    }
    return b;
}

Buffer pad(double hz, double seconds) {
    Buffer b(samplesOf(seconds));
    OnePole lp(1400);
    for (size_t k = 0; k < b.size(); ++k) {
        const double t = static_cast<double>(k) / kRate;
        // The 1.004 detune makes the two triangles beat slowly, 0.88 times a second at 220 Hz.
        const double v = triangle(hz * t) + triangle(hz * 1.004 * t + 0.3) + 0.5 * sine(hz * 0.5 * t);
        b[k] = static_cast<float>(lp.lowPass(v) * padEnvelope(t, seconds, 0.35, 0.6) * 0.3);
    }
    return b;
}

Buffer bass(double hz, double seconds) {
    Buffer b(samplesOf(seconds));
    for (size_t k = 0; k < b.size(); ++k) {
        const double t = static_cast<double>(k) / kRate;
        const double v = sine(hz * t) + 0.2 * sine(2 * hz * t);
        b[k] = static_cast<float>(v * pluckEnvelope(t, 0.01, 0.45) * padEnvelope(t, seconds, 0.001, 0.05));
    }
    return b;
}

Buffer shaker(double seconds, uint32_t seed) {
    Buffer b(samplesOf(seconds));
    Noise n(seed);
    OnePole hp(5000), lp(9000);
    for (size_t k = 0; k < b.size(); ++k) {
        const double t = static_cast<double>(k) / kRate;
        // The filters carry state from sample to sample, so they must run in time order.
        b[k] = static_cast<float>(lp.lowPass(hp.highPass(n.next())) * pluckEnvelope(t, 0.003, seconds / 4));
    }
    return b;
}

Buffer softKick() {
    Buffer b(samplesOf(0.25));
    double phase = 0;
    for (size_t k = 0; k < b.size(); ++k) {
        const double t = static_cast<double>(k) / kRate;
        // Pitch falls from 120 Hz towards 50 Hz, passing about 76 Hz at 0.03 s.
        phase += (50 + 70 * std::exp(-t / 0.03)) / kRate;
        b[k] = static_cast<float>(sine(phase) * pluckEnvelope(t, 0.002, 0.07));
    }
    return b;
}

Buffer glide(double hzFrom, double hzTo, double seconds, double decay) {
    Buffer b(samplesOf(seconds));
    double phase = 0;
    for (size_t k = 0; k < b.size(); ++k) {
        const double t = static_cast<double>(k) / kRate;
        // Equal times give equal pitch ratios: 400 to 800 Hz passes 566 Hz halfway. Both ends must
        // be above zero.
        const double hz = hzFrom * std::pow(hzTo / hzFrom, t / seconds);
        phase += hz / kRate;
        b[k] = static_cast<float>((sine(phase) + 0.15 * sine(2 * phase)) * pluckEnvelope(t, 0.003, decay));
    }
    return b;
}

}  // namespace tangrelle::synth
