// The display server's message dialog and info dialog on the module's own
// templates: the buttons, default and close answer of every box type, the
// layout for a wide text, and the info dialog's close request.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "dataserver/dialogs/InfoMessageDialog.h"
#include "dataserver/dialogs/MessageDialog.h"
#include "dataserver/dialogs/MessageText.h"
#include "fcs/display/CorvistoResource.h"
#include "fcs/display/app/FcsAppMessageBox.h"
#include "fcs/display/app/FcsModuleResources.h"
#include "fcs/display/testing/FcsUiCalls.h"
#include "platform/win/Dialogs.h"
#include "platform/win/IconMessages.h"
#include "platform/win/TimerClock.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace FcsMessageDialogs {
namespace {

using yrel::fcs::testing::FcsMessageRecorder;
using yrel::fcs::testing::FcsShownMessage;

// Responders set in these tests capture locals by reference and must not run once the test body
// has returned. The teardown therefore drops the script and goes back to answering IDOK to every
// call.
class FcsMessageDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override { yrel::platform::TakeUiCalls(); }
  void TearDown() override {
    yrel::platform::ClearUiScript();
    yrel::platform::AnswerEveryCall(IDOK);
  }
};

TEST_F(FcsMessageDialogsTest, EveryTypeShowsItsButtonsWithItsDefaultAndTheCloseBoxAnswersAsTheTableSays) {
  // What one box type must show: its buttons in their expected order, and the answer when the user
  // closes the box without pressing one.
  struct Row {
    std::vector<int> buttons;
    int closeGives;
  };
  const Row ok{{IDOK}, IDOK};
  // The index is the box type's number. Types 6 to 14 have no buttons of their own and fall back
  // to a single OK; type 15 is the module's own set with "yes to all".
  const Row rows[16] = {ok,
                        {{IDOK, IDCANCEL}, IDCANCEL},
                        {{IDABORT, IDRETRY, IDIGNORE}, IDABORT},
                        {{IDYES, IDNO, IDCANCEL}, IDCANCEL},
                        {{IDYES, IDNO}, IDNO},
                        {{IDRETRY, IDCANCEL}, IDCANCEL},
                        ok, ok, ok, ok, ok, ok, ok, ok, ok,
                        {{IDYES, IDC_FCS_YES_TO_ALL, IDNO}, IDNO}};
  for (UINT kind = 0; kind < 16; ++kind) {
    const Row& row = rows[kind];
    // The three values ask for the first, second or third button as the default.
    for (UINT defaults : {0u, 0x100u, 0x200u}) {
      SCOPED_TRACE(kind | defaults);
      // The shift turns the flag into an index: 0x200 gives 2. For yes/no with 0x100 that is IDNO.
      // For a lone OK with 0x200 the index lies past the end, so the first button is expected.
      const size_t which = defaults >> 8;
      const int wantedDefault = which < row.buttons.size() ? row.buttons[which] : row.buttons[0];
      // Pressing the last button answers its id.
      {
        // The recorder lives in its own block, so it is gone before the responder for the close
        // box is installed.
        FcsMessageRecorder recorder({row.buttons.back()});
        EXPECT_EQ(ShowFcsMessageDialog("Save the changes?", kind | defaults), row.buttons.back());
        const std::vector<FcsShownMessage> shown = recorder.Take();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(shown[0].dialog);
        EXPECT_EQ(shown[0].buttons, row.buttons);
        EXPECT_EQ(shown[0].defaultButton, wantedDefault);
      }
      // The close box.
      yrel::platform::SetUiResponder([](const yrel::platform::UiCall& call) {
        ::SendMessageA(call.window, WM_SYSCOMMAND, SC_CLOSE, 0);
        yrel::platform::UiAnswer answer;
        // As no button has this id, the result checked below comes from the SC_CLOSE sent above.
        answer.result = 9999;  // presses nothing more
        return answer;
      });
      EXPECT_EQ(ShowFcsMessageDialog("Close me", kind | defaults), row.closeGives);
    }
  }
}

