#pragma once
// A lambda stack whose regions lie over patches of known spectra, shown in
// the spectral-region mode of its image window, for the tests of the mode
// and its panes. The session double keeps a copy of the scan configuration
// handed to it and records the unmixing and database requests.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/document/tests/RecordingDocumentSupport.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/foundation/TextBuffer.h"
#include "dataserver/toolbars/controls/ChannelColorSelectCtrl.h"
#include "dataserver/toolbars/tools/RoiColors.h"
#include "dataserver/views/analysis/MeanOfRoiDiagramView.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/overlay/OverlayElement.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/toolbars/bars/SliceDialogBar.h"
#include "dataserver/toolbars/measure/SpectralRoiDialogBar.h"
#include "dataserver/calc/SpectralDcvParameters.h"
#include "dataserver/views/analysis/SpectralRoiDiagramView.h"
#include "dataserver/views/analysis/SpectralRoiExtractView.h"
#include "dataserver/views/analysis/SpectralRoiPseudo3dView.h"
#include "dataserver/views/analysis/SpectralRoiTableView.h"
#include "dataserver/views/analysis/SpectralRoiView.h"
#include "dataserver/views/analysis/SpectralRoiViewLambdaCode.h"
#include "dataserver/views/analysis/SpectralRoiViewLambdaMaximum.h"
#include "dataserver/views/analysis/SpectralRoiViewXY.h"
#include "dataserver/views/analysis/tests/SettleJobs.h"
#include "dataserver/views/jobs/SpectralRoiJob.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "dataserver/views/window/WindowModeView.h"
#include "dataserver/views/window/tests/ViewTestSupport.h"
#include "platform/afx/FrameWnd.h"
#include "platform/win/gdi/DisplayMetrics.h"

inline constexpr int kStackLines = 40, kStackSamples = 60, kStackRegions = 2;
inline constexpr double kFirstBand = 500e-9, kBandWidth = 10e-9;

// The value of band b inside region r's patch (8-bit: at most 250; the
// 12-bit stack takes 16 times as much).
inline int SpectrumValue(int r, int b) { return r == 0 ? 20 + 10 * b : 230 - 9 * b; }

class SpectralSessionDouble : public SessionDouble {
 public:
  ~SpectralSessionDouble() { Clear(); }
  void ApplyScanParameters(COleRecording* recording) override {
    Clear();
    kept = new COleRecording;
    kept->CopyFrom(recording);
  }
  CRecordingDocument* UnmixDocumentChannels(CRecordingDocument*, const CSpectralDcvParameters& set) override {
    unmixed = std::make_unique<CSpectralDcvParameters>(set);
    return nullptr;
  }
  IUnknown* GetSpectraDatabase() override {
    if (database) database->AddRef();
    return database;
  }
  void Clear() {
    if (kept) kept->Release();
    kept = nullptr;
  }
  COleRecording* kept = nullptr;
  std::unique_ptr<CSpectralDcvParameters> unmixed;
  IUnknown* database = nullptr;
};

