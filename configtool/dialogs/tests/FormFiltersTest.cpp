// The filter chooser shown as a window, the way the tool shows it on a
// desktop: the user's double click in its tree closes it with the filter
// under the pointer, and the wheel position takes that filter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "configtool/dialogs/FilterSelection.h"
#include "configtool/dialogs/UserChangeFilter.h"
#include "configtool/forms/FormWindow.h"
#include "configtool/forms/ModalDialog.h"
#include "configtool/tools/SystemDatabase.h"
#include "configtool/tools/Tools.h"
#include "platform/dao/Dao.h"
#include "platform/dao/testing/DaoFixture.h"
#include "platform/win/Controls.h"
#include "platform/win/UiService.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WinUser.h"

namespace {

using namespace yrel::setarn;

// The height of one row of a tree window, in pixels.
constexpr int kTreeRowHeight = 16;

// Each test gets its own database file, hooked into state that the whole process shares: the
// system database pointer, the current filter selection, the modal presenter and the UI script.
// TearDown must undo all of it, or the next test would start with leftovers.
class FilterChooserWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = yrel::dao::testing::NewTestDatabasePath("filters");
    // The script creates no [Favourite Filters] table, so Favourites() has something to read only
    // after the chooser has run. EF1 starts with a real filter at position 1 and 'None' at
    // position 2.
    yrel::dao::testing::BuildDatabase(
        path_,
        "CREATE TABLE [Potential Filters] ([ID Potential] TEXT(50), [Kvist Code No] TEXT(50), [Lower Wavelength] "
        "DOUBLE, [Upper Wavelength] DOUBLE, [Center Wavelength] DOUBLE, [Average Transmission] DOUBLE, [Opaque for] "
        "TEXT(50), [Producer] TEXT(50), [Type] TEXT(50), [Spectral Type] TEXT(50), [Summary] TEXT(255), "
        "[Customer Added] YESNO);"
        "INSERT INTO [Potential Filters] VALUES ('BP 505-530', '101', 505, 530, 517, 0.9, ' ', 'Kvist', 'BP', 'BP', ' ', 0);"
        "INSERT INTO [Potential Filters] VALUES ('LP 560', '102', 560, 1000, 0, 0.9, ' ', 'Kvist', 'LP', 'LP', ' ', 0);"
        "INSERT INTO [Potential Filters] VALUES ('KP 700', '103', 200, 700, 0, 0.9, ' ', 'Kvist', 'KP', 'KP', ' ', 0);"
        "INSERT INTO [Potential Filters] VALUES ('NFT 545', '104', 0, 0, 545, 0.9, ' ', 'Kvist', 'NFT', 'NFT', ' ', 0);"
        "INSERT INTO [Potential Filters] VALUES ('None', '0', 0, 0, 0, 1, ' ', 'Kvist', '', '', ' ', 0);"
        "CREATE TABLE [Available FilterPlacement] ([ID Available] TEXT(50), [Position] LONG, [ID Potential] TEXT(50), "
        "[Not Include] YESNO, [Output Position] LONG);"
        "INSERT INTO [Available FilterPlacement] VALUES ('EF1', 1, 'BP 505-530', 0, 1);"
        "INSERT INTO [Available FilterPlacement] VALUES ('EF1', 2, 'None', 0, 2);");
    database_.Open(path_.c_str());
    SetSystemDatabase(&database_);
    CurrentFilterSelection() = {};
  }
  void TearDown() override {
    // The presenter is a lambda that refers to locals of the test body, so it must not stay
    // installed after the test returns.
    forms::ModalDialog::SetPresenter(nullptr);
    SetSystemDatabase(nullptr);
    yrel::platform::ClearUiScript();
    CurrentFilterSelection() = {};
  }
  // A missing row reads "none" in lower case, which cannot be confused with the stored filter
  // 'None'.
  std::string Placement(long position) {
    CDaoRecordset records(&database_);
    records.Open(dbOpenSnapshot, "SELECT * FROM [Available FilterPlacement] WHERE [ID Available] = ? AND [Position] = ?",
                 {COleVariant("EF1"), COleVariant(position)});
    return records.IsEOF() ? "none" : Tools::NullToEmpty(records.GetFieldValue("ID Potential"));
  }
  std::vector<std::string> Favourites() {
    std::vector<std::string> rows;
    CDaoRecordset records(&database_);
    records.Open(dbOpenSnapshot, "SELECT * FROM [Favourite Filters]");
    for (; !records.IsEOF(); records.MoveNext())
      rows.push_back(Tools::NullToEmpty(records.GetFieldValue("ID Potential")) + "/" +
                     Tools::NullToEmpty(records.GetFieldValue("Type")));
    return rows;
  }
  // The row of a node among the rows the tree shows (nodes under open groups).
  static int RowOf(const forms::TreeView& tree, int wanted) {
    // Counts from the top: a group takes one row, and its nodes take rows only while it is open.
    // With two closed groups above an open one, that group is row 2 and its first node row 3. A
    // node under a closed group gives -1.
    int row = 0;
    for (int group : tree.Children(forms::TreeView::kRoot)) {
      if (group == wanted) return row;
      ++row;
      if (!tree.At(group).expanded) continue;
      for (int node : tree.Children(group)) {
        if (node == wanted) return row;
        ++row;
      }
    }
    return -1;
  }
  // Groups are skipped; of several nodes with the same text, the one with the lowest index wins.
  static int NodeNamed(const forms::TreeView& tree, const std::string& text) {
    for (int i = 0; i < tree.Count(); ++i)
      if (tree.At(i).parent != forms::TreeView::kRoot && tree.At(i).text == text) return i;
    return -1;
  }

  std::string path_;
  CDaoDatabase database_;
};

