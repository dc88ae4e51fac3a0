#include "dataserver/render3d/stages/TexelRowShares.h"

#include <cstdint>

namespace {

std::atomic<bool> g_spread{true};

// Mixed texels (times channels) a share holds, about 4 us of one-byte
// samples on one core: few enough shares that each call's setup is lost
// in it, small enough that a worker joining late holds the band up little.
constexpr int64_t kShareWork = 32768;
// Mixed texels (times channels) a band needs for each worker asked to
// join, the first included: workers that have just left a band are still
// awake for the next, so tiles of 256 x 256 of three channels (27-40 us
// on one thread) take three workers and less than half their time; smaller
// ones would lose more to the handing out than they gain.
constexpr int64_t kHelperWork = 49152;

std::atomic<int64_t> g_shareWork{kShareWork}, g_helperWork{kHelperWork};

}  // namespace

void UseTexelRowShares(bool spread) { g_spread.store(spread, std::memory_order_relaxed); }

void SetTexelRowShareWork(int64_t share, int64_t helper) {
  g_shareWork.store(share > 0 ? share : kShareWork, std::memory_order_relaxed);
  g_helperWork.store(helper > 0 ? helper : kHelperWork, std::memory_order_relaxed);
}

TexelRowShares TexelRowSharesOf(int rows, int columns, int channels) {
  TexelRowShares plan;
  plan.rowsEach = std::max(rows, 1);
  if (!g_spread.load(std::memory_order_relaxed) || rows < 2 || columns < 1 || channels < 2) return plan;
  const int64_t rowWork = int64_t(columns) * channels, work = rowWork * rows;
  const int64_t helpers = std::min<int64_t>(work / g_helperWork.load(std::memory_order_relaxed) - 1,
                                            yrel::platform::WorkerPool::kMostWorkers);
  if (helpers <= 0) return plan;
  plan.rowsEach =
      static_cast<int>(std::clamp<int64_t>(g_shareWork.load(std::memory_order_relaxed) / rowWork, 1, rows));
  plan.shares = (rows + plan.rowsEach - 1) / plan.rowsEach;
  plan.helpers = static_cast<int>(std::min<int64_t>(helpers, plan.shares - 1));
  return plan;
}
