#pragma once
// CPcisdigLibrary: the run-time binding of the digital frame grabber's
// library "mvsdig32.DLL" from the data server module's folder, else from the
// library search path (LoadGrabberLibraries): its six entry
// points (the fourth by ordinal 4), the device record it opens with the
// start-up script, the camera's serial port and the frame memory.
//
// Owner: the PCISDIG driver. Threads: under the driver's lock; the port
// keeps one command at a time by itself.
#include "dataserver/camera/drivers/CameraSerialPort.h"
#include "platform/base/Module.h"
#include "platform/instrument/camera/sdig/SdigApi.h"

class CPcisdigLibrary {
 public:
  CPcisdigLibrary() = default;
  ~CPcisdigLibrary() { Unload(); }
  CPcisdigLibrary(const CPcisdigLibrary&) = delete;
  CPcisdigLibrary& operator=(const CPcisdigLibrary&) = delete;

  // Library failures are silent; a device that reports an error shows
  // "Error: %s" or "Warning: %s" with its text. FALSE either way.
  BOOL Load();
  void Unload();
  SdigDevice* Device() const { return m_device; }
  CCameraSerialPort& Port() { return m_port; }
  SdigInterpretString Interpret() const { return m_interpret; }

  BOOL twoFrames = FALSE;
  int bytesPerSample = 2;

 private:
  HMODULE m_module = nullptr;
  SdigOpenDevice m_open = nullptr;
  SdigCloseDevice m_close = nullptr;
  SdigUserFunction m_ordinal4 = nullptr;
  SdigAddUserFunction m_addUserFunction = nullptr;
  SdigGetIniFilename m_iniFilename = nullptr;
  SdigInterpretString m_interpret = nullptr;
  SdigDevice* m_device = nullptr;
  CCameraSerialPort m_port;
};
