#pragma once
// The fixture of the FCS pane tests: a session root whose document is
// filled through the data interface (two channels, their autocorrelations
// and the cross-correlation, three repeats, a dust-filter cut in every
// trace), its correlation window open, and a shown top window for the
// panes; the pixels of a captured window and the pixel of a value on a
// diagram's axes.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/topography/DiagramAxis.h"
#include "fcs/display/charts/FcsDiagram.h"
#include "fcs/display/data/FcsData.h"
#include "fcs/display/data/FcsDataSet.h"
#include "fcs/display/document/FcsDocument.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "fcs/display/root/FcsSessionRoot.h"
#include "fcs/display/testing/FcsSessionFixture.h"
#include "fcs/display/ui/FcsCorrelationDialogBar.h"
#include "fcs/display/ui/FcsPaneViews.h"
#include "fcs/display/ui/FcsResultTable.h"
#include "fcs/display/ui/FcsTableDialogBar.h"
#include "fcs/display/ui/FcsDisplayBarTables.h"
#include "fcs/display/ui/FcsViewManager.h"
#include "fcs/display/views/FcsCorrelationDiagramViews.h"
#include "fcs/display/views/FcsViewRegistry.h"
#include "fcs/display/ui/FcsPaneCreators.h"
#include "platform/afx/CreateContext.h"
#include "platform/win/Clipboard.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/InputState.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/gdi/WinGdi.h"

