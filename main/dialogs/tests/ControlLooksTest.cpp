// The kinds of the control library that have a look of their own, loaded
// from a dialog's saved bytes as a configuration brings them or inserted as
// the editor does, and what their windows show on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "main/controls/ControlLook.h"
#include "main/controls/MultiPageFrame.h"
#include "main/dialogs/tests/WindowGrab.h"
#include "main/dialogs/tests/ControlSiteDouble.h"
#include "main/distributor/testing/ScriptedCommandServer.h"
#include "platform/atl/AtlHost.h"
#include "platform/atl/CComBSTR.h"
#include "platform/com/Apartment.h"
#include "platform/com/Storage.h"
#include "platform/win/Controls.h"
#include "platform/win/UiService.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WindowStyles.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/qt/GuiApplication.h"
#include "stand/elements/WavelengthColor.h"

// Named: the tests of this folder are built together.
namespace control_looks {

using yrel::testing::ControlSiteDouble;
using yrel::testing::CountedDistributor;
using yrel::testing::Grab;
using yrel::testing::ScriptedCommandServer;

// A dialog's frame bytes as they are saved today: total length, version,
// count, then per control its length, kind, command, caption and place.
void PutLong(std::string& bytes, int32_t value) { bytes.append(reinterpret_cast<const char*>(&value), 4); }
// The length in front counts the text alone, not its own four bytes; the lengths SavedFrame writes
// for a record and for the whole count themselves too. An empty text is therefore four zero bytes.
void PutText(std::string& bytes, const std::string& text) {
  PutLong(bytes, static_cast<int32_t>(text.size()));
  bytes += text;
}
// Built from the inside out, because each length has to be known before what it covers is
// appended. For "YrelControls.Tree.1" (19 characters) bound to "Bound" the record is 4+19 + 4+5 +
// 4 + 16 = 52 bytes, its length field says 56, and the total in front says 68. The caller owns the
// one reference to the stream.
IStream* SavedFrame(const std::string& kind, const std::string& command, RECT place) {
  std::string record;
  PutText(record, kind);
  PutText(record, command);
  PutText(record, "");
  // The place is saved as left, top, width and height, not as a RECT: {10, 10, 210, 40} becomes
  // 10, 10, 200, 30.
  for (LONG value : {place.left, place.top, place.right - place.left, place.bottom - place.top}) PutLong(record, value);
  std::string frame;
  PutLong(frame, 1);
  PutLong(frame, 1);
  PutLong(frame, static_cast<int32_t>(record.size() + 4));
  frame += record;
  std::string bytes;
  PutLong(bytes, static_cast<int32_t>(frame.size() + 4));
  bytes += frame;
  IStream* stream = nullptr;
  // TRUE ties the memory to the stream, so the last Release frees both.
  CreateStreamOnHGlobal(nullptr, TRUE, &stream);
  stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), nullptr);
  LARGE_INTEGER zero{};
  // Writing leaves the position at the end; without going back, Load would find nothing to read.
  stream->Seek(zero, STREAM_SEEK_SET, nullptr);
  return stream;
}

RECT ClientOf(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  return r;
}
// Looks through the direct children only, in z-order, and gives the first match or null. Window
// class names ignore case in Windows, so the comparison does too.
HWND ChildOfClass(HWND parent, const char* windowClass) {
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    char name[64] = {};
    GetClassName(child, name, sizeof name);
    if (strcasecmp(name, windowClass) == 0) return child;
  }
  return nullptr;
}
// The whole recorded text must match, arguments and number format included, as in
// "SetDoubleValue(0,125.000000)". It tells nothing about order or how often; the tests use the
// server's counts or search the list themselves for that.
bool Called(const ScriptedCommandServer& server, const std::string& call) {
  return std::find(server.calls.begin(), server.calls.end(), call) != server.calls.end();
}
// Sends the parent what a control reports by itself: id in the low word, code in the high word,
// its window in lParam. SendMessage returns after the parent has handled it, so the results can be
// checked on the next line.
void Notify(HWND control, UINT code) {
  SendMessage(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code), reinterpret_cast<LPARAM>(control));
}

