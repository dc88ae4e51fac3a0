/*
 * Drives a live dialog window through its COM interfaces and window messages and checks what comes
 * out: properties, change notices, registry values, saved bytes and pixels. The fixture gives the
 * dialog a ManagerLink as its parent, so what the dialog asks of its manager lands in fields that
 * the tests read or preset. Commands run through the link's distributor: a scripted server
 * registered there is executed by a button, a menu item or a shortcut, and its new value travels
 * back to the display and the menu. The record tests save one dialog and load the bytes into a
 * second one that has a link of its own.
 */
#include "main/dialogs/YrelDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "main/controls/MultiPageFrame.h"
#include "main/dialogs/SettingsStore.h"
#include "main/dialogs/tests/WindowGrab.h"
#include "main/distributor/testing/ScriptedCommandServer.h"
#include "platform/atl/CComBSTR.h"
#include "platform/base/Module.h"
#include "platform/com/Apartment.h"
#include "platform/com/Bstr.h"
#include "platform/com/ClassObjects.h"
#include "platform/com/DispatchCall.h"
#include "platform/com/Storage.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/Utf16.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/win/Controls.h"
#include "platform/win/IconMessages.h"
#include "platform/win/Menus.h"
#include "platform/win/UiService.h"
#include "platform/win/DesktopInput.h"
#include "platform/win/MenuLoop.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/tests/ScreenShows.h"

using yrel::com::BstrFromUtf8;
using yrel::com::BstrToUtf8;

namespace {

using yrel::testing::CountedDistributor;
using yrel::testing::ScriptedCommandServer;

// The configuration manager as a dialog sees it through its parent link.
class ManagerLink : public CHostLink {
 public:
  BOOL GetCommandDistributor(IYrelCommandDistributor** out) override {
    *out = &distributor;
    // The pointer handed out carries a reference that the caller has to release.
    distributor.AddRef();
    return TRUE;
  }
  // Changes a taken name in place, so the dialog has to go on with the string it gets back and not
  // with the one it asked for. With "Stack" taken, "Stack" comes back as "Stack 1". The suffix is
  // fixed, so the result is not looked up again in `taken`.
  BOOL RenameDialog(HWND, CSmallString& name) override {
    if (refuse) return FALSE;
    if (taken.count(name.GetText())) name.AppendFormat(" %d", 1);
    return TRUE;
  }
  void CloseDialog(HWND window) override { closed.push_back(window); }
  // Counts the calls besides storing the window, because a call with null on an empty selection
  // would otherwise leave no trace.
  void SelectControl(HWND window) override {
    selected = window;
    ++selections;
  }
  HWND GetSelectedControl() override { return selected; }
  void SetActiveDialogWindow(HWND window) override { active = window; }
  HWND GetActiveDialogWindow() override { return active; }
  void OnDialogDestroyed(CYrelDialog*, HWND window) override { destroyed.push_back(window); }
  BOOL IsMainDialog(CYrelDialog* dialog) override { return dialog == mainDialog; }
  // There is no return value, so with keepMain set a refusal shows only in what IsMainDialog
  // answers afterwards.
  void SetMainDialog(CYrelDialog* dialog, BOOL flag) override {
    if (!keepMain) mainDialog = flag ? dialog : nullptr;
  }

  CountedDistributor distributor;
  std::set<std::string> taken;
  bool refuse = false, keepMain = false;
  std::vector<HWND> closed, destroyed;
  HWND selected = nullptr, active = nullptr;
  int selections = 0;
  CYrelDialog* mainDialog = nullptr;
};

// Makes one dialog window per test. The link is a member of the fixture and so outlives TearDown,
// which matters because destroying the window still calls OnDialogDestroyed on it.
class Dialog : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(S_OK, CoInitialize(nullptr));
    // The dialog's frame comes from this server, so the registration has to precede
    // CreateDialogWindow; without it the window comes up with no frame.
    if (withControls) ASSERT_EQ(S_OK, yrel::com::testing::RegisterServerLibrary(CONTROLS_SERVER_PATH));
    // Discards what earlier tests recorded, so that a test finds just the calls made since its own
    // dialog was created.
    yrel::platform::TakeUiCalls();
    ASSERT_EQ(S_OK, CYrelDialog::Create(&dialog));
    dialog->SetParentLink(&link);
    ASSERT_NE(nullptr, dialog->CreateDialogWindow(nullptr));
  }
  void TearDown() override {
    // Some tests destroy the window themselves; the check keeps TearDown from destroying it a
    // second time.
    if (dialog->GetWindow()) DestroyWindow(dialog->GetWindow());
    dialog->Release();
    MSG m;
    // Empties the thread's queue without dispatching, so that no message meant for this dialog
    // turns up in the next test's loop.
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
    // Unloads only servers whose objects are gone, so it comes after the dialog's release, and
    // before CoUninitialize while COM is still up.
    CoFreeUnusedLibraries();
    CoUninitialize();
  }
  HWND Window() const { return dialog->GetWindow(); }
  // Searches the distributor's list of served commands, which is where the dialog's own
  // "Dialog.Advanced" command shows up under the current caption. Compare gives 0 for equal
  // strings.
  bool Served(const char* name) {
    for (int i = 0; i < link.distributor.GetServedCount(); ++i) {
      CSmallString served;
      link.distributor.GetServedName(i, served);
      if (served.Compare(name) == 0) return true;
    }
    return false;
  }
  std::string Caption() {
    char text[64] = {};
    GetWindowText(Window(), text, sizeof text);
    return text;
  }

  // SetUp reads this, so a derived fixture has to change it in its constructor; in a test body it
  // would be too late.
  bool withControls = true;
  ManagerLink link;
  CYrelDialog* dialog = nullptr;
};

class DialogWithoutControls : public Dialog {
 protected:
  DialogWithoutControls() { withControls = false; }
  void SetUp() override {
    // An earlier test may have left the server registered, so not registering it again is not
    // enough to make the frame's creation fail.
    yrel::com::testing::UnregisterServerLibrary(CONTROLS_SERVER_PATH);
    Dialog::SetUp();
  }
};

TEST_F(DialogWithoutControls, AFrameThatCannotBeMadeShowsString121AndTheDialogLivesOn) {
  const auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(1u, calls.size());
  EXPECT_EQ("The YREL controls component could not be started.\nReinstall the aplication.", calls[0].text);
  EXPECT_EQ(Window(), calls[0].owner);
  EXPECT_EQ(nullptr, dialog->GetFrame());
  VARIANT_BOOL flag = VARIANT_TRUE;
  // With no frame Locked cannot be read at all, while Advanced still reads as false and fails only
  // when it is switched on.
  EXPECT_EQ(E_UNEXPECTED, dialog->get_Locked(&flag));
  EXPECT_EQ(S_OK, dialog->get_Advanced(&flag));
  EXPECT_EQ(VARIANT_FALSE, flag);
  EXPECT_EQ(E_FAIL, dialog->put_Advanced(VARIANT_TRUE));
  EXPECT_TRUE(IsWindow(Window()));
}

TEST_F(Dialog, TheFrameFillsTheClientAreaAndFollowsItsSize) {
  ASSERT_NE(nullptr, dialog->GetFrame());
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty());
  // Returns the frame's size and the window's client size as two pairs of LONG. The -1 start
  // values make a getter that writes nothing fail the comparison.
  auto extent = [&] {
    LONG w = -1, h = -1;
    dialog->GetFrame()->get_Width(&w);
    dialog->GetFrame()->get_Height(&h);
    RECT c = {};
    GetClientRect(Window(), &c);
    return std::make_pair(std::make_pair(w, h), std::make_pair(c.right, c.bottom));
  };
  auto [frame, client] = extent();
  EXPECT_EQ(client, frame);
  MoveWindow(Window(), 10, 10, 300, 200, TRUE);
  std::tie(frame, client) = extent();
  EXPECT_EQ(client, frame);
  // The dialog's Width is that of the whole window, the 300 given to MoveWindow, and not that of
  // the client area which the frame fills.
  EXPECT_EQ(300, [&] { LONG w; dialog->get_Width(&w); return w; }());
}

