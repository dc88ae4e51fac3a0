#include "platform/base/DebugOutput.h"

#include <mutex>

namespace {

std::mutex& LogLock() {
  static std::mutex lock;
  return lock;
}
std::string& Log() {
  static std::string log;
  return log;
}

}  // namespace

VOID OutputDebugStringA(LPCSTR text) {
  if (!text) return;
  std::lock_guard<std::mutex> guard(LogLock());
  std::string& log = Log();
  log.append(text);
  if (log.size() > yrel::platform::kDebugOutputLimit) log.erase(0, log.size() - yrel::platform::kDebugOutputLimit);
}

namespace yrel::platform {

std::string DebugOutputLog() {
  std::lock_guard<std::mutex> guard(LogLock());
  return Log();
}

void ClearDebugOutputLog() {
  std::lock_guard<std::mutex> guard(LogLock());
  Log().clear();
}

}  // namespace yrel::platform
