// "Method Selection" over the FCS display server's method database: the
// rows and their texts, the status of each beam path, sorting by header
// clicks, choosing by button, double click and a click beyond the last
// column, deleting, the details, the column widths kept for the next
// dialog, and the document's member run by the automation host.
#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "fcs/methodui/dialogs/MethodSelectionDialog.h"
#include "fcs/methodui/link/FluxpanelModule.h"
#include "fcs/methodui/tests/FluxpanelTestSupport.h"
#include "platform/afx/OleControlSite.h"
#include "platform/com/testing/DispatchInterposer.h"
#include "platform/win/UiService.h"

namespace selection_test {

using namespace fluxpanel::testing;
using yrel::platform::UiAnswer;
using yrel::platform::UiCall;
using yrel::platform::UiKind;

// The counts and orders below rest on the database holding exactly these three methods. By name
// they sort as kCy5, kRhodamine, kCross.
constexpr const char* kCross = "Cross Correlation RhGreen/Cy5";
constexpr const char* kCy5 = "Autocorr Cy5";
constexpr const char* kRhodamine = "Autocorr Rhodamine 6G";

// Stands in for another window of the program and records what the link broadcasts, so a test can
// check both that a choice was announced and that it was announced once.
class Listener final : public CFcsLinkWindow {
 public:
  HWND GetLinkHwnd() const override { return window; }
  // Each event becomes "code:text": 511 with the string "Autocorr Cy5" is kept as "511:Autocorr
  // Cy5". A null parameter or one that is not a string leaves the part after the colon empty.
  void OnThrowEvent(long code, VARIANT* parameter) override {
    told.push_back(std::to_string(code) + ":" +
                   (parameter && parameter->vt == VT_BSTR ? yrel::com::BstrToUtf8(parameter->bstrVal) : ""));
  }
  void OnThrowPropertyEvent(long, const char*, long, VARIANT*) override {}
  HWND window = nullptr;
  std::vector<std::string> told;
};

std::string Caption(HWND window) {
  char text[256] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

// An outside button pressed as the user does.
void Press(HWND dialog, int id) {
  // Goes through mouse messages, not a WM_COMMAND, so the control itself has to turn them into a
  // click. SendMessage returns when the button has handled them, so the results can be checked
  // directly afterwards.
  HWND button = GetDlgItem(dialog, id);
  ASSERT_NE(button, nullptr) << id;
  SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
}

// The boxes a window showed (the server's own boxes are not the dialog's).
std::vector<std::string> Boxes(HWND owner) {
  // Empties the whole record, including the calls of other owners, which are dropped. A test that
  // needs those has to read TakeUiCalls itself.
  std::vector<std::string> texts;
  for (const UiCall& call : yrel::platform::TakeUiCalls())
    if (call.kind == UiKind::Box && call.owner == owner) texts.push_back(call.text);
  return texts;
}

// The list of an open dialog as the user reads and clicks it.
struct ListView {
  HWND list;
  std::string Text(int row, int column) const {
    // Zeroed, so a row or column the list does not have reads as an empty text. Longer texts are
    // cut at 255 characters.
    char buffer[256] = {};
    LVITEMA item{};
    item.iSubItem = column;
    item.pszText = buffer;
    item.cchTextMax = sizeof buffer;
    SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return buffer;
  }
  int Count() const { return static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)); }
  std::vector<std::string> Column(int column) const {
    std::vector<std::string> texts;
    for (int row = 0; row < Count(); ++row) texts.push_back(Text(row, column));
    return texts;
  }
  // Compares with case and gives -1 for an absent name. Sorting and deleting move rows, so tests
  // look the row up again and do not keep the number.
  int Row(const std::string& name) const {
    for (int row = 0; row < Count(); ++row)
      if (Text(row, 0) == name) return row;
    return -1;
  }
  int Selected() const {
    // Starting at -1 searches from row 0 on, and the answer is again -1 when nothing is selected.
    return static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  }
  int Width(int column) const { return static_cast<int>(SendMessageA(list, LVM_GETCOLUMNWIDTH, column, 0)); }
  // Adds up the widths of the columns to the left and clicks 4 pixels into the wanted one: with
  // widths 100 and 80, column 2 is hit at x = 184. This holds while the list is not scrolled
  // sideways.
  void ClickHeader(int column) const {
    int x = 4;
    for (int c = 0; c < column; ++c) x += Width(c);
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 4));
    SendMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(x, 4));
  }
  // A click into a row: at its left, or beyond its last column.
  void ClickRow(int row, bool beyond, UINT message = WM_LBUTTONDOWN) const {
    // LVM_GETITEMRECT reads the wanted part from the left field on entry; the zero there is
    // LVIR_BOUNDS, the whole row.
    RECT band{};
    ASSERT_TRUE(SendMessageA(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&band)));
    const int x = beyond ? band.right + 5 : 10;
    SendMessageA(list, message, MK_LBUTTON, MAKELPARAM(x, band.top + 3));
    SendMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(x, band.top + 3));
  }
};

