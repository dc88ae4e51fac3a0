#pragma once
// CCameraSerialPort: the serial line of the digital frame grabber's camera:
// 9600 baud, 8 data bits, no parity, one stop bit, hardware handshake,
// reads that return at once. One command and its reply lines at a time:
// every Query holds the port's lock from its send to its last reply line,
// so the dialog's exposure command and a grab's set-up never interleave. A
// time-out purges the line, so late bytes do not answer the next command.
//
// Owner: the digital frame grabber's library binding. Threads: any, one
// query at a time.
#include <mutex>

#include "platform/base/WinTypes.h"

class CCameraSerialPort {
 public:
  CCameraSerialPort() = default;
  ~CCameraSerialPort() { ClosePort(); }
  CCameraSerialPort(const CCameraSerialPort&) = delete;
  CCameraSerialPort& operator=(const CCameraSerialPort&) = delete;

  // "COM<number>"; any failing step closes the port.
  BOOL OpenPort(int number);
  void ClosePort();
  BOOL IsOpen() const { return m_port != INVALID_HANDLE_VALUE; }
  BOOL SendText(const char* text, DWORD timeoutMs);
  // One reply line ended by a carriage return is awaited for each carriage
  // return of the command; the reply is zero-ended (at most size - 1 bytes).
  BOOL Query(const char* command, char* reply, int size, DWORD timeoutMs);
  // Query with a 100-byte reply and the standard time-out (INI: 10 s).
  BOOL Command(const char* command);

 private:
  BOOL SendLocked(const char* text, DWORD timeoutMs, uint64_t start);
  void PurgeBoth();
  HANDLE m_port = INVALID_HANDLE_VALUE;
  std::recursive_mutex m_lock;
};
