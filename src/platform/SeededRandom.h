#pragma once

#include <cstdint>

#include "platform/Services.h"

namespace tangrelle {

// Deterministic random source (xoshiro256** seeded through splitmix64): the same seed gives
// the same draws on every compiler and machine, which the stage tools rely on.
class SeededRandom : public Random {
public:
    explicit SeededRandom(uint64_t seed);
    int range(int n) override;
    float range(float a, float b) override;
    uint64_t next();

private:
    uint64_t s_[4];
};

}  // namespace tangrelle