class MethodSelectionDialogTest : public CorvistoFixture {
 protected:
  void SetUp() override {
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(OUTSIDE_CONTROLS_PATH), S_OK);
    CorvistoFixture::SetUp();
    // Has to come before the first dialog is created, since its buttons are controls from the
    // library registered above and need a container.
    AfxEnableControlContainer();
    MakeLink();
    link->corvisto.SetWriteToMethodAllowed(static_cast<SHORT>(-1));
    // A small window that is never shown, there to give the listener a real handle for the link.
    listener.window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    link->RegisterWindow(&listener);
    yrel::platform::TakeUiCalls();
  }
  void TearDown() override {
    // Goes first because a responder set by a test captures that test's locals by reference, and
    // these are gone by now. The dialog is then destroyed while its link still exists, and the
    // listener leaves the link before its window goes.
    yrel::platform::ClearUiScript();
    dialog.reset();
    link->UnregisterWindow(&listener);
    DestroyWindow(listener.window);
    DropLink();
    CorvistoFixture::TearDown();
  }
  ListView Open() {
    // The new dialog is constructed before the assignment destroys the old one. A test that needs
    // the old one's closing to take effect first has to reset it itself. A ListView from an
    // earlier Open() is dead after this.
    dialog = std::make_unique<CMethodSelectionDlg>();
    dialog->AttachLink(link.get());
    EXPECT_TRUE(dialog->CreateModeless());
    ShowWindow(dialog->m_hWnd, SW_SHOW);
    Drain();
    return ListView{GetDlgItem(dialog->m_hWnd, CMethodSelectionDlg::kList)};
  }
  // The proxy returned stands for whichever method the database is on, not for the name. Use it in
  // the same expression: a later Method, BeamPathOf or AddMethod call moves the database, and a
  // kept reference would then write to another method.
  CKqvProxy<IFcsMeasureParameters>& Method(const char* name) {
    EXPECT_TRUE(link->methodDatabase.driver.MethodMoveSilent(name)) << name;
    return link->methodDatabase.methodParameters.driver;
  }
  std::string BeamPathOf(const char* name) {
    EXPECT_TRUE(link->methodDatabase.driver.MethodMoveSilent(name)) << name;
    return link->methodDatabase.driver.MethodBeamPathName().str();
  }
  // Marks a stored beam path adjusted (dated, every used channel's pinhole
  // at a found position) or not.
  void Adjust(const std::string& beamPath, bool adjusted) {
    ASSERT_TRUE(link->methodDatabase.driver.BeamPathMoveSilent(beamPath.c_str())) << beamPath;
    CKqvProxy<IFcsBeamPath>& path = link->methodDatabase.beamPath.driver;
    // Just the date differs between the two states. The pinhole positions are written in both, so
    // an unadjusted path here is one with date 0 and complete positions.
    path.put_PinholeAdjustment(adjusted ? 40000.5 : 0.0);
    for (LONG channel = 0; channel < path.get_DetectorCount(); ++channel) {
      path.put_DetectorPinholePositionX(channel, 100.0);
      path.put_DetectorPinholePositionY(channel, 110.0);
      path.put_DetectorPinholePositionZ(channel, 60.0);
    }
  }
  // A stored method of its own to delete.
  void AddMethod(const char* name) {
    // MethodAdd leaves the database on the new method, so the name put next goes to it; the move
    // afterwards proves that it can be found under that name.
    ASSERT_TRUE(link->methodDatabase.driver.MethodAdd());
    link->methodDatabase.methodParameters.driver.put_MethodName(name);
    ASSERT_TRUE(link->methodDatabase.driver.MethodMoveSilent(name));
  }

  Listener listener;
  std::unique_ptr<CMethodSelectionDlg> dialog;
};

