/*
 * Drives an analog output device through control requests on one exclusive handle. Open takes the
 * handle, the moves and the busy query need it, and Close resets the output before giving it up;
 * with the device closed, requests fail or answer 0 without reaching the driver.
 */
#include "dataserver/camera/drivers/CioDacOutput.h"

#include "platform/base/Devices.h"
#include "platform/base/FileApi.h"

namespace {
constexpr LONG kZero = 0x7FFF;
// 41 becomes 50, while 40 and 0 stay as they are.
DWORD RoundUpToTens(DWORD time) { return (time + 9) / 10 * 10; }
}  // namespace

BOOL CCioDacDevice::Open() {
  Close();
  m_device = CreateFileA("\\\\.\\CioDac", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  return IsOpen();
}

void CCioDacDevice::Close() {
  if (!IsOpen()) return;
  // Needs the handle, so it comes first; its result is ignored, so the handle is closed in any
  // case.
  Reset();
  CloseHandle(m_device);
  m_device = INVALID_HANDLE_VALUE;
}

BOOL CCioDacDevice::SetPosition(LONG value) {
  if (!IsOpen()) return FALSE;
  // Values from -32767 to 32768 give the words 0 to 0xFFFF.
  LONG word = value + kZero;
  DWORD returned = 0;
  return DeviceIoControl(m_device, kSetPosition, &word, 4, nullptr, 0, &returned, nullptr);
}

BOOL CCioDacDevice::MoveTo(LONG value, DWORD firstTime, DWORD secondTime) {
  if (!IsOpen()) return FALSE;
  DWORD words[3] = {static_cast<DWORD>(value + kZero), RoundUpToTens(firstTime), RoundUpToTens(secondTime)};
  DWORD returned = 0;
  return DeviceIoControl(m_device, kMoveTo, words, sizeof words, nullptr, 0, &returned, nullptr);
}

DWORD CCioDacDevice::IsBusy() {
  if (!IsOpen()) return 0;
  // Starts as busy, so a request that succeeds without writing an answer is not taken for idle.
  DWORD busy = 1;
  DWORD returned = 0;
  if (!DeviceIoControl(m_device, kIsBusy, nullptr, 0, &busy, 4, &returned, nullptr)) return 0;
  return busy;
}

BOOL CCioDacDevice::Reset() {
  if (!IsOpen()) return FALSE;
  DWORD returned = 0;
  return DeviceIoControl(m_device, kReset, nullptr, 0, nullptr, 0, &returned, nullptr);
}
