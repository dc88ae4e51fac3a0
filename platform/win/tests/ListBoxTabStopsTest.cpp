// The columns of a list box's rows: with LBS_USETABSTOPS the text after
// each tab starts at the next tab stop, given in dialog units of the list's
// font; read from the picture the list is shown in.
#include <gtest/gtest.h>

#include <vector>

#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/tests/WinTestFixture.h"

namespace {

// Each test puts a list box under one popup window, adds a row of bars separated by tabs, and
// measures where the bars' ink begins in a captured picture. List makes the control, InkStarts
// turns its picture into x positions, and Pixels converts the expected dialog units for
// comparison. Distances are taken from the first bar, so the row's left margin does not affect the
// results.
class ListBoxTabStopsTest : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    top_ = Make(nullptr, WS_POPUP | WS_VISIBLE, RECT{0, 0, 600, 200});
  }

  HWND List(DWORD style) {
    HWND list = CreateWindowExA(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | style, 0, 0, 560, 100, top_, nullptr,
                                nullptr, nullptr);
    created_.insert(created_.begin(), list);
    return list;
  }

  // The columns where the first row's dark runs begin, left to right.
  std::vector<int> InkStarts(HWND list) {
    // Paints at once if an update is pending, since no message loop runs between adding the row
    // and taking the picture.
    UpdateWindow(list);
    HBITMAP bitmap = yrel::platform::win::CaptureWindow(list);
    DIBSECTION ds{};
    GetObjectA(bitmap, sizeof ds, &ds);
    std::vector<int> starts;
    bool inInk = false;
    for (int x = 0; x < ds.dsBm.bmWidth; ++x) {
      bool dark = false;
      // Looks only at the top 13 pixel rows, and at fewer when the bitmap is shorter, so the read
      // stays inside it.
      for (int y = 0; y < 13 && y < ds.dsBm.bmHeight; ++y) {
        const DWORD v = static_cast<const DWORD*>(ds.dsBm.bmBits)[y * ds.dsBm.bmWidth + x];
        dark = dark || ((v >> 16) & 0xFF) < 0x80;
      }
      // Records a run at its first dark column: dark columns 3, 4 and 9 give {3, 9}.
      if (dark && !inInk) starts.push_back(x);
      inInk = dark;
    }
    DeleteObject(bitmap);
    return starts;
  }

  // Dialog units of the list's font in pixels.
  static int Pixels(int units) {
    // A horizontal dialog unit is a quarter of the base width. Multiplying first rounds down only
    // once: with a base of 6, 25 units give 150 / 4 = 37.
    return units * yrel::platform::DialogBaseUnitsOf(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))).cx / 4;
  }

  HWND top_ = nullptr;
};

TEST_F(ListBoxTabStopsTest, ColumnsStartAtTheTabStopsSet) {
  // A single stop acts as a repeating step, so {25} expects 25, 50 and 75. An empty list expects
  // the default step of 32.
  struct Case {
    std::vector<int> stops;
    std::vector<int> columns;  // dialog units from the first column
  } cases[] = {{{40, 80, 120}, {40, 80, 120}}, {{25}, {25, 50, 75}}, {{}, {32, 64, 96}}};
  for (const Case& c : cases) {
    HWND list = List(LBS_USETABSTOPS);
    ASSERT_TRUE(SendMessageA(list, LB_SETTABSTOPS, c.stops.size(), reinterpret_cast<LPARAM>(c.stops.data())));
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("|\t|\t|\t|"));
    const std::vector<int> ink = InkStarts(list);
    // Guards the ink[k + 1] reads below: four bars must give four separate runs.
    ASSERT_EQ(ink.size(), 4u) << c.stops.size() << " stops";
    for (size_t k = 0; k < c.columns.size(); ++k)
      EXPECT_EQ(ink[k + 1] - ink[0], Pixels(c.columns[k])) << c.stops.size() << " stops, column " << k + 1;
    DestroyWindow(list);
  }
}

TEST_F(ListBoxTabStopsTest, ATabPastTheLastStopGoesOnByTheDefaultStep) {
  HWND list = List(LBS_USETABSTOPS);
  const int stops[] = {10, 20};
  SendMessageA(list, LB_SETTABSTOPS, 2, reinterpret_cast<LPARAM>(stops));
  SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("|\t|\t|\t|"));
  const std::vector<int> ink = InkStarts(list);
  ASSERT_EQ(ink.size(), 4u);
  EXPECT_EQ(ink[1] - ink[0], Pixels(10));
  EXPECT_EQ(ink[2] - ink[0], Pixels(20));
  // The third tab lands on 32, the next multiple of the default step after 20, and not on 20 + 32
  // = 52.
  EXPECT_EQ(ink[3] - ink[0], Pixels(32));
}

TEST_F(ListBoxTabStopsTest, ABadStopListIsRefusedAndChangesNothing) {
  HWND list = List(LBS_USETABSTOPS);
  const int stops[] = {40};
  SendMessageA(list, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(stops));
  // Two stops are announced with a null pointer. The stop at 40 must survive the refusal; a fall
  // back to the default would put the second bar at 32.
  EXPECT_FALSE(SendMessageA(list, LB_SETTABSTOPS, 2, 0));
  SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("|\t|"));
  const std::vector<int> ink = InkStarts(list);
  ASSERT_EQ(ink.size(), 2u);
  EXPECT_EQ(ink[1] - ink[0], Pixels(40));
}

}  // namespace
