// Every text of a measured FCS document's window fits the control that
// shows it, at the size the window opens with and all four diagrams on:
// the result table's column headings and cells, the captions of the
// display, correlation, table and print bars (their toolbar buttons, texts
// and check boxes), and every diagram pane drawn at its own size. Each text
// is measured in the font its control draws it with and compared with the
// control's rectangle; the ones that do not fit are listed. On a desktop
// the grab is read as well: each axis label rendered in its axis's font is
// looked for at its tick (no two found overlap, each inside its pane, its
// text its tick's value, the ends and outer decades among them, a label
// left out only where it would run into one drawn, no other ink where the
// labels stand), each caption whole inside its pane, and the channel
// cells whole in their column.
//
//   corvisto_text_fit_demo [--screenshot <file.png>]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <string>
#include <vector>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/display/PaneLayout.h"
#include "dataserver/foundation/DarvoApp.h"
#include "dataserver/foundation/TextBuffer.h"
#include "fcs/display/charts/FcsDiagram.h"
#include "dataserver/toolbars/controls/KqvToolbarControl.h"
#include "dataserver/toolbars/controls/ToolbarButton.h"
#include "fcs/display/data/FcsData.h"
#include "fcs/display/ui/demo/DemoWindows.h"
#include "fcs/display/ui/demo/ScreenText.h"
#include "fcs/display/ui/FcsTableView.h"
#include "fcs/display/data/FcsDataSet.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "fcs/display/ui/FcsCorrelationDialogBar.h"
#include "fcs/display/ui/FcsCorrelationViews.h"
#include "fcs/display/ui/FcsDisplayBarTables.h"
#include "fcs/display/ui/FcsFrameWindows.h"
#include "fcs/display/ui/FcsPrintDialogBar.h"
#include "fcs/display/ui/FcsResultTable.h"
#include "fcs/display/ui/FcsTableDialogBar.h"
#include "fcs/display/ui/FcsViewManager.h"
#include "fcs/display/ui/FcsViewSelectDialogBar.h"
#include "fcs/display/views/FcsDiagramView.h"
#include "fcs/display/views/FcsViewRegistry.h"
#include "platform/afx/Document.h"
#include "platform/base/Clock.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/WinUser.h"
#include "platform/win/qt/GuiApplication.h"

namespace {

int Fail(const char* what) {
  std::fprintf(stderr, "corvisto_text_fit_demo: %s\n", what);
  return 1;
}




// One text in its control: the room it needs and the room it has.
struct Fit {
  std::string where, text;
  SIZE needed, room;
};

// The widest line and the lines' height of a text in the context's font.
SIZE LinesExtent(HDC dc, const std::string& text) {
  SIZE all{0, 0};
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    SIZE size{};
    GetTextExtentPoint32A(dc, line.empty() ? " " : line.c_str(), line.empty() ? 1 : static_cast<int>(line.size()),
                          &size);
    all.cx = std::max(all.cx, size.cx);
    all.cy += size.cy;
    start = end + 1;
  }
  return all;
}

// The shown columns' headings in the table's heading font against the
// column's width, less the raised frame on either side.
void HeadingFits(CFcsResultTable& table, std::vector<Fit>& fits) {
  HDC dc = GetDC(nullptr);
  HFONT font = table.CreateHeadingFont();
  HGDIOBJ old = SelectObject(dc, font);
  for (int c = 0; c < table.GetColumnCount(); ++c) {
    const CFcsTableColumn* column = table.GetColumn(c);
    if (!column || !column->shown || !table.GetHeading(c)) continue;
    const std::string text = table.GetHeading(c);
    fits.push_back({"result table heading " + std::to_string(c), text, LinesExtent(dc, text),
                    SIZE{column->width - 2, table.GetHeadingHeight() - 2}});
  }
  SelectObject(dc, old);
  DeleteObject(font);
  ReleaseDC(nullptr, dc);
}

