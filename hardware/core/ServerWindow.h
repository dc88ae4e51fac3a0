#pragma once
// The hardware server's main window and what other threads post to it:
// hardware events (message 1025) for the documents' event handlers and
// device reports (message 1026) for the error log, both handled on the
// window's thread. The main frame registers its window here while it
// lives; without one nothing is posted.
//
// A posted record belongs to the receiver, which frees it. A device report
// names its object rather than pointing at it, so a report that arrives
// after the object is gone still reaches the log under the right name.
#include <memory>
#include <string>

#include "platform/atl/AtlBase.h"
#include "platform/win/WinUser.h"

namespace yrel::hardware {

constexpr UINT kHardwareEventMessage = 1025;
constexpr UINT kDeviceNotificationMessage = 1026;

struct HardwareEventRecord {
  long event = 0;
  std::string object;
  long property = 0;
  CComVariant value;
};

struct DeviceNotificationRecord {
  std::string object;
  long code = 0;  // a message number to report, or 0 to report the text
  std::string text;
};

HWND ServerMainWindow();
void SetServerMainWindow(HWND window);
// Whether the caller runs on the main window's thread (true without one).
bool OnServerWindowThread();

// Posts the record to the main window; false (and the record is freed)
// when there is no main window or the post fails.
bool PostHardwareEvent(std::unique_ptr<HardwareEventRecord> record);
bool PostDeviceNotification(const std::string& object, long code, const std::string& text);
// The record a posted message carries, handed to the window that receives
// it; null for a value this server did not post (or already handed out).
// Records whose messages are never delivered are freed with the server.
std::unique_ptr<HardwareEventRecord> TakePostedHardwareEvent(LPARAM posted);
std::unique_ptr<DeviceNotificationRecord> TakePostedDeviceNotification(LPARAM posted);

// While set, the error log and the main window drop device reports (set by
// an aborted boot and by shutdown, cleared when a boot starts).
void SetReportsSuppressed(bool suppressed);
bool ReportsSuppressed();

// The main window's handling of a device report: unless reports are
// suppressed, the text (or the code's message) is reported under the
// object's name; a record without an object reports nothing. Frees it.
void HandleDeviceNotification(std::unique_ptr<DeviceNotificationRecord> record);

}  // namespace yrel::hardware
