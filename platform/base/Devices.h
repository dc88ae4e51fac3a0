#pragma once
// Devices that CreateFile opens by name: "\\.\NAME" and the serial ports
// "COMn". A stand-in registers an opener per name; CreateFile with
// OPEN_EXISTING hands the opener's object out behind a handle, and ReadFile,
// WriteFile, DeviceIoControl and the comms calls (CommApi.h) go to it. A
// name without an opener is not found.
#include <functional>
#include <memory>

#include "platform/base/KernelObject.h"
#include "platform/base/WinTypes.h"

typedef struct _DCB DCB;
typedef struct _COMMTIMEOUTS COMMTIMEOUTS;
typedef struct _COMSTAT COMSTAT;

namespace yrel::platform {

class DeviceObject : public KernelObject {
 public:
  // Each fails with ERROR_INVALID_FUNCTION unless the device offers it.
  virtual BOOL Read(void* buffer, DWORD size, DWORD* done);
  virtual BOOL Write(const void* buffer, DWORD size, DWORD* done);
  virtual BOOL Control(DWORD code, void* input, DWORD inputSize, void* output, DWORD outputSize, DWORD* returned);
  // Serial ports.
  virtual BOOL GetCommState(DCB* state);
  virtual BOOL SetCommState(const DCB* state);
  virtual BOOL GetCommTimeouts(COMMTIMEOUTS* timeouts);
  virtual BOOL SetCommTimeouts(const COMMTIMEOUTS* timeouts);
  virtual BOOL SetupComm(DWORD inQueue, DWORD outQueue);
  virtual BOOL PurgeComm(DWORD flags);
  virtual BOOL ClearCommError(DWORD* errors, COMSTAT* status);
};

// access and share as CreateFile got them; null (with the last error set)
// refuses the open.
using DeviceOpener = std::function<std::shared_ptr<DeviceObject>(DWORD access, DWORD share)>;
// name: "CioDac" for "\\.\CioDac", "COM2" for the port; case is ignored. An
// empty opener removes the name.
void RegisterDevice(const char* name, DeviceOpener opener);
// The device name a CreateFile path means ("COM2" for "COM2" and "\\.\COM2"),
// or false for a path that names no device.
bool DeviceNameOf(const char* path, std::string* name);
// Opens a registered device; INVALID_HANDLE_VALUE with ERROR_FILE_NOT_FOUND
// when none has the name.
HANDLE OpenDevice(const char* name, DWORD access, DWORD share);

}  // namespace yrel::platform

BOOL DeviceIoControl(HANDLE device, DWORD controlCode, LPVOID input, DWORD inputSize, LPVOID output,
                     DWORD outputSize, LPDWORD returned, LPVOID overlapped);
