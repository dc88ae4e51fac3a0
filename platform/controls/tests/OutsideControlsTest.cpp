// The outside dialog controls as dialogs host them: created by class
// identifier from a dialog template, found and driven as dialog items,
// their events delivered to the dialog's event sink map, typed calls
// through the control's window, and the controls let go with the dialog.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>
#include <vector>

#include "interfaces/controls/OutsideControls.h"
#include "platform/afx/Dialog.h"
#include "platform/afx/OleControlSite.h"
#include "platform/afx/OleDispatchDriver.h"
#include "platform/com/Apartment.h"
#include "platform/com/ClassObjects.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/SafeArray.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WindowCapture.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/instrument/camera/SensorModel.h"

namespace {

// These ids tie three places together: the items in kScript, the entries of the event sink map and
// the lookups through Item().
constexpr int kLabel = 1001, kFrame = 1012, kPush = 1010, kOption = 1020, kRadio = 1030, kSlider = 2250,
              kTable = 1300, kCamera = 1247;

// A class identifier in braces in place of a window class name makes the item an outside control.
// The radio button alone starts hidden and disabled, which the first test checks.
const char* const kScript = R"(
500 DIALOGEX 0, 0, 460, 200
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION
CAPTION "Controls"
FONT 8, "MS Sans Serif"
BEGIN
  CONTROL "Argon", 1001, "{A43ED4E6-18AC-11D1-A981-0020AF394243}", WS_VISIBLE, 10, 10, 80, 10
  CONTROL "Lasers", 1012, "{3E7754D3-40A2-11D0-A254-0020AF394243}", WS_VISIBLE, 10, 30, 120, 60
  CONTROL "Off", 1010, "{8DF506D6-B711-11D0-A379-0020AF394243}", WS_VISIBLE | WS_TABSTOP, 140, 10, 50, 14
  CONTROL "Auto", 1020, "{8DF506DA-B711-11D0-A379-0020AF394243}", WS_VISIBLE, 140, 30, 50, 14
  CONTROL "On", 1030, "{FD014923-4728-11D0-A268-0020AF394243}", NOT WS_VISIBLE | WS_DISABLED, 140, 50, 50, 14
  CONTROL "", 2250, "{FD7002D3-7FA7-11D0-A302-0020AF394243}", WS_VISIBLE, 10, 100, 200, 14
  CONTROL "", 1300, "{3484B1AC-CD77-11D2-8BB9-00C04FA9E953}", WS_VISIBLE, 10, 120, 240, 70
  CONTROL "", 1247, "{3BCC1CA9-B9C4-11D2-8B8A-00C04FA9E953}", WS_VISIBLE, 260, 10, 190, 150
END
)";

// One event as the dialog received it; args stays empty for events without parameters.
struct Seen {
  UINT id;
  DISPID event;
  std::vector<long> args;
};

// Each mapped handler appends to seen or failures, so a test can drive a control and then compare
// the order and the arguments of what arrived.
class CControlsDialog final : public CDialog {
 public:
  CControlsDialog() : CDialog(500) {}
  std::vector<Seen> seen;

  void OnClickPush() { seen.push_back({kPush, outside::kClick, {}}); }
  void OnClickOption() { seen.push_back({kOption, outside::kClick, {}}); }
  // The parameter types must agree with the VTS list of this event in the sink map: two shorts,
  // then two longs.
  void OnFrameDown(short button, short shift, long x, long y) {
    seen.push_back({kFrame, outside::kMouseDown, {button, shift, x, y}});
  }
  void OnFrameUp(short button, short shift, long x, long y) {
    seen.push_back({kFrame, outside::kMouseUp, {button, shift, x, y}});
  }
  void OnSliderChanging() { seen.push_back({kSlider, outside::kSliderChanging, {}}); }
  void OnSliderChanged() { seen.push_back({kSlider, outside::kSliderChanged, {}}); }
  void OnCameraFailure() {
    IErrorInfo* info = nullptr;
    BSTR text = nullptr;
    // GetErrorInfo hands over the thread's error object and clears it, so the reason can be
    // fetched only once for each failure. It returns S_FALSE when there is none, hence the
    // comparison with S_OK.
    if (GetErrorInfo(0, &info) == S_OK && info) {
      info->GetDescription(&text);
      info->Release();
    }
    // A failure without a reason is still recorded, as an empty string, so a test sees that the
    // event came.
    failures.push_back(text ? yrel::com::BstrToUtf8(text) : "");
    SysFreeString(text);
  }
  std::vector<std::string> failures;  // the camera's reasons
  DECLARE_EVENTSINK_MAP()
};

