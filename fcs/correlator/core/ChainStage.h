#pragma once
// One stage of a correlation module's chain: the engine, the histograms and
// the count-rate trace. Owned by the module's distributor; driven from the
// thread that feeds the module. Intervals are ticks between successive photons
// of one channel; the arrays stay the caller's.
#include <cstddef>
#include <cstdint>

#include "platform/com/HResult.h"

namespace correlix {

class ChainStage {
 public:
  virtual ~ChainStage() = default;
  virtual HRESULT Process(const uint32_t* a, uint32_t countA, const uint32_t* b, uint32_t countB) = 0;
  // A cut interrupted the data: no pair may span it.
  virtual HRESULT CutNotify() { return S_OK; }
};

}  // namespace correlix
