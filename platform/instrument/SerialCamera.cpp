/*
 * Simulates a camera behind a serial port: written bytes are cut into commands at each carriage
 * return, applied to the camera's state and echoed into a buffer that reads drain. CameraPort is
 * the handle's side and passes its calls to the one SerialCamera, which keeps the state under one
 * lock. Late replies wait in a list with their due times and become readable only when Waiting or
 * Deliver is called.
 */
#include "platform/instrument/SerialCamera.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/base/Clock.h"
#include "platform/base/Devices.h"
#include "platform/base/LastError.h"
#include "platform/base/WinError.h"

namespace yrel::instrument {
namespace {

constexpr uint64_t kLateMs = 1500;

// Holds no data of its own. It is created only after Open has succeeded, and its destructor frees
// the port for the next handle.
class CameraPort : public yrel::platform::DeviceObject {
 public:
  ~CameraPort() override { SerialCamera::Instance().Close(); }
  // Returns at once with what is there; no bytes is a success with a count of 0, and the stored
  // timeouts are not waited out.
  BOOL Read(void* buffer, DWORD size, DWORD* done) override {
    *done = SerialCamera::Instance().Deliver(static_cast<char*>(buffer), size);
    return TRUE;
  }
  BOOL Write(const void* buffer, DWORD size, DWORD* done) override {
    SerialCamera::Instance().Receive(static_cast<const char*>(buffer), size);
    *done = size;
    return TRUE;
  }
  BOOL GetCommState(DCB* state) override {
    if (!state) return Invalid();
    *state = SerialCamera::Instance().LastState();
    return TRUE;
  }
  BOOL SetCommState(const DCB* state) override {
    if (!state) return Invalid();
    SerialCamera::Instance().Configure(state, nullptr);
    return TRUE;
  }
  BOOL GetCommTimeouts(COMMTIMEOUTS* timeouts) override {
    if (!timeouts) return Invalid();
    *timeouts = SerialCamera::Instance().LastTimeouts();
    return TRUE;
  }
  BOOL SetCommTimeouts(const COMMTIMEOUTS* timeouts) override {
    if (!timeouts) return Invalid();
    SerialCamera::Instance().Configure(nullptr, timeouts);
    return TRUE;
  }
  BOOL SetupComm(DWORD, DWORD) override { return TRUE; }
  BOOL PurgeComm(DWORD flags) override {
    SerialCamera::Instance().Purge(flags);
    return TRUE;
  }
  BOOL ClearCommError(DWORD* errors, COMSTAT* status) override {
    if (errors) *errors = 0;
    if (status) {
      *status = COMSTAT{};
      status->cbInQue = SerialCamera::Instance().Waiting();
      status->cbOutQue = 0;  // the line takes every byte at once
    }
    return TRUE;
  }

 private:
  // Sets the error code and gives FALSE in one call, so that the callers can return it directly.
  static BOOL Invalid() {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
};

// The initialiser of this constant does the registering, which is why it runs when the library is
// loaded.
const bool kRegistered = [] {
  yrel::platform::RegisterDevice("COM2", [](DWORD, DWORD share) -> std::shared_ptr<yrel::platform::DeviceObject> {
    // Sharing is checked first, so a refused share mode does not leave the port marked open.
    if (share != 0 || !SerialCamera::Instance().Open()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return nullptr;
    }
    return std::make_shared<CameraPort>();
  });
  return true;
}();

}  // namespace

SerialCamera& SerialCamera::Instance() {
  // Never deleted, so a handle destroyed late in the process's exit still finds the camera.
  static SerialCamera* camera = new SerialCamera();
  (void)kRegistered;
  return *camera;
}

// The open flag, the line settings and the timeouts are left alone, so a handle that is open stays
// usable.
void SerialCamera::Reset() {
  std::lock_guard<std::mutex> hold(m_lock);
  m_replies = CameraReplies::kNormal;
  m_input.clear();
  m_ready.clear();
  m_late.clear();
  m_commands.clear();
  m_state = SerialCameraState{};
  m_purges = 0;
}

void SerialCamera::SetReplies(CameraReplies replies) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_replies = replies;
}

std::vector<std::string> SerialCamera::Commands() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_commands;
}

SerialCameraState SerialCamera::State() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_state;
}

int SerialCamera::PurgeCount() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_purges;
}

DCB SerialCamera::LastState() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_dcb;
}

