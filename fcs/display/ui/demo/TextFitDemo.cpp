// Every text of a measured FCS document's window fits the control that
// shows it: the result table's column headings, the captions of the
// display, correlation, table and print bars (their toolbar buttons, texts
// and check boxes), the x labels of the linear axes of the diagram panes
// drawn at their own size (each pair of neighbours as far apart as their
// half widths), and the pulse distance pane's labels not shrunk. Each text is measured in the font its control draws it
// with and compared with the control's rectangle; the ones that do not fit
// are listed.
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

// The x labels of a diagram pane in the axis's label font: each pair of
// neighbouring ticks needs half of each label's width and a gap of two
// pixels between their columns.
void AxisLabelFits(const char* pane, CFcsDiagramView& view, std::vector<Fit>& fits) {
  CFcsDiagram* diagram = view.GetDiagram();
  CDiagramAxis* axis = diagram ? diagram->GetXAxis() : nullptr;
  if (!axis || axis->m_logarithmic || view.GetDrawnScale() != 1.0) return;
  const RECT plot = diagram->GetPlotRect();
  const double s0 = axis->GetScaleMinimum(), s1 = axis->GetScaleMaximum();
  HDC dc = GetDC(nullptr);
  HFONT font = axis->CreateLabelFont();
  HGDIOBJ old = SelectObject(dc, font);
  int previousColumn = 0, previousWidth = 0;
  std::string previous;
  for (int i = 0; axis->HasTick(i); ++i) {
    char* label = axis->GetTickLabel(i);
    if (!label) break;
    const std::string text = label;
    StrFree(&label);
    const double v = axis->GetTickValue(i);
    if (v < s0 || v > s1) continue;
    const int column = static_cast<int>(plot.left + (v - s0) * (plot.right - plot.left) / (s1 - s0));
    SIZE size{};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    if (!previous.empty())
      fits.push_back({std::string(pane) + " x labels", previous + " | " + text,
                      SIZE{(previousWidth + size.cx) / 2 + 2, 0}, SIZE{column - previousColumn, 0}});
    previous = text, previousColumn = column, previousWidth = size.cx;
  }
  SelectObject(dc, old);
  DeleteObject(font);
  ReleaseDC(nullptr, dc);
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
    for (const auto& p : panes) {
      CWnd* window = nullptr;
      view->GetPaneLayout()->GetPaneWindow(&window, 3, 0, p.b, p.c);
      auto* pane = dynamic_cast<CFcsDiagramView*>(window);
      if (!pane || !pane->GetDiagram() || !pane->GetDiagram()->GetXAxis()) return Fail("a diagram pane has no axes");
      AxisLabelFits(p.name, *pane, fits);
      if (std::strcmp(p.name, "pulse distance") == 0)  // its labels at their own size, not shrunk with the pane
        fits.push_back({"pulse distance font", "drawn scale x 100", SIZE{100, 0},
                        SIZE{static_cast<LONG>(std::lround(100 * pane->GetDrawnScale())), 0}});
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
  const char* kinds[] = {"result table heading", "display bar button", "correlation bar check box",
                         "table bar check box", "print bar button", "count rate x labels", "pulse distance font"};
  for (const char* kind : kinds)
    if (std::none_of(fits.begin(), fits.end(), [&](const Fit& f) { return f.where.rfind(kind, 0) == 0; }))
      return Fail((std::string("nothing measured of: ") + kind).c_str());
  std::printf("corvisto_text_fit_demo: %zu texts measured, %d clipped (%s)\n", fits.size(), clipped,
              yrel::platform::IsHeadless() ? "headless" : "screen");
  return clipped ? Fail("a text does not fit its control") : 0;
}
