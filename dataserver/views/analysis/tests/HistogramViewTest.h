#pragma once
// A two-channel recording of known pseudo-random values shown in the
// histogram mode of its image window, for the tests of the mode and its
// panes. The expected counts are taken from the store's samples here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/display/RowBuffer.h"
#include "dataserver/document/tests/RecordingDocumentSupport.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/foundation/TextBuffer.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/toolbars/measure/HistogramDialogBar.h"
#include "dataserver/toolbars/window/ImageWindowBars.h"
#include "dataserver/toolbars/window/ThresholdDialogs.h"
#include "dataserver/topography/Diagram.h"
#include "dataserver/topography/DiagramSeries.h"
#include "dataserver/views/analysis/HistogramAreaMeasureView.h"
#include "dataserver/views/analysis/HistogramDiagramView.h"
#include "dataserver/views/analysis/HistogramScatterTableView.h"
#include "dataserver/views/analysis/HistogramScatterView.h"
#include "dataserver/views/analysis/HistogramTableView.h"
#include "dataserver/views/analysis/HistogramView.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "dataserver/views/window/WindowModeView.h"
#include "dataserver/views/window/tests/ViewTestSupport.h"
#include "platform/afx/FrameWnd.h"
#include "platform/win/Clipboard.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/UiService.h"
#include "platform/win/gdi/DisplayMetrics.h"

inline constexpr int kHistChannels = 2, kHistLines = 40, kHistSamples = 50;

// The raw value of a sample: a fixed pseudo-random pattern per channel,
// channel 1 following channel 0 so that the two correlate.
inline int SampleValue(int c, int x, int y, int levels) {
  unsigned h = static_cast<unsigned>(x * 7919 + y * 104729 + 17);
  h ^= h >> 13, h *= 0x5bd1e995u, h ^= h >> 15;
  const int a = static_cast<int>(h % static_cast<unsigned>(levels - 2));
  return c == 0 ? a : (a / 2 + static_cast<int>((h >> 8) % static_cast<unsigned>(levels / 4))) % (levels - 1);
}