TEST_F(Dialog, AsAContainerItForwardsToTheFrameAndAnUntakenPressClearsTheSelection) {
  IYrelControlContainer* container = nullptr;
  ASSERT_EQ(S_OK, dialog->QueryInterface(__uuidof(IYrelControlContainer), reinterpret_cast<void**>(&container)));
  IUnknown* viaContainer = nullptr;
  container->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&viaContainer));
  IUnknown* viaDialog = nullptr;
  dialog->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&viaDialog));
  // COM's identity rule: two interface pointers belong to the same object when asking both for
  // IUnknown gives the same address.
  EXPECT_EQ(viaDialog, viaContainer) << "one object";
  viaContainer->Release();
  viaDialog->Release();
  EXPECT_EQ(E_NOTIMPL, container->Attach(nullptr, nullptr));
  auto* frame = static_cast<CMultiPageFrame*>(dialog->GetFrame());
  EXPECT_EQ(S_OK, container->AddControl(u"YrelControls.Button.1", 4, 5, 60, 20));
  ASSERT_NE(nullptr, ::GetWindow(frame->GetWindow(), GW_CHILD)) << "the frame holds the new control";
  EXPECT_EQ(S_OK, container->SetPropertyObject(static_cast<IYrelDialog*>(dialog)));
  // Addresses are compared, so the IDispatch pointer is formed through IYrelDialog, the same
  // interface that was handed in.
  EXPECT_EQ(static_cast<IDispatch*>(static_cast<IYrelDialog*>(dialog)), frame->GetPropertyObject());
  container->SetPropertyObject(nullptr);
  struct Case {
    bool locked;
    HWND selectedBefore;
    UINT message;
    int selectionsAfter;  // SelectControl(null) asked of the manager
  };
  const HWND other = Window();
  // Only the first row meets all three conditions: unlocked, nothing selected yet, and a button
  // press. Each of the other rows breaks exactly one of them, by the lock, by an existing
  // selection or by a mere mouse move, and expects no call.
  for (const Case& c : {Case{false, nullptr, WM_LBUTTONDOWN, 1}, Case{true, nullptr, WM_LBUTTONDOWN, 0},
                        Case{false, other, WM_LBUTTONDOWN, 0}, Case{false, nullptr, WM_MOUSEMOVE, 0}}) {
    dialog->put_Locked(c.locked ? VARIANT_TRUE : VARIANT_FALSE);
    VARIANT_BOOL locked = VARIANT_FALSE;
    EXPECT_EQ(S_OK, container->GetLocked(&locked));
    EXPECT_EQ(c.locked, locked != VARIANT_FALSE);
    link.selected = c.selectedBefore;
    link.selections = 0;
    VARIANT_BOOL goOn = VARIANT_FALSE, consumed = VARIANT_TRUE;
    EXPECT_EQ(S_OK, container->FilterMessage(Window(), c.message, 0, 0, &goOn, &consumed));
    EXPECT_EQ(c.selectionsAfter, link.selections) << c.locked << " " << c.message;
  }
  VARIANT_BOOL flag = VARIANT_FALSE;
  // The flag that says whether to go on is required; a null pointer for it is refused and not
  // skipped.
  EXPECT_EQ(E_INVALIDARG, container->FilterMessage(Window(), WM_LBUTTONDOWN, 0, 0, nullptr, &flag));
  container->Release();
}

