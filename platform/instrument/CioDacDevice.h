#pragma once
// The simulated analog output that moves the structured-illumination
// pattern, the device "\\.\CioDac": four control codes (move with two
// times, set a position, the busy query, reset). Positions are sent offset
// by 0x7FFF; a move keeps the output busy for its first time in
// milliseconds on the platform clock. Every request is logged.
//
// One per process, registered when the instrument library is loaded; one
// handle at a time. Thread-safe (one lock).
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace yrel::instrument {

constexpr uint32_t kCioDacMove = 0x0FA02408u, kCioDacSetPosition = 0x0FA0240Cu, kCioDacIsBusy = 0x0FA02410u,
                   kCioDacReset = 0x0FA02414u;

class CioDac {
 public:
  static CioDac& Instance();
  void Reset();
  // Uninstalled, the device cannot be opened.
  void SetInstalled(bool installed);
  // The pattern position (the value without its offset).
  int Position() const;
  bool IsBusy() const;
  // "move 4000 40 10", "set -4000", "busy", "reset", one per request.
  std::vector<std::string> Log() const;

  bool Open();
  void Close();
  bool Control(uint32_t code, const void* input, uint32_t inputSize, void* output, uint32_t outputSize,
               uint32_t* returned);

 private:
  CioDac() = default;
  mutable std::mutex m_lock;
  bool m_installed = true, m_open = false;
  int m_position = 0;
  uint64_t m_busyUntil = 0;
  std::vector<std::string> m_log;
};

}  // namespace yrel::instrument
