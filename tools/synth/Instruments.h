#pragma once
// The voices the effects and the music are played with. Each returns one note as a buffer
// that starts at the note's onset and includes its decay.
#include "Dsp.h"

namespace tangrelle::synth {

Buffer bell(double hz, double seconds, double decay);     // glassy, inharmonic partials
Buffer pluck(double hz, double seconds, double decay);    // soft mallet / music-box
Buffer pad(double hz, double seconds);                    // slow, warm chord tone
Buffer bass(double hz, double seconds);                   // round low note
Buffer shaker(double seconds, uint32_t seed);             // filtered noise tick
Buffer softKick();                                        // gentle low thump
// A sine whose pitch glides exponentially from hzFrom to hzTo, with a pluck envelope.
Buffer glide(double hzFrom, double hzTo, double seconds, double decay);

}  // namespace tangrelle::synth
