/*
 * Samples a height map along the profile lines, shows height over length as a diagram and adds a
 * roughness table, a cursor table and, in measurement mode, an overlay of drawn elements.
 * BuildDiagram is the source of what is shown: it fills the parameter table and replaces the
 * diagram, and painting calls it when there is none yet. Toolbar commands and mouse messages enter
 * through WindowProc and change the diagram or the overlay, whose coordinates have to be mapped to
 * the plot before use. Screen, print and metafile output share the table code, a negative scale
 * meaning the screen.
 */
#include "dataserver/topography/views/TopographyProfileView.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "dataserver/display/engine/EngineEntryPoints.h"
#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/drawing/TextTable.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/toolbars/controls/LineWidthPopup.h"
#include "dataserver/toolbars/controls/ToolbarButton.h"
#include "dataserver/toolbars/volume/TopographyDialogBar.h"
#include "dataserver/toolbars/window/ThresholdDialogs.h"
#include "dataserver/topography/Diagram.h"
#include "dataserver/topography/LengthAxis.h"
#include "dataserver/topography/compute/SurfaceParameters.h"
#include "dataserver/topography/compute/ValueWithExponent.h"
#include "dataserver/overlay/DisplayOverlay.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/topography/views/TopographyClipboardText.h"
#include "dataserver/topography/views/TopographyView.h"
#include "dataserver/views/print/PrintProperties.h"
#include "platform/afx/Dc.h"
#include "platform/base/MulDiv.h"
#include "platform/win/Menus.h"
#include "platform/win/WindowStyles.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/gdi/WinGdi.h"

IMPLEMENT_DYNCREATE(CTopographyProfileView, CTopographyDiagramView)

namespace {

// Threshold 255 corresponds to level 4095, so one threshold step is about 16.06 levels.
constexpr double kLevelsPerThreshold = 4095.0 / 255.0;
// "Internal program error ! \nNo access to diagram data !", "Out of drawing resources."
constexpr DWORD kMsgNoDiagramData = 0x02000D2Eu, kMsgOutOfDrawingResources = 0x13000D5Cu;

// Drops the diagram, so a failed build leaves no curve of older data on view.
BOOL Fail(CTopographyProfileView* pane) {
  pane->SetDiagram(nullptr);
  return FALSE;
}

}  // namespace

CTopographyProfileView::CTopographyProfileView() = default;
CTopographyProfileView::~CTopographyProfileView() = default;

// Keeps a copy for the parameter table, or none for null. The table itself changes only with the
// next BuildDiagram.
BOOL CTopographyProfileView::SetProfileParameters(const TopographyParameters* parameters) {
  if (!parameters) {
    m_settings.reset();
    return TRUE;
  }
  // Allocated on first use and overwritten in place afterwards; FALSE means that no memory was
  // left and no record is held.
  if (!m_settings && !(m_settings = std::unique_ptr<TopographyParameters>(new (std::nothrow) TopographyParameters)))
    return FALSE;
  *m_settings = *parameters;
  return TRUE;
}

BOOL CTopographyProfileView::ShowsRoughness() const {
  CTopographyDialogBar* bar = Bar();
  return bar && bar->IsRoughness();
}

