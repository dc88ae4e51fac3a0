// The configuration tool's window on a desktop, driven by a user's clicks
// through the display server: run on a virtual display by the OnXvfb test;
// skipped headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "configtool/dialogs/FilterSelection.h"
#include "configtool/forms/FormWindow.h"
#include "configtool/forms/ModalDialog.h"
#include "configtool/forms/ModelessWindows.h"
#include "configtool/tools/SystemDatabase.h"
#include "configtool/tools/Tools.h"
#include "configtool/mainwindow/tests/LaserPageFixture.h"
#include "platform/win/Controls.h"
#include "platform/win/DesktopInput.h"
#include "platform/win/MenuWindow.h"
#include "platform/win/Menus.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/tests/ScreenShows.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

using namespace yrel::setarn;
using yrel::platform::win::DesktopClick;

class ToolOnDesktop : public yrel::setarn::testing::LaserPageFixture {
 protected:
  void SetUp() override {
    if (!yrel::platform::win::DesktopInputAvailable()) GTEST_SKIP() << "no desktop with synthetic input";
  }
  static void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        quit = true;
        continue;
      }
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  // The tool's window shown on the desktop at the width its user gives it,
  // as high as its pages need. Clicks go to it only once the display shows
  // it (later on a loaded machine).
  static void ShowOnDesktop(forms::FormWindow& window) {
    ShowWindow(window.Window(), SW_SHOW);
    RECT own{};
    GetWindowRect(window.Window(), &own);
    MoveWindow(window.Window(), 0, 0, 1020, std::max<LONG>(760, own.bottom - own.top), TRUE);
    window.Refresh();
    Pump();
    ASSERT_TRUE(ScreenShowsWithin(window.Window(), 10000)) << "the tool's window did not reach the screen in 10 s";
  }
  static POINT Centre(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // Clicks the page's tab as the user does (of the pages' tabs, or of the
  // tab control of that name on a page).
  static void ClickTab(forms::FormWindow& window, int page, const char* tabControl = "SSTab1") {
    HWND tabs = window.ControlWindow(tabControl);
    RECT item{};
    ASSERT_TRUE(SendMessageA(tabs, TCM_GETITEMRECT, page, reinterpret_cast<LPARAM>(&item)));
    POINT at{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    ClientToScreen(tabs, &at);
    ASSERT_TRUE(DesktopClick(at));
    Pump();
  }
  static bool quit;
};
bool ToolOnDesktop::quit = false;


// The configuration's name, the stand's name, the objectives at the
// nosepiece's positions and the message line stand out in bold; the
// objectives each in a box of its own; captions keep the usual font.
TEST_F(ToolOnDesktop, TheValuesOfThePagesStandOutInBoldAndTheObjectivesInBoxes) {
  Start();
  forms::FormWindow window(f(), [this] { return f().QueryClose(); });
  ShowOnDesktop(window);
  const auto weight = [&](const std::string& name) {
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(window.ControlWindow(name), WM_GETFONT, 0, 0));
    LOGFONTA given{};
    if (font) GetObjectA(font, sizeof given, &given);
    return static_cast<long>(given.lfWeight);
  };
  const auto edged = [&](const std::string& name) {
    return (GetWindowLongPtrA(window.ControlWindow(name), GWL_STYLE) & WS_BORDER) != 0;
  };
  for (const char* bold : {"LConfiguration", "LIDMicroscope", "LMsg"}) {
    EXPECT_EQ(weight(bold), FW_BOLD) << bold;
    EXPECT_FALSE(edged(bold)) << bold;
  }
  for (int i = 0; i < 7; ++i) {
    const std::string position = "LPosObj" + std::to_string(i);
    EXPECT_EQ(weight(position), FW_BOLD) << position;
    EXPECT_TRUE(edged(position)) << position;
  }
  // The filter of each wheel position: bold, centred, in a box of its own.
  for (int p = 1; p <= 8; ++p) {
    const std::string position = "UserChangeFilter1LPos" + std::to_string(p);
    EXPECT_EQ(weight(position), FW_BOLD) << position;
    EXPECT_TRUE(edged(position)) << position;
    EXPECT_EQ(GetWindowLongPtrA(window.ControlWindow(position), GWL_STYLE) & SS_TYPEMASK, SS_CENTER) << position;
  }
  for (const char* caption : {"LabelConfiguration", "LabelStand", "Label7", "Label9"}) {
    EXPECT_NE(weight(caption), FW_BOLD) << caption;
    EXPECT_FALSE(edged(caption)) << caption;
  }
  // The objectives' boxes show on their page with the names the page loaded.
  ClickTab(window, 1);
  ClickTab(window, 1, "SSTab2");
  HWND first = window.ControlWindow("LPosObj0");
  ASSERT_TRUE(IsWindowVisible(first));
  char shown[128] = {};
  GetWindowTextA(first, shown, sizeof shown);
  EXPECT_EQ(std::string(shown), f().Caption("LPosObj0").Caption());
}

