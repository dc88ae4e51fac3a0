/*
 * Draws a diagram between bands of header and footer texts. Draw first measures the texts and
 * takes their bands off the caller's rectangle, lets the base class lay out and draw in what
 * remains, and writes the texts last, because the base may have enlarged its part.
 * MeasureMinimumSize runs the same sums the other way, adding the bands to the size the layout
 * asks for. Both count one and a half text heights per text, so a change to that spacing has to be
 * made in both.
 */
#include "dataserver/topography/Diagram.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/topography/DiagramMessages.h"
#include "platform/win/WinUser.h"

CDiagram::~CDiagram() {
  m_headers.clear();
  m_footers.clear();
}

void CDiagram::RemoveAll() {
  m_headers.clear();
  m_footers.clear();
  CDiagramBase::RemoveAll();
}

// The scale reaches the texts already in the lists; AddText does not pass it on to one added
// later.
void CDiagram::SetFontScale(double scale) {
  CDiagramBase::SetFontScale(scale);
  for (auto& t : m_headers) t->m_fontScale = scale;
  for (auto& t : m_footers) t->m_fontScale = scale;
}

// The empty slot is made first because that is the step that can throw. On FALSE the caller
// therefore still owns the text and its pointer is unchanged. The text must not be null, as the
// drawing loops dereference each entry.
BOOL CDiagram::AddText(std::vector<std::unique_ptr<CDiagramText>>& list, CDiagramText*& text, BOOL silent) {
  try {
    list.emplace_back();
  } catch (const std::bad_alloc&) {
    Report(kMsgLowOnMemory, silent);
    return FALSE;
  }
  list.back().reset(text);
  text = nullptr;
  return TRUE;
}

BOOL CDiagram::AddHeaderText(CDiagramText*& text, BOOL silent) { return AddText(m_headers, text, silent); }

BOOL CDiagram::AddFooterText(CDiagramText*& text, BOOL silent) { return AddText(m_footers, text, silent); }

// The old font goes back before DeleteObject, since GDI does not delete a font that is still
// selected into a context.
BOOL CDiagram::MeasureText(HDC dc, const CDiagramText& text, SIZE* size) const {
  HFONT font = text.CreateTextFont();
  if (!font) return FALSE;
  HGDIOBJ old = SelectObject(dc, font);
  RECT r{};
  DrawTextCalc(dc, text.GetText() ? text.GetText() : "", &r, text.m_format);
  if (old) SelectObject(dc, old);
  DeleteObject(font);
  *size = SIZE{r.right - r.left, r.bottom - r.top};
  return old != nullptr;
}

