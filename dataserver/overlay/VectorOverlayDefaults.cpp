// CVectorOverlay's defaults, which new elements take and which reach every
// element (all) or the current one in select mode, and the palette.
#include <algorithm>
#include <cstring>
#include <new>

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/overlay/OverlayText.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/overlay/ViewMapping.h"

// Expects the caller to hold the lock. With all FALSE it reaches just the current element, and
// that only in select mode, so in a drawing mode a setter changes nothing but the default. A
// disabled overlay leaves its elements alone too, although the setters store the new default
// before they call this.
template <class Apply>
void CVectorOverlay::ApplyToElements(BOOL all, Apply apply) {
  if (!m_enabled) return;
  for (COverlayElement* e : m_elements) {
    if (!all && !(m_drawingMode == kOverlaySelect && e == m_current)) continue;
    // United before and after the change, because the setting can alter the element's extent.
    // After a label shrinks, the second call alone would leave the rim of the old label outside
    // the redrawn area.
    UniteUpdateRect(e, TRUE);
    apply(e);
    UniteUpdateRect(e, TRUE);
    m_changed = 1;
    Invalidate();
  }
}

void CVectorOverlay::SetLineWidth(int width, BOOL all) {
  Hold hold(*this);
  // Must run before the default is overwritten, since it needs the old width as well: going from 5
  // to 2 gives a margin of 5, which still covers the old strokes. A width of 0 gives 1.
  m_redrawMargin = std::max(std::max(m_defaultLineWidth, width), 1);
  m_defaultLineWidth = width;
  ApplyToElements(all, [&](COverlayElement* e) { e->SetLineWidth(width); });
}

int CVectorOverlay::GetLineWidth() const {
  Hold hold(*this);
  // In select mode the current element answers, otherwise the default. The colour, label font size
  // and spot size getters choose the same way.
  return m_drawingMode == kOverlaySelect && m_current ? m_current->GetLineWidth() : m_defaultLineWidth;
}

void CVectorOverlay::SetColor(int colour, BOOL all) {
  Hold hold(*this);
  m_defaultColour = static_cast<COLORREF>(colour);
  ApplyToElements(all, [&](COverlayElement* e) { e->SetColor(static_cast<COLORREF>(colour)); });
}

int CVectorOverlay::GetColor() const {
  Hold hold(*this);
  return static_cast<int>(m_drawingMode == kOverlaySelect && m_current ? m_current->GetColor() : m_defaultColour);
}

void CVectorOverlay::SetLabelFontSize(int size, BOOL all) {
  Hold hold(*this);
  m_defaultLabelFontSize = size;
  ApplyToElements(all, [&](COverlayElement* e) { e->SetLabelFontSize(size); });
}

int CVectorOverlay::GetLabelFontSize() const {
  Hold hold(*this);
  return m_drawingMode == kOverlaySelect && m_current ? m_current->GetLabelFontSize() : m_defaultLabelFontSize;
}

BOOL CVectorOverlay::SetLabelFontName(const char* name, BOOL all) {
  Hold hold(*this);
  // When the default cannot be stored, no element has been touched yet. A null name is stored as
  // an empty default but handed on to the elements as null.
  if (!m_defaultLabelFontName.Assign(name ? name : "")) return FALSE;
  BOOL stored = TRUE;
  // The call stands before "&& stored" so that one element's failure does not keep the name from
  // those after it; the result is TRUE only if none failed.
  ApplyToElements(all, [&](COverlayElement* e) { stored = e->SetLabelFontName(name) && stored; });
  return stored;
}

void CVectorOverlay::SetSpotSize(double size, BOOL all) {
  Hold hold(*this);
  m_defaultSpotSize = size;
  ApplyToElements(all, [&](COverlayElement* e) { e->SetSpotSize(size); });
}

double CVectorOverlay::GetSpotSize() const {
  Hold hold(*this);
  return m_drawingMode == kOverlaySelect && m_current ? m_current->GetSpotSize() : m_defaultSpotSize;
}

