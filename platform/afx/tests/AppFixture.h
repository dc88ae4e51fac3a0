#pragma once
// Fixture of the framework tests that run an application object: closes its
// main window, drains the queue and forgets the scripted UI answers after
// each test.
#include <gtest/gtest.h>

#include <memory>

#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"

template <typename App>
class AppFixture : public ::testing::Test {
 protected:
  void TearDown() override {
    if (app_->m_pMainWnd) app_->m_pMainWnd->DestroyWindow();
    Drain();
    yrel::platform::ClearUiScript();
    yrel::platform::TakeUiCalls();
    app_.reset();
  }
  static void Drain() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
      if (msg.message != WM_QUIT) DispatchMessageA(&msg);
  }

  std::unique_ptr<App> app_;
};