TEST_F(MethodSelectionDialogTest, EveryMethodIsListedWithItsTextsAndTheStatusOfItsBeamPath) {
  Method(kCy5).put_MethodStatus("   tested");
  Adjust(BeamPathOf(kCy5), false);
  // The two methods need different beam paths, or this call would undo the one before. The stored
  // text "never adjusted" is there to be overruled: the adjusted path has to show "ok".
  Adjust(BeamPathOf(kCross), true);
  Method(kCross).put_MethodStatus("never adjusted");
  const ListView list = Open();
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(dialog->MethodCount(), 3);
  // Texts as the database holds them (the time as the user reads it); the
  // stored status without its leading blanks, "ok" for an adjusted path.
  for (const char* name : {kCross, kCy5, kRhodamine}) {
    // The dialog lists by name while the database keeps its own order, so rows are matched by name
    // and not by index.
    const int row = list.Row(name);
    ASSERT_GE(row, 0) << name;
    CKqvProxy<IFcsMethodDatabase>& db = link->methodDatabase.driver;
    ASSERT_TRUE(db.MethodMoveSilent(name));
    EXPECT_EQ(list.Text(row, 1), db.MethodCategory().str()) << name;
    EXPECT_EQ(list.Text(row, 2), db.MethodBeamPathName().str()) << name;
    EXPECT_EQ(list.Text(row, 3), CHostedDialog::DateText(db.MethodDateTime()).str()) << name;
    EXPECT_EQ(list.Text(row, 4), db.MethodUser().str()) << name;
  }
  EXPECT_EQ(list.Text(list.Row(kCross), 5), "ok");
  EXPECT_EQ(list.Text(list.Row(kCy5), 5), "tested");
  EXPECT_EQ(std::string(Caption(dialog->m_hWnd)), "Method Selection");
  EXPECT_EQ(list.Selected(), -1) << "no current method";
  const char* titles[] = {"Method", "Category", "Beam Path", "Modified", "User", "Status"};
  for (int column = 0; column < 6; ++column) {
    char text[32] = {};
    LVCOLUMNA c{};
    c.mask = LVCF_TEXT | LVCF_WIDTH;
    c.pszText = text;
    c.cchTextMax = sizeof text;
    ASSERT_TRUE(SendMessageA(list.list, LVM_GETCOLUMNA, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&c)));
    EXPECT_STREQ(text, titles[column]);
    // Compared with ColumnWidth and not with fixed numbers, because widths set in an earlier
    // dialog of the same process carry over.
    EXPECT_EQ(c.cx, CMethodSelectionDlg::ColumnWidth(column)) << column;
  }
}

TEST_F(MethodSelectionDialogTest, MethodsOfOneBeamPathShowTheStatusOfTheFirst) {
  // The database lists a second method on the first one's beam path (its
  // name in other letters) with a stored status of its own.
  ASSERT_TRUE(link->methodDatabase.driver.MethodMoveIndex(0L));
  const std::string first = link->methodDatabase.driver.MethodName().str();
  std::string path = link->methodDatabase.driver.MethodBeamPathName().str();
  Adjust(path, false);
  Method(first.c_str()).put_MethodStatus("first's");
  std::string upper = path;
  // toupper is undefined for negative values other than EOF, so the characters are taken as
  // unsigned.
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  IDispatch* real = link->corvisto.MethodDatabase();
  ASSERT_NE(real, nullptr);
  auto* database = yrel::com::testing::DispatchInterposer::Create(real);
  real->Release();
  // A status that must not appear: if the dialog used the second method's own text, the check on
  // statuses[1] would find "second's".
  VARIANT upperPath = Text(upper.c_str()), other = Text("second's");
  database->AnswerAt(10, upperPath, 2);  // MethodBeamPathName of the second
  database->AnswerAt(7, other, 2);       // MethodStatus of the second
  VariantClear(&upperPath), VariantClear(&other);
  auto* root = yrel::com::testing::DispatchInterposer::Create(corvisto.p);
  root->AnswerAt(8, Object(database));  // MethodDatabase
  // The test gives up its own reference but goes on using the pointer. The object lives on through
  // the answer planted in root, which the link holds.
  database->Release();
  link->corvisto.AttachDispatch(root);
  Open();
  // These arrays are parallel and keep the database's order, whatever the list shows: index 1 is
  // the second stored method.
  const CMethodSelectionDlg::Methods& methods = dialog->GetMethods();
  ASSERT_EQ(methods.statuses.size(), 3u);
  EXPECT_EQ(methods.beamPaths[1].str(), upper);
  EXPECT_EQ(methods.statuses[0].str(), "first's");
  EXPECT_EQ(methods.statuses[1].str(), "first's") << "the second takes the first's";
  // Three methods on two distinct paths give two lookups: one for the path shared by the first
  // two, one for the third.
  EXPECT_EQ(database->CountCalls(24), 2) << "the shared path is not looked up again";  // BeamPathMoveSilent
}