void CVectorOverlay::SetTextFont(const LOGFONTA& font) {
  Hold hold(*this);
  m_defaultTextFont = font;
  // Does not go through ApplyToElements: the current element takes the font in any drawing mode,
  // even while the overlay is disabled.
  if (m_current) {
    UniteUpdateRect(m_current, TRUE);
    m_current->SetTextFont(font);
    UniteUpdateRect(m_current, TRUE);
    m_changed = 1;
    Invalidate();
  }
}

void CVectorOverlay::GetTextFont(LOGFONTA* font) const {
  if (!font) return;
  Hold hold(*this);
  *font = m_current ? m_current->GetTextFont() : m_defaultTextFont;
}

BOOL CVectorOverlay::SetMeasureMode(BOOL on) {
  Hold hold(*this);
  m_defaultMeasureMode = on ? TRUE : FALSE;
  if (!m_current) return TRUE;
  const int group = GetMeasureGroup(m_current->GetType());
  UniteUpdateRect(m_current, TRUE);
  // A type without a measurement group gets plain 1 or 0. For the others the option bits kept for
  // the group are combined with the switch, so the choice made through SetKindMeasureFlags is
  // respected.
  const BOOL done = m_current->SetMeasureFlags(group < 0 ? (on ? 1 : 0) : CombineMeasureFlags(m_measureOptions[group], on));
  UniteUpdateRect(m_current, TRUE);
  m_changed = 1;
  Invalidate();
  return done;
}

BOOL CVectorOverlay::IsMeasureMode() {
  Hold hold(*this);
  // Asking also writes: the default takes over the current element's state and keeps it after that
  // element is no longer current. Hence the method is not const.
  if (m_current) m_defaultMeasureMode = m_current->GetMeasureFlags() != 0;
  return m_defaultMeasureMode;
}

BOOL CVectorOverlay::SetKindMeasureFlags(int type, int bits, BOOL apply) {
  Hold hold(*this);
  const int group = GetMeasureGroup(type);
  // The bits are kept per group, but the loop below changes only elements of exactly this type. A
  // type without a group has its bits stored nowhere, yet its elements still receive them when
  // apply is set.
  if (group >= 0) m_measureOptions[group] = bits;
  if (apply && m_enabled) {
    for (COverlayElement* e : m_elements)
      if (e->GetType() == type) e->SetMeasureFlags(bits);
    // Marks everything once rather than uniting rectangles per element, and does so even when no
    // element has the type.
    MarkChange();
  }
  return TRUE;
}

int CVectorOverlay::GetKindMeasureFlags(int type) const {
  Hold hold(*this);
  const int group = GetMeasureGroup(type);
  return group >= 0 ? m_measureOptions[group] : 0;
}

void CVectorOverlay::SetPixelSize(double x, double y) {
  Hold hold(*this);
  m_pixelSize[0] = x, m_pixelSize[1] = y;
  for (COverlayElement* e : m_elements) e->SetPixelSize(x, y);
}

void CVectorOverlay::SetKnotHandleSize(int halfSize) {
  Hold hold(*this);
  m_knotHandleHalfSize = halfSize;
  for (COverlayElement* e : m_elements) e->SetKnotHandleSize(halfSize);
}

int CVectorOverlay::GetKnotHandleSize() const {
  Hold hold(*this);
  return m_knotHandleHalfSize;
}

void CVectorOverlay::SetSelectionTolerance(int pixels) {
  Hold hold(*this);
  m_selectionTolerance = pixels;
}

int CVectorOverlay::GetSelectionTolerance() const {
  Hold hold(*this);
  return m_selectionTolerance;
}

void CVectorOverlay::SetArrowHeadSize(int size) {
  Hold hold(*this);
  // No default is kept for this size, so it reaches just the elements in the list at the time of
  // the call.
  for (COverlayElement* e : m_elements) e->SetArrowHeadSize(size);
}

