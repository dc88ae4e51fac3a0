// Common dialogs answered through the UI service.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/win/CommonDialogs.h"
#include "platform/win/MessageBox.h"
#include "platform/win/UiService.h"

namespace {

class CommonDialogTest : public ::testing::Test {
 protected:
  void TearDown() override {
    yrel::platform::ClearUiScript();
    yrel::platform::TakeUiCalls();
  }
  static void Script(int result, const std::string& text, int number = 0, COLORREF color = 0) {
    yrel::platform::UiAnswer a;
    a.result = result;
    a.text = text;
    a.number = number;
    a.color = color;
    yrel::platform::SetUiScript({a});
  }
};

TEST_F(CommonDialogTest, FileDialogsFillTheRecordFromTheAnswer) {
  char file[64] = "";
  char title[32] = "";
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof(ofn);
  ofn.lpstrFilter = "Images (*.lsm)\0*.lsm\0All files\0*.*\0\0";
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof(file);
  ofn.lpstrFileTitle = title;
  ofn.nMaxFileTitle = sizeof(title);
  ofn.lpstrDefExt = "lsm";
  ofn.nFilterIndex = 1;
  Script(IDOK, "C:\\GUIDED\\scan7", 2);
  ASSERT_TRUE(GetSaveFileNameA(&ofn));
  EXPECT_STREQ(file, "C:\\GUIDED\\scan7.lsm") << "the default extension is added";
  EXPECT_STREQ(title, "scan7.lsm");
  EXPECT_EQ(ofn.nFileOffset, 10);  // "scan7.lsm"
  EXPECT_EQ(ofn.nFileExtension, 16);  // "lsm"
  EXPECT_EQ(ofn.nFilterIndex, 2u);
  auto calls = yrel::platform::TakeUiCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].kind, yrel::platform::UiKind::SaveFile);
  EXPECT_EQ(calls[0].text, "Images (*.lsm)|*.lsm|All files|*.*");

  // Cancelled, and a buffer too small for the answer.
  Script(0, "");
  EXPECT_FALSE(GetOpenFileNameA(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  ofn.nMaxFile = 8;
  Script(IDOK, "C:\\a\\long\\path.lsm");
  EXPECT_FALSE(GetOpenFileNameA(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
  ofn.lStructSize = 12;
  EXPECT_FALSE(GetOpenFileNameA(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
}

TEST_F(CommonDialogTest, ColourKeepsTheCustomColoursAndFontTakesFaceAndHeight) {
  COLORREF custom[16];
  for (int i = 0; i < 16; ++i) custom[i] = RGB(i, i, i);
  CHOOSECOLORA cc{};
  cc.lStructSize = sizeof(cc);
  cc.lpCustColors = custom;
  cc.rgbResult = RGB(1, 2, 3);
  cc.Flags = CC_RGBINIT;
  Script(IDOK, "", 0, RGB(10, 20, 30));
  ASSERT_TRUE(ChooseColorA(&cc));
  EXPECT_EQ(cc.rgbResult, RGB(10, 20, 30));
  EXPECT_EQ(custom[15], RGB(15, 15, 15));

  LOGFONTA font{};
  std::strcpy(font.lfFaceName, "Arial");
  font.lfHeight = -11;
  CHOOSEFONTA cf{};
  cf.lStructSize = sizeof(cf);
  cf.lpLogFont = &font;
  Script(IDOK, "Courier New", -16);
  ASSERT_TRUE(ChooseFontA(&cf));
  EXPECT_STREQ(font.lfFaceName, "Courier New");
  EXPECT_EQ(font.lfHeight, -16);
  EXPECT_EQ(cf.iPointSize, 120);
}

}  // namespace
