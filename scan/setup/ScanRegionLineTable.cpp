/*
 * Turns the mask's bits into gap and run segments and reduces them to the unit's limits. Build
 * scans the rows from top to bottom, folds a row equal to the one above into the same entry, and
 * keeps the running total that Merge then checks. Merge first shortens single rows that are too
 * long, then the table as a whole, and marks merged segments dead until the end so that stored
 * positions stay valid. A failure at any step empties the table, and rows can be read only after
 * Build has succeeded.
 */
#include "scan/setup/ScanRegionLineTable.h"

#include <cstring>
#include <new>
#include <algorithm>
#include <tuple>

#include "interfaces/dataserver/RegionMask.h"

namespace {

// A mergeable segment: its gap, then entry and position for the ties.
using Key = std::tuple<int32_t, int, int>;

// Rules out the closing segment, which has no run, and a run starting at the left edge, which has
// no gap to fill.
bool Mergeable(const CScanRegionLineTable::Segment& s) { return s.gap > 0 && s.run > 0; }

// The segments of one entry as a linked list, so that merges keep the
// positions of the others.
struct Linked {
  // Points into the entry's own vector, so the entries must not move or be resized while a list is
  // in use.
  std::vector<CScanRegionLineTable::Segment>* segments;
  std::vector<int> previous, next;
  std::vector<char> alive;
  int count = 0;

  explicit Linked(std::vector<CScanRegionLineTable::Segment>& list) : segments(&list) {
    const int n = static_cast<int>(list.size());
    previous.resize(size_t(n));
    next.resize(size_t(n));
    alive.assign(size_t(n), 1);
    for (int i = 0; i < n; ++i) {
      previous[size_t(i)] = i - 1;
      next[size_t(i)] = i + 1 < n ? i + 1 : -1;
    }
    count = n;
  }
  // Segment k joins the run before it.
  void MergeInto(int k) {
    // The gap becomes scanned: {5,3} followed by {2,4} turns into {5,9}. Segment k must not be the
    // first, which has no predecessor. Relinking makes a later merge of the next segment land in
    // the surviving run.
    auto& list = *segments;
    const int before = previous[size_t(k)];
    list[size_t(before)].run += list[size_t(k)].gap + list[size_t(k)].run;
    alive[size_t(k)] = 0;
    next[size_t(before)] = next[size_t(k)];
    if (next[size_t(k)] >= 0) previous[size_t(next[size_t(k)])] = before;
    --count;
  }
  // Only to be called after the last merge, since it shifts the positions that the keys refer to.
  void Compact() {
    auto& list = *segments;
    std::vector<CScanRegionLineTable::Segment> kept;
    kept.reserve(size_t(count));
    for (size_t i = 0; i < list.size(); ++i)
      if (alive[i]) kept.push_back(list[i]);
    list.swap(kept);
  }
};

}  // namespace

void CScanRegionLineTable::Reset() {
  entries_.clear();
  rowEntry_.clear();
  total_ = 0;
  built_ = false;
}

bool CScanRegionLineTable::RowsEqual(int a, int b) const {
  const size_t rowBytes = RegionMaskRowBytes(Width());
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(Bits());
  const uint8_t* first = bytes + size_t(a) * rowBytes;
  const uint8_t* second = bytes + size_t(b) * rowBytes;
  // Bits past the width in the last byte are ignored. For width 13 one whole byte is compared,
  // then the low 5 bits under mask 0x1F.
  const size_t whole = size_t(Width()) / 8;
  if (std::memcmp(first, second, whole) != 0) return false;
  const int rest = Width() % 8;
  if (rest == 0) return true;
  const uint8_t keep = uint8_t((1u << rest) - 1);
  return (first[whole] & keep) == (second[whole] & keep);
}

void CScanRegionLineTable::Segments(int row, int frameWidth, std::vector<Segment>& out) const {
  out.clear();
  const size_t rowBytes = RegionMaskRowBytes(Width());
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(Bits()) + size_t(row) * rowBytes;
  int cursor = 0;  // frame position after the last run
  int i = 0;
  while (i < Width()) {
    if (!((bytes[i / 8] >> (i % 8)) & 1)) {
      ++i;
      continue;
    }
    const int start = i;
    while (i < Width() && ((bytes[i / 8] >> (i % 8)) & 1)) ++i;
    // Example: Left() 4, bits 2 to 4 set and a frame of 20 give position 6 and the segment {6,3};
    // the cursor moves to 9 and the closing segment is {11,0}.
    const int position = Left() + start;
    out.push_back({position - cursor, i - start});
    cursor = position + (i - start);
  }
  // An unscanned row still gets one segment, so every entry has at least one.
  if (out.empty()) {
    out.push_back({frameWidth, 0});
    return;
  }
  if (cursor < frameWidth) out.push_back({frameWidth - cursor, 0});
}