TEST_F(MethodSelectionDialogTest, HeaderClicksSortTextsFromAToZAndTimesNewestFirst) {
  Method(kCross).put_MethodDateTime(40000.0);
  Method(kCy5).put_MethodDateTime(42000.0);
  Method(kRhodamine).put_MethodDateTime(41000.0);
  // The capital tells the two orders apart. Without regard to case it is a, b, C, so kRhodamine,
  // kCross, kCy5; by character code "C" would come before "a" and put kCy5 first.
  Method(kCross).put_MethodCategory("b");
  Method(kCy5).put_MethodCategory("C");
  Method(kRhodamine).put_MethodCategory("a");
  const ListView list = Open();
  EXPECT_EQ(list.Column(0), (std::vector<std::string>{kCy5, kRhodamine, kCross})) << "opened by name";
  // The clicks build on one another. A column clicked anew starts in its own direction, newest
  // first for times and A to Z for texts, and a second click on it turns the order round.
  const struct {
    int column;
    std::vector<std::string> order;
  } clicks[] = {
      {3, {kCy5, kRhodamine, kCross}},  // newest first
      {3, {kCross, kRhodamine, kCy5}},  // the same header: the other way
      {1, {kRhodamine, kCross, kCy5}},  // another: A to Z, without regard to case
      {1, {kCy5, kCross, kRhodamine}},
      {0, {kCy5, kRhodamine, kCross}},
      {0, {kCross, kRhodamine, kCy5}},
  };
  for (const auto& c : clicks) {
    list.ClickHeader(c.column);
    EXPECT_EQ(list.Column(0), c.order) << c.column;
    EXPECT_EQ(dialog->List().SortColumn(), c.column);
  }
}

TEST_F(MethodSelectionDialogTest, SortingScrollsTheCurrentMethodIntoView) {
  // Set before opening, because the dialog picks its current row from this name when it opens.
  link->parameters.driver.put_MethodName(kCross);
  const ListView list = Open();
  // Two rows a page: the header and two rows high.
  RECT outer{}, client{};
  GetWindowRect(list.list, &outer);
  GetClientRect(list.list, &client);
  // The window's size includes its border while the rows fill the client area, so the border is
  // measured and added: 18 for the header and 2 * 16 for the rows make a client height of 50.
  const int frame = (outer.bottom - outer.top) - client.bottom;
  SetWindowPos(list.list, nullptr, 0, 0, 300, 18 + 2 * 16 + frame, SWP_NOMOVE | SWP_NOZORDER);
  const struct {
    // Opened by name, kCross is last. The first click on the name header reverses the order and
    // puts it in row 0; the second brings it back to row 2, so rows 1 and 2 show and the top is 1.
    // The order by beam path is not fixed here, so -1 skips the exact checks and leaves the one
    // for being in view.
    int column, row, top;  // the current method's row after the click, and the first shown
  } clicks[] = {{0, 0, 0}, {0, 2, 1}, {2, -1, -1}};
  for (const auto& c : clicks) {
    list.ClickHeader(c.column);
    const int row = list.Row(kCross);
    if (c.row >= 0) {
      EXPECT_EQ(row, c.row) << c.column;
    }
    const int top = static_cast<int>(SendMessageA(list.list, LVM_GETTOPINDEX, 0, 0));
    EXPECT_TRUE(row >= top && row < top + 2) << c.column << ": row " << row << ", top " << top;
    if (c.top >= 0) {
      EXPECT_EQ(top, c.top) << c.column;
    }
  }
}

