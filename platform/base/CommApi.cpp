/*
 * Parses the short text form of serial port settings into a DCB and forwards the other port calls
 * to the device object behind a handle. BuildCommDCBA needs no port: it only fills the structure,
 * which a caller can then hand to SetCommState. The forwarding functions share one macro that
 * looks up the handle and returns the device's own answer.
 */
#include "platform/base/CommApi.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/base/Devices.h"
#include "platform/base/LastError.h"
#include "platform/base/WinError.h"

namespace {

std::shared_ptr<yrel::platform::DeviceObject> Port(HANDLE file) {
  return yrel::platform::LookupHandleAs<yrel::platform::DeviceObject>(file);
}

// Tries the abbreviations first, so 96 becomes 9600 and 19 becomes 19200. Other values count as
// the rate itself when they lie between 110 and 256000, so 57600 is kept and 56 is refused.
bool SetBaud(DCB* dcb, long value) {
  // The short form gives the rate's first two digits.
  static const struct {
    long shortForm;
    DWORD baud;
  } rates[] = {{11, 110}, {15, 150}, {30, 300}, {60, 600}, {12, 1200}, {24, 2400}, {48, 4800}, {96, 9600}, {19, 19200}};
  for (const auto& rate : rates)
    if (value == rate.shortForm) {
      dcb->BaudRate = rate.baud;
      return true;
    }
  if (value >= 110 && value <= 256000) {
    dcb->BaudRate = static_cast<DWORD>(value);
    return true;
  }
  return false;
}

}  // namespace

BOOL BuildCommDCBA(LPCSTR definition, LPDCB dcb) {
  if (!definition || !dcb) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The short form: baud, parity, data bits, stop bits.
  std::string parts[4];
  int count = 0;
  // Spaces are dropped, and a fourth comma ends the loop before parts could be indexed past its
  // end; the check below then refuses the text.
  for (const char* c = definition; *c && count < 4; ++c) {
    if (*c == ',') {
      ++count;
      continue;
    }
    if (*c != ' ') parts[count] += *c;
  }
  if (count != 3 || parts[0].empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  char* end = nullptr;
  const long baud = std::strtol(parts[0].c_str(), &end, 10);
  // Setting bit 0x20 folds upper case to lower, so N (0x4E) becomes n (0x6E). A parity field that
  // is not exactly one character becomes 0 and is refused.
  const char parity = parts[1].size() == 1 ? static_cast<char>(parts[1][0] | 0x20) : 0;
  const long data = std::strtol(parts[2].c_str(), nullptr, 10);
  const long stop = std::strtol(parts[3].c_str(), nullptr, 10);
  if (*end || !SetBaud(dcb, baud) || (parity != 'n' && parity != 'e' && parity != 'o') || data < 5 || data > 8 ||
      (stop != 1 && stop != 2)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // For "96,n,8,1" this leaves 9600 baud, no parity, 8 data bits and one stop bit; DCB members not
  // named here keep the caller's values.
  dcb->Parity = parity == 'n' ? NOPARITY : parity == 'e' ? EVENPARITY : ODDPARITY;
  dcb->ByteSize = static_cast<BYTE>(data);
  dcb->StopBits = stop == 1 ? ONESTOPBIT : TWOSTOPBITS;
  dcb->fBinary = 1;
  return TRUE;
}

// Expects a parameter named file; the shared pointer keeps the device object alive until the call
// returns, even if the handle is closed meanwhile.
#define YREL_PORT_CALL(call)             \
  auto port = Port(file);                \
  if (!port) return FALSE;               \
  return port->call;

BOOL GetCommState(HANDLE file, LPDCB dcb) { YREL_PORT_CALL(GetCommState(dcb)) }
BOOL SetCommState(HANDLE file, LPDCB dcb) { YREL_PORT_CALL(SetCommState(dcb)) }
BOOL GetCommTimeouts(HANDLE file, LPCOMMTIMEOUTS timeouts) { YREL_PORT_CALL(GetCommTimeouts(timeouts)) }
BOOL SetCommTimeouts(HANDLE file, LPCOMMTIMEOUTS timeouts) { YREL_PORT_CALL(SetCommTimeouts(timeouts)) }
BOOL SetupComm(HANDLE file, DWORD inQueue, DWORD outQueue) { YREL_PORT_CALL(SetupComm(inQueue, outQueue)) }
BOOL PurgeComm(HANDLE file, DWORD flags) { YREL_PORT_CALL(PurgeComm(flags)) }
BOOL ClearCommError(HANDLE file, LPDWORD errors, LPCOMSTAT status) { YREL_PORT_CALL(ClearCommError(errors, status)) }
