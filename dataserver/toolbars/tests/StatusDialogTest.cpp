/*
 * Drives the status window with scripted hardware, a fake session and a manual clock. The window's
 * poller thread reads through ScriptedHardware, whose answers live in a Script shared with the
 * test, while device events are passed straight to OnHardwareEvent. Update lays out and paints the
 * cells and returns how many it painted; the tests read the result back from the cell list, where
 * a label is followed by its value. Options are profile values, so a changed option shows only
 * after the window reads them again, which Repaint forces. Thread results need a clock step and
 * often a Pump before they are visible.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/toolbars/StatusDialog.h"
#include "platform/base/ManualClock.h"
#include "platform/win/Controls.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// Stands in for the owner of the window: it lends the recording without passing on a reference and
// keeps the event numbers in the order they were fired.
struct Session final : IStatusOwner {
  COleRecording* GetScanRecording() override { return recording; }
  void FireDataServerEvent(LONG event, LONG) override { events.push_back(event); }
  COleRecording* recording = nullptr;
  std::vector<LONG> events;
};

// Hardware whose answers a test sets; a read may be held until released.
struct ScriptedHardware final : IStatusHardware {
  // Held by shared_ptr from both the test and the hardware object, because a poller thread that
  // was abandoned inside a read still uses it after the test has moved on. The atomics are read by
  // one thread while the other writes them; the plain stage values are set before the thread
  // starts.
  struct Script {
    std::mutex lock;
    std::condition_variable released;
    bool holdFocus = false;
    std::atomic<bool> insideFocus{false};
    double focus = 7.5;
    bool focusFails = false;
    bool hasStage = false;  // no "Stage" item: the read fails
    double stageX = 0, stageY = 0;
    BOOL answered = TRUE;
    std::atomic<LONG> state{3};
    std::atomic<int> stateReads{0};
    // Clears the flag under the lock before notifying, so a reader that is just about to wait
    // cannot miss it. Calling it with nothing held does no harm, which lets TearDown call it every
    // time.
    void Release() {
      std::lock_guard<std::mutex> hold(lock);
      holdFocus = false;
      released.notify_all();
    }
  };
  explicit ScriptedHardware(std::shared_ptr<Script> script) : s(std::move(script)) {}
  bool ReadFocus(double* z) override {
    std::unique_lock<std::mutex> hold(s->lock);
    // Tells the test that the thread is now inside the call. The wait below gives up the lock, so
    // Release can get in, and the predicate returns at once when nothing is held.
    s->insideFocus = true;
    s->released.wait(hold, [&] { return !s->holdFocus; });
    s->insideFocus = false;
    if (s->focusFails) return false;
    *z = s->focus;
    return true;
  }
  bool ReadStage(double* x, double* y) override {
    // On failure the outputs stay untouched, so the caller keeps the values it had.
    if (!s->hasStage) return false;
    *x = s->stageX, *y = s->stageY;
    return true;
  }
  bool ReadSystemState(BOOL* answered, LONG* state) override {
    // Counted so that a test can tell whether a tick asked for the mode or left it alone.
    ++s->stateReads;
    *answered = s->answered;
    *state = s->state;
    return true;
  }
  std::shared_ptr<Script> s;
};

// Changes the stored option only; a window already showing picks it up when it next reads its
// options.
void SetOption(const char* key, bool on) { WriteProfileLong("ScanInformationFlags", key, on ? 1 : 0); }

const char* const kAllOptions[] = {
    "ScanInformationObjective",      "ScanInformationPixelDepth",  "ScanInformationStackSize",
    "ScanInformationScaling",        "ScanInformationScanTime",    "ScanInformationLaser",
    "ScanInformationWavelength",     "ScanInformationPosition",    "ScanInformationAverage",
    "ScanInformationMemoryNextScan", "ScanInformationFreeRam",     "ScanInformationFreePageFile",
    "ScanInformationFreeHarddisk",   "ScanInformationMemoryType"};

class StatusDialogTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    // The key and the profile name come before the first write, so that the options land in this
    // test's own profile.
    app->SetRegistryKey("Yrel");
    app->m_pszProfileName = "StatusDialogTest";
    // Options are stored outside the test, so each one is cleared here and a test switches on just
    // the rows it needs.
    for (const char* key : kAllOptions) SetOption(key, false);
    WriteProfileLong("TemporaryFilesFlags", "UseDiskForImageMemory", 0);
    session.recording = new COleRecording;
    script = std::make_shared<ScriptedHardware::Script>();
    dialog = std::make_unique<CStatusDialog>();
    // Each connection gets a new hardware object over the same script, so the test can change
    // answers while the thread runs.
    dialog->SetConnection([s = script] { return std::make_unique<ScriptedHardware>(s); });
  }
  void TearDown() override {
    // Released first, since a read still held would keep the thread from ending while the dialog
    // is destroyed. The recording is let go only after the dialog that reads it.
    script->Release();
    dialog.reset();
    session.recording->Release();
    Pump();
    ReportingTest::TearDown();
  }
  // Texts of the cells now laid out.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (int i = 0; i < dialog->Cells().GetCount(); ++i) texts.push_back(dialog->Cells().GetAt(i).text);
    return texts;
  }
  void Repaint() const { ::SendMessageA(dialog->m_hWnd, WM_PAINT, 0, 0); }
  std::string ValueOf(const char* label) const {
    const auto texts = Texts();
    for (size_t i = 0; i + 1 < texts.size(); ++i)
      if (texts[i] == label) return texts[i + 1];
    return "<none>";
  }
  Session session;
  std::shared_ptr<ScriptedHardware::Script> script;
  std::unique_ptr<CStatusDialog> dialog;
};

TEST_F(StatusDialogTest, TheOptionsChooseTheRowsAndTheWindowFitsThem) {
  yrel::platform::ManualClock clock;
  ASSERT_TRUE(dialog->Show(&session));
  EXPECT_TRUE(dialog->IsVisible());
  dialog->Update();
  EXPECT_EQ(dialog->Cells().GetCount(), 3) << "every option off: mode, date and clock";
  RECT small{};
  ::GetClientRect(dialog->m_hWnd, &small);
  // A single row gives a client height of 28.
  EXPECT_EQ(small.bottom, 9 + 17 + 2);
  SetOption("ScanInformationObjective", true);
  SetOption("ScanInformationPosition", true);
  SetOption("ScanInformationFreeRam", true);
  session.recording->SetAvailableObjective("C-Apochromat 63x");
  Repaint();  // options are read again at a full redraw (else once a second)
  // The repaint makes the window read the options; Update then lays out the new rows, so the order
  // matters.
  dialog->Update();
  EXPECT_EQ(ValueOf("Objective"), "C-Apochromat 63x");
  EXPECT_NE(ValueOf("RAM").find("MB free"), std::string::npos);
  RECT tall{};
  ::GetClientRect(dialog->m_hWnd, &tall);
  EXPECT_GT(tall.bottom, small.bottom);
  // The width comes to 354: label and value columns, the gap between them and a margin on each
  // side.
  EXPECT_EQ(tall.right, 9 + 105 + 1 + 230 + 9);
}

TEST_F(StatusDialogTest, AnUnchangedTickPaintsNothingAndAPaintDrawsEverythingAgain) {
  yrel::platform::ManualClock clock;
  SetOption("ScanInformationObjective", true);
  SetOption("ScanInformationPixelDepth", true);
  ASSERT_TRUE(dialog->Show(&session));
  // Without this wait the mode could arrive between the two updates and count as a changed cell.
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));  // the mode was read
  dialog->Update();
  EXPECT_EQ(dialog->Update(), 0) << "nothing changed";
  session.recording->SetAvailableObjective("Plan 10x");
  EXPECT_EQ(dialog->Update(), 1) << "the objective's value cell only";
  ::SendMessageA(dialog->m_hWnd, WM_PAINT, 0, 0);
  // After a paint message the whole window counts as stale, so the result is the number of cells
  // instead of 0.
  EXPECT_EQ(dialog->Update(), dialog->Cells().GetCount());
}

TEST_F(StatusDialogTest, PositionsFollowTheDeviceEventsAndSlidersAskForTheMode) {
  yrel::platform::ManualClock clock;
  SetOption("ScanInformationPosition", true);
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_R8;
  struct Event {
    const char* name;
    LONG kind;
    double value;
  } events[] = {{"Stage", 1, 100.25}, {"stage", 2, -3.5}, {"Stage", 3, 99}, {"FOCUS", 1, 12.125}, {nullptr, 1, 5}};
  for (const Event& e : events) {
    v.dblVal = e.value;
    dialog->OnHardwareEvent(12, e.name, e.kind, v);  // before the window exists
  }
  VARIANT text;
  VariantInit(&text);
  text.vt = VT_BSTR;
  // A value that is no number; VariantClear below frees the string, as the event handler does not
  // take it over.
  text.bstrVal = yrel::com::BstrFromUtf8("not a number");
  dialog->OnHardwareEvent(12, "Focus", 1, text);
  VariantClear(&text);
  ASSERT_TRUE(dialog->Show(&session));
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));  // the thread read its starting values
  dialog->Update();
  // X and Y come from the events because this script has no stage and the starting read fails; Z
  // is the scripted 7.5.
  EXPECT_EQ(ValueOf("Stage Position"), "X: 100.25 \xC2\xB5m,  Y: -3.50 \xC2\xB5m,  Z: 7.500 \xC2\xB5m  ")
      << "the starting focus read replaces the event's";
  // The mode: read at the start, then only after a slider event.
  EXPECT_EQ(script->stateReads, 1);
  // The last three cells are mode, date and clock, so the mode is third from the end. State 3
  // shows as "VIS" and state 1 as "KQV".
  EXPECT_EQ(Texts()[Texts().size() - 3], "VIS");
  script->state = 1;
  clock.Advance(100);
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  // The state has already changed to 1, yet a tick alone must not ask for it.
  EXPECT_EQ(script->stateReads, 1) << "no slider moved";
  v.dblVal = 1;
  // The event itself reads nothing; it makes the next tick read the mode, so the count rises only
  // after the clock advances.
  dialog->OnHardwareEvent(12, "Tubus Slider", 1, v);
  clock.Advance(100);
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  EXPECT_EQ(script->stateReads, 2);
  Pump();  // the tick reaches the window
  EXPECT_EQ(Texts()[Texts().size() - 3], "KQV");
}

TEST_F(StatusDialogTest, TheStartingStageReadShowsWhereTheStageStandsOrLeavesZero) {
  SetOption("ScanInformationPosition", true);
  const struct {
    bool hasStage;
    const char* shown;
  } cases[] = {{true, "X: 1234.57 \xC2\xB5m,  Y: -0.25 \xC2\xB5m,  Z: 7.500 \xC2\xB5m  "},
               {false, "X: 0.00 \xC2\xB5m,  Y: 0.00 \xC2\xB5m,  Z: 7.500 \xC2\xB5m  "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hasStage ? "a stage" : "no stage item");
    yrel::platform::ManualClock clock;
    // A new dialog for each case, because the stage is read when the thread starts.
    dialog = std::make_unique<CStatusDialog>();
    dialog->SetConnection([s = script] { return std::make_unique<ScriptedHardware>(s); });
    script->hasStage = c.hasStage;
    // Shown with two decimals, so 1234.567 must come out rounded as 1234.57.
    script->stageX = 1234.567;
    script->stageY = -0.25;
    ASSERT_TRUE(dialog->Show(&session));
    ASSERT_TRUE(clock.WaitForTimedWaiters(1));
    dialog->Update();
    EXPECT_EQ(ValueOf("Stage Position"), c.shown);
    dialog.reset();
  }
}

TEST_F(StatusDialogTest, HiddenWindowsReadNothingAndShowingTellsTheClient) {
  yrel::platform::ManualClock clock;
  ASSERT_TRUE(dialog->Show(&session));
  EXPECT_EQ(session.events, std::vector<LONG>{kEventStatusWindow});
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  EXPECT_TRUE(dialog->Hide());
  EXPECT_FALSE(dialog->IsVisible());
  EXPECT_EQ(session.events.size(), 2u);
  const long ticks = dialog->Poller().State().ticks;
  clock.Advance(500);
  // The hidden window's thread still waits on the clock; it wakes and goes back to sleep without
  // counting a tick.
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  EXPECT_EQ(dialog->Poller().State().ticks, ticks) << "hidden: no ticks";
  ASSERT_TRUE(dialog->Show(&session));
  EXPECT_EQ(session.events.size(), 3u);
  const HWND window = dialog->m_hWnd;
  ::SendMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(dialog->m_hWnd, window) << "closing hides the window";
  EXPECT_TRUE(::IsWindow(window));
  EXPECT_FALSE(dialog->IsVisible());
  EXPECT_TRUE(dialog->Poller().IsRunning());
  // Show, Hide and Show made three events; closing adds two more, which makes five.
  EXPECT_EQ(session.events, (std::vector<LONG>(5, kEventStatusWindow))) << "hidden, then closed";
  ASSERT_TRUE(dialog->Show(&session));
  EXPECT_EQ(dialog->m_hWnd, window) << "the same window again";
  EXPECT_TRUE(dialog->IsVisible());
}

TEST_F(StatusDialogTest, StoppingWhileAHardwareCallBlocksLeavesTheThreadAndGoesOn) {
  yrel::platform::ManualClock clock;
  // Set before Show, while no other thread exists that could read the flag.
  script->holdFocus = true;
  ASSERT_TRUE(dialog->Show(&session));
  while (!script->insideFocus) std::this_thread::yield();
  // Stop waits on the manual clock, which this thread cannot advance while it is inside Stop, so a
  // helper does it. The poller is stuck in ReadFocus and not on the clock, so the one timed waiter
  // is Stop itself, and 5000 uses up its whole timeout.
  std::thread advancer([&] {
    clock.WaitForTimedWaiters(1);  // Stop waits for the thread
    clock.Advance(5000);
  });
  EXPECT_FALSE(dialog->Poller().Stop(5000)) << "left abandoned";
  advancer.join();
  EXPECT_FALSE(dialog->Poller().IsRunning());
  script->Release();  // the abandoned thread ends on its own
  // The abandoned thread no longer belongs to the poller, so a second Stop has nothing to wait for
  // and succeeds.
  EXPECT_TRUE(dialog->Poller().Stop(5000)) << "nothing left to stop";
}

TEST_F(StatusDialogTest, TheMemoryChoiceFollowsTheSessionOption) {
  yrel::platform::ManualClock clock;
  SetOption("ScanInformationMemoryType", true);
  ASSERT_TRUE(dialog->Show(&session));
  dialog->Update();
  CKqvToolbarControl& selector = dialog->Selector();
  ASSERT_TRUE(selector.m_hWnd);
  // Looks at the style bit of the control itself; IsWindowVisible would also depend on its
  // parents.
  EXPECT_TRUE(::GetWindowLongPtrA(selector.m_hWnd, GWL_STYLE) & WS_VISIBLE);
  EXPECT_TRUE(selector.IsButtonDown(CStatusDialog::kRam));
  RECT disk{};
  ASSERT_TRUE(selector.GetButtonRectById(CStatusDialog::kDisk, &disk));
  // The middle of the button in the toolbar's client coordinates, as mouse messages expect. Press
  // and release must hit the same button to count as a click.
  const LPARAM at = MAKELPARAM((disk.left + disk.right) / 2, (disk.top + disk.bottom) / 2);
  selector.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
  selector.SendMessage(WM_LBUTTONUP, 0, at);
  Pump();  // the click reaches the window
  // The click must reach the stored setting, the dialog's own value and the pressed button alike,
  // so all three are checked.
  EXPECT_EQ(GetProfileLong("TemporaryFilesFlags", "UseDiskForImageMemory", 0, 0, 1), 1);
  EXPECT_EQ(dialog->GetMemoryType(), 1);
  EXPECT_TRUE(selector.IsButtonDown(CStatusDialog::kDisk));
  dialog->Update();  // takes what the click's repaint asked for
  WriteProfileLong("TemporaryFilesFlags", "UseDiskForImageMemory", 0);  // changed elsewhere
  // The window has to notice a setting it did not change itself and move the pressed button back
  // to RAM.
  dialog->Update();  // within one tick
  Pump();
  EXPECT_EQ(dialog->GetMemoryType(), 0);
  EXPECT_TRUE(selector.IsButtonDown(CStatusDialog::kRam));
  EXPECT_FALSE(selector.IsButtonDown(CStatusDialog::kDisk));
  SetOption("ScanInformationMemoryType", false);
  Repaint();
  dialog->Update();
  EXPECT_FALSE(::GetWindowLongPtrA(selector.m_hWnd, GWL_STYLE) & WS_VISIBLE) << "hidden with its row";
}

// The window's pictures at known pixels of a grab of its client area.
TEST_F(StatusDialogTest, TheBackgroundLampAndMemoryButtonsShowTheirPictures) {
  yrel::platform::ManualClock clock;
  SetOption("ScanInformationMemoryType", true);
  ASSERT_TRUE(dialog->Show(&session));
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));  // the mode (VIS) was read
  ::InvalidateRect(dialog->m_hWnd, nullptr, TRUE);
  ::UpdateWindow(dialog->m_hWnd);
  dialog->Update();
  RECT client{};
  ::GetClientRect(dialog->m_hWnd, &client);
  HDC window = ::GetDC(dialog->m_hWnd);
  // The pixels are copied to a memory bitmap so that they can be examined after the window's DC is
  // released.
  HDC grab = ::CreateCompatibleDC(window);
  HBITMAP picture = ::CreateCompatibleBitmap(window, client.right, client.bottom);
  // The old bitmap is kept to be selected back at the end, since GDI does not delete a bitmap that
  // is still selected into a DC.
  HGDIOBJ old = ::SelectObject(grab, picture);
  ::BitBlt(grab, 0, 0, client.right, client.bottom, window, 0, 0, SRCCOPY);
  ::ReleaseDC(dialog->m_hWnd, window);
  // The background tile: grey with every seventh pixel of a diagonal darker (x + 2y = 7k).
  DibCanvas background(client.right, client.bottom);
  // A nonzero answer means that the window erased the background itself, here into the canvas's
  // DC.
  EXPECT_TRUE(::SendMessageA(dialog->m_hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(background.Dc()), 0));
  // By the rule above, (7, 0) and (1, 3) both give 7 and are dark, while (2, 0) gives 2 and stays
  // light. At x = 167 the rule alone would give light, as 167 is no multiple of 7; the dark pixel
  // there shows that the pattern starts again at 160.
  EXPECT_EQ(background.At(7, 0), RGB(188, 188, 188));
  EXPECT_EQ(background.At(1, 3), RGB(188, 188, 188));
  EXPECT_EQ(background.At(2, 0), RGB(200, 200, 200));
  EXPECT_EQ(background.At(160 + 7, 0), RGB(188, 188, 188)) << "tiled";
  // The mode cell: its lamp's green at the middle of the square at its left.
  const auto texts = Texts();
  ASSERT_EQ(texts[texts.size() - 3], "VIS");
  const RECT mode = dialog->Cells().GetAt(dialog->Cells().GetCount() - 3).rect;
  // The lamp's square lies two pixels inside the cell on each side. A cell 17 high gives 13, and
  // the sample is then taken 8 pixels from the left and top edges.
  const int inner = (mode.bottom - mode.top) - 4;
  const COLORREF lamp = ::GetPixel(grab, mode.left + 2 + inner / 2, mode.top + 2 + inner / 2);
  // Limits instead of an exact colour, so that shading of the lamp does not matter as long as
  // green clearly outweighs red.
  EXPECT_GT(GetGValue(lamp), 150) << std::hex << lamp;
  EXPECT_LT(GetRValue(lamp), 60) << std::hex << lamp;
  // The memory buttons: the chip's black body and the drive's grey face inside their buttons.
  RECT strip{};
  ::GetClientRect(dialog->Selector().m_hWnd, &strip);
  DibCanvas buttons(strip.right, strip.bottom);
  dialog->Selector().PaintInto(buttons.Dc());
  for (const auto& [id, inside] : {std::pair{CStatusDialog::kRam, RGB(16, 16, 16)}, std::pair{CStatusDialog::kDisk, RGB(224, 224, 224)}}) {
    RECT button{};
    ASSERT_TRUE(dialog->Selector().GetButtonRectById(id, &button));
    // Counts exact matches over the whole button, so the test does not depend on where the picture
    // sits; more than 20 rules out a few stray pixels.
    int found = 0;
    for (int y = button.top; y < button.bottom; ++y)
      for (int x = button.left; x < button.right; ++x) found += buttons.At(x, y) == inside;
    EXPECT_GT(found, 20) << id;
  }
  ::SelectObject(grab, old);
  ::DeleteObject(picture);
  ::DeleteDC(grab);
}

}  // namespace
