/*
 * Runs a control frame in a real parent window and checks what its controls show and which calls
 * reach the scripted command servers. The usual path is to register a server under a name, add a
 * control bound to that name, attach the frame to the site double and the parent, act on the
 * windows as a user would, and look at the calls the server recorded. Attaching gives the controls
 * their windows and command handles; attaching to null takes them back, and is done before the
 * frame is released and before servers are unregistered. Each test opens COM at its start and
 * closes it at its end.
 */
#include "main/controls/MultiPageFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

#include "main/dialogs/tests/ControlSiteDouble.h"
#include "main/distributor/testing/ScriptedCommandServer.h"
#include "platform/atl/AtlHost.h"
#include "platform/atl/CComBSTR.h"
#include "platform/com/Apartment.h"
#include "platform/com/Bstr.h"
#include "platform/win/Controls.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/InputState.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WindowStyles.h"
#include "platform/win/gdi/WinGdi.h"


namespace {

using yrel::testing::ControlSiteDouble;
using yrel::testing::CountedDistributor;
using yrel::testing::ScriptedCommandServer;

// Text beyond 63 characters would be cut; the longest caption read through here is a path of 49.
std::string Text(HWND window) {
  char text[64] = {};
  GetWindowText(window, text, sizeof text);
  return text;
}

// One row of the table: serve prepares the server before the frame is attached, act works the
// finished window, and check runs while the control is still attached, so its window can be read.
struct KindCase {
  const char* progId;
  const char* windowClass;  // null: no window
  std::function<void(ScriptedCommandServer&)> serve;
  std::function<void(HWND control, HWND frame)> act;  // a user's action; null for none
  std::function<void(HWND control, ScriptedCommandServer&)> check;
};

// Matches the whole recorded text, arguments included, anywhere in the history; the order and the
// number of calls are not looked at.
bool Called(const ScriptedCommandServer& server, const std::string& call) {
  return std::find(server.calls.begin(), server.calls.end(), call) != server.calls.end();
}

// As a control tells its parent, the host window, which passes it on to the frame.
void Notify(HWND, HWND control, UINT code) {
  // The low word carries the control's id, the high word the notification code. SendMessage
  // returns only after the message has been handled, so a test can look at the server right away.
  SendMessage(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code),
              reinterpret_cast<LPARAM>(control));
}