TEST_F(MethodSelectionDialogTest, TheCurrentMethodIsChosenAndSelectMakesAMethodTheOneToMeasure) {
  // Opened on the current method, found without regard to case.
  link->parameters.driver.put_MethodName("autocorr cy5");
  ListView list = Open();
  EXPECT_EQ(list.Selected(), list.Row(kCy5));
  EXPECT_EQ(Caption(dialog->m_hWnd), "Method Selection - autocorr cy5");
  // A row that takes the focus without the selection is selected too.
  const int cross = list.Row(kCross);
  LVITEMA focus{};
  // The mask holds just the focus bit, so the message itself selects nothing; a selection seen
  // afterwards is the list's own doing.
  focus.state = focus.stateMask = LVIS_FOCUSED;
  SendMessageA(list.list, LVM_SETITEMSTATE, static_cast<WPARAM>(cross), reinterpret_cast<LPARAM>(&focus));
  EXPECT_EQ(list.Selected(), cross);
  // CurrentMethod is an index into the names in database order, not a row number, so the expected
  // value is searched in GetMethods().
  EXPECT_EQ(dialog->List().CurrentMethod(), static_cast<int>(std::find(dialog->GetMethods().names.begin(),
                                                                       dialog->GetMethods().names.end(), kCross) -
                                                             dialog->GetMethods().names.begin()));
  list.ClickRow(list.Row(kCy5), false);
  Press(dialog->m_hWnd, 1212);
  EXPECT_EQ(link->parameters.driver.get_MethodName().str(), kCy5);
  // Comparing the whole vector also catches a choice that is announced twice.
  EXPECT_EQ(listener.told, std::vector<std::string>{std::string("511:") + kCy5});
  EXPECT_FALSE(IsWindowVisible(dialog->m_hWnd)) << "ended";

  // Each way picks a method other than the one chosen before it (kCy5, then kCross, kRhodamine,
  // kCross), so a way that does nothing leaves the old name and fails.
  const struct {
    const char* how;
    const char* method;
  } ways[] = {{"button", kCross}, {"double click", kRhodamine}, {"beyond the last column", kCross}};
  for (const auto& way : ways) {
    list = Open();
    // Cleared after opening, so that the one entry expected below comes from the choice.
    listener.told.clear();
    const int row = list.Row(way.method);
    const std::string how = way.how;
    if (how == "double click") {
      list.ClickRow(row, false, WM_LBUTTONDBLCLK);
      Drain();  // the posted choice
    } else {
      list.ClickRow(row, how != "button");
      EXPECT_EQ(list.Selected(), row) << how;
      EXPECT_EQ(GetFocus(), list.list) << how;
      Press(dialog->m_hWnd, 1212);
    }
    EXPECT_EQ(link->parameters.driver.get_MethodName().str(), way.method) << how;
    EXPECT_EQ(listener.told, std::vector<std::string>{std::string("511:") + way.method}) << how;
    EXPECT_FALSE(IsWindowVisible(dialog->m_hWnd)) << how;
    EXPECT_TRUE(Boxes(dialog->m_hWnd).empty()) << how;
  }
}

TEST_F(MethodSelectionDialogTest, NoCurrentMethodOrOneDeletedMeanwhileIsToldAndTheDialogStays) {
  // Added before the dialog opens, so that it has a row which can be chosen and then lose its
  // method.
  AddMethod("Gone soon");
  ListView list = Open();
  for (int id : {1212, 1002}) {
    Press(dialog->m_hWnd, id);
    EXPECT_EQ(Boxes(dialog->m_hWnd), std::vector<std::string>{"There is no method selected."}) << id;
  }
  list.ClickRow(list.Row("Gone soon"), false);
  // Another window deletes it.
  ASSERT_TRUE(link->methodDatabase.driver.MethodMoveSilent("Gone soon"));
  // Goes straight to the database behind the dialog's back. The row stays in the list, so both
  // buttons have to ask the database again instead of relying on what was loaded.
  ASSERT_TRUE(link->methodDatabase.driver.MethodDelete());
  for (int id : {1212, 1002}) {
    Press(dialog->m_hWnd, id);
    EXPECT_EQ(Boxes(dialog->m_hWnd), std::vector<std::string>{"The specified method could not be found in the database!"}) << id;
  }
  EXPECT_TRUE(IsWindowVisible(dialog->m_hWnd));
  EXPECT_TRUE(listener.told.empty());
  EXPECT_EQ(link->parameters.driver.get_MethodName().str(), "");
}

