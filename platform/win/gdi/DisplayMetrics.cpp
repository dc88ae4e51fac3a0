/*
 * Keeps one process-wide list of monitor rectangles and answers queries from it under a single
 * lock. The list starts as a built-in default; a caller may replace it, or the first query made on
 * the GUI thread of a running QGuiApplication fills it from Qt's screens. Two flags record whether
 * the list is final and who supplied it.
 */
#include "platform/win/gdi/DisplayMetrics.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <mutex>

#include "platform/win/qt/GuiApplication.h"

namespace yrel::platform {

namespace {

std::mutex& Lock() {
  static std::mutex lock;
  return lock;
}

// QRect::right() is left + width - 1, while a RECT's right edge is exclusive, so a screen at 0
// with width 1920 must give 1920, not 1919.
RECT RectOf(const QRect& r) { return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

// Set by the caller, or read from the display once there is one.
bool g_settled = false;
bool g_setByCaller = false;

// Call with Lock() held: this changes shared state and returns a reference to it. The list is
// never empty, which front() in VirtualScreenRect relies on.
std::vector<MonitorRect>& Monitors() {
  static std::vector<MonitorRect> monitors{MonitorRect{RECT{0, 0, 1280, 1024}, RECT{0, 0, 1280, 994}}};
  // On a desktop the display's own screens, so that windows are placed and
  // fitted on the monitors the user sees; headless the default stands.
  if (!g_settled && IsGuiThread() && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    g_settled = true;
    const QString name = QGuiApplication::platformName();
    std::vector<MonitorRect> screens;
    if (name != QLatin1String("offscreen") && name != QLatin1String("minimal")) {
      if (QScreen* primary = QGuiApplication::primaryScreen())
        screens.push_back(MonitorRect{RectOf(primary->geometry()), RectOf(primary->availableGeometry())});
      for (QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
          screens.push_back(MonitorRect{RectOf(screen->geometry()), RectOf(screen->availableGeometry())});
    }
    if (!screens.empty() && screens.front().monitor.right > screens.front().monitor.left) monitors = std::move(screens);
  }
  return monitors;
}

}  // namespace

void SetDisplayMonitors(std::vector<MonitorRect> monitors) {
  std::lock_guard<std::mutex> guard(Lock());
  if (monitors.empty()) monitors.push_back(MonitorRect{RECT{0, 0, 1280, 1024}, RECT{0, 0, 1280, 994}});
  g_settled = g_setByCaller = true;
  Monitors() = std::move(monitors);
}

void RereadDisplayMonitors() {
  std::lock_guard<std::mutex> guard(Lock());
  // The old list keeps answering until a query comes from the GUI thread.
  if (!g_setByCaller) g_settled = false;
}

std::vector<MonitorRect> DisplayMonitors() {
  std::lock_guard<std::mutex> guard(Lock());
  return Monitors();
}

RECT VirtualScreenRect() {
  std::lock_guard<std::mutex> guard(Lock());
  RECT r = Monitors().front().monitor;
  for (const MonitorRect& m : Monitors()) {
    r.left = std::min(r.left, m.monitor.left);
    r.top = std::min(r.top, m.monitor.top);
    r.right = std::max(r.right, m.monitor.right);
    r.bottom = std::max(r.bottom, m.monitor.bottom);
  }
  return r;
}

int ScreenDpi() { return 96; }

}  // namespace yrel::platform