// A property control inserted as the editor does shows the properties of the
// object its container is given, the dialog, each name beside its value.
TEST_F(Dialog, APropertyControlListsTheDialogsPropertiesBesideTheirValues) {
  IYrelControlContainer* container = nullptr;
  ASSERT_EQ(S_OK, dialog->QueryInterface(__uuidof(IYrelControlContainer), reinterpret_cast<void**>(&container)));
  // The control takes 300 by 400 at 10,10, so the window is made larger than that; the grab
  // further down reads the list's pixels out of the picture of this window.
  SetWindowPos(Window(), nullptr, 0, 0, 420, 460, SWP_NOZORDER);
  ASSERT_EQ(S_OK, container->AddControl(u"YrelControls.PropertyBrowser.1", 10, 10, 300, 400));
  dialog->put_Caption(CComBSTR(u"Scan settings"));
  dialog->put_Locked(VARIANT_TRUE);
  auto* frame = static_cast<CMultiPageFrame*>(dialog->GetFrame());
  // Three child levels lie below the frame: the control's host window, the control's own window,
  // and the list view inside it.
  HWND host = ::GetWindow(frame->GetWindow(), GW_CHILD);
  ASSERT_NE(nullptr, host);
  HWND look = ::GetWindow(host, GW_CHILD);
  ASSERT_NE(nullptr, look);
  HWND list = ::GetWindow(look, GW_CHILD);
  ASSERT_NE(nullptr, list);
  EXPECT_EQ(0, SendMessage(list, LVM_GETITEMCOUNT, 0, 0)) << "nothing to show before the container gives an object";
  ASSERT_EQ(S_OK, container->SetPropertyObject(static_cast<IYrelDialog*>(dialog)));
  LONG width = 0;
  dialog->get_Width(&width);
  VARIANT_BOOL remember = VARIANT_FALSE;
  dialog->get_RememberWindowPosition(&remember);
  // Shows how each kind of value is written out: a flag as True or False, an enumerated value as
  // number and name, an absent picture as (None). Width and RememberWindowPosition are asked of
  // the dialog, since the test did not set them itself.
  const std::pair<std::string, std::string> wanted[] = {
      {"Locked", "True"},        {"Width", std::to_string(width)}, {"Caption", "Scan settings"},
      {"BackPicture", "(None)"}, {"AutoFrameArrange", "0 - Off"},  {"RememberWindowPosition", remember ? "True" : "False"}};
  // Has the list copy one cell into a local buffer. The buffer starts out zeroed, so a cell that
  // yields nothing reads as an empty string.
  auto cell = [&](int row, int column) {
    char text[128] = {};
    LVITEMA item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessage(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return std::string(text);
  };
  const int rows = static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
  EXPECT_EQ(13, rows) << "every property the dialog reads";
  // The list has to be visible and painted before the grab is taken, as the comparison below is
  // made on its pixels.
  ShowWindow(Window(), SW_SHOW);
  UpdateWindow(Window());
  yrel::testing::Grab grab(Window());
  ASSERT_TRUE(grab.Valid());
  // In the list's client coordinates the names run from 0 to `names` and the values from there to
  // `names + values`. The text boxes and the clicks below both depend on these two widths.
  const int names = static_cast<int>(SendMessage(list, LVM_GETCOLUMNWIDTH, 0, 0));
  const int values = static_cast<int>(SendMessage(list, LVM_GETCOLUMNWIDTH, 1, 0));
  EXPECT_GT(names, 100);
  EXPECT_GT(values, 100);
  for (const auto& [name, value] : wanted) {
    // Searches by name, so the order of the rows is not part of the check; ending at `rows` means
    // that the property is not listed.
    int row = 0;
    while (row < rows && cell(row, 0) != name) ++row;
    ASSERT_LT(row, rows) << name;
    EXPECT_EQ(value, cell(row, 1)) << name;
    // The message reads the left field as a request for the part wanted. Zero is LVIR_BOUNDS, the
    // whole row, so the rectangle has to go in zeroed.
    RECT line{};
    ASSERT_TRUE(SendMessage(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&line)));
    // On the screen: the name in the left column, the value in the right one.
    EXPECT_TRUE(grab.ShowsText(list, RECT{line.left + 1, line.top, names, line.bottom}, name)) << name;
    EXPECT_TRUE(grab.ShowsText(list, RECT{names + 1, line.top, names + values, line.bottom}, value)) << name;
  }
  // A double click on a value opens a field over it; Enter, or leaving the
  // field, writes what was typed there.
  HWND field = nullptr;
  // The edits run in this order on one dialog. Enter and leaving the field are both covered, and
  // the last row depends on the one before it: "twelve" is no number, so the distance stays at the
  // 12 just written and the cell shows 12 again.
  const struct {
    const char* property;
    const char* typed;
    bool byTab;
    std::function<std::string()> now;  // the dialog's own value afterwards
    const char* shown;
  } edits[] = {
      {"Caption", "Stage", false, [&] { return Caption(); }, "Stage"},
      {"AutoFrameArrange", "1 - Arrange frames", true,
       [&] {
         LONG arrange = -1;
         dialog->get_AutoFrameArrange(&arrange);
         return std::to_string(arrange);
       },
       "1 - Arrange frames"},
      {"AutoArrangeFrameDistance", "12", false,
       [&] {
         LONG distance = -1;
         dialog->get_AutoArrangeFrameDistance(&distance);
         return std::to_string(distance);
       },
       "12"},
      {"AutoArrangeFrameDistance", "twelve", false,
       [&] {
         LONG distance = -1;
         dialog->get_AutoArrangeFrameDistance(&distance);
         return std::to_string(distance);
       },
       "12"},
  };
  // Goes by the same index as `edits`. AutoFrameArrange differs from its cell: the list shows "1 -
  // Arrange frames" while the dialog holds the number 1.
  const std::string wantedNow[] = {"Stage", "1", "12", "12"};
  for (size_t e = 0; e < std::size(edits); ++e) {
    const auto& edit = edits[e];
    int row = 0;
    while (row < rows && cell(row, 0) != edit.property) ++row;
    ASSERT_LT(row, rows) << edit.property;
    RECT line{};
    SendMessage(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&line));
    // Ten pixels into the second column and three below the row's top, so the click hits the value
    // and not the name.
    const LPARAM at = MAKELPARAM(names + 10, line.top + 3);
    // The sequence a real double click produces: down, up, double click. SendMessage returns after
    // each has been handled, so the field is open once the third call is back.
    SendMessage(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessage(list, WM_LBUTTONUP, 0, at);
    SendMessage(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    // The field is found through the focus it takes on opening. The class check below tells it
    // from a list that merely kept the focus.
    field = GetFocus();
    ASSERT_NE(nullptr, field) << edit.property;
    char name[32] = {};
    GetClassName(field, name, sizeof name);
    ASSERT_STRCASEEQ("Edit", name) << edit.property;
    char text[128] = {};
    GetWindowText(field, text, sizeof text);
    EXPECT_EQ(cell(row, 1), text) << edit.property << ": the field holds the value";
    SetWindowText(field, edit.typed);
    VARIANT_BOOL goOn = VARIANT_TRUE, consumed = VARIANT_FALSE;
    if (edit.byTab) {
      // Moving the focus is the whole action here: no key passes through the container, and the
      // loss of focus alone has to write the value.
      SetFocus(list);  // the field left
    } else {
      // Enter is offered to the container's filter and never dispatched to the field, so the value
      // has to be written within this call and the key reported as consumed.
      EXPECT_EQ(S_OK, container->FilterMessage(field, WM_KEYDOWN, VK_RETURN, 1, &goOn, &consumed));
      EXPECT_NE(VARIANT_FALSE, consumed) << edit.property << ": Enter takes the value";
    }
    EXPECT_FALSE(IsWindowVisible(field)) << edit.property;
    EXPECT_EQ(wantedNow[e], edit.now()) << edit.property << " typed as " << edit.typed;
    EXPECT_EQ(edit.shown, cell(row, 1)) << edit.property;
  }
  // A change the dialog announces shows at once.
  dialog->put_Locked(VARIANT_FALSE);
  // Nothing refilled the list since the unlocking, so a new text in this cell can only come from
  // its following the dialog's change notice.
  int locked = 0;
  while (locked < rows && cell(locked, 0) != "Locked") ++locked;
  EXPECT_EQ("False", cell(locked, 1)) << "unlocked";
  container->SetPropertyObject(nullptr);
  EXPECT_EQ(0, SendMessage(list, LVM_GETITEMCOUNT, 0, 0)) << "the object taken back, the list is empty";
  dialog->put_Locked(VARIANT_TRUE);
  EXPECT_EQ(0, SendMessage(list, LVM_GETITEMCOUNT, 0, 0)) << "and no longer follows the dialog";
  container->Release();
}

TEST_F(Dialog, APropertyBrowserGetsAutoFrameArrangesNamedValuesFromTheFrame) {
  IPerPropertyBrowsing* browsing = nullptr;
  ASSERT_EQ(S_OK, dialog->QueryInterface(__uuidof(IPerPropertyBrowsing), reinterpret_cast<void**>(&browsing)));
  CALPOLESTR strings = {};
  CADWORD cookies = {};
  // 10 is the dispid of AutoFrameArrange, as the loop confirms: what put_AutoFrameArrange sets is
  // what GetDisplayString(10) shows.
  ASSERT_EQ(S_OK, browsing->GetPredefinedStrings(10, &strings, &cookies));
  ASSERT_EQ(2u, strings.cElems);
  ASSERT_EQ(2u, cookies.cElems);
  std::vector<std::string> names;
  for (ULONG i = 0; i < strings.cElems; ++i) {
    names.push_back(yrel::com::Utf16ToUtf8(strings.pElems[i]));
    // A VT_I4 value owns no memory, so this variant needs no VariantClear.
    VARIANT value;
    VariantInit(&value);
    ASSERT_EQ(S_OK, browsing->GetPredefinedValue(10, cookies.pElems[i], &value));
    EXPECT_EQ(VT_I4, value.vt);
    // Putting the value makes the display string the name.
    dialog->put_AutoFrameArrange(value.lVal);
    BSTR shown = nullptr;
    ASSERT_EQ(S_OK, browsing->GetDisplayString(10, &shown));
    EXPECT_EQ(names.back(), yrel::com::BstrToUtf8(shown));
    SysFreeString(shown);
    // The caller owns the two arrays and also each string in the first one. The strings go one by
    // one here, the arrays after the loop; the cookies are plain numbers.
    CoTaskMemFree(strings.pElems[i]);
  }
  CoTaskMemFree(strings.pElems);
  CoTaskMemFree(cookies.pElems);
  EXPECT_NE(names[0], names[1]);
  CLSID page = {};
  // The property is known but has no page of its own, which is a different answer from the E_FAIL
  // given for dispids that are not browsed.
  EXPECT_EQ(PERPROP_E_NOPAGEAVAILABLE, browsing->MapPropertyToPage(10, &page));
  // Only AutoFrameArrange is browsed.
  BSTR text = nullptr;
  EXPECT_EQ(E_FAIL, browsing->GetDisplayString(11, &text));
  EXPECT_EQ(E_FAIL, browsing->MapPropertyToPage(6, &page));
  EXPECT_EQ(E_FAIL, browsing->GetPredefinedStrings(1, &strings, &cookies));
  // Prefilled with a recognisable VT_I2 of 7, so that a write into the output for a dispid that is
  // not browsed would show.
  VARIANT untouched;
  VariantInit(&untouched);
  untouched.vt = VT_I2;
  untouched.iVal = 7;
  browsing->GetPredefinedValue(6, 0, &untouched);
  EXPECT_EQ(VT_I2, untouched.vt);
  EXPECT_EQ(7, untouched.iVal);
  browsing->Release();
}

TEST_F(Dialog, CarriesTheProgramsIconBigAndSmall) {
  HICON icon = reinterpret_cast<HICON>(SendMessage(Window(), WM_GETICON, ICON_BIG, 0));
  ASSERT_NE(nullptr, icon);
  EXPECT_EQ(icon, reinterpret_cast<HICON>(SendMessage(Window(), WM_GETICON, ICON_SMALL, 0)));
  EXPECT_NE(LoadIcon(nullptr, IDI_APPLICATION), icon) << "the program's own picture, not the system's";
  // Drawn over grey: the green centre, the blue rim, the corners transparent.
  HDC dc = CreateCompatibleDC(nullptr);
  // A new memory context holds only a one by one monochrome bitmap, so a colour bitmap has to be
  // selected before the icon can be drawn and its pixels read.
  HBITMAP bitmap = CreateBitmap(32, 32, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT all{0, 0, 32, 32};
  HBRUSH grey = CreateSolidBrush(RGB(0x80, 0x80, 0x80));
  FillRect(dc, &all, grey);
  DeleteObject(grey);
  ASSERT_TRUE(DrawIcon(dc, 0, 0, icon));
  EXPECT_EQ(RGB(0x40, 0xE0, 0x40), GetPixel(dc, 16, 16));
  EXPECT_EQ(RGB(0x20, 0x40, 0xE0), GetPixel(dc, 16, 1));
  EXPECT_EQ(RGB(0x10, 0x10, 0x30), GetPixel(dc, 16, 6));
  EXPECT_EQ(RGB(0x80, 0x80, 0x80), GetPixel(dc, 0, 0));
  // A bitmap should not be deleted while it is selected into a context, so the old one goes back
  // first.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

TEST_F(Dialog, RenamingRegistersExactlyOneCommandOfItsOwn) {
  EXPECT_EQ(S_OK, dialog->put_Caption(CComBSTR(u"Scan")));
  EXPECT_EQ("Scan", Caption());
  EXPECT_TRUE(Served("Dialog.Advanced \"Scan\""));
  // The link answers "Stack" with "Stack 1", and the dialog has to use the changed name for its
  // caption and for its command alike.
  link.taken = {"Stack"};
  EXPECT_EQ(S_OK, dialog->put_Caption(CComBSTR(u"Stack")));
  EXPECT_EQ("Stack 1", Caption());
  EXPECT_TRUE(Served("Dialog.Advanced \"Stack 1\""));
  EXPECT_FALSE(Served("Dialog.Advanced \"Scan\""));
  // The count shows that the command under the old name was withdrawn and not left standing beside
  // the new one.
  EXPECT_EQ(1, link.distributor.GetServedCount());
  link.refuse = true;
  // A refused rename has to leave both the caption and the registered command as they were.
  EXPECT_EQ(E_FAIL, dialog->put_Caption(CComBSTR(u"Refused")));
  EXPECT_EQ("Stack 1", Caption());
  EXPECT_TRUE(Served("Dialog.Advanced \"Stack 1\""));
}

TEST_F(Dialog, ItsCommandSwitchesTheAdvancedPanelAndAnnouncesIt) {
  dialog->put_Caption(CComBSTR(u"Scan"));
  yrel::testing::RecordingCommandClient client;
  LONG handle = 0;
  // The client finds the command by a name that contains the caption, so the caption has to be set
  // before this call.
  ASSERT_EQ(S_OK, link.distributor.RegisterCommandClient(CComBSTR(u"Dialog.Advanced \"Scan\""), &client, &handle));
  LONG pages = 0;
  dialog->GetFrame()->get_PageCount(&pages);
  // The page count makes the panel visible to the test: one page while Advanced is off, two after
  // the command has run once.
  EXPECT_EQ(1, pages);
  ASSERT_EQ(S_OK, link.distributor.ExecuteCommand(handle));
  VARIANT_BOOL checked = VARIANT_FALSE;
  link.distributor.IsChecked(handle, &checked);
  EXPECT_EQ(VARIANT_TRUE, checked);
  dialog->GetFrame()->get_PageCount(&pages);
  EXPECT_EQ(2, pages);
  ASSERT_EQ(S_OK, link.distributor.ExecuteCommand(handle));
  link.distributor.IsChecked(handle, &checked);
  EXPECT_EQ(VARIANT_FALSE, checked);
  EXPECT_GE(client.events.size(), 4u);  // the dialog's and the distributor's announcement, twice
  // The client lives on the stack, so it has to be withdrawn before the test returns; the
  // distributor would otherwise keep a pointer to it.
  link.distributor.UnregisterCommandClient(handle, &client);
}

TEST_F(Dialog, LockedDialogsReportBordersInsteadOfSizingEdges) {
  RECT w = {};
  GetWindowRect(Window(), &w);
  // One pixel inside the right edge and halfway down. WM_NCHITTEST expects screen coordinates,
  // which is what GetWindowRect delivers.
  const LPARAM rightEdge = MAKELPARAM(w.right - 1, (w.top + w.bottom) / 2);
  dialog->put_Locked(VARIANT_FALSE);
  const LRESULT unlocked = SendMessage(Window(), WM_NCHITTEST, 0, rightEdge);
  EXPECT_EQ(HTRIGHT, unlocked);
  dialog->put_Locked(VARIANT_TRUE);
  EXPECT_EQ(HTBORDER, SendMessage(Window(), WM_NCHITTEST, 0, rightEdge));
  // The caption still moves the window.
  EXPECT_EQ(HTCAPTION, SendMessage(Window(), WM_NCHITTEST, 0, MAKELPARAM((w.left + w.right) / 2, w.top + 8)));
  VARIANT_BOOL menuLocked = VARIANT_FALSE;
  dialog->GetLocked(&menuLocked);
  EXPECT_EQ(VARIANT_TRUE, menuLocked);
}

TEST_F(Dialog, ActivationAndClosingGoToTheManager) {
  // The low word tells where the mouse hit. A press in the client area asks nothing of the
  // manager, while one on the caption makes a selection call and leaves this window as the active
  // one.
  SendMessage(Window(), WM_MOUSEACTIVATE, 0, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
  EXPECT_EQ(0, link.selections);
  SendMessage(Window(), WM_MOUSEACTIVATE, 0, MAKELPARAM(HTCAPTION, WM_LBUTTONDOWN));
  EXPECT_EQ(1, link.selections);
  EXPECT_EQ(Window(), link.active);
  EXPECT_EQ(0, SendMessage(Window(), WM_SYSCOMMAND, SC_CLOSE, 0));
  SendMessage(Window(), WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
  SendMessage(Window(), WM_COMMAND, MAKEWPARAM(IDCLOSE, 1), 0);
  SendMessage(Window(), WM_COMMAND, MAKEWPARAM(IDOK, 0), 0);
  // Three requests in all, from SC_CLOSE, IDCANCEL and IDCLOSE; the IDOK sent last adds none.
  EXPECT_EQ((std::vector<HWND>{Window(), Window(), Window()}), link.closed);
  EXPECT_TRUE(IsWindow(Window()));  // only the manager destroys
}

TEST_F(Dialog, CancelAndCloseClickedOnAControlCloseTheDialogAndOtherButtonsDoNot) {
  struct Case {
    int id;
    size_t closes;
  } cases[] = {{IDCANCEL, 1}, {IDCLOSE, 1}, {IDOK, 0}};
  for (const Case& c : cases) {
    link.closed.clear();
    // For a child window the menu parameter carries the control id. The click makes the button
    // send WM_COMMAND with that id to its parent, here the dialog.
    HWND button = CreateWindowExA(0, "BUTTON", "Button", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 60, 20,
                                  Window(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)),
                                  GetModuleHandle(nullptr), nullptr);
    ASSERT_NE(nullptr, button);
    SendMessage(button, BM_CLICK, 0, 0);
    // The vector holds the window `closes` times, so a 0 expects an empty list.
    EXPECT_EQ(std::vector<HWND>(c.closes, Window()), link.closed) << c.id;
    DestroyWindow(button);
  }
  EXPECT_TRUE(IsWindow(Window()));  // only the manager destroys
}

// Records what a connection point announces.
struct ChangeSink : IPropertyNotifySink {
  // Hands out the sink without taking a reference. The sink lives on the test's stack, so the
  // counts below are fixed numbers and no Release ever deletes it.
  STDMETHOD(QueryInterface)(REFIID iid, void** object) override {
    *object = iid == __uuidof(IPropertyNotifySink) || iid == IID_IUnknown ? this : nullptr;
    return *object ? S_OK : E_NOINTERFACE;
  }
  STDMETHOD_(ULONG, AddRef)() override { return 2; }
  STDMETHOD_(ULONG, Release)() override { return 1; }
  // The comma expression stores the dispid and yields S_OK; the list keeps the order in which the
  // notices arrive.
  STDMETHOD(OnChanged)(DISPID dispid) override { return changed.push_back(dispid), S_OK; }
  STDMETHOD(OnRequestEdit)(DISPID) override { return S_OK; }
  std::vector<DISPID> changed;
};

// Connects the sink to an object's property notifications for its lifetime.
class SinkConnection {
 public:
  // Nothing is thrown when a step fails: the cookie stays 0, and the test finds out through
  // Connected().
  SinkConnection(IUnknown* object, IPropertyNotifySink* sink) {
    IConnectionPointContainer* container = nullptr;
    if (SUCCEEDED(object->QueryInterface(__uuidof(IConnectionPointContainer), reinterpret_cast<void**>(&container)))) {
      container->FindConnectionPoint(__uuidof(IPropertyNotifySink), &point_);
      container->Release();
    }
    // 0 stands for "not connected" in this class, so it is put back after a failed Advise in case
    // the call wrote to the cookie.
    if (point_ && FAILED(point_->Advise(sink, &cookie_))) cookie_ = 0;
  }
  // Ends the connection while the sink still exists, provided the sink is declared before this
  // object, since locals are destroyed in reverse order. Unadvise comes first because it needs the
  // point that is released after it.
  ~SinkConnection() {
    if (point_ && cookie_) point_->Unadvise(cookie_);
    if (point_) point_->Release();
  }
  bool Connected() const { return cookie_ != 0; }

 private:
  // A reference owned by this object, or null if the object offers no such connection point.
  IConnectionPoint* point_ = nullptr;
  DWORD cookie_ = 0;
};

TEST_F(Dialog, AFrameThatChangesItsExtentResizesTheWindowAroundIt) {
  MoveWindow(Window(), 0, 0, 200, 150, TRUE);
  RECT before = {}, client = {};
  GetWindowRect(Window(), &before);
  GetClientRect(Window(), &client);
  ChangeSink sink;
  SinkConnection connection(static_cast<IYrelDialog*>(dialog), &sink);
  ASSERT_TRUE(connection.Connected());
  // The frame is asked to be 40 wider than the client area. The borders stay the same, so the
  // whole window has to grow by the same 40 while its left edge stays put.
  ASSERT_EQ(S_OK, dialog->GetFrame()->put_Width(client.right + 40));
  RECT after = {};
  GetWindowRect(Window(), &after);
  EXPECT_EQ((before.right - before.left) + 40, after.right - after.left);
  EXPECT_EQ(before.left, after.left);
  EXPECT_EQ(1, std::count(sink.changed.begin(), sink.changed.end(), 8)) << "Advanced follows the fitted window";
  ASSERT_EQ(S_OK, dialog->GetFrame()->put_Height(client.bottom + 25));
  GetWindowRect(Window(), &after);
  EXPECT_EQ((before.bottom - before.top) + 25, after.bottom - after.top);
  LONG w = 0, h = 0;
  dialog->GetFrame()->get_Width(&w);
  dialog->GetFrame()->get_Height(&h);
  GetClientRect(Window(), &client);
  // After a change of width and one of height, the frame and the client area have to agree in both
  // directions again.
  EXPECT_EQ(std::make_pair(client.right, client.bottom), std::make_pair(w, h));
  // A resize of the window carries the frame along; nothing is fitted back.
  sink.changed.clear();
  MoveWindow(Window(), 0, 0, 260, 190, TRUE);
  GetWindowRect(Window(), &after);
  EXPECT_EQ(std::make_pair(LONG{260}, LONG{190}), std::make_pair(after.right - after.left, after.bottom - after.top));
  dialog->GetFrame()->get_Width(&w);
  dialog->GetFrame()->get_Height(&h);
  GetClientRect(Window(), &client);
  EXPECT_EQ(std::make_pair(client.right, client.bottom), std::make_pair(w, h));
  // The notice belongs to a window fitted around its frame; when the frame follows the window,
  // dispid 8 must not be announced.
  EXPECT_EQ(0, std::count(sink.changed.begin(), sink.changed.end(), 8));
}

// The frame announces its Width as 2 and its Height as 3 when they change, Locked as 1.
TEST_F(Dialog, TheFrameAnnouncesItsExtentWhenItChanges) {
  IYrelMultiPageFrame* frame = dialog->GetFrame();
  ASSERT_NE(nullptr, frame);
  ChangeSink sink;
  SinkConnection connection(frame, &sink);
  ASSERT_TRUE(connection.Connected());
  LONG w = 0, h = 0;
  frame->get_Width(&w);
  frame->get_Height(&h);
  // The rows run in order on one frame, and some rest on the one before: the second puts w + 30
  // again and expects silence, because the width already has that value. The refused width turns
  // its expected E_INVALIDARG into S_OK, so that one assertion in the loop serves all rows.
  struct Case {
    const char* what;
    std::function<HRESULT()> put;
    std::vector<DISPID> announced;
  } cases[] = {
      {"a wider frame", [&] { return frame->put_Width(w + 30); }, {kFrameWidthDispid}},
      {"the same width", [&] { return frame->put_Width(w + 30); }, {}},
      {"a higher frame", [&] { return frame->put_Height(h + 20); }, {kFrameHeightDispid}},
      {"the same height", [&] { return frame->put_Height(h + 20); }, {}},
      {"a refused width", [&] { return frame->put_Width(-1) == E_INVALIDARG ? S_OK : E_FAIL; }, {}},
      {"locking", [&] { return frame->put_Locked(VARIANT_TRUE); }, {kFrameLockedDispid}},
  };
  for (const Case& c : cases) {
    // Cleared for each row, so the comparison sees only what this one put announced.
    sink.changed.clear();
    ASSERT_EQ(S_OK, c.put()) << c.what;
    EXPECT_EQ(c.announced, sink.changed) << c.what;
  }
}

TEST_F(Dialog, PropertiesByDispid) {
  struct PutCase {
    DISPID dispid;
    VARIANT value;
  };
  VARIANT caption;
  VariantInit(&caption);
  caption.vt = VT_BSTR;
  caption.bstrVal = BstrFromUtf8("Macro named");
  // -518 is DISPID_CAPTION, the stock dispid for a caption, so a client can set it without knowing
  // this interface.
  ASSERT_EQ(S_OK, yrel::com::DispatchInvoke(dialog, -518, DISPATCH_PROPERTYPUT, &caption, 1, nullptr));
  // The variant owns the string, and clearing it frees that string; the property has to have its
  // own copy by now.
  VariantClear(&caption);
  VARIANT result;
  VariantInit(&result);
  ASSERT_EQ(S_OK, yrel::com::DispatchInvoke(dialog, -518, DISPATCH_PROPERTYGET, nullptr, 0, &result));
  EXPECT_EQ("Macro named", BstrToUtf8(result.bstrVal));
  // The same variant receives the next property, so the string is freed before it is overwritten.
  VariantClear(&result);
  VARIANT flag;
  VariantInit(&flag);
  flag.vt = VT_BOOL;
  flag.boolVal = VARIANT_TRUE;
  ASSERT_EQ(S_OK, yrel::com::DispatchInvoke(dialog, 8, DISPATCH_PROPERTYPUT, &flag, 1, nullptr));
  ASSERT_EQ(S_OK, yrel::com::DispatchInvoke(dialog, 8, DISPATCH_PROPERTYGET, nullptr, 0, &result));
  EXPECT_EQ(VT_BOOL, result.vt);
  EXPECT_EQ(VARIANT_TRUE, result.boolVal);
  VARIANT left;
  VariantInit(&left);
  left.vt = VT_I4;
  left.lVal = 42;
  // Dispid 1 moves the window: 42 has to appear as the left edge in screen coordinates.
  ASSERT_EQ(S_OK, yrel::com::DispatchInvoke(dialog, 1, DISPATCH_PROPERTYPUT, &left, 1, nullptr));
  RECT w = {};
  GetWindowRect(Window(), &w);
  EXPECT_EQ(42, w.left);
  // MainDialog: taken and announced; refused without a notice when the manager keeps the role.
  struct Sink : IPropertyNotifySink {
    STDMETHOD(QueryInterface)(REFIID iid, void** object) override {
      *object = iid == __uuidof(IPropertyNotifySink) || iid == IID_IUnknown ? this : nullptr;
      return *object ? S_OK : E_NOINTERFACE;
    }
    // The counts are fixed because the sink lives on the stack and must not be deleted by a
    // Release.
    STDMETHOD_(ULONG, AddRef)() override { return 2; }
    STDMETHOD_(ULONG, Release)() override { return 1; }
    STDMETHOD(OnChanged)(DISPID dispid) override { return changed.push_back(dispid), S_OK; }
    STDMETHOD(OnRequestEdit)(DISPID) override { return S_OK; }
    std::vector<DISPID> changed;
  } sink;
  IConnectionPoint* point = nullptr;
  ASSERT_EQ(S_OK, dialog->FindConnectionPoint(__uuidof(IPropertyNotifySink), &point));
  DWORD cookie = 0;
  ASSERT_EQ(S_OK, point->Advise(&sink, &cookie));
  EXPECT_EQ(S_OK, dialog->put_MainDialog(VARIANT_TRUE));
  VARIANT_BOOL isMain = VARIANT_FALSE;
  dialog->get_MainDialog(&isMain);
  EXPECT_EQ(VARIANT_TRUE, isMain);
  // One notice with 7, the dispid announced for MainDialog.
  EXPECT_EQ(std::vector<DISPID>{7}, sink.changed);
  // From here on the manager ignores the request. The dialog stays the main one and has to report
  // that as E_FAIL, and the sink still holds the single 7 from before.
  link.keepMain = true;
  EXPECT_EQ(E_FAIL, dialog->put_MainDialog(VARIANT_FALSE));
  EXPECT_EQ(std::vector<DISPID>{7}, sink.changed);
  // The connection has to end before the sink goes out of scope, since the dialog lives on until
  // TearDown.
  point->Unadvise(cookie);
  point->Release();
  EXPECT_EQ(E_INVALIDARG, dialog->get_RememberWindowPosition(nullptr));
}

// A property browser reads each member's help string from the dialog's type information.
TEST_F(Dialog, ItsTypeInformationGivesThePropertiesHelpStrings) {
  ITypeInfo* info = nullptr;
  ASSERT_EQ(S_OK, static_cast<IYrelDialog*>(dialog)->GetTypeInfo(0, 0, &info));
  // Returns a member's help string and, on request, its name. A missing help string comes back as
  // "(none)", so that a member without one can stand in the table like the others.
  auto documentation = [&](MEMBERID memid, std::string* name) {
    BSTR n = nullptr, doc = nullptr;
    EXPECT_EQ(S_OK, info->GetDocumentation(memid, &n, &doc, nullptr, nullptr));
    if (name) *name = BstrToUtf8(n);
    std::string text = doc ? BstrToUtf8(doc) : "(none)";
    SysFreeString(n);
    SysFreeString(doc);
    return text;
  };
  std::string name;
  // MEMBERID_NIL asks about the interface itself and not about one of its members.
  EXPECT_EQ("IYrelDialog Interface", documentation(MEMBERID_NIL, &name));
  EXPECT_EQ("IYrelDialog", name);
  const std::pair<const char*, const char*> cases[] = {
      {"Locked", "Locks dialog; Controls can not be moved"},
      {"Left", "property left control position"},
      {"Top", "property top control position"},
      {"Width", "property control width"},
      {"Height", "property control height"},
      {"Caption", "property Caption"},
      {"BackPicture", "property BackPicture"},
      {"Advanced", "Switch between simple and advanced panel"},
      {"MainDialog", "Main dialog; if closed all other dialogs are closed too"},
      {"UiEditor", "(none)"},
      {"AutoFrameArrange", "property AutoFrameArrange"},
      {"AutoArrangeFrameDistance", "property AutoFrameArrange"},
      {"RememberWindowPosition", "Remember the window postion for every user"},
  };
  for (const auto& [member, help] : cases) {
    BSTR wide = BstrFromUtf8(member);
    LPOLESTR names[] = {wide};
    MEMBERID memid = MEMBERID_NIL;
    const HRESULT found = info->GetIDsOfNames(names, 1, &memid);
    // Freed before the assertion, because a failing ASSERT leaves the test at once and would skip
    // a later call.
    SysFreeString(wide);
    ASSERT_EQ(S_OK, found) << member;
    EXPECT_EQ(help, documentation(memid, &name)) << member;
    // The lookup goes both ways: the id found by name has to lead back to the same name.
    EXPECT_EQ(member, name);
  }
  info->Release();
}

// A client that follows the dialog finds its one connection point by
// enumeration, and walks the connections as a notifier does.
TEST_F(Dialog, ItsConnectionPointAndConnectionsAreFoundByEnumeration) {
  // This sink really counts its references. It starts at 1 for the test's own hold and has to be
  // back at 1 at the end, which shows that the connection point and its enumerators gave back what
  // they took.
  struct Sink : IPropertyNotifySink {
    STDMETHOD(QueryInterface)(REFIID iid, void** object) override {
      *object = iid == __uuidof(IPropertyNotifySink) || iid == IID_IUnknown ? this : nullptr;
      if (*object) ++refs;
      return *object ? S_OK : E_NOINTERFACE;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++refs; }
    STDMETHOD_(ULONG, Release)() override { return --refs; }
    STDMETHOD(OnChanged)(DISPID dispid) override { return changed.push_back(dispid), S_OK; }
    STDMETHOD(OnRequestEdit)(DISPID) override { return S_OK; }
    std::vector<DISPID> changed;
    ULONG refs = 1;
  } first, second;
  IConnectionPointContainer* container = nullptr;
  ASSERT_EQ(S_OK, dialog->QueryInterface(__uuidof(IConnectionPointContainer), reinterpret_cast<void**>(&container)));
  EXPECT_EQ(E_POINTER, container->EnumConnectionPoints(nullptr));
  IEnumConnectionPoints* points = nullptr;
  ASSERT_EQ(S_OK, container->EnumConnectionPoints(&points));
  IConnectionPoint* found[2] = {};
  ULONG fetched = 0;
  // Two are asked for and one exists. S_FALSE together with a count of 1 is how a COM enumerator
  // says that it delivered fewer than requested.
  EXPECT_EQ(S_FALSE, points->Next(2, found, &fetched));
  ASSERT_EQ(1u, fetched);
  IID iid{};
  ASSERT_EQ(S_OK, found[0]->GetConnectionInterface(&iid));
  EXPECT_TRUE(iid == __uuidof(IPropertyNotifySink));
  IConnectionPoint* byIid = nullptr;
  ASSERT_EQ(S_OK, container->FindConnectionPoint(__uuidof(IPropertyNotifySink), &byIid));
  EXPECT_EQ(byIid, found[0]);
  byIid->Release();
  // Next has moved past the only element. Without the Reset a clone would start at the end too,
  // and the Skip below could not succeed.
  EXPECT_EQ(S_OK, points->Reset());
  IEnumConnectionPoints* copy = nullptr;
  ASSERT_EQ(S_OK, points->Clone(&copy));
  // The skip passes the single element, so the following Next delivers none and has to set the
  // count to 0.
  EXPECT_EQ(S_OK, copy->Skip(1));
  EXPECT_EQ(S_FALSE, copy->Next(1, &found[1], &fetched));
  EXPECT_EQ(0u, fetched);
  copy->Release();
  points->Release();

  // The enumerator gave this pointer out with a reference, so it stays usable after the
  // enumerator's release and is itself released at the end of the test.
  IConnectionPoint* point = found[0];
  DWORD cookies[2] = {};
  ASSERT_EQ(S_OK, point->Advise(&first, &cookies[0]));
  ASSERT_EQ(S_OK, point->Advise(&second, &cookies[1]));
  EXPECT_NE(cookies[0], cookies[1]);
  // The notifier's walk: one connection at a time, OnChanged on each.
  IEnumConnections* connections = nullptr;
  ASSERT_EQ(S_OK, point->EnumConnections(&connections));
  std::vector<DWORD> seen;
  // The count pointer may be null only because one element is asked for at a time. Any result
  // other than S_OK ends the walk.
  for (CONNECTDATA data{}; connections->Next(1, &data, nullptr) == S_OK;) {
    seen.push_back(data.dwCookie);
    IPropertyNotifySink* sink = nullptr;
    if (SUCCEEDED(data.pUnk->QueryInterface(__uuidof(IPropertyNotifySink), reinterpret_cast<void**>(&sink)))) {
      // The test plays the notifier itself, so 12 stands first in both sinks' lists, ahead of the
      // dialog's own notice.
      sink->OnChanged(12);
      sink->Release();
    }
    // Each CONNECTDATA brings a reference to its sink that the receiver has to release; if it were
    // kept, the counts could not return to 1.
    data.pUnk->Release();
  }
  connections->Release();
  EXPECT_EQ((std::vector<DWORD>{cookies[0], cookies[1]}), seen);
  // The dialog's own notices reach every connection, and an ended one no more.
  BSTR caption = BstrFromUtf8("Followed");
  EXPECT_EQ(S_OK, dialog->put_Caption(caption));
  SysFreeString(caption);
  EXPECT_EQ(S_OK, point->Unadvise(cookies[0]));
  ASSERT_EQ(S_OK, point->EnumConnections(&connections));
  CONNECTDATA left[2] = {};
  // Room for two again: a single result with the second cookie shows that the first connection is
  // gone from the enumeration.
  EXPECT_EQ(S_FALSE, connections->Next(2, left, &fetched));
  ASSERT_EQ(1u, fetched);
  EXPECT_EQ(cookies[1], left[0].dwCookie);
  left[0].pUnk->Release();
  connections->Release();
  // Each sink received the test's 12 and then -518 from the renaming, which happened while both
  // were connected.
  EXPECT_EQ((std::vector<DISPID>{12, -518}), first.changed);
  EXPECT_EQ((std::vector<DISPID>{12, -518}), second.changed);
  EXPECT_EQ(S_OK, point->Unadvise(cookies[1]));
  point->Release();
  container->Release();
  EXPECT_EQ(1u, first.refs);
  EXPECT_EQ(1u, second.refs);
}

TEST_F(Dialog, PositionsAreRememberedPerCaptionAndKeptOnTheDesktop) {
  // A backslash in the caption names a deeper key: "Lines" below "Laser".
  dialog->put_Caption(CComBSTR(u"Laser\\Lines"));
  // The centre is what gets remembered: 100 plus half of 200 gives 200 across, and 50 plus half of
  // 120 gives 110 down.
  MoveWindow(Window(), 100, 50, 200, 120, TRUE);
  dialog->SaveWindowPosition();
  HKEY laser = nullptr, lines = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Gorm Kvist Pelm GmbH\\Yrel\\UI\\WindowPositions\\Laser",
                                        0, KEY_READ, &laser));
  // Opened relative to the first key, which shows that "Lines" is a key below "Laser" and not one
  // key with a backslash in its name.
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyEx(laser, "Lines", 0, KEY_READ, &lines));
  LONG centreX = 0;
  DWORD size = sizeof centreX;
  EXPECT_EQ(ERROR_SUCCESS, RegQueryValueEx(lines, "WindowCenterX", nullptr, nullptr,
                                           reinterpret_cast<BYTE*>(&centreX), &size));
  EXPECT_EQ(200, centreX);
  RegCloseKey(lines);
  RegCloseKey(laser);
  EXPECT_EQ(110, ReadSettingsDword("WindowPositions\\Laser\\Lines", "WindowCenterY", 0, -100000, 100000));
  // A centre remembered from a larger screen: the window comes back onto the desktop, keeping its size.
  WriteSettingsDword("WindowPositions\\Laser\\Lines", "WindowCenterX", 100000);
  // One centre lies far to the right and the other far above, so the window has to end up against
  // the right and the top edge of the desktop.
  WriteSettingsDword("WindowPositions\\Laser\\Lines", "WindowCenterY", -100000);
  RECT before = {};
  GetWindowRect(Window(), &before);
  dialog->PlaceWindow();
  RECT d = {}, w = {};
  GetWindowRect(GetDesktopWindow(), &d);
  GetWindowRect(Window(), &w);
  EXPECT_EQ(d.right, w.right);
  EXPECT_EQ(d.top, w.top);
  EXPECT_EQ(before.bottom - before.top, w.bottom - w.top);
}

TEST_F(Dialog, DestroyingWithdrawsItsCommandAndMenu) {
  dialog->put_Caption(CComBSTR(u"Scan"));
  ScriptedCommandServer server;
  server.visible = server.enabled = VARIANT_TRUE;
  LONG h = 0;
  link.distributor.RegisterCommandServer(CComBSTR(u"Run"), &server, 0, &h);
  dialog->InsertItem(0);
  dialog->SetText(0, CComBSTR(u"Run"));
  dialog->SetCommand(0, CComBSTR(u"Run"));
  dialog->SetShortcut(0, CComBSTR(u"F5"));
  dialog->Rebuild();
  EXPECT_NE(nullptr, GetMenu(Window()));
  // Kept aside because the handle is still needed for the comparison once the window is gone.
  HWND window = Window();
  DestroyWindow(window);
  EXPECT_EQ(std::vector<HWND>{window}, link.destroyed);
  EXPECT_FALSE(Served("Dialog.Advanced \"Scan\""));
  EXPECT_EQ(nullptr, dialog->GetAcceleratorTable());
  // Starts at -1, so that the 0 below has to come from the dialog.
  LONG items = -1;
  dialog->GetCount(&items);
  EXPECT_EQ(0, items);
  // The server lives on the stack, so it has to leave the distributor before the test returns.
  link.distributor.UnregisterCommandServer(h);
}

// The frame's data: a button and a display bound to one counting command.
void LoadControls(CYrelDialog* dialog) {
  // A second frame that is never shown writes the controls into a memory stream, and the dialog's
  // frame then loads them by the same path as stored data. A failing ASSERT in here returns only
  // from this helper, and the calling test goes on.
  IStream* stream = nullptr;
  ASSERT_EQ(S_OK, CreateStreamOnHGlobal(nullptr, TRUE, &stream));
  CMultiPageFrame writer;
  writer.AddBoundControl(kButtonProgId, "Test.Count", "Count", RECT{10, 10, 90, 40});
  writer.AddBoundControl(kDisplayProgId, "Test.Count", "", RECT{10, 50, 90, 80});
  ASSERT_EQ(S_OK, writer.Save(stream, TRUE));
  // Saving left the stream's position at the end, and Load reads from the current position, so the
  // stream goes back to its start first.
  LARGE_INTEGER start = {};
  stream->Seek(start, STREAM_SEEK_SET, nullptr);
  IPersistStreamInit* persist = nullptr;
  ASSERT_EQ(S_OK, dialog->GetFrame()->QueryInterface(__uuidof(IPersistStreamInit), reinterpret_cast<void**>(&persist)));
  ASSERT_EQ(S_OK, persist->Load(stream));
  persist->Release();
  stream->Release();
}

// A counting command: its value is the number of executions.
class Counter : public ScriptedCommandServer {
 public:
  // Raises the value before passing the call on, so the base class already works with the new
  // number. A value that was never set counts as 0.
  STDMETHOD(ExecuteCommand)(LONG handle) override {
    longValue = longValue.value_or(0) + 1;
    return ScriptedCommandServer::ExecuteCommand(handle);
  }
};

// The picture of a window as rows of pixels, after its pending paints.
std::vector<DWORD> Picture(HWND window) {
  // Works off the queue and then forces the paint, so the capture shows the present state. The
  // result is empty if the capture fails.
  MSG message;
  while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&message);
  UpdateWindow(window);
  HBITMAP bitmap = yrel::platform::win::CaptureWindow(window);
  std::vector<DWORD> pixels;
  if (!bitmap) return pixels;
  // The capture is a DIB section, so its pixels can be read straight from memory. That memory
  // belongs to the bitmap, hence the copy before DeleteObject.
  DIBSECTION dib = {};
  GetObject(bitmap, sizeof dib, &dib);
  const auto* bits = static_cast<const DWORD*>(dib.dsBm.bmBits);
  // Rows of 32-bit pixels need no padding, so width times height covers the whole picture.
  pixels.assign(bits, bits + dib.dsBm.bmWidth * dib.dsBm.bmHeight);
  DeleteObject(bitmap);
  return pixels;
}

