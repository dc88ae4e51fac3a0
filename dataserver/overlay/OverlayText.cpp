/*
 * Keeps a text at an image position and draws, moves, hit-tests and stores it. Draw measures the
 * text in the window and keeps its rectangle in image coordinates; HitTest maps that rectangle
 * back, so it relies on an earlier Draw. Records carry the text as zero-terminated UTF-16 behind
 * fixed fields: Serialize writes one layout, while Deserialize reads two and tells them apart by
 * their tag.
 */
#include "dataserver/overlay/OverlayText.h"

#include <cmath>
#include <string>

#include "dataserver/drawing/GdiScopes.h"
#include "dataserver/overlay/OverlayBytes.h"
#include "dataserver/overlay/OverlayPens.h"
#include "dataserver/overlay/OverlayRecord.h"
#include "dataserver/overlay/ViewMapping.h"
#include "platform/com/Utf16.h"

using namespace overlay_bytes;

namespace {
// The text follows the position in both layouts: two doubles at 204 and 212 end at 220, two
// integers at 196 and 200 end at 204.
constexpr int kTextOffset = 220;
constexpr int kOldTextOffset = 204;

std::u16string Utf16Of(const CSafeString& text) { return yrel::com::Utf8ToUtf16(static_cast<const char*>(text)); }
}  // namespace

COverlayText::COverlayText(const OverlayPoint& position) : COverlayElement(kCreateAtPoint, kKindText), m_position(position) {
  m_complete = TRUE;
}

BOOL COverlayText::DrawLabel(HDC, const CViewMapping*) { return TRUE; }

BOOL COverlayText::AddKnot(const OverlayPoint*, int*) { return FALSE; }

BOOL COverlayText::SetKnot(int, const OverlayPoint&) { return TRUE; }

BOOL COverlayText::Move(double dx, double dy) {
  // While the label is grabbed the drag belongs to it alone, and the text stays where it is.
  if (!m_labelGrabbed) m_position.x += dx, m_position.y += dy;
  MoveLabel(dx, dy);
  return TRUE;
}

int COverlayText::HitKnot(const OverlayPoint&, const CViewMapping*, double* distance) {
  if (distance) *distance = 1e20;
  return 0;
}

double COverlayText::HitTest(const OverlayPoint& point, const CViewMapping* mapping) {
  // A copy is mapped, so the stored rectangle stays in image coordinates and the test follows a
  // zoom changed since the last drawing.
  RECT r = m_textRect;
  if (mapping) mapping->ImageRectToWindow(&r);
  if (PointInRect(&r, &point)) return 0;
  return HitTestLabel(point, mapping, 1e10);
}

void COverlayText::GetUpdateRect(RECT* rect, BOOL) { *rect = UnboundedRect(); }

BOOL COverlayText::GetKnot(int index, OverlayPoint* out) const {
  if (index != 0 || !out) return FALSE;
  *out = m_position;
  return TRUE;
}

BOOL COverlayText::Draw(HDC hdc, const CViewMapping* mapping, BOOL selected) {
  DrawLabel(hdc, mapping);
  // The zoom is applied to a copy, or the height would grow with each drawing. A height of -12
  // becomes -18 at zoom 1.5.
  LOGFONTA font = m_textFont;
  if (mapping) font.lfHeight = TruncToLong(font.lfHeight * mapping->GetZoom());
  gdi_scope::Owned<HFONT> made(CreateFontIndirectA(&font));
  if (!made.get()) return FALSE;
  // Declared after the font's owner and so destroyed before it: GDI does not delete a font that is
  // still selected into a device context.
  gdi_scope::Selection selected1(hdc, made.get());
  if (!selected1.ok()) return FALSE;
  const COLORREF oldColour = SetTextColor(hdc, m_colour);
  const int oldMode = SetBkMode(hdc, TRANSPARENT);
  // The first call only measures, from the origin, and the rectangle is then shifted to the mapped
  // position. Both calls need the same DT_NOPREFIX, or an ampersand would be measured and painted
  // differently.
  RECT r{0, 0, 0, 0};
  ::DrawTextA(hdc, m_text, -1, &r, DT_CALCRECT | DT_NOPREFIX);
  const OverlayPoint at = MapToWindow(mapping, m_position);
  OffsetRect(&r, TruncToLong(at.x), TruncToLong(at.y));
  // Taken before the selection frame is drawn, so the frame's margin of two pixels is not part of
  // the rectangle that HitTest uses.
  m_textRect = r;
  if (mapping) mapping->WindowRectToImage(&m_textRect);
  RECT drawn = r;
  ::DrawTextA(hdc, m_text, -1, &drawn, DT_NOPREFIX);
  if (selected) {
    const double l = r.left - 2, t = r.top - 2, rt = r.right + 2, b = r.bottom + 2;
    DrawLineWithPen(hdc, {l, t}, {rt, t}, m_colour, 1);
    DrawLineWithPen(hdc, {rt, t}, {rt, b}, m_colour, 1);
    DrawLineWithPen(hdc, {rt, b}, {l, b}, m_colour, 1);
    DrawLineWithPen(hdc, {l, b}, {l, t}, m_colour, 1);
  }
  SetBkMode(hdc, oldMode);
  SetTextColor(hdc, oldColour);
  return TRUE;
}