// The dialog window a frame is attached to.
HWND NewParentWindow() {
  // Created without WS_VISIBLE, so a test that needs painting or focus has to show it first.
  return CreateWindowEx(0, "STATIC", "p", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
}

TEST(FrameControls, EachKindShowsAndDrivesItsCommand) {
  ASSERT_EQ(S_OK, CoInitialize(nullptr));
  // The loop below gives each row its own server, distributor and frame, so no calls carry over
  // from one row to the next; only the parent window is shared.
  const KindCase cases[] = {
      {"YrelControls.Button.1", "Button", [](auto&) {}, [](HWND c, HWND f) { Notify(f, c, BN_CLICKED); },
       [](HWND, auto& s) { EXPECT_EQ(1, s.counts["ExecuteCommand"]); }},
      {"YrelControls.DisplayButton.1", "Button", [](auto& s) { s.stringValue = "Start"; }, nullptr,
       [](HWND c, auto&) { EXPECT_EQ("Start", Text(c)); }},
      // Without a text of its command a display button keeps its own caption.
      {"YrelControls.DisplayButton.1", "Button", [](auto& s) { s.stringValue = ""; }, nullptr,
       [](HWND c, auto&) { EXPECT_EQ("Caption", Text(c)); }},
      // A path wider than its button keeps its start and its file name, the
      // middle left out; its text stays whole for whoever reads it.
      {"YrelControls.DisplayButton.1", "Button",
       [](auto& s) { s.stringValue = "C:\\Data\\Images of the lab\\Project 2027\\Images.mdb"; }, nullptr,
       [](HWND c, auto&) {
         const std::string path = "C:\\Data\\Images of the lab\\Project 2027\\Images.mdb";
         EXPECT_EQ(path, Text(c));
         RECT client{};
         GetClientRect(c, &client);
         // What the button shows: the path as drawn into its width.
         HDC dc = GetDC(c);
         // The same font has to be used for measuring and drawing, or widths and ink could not be
         // compared with the button's. A null answer means the control uses its default, for which
         // the stock GUI font stands in.
         HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessage(c, WM_GETFONT, 0, 0));
         HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
         std::string shown = path;
         RECT room = client;
         // DT_MODIFYSTRING writes the shortened path back into the buffer, and DT_CALCRECT keeps
         // anything from being drawn. The result is the text the button is expected to show at its
         // width.
         DrawTextA(dc, shown.data(), -1, &room, DT_SINGLELINE | DT_CALCRECT | DT_PATH_ELLIPSIS | DT_MODIFYSTRING);
         // The string still has its old length, so it is cut at the terminating null.
         shown.resize(std::strlen(shown.c_str()));
         SIZE whole{}, part{};
         GetTextExtentPoint32A(dc, path.c_str(), static_cast<int>(path.size()), &whole);
         GetTextExtentPoint32A(dc, shown.c_str(), static_cast<int>(shown.size()), &part);
         SelectObject(dc, old);
         ReleaseDC(c, dc);
         // Guards the case itself: a path that fits would not be shortened, and the checks below
         // would prove nothing.
         ASSERT_GT(whole.cx, client.right) << "the path is wider than the button";
         EXPECT_EQ(0u, shown.rfind("C:\\Data", 0)) << shown;
         // Three dots, a backslash and the ten characters of Images.mdb make 14. On a shorter text
         // size() - 14 would wrap around and substr would throw.
         ASSERT_GE(shown.size(), 14u) << shown;
         EXPECT_EQ("...\\Images.mdb", shown.substr(shown.size() - 14)) << shown;
         EXPECT_LE(part.cx, client.right) << shown;
         // The caption's ink on the button, clear of its edges: all of the shortened text.
         HWND root = GetAncestor(c, GA_ROOT);
         ShowWindow(root, SW_SHOW);
         // Paints at once, without a message loop, so that the picture taken next holds the
         // caption.
         UpdateWindow(root);
         HBITMAP picture = yrel::platform::win::CaptureWindow(root);
         ASSERT_NE(nullptr, picture);
         // For a DIB section GetObject also gives the address of the pixels, which are read below
         // as one 32-bit value each.
         DIBSECTION dib{};
         ASSERT_NE(0, GetObject(picture, sizeof dib, &dib));
         const auto* pixels = static_cast<const uint32_t*>(dib.dsBm.bmBits);
         POINT at{0, 0};
         // The button's own origin in the coordinates of the root window, added to each position
         // read from the picture.
         MapWindowPoints(c, root, &at, 1);
         // A pixel three in from the button's top left corner gives the background colour. The
         // mask drops the high byte, which holds no colour.
         const uint32_t face = pixels[(at.y + 3) * dib.dsBm.bmWidth + at.x + 3] & 0xFFFFFF;
         // The shortened text drawn as the button centres its caption, in ink on the face.
         BITMAPINFO info{};
         // A negative height puts the top row first in memory, so the pixel at x, y is found at y
         // * width + x.
         info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), client.right, -client.bottom, 1, 32, BI_RGB,
                                           0, 0, 0, 0, 0};
         void* bits = nullptr;
         HBITMAP reference = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
         HDC memory = CreateCompatibleDC(nullptr);
         HGDIOBJ oldBitmap = SelectObject(memory, reference);
         // The pixel value has red in its third byte and blue in its lowest, while a COLORREF has
         // them the other way round. A face of 0xF0E1D2 thus becomes RGB(0xF0, 0xE1, 0xD2).
         HBRUSH faceBrush = CreateSolidBrush(RGB((face >> 16) & 0xFF, (face >> 8) & 0xFF, face & 0xFF));
         FillRect(memory, &client, faceBrush);
         DeleteObject(faceBrush);
         HGDIOBJ oldFont = SelectObject(memory, font ? font : GetStockObject(DEFAULT_GUI_FONT));
         SetBkMode(memory, TRANSPARENT);
         SetTextColor(memory, RGB(0, 0, 0));
         RECT box{0, 0, client.right, client.bottom};
         DrawTextA(memory, shown.c_str(), -1, &box, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
         SelectObject(memory, oldFont);
         const auto* drawn = static_cast<const uint32_t*>(bits);
         // Column by column inside the button's edge: ink where the shortened text has ink.
         int inked = 0, differing = 0;
         // A column has ink if one of its pixels differs from the face, so the height at which the
         // text stands does not matter but its place from left to right does. The margins keep the
         // button's border out of the count.
         for (int x = 2; x < client.right - 2; ++x) {
           bool onButton = false, inText = false;
           for (int y = 3; y < client.bottom - 3; ++y) {
             onButton = onButton || (pixels[(at.y + y) * dib.dsBm.bmWidth + at.x + x] & 0xFFFFFF) != face;
             inText = inText || (drawn[y * client.right + x] & 0xFFFFFF) != face;
           }
           inked += inText;
           differing += onButton != inText;
         }
         // A bitmap cannot be deleted while it is selected into a device context, so the old one
         // goes back first.
         SelectObject(memory, oldBitmap);
         DeleteDC(memory);
         DeleteObject(reference);
         DeleteObject(picture);
         // Proves that the reference text has ink at all, since two blank pictures would also
         // agree. Two differing columns are tolerated.
         EXPECT_GT(inked, 40) << shown;
         EXPECT_LE(differing, 2) << "the button shows " << shown;
       }},
      {"YrelControls.DisplayOptionButton.1", "Button", [](auto& s) { s.stringValue = "488 nm"; }, nullptr,
       [](HWND c, auto&) { EXPECT_EQ("488 nm", Text(c)); }},
      {"YrelControls.CheckBox.1", "Button", [](auto& s) { s.checked = VARIANT_TRUE; },
       [](HWND c, HWND f) { Notify(f, c, BN_CLICKED); },
       [](HWND c, auto& s) {
         // Notify sends only the message to the parent, so no real click toggles the button and
         // the mark comes from the command's checked value.
         EXPECT_EQ(BST_CHECKED, SendMessage(c, BM_GETCHECK, 0, 0));
         EXPECT_EQ(1, s.counts["ExecuteCommand"]);
       }},
      {"YrelControls.Display.1", "Static", [](auto& s) { s.doubleValue = 12.5; }, nullptr,
       [](HWND c, auto&) { EXPECT_EQ("12.5", Text(c)); }},
      {"YrelControls.Edit.1", "Edit", [](auto& s) { s.stringValue = "old", s.acceptsString = true; },
       [](HWND c, HWND f) {
         SetWindowText(c, "typed");
         // Changing the text alone is not enough; the value is taken when the field reports that
         // it lost the focus.
         Notify(f, c, EN_KILLFOCUS);
       },
       [](HWND, auto& s) { EXPECT_TRUE(Called(s, "SetStringValue(0,typed)")); }},
      {"YrelControls.ValueEdit.1", "Edit", [](auto& s) { s.doubleValue = 2.0, s.acceptsDouble = true; },
       [](HWND c, HWND f) {
         // A whole number is shown without decimals: 2.0 reads as 2.
         EXPECT_EQ("2", Text(c));
         SetWindowText(c, "3.25");
         Notify(f, c, EN_KILLFOCUS);
       },
       [](HWND, auto& s) { EXPECT_EQ(1, s.counts["SetDoubleValue"]); }},
      {"YrelControls.Slider.1", "msctls_trackbar32",
       [](auto& s) { s.minimum = 0, s.maximum = 100, s.longValue = 40, s.acceptsLong = true; },
       [](HWND c, HWND) {
         EXPECT_EQ(40, SendMessage(c, TBM_GETPOS, 0, 0));
         // Setting the position by message notifies nobody. A trackbar reports to its parent by
         // scroll messages rather than WM_COMMAND, so the end of a drag is sent by hand.
         SendMessage(c, TBM_SETPOS, TRUE, 70);
         SendMessage(GetParent(c), WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(c));
       },
       [](HWND, auto& s) { EXPECT_TRUE(Called(s, "SetLongValue(0,70)")); }},
      {"YrelControls.List.1", "ListBox",
       [](auto& s) { s.listSize = 3, s.listStrings = {"a", "b", "c"}, s.longValue = 1; },
       [](HWND c, HWND f) {
         EXPECT_EQ(3, SendMessage(c, LB_GETCOUNT, 0, 0));
         EXPECT_EQ(1, SendMessage(c, LB_GETCURSEL, 0, 0));
         // LB_SETCURSEL sends no LBN_SELCHANGE of its own, so the notification follows separately,
         // as it does for the combo box below. The index selected, 2, is the second argument the
         // server receives.
         SendMessage(c, LB_SETCURSEL, 2, 0);
         Notify(f, c, LBN_SELCHANGE);
       },
       [](HWND, auto& s) { EXPECT_TRUE(Called(s, "ExecuteListSelection(0,2)")); }},
      {"YrelControls.ComboBox.1", "ComboBox", [](auto& s) { s.listSize = 2, s.listStrings = {"x", "y"}; },
       [](HWND c, HWND f) {
         SendMessage(c, CB_SETCURSEL, 0, 0);
         Notify(f, c, CBN_SELCHANGE);
       },
       [](HWND, auto& s) { EXPECT_TRUE(Called(s, "ExecuteListSelection(0,0)")); }},
      // A combo box's list is as wide as its longest entry, wider than the box.
      {"YrelControls.ComboBox.1", "ComboBox",
       [](auto& s) { s.listSize = 2, s.listStrings = {"x", "C:\\Data\\Macros\\Projects of the lab\\Long.qvb"}; },
       nullptr,
       [](HWND c, auto&) {
         HDC dc = GetDC(c);
         // Measured in the combo box's own font, as pixel widths from another font could not be
         // compared.
         HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(c, WM_GETFONT, 0, 0)));
         const std::string longest = "C:\\Data\\Macros\\Projects of the lab\\Long.qvb";
         SIZE extent{};
         GetTextExtentPoint32A(dc, longest.c_str(), static_cast<int>(longest.size()), &extent);
         SelectObject(dc, old);
         ReleaseDC(c, dc);
         RECT box{};
         GetWindowRect(c, &box);
         // The list may be 8 to 60 pixels wider than the entry: for an entry of 250 pixels, widths
         // from 258 to 310 pass.
         const LRESULT width = SendMessage(c, CB_GETDROPPEDWIDTH, 0, 0);
         EXPECT_GT(extent.cx, box.right - box.left) << "the entry is wider than the box";
         EXPECT_GE(width, extent.cx + 8) << "the list shows the whole entry";
         EXPECT_LE(width, extent.cx + 60) << "and not much more";
       }},
      {"YrelControls.Frame.1", "Button", [](auto&) {}, nullptr, [](HWND, auto&) {}},
  };
  HWND parent = NewParentWindow();
  for (const auto& c : cases) {
    CountedDistributor d;
    ScriptedCommandServer server;
    c.serve(server);
    LONG h = 0;
    d.RegisterCommandServer(CComBSTR(u"Bound"), &server, 0, &h);
    ControlSiteDouble site;
    site.distributor = &d;
    auto* frame = new CMultiPageFrame;
    frame->put_Width(300);
    frame->put_Height(200);
    CFrameControl* control = frame->AddBoundControl(c.progId, "Bound", "Caption", RECT{5, 5, 150, 60});
    ASSERT_NE(nullptr, control) << c.progId;
    ASSERT_EQ(S_OK, frame->Attach(&site, parent)) << c.progId;
    EXPECT_NE(0, control->Handle()) << c.progId;  // bound even without a window
    if (!c.windowClass) {
      EXPECT_EQ(nullptr, control->Window()) << c.progId;
    } else {
      ASSERT_NE(nullptr, control->Window()) << c.progId;
      char windowClass[64] = {};
      GetClassName(control->Window(), windowClass, sizeof windowClass);
      EXPECT_STRCASEEQ(c.windowClass, windowClass) << c.progId;
      // Hosted: the host window answers with the control and lies in the frame at the control's place.
      HWND host = GetParent(control->Window());
      EXPECT_EQ(host, control->Host()) << c.progId;
      EXPECT_EQ(frame->GetWindow(), GetParent(host)) << c.progId;
      IUnknown* hosted = nullptr;
      ASSERT_EQ(S_OK, AtlAxGetControl(host, &hosted)) << c.progId;
      IYrelCommandClient* client = nullptr;
      EXPECT_EQ(S_OK, hosted->QueryInterface(__uuidof(IYrelCommandClient), reinterpret_cast<void**>(&client)));
      // The cast picks the control's command client base, so the comparison is between pointers to
      // the same interface. Equal pointers show that the host holds this very control, not a copy
      // or a wrapper.
      EXPECT_EQ(static_cast<IYrelCommandClient*>(control), client) << c.progId;
      if (client) client->Release();
      hosted->Release();
      RECT place = control->Place(), inHost = {};
      EXPECT_EQ(5, place.left);
      EXPECT_EQ(60, place.bottom);
      GetWindowRect(control->Window(), &inHost);
      // The control was placed from 5 to 150, hence 145.
      EXPECT_EQ(145, inHost.right - inHost.left) << "the control fills its host";
      if (c.act) c.act(control->Window(), frame->GetWindow());
    }
    c.check(control->Window(), server);
    // The site and the distributor are locals whose lifetime ends with this pass, and the site
    // double's reference counts keep nothing alive, so the frame must let go of both here.
    frame->Attach(nullptr, nullptr);
    EXPECT_EQ(0, control->Handle()) << c.progId;
    frame->Release();
    d.UnregisterCommandServer(h);
  }
  // An unknown program id gives no control instead of an empty one.
  EXPECT_EQ(nullptr, CMultiPageFrame().AddBoundControl("YrelControls.Unknown.1", "", "", RECT{}));
  DestroyWindow(parent);
  CoUninitialize();
}

