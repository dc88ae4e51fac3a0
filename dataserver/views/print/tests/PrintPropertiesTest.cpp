// Print properties: their settings round trip within limits, their menu, and
// the logarithmic enlargement trackbar.
#include "dataserver/views/print/PrintProperties.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/views/print/EnlargeDialogs.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/Controls.h"
#include "platform/win/UiService.h"

namespace {

// Every test starts from the same profile: SetUp clears the listed entries in both sections, so a
// value stored by an earlier test or run cannot pass for a default or for a freshly saved setting.
class PrintPropertiesTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    app->SetRegistryKey("Yrel");
    app->m_pszProfileName = "PrintPropertiesTest";
    // These keys are the ones the tests below write or rely on being absent. A test that stores a
    // further key has to add it here, or its value lives on into the next test.
    for (const char* key : {"Font enlargment", "Line width enlargment", "Color", "FontHeight", "FontFace"}) {
      WriteProfileStringValue("Pseudo3DPrintProperties", key, nullptr);
      WriteProfileStringValue("InfoPrintProperties", key, nullptr);
    }
  }
};

// Ties three things together: the id, the text in the string table and the name that EntryName
// gives. The texts also serve as profile keys, as the same spelling in SetUp and in the tests
// below shows, so changing a letter of one would detach the settings already stored under it.
TEST_F(PrintPropertiesTest, EntryNamesAreTheStringTableTextsOfTheirIds) {
  const std::map<int, const char*> names = {
      {3735, "Color"},
      {3846, "Font"},
      {3847, "Font enlargment"},
      {3876, "Line width enlargment"},
      {3885, "Marker font enlargment"},
      {4011, "Overlay font enlargment"},
      {4099, "Scaling font enlargment"},
  };
  for (const auto& [id, text] : names) {
    CSafeString loaded;
    ASSERT_TRUE(loaded.LoadString(id)) << id;
    EXPECT_STREQ(loaded, text);
    ASSERT_NE(CPrintProperties::EntryName(id), nullptr) << id;
    EXPECT_STREQ(CPrintProperties::EntryName(id), text);
  }
  // Being in the string table is not enough: EntryName has to answer null for an id that is no
  // entry, and callers have to expect that null.
  EXPECT_EQ(CPrintProperties::EntryName(4031), nullptr) << "a text of the table that names no entry";
}

// Saves the defaults first, then overwrites single values in the profile and loads them into a
// second object, so what is checked can only have come from the profile and not from the object
// that saved it.
TEST_F(PrintPropertiesTest, SettingsRoundTripAndEnlargementsStayWithinLimits) {
  CPrintProperties info;
  info.InitInfo();
  LOGFONTA font{};
  ASSERT_TRUE(info.GetFont(0, &font));
  EXPECT_STREQ(font.lfFaceName, "Arial");
  EXPECT_EQ(font.lfHeight, -16);
  EXPECT_EQ(font.lfWeight, 400);
  ASSERT_TRUE(info.SaveToProfile());
  WriteProfileLong("InfoPrintProperties", "Color", RGB(10, 20, 30));
  WriteProfileLong("InfoPrintProperties", "FontHeight", -40);
  // The name has 54 characters. LF_FACESIZE is 32 including the terminating zero, so 31 of them
  // may arrive; copying more would run past lfFaceName.
  WriteProfileStringValue("InfoPrintProperties", "FontFace", "Times New Roman With A Face Name Longer Than Its Field");
  CPrintProperties again;
  again.InitInfo();
  ASSERT_TRUE(again.LoadFromProfile());
  EXPECT_EQ(again.GetColor(0), RGB(10, 20, 30));
  again.GetFont(0, &font);
  EXPECT_EQ(font.lfHeight, -40);
  EXPECT_EQ(std::strlen(font.lfFaceName), size_t(LF_FACESIZE - 1)) << "the face is cut to its field";
  struct Case {
    const char* stored;
    // The limits are 0.01 and 100: 250 comes back as 100 and 0.001 as 0.01, while 2.5 lies between
    // them and is kept. Text that is no number gives the default 1.0 and not the lower limit.
    double loaded;
  } cases[] = {{"250", 100.0}, {"0.001", 0.01}, {"2.5", 2.5}, {"none", 1.0}};
  for (const Case& c : cases) {
    WriteProfileStringValue("Pseudo3DPrintProperties", "Font enlargment", c.stored);
    // A new object for each case, so a text that cannot be read shows the default and not the
    // number loaded in the case before.
    CPrintProperties pseudo;
    pseudo.InitPseudo3d();
    ASSERT_TRUE(pseudo.LoadFromProfile());
    EXPECT_DOUBLE_EQ(pseudo.GetFontEnlargement(0), c.loaded) << c.stored;
    // The line width has no stored value here, so it keeps its default while the font's entry
    // beside it is loaded.
    EXPECT_DOUBLE_EQ(pseudo.GetLineEnlargement(0), 1.0);
  }
  EXPECT_DOUBLE_EQ(again.GetFontEnlargement(10), 1.0) << "outside the entries: the default";
  // Without one of the Init calls the object has no section to read or write, so loading and
  // saving both report failure.
  CPrintProperties empty;
  EXPECT_FALSE(empty.LoadFromProfile()) << "no section";
  EXPECT_FALSE(empty.SaveToProfile());
}

