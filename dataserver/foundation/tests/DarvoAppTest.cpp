/*
 * Checks which window the application offers for activation as its host and frame windows come,
 * are disabled and go, and that the framework's current application follows the object's lifetime.
 */
#include "dataserver/foundation/DarvoApp.h"

#include <gtest/gtest.h>

#include "dataserver/foundation/testing/ReportingFixture.h"
#include "platform/base/ThreadObject.h"

namespace {
HWND MakeWindow() {
  return CreateWindowExA(0, "STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}
}  // namespace

TEST_F(ReportingTest, WindowToActivateIsTheHostsLiveEnabledPopupElseTheFrames) {
  EXPECT_EQ(app->GetWindowToActivate(), nullptr);
  HWND host = MakeWindow();
  HWND ownFrame = MakeWindow();
  ASSERT_NE(host, nullptr);
  app->SetMainFrame(ownFrame);
  EXPECT_EQ(app->GetWindowToActivate(), ownFrame);
  app->SetHostMainWindow(host);
  // The host window takes precedence over the application's own frame while it exists.
  EXPECT_EQ(app->GetWindowToActivate(), host);
  EnableWindow(host, FALSE);
  EXPECT_EQ(app->GetWindowToActivate(), nullptr) << "a disabled host window is not activated";
  DestroyWindow(host);
  // A destroyed host no longer counts, so the choice falls back.
  EXPECT_EQ(app->GetWindowToActivate(), ownFrame);
  app->SetMainFrame(nullptr);
  DestroyWindow(ownFrame);
}

TEST_F(ReportingTest, TheApplicationIsTheFrameworksCurrentOne) {
  EXPECT_EQ(CDarvoApp::Current(), app.get());
  EXPECT_EQ(AfxGetApp(), app.get());
  EXPECT_EQ(app->GetMainThreadId(), GetCurrentThreadId());
  // Destroying the object must clear the current application.
  app.reset();
  EXPECT_EQ(CDarvoApp::Current(), nullptr);
}