class SpectralRoiViewTest : public RecordingDocumentTest {
 protected:
  void SetUp() override {
    RecordingDocumentTest::SetUp();
    // The options the panes read and write live in this test's own profile.
    app_->SetRegistryKey("Yrel");
    app_->m_pszProfileName = "SpectralRoiViewTest";
    for (const char* key : {"SplineDiagram", "NormalizeDiagram", "PcaDyes"})
      WriteProfileStringValue("SpectralScan", key, nullptr);
    yrel::platform::SetDisplayMonitors({{{0, 0, 1600, 1200}, {0, 0, 1600, 1200}}});
    RegisterImageWindowViews();
    Reset();
  }
  void TearDown() override {
    Close();
    CImageWindowPart::SetFactory(nullptr);
    RecordingDocumentTest::TearDown();
  }
  // A new document for the next case of a table.
  void Reset() {
    Close();
    owned_ = std::make_unique<CRecordingDocument>();
    owned_->SetSession(&session_);
    view_ = nullptr;
    store_ = nullptr;
  }
  void Close() {
    if (!owned_) return;
    owned_->SetAutoDelete(FALSE);
    if (CFrameWnd* frame = owned_->ViewManager().GetFrameWindow()) frame->DestroyWindow();
    owned_.reset();
  }
  // bands x times lambda stack; regions over patches of SpectrumValue; the
  // bands in `black` switched off. A stack of one line (image kind `kind`)
  // has its patches in its x-z image when it has planes, else in its x-t
  // image.
  void Open(int bands, int type = kImageType8Bit, int times = 1, std::vector<int> black = {}, int lines = kStackLines,
            int kind = 0, int planes = 1) {
    bands_ = bands;
    CImageDataStore* store = nullptr;
    ASSERT_EQ(owned_->GetMainStore(&store), 1);
    std::vector<int> types(static_cast<size_t>(bands), type);
    ASSERT_TRUE(store->Allocate(bands, times, planes, lines, kStackSamples, types.data(), 0, nullptr));
    store->SetSpectral(TRUE);
    store->SetImageKind(kind);
    const int scale = type == kImageType12Bit ? 16 : 1;
    std::vector<WORD> words(kStackSamples);
    std::vector<BYTE> bytes(kStackSamples);
    for (int b = 0; b < bands; ++b) {
      store->SetDetectionRange(b, kFirstBand + b * kBandWidth, kFirstBand + (b + 1) * kBandWidth);
      for (int t = 0; t < times; ++t)
        for (int z = 0; z < planes; ++z)
          for (int y = 0; y < lines; ++y) {
            const int row = lines > 1 ? y : planes > 1 ? z : t, rise = lines == 1 && planes == 1 ? 0 : t;
            for (int x = 0; x < kStackSamples; ++x) {
              const int r = x / 30;
              words[x] = static_cast<WORD>(row >= 5 && row < 35 && x % 30 >= 5 && x % 30 < 25 ? SpectrumValue(r, b) * scale + rise : 0);
              bytes[x] = static_cast<BYTE>(words[x]);
            }
            if (type == kImageType8Bit) store->WriteLine(b, t, z, y, kStackSamples, type, bytes.data());
            else store->WriteLine(b, t, z, y, kStackSamples, type, words.data());
          }
    }
    store_ = store;
    ASSERT_TRUE(owned_->ViewManager().CreateImageWindow(kViewModeXY, TRUE, TRUE));
    CChannelColorTable* colours = nullptr;
    ASSERT_TRUE(store_->GetChannelColorTable(&colours));
    for (int b = 0; b < bands; ++b) colours->SetChannelColor(b, RGB(255, 255, 255));
    for (int b : black) colours->SetChannelColor(b, 0);
    colours->DropUse();
    for (int r = 0; r < kStackRegions; ++r) {
      const DisplayOverlayPoint corners[2] = {{8.0 + 30 * r, 10}, {20.0 + 30 * r, 30}};
      ASSERT_GE(Display()->AddElement(store_, kOverlayRectangle, corners, 2), 0);
    }
    ASSERT_TRUE(owned_->ViewManager().SwitchMode(kViewModeLambdaMean, FALSE, TRUE));
    auto* handle = dynamic_cast<CWindowModeView*>(owned_->ViewManager().GetCurrentView());
    view_ = handle ? dynamic_cast<CSpectralRoiView*>(handle->GetView()) : nullptr;
    ASSERT_NE(view_, nullptr) << "the mode's row of the view classes";
    ::MoveWindow(view_->m_hWnd, 0, 0, 900, 700, TRUE);
    ASSERT_NE(view_->Bar(), nullptr);
    ASSERT_NE(view_->Overlay(), nullptr);
    Settle();
  }
  CImageDisplay* Display() { return owned_->ViewManager().GetImageDisplay(); }
  CSpectralRoiDialogBar* Bar() { return view_->Bar(); }
  void Command(UINT id) {
    ::SendMessage(view_->m_hWnd, WM_COMMAND, id, 0);
    Settle();
  }
  // Choose a bar button and tell the view.
  void Choose(CKqvToolbarControl& bar, UINT id) {
    bar.PressButton(static_cast<int>(id), TRUE);
    Command(id);
  }
  // Until both jobs are done and their postings handled.
  void Settle() {
    if (!SettleJobs(*owned_, [this] {
          return (view_->GetRegionJob() && view_->GetRegionJob()->IsRunning()) ||
                 (view_->GetComponentJob() && view_->GetComponentJob()->IsRunning());
        }))
      ADD_FAILURE() << "the jobs did not finish";
  }
  std::string TableText() {
    CMeasurementTablePainter* painter = view_->GetTablePane() ? view_->GetTablePane()->GetPainter() : nullptr;
    char* text = nullptr;
    if (!painter || !painter->FormatAsText(&text)) return "<none>";
    std::string s = text;
    StrFree(&text);
    return s;
  }
  static bool Shown(CWnd* w) { return w && w->m_hWnd && ::IsWindowVisible(w->m_hWnd); }

  StoreGreyEngine engine_;
  SpectralSessionDouble session_;
  std::unique_ptr<CRecordingDocument> owned_;
  CImageDataStore* store_ = nullptr;
  CSpectralRoiView* view_ = nullptr;
  int bands_ = 0;
};
