// The render progress dialog: the work runs on a worker while the dialog
// shows its texts and progress bar and the thread's other windows are
// disabled; RunModal returns the work's own result (its failure taken over
// by the calling thread), and E_ABORT when the user pressed the abort
// button, Esc or Enter, after which the worker is stopped.
#include "dataserver/render3d/windows/RenderProgressDialog.h"

#include <gtest/gtest.h>

#include "dataserver/render3d/testing/RecordingProgress.h"
#include "dataserver/render3d/windows/tests/WindowTestSupport.h"
#include "platform/win/Dialogs.h"

namespace yrel::testing {
namespace {

// Work that sets the progress to one half, then waits until it is let go
// (or, when it honours aborts, until the abort request) and returns `result`.
class TestJob : public CRenderProgressDialog {
 public:
  std::atomic<bool> letGo{false}, honourAbort{true}, started{false}, ended{false};
  std::atomic<HRESULT> result{S_OK};

 protected:
  HRESULT Render(CProgressSink* sink) override {
    sink->SetTotal(1.0);
    sink->SetPosition(0.5);
    started = true;
    while (!letGo) {
      if (honourAbort && sink->IsAbortRequested()) {
        ended = true;
        return RecordError(E_ABORT);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ended = true;
    const HRESULT hr = result;
    return FAILED(hr) ? RecordError(hr) : S_OK;
  }
};

class RenderProgressDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartRenderWindows();
    ClearRecordedError();
    progress = MakeRecordingProgress();
    ASSERT_NE(progress, nullptr);
    job = new TestJob;
    shown = CreateWindowExA(0, "Static", "shown", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr, nullptr, nullptr,
                            nullptr);
  }
  void TearDown() override {
    job->Release();
    progress->Release();
    DestroyWindow(shown);
    ClearRecordedError();
  }
  // Runs `user` on another thread once the dialog shows.
  static std::thread User(std::function<void(HWND)> user) {
    return std::thread([user] {
      for (int i = 0; i < 30000; ++i) {
        HWND dialog = FindWindowA(nullptr, "Render to Bitmap");
        if (dialog && IsWindowVisible(dialog)) {
          user(dialog);
          return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    });
  }
  HRESULT Run() {
    return job->RunModal(shown, 500, GetModuleHandleA(nullptr), 400, static_cast<IRenderProgress*>(progress));
  }
  CComObject<CRecordingProgress>* progress = nullptr;
  TestJob* job = nullptr;
  HWND shown = nullptr;
};

TEST_F(RenderProgressDialogTest, FinishedWorkReturnsItsResultAndLeavesTheWindowsAsTheyWere) {
  ASSERT_EQ(job->SetItemText(0, "Render to Bitmap"), S_OK);
  ASSERT_EQ(job->SetItemText(CRenderProgressDialog::kAbortId, "Stop it"), S_OK);
  ASSERT_EQ(job->SetItemText(999, "no such item"), S_OK);
  const struct {
    HRESULT work;
  } cases[] = {{S_OK}, {static_cast<HRESULT>(0x80150005)}};
  for (const auto& c : cases) {
    ClearRecordedError();
    job->letGo = false;
    job->result = c.work;
    std::string button;
    bool disabled = false, hiddenBar = false;
    std::thread user = User([&](HWND dialog) {
      char text[64] = {};
      GetDlgItemTextA(dialog, CRenderProgressDialog::kAbortId, text, sizeof text);
      button = text;
      disabled = !IsWindowEnabled(shown);
      hiddenBar = !IsWindowVisible(GetDlgItem(dialog, 400));
      job->letGo = true;
    });
    const HRESULT hr = Run();
    user.join();
    EXPECT_EQ(hr, c.work);
    EXPECT_EQ(GetRecordedError(), c.work == S_OK ? S_OK : c.work) << "the failure is the caller's to show";
    EXPECT_EQ(button, "Stop it");
    EXPECT_TRUE(disabled);
    EXPECT_TRUE(hiddenBar) << "the frame only marks where the bar goes";
    EXPECT_TRUE(IsWindowEnabled(shown));
    EXPECT_EQ(job->GetDialog(), nullptr);
    EXPECT_EQ(FindWindowA(nullptr, "Render to Bitmap"), nullptr);
    VARIANT_BOOL finished = VARIANT_FALSE;
    progress->get_Finished(&finished);
    EXPECT_TRUE(finished);
  }
}

TEST_F(RenderProgressDialogTest, AbortButtonEscAndEnterEndTheRunWithAbort) {
  for (WPARAM command : {static_cast<WPARAM>(CRenderProgressDialog::kAbortId), static_cast<WPARAM>(IDCANCEL),
                         static_cast<WPARAM>(IDOK)}) {
    ClearRecordedError();
    job->letGo = false;
    job->ended = false;
    std::thread user = User([&](HWND dialog) {
      while (!job->started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      PostMessageA(dialog, WM_COMMAND, command, 0);
    });
    EXPECT_EQ(Run(), E_ABORT) << command;
    user.join();
    EXPECT_TRUE(job->ended) << "the worker was stopped";
    EXPECT_TRUE(IsWindowEnabled(shown));
  }
}

TEST_F(RenderProgressDialogTest, TheBarCoversTheDoneFraction) {
  // A hidden window of this thread draws the bar and reads it back while
  // the dialog runs: the frame is set to 105 pixels, 101 inside its edge.
  struct Probe {
    HWND dialog = nullptr;
    COLORREF inside[4] = {};
  } probe;
  static Probe* current = nullptr;
  current = &probe;
  WNDCLASSA wc{};
  wc.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message != WM_APP) return DefWindowProcA(hwnd, message, wParam, lParam);
    HWND dialog = reinterpret_cast<HWND>(lParam);
    MoveWindow(GetDlgItem(dialog, 400), 10, 5, 105, 12, FALSE);
    SendMessageA(dialog, WM_TIMER, CRenderProgressDialog::kTimerId, 0);
    HDC dc = GetDC(dialog);
    // Interior from x = 12; the bar's last pixel is 12 + 1 + 50 - 1 = 62.
    current->inside[0] = GetPixel(dc, 12, 10);
    current->inside[1] = GetPixel(dc, 62, 10);
    current->inside[2] = GetPixel(dc, 63, 10);
    current->inside[3] = GetPixel(dc, 112, 10);
    ReleaseDC(dialog, dc);
    return 0;
  };
  wc.lpszClassName = "ProgressProbe";
  RegisterClassA(&wc);
  HWND helper = CreateWindowExA(0, "ProgressProbe", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(helper, nullptr);
  std::atomic<bool> probed{false};
  std::thread user = User([&](HWND dialog) {
    while (!job->started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    SendMessageA(helper, WM_APP, 0, reinterpret_cast<LPARAM>(dialog));
    probed = true;
    job->letGo = true;
  });
  EXPECT_EQ(Run(), S_OK);
  user.join();
  DestroyWindow(helper);
  ASSERT_TRUE(probed);
  EXPECT_EQ(probe.inside[0], CRenderProgressDialog::kBarColour);
  EXPECT_EQ(probe.inside[1], CRenderProgressDialog::kBarColour);
  EXPECT_EQ(probe.inside[2], GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(probe.inside[3], GetSysColor(COLOR_BTNFACE));
}

TEST_F(RenderProgressDialogTest, MissingTemplateOrProgressIsRefusedBeforeAnythingRuns) {
  EXPECT_EQ(job->RunModal(shown, 0, GetModuleHandleA(nullptr), 400, static_cast<IRenderProgress*>(progress)),
            E_INVALIDARG);
  EXPECT_EQ(job->RunModal(shown, 500, nullptr, 400, static_cast<IRenderProgress*>(progress)), E_INVALIDARG);
  EXPECT_TRUE(FAILED(job->RunModal(shown, 500, GetModuleHandleA(nullptr), 400, nullptr)));
  EXPECT_FALSE(job->started);
  EXPECT_TRUE(IsWindowEnabled(shown));
}

}  // namespace
}  // namespace yrel::testing