TEST_F(Dialog, AButtonRunsItsCommandAndTheDisplayShowsTheNewValue) {
  Counter counter;
  counter.visible = counter.enabled = VARIANT_TRUE;
  counter.longValue = 41;
  LONG h = 0;
  link.distributor.RegisterCommandServer(CComBSTR(u"Test.Count"), &counter, 0, &h);
  // The controls attach when the frame does: make the window again with them loaded.
  dialog->put_Caption(CComBSTR(u"Counter"));
  LoadControls(dialog);
  IYrelControlContainer* container = nullptr;
  ASSERT_EQ(S_OK, dialog->GetFrame()->QueryInterface(__uuidof(IYrelControlContainer),
                                                     reinterpret_cast<void**>(&container)));
  ShowWindow(Window(), SW_SHOW);
  MoveWindow(Window(), 0, 0, 200, 150, TRUE);
  HWND frame = ::GetWindow(Window(), GW_CHILD);
  ASSERT_NE(nullptr, frame);
  // Each control in its host window.
  HWND buttonHost = ::GetWindow(frame, GW_CHILD);
  // The host windows are siblings, and the button was added first, so the display's host comes
  // next after the button's.
  HWND displayHost = buttonHost ? ::GetWindow(buttonHost, GW_HWNDNEXT) : nullptr;
  HWND button = buttonHost ? ::GetWindow(buttonHost, GW_CHILD) : nullptr;
  HWND display = displayHost ? ::GetWindow(displayHost, GW_CHILD) : nullptr;
  ASSERT_NE(nullptr, display);
  char text[32] = {};
  GetWindowText(display, text, sizeof text);
  EXPECT_STREQ("41", text);
  const std::vector<DWORD> before = Picture(display);
  // Sends what a clicked button sends to its parent, which here is the host window and not the
  // dialog. The host has to get the command executed.
  SendMessage(buttonHost, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED), reinterpret_cast<LPARAM>(button));
  EXPECT_EQ(1, counter.counts["ExecuteCommand"]);
  GetWindowText(display, text, sizeof text);
  EXPECT_STREQ("42", text);
  // The grab of the display equals a display that shows the value it now holds.
  HWND reference = CreateWindowEx(0, "STATIC", "42", WS_CHILD | WS_VISIBLE | SS_LEFT, 100, 50, 80, 30, frame, nullptr,
                                  nullptr, nullptr);
  const std::vector<DWORD> after = Picture(display);
  // This also catches a failing capture, since two empty pictures would be equal.
  EXPECT_NE(before, after);
  EXPECT_EQ(Picture(reference), after);
  // The menu's item runs the same command; the display follows again.
  dialog->InsertItem(0);
  // The placeholder is replaced by the command's current value, so with 42 the bar reads "Count
  // 42".
  dialog->SetText(0, CComBSTR(u"Count <string>"));
  dialog->SetCommand(0, CComBSTR(u"Test.Count"));
  dialog->SetShortcut(0, CComBSTR(u"Ctrl+K"));
  ASSERT_EQ(S_OK, dialog->Rebuild());
  HMENU bar = GetMenu(Window());
  ASSERT_NE(nullptr, bar);
  char item[32] = {};
  GetMenuString(bar, 0, item, sizeof item, MF_BYPOSITION);
  EXPECT_STREQ("Count 42", item);
  // A menu choice arrives as WM_COMMAND with the item's id in the low word, and with zero in the
  // high word and in lParam.
  SendMessage(Window(), WM_COMMAND, MAKEWPARAM(GetMenuItemID(bar, 0), 0), 0);
  EXPECT_EQ(2, counter.counts["ExecuteCommand"]);
  GetWindowText(display, text, sizeof text);
  EXPECT_STREQ("43", text);
  // The bar is fetched again because the rebuilding may have replaced the menu that `bar` refers
  // to.
  GetMenuString(GetMenu(Window()), 0, item, sizeof item, MF_BYPOSITION);
  EXPECT_STREQ("Count 43", item);  // the bar was rebuilt on the change
  SetWindowText(reference, "43");
  EXPECT_EQ(Picture(reference), Picture(display));
  if (getenv("DISPLAY") && getenv("YREL_DIALOG_SCREENSHOT"))
    yrel::platform::win::SaveScreenshot(getenv("YREL_DIALOG_SCREENSHOT"));
  DestroyWindow(reference);
  container->Release();
  // The window goes before the server, so that its controls and menu are gone by the time the
  // command they use is withdrawn.
  DestroyWindow(Window());
  link.distributor.UnregisterCommandServer(h);
}