// Builds a new diagram from the bar, the thresholds and the map each time; nothing of the old one
// is reused but, on request, its zoom and cursors. A failure up to the X series leaves the pane
// without a diagram and returns FALSE.
BOOL CTopographyProfileView::BuildDiagram(BOOL resetZoom, BOOL resetCursors) {
  CTopographyDialogBar* bar = Bar();
  CZThresholdDialog* thresholds = HeightThresholds();
  CImageDataStore* map = HeightMap();
  if (!bar || !thresholds || !map) return Fail(this);
  const double zstep = map->GetIntensityFactor(0) / 4095.0;
  const double lower = thresholds->m_lower, upper = thresholds->m_upper;
  double kept[4] = {};
  bool keepZoom = false, keepCursors = false;
  int cursors[2] = {};
  // Zoom and cursors have to be read here, before SetDiagram(nullptr) below lets the old diagram
  // go. The zoom is kept only when both axes exist.
  if (CDiagram* old = GetDiagram()) {
    if (!resetZoom && old->GetXAxis() && old->GetYAxis()) {
      kept[0] = old->GetXAxis()->GetVisibleMinimum(), kept[1] = old->GetXAxis()->m_visibleMaximum;
      kept[2] = old->GetYAxis()->GetVisibleMinimum(), kept[3] = old->GetYAxis()->m_visibleMaximum;
      keepZoom = true;
    }
    if (!resetCursors) cursors[0] = old->GetCursor1(), cursors[1] = old->GetCursor2(), keepCursors = true;
  }
  SetDiagram(nullptr);
  auto diagram = std::unique_ptr<CDiagram>(new (std::nothrow) CDiagram);
  auto* y = new (std::nothrow) CLengthAxis;
  if (!diagram || !y) {
    // Until SetYAxis hands the axis to the diagram it belongs to this method and is deleted by
    // hand; after that the failure paths leave it to the diagram. The X axis follows the same
    // rule.
    delete y;
    return Fail(this);
  }
  diagram->SetGrid(TRUE, 0xD0D0D0, 0, 0);
  // Thresholds 0 and 255 span 4095 levels, the map's whole intensity factor. Equal thresholds
  // would give an empty axis, so it is at least one level high.
  y->SetRange(0, std::max((upper - lower) * zstep * kLevelsPerThreshold, zstep));
  y->ResetZoom();
  y->m_resolution = zstep * 0.01;
  y->SetTitle(4098);
  y->SetTickCount(10);
  y->m_labelFontSize = y->m_titleFontSize = 9;
  diagram->SetYAxis(y);
  // The map's lookup tables are left as they are: they hold the height ramp
  // the image and surface panes draw with, and the profile reads raw levels.
  // Heights of each line, sampled at least 1000 times, and of all lines.
  std::vector<std::vector<double>> heights;
  std::vector<double> all;
  int maxCount = 0;
  double step = 0;
  const std::vector<TopographyProfileLine>& lines = GetProfileLines();
  for (size_t i = 0; i < lines.size(); ++i) {
    const double from[4] = {lines[i].startX, lines[i].startY, 0, 0}, to[4] = {lines[i].endX, lines[i].endY, 0, 0};
    double* values = nullptr;
    int count = 0;
    double lineStep = 0;
    // A line that cannot be sampled adds nothing to the joined heights or to the length of the X
    // axis.
    if (!GetLineProfileInterpolated(&values, &count, &lineStep, map, 0, from, to, TRUE) || !values) continue;
    heights.resize(i + 1);
    std::vector<double>& line = heights[i];
    line.reserve(static_cast<size_t>(count));
    // One is taken off each sample and the lower threshold becomes height zero: with a lower
    // threshold of 51, which is level 819, a sample of 1020 lies 200 levels up.
    for (int k = 0; k < count; ++k) line.push_back((values[k] - 1 - lower * kLevelsPerThreshold) * zstep);
    // The sampler's buffer belongs to the caller and is released with free, not delete.
    std::free(values);
    all.insert(all.end(), line.begin(), line.end());
    maxCount = std::max(maxCount, count);
    step = lineStep;
  }
  // One table object serves every build; it is refilled from the heights of all lines joined
  // together, so its values describe the lines as a whole and not one by one.
  if (!m_table && !(m_table = std::unique_ptr<CTextTable>(new (std::nothrow) CTextTable))) return Fail(this);
  // One level more than the range of the Y axis: 4096 levels for thresholds 0 and 255.
  const double limit = ((upper - lower) * kLevelsPerThreshold + 1) * zstep;
  if (!BuildProfileParameterTable(*m_table, all.data(), static_cast<int>(all.size()), m_settings.get(), limit))
    return Fail(this);
  auto* x = new (std::nothrow) CLengthAxis;
  if (!x) return Fail(this);
  x->SetRange(0, maxCount * step);
  x->ResetZoom();
  x->SetTitle(3811);
  x->SetTickCount(10);
  x->m_labelFontSize = x->m_titleFontSize = 9;
  diagram->SetXAxis(x);
  auto* xs = new (std::nothrow) CDiagramSeries;
  // The X values are computed from a start of 0 and the step instead of being stored, and this one
  // series serves all curves.
  if (!xs || !xs->SetComputed(0, step, maxCount)) {
    delete xs;
    return Fail(this);
  }
  xs->SetVisible(TRUE);
  // The diagram owns a series only once it has accepted it, so a refused one is deleted here. The
  // Y series below are treated alike.
  if (!diagram->AddXSeries(xs, TRUE)) {
    delete xs;
    return Fail(this);
  }
  for (size_t j = 0; j < heights.size(); ++j) {
    auto* ys = new (std::nothrow) CDiagramSeries;
    // A single curve is black; several take the six line colours in turn, so the seventh has the
    // colour of the first.
    const COLORREF colour = heights.size() == 1 ? 0 : kLineColours[j % 6];
    if (!ys || !ys->SetDoubleValues(heights[j].data(), static_cast<int>(heights[j].size()), TRUE)) {
      delete ys;
      // A curve that fails ends the loop but not the build: the diagram keeps the curves added
      // before it.
      break;
    }
    ys->SetSimpleStyle(colour, 1, 0);
    ys->SetVisible(TRUE);
    if (!diagram->AddYSeries(ys, TRUE)) {
      delete ys;
      break;
    }
  }
  diagram->m_cursor1XLine = diagram->m_cursor2XLine = IsCursorModeOn();
  diagram->m_equalScaling = bar->IsEqualAxisScaling();
  if (keepCursors) diagram->SetCursor1(cursors[0]), diagram->SetCursor2(cursors[1]);
  // The visible range is written straight into the axes, past ResetZoom, so the ticks have to be
  // brought up to date by hand.
  if (keepZoom) {
    diagram->GetXAxis()->m_visibleMinimum = kept[0], diagram->GetXAxis()->m_visibleMaximum = kept[1];
    diagram->GetYAxis()->m_visibleMinimum = kept[2], diagram->GetYAxis()->m_visibleMaximum = kept[3];
    diagram->GetXAxis()->UpdateTicks();
    diagram->GetYAxis()->UpdateTicks();
  }
  SetDiagram(std::move(diagram));
  // Posted only after the new diagram is in place, because the cursor values now come from it.
  if (IsCursorModeOn()) PostCursorsChanged();
  return TRUE;
}

// Fills twelve cells row by row, three rows of four, the order DrawCursorTable relies on with r *
// 4 + c. Values are metres shown as micrometres with two decimals, so 1.5e-6 reads 1.50. Only the
// first curve is read, whatever the number of lines.
BOOL CTopographyProfileView::GetCursorTableTexts(std::vector<std::string>* cells) {
  if (!cells || !EnsureDiagram()) return FALSE;
  CDiagram* d = GetDiagram();
  CDiagramSeries* x = d->GetXSeries(0);
  CDiagramSeries* y = d->GetYSeries(0);
  if (!x || !y) return FALSE;
  auto text = [](double metres) {
    char value[64];
    std::snprintf(value, sizeof value, "%0.2lf ", metres * 1e6);
    return std::string(value) + "\xC2\xB5m";
  };
  const int c1 = d->GetCursor1(), c2 = d->GetCursor2();
  *cells = {"", "Marker 1", "Marker 2", "Difference",
            "Distance", text(x->GetValue(c1)), text(x->GetValue(c2)), text(x->GetValue(c2) - x->GetValue(c1)),
            "z", text(y->GetValue(c1)), text(y->GetValue(c2)), text(y->GetValue(c2) - y->GetValue(c1))};
  return TRUE;
}