class HistogramViewTest : public RecordingDocumentTest {
 protected:
  void SetUp() override {
    RecordingDocumentTest::SetUp();
    app_->SetRegistryKey("Yrel");
    app_->m_pszProfileName = "HistogramViewTest";
    yrel::platform::SetDisplayMonitors({{{0, 0, 1280, 1024}, {0, 0, 1280, 1024}}});
    RegisterImageWindowViews();
    document_->SetSession(&session_);
  }
  void TearDown() override {
    yrel::platform::ClearUiScript();
    CloseDocument();
    CImageWindowPart::SetFactory(nullptr);
    RecordingDocumentTest::TearDown();
  }
  void CloseDocument() {
    document_->SetAutoDelete(FALSE);
    if (CFrameWnd* frame = document_->ViewManager().GetFrameWindow()) frame->DestroyWindow();
    Pump();
  }
  // The recording and its window closed, a new document to open the next in.
  void Renew() {
    CloseDocument();
    document_ = std::make_unique<CRecordingDocument>();
    document_->SetSession(&session_);
    store_ = nullptr, view_ = nullptr;
  }
  // More than one plane makes a line scan of one line (the sample pattern
  // runs over the planes as it runs over lines).
  void Open(int type, int lines = kHistLines, int samples = kHistSamples, int planes = 1) {
    CImageDataStore* store = nullptr;
    ASSERT_EQ(document_->GetMainStore(&store), 1);
    const int types[kHistChannels] = {type, type};
    ASSERT_TRUE(store->Allocate(kHistChannels, 1, planes, lines, samples, types, 0, nullptr));
    if (planes > 1) store->SetImageKind(kImageKindLineScan);
    levels_ = type == kImageType12Bit ? 4096 : 256;
    std::vector<WORD> line(static_cast<size_t>(samples));
    std::vector<BYTE> bytes(static_cast<size_t>(samples));
    for (int c = 0; c < kHistChannels; ++c)
      for (int z = 0; z < planes; ++z)
        for (int y = 0; y < lines; ++y) {
          for (int x = 0; x < samples; ++x) {
            line[static_cast<size_t>(x)] = static_cast<WORD>(SampleValue(c, x, y + z, levels_));
            bytes[static_cast<size_t>(x)] = static_cast<BYTE>(line[static_cast<size_t>(x)]);
          }
          if (type == kImageType8Bit) store->WriteLine(c, 0, z, y, samples, type, bytes.data());
          else store->WriteLine(c, 0, z, y, samples, type, line.data());
        }
    store_ = store;
    ASSERT_TRUE(document_->ViewManager().CreateImageWindow(kViewModeXY, TRUE, TRUE));
    ASSERT_TRUE(document_->ViewManager().SwitchMode(kViewModeHistogram, FALSE, TRUE));
    auto* handle = dynamic_cast<CWindowModeView*>(document_->ViewManager().GetCurrentView());
    view_ = handle ? dynamic_cast<CHistogramView*>(handle->GetView()) : nullptr;
    ASSERT_NE(view_, nullptr);
    ::MoveWindow(view_->m_hWnd, 0, 0, 900, 700, TRUE);
    ASSERT_NE(view_->Bar(), nullptr);
    // Regions, not ink, unless a test asks for the ink mask.
    view_->Bar()->m_drawing.PressButton(kCmdHistMask, FALSE);
    ASSERT_EQ(view_->GetChannelCount(), store->IsSpectral() ? 1 : kHistChannels);
    Pump();
  }
  CImageDisplay* Display() { return document_->ViewManager().GetImageDisplay(); }
  void Pump() {
    MSG msg;
    for (int i = 0; i < 3; ++i)
      while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
  }
  void Command(UINT id) {
    ::SendMessage(view_->m_hWnd, WM_COMMAND, id, 0);
    Pump();
  }
  // Brute-force counts of the channel's samples with bin width `step`, the
  // mask (0 counts) when given.
  std::vector<DWORD> Expected(int c, int step, const std::vector<BYTE>* mask = nullptr) const {
    std::vector<DWORD> bins(static_cast<size_t>((levels_ + step - 1) / step), 0);
    for (int y = 0; y < kHistLines; ++y)
      for (int x = 0; x < kHistSamples; ++x)
        if (!mask || (*mask)[static_cast<size_t>(y) * kHistSamples + x] == 0)
          ++bins[static_cast<size_t>(SampleValue(c, x, y, levels_) / step)];
    return bins;
  }
  // The mask button as a click leaves it: pressed or released, the fill tool enabled with it.
  void ClickMaskButton(bool down) {
    view_->Bar()->m_drawing.PressButton(kCmdHistMask, down);
    ::SendMessage(view_->Bar()->m_hWnd, WM_COMMAND, kCmdHistMask, 0);
    Pump();
  }
  // Every diagram recomputed holds the brute-force counts inside the mask (0 counts).
  void ExpectDiagramsCount(const std::vector<BYTE>& mask) {
    view_->RecomputeHistograms(TRUE, -1, -1);
    for (int ch = 0; ch < kHistChannels; ++ch) {
      const std::vector<DWORD> bins = Expected(ch, 1, &mask);
      CDiagramSeries* y = view_->GetDiagramPane(ch)->GetDiagram()->GetYSeries(0);
      for (size_t b = 0; b < bins.size(); ++b) ASSERT_EQ(y->GetValue(static_cast<int>(b)), bins[b]) << ch << " bin " << b;
    }
  }
  // The metafile picture on the clipboard (mapping mode and extents; the handle stays the clipboard's).
  static METAFILEPICT ClipboardPicture() {
    METAFILEPICT picture{};
    if (!::OpenClipboard(nullptr)) return picture;
    if (HANDLE data = ::GetClipboardData(CF_METAFILEPICT)) {
      picture = *static_cast<const METAFILEPICT*>(GlobalLock(data));
      GlobalUnlock(data);
    }
    ::CloseClipboard();
    return picture;
  }
  // The picture played into a w x h surface, its extents mapped onto it.
  static std::unique_ptr<Surface> Replay(const METAFILEPICT& picture, int w, int h) {
    auto played = std::make_unique<Surface>(w, h);
    SetMapMode(played->dc(), MM_ANISOTROPIC);
    SetWindowExtEx(played->dc(), picture.xExt, picture.yExt, nullptr);
    SetViewportExtEx(played->dc(), w, h, nullptr);
    if (!picture.hMF || !PlayMetaFile(played->dc(), picture.hMF)) return nullptr;
    return played;
  }
  std::string TableText(CMeasurementTableView* pane) {
    CMeasurementTablePainter* painter = pane ? pane->GetPainter() : nullptr;
    char* text = nullptr;
    if (!painter || !painter->FormatAsText(&text)) return "<none>";
    std::string s = text;
    StrFree(&text);
    return s;
  }

  StoreGreyEngine engine_;
  SessionDouble session_;
  // A new document for every recording a test opens.
  std::unique_ptr<CRecordingDocument> document_ = std::make_unique<CRecordingDocument>();
  CImageDataStore* store_ = nullptr;
  CHistogramView* view_ = nullptr;
  int levels_ = 256;
};
