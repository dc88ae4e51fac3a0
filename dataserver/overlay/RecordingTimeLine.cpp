/*
 * Keeps a recording's time stamps and its time-sorted events, and converts both to and from
 * storage blocks. Stamps are held as absolute values; relative times are worked out on request by
 * subtracting the first stamp. Methods call one another while holding the lock, for example
 * DeserializeEvents calling AddEvent, so the lock has to be re-entrant. The serializers write what
 * the deserializers check and read back, which ties their layouts together.
 */
#include "dataserver/overlay/RecordingTimeLine.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/base/Cp1252.h"

namespace {
// Copies the bytes because event records follow texts of any length and so may start at unaligned
// addresses.
int32_t Get32(const BYTE* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
// Advances the cursor by the size of T, so callers name int32_t explicitly where the stored field
// must be four bytes.
template <class T>
void Put(BYTE*& p, T v) {
  std::memcpy(p, &v, sizeof v);
  p += sizeof v;
}
}  // namespace

// Owner and depth are changed only while the lock is held, which makes the lock itself their
// protection. The members are mutable so that const readers can take it too.
CRecordingTimeLine::Hold::Hold(const CRecordingTimeLine& line) : m_line(line) {
  m_line.m_lock.lock();
  m_line.m_owner = std::this_thread::get_id();
  ++m_line.m_depth;
}

CRecordingTimeLine::Hold::~Hold() {
  // Inner holds of the same thread leave the owner in place; only the outermost one clears it,
  // before the lock is released.
  if (--m_line.m_depth == 0) m_line.m_owner = std::thread::id();
  m_line.m_lock.unlock();
}

void CRecordingTimeLine::Clear() {
  Hold hold(*this);
  ClearEvents();
  ClearTimeStamps();
}

void CRecordingTimeLine::ClearEvents() {
  Hold hold(*this);
  m_events.clear();
}

// Ends the life of any array that AllocateTimeStamps handed out.
void CRecordingTimeLine::ClearTimeStamps() {
  Hold hold(*this);
  m_stamps.clear();
  m_stamps.shrink_to_fit();
}

double* CRecordingTimeLine::AllocateTimeStamps(int count) {
  Hold hold(*this);
  // An unchanged count keeps the same storage, so a pointer handed out earlier stays usable; any
  // other count releases the old array before the new one is made.
  if (count > 0 && static_cast<size_t>(count) == m_stamps.size()) {
    std::fill(m_stamps.begin(), m_stamps.end(), 0.0);
    return m_stamps.data();
  }
  ClearTimeStamps();
  if (count <= 0) return nullptr;
  try {
    m_stamps.assign(static_cast<size_t>(count), 0.0);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return m_stamps.data();
}

int CRecordingTimeLine::GetStampCount() const {
  Hold hold(*this);
  return static_cast<int>(m_stamps.size());
}

void CRecordingTimeLine::KeepTimeStamps(int count) {
  Hold hold(*this);
  // Only ever shortens: a negative count, or one at or above the present size, changes nothing.
  // Shortening does not move the array.
  if (count >= 0 && static_cast<size_t>(count) < m_stamps.size()) m_stamps.resize(static_cast<size_t>(count));
}

int CRecordingTimeLine::SetStamps(int first, int count, const double* values) {
  if (first < 0 || count <= 0 || !values) return 0;
  Hold hold(*this);
  int written = 0;
  // Never grows the list. With 10 stamps, first 8 and count 5, indices 8 and 9 are written and 2
  // is returned.
  for (size_t i = static_cast<size_t>(first); written < count && i < m_stamps.size(); ++i) m_stamps[i] = values[written++];
  return written;
}

int CRecordingTimeLine::AddEvent(double time, int kind, const char* description) {
  Hold hold(*this);
  // Finds the first event later than the new one, which keeps the list sorted and puts equals in
  // order of arrival: adding time 2 to 1, 2, 2, 3 gives index 3. Indices of later events move up
  // by one.
  auto at = std::upper_bound(m_events.begin(), m_events.end(), time,
                             [](double t, const Event& e) { return t < e.time; });
  try {
    at = m_events.insert(at, Event{time, kind, description ? description : ""});
  } catch (const std::bad_alloc&) {
    return -1;
  }
  return static_cast<int>(at - m_events.begin());
}

BOOL CRecordingTimeLine::RemoveEvent(int index) {
  Hold hold(*this);
  if (index < 0 || static_cast<size_t>(index) >= m_events.size()) return FALSE;
  m_events.erase(m_events.begin() + index);
  return TRUE;
}

// FALSE for a bad index even when asked for kEventNone, whereas GetEventKind answers kEventNone
// there.
BOOL CRecordingTimeLine::IsEventKind(int index, int kind) const {
  Hold hold(*this);
  return index >= 0 && static_cast<size_t>(index) < m_events.size() && m_events[static_cast<size_t>(index)].kind == kind;
}

int CRecordingTimeLine::GetEventKind(int index) const {
  Hold hold(*this);
  return index >= 0 && static_cast<size_t>(index) < m_events.size() ? m_events[static_cast<size_t>(index)].kind : kEventNone;
}

double CRecordingTimeLine::GetEventTime(int index) const {
  Hold hold(*this);
  if (index < 0 || static_cast<size_t>(index) >= m_events.size()) return 0.0;
  const double t = m_events[static_cast<size_t>(index)].time;
  // With a first stamp of 100.0 an event at 103.5 yields 3.5; without stamps it yields 103.5
  // unchanged.
  return m_stamps.empty() ? t : t - m_stamps[0];
}

double CRecordingTimeLine::GetEventTimeRaw(int index) const {
  Hold hold(*this);
  if (index < 0 || static_cast<size_t>(index) >= m_events.size()) return 0.0;
  return m_events[static_cast<size_t>(index)].time;
}

int CRecordingTimeLine::GetEventDescription(CSafeString& out, int index) const {
  Hold hold(*this);
  out.Empty();
  // A bad index gives an empty text and still returns 1, so the result does not tell whether the
  // event exists.
  if (index < 0 || static_cast<size_t>(index) >= m_events.size()) return 1;
  return out.Assign(m_events[static_cast<size_t>(index)].description.c_str());
}

int CRecordingTimeLine::GetEventCount() const {
  Hold hold(*this);
  return static_cast<int>(m_events.size());
}

BOOL CRecordingTimeLine::GetTimeStamp(int index, double* out) const {
  Hold hold(*this);
  // An index that passes also proves that stamp 0, subtracted below, exists.
  if (!out || index < 0 || static_cast<size_t>(index) >= m_stamps.size()) return FALSE;
  *out = m_stamps[static_cast<size_t>(index)] - m_stamps[0];
  return TRUE;
}

BOOL CRecordingTimeLine::GetTimeStampRaw(int index, double* out) const {
  Hold hold(*this);
  if (!out || index < 0 || static_cast<size_t>(index) >= m_stamps.size()) return FALSE;
  *out = m_stamps[static_cast<size_t>(index)];
  return TRUE;
}

double* CRecordingTimeLine::GetRelativeTimeStamps(int count) const {
  Hold hold(*this);
  // Asking for more stamps than there are gives null, not a shorter array.
  if (m_stamps.empty() || count <= 0 || static_cast<size_t>(count) > m_stamps.size()) return nullptr;
  auto* copy = new (std::nothrow) double[static_cast<size_t>(count)];
  if (!copy) return nullptr;
  for (size_t i = 0; i < static_cast<size_t>(count); ++i) copy[i] = m_stamps[i] - m_stamps[0];
  return copy;
}

BOOL CRecordingTimeLine::GetDuration(double* out) const {
  Hold hold(*this);
  double largest = 0.0;
  // Looks at every stamp instead of the last one, because the tail may still hold zeros: 10, 12,
  // 15, 0 gives 5.
  for (double s : m_stamps) largest = std::max(largest, s - m_stamps[0]);
  if (out) *out = largest;
  return m_stamps.empty() ? FALSE : TRUE;
}

BOOL CRecordingTimeLine::HasValidStamps() const {
  Hold hold(*this);
  // Stamps fresh from AllocateTimeStamps are all zero and fail here, since the last is not after
  // the first.
  if (m_stamps.size() < 2 || !(m_stamps.back() > m_stamps.front())) return FALSE;
  return std::is_sorted(m_stamps.begin(), m_stamps.end()) ? TRUE : FALSE;
}

int CRecordingTimeLine::FindTimeIndex(double t) const {
  Hold hold(*this);
  const int n = static_cast<int>(m_stamps.size());
  // No stamps, or none but zeros, means there is no time axis to search, and the answer is 0.
  if (n == 0 || std::all_of(m_stamps.begin(), m_stamps.end(), [](double s) { return s == 0.0; })) return 0;
  for (int a = 0; a < n; ++a) {
    // Returns the stamp before the first one later than t, with 1e-11 of slack for rounding. For
    // 10, 11, 12 and t = 1.5 the search stops at index 2 and returns 1; a t before the start gives
    // 0.
    if (!(m_stamps[a] - m_stamps[0] < t + 1e-11)) return a == 0 ? 0 : a - 1;
    // A falling stamp ends the usable part, such as zeros not yet overwritten: in 10, 11, 12, 0 a
    // t of 9 gives index 2.
    if (a != n - 1 && m_stamps[a] - 1e-10 > m_stamps[a + 1]) return a;
  }
  return n - 1;
}

BOOL CRecordingTimeLine::CopyFrom(const CRecordingTimeLine& other, int first, int last, int step) {
  if (&other == this) return TRUE;
  std::vector<Event> events;
  std::vector<double> stamps;
  {
    // The source's lock is released before this object's is taken below, so two time lines copying
    // from each other do not wait on each other here.
    Hold source(other);
    try {
      events = other.m_events;
      const int count = static_cast<int>(other.m_stamps.size());
      if (count > 0) {
        if (step < 1) step = 1;
        if (last < 0) last = count - 1;
        // The range is checked only when the source has stamps. First 2, last 9, step 3 takes 2, 5
        // and 8; the events are copied whole whatever the range.
        if (first < 0 || first >= count || last >= count) return FALSE;
        for (int i = first; i <= last; i += step) stamps.push_back(other.m_stamps[static_cast<size_t>(i)]);
      }
    } catch (const std::bad_alloc&) {
      return FALSE;
    }
  }
  Hold hold(*this);
  // Nothing here changes until both copies are complete, so a failure keeps the old contents. The
  // old lists are freed after the lock is released.
  m_events.swap(events);
  m_stamps.swap(stamps);
  return TRUE;
}

int CRecordingTimeLine::MakeTimeStampsMonotonic() {
  Hold hold(*this);
  const size_t n = m_stamps.size();
  if (n < 2) return 1;
  // Starting just below zero lets the second stamp lie up to 1e-10 before the first without
  // counting as a fall.
  double previous = -1e-10;
  size_t accepted = 0;
  for (size_t i = 1; i < n; ++i) {
    const double relative = m_stamps[i] - m_stamps[0];
    if (relative < previous) {
      // The first fall discards the whole rest, even stamps that rise again later: 10, 11, 12, 0,
      // 13 becomes 10, 11, 12, 12, 12.
      for (size_t j = i; j < n; ++j) m_stamps[j] = m_stamps[accepted];
      break;
    }
    previous = relative;
    accepted = i;
  }
  return 1;
}

// ---- blocks ----

int CRecordingTimeLine::SerializeTimeStamps(void** block, unsigned* size) const {
  Hold hold(*this);
  if (block) *block = nullptr;
  if (size) *size = 0;
  if (!block || m_stamps.empty()) return 1;
  // Four bytes of total size, four of count, then eight per stamp: three stamps make 32 bytes. The
  // result is 1 on every path, so a null block is what shows that nothing was written.
  const size_t total = 8 * m_stamps.size() + 8;
  auto* out = static_cast<BYTE*>(std::malloc(total));
  if (!out) return 1;
  BYTE* at = out;
  Put<int32_t>(at, static_cast<int32_t>(total));
  Put<int32_t>(at, static_cast<int32_t>(m_stamps.size()));
  for (double s : m_stamps) Put(at, s);
  *block = out;
  if (size) *size = static_cast<unsigned>(total);
  return 1;
}

int CRecordingTimeLine::DeserializeTimeStamps(const void* data, size_t length, int step) {
  Hold hold(*this);
  // Cleared before any check, so a refused block leaves no stamps behind.
  ClearTimeStamps();
  if (!data) return 1;
  const auto* block = static_cast<const BYTE*>(data);
  if (length < 8) return 0;
  const uint32_t total = static_cast<uint32_t>(Get32(block));
  const int32_t n = Get32(block + 4);
  // The product is formed in 64 bits so that a large count cannot wrap and pass. A total larger
  // than the stamps need is accepted.
  if (n < 0 || total > length || static_cast<uint64_t>(total) < 8ull * static_cast<uint64_t>(n) + 8) return 0;
  // Steps below 1 become 1, as the loop would not advance with 0. Step 4 over ten stamps keeps 0,
  // 4 and 8.
  if (step < 0) step = 1;
  if (step == 0) step = 1;
  try {
    m_stamps.reserve(static_cast<size_t>((n + step - 1) / step));
    for (int32_t i = 0; i < n; i += step) {
      double v;
      std::memcpy(&v, block + 8 + 8 * static_cast<size_t>(i), 8);
      m_stamps.push_back(v);
    }
  } catch (const std::bad_alloc&) {
    ClearTimeStamps();
    return 0;
  }
  return 1;
}

int CRecordingTimeLine::SerializeEvents(void** block, unsigned* size) const {
  Hold hold(*this);
  if (block) *block = nullptr;
  if (size) *size = 0;
  if (!block) return 0;
  if (m_events.empty()) return 1;
  // The texts are converted first because their code page 1252 length can differ from the UTF-8
  // one, and the total must be known before the block is allocated.
  std::vector<std::string> texts;
  size_t total = 8;
  try {
    for (const Event& e : m_events) {
      texts.push_back(yrel::platform::Utf8ToCp1252(e.description));
      // 20 bytes are record length, time, kind and text length (4 + 8 + 4 + 4); the extra one is
      // the closing zero. "AB" makes a 23-byte record.
      total += 20 + texts.back().size() + 1;
    }
  } catch (const std::bad_alloc&) {
    return 0;
  }
  auto* out = static_cast<BYTE*>(std::malloc(total));
  if (!out) return 0;
  BYTE* at = out;
  Put<int32_t>(at, static_cast<int32_t>(total));
  Put<int32_t>(at, static_cast<int32_t>(m_events.size()));
  for (size_t i = 0; i < m_events.size(); ++i) {
    const Event& e = m_events[i];
    const size_t len = texts[i].size() + 1;
    Put<int32_t>(at, static_cast<int32_t>(20 + len));
    Put(at, e.time);
    // The trigger kind is kept, so that it reads back as itself.
    Put<int32_t>(at, e.kind >= kEventNone && e.kind <= kEventTrigger ? e.kind : -1);
    Put<int32_t>(at, static_cast<int32_t>(len));
    std::memcpy(at, texts[i].c_str(), len);
    at += len;
  }
  *block = out;
  if (size) *size = static_cast<unsigned>(total);
  return 1;
}

int CRecordingTimeLine::DeserializeEvents(const void* data, size_t length) {
  Hold hold(*this);
  ClearEvents();
  if (!data) return 1;
  const auto* block = static_cast<const BYTE*>(data);
  if (length < 8) return 0;
  const uint32_t total = static_cast<uint32_t>(Get32(block));
  const int32_t count = Get32(block + 4);
  // A total of at least 8 starts the loop with at <= total, which each accepted record preserves,
  // so total - at cannot wrap.
  if (total > length || total < 8 || count < 0) return 0;
  size_t at = 8;
  // A bad record ends the reading with 0, and the events taken before it stay in the list.
  for (int32_t i = 0; i < count; ++i) {
    if (total - at < 20) return 0;
    const int32_t recordLength = Get32(block + at);
    double time;
    std::memcpy(&time, block + at + 4, 8);
    const int32_t kind = Get32(block + at + 12);
    const int32_t textLength = Get32(block + at + 16);
    // A record is taken only when its length is 20 + L and it lies within the total.
    if (textLength < 1 || recordLength != int64_t{20} + textLength || static_cast<uint32_t>(recordLength) > total - at)
      return 0;
    const char* text = reinterpret_cast<const char*>(block + at + 20);
    // Stops at the first zero or at the end of the field, so a text without a terminator does not
    // run into the next record.
    const std::string description(text, strnlen(text, static_cast<size_t>(textLength)));
    // Kinds outside 1 to 5, including the -1 written for unknown ones, come back as kEventNone.
    const int keptKind = kind >= kEventMarker && kind <= kEventTrigger ? kind : kEventNone;
    // Goes through AddEvent so that the list ends up sorted even when the block is not.
    if (AddEvent(time, keptKind, yrel::platform::Cp1252ToUtf8(description).c_str()) < 0) return 0;
    at += static_cast<size_t>(recordLength);
  }
  return 1;
}