TEST_F(FcsMessageDialogsTest, TheDialogIsTheModulesTemplateWithItsCaptionAndIcon) {
  std::string caption;
  bool hasIcon = false;
  RECT window{};
  // The dialog's window exists just while it is shown, so everything to be checked is read inside
  // the responder and copied to locals.
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    char text[64] = {};
    ::GetWindowTextA(call.window, text, sizeof text);
    caption = text;
    HWND icon = ::GetDlgItem(call.window, IDI_FCS_DIALOG);
    // STM_GETICON answers 0 when the static control holds no icon, so the control alone is not
    // enough.
    hasIcon = icon && ::SendMessageA(icon, STM_GETICON, 0, 0) != 0;
    ::GetWindowRect(call.window, &window);
    yrel::platform::UiAnswer answer;
    answer.result = IDOK;
    return answer;
  });
  EXPECT_EQ(ShowFcsMessageDialog("Short", MB_OK), IDOK);
  EXPECT_EQ(caption, "KQV 770");
  EXPECT_TRUE(hasIcon) << "icon 5001 at the left";
  EXPECT_GT(window.right - window.left, 0);
}

// The button row of a shown dialog in client coordinates, and the text area.
struct Layout {
  RECT dialog{}, text{};
  std::vector<RECT> buttons;
};

// Shows the box once and returns its geometry. The child windows must be measured inside the
// responder, while the text area is asked from the box object after Show. The answer of Show is
// ignored, so IDOK will do for every type.
Layout Show(const char* text, UINT type) {
  Layout layout;
  CFcsModuleResources resources;
  CMessageDialog box;
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    ::GetClientRect(call.window, &layout.dialog);
    for (int id : {IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO, IDC_FCS_YES_TO_ALL}) {
      HWND button = ::GetDlgItem(call.window, id);
      // For an id that the dialog lacks the handle is null and IsWindowVisible answers FALSE, so
      // missing and hidden buttons are both left out.
      if (!::IsWindowVisible(button)) continue;
      RECT rect{};
      ::GetWindowRect(button, &rect);
      ::MapWindowPoints(nullptr, call.window, reinterpret_cast<POINT*>(&rect), 2);
      // By now the rectangle is in client coordinates: it was mapped from the screen as two
      // points, its top-left and bottom-right corners.
      layout.buttons.push_back(rect);
    }
    yrel::platform::UiAnswer answer;
    answer.result = IDOK;
    return answer;
  });
  box.Show(text, type);
  // The loop collects by id, not by position. Sorting by the left edge lets callers use front()
  // and back() as the ends of the row.
  std::sort(layout.buttons.begin(), layout.buttons.end(), [](const RECT& a, const RECT& b) { return a.left < b.left; });
  layout.text = box.TextRect();
  return layout;
}

TEST_F(FcsMessageDialogsTest, AWideTextOfThreeLinesWidensTheDialogAndCentresTheButtonsUnderIt) {
  const Layout narrow = Show("Short", MB_OK);
  // The 200 wide letters force the box beyond its template width, and the two line breaks make
  // three lines.
  const std::string wide = std::string(200, 'W') + "\nsecond line\nthird line";
  const Layout three = Show(wide.c_str(), MB_YESNOCANCEL);
  ASSERT_EQ(three.buttons.size(), 3u);
  EXPECT_GT(three.dialog.right, narrow.dialog.right) << "the dialog widens to the text";
  EXPECT_GT(three.text.bottom - three.text.top, narrow.text.bottom - narrow.text.top) << "three lines are taller";
  const int rowCentre = (three.buttons.front().left + three.buttons.back().right) / 2;
  const int textCentre = (three.text.left + three.text.right) / 2;
  // Both centres are halved in integers and may round apart, hence the tolerance of one pixel.
  EXPECT_NEAR(rowCentre, textCentre, 1) << "the row is centred under the text";
  EXPECT_GE(three.buttons.front().top, three.text.bottom) << "the row moved below the taller text";
  // The gap between buttons stays that of the template's row.
  const int gap1 = three.buttons[1].left - three.buttons[0].right, gap2 = three.buttons[2].left - three.buttons[1].right;
  EXPECT_EQ(gap1, gap2);
}

