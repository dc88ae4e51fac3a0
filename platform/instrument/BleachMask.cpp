/*
 * Unpacks mask words into entries and expands them into lit runs per row; nothing is cached, so
 * each query walks the entries anew.
 */
#include "platform/instrument/BleachMask.h"

#include <algorithm>

namespace yrel::instrument {

void BleachMask::Set(int number, uint32_t repeatAndCount, const uint32_t pairs[kPairs]) {
  if (number < 0 || number > 0xFFFF) return;
  // Entry 0 must come first, as it drops the others. Later numbers may come in any order; a
  // skipped one stays unset.
  if (number == 0) entries_.clear();
  if (entries_.size() <= size_t(number)) entries_.resize(size_t(number) + 1);
  Entry& entry = entries_[size_t(number)];
  entry.set = true;
  entry.repeat = repeatAndCount & 0xFFFF;
  entry.count = std::min<uint32_t>(repeatAndCount >> 16, kPairs);
  std::copy(pairs, pairs + kPairs, entry.pairs);
}

std::vector<BleachMask::Run> BleachMask::Runs() const {
  std::vector<Run> runs;
  int row = 0;
  for (const Entry& entry : entries_) {
    // A gap before the end entry voids the whole mask, including runs already collected.
    if (!entry.set) return {};
    if (entry.repeat == 0) return runs;
    for (uint32_t r = 0; r < entry.repeat; ++r, ++row) {
      uint32_t at = 0;
      for (uint32_t k = 0; k < entry.count; ++k) {
        // Pairs (off 10, on 5) and (off 3, on 2) give [10, 15) and [18, 20).
        at += entry.pairs[k] & 0xFFFF;
        const uint32_t on = entry.pairs[k] >> 16;
        if (on > 0) runs.push_back({row, at, at + on});
        at += on;
      }
    }
  }
  return {};
}

int BleachMask::RowSpan() const {
  const std::vector<Run> runs = Runs();
  return runs.empty() ? 0 : runs.back().row - runs.front().row + 1;
}

}  // namespace yrel::instrument