TEST_F(MethodSelectionDialogTest, DeletingAsksThenRemovesTheMethodItsRowAndTheCurrentName) {
  AddMethod("Scratch");
  link->parameters.driver.put_MethodName("Scratch");
  // Taken after Scratch was added, so it includes it: a successful delete has to leave before - 1.
  const LONG before = link->methodDatabase.driver.GetMethodCount();
  ListView list = Open();
  ASSERT_EQ(list.Selected(), list.Row("Scratch"));
  // One answer for the one question expected. Since the box text is the same in both rounds, the
  // counts and not the boxes tell No from Yes.
  yrel::platform::SetUiScript({UiAnswer{IDNO, "", 0, 0}});
  Press(dialog->m_hWnd, 1002);
  EXPECT_EQ(Boxes(dialog->m_hWnd), std::vector<std::string>{"Delete method ?\n\nScratch"});
  EXPECT_EQ(link->methodDatabase.driver.GetMethodCount(), before) << "No keeps it";
  EXPECT_EQ(list.Count(), before);
  yrel::platform::SetUiScript({UiAnswer{IDYES, "", 0, 0}});
  Press(dialog->m_hWnd, 1002);
  EXPECT_EQ(Boxes(dialog->m_hWnd), std::vector<std::string>{"Delete method ?\n\nScratch"});
  EXPECT_EQ(link->methodDatabase.driver.GetMethodCount(), before - 1);
  EXPECT_FALSE(link->methodDatabase.driver.MethodMoveSilent("Scratch"));
  EXPECT_EQ(list.Count(), before - 1);
  EXPECT_EQ(list.Row("Scratch"), -1);
  // No neighbouring row is selected in place of the deleted one, so pressing select at the end
  // finds nothing to choose.
  EXPECT_EQ(list.Selected(), -1);
  EXPECT_EQ(dialog->List().CurrentMethod(), -1);
  EXPECT_EQ(link->parameters.driver.get_MethodName().str(), "") << "it was the current one";
  EXPECT_EQ(Caption(dialog->m_hWnd), "Method Selection");
  // The others stay, and sorting still reads every remaining row.
  list.ClickHeader(0);
  // The dialog opened sorted by name, so one click on that header already gives the reverse order,
  // now with three rows.
  EXPECT_EQ(list.Column(0), (std::vector<std::string>{kCross, kRhodamine, kCy5}));
  Press(dialog->m_hWnd, 1212);
  EXPECT_EQ(Boxes(dialog->m_hWnd), std::vector<std::string>{"There is no method selected."});
}