// Measuring only sets *rect to the size needed; drawing spreads the table over the width of *rect
// and sets its bottom to the table's end, from which callers take the top of the diagram. With
// silent set, no message is reported, as painting and printing need.
BOOL CTopographyProfileView::DrawCursorTable(HDC dc, RECT* rect, BOOL measureOnly, double fontScale, BOOL silent) {
  std::vector<std::string> cells;
  if (!rect || !EnsureDiagram()) return FALSE;
  if (!GetCursorTableTexts(&cells)) {
    if (!silent) ReportMessage(kMsgNoDiagramData);
    return TRUE;
  }
  // Without a dc the window's own is borrowed, and it has to be released on the way out.
  HDC target = dc ? dc : ::GetDC(m_hWnd);
  if (!target) {
    if (!silent) ReportMessage(kMsgOutOfDrawingResources);
    return TRUE;
  }
  // The printed size is cut to a whole number, and a scale of 0.1 would give 0, so it is held at 1
  // or more.
  HFONT font = fontScale < 0 ? CreateFontByName("MS Sans Serif", 8)
                             : CreateFontByName("Arial", std::max(1, static_cast<int>(fontScale * 8)));
  HGDIOBJ oldFont = font ? ::SelectObject(target, font) : nullptr;
  int widths[4] = {}, rowHeight = 0;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 3; ++r) {
      const std::string& t = cells[static_cast<size_t>(r * 4 + c)];
      SIZE size{};
      ::GetTextExtentPoint32A(target, t.c_str(), static_cast<int>(t.size()), &size);
      // Twenty units of air per cell, about ten on each side since the text is centred. All cells
      // share one font, so the height of the last one measured serves for every row.
      widths[c] = std::max(widths[c], static_cast<int>(size.cx) + 20);
      rowHeight = size.cy;
    }
  int total = widths[0] + widths[1] + widths[2] + widths[3];
  const int surplus = (rect->right - rect->left) - total;
  // Spare width is shared out in quarters and the last column takes the remainder: 103 units
  // become 25, 25, 25 and 28, so none is lost to the division.
  if (!measureOnly && surplus > 0) {
    for (int c = 0; c < 3; ++c) widths[c] += surplus / 4;
    widths[3] += surplus - 3 * (surplus / 4);
    total += surplus;
  }
  // The extra 5 and 4 units are the frame lines: four columns need five and three rows need four.
  if (measureOnly) {
    *rect = RECT{rect->left, rect->top, rect->left + total + 5, rect->top + 3 * rowHeight + 4};
  } else {
    const COLORREF ink = IsDarkColor(GetBackgroundColour()) ? kDarkForeground : RGB(0, 0, 0);
    const COLORREF oldText = ::SetTextColor(target, ink), oldBack = ::SetBkColor(target, GetBackgroundColour());
    rect->bottom = rect->top + 3 * rowHeight + 4;
    int left = rect->left + 1;
    for (int c = 0; c < 4; ++c) {
      for (int r = 0; r < 3; ++r) {
        // The added c and the rowHeight + 1 leave one unit between neighbouring cells. Each frame
        // reaches one unit beyond its cell, so two neighbours draw the same line instead of a
        // double one.
        const RECT cell{left + c, rect->top + 1 + r * (rowHeight + 1), left + c + widths[c],
                        rect->top + 1 + r * (rowHeight + 1) + rowHeight};
        FillRectFast(target, cell, GetBackgroundColour());
        const std::string& t = cells[static_cast<size_t>(r * 4 + c)];
        SIZE size{};
        ::GetTextExtentPoint32A(target, t.c_str(), static_cast<int>(t.size()), &size);
        ::TextOutA(target, (cell.left + cell.right - size.cx) / 2, cell.top, t.c_str(), static_cast<int>(t.size()));
        const RECT frame{cell.left - 1, cell.top - 1, cell.right + 1, cell.bottom + 1};
        HBRUSH brush = ::CreateSolidBrush(ink);
        ::FrameRect(target, &frame, brush);
        ::DeleteObject(brush);
      }
      left += widths[c];
    }
    ::SetTextColor(target, oldText), ::SetBkColor(target, oldBack);
  }
  // A font still selected into a DC must not be deleted, so the old one goes back first.
  if (oldFont) ::SelectObject(target, oldFont);
  if (font) ::DeleteObject(font);
  if (!dc) ::ReleaseDC(m_hWnd, target);
  return TRUE;
}

// Recolours the first curve only, white on a dark background and black otherwise; further curves
// keep their line colours.
void CTopographyProfileView::UpdateCurveColor() {
  if (CDiagram* d = GetDiagram())
    if (CDiagramSeries* first = d->GetYSeries(0))
      first->SetSimpleStyle(IsDarkColor(GetBackgroundColour()) ? 0xFFFFFF : 0, 1, 0);
}

// Measures or draws the table of the last BuildDiagram. A missing table or bar is not a failure:
// the result is TRUE with an empty rectangle or a blank area, so callers have to test the width
// and not just the result.
BOOL CTopographyProfileView::DrawParameterTable(RECT* rect, HDC dc, BOOL measureOnly, double fontScale) {
  if (!rect) return FALSE;
  const bool screen = fontScale < 0;
  if (!m_table || !Bar()) {
    if (measureOnly) *rect = RECT{};
    else if (screen && dc) FillRectFast(dc, *rect, RGB(255, 255, 255));
    return TRUE;
  }
  const int margin = screen ? 10 : static_cast<int>(fontScale * 10);
  const int size = screen ? -1 : static_cast<int>(fontScale);
  HDC measuring = dc ? dc : ::GetDC(m_hWnd);
  const COLORREF text = IsDarkColor(GetBackgroundColour()) ? kDarkForeground : RGB(0, 0, 0);
  // At least five columns, because widths[4] gets a margin below even when the table has fewer.
  const int rows = m_table->GetLineCount(), columns = std::max(m_table->GetFieldCount(), 5);
  std::vector<int> widths(static_cast<size_t>(columns), 0);
  int rowHeight = 0;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const char* cell = m_table->GetAt(r, c);
      RECT box{};
      // Runs through all cells before anything is drawn, as each column is as wide as its widest
      // text and all rows share the greatest height. Empty cells count for nothing.
      if (cell && *cell && DrawValueWithExponent(measuring, &box, cell, FALSE, TRUE, text, GetBackgroundColour(), size)) {
        widths[static_cast<size_t>(c)] = std::max(widths[static_cast<size_t>(c)], static_cast<int>(box.right - box.left));
        rowHeight = std::max(rowHeight, static_cast<int>(box.bottom - box.top));
      }
    }
  if (!dc && measuring) ::ReleaseDC(m_hWnd, measuring);
  widths[0] += margin, widths[4] += margin;
  int total = 0;
  for (int w : widths) total += w;
  if (measureOnly) {
    // With all four switches off the size is empty, which tells the callers to leave no room for
    // the table.
    CTopographyDialogBar* bar = Bar();
    const bool shown = bar->IsRoughness() || bar->IsVolume() || bar->m_showProcessing || bar->m_showValidRatio;
    *rect = shown ? RECT{0, 0, total, rows * rowHeight} : RECT{};
    return TRUE;
  }
  if (!dc) return TRUE;
  int left = rect->left;
  for (int c = 0; c < columns; ++c) {
    for (int r = 0; r < rows; ++r) {
      RECT cell{left, rect->top + r * rowHeight, left + widths[static_cast<size_t>(c)], rect->top + (r + 1) * rowHeight};
      // The cell is cut at the bottom of the area, so a table higher than the pane does not claim
      // room below it.
      cell.bottom = std::min(cell.bottom, rect->bottom);
      if (const char* t = m_table->GetAt(r, c); t && *t)
        DrawValueWithExponent(dc, &cell, t, c == 2, FALSE, text, GetBackgroundColour(), size);
    }
    left += widths[static_cast<size_t>(c)];
  }
  // On the screen the strip under the last row is painted white, so nothing older shows through
  // there; printed output leaves it alone.
  if (screen && rect->top + rows * rowHeight < rect->bottom)
    FillRectFast(dc, RECT{rect->left, rect->top + rows * rowHeight, rect->right, rect->bottom}, RGB(255, 255, 255));
  return TRUE;
}