// Entries are matched by control id and event dispid. The VTS list tells the framework how to
// unpack the arguments, so it must describe exactly the handler's parameters.
BEGIN_EVENTSINK_MAP(CControlsDialog, CDialog)
  ON_EVENT(CControlsDialog, kPush, outside::kClick, OnClickPush, VTS_NONE)
  ON_EVENT(CControlsDialog, kOption, outside::kClick, OnClickOption, VTS_NONE)
  ON_EVENT(CControlsDialog, kFrame, outside::kMouseDown, OnFrameDown, VTS_I2 VTS_I2 VTS_I4 VTS_I4)
  ON_EVENT(CControlsDialog, kFrame, outside::kMouseUp, OnFrameUp, VTS_I2 VTS_I2 VTS_I4 VTS_I4)
  ON_EVENT(CControlsDialog, kSlider, outside::kSliderChanging, OnSliderChanging, VTS_NONE)
  ON_EVENT(CControlsDialog, kSlider, outside::kSliderChanged, OnSliderChanged, VTS_NONE)
  ON_EVENT(CControlsDialog, kCamera, outside::kCameraFailure, OnCameraFailure, VTS_NONE)
END_EVENTSINK_MAP()

// Presses and releases the left button at a point of a control's client area.
void Click(HWND control, int x, int y) {
  // SendMessage goes straight to the window procedure and so passes by the check that keeps mouse
  // input from disabled windows. Whether a disabled control reacts is therefore up to the control
  // itself, which the event test relies on.
  SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  SendMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

// Whether the call throws the framework's OLE exception (deleted here, as
// its catcher must).
template <class Call>
bool FailsWithOleException(Call call) {
  // Only COleException is turned into a result. Another exception type leaves this function and
  // fails the test.
  try {
    call();
  } catch (COleException* e) {
    e->Delete();
    return true;
  }
  return false;
}

// Answers yes or no, not a count: 0 when the library is unloaded or says it can unload, otherwise
// 1.
long LibraryObjectsLeft() {
  // RTLD_NOLOAD gives a handle only if the library is already in the process, so asking does not
  // load it. The handle still adds a reference, which dlclose below gives back.
  void* library = dlopen(OUTSIDE_CONTROLS_PATH, RTLD_NOW | RTLD_NOLOAD);
  if (!library) return 0;  // unloaded: nothing can be left
  auto canUnload = reinterpret_cast<HRESULT (*)()>(dlsym(library, "DllCanUnloadNow"));
  // A library without the entry point counts as having objects left, so a broken export cannot
  // pass for a clean end.
  HRESULT hr = canUnload ? canUnload() : E_FAIL;
  dlclose(library);
  return hr == S_OK ? 0 : 1;
}

// Each test gets a new fixture and so a new dialog, with seen and failures empty.
class OutsideControls : public ::testing::Test {
 protected:
  // The order matters: COM must be running and the classes registered before the dialog is
  // created, because creating it also creates the controls its template names. The script must be
  // added before its resource can be found.
  void SetUp() override {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(OUTSIDE_CONTROLS_PATH), S_OK);
    ASSERT_TRUE(yrel::platform::AddDialogScript(nullptr, kScript));
    AfxEnableControlContainer();
    ASSERT_TRUE(dialog.CreateIndirect(yrel::platform::FindDialogResource(nullptr, MAKEINTRESOURCE(500)), nullptr));
  }
  void TearDown() override {
    // The dialog goes first, so that its controls are released while COM is running and before
    // unused libraries are freed. The handle is null if the test destroyed the dialog itself or
    // the set-up stopped early.
    if (dialog.m_hWnd) dialog.DestroyWindow();
    CoFreeUnusedLibraries();
    CoUninitialize();
  }
  HWND Item(int id) { return ::GetDlgItem(dialog.m_hWnd, id); }

  CControlsDialog dialog;
};

