/*
 * Tests the binding of a number to an edit field, a slider and a spin control. The fixture makes
 * the three as plain windows, and a test binds a local variable to them. It then imitates the user
 * through messages or direct calls to the helper, and compares variable, text and positions.
 * Message boxes are answered from a script and logged, so a refused input can be checked without
 * anyone clicking.
 */
#include "dataserver/dialogs/DialogControlHelper.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "platform/afx/Afx.h"
#include "platform/win/UiService.h"

namespace {

constexpr int kEdit = 11, kSlider = 12, kSpin = 13;

class Counting : public CDialogControlHelper {
 public:
  int changes = 0;
  // Counts the helper's reports, so a test can tell a change of the value from a key press that
  // changed nothing.
  void OnValueChanged(int) override { ++changes; }
};

// A host window with an edit field, a slider and a spin control made by the
// window system (not by framework wrappers), as a dialog template makes them.
class HelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, 0));
    Make(WC_EDIT, kEdit, 5);
    Make(TRACKBAR_CLASS, kSlider, 40);
    Make(UPDOWN_CLASS, kSpin, 80);
    // Empties the log, so a test finds only the calls it caused.
    yrel::platform::TakeUiCalls();
  }
  void TearDown() override {
    // Clear comes while the host still exists, because it also removes the edit subclass. The
    // script is emptied last, so unused answers do not reach the next test.
    helper.Clear();
    host.DestroyWindow();
    yrel::platform::ClearUiScript();
  }
  void Make(const char* cls, int id, int y) {
    ASSERT_NE(::CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE, 5, y, 100, 20, host.m_hWnd,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr),
              nullptr);
  }
  HWND Item(int id) { return ::GetDlgItem(host.m_hWnd, id); }
  std::string EditText() {
    char text[64] = {};
    ::GetWindowTextA(Item(kEdit), text, sizeof text);
    return text;
  }
  // The order matters: setting the text resets the modified flag, so it is raised afterwards, as
  // typing would leave it.
  void Type(const char* text) {
    ::SetWindowTextA(Item(kEdit), text);
    ::SendMessageA(Item(kEdit), EM_SETMODIFY, TRUE, 0);
  }
  int SliderPos() { return static_cast<int>(::SendMessageA(Item(kSlider), TBM_GETPOS, 0, 0)); }
  int SpinPos() { return static_cast<int>(::SendMessageA(Item(kSpin), UDM_GETPOS32, 0, 0)); }
  // Imitates the focus leaving the field, which is when typed text is read into the variable.
  BOOL Leave() { return helper.OnEditCommand(&host, kEdit, EN_KILLFOCUS); }

  CWnd host;
  Counting helper;
};

}  // namespace

// 0.0005 needs four digits and 25 none. 1e-16 would need sixteen and 0 has no last digit, and both
// are expected to give 15, the upper limit.
TEST(DialogControlHelperDecimals, CountsTheDigitsOfTheResolution) {
  struct Case {
    double x;
    int decimals;
  } cases[] = {{1, 0}, {25, 0}, {0.5, 1}, {0.1, 1}, {0.01, 2}, {0.0005, 4}, {1e-16, 15}, {0, 15}};
  for (const Case& c : cases) EXPECT_EQ(CDialogControlHelper::Decimals(c.x), c.decimals) << c.x;
}