// The children of a bar: each toolbar button's text in the font the
// toolbar draws it with, above its image, against the button; each static
// text and button in its own font (a check box's label right of its box).
void BarFits(const char* bar, CWnd* window, std::vector<Fit>& fits) {
  if (!window) return;
  for (HWND child = ::GetWindow(window->GetSafeHwnd(), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (!::IsWindowVisible(child)) continue;
    RECT client{};
    ::GetClientRect(child, &client);
    if (auto* toolbar = dynamic_cast<CKqvToolbarControl*>(CWnd::FromHandlePermanent(child))) {
      for (int i = 0; i < toolbar->GetButtonCount(); ++i) {
        CToolbarButton* button = toolbar->GetButton(i);
        RECT rect{}, text{};
        if (!button || button->IsHidden() || button->IsSeparator() || button->GetText().empty() ||
            !toolbar->GetButtonRect(i, &rect) ||
            !MeasureTextInWindow(button->GetText().c_str(), nullptr, &text, "MS Sans Serif", 8))
          continue;
        const SIZE image = button->GetImageSize();
        fits.push_back({std::string(bar) + " button", button->GetText(),
                        SIZE{text.right - text.left, text.bottom - text.top + image.cy},
                        SIZE{rect.right - rect.left - 2, rect.bottom - rect.top - 2}});
      }
      continue;
    }
    char kind[32] = {}, caption[256] = {};
    ::GetClassNameA(child, kind, sizeof kind);
    ::GetWindowTextA(child, caption, sizeof caption);
    if (!caption[0] || (strcasecmp(kind, "Static") != 0 && strcasecmp(kind, "Button") != 0)) continue;
    const LONG_PTR type = ::GetWindowLongPtrA(child, GWL_STYLE) & BS_TYPEMASK;
    const bool box = strcasecmp(kind, "Button") == 0 &&
                     (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE ||
                      type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON);
    HDC dc = ::GetDC(child);
    auto font = reinterpret_cast<HFONT>(::SendMessageA(child, WM_GETFONT, 0, 0));
    HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    SIZE needed = LinesExtent(dc, caption);
    SelectObject(dc, old);
    ::ReleaseDC(child, dc);
    if (box) needed.cx += 17;  // the label starts right of the box
    fits.push_back({std::string(bar) + (box ? " check box" : " text"), caption, needed,
                    SIZE{client.right, client.bottom}});
  }
}

// One axis of a pane on the screen: the labels found whole at their ticks
// and what is wrong with them. A label is found where the grab shows its
// text, rendered in the axis's label font, at its tick (within two pixels
// of the drawing's place: centred below an x tick, right of a y tick's
// label margin); a label that a neighbour runs into, or that the pane cuts,
// is not found.
struct AxisOnScreen {
  int ticks = 0, found = 0;
  std::vector<std::string> faults;
};

AxisOnScreen ReadAxis(const fcs_demo::Pixels& grab, CFcsDiagramView& pane, bool vertical) {
  AxisOnScreen result;
  CFcsDiagram* diagram = pane.GetDiagram();
  CDiagramAxis* axis = vertical ? diagram->GetYAxis() : diagram->GetXAxis();
  const RECT plot = diagram->GetPlotRect();
  RECT client{};
  ::GetClientRect(pane.GetSafeHwnd(), &client);
  POINT origin{0, 0};
  ::ClientToScreen(pane.GetSafeHwnd(), &origin);
  const RECT screenPane{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
  HFONT font = axis->CreateLabelFont();
  const double s0 = axis->GetScaleMinimum(), s1 = axis->GetScaleMaximum();
  const double p0 = vertical ? plot.bottom : plot.left, p1 = vertical ? plot.top : plot.right;
  struct Label {
    std::string text;
    double value;
    RECT box;  // screen, of its number (the blanks around it left off), where the drawing puts it
    bool found;
  };
  std::vector<Label> labels;
  int height = 0;  // the labels' height: their margin from the axis
  for (int i = 0; axis->HasTick(i); ++i) {
    char* text = axis->GetTickLabel(i);
    if (!text) break;
    const double v = axis->GetTickValue(i);
    labels.push_back({text, v, RECT{}, false});
    StrFree(&text);
    fcs_demo::RenderedText rendered(labels.back().text, font, RGB(0, 0, 0), RGB(255, 255, 255));
    height = std::max<int>(height, rendered.Height());
  }
  HDC screenDc = GetDC(nullptr);
  HGDIOBJ oldFont = SelectObject(screenDc, font);
  const auto extent = [&](const std::string& text) {
    SIZE size{0, 0};
    if (!text.empty()) GetTextExtentPoint32A(screenDc, text.c_str(), static_cast<int>(text.size()), &size);
    return static_cast<int>(size.cx);
  };
  for (Label& label : labels) {
    fcs_demo::RenderedText rendered(label.text, font, RGB(0, 0, 0), RGB(255, 255, 255));
    const SIZE size = rendered.Size();
    const size_t first = label.text.find_first_not_of(' '), last = label.text.find_last_not_of(' ');
    const int left = first == std::string::npos ? 0 : extent(label.text.substr(0, first));
    const int right = last == std::string::npos ? 0 : extent(label.text.substr(0, last + 1));
    const int at = static_cast<int>(p0 + (label.value - s0) * (p1 - p0) / (s1 - s0));
    const POINT place = vertical ? POINT{origin.x + plot.left - height - size.cx, origin.y + at - size.cy / 2}
                                 : POINT{origin.x + at - size.cx / 2, origin.y + plot.bottom + height};
    label.box = RECT{place.x + left, place.y, place.x + right, place.y + size.cy};
    const RECT near{place.x - 2, place.y - 2, place.x + size.cx + 2, place.y + size.cy + 2};
    const POINT found = fcs_demo::FindText(grab, rendered, near);
    if (found.x >= 0) {
      label.found = true;
      label.box = RECT{found.x + left, found.y, found.x + right, found.y + size.cy};
    }
  }
  SelectObject(screenDc, oldFont);
  ReleaseDC(nullptr, screenDc);
  DeleteObject(font);
  const auto fault = [&](const std::string& what) { result.faults.push_back(what); };
  const auto overlap = [](const RECT& a, const RECT& b, int gap) {
    return a.left < b.right + gap && b.left < a.right + gap && a.top < b.bottom + gap && b.top < a.bottom + gap;
  };
  const auto inside = [&](const RECT& r) {
    return r.left >= screenPane.left && r.right <= screenPane.right && r.top >= screenPane.top &&
           r.bottom <= screenPane.bottom;
  };
  const auto isDecade = [&](const Label& label) {
    return axis->m_logarithmic && std::fabs(label.value - std::round(label.value)) < 1e-6;
  };
  // Crowded decades are kept at an even step from the first one: the step
  // (above 1) at which exactly the inner decades drawn lie, or 1.
  std::vector<size_t> decades;
  for (size_t i = 0; i < labels.size(); ++i)
    if (isDecade(labels[i])) decades.push_back(i);
  const auto inner = [&](size_t i) { return i != 0 && i + 1 != labels.size(); };
  size_t step = 1;
  for (size_t s = 2; s <= decades.size() && step == 1; ++s) {
    bool even = true;
    for (size_t k = 0; k < decades.size() && even; ++k)
      if (inner(decades[k])) even = labels[decades[k]].found == (k % s == 0);
    if (even) step = s;
  }
  const auto steppedOver = [&](size_t i) {
    const auto at = std::find(decades.begin(), decades.end(), i);
    return step > 1 && at != decades.end() && (at - decades.begin()) % step != 0;
  };
  int firstDecade = -1, lastDecade = -1;
  for (size_t i = 0; i < labels.size(); ++i) {
    const Label& label = labels[i];
    ++result.ticks;
    const bool decade = isDecade(label);
    if (decade && firstDecade < 0) firstDecade = static_cast<int>(i);
    if (decade) lastDecade = static_cast<int>(i);
    if (!label.found) {
      // Left out only where it would have run into a label that is drawn,
      // out of the pane, or between the decades kept at an even step.
      bool crowded = !inside(label.box) || steppedOver(i);
      for (const Label& other : labels) crowded = crowded || (other.found && overlap(label.box, other.box, height / 4));
      if (!crowded) fault("\"" + label.text + "\" is missing though it has room");
      continue;
    }
    ++result.found;
    // The text is the tick's value: the decade's power of ten on a
    // logarithmic axis.
    const double shown = std::strtod(label.text.c_str(), nullptr);
    const double truth = axis->m_logarithmic ? std::pow(10.0, label.value) : label.value;
    const double slack =
        axis->m_logarithmic ? 0.01 * truth : 0.51 * std::pow(10.0, -std::max(0, axis->m_labelDecimals));
    if (!(std::fabs(shown - truth) <= slack + 1e-9))
      fault("\"" + label.text + "\" at the tick of " + std::to_string(truth));
    if (!inside(label.box)) fault("\"" + label.text + "\" leaves the pane");
    for (size_t j = i + 1; j < labels.size(); ++j)
      if (labels[j].found && overlap(label.box, labels[j].box, 0))
        fault("\"" + label.text + "\" and \"" + labels[j].text + "\" overlap");
  }
  // The ends are read, and on a logarithmic axis its lowest and highest decade.
  for (const int i : {0, static_cast<int>(labels.size()) - 1, firstDecade, lastDecade})
    if (i >= 0 && i < static_cast<int>(labels.size()) && !labels[i].found)
      fault("the end or decade \"" + labels[i].text + "\" is not drawn whole");
  // Nothing else is written where the labels stand: a label drawn over
  // another, or cut, would leave its ink there.
  const RECT band = vertical ? RECT{screenPane.left, origin.y + plot.top - height / 2, origin.x + plot.left - height,
                                    origin.y + plot.bottom + height / 2}
                             : RECT{screenPane.left, origin.y + plot.bottom + height, screenPane.right,
                                    origin.y + plot.bottom + 2 * height};
  int stray = 0;
  for (int y = band.top; y < band.bottom; ++y)
    for (int x = band.left; x < band.right; ++x) {
      if (!grab.Ink(x, y)) continue;
      bool inLabel = false;
      for (const Label& label : labels)
        inLabel = inLabel || (label.found && x >= label.box.left && x < label.box.right && y >= label.box.top &&
                              y < label.box.bottom);
      stray += !inLabel;
    }
  if (stray > 0) fault(std::to_string(stray) + " pixels of ink beside the labels");
  return result;
}

// The caption of a pane's axis in its title font lies whole inside the
// pane on its lines (below the x labels, above the y labels): each of its
// words is found there, on one line or wrapped.
bool CaptionOnScreen(const fcs_demo::Pixels& grab, CFcsDiagramView& pane, bool vertical) {
  CFcsDiagram* diagram = pane.GetDiagram();
  CDiagramAxis* axis = vertical ? diagram->GetYAxis() : diagram->GetXAxis();
  char* caption = axis->GetCaption();
  if (!caption) return false;
  const std::string text = caption;
  StrFree(&caption);
  RECT client{};
  ::GetClientRect(pane.GetSafeHwnd(), &client);
  POINT origin{0, 0};
  ::ClientToScreen(pane.GetSafeHwnd(), &origin);
  const RECT plot = diagram->GetPlotRect();
  HFONT font = axis->CreateTitleFont();
  HFONT labels = axis->CreateLabelFont();
  const int h = fcs_demo::RenderedText("0", labels, RGB(0, 0, 0), RGB(255, 255, 255)).Height();
  const RECT lines = vertical ? RECT{origin.x, origin.y + plot.top - 3 * h / 2 - 2, origin.x + client.right,
                                     origin.y + plot.top - h / 2 + 2}
                              : RECT{origin.x, origin.y + plot.bottom + 2 * h - 2, origin.x + client.right,
                                     origin.y + client.bottom};
  bool found = true;
  for (size_t start = 0; start < text.size() && found;) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) {
      fcs_demo::RenderedText word(text.substr(start, end - start), font, RGB(0, 0, 0), RGB(255, 255, 255));
      found = fcs_demo::FindText(grab, word, lines).x >= 0;
    }
    start = end + 1;
  }
  DeleteObject(font);
  DeleteObject(labels);
  return found;
}