COMMTIMEOUTS SerialCamera::LastTimeouts() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_timeouts;
}

bool SerialCamera::IsOpen() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_open;
}

bool SerialCamera::Open() {
  std::lock_guard<std::mutex> hold(m_lock);
  if (m_open) return false;
  m_open = true;
  return true;
}

void SerialCamera::Close() {
  std::lock_guard<std::mutex> hold(m_lock);
  m_open = false;
}

void SerialCamera::Configure(const DCB* state, const COMMTIMEOUTS* timeouts) {
  std::lock_guard<std::mutex> hold(m_lock);
  if (state) m_dcb = *state;
  if (timeouts) m_timeouts = *timeouts;
}

// Runs with m_lock held by Receive and must not take it again.
void SerialCamera::Handle(const std::string& command) {
  m_commands.push_back(command);
  const std::string verb = command.substr(0, 3);
  // The number starts after a three-letter verb and one separator: "SPX 4" gives 4, while a
  // command of four characters or fewer gives 0.
  const long value = command.size() > 4 ? std::strtol(command.c_str() + 4, nullptr, 10) : 0;
  // The comma keeps both assignments under the condition: the state goes back to its defaults,
  // binning 1 and no exposure, before it is marked initialised.
  if (verb == "INI") m_state = SerialCameraState{}, m_state.initialised = true;
  if (command == "SMD N") m_state.binning = 1;
  // Other factors leave the binning unchanged, though the command is still echoed.
  if (verb == "SPX" && (value == 2 || value == 4 || value == 8)) m_state.binning = static_cast<int>(value);
  if (verb == "SHT") m_state.exposureKind = 'S', m_state.exposureValue = value;
  if (verb == "FBL") m_state.exposureKind = 'F', m_state.exposureValue = value;
  if (verb == "EST") m_state.exposureKind = 'E', m_state.exposureValue = value;
  std::string reply = command;
  // The command has been logged and applied by now; the mode decides only how the echo comes back.
  switch (m_replies) {
    case CameraReplies::kSilent: return;
    case CameraReplies::kWithoutReturn: m_ready += reply; return;
    // A command taken at 10000 ms becomes readable from 11500 ms.
    case CameraReplies::kLate: m_late.emplace_back(yrel::platform::NowMs() + kLateMs, reply + "\r"); return;
    case CameraReplies::kNormal: m_ready += reply + "\r"; return;
  }
}

void SerialCamera::Receive(const char* bytes, DWORD size) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_input.append(bytes, size);
  // Writes need not match commands: "SMD N\rSPX 4\rSH" handles two and keeps "SH" until its
  // carriage return arrives.
  for (size_t end; (end = m_input.find('\r')) != std::string::npos;) {
    const std::string command = m_input.substr(0, end);
    m_input.erase(0, end + 1);
    Handle(command);
  }
}

// Also moves the late replies that have fallen due, in the order of their commands, so the count
// includes them.
DWORD SerialCamera::Waiting() {
  std::lock_guard<std::mutex> hold(m_lock);
  const uint64_t now = yrel::platform::NowMs();
  for (auto it = m_late.begin(); it != m_late.end();)
    if (it->first <= now) {
      m_ready += it->second;
      it = m_late.erase(it);
    } else {
      ++it;
    }
  return static_cast<DWORD>(m_ready.size());
}

DWORD SerialCamera::Deliver(char* buffer, DWORD size) {
  // Called before the lock is taken, since Waiting takes the same mutex, which is not recursive.
  Waiting();
  std::lock_guard<std::mutex> hold(m_lock);
  // What does not fit stays for the next read: a 6-byte reply read with a 4-byte buffer comes as 4
  // bytes, then 2.
  const DWORD count = std::min<DWORD>(size, static_cast<DWORD>(m_ready.size()));
  std::memcpy(buffer, m_ready.data(), count);
  m_ready.erase(0, count);
  return count;
}

void SerialCamera::Purge(DWORD flags) {
  std::lock_guard<std::mutex> hold(m_lock);
  ++m_purges;
  if (flags & (PURGE_RXCLEAR | PURGE_RXABORT)) {
    m_ready.clear();
    // Without this, the reply to a command sent before the purge could still turn up after it.
    m_late.clear();
  }
  // The transmit side holds only the start of a command whose carriage return has not come.
  if (flags & (PURGE_TXCLEAR | PURGE_TXABORT)) m_input.clear();
}

}  // namespace yrel::instrument
