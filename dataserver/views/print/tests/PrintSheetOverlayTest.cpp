// The print sheet's overlay: sizes from the page diagonal, the bar's tools,
// width and colour applied, mouse events forwarded, the bar kept in step.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "dataserver/foundation/ModuleStrings.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/views/print/tests/SheetFixture.h"
#include "platform/testing/PpmPicture.h"

namespace {

// An overlay that notes the mouse events it gets and answers each with a change.
class NotingOverlay : public CVectorOverlay {
 public:
  struct Event {
    const char* what;
    int x, y;
  };
  // The mouse handlers only note the call and do not pass it to the base class, so the elements
  // and the current selection stay as the test set them up.
  int OnButtonDown(int x, int y) override { return Note("down", x, y); }
  int OnButtonUp(int x, int y) override { return Note("up", x, y); }
  int OnButtonDoubleClick(int x, int y) override { return Note("double", x, y); }
  int OnMouseDrag(int x, int y) override { return Note("drag", x, y); }
  int OnMouseMove(int x, int y) override { return Note("move", x, y); }
  int CheckScaleBarHit(int x, int y) override { return Note("scale bar", x, y); }
  // Notes the mapping but still hands it to the base class, which needs it to draw.
  BOOL SetViewMapping(const RECT& window, const RECT& image, double zoomX, double zoomY) override {
    screen = window, page = image;
    return CVectorOverlay::SetViewMapping(window, image, zoomX, zoomY);
  }
  // The knot-handle size of each pass drawn.
  BOOL Draw(HDC dc) override {
    // Taken at the moment of drawing, because the handle size is set for a pass and put back
    // afterwards; asking once printing is over would only show the restored value.
    handles.push_back(GetKnotHandleSize());
    return CVectorOverlay::Draw(dc);
  }
  std::vector<Event> events;
  std::vector<int> handles;
  RECT screen{}, page{};

 private:
  int Note(const char* what, int x, int y) {
    // Only the pointer is kept, which is enough as the names passed in are string literals.
    events.push_back({what, x, y});
    return 1;
  }
};

// Clears the overlay's stored width, colour and font size before each test, so the defaults
// checked below do not depend on what ran before.
class SheetOverlayTest : public SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    app->SetRegistryKey("Yrel");
    app->m_pszProfileName = "PrintSheetOverlayTest";
    for (const char* key : {"LineWidth", "Color", "FontSize"}) WriteProfileStringValue("PrintOverlay", key, nullptr);
  }
  double Diagonal() const {
    const RECT& p = view->PhysicalPage();
    // Right and bottom count as width and height, which takes a page that starts at (0, 0). The
    // squares are made in double because a side above 46340 would overflow a 32-bit product.
    return std::sqrt(double(p.right) * p.right + double(p.bottom) * p.bottom);
  }
};

// A step of the bar becomes step * diagonal * 0.0005 page units, cut to a whole number. With a
// diagonal of 5800 the unit is 2.9, and step 3 gives 8.7, stored as 8. Cutting 8 / 2.9 = 2.76 on
// the way back would show step 2, so the bar has to end on the step it was set to.
TEST_F(SheetOverlayTest, WidthStepsBecomePageUnitsFromTheDiagonalAndComeBackWhole) {
  CPrintOverlayDialogBar* bar = view->GetOverlayBar();
  ASSERT_TRUE(bar);
  IDisplayOverlay* overlay = view->GetOverlay();
  ASSERT_TRUE(overlay);
  const double u = Diagonal() * 0.0005;
  EXPECT_DOUBLE_EQ(view->LineWidthUnit(), u);
  EXPECT_EQ(view->OverlayElementSize(), static_cast<int>(Diagonal() * 0.007));
  for (int step = 1; step <= 6; ++step) {
    // The bar is set before the command is sent, since the command carries no width and the view
    // has to take it from the bar.
    bar->SetLineWidth(step);
    SendMessageA(view->m_hWnd, WM_COMMAND, kCmdSheetLineWidth, 0);
    EXPECT_EQ(overlay->GetLineWidth(), static_cast<int>(step * u)) << step;
    EXPECT_EQ(bar->GetLineWidth(), step) << "the bar shows the step it was set to";
  }
  // The profile holds the step counted from zero, so the last step of the loop, 6, is stored as 5.
  EXPECT_EQ(GetProfileLong("PrintOverlay", "LineWidth", -1, -1, 9), 5);
}