// Asks to close once `ticks` timer ticks have gone by.
class ClosingInfo : public CInfoMessageDialog {
 public:
  explicit ClosingInfo(int ticks) : m_ticks(ticks) {}
  // With 3 ticks the answers are 0, 0, 7. Zero keeps the dialog open; a value other than zero ends
  // it and becomes the result of Show.
  int CheckDone() override { return ++asked >= m_ticks ? 7 : 0; }
  int asked = 0;

 private:
  int m_ticks;
};

TEST_F(FcsMessageDialogsTest, TheInfoDialogOnTheModulesTemplateEndsWithItsCloseRequest) {
  // The timer must not depend on real time, so the clock is set by hand before the dialog starts.
  // It goes back to the real clock as soon as Show has returned.
  yrel::platform::win::UseManualClock(1000);
  CFcsModuleResources resources;
  ClosingInfo info(3);
  std::string caption;
  bool hasIcon = false, hasText = false;
  int presses = 0;
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    // Counts the rounds of the responder. Each one advances the clock by one timer period and so
    // causes one CheckDone: three rounds, three questions, then the dialog ends.
    ++presses;
    char text[64] = {};
    ::GetWindowTextA(call.window, text, sizeof text);
    caption = text;
    HWND icon = ::GetDlgItem(call.window, IDI_FCS_INFO_MESSAGE);
    hasIcon = icon && ::SendMessageA(icon, STM_GETICON, 0, 0) != 0;
    hasText = ::GetDlgItem(call.window, IDC_FCS_INFO_TEXT) != nullptr;
    yrel::platform::win::AdvanceManualClock(100);  // one period of the timer
    yrel::platform::UiAnswer answer;
    answer.result = 9999;  // presses nothing
    return answer;
  });
  EXPECT_EQ(info.Show("Waiting for the stage"), 7);
  yrel::platform::win::UseRealClock();
  EXPECT_EQ(info.asked, 3);
  EXPECT_EQ(presses, 3);
  EXPECT_EQ(caption, "Info message ...");
  EXPECT_TRUE(hasIcon) << "icon 7012";
  EXPECT_TRUE(hasText) << "text area 2054";
}

// The info dialog's text in its font: its size, and where its first white
// pixel lies when drawn from (0, 0).
struct InfoText {
  int width = 0, height = 0;
  // Stays at -1 in both coordinates when no white pixel was found.
  POINT ink{-1, -1};
};

// The caller must delete the font. It has to match the dialog's own font, since the expected sizes
// and text position are derived from it.
HFONT InfoFont() {
  LOGFONTA log{};
  // A positive height asks for the height of the whole cell, internal leading included.
  log.lfHeight = 16;
  log.lfWeight = FW_NORMAL;
  std::strcpy(log.lfFaceName, "MS Sans Serif");
  return ::CreateFontIndirectA(&log);
}

// The leftmost and the topmost white pixel inside `area` of hdc.
POINT FirstInk(HDC hdc, const RECT& area) {
  // The two coordinates may come from different pixels: white at (8, 2) and (3, 5) gives (3, 2).
  POINT ink{-1, -1};
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      if (::GetPixel(hdc, x, y) == RGB(255, 255, 255)) {
        if (ink.x < 0 || x < ink.x) ink.x = x;
        // Rows are scanned from the top, so the first hit settles y, while x needs the scan to go
        // through all rows.
        if (ink.y < 0) ink.y = y;
      }
  return ink;
}

