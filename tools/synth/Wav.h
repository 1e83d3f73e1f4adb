#pragma once
#include "Dsp.h"

#include <string>

namespace tangrelle::synth {

// Writes 16-bit mono PCM at kRate. Samples are clamped to -1..1. false when the file
// cannot be written.
bool writeWav(const std::string& path, const Buffer& samples);

}  // namespace tangrelle::synth