TEST_F(SheetOverlayTest, ASheetOpensWithTheWidthLastChosen) {
  // Each width the user last chose: the next sheet's bar shows it and its
  // overlay draws with it.
  for (int step : {2, 4, 6}) {
    WriteProfileLong("PrintOverlay", "LineWidth", step - 1);
    CPrintView* sheet = SecondSheet();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(sheet->GetOverlayBar());
    EXPECT_EQ(sheet->GetOverlayBar()->GetLineWidth(), step);
    ASSERT_TRUE(sheet->GetOverlay());
    EXPECT_EQ(sheet->GetOverlay()->GetLineWidth(), static_cast<int>(step * sheet->LineWidthUnit())) << step;
    // Opening a sheet must not write back a default or a recalculated step, or the user's choice
    // would drift from sheet to sheet.
    EXPECT_EQ(GetProfileLong("PrintOverlay", "LineWidth", -1, -1, 9), step - 1) << "the stored width is kept";
  }
}

TEST_F(SheetOverlayTest, TheBarsToolsSetTheOverlaysDrawingModes) {
  CPrintOverlayDialogBar* bar = view->GetOverlayBar();
  IDisplayOverlay* overlay = view->GetOverlay();
  struct Case {
    int command, mode;
  } cases[] = {{kCmdSheetSelect, 1},         {kCmdSheetClosedPolyline, 2}, {kCmdSheetOpenPolyline, 3},
               {kCmdSheetClosedFreeShape, 4}, {kCmdSheetOpenFreeShape, 5}, {kCmdSheetClosedArrow, 6},
               {kCmdSheetOpenArrow, 7},      {kCmdSheetEllipse, 8},        {kCmdSheetCircle, 9},
               {kCmdSheetRectangle, 10},     {kCmdSheetLine, 11}};
  // Pressing the button first and sending the command after it follows a click on the toolbar,
  // where the button is already down when the command arrives.
  for (const Case& c : cases) {
    bar->m_toolbar.PressButton(c.command, TRUE);
    SendMessageA(view->m_hWnd, WM_COMMAND, c.command, 0);
    EXPECT_EQ(overlay->GetDrawingMode(), c.mode) << c.command;
  }
  EXPECT_EQ(static_cast<COLORREF>(overlay->GetColor()), RGB(0, 255, 0)) << "the bar's colour, green without a setting";
  bar->m_toolbar.SelectPopupItemByIndex(kCmdSheetColor, 5);
  // The command goes to the bar first and to the view second, and the overlay's colour is looked
  // at only after both have had it.
  SendMessageA(bar->m_hWnd, WM_COMMAND, kCmdSheetColor, 0);
  SendMessageA(view->m_hWnd, WM_COMMAND, kCmdSheetColor, 0);
  // A COLORREF keeps red in its lowest byte, so 0x0000FF is pure red and not blue.
  EXPECT_EQ(static_cast<COLORREF>(overlay->GetColor()), static_cast<COLORREF>(0x0000FF));
  EXPECT_EQ(GetProfileLong("PrintOverlay", "Color", -1, -1, 0xFFFFFF), 0x0000FF);
}

