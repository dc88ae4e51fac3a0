#pragma once
// Photon times of one channel from the unit's words, eight words a step in
// vector lanes: the form DecodeBytes runs where the processor has AVX2 and
// BMI2. It writes the times the decoder's word-by-word loop writes.
#include <cstddef>
#include <cstdint>

namespace correlix {

// True when WideChannelTimes may be called on this processor.
bool HasWideChannelTimes();

// For `count` words as bytes on the wire, writes the times of channel `ch`
// (0 or 1) from *time on: word i's slot s lies at the time after word i - 1
// plus T plus s, and each word ends 3 ticks after its slot 0. Returns the end
// of the written times and leaves *time at the end of the last word. `out`
// needs room for 4 * count + 8 values.
uint32_t* WideChannelTimes(const uint8_t* bytes, size_t count, int ch, uint32_t* out, uint32_t* time);

}  // namespace correlix