TEST_F(MethodSelectionDialogTest, ADeleteTheDatabaseFailsIsReportedAndTheMethodStaysListed) {
  AddMethod("Scratch");
  link->parameters.driver.put_MethodName("Scratch");
  const LONG before = link->methodDatabase.driver.GetMethodCount();
  IDispatch* real = link->corvisto.MethodDatabase();
  ASSERT_NE(real, nullptr);
  auto* database = yrel::com::testing::DispatchInterposer::Create(real);
  real->Release();
  // The delete raises an error in place of returning a refusal. The other calls still reach the
  // real database, so the list fills as usual.
  database->ThrowAt(12, "The method database is locked");  // MethodDelete
  auto* root = yrel::com::testing::DispatchInterposer::Create(corvisto.p);
  root->AnswerAt(8, Object(database));  // MethodDatabase
  link->corvisto.AttachDispatch(root);
  ListView list = Open();
  ASSERT_EQ(list.Selected(), list.Row("Scratch"));
  yrel::platform::TakeUiCalls();
  yrel::platform::SetUiScript({UiAnswer{IDYES, "", 0, 0}});
  Press(dialog->m_hWnd, 1002);
  // Boxes() would keep just those owned by the dialog. Here the boxes of every owner are
  // collected, so the error report is found whichever window it belongs to.
  std::vector<std::string> boxes;
  for (const UiCall& call : yrel::platform::TakeUiCalls())
    if (call.kind == UiKind::Box) boxes.push_back(call.text);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], "Delete method ?\n\nScratch");
  // Searches within the text, since the report may say more than the server's own words.
  EXPECT_NE(boxes[1].find("The method database is locked"), std::string::npos) << boxes[1];
  EXPECT_EQ(database->CountCalls(12), 1);
  EXPECT_EQ(list.Count(), before) << "the row stays";
  EXPECT_EQ(list.Selected(), list.Row("Scratch"));
  EXPECT_EQ(link->parameters.driver.get_MethodName().str(), "Scratch") << "still the current one";
  database->Clear();
  // AttachDispatch takes over a reference that the link gives back later. The fixture keeps its
  // own in corvisto, so the link needs one more.
  corvisto.p->AddRef();
  link->corvisto.AttachDispatch(corvisto.p);  // lets go of the interposer
  database->Release();
  EXPECT_TRUE(link->methodDatabase.driver.MethodMoveSilent("Scratch"));
  EXPECT_EQ(link->methodDatabase.driver.GetMethodCount(), before);
}

TEST_F(MethodSelectionDialogTest, InfoShowsTheDetailsOfTheChosenMethod) {
  ListView list = Open();
  list.ClickRow(list.Row(kCross), false);
  std::string caption, shown;
  // Runs while the dialog is open. The caption and text have to be copied here, because the window
  // is gone once the answer IDOK has ended it and Press returns.
  yrel::platform::SetUiResponder([&](const UiCall& call) {
    UiAnswer answer;
    answer.result = IDOK;
    if (call.kind != UiKind::Dialog) return answer;
    caption = Caption(call.window);
    char text[8192] = {};
    GetDlgItemTextA(call.window, 1254, text, sizeof text);
    shown = text;
    return answer;
  });
  Press(dialog->m_hWnd, 1213);
  EXPECT_EQ(caption, std::string("Method Details - ") + kCross);
  EXPECT_NE(shown.find(kCross), std::string::npos) << shown;
  // BeamPathOf moves the database, which is harmless at this point since the details have already
  // been read.
  EXPECT_NE(shown.find(BeamPathOf(kCross)), std::string::npos) << shown;
}

TEST_F(MethodSelectionDialogTest, ColumnWidthsTheUserSetAreUsedByTheNextDialog) {
  ListView list = Open();
  SendMessageA(list.list, LVM_SETCOLUMNWIDTH, 1, MAKELPARAM(95, 0));
  // A width of 0 hides the column. If it were kept, the user could not easily get the column back,
  // so the next dialog has to open it wider than this.
  SendMessageA(list.list, LVM_SETCOLUMNWIDTH, 4, MAKELPARAM(0, 0));  // hidden: not kept
  const int user = list.Width(4);
  // Closing the dialog is what hands its widths on, so it has to go before ColumnWidth is read and
  // before the next one is constructed.
  dialog.reset();
  EXPECT_EQ(CMethodSelectionDlg::ColumnWidth(1), 95);
  list = Open();
  EXPECT_EQ(list.Width(1), 95);
  EXPECT_GT(list.Width(4), user);
  // The widths outlive the fixture within the process. This one is handed on when TearDown closes
  // the dialog, so later tests do not start with 95.
  SendMessageA(list.list, LVM_SETCOLUMNWIDTH, 1, MAKELPARAM(90, 0));
}

