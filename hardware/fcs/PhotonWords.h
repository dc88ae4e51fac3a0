#pragma once
// Reading the electronics unit's FCS photon words without decoding them: a
// word's low byte T plus 3 is the number of ticks it covers, its high byte
// four photon slots (channel 1 on bits 8, 10, 12, 14, channel 2 on the odd
// bits). The phase machine takes words up to a phase's end and counts their
// photons; special trigger mode looks for a trigger photon.
#include <cstddef>
#include <cstdint>

namespace yrel::hardware {

struct FcsConsumed {
  size_t words = 0;
  int64_t ticks = 0;
};

// The words from the block start that reach `missing` ticks (capped at
// 2^31): the word that reaches or passes the limit is the last one taken, a
// word is never split. Strides of 512 words are summed at once while they
// stay below the limit.
FcsConsumed ConsumeWords(const uint16_t* words, size_t count, int64_t missing);

// Adds the photons of each channel in the words.
void CountPhotons(const uint16_t* words, size_t count, uint64_t* channel1, uint64_t* channel2);

// The index of the first word with a photon of the trigger channel (1 or
// 2), or count when there is none.
size_t FindTrigger(const uint16_t* words, size_t count, long channel);

}  // namespace yrel::hardware
