// The editor's context menu as a user opens it: a right click posted to a
// dialog and taken by the main loop's share of the manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "main/configuration/tests/ManagerFixture.h"
#include "main/controls/MultiPageFrame.h"
#include "platform/com/Utf16.h"
#include "platform/base/ManualClock.h"
#include "platform/win/Controls.h"
#include "platform/win/InputState.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/Menus.h"
#include "platform/win/WindowStyles.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

using yrel::testing::Manager;

class EditorMenu : public Manager {
 protected:
  // Right-clicks the frame of dialog `index` at a client point and picks
  // `choice` (0: none); the listing of the menu shown, empty when none was.
  std::string RightClick(int index, POINT at, int choice, HWND target = nullptr) {
    // The responder below writes to this string and reads the choice by reference, so it must not
    // outlive this call; the script is cleared before returning for that reason.
    std::string listing;
    yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
      yrel::platform::UiAnswer answer;
      if (call.kind == yrel::platform::UiKind::Menu) {
        listing = call.text;
        answer.result = choice;
      } else {
        // Anything that is not a menu is answered with yes. The confirmation of a deletion is
        // therefore agreed to without the test scripting it.
        answer.result = IDYES;
      }
      return answer;
    });
    // With an explicit target the point counts in that window's client area, not the frame's, and
    // the index is then unused.
    if (!target) target = FrameWindow(index);
    // The click is posted, not sent, so it passes through the message loop, where the manager gets
    // its look at messages. Nothing has happened until Pump runs.
    PostMessage(target, WM_RBUTTONDOWN, 0, MAKELPARAM(at.x, at.y));
    Pump();
    yrel::platform::ClearUiScript();
    return listing;
  }
  // The frame is taken to be the topmost child of the dialog window, so a dialog with another
  // child above it would break the tests that use this.
  HWND FrameWindow(int index) const { return GetWindow(manager->GetDialogWindow(index), GW_CHILD); }
  // Lists direct children only, front to back in z-order. The tests rely on that order: front() is
  // the topmost child and back() the one behind all others.
  static std::vector<HWND> Children(HWND window) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      children.push_back(child);
    return children;
  }
  static void SetLocked(CYrelDialog* dialog, bool locked) {
    // COM booleans use -1 for true, so the C++ value is translated here and compared with
    // VARIANT_FALSE when read back.
    dialog->put_Locked(locked ? VARIANT_TRUE : VARIANT_FALSE);
  }
  static bool Locked(CYrelDialog* dialog) {
    // Starts as false, so a getter that writes nothing reads as unlocked.
    VARIANT_BOOL locked = VARIANT_FALSE;
    dialog->get_Locked(&locked);
    return locked != VARIANT_FALSE;
  }
};

// The listing joins its items with a bar, each as text, equals sign and command number. This
// constant stops after "&Insert=" because the submenu's own listing follows there, so it can be
// compared only with the beginning of a developer's menu.
const std::string kDeveloperItems =
    "&Lock=148|&User Interface Editor=149|&Main Dialog=150|&Delete Dialog=152|&New Dialog=151|"
    "Load Configuration=157|Save Configuration=156|&Insert=";

TEST_F(EditorMenu, TheItemsFollowTheLockAndTheDeveloperMode) {
  struct Case {
    bool developer, locked;
    std::string starts;  // the listing's beginning; empty: no menu
  };
  const Case cases[] = {
      {false, true, ""},
      {false, false, "&TabOrder=124|&Delete=123"},
      {true, true, kDeveloperItems},
      {true, false, "&TabOrder=124|&Delete=123|" + kDeveloperItems},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.developer ? "developer" : "user") + (c.locked ? ", locked" : ", unlocked"));
    // Every case gets a fresh manager, since the developer mode is chosen when the manager starts
    // and the dialogs of the previous case must not be counted.
    Dispose();
    manager = NewManager();
    if (c.developer) {
      ASSERT_EQ(S_OK, manager->StartUp("Developer"));
    } else {
      Attach();
    }
    const int index = AddNamedDialog("Scan");
    SetLocked(manager->GetDialog(index), c.locked);
    const std::string listing = RightClick(index, {20, 20}, 0);
    // Compares only as many characters as the case gives. For an empty expectation this compares
    // two empty strings and proves nothing, which is why the next check demands an empty listing
    // outright.
    EXPECT_EQ(c.starts, listing.substr(0, c.starts.size()));
    if (c.starts.empty()) EXPECT_EQ("", listing);
    if (!c.developer) EXPECT_EQ(c.starts, listing);  // nothing more outside developer mode
    // Dialogs are counted from 0 and the new one is the last, so an unchanged count is index + 1.
    // Choosing nothing must neither add nor remove a dialog.
    EXPECT_EQ(index + 1, manager->GetDialogCount());
  }
}

// Picks four insert commands in turn at the same point and checks where the new window lands. For
// 128, a 200 x 200 control clicked at (320, 250) must have its corner at (320 - 100, 250 - 100) =
// (220, 150); for 135, 60 x 30, it is (290, 235).
TEST_F(EditorMenu, AnInsertedControlIsCentredOnTheClick) {
  struct Case {
    int choice;
    SIZE size;
  };
  const Case cases[] = {{128, {200, 200}}, {126, {50, 50}}, {133, {200, 30}}, {135, {60, 30}}};
  ASSERT_EQ(S_OK, manager->StartUp("Developer"));
  const int index = AddNamedDialog("Scan");
  HWND dialog = manager->GetDialogWindow(index);
  MoveWindow(dialog, 100, 100, 700, 600, TRUE);
  HWND frame = FrameWindow(index);
  RECT framePlace = {};
  GetWindowRect(frame, &framePlace);
  // The click is given in frame coordinates while the dialog was sized from outside, so the test
  // first makes sure that both client areas share an origin.
  POINT frameOrigin = {framePlace.left, framePlace.top};
  ScreenToClient(dialog, &frameOrigin);
  ASSERT_EQ(0, frameOrigin.x);  // the frame fills the dialog's client area
  ASSERT_EQ(0, frameOrigin.y);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    const std::vector<HWND> before = Children(frame);
    const POINT click = {320, 250};
    // The message goes straight to the frame's handle, so controls inserted by earlier rounds at
    // the same point cannot catch the click.
    RightClick(index, click, c.choice);
    const std::vector<HWND> after = Children(frame);
    ASSERT_EQ(before.size() + 1, after.size());
    HWND added = nullptr;
    // The new window is found as the one child that was not there before, which makes no
    // assumption about its place in the z-order.
    for (HWND child : after)
      if (std::find(before.begin(), before.end(), child) == before.end()) added = child;
    ASSERT_NE(nullptr, added);
    RECT place = {};
    GetWindowRect(added, &place);
    POINT corner = {place.left, place.top};
    ScreenToClient(frame, &corner);
    EXPECT_EQ(click.x - c.size.cx / 2, corner.x);
    EXPECT_EQ(click.y - c.size.cy / 2, corner.y);
    EXPECT_EQ(c.size.cx, place.right - place.left);
    EXPECT_EQ(c.size.cy, place.bottom - place.top);
  }
}

