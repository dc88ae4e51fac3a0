#include "platform/win/gdi/DisplayMetrics.h"

#include <algorithm>
#include <mutex>

namespace yrel::platform {

namespace {

std::mutex& Lock() {
  static std::mutex lock;
  return lock;
}

std::vector<MonitorRect>& Monitors() {
  static std::vector<MonitorRect> monitors{MonitorRect{RECT{0, 0, 1280, 1024}, RECT{0, 0, 1280, 994}}};
  return monitors;
}

}  // namespace

void SetDisplayMonitors(std::vector<MonitorRect> monitors) {
  std::lock_guard<std::mutex> guard(Lock());
  if (monitors.empty()) monitors.push_back(MonitorRect{RECT{0, 0, 1280, 1024}, RECT{0, 0, 1280, 994}});
  Monitors() = std::move(monitors);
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