TEST_F(PrintPropertiesTest, TheMenuOpensTheChosenEntrysDialogAndStoresIt) {
  CPrintProperties pseudo;
  pseudo.InitPseudo3d();
  std::vector<yrel::platform::UiKind> asked;
  int startPosition = -1, least = -1, most = -1;
  // The responder stands in for the user and is called once for the menu and once for the dialog.
  // It reads the trackbar while the dialog's window exists; after TrackMenu returns there is
  // nothing left to ask.
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    asked.push_back(call.kind);
    yrel::platform::UiAnswer a;
    if (call.kind == yrel::platform::UiKind::Menu) {
      a.result = CPrintProperties::kLineEnlargement;
    } else if (call.kind == yrel::platform::UiKind::Dialog) {
      HWND slider = GetDlgItem(call.window, CLineEnlargeDialog::kSlider);
      startPosition = static_cast<int>(SendMessageA(slider, TBM_GETPOS, 0, 0));
      least = static_cast<int>(SendMessageA(slider, TBM_GETRANGEMIN, 0, 0));
      most = static_cast<int>(SendMessageA(slider, TBM_GETRANGEMAX, 0, 0));
      // TBM_SETPOS moves the thumb without telling the parent. The WM_HSCROLL that follows is what
      // a user's drag would send, and it lets the dialog take the new position.
      SendMessageA(slider, TBM_SETPOS, TRUE, 15);
      SendMessageA(call.window, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 15), reinterpret_cast<LPARAM>(slider));
      a.result = IDOK;
    }
    return a;
  });
  EXPECT_TRUE(pseudo.TrackMenu(nullptr, 100, 100));
  ASSERT_EQ(asked.size(), 2u);
  // The trackbar holds whole positions, so 1.0, which lies at about 14.3, is shown at 14. That
  // position itself stands for 0.952.
  EXPECT_EQ(startPosition, 14) << "1.0 near the middle";
  EXPECT_EQ(least, 4);
  EXPECT_EQ(most, 24);
  EXPECT_NEAR(pseudo.GetLineEnlargement(0), 1.118, 0.001);
  // The new value has to be in the profile as soon as the menu call returns; the test makes no
  // SaveToProfile call of its own.
  EXPECT_NEAR(GetProfileDouble("Pseudo3DPrintProperties", "Line width enlargment", 0, 0, 100), 1.118, 0.001);
  // A set without entries shows no menu.
  asked.clear();
  CPrintProperties none;
  EXPECT_FALSE(none.TrackMenu(nullptr, 0, 0));
  EXPECT_TRUE(asked.empty());
}

// While the colour or font dialog is up the process's other windows take no
// input; afterwards they do again.
TEST_F(PrintPropertiesTest, TheColourAndFontDialogsDisableTheOtherWindowsWhileTheyRun) {
  HWND other = ::CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(other);
  const struct {
    int entry;
    yrel::platform::UiKind dialog;
  } cases[] = {{CPrintProperties::kColor, yrel::platform::UiKind::ChooseColor},
               {CPrintProperties::kFont, yrel::platform::UiKind::ChooseFont}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    CPrintProperties info;
    info.InitInfo();
    int shown = 0;
    // Starts as TRUE so that a dialog that never ran fails the check below instead of passing it
    // by default.
    BOOL enabledMeanwhile = TRUE;
    yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
      yrel::platform::UiAnswer a;
      if (call.kind == yrel::platform::UiKind::Menu) {
        a.result = c.entry;
      } else if (call.kind == c.dialog) {
        ++shown;
        // The state has to be read inside the responder, the one moment at which the dialog is up.
        enabledMeanwhile = ::IsWindowEnabled(other);
        a.result = IDOK;
        // One answer serves both cases: the colour is for the colour dialog, the face name for the
        // font dialog.
        a.color = RGB(200, 10, 20);
        a.text = "Courier New";
      }
      return a;
    });
    EXPECT_TRUE(info.TrackMenu(nullptr, 5, 5));
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(enabledMeanwhile) << "the other window took input while the dialog ran";
    EXPECT_TRUE(::IsWindowEnabled(other)) << "restored afterwards";
  }
  ::DestroyWindow(other);
}

