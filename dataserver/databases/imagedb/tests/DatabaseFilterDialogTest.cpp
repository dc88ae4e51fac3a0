/*
 * Drives the filter dialog as a real modal window and checks the conditions it returns, its list
 * of named filters, its effect on an open database window and the drawing of its condition list. A
 * handler passed to Respond runs while a dialog is open, operates the controls through messages
 * and returns the button that closes it. It must be registered before the call that opens the
 * dialog. Handlers mostly note what they see in local variables, which are checked once the dialog
 * has closed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dataserver/databases/imagedb/DatabaseDialogBar.h"
#include "dataserver/databases/imagedb/DatabaseFilterDialog.h"
#include "dataserver/databases/imagedb/FilterQuery.h"
#include "dataserver/databases/imagedb/tests/DatabaseWindowFixture.h"
#include "dataserver/operations/FilterNameDialog.h"
#include "platform/base/PathLayer.h"
#include "platform/win/Controls.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

namespace fs = std::filesystem;
using D = CDatabaseFilterDialog;

// Serves for dialog captions and for the text of child controls; anything beyond 127 characters is
// cut off.
std::string Title(HWND w) {
  char text[128] = {};
  ::GetWindowTextA(w, text, sizeof text);
  return text;
}

// CB_SETCURSEL changes the selection without notifying the parent, so the CBN_SELCHANGE a user's
// click would cause is sent by hand. Without it the dialog would not react to the new choice.
void Choose(HWND dialog, int combo, int index) {
  ::SendDlgItemMessageA(dialog, combo, CB_SETCURSEL, index, 0);
  ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(combo, CBN_SELCHANGE), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, combo)));
}

// EN_CHANGE is sent explicitly, so that the dialog looks at the value again and updates its
// buttons.
void Type(HWND dialog, const char* text) {
  ::SetDlgItemTextA(dialog, D::kValueEdit, text);
  ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(D::kValueEdit, EN_CHANGE), 0);
}

void Press(HWND dialog, int button) { ::SendDlgItemMessageA(dialog, button, BM_CLICK, 0, 0); }

bool Enabled(HWND dialog, int id) { return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != 0; }

int Count(HWND dialog, int list) { return static_cast<int>(::SendDlgItemMessageA(dialog, list, LB_GETCOUNT, 0, 0)); }

class FilterDialog : public DatabaseWindowTest {
 protected:
  void SetUp() override {
    DatabaseWindowTest::SetUp();
    // The counter lives across tests, giving DBFILTERS1, DBFILTERS2 and so on, so filters kept by
    // one test do not turn up in the next.
    static int n = 0;
    folder = "C:\\DBFILTERS" + std::to_string(++n) + "\\";
    std::string posix;
    ASSERT_TRUE(yrel::platform::ToPosixPath(folder.c_str(), posix));
    fs::create_directories(posix);
  }
  std::string folder;
};

TEST_F(FilterDialog, ConditionsAreComposedFromTheControlsAndTheButtonsFollowTheValue) {
  struct Seen {
    bool addWithWord, addWithNumber, deleteBeforeSelection, deleteAfter, label;
    std::string second;
  } seen{};
  // This body runs inside DoModal below, so it may refer to the locals of the test.
  Respond([&](HWND dialog) {
    Choose(dialog, D::kFieldList, 5);  // "# Planes ( z )"
    seen.label = Title(::GetDlgItem(dialog, D::kValueLabel)) == "&Value ( Number )";
    Type(dialog, "many");
    seen.addWithWord = Enabled(dialog, D::kAdd);
    Type(dialog, "12");
    seen.addWithNumber = Enabled(dialog, D::kAdd);
    Choose(dialog, D::kOperatorList, 3);  // ">="
    Press(dialog, D::kAdd);
    // From here the second condition is composed. OR and NOT are pressed before Add because they
    // become part of the condition that is added next.
    Choose(dialog, D::kFieldList, 0);
    Press(dialog, D::kOr);
    Press(dialog, D::kNot);
    Type(dialog, "Cell*");
    Choose(dialog, D::kOperatorList, 0);
    Press(dialog, D::kAdd);
    seen.deleteBeforeSelection = Enabled(dialog, D::kDelete);
    ::SendDlgItemMessageA(dialog, D::kConditionList, LB_SETCURSEL, 1, 0);
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(D::kConditionList, LBN_SELCHANGE), 0);
    // LB_SETCURSEL sends no notification either; it is the LBN_SELCHANGE above that lets the
    // dialog enable Delete.
    seen.deleteAfter = Enabled(dialog, D::kDelete);
    char text[256] = {};
    ::SendDlgItemMessageA(dialog, D::kConditionList, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(text));
    seen.second = text;
    return IDOK;
  });
  D dialog(folder.c_str());
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(seen.label);
  EXPECT_FALSE(seen.addWithWord) << "a number field takes numbers only";
  EXPECT_TRUE(seen.addWithNumber);
  EXPECT_FALSE(seen.deleteBeforeSelection);
  EXPECT_TRUE(seen.deleteAfter);
  EXPECT_EQ(seen.second, "OR NOT Name = Cell*");
  // The conditions are read from the dialog object, which outlives its window.
  const CTextTable& c = dialog.GetConditions();
  ASSERT_EQ(c.GetLineCount(), 2);
  EXPECT_STREQ(c.GetAt(0, kConditionField), "# Planes ( z )");
  EXPECT_STREQ(c.GetAt(0, kConditionOperator), ">=");
  EXPECT_STREQ(c.GetAt(0, kConditionValue), "12");
  EXPECT_STREQ(c.GetAt(1, kConditionConnector), "OR");
  EXPECT_STREQ(c.GetAt(1, kConditionNot), "NOT");
}

TEST_F(FilterDialog, NamedFiltersAreAddedToTheListPickedAndRemoved) {
  // No list can have -1 entries, so a handler that never ran makes the checks fail.
  int listed = -1, afterRemove = -1, picked = -1;
  Respond([&](HWND dialog) {
    // The same handler also answers the name dialog, which opens while Press(kAddToList) below is
    // still running; the title tells the two apart. The name is announced with EN_KILLFOCUS, as if
    // the user had left the field.
    if (Title(dialog) == "Add Filter to List") {
      ::SetDlgItemTextA(dialog, CFilterNameDialog::kNameEdit, "Big stacks");
      ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(CFilterNameDialog::kNameEdit, EN_KILLFOCUS), 0);
      return IDOK;
    }
    Choose(dialog, D::kFieldList, 5);
    Type(dialog, "40");
    Press(dialog, D::kAdd);
    Press(dialog, D::kAddToList);
    listed = Count(dialog, D::kFilterList);
    Press(dialog, D::kDelete);  // nothing selected: nothing happens
    ::SendDlgItemMessageA(dialog, D::kConditionList, LB_SETCURSEL, 0, 0);
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(D::kConditionList, LBN_SELCHANGE), 0);
    // This empties the condition list, so the one condition counted after picking the filter can
    // only come from the stored filter.
    Press(dialog, D::kDelete);
    ::SendDlgItemMessageA(dialog, D::kFilterList, LB_SETCURSEL, 0, 0);
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(D::kFilterList, LBN_SELCHANGE), 0);
    picked = Count(dialog, D::kConditionList);
    Press(dialog, D::kRemoveFromList);
    afterRemove = Count(dialog, D::kFilterList);
    return IDCANCEL;
  });
  D dialog(folder.c_str());
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(listed, 1);
  EXPECT_EQ(picked, 1) << "the stored condition replaces the emptied list";
  EXPECT_EQ(afterRemove, 0);
}

TEST_F(FilterDialog, OkOnTheWindowsFilterButtonFiltersTheDatabaseAndCancelKeepsIt) {
  std::string path = MakeDatabase();
  for (const char* name : {"Cells 1", "Cells 2", "Tissue"}) AddDescribedRow(path, name, {64, 64, 1, 1});
  CDatabaseDocument* doc = OpenWindow(path);
  ASSERT_NE(doc, nullptr);
  struct Case {
    const char* value;
    int button, records;
    bool toggleOn;
  };
  // The cases share one window and build on each other. Cancel keeps all 3 rows, OK with "Cells*"
  // leaves 2, and cancelling "Tissue" keeps those 2, where applying it would have left 1.
  const Case cases[] = {{"Cells*", IDCANCEL, 3, false}, {"Cells*", IDOK, 2, true}, {"Tissue", IDCANCEL, 2, true}};
  for (const Case& c : cases) {
    Respond([&](HWND dialog) {
      Type(dialog, c.value);  // OK with a typed value and no condition adds it first
      return c.button;
    });
    // The command opens the dialog and returns after it has closed, so the results can be checked
    // right away.
    Command(doc, kCmdDatabaseFilter);
    EXPECT_EQ(doc->GetRecordCount(), c.records) << c.value << c.button;
    EXPECT_EQ(doc->GetCommandBar()->IsFilterOn() != 0, c.toggleOn);
  }
}

}  // namespace

namespace {

// Whether any pixel of the column span of the row differs from `background`.
bool Inked(HDC dc, int left, int right, int top, int bottom, COLORREF background) {
  // The right and bottom edges are exclusive. GetPixel answers CLR_INVALID outside the bitmap,
  // which would count as ink, so the span must lie within the picture.
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      if (::GetPixel(dc, x, y) != background) return true;
  return false;
}

}  // namespace

// The condition list draws each condition in five measured columns: the
// selected one in the highlight colours, the others black on white; an
// empty text is a blank, and the first condition's connector is left out.
TEST_F(FilterDialog, TheConditionListIsDrawnInFiveMeasuredColumns) {
  struct Seen {
    int itemHeight = 0, lineHeight = 0;
    int widths[kConditionFields] = {};
    // Each flag starts as the opposite of what is expected, so leaving early without a picture
    // cannot pass.
    bool firstConnectorInked = true, secondConnectorInked = false, emptyNotInked = true, valueInked = false;
    COLORREF selectedBack = 0, plainBack = 0;
    bool selectedTextIsHighlightText = false, plainTextIsBlack = false;
  } seen;
  Respond([&](HWND dialog) {
    Choose(dialog, D::kFieldList, 0);
    Type(dialog, "Cells");
    Press(dialog, D::kAdd);
    Press(dialog, D::kOr);
    Press(dialog, D::kNot);
    Type(dialog, "Beads");
    Press(dialog, D::kAdd);
    Press(dialog, D::kAnd);
    // NOT stays pressed after an Add, so this second press releases it and "Rings" is added
    // without it.
    Press(dialog, D::kNot);
    Type(dialog, "Rings");
    Press(dialog, D::kAdd);
    // Deleting the first leaves "OR" as the connector of the new first one.
    ::SendDlgItemMessageA(dialog, D::kConditionList, LB_SETCURSEL, 0, 0);
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(D::kConditionList, LBN_SELCHANGE), 0);
    // "Beads" moves up to row 0 with its "OR" still stored, and "Rings" becomes row 1.
    Press(dialog, D::kDelete);
    ::SendDlgItemMessageA(dialog, D::kConditionList, LB_SETCURSEL, 1, 0);
    HWND list = ::GetDlgItem(dialog, D::kConditionList);
    seen.itemHeight = static_cast<int>(::SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
    HDC screen = ::GetDC(list);
    HFONT font = reinterpret_cast<HFONT>(::SendMessageA(list, WM_GETFONT, 0, 0));
    // A fresh device context holds the system font, so the list's own font is selected first;
    // otherwise line height and widths would not match what is drawn.
    HGDIOBJ oldFont = font ? ::SelectObject(screen, font) : nullptr;
    TEXTMETRICA metrics{};
    ::GetTextMetricsA(screen, &metrics);
    seen.lineHeight = metrics.tmHeight;
    D::ConditionColumnWidths(screen, seen.widths);
    if (oldFont) ::SelectObject(screen, oldFont);
    ::ReleaseDC(list, screen);

    ::UpdateWindow(list);
    // The pending paint was forced just above, so the picture shows the selection made last.
    HBITMAP picture = yrel::platform::win::CaptureWindow(list);
    if (!picture) return IDOK;
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, picture);
    const int h = seen.itemHeight;
    const int* w = seen.widths;
    // Each column starts where the widths before it end: connector, NOT, field, operator, value.
    const int notLeft = w[0], fieldLeft = w[0] + w[1], opLeft = fieldLeft + w[2], valueLeft = opLeft + w[3];
    const COLORREF white = RGB(255, 255, 255), highlight = ::GetSysColor(COLOR_HIGHLIGHT);
    // Row 0 ("OR" NOT Name = Beads): its connector is not drawn, the value is.
    seen.firstConnectorInked = Inked(dc, 1, w[0] - 1, 1, h - 1, white);
    seen.valueInked = Inked(dc, valueLeft, valueLeft + 30, 0, h, white);
    // This pixel lies in the last column of the field text, which the short "Name" does not reach,
    // so it shows the plain background.
    seen.plainBack = ::GetPixel(dc, opLeft - 1, h / 2);
    // Row 1 (selected, AND Name = Rings): "AND" on the highlight, the empty "NOT" a blank.
    seen.selectedBack = ::GetPixel(dc, notLeft - 1, h + h / 2);
    seen.secondConnectorInked = Inked(dc, 0, w[0], h, 2 * h, highlight);
    // The span is drawn in by a pixel on each side, so that neighbouring columns and the row's
    // edges do not count as ink.
    seen.emptyNotInked = Inked(dc, notLeft + 1, fieldLeft - 1, h + 1, 2 * h - 1, highlight);
    // One pixel of exactly the highlight text colour is enough, and the search ends with the row
    // of pixels that holds it.
    for (int y = h; y < 2 * h && !seen.selectedTextIsHighlightText; ++y)
      for (int x = 0; x < w[0]; ++x)
        if (::GetPixel(dc, x, y) == ::GetSysColor(COLOR_HIGHLIGHTTEXT)) seen.selectedTextIsHighlightText = true;
    for (int y = 0; y < h && !seen.plainTextIsBlack; ++y)
      for (int x = fieldLeft; x < opLeft; ++x)
        if (::GetPixel(dc, x, y) == RGB(0, 0, 0)) seen.plainTextIsBlack = true;
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::DeleteObject(picture);
    return IDOK;
  });
  D dialog(folder.c_str());
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(seen.itemHeight, seen.lineHeight) << "one line of the list's font per condition";
  // The value column has a fixed width, unlike the others, which are measured from their texts.
  EXPECT_EQ(seen.widths[kConditionValue], 1000);
  EXPECT_GT(seen.widths[kConditionConnector], 10);
  EXPECT_GT(seen.widths[kConditionField], seen.widths[kConditionOperator]) << "field names are wider than operators";
  EXPECT_FALSE(seen.firstConnectorInked) << "the first condition's connector is not drawn";
  EXPECT_FALSE(seen.emptyNotInked) << "an empty text is a blank";
  EXPECT_TRUE(seen.valueInked);
  EXPECT_EQ(seen.plainBack, RGB(255, 255, 255));
  EXPECT_TRUE(seen.plainTextIsBlack);
  EXPECT_EQ(seen.selectedBack, ::GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_TRUE(seen.secondConnectorInked);
  EXPECT_TRUE(seen.selectedTextIsHighlightText);
}