// Reads the window's own style bit. IsWindowVisible also asks the parents and would answer no for
// windows inside a parent that was never shown.
bool Shown(HWND window) { return (GetWindowLong(window, GWL_STYLE) & WS_VISIBLE) != 0; }

// A display captioned in its configuration whose command has no text value
// is a state light: its caption shows while the command is checked and it
// is hidden otherwise; one whose command has a text shows that text.
TEST(FrameControls, ACaptionedDisplayOfACommandWithoutTextIsAStateLight) {
  ASSERT_EQ(S_OK, CoInitialize(nullptr));
  struct Case {
    const char* what;
    std::optional<VARIANT_BOOL> checked;
    // No value means the command has no text at all, which is what turns the display into a light.
    std::optional<std::string> text;
    bool shown;
    const char* shows;
  } cases[] = {
      {"checked", VARIANT_TRUE, std::nullopt, true, "OFF LINE"},
      {"not checked", VARIANT_FALSE, std::nullopt, false, "OFF LINE"},
      {"with a text value", VARIANT_FALSE, std::string("Plan 10x"), true, "Plan 10x"},
  };
  HWND parent = NewParentWindow();
  for (const Case& c : cases) {
    CountedDistributor d;
    ScriptedCommandServer server;
    server.checked = c.checked;
    server.stringValue = c.text;
    LONG h = 0;
    d.RegisterCommandServer(CComBSTR(u"Bound"), &server, 0, &h);
    ControlSiteDouble site;
    site.distributor = &d;
    auto* frame = new CMultiPageFrame;
    frame->put_Width(300);
    frame->put_Height(200);
    CFrameControl* control = frame->AddBoundControl("YrelControls.Display.1", "Bound", "OFF LINE", RECT{5, 5, 150, 30});
    ASSERT_EQ(S_OK, frame->Attach(&site, parent)) << c.what;
    ASSERT_NE(nullptr, control->Window()) << c.what;
    // The host is what is shown or hidden; the control inside keeps its caption either way, as the
    // next check shows.
    EXPECT_EQ(c.shown, Shown(control->Host())) << c.what;
    EXPECT_EQ(c.shows, Text(control->Window())) << c.what;
    if (!c.text) {
      // The state changes: the light follows.
      server.checked = c.shown ? VARIANT_FALSE : VARIANT_TRUE;
      // Writing to the server's field tells nobody, so the change is reported by hand, with the
      // control's own handle.
      control->OnCommandChanged(control->Handle());
      EXPECT_EQ(!c.shown, Shown(control->Host())) << c.what << ", changed";
    }
    frame->Attach(nullptr, nullptr);
    frame->Release();
    d.UnregisterCommandServer(h);
  }
  DestroyWindow(parent);
  CoUninitialize();
}

