#pragma once
// The simulated serially controlled camera on serial port 2 ("COM2"): it
// takes one carriage-return-ended command line at a time and answers each
// with the command echoed and its carriage return. It keeps the scan mode,
// binning and exposure that the digital board's frames follow, logs every
// command, and on request stays silent, answers late (after 1500 ms on the
// platform clock) or answers without the carriage return.
//
// One per process, registered as the device "COM2" when the instrument
// library is loaded; one handle at a time. Thread-safe (one lock).
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/CommApi.h"

namespace yrel::instrument {

enum class CameraReplies { kNormal, kSilent, kLate, kWithoutReturn };

struct SerialCameraState {
  int binning = 1;         // 1, 2, 4 or 8 (SMD N, or SMD S with SPX n)
  char exposureKind = 0;   // 'S' SHT, 'F' FBL, 'E' EST; 0 none yet
  long exposureValue = 0;  // the count the command gave
  bool initialised = false;
};

class SerialCamera {
 public:
  static SerialCamera& Instance();
  void Reset();
  void SetReplies(CameraReplies replies);
  // Every command line received, without its carriage return.
  std::vector<std::string> Commands() const;
  SerialCameraState State() const;
  int PurgeCount() const;
  DCB LastState() const;
  COMMTIMEOUTS LastTimeouts() const;
  bool IsOpen() const;

  // The port's side.
  bool Open();
  void Close();
  void Receive(const char* bytes, DWORD size);
  DWORD Deliver(char* buffer, DWORD size);
  DWORD Waiting();
  void Purge(DWORD flags);
  void Configure(const DCB* state, const COMMTIMEOUTS* timeouts);

 private:
  SerialCamera() = default;
  void Handle(const std::string& command);
  mutable std::mutex m_lock;
  bool m_open = false;
  CameraReplies m_replies = CameraReplies::kNormal;
  std::string m_input;
  std::string m_ready;
  std::vector<std::pair<uint64_t, std::string>> m_late;  // due time, text
  std::vector<std::string> m_commands;
  SerialCameraState m_state;
  int m_purges = 0;
  DCB m_dcb{};
  COMMTIMEOUTS m_timeouts{};
};

}  // namespace yrel::instrument
