// The stored record of an element: the common header in its current and
// old forms, and the knots that most kinds store after it.
#include <cmath>
#include <cstring>
#include <new>

#include "dataserver/overlay/OverlayBytes.h"
#include "dataserver/overlay/OverlayElement.h"
#include "dataserver/overlay/OverlayRecord.h"

using namespace overlay_bytes;
using namespace overlay_record;

int COverlayElement::GetRecordSize() const { return kHeaderSize; }

// Writes the common header alone. The first eight bytes stay zero here; SerializeWithKnots puts
// the tag and the record size there afterwards.
BOOL COverlayElement::Serialize(BYTE* r, int size) const {
  if (!r || size < kHeaderSize) return FALSE;
  std::memset(r, 0, kHeaderSize);
  PutInt(r + 8, m_lineWidth);
  PutInt(r + 12, m_measureFlags);
  PutDouble(r + 16, m_labelPosition.x);
  PutDouble(r + 24, m_labelPosition.y);
  PutInt(r + 32, static_cast<int32_t>(m_colour));
  PutInt(r + 36, m_complete ? 1 : 0);
  PutInt(r + 40, m_knotHandleHalfSize);
  PutInt(r + 44, m_hitTolerance);
  WriteFont(m_textFont, r + kRecordFontOffset);
  // This flag and the next are stored inverted, so a zero field reads back as enabled and
  // editable.
  PutInt(r + 164, m_enabled ? 0 : 1);
  PutInt(r + 168, m_editable ? 0 : 1);
  PutInt(r + 172, m_number);
  PutInt(r + 176, m_rangeFirst);
  // The end of the range is stored one higher, so 41 is written as 42 and ReadHeader takes the one
  // off again. The largest int is written as it is, since adding one would overflow.
  PutInt(r + 180, m_rangeLast == 0x7FFFFFFF ? m_rangeLast : m_rangeLast + 1);
  return TRUE;
}

namespace {
// Height follows the vertical scale and width the horizontal one. The sign is kept: a height of
// -12 at a scale of 1.5 becomes -18.
void ScaleFont(LOGFONTA& font, double sx, double sy) {
  font.lfHeight = TruncToLong(font.lfHeight * sy);
  font.lfWidth = TruncToLong(font.lfWidth * sx);
}
}  // namespace

// Reads the current header form. The size and the font are checked before any stored field is
// taken over, so a refused header changes nothing but m_readFault.
BOOL COverlayElement::ReadHeader(const BYTE* r, int size, double sx, double sy) {
  m_readFault = nullptr;
  if (!r || size < kHeaderSize) return Fault("the record is shorter than its header"), FALSE;
  LOGFONTA font = m_textFont;
  if (!ReadFont(r + kRecordFontOffset, &font)) return Fault("the record's font has no face name"), FALSE;
  ScaleFont(font, sx, sy);
  m_textFont = font;
  m_lineWidth = GetInt(r + 8);
  m_measureFlags = GetInt(r + 12);
  m_labelPosition = OverlayPoint{GetDouble(r + 16) * sx, GetDouble(r + 24) * sy};
  m_colour = static_cast<COLORREF>(GetInt(r + 32));
  m_complete = GetInt(r + 36) != 0;
  m_knotHandleHalfSize = GetInt(r + 40);
  m_hitTolerance = GetInt(r + 44);
  m_enabled = GetInt(r + 164) == 0;
  m_editable = GetInt(r + 168) == 0;
  // A stored number of zero or less leaves the element's present number in place.
  const int number = GetInt(r + 172);
  if (number > 0) SetNumber(number);
  m_rangeFirst = GetInt(r + 176);
  // Subtracting in 64 bits keeps the smallest int from overflowing. A stored 42 gives 41, while 0
  // or a negative value gives 9998.
  const long long last = static_cast<long long>(GetInt(r + 180)) - 1;
  m_rangeLast = last < 0 ? 9998 : static_cast<int>(last);
  return TRUE;
}

// Reads the old header form, whose label position is two 32-bit integers, not doubles, so the
// fields after it sit at lower offsets. The four extra bytes asked for are the knot count that
// follows this header.
BOOL COverlayElement::Deserialize(const BYTE* r, int size, double sx, double sy) {
  m_readFault = nullptr;
  if (!r || size < kOldHeaderSize + 4) return Fault("the record is shorter than its header"), FALSE;
  LOGFONTA font = m_textFont;
  if (!ReadFont(r + kOldRecordFontOffset, &font)) return Fault("the record's font has no face name"), FALSE;
  ScaleFont(font, sx, sy);
  m_textFont = font;
  m_lineWidth = GetInt(r + 8);
  m_measureFlags = GetInt(r + 12);
  m_labelPosition = OverlayPoint{GetInt(r + 16) * sx, GetInt(r + 20) * sy};
  m_colour = static_cast<COLORREF>(GetInt(r + 24));
  m_complete = GetInt(r + 28) != 0;
  m_knotHandleHalfSize = GetInt(r + 32);
  m_hitTolerance = GetInt(r + 36);
  // Old records come back hidden; what they do not hold keeps its default.
  m_enabled = FALSE;
  return TRUE;
}