// Each kind picked from the Insert menu stands in the dialog as what it is;
// a property control shows the properties of what the editor works on: the
// dialog, or the selected control's place.
TEST_F(EditorMenu, EachKindInsertedFromTheMenuShowsItsOwnWindows) {
  // Pairs a menu command with the window class expected for it. A null class stands for a control
  // that paints itself in a "YrelControlLook" window. Command 147 comes last, and its list view is
  // kept for the property checks after the loop.
  const struct {
    int choice;
    const char* windowClass;  // the kind's window, or its first child's
  } kinds[] = {{134, TRACKBAR_CLASS}, {137, "Edit"},    {139, "ListBox"},     {155, TRACKBAR_CLASS},
               {142, nullptr},        {143, "Button"},  {144, "Button"},      {145, nullptr},
               {146, nullptr},        {154, WC_TREEVIEW}, {147, WC_LISTVIEW}};
  ASSERT_EQ(S_OK, manager->StartUp("Developer"));
  const int index = AddNamedDialog("Scan");
  HWND dialog = manager->GetDialogWindow(index);
  MoveWindow(dialog, 100, 100, 900, 700, TRUE);
  HWND frame = FrameWindow(index);
  // Taken before anything is inserted, so it is the control the dialog came with; it is selected
  // later to see its place in the property list.
  HWND button = Children(frame).front();
  HWND properties = nullptr;
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.choice);
    const std::vector<HWND> before = Children(frame);
    RightClick(index, POINT{450, 350}, kind.choice);
    const std::vector<HWND> after = Children(frame);
    ASSERT_EQ(before.size() + 1, after.size());
    // A newly inserted control is expected behind its siblings, so the last child is the new host.
    // Its first child is the control's own window.
    HWND host = after.back();
    HWND shown = GetWindow(host, GW_CHILD);
    ASSERT_NE(nullptr, shown) << "the kind has a window";
    char name[64] = {};
    GetClassName(shown, name, sizeof name);
    if (!kind.windowClass) {
      // The class is compared exactly here, but without regard to case below, because window class
      // names are not case sensitive.
      EXPECT_STREQ("YrelControlLook", name);
    } else if (strcasecmp(name, kind.windowClass) != 0) {
      HWND found = nullptr;
      // The expected window may sit one level down inside a wrapper window, so the direct children
      // are searched as well. The name buffer is reused and no longer holds the wrapper's class
      // afterwards.
      for (HWND child : Children(shown)) {
        GetClassName(child, name, sizeof name);
        if (strcasecmp(name, kind.windowClass) == 0) found = child;
      }
      EXPECT_NE(nullptr, found) << kind.windowClass;
      // Set only when the list view was found as a child of the control's window. If it was not,
      // the assertion after the loop stops the test before a null handle is queried.
      if (kind.choice == 147) properties = found;
    }
  }
  ASSERT_NE(nullptr, properties);
  // Looks a property up the way a user reads the list: column 0 holds the name and column 1 the
  // value. A name that is not listed gives text such as "(no Caption)", so absence can be compared
  // like any value.
  auto shows = [&](const std::string& property) {
    char text[128] = {};
    const int rows = static_cast<int>(SendMessage(properties, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < rows; ++row) {
      // Value-initialised, so iSubItem is 0 and the first request reads the name column.
      LVITEMA item{};
      item.pszText = text;
      item.cchTextMax = sizeof text;
      SendMessage(properties, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
      if (property != text) continue;
      // The second request reads the value into the same buffer, overwriting the name, which has
      // already been compared.
      item.iSubItem = 1;
      SendMessage(properties, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
      return std::string(text);
    }
    return std::string("(no ") + property + ")";
  };
  // Going through null first makes the activation of the dialog a real change, whichever window
  // was active before.
  manager->SetActiveDialogWindow(nullptr);
  manager->SetActiveDialogWindow(dialog);
  EXPECT_EQ("Scan", shows("Caption")) << "the active dialog's";
  ASSERT_TRUE(manager->SelectControlWindow(button));
  EXPECT_EQ("(no Caption)", shows("Caption")) << "a selected control's place instead";
  EXPECT_EQ("10", shows("Left"));
  EXPECT_EQ("80", shows("Width"));
  EXPECT_EQ("24", shows("Height"));
}

// Runs the developer's commands one after another on a single dialog, so each step starts from the
// state the previous one left. The dialog starts locked, and the menu must still open in developer
// mode.
TEST_F(EditorMenu, TheDevelopersItemsChangeTheDialog) {
  ASSERT_EQ(S_OK, manager->StartUp("Developer"));
  const int index = AddNamedDialog("Scan");
  CYrelDialog* dialog = manager->GetDialog(index);
  SetLocked(dialog, true);
  RightClick(index, {20, 20}, 148);  // &Lock
  EXPECT_FALSE(Locked(dialog));
  RightClick(index, {20, 20}, 148);
  EXPECT_TRUE(Locked(dialog));
  RightClick(index, {20, 20}, 150);  // &Main Dialog
  EXPECT_EQ(Main, manager->GetEntry(index)->kind);
  // Picking the command again must not take the role away and leave no main dialog.
  RightClick(index, {20, 20}, 150);  // nobody else takes the role: refused
  EXPECT_EQ(Main, manager->GetEntry(index)->kind);
  const int count = manager->GetDialogCount();
  RightClick(index, {20, 20}, 151);  // &New Dialog
  // The new dialog is appended, so the old count is also its index, which the next check uses.
  ASSERT_EQ(count + 1, manager->GetDialogCount());
  EXPECT_TRUE(manager->IsDialogOpen(count));
  RightClick(index, {20, 20}, 152);  // &Delete Dialog, agreed
  Pump();
  // Searched by name and not by index, because another dialog may stand at the old index once this
  // one is gone.
  EXPECT_EQ(-1, manager->FindDialogByName("Scan"));
}

// The scripted answer returns a command number whether or not the menu listed it. That lets the
// test pick developer commands in a user's menu and check that the editor ignores them.
TEST_F(EditorMenu, ItemsThatTheMenuDoesNotOfferDoNothing) {
  Attach();
  const int index = AddNamedDialog("Scan");
  CYrelDialog* dialog = manager->GetDialog(index);
  SetLocked(dialog, false);
  const size_t controls = Children(FrameWindow(index)).size();
  RightClick(index, {20, 20}, 148);  // &Lock is a developer's item
  EXPECT_FALSE(Locked(dialog));
  RightClick(index, {20, 20}, 128);  // so is &Insert
  EXPECT_EQ(controls, Children(FrameWindow(index)).size());
  RightClick(index, {20, 20}, 151);
  EXPECT_EQ(index + 1, manager->GetDialogCount());
}

// A window hosting a control, as the control library's host windows do.
struct HostedDouble : IUnknown {
  // Answers nothing but IUnknown. The comma expression clears the out pointer before returning the
  // failure, as COM asks of every refused query.
  STDMETHOD(QueryInterface)(REFIID iid, void** object) override {
    if (iid != IID_IUnknown) return *object = nullptr, E_NOINTERFACE;
    *object = this;
    AddRef();
    return S_OK;
  }
  STDMETHOD_(ULONG, AddRef)() override { return static_cast<ULONG>(++refs); }
  // Only counts and never deletes, because the object is not allocated on the heap. The count
  // starts at 0 and must be back at 0 when every borrowed reference has been returned, which is
  // what the tests check.
  STDMETHOD_(ULONG, Release)() override { return static_cast<ULONG>(--refs); }
  long refs = 0;
};

// Stands for the control of every host made without one of its own. It is one object for the whole
// run and its count is never reset, so a reference lost in one test also shows in later ones.
HostedDouble g_hosted;

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The number of a registered message is known only at run time but is the same for everyone who
  // registers that name, so asking once is enough.
  static const UINT getControl = RegisterWindowMessage("WM_ATLGETCONTROL");
  if (message == getControl) {
    auto* control = reinterpret_cast<IUnknown*>(GetWindowLongPtr(window, GWLP_USERDATA));
    // The user data is null for hosts without a control of their own, and for all hosts until
    // MakeHost has stored the pointer after creating the window.
    if (!control) control = &g_hosted;
    // The caller receives a counted reference and has to release it. Without this AddRef the
    // counts would drop below zero and the leak checks would mean nothing.
    control->AddRef();
    return reinterpret_cast<LRESULT>(control);
  }
  return DefWindowProc(window, message, wParam, lParam);
}

// Creates a child window that answers the question for its control. It is made visible unless told
// otherwise, since hidden hosts get no tab order label. The control is passed as IUnknown and read
// back as IUnknown, so a class with several COM bases must be cast to one of them by the caller.
HWND MakeHost(HWND parent, int x, int y, bool visible = true, IUnknown* control = nullptr, SIZE size = {40, 30}) {
  WNDCLASSEXA windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  // Registers the class on first use only; a second registration under the same name would fail.
  if (!GetClassInfoExA(GetModuleHandle(nullptr), "TestControlHost", &windowClass)) {
    windowClass.lpfnWndProc = &HostProc;
    windowClass.hInstance = GetModuleHandle(nullptr);
    windowClass.lpszClassName = "TestControlHost";
    RegisterClassExA(&windowClass);
  }
  HWND host = CreateWindowExA(0, "TestControlHost", "", WS_CHILD | (visible ? WS_VISIBLE : 0), x, y, size.cx,
                              size.cy, parent, nullptr, GetModuleHandle(nullptr), nullptr);
  // Stores the bare pointer without a reference. The caller keeps the control alive for as long as
  // the window may be asked for it.
  SetWindowLongPtr(host, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(control));
  return host;
}

// A container control: what is added to it and its "Locked" property.
struct ContainerDouble : IYrelControlContainer, IDispatch {
  // IUnknown is answered through the container base every time, so the object has a single
  // identity although it inherits IUnknown twice. IDispatch needs its own cast because it is a
  // different base with a different address.
  STDMETHOD(QueryInterface)(REFIID iid, void** object) override {
    if (iid == IID_IUnknown || iid == __uuidof(IYrelControlContainer)) {
      *object = static_cast<IYrelControlContainer*>(this);
    } else if (iid == IID_IDispatch) {
      *object = static_cast<IDispatch*>(this);
    } else {
      return *object = nullptr, E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  STDMETHOD_(ULONG, AddRef)() override { return static_cast<ULONG>(++refs); }
  STDMETHOD_(ULONG, Release)() override { return static_cast<ULONG>(--refs); }
  STDMETHOD(Attach)(IYrelControlSite*, HWND) override { return S_OK; }
  STDMETHOD(FilterMessage)(HWND, UINT, WPARAM, LPARAM, VARIANT_BOOL*, VARIANT_BOOL*) override { return S_OK; }
  STDMETHOD(SetPropertyObject)(IDispatch*) override { return S_OK; }
  STDMETHOD(SetSelectedObject)(IDispatch*) override { return S_OK; }
  STDMETHOD(AddControl)(LPCOLESTR progId, LONG left, LONG top, LONG width, LONG height) override {
    // Kept as one line of text, program name then left, top, width and height, so that a test
    // compares a whole insertion at once.
    added.push_back(yrel::com::Utf16ToUtf8(progId) + " " + std::to_string(left) + " " + std::to_string(top) + " " +
                    std::to_string(width) + " " + std::to_string(height));
    return S_OK;
  }
  STDMETHOD(DragControl)(HWND control, LONG x, LONG y) override {
    // Recorded and not carried out: the control does not move, and the test looks at which window
    // and grab point were handed over.
    dragged.push_back({control, POINT{x, y}});
    return S_OK;
  }
  STDMETHOD(GetLocked)(VARIANT_BOOL* value) override { return *value = locked ? VARIANT_TRUE : VARIANT_FALSE, S_OK; }
  STDMETHOD(GetTypeInfoCount)(UINT* count) override { return *count = 0, S_OK; }
  STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    // Knows one name and gives it the number 42, the same number Invoke checks for. Both must be
    // changed together.
    if (count != 1 || yrel::com::Utf16ToUtf8(names[0]) != "Locked") return DISP_E_UNKNOWNNAME;
    return ids[0] = 42, S_OK;
  }
  STDMETHOD(Invoke)(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                    UINT*) override {
    if (id != 42) return DISP_E_MEMBERNOTFOUND;
    if (flags & DISPATCH_PROPERTYPUT) {
      // Accepts exactly one boolean argument, so a caller passing another type gets an error and
      // leaves the lock as it was.
      if (params->cArgs != 1 || params->rgvarg[0].vt != VT_BOOL) return DISP_E_TYPEMISMATCH;
      locked = params->rgvarg[0].boolVal != VARIANT_FALSE;
      return S_OK;
    }
    // Every call that is not a property put is treated as a read, so the result pointer must not
    // be null for it.
    result->vt = VT_BOOL;
    result->boolVal = locked ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  long refs = 0;
  bool locked = false;
  std::vector<std::string> added;
  std::vector<std::pair<HWND, POINT>> dragged;
};

// Adds what the tab order mode needs: clicks at screen points, clicks on a given control's label,
// and two views of the result, the z-order of the hosts and the numbers shown. While labels exist
// the dialog holds the mouse capture, so clicks are addressed to the capture window.
class TabOrder : public EditorMenu {
 protected:
  // Posts a left click at a screen point to the window holding the capture.
  void ClickAt(POINT screen) {
    // Without a capture the click goes to the window under the point, as a real one would.
    HWND target = GetCapture() ? GetCapture() : WindowFromPoint(screen);
    POINT client = screen;
    ScreenToClient(target, &client);
    PostMessage(target, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.x, client.y));
    Pump();
  }
  void ClickLabelOf(HWND control) {
    const CTabOrderEditor* editor = manager->GetTabOrderEditor();
    // An assertion in a helper leaves only the helper. The test itself goes on, so its later
    // checks still run after a failure here.
    ASSERT_NE(nullptr, editor);
    for (int i = 0; i < editor->GetLabelCount(); ++i)
      if (editor->GetLabel(i)->control == control) {
        RECT place = {};
        GetWindowRect(editor->GetLabel(i)->label->GetWindow(), &place);
        // Two pixels inside the label's corner, so the point is on the label and not on its edge.
        return ClickAt({place.left + 2, place.top + 2});
      }
    FAIL() << "no label on the control";
  }
  // The hosts among the frame's children, in z-order.
  std::vector<HWND> HostOrder(HWND frame, const std::vector<HWND>& hosts) {
    std::vector<HWND> order;
    for (HWND child : Children(frame))
      if (std::find(hosts.begin(), hosts.end(), child) != hosts.end()) order.push_back(child);
    return order;
  }
  // The number each control's label shows, 0 for none.
  int NumberOf(HWND control) {
    const CTabOrderEditor* editor = manager->GetTabOrderEditor();
    for (int i = 0; editor && i < editor->GetLabelCount(); ++i)
      if (editor->GetLabel(i)->control == control) {
        const CTabOrderLabel* label = editor->GetLabel(i)->label;
        RECT place = {}, host = {};
        GetWindowRect(label->GetWindow(), &place);
        GetWindowRect(control, &host);
        EXPECT_EQ(host.left, place.left);  // over the control's corner
        EXPECT_EQ(host.top, place.top);
        EXPECT_TRUE(IsWindowVisible(label->GetWindow()));
        return label->GetNumber();
      }
    return 0;
  }
};

TEST_F(TabOrder, ClicksOnTheLabelsSetTheOrderAndRenumber) {
  Attach();
  const int index = AddNamedDialog("Scan", "Exit", false);
  HWND dialog = manager->GetDialogWindow(index);
  MoveWindow(dialog, 100, 100, 600, 400, TRUE);
  SetLocked(manager->GetDialog(index), false);
  HWND frame = FrameWindow(index);
  HWND a = MakeHost(frame, 20, 100), b = MakeHost(frame, 120, 100), c = MakeHost(frame, 220, 100);
  HWND hidden = MakeHost(frame, 320, 100, false);
  const std::vector<HWND> hosts = {a, b, c, hidden};
  // The starting order is read back instead of assumed; only the numbering that follows from it is
  // checked.
  const std::vector<HWND> before = HostOrder(frame, hosts);
  EXPECT_EQ("&TabOrder=124|&Delete=123", RightClick(index, {300, 300}, 124));
  ASSERT_NE(nullptr, manager->GetTabOrderEditor());
  EXPECT_EQ(3, manager->GetTabOrderEditor()->GetLabelCount());  // the hidden control has none
  EXPECT_EQ(dialog, GetCapture());
  int expected = 0;
  // Visible hosts count up from 1 in z-order, and the hidden one is skipped without using up a
  // number. An order of a, b, hidden, c would give 1, 2, 0, 3.
  for (HWND host : before) EXPECT_EQ(host == hidden ? 0 : ++expected, NumberOf(host));

  // The first control clicked goes to the front and each further one behind the one clicked before
  // it, so clicking c, a, b gives the z-order c, a, b and the numbers 1, 2, 3.
  ClickLabelOf(c);
  ClickLabelOf(a);
  ClickLabelOf(b);
  ASSERT_NE(nullptr, manager->GetTabOrderEditor());
  const std::vector<HWND> after = HostOrder(frame, hosts);
  ASSERT_EQ(4u, after.size());
  EXPECT_EQ(c, after[0]);
  EXPECT_EQ(a, after[1]);
  EXPECT_EQ(b, after[2]);
  EXPECT_EQ(hidden, after[3]);
  EXPECT_EQ(c, Children(frame).front());  // in front of every control not clicked
  EXPECT_EQ(1, NumberOf(c));
  EXPECT_EQ(2, NumberOf(a));
  EXPECT_EQ(3, NumberOf(b));

  // Clicking an already clicked control moves it behind the nearest clicked one above it.
  ClickLabelOf(b);
  // The nearest clicked control above b is a, and b already stands right behind it, so the
  // repeated click changes nothing.
  EXPECT_EQ((std::vector<HWND>{c, a, b, hidden}), HostOrder(frame, hosts));

  // A screen point: the dialog spans (100, 100) to (700, 500) and the hosts are 30 high and start
  // about 100 below its top. At y = 390 the click is inside the dialog but well below every label.
  ClickAt({130, 390});  // beside every label
  EXPECT_EQ(nullptr, manager->GetTabOrderEditor());
  EXPECT_EQ(nullptr, GetCapture());
  EXPECT_EQ((std::vector<HWND>{c, a, b, hidden}), HostOrder(frame, hosts));  // the order stays
  // The hosts were asked for their controls while the mode ran; every reference obtained that way
  // must have been given back.
  EXPECT_EQ(0, g_hosted.refs);
}

// The mode starts even with nothing to number, but then takes no capture. The click is therefore
// posted to the frame itself, and it must still end the mode.
TEST_F(TabOrder, WithoutVisibleControlsNothingIsNumberedAndTheFirstClickEndsTheMode) {
  Attach();
  const int index = AddNamedDialog("Scan", "Exit", false);
  SetLocked(manager->GetDialog(index), false);
  MakeHost(FrameWindow(index), 20, 100, false);
  RightClick(index, {20, 20}, 124);
  ASSERT_NE(nullptr, manager->GetTabOrderEditor());
  EXPECT_EQ(0, manager->GetTabOrderEditor()->GetLabelCount());
  EXPECT_EQ(nullptr, GetCapture());
  PostMessage(FrameWindow(index), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 30));
  Pump();
  EXPECT_EQ(nullptr, manager->GetTabOrderEditor());
}

TEST_F(TabOrder, ARightClickAndTheDialogsEndEndTheMode) {
  Attach();
  const int index = AddNamedDialog("Scan");
  SetLocked(manager->GetDialog(index), false);
  MakeHost(FrameWindow(index), 20, 100);
  RightClick(index, {200, 20}, 124);
  ASSERT_NE(nullptr, manager->GetTabOrderEditor());
  // The same call is used first with no choice, to end the mode, and then with 124, to enter it
  // again. That shows the mode can be restarted on the same dialog.
  RightClick(index, {200, 20}, 0);  // a right click ends it before its menu opens
  EXPECT_EQ(nullptr, manager->GetTabOrderEditor());
  RightClick(index, {200, 20}, 124);
  ASSERT_NE(nullptr, manager->GetTabOrderEditor());
  // Closed while the labels are up. The editor must go with the dialog, not stay behind pointing
  // at destroyed windows.
  manager->CloseDialogAt(index);
  Pump();
  EXPECT_EQ(nullptr, manager->GetTabOrderEditor());
}

TEST_F(TabOrder, ADialogLockedMeanwhileStillGivesItsClicksToTheLabelsAndARightClickEndsTheMode) {
  Attach();
  const int index = AddNamedDialog("Scan", "Exit", false);
  HWND dialog = manager->GetDialogWindow(index);
  MoveWindow(dialog, 100, 100, 600, 400, TRUE);
  SetLocked(manager->GetDialog(index), false);
  HWND frame = FrameWindow(index);
  HWND a = MakeHost(frame, 20, 100), b = MakeHost(frame, 120, 100);
  const std::vector<HWND> hosts = {a, b};
  RightClick(index, {300, 300}, 124);
  ASSERT_NE(nullptr, manager->GetTabOrderEditor());
  const std::vector<HWND> before = HostOrder(frame, hosts);
  // Locked after the mode has begun. The lock normally hands clicks to the controls, but a running
  // tab order mode must come first.
  SetLocked(manager->GetDialog(index), true);
  // The host standing second is clicked, so it must move to the front and the two trade numbers.
  // Clicking the first would leave the order as it was and prove nothing.
  ClickLabelOf(before[1]);
  ASSERT_NE(nullptr, manager->GetTabOrderEditor());
  EXPECT_EQ((std::vector<HWND>{before[1], before[0]}), HostOrder(frame, hosts));
  EXPECT_EQ(1, NumberOf(before[1]));
  EXPECT_EQ(2, NumberOf(before[0]));
  // A click on a label must not also be taken as a click that selects the control beneath it.
  EXPECT_EQ(nullptr, manager->GetSelectedControl());  // the clicks select nothing

  EXPECT_EQ("", RightClick(index, {300, 300}, 0));  // locked: no menu, but the mode ends
  EXPECT_EQ(nullptr, manager->GetTabOrderEditor());
  EXPECT_EQ(nullptr, GetCapture());
  EXPECT_EQ((std::vector<HWND>{before[1], before[0]}), HostOrder(frame, hosts));
}

// The menu's items over windows that host controls.
class EditorOnControls : public TabOrder {};

TEST_F(EditorOnControls, DeleteRemovesTheControlTheRightClickSelected) {
  Attach();
  const int index = AddNamedDialog("Scan");
  SetLocked(manager->GetDialog(index), false);
  HWND host = MakeHost(FrameWindow(index), 20, 100);
  // Nothing is chosen the first time, which shows that the right click alone selects the control.
  // The point (5, 5) counts from the host's own corner.
  EXPECT_EQ("&TabOrder=124|&Delete=123", RightClick(index, {5, 5}, 0, host));
  EXPECT_EQ(host, manager->GetSelectedControl());
  // Delete works on the selection, and the same right click that opens the menu makes it. After
  // the window is gone the selection must be empty and the control's references returned.
  RightClick(index, {5, 5}, 123, host);
  EXPECT_FALSE(IsWindow(host));
  EXPECT_EQ(nullptr, manager->GetSelectedControl());
  EXPECT_EQ(0, g_hosted.refs);
}

TEST_F(EditorOnControls, AContainerControlTakesTheInsertionAndTheLock) {
  ASSERT_EQ(S_OK, manager->StartUp("Developer"));
  const int index = AddNamedDialog("Scan");
  CYrelDialog* dialog = manager->GetDialog(index);
  MoveWindow(manager->GetDialogWindow(index), 100, 100, 700, 600, TRUE);
  SetLocked(dialog, false);
  ContainerDouble container;
  // The cast picks one of the two IUnknown bases; without it the conversion would be ambiguous.
  HWND box = MakeHost(FrameWindow(index), 50, 60, true, static_cast<IYrelControlContainer*>(&container), {400, 300});
  HWND inner = MakeHost(box, 10, 10);
  RightClick(index, {30, 40}, 128, inner);  // "&Frame", 200 x 200, centred on the click
  ASSERT_EQ(1u, container.added.size());
  // The inner host stands at (10, 10) in the box, so the click at (30, 40) is (40, 50) there, and
  // half of 200 is taken off each way. Negative corners are passed on as they are, not moved into
  // view.
  EXPECT_EQ("YrelControls.Frame.1 -60 -50 200 200", container.added[0]);  // (40, 50) in the box
  RightClick(index, {30, 40}, 148, inner);  // "&Lock" goes to the container, not to the dialog
  EXPECT_TRUE(container.locked);
  EXPECT_FALSE(Locked(dialog));
  // Asked with the inner control, the manager answers for the container around it.
  EXPECT_TRUE(manager->IsContainerLocked(inner));
  RightClick(index, {30, 40}, 148, inner);
  EXPECT_FALSE(container.locked);
  // Checked while the container still exists. It is a local object, so a reference held beyond
  // this point would point at dead stack memory.
  EXPECT_EQ(0, container.refs);
}

TEST_F(EditorOnControls, InALockedDialogOnlyAControlOfALockedContainerIsSelected) {
  Attach();
  const int index = AddNamedDialog("Scan");
  SetLocked(manager->GetDialog(index), true);
  ContainerDouble container;
  HWND box = MakeHost(FrameWindow(index), 50, 60, true, static_cast<IYrelControlContainer*>(&container), {400, 300});
  HWND inner = MakeHost(box, 10, 10);
  // The unlocked case runs first, so its null selection cannot come from a leftover, and the
  // locked case must then really select the control. The lock is set on the container directly,
  // without going through the menu.
  for (bool locked : {false, true}) {
    container.locked = locked;
    PostMessage(inner, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    Pump();
    EXPECT_EQ(locked ? inner : nullptr, manager->GetSelectedControl()) << locked;
  }
  EXPECT_EQ(0, container.refs);
}

TEST_F(EditorOnControls, TheLibrarysOwnControlsAreSelectedAndEveryFrameShowsTheEditedObjects) {
  Attach();
  const int scan = AddNamedDialog("Scan");  // holds one real button
  const int stack = AddNamedDialog("Stack");
  CYrelDialog* dialog = manager->GetDialog(scan);
  auto* scanFrame = static_cast<CMultiPageFrame*>(dialog->GetFrame());
  auto* stackFrame = static_cast<CMultiPageFrame*>(manager->GetDialog(stack)->GetFrame());
  // Two windows belong to the button: the host, a child of the frame, which is what gets selected,
  // and the button inside it, which is what the mouse hits.
  HWND buttonHost = GetWindow(FrameWindow(scan), GW_CHILD);
  ASSERT_NE(nullptr, buttonHost);
  HWND button = GetWindow(buttonHost, GW_CHILD);
  ASSERT_NE(nullptr, button);

  // Run mode: a click on the button is the button's, and the active dialog is what the property controls show.
  SetLocked(dialog, true);
  PostMessage(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  Pump();
  EXPECT_EQ(nullptr, manager->GetSelectedControl());
  // The pointers are compared as IDispatch reached through one particular base. Casting through
  // another base could give a different address for the same object.
  IDispatch* scanDispatch = static_cast<IYrelDialog*>(dialog);
  EXPECT_EQ(scanDispatch, scanFrame->GetPropertyObject());
  EXPECT_EQ(scanDispatch, stackFrame->GetPropertyObject());

  // Edit mode: the click selects the button's host; the frames show the dialog collection and the control.
  SetLocked(dialog, false);
  // Selecting it must make every frame hold it as the selected object, not only the frame of its
  // own dialog. Its reference count later shows whether they all let go.
  ContainerDouble shown;  // a control that answers IDispatch
  HWND other = MakeHost(FrameWindow(stack), 20, 100, true, static_cast<IYrelControlContainer*>(&shown));
  PostMessage(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  Pump();
  EXPECT_EQ(buttonHost, manager->GetSelectedControl());
  IDispatch* collection = static_cast<IYrelDialogCollection*>(manager);
  EXPECT_EQ(collection, scanFrame->GetPropertyObject());
  EXPECT_EQ(collection, stackFrame->GetPropertyObject());
  EXPECT_EQ(nullptr, stackFrame->GetSelectedObject()) << "the library's button answers no IDispatch";
  manager->SelectControl(other);
  EXPECT_EQ(static_cast<IDispatch*>(&shown), scanFrame->GetSelectedObject());
  EXPECT_EQ(static_cast<IDispatch*>(&shown), stackFrame->GetSelectedObject());

  // Deleted through the editor's menu, the button leaves its frame's data too.
  RightClick(scan, {5, 5}, 123, button);
  EXPECT_FALSE(IsWindow(buttonHost));
  // The dialog held a single control, so an empty frame means the deletion took the right one and
  // left no window behind.
  EXPECT_EQ(nullptr, GetWindow(FrameWindow(scan), GW_CHILD));
  // The order matters because the container is a local object: the selection is dropped first so
  // the frames release it, then its host is destroyed, then the dialogs are closed. The later
  // dialog is closed first, so the index of the earlier one stays valid.
  manager->SelectControl(nullptr);
  DestroyWindow(other);
  manager->CloseDialogAt(stack);
  manager->CloseDialogAt(scan);
  Pump();
  EXPECT_EQ(0, shown.refs) << "the frames let go of what they showed";
}

// The frames show the manager while a control is selected and the editor
// watches it: neither may keep the manager, its windows or the capture once
// its owner lets go; closing the control's dialog ends the editor's hold.
TEST_F(EditorOnControls, ASelectionBeingEditedEndsWithItsDialogAndItsManager) {
  // Four rounds, covering a closed or open dialog with the button released or still held. The held
  // case matters because the capture and the editor are then in the middle of a drag.
  for (bool closeDialog : {false, true}) {
    for (bool release : {false, true}) {
      SCOPED_TRACE(std::string(closeDialog ? "dialog closed, " : "dialog open, ") +
                   (release ? "pressed and released" : "pressed, still held"));
      // The previous round already ended with Dispose, so disposing must also be possible when no
      // manager is left.
      Dispose();
      manager = NewManager();
      Attach();
      const int index = AddNamedDialog("Scan");
      AddNamedDialog("Stack");  // stays open: the manager is not closing
      SetLocked(manager->GetDialog(index), false);
      HWND dialog = manager->GetDialogWindow(index);
      HWND host = MakeHost(FrameWindow(index), 20, 100);
      PostMessage(host, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
      // Both messages are queued before the pump, so the release follows the press without
      // anything in between.
      if (release) PostMessage(host, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
      Pump();
      ASSERT_NE(nullptr, manager->GetControlEditor());
      ASSERT_EQ(host, manager->GetSelectedControl());
      // A press keeps the capture on the pressed host until the release, so the held rounds start
      // their teardown with a capture in place.
      EXPECT_EQ(release ? nullptr : host, GetCapture());
      if (closeDialog) {
        manager->CloseDialogAt(index);
        Pump();
        EXPECT_FALSE(IsWindow(host));
        EXPECT_EQ(nullptr, manager->GetSelectedControl());
        EXPECT_EQ(nullptr, manager->GetControlEditor());
        EXPECT_EQ(nullptr, GetCapture());
      }
      // With the dialog still open, the manager is let go while a control is selected. If the
      // editor or a frame held it in a circle of references, the windows checked below would
      // survive.
      Dispose();
      EXPECT_FALSE(IsWindow(dialog));
      EXPECT_FALSE(IsWindow(host));
      EXPECT_EQ(nullptr, GetCapture());
    }
  }
}

// Records what the selection's view announces.
struct ChangeSink : IPropertyNotifySink {
  STDMETHOD(QueryInterface)(REFIID iid, void** object) override {
    if (iid != IID_IUnknown && iid != __uuidof(IPropertyNotifySink)) return *object = nullptr, E_NOINTERFACE;
    *object = static_cast<IPropertyNotifySink*>(this);
    AddRef();
    return S_OK;
  }
  STDMETHOD_(ULONG, AddRef)() override { return static_cast<ULONG>(++refs); }
  STDMETHOD_(ULONG, Release)() override { return static_cast<ULONG>(--refs); }
  STDMETHOD(OnChanged)(DISPID dispid) override { return changed.push_back(dispid), S_OK; }
  STDMETHOD(OnRequestEdit)(DISPID) override { return S_OK; }
  // Hands out the recorded changes and leaves the list empty, so each check sees only what was
  // announced since the previous one.
  std::vector<DISPID> Take() { return std::exchange(changed, {}); }
  long refs = 0;
  std::vector<DISPID> changed;
};

// Writes a property the way automation expects it: the value is the one argument, and it carries
// the name DISPID_PROPERTYPUT. The plain integer in the variant owns nothing, so no clearing is
// needed.
HRESULT PutLong(IDispatch* object, DISPID dispid, LONG value) {
  VARIANT argument;
  VariantInit(&argument);
  argument.vt = VT_I4;
  argument.lVal = value;
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS params = {&argument, &named, 1, 1};
  return object->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr,
                        nullptr);
}

LONG GetLong(IDispatch* object, DISPID dispid) {
  DISPPARAMS none = {};
  VARIANT result;
  VariantInit(&result);
  EXPECT_EQ(S_OK, object->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &result,
                                 nullptr, nullptr));
  // A wrong type is reported but does not stop the helper; the number returned after such a
  // failure means nothing.
  EXPECT_EQ(VT_I4, result.vt);
  return result.lVal;
}

// The properties are numbered 1 for left, 2 for top, 3 for width and 4 for height. Values are set
// through them and compared both with the window's real rectangle and with the change notices sent
// to the sink.
TEST_F(EditorOnControls, TheSelectionsPositionAndSizeAreEditedByDispid) {
  Attach();
  const int index = AddNamedDialog("Scan");
  SetLocked(manager->GetDialog(index), false);
  HWND host = MakeHost(FrameWindow(index), 20, 100);
  IDispatch* view = nullptr;
  ASSERT_EQ(S_OK, manager->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&view)));
  EXPECT_TRUE(FAILED(PutLong(view, 1, 50)));  // nothing selected
  IConnectionPointContainer* points = nullptr;
  ASSERT_EQ(S_OK, view->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&points)));
  IConnectionPoint* point = nullptr;
  ASSERT_EQ(S_OK, points->FindConnectionPoint(__uuidof(IPropertyNotifySink), &point));
  ChangeSink sink;
  DWORD cookie = 0;
  // The sink is a local object, so it must be unregistered before the test ends; the final count
  // shows whether the connection gave up all its references.
  ASSERT_EQ(S_OK, point->Advise(static_cast<IPropertyNotifySink*>(&sink), &cookie));

  PostMessage(host, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));  // selects it
  Pump();
  ASSERT_EQ(host, manager->GetSelectedControl());
  // A new selection changes all four values at once, so all four are announced, in order.
  EXPECT_EQ((std::vector<DISPID>{1, 2, 3, 4}), sink.Take());
  EXPECT_EQ(20, GetLong(view, 1));
  EXPECT_EQ(100, GetLong(view, 2));
  EXPECT_EQ(40, GetLong(view, 3));
  EXPECT_EQ(30, GetLong(view, 4));

  struct Put {
    DISPID dispid;
    LONG value;
    RECT expected;  // the control's rectangle in its parent afterwards
    std::vector<DISPID> announced;
  };
  // Each row starts from the rectangle the row before it left. Setting left to 50 turns (20, 100,
  // 60, 130) into (50, 100, 90, 130), and a width of 0 becomes 1, so the right edge is 50 + 1 =
  // 51.
  const Put puts[] = {
      {1, 50, {50, 100, 90, 130}, {1}},     // moved, size kept
      {2, 10, {50, 10, 90, 40}, {2}},
      {3, 0, {50, 10, 51, 40}, {3}},        // at least 1 pixel
      {4, 60, {50, 10, 51, 70}, {4}},
      {1, 50, {50, 10, 51, 70}, {}},        // the same value: nothing happens
  };
  for (const Put& p : puts) {
    SCOPED_TRACE(p.dispid);
    EXPECT_EQ(S_OK, PutLong(view, p.dispid, p.value));
    RECT place = {};
    GetWindowRect(host, &place);
    // Window rectangles are in screen coordinates while the properties count in the parent's
    // client area, so both corners are converted.
    POINT corners[2] = {{place.left, place.top}, {place.right, place.bottom}};
    ScreenToClient(FrameWindow(index), &corners[0]);
    ScreenToClient(FrameWindow(index), &corners[1]);
    EXPECT_EQ(p.expected.left, corners[0].x);
    EXPECT_EQ(p.expected.top, corners[0].y);
    EXPECT_EQ(p.expected.right, corners[1].x);
    EXPECT_EQ(p.expected.bottom, corners[1].y);
    EXPECT_EQ(p.announced, sink.Take());
  }
  // The control is 1 x 60 at (50, 10) by now, and this call keeps that size. Only left and top
  // differ, so only those two may be announced.
  MoveWindow(host, 70, 20, 1, 60, TRUE);  // moved from elsewhere: only Left and Top change
  EXPECT_TRUE(manager->UpdateSelectionRect());
  EXPECT_EQ((std::vector<DISPID>{1, 2}), sink.Take());
  // The first update stored the new rectangle, so a second one finds no difference and reports
  // none.
  EXPECT_FALSE(manager->UpdateSelectionRect());
  EXPECT_EQ(E_FAIL, manager->get_Left(nullptr));

  EXPECT_EQ(S_OK, point->Unadvise(cookie));
  point->Release();
  points->Release();
  view->Release();
  EXPECT_EQ(0, sink.refs);
}

