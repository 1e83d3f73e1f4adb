#pragma once
#include "Dsp.h"

namespace tangrelle::synth {

// Sound effects (before levelling).
Buffer clickClip(double pitch);
Buffer haitiClip();
Buffer undoClip();
Buffer deleteClip();
Buffer hintClip();
Buffer clearClip();
Buffer rotateClip();
Buffer startClip(int rootMidi);
Buffer negativeClip(double pitch);

// Music loops: their length is a whole number of bars and every note's tail wraps around
// to the start, so the end flows into the beginning.
Buffer gameBgm();
Buffer titleBgm();

}  // namespace tangrelle::synth
