/*
 * Fills, shares, copies and searches the values of one diagram curve. m_source and m_values
 * together select the kind of series: the source is asked first, then the buffer, and with neither
 * set a value comes from start and step. Filling a series lets the old buffer go through FreeData,
 * unless a double buffer is refilled in place, and ends in SetWindow so that the window matches
 * the new count. FreeData leaves m_source, the data type and the count alone, so its callers must
 * set them.
 */
#include "dataserver/topography/DiagramSeries.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/MessageReporter.h"

namespace {

// A stored block held by several series, freed the way it was allocated.
struct SharedBlock {
  void* block = nullptr;
  bool array = false;  // new[]'s
  ~SharedBlock() {
    if (array)
      delete[] static_cast<double*>(block);
    else
      ::operator delete(block);
  }
};

template <class T>
double Stored(const void* values, int index) {
  return static_cast<double>(static_cast<const T*>(values)[index]);
}

}  // namespace

void CDiagramSeries::FreeData() {
  // m_shared is tested first because m_ownsData is TRUE for a shared buffer as well: freeing
  // m_values directly would take it from the other holders. Without a share, m_arrayBlock picks
  // the form of delete that matches the allocation.
  if (m_shared)
    m_shared.reset();
  else if (m_ownsData && m_arrayBlock)
    delete[] static_cast<double*>(m_values);
  else if (m_ownsData)
    ::operator delete(m_values);
  m_values = nullptr;
  m_ownsData = FALSE;
  m_arrayBlock = false;
  m_capacity = 0;
}

BOOL CDiagramSeries::SetComputed(double start, double step, int count) {
  // With the buffer and the source both gone, IsComputed holds. Start 10 and step 0.5 then give 12
  // at index 4.
  FreeData();
  m_source = nullptr;
  m_start = start, m_step = step;
  SetWindow(count);
  return TRUE;
}

template <class T>
BOOL CDiagramSeries::Store(const T* values, int count, int type, BOOL silent) {
  // The old buffer goes before the copy is made, so values must not point into it.
  FreeData();
  m_source = nullptr;
  const size_t n = count > 0 ? static_cast<size_t>(count) : 0;
  // An empty series still gets a block of one byte: with a null m_values IsComputed would hold and
  // the series would no longer count as stored.
  void* block = ::operator new(n ? n * sizeof(T) : 1, std::nothrow);
  if (!block) {
    SetWindow(0);
    ReportMessage(SilentIf(kMsgLowOnMemory, silent));
    return FALSE;
  }
  if (n && values) std::memcpy(block, values, n * sizeof(T));
  m_values = block;
  m_ownsData = TRUE;
  m_dataType = type;
  m_capacity = static_cast<int>(n);
  SetWindow(static_cast<int>(n));
  return TRUE;
}

BOOL CDiagramSeries::SetByteValues(const BYTE* values, int count, BOOL silent) {
  return Store(values, count, kBytes, silent);
}

BOOL CDiagramSeries::SetIntValues(const int* values, int count, BOOL silent) {
  return Store(values, count, kIntegers, silent);
}

BOOL CDiagramSeries::SetDoubleValues(const double* values, int count, BOOL silent) {
  const int n = count > 0 ? count : 0;
  // A shared buffer is not refilled in place, since the other holders would see their values
  // change. The 100 spare places let a curve grow without a new allocation: 250 values give room
  // for 350.
  if (!(m_ownsData && !m_shared && m_dataType == kDoubles && m_values && m_capacity >= n)) {
    FreeData();
    void* block = ::operator new((static_cast<size_t>(n) + 100) * sizeof(double), std::nothrow);
    if (!block) {
      m_source = nullptr;
      SetWindow(0);
      ReportMessage(SilentIf(kMsgLowOnMemory, silent));
      return FALSE;
    }
    m_values = block;
    m_ownsData = TRUE;
    m_capacity = n + 100;
  }
  // memmove allows values to overlap the buffer that is kept for reuse.
  if (n && values) std::memmove(m_values, values, static_cast<size_t>(n) * sizeof(double));
  m_source = nullptr;
  m_dataType = kDoubles;
  SetWindow(n);
  return TRUE;
}