// The shown cells of the result table in its cell font against their
// columns: a left or right aligned text keeps half its height and the
// column's margin from the cell's edge.
void CellFits(CFcsResultTable& table, std::vector<Fit>& fits) {
  HDC dc = GetDC(nullptr);
  HFONT font = table.CreateCellFont();
  HGDIOBJ old = SelectObject(dc, font);
  for (int r = 0; r < table.GetRowCount(); ++r)
    for (int c = 0; c < table.GetColumnCount(); ++c) {
      const CFcsTableColumn* column = table.GetColumn(c);
      const char* text = table.GetCell(r, c);
      if (!column || !column->shown || !text || !*text) continue;
      SIZE size{};
      GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size);
      const int margin = std::max(0, (column->width - column->contentWidth) / 2);
      const bool centred = column->alignment == 1;
      fits.push_back({"result table cell of column " + std::to_string(c), text,
                      SIZE{size.cx + (centred ? 0 : size.cy / 2), 0},
                      SIZE{column->width - 1 - (centred ? 0 : margin), 0}});
    }
  SelectObject(dc, old);
  DeleteObject(font);
  ReleaseDC(nullptr, dc);
}

// The channel cells on the screen, the table scrolled to their column:
// each text found whole inside its cell in the cell font and the cell's
// colours (not the current row's, whose focus frame crosses its text).
int ChannelCellsOnScreen(CFcsResultTable& table, CFcsTableView& pane, std::vector<std::string>& cut) {
  int x = 0;
  for (int p = 0; p < table.GetColumnCount(); ++p) {
    const int c = table.GetColumn(p)->order;
    if (c == kResultChannel) break;
    if (table.GetColumn(c)->shown) x += table.GetColumn(c)->width;
  }
  table.SetScrollOffset(x);
  ::InvalidateRect(pane.GetSafeHwnd(), nullptr, FALSE);
  ::UpdateWindow(pane.GetSafeHwnd());
  fcs_demo::Pump(10);
  fcs_demo::ScreenGrab grab;
  POINT origin{0, 0};
  ::ClientToScreen(pane.GetSafeHwnd(), &origin);
  RECT client{};
  ::GetClientRect(pane.GetSafeHwnd(), &client);
  HFONT font = table.CreateCellFont();
  const int left = origin.x + table.GetRowHeight() - table.GetScrollOffset() + x;
  const int width = table.GetColumn(kResultChannel)->width;
  int checked = 0;
  for (int d = 0; d < table.GetShownRowCount(); ++d) {
    const int row = table.GetDataRow(d);
    const bool selected = table.IsMultiSelect() ? table.IsRowSelected(d) != 0 : d == table.GetCurrentRow();
    if (row < 0 || d == table.GetCurrentRow()) continue;
    const COLORREF paper = selected ? table.GetSelectionColour() : table.GetCellColour(row, kResultChannel);
    const bool dark = GetRValue(paper) + GetGValue(paper) + GetBValue(paper) < 385;
    const COLORREF ink = dark ? RGB(255, 255, 255) : RGB(0, 0, 0);
    fcs_demo::RenderedText text(table.GetCell(row, kResultChannel), font, ink, paper);
    const int top = origin.y + table.GetHeadingHeight() + (d - table.GetFirstRow()) * table.GetRowHeight();
    const RECT cell{left, top, std::min<LONG>(left + width - 1, origin.x + client.right),
                    top + table.GetRowHeight() - 1};
    if (fcs_demo::FindText(grab, text, cell).x < 0) cut.push_back(text.Text());
    ++checked;
  }
  DeleteObject(font);
  table.SetScrollOffset(0);
  ::InvalidateRect(pane.GetSafeHwnd(), nullptr, FALSE);
  return checked;
}