BOOL CVectorOverlay::SetPalette(const BYTE* red, const BYTE* green, const BYTE* blue, double minimum, double maximum,
                                const char* title) {
  Hold hold(*this);
  if (!m_palette) {
    m_palette.reset(new (std::nothrow) BYTE[768]);
    // Without memory the call fails only if a table was given. With three nulls it goes on, and
    // range and title are still stored.
    if (!m_palette && (red || green || blue)) {
      ReportSystemResourcesError(kMsgElementLowOnMemory);
      return FALSE;
    }
  }
  if (m_palette) {
    const BYTE* tables[3] = {red, green, blue};
    for (int plane = 0; plane < 3; ++plane) {
      // The planes lie one after another: red at 0, green at 256, blue at 512. A null table
      // becomes the ramp in which entry i holds i, independently of the other two.
      BYTE* to = m_palette.get() + 256 * plane;
      if (tables[plane]) std::memcpy(to, tables[plane], 256);
      else
        for (int i = 0; i < 256; ++i) to[i] = static_cast<BYTE>(i);
    }
  }
  m_paletteMinimum = minimum, m_paletteMaximum = maximum;
  m_paletteTitle.Assign(title ? title : "");
  BOOL handed = TRUE;
  // HandPalette is called first in the expression, so the remaining elements still get the palette
  // after one has failed.
  for (COverlayElement* e : m_elements) handed = HandPalette(e) && handed;
  if (!m_elements.empty()) MarkChange();
  return handed;
}

void CVectorOverlay::SetPaletteTables(const BYTE* red, const BYTE* green, const BYTE* blue) {
  Hold hold(*this);
  // The outer hold keeps the stored range and title from changing between reading them and storing
  // them again; SetPalette enters the same recursive lock a second time.
  SetPalette(red, green, blue, m_paletteMinimum, m_paletteMaximum, m_paletteTitle);
}

BOOL CVectorOverlay::SetText(const char* text) {
  Hold hold(*this);
  if (!m_enabled) return FALSE;
  // Only a current element of the kind created at a point has its text replaced. With any other
  // current element, or none, a new text element is made and becomes current.
  if (m_current && m_current->GetCreationStyle() == kCreateAtPoint) {
    UniteUpdateRect(m_current, TRUE);
    const BOOL stored = m_current->SetText(text);
    UniteUpdateRect(m_current, TRUE);
    m_changed = 1;
    Invalidate();
    m_listChanged = 1;
    return stored;
  }
  OverlayPoint at{0, 0};
  if (m_mapping) {
    const RECT& w = m_mapping->GetWindowRect();
    // The new text starts at the window's top left corner, converted to image coordinates; without
    // a mapping it stays at image point 0, 0.
    at = MapToImage(m_mapping.get(), OverlayPoint{static_cast<double>(w.left), static_cast<double>(w.top)});
  }
  auto* e = new (std::nothrow) COverlayText(at);
  if (!e) return FALSE;
  e->SetType(kOverlayText);
  // Ownership passes to the overlay only when attaching succeeds, so a refused element is deleted
  // here.
  if (!AttachElement(e)) {
    delete e;
    return FALSE;
  }
  MakeCurrent(e);
  e->SetTextFont(m_defaultTextFont);
  const BOOL stored = e->SetText(text);
  UniteUpdateRect(e, TRUE);
  m_changed = 1;
  Invalidate();
  m_listChanged = 1;
  return stored;
}

BOOL CVectorOverlay::GetText(CSafeString& out) const {
  Hold hold(*this);
  if (!m_current) return FALSE;
  out = m_current->GetText();
  return TRUE;
}

void CVectorOverlay::SetOverlayEnabled(BOOL on) {
  Hold hold(*this);
  const int value = on ? 1 : 0;
  // Compared after reduction to 0 or 1, so switching on twice, even with different nonzero values,
  // causes no second redraw or list change.
  if (value == m_enabled) return;
  m_enabled = value;
  MarkChange();
  m_listChanged = 1;
}

int CVectorOverlay::ShowNumbers(BOOL on) {
  Hold hold(*this);
  m_showNumbers = on ? TRUE : FALSE;
  Renumber();
  return static_cast<int>(m_elements.size());
}

void CVectorOverlay::SetMultiDrawMode(BOOL on) {
  Hold hold(*this);
  m_multiDraw = on ? TRUE : FALSE;
}