// The Microscope and Scan Head pages hold tabs of their own: each shows its
// frames and hides the others' until the user clicks it.
TEST_F(ToolOnDesktop, TheMicroscopeAndScanHeadPagesShowTheFramesOfTheirOwnTabs) {
  Start();
  forms::FormWindow window(f(), [this] { return f().QueryClose(); });
  ShowOnDesktop(window);
  const struct {
    int page;
    const char* tabs;
    std::vector<std::string> captions;
    std::vector<std::vector<const char*>> frames;  // per inner tab
  } cases[] = {
      {1, "SSTab2", {"Stand", "Objectives", "Illumination"},
       {{"FrameStand", "Frame8", "Frame9", "Frame10"}, {"FrameObjectives"}, {"FrameRefl", "FrameTransm"}}},
      {3, "SSTab3", {"Filters", "Special Configuration"}, {{"FrameFilters"}, {"Frame21", "Frame20"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tabs);
    ClickTab(window, c.page);
    HWND strip = window.ControlWindow(c.tabs);
    ASSERT_TRUE(strip && IsWindowVisible(strip));
    std::vector<std::string> captions;
    for (int i = 0; i < static_cast<int>(SendMessageA(strip, TCM_GETITEMCOUNT, 0, 0)); ++i) {
      char text[64] = {};
      TCITEMA item{};
      item.mask = TCIF_TEXT;
      item.pszText = text;
      item.cchTextMax = sizeof text;
      SendMessageA(strip, TCM_GETITEMA, i, reinterpret_cast<LPARAM>(&item));
      captions.push_back(text);
    }
    EXPECT_EQ(captions, c.captions);
    // Every tab in turn, the last first, so that each click changes the page.
    for (int chosen = static_cast<int>(c.frames.size()) - 1; chosen >= 0; --chosen) {
      ClickTab(window, chosen, c.tabs);
      for (size_t tab = 0; tab < c.frames.size(); ++tab)
        for (const char* frame : c.frames[tab])
          EXPECT_EQ(IsWindowVisible(window.ControlWindow(frame)) != 0, static_cast<int>(tab) == chosen)
              << frame << " with tab " << chosen << " chosen";
    }
    // The strip stands above the pages it holds.
    RECT stripRect{}, frameRect{};
    GetWindowRect(strip, &stripRect);
    GetWindowRect(window.ControlWindow(c.frames[0][0]), &frameRect);
    EXPECT_GE(frameRect.top, stripRect.bottom) << "the frames stand under their tabs";
  }
}

// A box of another page sits where a hidden control of the Configuration
// page has its place: the click reaches the box all the same.
TEST_F(ToolOnDesktop, BoxesOfEveryPageTakeClicksWhereHiddenControlsOfTheFirstPageLie) {
  Start();
  forms::FormWindow window(f(), [this] { return f().QueryClose(); });
  ShowOnDesktop(window);
  const struct {
    int page;
    const char* box;
    int innerPage;  // of the Scan Head page's tabs; -1: none
  } cases[] = {{2, "CheckLine458", -1}, {3, "CheckFiberOut", 1}, {3, "CheckPmt1", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    ClickTab(window, c.page);
    ASSERT_EQ(c.page, f().Get<forms::TabControl>("SSTab1").Tab());
    if (c.innerPage >= 0) ClickTab(window, c.innerPage, "SSTab3");
    HWND box = window.ControlWindow(c.box);
    ASSERT_TRUE(IsWindowVisible(box));
    if (!IsWindowEnabled(box)) {
      f().Check(c.box).SetEnabled(true);
      window.Refresh();
    }
    // The case is the one in question: a hidden window of the first page lies there.
    POINT centre = Centre(box);
    bool hiddenBelow = false;
    for (const std::string& name : f().Order()) {
      HWND other = window.ControlWindow(name);
      RECT r;
      if (other && other != box && !IsWindowVisible(other) && f().Get<forms::Control>(name).Page() == 0 &&
          GetWindowRect(other, &r) && PtInRect(&r, centre))
        hiddenBelow = true;
    }
    EXPECT_TRUE(hiddenBelow);
    const bool before = f().Check(c.box).Checked();
    ASSERT_TRUE(DesktopClick(centre));
    Pump();
    EXPECT_NE(before, f().Check(c.box).Checked());
    EXPECT_EQ(f().Check(c.box).Checked() ? BST_CHECKED : BST_UNCHECKED, SendMessageA(box, BM_GETCHECK, 0, 0));
    UpdateWindow(window.Window());
    EXPECT_EQ(0, ScreenPixelsDiffering(window.Window()));
  }
}

// On every page the user opens, no control shows the program's internal
// name as its text; the boxes the stand's page names carry their captions.
TEST_F(ToolOnDesktop, NoControlShowsItsInternalName) {
  Start();
  forms::FormWindow window(f(), [this] { return f().QueryClose(); });
  ShowOnDesktop(window);
  const int pages = static_cast<int>(SendMessageA(window.ControlWindow("SSTab1"), TCM_GETITEMCOUNT, 0, 0));
  ASSERT_GT(pages, 5);
  for (int page = pages - 1; page >= 0; --page) {
    ClickTab(window, page);
    for (const std::string& name : f().Order()) {
      HWND control = window.ControlWindow(name);
      if (!control || !IsWindowVisible(control)) continue;
      char text[256] = {};
      GetWindowTextA(control, text, sizeof text);
      EXPECT_NE(name, text) << "page " << page;
    }
  }
  char caption[64] = {};
  GetWindowTextA(window.ControlWindow("CheckImageFlip"), caption, sizeof caption);
  EXPECT_STREQ("Image Flip (only for rel > 3.0)", caption);
}

// Exit (the button, and File's entry) ends the tool: the window goes and its
// loop ends, the databases closed.
TEST_F(ToolOnDesktop, ExitEndsTheTool) {
  for (const char* exit : {"CmdCancel", "mnuExit"}) {
    SCOPED_TRACE(exit);
    Start();
    quit = false;
    {
      forms::FormWindow window(f(), [this] { return f().QueryClose(); });
      ShowOnDesktop(window);
      if (std::string(exit) == "mnuExit") {
        // The menu's entry: File opened with its key, then Exit clicked.
        ASSERT_EQ(nullptr, window.ControlWindow(exit));
        ASSERT_TRUE(yrel::platform::win::DesktopKey('F', false, false, true));
        Pump();
        HWND popup = nullptr;
        for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w && !popup; w = GetWindow(w, GW_HWNDNEXT)) {
          char name[16] = {};
          GetClassNameA(w, name, sizeof name);
          if (IsWindowVisible(w) && std::string(name) == "#32768") popup = w;
        }
        ASSERT_NE(nullptr, popup) << "File opens its menu";
        HMENU menu = yrel::platform::win::MenuOfWindow(popup);
        int row = -1;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
          char text[64] = {};
          GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
          if (std::string(text) == "Exit") row = i;
        }
        ASSERT_GE(row, 0);
        const RECT entry = yrel::platform::win::MenuRowOnScreen(popup, row);
        ASSERT_TRUE(DesktopClick(POINT{(entry.left + entry.right) / 2, (entry.top + entry.bottom) / 2}));
      } else {
        ASSERT_TRUE(IsWindowVisible(window.ControlWindow(exit)));
        ASSERT_TRUE(DesktopClick(Centre(window.ControlWindow(exit))));
      }
      Pump();
      EXPECT_TRUE(quit);
      EXPECT_TRUE(f().Unloaded());
      EXPECT_FALSE(IsWindowVisible(window.Window()));
      EXPECT_EQ(nullptr, SystemDatabase());
    }
    form_.reset();
  }
}

// The scan head's filter wheel stands on its page inside "Filters": a
// button per position with the filter the wheel holds there, by name or by
// code number as the user picks, and a click on a position opens the
// chooser for it and places what was chosen.
TEST_F(ToolOnDesktop, TheFilterWheelsPositionsStandOnTheScanHeadPageAndTakeClicks) {
  Start(
      "DELETE FROM [Available FilterPlacement] WHERE [ID Available] IN ('EF1', 'EF2', 'EF5');"
      "UPDATE [Available Filtersets] SET [Status] = ' ', [Control Position] = 'CANI' WHERE [ID Available] = 'EF1';"
      "INSERT INTO [Available FilterPlacement] VALUES ('EF1', 1, 'BP 505-530', 0, 1);"
      "INSERT INTO [Available FilterPlacement] VALUES ('EF1', 2, 'None', 0, 2);"
      "INSERT INTO [Available FilterPlacement] VALUES ('EF1', 3, 'LP 560', 0, 3);");
  const auto placed = [](long position) {
    CDaoRecordset records(SystemDatabase());
    records.Open(dbOpenSnapshot, "SELECT * FROM [Available FilterPlacement] WHERE [ID Available] = ? AND [Position] = ?",
                 {COleVariant("EF1"), COleVariant(position)});
    return records.IsEOF() ? std::string("none") : Tools::NullToEmpty(records.GetFieldValue("ID Potential"));
  };
  forms::FormWindow window(f(), [this] { return f().QueryClose(); });
  ShowOnDesktop(window);
  ClickTab(window, 3);
  const auto text = [&window](const std::string& name) {
    char shown[128] = {};
    GetWindowTextA(window.ControlWindow(name), shown, sizeof shown);
    return std::string(shown);
  };
  RECT frame{};
  GetWindowRect(window.ControlWindow("FrameFilters"), &frame);
  const auto shownLabels = [&] {
    std::vector<std::string> labels;
    for (int p = 1; p <= 8; ++p) {
      HWND button = window.ControlWindow("UserChangeFilter1Pos" + std::to_string(p));
      if (!button || !IsWindowVisible(button)) continue;
      EXPECT_EQ(text("UserChangeFilter1Pos" + std::to_string(p)), "Pos" + std::to_string(p));
      RECT r{};
      GetWindowRect(button, &r);
      EXPECT_TRUE(r.left >= frame.left && r.right <= frame.right && r.top >= frame.top && r.bottom <= frame.bottom)
          << "position " << p << " stands inside the frame Filters";
      labels.push_back(text("UserChangeFilter1LPos" + std::to_string(p)));
    }
    return labels;
  };
  EXPECT_EQ(shownLabels(), (std::vector<std::string>{placed(1), placed(2), placed(3)}));
  // Code numbers, picked with a click on the option.
  ASSERT_TRUE(IsWindowVisible(window.ControlWindow("UserChangeFilter1OptionCode")));
  // An option is clicked on its box.
  const auto clickOption = [&window](const char* name) {
    RECT r{};
    GetWindowRect(window.ControlWindow(name), &r);
    ASSERT_TRUE(DesktopClick(POINT{r.left + 7, (r.top + r.bottom) / 2}));
    Pump();
  };
  clickOption("UserChangeFilter1OptionCode");
  std::vector<std::string> codes;
  for (long p = 1; p <= 3; ++p) codes.push_back(Tools::NullToEmpty(Tools::LookupFilterCodeNumber(placed(p))));
  EXPECT_EQ(shownLabels(), codes);
  clickOption("UserChangeFilter1OptionName");
  EXPECT_EQ(text("UserChangeFilter1LPos1"), placed(1));
  // A click on position 2 asks the chooser for that position of that wheel.
  std::string askedWheel;
  int askedPosition = 0;
  forms::ModalDialog::SetPresenter([&](forms::ModalDialog& dialog) {
    askedWheel = CurrentFilterSelection().wheelId;
    askedPosition = CurrentFilterSelection().position;
    CurrentFilterSelection().Current() = "LP 560";
    dialog.PressCloseBox();
  });
  ASSERT_TRUE(DesktopClick(Centre(window.ControlWindow("UserChangeFilter1Pos2"))));
  Pump();
  forms::ModalDialog::SetPresenter(nullptr);
  EXPECT_EQ(askedWheel, "EF1");
  EXPECT_EQ(askedPosition, 2);
  EXPECT_EQ(placed(2), "LP 560");
  window.Refresh();
  Pump();
  EXPECT_EQ(text("UserChangeFilter1LPos2"), "LP 560");
}

// While the tool starts, its splash stands on the screen with its texts;
// once the start-up is done it is gone.
TEST_F(ToolOnDesktop, TheSplashStandsOnTheScreenWhileTheToolStarts) {
  yrel::setarn::testing::InstallTool();
  forms::ModelessWindows besides([] { return static_cast<HWND>(nullptr); });
  Form1Options options;
  bool seen = false;
  options.wait = [&](long) {
    // The start-up's pause right after showing the splash.
    forms::FormWindow* splash = besides.WindowOf(form_->Flash());
    ASSERT_NE(splash, nullptr) << "the splash has a window";
    ASSERT_TRUE(IsWindowVisible(splash->Window()));
    for (const auto& [name, text] : {std::pair<const char*, const char*>{"LWait", "  Wait !"},
                                     {"LStarting", "YREL Configuration Tool is  starting"}}) {
      char shown[128] = {};
      GetWindowTextA(splash->ControlWindow(name), shown, sizeof shown);
      EXPECT_STREQ(shown, text);
      EXPECT_TRUE(IsWindowVisible(splash->ControlWindow(name)));
    }
    EXPECT_TRUE(ScreenShowsWithin(splash->Window(), 10000)) << "the splash reached the screen";
    // On the screen both lines stand bold in the middle of the window: the
    // columns their text darkens are centred on the line's place.
    HBITMAP screen = yrel::platform::win::GrabScreen();
    ASSERT_NE(screen, nullptr);
    DIBSECTION grab{};
    GetObjectA(screen, sizeof grab, &grab);
    for (const char* name : {"LWait", "LStarting"}) {
      HWND line = splash->ControlWindow(name);
      HFONT font = reinterpret_cast<HFONT>(SendMessageA(line, WM_GETFONT, 0, 0));
      LOGFONTA given{};
      if (font) GetObjectA(font, sizeof given, &given);
      EXPECT_EQ(given.lfWeight, FW_BOLD) << name;
      RECT place{};
      GetWindowRect(line, &place);
      const auto at = [&](int x, int y) {
        return static_cast<const DWORD*>(grab.dsBm.bmBits)[y * grab.dsBm.bmWidth + x] & 0xFFFFFF;
      };
      const DWORD ground = at(place.left, place.top);
      int first = -1, last = -1;
      for (int x = place.left; x < place.right; ++x)
        for (int y = place.top; y < place.bottom; ++y)
          if (at(x, y) != ground) {
            if (first < 0) first = x;
            last = x;
            break;
          }
      ASSERT_GE(first, 0) << name << " shows no text";
      EXPECT_NEAR((first + last + 1) / 2.0, (place.left + place.right) / 2.0, 3) << name << " is not centred";
    }
    DeleteObject(screen);
    seen = true;
  };
  form_ = std::make_unique<Form1>(options);
  form_->Load();
  ASSERT_TRUE(SystemDatabase()) << form_->Message();
  EXPECT_TRUE(seen);
  ASSERT_NE(besides.WindowOf(form_->Flash()), nullptr);
  EXPECT_FALSE(IsWindowVisible(besides.WindowOf(form_->Flash())->Window())) << "the splash went with the start-up";
  form_.reset();
}

}  // namespace