// Two channels, their cross correlation, one repeat, with curves, traces
// and histograms: every column has rows and every diagram its axes.
bool Fill(CFcsData& data) {
  constexpr int kPoints = 80;
  CFcsMeasureParameters method;
  if (!method.PrepareForImport(0) || !method.m_correlations.SetCount(3)) return false;
  const LONG channels[3][2] = {{1, 0}, {2, 0}, {1, 2}};
  for (int c = 0; c < 3; ++c) {
    method.m_correlations.GetRecord(c)->CorrelationChannelA = channels[c][0];
    method.m_correlations.GetRecord(c)->CorrelationChannelB = channels[c][1];
  }
  if (!data.AddDataSet(1, 1, 1, 3, 2) || !data.SetMeasureParameters(0, &method) ||
      !data.SetArraySizes(0, kPoints, kPoints, kPoints, kPoints))
    return false;
  std::vector<double> g(kPoints), tau(kPoints), rate(kPoints), time(kPoints), marks(kPoints, 0), h(kPoints);
  std::vector<double> seconds(kPoints), hertz(kPoints);
  for (int i = 0; i < kPoints; ++i) {
    tau[i] = 1e-6 * std::pow(1.15, i);
    g[i] = 1.0 + 0.2 / (1.0 + tau[i] / 6e-5);
    time[i] = 0.05 * (i + 1);
    rate[i] = 30000.0 + 2500.0 * std::sin(0.4 * i);
    seconds[i] = 2e-6 * (i + 1);
    hertz[i] = 1000.0 * (i + 1);
    h[i] = std::exp(-0.5 * std::pow((i - 30.0) / 8.0, 2)) * 500.0;
  }
  for (int c = 0; c < 3; ++c) {
    if (data.SetCorrelation(0, 0, 0, 0, c, g.data(), tau.data(), kPoints) != kPoints) return false;
    data.SetMeasureFlags(0, 0, 0, 0, c, kCellComplete);
  }
  for (int ch = 0; ch < 2; ++ch) {
    if (data.SetCountRate(0, 0, 0, 0, ch, rate.data(), time.data(), marks.data(), kPoints) != kPoints) return false;
    data.SetCountRateHistogram(0, 0, 0, 0, ch, h.data(), seconds.data(), kPoints);
    data.SetPulseDensityHistogram(0, 0, 0, 0, ch, h.data(), hertz.data(), kPoints);
  }
  return data.SetCurrentCorrelation(0, 0);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string screenshot = fcs_demo::ScreenshotPath(argc, argv);
  CDarvoApp app("Text fit demo");
  RegisterFcsViews();
  auto* data = new CFcsData(&CFcsMeasureParameters::CreateForRun);
  if (!Fill(*data)) return Fail("the data could not be written");
  std::vector<Fit> fits;
  {
    fcs_demo::DemoDocument document;
    document.SetTitle("Two channels");
    document.windows.Attach(&document, data);
    CFcsViewManager& windows = document.windows;
    if (!windows.CreateDisplayFrame(kFcsViewCorrelation, CFcsViewManager::kHostFrame))
      return Fail("no document window");
    windows.GetViewSelectBar()->Toolbar().PressButton(kFcsCmdColumns, TRUE);
    if (!windows.ShowBar(windows.GetTableBar(), TRUE) || !windows.ShowBar(windows.GetPrintBar(), TRUE) ||
        windows.SetCorrelationDiagrams(TRUE, TRUE, TRUE, TRUE) != 1)
      return Fail("a bar is missing");
    CFrameWnd* frame = windows.GetFrames()[0];
    // At the size the window opens with.
    frame->RecalcLayout();
    ::RedrawWindow(frame->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    fcs_demo::Pump(40);
    if (!screenshot.empty() && !yrel::platform::IsHeadless()) {
      if (!yrel::platform::win::SaveScreenshot(screenshot.c_str())) return Fail("no screenshot");
      std::printf("screenshot: %s\n", screenshot.c_str());
    }
    CFcsResultTable* table = windows.GetResultTable();
    if (!table || table->GetRowCount() != 3) return Fail("the result table does not hold the three results");
    HeadingFits(*table, fits);
    auto* view = dynamic_cast<CFcsCorrelationView*>(windows.GetCurrentView());
    if (!view) return Fail("no correlation view");
    const struct {
      const char* name;
      int b, c;
    } panes[] = {{"count rate", 0, 0}, {"correlation", 0, 1}, {"pulse distance", 1, 1}, {"count-rate histogram", 1, 0}};
    const bool screen = !yrel::platform::IsHeadless();
    fcs_demo::ScreenGrab grab;
    if (screen && grab.Empty()) return Fail("no screen grab");
    for (const auto& p : panes) {
      CWnd* window = nullptr;
      view->GetPaneLayout()->GetPaneWindow(&window, 3, 0, p.b, p.c);
      auto* pane = dynamic_cast<CFcsDiagramView*>(window);
      if (!pane || !pane->GetDiagram() || !pane->GetDiagram()->GetXAxis() || !pane->GetDiagram()->GetYAxis())
        return Fail("a diagram pane has no axes");
      // Every pane at its own size, its texts not shrunk with it.
      fits.push_back({std::string(p.name) + " drawn scale", "drawn scale x 100", SIZE{100, 0},
                      SIZE{static_cast<LONG>(std::lround(100 * pane->GetDrawnScale())), 0}});
      if (!screen) continue;
      RECT client{};
      ::GetClientRect(pane->GetSafeHwnd(), &client);
      for (const bool vertical : {false, true}) {
        const std::string axis = std::string(p.name) + (vertical ? " y" : " x");
        const AxisOnScreen read = ReadAxis(grab, *pane, vertical);
        std::printf("%s axis (pane %d px wide): %d of %d labels drawn\n", axis.c_str(),
                    static_cast<int>(client.right), read.found, read.ticks);
        for (const std::string& f : read.faults) fits.push_back({axis + " labels", f, SIZE{1, 0}, SIZE{0, 0}});
        if (read.faults.empty()) fits.push_back({axis + " labels", "read", SIZE{0, 0}, SIZE{0, 0}});
        if (!CaptionOnScreen(grab, *pane, vertical))
          fits.push_back({axis + " caption", "not whole inside the pane", SIZE{1, 0}, SIZE{0, 0}});
      }
    }
    CellFits(*table, fits);
    if (screen) {
      std::vector<std::string> cut;
      const int checked = ChannelCellsOnScreen(*table, *view->GetTablePane(), cut);
      std::printf("channel cells: %d read on the screen, %zu cut\n", checked, cut.size());
      if (checked < 2) return Fail("the channel cells are not on the screen");
      for (const std::string& text : cut) fits.push_back({"channel cell on the screen", text, SIZE{1, 0}, SIZE{0, 0}});
    }
    BarFits("display bar", windows.GetViewSelectBar(), fits);
    BarFits("correlation bar", windows.GetCorrelationBar(), fits);
    BarFits("table bar", windows.GetTableBar(), fits);
    BarFits("print bar", windows.GetPrintBar(), fits);
    windows.DestroyWindows();
    fcs_demo::Pump(5);
  }
  data->Release();
  int clipped = 0;
  for (const Fit& f : fits) {
    if (f.needed.cx <= f.room.cx && f.needed.cy <= f.room.cy) continue;
    std::string text = f.text;
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::fprintf(stderr, "%s \"%s\" needs %ldx%ld, has %ldx%ld\n", f.where.c_str(), text.c_str(), f.needed.cx,
                 f.needed.cy, f.room.cx, f.room.cy);
    ++clipped;
  }
  // Every kind of control was measured.
  const char* kinds[] = {"result table heading", "result table cell", "display bar button", "correlation bar check box",
                         "table bar check box", "print bar button", "count-rate histogram drawn scale"};
  for (const char* kind : kinds)
    if (std::none_of(fits.begin(), fits.end(), [&](const Fit& f) { return f.where.rfind(kind, 0) == 0; }))
      return Fail((std::string("nothing measured of: ") + kind).c_str());
  std::printf("corvisto_text_fit_demo: %zu texts measured, %d clipped (%s)\n", fits.size(), clipped,
              yrel::platform::IsHeadless() ? "headless" : "screen");
  return clipped ? Fail("a text does not fit its control") : 0;
}