// Takes columns 1 to 4 and leaves out column 0. A null cell still gets its tab, so the columns
// stay in line when the text is pasted.
BOOL CTopographyProfileView::GetParameterText(std::string* text) const {
  if (!text || !m_table) return FALSE;
  text->clear();
  for (int r = 0; r < m_table->GetLineCount(); ++r) {
    for (int c = 1; c <= 4; ++c) {
      const char* cell = m_table->GetAt(r, c);
      if (cell) *text += cell;
      if (c < 4) *text += '\t';
    }
    *text += "\r\n";
  }
  return TRUE;
}

BOOL CTopographyProfileView::CopyParametersToClipboard() {
  std::string text;
  return Bar() && GetParameterText(&text) && PlaceTextOnClipboard(m_hWnd, text);
}

// Called while the pane's window is created, where FALSE makes that creation fail. It fills only
// the toolbar object; ToggleMeasureToolbar makes the toolbar's window later. Removing the buttons
// first means a repeated call adds no duplicates.
BOOL CTopographyProfileView::FillMeasureToolbar() {
  struct Button {
    int command, style, state, picture;
    const char* title;
  } static const kButtons[] = {
      {2989, kButtonRadio, kButtonEnabled | kButtonDown, 1183, "Diagram Zoom"},
      {2963, kButtonRadio, kButtonEnabled, 1178, "Marker 1"},
      {2439, kButtonRadio, kButtonEnabled, 1157, "Selection mode"},
      {2422, kButtonRadio, kButtonEnabled, 1146, "Line drawing mode"},
      {2410, kButtonRadio, kButtonEnabled, 1136, "Angle drawing mode"},
      {2437, kButtonRadio, kButtonEnabled, 1155, "Rectangle drawing mode"},
      {2435, kButtonRadio, kButtonEnabled, 1152, "Open polyline drawing mode"},
      {2415, kButtonRadio, kButtonEnabled, 1141, "Closed polyline drawing mode"},
      {2434, kButtonRadio, kButtonEnabled, 1151, "Open  free shape curve drawing mode"},
      {2414, kButtonRadio, kButtonEnabled, 1140, "Closed free shape curve drawing mode"},
      {2419, kButtonRadio, kButtonEnabled, 1143, "Ellipse  drawing mode"},
      {2411, kButtonRadio, kButtonEnabled, 1137, "Circle drawing mode"},
      {2418, 0, kButtonEnabled, 1142, "Delete drawing elements"},
      {2961, 0, kButtonEnabled, 1159, "Seclect line width"},
      {2910, 0, kButtonEnabled, 1159, "Select colors"},
      {2904, 0, kButtonEnabled, 1176, "Diagram autozoom"},
  };
  Toolbar().RemoveAllButtons();
  for (const Button& b : kButtons)
    if (!Toolbar().AddButtonFromHandle(b.command, nullptr, b.title, b.style, b.state)) return FALSE;
  // A picture the module lacks leaves the button its caption alone.
  for (const Button& b : kButtons) Toolbar().SetButtonBitmapFromResource(b.command, b.picture);
  // Six line widths (2 x 3) and twenty colours (4 x 5), their choice from the settings.
  static constexpr COLORREF kColours[20] = {0x00FFFF, 0x00C0C0, 0x00FF00, 0x00C000, 0x008000, 0x0000FF, 0x0000C0,
                                            0x000080, 0x800080, 0xFF00FF, 0xFFFF00, 0x808000, 0xFF0000, 0xC00000,
                                            0x800000, 0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000};
  CKqvToolbarControl& t = Toolbar();
  // The module's pictures of the widths; a module without them shows the numbers.
  static constexpr const char* kWidths[6] = {"1", "2", "3", "4", "5", "6"};
  for (int i = 0; i < 6; ++i)
    if (!t.AddPopupItem(kCmdLineWidth, kCmdLineWidthFirst + i, static_cast<int>(CLineWidthPopup::kFirstWidthPicture) + i, 0) &&
        !t.AddPopupItemFromHandle(kCmdLineWidth, kCmdLineWidthFirst + i, nullptr, kWidths[i]))
      return FALSE;
  for (int i = 0; i < 20; ++i)
    if (!t.AddPopupColorItem(kCmdColour, kCmdColourFirst + i, 20, 20, kColours[i], FALSE)) return FALSE;
  t.SetPopupLayout(kCmdLineWidth, 2, 3, FALSE), t.SetPopupBorder(kCmdLineWidth, 4);
  t.SetPopupLayout(kCmdColour, 4, 5, FALSE), t.SetPopupBorder(kCmdColour, 4);
  t.SetPopupUpdatesImage(kCmdLineWidth, TRUE), t.SetPopupUpdatesImage(kCmdColour, TRUE);
  // The width is restored by index and the colour by value, the same way OnMeasureCommand stores
  // them. Index 3 stands for a line width of 4.
  t.SelectPopupItemByIndex(kCmdLineWidth, static_cast<int>(GetProfileLong(kSettings, kWidthKey, 3, 0, 5)));
  t.SelectPopupItemByValue(kCmdColour, static_cast<int>(GetProfileLong(kSettings, kColourKey, 255, 0, 0xFFFFFF)));
  return TRUE;
}