// Counts the messages that reach the old procedure. It is a global because a window procedure gets
// no pointer to the test.
int g_staleFrameCalls = 0;
LRESULT CALLBACK StaleFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ++g_staleFrameCalls;
  return DefWindowProcA(window, message, wParam, lParam);
}

// A library holding the frame registers its class and may be unloaded; the
// class it leaves names a procedure that is gone and must not be used.
TEST(FrameControls, AFrameClassLeftWithAnotherProcedureIsReplaced) {
  ASSERT_EQ(S_OK, CoInitialize(nullptr));
  // An earlier test in the same process may have left the class registered, and registering a name
  // twice fails.
  UnregisterClassA("YrelMultiPageFrame", nullptr);
  WNDCLASSEXA stale = {};
  stale.cbSize = sizeof stale;
  stale.lpfnWndProc = &StaleFrameProc;
  stale.lpszClassName = "YrelMultiPageFrame";
  ASSERT_NE(0, RegisterClassExA(&stale));
  HWND parent = NewParentWindow();
  CountedDistributor d;
  ControlSiteDouble site;
  site.distributor = &d;
  auto* frame = new CMultiPageFrame;
  // Creating a window already sends messages to its procedure, so a count still at zero after
  // Attach shows that the old class was not used even for that.
  g_staleFrameCalls = 0;
  ASSERT_EQ(S_OK, frame->Attach(&site, parent));
  ASSERT_NE(nullptr, frame->GetWindow());
  EXPECT_EQ(0, g_staleFrameCalls);
  WNDCLASSEXA now = {};
  now.cbSize = sizeof now;
  ASSERT_TRUE(GetClassInfoExA(nullptr, "YrelMultiPageFrame", &now));
  EXPECT_NE(&StaleFrameProc, now.lpfnWndProc);
  frame->Attach(nullptr, nullptr);
  frame->Release();
  DestroyWindow(parent);
  CoUninitialize();
}