TEST_F(OutsideControls, TemplateItemsAreControlsWithTheirIdsTextsAndStates) {
  for (int id : {kLabel, kFrame, kPush, kOption, kRadio, kSlider, kTable, kCamera}) {
    HWND item = Item(id);
    ASSERT_NE(item, nullptr) << id;
    EXPECT_EQ(GetDlgCtrlID(item), id);
    // A plain child window would pass the two checks above; this one shows that a control sits
    // behind the window.
    EXPECT_NE(yrel::afx::EmbeddedControlOf(item), nullptr) << id;
  }
  char text[64] = {};
  GetDlgItemTextA(dialog.m_hWnd, kLabel, text, sizeof text);
  EXPECT_STREQ(text, "Argon");
  // The label's text is its caption, both ways.
  SetDlgItemTextA(dialog.m_hWnd, kLabel, "Krypton");
  // Attaching a CWnd gives property access to a control that the dialog template created.
  CWnd label;
  ASSERT_TRUE(label.Attach(Item(kLabel)));
  CString caption;
  label.GetProperty(outside::kCaption, VT_BSTR, &caption);
  EXPECT_EQ(caption, "Krypton");
  label.SetProperty(outside::kCaption, VT_BSTR, "Helium");
  GetDlgItemTextA(dialog.m_hWnd, kLabel, text, sizeof text);
  EXPECT_STREQ(text, "Helium");
  // A CWnd destroys the window it still holds when it goes out of scope, so the item must be
  // detached before the test ends.
  label.Detach();
  // Visible, hidden and disabled as the items say; shown and enabled as items.
  EXPECT_TRUE(IsWindowVisible(Item(kPush)) || !IsWindowVisible(dialog.m_hWnd));
  // Reads the style bit because IsWindowVisible also depends on the parent, and the dialog may be
  // hidden here.
  EXPECT_FALSE(GetWindowLongPtrA(Item(kRadio), GWL_STYLE) & WS_VISIBLE);
  EXPECT_FALSE(IsWindowEnabled(Item(kRadio)));
  // Enabling goes through the window and is then read back through the control's property, so the
  // two must agree.
  EnableWindow(Item(kRadio), TRUE);
  CWnd radio;
  ASSERT_TRUE(radio.Attach(Item(kRadio)));
  // Starts as FALSE so that a call that leaves it untouched fails the check.
  BOOL enabled = FALSE;
  radio.GetProperty(outside::kEnabled, VT_BOOL, &enabled);
  EXPECT_TRUE(enabled);
  radio.Detach();
  EXPECT_TRUE(GetWindowLongPtrA(Item(kPush), GWL_STYLE) & WS_TABSTOP);
}

