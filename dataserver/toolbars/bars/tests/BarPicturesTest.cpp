// The tool selection and display bars' buttons show the module's pictures:
// every button of each bar's own toolbars has one of the bar's picture size,
// each its own, and the raised, sunken and disabled faces compose it as the
// toolbar control does.
#include <gtest/gtest.h>

#include <vector>

#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/toolbars/bars/DialogBarSelectDialogBar.h"
#include "dataserver/toolbars/bars/DisplayDialogBar.h"
#include "dataserver/toolbars/testing/BarHostFrame.h"
#include "dataserver/toolbars/testing/BarPictureChecks.h"
#include "dataserver/toolbars/testing/ButtonPictureResources.h"

namespace {

struct Bar {
  const char* name;
  CDialogBarWithPipes* bar;
  std::vector<CKqvToolbarControl*> toolbars;
};

class BarPicturesTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    ASSERT_TRUE(pictures_.Added());
    host = BarHostFrame::Open(RECT{10, 10, 610, 900});
    ASSERT_NE(host, nullptr);
    for (const Bar& b : bars) {
      ASSERT_TRUE(host->AddBar(b.bar, false, false)) << b.name;
      ASSERT_TRUE(host->ShowBar(b.bar, TRUE)) << b.name;
    }
    Pump();
  }
  void TearDown() override {
    if (::IsWindow(host->m_hWnd)) host->DestroyWindow();
    Pump();
    ReportingTest::TearDown();
  }

  const ScopedButtonPictures pictures_;
  BarHostFrame* host = nullptr;
  CDialogBarSelectDialogBar select;
  CDisplayDialogBar display;
  const std::vector<Bar> bars = {
      {"Select", &select, {&select.m_tools, &select.m_files}},
      {"Display", &display, {&display.m_toolbar}},
  };
};

TEST_F(BarPicturesTest, EveryButtonOfTheBarsHasItsOwnPictureOfTheBarsSize) {
  for (const Bar& b : bars) ExpectPicturesOnEveryButton(b.name, b.toolbars, true);
}

TEST_F(BarPicturesTest, RaisedSunkenAndDisabledFacesShowThePictureAsTheBarsDrawThem) {
  for (const Bar& b : bars) ExpectFacesComposeThePictures(b.name, b.toolbars);
}

}  // namespace
