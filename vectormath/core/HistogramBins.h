#pragma once
// The bin of each element of a histogram, a block at a time: (value - low)
// x scale in double, clamped to 0 .. last - 1 (not-a-number to 0) and
// truncated; an element outside the mask gets `spare`.
#include <cstddef>
#include <cstdint>

namespace vectormath {

struct BinRange {
  double low;
  double scale;
  double last;
  int32_t spare;
};

// The loop all processors run.
void HistogramBinsPlain(const BinRange& range, int32_t count, const float* source, const uint8_t* mask,
                        int32_t* bins);
// Eight elements a step with AVX2; false (nothing written) where the
// processor lacks it. Gives the plain loop's bins exactly.
bool HistogramBinsWide(const BinRange& range, int32_t count, const float* source, const uint8_t* mask,
                       int32_t* bins);
// Adds one to the slot of each element's bin in eight tables of `stride`
// slots (the spare one included; 8 x stride within int32_t), element k in
// table k % 8 (a tail under eight in table 0), with AVX2; false (nothing
// counted) where the processor lacks it. The bins are the plain loop's.
bool HistogramCountWide(const BinRange& range, int32_t count, const float* source, const uint8_t* mask,
                        int32_t* tables, std::size_t stride);
// The wide form where it runs, else the plain one.
void HistogramBins(const BinRange& range, int32_t count, const float* source, const uint8_t* mask,
                   int32_t* bins);

}  // namespace vectormath
