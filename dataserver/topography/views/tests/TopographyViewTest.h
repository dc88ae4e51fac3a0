/*
 * Puts a synthetic height recording into a document, opens it in a real image window and gives
 * tests the live topography view. SetUp prepares the application, monitor, display engine and
 * temporary folder. Open fills the document's store and finds the view, and OpenAndRun adds the
 * tool windows and one finished worker run. The worker runs on its own thread and reports back by
 * window message, so the helpers pump the queue by hand. The free functions read and write whole
 * files and read the clipboard.
 */
#pragma once
// A sphere-cap Z-stack shown in the topography mode of a real image window,
// for the tests of the view and its panes.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "dataserver/display/engine/DisplayEngine.h"
#include "dataserver/document/tests/RecordingDocumentSupport.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelLookupTables.h"
#include "dataserver/toolbars/volume/TopographyDialogBar.h"
#include "dataserver/toolbars/window/ImageWindowBars.h"
#include "dataserver/toolbars/window/ThresholdDialogs.h"
#include "dataserver/topography/compute/TopographyWorker.h"
#include "dataserver/topography/testing/SyntheticZStack.h"
#include "dataserver/topography/views/TopographyCurveOfTpView.h"
#include "dataserver/topography/views/TopographyGradientHistoView.h"
#include "dataserver/topography/views/TopographyIsoLinesView.h"
#include "dataserver/topography/views/TopographyProfileView.h"
#include "dataserver/topography/views/TopographyPseudo3dView.h"
#include "dataserver/topography/views/TopographyTableView.h"
#include "dataserver/topography/views/TopographyView.h"
#include "dataserver/topography/views/TopographyZHistoView.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "dataserver/views/window/WindowModeView.h"
#include "dataserver/views/window/tests/ViewTestSupport.h"
#include "platform/afx/FrameWnd.h"
#include "platform/win/Clipboard.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/UiService.h"
#include "platform/win/gdi/DisplayMetrics.h"


// The sizes differ from one another, so a mix-up of samples, lines and planes shows up in results.
constexpr int kSamples = 48, kLines = 40, kPlanes = 17;

// A file that cannot be opened gives an empty string, so a missing file and an empty one look
// alike here.
inline std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The CF_TEXT on the clipboard; "<none>" without one.
inline std::string ClipboardText() {
  if (!::OpenClipboard(nullptr)) return "<none>";
  HANDLE data = ::GetClipboardData(CF_TEXT);
  // The handle stays the clipboard's property: it is locked, copied and unlocked, never freed
  // here. The copy must be made before the clipboard is closed.
  const char* bytes = data ? static_cast<const char*>(GlobalLock(data)) : nullptr;
  std::string text = bytes ? bytes : "<none>";
  if (bytes) GlobalUnlock(data);
  ::CloseClipboard();
  return text;
}