// A grab's pixel (0xRRGGBB) against a colour (0x00BBGGRR).
bool SameColour(uint32_t pixel, LONG colour) {
  // Red and blue change places and green stays: the colour 0x00FF8040 matches the pixel 0x4080FF.
  // The top byte of the pixel has to be zero.
  return pixel == (((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF));
}

// One kind of control and its scenario. serve fills the command server before the frame is loaded,
// so the control finds its values when it first asks; check runs once the frame is attached and
// shown.
struct LookCase {
  const char* progId;
  RECT place;
  std::function<void(ScriptedCommandServer&)> serve;
  // What the control's window shows, and a user's act with what it gives the command.
  std::function<void(HWND control, CMultiPageFrame& frame, ScriptedCommandServer&)> check;
};

// Each case gets its own distributor, server, site and frame under one shared parent window, so no
// recorded call or count carries over to the next kind. A case runs from saved bytes through Load
// and Attach to its check, then saves the frame again and takes everything down.
TEST(ControlLooks, EachKindLoadedFromItsSavedBytesShowsAndDrivesItsCommand) {
  ASSERT_EQ(S_OK, CoInitialize(nullptr));
  const LookCase cases[] = {
      // The slider kind with its value beside it.
      {"YrelControls.ZovSlider.1", RECT{10, 10, 210, 40},
       [](auto& s) { s.minimum = 0, s.maximum = 100, s.longValue = 40, s.stringValue = "40 %", s.acceptsLong = true; },
       [](HWND c, CMultiPageFrame&, auto& s) {
         HWND slider = ChildOfClass(c, TRACKBAR_CLASS), value = ChildOfClass(c, "STATIC");
         ASSERT_NE(nullptr, slider);
         ASSERT_NE(nullptr, value);
         // Position and range come from the command: longValue 40 and maximum 100.
         EXPECT_EQ(40, SendMessage(slider, TBM_GETPOS, 0, 0));
         EXPECT_EQ(100, SendMessage(slider, TBM_GETRANGEMAX, 0, 0));
         Grab grab(GetAncestor(c, GA_ROOT));
         ASSERT_TRUE(grab.Valid());
         EXPECT_TRUE(grab.ShowsText(value, ClientOf(value), "40 %"));
         // The same grab must refuse a text that is not there; otherwise the match for "70 %"
         // further down would prove nothing.
         EXPECT_FALSE(grab.ShowsText(value, ClientOf(value), "70 %")) << "the comparison tells values apart";
         // Moved by a user: the command takes the position and the text shows the command's new value.
         SendMessage(slider, TBM_SETPOS, TRUE, 70);
         // The server's text is scripted by hand and has to be in place before the message,
         // because the control fetches it while handling the end of the move.
         s.stringValue = "70 %";
         // TBM_SETPOS notifies nobody, so the trackbar's message to its parent is sent here. Its
         // high word is 0, so the 70 expected below can only have been read from the trackbar.
         SendMessage(c, WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(slider));
         EXPECT_TRUE(Called(s, "SetLongValue(0,70)"));
         // Lets pending painting happen before the second grab is made.
         UpdateWindow(GetAncestor(c, GA_ROOT));
         Grab after(GetAncestor(c, GA_ROOT));
         EXPECT_TRUE(after.ShowsText(value, ClientOf(value), "70 %"));
       }},
      // A time in seconds shown as hours, minutes and seconds; typed the same way.
      {"YrelControls.TimeEdit.1", RECT{10, 10, 110, 40},
       [](auto& s) { s.doubleValue = 90, s.acceptsDouble = true; },
       [](HWND c, CMultiPageFrame& frame, auto& s) {
         char text[64] = {};
         GetWindowText(c, text, sizeof text);
         // 90 seconds are 0 hours, 1 minute and 30 seconds.
         EXPECT_STREQ("0:01:30", text);
         Grab grab(GetAncestor(c, GA_ROOT));
         ASSERT_TRUE(grab.Valid());
         RECT inside = ClientOf(c);
         // Keeps the field's border out of the area compared with the text.
         InflateRect(&inside, -2, -2);
         EXPECT_TRUE(grab.ShowsText(c, inside, "0:01:30"));
         SetFocus(c);
         SetWindowText(c, "2:05");
         VARIANT_BOOL goOn = VARIANT_TRUE, consumed = VARIANT_FALSE;
         // The key goes through the frame's filter, not straight to the field, since taking Enter
         // and reporting it as consumed is part of what is tested. "2:05" reads as minutes and
         // seconds: 2 * 60 + 5 = 125.
         EXPECT_EQ(S_OK, frame.FilterMessage(c, WM_KEYDOWN, VK_RETURN, 1, &goOn, &consumed));
         EXPECT_NE(VARIANT_FALSE, consumed) << "Enter takes the time";
         EXPECT_TRUE(Called(s, "SetDoubleValue(0,125.000000)"));
         // The call for 125 is already on record, so the count before the bad entry is kept to
         // show that no further call is made.
         const int set = s.counts["SetDoubleValue"];
         SetWindowText(c, "later");
         // Leaving the field is the second way to hand over a time, next to Enter, and has to
         // refuse bad text as well.
         Notify(c, EN_KILLFOCUS);
         EXPECT_EQ(set, s.counts["SetDoubleValue"]) << "no time: nothing set";
         GetWindowText(c, text, sizeof text);
         // The text comes from the command, not from the last good entry: doubleValue is still the
         // scripted 90, so 0:01:30 returns and not 0:02:05.
         EXPECT_STREQ("0:01:30", text) << "and the field shows the command's time again";
       }},
      // Several entries chosen at once: those whose flag is set.
      {"YrelControls.MultiList.1", RECT{10, 10, 170, 200},
       [](auto& s) {
         // listLongs holds one flag per entry: the first and third are chosen, the second is not.
         s.listSize = 3, s.listStrings = {"Ch1 488", "Ch2 543", "Ch3 633"}, s.listLongs = {1, 0, 1};
         s.longValue = 0, s.acceptsLong = true;
       },
       [](HWND c, CMultiPageFrame&, auto& s) {
         ASSERT_EQ(3, SendMessage(c, LB_GETCOUNT, 0, 0));
         Grab grab(GetAncestor(c, GA_ROOT));
         ASSERT_TRUE(grab.Valid());
         const char* entries[] = {"Ch1 488", "Ch2 543", "Ch3 633"};
         const uint32_t highlight = GetSysColor(COLOR_HIGHLIGHT) & 0xFFFFFF;
         // Turns the system colour's byte order into the grab's; the checks below accept the
         // highlight in either order.
         auto rgb = [](uint32_t bgr) { return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF); };
         for (int i = 0; i < 3; ++i) {
           RECT row{};
           ASSERT_NE(LB_ERR, SendMessage(c, LB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&row)));
           EXPECT_TRUE(grab.ShowsText(c, row, entries[i])) << i;
           // Three pixels from the right edge lies beyond these short texts, so the pixel shows
           // the row's background.
           const uint32_t back = grab.At(c, row.right - 3, (row.top + row.bottom) / 2);
           // Both sides are truth values: entries 0 and 2 must have the highlight and entry 1 must
           // not.
           EXPECT_EQ(i != 1, back == highlight || back == rgb(highlight)) << "entry " << i << " chosen";
         }
         // A click on the second entry chooses it in the command and sets its flag.
         RECT row{};
         SendMessage(c, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
         SendMessage(c, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(row.left + 5, (row.top + row.bottom) / 2));
         SendMessage(c, WM_LBUTTONUP, 0, MAKELPARAM(row.left + 5, (row.top + row.bottom) / 2));
         // The second search starts where the first one ended, which proves the order. If the
         // entry was not chosen at all, chosen is already the end, the second search finds nothing
         // and the check fails too.
         auto chosen = std::find(s.calls.begin(), s.calls.end(), "ExecuteListSelection(0,1)");
         EXPECT_NE(s.calls.end(), std::find(chosen, s.calls.end(), "SetLongValue(0,1)"))
             << "the entry is chosen, then its flag set: " << ::testing::PrintToString(s.calls);
         // Entry 0 was chosen before the click; handling the click must not go through it again.
         EXPECT_FALSE(Called(s, "ExecuteListSelection(0,0)")) << "the others are left";
       }},
      // The slice of the stack on an upright slider, its number above it.
      {"YrelControls.SliceCtrl.1", RECT{10, 10, 170, 250},
       [](auto& s) { s.minimum = 1, s.maximum = 40, s.longValue = 12, s.acceptsLong = true; },
       [](HWND c, CMultiPageFrame&, auto& s) {
         HWND slider = ChildOfClass(c, TRACKBAR_CLASS), number = ChildOfClass(c, "STATIC");
         ASSERT_NE(nullptr, slider);
         ASSERT_NE(nullptr, number);
         EXPECT_NE(0, GetWindowLong(slider, GWL_STYLE) & TBS_VERT) << "upright";
         EXPECT_EQ(12, SendMessage(slider, TBM_GETPOS, 0, 0));
         Grab grab(GetAncestor(c, GA_ROOT));
         ASSERT_TRUE(grab.Valid());
         // The number is put together from longValue and maximum, so the move below scripts
         // longValue, where the slider with its value beside it needed a new stringValue.
         EXPECT_TRUE(grab.ShowsText(number, ClientOf(number), "12 / 40"));
         SendMessage(slider, TBM_SETPOS, TRUE, 30);
         s.longValue = 30;
         // An upright trackbar reports to its parent with WM_VSCROLL, a level one with WM_HSCROLL.
         SendMessage(c, WM_VSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(slider));
         EXPECT_TRUE(Called(s, "SetLongValue(0,30)"));
         UpdateWindow(GetAncestor(c, GA_ROOT));
         Grab after(GetAncestor(c, GA_ROOT));
         EXPECT_TRUE(after.ShowsText(number, ClientOf(number), "30 / 40"));
         // The old number must be gone, not merely drawn over.
         EXPECT_FALSE(after.ShowsText(number, ClientOf(number), "12 / 40"));
       }},
      // A sunken field with its command's text in the middle.
      {"YrelControls.GrabField.1", RECT{10, 10, 170, 170}, [](auto& s) { s.stringValue = "Plan 10x"; },
       [](HWND c, CMultiPageFrame&, auto& s) {
         Grab grab(GetAncestor(c, GA_ROOT));
         ASSERT_TRUE(grab.Valid());
         RECT inside = ClientOf(c);
         InflateRect(&inside, -3, -3);
         EXPECT_TRUE(grab.ShowsText(c, inside, "Plan 10x"));
         // The corner pixel belongs to the frame. (80, 20) is in the middle across but well above
         // the centred text, so it shows the plain background, which the next check compares with
         // the window colour.
         EXPECT_NE(grab.At(c, 0, 0), grab.At(c, 80, 20)) << "framed";
         EXPECT_EQ(GetSysColor(COLOR_WINDOW) & 0xFFFFFF, grab.At(c, 80, 20) & 0xFFFFFF);
         s.stringValue = "Plan 40x";
         EXPECT_FALSE(grab.ShowsText(c, inside, "Plan 40x")) << "the comparison tells texts apart";
       }},
      // A button with the chosen objective that opens the list of them.
      {"YrelControls.Objective.1", RECT{10, 10, 90, 40},
       [](auto& s) { s.listSize = 3, s.listStrings = {"Plan 10x", "Plan 20x", "Plan 40x"}, s.longValue = 1; },
       [](HWND c, CMultiPageFrame&, auto& s) {
         Grab grab(GetAncestor(c, GA_ROOT));
         ASSERT_TRUE(grab.Valid());
         RECT inside = ClientOf(c);
         InflateRect(&inside, -3, -3);
         // longValue is the index of the chosen entry, counted from 0: 1 is "Plan 20x".
         EXPECT_TRUE(grab.ShowsText(c, inside, "Plan 20x"));
         EXPECT_FALSE(grab.ShowsText(c, inside, "Plan 10x"));
         // Headless the list is answered here; on a desktop it would wait for a user.
         if (!yrel::platform::IsHeadless()) return;
         std::string listing;
         // Has to be installed before the click, because the click does not return until the menu
         // is answered. It writes to the local listing, so it is removed again before listing goes
         // out of scope.
         yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
           yrel::platform::UiAnswer answer;
           // Menu results count from 1 and entries from 0: the answer 3 picks entry 2. That leaves
           // 0 free to mean that nothing was picked.
           if (call.kind == yrel::platform::UiKind::Menu) listing = call.text, answer.result = 3;
           return answer;
         });
         Notify(c, BN_CLICKED);
         yrel::platform::ClearUiScript();
         EXPECT_EQ("Plan 10x=1|Plan 20x=2|Plan 40x=3", listing);
         EXPECT_TRUE(Called(s, "ExecuteListSelection(0,2)")) << "the third objective picked";
       }},
      // A button that shows its dialog and stays in while the dialog is open.
      {"YrelControls.PopupDialog.1", RECT{10, 10, 90, 40},
       [](auto& s) { s.stringValue = "Stage", s.checked = VARIANT_TRUE; },
       [](HWND c, CMultiPageFrame&, auto& s) {
         Grab grab(GetAncestor(c, GA_ROOT));
         ASSERT_TRUE(grab.Valid());
         RECT inside = ClientOf(c);
         InflateRect(&inside, -3, -3);
         EXPECT_TRUE(grab.ShowsText(c, inside, "Stage"));
         // The pressed look follows the command's checked state, scripted as true; no click has
         // happened yet.
         EXPECT_EQ(BST_CHECKED, SendMessage(c, BM_GETCHECK, 0, 0) & BST_CHECKED) << "pressed in while open";
         Notify(c, BN_CLICKED);
         EXPECT_EQ(1, s.counts["ExecuteCommand"]);
       }},
      // A column of buttons, one per entry, the chosen one pressed in.
      {"YrelControls.ButtonList.1", RECT{10, 10, 170, 170},
       [](auto& s) { s.listSize = 3, s.listStrings = {"Overview", "Detail", "Stack"}, s.longValue = 1; },
       [](HWND c, CMultiPageFrame&, auto& s) {
         std::vector<HWND> buttons;
         // Children come in z-order, which has to be the order of the entries; the loop below
         // checks that against their texts and positions.
         for (HWND child = GetWindow(c, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) buttons.push_back(child);
         ASSERT_EQ(3u, buttons.size());
         Grab grab(GetAncestor(c, GA_ROOT));
         ASSERT_TRUE(grab.Valid());
         const char* entries[] = {"Overview", "Detail", "Stack"};
         int below = 0;
         for (int i = 0; i < 3; ++i) {
           RECT r{};
           GetWindowRect(buttons[i], &r);
           // Both edges are in screen coordinates, so each button's top can be compared with the
           // bottom of the one before.
           EXPECT_GE(r.top, below) << "button " << i << " below the one before";
           below = r.bottom;
           RECT inside = ClientOf(buttons[i]);
           InflateRect(&inside, -3, -3);
           EXPECT_TRUE(grab.ShowsText(buttons[i], inside, entries[i])) << i;
           EXPECT_EQ(i == 1 ? BST_CHECKED : BST_UNCHECKED, SendMessage(buttons[i], BM_GETCHECK, 0, 0) & BST_CHECKED) << i;
         }
         EXPECT_FALSE(grab.ShowsText(buttons[0], ClientOf(buttons[0]), "Stack"));
         // The id is sent as 0, so entry 2 can only be found through the button's window in
         // lParam.
         SendMessage(c, WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(buttons[2]));
         EXPECT_TRUE(Called(s, "ExecuteListCommand(0,2)"));
       }},
      // The spectrum over the command's range, its bands above it.
      {"YrelControls.SpectraCtrl.1", RECT{10, 10, 310, 130},
       [](auto& s) {
         // The range is in nanometres. Each entry starts with the limits of its band, so "450-500
         // Ch1" covers 450 to 500.
         s.minimum = 400, s.maximum = 700, s.listSize = 2, s.listStrings = {"450-500 Ch1", "600-650 Ch2"};
         s.longValue = 1;
       },
       [](HWND c, CMultiPageFrame&, auto& s) {
         Grab grab(GetAncestor(c, GA_ROOT));
         ASSERT_TRUE(grab.Valid());
         const RECT all = ClientOf(c);
         // The helper x below holds only for this width: 300 pixels for the 300 nanometres from
         // 400 to 700, so 475 lies in column 75.
         ASSERT_EQ(300, all.right);
         auto x = [](double nm) { return static_cast<int>((nm - 400) / 300 * 300); };  // one pixel a nanometre
         // A pixel in the corner, away from bands and strip, serves as the background colour for
         // the gaps between bands.
         const uint32_t face = grab.At(c, 1, 1);
         // The control is 120 pixels high and its lowest 14 hold the range's numbers; 10 above
         // those is row 96, inside the strip.
         const int bandRow = 30, stripRow = all.bottom - 14 - 10;
         EXPECT_TRUE(SameColour(grab.At(c, x(475), bandRow), stativo::WavelengthColor(475))) << "the first band";
         EXPECT_TRUE(SameColour(grab.At(c, x(625), bandRow), stativo::WavelengthColor(625))) << "the second band";
         EXPECT_EQ(face, grab.At(c, x(550), bandRow)) << "no band between them";
         EXPECT_EQ(face, grab.At(c, x(420), bandRow)) << "none before the first";
         // The strip's column of a wavelength, within a nanometre.
         for (LONG nm : {410, 488, 561, 650}) {
           const uint32_t shown = grab.At(c, x(nm), stripRow);
           EXPECT_TRUE(SameColour(shown, stativo::WavelengthColor(nm)) || SameColour(shown, stativo::WavelengthColor(nm - 1)) ||
                       SameColour(shown, stativo::WavelengthColor(nm + 1)))
               << nm;
         }
         // The chosen band starts at column 200, and column 201 must still be black: a second
         // frame line inside the first. In the other band column 52 already shows something else.
         EXPECT_TRUE(SameColour(grab.At(c, x(600) + 1, bandRow), 0)) << "the chosen band framed twice";
         EXPECT_FALSE(SameColour(grab.At(c, x(450) + 2, bandRow), 0)) << "the other once";
         const RECT left{0, all.bottom - 14, 40, all.bottom}, right{all.right - 40, all.bottom - 14, all.right, all.bottom};
         EXPECT_TRUE(grab.ShowsText(c, left, "400"));
         EXPECT_TRUE(grab.ShowsText(c, right, "700"));
         EXPECT_FALSE(grab.ShowsText(c, right, "750"));
         // The press alone chooses here; no button-up message is sent. 470 lies in the first band,
         // 450 to 500, hence entry 0.
         SendMessage(c, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x(470), bandRow));
         EXPECT_TRUE(Called(s, "ExecuteListSelection(0,0)"));
       }},
      // The entries as a tree of their paths, the chosen one selected.
      {"YrelControls.Tree.1", RECT{10, 10, 270, 130},
       [](auto& s) {
         s.listSize = 3, s.listStrings = {"Project A\\Image 1", "Project A\\Image 2", "Project B\\Stack"};
         s.longValue = 1;
       },
       [](HWND c, CMultiPageFrame&, auto& s) {
         HWND tree = ChildOfClass(c, WC_TREEVIEW);
         ASSERT_NE(nullptr, tree);
         // Entries with the same first part share one project item, so "Project A" is counted
         // once: 2 + 3 = 5.
         EXPECT_EQ(5, SendMessage(tree, TVM_GETCOUNT, 0, 0)) << "two projects and three entries";
         Grab grab(GetAncestor(c, GA_ROOT));
         ASSERT_TRUE(grab.Valid());
         // Each row in order, indented under its project: its text and, for the chosen entry, the highlight.
         const struct {
           const char* text;
           int depth;
         } rows[] = {{"Project A", 0}, {"Image 1", 1}, {"Image 2", 1}, {"Project B", 0}, {"Stack", 1}};
         const uint32_t highlight = GetSysColor(COLOR_HIGHLIGHT) & 0xFFFFFF;
         auto rgb = [](uint32_t bgr) { return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF); };
         HTREEITEM item = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
         std::vector<HTREEITEM> order;
         // Visits each project and then its children, which is the order of the rows from top to
         // bottom and of the table above.
         for (HTREEITEM project = item; project;
              project = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(project)))) {
           order.push_back(project);
           for (HTREEITEM child = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(project)));
                child; child = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(child))))
             order.push_back(child);
         }
         ASSERT_EQ(5u, order.size());
         int projectLeft = 0;
         for (size_t i = 0; i < order.size(); ++i) {
           // TVM_GETITEMRECT reads the item's handle from the start of the rectangle and then
           // overwrites it with the result, so the handle is put in anew for each item. With TRUE
           // it gives the text's rectangle, whose left edge shows the indent.
           RECT text{};
           *reinterpret_cast<HTREEITEM*>(&text) = order[i];
           ASSERT_TRUE(SendMessage(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&text))) << rows[i].text << " shown";
           if (rows[i].depth == 0) projectLeft = text.left;
           else EXPECT_GT(text.left, projectLeft) << rows[i].text << " indented";
           EXPECT_TRUE(grab.ShowsText(tree, text, rows[i].text)) << rows[i].text;
           const uint32_t back = grab.At(tree, text.right - 2, text.top + 1);
           // Rows count the projects too: the chosen entry 1, "Image 2", stands in row 2.
           EXPECT_EQ(i == 2, back == highlight || back == rgb(highlight)) << rows[i].text << " selected";
         }
         // Choosing an entry with the mouse chooses it in the command; a project chooses nothing.
         RECT stack{};
         *reinterpret_cast<HTREEITEM*>(&stack) = order[4];
         SendMessage(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&stack));
         SendMessage(tree, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(stack.left + 3, stack.top + 3));
         EXPECT_TRUE(Called(s, "ExecuteListSelection(0,2)"));
         // The click on "Stack" is on record by now, so the click on the project is judged by the
         // count staying the same.
         const int chosen = s.counts["ExecuteListSelection"];
         RECT project{};
         *reinterpret_cast<HTREEITEM*>(&project) = order[3];
         SendMessage(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&project));
         SendMessage(tree, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(project.left + 3, project.top + 3));
         EXPECT_EQ(chosen, s.counts["ExecuteListSelection"]);
       }},
  };
  HWND parent = CreateWindowEx(0, "STATIC", "p", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
  for (const auto& c : cases) {
    CountedDistributor d;
    ScriptedCommandServer server;
    c.serve(server);
    LONG h = 0;
    // "Bound" is the name SavedFrame writes into the record; the loaded control finds this server
    // by it.
    d.RegisterCommandServer(CComBSTR(u"Bound"), &server, 0, &h);
    ControlSiteDouble site;
    site.distributor = &d;
    auto* frame = new CMultiPageFrame;
    // The saved bytes carry no size for the frame, so it is set here, large enough for the places
    // in the table, which reach 310 across and 250 down.
    frame->put_Width(380);
    frame->put_Height(260);
    IStream* saved = SavedFrame(c.progId, "Bound", c.place);
    ASSERT_EQ(S_OK, frame->Load(saved)) << c.progId;
    saved->Release();
    // The frame gets its site, and through it the distributor, together with the parent window;
    // the windows looked up below exist only after this.
    ASSERT_EQ(S_OK, frame->Attach(&site, parent)) << c.progId;
    ShowWindow(parent, SW_SHOW);
    UpdateWindow(parent);
    // Two levels down from the frame's window: first the host of the one control, then the
    // control's own window.
    HWND host = GetWindow(frame->GetWindow(), GW_CHILD);
    ASSERT_NE(nullptr, host) << c.progId;
    HWND control = GetWindow(host, GW_CHILD);
    ASSERT_NE(nullptr, control) << c.progId << " draws a window";
    RECT r{};
    GetWindowRect(control, &r);
    EXPECT_EQ(c.place.right - c.place.left, r.right - r.left) << c.progId << " fills its place";
    // An ASSERT that fails inside check leaves only that function; the saving and the teardown
    // below still run.
    c.check(control, *frame, server);
    // Saved again, the bytes are those it was loaded from.
    IStream* again = nullptr;
    CreateStreamOnHGlobal(nullptr, TRUE, &again);
    ASSERT_EQ(S_OK, frame->Save(again, TRUE));
    IStream* original = SavedFrame(c.progId, "Bound", c.place);
    STATSTG a{}, b{};
    // STATFLAG_NONAME leaves out the stream's name, which would otherwise have to be freed. The
    // lengths are what is compared.
    again->Stat(&a, STATFLAG_NONAME);
    original->Stat(&b, STATFLAG_NONAME);
    EXPECT_EQ(b.cbSize.QuadPart, a.cbSize.QuadPart) << c.progId;
    again->Release();
    original->Release();
    // Takes the frame off its site and parent first, while site, server and distributor, all
    // locals of this pass, are still alive. The Release after it gives up the reference from new.
    frame->Attach(nullptr, nullptr);
    frame->Release();
    d.UnregisterCommandServer(h);
  }
  DestroyWindow(parent);
  // Empties the thread's queue, so that a later test on this thread does not meet messages left
  // over from these windows.
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
  CoUninitialize();
}

