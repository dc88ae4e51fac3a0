/*
 * Drives the four choice dialogs without a user. Respond takes a function that receives the
 * dialog's window, reads or operates its controls and returns the button to press; it has to be
 * set before the Choose or DoModal call that uses it. What the function sees goes into variables
 * captured by reference, and these are compared once the dialog has returned, together with the
 * dialog's own result.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/databases/ComponentCountDialog.h"
#include "dataserver/databases/SelectBackgroundDialog.h"
#include "dataserver/databases/SelectRoiDialog.h"
#include "dataserver/databases/UnmixPropertiesDialog.h"
#include "platform/win/Controls.h"

namespace {

std::vector<CSafeString> Texts(std::initializer_list<const char*> texts) {
  std::vector<CSafeString> out;
  for (const char* text : texts) {
    out.emplace_back();
    out.back().Assign(text);
  }
  return out;
}

class SpectralChoiceDialogsTest : public ReportingTest {
 protected:
  // Sent rather than posted, so the dialog's handler has finished when this returns and the caller
  // can read the controls at once.
  static void Notify(HWND dialog, int id, int code) {
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
  }
  static int Selected(HWND dialog, int list) {
    return static_cast<int>(::SendDlgItemMessageA(dialog, list, LB_GETCURSEL, 0, 0));
  }
  // LB_SETCURSEL moves the selection without notifying the parent, so the notification a mouse
  // click would cause is sent by hand.
  static void Pick(HWND dialog, int list, int index, int code) {
    ::SendDlgItemMessageA(dialog, list, LB_SETCURSEL, index, 0);
    Notify(dialog, list, code);
  }
};

TEST_F(SpectralChoiceDialogsTest, TheRegionListReturnsTheChosenEntry) {
  struct Case {
    int pick;       // -1: none
    int button;     // pressed after the pick
    int expected;
  } cases[] = {{2, IDOK, 2}, {-1, IDOK, 0}, {1, IDCANCEL, -1}};
  for (const Case& c : cases) {
    int shown = -1, count = 0;
    Respond([&](HWND dialog) {
      count = static_cast<int>(::SendDlgItemMessageA(dialog, 2664, LB_GETCOUNT, 0, 0));
      shown = Selected(dialog, 2664);
      if (c.pick >= 0) Pick(dialog, 2664, c.pick, LBN_SELCHANGE);
      return c.button;
    });
    CSelectRoiDialog dialog;
    EXPECT_EQ(dialog.Choose(Texts({"ROI 1", "ROI 2", "ROI 3"})), c.expected) << c.pick;
    EXPECT_EQ(count, 3);
    EXPECT_EQ(shown, 0);
  }
  // Discards the calls recorded by the loop above, so that the check below sees only what the
  // empty list causes.
  yrel::platform::TakeUiCalls();
  CSelectRoiDialog empty;
  EXPECT_EQ(empty.Choose({}), -1);
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty()) << "an empty list shows nothing";
}

TEST_F(SpectralChoiceDialogsTest, ADoubleClickTakesTheEntryUnderIt) {
  Respond([&](HWND dialog) {
    // Only the double click is reported, so the dialog has to read the selection at that moment to
    // return 1.
    Pick(dialog, 2664, 1, LBN_DBLCLK);  // no selection change reported before
    return IDOK;  // the headless runner presses a button even after the dialog ended
  });
  CSelectRoiDialog dialog;
  EXPECT_EQ(dialog.Choose(Texts({"ROI 1", "ROI 2"})), 1);
}

TEST_F(SpectralChoiceDialogsTest, TheBackgroundListPreselectsTheGivenEntryWithinTheList) {
  struct Case {
    int preselected, shown;
  } cases[] = {{1, 1}, {7, 0}, {3, 0}, {-2, 0}};
  for (const Case& c : cases) {
    int shown = -1;
    Respond([&](HWND dialog) {
      shown = Selected(dialog, 10074);
      return IDOK;
    });
    CSelectBackgroundDialog dialog;
    EXPECT_EQ(dialog.Choose(Texts({"a", "b", "c"}), c.preselected), c.shown) << c.preselected;
    EXPECT_EQ(shown, c.shown) << c.preselected;
  }
}

TEST_F(SpectralChoiceDialogsTest, TheComponentCountStaysWithinTheMaximum) {
  std::vector<bool> enabled;
  std::string afterQuick;
  Respond([&](HWND dialog) {
    // Button 10050 sets 3 and the maximum is 4, so the three enabled buttons fit the counts 2, 3
    // and 4; the other three would exceed it.
    for (int id = 10049; id <= 10054; ++id) enabled.push_back(::IsWindowEnabled(::GetDlgItem(dialog, id)) != 0);
    Notify(dialog, 10050, BN_CLICKED);  // "3"
    char text[16] = {};
    ::GetDlgItemTextA(dialog, 10047, text, sizeof text);
    afterQuick = text;
    return IDOK;
  });
  const int initial = 2;
  CComponentCountDialog dialog;
  EXPECT_EQ(dialog.Choose(&initial, 4), 3);
  // The start value goes in by pointer and must still be 2 afterwards; the choice comes back only
  // as the return value.
  EXPECT_EQ(initial, 2);
  EXPECT_EQ(enabled, (std::vector<bool>{true, true, true, false, false, false}));
  EXPECT_EQ(afterQuick, "3");

  Respond([&](HWND dialog) {
    ::SetDlgItemTextA(dialog, 10047, "5");
    // Setting the text does not move the focus, so the loss of focus that follows typing is
    // simulated.
    Notify(dialog, 10047, EN_KILLFOCUS);
    return IDOK;
  });
  CComponentCountDialog typed;
  const int result = typed.Choose(&initial, 4);
  // Which value replaces the 5 is left open; the test only requires that nothing above the maximum
  // of 4 comes back.
  EXPECT_NE(result, 5);
  EXPECT_LE(result, 4);

  Respond([](HWND) { return IDCANCEL; });
  CComponentCountDialog cancelled;
  EXPECT_EQ(cancelled.Choose(&initial, 7), -1);
}

TEST_F(SpectralChoiceDialogsTest, TheUnmixPropertiesShowAndTakeTheirFlags) {
  struct Seen {
    bool mean, sum, autoscale, residuals;
  } seen{};
  Respond([&](HWND dialog) {
    // Read before the clicks below, so this holds the state the dialog set up from its members.
    seen = {::IsDlgButtonChecked(dialog, 10071) == BST_CHECKED, ::IsDlgButtonChecked(dialog, 10072) == BST_CHECKED,
            ::IsDlgButtonChecked(dialog, 10073) == BST_CHECKED, ::IsDlgButtonChecked(dialog, 10070) == BST_CHECKED};
    ::SendDlgItemMessageA(dialog, 10073, BM_CLICK, 0, 0);  // extract autoscaled
    ::SendDlgItemMessageA(dialog, 10070, BM_CLICK, 0, 0);  // residuals off
    ::SendDlgItemMessageA(dialog, 10077, BM_CLICK, 0, 0);  // ignore underexposed on
    return IDOK;
  });
  CUnmixPropertiesDialog dialog;
  // Members set before DoModal determine the first state of the controls; after OK the same
  // members hold the user's state.
  dialog.m_extractSum = TRUE;
  dialog.m_residuals = TRUE;
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_FALSE(seen.mean);
  EXPECT_TRUE(seen.sum);
  EXPECT_FALSE(seen.autoscale);
  EXPECT_TRUE(seen.residuals);
  EXPECT_TRUE(dialog.m_extractAutoscale);
  // The sum flag was never clicked itself: choosing autoscaled clears it, as the extract choices
  // exclude one another.
  EXPECT_FALSE(dialog.m_extractSum);
  EXPECT_FALSE(dialog.m_residuals);
  EXPECT_TRUE(dialog.m_ignoreUnderexposed);
  EXPECT_FALSE(dialog.m_ignoreOverexposed);
}

}  // namespace
