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

namespace {

namespace fs = std::filesystem;
using D = CDatabaseFilterDialog;

std::string Title(HWND w) {
  char text[128] = {};
  ::GetWindowTextA(w, text, sizeof text);
  return text;
}

void Choose(HWND dialog, int combo, int index) {
  ::SendDlgItemMessageA(dialog, combo, CB_SETCURSEL, index, 0);
  ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(combo, CBN_SELCHANGE), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, combo)));
}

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
  Respond([&](HWND dialog) {
    Choose(dialog, D::kFieldList, 5);  // "# Planes ( z )"
    seen.label = Title(::GetDlgItem(dialog, D::kValueLabel)) == "&Value ( Number )";
    Type(dialog, "many");
    seen.addWithWord = Enabled(dialog, D::kAdd);
    Type(dialog, "12");
    seen.addWithNumber = Enabled(dialog, D::kAdd);
    Choose(dialog, D::kOperatorList, 3);  // ">="
    Press(dialog, D::kAdd);
    Choose(dialog, D::kFieldList, 0);
    Press(dialog, D::kOr);
    Press(dialog, D::kNot);
    Type(dialog, "Cell*");
    Choose(dialog, D::kOperatorList, 0);
    Press(dialog, D::kAdd);
    seen.deleteBeforeSelection = Enabled(dialog, D::kDelete);
    ::SendDlgItemMessageA(dialog, D::kConditionList, LB_SETCURSEL, 1, 0);
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(D::kConditionList, LBN_SELCHANGE), 0);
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
  const CTextTable& c = dialog.GetConditions();
  ASSERT_EQ(c.GetLineCount(), 2);
  EXPECT_STREQ(c.GetAt(0, kConditionField), "# Planes ( z )");
  EXPECT_STREQ(c.GetAt(0, kConditionOperator), ">=");
  EXPECT_STREQ(c.GetAt(0, kConditionValue), "12");
  EXPECT_STREQ(c.GetAt(1, kConditionConnector), "OR");
  EXPECT_STREQ(c.GetAt(1, kConditionNot), "NOT");
}

TEST_F(FilterDialog, NamedFiltersAreAddedToTheListPickedAndRemoved) {
  int listed = -1, afterRemove = -1, picked = -1;
  Respond([&](HWND dialog) {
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
  const Case cases[] = {{"Cells*", IDCANCEL, 3, false}, {"Cells*", IDOK, 2, true}, {"Tissue", IDCANCEL, 2, true}};
  for (const Case& c : cases) {
    Respond([&](HWND dialog) {
      Type(dialog, c.value);  // OK with a typed value and no condition adds it first
      return c.button;
    });
    Command(doc, kCmdDatabaseFilter);
    EXPECT_EQ(doc->GetRecordCount(), c.records) << c.value << c.button;
    EXPECT_EQ(doc->GetCommandBar()->IsFilterOn() != 0, c.toggleOn);
  }
}

}  // namespace