void CDiagramSeries::SetDoubleValues(std::unique_ptr<double[]>&& values, int count) {
  FreeData();
  const int n = values && count > 0 ? count : 0;
  // From here this series must free the block, and m_arrayBlock records that it needs delete[].
  // Null values leave m_values null, so the result is an empty computed series.
  m_values = values.release();
  m_ownsData = m_values ? TRUE : FALSE;
  m_arrayBlock = m_values != nullptr;
  m_capacity = n;
  m_source = nullptr;
  m_dataType = kDoubles;
  SetWindow(n);
}

BOOL CDiagramSeries::ShareDoubleValues(CDiagramSeries& other) {
  if (&other == this) return TRUE;
  if (other.m_source || !other.m_values || !other.m_ownsData || other.m_dataType != kDoubles) return FALSE;
  if (!other.m_shared) {
    // The holder is made first: a failure leaves the block with the other.
    std::shared_ptr<SharedBlock> holder;
    try {
      holder = std::make_shared<SharedBlock>();
    } catch (const std::bad_alloc&) {
      return FALSE;
    }
    holder->block = other.m_values, holder->array = other.m_arrayBlock;
    // The aliasing constructor makes get() return the values while the count belongs to the
    // holder, whose destructor frees the block. The holder keeps its own array flag because
    // FreeData does not look at m_arrayBlock for a shared buffer.
    other.m_shared = std::shared_ptr<void>(holder, other.m_values);
  }
  std::shared_ptr<void> held = other.m_shared;
  FreeData();
  m_shared = std::move(held);
  m_values = m_shared.get();
  m_ownsData = TRUE;
  m_arrayBlock = other.m_arrayBlock;
  m_capacity = other.m_capacity;
  m_source = nullptr;
  m_dataType = kDoubles;
  SetWindow(other.m_count);
  return TRUE;
}

BOOL CDiagramSeries::SetDataSource(CDiagramDataSource* source, int count) {
  FreeData();
  m_source = source;
  m_dataType = kDoubles;
  SetWindow(count);
  return TRUE;
}

void CDiagramSeries::SetStyle(int symbol, COLORREF colour, COLORREF fillColour, int penWidth, int penStyle,
                              BOOL lineShown) {
  m_symbol = symbol, m_colour = colour, m_fillColour = fillColour;
  m_penWidth = penWidth, m_penStyle = penStyle, m_lineShown = lineShown ? TRUE : FALSE;
}

void CDiagramSeries::SetSimpleStyle(COLORREF colour, int penWidth, int penStyle) {
  SetStyle(kNoSymbol, colour, 0, penWidth, penStyle, TRUE);
}

void CDiagramSeries::SetPlusStyle(COLORREF colour, int penWidth, BOOL lineShown) {
  SetStyle(kPlus, colour, 0, penWidth, PS_SOLID, lineShown);
}

void CDiagramSeries::SetBarStyle(COLORREF colour, COLORREF fillColour, int penWidth, BOOL lineShown) {
  SetStyle(kBar, colour, fillColour, penWidth, PS_SOLID, lineShown);
}

double CDiagramSeries::GetValue(int index) const {
  if (m_source) return m_source->GetValue(index);
  if (!m_values) return m_start + m_step * index;
  switch (m_dataType) {
    case kBytes: return Stored<BYTE>(m_values, index);
    case kIntegers: return Stored<int>(m_values, index);
    default: return Stored<double>(m_values, index);
  }
}

double CDiagramSeries::GetMinimum() const {
  if (m_source) return m_source->GetMinimum();
  // A computed series is linear, so its extremes lie at the ends of the window; taking the smaller
  // end also covers a negative step. A stored window of fewer than two values gives 0.
  if (IsComputed()) return std::min(GetValue(m_first), GetValue(m_last));
  if (m_last - m_first < 1) return 0;
  double low = GetValue(m_first);
  for (int i = m_first + 1; i <= m_last; ++i) low = std::min(low, GetValue(i));
  return low;
}

double CDiagramSeries::GetMaximum() const {
  if (m_source) return m_source->GetMaximum();
  if (IsComputed()) return std::max(GetValue(m_first), GetValue(m_last));
  if (m_last - m_first < 1) return 0;
  double high = GetValue(m_first);
  for (int i = m_first + 1; i <= m_last; ++i) high = std::max(high, GetValue(i));
  return high;
}