TEST_F(HelperTest, PercentageBindingShowsWholePercentsAndScalesTheSlider) {
  double fraction = 0.37;
  // The text shows the value times the scale, 0.37 * 100 = 37. The slider counts in resolutions:
  // 0.37 / 0.01 = 37, its range is 0 to 1 / 0.01 = 100, and the page 0.1 / 0.01 = 10.
  ASSERT_TRUE(helper.AddDoubleControl(&host, &fraction, kEdit, kSlider, 0, 0.01, 100, 0, 1, 0.01, 0.1));
  EXPECT_EQ(EditText(), "37");
  EXPECT_EQ(::SendMessageA(Item(kSlider), TBM_GETRANGEMIN, 0, 0), 0);
  EXPECT_EQ(::SendMessageA(Item(kSlider), TBM_GETRANGEMAX, 0, 0), 100);
  EXPECT_EQ(::SendMessageA(Item(kSlider), TBM_GETLINESIZE, 0, 0), 1);
  EXPECT_EQ(::SendMessageA(Item(kSlider), TBM_GETPAGESIZE, 0, 0), 10);
  EXPECT_EQ(SliderPos(), 37);
  EXPECT_TRUE(helper.ReportsInvalidInput());
  // The slider moved by the user: value, edit field follow.
  ::SendMessageA(Item(kSlider), TBM_SETPOS, TRUE, 80);
  // TBM_SETPOS does not notify the parent, so the scroll is reported by hand. Position 80 times
  // 0.01 gives 0.8.
  ASSERT_TRUE(helper.OnScroll(&host, 0, 0, CWnd::FromHandle(Item(kSlider))));
  EXPECT_DOUBLE_EQ(fraction, 0.8);
  EXPECT_EQ(EditText(), "80");
  EXPECT_EQ(helper.changes, 1);
}

// The digits after the point come from the resolution times the scale: 0.1 gives one, as in
// 4.2E+01, and 100 gives none, so -2600 becomes -3E+03. In the third case 25 lies exactly between
// 2E+01 and 3E+01, and the even digit is expected.
TEST_F(HelperTest, TheExponentFlagShowsTheValueInExponentFormWithTheResolutionsDecimals) {
  struct Case {
    double value, resolution, scale;
    BOOL exponent;
    const char* shown;
  };
  const Case cases[] = {
      {42.0, 0.1, 1, TRUE, "4.2E+01"},
      {42.0, 0.1, 1, FALSE, "42.0"},
      {0.25, 0.5, 100, TRUE, "2E+01"},  // shown times the scale: 25 with the decimals of 50
      {0.000123, 1e-6, 1, TRUE, "1.230000E-04"},
      {0.000123, 1e-6, 1, FALSE, "0.000123"},
      {-2600, 100, 1, TRUE, "-3E+03"},
  };
  // Filled completely before the first binding, because the bindings keep the addresses of its
  // elements and a growing vector would move them.
  std::vector<double> values;
  for (const Case& c : cases) values.push_back(c.value);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const int edit = 100 + static_cast<int>(i);  // a field of its own for each binding
    Make(WC_EDIT, edit, 120);
    ASSERT_TRUE(helper.AddDoubleControl(&host, &values[i], edit, 0, 0, c.resolution, c.scale, -1e4, 1e4, c.resolution,
                                        c.resolution, c.exponent))
        << c.value;
    char text[64] = {};
    ::GetWindowTextA(Item(edit), text, sizeof text);
    EXPECT_STREQ(text, c.shown) << c.value << (c.exponent ? " exponent" : " fixed");
  }
  int count = 1600;
  ASSERT_TRUE(helper.AddIntControl(&host, &count, kEdit, 0, 0, 1, 1, 0, 10000, 1, 10, TRUE));
  EXPECT_EQ(EditText(), "2E+03");
}

