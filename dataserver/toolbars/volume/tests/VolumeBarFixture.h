#pragma once
// The image window stand-in with one bar shown, its profile in a test
// section, and the commands the bar posts (code 0) collected.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/toolbars/testing/BarHostFrame.h"
#include "platform/afx/Edit.h"
#include "platform/win/VirtualKeys.h"

class VolumeBarTest : public ReportingTest {
 protected:
  void Open(CDialogBarWithPipes* bar) {
    app->SetRegistryKey("Yrel");
    app->m_pszProfileName = "VolumeBarTest";
    host = BarHostFrame::Open(RECT{10, 10, 610, 860});
    ASSERT_NE(host, nullptr);
    ASSERT_TRUE(host->AddBar(bar, false, false));
    ASSERT_TRUE(host->ShowBar(bar, TRUE));
    host->TakeCommands();
  }
  void TearDown() override {
    if (host && ::IsWindow(host->m_hWnd)) host->DestroyWindow();
    Pump();
    ReportingTest::TearDown();
  }
  std::vector<int> Posted() {
    std::vector<int> ids;
    for (const auto& c : host->TakeCommands())
      if (c.code == 0) ids.push_back(c.id);
    return ids;
  }
  void Click(CKqvToolbarControl& control, int id) {
    RECT r{};
    ASSERT_TRUE(control.GetButtonRectById(id, &r));
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    control.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    control.SendMessage(WM_LBUTTONUP, 0, at);
    Pump();  // the press reaches the bar as a posted command
  }
  static std::string Text(CWnd& window) {
    CString text;
    window.GetWindowText(text);
    return static_cast<const char*>(text);
  }
  // Types into a bound field and commits it with Enter.
  static void Type(CEdit& edit, const char* text) {
    edit.SetWindowText(text);
    edit.SendMessage(EM_SETMODIFY, TRUE);
    edit.SendMessage(WM_CHAR, VK_RETURN);
    Pump();
  }
  static void Drag(CWnd& bar, CSliderCtrl& slider, int position) {
    slider.SetPos(position);
    bar.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, position), reinterpret_cast<LPARAM>(slider.m_hWnd));
  }

  BarHostFrame* host = nullptr;
};