// The automation host's road: "Fluxpanel.Document" created by ProgID and
// driven by DISPID, MethodAdministration (1) beside Measure (2).
class MethodAdministrationTest : public CorvistoFixture {
 protected:
  // Two roads lead to one server: the document under test is created through COM, and the link
  // beside it lets the test set and read the server's state without going through the document.
  void SetUp() override {
    CorvistoFixture::SetUp();
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(OUTSIDE_CONTROLS_PATH), S_OK);
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(FLUXPANEL_SERVER_PATH), S_OK);
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(u"Fluxpanel.Document", &clsid), S_OK);
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                               reinterpret_cast<void**>(&document)),
              S_OK);
    MakeLink();  // the test's own view of the same server
  }
  void TearDown() override {
    yrel::platform::ClearUiScript();
    // The document goes before the link and the server, so that whatever it still has open can let
    // go of them while they exist.
    document.Release();
    DropLink();
    CorvistoFixture::TearDown();
  }
  // Calls a member and returns its short, -1 for yes and 0 for no. DISPPARAMS takes arguments in
  // reverse order, which matters to a caller passing more than one.
  SHORT Flag(DISPID id, std::vector<VARIANT> args = {}) {
    DISPPARAMS params{args.empty() ? nullptr : args.data(), nullptr, static_cast<UINT>(args.size()), 0};
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(document->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr), S_OK) << id;
    EXPECT_EQ(result.vt, VT_I2) << id;
    return result.iVal;
  }
  CComPtr<IDispatch> document;
};

TEST_F(MethodAdministrationTest, TheSelectionOpensOnTheCurrentMethodAndRefusesToDeleteTheMeasuredOne) {
  // The document does not know the server until member 12 hands it over, so the selection is
  // refused and no dialog is expected.
  EXPECT_EQ(Flag(1), 0) << "not connected";
  ASSERT_EQ(Flag(12, {Object(&kqv)}), -1);  // SetKqvObject
  link->parameters.driver.put_MethodName(kCy5);
  std::vector<std::string> captions, boxes;
  std::vector<std::string> steps;
  // Set just while the steps run. A box opened by one of the presses calls the responder again
  // from inside that press, and this handle is how the inner call recognises a box of the
  // selection.
  HWND selection = nullptr;  // what the user does in the selection, in order
  yrel::platform::SetUiResponder([&](const UiCall& call) {
    UiAnswer answer;
    answer.result = IDOK;
    if (call.kind == UiKind::Box && selection && call.owner == selection) boxes.push_back(call.text);
    // rfind from position 0 tests for a prefix, since the caption may go on with " - " and a
    // method name. Other dialogs and boxes are answered with IDOK and left alone.
    if (call.kind != UiKind::Dialog || Caption(call.window).rfind("Method Selection", 0) != 0) return answer;
    selection = call.window;
    captions.push_back(Caption(call.window));
    const ListView list{GetDlgItem(call.window, CMethodSelectionDlg::kList)};
    // "delete" and "select" press the buttons; anything else is taken as a method name whose row
    // is clicked.
    for (const std::string& step : steps) {
      if (step == "delete") Press(call.window, 1002);
      else if (step == "select") Press(call.window, 1212);
      else list.ClickRow(list.Row(step), false);
    }
    selection = nullptr;
    answer.result = IDCANCEL;  // "Close", unless already ended
    return answer;
  });
  // Closed at once: the current method stays.
  EXPECT_EQ(Flag(1), -1);
  EXPECT_EQ(link->parameters.driver.get_MethodName().str(), kCy5);
  // While it is measured there, the measurement dialog's method cannot go.
  ASSERT_EQ(Flag(2), -1);  // Measure
  yrel::platform::TakeUiCalls();
  // The dialog opens with kCy5 chosen, so "delete" aims at the measured method and is refused. The
  // selection then still works: another row is clicked and taken.
  steps = {"delete", kRhodamine, "select"};
  EXPECT_EQ(Flag(1), -1);
  EXPECT_EQ(captions, (std::vector<std::string>{std::string("Method Selection - ") + kCy5,
                                                std::string("Method Selection - ") + kCy5}));
  // Exactly one box: the refusal comes in place of the question "Delete method ?", not after it.
  EXPECT_EQ(boxes, std::vector<std::string>{"This method is used in Measurement Dialog and can therefore not be deleted."});
  EXPECT_TRUE(link->methodDatabase.driver.MethodMoveSilent(kCy5)) << "still stored";
  EXPECT_EQ(link->parameters.driver.get_MethodName().str(), kRhodamine) << "the choice taken";
}

}  // namespace selection_test