TEST(FrameControls, TheEditorsMovesAndDeletionsOfHostsReachTheFrame) {
  ASSERT_EQ(S_OK, CoInitialize(nullptr));
  HWND parent = NewParentWindow();
  CountedDistributor d;
  ControlSiteDouble site;
  site.distributor = &d;
  auto* frame = new CMultiPageFrame;
  // An empty command name leaves the control unbound; this test is about places and windows only.
  CFrameControl* moved = frame->AddBoundControl("YrelControls.Button.1", "", "Moved", RECT{5, 5, 50, 25});
  CFrameControl* deleted = frame->AddBoundControl("YrelControls.Static.1", "", "Gone", RECT{5, 40, 50, 60});
  ASSERT_EQ(S_OK, frame->Attach(&site, parent));
  ASSERT_NE(nullptr, moved->Host());
  // The move goes straight to the host window, past the frame's own methods, and has to be noticed
  // from there.
  MoveWindow(moved->Host(), 30, 70, 80, 40, TRUE);
  RECT inHost = {};
  GetWindowRect(moved->Window(), &inHost);
  EXPECT_EQ(80, inHost.right - inHost.left) << "the control follows its host's size";
  DestroyWindow(deleted->Host());  // the editor's Delete
  // Detached and attached again, the frame keeps the moved control where it was put, and only it.
  frame->Attach(nullptr, nullptr);
  ASSERT_EQ(S_OK, frame->Attach(&site, parent));
  // The earlier windows went with the detach, so the survivor is found by walking the frame's
  // children. The missing next sibling below shows that the deleted control did not come back.
  HWND host = GetWindow(frame->GetWindow(), GW_CHILD);
  ASSERT_NE(nullptr, host);
  EXPECT_EQ(nullptr, GetWindow(host, GW_HWNDNEXT));
  EXPECT_EQ("Moved", Text(GetWindow(host, GW_CHILD)));
  RECT r = {};
  GetWindowRect(host, &r);
  // A null source window means screen coordinates. A RECT is two points, hence the count of 2.
  MapWindowPoints(nullptr, frame->GetWindow(), reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(30, r.left);
  EXPECT_EQ(70, r.top);
  // Left 30 plus width 80, and below it top 70 plus height 40, both give 110.
  EXPECT_EQ(110, r.right);
  EXPECT_EQ(110, r.bottom);
  frame->Attach(nullptr, nullptr);
  frame->Release();
  DestroyWindow(parent);
  CoUninitialize();
}

TEST(FrameControls, ADraggedControlFollowsTheMouseHeldWhereItWasGrabbed) {
  ASSERT_EQ(S_OK, CoInitialize(nullptr));
  HWND parent = NewParentWindow();
  CountedDistributor d;
  ControlSiteDouble site;
  site.distributor = &d;
  auto* frame = new CMultiPageFrame;
  CFrameControl* control = frame->AddBoundControl("YrelControls.Button.1", "", "Drag me", RECT{10, 10, 70, 30});
  ASSERT_EQ(S_OK, frame->Attach(&site, parent));
  EXPECT_EQ(E_INVALIDARG, frame->DragControl(parent, 0, 0)) << "not one of its controls";
  // The two numbers are the point inside the control where it was grabbed; it stays under the
  // mouse for the whole drag.
  ASSERT_EQ(S_OK, frame->DragControl(control->Host(), 5, 4));
  // With the capture the frame gets the mouse messages even when the pointer is over another
  // window.
  EXPECT_EQ(frame->GetWindow(), GetCapture());
  SendMessage(frame->GetWindow(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(100, 80));
  RECT r = control->Place();
  // The mouse at 100, 80 less the grab point 5, 4 gives 95, 76.
  EXPECT_EQ(95, r.left);
  EXPECT_EQ(76, r.top);
  // Letting go also moves the control, to 200 - 5 = 195 and 150 - 4 = 146, and then ends the drag.
  SendMessage(frame->GetWindow(), WM_LBUTTONUP, 0, MAKELPARAM(200, 150));
  r = control->Place();
  EXPECT_EQ(195, r.left);
  EXPECT_EQ(146, r.top);
  EXPECT_EQ(60, r.right - r.left) << "its size is kept";
  EXPECT_EQ(nullptr, GetCapture());
  SendMessage(frame->GetWindow(), WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
  EXPECT_EQ(195, control->Place().left) << "the drag has ended";
  frame->Attach(nullptr, nullptr);
  frame->Release();
  DestroyWindow(parent);
  CoUninitialize();
}

}  // namespace

// The keys a user works a dialog's fields with, as the main loop hands them
// to the frame: Enter takes an edit field's value where it stands, Tab and
// Shift+Tab move on to the next or back to the last control a user works
// (texts are passed over), and the field left takes its value.
TEST(FrameControls, EnterTakesATypedValueAndTabMovesOnTakingIt) {
  ASSERT_EQ(S_OK, CoInitialize(nullptr));
  HWND parent = NewParentWindow();
  CountedDistributor d;
  ScriptedCommandServer first, second;
  for (ScriptedCommandServer* server : {&first, &second}) {
    // Lets the server take the numbers, so that each one set appears among its recorded calls.
    server->acceptsDouble = true;
    server->visible = server->enabled = VARIANT_TRUE;
  }
  LONG h1 = 0, h2 = 0;
  d.RegisterCommandServer(CComBSTR(u"First"), &first, 0, &h1);
  d.RegisterCommandServer(CComBSTR(u"Second"), &second, 0, &h2);
  ControlSiteDouble site;
  site.distributor = &d;
  auto* frame = new CMultiPageFrame;
  frame->put_Width(300);
  frame->put_Height(200);
  CFrameControl* a = frame->AddBoundControl("YrelControls.ValueEdit.1", "First", "", RECT{5, 5, 100, 25});
  frame->AddBoundControl("YrelControls.Static.1", "", "Label", RECT{5, 30, 100, 50});
  CFrameControl* b = frame->AddBoundControl("YrelControls.ValueEdit.1", "Second", "", RECT{5, 55, 100, 75});
  ASSERT_EQ(S_OK, frame->Attach(&site, parent));
  ShowWindow(parent, SW_SHOW);
  // Hands one key press to the frame and tells whether the frame used it up. The flag starts as
  // false, so an answer the frame leaves untouched counts as not consumed.
  auto key = [&](HWND window, WPARAM vk) {
    VARIANT_BOOL goOn = VARIANT_TRUE, consumed = VARIANT_FALSE;
    EXPECT_EQ(S_OK, frame->FilterMessage(window, WM_KEYDOWN, vk, 1, &goOn, &consumed));
    return consumed != VARIANT_FALSE;
  };
  SetFocus(a->Window());
  SetWindowText(a->Window(), "-3");
  EXPECT_TRUE(key(a->Window(), VK_RETURN));
  // Numbers are recorded with six decimals, so the expected texts spell them out.
  EXPECT_TRUE(Called(first, "SetDoubleValue(0,-3.000000)")) << "Enter takes the value";
  EXPECT_EQ(GetFocus(), a->Window()) << "and leaves the focus in the field";
  SetWindowText(a->Window(), "5");
  EXPECT_TRUE(key(a->Window(), VK_TAB));
  EXPECT_EQ(GetFocus(), b->Window()) << "Tab goes on to the next field, past the text";
  EXPECT_TRUE(Called(first, "SetDoubleValue(0,5.000000)")) << "the field left takes its value";
  // EM_GETSEL returns the start in the low word and the end in the high word; 0 and the text's
  // length mean that all of it is selected.
  EXPECT_EQ(MAKELRESULT(0, static_cast<WORD>(GetWindowTextLength(b->Window()))),
            SendMessage(b->Window(), EM_GETSEL, 0, 0))
      << "the field tabbed into has its text selected";
  SetWindowText(b->Window(), "7.5");
  // The message handed over names only Tab, so Shift has to come from the key state. It is
  // released right after, or later keys would be read as shifted.
  yrel::platform::InjectKey(WM_KEYDOWN, VK_SHIFT, b->Window());
  EXPECT_TRUE(key(b->Window(), VK_TAB));
  yrel::platform::InjectKey(WM_KEYUP, VK_SHIFT, b->Window());
  EXPECT_EQ(GetFocus(), a->Window()) << "Shift+Tab goes back";
  EXPECT_TRUE(Called(second, "SetDoubleValue(0,7.500000)"));
  EXPECT_FALSE(key(a->Window(), 'A')) << "other keys are the field's";
  // A number beyond the command's range is set at the range's nearer end, and
  // the field shows the value taken (the server's own), not what was typed.
  first.minimum = 200;
  first.maximum = 1250;
  const struct {
    const char* typed;
    const char* set;
  } limits[] = {{"200500", "SetDoubleValue(0,1250.000000)"}, {"-4", "SetDoubleValue(0,200.000000)"},
                {"640", "SetDoubleValue(0,640.000000)"}};
  for (const auto& l : limits) {
    SetFocus(a->Window());
    SetWindowText(a->Window(), l.typed);
    // 999 matches none of the numbers set, so the field can show it only by reading the command's
    // value back.
    first.doubleValue = 999;  // what the server reads back after the set
    EXPECT_TRUE(key(a->Window(), VK_RETURN));
    // The search covers all calls so far, but no two rows expect the same number and none was set
    // earlier, so a match belongs to this pass.
    EXPECT_TRUE(Called(first, l.set)) << l.typed;
    char shown[64] = {};
    GetWindowText(a->Window(), shown, sizeof shown);
    EXPECT_STREQ(shown, "999") << l.typed << ": the field shows the value the command holds";
  }
  EXPECT_FALSE(key(parent, VK_TAB)) << "not a window of the frame";
  frame->Attach(nullptr, nullptr);
  frame->Release();
  d.UnregisterCommandServer(h1);
  d.UnregisterCommandServer(h2);
  DestroyWindow(parent);
  // Showing the window and injecting keys may leave messages in the thread's queue; they are
  // drained so that no later test receives them.
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
  CoUninitialize();
}
