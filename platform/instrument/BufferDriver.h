#pragma once
// The kernel buffer driver of the electronics unit: hands out large transfer
// buffers mapped into the process. Opened by its device name, then driven by
// two device control codes: allocate (input a 32-bit size, output a 32-bit
// buffer id) and free (input the id). On this 64-bit system the 32-bit word
// is a checked id from the process-wide handle table, never an address; the
// address comes from BufferDriverAddress.
#include "platform/base/Devices.h"
#include "platform/base/WinTypes.h"

#define IOCTL_KQVBUFFER_ALLOCATE 0x80002000u
#define IOCTL_KQVBUFFER_FREE 0x80002004u

// Opens "\\.\KQVBUFFER" (the only device it knows); INVALID_HANDLE_VALUE with
// ERROR_FILE_NOT_FOUND when the driver is not installed. Close with CloseHandle.
HANDLE OpenDeviceDriver(LPCSTR devicePath);

// DeviceIoControl (Devices.h) drives it.

namespace yrel::instrument {
// The mapped address of a buffer the driver granted, or null for an id it did
// not grant (or one already freed).
BYTE* BufferDriverAddress(HANDLE device, DWORD bufferId);
}  // namespace yrel::instrument