TEST_F(FilterChooserWindow, ADoubleClickOnAFilterClosesTheChooserAndPlacesTheFilter) {
  UserChangeFilter control("UserChangeFilter1");
  control.Choose(2, "EF1", 3, {"BP", "LP", "KP"});
  ASSERT_EQ(control.PositionLabel(1).Caption(), "BP 505-530");

  // The chooser's window, pumped as the program pumps it, until it closes.
  bool shown = false, closedByTheTree = false;
  std::vector<std::string> catalogue;
  // Runs while Press below is still under way. An ASSERT in here leaves only the lambda, so the
  // findings go out through variables captured by reference and are checked after Press returns.
  forms::ModalDialog::SetPresenter([&](forms::ModalDialog& dialog) {
    shown = true;
    forms::FormWindow window(dialog, [&dialog] {
      dialog.PressCloseBox();
      return false;
    });
    ShowWindow(window.Window(), SW_SHOW);
    const HWND tree = window.ControlWindow("TreeView1");
    ASSERT_NE(tree, nullptr);
    const forms::TreeView& nodes = control.Chooser().Tree();
    EXPECT_EQ(SendMessageA(tree, TVM_GETCOUNT, 0, 0), nodes.Count()) << "the window shows every node";
    for (int node : nodes.Children(nodes.Children(forms::TreeView::kRoot).back()))
      catalogue.push_back(nodes.At(node).text);
    const int row = RowOf(nodes, NodeNamed(nodes, "LP 560"));
    ASSERT_GE(row, 0) << "the group of the current filter is open";
    // Aims at the middle of the row: row 3 gives y = 3 * 16 + 8 = 56. This holds only while the
    // tree is not scrolled.
    const LPARAM at = MAKELPARAM(60, row * kTreeRowHeight + kTreeRowHeight / 2);
    // A double click as the window system delivers it.
    PostMessageA(tree, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(tree, WM_LBUTTONUP, 0, at);
    PostMessageA(tree, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    PostMessageA(tree, WM_LBUTTONUP, 0, at);
    MSG msg;
    // PeekMessage does not wait, so an emptied queue ends the loop instead of hanging the test.
    // IsOpen is asked first, so pumping stops once the dialog has closed, even with the last
    // button release still queued.
    while (dialog.IsOpen() && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    // Must be read before the fallback below, which closes a dialog the tree left open and would
    // hide that failure.
    closedByTheTree = !dialog.IsOpen();
    if (dialog.IsOpen()) dialog.PressCloseBox();
  });
  control.Position(1).Press();
  ASSERT_TRUE(shown);
  // 'NFT 545' is absent because NFT is not among the types given to Choose, while 'None' is listed
  // although its type is empty.
  EXPECT_EQ(catalogue, (std::vector<std::string>{"BP 505-530", "LP 560", "KP 700", "None"}));
  EXPECT_TRUE(closedByTheTree) << "the double click acts as Close";
  EXPECT_EQ(Placement(1), "LP 560");
  EXPECT_EQ(Placement(2), "None");
  EXPECT_EQ(control.PositionLabel(1).Caption(), "LP 560");
  EXPECT_EQ(Favourites(), std::vector<std::string>{"LP 560/LP"});
}

}  // namespace
