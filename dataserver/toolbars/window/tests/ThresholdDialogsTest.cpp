// The threshold and FFT filter tool windows: values from and to the
// profile, the ordering of lower and upper values as typed, the posted
// commands and the setters the owner calls.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/toolbars/window/ThresholdDialogs.h"
#include "platform/win/WinUser.h"

namespace {

class ThresholdDialogsTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    app->SetRegistryKey("Yrel");
    app->m_pszProfileName = "ThresholdDialogsTest";
    MakeMainFrame();
  }
  template <class D>
  std::unique_ptr<D> Open() {
    auto d = std::make_unique<D>();
    EXPECT_TRUE(d->Create(CWnd::FromHandle(frame)));
    // Throws away whatever creating the dialog posted, so that later lists hold only what the test
    // caused.
    Codes();
    return d;
  }
  // Returns the commands posted to the main frame since the last call and empties the queue. They
  // are collected instead of dispatched; all other messages go to their windows as usual.
  std::vector<int> Codes() {
    std::vector<int> codes;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.hwnd == frame && msg.message == WM_COMMAND) codes.push_back(LOWORD(msg.wParam));
      else DispatchMessageA(&msg);
    }
    return codes;
  }
  // Imitates a user's edit. Setting the text from code clears the edit control's modified flag, so
  // it is set by hand before the focus loss is reported.
  void Type(CWnd& dialog, int editId, const char* text) {
    HWND edit = ::GetDlgItem(dialog.m_hWnd, editId);
    ::SetWindowTextA(edit, text);
    ::SendMessageA(edit, EM_SETMODIFY, TRUE, 0);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(editId, EN_KILLFOCUS), reinterpret_cast<LPARAM>(edit));
  }
  // The thresholds and cutoffs stored here are not negative, so -1 means that the key is missing.
  static double Profile(const char* section, const char* key) { return GetProfileDouble(section, key, -1, -10, 10); }
};

TEST_F(ThresholdDialogsTest, ScatterThresholdsKeepTheirOrderAndTheirOwnKeys) {
  WriteProfileDouble("Scatter", "IntensityThreshold2Low", 0.3, 8);
  WriteProfileDouble("Scatter", "IntensityThreshold1Low", 0.9, 8);
  // Deliberately below the lower threshold of 0.9, to show how a profile in the wrong order is
  // read.
  WriteProfileDouble("Scatter", "IntensityThreshold1High", 0.5, 8);
  auto d = Open<CScatterThresholdDialog>();
  EXPECT_DOUBLE_EQ(d->m_lower[1], 0.3) << "channel 2 from its own key";
  EXPECT_DOUBLE_EQ(d->m_upper[0], 0.9) << "an upper threshold below its lower one is raised";
  d->SetLowerThreshold(0, FALSE, 0.5);
  EXPECT_DOUBLE_EQ(d->m_lowerValue[0], 2048.5) << "4095 x 0.5 + 1";
  // Channel 2's lower threshold typed above its upper one moves the upper one along.
  Type(*d, 4267, "3000");
  // Drops the command posted for the first edit, so that the check below sees only the one for the
  // second.
  Codes();
  Type(*d, 4265, "3500");
  EXPECT_DOUBLE_EQ(d->m_upperValue[1], 3500);
  // Typed intensities count from 1 and are stored as fractions of the range: 3500 gives (3500 - 1)
  // / 4095, about 0.8545. Both keys must hold it, because the upper threshold was moved along.
  EXPECT_NEAR(Profile("Scatter", "IntensityThreshold2Low"), 3499.0 / 4095, 1e-8);
  EXPECT_NEAR(Profile("Scatter", "IntensityThreshold2High"), 3499.0 / 4095, 1e-8);
  EXPECT_EQ(Codes(), std::vector<int>{4272});
  // An 8-bit source channel: intensities follow the range.
  d->SetRange(0, 256);
  // Only the shown intensity changes with the range; the stored fraction stays 0.5, which now
  // reads 128.5.
  EXPECT_DOUBLE_EQ(d->m_lowerValue[0], 255 * 0.5 + 1);
  d->SetRange(2, 256);
  d->SetRange(1, 1);
  EXPECT_EQ(d->m_range[1], 4096) << "bad channel or range ignored";
  d->SendMessage(WM_COMMAND, MAKEWPARAM(3, BN_CLICKED), 0);
  EXPECT_EQ(Codes(), std::vector<int>{3}) << "Set from Image ROIs";
  d->SetChannelName(0, "GFP");
  char text[32] = {};
  ::GetDlgItemTextA(d->m_hWnd, 2009, text, sizeof text);
  EXPECT_STREQ(text, "GFP");
  d->DestroyWindow();
}

