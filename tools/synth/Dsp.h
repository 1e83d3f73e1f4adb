#pragma once
// Small building blocks of the sound synthesizer: a deterministic noise source, oscillators,
// envelopes, a one-pole filter and a mono sample buffer that notes are mixed into.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tangrelle::synth {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// Linear congruential noise: the same clip on every run.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed) {}
    double next();  // uniform in [-1, 1)
private:
    uint32_t state_;
};

// One-pole low-pass; high-pass is the input minus the low-pass.
class OnePole {
public:
    explicit OnePole(double cutoffHz) { setCutoff(cutoffHz); }
    void setCutoff(double cutoffHz);
    double lowPass(double x);
    double highPass(double x) { return x - lowPass(x); }
private:
    double a_ = 0, y_ = 0;
};

// Attack then exponential decay with the given time constant; 0 before start.
double pluckEnvelope(double t, double attack, double decay);
// Attack, hold at 1, release over `release` seconds; 0 outside.
double padEnvelope(double t, double length, double attack, double release);

double sine(double phase);      // phase in cycles
double triangle(double phase);  // phase in cycles

double noteHz(int midi);
size_t samplesOf(double seconds);

// A mono buffer in -1..1 floats.
using Buffer = std::vector<float>;

// Adds `src` into `dst` starting at `offset`; when `wrap` is set, samples past the end
// continue at the start (used for seamless music loops).
void mixInto(Buffer& dst, const Buffer& src, size_t offset, double gain, bool wrap);
double peakOf(const Buffer& b);
double rmsOf(const Buffer& b);
void normalise(Buffer& b, double peak);
// Short fades at both ends so a clip starts and stops without a click.
void fadeEnds(Buffer& b, double seconds);

}  // namespace tangrelle::synth
