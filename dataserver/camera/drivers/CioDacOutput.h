#pragma once
// CCioDacDevice: the analog output "\\.\CioDac" that moves the
// structured-illumination pattern. Values are sent offset by 0x7FFF, so 0
// is the middle of the 16-bit range; times are rounded up to tens of
// milliseconds.
//
// Owner: the digital frame grabber's driver. Threads: Open and Close while
// no grab runs, the moves on the job's thread.
#include "platform/base/WinTypes.h"

class CCioDacDevice {
 public:
  static constexpr DWORD kMoveTo = 0x0FA02408u, kSetPosition = 0x0FA0240Cu, kIsBusy = 0x0FA02410u,
                         kReset = 0x0FA02414u;

  CCioDacDevice() = default;
  ~CCioDacDevice() { Close(); }
  CCioDacDevice(const CCioDacDevice&) = delete;
  CCioDacDevice& operator=(const CCioDacDevice&) = delete;

  BOOL Open();
  // Resets the output, then closes.
  void Close();
  BOOL IsOpen() const { return m_device != INVALID_HANDLE_VALUE; }
  BOOL SetPosition(LONG value);
  BOOL MoveTo(LONG value, DWORD firstTime, DWORD secondTime);
  // The busy answer; 0 when the request fails or the device is closed.
  DWORD IsBusy();
  BOOL Reset();

 private:
  HANDLE m_device = INVALID_HANDLE_VALUE;
};