BOOL CDiagram::Draw(HDC dc, RECT* rect, BOOL silent) {
  if (!dc || !rect) {
    Report(kMsgInvalidDiagram, silent);
    return FALSE;
  }
  if (m_fillBackground && !IsMetafile(dc)) {
    HBRUSH brush = CreateSolidBrush(m_background);
    if (!brush) {
      Report(kMsgLowOnMemory, silent);
      return FALSE;
    }
    FillRect(dc, rect, brush);
    DeleteObject(brush);
  }
  // The plot's own fill would cover the same pixels again.
  struct FilledScope {
    // The destructor empties m_backgroundFilled on every way out of Draw, the failing ones
    // included, so the mark does not outlast this drawing.
    RECT& filled;
    ~FilledScope() { filled = RECT{}; }
  } filledScope{m_backgroundFilled};
  if (m_fillBackground && !IsMetafile(dc)) m_backgroundFilled = *rect;
  // The texts' bands; a text wider than the diagram widens it, not the texts.
  RECT remaining = *rect;
  std::vector<SIZE> headerSizes(m_headers.size()), footerSizes(m_footers.size());
  for (size_t i = 0; i < m_headers.size(); ++i) {
    if (!MeasureText(dc, *m_headers[i], &headerSizes[i])) {
      Report(kMsgNoDrawingResources, silent);
      return FALSE;
    }
    const SIZE s = headerSizes[i];
    // A text 20 high takes a band of 30. The width must hold the text plus one height: 100 wide
    // and 20 high needs 120.
    remaining.top += (3 * s.cy) / 2;
    if (remaining.right - remaining.left < s.cx + s.cy) remaining.right = remaining.left + s.cx + s.cy;
  }
  for (size_t i = m_footers.size(); i-- > 0;) {
    if (!MeasureText(dc, *m_footers[i], &footerSizes[i])) {
      Report(kMsgNoDrawingResources, silent);
      return FALSE;
    }
    const SIZE s = footerSizes[i];
    remaining.bottom -= (3 * s.cy) / 2;
    if (remaining.right - remaining.left < s.cx + s.cy) remaining.right = remaining.left + s.cx + s.cy;
  }
  m_diagramRect = remaining;
  // Taken after the texts have widened the rectangle, so only what the layout adds is passed on to
  // the caller.
  const RECT before = remaining;
  if (!CDiagramBase::Draw(dc, &remaining, silent)) return FALSE;
  // What the layout needed more grows the caller's rectangle as well.
  rect->right += std::max(0L, static_cast<long>(remaining.right - before.right));
  rect->bottom += std::max(0L, static_cast<long>(remaining.bottom - before.bottom));
  m_diagramRect = remaining;

  const bool metafile = GetDeviceCaps(dc, TECHNOLOGY) == DT_METAFILE;
  // Set from half the height of the first text written and then kept, so all headers and footers
  // start at the same left edge.
  int indent = -1;
  auto write = [&](const CDiagramText& text, SIZE size, int y, bool header) {
    HFONT font = text.CreateTextFont();
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    const COLORREF oldText = SetTextColor(dc, m_textLineColours ? text.m_textColour : m_foreground);
    const COLORREF oldBack = SetBkColor(dc, m_textLineColours ? text.m_backgroundColour : m_background);
    const int oldMode = SetBkMode(dc, text.m_backgroundMode);
    const bool ok = old && oldText != CLR_INVALID && oldBack != CLR_INVALID && oldMode != 0;
    if (ok) {
      if (indent < 0) indent = size.cy / 2;
      RECT box{rect->left + indent, y, rect->right, y + size.cy};
      // A header sits in the lower part of its band, a footer in the upper: with height 20 and y =
      // 0 the header fills 10 to 30, the footer 0 to 20. The free 10 thus lies on the outer side
      // of both.
      if (header) OffsetRect(&box, 0, size.cy / 2);
      const char* s = text.GetText() ? text.GetText() : "";
      const int length = static_cast<int>(std::strlen(s));
      if (metafile) {
        // Centring is worked out by hand from the measured width: a box from 10 to 210 and a text
        // 100 wide give x = 60.
        const int x = (text.m_format & DT_CENTER) ? (box.left + box.right - size.cx) / 2 : box.left;
        TextOutA(dc, x, box.top, s, length);
      } else {
        DrawTextA(dc, s, length, &box, text.m_format);
      }
    }
    // Only settings that were really changed are put back; 0 and CLR_INVALID report a failed
    // change.
    if (oldMode) SetBkMode(dc, oldMode);
    if (oldBack != CLR_INVALID) SetBkColor(dc, oldBack);
    if (oldText != CLR_INVALID) SetTextColor(dc, oldText);
    if (old) SelectObject(dc, old);
    if (font) DeleteObject(font);
    return ok;
  };
  int y = rect->top;
  for (size_t i = 0; i < m_headers.size(); ++i) {
    if (!write(*m_headers[i], headerSizes[i], y, true)) {
      Report(kMsgNoDrawingResources, silent);
      return FALSE;
    }
    y += (3 * headerSizes[i].cy) / 2;
  }
  // Footers start below the part the base has drawn, including any growth; the caller's bottom
  // edge has moved down by the same amount.
  y = remaining.bottom;
  for (size_t i = 0; i < m_footers.size(); ++i) {
    if (!write(*m_footers[i], footerSizes[i], y, false)) {
      Report(kMsgNoDrawingResources, silent);
      return FALSE;
    }
    y += (3 * footerSizes[i].cy) / 2;
  }
  return TRUE;
}

BOOL CDiagram::Redraw(HDC dc, const RECT& rect, BOOL silent) {
  if (IsRectEmpty(&m_diagramRect)) return DrawBuffered(dc, rect, silent);
  return DrawPlotArea(dc, rect, silent);
}

BOOL CDiagram::MeasureMinimumSize(HDC dc, RECT* rect, BOOL silent) {
  if (!rect) return FALSE;
  // The screen's context is fetched only for a null dc, so the release at the end cannot hit the
  // caller's own.
  HDC screen = dc ? nullptr : ::GetDC(nullptr);
  if (!dc) dc = screen;
  BOOL ok = dc != nullptr;
  *rect = RECT{0, 0, 0, 0};
  if (ok) {
    HFONT font = m_axisFonts ? nullptr : CreateDiagramFont();
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    RECT plot{};
    // With m_axisFonts set no font is selected here, so a missing old font counts as a failure
    // only without it.
    ok = (m_axisFonts || old) && LayoutPlotArea(dc, rect, &plot, silent);
    if (old) SelectObject(dc, old);
    if (font) DeleteObject(font);
  }
  // Adds one text's band: a layout of 300 x 200 with a text 400 wide and 20 high becomes 420 x
  // 230.
  auto grow = [&](const CDiagramText& text) {
    SIZE s{};
    if (!MeasureText(dc, text, &s)) return false;
    rect->bottom += (3 * s.cy) / 2;
    if (rect->right - rect->left < s.cx + s.cy) rect->right = rect->left + s.cx + s.cy;
    return true;
  };
  for (size_t i = 0; ok && i < m_headers.size(); ++i) ok = grow(*m_headers[i]);
  for (size_t i = m_footers.size(); ok && i-- > 0;) ok = grow(*m_footers[i]);
  if (screen) ::ReleaseDC(nullptr, screen);
  if (!ok) Report(kMsgNoDrawingResources, silent);
  return ok;
}
