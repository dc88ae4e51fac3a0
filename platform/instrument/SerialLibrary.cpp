// The serial-line library on the simulated lines; loaded by its Windows
// name, which this library answers to.
#include "platform/instrument/SerialLibrary.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/base/Module.h"
#include "platform/instrument/SerialLine.h"

using yrel::instrument::SerialLines;

namespace {
// The constructor of the one static object registers the alias while the library is being loaded,
// before any entry point is called.
struct SerialAlias {
  SerialAlias() { yrel::platform::RegisterLibraryAlias("V24.DLL", "libyrel_instrument.so"); }
} g_alias;
}  // namespace

int v24open(int port, long baudRate, int byteSize, char parity, int stopBits, int flowControl, int, int) {
  // The two queue sizes are dropped, as the simulated queue grows with what arrives.
  return SerialLines::Instance().Open(port, {baudRate, byteSize, parity, stopBits, flowControl});
}

void v24close(int port) { SerialLines::Instance().Close(port); }

// A null text gives 1, the same result as sending on a port that is not open.
int v24sends(int port, const char* text) { return text ? SerialLines::Instance().Send(port, text) : 1; }

int v24gets(int port, char* buffer, int size, char terminator) {
  if (!buffer || size <= 0) return -1;
  std::string line;
  if (!SerialLines::Instance().ReadLine(port, terminator, line)) {
    // On a timeout the caller still gets a terminated, empty string.
    buffer[0] = 0;
    return kV24Timeout;
  }
  // One byte is kept for the closing zero: "ABCDE\r" read with size 4 gives "ABC" and returns 3.
  const size_t count = std::min(line.size(), size_t(size - 1));
  std::memcpy(buffer, line.data(), count);
  buffer[count] = 0;
  return int(count);
}

void v24settimeout(long milliseconds) { SerialLines::Instance().SetTimeout(milliseconds); }
void v24flush(int port) { SerialLines::Instance().Flush(port); }
void v24free(int port) { SerialLines::Instance().Free(port); }

// Success is 0, not the character; on a timeout the caller's variable is left untouched.
int v24getc(int port, char* character) {
  char read = 0;
  if (!character || !SerialLines::Instance().ReadChar(port, read)) return kV24Timeout;
  *character = read;
  return 0;
}

int v24putc(int port, char character) { return SerialLines::Instance().WriteChar(port, character); }