// Steps run from 1 to 6 and anything outside is moved to the nearer end. The clamped value is what
// gets stored, counted from zero: 9 is shown as 6 and stored as 5, -5 is shown as 1 and stored as
// 0.
TEST_F(SheetOverlayTest, TheOverlayBarClampsAndStoresItsWidth) {
  CPrintOverlayDialogBar* bar = view->GetOverlayBar();
  EXPECT_EQ(bar->GetColor(), static_cast<COLORREF>(0x00FF00));
  struct Case {
    int given, shown;
  } cases[] = {{0, 1}, {9, 6}, {3, 3}, {-5, 1}};
  for (const Case& c : cases) {
    bar->SetLineWidth(c.given);
    EXPECT_EQ(bar->GetLineWidth(), c.shown) << c.given;
    EXPECT_EQ(GetProfileLong("PrintOverlay", "LineWidth", -1, -1, 9), c.shown - 1) << c.given;
  }
  // A new bar without settings shows width 4 (stored index 3).
  WriteProfileStringValue("PrintOverlay", "LineWidth", nullptr);
  CPrintOverlayDialogBar fresh;
  ASSERT_TRUE(fresh.CreateToolButtons());
  EXPECT_EQ(fresh.GetLineWidth(), 4);
}

// The overlay bar beside the sheet is titled by the module's string 4009.
TEST_F(SheetOverlayTest, TheOverlayBarsTitleIsTheModulesString) {
  CSafeString overlay;
  ASSERT_TRUE(LoadModuleString(kPrintOverlayBarTitle, overlay));
  EXPECT_STREQ(overlay, "Overlay");
  CPrintOverlayDialogBar* bar = view->GetOverlayBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->m_title.GetText(), "Overlay");
  // A width above zero shows that the title was measured as well as set.
  EXPECT_GT(bar->m_title.GetSize().cx, 0);
}

TEST_F(SheetOverlayTest, MouseEventsGoToTheOverlayFirstAndDrawingOnItDeselectsTheItem) {
  NotingOverlay* noting = new NotingOverlay;  // made with one use, handed to the sheet
  view->UseOverlay(noting);
  // Gives back the test's own use. From here on the pointer stays valid only as long as the sheet
  // holds the overlay.
  noting->Release();
  EXPECT_TRUE(EqualRect(&noting->screen, &view->PageRect())) << "mapped from the screen's page";
  EXPECT_TRUE(EqualRect(&noting->page, &view->PhysicalPage())) << "to the paper";
  BuiltBlock block([](CClipboardRecordBlock& b) { b.AppendMetafile(FilledPicture(0), Sized(300, 300, 300, 300)); });
  ASSERT_TRUE(view->InsertFromData(block.format, block.handle, nullptr));
  // Places the item by hand so that the page point (450, 450), turned into screen pixels on the
  // next line, is sure to fall on it.
  view->GetItem(0)->rect = RECT{300, 300, 600, 600};
  POINT on = OnScreen(450, 450);
  // Without elements the press goes on to the item, which is selected.
  SendMessageA(view->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(on.x, on.y));
  EXPECT_TRUE(view->IsSelected());
  ASSERT_FALSE(noting->events.empty());
  EXPECT_STREQ(noting->events[0].what, "down");
  // The overlay gets the position as the window received it, in screen pixels; turning it into
  // page units is left to the overlay's mapping.
  EXPECT_EQ(noting->events[0].x, on.x);
  // With an element being drawn or selected the overlay keeps the press, and
  // the item loses its selection.
  DisplayOverlayPoint knots[2] = {{10, 10}, {50, 50}};
  ASSERT_GE(noting->AddElement(11, knots, 2), 0);
  // Making the element current is what changes the outcome: the same press at the same point went
  // on to the item before.
  noting->SetCurrentElement(0);
  noting->events.clear();
  SendMessageA(view->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(on.x, on.y));
  // The button state decides the event: a move with MK_LBUTTON arrives as a drag, the later one
  // without it as a plain move.
  SendMessageA(view->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(on.x + 5, on.y));
  SendMessageA(view->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(on.x + 5, on.y));
  SendMessageA(view->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(on.x + 9, on.y));
  SendMessageA(view->m_hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(on.x + 2, on.y + 2));
  SendMessageA(view->m_hWnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(on.x, on.y));
  std::vector<std::string> seen;
  for (const auto& e : noting->events) seen.push_back(e.what);
  // The list is compared as a whole, so it also shows that each message reaches the overlay once
  // and in order, and that the right button leads to the check for the scale bar.
  EXPECT_EQ(seen, (std::vector<std::string>{"down", "drag", "up", "move", "double", "scale bar"}));
  EXPECT_FALSE(view->IsSelected());
  // With the item deselected there is nothing to delete, so the button in the print bar has to
  // follow.
  EXPECT_FALSE(view->GetPrintBar()->IsDeleteEnabled());
}