namespace FcsPaneTesting {

constexpr int kRepeats = 3;
constexpr int kPoints = 64;
constexpr int kCutFirst = 10, kCutLast = 19;  // the dust filter's cut points
constexpr int kWidth = 480, kHeight = 360;

inline double Tau(int i) { return 1e-6 * std::pow(1.2, i); }
inline double G(int c, int r, int i) { return 1.0 + (0.1 + 0.05 * c + 0.01 * r) / (1.0 + Tau(i) / 4e-5); }
inline double Rate(int ch, int r, int i) { return 20000.0 * (ch + 1) + 300.0 * r + 100.0 * (i % 7); }

// A pixel grid of a captured window.
struct Picture {
  // The window paints its update region first.
  explicit Picture(HWND window) : bitmap((UpdateWindow(window), yrel::platform::win::CaptureWindow(window))) {
    DIBSECTION dib{};
    if (bitmap && GetObjectA(bitmap, sizeof(dib), &dib) == sizeof(dib)) {
      bits = static_cast<const DWORD*>(dib.dsBm.bmBits);
      width = dib.dsBm.bmWidth, height = dib.dsBm.bmHeight;
    }
  }
  ~Picture() {
    if (bitmap) DeleteObject(bitmap);
  }
  COLORREF At(int x, int y) const {
    const DWORD p = bits[static_cast<size_t>(y) * width + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  // The colour occurs within d pixels of (x, y).
  bool Near(int x, int y, COLORREF colour, int d = 2) const {
    for (int yy = std::max(0, y - d); yy <= std::min(height - 1, y + d); ++yy)
      for (int xx = std::max(0, x - d); xx <= std::min(width - 1, x + d); ++xx)
        if (At(xx, yy) == colour) return true;
    return false;
  }
  int Count(COLORREF colour) const {
    int n = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) n += At(x, y) == colour;
    return n;
  }
  HBITMAP bitmap;
  const DWORD* bits = nullptr;
  int width = 0, height = 0;
};

// The pixel of a value on an axis of the diagram's last layout.
inline double Column(const CFcsDiagram& d, double x) {
  const CDiagramAxis& a = *d.GetXAxis();
  const double u = CDiagramAxis::ToDisplayUnits(a.m_logarithmic ? std::log10(x) : x, a.GetCurrentFactor(), a.m_logarithmic);
  const RECT& p = d.GetPlotRect();
  return p.left + (u - a.GetScaleMinimum()) / (a.GetScaleMaximum() - a.GetScaleMinimum()) * (p.right - p.left);
}
inline double Row(const CFcsDiagram& d, double y) {
  const CDiagramAxis& a = *d.GetYAxis();
  const double u = CDiagramAxis::ToDisplayUnits(a.m_logarithmic ? std::log10(y) : y, a.GetCurrentFactor(), a.m_logarithmic);
  const RECT& p = d.GetPlotRect();
  return p.bottom - (u - a.GetScaleMinimum()) / (a.GetScaleMaximum() - a.GetScaleMinimum()) * (p.bottom - p.top);
}

class FcsDiagramViews : public FcsSessionFixture {
 protected:
  void SetUp() override {
    FcsSessionFixture::SetUp();
    WriteProfileLong("FcsDiagramFlags", "CorrelationLogarithmicX", 1);
    WriteProfileLong("FcsDiagramFlags", "CorrelationLogarithmicY", 0);
    WriteProfileLong("FcsDiagramFlags", "CountRateLogarithmicY", 0);
    WriteProfileLong("FcsDiagramFlags", "StartWithLowerFitLimit", 0);
    WriteProfileLong("FcsCorrelation", "LetteringNumber", 1);
    WriteProfileLong("FcsCorrelation", "LetteringCorType", 0);
    WriteProfileLong("FcsCorrelation", "LetteringCarrier", 0);
    WriteProfileLong("FcsCorrelation", "LetteringChamber", 0);
    WriteProfileLong("FcsCorrelation", "LetteringKinetics", 0);
    WriteProfileLong("FcsCorrelation", "LetteringCutInfo", 1);
    root = std::make_unique<CFcsSessionRoot>();
    document = root->CreateDocument();
    ASSERT_NE(document, nullptr);
    Fill();
    ASSERT_TRUE(document->OpenWindow(2, FALSE));
    ASSERT_NE(document->WindowSet().GetCorrelationBar(), nullptr);
    // The panes' own shown top window (the document's frame stays hidden).
    HWND window = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, kWidth + 40, kHeight + 60,
                                  nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(parent.Attach(window));
  }
  void TearDown() override {
    if (HWND window = parent.Detach()) DestroyWindow(window);
    root.reset();
    FcsSessionFixture::TearDown();
  }
  // Two channels: their autocorrelations and the cross-correlation, three
  // repeats, a dust-filter cut in every trace.
  void Fill() {
    IFcsData* data = document->GetData();
    ASSERT_TRUE(data->AddDataSet(1, 1, kRepeats, 3, 2));
    CFcsMeasureParameters method;
    ASSERT_TRUE(method.PrepareForImport(0));
    ASSERT_TRUE(method.m_correlations.SetCount(3));
    const LONG channels[3][2] = {{1, 0}, {2, 0}, {1, 2}};
    for (int c = 0; c < 3; ++c) {
      method.m_correlations.GetRecord(c)->CorrelationChannelA = channels[c][0];
      method.m_correlations.GetRecord(c)->CorrelationChannelB = channels[c][1];
    }
    ASSERT_TRUE(data->SetMeasureParameters(0, &method));
    ASSERT_TRUE(data->SetMethodName(0, "Rhodamine"));
    ASSERT_TRUE(data->SetArraySizes(0, kPoints, kPoints, kPoints, kPoints));
    std::vector<double> g(kPoints), tau(kPoints), rate(kPoints), time(kPoints), marks(kPoints);
    for (int r = 0; r < kRepeats; ++r) {
      for (int c = 0; c < 3; ++c) {
        for (int i = 0; i < kPoints; ++i) tau[i] = Tau(i), g[i] = G(c, r, i);
        ASSERT_EQ(data->SetCorrelation(0, 0, 0, r, c, g.data(), tau.data(), kPoints), kPoints);
        ASSERT_TRUE(data->SetMeasureFlags(0, 0, 0, r, c, kCellComplete));
      }
      for (int ch = 0; ch < 2; ++ch) {
        for (int i = 0; i < kPoints; ++i) {
          time[i] = 0.01 * (i + 1);
          rate[i] = Rate(ch, r, i);
          marks[i] = i >= kCutFirst && i <= kCutLast ? 1.0 : 0.0;
        }
        ASSERT_EQ(data->SetCountRate(0, 0, 0, r, ch, rate.data(), time.data(), marks.data(), kPoints), kPoints);
      }
    }
  }

 public:
  // A pane as the correlation view makes it: a visible child window of the
  // document's view (by default this fixture's document).
  template <class Pane>
  Pane* MakePane(CFcsDocument* of = nullptr) {
    auto* pane = new Pane;
    pane->SetViewManager(&(of ? of : document)->WindowSet());
    EXPECT_TRUE(pane->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, kWidth, kHeight}, &parent, 7, nullptr));
    return pane;
  }
  IFcsData& Container() { return *document->GetContainer(); }

 protected:
  std::unique_ptr<CFcsSessionRoot> root;
  CFcsDocument* document = nullptr;
  CWnd parent;
};

}  // namespace FcsPaneTesting