TEST_F(OutsideControls, EventsReachTheDialogsSinkMapByControlAndDispid) {
  Click(Item(kPush), 5, 5);
  // Released outside the button: no click.
  SendMessageA(Item(kOption), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  // The press is inside the button, but x = 500 is far beyond its width of 50 dialog units.
  SendMessageA(Item(kOption), WM_LBUTTONUP, 0, MAKELPARAM(500, 5));
  Click(Item(kOption), 5, 5);
  SendMessageA(Item(kFrame), WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(17, 23));
  SendMessageA(Item(kFrame), WM_LBUTTONUP, MK_CONTROL, MAKELPARAM(40, 9));
  // A disabled control sends nothing.
  EnableWindow(Item(kPush), FALSE);
  Click(Item(kPush), 5, 5);
  // The four are the push click, the option click, and the frame's down and up. The release
  // outside and the click on the disabled button add nothing.
  ASSERT_EQ(dialog.seen.size(), 4u);
  EXPECT_EQ(dialog.seen[0].id, static_cast<UINT>(kPush));
  EXPECT_EQ(dialog.seen[1].id, static_cast<UINT>(kOption));
  EXPECT_EQ(dialog.seen[2].event, outside::kMouseDown);
  // Button 1 is the left one. The shift argument is not the raw message flag: MK_SHIFT (4) arrives
  // as 1, and MK_CONTROL (8) arrives as 2 in the release below.
  EXPECT_EQ(dialog.seen[2].args, (std::vector<long>{1, 1, 17, 23}));
  EXPECT_EQ(dialog.seen[3].event, outside::kMouseUp);
  EXPECT_EQ(dialog.seen[3].args, (std::vector<long>{1, 2, 40, 9}));
}

TEST_F(OutsideControls, SliderKeepsItsValueInItsRangeAndStepsAndTellsWhenItMoves) {
  CWnd slider;
  ASSERT_TRUE(slider.Attach(Item(kSlider)));
  // A list of argument types ended by zero, as InvokeHelper expects. The values after it are
  // variadic, so they must be written as doubles: 0 instead of 0.0 would be read wrongly.
  static const BYTE oneDouble[] = {VT_R8, 0};
  slider.InvokeHelper(outside::kSliderMinimum, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, oneDouble, 0.0);
  slider.InvokeHelper(outside::kSliderMaximum, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, oneDouble, 100.0);
  slider.InvokeHelper(outside::kSliderIncrement, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, oneDouble, 10.0);
  struct Case {
    double put, expected;
  };
  // Values outside 0 to 100 are moved to the nearer end. 42.5 stays as it is although the
  // increment is 10, so setting a value does not round it to a step.
  for (Case c : {Case{42.5, 42.5}, Case{150.0, 100.0}, Case{-3.0, 0.0}}) {
    slider.SetProperty(outside::kSliderValue, VT_R8, c.put);
    // -1 lies outside the range, so a read that writes nothing cannot look right.
    double value = -1;
    slider.GetProperty(outside::kSliderValue, VT_R8, &value);
    EXPECT_DOUBLE_EQ(value, c.expected) << c.put;
    slider.GetProperty(outside::kSliderDefault, VT_R8, &value);
    EXPECT_DOUBLE_EQ(value, c.expected) << "default member";
  }
  // A drag to the middle of the track lands on a step and sends 1 then 2.
  RECT client;
  GetClientRect(slider.m_hWnd, &client);
  // One pixel past the middle, so the raw position is slightly off 50 and only rounding to the
  // increment of 10 gives exactly 50. The last value put was -3, kept as 0, so the slider really
  // has to move.
  const int middle = (client.right - client.left) / 2 + 1;
  SendMessageA(slider.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(middle, 5));
  SendMessageA(slider.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(middle, 5));
  double value = -1;
  slider.GetProperty(outside::kSliderValue, VT_R8, &value);
  EXPECT_DOUBLE_EQ(value, 50.0);
  // The number of changing events is left open; only the first and the last are fixed. seen is not
  // cleared after the property puts above, so a changed event sent first by one of them would fail
  // here too.
  ASSERT_GE(dialog.seen.size(), 2u);
  EXPECT_EQ(dialog.seen.front().event, outside::kSliderChanging);
  EXPECT_EQ(dialog.seen.back().event, outside::kSliderChanged);
  // A value that is no number is refused, and the value stays.
  EXPECT_TRUE(FailsWithOleException([&] { slider.SetProperty(outside::kSliderValue, VT_BSTR, "much"); }));
  slider.GetProperty(outside::kSliderValue, VT_R8, &value);
  EXPECT_DOUBLE_EQ(value, 50.0);
  slider.Detach();
}

TEST_F(OutsideControls, TableRowsCellsAndSelectionThroughItsMembers) {
  CWnd table;
  ASSERT_TRUE(table.Attach(Item(kTable)));
  // The property call is variadic, so the value has to be a long to match VT_I4.
  table.SetProperty(outside::kTableColumns, VT_I4, 3L);
  SAFEARRAY* texts = SafeArrayCreateVector(VT_BSTR, 0, 3);
  const char* row[] = {"488", "Argon", "10"};
  for (LONG i = 0; i < 3; ++i) {
    BSTR item = yrel::com::BstrFromUtf8(row[i]);
    // SafeArrayPutElement stores its own copy of the string, so the item is freed here.
    SafeArrayPutElement(texts, &i, item);
    SysFreeString(item);
  }
  VARIANT array;
  VariantInit(&array);
  // From here the variant owns the array, and the VariantClear below frees it together with its
  // strings.
  array.vt = VT_ARRAY | VT_BSTR;
  array.parray = texts;
  // The VTS macros are string literals that join into one zero-ended list of type bytes, hence the
  // cast.
  static const BYTE* const writeRow = reinterpret_cast<const BYTE*>(VTS_I4 VTS_VARIANT VTS_I4);
  table.InvokeHelper(outside::kTableWriteRow, DISPATCH_METHOD, VT_EMPTY, nullptr, writeRow, 0L, &array, 3L);
  // The same three texts are passed with a count of 2, so "10" must not be written and cell (1, 2)
  // stays empty.
  table.InvokeHelper(outside::kTableWriteRow, DISPATCH_METHOD, VT_EMPTY, nullptr, writeRow, 1L, &array, 2L);
  VariantClear(&array);
  static const BYTE* const writeCell = reinterpret_cast<const BYTE*>(VTS_I4 VTS_I4 VTS_BSTR);
  table.InvokeHelper(outside::kTableWriteCell, DISPATCH_METHOD, VT_EMPTY, nullptr, writeCell, 1L, 1L, "Krypton");
  static const BYTE* const readCell = reinterpret_cast<const BYTE*>(VTS_I4 VTS_I4 VTS_PBSTR);
  // The text comes back through a BSTR pointer, and the caller owns it after the call, so it is
  // copied to a std::string and freed.
  auto read = [&](long r, long c) {
    BSTR out = nullptr;
    table.InvokeHelper(outside::kTableReadCell, DISPATCH_METHOD, VT_EMPTY, nullptr, readCell, r, c, &out);
    std::string text = yrel::com::BstrToUtf8(out);
    SysFreeString(out);
    return text;
  };
  EXPECT_EQ(read(0, 1), "Argon");
  EXPECT_EQ(read(1, 1), "Krypton");
  EXPECT_EQ(read(1, 2), "");  // the count said two texts
  static const BYTE* const outLong = reinterpret_cast<const BYTE*>(VTS_PI4);
  // selected starts at 0, a valid row, so the check for a negative value shows that the call wrote
  // its answer.
  LONG rows = 0, selected = 0;
  table.InvokeHelper(outside::kTableRowCount, DISPATCH_METHOD, VT_EMPTY, nullptr, outLong, &rows);
  EXPECT_EQ(rows, 2);
  table.InvokeHelper(outside::kTableSelectedRow, DISPATCH_METHOD, VT_EMPTY, nullptr, outLong, &selected);
  EXPECT_LT(selected, 0);
  static const BYTE* const oneLong = reinterpret_cast<const BYTE*>(VTS_I4);
  table.InvokeHelper(outside::kTableSelectRow, DISPATCH_METHOD, VT_EMPTY, nullptr, oneLong, 1L);
  table.InvokeHelper(outside::kTableSelectedRow, DISPATCH_METHOD, VT_EMPTY, nullptr, outLong, &selected);
  EXPECT_EQ(selected, 1);
  // Row 1 is selected when row 0 is deleted. The selection has to stay with the same row, which
  // now has index 0, and the read below confirms it by finding "Krypton" there.
  table.InvokeHelper(outside::kTableDeleteRow, DISPATCH_METHOD, VT_EMPTY, nullptr, oneLong, 0L);
  table.InvokeHelper(outside::kTableSelectedRow, DISPATCH_METHOD, VT_EMPTY, nullptr, outLong, &selected);
  EXPECT_EQ(selected, 0);  // the selected row moved up
  EXPECT_EQ(read(0, 1), "Krypton");
  // A cell outside the table is refused.
  EXPECT_TRUE(FailsWithOleException(
      [&] { table.InvokeHelper(outside::kTableWriteCell, DISPATCH_METHOD, VT_EMPTY, nullptr, writeCell, 5L, 0L, "x"); }));
  // VTS_NONE is the empty type list, for a member without arguments.
  table.InvokeHelper(outside::kTableDeleteAll, DISPATCH_METHOD, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_NONE));
  table.InvokeHelper(outside::kTableRowCount, DISPATCH_METHOD, VT_EMPTY, nullptr, outLong, &rows);
  EXPECT_EQ(rows, 0);
  table.Detach();
}