// Replaces any earlier content. The stream closes on return, so the file can be read back at once.
inline void Spit(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

class TopographyViewTest : public RecordingDocumentTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first and torn down last, so everything added here lives inside
    // its lifetime.
    RecordingDocumentTest::SetUp();
    app_->SetRegistryKey("Yrel");
    app_->m_pszProfileName = "TopographyViewTest";
    yrel::platform::SetDisplayMonitors({{{0, 0, 1280, 1024}, {0, 0, 1280, 1024}}});
    InstallDisplayEngine();  // the image pane draws the height map in its colours
    RegisterImageWindowViews();
    document_->SetSession(&session_);
    // The test's name is part of the folder name, so tests of different names don't share files.
    dir_ = std::filesystem::temp_directory_path() /
           ("topography_view_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run may have left behind if it ended before TearDown.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    yrel::platform::ClearUiScript();
    // The unique_ptr owns the document. With auto-delete on, closing its last view would delete it
    // a first time and the fixture a second.
    document_->SetAutoDelete(FALSE);
    if (CFrameWnd* frame = document_->ViewManager().GetFrameWindow()) frame->DestroyWindow();
    // Messages still queued by the closing window are dispatched while the document exists.
    Pump();
    // The factory is static and would otherwise carry over into the next test.
    CImageWindowPart::SetFactory(nullptr);
    std::filesystem::remove_all(dir_);
    RecordingDocumentTest::TearDown();
  }
  // A sphere-cap Z-stack becomes the recording, shown in the topography mode.
  void Open(int planes = kPlanes) {
    // The ASSERT macros only return from this function, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    SyntheticStackOptions o;
    o.samples = kSamples, o.lines = kLines, o.planes = planes;
    // 24 and 20 are half of the 48 samples and 40 lines. The default 17 planes pass 17 - 3 = 14; a
    // single plane would pass -2, so it gets a flat surface instead.
    CImageDataStore* made = MakeSyntheticZStack(
        o, planes > 1 ? SphereCap(24, 20, planes - 3, 60, 1.0) : FlatSurface(0));
    CImageDataStore* store = nullptr;
    ASSERT_EQ(document_->GetMainStore(&store), 1);
    const int types[1] = {o.type};
    ASSERT_TRUE(store->Allocate(1, 1, planes, kLines, kSamples, types, 0, nullptr));
    // One 48-word buffer serves each line in turn.
    std::vector<WORD> line(kSamples);
    for (int z = 0; z < planes; ++z)
      for (int y = 0; y < kLines; ++y) {
        ASSERT_TRUE(made->ReadLine(0, 0, z, y, kSamples, kImageType12Bit, line.data()));
        ASSERT_TRUE(store->WriteLine(0, 0, z, y, kSamples, kImageType12Bit, line.data()));
      }
    double x, yv, z;
    made->GetVoxelSize(x, yv, z);
    store->SetVoxelSize(x, yv, z);
    store->SetImageKind(1);
    // Pixels and voxel size have been copied by now, so the synthetic stack can go.
    made->Release();
    stack_ = store;
    ASSERT_TRUE(document_->ViewManager().CreateImageWindow(kViewModeTopography, TRUE, TRUE));
    // The window's current view is a mode handle that holds the real view. If either cast fails,
    // view_ is null and the assertion below ends Open.
    auto* handle = dynamic_cast<CWindowModeView*>(document_->ViewManager().GetCurrentView());
    view_ = handle ? dynamic_cast<CTopographyView*>(handle->GetView()) : nullptr;
    ASSERT_NE(view_, nullptr);
    ::MoveWindow(view_->m_hWnd, 0, 0, 900, 900, TRUE);
    ASSERT_NE(view_->Bar(), nullptr);
    Pump();
    // The mode's first run ends before a test changes the bar (its end sets
    // the profile extent and rebuilds the panes).
    if (view_->GetWorker()) ASSERT_TRUE(WaitForRun());
  }
  void Pump() {
    MSG msg;
    // The inner loop empties the queue, and the further rounds catch messages that arrive just
    // after it found nothing.
    for (int i = 0; i < 3; ++i)
      while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
  }
  // Pumps until the worker's run has ended and its notice was handled.
  bool WaitForRun() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < until) {
      Pump();
      // The worker is fetched anew each round, since messages dispatched by Pump may have changed
      // it.
      CTopographyWorker* worker = view_->GetWorker();
      if (worker && worker->IsFinished()) {
        worker->Stop(5000);  // its thread has ended: the end notice is posted
        // Delivers the end notice, so the view has handled the run's end before the caller looks
        // at it.
        Pump();
        return true;
      }
    }
    // After 60 seconds a hanging run becomes a failed assertion in the caller instead of a test
    // that never ends.
    return false;
  }
  // SendMessage returns once the handler has run; Pump then delivers whatever the handler posted.
  void Command(UINT id) {
    ::SendMessage(view_->m_hWnd, WM_COMMAND, id, 0);
    Pump();
  }
  // The tool windows the view reads (made on first request, like the bar's buttons do).
  void MakeToolWindows() {
    CImageWindowBars* bars = view_->GetBars();
    ASSERT_NE(bars, nullptr);
    for (int tool : {kToolIntensityThreshold, kToolZThreshold, kToolFftFilter}) bars->ShowToolWindow(tool, FALSE);
    ASSERT_NE(view_->IntensityThresholds(), nullptr);
    ASSERT_NE(view_->HeightThresholds(), nullptr);
    ASSERT_NE(view_->FftFilter(), nullptr);
  }
  // Open, the tool windows made, and one run of the worker ended.
  void OpenAndRun() {
    ASSERT_NO_FATAL_FAILURE(Open());
    // The tool windows come before the command, so the run it leads to finds them in place.
    ASSERT_NO_FATAL_FAILURE(MakeToolWindows());
    Command(kCmdTopoMaximum);
    ASSERT_NE(view_->GetWorker(), nullptr);
    ASSERT_TRUE(WaitForRun());
    ASSERT_TRUE(view_->GetHeightMap() && view_->GetHeightMap()->HasData());
  }
  std::string Path(const char* name) const { return (dir_ / name).string(); }

  // Declared before document_, which keeps a pointer to it: members are destroyed in reverse
  // order, so the session outlives the document.
  SessionDouble session_;
  std::unique_ptr<CRecordingDocument> document_ = std::make_unique<CRecordingDocument>();
  CImageDataStore* stack_ = nullptr;
  // Set by Open and not owned; it must not be used once TearDown has destroyed the frame.
  CTopographyView* view_ = nullptr;
  std::filesystem::path dir_;
};

