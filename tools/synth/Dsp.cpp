/*
 * Implements the signal helpers that clips are built from; only Noise and OnePole carry state from
 * sample to sample.
 */
#include "Dsp.h"

#include <algorithm>
#include <cmath>

namespace tangrelle::synth {

double Noise::next() {
    state_ = state_ * 1664525u + 1013904223u;
    // Dropping the low 8 bits, the least random ones of such a generator, leaves 0..16777215,
    // which maps to -1 up to just under 1.
    return static_cast<double>(state_ >> 8) / static_cast<double>(1u << 23) - 1.0;
}

void OnePole::setCutoff(double cutoffHz) {
    // The filter memory y_ is kept, so the cutoff can be swept while a clip runs.
    a_ = 1.0 - std::exp(-2.0 * kPi * cutoffHz / kRate);
}

double OnePole::lowPass(double x) {
    y_ += a_ * (x - y_);
    return y_;
}

double pluckEnvelope(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

double padEnvelope(double t, double length, double attack, double release) {
    if (t < 0 || t > length) return 0;
    double a = t < attack ? t / attack : 1.0;
    double r = t > length - release ? (length - t) / release : 1.0;
    // If attack and release overlap, the peak stays below 1: length 1 with 0.8 for both reaches
    // 0.625.
    return std::min(a, r);
}

double sine(double phase) { return std::sin(2.0 * kPi * phase); }

double triangle(double phase) {
    double p = phase - std::floor(phase);
    return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
}

double noteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Seconds must not be negative, as size_t is unsigned.
size_t samplesOf(double seconds) { return static_cast<size_t>(std::lround(seconds * kRate)); }

void mixInto(Buffer& dst, const Buffer& src, size_t offset, double gain, bool wrap) {
    // Also keeps the modulo below from dividing by zero.
    if (dst.empty()) return;
    for (size_t k = 0; k < src.size(); ++k) {
        size_t at = offset + k;
        if (at >= dst.size()) {
            if (!wrap) break;
            at %= dst.size();
        }
        dst[at] += static_cast<float>(src[k] * gain);
    }
}

double peakOf(const Buffer& b) {
    double p = 0;
    for (float v : b) p = std::max(p, static_cast<double>(std::fabs(v)));
    return p;
}

double rmsOf(const Buffer& b) {
    if (b.empty()) return 0;
    double s = 0;
    for (float v : b) s += static_cast<double>(v) * v;
    return std::sqrt(s / static_cast<double>(b.size()));
}

void normalise(Buffer& b, double peak) {
    const double p = peakOf(b);
    // Silence has no peak to scale and stays as it is.
    if (p <= 0) return;
    const double g = peak / p;
    for (float& v : b) v = static_cast<float>(v * g);
}

void fadeEnds(Buffer& b, double seconds) {
    // Half the length at most, so the two fades never overlap.
    const size_t n = std::min(samplesOf(seconds), b.size() / 2);
    for (size_t k = 0; k < n; ++k) {
        const float g = static_cast<float>(k) / static_cast<float>(n);
        b[k] *= g;
        b[b.size() - 1 - k] *= g;
    }
}

}  // namespace tangrelle::synth