BOOL CTopographyProfileView::IsMeasureModeOn() const {
  CTopographyDialogBar* bar = Bar();
  return bar && bar->IsMeasureMode();
}

// The pointer is borrowed: the use that came with it is dropped at once, so callers must neither
// release it nor keep it beyond the call. Null without a parent view, a stack or its overlay 1.
CVectorOverlay* CTopographyProfileView::GetRecordingOverlay() const {
  CImageDataStore* stack = GetTopographyView() ? GetTopographyView()->GetStack() : nullptr;
  CVectorOverlay* overlay = nullptr;
  if (!stack || !stack->GetOverlay(1, &overlay) || !overlay) return nullptr;
  overlay->DropUse();  // the store keeps it
  return overlay;
}

// Takes the drawing mode from the button that is down and not from a command, so the caller has to
// press the button first. With 2422 down the mode is 11; with zoom or marker down, or outside
// measurement mode, it is 0.
void CTopographyProfileView::OnOverlayToolCommand() {
  CVectorOverlay* overlay = GetRecordingOverlay();
  if (!overlay) return;
  static constexpr int kTools[][2] = {{2415, 2}, {2435, 3}, {2414, 4}, {2434, 5}, {2413, 6}, {2433, 7},  {2419, 8},
                                      {2411, 20}, {2437, 10}, {2422, 11}, {2410, 19}, {2438, 14}};
  int mode = 0;
  BOOL cancel = TRUE;
  // Selection is the one tool that passes FALSE for cancel; each other choice, the plain mode 0
  // included, passes TRUE.
  if (IsMeasureModeOn() && IsToolButtonDown(2439)) {
    mode = 1, cancel = FALSE;
  } else if (IsMeasureModeOn()) {
    for (const auto& tool : kTools)
      if (IsToolButtonDown(static_cast<UINT>(tool[0]))) {
        mode = tool[1];
        break;
      }
  }
  overlay->SetDrawingMode(mode, cancel);
  if (CDiagram* d = GetDiagram()) {
    d->m_mouseMode = 0;
    d->m_cursor1XLine = d->m_cursor2XLine = IsCursorModeOn();
  }
  UpdateAfterOverlayChange();
}

// Ties the overlay's coordinates to the plot area, so it has to run before the overlay is drawn or
// given a mouse position: zoom, pane size and tables all move the plot. Without a rect it repeats
// the screen layout of PaintLayout, the table taken off the right and the cursor table off the
// top, and the two must stay in step.
BOOL CTopographyProfileView::MapOverlayToDiagram(HDC dc, const RECT* rect) {
  CVectorOverlay* overlay = GetRecordingOverlay();
  if (!overlay || !EnsureDiagram()) return FALSE;
  CDiagram* d = GetDiagram();
  RECT area{};
  if (rect) {
    area = *rect;
  } else {
    GetImageArea(&area);
    // Printing leaves its own scales in the diagram, so the screen's -1 is set again before the
    // layout is computed. With a rect given, the caller's scales stay.
    d->SetFontScale(-1.0);
    d->SetLineScale(-1.0);
    RECT table{};
    if (ShowsRoughness() && DrawParameterTable(&table, nullptr, TRUE, -1.0) && table.right > table.left)
      area.right -= table.right - table.left;
    if (IsCursorModeOn()) {
      RECT cursors = area;
      if (DrawCursorTable(dc, &cursors, TRUE, -1.0, TRUE)) area.top = cursors.bottom;
    }
  }
  HDC target = dc ? dc : ::GetDC(m_hWnd);
  RECT plot{};
  const BOOL laid = target && d->LayoutPlotArea(target, &area, &plot, TRUE);
  if (!dc && target) ::ReleaseDC(m_hWnd, target);
  CDiagramAxis* x = d->GetXAxis();
  CDiagramAxis* y = d->GetYAxis();
  // The factors are divisors below, so one close to zero ends the mapping here.
  if (!laid || !x || !y || x->GetCurrentFactor() < 1e-20 || y->GetCurrentFactor() < 1e-20) return FALSE;
  // Divides an axis value by the axis factor and cuts it to whole nanometres: 2.5e-6 at factor 1
  // is about 2500. A LONG holds a little over two metres this way.
  auto nm = [](double value, double factor) { return static_cast<LONG>(value / factor * 1e9); };
  const RECT image{nm(x->GetScaleMinimum(), x->GetCurrentFactor()), nm(y->GetScaleMinimum(), y->GetCurrentFactor()),
                   nm(x->GetScaleMaximum(), x->GetCurrentFactor()), nm(y->GetScaleMaximum(), y->GetCurrentFactor())};
  if (!overlay->SetViewMapping(plot, image, 1.0, 1.0)) return FALSE;
  // The overlay's units are nanometres of the profile, not image pixels.
  overlay->SetPixelSize(1e-9, 1e-9);
  return TRUE;
}

