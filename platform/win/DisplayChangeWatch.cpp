/*
 * Turns Qt's screen signals into a posted WM_DISPLAYCHANGE: WatchDisplayChanges connects them,
 * OnDisplayChanged refreshes the colour depth and the monitor list, and NotifyDisplayChanged
 * builds the message from those two, so the refresh has to come first.
 */
#include "platform/win/DisplayChangeWatch.h"

#include <QGuiApplication>
#include <QScreen>

#include <atomic>

#include "platform/win/WinUser.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WindowStyles.h"
#include "platform/win/gdi/DisplayMetrics.h"
#include "platform/win/qt/GuiApplication.h"

namespace yrel::platform::win {

namespace {

// Holds 32 until OnDisplayChanged finds a primary screen, so a notification before that reports 32
// bits.
std::atomic<int> g_depth{32};

// With the application as context the connection ends when either it or the screen is destroyed,
// so a removed screen needs no disconnect.
void FollowScreen(QScreen* screen) {
  QObject::connect(screen, &QScreen::geometryChanged, QCoreApplication::instance(), [] { OnDisplayChanged(); });
}

}  // namespace

void WatchDisplayChanges() {
  static bool watching = false;
  if (watching || !IsGuiThread() || IsHeadless()) return;
  auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (!application) return;
  // Set only after the checks pass, so a call made too early leaves a later one free to set up the
  // watch.
  watching = true;
  for (QScreen* screen : QGuiApplication::screens()) FollowScreen(screen);
  QObject::connect(application, &QGuiApplication::screenAdded, application, [](QScreen* screen) {
    FollowScreen(screen);
    OnDisplayChanged();
  });
  QObject::connect(application, &QGuiApplication::screenRemoved, application, [](QScreen*) { OnDisplayChanged(); });
  QObject::connect(application, &QGuiApplication::primaryScreenChanged, application,
                   [](QScreen*) { OnDisplayChanged(); });
}

void OnDisplayChanged() {
  if (QScreen* primary = QGuiApplication::primaryScreen()) g_depth = primary->depth();
  RereadDisplayMonitors();
  NotifyDisplayChanged();
}

void NotifyDisplayChanged() {
  const RECT primary = DisplayMonitors().front().monitor;
  PostMessageA(HWND_BROADCAST, WM_DISPLAYCHANGE, static_cast<WPARAM>(g_depth.load()),
               MAKELPARAM(primary.right - primary.left, primary.bottom - primary.top));
}

}  // namespace yrel::platform::win