// On a desktop: the dialog's menu bar is drawn above its client area, a
// click on a bar item runs its command, and its Ctrl+digit shortcut does too,
// and so do the keys of the bar: Alt with an item's mnemonic, F10 with the
// arrows and Enter; Escape leaves the bar without running anything.
TEST_F(Dialog, OnADesktopTheMenuBarIsDrawnAndItsItemsAndShortcutsRunTheirCommands) {
  if (!yrel::platform::win::DesktopInputAvailable()) GTEST_SKIP() << "no desktop with synthetic input";
  Counter counter;
  counter.visible = counter.enabled = VARIANT_TRUE;
  counter.longValue = 0;
  LONG h = 0;
  link.distributor.RegisterCommandServer(CComBSTR(u"Test.Count"), &counter, 0, &h);
  dialog->InsertItem(0);
  dialog->SetText(0, CComBSTR(u"&Count"));
  dialog->SetCommand(0, CComBSTR(u"Test.Count"));
  dialog->SetShortcut(0, CComBSTR(u"Ctrl+1"));
  dialog->InsertItem(1);
  dialog->SetText(1, CComBSTR(u"Count &again"));
  dialog->SetCommand(1, CComBSTR(u"Test.Count"));
  dialog->SetShortcut(1, CComBSTR(u"Ctrl+2"));
  ASSERT_EQ(S_OK, dialog->Rebuild());
  ShowWindow(Window(), SW_SHOW);
  MoveWindow(Window(), 20, 20, 300, 200, TRUE);
  SetForegroundWindow(Window());
  // The program's loop: the dialog's shortcuts first, then the keys' characters.
  const auto loop = [&] {
    // Runs until the queue is empty. A message that the accelerators take is not dispatched as
    // well, so one stroke leads to one execution.
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
      if (!dialog->TranslateAccelerator(&msg)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
  };
  loop();
  // The display shows the new window a while later (longer on a loaded machine).
  ASSERT_TRUE(ScreenShowsWithin(Window(), 10000)) << "the dialog was not shown on the screen within 10 s";
  // The strip between the caption and the client area holds the two captions:
  // ink in each item's cell from its left, plain bar after them.
  POINT client{0, 0};
  // Gives the client area's origin in screen coordinates. The bar lies directly above it, which is
  // why the rows searched below have negative offsets.
  ClientToScreen(Window(), &client);
  HBITMAP grab = yrel::platform::win::GrabScreen();
  ASSERT_NE(nullptr, grab);
  DIBSECTION dib{};
  GetObject(grab, sizeof dib, &dib);
  // The grab is indexed with screen coordinates, row times width plus column.
  const auto* px = static_cast<const DWORD*>(dib.dsBm.bmBits);
  // Holds, relative to the client area's left edge, each column that has a dark pixel in the 15
  // rows searched. The break enters a column once, and the columns come in rising order, as the
  // gap count below needs.
  std::vector<int> inkColumns;
  for (int x = client.x; x < client.x + 280; ++x)
    for (int y = client.y - 17; y < client.y - 2; ++y)
      if ((px[y * dib.dsBm.bmWidth + x] & 0xFF) < 0x80) {
        inkColumns.push_back(x - client.x);
        break;
      }
  DeleteObject(grab);
  ASSERT_FALSE(inkColumns.empty()) << "the menu bar is not drawn";
  // Two cells: between them a gap of plain bar wider than a word space.
  int cells = 1;
  // A step of more than 10 columns starts another cell: dark columns 8, 9 and 30 give steps of 1
  // and 21, so two cells.
  for (size_t i = 1; i < inkColumns.size(); ++i) cells += inkColumns[i] - inkColumns[i - 1] > 10;
  EXPECT_EQ(2, cells);
  // The last dark column ends the second caption, which is why the click below, five pixels to its
  // left, lands in the second item.
  EXPECT_LT(inkColumns.back(), 160);
  // A click on the second item runs the command.
  ASSERT_TRUE(yrel::platform::win::DesktopClick(POINT{client.x + inkColumns.back() - 5, client.y - 9}));
  loop();
  EXPECT_EQ(1, counter.counts["ExecuteCommand"]);
  // Ctrl+1 and Ctrl+2 run it too; a plain 1 does not.
  ASSERT_TRUE(yrel::platform::win::DesktopKey('1', true));
  loop();
  ASSERT_TRUE(yrel::platform::win::DesktopKey('2', true));
  loop();
  ASSERT_TRUE(yrel::platform::win::DesktopKey('1'));
  loop();
  // One from the click and one each from Ctrl+1 and Ctrl+2.
  EXPECT_EQ(3, counter.counts["ExecuteCommand"]);
  // Starting from 3 executions, Alt+C makes 4 and Alt+A makes 5. F10 enters the bar, Right moves
  // on, and Enter makes 6. The second F10 is followed by Escape, so the last Enter finds no open
  // bar and the count stays at 6.
  const struct {
    int key;
    bool alt;
  } strokes[] = {{'C', true}, {'A', true}, {VK_F10, false}, {VK_RIGHT, false}, {VK_RETURN, false},
                 {VK_F10, false}, {VK_ESCAPE, false}, {VK_RETURN, false}};
  for (const auto& s : strokes) {
    ASSERT_TRUE(yrel::platform::win::DesktopKey(s.key, false, false, s.alt));
    loop();
  }
  EXPECT_EQ(6, counter.counts["ExecuteCommand"]) << "Alt+C, Alt+A and F10 Right Enter ran it; Escape left the bar";
  // -1 means that no item of the bar is highlighted any more.
  EXPECT_EQ(-1, yrel::platform::win::MenuBarHighlight(Window()));
  if (getenv("YREL_DIALOG_SCREENSHOT"))
    yrel::platform::win::SaveScreenshot((std::string(getenv("YREL_DIALOG_SCREENSHOT")) + ".menu.png").c_str());
  DestroyWindow(Window());
  link.distributor.UnregisterCommandServer(h);
}

}  // namespace