// Brings the tool window in line with the bar's measurement switch and flips nothing itself: off
// hides it, on makes it at first use, then sizes, places and shows it.
void CTopographyProfileView::ToggleMeasureToolbar() {
  if (!IsMeasureModeOn()) {
    HideMeasureToolbar();
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
    return;
  }
  // The tool window has to exist before the toolbar can be created inside it. Both are made once
  // and only hidden afterwards.
  if (!m_toolWindow.m_hWnd && (!m_toolWindow.Create(this) || !Toolbar().CreateInWindow(&m_toolWindow, nullptr, 0, nullptr)))
    return;
  RECT buttons{};
  if (!Toolbar().SetLayout(4, 4, TRUE) || !Toolbar().CalcSize(&buttons)) return;
  // Two units of border on every side, which is why the frame below is four units larger each way:
  // buttons of 100 x 80 need a client area of 104 x 84.
  Toolbar().MoveTo(RECT{2, 2, 2 + buttons.right - buttons.left, 2 + buttons.bottom - buttons.top}, TRUE);
  // The styles given to AdjustWindowRectEx have to match those in
  // CTopographyMeasureToolWindow::Create, or the client area comes out too small or too large for
  // the buttons.
  RECT frame{0, 0, buttons.right - buttons.left + 4, buttons.bottom - buttons.top + 4};
  ::AdjustWindowRectEx(&frame, WS_POPUPWINDOW | WS_DLGFRAME, FALSE, WS_EX_WINDOWEDGE | WS_EX_TOOLWINDOW);
  RECT area{};
  GetImageArea(&area);
  // A popup window is placed in screen coordinates, so the top right corner of the image area is
  // converted first.
  POINT corner{area.right, area.top};
  ::ClientToScreen(m_hWnd, &corner);
  ::SetWindowPos(m_toolWindow.m_hWnd, nullptr, corner.x, corner.y, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  Toolbar().PressButton(static_cast<int>(kCmdDiagramZoom), TRUE);
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

// Brings back a window made earlier without taking the activation from the window in use. It makes
// none itself; that is left to ToggleMeasureToolbar.
void CTopographyProfileView::ShowMeasureToolbar() {
  if (IsMeasureModeOn() && m_toolWindow.m_hWnd) ::ShowWindow(m_toolWindow.m_hWnd, SW_SHOWNOACTIVATE);
}

// Hiding also ends the tool in use. The zoom button is pressed before OnOverlayToolCommand, which
// reads the buttons and so puts the overlay back to mode 0.
void CTopographyProfileView::HideMeasureToolbar() {
  if (m_toolWindow.m_hWnd) ::ShowWindow(m_toolWindow.m_hWnd, SW_HIDE);
  Toolbar().PressButton(static_cast<int>(kCmdDiagramZoom), TRUE);
  SetMouseMode(0);
  OnOverlayToolCommand();
}

BOOL CTopographyProfileView::IsMeasureToolbarShown() const {
  return m_toolWindow.m_hWnd && ::IsWindowVisible(m_toolWindow.m_hWnd);
}

// The tools share one radio group with zoom and marker, so another button being down means that
// the mouse belongs to the overlay. Pressing zoom, as hiding does, gives it back to the diagram.
BOOL CTopographyProfileView::IsOverlayToolActive() const {
  if (!GetRecordingOverlay()) return FALSE;
  const int down = const_cast<CTopographyProfileView*>(this)->Toolbar().GetGroupDownId(kCmdDiagramZoom);
  return down != static_cast<int>(kCmdDiagramZoom) && down != static_cast<int>(kCmdMarker);
}

// Carries out what the overlay asks for after a mouse message or a command: mouse capture, a
// change of tool, the width shown, then a repaint at once. It does nothing when the overlay cannot
// be mapped to the diagram.
void CTopographyProfileView::UpdateAfterOverlayChange() {
  CVectorOverlay* overlay = GetRecordingOverlay();
  if (!overlay || !MapOverlayToDiagram(nullptr, nullptr)) return;
  // Capture keeps a drag going when the mouse leaves the pane. It is released only when this
  // window holds it, so another window's capture is left alone.
  if (overlay->ReadFlag(kOverlayFlagCaptureRequest, FALSE)) ::SetCapture(m_hWnd);
  else if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  // OnOverlayToolCommand calls this method again; the nesting ends when the flag no longer reads
  // as set.
  if (overlay->ReadFlag(kOverlayFlagSelectRequest, TRUE)) {
    // The element is finished: selection mode.
    Toolbar().PressButton(2439, TRUE);
    OnOverlayToolCommand();
  }
  // The width chooser shows the width of the element in hand.
  const int width = overlay->GetLineWidth();
  // Items count from 0 and widths from 1, so width 4 selects item 3; -1 leaves the chooser as it
  // is.
  if (width != -1) Toolbar().SelectPopupItemByIndex(kCmdLineWidth, width - 1);
  if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// TRUE ends the message in WindowProc, FALSE lets the base class have it. Zoom, marker and
// autozoom break out to the repaint at the end, while the overlay commands return and leave it to
// UpdateAfterOverlayChange.
BOOL CTopographyProfileView::OnMeasureCommand(UINT command) {
  switch (command) {
    case 2439: case 2422: case 2410: case 2438: case 2437: case 2435: case 2415:
    case 2414: case 2434: case 2413: case 2433: case 2411: case 2419:
      Toolbar().PressButton(static_cast<int>(command), TRUE);
      OnOverlayToolCommand();
      return TRUE;
    case kCmdDiagramZoom:
    case kCmdMarker:
      // Outside measurement mode the command counts as handled but changes nothing.
      if (!IsMeasureModeOn()) return TRUE;
      Toolbar().PressButton(static_cast<int>(command), TRUE);
      SetMouseMode(command == kCmdMarker ? 1 : 0);
      // Zoom and cursors kept; the cursor lines follow the mode.
      BuildDiagram(FALSE, FALSE);
      // The marker the mouse moves starts inside the zoomed range.
      if (command == kCmdMarker && GetDiagram()) GetDiagram()->KeepCursor1Visible();
      // BuildDiagram posts only while the cursor mode is on; this one also covers the mode having
      // just gone off and cursor 1 having been moved into view.
      PostCursorsChanged();
      break;
    case kCmdAutoZoom: BuildDiagram(TRUE, FALSE); break;
    case kCmdDeleteElements:
    case kCmdHideOverlay:
      if (CVectorOverlay* overlay = GetRecordingOverlay()) {
        if (command == kCmdDeleteElements) overlay->RemoveElement(-1);
        UpdateAfterOverlayChange();
      }
      return TRUE;
    case kCmdLineWidth:
    case kCmdColour:
      if (CVectorOverlay* overlay = GetRecordingOverlay()) {
        if (command == kCmdLineWidth) {
          // A negative index, with nothing selected, counts as the first item. The index is stored
          // while the overlay gets index + 1, so item 0 is width 1.
          const int item = std::max(Toolbar().GetPopupSelectedIndex(kCmdLineWidth), 0);
          overlay->SetLineWidth(item + 1, FALSE);
          WriteProfileLong(kSettings, kWidthKey, item);
        } else {
          const int colour = Toolbar().GetPopupSelectedValue(kCmdColour);
          overlay->SetColor(colour, FALSE);
          WriteProfileLong(kSettings, kColourKey, colour);
        }
        UpdateAfterOverlayChange();
      }
      return TRUE;
    default: return FALSE;
  }
  if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  return TRUE;
}

// Gives an empty rectangle whatever the reason for having no table, so callers need only compare
// right with left. The roughness switch has to be on here; the bar's other three do not bring up
// the table by themselves.
RECT CTopographyProfileView::MeasuredParameterTable() {
  RECT table{};
  if (!ShowsRoughness() || !DrawParameterTable(&table, nullptr, TRUE, -1.0) || table.right <= table.left) return RECT{};
  return table;
}

// Takes the parameter table off the right, then the cursor table off the top, and paints the
// diagram in the rest. That rest is returned because OnDraw has to map the overlay to the very
// same rectangle.
RECT CTopographyProfileView::PaintLayout(HDC dc, RECT area) {
  if (!GetDiagram()) BuildDiagram(TRUE, TRUE);
  const RECT table = MeasuredParameterTable();
  if (table.right > table.left) {
    const int width = table.right - table.left;
    // The strip runs the full height of the area, not just that of the table, so
    // DrawParameterTable can blank what lies under the rows.
    RECT placed{area.right - width, area.top, area.right, area.bottom};
    DrawParameterTable(&placed, dc, FALSE, -1.0);
    area.right = placed.left;
  }
  if (IsCursorModeOn()) {
    // The cursor table above the diagram.
    RECT cursors = area;
    FillRectFast(dc, area, GetBackgroundColour());
    if (DrawCursorTable(dc, &cursors, FALSE, -1.0, TRUE)) area.top = cursors.bottom;
  }
  PaintArea(dc, area, area);
  return area;
}

// The same layout in a rectangle of the caller's choice, without the overlay, which OnDraw and
// PrintDiagram add themselves.
BOOL CTopographyProfileView::DrawImageFitted(CDC* dc, const RECT* rect) {
  if (!dc || !rect || ::IsRectEmpty(rect)) return FALSE;
  PaintLayout(dc->GetSafeHdc(), *rect);
  return TRUE;
}

// Item 0 is the diagram and item 1 the parameter table. Both derive the table's width from the
// same screen measures, so they meet on the page without overlapping. Without a table, item 0 gets
// the whole printable area and item 1 fails.
BOOL CTopographyProfileView::CalcPrintLayout(int item, const RECT* printable, RECT* rect, double* scaleX,
                                             double* scaleY, int* keepAspect, int* drawsScaled) {
  if (item < 0 || item > 1 || !printable || !rect || !scaleX || !scaleY || !Bar()) return FALSE;
  RECT image{};
  GetImageArea(&image);
  const LONG imageWidth = image.right - image.left;
  if (imageWidth <= 0) return FALSE;
  if (drawsScaled) *drawsScaled = 1;
  const RECT table = MeasuredParameterTable();
  const LONG tableWidth = table.right - table.left, tableHeight = table.bottom - table.top;
  if (tableWidth <= 0) return item == 0 && CTopographyDiagramView::CalcPrintLayout(0, printable, rect, scaleX, scaleY,
                                                                                    keepAspect, drawsScaled);
  // The table takes its screen share of the page's width at the right edge.
  const LONG w = MulDiv(tableWidth, printable->right - printable->left, imageWidth);
  // A table 200 wide in an image area of 1000 takes 400 of a page 2000 wide; the diagram is laid
  // out in the remaining 1600.
  if (item == 0) {
    RECT rest = *printable;
    rest.right -= w;
    return CTopographyDiagramView::CalcPrintLayout(0, &rest, rect, scaleX, scaleY, keepAspect, drawsScaled);
  }
  const LONG h = MulDiv(tableHeight, w, tableWidth);
  // The rectangle is given in units that the scale turns into page units. A table of 200 printed
  // 400 wide has scale 0.2 and a rectangle 2000 wide, ten times its screen width. A scale near
  // zero would break the divisions below and becomes 1.
  double scale = double(w) / tableWidth * 0.1;
  if (scale < 1e-20) scale = 1.0;
  rect->left = printable->right - w;
  rect->top = printable->top;
  rect->right = rect->left + static_cast<LONG>(w / scale);
  rect->bottom = rect->top + static_cast<LONG>(h / scale);
  *scaleX = *scaleY = scale;
  if (keepAspect) *keepAspect = 1;
  return TRUE;
}

// Item 1 is the parameter table and exists only with roughness on. Its extent comes from the
// screen size, 12 times the width and 10 times the height: 200 x 90 becomes 2400 x 900.
BOOL CTopographyProfileView::CalcMetafileExtent(int index, RECT* rect, double* scale, DWORD* flags) {
  if (index != 1) return CTopographyDiagramView::CalcMetafileExtent(index, rect, scale, flags);
  if (!rect || !ShowsRoughness()) return FALSE;
  const RECT table = MeasuredParameterTable();
  *rect = RECT{0, 0, 12 * (table.right - table.left), 10 * (table.bottom - table.top)};
  if (scale) *scale = 1.0;
  if (flags) *flags = 1;
  return TRUE;
}

// Anything but item 1 is the diagram, drawn with the smaller of the two scales so that it outgrows
// neither direction.
BOOL CTopographyProfileView::DrawToMetafile(CDC* dc, int item, const RECT* rect, double scaleX, double scaleY) {
  if (item != 1) return PrintDiagram(dc, rect, std::min(scaleX, scaleY));
  if (!dc || !rect || !ShowsRoughness()) return FALSE;
  RECT box = *rect;
  // A positive scale selects the printed form: scaleX 1 gives a font size of 8 and a margin of 80.
  return DrawParameterTable(&box, dc->GetSafeHdc(), FALSE, scaleX * 8);
}

// Prints the cursor table first, since its bottom edge is the top of the diagram, then the
// diagram, and in measurement mode the overlay over it. The font and line scales set here stay in
// the diagram until someone sets others.
BOOL CTopographyProfileView::PrintDiagram(CDC* dc, const RECT* rect, double s) {
  if (!dc || !rect || !EnsureDiagram()) return FALSE;
  HDC target = dc->GetSafeHdc();
  // Diagram, cursor table and overlay labels each grow by their own stored enlargement.
  const CPrintProperties* properties = GetPrintProperties();
  // Without stored properties the enlargement is 1. An enlargement of 2 with s = 3 gives a diagram
  // scale of 3 and a label size of 30.
  auto enlarged = [&](int index) { return (properties ? properties->GetFontEnlargement(index) : 1.0) * s; };
  GetDiagram()->SetFontScale(enlarged(0) * 0.5);
  GetDiagram()->SetLineScale(enlarged(0) * 0.5);
  RECT diagram = *rect;
  if (IsCursorModeOn()) {
    RECT table = *rect;
    table.bottom -= 2;
    if (DrawCursorTable(target, &table, FALSE, enlarged(1) * 0.5, TRUE)) diagram.top = table.bottom;
  }
  // The overlay is mapped to the same rectangle and drawn after the diagram, so its elements lie
  // over the curves; if the diagram fails, it is left out.
  const BOOL drawn = DrawDiagramDirect(target, diagram);
  CVectorOverlay* overlay = IsMeasureModeOn() ? GetRecordingOverlay() : nullptr;
  if (drawn && overlay && MapOverlayToDiagram(target, &diagram)) {
    overlay->SetLabelFontName("Arial", TRUE);
    overlay->SetLabelFontSize(static_cast<int>(enlarged(2) * 5), TRUE);
    overlay->Draw(target);
    overlay->SetLabelFontName("", TRUE);
  }
  return drawn;
}

void CTopographyProfileView::OnDraw(CDC* dc) {
  if (!dc || !m_hWnd) return;
  RECT area{};
  GetImageArea(&area);
  area = PaintLayout(dc->GetSafeHdc(), area);
  // In measurement mode the overlay stands over the curves.
  CVectorOverlay* overlay = IsMeasureModeOn() ? GetRecordingOverlay() : nullptr;
  if (overlay && MapOverlayToDiagram(dc->GetSafeHdc(), &area)) {
    // Set at each paint, because printing leaves its own label size in the same overlay.
    overlay->SetLabelFontSize(10, TRUE);
    overlay->Draw(dc->GetSafeHdc());
  }
}

// Sorts the messages in a fixed order: measurement commands first, then mouse input, which goes to
// the overlay while one of its tools is active and otherwise to the diagram. What is left goes to
// the base class.
LRESULT CTopographyProfileView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    // The toolbar lives in the tool window; both go before the pane.
    if (Toolbar().m_hWnd) Toolbar().DestroyWindow();
    if (m_toolWindow.m_hWnd) m_toolWindow.DestroyWindow();
  }
  if (message == WM_CREATE) {
    // The base class handles creation before the toolbar is filled. A result of -1 from either
    // makes Windows give up the new window.
    const LRESULT result = CTopographyDiagramView::WindowProc(message, wParam, lParam);
    return result == -1 || !FillMeasureToolbar() ? -1 : result;
  }
  // A high word of 0 marks a menu choice or a button click. The tool window forwards its toolbar's
  // commands, so they arrive here too.
  if (message == WM_COMMAND && HIWORD(wParam) == 0 && OnMeasureCommand(LOWORD(wParam))) return 0;
  if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_MOUSEMOVE || message == WM_LBUTTONDBLCLK) {
    // Read as signed values, since with the mouse captured a position can lie left of or above the
    // pane: 0xFFFB is -5.
    const int x = static_cast<SHORT>(LOWORD(lParam)), y = static_cast<SHORT>(HIWORD(lParam));
    if (IsOverlayToolActive()) {
      CVectorOverlay* overlay = GetRecordingOverlay();
      // The overlay reads pixel positions through this mapping, so it is renewed before each one
      // is passed on. The overlay itself cannot be null here, as IsOverlayToolActive has tested
      // it.
      if (!MapOverlayToDiagram(nullptr, nullptr)) return 0;
      if (message == WM_LBUTTONDOWN) overlay->OnButtonDown(x, y);
      else if (message == WM_LBUTTONUP) overlay->OnButtonUp(x, y);
      else if (message == WM_MOUSEMOVE) (wParam & MK_LBUTTON) ? overlay->OnMouseDrag(x, y) : overlay->OnMouseMove(x, y);
      else overlay->CheckScaleBarHit(x, y);
      UpdateAfterOverlayChange();
      return 0;
    }
    // The diagram's own zoom and cursors only in measurement mode.
    if (!IsMeasureModeOn()) return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
  }
  if (message == WM_RBUTTONDOWN) {
    const POINT at{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
    LRESULT result = 0;
    if (IsOverlayToolActive()) {
      // A right click finishes the element being drawn.
      if (!MapOverlayToDiagram(nullptr, nullptr)) return 0;
      GetRecordingOverlay()->OnButtonDoubleClick(at.x, at.y);
      UpdateAfterOverlayChange();
    } else if (IsMeasureModeOn()) {
      result = CTopographyDiagramView::WindowProc(message, wParam, lParam);
    }
    // Runs after the tool or the diagram has had the click, in every mode; OfferCopyMenu itself
    // checks whether the click was on the table.
    OfferCopyMenu(at);
    return result;
  }
  return CTopographyDiagramView::WindowProc(message, wParam, lParam);
}

// On the roughness table, right of the diagram, a right click offers to copy it.
void CTopographyProfileView::OfferCopyMenu(POINT at) {
  if (!ShowsRoughness()) return;
  RECT area{}, table{};
  GetImageArea(&area);
  // Only x is compared, as the table's strip takes the full height: with a right edge of 1000 and
  // a table of 200, clicks from 800 on count.
  if (!DrawParameterTable(&table, nullptr, TRUE, -1.0) || at.x < area.right - (table.right - table.left)) return;
  HMENU menu = ::CreatePopupMenu();
  if (!menu) return;
  ::AppendMenuA(menu, MF_STRING, kCmdCopyParameters, "Copy parameters to clipboard");
  POINT screen = at;
  ::ClientToScreen(m_hWnd, &screen);
  // TPM_RETURNCMD hands the choice back directly instead of sending a command; 0 means the menu
  // was closed without one.
  const UINT chosen = static_cast<UINT>(
      ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, 0, m_hWnd, nullptr));
  ::DestroyMenu(menu);
  if (chosen == kCmdCopyParameters) CopyParametersToClipboard();
}

void CTopographyProfileView::InitPrintProperties(CPrintProperties& properties) const { properties.InitTopoProfile(); }