// A merge changes no other segment's gap and keeps the order of the rest,
// so the smallest gaps can be taken in one sorted pass.
bool CScanRegionLineTable::Merge(Merging merging) {
  std::vector<Linked> lists;
  lists.reserve(entries_.size());
  for (Entry& entry : entries_) lists.emplace_back(entry.segments);
  std::vector<Key> keys;
  // Rows over their own limit first, entry by entry.
  for (int e = 0; e < int(entries_.size()); ++e) {
    Linked& list = lists[size_t(e)];
    if (list.count <= kMaxRowSegments) continue;
    if (merging == Merging::kRefused) return false;
    keys.clear();
    for (int k = 1; k < list.count; ++k)
      if (Mergeable((*list.segments)[size_t(k)])) keys.push_back({(*list.segments)[size_t(k)].gap, e, k});
    // Each merge removes one segment: a row of 130 needs 30. If its entry repeats 4 times, the
    // total drops by 120.
    const size_t needed = size_t(list.count - kMaxRowSegments);
    if (keys.size() < needed) return false;
    std::partial_sort(keys.begin(), keys.begin() + long(needed), keys.end());
    for (size_t i = 0; i < needed; ++i) list.MergeInto(std::get<2>(keys[i]));
    total_ -= int(needed) * entries_[size_t(e)].repeat;
  }
  if (total_ > kMaxSegments) {
    if (merging == Merging::kRefused) return false;
    // Then the whole table, smallest gap first over all entries.
    keys.clear();
    for (int e = 0; e < int(entries_.size()); ++e) {
      const Linked& list = lists[size_t(e)];
      // Follows the links instead of counting up, because the first pass may have left dead
      // segments. Starting after segment 0 keeps the first one out of the keys.
      for (int k = list.next.empty() ? -1 : list.next[0]; k >= 0; k = list.next[size_t(k)])
        if (Mergeable((*list.segments)[size_t(k)])) keys.push_back({(*list.segments)[size_t(k)].gap, e, k});
    }
    std::sort(keys.begin(), keys.end());
    size_t i = 0;
    // One merge lowers the total by the entry's repeat count, so it can end below the limit: 8195
    // with a repeat of 5 becomes 8190.
    while (total_ > kMaxSegments) {
      // Nothing is left to merge, yet the table is too large. For instance, 5000 rows with a gap,
      // a run and a closing gap keep 2 segments each, 10000 in all.
      if (i == keys.size()) return false;
      const auto [gap, e, k] = keys[i++];
      lists[size_t(e)].MergeInto(k);
      total_ -= entries_[size_t(e)].repeat;
    }
  }
  for (Linked& list : lists) list.Compact();
  return true;
}

bool CScanRegionLineTable::Build(int frameWidth, Merging merging) {
  Reset();
  if (IsEmpty()) {
    built_ = true;
    return true;
  }
  try {
    rowEntry_.resize(size_t(Height()));
    std::vector<Segment> segments;
    for (int row = 0; row < Height(); ++row) {
      // Only the row directly above is compared, so equal rows further apart get separate entries.
      if (row > 0 && RowsEqual(row, row - 1)) {
        ++entries_.back().repeat;
        rowEntry_[size_t(row)] = int(entries_.size()) - 1;
        total_ += int(entries_.back().segments.size());
        continue;
      }
      Segments(row, frameWidth, segments);
      entries_.push_back({segments, 1});
      rowEntry_[size_t(row)] = int(entries_.size()) - 1;
      total_ += int(segments.size());
    }
    // Merge may stop halfway with the total already changed, so the table is cleared rather than
    // left partly merged.
    if (!Merge(merging)) {
      Reset();
      return false;
    }
  } catch (const std::bad_alloc&) {
    Reset();
    return false;
  }
  built_ = true;
  return true;
}

bool CScanRegionLineTable::GetRowSegments(int row, const Segment** segments, int* count, int* repeat) const {
  // A table built from an empty mask has no rows, so each row gives false here. The pointer handed
  // out refers to the table's own storage and is invalid after the next Build.
  if (!built_ || row < 0 || row >= int(rowEntry_.size()) || !segments || !count || !repeat) return false;
  const Entry& entry = entries_[size_t(rowEntry_[size_t(row)])];
  *segments = entry.segments.data();
  *count = int(entry.segments.size());
  *repeat = entry.repeat;
  return true;
}