// The range is 0 to 10 with a resolution of 0.1. 10.05 and -0.1 lie no more than 0.1 outside and
// become 10 and 0; 10.3 is 0.3 outside and is refused.
TEST_F(HelperTest, TypedValuesSnapWithinOneResolutionAndAreRefusedBeyond) {
  double value = 5;
  ASSERT_TRUE(helper.AddDoubleControl(&host, &value, kEdit, kSlider, kSpin, 0.1, 1, 0, 10, 0.1, 1));
  struct Case {
    const char* typed;
    bool accepted;
    double value;
  } cases[] = {{"7.5", true, 7.5}, {"10.05", true, 10}, {"-0.1", true, 0}, {"10.3", false, 0}, {"abc", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Puts variable and controls back to 5, so a refused case can be recognised by the value that
    // stays.
    value = 5;
    helper.RefreshBinding(&host, kEdit);
    yrel::platform::SetUiScript({yrel::platform::UiAnswer{IDOK}});
    Type(c.typed);
    // True for refused text too: the result says that the command was handled, not that the value
    // was taken.
    ASSERT_TRUE(Leave());
    auto calls = yrel::platform::TakeUiCalls();
    if (c.accepted) {
      EXPECT_DOUBLE_EQ(value, c.value);
      EXPECT_TRUE(calls.empty());
      // The slider stands at value / 0.1, so 7.5 is expected at 75; the 0.5 rounds the product
      // before the cast.
      EXPECT_EQ(SliderPos(), static_cast<int>(c.value * 10 + 0.5));
    } else {
      EXPECT_DOUBLE_EQ(value, 5);
      ASSERT_EQ(calls.size(), 1u);
      if (std::string(c.typed) == "abc")
        EXPECT_EQ(calls[0].text, "Unable to determine the value in the edit field.");
      else
        EXPECT_EQ(calls[0].text, "10.3 \n Value is out of range \n (  0.0 ... 10.0 )");
    }
  }
}

// 2.7 becomes 2, not 3, and the text and the spin control are rewritten to match the stored
// number.
TEST_F(HelperTest, IntBindingTruncatesTypedNumbers) {
  int count = 3;
  ASSERT_TRUE(helper.AddIntControl(&host, &count, kEdit, 0, kSpin, 1, 1, 0, 20, 1, 5));
  Type("2.7");
  ASSERT_TRUE(Leave());
  EXPECT_EQ(count, 2);
  EXPECT_EQ(EditText(), "2");
  EXPECT_EQ(SpinPos(), 2);
}

// The spin position is (value + offset) * scale. 500 in a range up to 100000 gives 500 * 0.1 = 50,
// and 0 in -50 to 50 gives 0 + 50 = 50. A positive minimum needs no offset, so 15 stays 15.
TEST_F(HelperTest, WideRangesScaleTheSpinDownAndNegativeMinimaAreOffset) {
  struct Case {
    double minimum, maximum, value;
    double spinScale, spinOffset;
    int spinPos;
  } cases[] = {{0, 100000, 500, 0.1, 0, 50}, {-50, 50, 0, 1, 50, 50}, {10, 20, 15, 1, 0, 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maximum);
    helper.Clear();  // deletes the edit subclass and its field with it
    // Clear has removed the field of the round before, so it is made again.
    if (!Item(kEdit)) Make(WC_EDIT, kEdit, 5);
    double value = c.value;
    ASSERT_TRUE(helper.AddDoubleControl(&host, &value, kEdit, 0, kSpin, 1, 1, c.minimum, c.maximum, 1, 10));
    const auto* b = helper.FindBinding(kSpin);
    ASSERT_NE(b, nullptr);
    EXPECT_DOUBLE_EQ(b->spinScale, c.spinScale);
    EXPECT_DOUBLE_EQ(b->spinOffset, c.spinOffset);
    EXPECT_EQ(SpinPos(), c.spinPos);
  }
}

TEST_F(HelperTest, KeysStepOncePerPressAndKeepTheSpinInStep) {
  double value = 5;
  ASSERT_TRUE(helper.AddDoubleControl(&host, &value, kEdit, kSlider, kSpin, 0.5, 1, 0, 10, 0.5, 2));
  ASSERT_TRUE(helper.OnEditKey(&host, kEdit, kKeyUpDown));
  EXPECT_DOUBLE_EQ(value, 5.5);
  // Between press and release the binding ignores the spin control; the release makes it ready
  // again and sets it to 5.5 / 0.5 = 11.
  EXPECT_FALSE(helper.FindBinding(kEdit)->spinReady);
  // The spin's own notification during the imitated press does not step again.
  EXPECT_FALSE(helper.OnScroll(&host, 0, 0, CWnd::FromHandle(Item(kSpin))));
  EXPECT_DOUBLE_EQ(value, 5.5);
  helper.OnEditKey(&host, kEdit, kKeyUpUp);
  EXPECT_TRUE(helper.FindBinding(kEdit)->spinReady);
  EXPECT_EQ(SpinPos(), 11);
  ASSERT_TRUE(helper.OnEditKey(&host, kEdit, kKeyPageDownDown));
  helper.OnEditKey(&host, kEdit, kKeyPageDownUp);
  // A page is 2, so 5.5 becomes 3.5, and the slider goes to 3.5 / 0.5 = 7.
  EXPECT_DOUBLE_EQ(value, 3.5);
  EXPECT_EQ(EditText(), "3.5");
  EXPECT_EQ(SliderPos(), 7);
  for (int i = 0; i < 5; ++i) {
    helper.OnEditKey(&host, kEdit, kKeyPageDownDown);
    helper.OnEditKey(&host, kEdit, kKeyPageDownUp);
  }
  EXPECT_DOUBLE_EQ(value, 0);  // clamped at the minimum
  // The changes are 5.5, 3.5, 1.5 and 0. The last three presses find the value already at the
  // minimum and are not reported.
  EXPECT_EQ(helper.changes, 4);
}

TEST_F(HelperTest, ProgramChangesAndNewRangesReachTheControls) {
  double value = 2;
  ASSERT_TRUE(helper.AddDoubleControl(&host, &value, kEdit, kSlider, kSpin, 1, 1, 0, 10, 1, 5));
  value = 8;
  // The id of any control of the binding finds it, here the slider's, and all three controls are
  // refreshed.
  ASSERT_TRUE(helper.RefreshBinding(&host, kSlider));
  EXPECT_EQ(EditText(), "8");
  EXPECT_EQ(SliderPos(), 8);
  EXPECT_EQ(SpinPos(), 8);
  // The new range ends below the current 8, so the variable itself is cut to 5 and the controls
  // follow.
  ASSERT_TRUE(helper.SetBindingRange(&host, kEdit, 0, 5));
  EXPECT_DOUBLE_EQ(value, 5);
  EXPECT_EQ(::SendMessageA(Item(kSlider), TBM_GETRANGEMAX, 0, 0), 5);
  EXPECT_EQ(SpinPos(), 5);
  double minimum = 0, maximum = 0;
  ASSERT_TRUE(helper.GetBindingRange(kSpin, &minimum, &maximum));
  EXPECT_EQ(maximum, 5);
  // 0 stands for "no control" when binding, so it must not find one; 99 belongs to no binding.
  EXPECT_FALSE(helper.RefreshBinding(&host, 0));
  EXPECT_FALSE(helper.RefreshBinding(&host, 99));
}

// One missing control is enough to refuse the whole binding, and the count of 0 shows that nothing
// is kept of it.
TEST_F(HelperTest, MissingControlsFailTheBinding) {
  double value = 1;
  EXPECT_FALSE(helper.AddDoubleControl(&host, &value, kEdit, 77, 0, 1, 1, 0, 10, 1, 5));
  EXPECT_FALSE(helper.AddDoubleControl(&host, &value, 78, 0, 0, 1, 1, 0, 10, 1, 5));
  EXPECT_EQ(helper.GetBindingCount(), 0);
  EXPECT_FALSE(helper.ReportsInvalidInput());
}

TEST_F(HelperTest, ValidateAllStopsAtTheFirstBadField) {
  double value = 1;
  ASSERT_TRUE(helper.AddDoubleControl(&host, &value, kEdit, 0, 0, 1, 1, 0, 10, 1, 5));
  // One answer is enough: 99 is refused with a message box, while 4 is accepted without one.
  yrel::platform::SetUiScript({yrel::platform::UiAnswer{IDOK}});
  Type("99");
  EXPECT_FALSE(helper.ValidateAll(&host));
  EXPECT_DOUBLE_EQ(value, 1);
  Type("4");
  EXPECT_TRUE(helper.ValidateAll(&host));
  EXPECT_DOUBLE_EQ(value, 4);
}

TEST_F(HelperTest, NumericEditLetsOnlyNumberCharactersThrough) {
  double value = 0;
  ASSERT_TRUE(helper.AddDoubleControl(&host, &value, kEdit, 0, 0, 0.1, 1, -100, 100, 1, 5));
  // The field was made as a plain edit, so the filter shows that binding it also subclassed it.
  // The 'x' and the 'q' are dropped, and "12.5e-1" remains.
  HWND edit = Item(kEdit);
  ::SetWindowTextA(edit, "");
  for (char c : std::string("1x2.5e-q1")) ::SendMessageA(edit, WM_CHAR, static_cast<WPARAM>(c), 0);
  EXPECT_EQ(EditText(), "12.5e-1");
  EXPECT_TRUE(::SendMessageA(edit, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS);
}