TEST_F(ThresholdDialogsTest, TopographyAndZThresholds) {
  auto t = Open<CTopographyThresholdDialog>();
  EXPECT_EQ(t->m_lower, 0.0);
  EXPECT_EQ(t->m_upper, 1.0);
  Type(*t, 2981, "1000");
  Type(*t, 2984, "2000");
  EXPECT_DOUBLE_EQ(t->m_upperValue, 2000) << "the upper follows a lower typed above it";
  EXPECT_NEAR(Profile("Topography", "IntensityThresholdHigh"), 1999.0 / 4095, 1e-8);
  // One command for each edit, although the second edit moved both thresholds.
  EXPECT_EQ(Codes(), (std::vector<int>{2979, 2979}));
  t->SetRange(256);
  EXPECT_DOUBLE_EQ(t->m_lowerValue, 255 * (1999.0 / 4095) + 1);
  t->DestroyWindow();

  auto z = Open<CZThresholdDialog>();
  // Levels are held within 0 to 255, and the two push each other: a lower level of 300 becomes 255
  // and lifts the upper one, and an upper level of -4 becomes 0 and pulls the lower one down.
  z->SetLowerLevel(300);
  EXPECT_EQ(z->m_lower, 255);
  EXPECT_EQ(z->m_upper, 255) << "raised with it";
  z->SetUpperLevel(-4);
  EXPECT_EQ(z->m_upper, 0);
  EXPECT_EQ(z->m_lower, 0);
  // 510 um spread over 255 steps gives 2 um per level, so level 100 reads 200. In the other
  // direction a typed 100.4 is level 50.2, rounded to 50.
  z->SetHeightRange(510e-6);
  char text[32] = {};
  z->SetUpperLevel(100);
  ::GetDlgItemTextA(z->m_hWnd, 2981, text, sizeof text);
  EXPECT_NEAR(std::stod(text), 200.0, 1e-6) << "levels shown in micrometres: 2 um per level here";
  Type(*z, 2981, "100.4");
  EXPECT_EQ(z->m_upper, 50);
  // The setter calls above post nothing; only the typed value is reported to the owner.
  EXPECT_EQ(Codes(), std::vector<int>{2980});
  z->DestroyWindow();
}

TEST_F(ThresholdDialogsTest, FftFilterTypesCutoffAndDegree) {
  auto f = Open<CFftFilterDialog>();
  EXPECT_EQ(f->m_degree, 1);
  EXPECT_EQ(f->m_butterworth, 1);
  EXPECT_EQ(f->GetTypeIndex(), 2) << "Butterworth lowpass";
  // The list index combines both settings: an odd index means highpass, and 2 or more means
  // Butterworth.
  const struct {
    int index, highpass, butterworth;
  } types[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 1}, {3, 1, 1}};
  for (const auto& t : types) {
    ::SendDlgItemMessageA(f->m_hWnd, 2987, CB_SETCURSEL, t.index, 0);
    // Selecting an entry from code sends no notification, so the change is reported by hand.
    f->SendMessage(WM_COMMAND, MAKEWPARAM(2987, CBN_SELCHANGE), 0);
    EXPECT_EQ(GetProfileLong("Topography", "FftHighpass", -1, -1, 9), t.highpass) << t.index;
    EXPECT_EQ(GetProfileLong("Topography", "FftButterworth", -1, -1, 9), t.butterworth) << t.index;
  }
  EXPECT_EQ(Codes().size(), 4u);
  f->SetCutoff(5e-4);
  f->SetMaximumCutoff(1e-9);
  EXPECT_EQ(f->m_maximumCutoff, 1e-8) << "at least 1e-8";
  EXPECT_EQ(f->m_cutoff, 1e-9) << "lowered to the maximum given";
  // Raised again so that the 250 um typed next, 2.5e-4 m, fits below the maximum.
  f->SetMaximumCutoff(1e-3);
  Type(*f, 2911, "250");
  EXPECT_NEAR(f->m_cutoff, 250e-6, 1e-12) << "shown in micrometres";
  EXPECT_NEAR(Profile("Topography", "FftCutoff"), 250e-6, 1e-9);
  Type(*f, 2914, "4");
  EXPECT_EQ(GetProfileLong("Topography", "FftDegree", -1, -1, 9), 4);
  EXPECT_EQ(Codes(), (std::vector<int>{2940, 2940}));
  const HWND slider = ::GetDlgItem(f->m_hWnd, 2912);
  ::SendMessageA(slider, TBM_SETPOS, TRUE, 20);
  // As with the list, moving the slider from code does not notify the dialog. Position 20 stands
  // for 1.2 to the power of 20, about 38.3 um.
  f->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 20), reinterpret_cast<LPARAM>(slider));
  EXPECT_NEAR(f->m_cutoff, (std::pow(1.2, 20) + 0.001) * 1e-6, 1e-12) << "the slider's position in micrometres";
  EXPECT_EQ(Codes(), std::vector<int>{2940});
  // The tolerance is 1 percent of each value, 0.005 at 0.5 and 10 at 1000, because a logarithmic
  // scale has a relative error and not a fixed one.
  for (double shown : {0.5, 3.0, 250.0, 1000.0})
    EXPECT_NEAR(CFftFilterDialog::CutoffAt(CFftFilterDialog::CutoffPosition(shown)), shown, 0.01 * shown)
        << "the logarithmic slider both ways, " << shown;
  f->DestroyWindow();
}

}  // namespace