// Measures and draws the text outside the dialog, which gives the test expected values that do not
// come from the dialog's layout.
InfoText MeasureInfoText(const char* text) {
  InfoText t;
  HDC memory = ::CreateCompatibleDC(nullptr);
  // A new memory context holds a monochrome bitmap, so this one is monochrome too, which is enough
  // for white text on black.
  HBITMAP bitmap = ::CreateCompatibleBitmap(memory, 600, 400);
  HGDIOBJ oldBitmap = ::SelectObject(memory, bitmap);
  HFONT font = InfoFont();
  HGDIOBJ oldFont = ::SelectObject(memory, font);
  const RECT all{0, 0, 600, 400};
  ::FillRect(memory, &all, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
  MeasureMessageText(memory, text, &t.width, &t.height);
  ::SetTextColor(memory, RGB(255, 255, 255));
  ::SetBkMode(memory, TRANSPARENT);
  DrawMessageText(memory, text, 0, 0);
  // Read before the clean-up. The old font and bitmap are then selected back, because an object
  // must not be deleted while it is selected.
  t.ink = FirstInk(memory, all);
  ::SelectObject(memory, oldFont);
  ::DeleteObject(font);
  ::SelectObject(memory, oldBitmap);
  ::DeleteObject(bitmap);
  ::DeleteDC(memory);
  return t;
}

TEST_F(FcsMessageDialogsTest, TheInfoDialogsAreaGrowsWithItsTextAndTheButtonIsCentredUnderIt) {
  struct Case {
    std::string text;
    // Tells whether the text is expected to outgrow the template's height; the twelve short lines
    // do so, but need no extra width.
    bool taller;
  } cases[] = {{"Waiting for the stage", false}, {"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const InfoText measured = MeasureInfoText(c.text.c_str());
    ASSERT_GT(measured.height, 0);
    CFcsModuleResources resources;
    CInfoMessageDialog info;
    RECT area{}, ok{}, templateArea{};
    POINT ink{-1, -1};
    yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
      // Reads both controls in client coordinates, the same system in which MapDialogRect gives
      // the template's area, so the edges can be compared directly.
      for (auto [id, out] : {std::pair{IDC_FCS_INFO_TEXT, &area}, std::pair{IDOK, &ok}}) {
        ::GetWindowRect(::GetDlgItem(call.window, id), out);
        ::MapWindowPoints(nullptr, call.window, reinterpret_cast<POINT*>(out), 2);
      }
      // The template's area: 234 x 85 units at (32, 6).
      templateArea = RECT{32, 6, 266, 91};
      ::MapDialogRect(call.window, &templateArea);
      ::RedrawWindow(call.window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
      HDC hdc = ::GetDC(call.window);
      // Inside the sunken edge, whose light side is white too.
      RECT inside = area;
      ::InflateRect(&inside, -2, -2);
      // The area is shrunk by its edge first, or the white edge would be taken for the start of
      // the text.
      ink = FirstInk(hdc, inside);
      ::ReleaseDC(call.window, hdc);
      yrel::platform::UiAnswer answer;
      answer.result = IDOK;
      return answer;
    });
    EXPECT_EQ(info.Show(c.text.c_str()), IDOK);
    EXPECT_EQ(area.left, templateArea.left);
    // The area keeps the template's width until the text plus 30 pixels needs more: a text 500
    // wide needs 530.
    EXPECT_EQ(area.right - area.left, std::max<LONG>(templateArea.right - templateArea.left, measured.width + 30));
    EXPECT_EQ(area.bottom - area.top,
              c.taller ? measured.height + 30 : templateArea.bottom - templateArea.top);
    // The rectangle that the object reports must agree with the real control.
    EXPECT_EQ(info.TextRect().bottom, area.bottom);
    // Centred under the area, and below it by the template's distance.
    EXPECT_EQ(ok.left, (area.left + area.right - (ok.right - ok.left)) / 2);
    // The text starts 10 pixels inside the area's top-left corner.
    EXPECT_EQ(ink.x, area.left + 10 + measured.ink.x);
    // The measured ink is the offset of the glyphs from the drawing position, so it is added to
    // the 10 pixel margin.
    EXPECT_EQ(ink.y, area.top + 10 + measured.ink.y);
  }
}

}  // namespace
}  // namespace FcsMessageDialogs