// Runs Cancel before OK on the same object. After Cancel the font must still be the Arial it
// started with, and that unchanged font is then the starting point for OK.
TEST_F(PrintPropertiesTest, TheFontDialogHasItsFlagsAndTemplateAndOnlyOkChangesTheFont) {
  CPrintProperties info;
  info.InitInfo();
  LOGFONTA start{};
  info.GetFont(0, &start);
  ASSERT_STREQ(start.lfFaceName, "Arial");
  const struct {
    int result;
    const char* face;  // the font afterwards
  } cases[] = {{0, "Arial"}, {IDOK, "Times New Roman"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result ? "OK" : "Cancel");
    DWORD flags = 0;
    std::map<int, bool> visible;
    yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
      yrel::platform::UiAnswer a;
      if (call.kind == yrel::platform::UiKind::Menu) {
        a.result = CPrintProperties::kFont;
      } else if (call.kind == yrel::platform::UiKind::ChooseFont) {
        flags = call.style;
        // Looks at the control's own WS_VISIBLE style, because IsWindowVisible would also depend
        // on whether the dialog around it is shown. An id without a control counts as not visible.
        for (int id : {1088, 1136, 1089, 1137, 1090, 1138, IDOK, IDCANCEL, 1073, 1092})
          visible[id] = GetDlgItem(call.window, id) && (GetWindowLongPtrA(GetDlgItem(call.window, id), GWL_STYLE) & WS_VISIBLE);
        a.result = c.result;
        // The new face is offered with Cancel as well, so the first case shows that the result
        // decides and not the mere presence of an answer.
        a.text = "Times New Roman";
      }
      return a;
    });
    info.TrackMenu(nullptr, 10, 10);
    const struct {
      DWORD flag;
      bool set;
    } table[] = {{CF_SCREENFONTS, true}, {CF_PRINTERFONTS, true}, {CF_INITTOLOGFONTSTRUCT, true},
                 {CF_NOOEMFONTS, true},  {CF_NOSIMULATIONS, true}, {CF_TTONLY, true},
                 {CF_NOSCRIPTSEL, true}, {CF_NOVERTFONTS, true},   {CF_ENABLETEMPLATE, true},
                 {CF_EFFECTS, false}};
    for (const auto& f : table) EXPECT_EQ((flags & f.flag) != 0, f.set) << std::hex << f.flag;
    for (int id : {1088, 1136, 1089, 1137, IDOK, IDCANCEL}) EXPECT_TRUE(visible[id]) << id << " of template 3060";
    for (int id : {1090, 1138, 1073, 1092}) EXPECT_FALSE(visible[id]) << id << ": no size box, no sample";
    LOGFONTA now{};
    info.GetFont(0, &now);
    EXPECT_STREQ(now.lfFaceName, c.face);
    // The height cannot be chosen in this dialog, so after OK the font must combine the new face
    // with its old height.
    EXPECT_EQ(now.lfHeight, -16) << "no size box: the height stays";
  }
}

// The tested values follow 5 to the power of position / 10, in tenths of the enlargement: position
// 14 gives 5^1.4 = 9.52 units, or 0.952. Ten steps multiply the value by 5, so the range 4 to 24
// runs from about 0.19 to 4.76.
TEST(EnlargeDialog, TheTrackbarIsLogarithmic) {
  struct Case {
    double position, value;
  } cases[] = {{4, 0.190}, {13, 0.810}, {14, 0.952}, {15, 1.118}, {24, 4.759}};
  for (const Case& c : cases)
    EXPECT_NEAR(CEnlargeDialog::PositionToUnits(c.position) / 10, c.value, 0.001) << c.position;
  // The way back is cut to a whole position: 10 units lie at 14.31, 2 units at 4.31 and 50 units
  // at 24.31. The limits 0.2 and 5.0 therefore land on the ends of the trackbar's range.
  EXPECT_EQ(static_cast<int>(CEnlargeDialog::UnitsToPosition(10 * 1.0)), 14);
  EXPECT_EQ(static_cast<int>(CEnlargeDialog::UnitsToPosition(10 * 0.2)), 4);
  EXPECT_EQ(static_cast<int>(CEnlargeDialog::UnitsToPosition(10 * 5.0)), 24);
}

}  // namespace