// The selection editor driven by the mouse and the keys as a user drives it.
class ControlEditing : public EditorOnControls {
 protected:
  void SetUp() override {
    EditorOnControls::SetUp();
    Attach();
    index = AddNamedDialog("Scan");  // its button stands at (10, 10), 80 x 24
    MoveWindow(manager->GetDialogWindow(index), 100, 100, 500, 400, TRUE);
    // IsWindowVisible also takes the parents into account, so windows inside a dialog that is not
    // shown would count as hidden.
    ShowWindow(manager->GetDialogWindow(index), SW_SHOW);
    SetLocked(manager->GetDialog(index), false);
    host = GetWindow(FrameWindow(index), GW_CHILD);
    button = GetWindow(host, GW_CHILD);
  }
  // The host's rectangle in the frame's client coordinates.
  RECT Place() const {
    RECT r = {};
    GetWindowRect(host, &r);
    // Maps the rectangle as two points, its top-left and bottom-right corners, from screen to
    // frame coordinates in one call.
    MapWindowPoints(nullptr, FrameWindow(index), reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  static POINT Centre(HWND window) {
    RECT r = {};
    GetWindowRect(window, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // As the mouse reaches windows: the capture window hears it wherever it is.
  void Mouse(UINT message, POINT screen, WPARAM flags = MK_LBUTTON) {
    // With a capture the message takes two steps: an injected move puts the cursor and button
    // state in place, then the message itself is posted to the capture window. The window is
    // remembered from before the move, because handling the move may already change the capture.
    if (HWND capture = GetCapture()) {
      POINT client = screen;
      ScreenToClient(capture, &client);
      yrel::platform::InjectMouse(WM_MOUSEMOVE, screen, flags);  // the cursor and the buttons
      Pump();
      // Converted to the capture window's client area; the values may lie outside it or be
      // negative when the mouse has left the window.
      PostMessage(capture, message, flags, MAKELPARAM(client.x, client.y));
    } else {
      yrel::platform::InjectMouse(message, screen, flags);
    }
    Pump();
  }
  // Each key is taken before the next changes the key states.
  void Key(int key, std::initializer_list<int> held = {}) {
    auto press = [&](UINT message, int k) {
      // Keys are aimed at the button inside the host, where the keyboard focus of a user would be,
      // and not at the host or the editor.
      yrel::platform::InjectKey(message, k, button);
      Pump();
    };
    for (int h : held) press(WM_KEYDOWN, h);
    press(WM_KEYDOWN, key);
    press(WM_KEYUP, key);
    for (int h : held) press(WM_KEYUP, h);
  }
  // Time stands still unless a test advances it, so the drag delay passes exactly when a test
  // wants it to.
  yrel::platform::ManualClock clock;
  int index = -1;
  HWND host = nullptr, button = nullptr;
};

TEST_F(ControlEditing, GripsSurroundTheSelectionAndAMoveCountsOnlyAfterTheDragDelay) {
  ASSERT_NE(nullptr, button);
  RECT start = {};
  GetWindowRect(host, &start);
  const POINT press = {start.left + 5, start.top + 5};
  Mouse(WM_LBUTTONDOWN, press);  // selects the button and grabs it at once
  CControlEditor* editor = manager->GetControlEditor();
  ASSERT_NE(nullptr, editor);
  EXPECT_EQ(host, editor->GetControlWindow());
  EXPECT_EQ(CControlEditor::kMoveMode, editor->GetMode());
  // The grips exist already but stay hidden while the button is down; they appear around the
  // control after the release.
  for (int i = 0; i < CControlEditor::kGripCount; ++i) EXPECT_FALSE(IsWindowVisible(editor->GetGripWindow(i)));

  Mouse(WM_MOUSEMOVE, {press.x + 20, press.y + 10});  // within the delay: nothing follows
  EXPECT_EQ(start.left, editor->GetTrackingRect().left);
  // Without this step the same move is ignored, as the check before it shows. The delay keeps a
  // slightly shaky click from moving the control.
  clock.Advance(CControlEditor::DragDelay());
  Mouse(WM_MOUSEMOVE, {press.x + 20, press.y + 10});
  EXPECT_EQ(start.left + 20, editor->GetTrackingRect().left);
  EXPECT_EQ(start.top + 10, editor->GetTrackingRect().top);
  EXPECT_EQ((RECT{10, 10, 90, 34}).left, Place().left) << "the control waits for the release";
  // Flags of 0 say that no button is down any more. Only now is the tracked rectangle applied:
  // (10, 10) moved by (20, 10) gives (30, 20), with the size unchanged.
  Mouse(WM_LBUTTONUP, {press.x + 20, press.y + 10}, 0);
  EXPECT_EQ(30, Place().left);
  EXPECT_EQ(20, Place().top);
  EXPECT_EQ(80, Place().right - Place().left);
  EXPECT_EQ(CControlEditor::kIdle, editor->GetMode());
  EXPECT_EQ(nullptr, GetCapture());
  // The grips stand around the moved control: 0 at its top-left, 3 at its bottom-right.
  RECT now = {}, grip = {};
  GetWindowRect(host, &now);
  GetWindowRect(editor->GetGripWindow(0), &grip);
  // Grip 0 lies wholly outside, its bottom-right corner touching the control's top-left one, so
  // its own corner is one grip size further up and left.
  EXPECT_EQ(now.left - CControlEditor::kGripSize, grip.left);
  EXPECT_EQ(now.top - CControlEditor::kGripSize, grip.top);
  GetWindowRect(editor->GetGripWindow(3), &grip);
  EXPECT_EQ(now.right, grip.left);
  EXPECT_EQ(now.bottom, grip.top);
  for (int i = 0; i < CControlEditor::kGripCount; ++i) EXPECT_TRUE(IsWindowVisible(editor->GetGripWindow(i))) << i;
  // A press and release without a move leaves it where it is.
  const POINT again = Centre(host);
  Mouse(WM_LBUTTONDOWN, again);
  Mouse(WM_LBUTTONUP, again, 0);
  EXPECT_EQ(30, Place().left);
  // Moved from elsewhere (a property control), the grips follow.
  IDispatch* view = static_cast<IYrelDialogCollection*>(manager);
  // Property 1 is the left edge. It is changed through the manager and not by the mouse, and the
  // editor has to notice and move its grips.
  ASSERT_EQ(S_OK, PutLong(view, 1, 60));
  GetWindowRect(host, &now);
  GetWindowRect(editor->GetGripWindow(0), &grip);
  EXPECT_EQ(now.left - CControlEditor::kGripSize, grip.left);
}

TEST_F(ControlEditing, AGripSizesTheControlButNeverBelowTheGripSize) {
  Mouse(WM_LBUTTONDOWN, Centre(host));
  Mouse(WM_LBUTTONUP, Centre(host), 0);
  CControlEditor* editor = manager->GetControlEditor();
  ASSERT_NE(nullptr, editor);
  struct Case {
    int grip;
    POINT by;
    RECT expected;  // in the frame
  };
  // The cases build on each other. Grip 5 drags the right edge from 90 to 120 and grip 7 the
  // bottom from 34 to 50. Grip 4 pushes the left edge 500 to the right, but it stops at 112, 8
  // short of the right edge. Grip 0 then takes that corner from (112, 10) to (100, 5).
  for (const Case& c : {Case{5, {30, 0}, {10, 10, 120, 34}}, Case{7, {0, 16}, {10, 10, 120, 50}},
                        Case{4, {500, 0}, {112, 10, 120, 50}}, Case{0, {-12, -5}, {100, 5, 120, 50}}}) {
    SCOPED_TRACE(c.grip);
    const POINT from = Centre(editor->GetGripWindow(c.grip));
    Mouse(WM_LBUTTONDOWN, from);
    // While a grip is dragged, the mode is the number of that grip.
    ASSERT_EQ(c.grip, editor->GetMode());
    clock.Advance(CControlEditor::DragDelay());
    Mouse(WM_MOUSEMOVE, {from.x + c.by.x, from.y + c.by.y});
    Mouse(WM_LBUTTONUP, {from.x + c.by.x, from.y + c.by.y}, 0);
    const RECT r = Place();
    EXPECT_EQ(c.expected.left, r.left);
    EXPECT_EQ(c.expected.top, r.top);
    EXPECT_EQ(c.expected.right, r.right);
    EXPECT_EQ(c.expected.bottom, r.bottom);
  }
}

TEST_F(ControlEditing, ArrowKeysMoveOrSizeByOnePixelAndDeleteRemovesTheControl) {
  Mouse(WM_LBUTTONDOWN, Centre(host));
  Mouse(WM_LBUTTONUP, Centre(host), 0);
  ASSERT_NE(nullptr, manager->GetControlEditor());
  struct Case {
    int key;
    std::initializer_list<int> held;
    RECT expected;
  };
  // Each row continues from the rectangle of the row before. With Shift the left and top edges
  // stay and the size changes, so Shift and Left take the right edge from 91 to 90; with Ctrl both
  // edges move together.
  const Case cases[] = {
      {VK_RIGHT, {VK_CONTROL}, {11, 10, 91, 34}},         // moves
      {VK_DOWN, {VK_CONTROL}, {11, 11, 91, 35}},
      {VK_LEFT, {VK_SHIFT}, {11, 11, 90, 35}},            // shrinks from the right
      {VK_UP, {VK_SHIFT}, {11, 11, 90, 34}},
      {VK_LEFT, {VK_CONTROL, VK_SHIFT}, {10, 11, 89, 34}},  // Ctrl wins: moves
      {VK_LEFT, {}, {10, 11, 89, 34}},                    // a plain arrow is the control's
  };
  for (const Case& c : cases) {
    Key(c.key, c.held);
    const RECT r = Place();
    EXPECT_EQ(c.expected.left, r.left) << c.key;
    EXPECT_EQ(c.expected.top, r.top) << c.key;
    EXPECT_EQ(c.expected.right, r.right) << c.key;
    EXPECT_EQ(c.expected.bottom, r.bottom) << c.key;
  }
  Key(VK_DELETE);
  EXPECT_FALSE(IsWindow(host));
  EXPECT_EQ(nullptr, manager->GetSelectedControl());
  EXPECT_EQ(nullptr, manager->GetControlEditor());
  EXPECT_EQ(nullptr, GetWindow(FrameWindow(index), GW_CHILD)) << "the frame lost the control too";
}

TEST_F(ControlEditing, OutsideItsContainerTheControlIsHandedToTheLibrarysDrag) {
  const POINT from = Centre(host);
  Mouse(WM_LBUTTONDOWN, from);
  CControlEditor* editor = manager->GetControlEditor();
  ASSERT_NE(nullptr, editor);
  clock.Advance(CControlEditor::DragDelay());
  RECT dialog = {};
  GetWindowRect(manager->GetDialogWindow(index), &dialog);
  // Leaving the container ends the editor's own drag in the middle: it goes idle and drops its
  // tracking rectangle, but the control must stay attached to the mouse.
  Mouse(WM_MOUSEMOVE, {dialog.right + 40, from.y});  // out of the dialog, its container
  EXPECT_EQ(CControlEditor::kIdle, editor->GetMode());
  EXPECT_TRUE(IsRectEmpty(&editor->GetTrackingRect()));
  // The frame took the drag: the control follows the mouse in the frame until the release.
  EXPECT_EQ(FrameWindow(index), GetCapture());
  RECT frame = {};
  GetWindowRect(FrameWindow(index), &frame);
  Mouse(WM_MOUSEMOVE, {frame.left + 205, frame.top + 105});
  Mouse(WM_LBUTTONUP, {frame.left + 205, frame.top + 105}, 0);
  const RECT r = Place();
  // The control keeps the point at which it was grabbed. The press was at its centre, 40 from the
  // left edge of an 80 wide control, so releasing at 205 puts the left edge at 205 - 40 = 165.
  EXPECT_EQ(205 - (from.x - (frame.left + 10)), r.left);
  EXPECT_EQ(nullptr, GetCapture());
}

TEST_F(ControlEditing, InALockedContainerAPressShowsNoGripsAndAnyDragIsTheLibrarys) {
  // Both the container and the dialog are locked here; a control in a locked container can still
  // be selected, but its moves are left to the container.
  ContainerDouble box;
  box.locked = true;
  HWND boxHost = MakeHost(FrameWindow(index), 150, 150, true, static_cast<IYrelControlContainer*>(&box), {200, 150});
  HWND inner = MakeHost(boxHost, 10, 10);
  SetLocked(manager->GetDialog(index), true);
  RECT r = {};
  GetWindowRect(inner, &r);
  const POINT at = {r.left + 5, r.top + 5};
  Mouse(WM_LBUTTONDOWN, at);
  CControlEditor* editor = manager->GetControlEditor();
  ASSERT_NE(nullptr, editor);
  EXPECT_TRUE(editor->IsLocked());
  EXPECT_EQ(nullptr, editor->GetGripWindow(0));
  EXPECT_EQ(r.left, editor->GetTrackingRect().left) << "a frame shows where it is";
  clock.Advance(CControlEditor::DragDelay());
  // Three pixels are enough once the delay has passed, although the mouse is still inside the
  // container. In an unlocked one the editor would track this move itself.
  Mouse(WM_MOUSEMOVE, {at.x + 3, at.y});
  EXPECT_TRUE(IsRectEmpty(&editor->GetTrackingRect()));
  ASSERT_EQ(1u, box.dragged.size());
  EXPECT_EQ(inner, box.dragged[0].first);
  // The position handed over is the grab point inside the control, 5 from its left edge, and not
  // the place the mouse has reached, which is 8.
  EXPECT_EQ(5, box.dragged[0].second.x);
  // The selection is dropped and the host destroyed while the container still exists, so that its
  // count can be checked before it goes out of scope.
  manager->SelectControl(nullptr);
  DestroyWindow(boxHost);
  EXPECT_EQ(0, box.refs);
}

}  // namespace