TEST_F(OutsideControls, ATableSetUpByItsHeadingsOrAWiderRowKeepsEveryColumn) {
  CWnd table;
  ASSERT_TRUE(table.Attach(Item(kTable)));
  static const BYTE* const heading = reinterpret_cast<const BYTE*>(VTS_I4 VTS_BSTR);
  // The column count is deliberately not set: headings 0 to 3 must by themselves make the table
  // four columns wide.
  for (long c = 0; c < 4; ++c)
    table.InvokeHelper(outside::kTableHeading, DISPATCH_METHOD, VT_EMPTY, nullptr, heading, c, "title");
  LONG columns = 0;
  table.GetProperty(outside::kTableColumns, VT_I4, &columns);
  EXPECT_EQ(columns, 4) << "no column count was set";
  // Builds an array of exactly the given texts and passes its length as the count, so the width of
  // the row depends on the call alone.
  auto writeRow = [&](long row, std::vector<const char*> items) {
    SAFEARRAY* texts = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(items.size()));
    for (LONG i = 0; i < static_cast<LONG>(items.size()); ++i) {
      BSTR item = yrel::com::BstrFromUtf8(items[i]);
      SafeArrayPutElement(texts, &i, item);
      SysFreeString(item);
    }
    VARIANT array;
    VariantInit(&array);
    // The variant takes over the array, so clearing it after the call is the only clean-up needed.
    array.vt = VT_ARRAY | VT_BSTR, array.parray = texts;
    table.InvokeHelper(outside::kTableWriteRow, DISPATCH_METHOD, VT_EMPTY, nullptr,
                       reinterpret_cast<const BYTE*>(VTS_I4 VTS_VARIANT VTS_I4), row, &array,
                       static_cast<long>(items.size()));
    VariantClear(&array);
  };
  auto read = [&](long r, long c) {
    BSTR out = nullptr;
    table.InvokeHelper(outside::kTableReadCell, DISPATCH_METHOD, VT_EMPTY, nullptr,
                       reinterpret_cast<const BYTE*>(VTS_I4 VTS_I4 VTS_PBSTR), r, c, &out);
    std::string text = yrel::com::BstrToUtf8(out);
    SysFreeString(out);
    return text;
  };
  writeRow(0, {"1", "-12.5", "3.0", "7.5"});
  EXPECT_EQ(read(0, 3), "7.5");
  // Five texts for a table of four columns: the table must widen to 5 instead of dropping "extra".
  writeRow(1, {"2", "1", "2", "3", "extra"});
  table.GetProperty(outside::kTableColumns, VT_I4, &columns);
  EXPECT_EQ(columns, 5);
  EXPECT_EQ(read(1, 4), "extra");
  EXPECT_EQ(read(0, 4), "") << "the earlier row grows an empty cell";
  // Widening must also leave the texts already in the earlier row where they were.
  EXPECT_EQ(read(0, 1), "-12.5");
  EXPECT_TRUE(FailsWithOleException([&] {
    // A heading past the last column widens the table, but a negative column has nothing to grow
    // to and is refused.
    table.InvokeHelper(outside::kTableHeading, DISPATCH_METHOD, VT_EMPTY, nullptr, heading, -1L, "x");
  }));
  table.Detach();
}