// Inserted by the editor, without a command yet: the kind still stands in
// the dialog as what it is.
TEST(ControlLooks, InsertedAsTheEditorDoesTheyDrawTheirWindows) {
  ASSERT_EQ(S_OK, CoInitialize(nullptr));
  const struct {
    const char16_t* progId;
    const char* windowClass;  // of the window the kind shows first
  } kinds[] = {
      {u"YrelControls.ZovSlider.1", TRACKBAR_CLASS},
      {u"YrelControls.TimeEdit.1", "Edit"},
      {u"YrelControls.MultiList.1", "ListBox"},
      {u"YrelControls.SliceCtrl.1", TRACKBAR_CLASS},
      {u"YrelControls.GrabField.1", "YrelControlLook"},
      {u"YrelControls.Objective.1", "Button"},
      {u"YrelControls.PopupDialog.1", "Button"},
      {u"YrelControls.ButtonList.1", "YrelControlLook"},
      {u"YrelControls.SpectraCtrl.1", "YrelControlLook"},
      {u"YrelControls.Tree.1", WC_TREEVIEW},
      {u"YrelControls.PropertyBrowser.1", WC_LISTVIEW},
  };
  HWND parent = CreateWindowEx(0, "STATIC", "p", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
  for (const auto& kind : kinds) {
    // No server is registered, so the inserted kinds have no command to ask and must draw without
    // one.
    CountedDistributor d;
    ControlSiteDouble site;
    site.distributor = &d;
    auto* frame = new CMultiPageFrame;
    // Here the frame is attached while still empty and the control comes afterwards, the other way
    // round than with loaded bytes, so AddControl itself has to make the windows.
    ASSERT_EQ(S_OK, frame->Attach(&site, parent));
    IYrelControlContainer* container = frame;
    ASSERT_EQ(S_OK, container->AddControl(reinterpret_cast<LPCOLESTR>(kind.progId), 20, 30, 160, 100));
    HWND host = GetWindow(frame->GetWindow(), GW_CHILD);
    ASSERT_NE(nullptr, host);
    HWND control = GetWindow(host, GW_CHILD);
    ASSERT_NE(nullptr, control) << kind.windowClass;
    char name[64] = {};
    GetClassName(control, name, sizeof name);
    // Some kinds are the named window themselves, such as the time field; others hold it as a
    // child, such as the trackbar of the slider kinds. If neither fits, control becomes null and
    // the check below fails.
    if (strcasecmp(name, kind.windowClass) != 0) control = ChildOfClass(control, kind.windowClass);
    EXPECT_NE(nullptr, control) << kind.windowClass;
    frame->Attach(nullptr, nullptr);
    frame->Release();
  }
  DestroyWindow(parent);
  CoUninitialize();
}

// The two directions of the time field: what it shows for a number of seconds and what it takes
// from typed text.
TEST(ControlLooks, ATimeEditsTextAndItsSeconds) {
  const struct {
    // 3723 is 1 * 3600 + 2 * 60 + 3. Tenths appear only when there are any, and rounding comes
    // before the split into parts: 59.96 rounds to 60.0 and carries into the minutes, giving
    // 0:01:00 and not 0:00:60.
    double seconds;
    const char* shown;
  } shown[] = {{0, "0:00:00"}, {90, "0:01:30"}, {3723, "1:02:03"}, {2.5, "0:00:02.5"}, {36000, "10:00:00"},
               {59.96, "0:01:00"}};
  for (const auto& s : shown) EXPECT_EQ(s.shown, FormatTime(s.seconds)) << s.seconds;
  const struct {
    // One part is seconds, two are minutes and seconds, three add hours. A lone "90" may pass 59,
    // but the seconds after a colon may not, so "1:75" is refused. A fraction is taken in the last
    // part only, and a leading blank is skipped.
    const char* typed;
    // Empty means that the text is no time. That differs from 0 seconds, which is a time and would
    // be set.
    std::optional<double> seconds;
  } typed[] = {{"1:30", 90},    {"0:01:30", 90}, {"90", 90},          {"2.5", 2.5},         {"1:02:03", 3723},
               {"1:75", {}},    {"", {}},        {"1:2:3:4", {}},     {"-5", {}},           {"later", {}},
               {"1.5:00", {}},  {" 45", 45},     {"0:00:02.5", 2.5}};
  for (const auto& t : typed) EXPECT_EQ(t.seconds, ParseTime(t.typed)) << t.typed;
}

}  // namespace control_looks
