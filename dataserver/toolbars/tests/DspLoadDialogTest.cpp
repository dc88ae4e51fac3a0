/*
 * Checks the load row's drawing pixel by pixel and the load window's polling against a fake
 * hardware server. The fixture registers the ProgID, scripts the answers of "Dsp1" and creates the
 * document over the fake server. A test then shows the window and steps its thread with a
 * ManualClock: wait until the thread sleeps on the clock, advance it, wait for it to sleep again,
 * then Pump so that the window takes over the readings. Waiting before each advance matters,
 * because time that passes while the thread is still working would not wake it in step.
 */
#include <gtest/gtest.h>

#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/toolbars/DspLoadDialog.h"
#include "dataserver/toolbars/tools/DspLoadRow.h"
#include "hardware/testing/doubles/FakeDocumentClass.h"
#include "hardware/testing/doubles/FakeHardwareServer.h"
#include "platform/base/ManualClock.h"
#include "platform/registry/Registry.h"

#include <cstring>
#include <string>

namespace {

using yrel::hardware::testing::FakeDocumentClass;
using yrel::hardware::testing::FakeHardwareServer;

// The bar is 44 pixels wide; the frame and a face-coloured ring take two on each side, which
// leaves pixels 2 to 41. With 0.5 the fill is int(0.5 * 39) + 1 = 20 pixels. 1e-12 lies under the
// drawing's 1e-10 threshold and fills nothing, and 1.5 is cut off at the full 40.
TEST(DspLoadRow, TheBarFillsToTheFractionAndThePercentageFollows) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  struct Case {
    double x;
    int filled;  // pixels of the 40-pixel inner bar
  } cases[] = {{0, 0}, {1e-12, 0}, {0.5, 20}, {1, 40}, {1.5, 40}};
  for (const Case& c : cases) {
    DibCanvas canvas(80, 12);
    const RECT bar{0, 0, 44, 12}, cell{50, 0, 80, 12};
    ASSERT_TRUE(DrawDspLoadRow(canvas.Dc(), bar, cell, c.x, RGB(255, 0, 0)));
    canvas.FreeDc();
    int red = 0;
    for (int x = 2; x < 42; ++x) red += canvas.At(x, 6) == RGB(255, 0, 0);
    EXPECT_EQ(red, c.filled) << c.x;
    EXPECT_NE(canvas.At(1, 6), RGB(255, 0, 0)) << "the frame stays";
    // Pixel 41 is the last inner one, so it keeps the face colour unless the bar is full.
    if (c.filled < 40) EXPECT_EQ(canvas.At(41, 6), face) << c.x;
    bool text = false;
    // One pure black pixel in the cell is enough: the test proves that text was drawn, not which
    // number.
    for (int y = 0; y < 12; ++y)
      for (int x = 50; x < 80; ++x) text = text || canvas.At(x, y) == RGB(0, 0, 0);
    EXPECT_TRUE(text) << "the percentage";
  }
}

class DspLoadDialogTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    // "Ketra.Document" names the double's class.
    HKEY key = nullptr;
    // The class is looked up through this key's default value, so it has to exist before a
    // dialog's thread connects.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "Ketra.Document\\CLSID", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    const char* clsid = "{FDF93F09-3E18-11D1-9D9B-00C04FC34C0D}";
    RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(clsid), DWORD(strlen(clsid) + 1));
    RegCloseKey(key);
    // Three different fractions, so that a reading shown in the wrong row fails the test.
    server.FindDevice("pDsps", "Dsp1")->Answer("Load", "0.25").Answer("InputQueue", "0.5").Answer("OutputQueue", "1.5");
    document = std::make_unique<FakeDocumentClass>(server);
  }
  // The dialog goes first because its thread may still be using the document, and the document
  // before the server it was built on.
  void TearDown() override {
    dialog.reset();
    document.reset();
    ReportingTest::TearDown();
  }
  // Counts the recorded calls that mention GetDspLoad; comparing two counts shows whether the
  // thread read anything in between.
  int LoadReads() const {
    int reads = 0;
    for (const std::string& call : server.CallsNow()) reads += call.find("GetDspLoad") != std::string::npos;
    return reads;
  }
  FakeHardwareServer server;
  std::unique_ptr<FakeDocumentClass> document;
  std::unique_ptr<CDspLoadDialog> dialog = std::make_unique<CDspLoadDialog>();
};