TEST_F(OutsideControls, APressedOptionButtonIsDrawnSunken) {
  HWND option = Item(kOption);
  // The dialog is shown, without being activated, so that its controls are painted and can be
  // captured.
  ShowWindow(dialog.m_hWnd, SW_SHOWNA);
  // UpdateWindow paints only what is already marked invalid. The lambda does not invalidate the
  // button, so setting the value has to ask for the repaint itself, or both pictures would be the
  // same.
  auto picture = [&] {
    UpdateWindow(option);
    HBITMAP grab = yrel::platform::win::CaptureWindow(option);
    BITMAP info{};
    GetObjectA(grab, sizeof info, &info);
    // The pixels are read as 32-bit values, row after row. Index bmWidth + 1 is therefore x = 1, y
    // = 1; in a bitmap 75 wide that is element 76.
    const auto* bits = static_cast<const DWORD*>(info.bmBits);
    // The top-left edge pixel: light when raised, dark when sunken.
    DWORD corner = bits ? bits[info.bmWidth + 1] & 0xFFFFFF : 0;
    // The bits belong to the bitmap, so the corner is read before it is deleted.
    DeleteObject(grab);
    return corner;
  };
  const DWORD raised = picture();
  CWnd wrapper;
  ASSERT_TRUE(wrapper.Attach(option));
  wrapper.SetProperty(outside::kButtonValue, VT_BOOL, TRUE);
  BOOL pressed = FALSE;
  wrapper.GetProperty(outside::kButtonValue, VT_BOOL, &pressed);
  EXPECT_TRUE(pressed);
  wrapper.Detach();
  const DWORD sunken = picture();
  // This also catches a capture without pixels, since both corners would then be 0.
  EXPECT_NE(raised, sunken);
  // Adds the three colour channels: 0xFFFFFF gives 765 and 0x808080 gives 384, so the order of the
  // channels does not matter.
  auto brightness = [](DWORD c) { return (c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF); };
  EXPECT_GT(brightness(raised), brightness(sunken));
}