namespace {

// Returns the whole content wherever the position stands: the size comes from Stat and the reading
// starts at the front. The 1 is STATFLAG_NONAME, which keeps Stat from allocating a name that
// would have to be freed. The position is left at the end.
std::vector<unsigned char> Bytes(IStream* stream) {
  STATSTG stat = {};
  stream->Stat(&stat, 1);
  std::vector<unsigned char> bytes(static_cast<size_t>(stat.cbSize.QuadPart));
  LARGE_INTEGER zero = {};
  stream->Seek(zero, STREAM_SEEK_SET, nullptr);
  ULONG read = 0;
  if (!bytes.empty()) stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
  return bytes;
}

// The counterpart of Bytes: a memory stream holding the bytes and positioned at its start. The
// caller releases it, and the memory goes with the last reference.
IStream* StreamOf(const std::vector<unsigned char>& bytes) {
  IStream* stream = nullptr;
  CreateStreamOnHGlobal(nullptr, TRUE, &stream);
  ULONG written = 0;
  if (!bytes.empty()) stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
  LARGE_INTEGER zero = {};
  stream->Seek(zero, STREAM_SEEK_SET, nullptr);
  return stream;
}

// Reads four bytes with the lowest first, so 10 02 00 00 in hex gives 0x210, or 528. The top byte
// is widened before the shift, because shifting it as an int could run into the sign bit. `at + 3`
// has to lie inside the vector.
ULONG Word(const std::vector<unsigned char>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (ULONG(b[at + 3]) << 24);
}
// Overwrites four bytes in the order Word reads them; the vector keeps its length.
void SetWord(std::vector<unsigned char>& b, size_t at, ULONG value) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

// Sends a record through two dialogs. Saved() makes the bytes from the fixture's dialog and
// LoadInto() reads them into a second one, whose own link keeps apart what the loading asks of the
// manager.
class DialogRecord : public Dialog {
 protected:
  // A dialog with a caption, a place, a menu and two controls.
  std::vector<unsigned char> Saved() {
    dialog->put_Caption(CComBSTR(u"Record"));
    MoveWindow(Window(), 30, 40, 220, 160, TRUE);
    dialog->put_RememberWindowPosition(VARIANT_FALSE);
    dialog->InsertItem(0);
    dialog->SetText(0, CComBSTR(u"Run"));
    dialog->SetCommand(0, CComBSTR(u"Run"));
    dialog->SetShortcut(0, CComBSTR(u"F5"));
    LoadControls(dialog);
    IStream* stream = nullptr;
    CreateStreamOnHGlobal(nullptr, TRUE, &stream);
    EXPECT_EQ(S_OK, dialog->Save(stream));
    auto bytes = Bytes(stream);
    stream->Release();
    return bytes;
  }
  // A second dialog that loads the record.
  HRESULT LoadInto(CYrelDialog*& other, const std::vector<unsigned char>& bytes, std::vector<unsigned char>* again) {
    // The second dialog is made before the load is tried, so the caller has to pass it to Drop
    // even when the load fails.
    CYrelDialog::Create(&other);
    other->SetParentLink(&otherLink);
    other->CreateDialogWindow(nullptr);
    IStream* stream = StreamOf(bytes);
    const HRESULT hr = other->Load(stream);
    ULARGE_INTEGER at = {};
    LARGE_INTEGER zero = {};
    // Moving by zero from the current position is how a stream tells where it stands, which here
    // is how far Load has read.
    stream->Seek(zero, STREAM_SEEK_CUR, &at);
    loadedTo = at.QuadPart;
    stream->Release();
    if (again && SUCCEEDED(hr)) {
      IStream* out = nullptr;
      CreateStreamOnHGlobal(nullptr, TRUE, &out);
      EXPECT_EQ(S_OK, other->Save(out));
      *again = Bytes(out);
      out->Release();
    }
    return hr;
  }
  // Takes the window down before giving up the reference, in the same order as TearDown. The
  // destruction still reaches otherLink, which the fixture keeps alive.
  void Drop(CYrelDialog* other) {
    DestroyWindow(other->GetWindow());
    other->Release();
  }
  ManagerLink otherLink;
  ULONGLONG loadedTo = 0;
};

TEST_F(DialogRecord, SavedAndLoadedByteForByte) {
  const auto bytes = Saved();
  ASSERT_GT(bytes.size(), 40u);
  // Word 0 is the length of the whole record, itself included. Word 4 is the length of the header
  // section, which also counts itself: 12 bytes from offset 4 up to 16. Word 8 is the format.
  EXPECT_EQ(bytes.size(), Word(bytes, 0));
  EXPECT_EQ(12u, Word(bytes, 4));
  EXPECT_EQ(3u, Word(bytes, 8));
  CYrelDialog* other = nullptr;
  std::vector<unsigned char> again;
  ASSERT_EQ(S_OK, LoadInto(other, bytes, &again));
  // Saving the loaded dialog has to give the same bytes, which covers every stored part at once,
  // including those not looked at one by one below.
  EXPECT_EQ(bytes, again);
  char caption[32] = {};
  GetWindowText(other->GetWindow(), caption, sizeof caption);
  EXPECT_STREQ("Record", caption);
  LONG items = 0;
  other->GetCount(&items);
  EXPECT_EQ(1, items);
  // Loading a record makes the new window the active one at its own manager.
  EXPECT_EQ(other->GetWindow(), otherLink.active);
  ULONGLONG size = 0;
  IStream* stream = StreamOf(bytes);
  // Asks for the record's length alone, which has to agree with the number of bytes that Save
  // wrote.
  EXPECT_EQ(S_OK, other->PeekRecordSize(stream, &size));
  EXPECT_EQ(bytes.size(), size);
  stream->Release();
  Drop(other);
}

TEST_F(DialogRecord, LongerSectionsOfANewerWriterAreSkipped) {
  auto bytes = Saved();
  // Four unknown bytes at the end of the header section, and four behind the record.
  std::vector<unsigned char> longer(bytes.begin(), bytes.begin() + 16);
  longer.insert(longer.end(), {0xAA, 0xBB, 0xCC, 0xDD});
  longer.insert(longer.end(), bytes.begin() + 16, bytes.end());
  longer.insert(longer.end(), {1, 2, 3, 4});
  // The lengths have to take in the added bytes: the header section grows from 12 to 16, and the
  // record by 8 in all. The total is set before the two 9s are added, so these lie outside the
  // record.
  SetWord(longer, 4, 16);
  SetWord(longer, 0, static_cast<ULONG>(longer.size()));
  longer.insert(longer.end(), {9, 9});  // the next record's first bytes
  CYrelDialog* other = nullptr;
  std::vector<unsigned char> again;
  ASSERT_EQ(S_OK, LoadInto(other, longer, &again));
  // The unknown bytes are passed over and not kept, so saving gives the original record again.
  EXPECT_EQ(bytes, again);
  // Without the two 9s that follow it. A load that stopped early or read on would leave the stream
  // in the wrong place for the next record.
  EXPECT_EQ(longer.size() - 2, loadedTo);  // at the record's end
  Drop(other);
}

TEST_F(DialogRecord, BadRecordsAreRefused) {
  const auto bytes = Saved();
  struct Case {
    const char* name;
    std::function<void(std::vector<unsigned char>&)> spoil;
  };
  // Each row spoils one thing: the format word at 8, the length at 16 where the section after the
  // header begins, a byte at 24 that belongs to the property block's interface, or the size of the
  // data itself.
  const Case cases[] = {
      {"format 2", [](auto& b) { SetWord(b, 8, 2); }},
      {"section past the record", [](auto& b) { SetWord(b, 16, 0x7FFFFFFF); }},
      {"property block through another interface", [](auto& b) { b[24] ^= 0xFF; }},
      {"cut short", [](auto& b) { b.resize(b.size() / 2); }},
  };
  for (const auto& c : cases) {
    // A fresh copy for each row, so that a refusal is due to this one change alone.
    auto spoiled = bytes;
    c.spoil(spoiled);
    CYrelDialog* other = nullptr;
    EXPECT_NE(S_OK, LoadInto(other, spoiled, nullptr)) << c.name;
    Drop(other);
  }
}

}  // namespace
