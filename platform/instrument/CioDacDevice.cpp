/*
 * Simulates an analog output device inside the process: a registered factory hands out handles,
 * and each handle passes its control requests to the one CioDac instance. Open claims the device
 * and the handle's destructor gives it back, so a second open fails while a handle lives. Control
 * decodes a request into a position, a busy deadline and a log line. The other methods read or
 * change that same state directly, without a handle, under the same lock.
 */
#include "platform/instrument/CioDacDevice.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/base/Clock.h"
#include "platform/base/Devices.h"
#include "platform/base/LastError.h"
#include "platform/base/WinError.h"

namespace yrel::instrument {
namespace {

// Wire value of position 0, subtracted from each position received: 36767 becomes 4000 and 28767
// becomes -4000.
constexpr int32_t kZero = 0x7FFF;

// Exists only after Open has succeeded, so its destructor releases a claim that it really holds.
class CioDacHandle : public yrel::platform::DeviceObject {
 public:
  ~CioDacHandle() override { CioDac::Instance().Close(); }
  BOOL Control(DWORD code, void* input, DWORD inputSize, void* output, DWORD outputSize, DWORD* returned) override {
    uint32_t done = 0;
    const bool ok = CioDac::Instance().Control(code, input, inputSize, output, outputSize, &done);
    *returned = done;
    // The device reports only success or failure, so an unknown code and a buffer that is too
    // small give the caller the same error.
    if (!ok) SetLastError(ERROR_INVALID_PARAMETER);
    return ok ? TRUE : FALSE;
  }
};

// The initializer is run for its side effect: registering the factory while this library's statics
// are set up.
const bool kRegistered = [] {
  yrel::platform::RegisterDevice("CioDac", [](DWORD, DWORD share) -> std::shared_ptr<yrel::platform::DeviceObject> {
    // The share mode is tested first, so a request to share is refused without claiming the
    // device.
    if (share != 0 || !CioDac::Instance().Open()) return nullptr;
    return std::make_shared<CioDacHandle>();
  });
  return true;
}();

}  // namespace

CioDac& CioDac::Instance() {
  // Allocated once and never deleted, so a handle destroyed late in process shutdown can still
  // call Close.
  static CioDac* dac = new CioDac();
  (void)kRegistered;
  return *dac;
}

// Restores the installed, idle, zero-position state and empties the log, but leaves m_open alone:
// a handle that is still alive keeps its claim.
void CioDac::Reset() {
  std::lock_guard<std::mutex> hold(m_lock);
  m_installed = true;
  m_position = 0;
  m_busyUntil = 0;
  m_log.clear();
}

// Affects later opens only; a handle already open goes on working.
void CioDac::SetInstalled(bool installed) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_installed = installed;
}

int CioDac::Position() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_position;
}

// Same test as the busy query in Control, but it adds nothing to the log, so polling here does not
// disturb the recorded requests.
bool CioDac::IsBusy() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return yrel::platform::NowMs() < m_busyUntil;
}

// Returns a copy made under the lock, so the caller can walk it while requests keep arriving.
std::vector<std::string> CioDac::Log() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_log;
}

bool CioDac::Open() {
  std::lock_guard<std::mutex> hold(m_lock);
  // Checked before the open flag, so an uninstalled device reports "not found" even while a handle
  // is held.
  if (!m_installed) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return false;
  }
  if (m_open) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  m_open = true;
  return true;
}

void CioDac::Close() {
  std::lock_guard<std::mutex> hold(m_lock);
  m_open = false;
}

// Runs one request under the lock. Sizes are checked before any state changes, so a rejected
// request leaves position, deadline and log as they were, with zero bytes returned.
bool CioDac::Control(uint32_t code, const void* input, uint32_t inputSize, void* output, uint32_t outputSize,
                     uint32_t* returned) {
  std::lock_guard<std::mutex> hold(m_lock);
  *returned = 0;
  int32_t words[3] = {0, 0, 0};
  // Copies at most 12 bytes and leaves the missing words zero, so a short buffer is not read past
  // its end; each case then checks the size it needs.
  if (input) std::memcpy(words, input, std::min<uint32_t>(inputSize, sizeof words));
  switch (code) {
    case kCioDacMove:
      if (inputSize < 12) return false;
      m_position = words[0] - kZero;
      // A move at clock 1000 with a first time of 40 is busy through 1039 and idle at 1040, as the
      // test is a strict less-than. The position itself changes at once, and the second time is
      // only logged.
      m_busyUntil = yrel::platform::NowMs() + static_cast<uint32_t>(words[1]);
      m_log.push_back("move " + std::to_string(m_position) + " " + std::to_string(words[1]) + " " +
                      std::to_string(words[2]));
      return true;
    // Leaves the deadline alone, so a set during a move does not end the busy time.
    case kCioDacSetPosition:
      if (inputSize < 4) return false;
      m_position = words[0] - kZero;
      m_log.push_back("set " + std::to_string(m_position));
      return true;
    case kCioDacIsBusy: {
      if (!output || outputSize < 4) return false;
      const uint32_t busy = yrel::platform::NowMs() < m_busyUntil ? 1 : 0;
      std::memcpy(output, &busy, 4);
      *returned = 4;
      m_log.push_back("busy");
      return true;
    }
    // Unlike Reset(), this keeps the log and adds to it, and does not touch the installed flag.
    case kCioDacReset:
      m_position = 0;
      m_busyUntil = 0;
      m_log.push_back("reset");
      return true;
    default:
      return false;
  }
}

}  // namespace yrel::instrument