int CDiagramSeries::FindNearestIndex(double x) const {
  if (m_source) return 0;
  if (IsComputed()) {
    if (std::fabs(m_step) < 1e-10) return m_first;
    // Adding 0.5 before floor rounds to the nearest index: start 0, step 0.5 and x 1.3 give 3.1,
    // so index 3 with value 1.5. The limits are applied to the double, before the cast, so a
    // distant x cannot overflow the int.
    const double at = std::floor((x - m_start) / m_step + 0.5);
    return at < m_first ? m_first : at > m_last ? m_last : static_cast<int>(at);
  }
  int nearest = m_first;
  double distance = 0;
  for (int i = m_first; i <= m_last; ++i) {
    const double d = std::fabs(GetValue(i) - x);
    // Stored values need not be sorted, hence the full scan. The comparison is strict, so the
    // lower index wins a tie.
    if (i == m_first || d < distance) nearest = i, distance = d;
  }
  return nearest;
}

int CDiagramSeries::FindIndexAtOrAbove(double x) const {
  if (m_source) return 0;
  if (IsComputed()) {
    if (std::fabs(m_step) < 1e-10) return m_first;
    const double at = std::trunc((x - m_start) / m_step);
    return at < m_first ? m_first : at > m_last ? m_last : static_cast<int>(at);
  }
  for (int i = m_first; i <= m_last; ++i)
    if (GetValue(i) >= x) return i;
  // A match at index 0 gives the same answer, so a caller that must tell the two apart has to
  // compare the value itself.
  return 0;
}

int CDiagramSeries::GetScaledPenWidth() const {
  // A negative line scale, the default, means that the pen width is used as it is.
  if (m_lineScale >= 0) return ScaledSize(m_lineScale, m_penWidth);
  return m_penWidth;
}

BOOL CDiagramSeries::AddBand(CDiagramBand* band, BOOL silent) {
  if (!band) return FALSE;
  try {
    // If growing the list throws, no unique_ptr has taken the band yet and it still belongs to the
    // caller.
    m_bands.emplace_back(band);
  } catch (const std::bad_alloc&) {
    ReportMessage(SilentIf(kMsgLowOnMemory, silent));
    return FALSE;
  }
  return TRUE;
}

void CDiagramSeries::MoveBandsTo(std::vector<std::unique_ptr<CDiagramBand>>& spare) {
  try {
    // Reserving first means that no push_back below can throw halfway and leave the bands split
    // between the two lists.
    spare.reserve(spare.size() + m_bands.size());
  } catch (const std::bad_alloc&) {
    m_bands.clear();
    return;
  }
  for (auto& band : m_bands) spare.push_back(std::move(band));
  m_bands.clear();
}

BOOL CDiagramSeries::CopyFrom(const CDiagramSeries* other) {
  if (!other) return FALSE;
  if (other == this) return TRUE;
  // The new block is filled before FreeData runs, so a failed allocation or an unknown data type
  // leaves this series as it was. For doubles the spare places are added again: a count of 50 gets
  // room for 150.
  void* block = nullptr;
  int capacity = 0;
  if (!other->m_source && other->m_values) {
    size_t bytes = 0;
    const size_t n = other->m_count > 0 ? static_cast<size_t>(other->m_count) : 0;
    switch (other->m_dataType) {
      case kBytes: bytes = n; break;
      case kIntegers: bytes = n * sizeof(int); break;
      case kDoubles: bytes = (n + 100) * sizeof(double), capacity = static_cast<int>(n) + 100; break;
      default: return FALSE;
    }
    block = ::operator new(bytes ? bytes : 1, std::nothrow);
    if (!block) return FALSE;
    const size_t used = other->m_dataType == kDoubles ? n * sizeof(double) : bytes;
    if (used) std::memcpy(block, other->m_values, used);
    if (other->m_dataType != kDoubles) capacity = static_cast<int>(n);
  }
  // FreeData also clears m_shared and m_arrayBlock, which suits the fresh block from operator new
  // even when the other's buffer is shared or came from new[].
  FreeData();
  m_source = other->m_source;
  m_values = block;
  m_ownsData = block ? TRUE : FALSE;
  m_visible = other->m_visible;
  m_symbol = other->m_symbol, m_dataType = other->m_dataType;
  m_penStyle = other->m_penStyle, m_penWidth = other->m_penWidth;
  m_colour = other->m_colour, m_fillColour = other->m_fillColour;
  m_lineShown = other->m_lineShown, m_smooth = other->m_smooth;
  m_count = other->m_count;
  m_capacity = block ? capacity : other->m_capacity;
  m_first = other->m_first, m_last = other->m_last;
  m_start = other->m_start, m_step = other->m_step;
  m_lineScale = other->m_lineScale;
  return TRUE;
}