// Checks the printed result itself: the sheet goes to a PDF, the PDF is turned into a picture, and
// the arrow is measured in its red pixels. That catches a head sized in screen pixels, which would
// be far too small on paper.
TEST_F(SheetOverlayTest, APrintedArrowsHeadIsSevenThousandthsOfThePageDiagonal) {
  namespace fs = std::filesystem;
  // The process id in the name keeps test runs that go on at the same time out of each other's
  // files.
  const fs::path folder = fs::temp_directory_path() / ("yrel-arrow-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  NotingOverlay* overlay = new NotingOverlay;  // made with one use, handed to the sheet
  view->UseOverlay(overlay);
  overlay->Release();
  overlay->SetColor(static_cast<int>(RGB(255, 0, 0)), FALSE);
  const int width = static_cast<int>(4 * view->LineWidthUnit());  // the bar's default step
  overlay->SetLineWidth(width, FALSE);
  // A closed (filled) arrow across the page's middle, in page units.
  const RECT& paper = view->PhysicalPage();
  const double y = paper.bottom / 2.0, from = paper.right * 0.2, to = paper.right * 0.6;
  const DisplayOverlayPoint knots[2] = {{from, y}, {to, y}};
  ASSERT_GE(overlay->AddElement(6, knots, 2), 0);
  // The sheet shows it once, as a user would see it before printing.
  ::RedrawWindow(view->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  const fs::path pdf = folder / "arrow.pdf";
  ASSERT_TRUE(view->PrintSheet(pdf.string().c_str()));
  // Both passes draw at page scale with handles of the screen's size; the
  // screen mapping then has its own again.
  const int pageHandles = static_cast<int>(view->PageUnitsPerPixel() * 3);
  ASSERT_GT(pageHandles, 3);
  // Compares with a list of the same length filled with the expected size, so every pass must have
  // used it, however many there were.
  EXPECT_EQ(overlay->handles, std::vector<int>(overlay->handles.size(), pageHandles));
  EXPECT_GE(overlay->handles.size(), 2u) << "the screen and the page";
  EXPECT_EQ(overlay->GetKnotHandleSize(), 3);
  // Needs pdftoppm on the search path. At 100 dpi it writes the single page as page.ppm, which is
  // the name read below.
  const std::string command = "pdftoppm -r 100 -f 1 -l 1 -singlefile '" + pdf.string() + "' '" +
                              (folder / "page").string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  yrel::testing::PpmPicture page;
  ASSERT_TRUE(yrel::testing::ReadPpm((folder / "page.ppm").string().c_str(), page));
  // The red pixels' rows, over the columns of the head (its last tenth).
  const double pixelsPerUnit = double(page.width) / paper.right;
  // The limits start reversed, so the first matching pixel sets them, and bottom stays below top
  // if none is found.
  int top = page.height, bottom = -1, right = -1;
  for (int row = 0; row < page.height; ++row)
    for (int column = 0; column < page.width; ++column) {
      const unsigned char* p = &page.rgb[(size_t(row) * page.width + column) * 3];
      // Red has to exceed green and blue by at least 80. White fails, while a blended edge pixel
      // such as (255, 175, 175) still counts.
      if (p[0] < p[1] + 80 || p[0] < p[2] + 80) continue;  // reddish, edges included
      // The tip is searched over all columns, so this has to come before the line that skips
      // everything left of the head.
      right = std::max(right, column);
      if (column < (from + 0.9 * (to - from)) * pixelsPerUnit) continue;
      top = std::min(top, row), bottom = std::max(bottom, row);
    }
  ASSERT_GE(bottom, top) << "no arrow on the page";
  const double pen = width * pixelsPerUnit;
  EXPECT_NEAR(right, to * pixelsPerUnit, 2.0 + pen) << "the tip where it was drawn";
  // The wings stand the head size off the shaft on either side.
  const double head = view->OverlayElementSize();
  EXPECT_EQ(head, static_cast<int>(Diagonal() * 0.007));
  // Both wings together span twice the head size. The tolerance includes the pen, because its
  // width is drawn around the outline.
  EXPECT_NEAR(bottom - top + 1, 2 * head * pixelsPerUnit, 3.0 + pen);
  fs::remove_all(folder);
}

// The overlay's font height is four times the one shown in the bar, and the profile keeps the
// overlay's value: -12 in the bar becomes -48 on the page and in the setting. The sign stays
// negative, which in a LOGFONT means the height of the characters and not of the cell.
TEST_F(SheetOverlayTest, TheTextFontIsFourTimesTheBarsAndStored) {
  CPrintOverlayDialogBar* bar = view->GetOverlayBar();
  IDisplayOverlay* overlay = view->GetOverlay();
  LOGFONTA font{};
  overlay->GetLabelFont(&font);
  EXPECT_EQ(font.lfHeight, -40) << "the default font size";
  EXPECT_EQ(bar->GetFontRecord().lfHeight, -10) << "the bar shows a quarter";
  LOGFONTA chosen = bar->GetFontRecord();
  chosen.lfHeight = -12;
  bar->SetFontRecord(&chosen);
  SendMessageA(view->m_hWnd, WM_COMMAND, MAKEWPARAM(kOverlayTextDialogId, 0), 0);
  overlay->GetLabelFont(&font);
  EXPECT_EQ(font.lfHeight, -48);
  EXPECT_EQ(GetProfileLong("PrintOverlay", "FontSize", 0, -1000, 1000), -48);
}

// Follows two paths back from the overlay to the bar: a finished line switches the bar to
// selection, and a double click on a text posts a command to the bar.
TEST_F(SheetOverlayTest, AFinishedElementHandsTheBarBackToSelectionAndATextAsksForTheBarsDialog) {
  CPrintOverlayDialogBar* bar = view->GetOverlayBar();
  IDisplayOverlay* overlay = view->GetOverlay();
  bar->m_toolbar.PressButton(kCmdSheetLine, TRUE);
  SendMessageA(view->m_hWnd, WM_COMMAND, kCmdSheetLine, 0);
  ASSERT_EQ(overlay->GetDrawingMode(), 11);
  const POINT from = OnScreen(500, 500), to = OnScreen(1500, 1200);
  SendMessageA(view->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
  SendMessageA(view->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
  // The capture keeps the moves coming when the pointer leaves the window; it has to be gone after
  // the button is released, or other windows would get no mouse input.
  EXPECT_EQ(::GetCapture(), view->m_hWnd) << "the overlay holds the mouse while the line is drawn";
  SendMessageA(view->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
  EXPECT_NE(::GetCapture(), view->m_hWnd);
  ASSERT_EQ(overlay->GetElementCount(), 1);
  EXPECT_TRUE(bar->IsToolDown(kCmdSheetSelect)) << "the finished line hands the bar back to selection";
  EXPECT_FALSE(bar->IsToolDown(kCmdSheetLine));
  EXPECT_EQ(overlay->GetDrawingMode(), 1);

  // A double click on a text element asks for its text: the bar is told to open its dialog.
  const DisplayOverlayPoint at{1000, 1500};
  ASSERT_GE(overlay->AddText(at, -40, "label"), 0);
  ::RedrawWindow(view->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);  // a text knows its box once shown
  MSG stale{};
  // Empties the bar's queue of commands left from drawing the line, so that the one found below
  // can only come from the double click.
  while (::PeekMessageA(&stale, bar->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
  }
  const POINT on = OnScreen(1000, 1500);
  SendMessageA(view->m_hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(on.x + 2, on.y + 2));
  MSG posted{};
  // PeekMessage hands back posted messages and not sent ones, so the request has to be posted. The
  // dialog then opens after the double click has been dealt with and not in the middle of it.
  ASSERT_TRUE(::PeekMessageA(&posted, bar->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(LOWORD(posted.wParam), kCmdSheetText);
  EXPECT_EQ(overlay->GetDrawingMode(), 1);
}

}  // namespace
