#pragma once
// The compositing kernel of the SIMD shadow projection object, as a code
// template in the sense of the render objects' templates: its thirteen
// operands (array ends, the gradient table, the ambient term) are a record
// that the object copies into its own block and patches before every call;
// the kernel walks its column index from -count up to -1 against the patched
// array ends.
#include <cstdint>

#include "platform/base/WinTypes.h"
#include "platform/com/HResult.h"

struct ShadowCompositeOperands {
  const BYTE* classifiedOpacityRead;  // classified + 4 count + 3
  const DWORD* classifiedRead;        // classified + 4 count (bytes)
  const BYTE* aboveRead;              // opacityAbove + count
  BYTE* aboveWrite;
  const BYTE* behindRead;             // opacityBehind + count
  const WORD* gradientTable;
  uint32_t ambient;                   // trunc((1 - d) 65024)
  const WORD* lightRead;              // light + 2 count (bytes)
  WORD* lightWrite;
  const WORD* accumulatorRead;        // accumulators + 8 count (bytes)
  WORD* accumulatorWrite;
  const WORD* transmittanceRead;      // accumulators + 8 count + 6 (bytes)
  WORD* transmittanceWrite;
};

// The shipped template: every operand a placeholder that is never run.
const void* ShadowCompositeTemplateStart();
const void* ShadowCompositeTemplateEnd();

// One row of columns through a patched copy.
void ShadowCompositeKernel(const ShadowCompositeOperands& operands, int count);
