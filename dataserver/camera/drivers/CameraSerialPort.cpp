/*
 * Sends text commands to a camera over a serial port and collects the replies by polling. OpenPort
 * configures the line so that reads never block; Query then sends through SendLocked and gathers
 * bytes until enough carriage returns have arrived. Sending and receiving share one start time, so
 * the time-out covers the whole exchange. The lock is recursive because OpenPort calls ClosePort
 * while holding it.
 */
#include "dataserver/camera/drivers/CameraSerialPort.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/base/Clock.h"
#include "platform/base/CommApi.h"
#include "platform/base/FileApi.h"
#include "platform/base/KernelObject.h"

namespace {
constexpr DWORD kStandardTimeout = 1000, kInitTimeout = 10000;
}  // namespace

void CCameraSerialPort::ClosePort() {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  if (m_port != INVALID_HANDLE_VALUE) CloseHandle(m_port);
  m_port = INVALID_HANDLE_VALUE;
}

void CCameraSerialPort::PurgeBoth() {
  PurgeComm(m_port, PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR);
}

BOOL CCameraSerialPort::OpenPort(int number) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  ClosePort();
  char name[16];
  std::snprintf(name, sizeof name, "COM%1ld", static_cast<long>(number));
  // Share mode 0 keeps other openers out while the port is held. No overlapped flag is given, so
  // reads and writes are synchronous and need no OVERLAPPED.
  m_port = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (m_port == INVALID_HANDLE_VALUE) return FALSE;
  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  // The current state is read first, so that fields not set below keep the driver's values.
  bool ok = GetCommState(m_port, &dcb) && BuildCommDCBA("96,n,8,1", &dcb);
  if (ok) {
    dcb.BaudRate = 9600;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fBinary = 1;
    dcb.fParity = 1;
    dcb.fOutxCtsFlow = 1;
    dcb.fOutxDsrFlow = 0;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fDsrSensitivity = 0;
    dcb.fRtsControl = RTS_CONTROL_HANDSHAKE;
    dcb.fOutX = 0;
    dcb.fInX = 0;
    dcb.fErrorChar = 0;
    dcb.fNull = 0;
    dcb.fAbortOnError = 0;
    dcb.XonLim = 100;
    dcb.XoffLim = 100;
    dcb.XonChar = 0x11;
    dcb.XoffChar = 0x13;
    ok = SetCommState(m_port, &dcb);
  }
  // MAXDWORD with two zeros makes ReadFile return at once with whatever has already arrived, which
  // the polling in Query relies on. The 200 ends a stalled WriteFile after 200 ms, so the time-out
  // check gets its turn.
  COMMTIMEOUTS timeouts{MAXDWORD, 0, 0, 0, 200};
  ok = ok && SetCommTimeouts(m_port, &timeouts) && SetupComm(m_port, 100, 100);
  if (ok) PurgeBoth();
  if (!ok) ClosePort();
  return ok ? TRUE : FALSE;
}

// Expects the caller to hold the lock. The start time comes from the caller so that Query can
// spend what is left of the same time-out on the reply.
BOOL CCameraSerialPort::SendLocked(const char* text, DWORD timeoutMs, uint64_t start) {
  if (m_port == INVALID_HANDLE_VALUE || !text) return FALSE;
  PurgeComm(m_port, PURGE_TXABORT | PURGE_TXCLEAR);
  DWORD errors = 0;
  COMSTAT status{};
  ClearCommError(m_port, &errors, &status);
  const DWORD length = static_cast<DWORD>(std::strlen(text));
  DWORD sent = 0;
  while (sent < length) {
    if (yrel::platform::NowMs() - start > timeoutMs) {
      PurgeBoth();
      return FALSE;
    }
    DWORD written = 0;
    if (!WriteFile(m_port, text + sent, length - sent, &written, nullptr)) written = 0;
    // A write may take only part of the text; the next one resumes after the bytes already
    // accepted.
    sent += written;
    if (sent < length) Sleep(10);
  }
  // Accepted bytes may still wait in the driver's output queue, so success is reported only once
  // that queue is empty.
  for (;;) {
    ClearCommError(m_port, &errors, &status);
    if (status.cbOutQue == 0) return TRUE;
    if (yrel::platform::NowMs() - start > timeoutMs) {
      PurgeBoth();
      return FALSE;
    }
    Sleep(10);
  }
}

BOOL CCameraSerialPort::SendText(const char* text, DWORD timeoutMs) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  return SendLocked(text, timeoutMs, yrel::platform::NowMs());
}

BOOL CCameraSerialPort::Query(const char* command, char* reply, int size, DWORD timeoutMs) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  if (!reply || size < 1 || !command) return FALSE;
  reply[0] = 0;
  const uint64_t start = yrel::platform::NowMs();
  int expected = 0;
  // "A\rB\r" awaits two reply lines. A command without a carriage return awaits none and succeeds
  // with an empty reply as soon as it is sent.
  for (const char* c = command; *c; ++c) expected += *c == '\r';
  if (!SendLocked(command, timeoutMs, start)) return FALSE;
  int stored = 0, received = 0;
  char chunk[100];
  while (received < expected) {
    DWORD got = 0;
    if (!ReadFile(m_port, chunk, sizeof chunk, &got, nullptr)) got = 0;
    for (DWORD i = 0; i < got; ++i) {
      if (chunk[i] == '\r') ++received;
      // Carriage returns are stored too. Once the buffer is full, further bytes are dropped but
      // their carriage returns still count, so a long reply is read to its end.
      if (stored < size - 1) reply[stored++] = chunk[i];
    }
    // Checked before the time-out, so a reply completed by the last read counts even when the time
    // is up.
    if (received >= expected) break;
    if (yrel::platform::NowMs() - start > timeoutMs) {
      PurgeBoth();
      reply[stored] = 0;
      return FALSE;
    }
    // A full chunk suggests that more is waiting, so the next read follows without a pause.
    if (got < sizeof chunk) Sleep(10);
  }
  reply[stored] = 0;
  return TRUE;
}

BOOL CCameraSerialPort::Command(const char* command) {
  char reply[100];
  // The comparison includes the carriage return. A null command gets the standard time-out here
  // and is then refused by Query.
  const DWORD timeout = command && std::strcmp(command, "INI\r") == 0 ? kInitTimeout : kStandardTimeout;
  return Query(command, reply, sizeof reply, timeout);
}