// Two bytes for each UTF-16 unit and for the terminator: "abc" takes 220 + 2 * 4 = 228 bytes.
int COverlayText::GetRecordSize() const { return kTextOffset + 2 * (static_cast<int>(Utf16Of(m_text).size()) + 1); }

BOOL COverlayText::Serialize(BYTE* record, int size) const {
  if (size < kTextOffset + 2 || !COverlayElement::Serialize(record, size)) return FALSE;
  // Written after the base class has filled its part, so that this kind's tag and size stand in
  // the record.
  PutInt(record + 0, 13);
  PutInt(record + 4, GetRecordSize());
  PutDouble(record + 204, m_position.x);
  PutDouble(record + 212, m_position.y);
  const std::u16string text = Utf16Of(m_text);
  // A short buffer cuts the text, and one unit stays reserved for the terminator: 226 bytes leave
  // room for 3 units, so "abcd" is stored as "ab" and a zero. The size check above guarantees at
  // least one unit, which keeps room - 1 from wrapping.
  const size_t room = static_cast<size_t>(size - kTextOffset) / 2;
  const size_t units = text.size() < room ? text.size() : room - 1;
  for (size_t i = 0; i < units; ++i) PutUnit(record + kTextOffset + 2 * i, text[i]);
  PutUnit(record + kTextOffset + 2 * units, 0);
  return TRUE;
}

BOOL COverlayText::Deserialize(const BYTE* record, int size, double sx, double sy) {
  m_readFault = nullptr;
  if (!record || size < 4) return Fault("the record is shorter than its header"), FALSE;
  const int tag = GetInt(record);
  int textAt;
  OverlayPoint at;
  if (tag == 1) {
    if (!COverlayElement::Deserialize(record, size, sx, sy)) return FALSE;
    if (size < kOldTextOffset) return Fault("the record is shorter than its header"), FALSE;
    at = OverlayPoint{GetInt(record + 196) * sx, GetInt(record + 200) * sy};
    textAt = kOldTextOffset;
  } else if (tag == 13) {
    if (!ReadHeader(record, size, sx, sy)) return FALSE;
    if (size < kTextOffset) return Fault("the record is shorter than its kind's record"), FALSE;
    at = OverlayPoint{GetDouble(record + 204) * sx, GetDouble(record + 212) * sy};
    textAt = kTextOffset;
  } else {
    return Fault("the record's tag is not its kind's"), FALSE;
  }
  if (!std::isfinite(at.x) || !std::isfinite(at.y)) return Fault("the record's text position is not a finite number"), FALSE;
  std::u16string text;
  // Reading ends at a zero unit or at the end of the record, so a missing terminator is accepted
  // and an odd last byte is ignored.
  for (int i = textAt; i + 2 <= size; i += 2) {
    const char16_t unit = GetUnit(record + i);
    if (unit == 0) break;
    text.push_back(unit);
  }
  m_position = at;
  return m_text.Assign(yrel::com::Utf16ToUtf8(text).c_str());
}
