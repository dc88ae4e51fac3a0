#include "dataserver/overlay/OverlayRecord.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "dataserver/overlay/OverlayBytes.h"
#include "platform/com/Utf16.h"

namespace overlay_record {
namespace {

using namespace overlay_bytes;

enum class Form {
  FixedKnots,  // a fixed number of knot slots; the count says how many are set
  KnotList,    // as many knots as the count says
  Ellipse,     // centre, two semi-axis ends and their mirrors
  Text,        // a position and a zero-terminated text
  CrossHair,   // knot count, centre, spot size and arm length
};

struct Kind {
  int type;
  int tag;     // written and read
  int oldTag;  // read only; 0 for none
  Form form;
  int knotSlots;  // FixedKnots and Ellipse
  int tailBytes = 0;  // the kind's own fields after the knots
};

// The palette's record carries a table of 256 red, 256 green and 256 blue
// entries; the overlay hands every element its palette, so the table is
// written as the identity ramps and not read back.
constexpr int kPaletteTableBytes = 768;
constexpr size_t kCrossHairRecordSize = 240;
constexpr double kCrossHairArmLength = 20.0;  // window pixels

// One entry per storable kind.
constexpr Kind kKinds[] = {
    {kOverlayText, 13, 1, Form::Text, 0},
    {kOverlayLine, 14, 2, Form::FixedKnots, 2},
    {kOverlayOpenArrow, 16, 11, Form::FixedKnots, 2},
    {kOverlayClosedArrow, 17, 10, Form::FixedKnots, 2},
    {kOverlayRectangle, 18, 3, Form::FixedKnots, 2},
    {kOverlayEllipse, 19, 4, Form::Ellipse, 5},
    {kOverlayClosedPolyLine, 20, 6, Form::KnotList, 0},
    {kOverlayOpenPolyLine, 21, 7, Form::KnotList, 0},
    {kOverlayClosedBezier, 22, 8, Form::KnotList, 0},
    {kOverlayOpenBezier, 23, 9, Form::KnotList, 0},
    {kOverlayCircle, 24, 5, Form::FixedKnots, 2},
    {kOverlayScaleBar, 15, 12, Form::FixedKnots, 2},
    {kOverlayPalette, 25, 0, Form::FixedKnots, 2, kPaletteTableBytes},
    {kOverlayArrowPolyLine, 26, 0, Form::KnotList, 0},
    {kOverlayArrowBezier, 27, 0, Form::KnotList, 0},
    {kOverlayAngle, 28, 0, Form::FixedKnots, 3},
    {kOverlayThreePointCircle, 29, 0, Form::FixedKnots, 3},
    {kOverlayHorizontalRange, 30, 0, Form::FixedKnots, 2},
    {kOverlayVerticalRange, 31, 0, Form::FixedKnots, 2},
    {kOverlayCrossHair, 32, 0, Form::CrossHair, 0},
    // Written as a rectangle and read back as one (the rectangle comes first).
    {kOverlayRegionFrame, 18, 0, Form::FixedKnots, 2},
};

const Kind* KindOfType(int type) {
  for (const Kind& k : kKinds)
    if (k.type == type) return &k;
  return nullptr;
}

const Kind* KindOfTag(int tag, bool& old) {
  for (const Kind& k : kKinds) {
    if (k.tag == tag) return old = false, &k;
    if (k.oldTag != 0 && k.oldTag == tag) return old = true, &k;
  }
  return nullptr;
}

constexpr size_t kFaceUnits = 32;
constexpr size_t kHeaderFontOffset = 48;
static_assert(kHeaderFontOffset + kFontSize == 164, "the disabled word follows the record's font");
constexpr size_t kTextOffset = 220;  // text records: position at 204, text from here
constexpr size_t kKnotsOffset = 208;  // count at 204

std::u16string Utf16Of(const std::string& text) { return yrel::com::Utf8ToUtf16(text); }

// The knots of the ellipse as stored: centre, A1, B1, A2, B2.
std::vector<OverlayPoint> EllipseKnots(const COverlayElement& e) {
  std::vector<OverlayPoint> k;
  if (e.knots.size() >= 3) {
    const OverlayPoint c = e.knots[0], a = e.knots[1], b = e.knots[2];
    k = {c, a, b, {2 * c.x - a.x, 2 * c.y - a.y}, {2 * c.x - b.x, 2 * c.y - b.y}};
  } else if (e.knots.size() == 2) {
    // The corners of the axis-parallel box.
    const OverlayPoint p = e.knots[0], q = e.knots[1];
    const OverlayPoint c{(p.x + q.x) / 2, (p.y + q.y) / 2};
    const double rx = std::fabs(q.x - p.x) / 2, ry = std::fabs(q.y - p.y) / 2;
    k = {c, {c.x + rx, c.y}, {c.x, c.y + ry}, {c.x - rx, c.y}, {c.x, c.y - ry}};
  } else if (e.knots.size() == 1) {
    k.assign(5, e.knots[0]);
  }
  return k;
}

size_t KnotCapacity(const Kind& kind, const COverlayElement& e) {
  return kind.form == Form::KnotList ? e.knots.size() : static_cast<size_t>(kind.knotSlots);
}

void WriteHeader(const COverlayElement& e, BYTE* r) {
  std::memset(r, 0, kHeaderSize);
  PutInt(r + 8, e.lineWidth);
  PutInt(r + 12, e.measureFlags);
  PutDouble(r + 16, e.labelPosition.x);
  PutDouble(r + 24, e.labelPosition.y);
  PutInt(r + 32, e.colour);
  PutInt(r + 36, e.complete ? 1 : 0);
  PutInt(r + 40, e.handleHalfSize);
  PutInt(r + 44, e.hitTolerance);
  PutInt(r + 164, e.enabled ? 0 : 1);
  PutInt(r + 168, e.editable ? 0 : 1);
  PutInt(r + 172, e.number);
  PutInt(r + 176, e.rangeFirst);
  // The last plane is stored plus one; "to the last plane" stays INT_MAX.
  PutInt(r + 180, e.rangeLast >= INT_MAX - 1 ? INT_MAX : e.rangeLast + 1);
}

void ScaleFont(OverlayFont& f, double sx, double sy) {
  f.height = static_cast<int>(f.height * sy);
  f.width = static_cast<int>(f.width * sx);
}

// The current header (204 bytes).
bool ReadHeader(const BYTE* r, double sx, double sy, COverlayElement& e) {
  e.lineWidth = GetInt(r + 8);
  e.measureFlags = GetInt(r + 12);
  e.labelPosition = {GetDouble(r + 16) * sx, GetDouble(r + 24) * sy};
  e.colour = GetInt(r + 32);
  e.complete = GetInt(r + 36) != 0;
  e.handleHalfSize = GetInt(r + 40);
  e.hitTolerance = GetInt(r + 44);
  if (!ReadFont(r + kHeaderFontOffset, e.font)) return false;
  ScaleFont(e.font, sx, sy);
  e.enabled = GetInt(r + 164) == 0;
  e.editable = GetInt(r + 168) == 0;
  e.number = std::max(GetInt(r + 172), 0);
  e.rangeFirst = GetInt(r + 176);
  const int stored = GetInt(r + 180);
  e.rangeLast = stored == INT_MAX ? INT_MAX : stored < 1 ? 9998 : stored - 1;
  return true;
}

// The old header (196 bytes); what it does not hold keeps its default, and
// the element is disabled.
bool ReadOldHeader(const BYTE* r, double sx, double sy, COverlayElement& e) {
  e.lineWidth = GetInt(r + 8);
  e.measureFlags = GetInt(r + 12);
  e.labelPosition = {GetInt(r + 16) * sx, GetInt(r + 20) * sy};
  e.colour = GetInt(r + 24);
  e.complete = GetInt(r + 28) != 0;
  e.handleHalfSize = GetInt(r + 32);
  e.hitTolerance = GetInt(r + 36);
  if (!ReadFont(r + 40, e.font)) return false;
  ScaleFont(e.font, sx, sy);
  e.enabled = false;
  return true;
}

}  // namespace

bool WriteFont(const OverlayFont& f, BYTE* at) {
  const std::u16string face = Utf16Of(f.face);
  if (face.empty()) return false;
  PutInt(at + 0, f.height);
  PutInt(at + 4, f.width);
  PutInt(at + 8, f.escapement);
  PutInt(at + 12, f.orientation);
  PutInt(at + 16, f.weight);
  const BYTE bytes[8] = {f.italic, f.underline, f.strikeOut, f.charSet,
                         f.outPrecision, f.clipPrecision, f.quality, f.pitchAndFamily};
  for (int i = 0; i < 8; ++i) PutInt(at + 20 + 4 * i, bytes[i]);
  const size_t units = std::min(face.size(), kFaceUnits - 1);
  for (size_t i = 0; i < kFaceUnits; ++i) PutUnit(at + 52 + 2 * i, i < units ? face[i] : 0);
  return true;
}

bool ReadFont(const BYTE* at, OverlayFont& f) {
  std::u16string face;
  for (size_t i = 0; i < kFaceUnits - 1; ++i) {
    const char16_t unit = GetUnit(at + 52 + 2 * i);
    if (unit == 0) break;
    face.push_back(unit);
  }
  if (face.empty()) return false;
  f.height = GetInt(at + 0);
  f.width = GetInt(at + 4);
  f.escapement = GetInt(at + 8);
  f.orientation = GetInt(at + 12);
  f.weight = GetInt(at + 16);
  BYTE* bytes[8] = {&f.italic, &f.underline, &f.strikeOut, &f.charSet,
                    &f.outPrecision, &f.clipPrecision, &f.quality, &f.pitchAndFamily};
  for (int i = 0; i < 8; ++i) *bytes[i] = static_cast<BYTE>(GetInt(at + 20 + 4 * i));
  f.face = yrel::com::Utf16ToUtf8(face);
  return true;
}

size_t RecordSize(const COverlayElement& e) {
  const Kind* kind = KindOfType(e.type);
  if (!kind) return 0;
  if (kind->form == Form::Text) return kTextOffset + 2 * (Utf16Of(e.text).size() + 1);
  if (kind->form == Form::CrossHair) return kCrossHairRecordSize;
  return kKnotsOffset + 16 * KnotCapacity(*kind, e) + static_cast<size_t>(kind->tailBytes);
}

bool Write(const COverlayElement& e, BYTE* r, size_t size) {
  const Kind* kind = KindOfType(e.type);
  const size_t need = RecordSize(e);
  if (!kind || !r || size < need) return false;
  WriteHeader(e, r);
  if (!WriteFont(e.font, r + kHeaderFontOffset)) return false;
  PutInt(r + 0, kind->tag);
  PutInt(r + 4, static_cast<int>(need));
  if (kind->form == Form::Text) {
    const OverlayPoint at = e.knots.empty() ? OverlayPoint{0, 0} : e.knots[0];
    PutDouble(r + 204, at.x);
    PutDouble(r + 212, at.y);
    const std::u16string text = Utf16Of(e.text);
    for (size_t i = 0; i <= text.size(); ++i) PutUnit(r + kTextOffset + 2 * i, i < text.size() ? text[i] : 0);
    return true;
  }
  if (kind->form == Form::CrossHair) {
    // The spot size is the element's value.
    const OverlayPoint centre = e.knots.empty() ? OverlayPoint{0, 0} : e.knots[0];
    PutInt(r + 204, e.knots.empty() ? 0 : 1);
    PutDouble(r + 208, centre.x);
    PutDouble(r + 216, centre.y);
    PutDouble(r + 224, e.value);
    PutDouble(r + 232, kCrossHairArmLength);
    return true;
  }
  const std::vector<OverlayPoint> knots = kind->form == Form::Ellipse ? EllipseKnots(e) : e.knots;
  const size_t slots = KnotCapacity(*kind, e);
  const size_t count = std::min(knots.size(), slots);
  PutInt(r + 204, static_cast<int>(count));
  std::memset(r + kKnotsOffset, 0, 16 * slots);
  for (size_t i = 0; i < count; ++i) {
    PutDouble(r + kKnotsOffset + 16 * i, knots[i].x);
    PutDouble(r + kKnotsOffset + 16 * i + 8, knots[i].y);
  }
  if (kind->type == kOverlayPalette) {
    BYTE* table = r + kKnotsOffset + 16 * slots;
    for (int plane = 0; plane < 3; ++plane)
      for (int i = 0; i < 256; ++i) table[256 * plane + i] = static_cast<BYTE>(i);
  }
  return true;
}

bool Read(const BYTE* r, size_t size, double sx, double sy, COverlayElement& e, std::string& error) {
  e = COverlayElement{};
  bool old = false;
  const int tag = GetInt(r);
  const Kind* kind = KindOfTag(tag, old);
  if (!kind) {
    error = "drawing elements stored with tag " + std::to_string(tag) + " are not supported";
    return false;
  }
  e.type = kind->type;
  const size_t header = old ? kOldHeaderSize : kHeaderSize;
  // A fresh element of the kind gives the least record of the current form.
  if (!old && size < RecordSize(e)) {
    error = "the record is shorter than its kind's record";
    return false;
  }
  if (size < header + 8) {
    error = "the record is shorter than its header";
    return false;
  }
  if (!(old ? ReadOldHeader(r, sx, sy, e) : ReadHeader(r, sx, sy, e))) {
    error = "the record's font has no face name";
    return false;
  }
  if (kind->form == Form::Text) {
    // Old form: integer position at 196, text from 204; current: doubles at 204, text from 220.
    const size_t textAt = old ? 204 : kTextOffset;
    const OverlayPoint at = old ? OverlayPoint{GetInt(r + 196) * sx, GetInt(r + 200) * sy}
                                : OverlayPoint{GetDouble(r + 204) * sx, GetDouble(r + 212) * sy};
    if (!std::isfinite(at.x) || !std::isfinite(at.y)) {
      error = "the record's text position is not a finite number";
      return false;
    }
    e.knots = {at};
    std::u16string text;
    // The text ends at its terminator or at the record's end.
    for (size_t i = textAt; i + 2 <= size; i += 2) {
      const char16_t unit = GetUnit(r + i);
      if (unit == 0) break;
      text.push_back(unit);
    }
    e.text = yrel::com::Utf16ToUtf8(text);
    return true;
  }
  const int stored = GetInt(r + header);
  if (stored < 1) {
    error = "the record holds no knot";
    return false;
  }
  if (kind->form == Form::CrossHair) {
    e.knots = {{GetDouble(r + 208) * sx, GetDouble(r + 216) * sy}};
    e.value = GetDouble(r + 224);
    if (!std::isfinite(e.knots[0].x) || !std::isfinite(e.knots[0].y) || !std::isfinite(e.value)) {
      error = "the record's cross hair is not given in finite numbers";
      return false;
    }
    return true;
  }
  const size_t knotBytes = old ? 8 : 16;
  size_t count = static_cast<size_t>(stored);
  if (kind->form != Form::KnotList) count = std::min(count, static_cast<size_t>(kind->knotSlots));
  if (count > (size - header - 4) / knotBytes) {
    error = "the record's knots run past its end";
    return false;
  }
  const BYTE* k = r + header + 4;
  e.knots.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const double x = old ? GetInt(k + 8 * i) : GetDouble(k + 16 * i);
    const double y = old ? GetInt(k + 8 * i + 4) : GetDouble(k + 16 * i + 8);
    e.knots[i] = {x * sx, y * sy};
    if (!std::isfinite(e.knots[i].x) || !std::isfinite(e.knots[i].y)) {
      error = "the record's knots are not finite numbers";
      return false;
    }
  }
  if (kind->form == Form::Ellipse) {
    // Centre and two semi-axis ends; the mirrors follow from them. With one
    // axis end the other is it turned by a right angle (a circle).
    const OverlayPoint c = e.knots[0];
    if (e.knots.size() == 1) e.knots.push_back(c);
    if (e.knots.size() == 2) e.knots.push_back({c.x - (e.knots[1].y - c.y), c.y + (e.knots[1].x - c.x)});
    e.knots.resize(3);
  }
  return true;
}

}  // namespace overlay_record