BOOL COverlayElement::SerializeWithKnots(BYTE* r, int size, int tag, const OverlayPoint* knots, int count) const {
  const int need = kKnotsOffset + 16 * (count > 0 ? count : 0);
  // The qualified call matters: an override such as the ellipse's Serialize calls this method, and
  // a virtual call from here would come straight back.
  if (size < need || !COverlayElement::Serialize(r, size)) return FALSE;
  const int whole = GetRecordSize() < size ? GetRecordSize() : size;
  // Clears the rest of the record, up to the buffer's end if that comes first. It has to run
  // before the count and knots are written.
  if (whole > kHeaderSize) std::memset(r + kHeaderSize, 0, static_cast<size_t>(whole - kHeaderSize));
  PutInt(r + 0, tag);
  PutInt(r + 4, GetRecordSize());
  PutInt(r + 204, count);
  for (int i = 0; i < count; ++i) {
    PutDouble(r + kKnotsOffset + 16 * i, knots[i].x);
    PutDouble(r + kKnotsOffset + 16 * i + 8, knots[i].y);
  }
  return TRUE;
}

// The stored tag picks the layout: oldTag means the old header with integer knots, tag the current
// header with double knots, and an oldTag of 0 means the kind has no old form. With a negative
// capacity and a vector, every stored knot is kept; otherwise knots beyond the capacity are
// dropped. The header's fields are already replaced when a later check on the knots fails.
BOOL COverlayElement::DeserializeWithKnots(const BYTE* r, int size, int oldTag, int tag, double sx, double sy,
                                           int capacity, OverlayPoint* knots, int* count,
                                           std::vector<OverlayPoint>* growable) {
  m_readFault = nullptr;
  if (!r || size < 4) return Fault("the record is shorter than its header"), FALSE;
  const int stored = GetInt(r);
  bool old;
  BOOL read;
  if (oldTag != 0 && stored == oldTag) {
    old = true;
    read = COverlayElement::Deserialize(r, size, sx, sy);
  } else if (stored == tag) {
    old = false;
    read = COverlayElement::ReadHeader(r, size, sx, sy);
  } else {
    return Fault("the record's tag is not its kind's"), FALSE;
  }
  if (!read) return FALSE;
  const int countAt = old ? kOldHeaderSize : 204;
  if (size < countAt + 4) return Fault("the record is shorter than its header"), FALSE;
  const int n = GetInt(r + countAt);
  if (n < 1) return Fault("the record holds no knot"), FALSE;
  const int knotBytes = old ? 8 : 16;
  // Tested in 64 bits and before memory is requested, so a damaged count can't ask for more knots
  // than the buffer holds. Five knots take 80 bytes in the current form and 40 in the old.
  if (static_cast<long long>(n) * knotBytes > size - countAt - 4) return Fault("the record's knots run past its end"), FALSE;
  int take = n;
  OverlayPoint* out = knots;
  std::vector<OverlayPoint> fresh;
  if (capacity < 0 && growable) {
    try {
      fresh.resize(static_cast<size_t>(n));
    } catch (const std::bad_alloc&) {
      return Fault("memory ran out"), FALSE;
    }
    out = fresh.data();
  } else if (take > capacity) {
    take = capacity;
  }
  const BYTE* k = r + countAt + 4;
  for (int i = 0; i < take; ++i) {
    const double x = old ? GetInt(k + 8 * i) : GetDouble(k + 16 * i);
    const double y = old ? GetInt(k + 8 * i + 4) : GetDouble(k + 16 * i + 8);
    const OverlayPoint p{x * sx, y * sy};
    // Tested after scaling, so a product that overflows is refused as well as a stored infinity or
    // NaN.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return Fault("the record's knots are not finite numbers"), FALSE;
    out[i] = p;
  }
  // The caller's vector changes only here, once every knot has passed; a fixed array may be partly
  // written on failure.
  if (capacity < 0 && growable) growable->swap(fresh);
  *count = take;
  return TRUE;
}