TEST_F(OutsideControls, TheCameraViewShowsTheCameraWhileItHoldsItAndFailsToStartWithout) {
  HWND camera = Item(kCamera);
  ShowWindow(dialog.m_hWnd, SW_SHOWNA);
  // The picture's pixel as the window shows it (grey), -1 when not shown.
  auto pixel = [&](int x, int y) -> long {
    // Forces a fresh painting for each sample, so this test checks what the view draws and not
    // whether its members ask for a repaint.
    InvalidateRect(camera, nullptr, FALSE);
    UpdateWindow(camera);
    HBITMAP grab = yrel::platform::win::CaptureWindow(camera);
    BITMAP info{};
    GetObjectA(grab, sizeof info, &info);
    const auto* bits = static_cast<const DWORD*>(info.bmBits);
    // Row y starts at y * bmWidth; in a capture 300 wide, point (10, 7) is element 2110. One byte
    // is enough because the picture is grey.
    const long value = bits && x < info.bmWidth && y < info.bmHeight ? static_cast<long>(bits[y * info.bmWidth + x] & 0xFF) : -1;
    DeleteObject(grab);
    return value;
  };
  CWnd view;
  ASSERT_TRUE(view.Attach(camera));
  LONG width = 0, height = 0;
  view.InvokeHelper(outside::kCameraSize, DISPATCH_METHOD, VT_EMPTY, nullptr,
                    reinterpret_cast<const BYTE*>(VTS_PI4 VTS_PI4), &width, &height);
  EXPECT_EQ(width, 256);
  EXPECT_EQ(height, 192);
  const LONG mode = 3;
  // The steps build on each other. The view begins with the camera and picture 0, and member 0
  // makes no call. Starting gives picture 1, and releasing blanks the view. The refused start must
  // not advance the count, so taking the camera back shows picture 1 again and the next start
  // shows 2.
  const struct {
    DISPID member;
    int frame;  // the picture shown after it, -1 none
    const char* failure;
  } steps[] = {{0, 0, nullptr},
               {outside::kCameraStart, 1, nullptr},
               {outside::kCameraRelease, -1, nullptr},
               {outside::kCameraStart, -1, "The camera is in use by another view."},
               {outside::kCameraTake, 1, nullptr},
               {outside::kCameraStart, 2, nullptr}};
  for (const auto& step : steps) {
    // Cleared so that each step is judged by its own failures only.
    dialog.failures.clear();
    // The argument list differs by member: starting takes a mode, while releasing and taking have
    // no arguments.
    if (step.member == outside::kCameraStart)
      view.InvokeHelper(step.member, DISPATCH_METHOD, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_I4), mode);
    else if (step.member)
      view.InvokeHelper(step.member, DISPATCH_METHOD, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_NONE));
    EXPECT_EQ(dialog.failures, step.failure ? std::vector<std::string>{step.failure} : std::vector<std::string>{})
        << step.member;
    for (const auto& at : {std::pair<int, int>{10, 7}, {200, 150}}) {
      // Without a picture the view must be black, 0, which is distinct from the -1 of a failed
      // capture. Otherwise the value comes from the sensor model at the same coordinates, so the
      // picture has to be drawn unscaled from the top left of the window.
      const long expected = step.frame < 0 ? 0 : yrel::instrument::SensorSample(at.first, at.second, step.frame, 0, 8);
      EXPECT_EQ(pixel(at.first, at.second), expected) << step.member << " at " << at.first << "," << at.second;
    }
  }
  view.Detach();
}

