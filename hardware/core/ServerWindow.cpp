#include "hardware/core/ServerWindow.h"

#include <atomic>

#include "hardware/core/ErrorReport.h"

namespace yrel::hardware {
namespace {

std::atomic<HWND> g_mainWindow{nullptr};
std::atomic<bool> g_suppressed{false};

}  // namespace

HWND ServerMainWindow() { return g_mainWindow.load(); }
void SetServerMainWindow(HWND window) { g_mainWindow = window; }

bool OnServerWindowThread() {
  HWND window = ServerMainWindow();
  return !window || GetWindowThreadProcessId(window, nullptr) == yrel::platform::CurrentQueueThreadId();
}

bool PostHardwareEvent(std::unique_ptr<HardwareEventRecord> record) {
  HWND window = ServerMainWindow();
  if (!window || !record) return false;
  if (!PostMessageA(window, kHardwareEventMessage, 0, reinterpret_cast<LPARAM>(record.get()))) return false;
  record.release();  // the window frees it
  return true;
}

bool PostDeviceNotification(const std::string& object, long code, const std::string& text) {
  HWND window = ServerMainWindow();
  if (!window) return false;
  auto record = std::make_unique<DeviceNotificationRecord>();
  record->object = object;
  record->code = code;
  record->text = text;
  if (!PostMessageA(window, kDeviceNotificationMessage, 0, reinterpret_cast<LPARAM>(record.get()))) return false;
  record.release();
  return true;
}

void SetReportsSuppressed(bool suppressed) { g_suppressed = suppressed; }
bool ReportsSuppressed() { return g_suppressed; }

void HandleDeviceNotification(std::unique_ptr<DeviceNotificationRecord> record) {
  if (!record || ReportsSuppressed() || record->object.empty()) return;
  if (record->code != 0)
    DeliverDeviceReport(record->object, MessageText(int(record->code)));
  else
    DeliverDeviceReport(record->object, record->text);
}

}  // namespace yrel::hardware
