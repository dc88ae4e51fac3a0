#include "hardware/core/ServerWindow.h"

#include <atomic>
#include <mutex>
#include <set>

#include "hardware/core/ErrorReport.h"

namespace yrel::hardware {
namespace {

std::atomic<HWND> g_mainWindow{nullptr};
std::atomic<bool> g_suppressed{false};

// Records in flight between a post and the window's handler. A message
// dropped with its window leaves its record here, freed when the server is.
template <class Record>
class PostedRecords {
 public:
  ~PostedRecords() {
    for (Record* record : pending_) delete record;
  }
  // Posts the record's address; false (record freed) when the post fails.
  bool Post(HWND window, UINT message, std::unique_ptr<Record> record) {
    Record* raw = record.get();
    {
      std::lock_guard<std::mutex> guard(lock_);
      pending_.insert(raw);
    }
    if (PostMessageA(window, message, 0, reinterpret_cast<LPARAM>(raw))) {
      record.release();
      return true;
    }
    std::lock_guard<std::mutex> guard(lock_);
    pending_.erase(raw);
    return false;
  }
  std::unique_ptr<Record> Take(LPARAM posted) {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = pending_.find(reinterpret_cast<Record*>(posted));
    if (it == pending_.end()) return nullptr;
    std::unique_ptr<Record> record(*it);
    pending_.erase(it);
    return record;
  }

 private:
  std::mutex lock_;
  std::set<Record*> pending_;
};

PostedRecords<HardwareEventRecord>& PostedEvents() {
  static PostedRecords<HardwareEventRecord> records;
  return records;
}
PostedRecords<DeviceNotificationRecord>& PostedNotifications() {
  static PostedRecords<DeviceNotificationRecord> records;
  return records;
}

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
  return PostedEvents().Post(window, kHardwareEventMessage, std::move(record));
}

bool PostDeviceNotification(const std::string& object, long code, const std::string& text) {
  HWND window = ServerMainWindow();
  if (!window) return false;
  auto record = std::make_unique<DeviceNotificationRecord>();
  record->object = object;
  record->code = code;
  record->text = text;
  return PostedNotifications().Post(window, kDeviceNotificationMessage, std::move(record));
}

std::unique_ptr<HardwareEventRecord> TakePostedHardwareEvent(LPARAM posted) { return PostedEvents().Take(posted); }
std::unique_ptr<DeviceNotificationRecord> TakePostedDeviceNotification(LPARAM posted) {
  return PostedNotifications().Take(posted);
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