TEST_F(OutsideControls, ControlsEndWithTheirDialog) {
  // Without this check the test would prove little, because a library that was not loaded also
  // reports 0.
  EXPECT_NE(LibraryObjectsLeft(), 0);
  dialog.DestroyWindow();
  EXPECT_EQ(LibraryObjectsLeft(), 0);
}

TEST_F(OutsideControls, AnUnknownClassFailsTheDialogAndCreateControlMakesOneInPlace) {
  DialogTemplate broken;
  broken.caption = "Broken";
  broken.cx = 100, broken.cy = 50;
  DialogItemTemplate unknown;
  // Well formed as a class identifier but not registered by the fixture, so the failure comes from
  // creating the control and not from reading the name.
  unknown.className = "{00000000-1111-2222-3333-444444444444}";
  unknown.id = 7;
  unknown.style = WS_VISIBLE;
  unknown.cx = unknown.cy = 10;
  broken.items.push_back(unknown);
  CDialog other;
  // One control that cannot be created must fail the whole dialog instead of leaving a gap in it.
  EXPECT_FALSE(other.CreateIndirect(&broken, nullptr));

  CWnd button;
  // Here the control is made in code, with its caption, place, parent and id given directly, and
  // must then be found as a dialog item like those from the template.
  ASSERT_TRUE(button.CreateControl(CLSID_OutsidePushButton, "Made", WS_VISIBLE, RECT{5, 5, 60, 25}, &dialog, 77));
  EXPECT_EQ(::GetDlgItem(dialog.m_hWnd, 77), button.m_hWnd);
  EXPECT_NE(button.GetControlUnknown(), nullptr);
  char text[16] = {};
  GetWindowTextA(button.m_hWnd, text, sizeof text);
  EXPECT_STREQ(text, "Made");
  // Ends the window while the local wrapper and the parent dialog both still exist.
  button.DestroyWindow();
}

}  // namespace