TEST_F(DspLoadDialogTest, TheVisibleWindowShowsTheFirstProcessorsLoadEveryTick) {
  yrel::platform::ManualClock clock;
  ASSERT_TRUE(dialog->Show(nullptr));
  // One timed waiter means that the thread has reached its wait; no round has been drawn by then.
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  EXPECT_EQ(dialog->GetDrawnRounds(), 0);
  clock.Advance(100);
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  // The thread has finished its round, but the window draws only when this thread handles its
  // messages.
  Pump();
  EXPECT_EQ(dialog->GetDrawnRounds(), 1);
  EXPECT_FLOAT_EQ(dialog->GetLoad(), 0.25f);
  EXPECT_FLOAT_EQ(dialog->GetInputQueue(), 0.5f);
  EXPECT_FLOAT_EQ(dialog->GetOutputQueue(), 1.5f);
  // Hidden: nothing is read.
  const int reads = LoadReads();
  // Without at least one read so far, the equal counts below would prove nothing.
  EXPECT_GE(reads, 1);
  dialog->ShowWindow(SW_HIDE);
  // Three tick lengths pass while the window is hidden, and the thread must return to its wait
  // without a read.
  clock.Advance(300);
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  EXPECT_EQ(LoadReads(), reads);
  // A failing call shows empty bars and the thread goes on.
  dialog->ShowWindow(SW_SHOW);
  server.FindDevice("pDsps", "Dsp1")->failures["GetDspLoad"] = E_FAIL;
  clock.Advance(100);
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  Pump();
  // The load was 0.25 before, so zero shows that the failure cleared the old reading instead of
  // leaving it.
  EXPECT_FLOAT_EQ(dialog->GetLoad(), 0.0f);
  EXPECT_TRUE(dialog->Thread().IsRunning());
  EXPECT_TRUE(dialog->Thread().Stop(1000));
}

// The bar and percentage areas are hidden, disabled placeholders: a window
// without readings shows its labels and empty areas, never black boxes.
TEST_F(DspLoadDialogTest, TheDrawingAreasAreHiddenDisabledPlaceholders) {
  yrel::platform::ManualClock clock;
  // Without the processor no reading arrives that could paint over the areas.
  ASSERT_TRUE(server.RemoveDevice("pDsps", "Dsp1"));
  ASSERT_TRUE(dialog->Show(nullptr));
  for (int id : {1758, 2108, 2402, 1759, 2109, 2403}) {
    HWND area = ::GetDlgItem(dialog->m_hWnd, id);
    ASSERT_NE(area, nullptr) << id;
    // Masking both bits and comparing with WS_DISABLED checks two things at once: disabled is set
    // and visible is clear.
    EXPECT_EQ(::GetWindowLongPtrA(area, GWL_STYLE) & (WS_VISIBLE | WS_DISABLED), WS_DISABLED) << id;
  }
  for (const char* label : {"DSP Load :", "Iq Load :", "Oq Load :"}) {
    bool found = false;
    for (HWND child = ::GetWindow(dialog->m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
      char text[32] = {};
      ::GetWindowTextA(child, text, sizeof text);
      found = found || (std::string(text) == label && ::IsWindowVisible(child));
    }
    EXPECT_TRUE(found) << label;
  }
}

// Closing hides the window; its thread waits and the next Show brings the
// same window back.
TEST_F(DspLoadDialogTest, ClosingHidesTheWindowAndKeepsItsThread) {
  yrel::platform::ManualClock clock;
  ASSERT_TRUE(dialog->Show(nullptr));
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  const HWND window = dialog->m_hWnd;
  ::SendMessageA(window, WM_CLOSE, 0, 0);
  // SendMessage returns after the close is handled, so the handle can be checked at once; an
  // unchanged handle means the window was not destroyed.
  EXPECT_EQ(dialog->m_hWnd, window);
  EXPECT_TRUE(::IsWindow(window));
  EXPECT_FALSE(::IsWindowVisible(window));
  EXPECT_TRUE(dialog->Thread().IsRunning());
  ASSERT_TRUE(dialog->Show(nullptr));
  EXPECT_EQ(dialog->m_hWnd, window);
  EXPECT_TRUE(::IsWindowVisible(window));
}

TEST_F(DspLoadDialogTest, WithoutASignalProcessorTheThreadEndsQuietly) {
  yrel::platform::ManualClock clock;
  ASSERT_TRUE(server.RemoveDevice("pDsps", "Dsp1"));
  ASSERT_TRUE(dialog->Show(nullptr));
  // Stop also succeeds for a thread that has already ended. Nothing advances the clock here, so a
  // thread still waiting for a tick would not end by itself.
  EXPECT_TRUE(dialog->Thread().Stop(1000)) << "it ended at once";
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty()) << "quietly";
}

}  // namespace
