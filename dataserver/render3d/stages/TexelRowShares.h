#pragma once
// The rows of a band of mixed texels spread over the process's worker pool:
// shares of a few rows each, taken in turn from a counter by the calling
// thread and the workers that join it, so that a worker the machine wakes
// late finds less left instead of holding the band up. Only bands large
// enough to repay waking workers are spread (a worker costs several
// microseconds to wake); smaller ones, and every band while spreading is
// switched off, run on the calling thread alone.
//
// Each texel of a mix depends on its own samples only, so the texels are
// the same however the rows are shared out.
#include <algorithm>
#include <atomic>
#include <cstdint>

#include "platform/base/WorkerPool.h"

// Whether bands may be spread (the default); off, every band runs on the
// calling thread. Process-wide; for comparisons, not while tiles are built.
void UseTexelRowShares(bool spread);
// The work (mixed texels times channels) of one share, and the work a band
// needs for each thread that takes part; 0: the default. For tests, which
// spread small tiles; not while tiles are built.
void SetTexelRowShareWork(int64_t share, int64_t helper);

struct TexelRowShares {
  int rowsEach = 1;  // rows of one share
  int shares = 1;    // shares of the band
  int helpers = 0;   // workers asked to join; 0: the calling thread alone
};

// How `rows` rows of `columns` texels mixed from `channels` channels are
// shared out.
TexelRowShares TexelRowSharesOf(int rows, int columns, int channels);

// Calls mix(from, to) once for each share [from, to) of [0, rows), on this
// thread and on the workers that join it, side by side. mix returns false
// where it did not mix its rows (it writes nothing then): no share is begun
// once that is seen, and the call returns false, the caller then mixing the
// rows itself.
template <class Mix>
bool RunTexelRowShares(const TexelRowShares& plan, int rows, Mix&& mix) {
  if (plan.helpers <= 0 || plan.shares <= 1) return mix(0, rows);
  std::atomic<int> next{0};
  std::atomic<bool> declined{false};
  yrel::platform::WorkerPool::Run(plan.helpers, [&] {
    for (int s; !declined.load() && (s = next++) < plan.shares;) {
      const int from = s * plan.rowsEach;
      if (!mix(from, std::min(rows, from + plan.rowsEach))) declined.store(true);
    }
  });
  return !declined.load();
}
