#include "platform/base/Console.h"

#include <termios.h>
#include <unistd.h>

#include "platform/base/LastError.h"

namespace {

// The pseudo handles stand for descriptors 0 to 2; they are no kernel objects.
constexpr intptr_t kFirstStdHandle = 0x7FFF0000;

int DescriptorOf(HANDLE console) {
  const intptr_t value = reinterpret_cast<intptr_t>(console) - kFirstStdHandle;
  return value >= 0 && value <= 2 ? static_cast<int>(value) : -1;
}

}  // namespace

HANDLE GetStdHandle(DWORD which) {
  if (which != STD_INPUT_HANDLE && which != STD_OUTPUT_HANDLE && which != STD_ERROR_HANDLE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  const int descriptor = static_cast<int>(static_cast<DWORD>(-10) - which);
  return reinterpret_cast<HANDLE>(kFirstStdHandle + descriptor);
}

BOOL GetConsoleMode(HANDLE console, LPDWORD mode) {
  const int descriptor = DescriptorOf(console);
  termios terminal{};
  if (descriptor < 0 || !mode || tcgetattr(descriptor, &terminal) != 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  *mode = ENABLE_PROCESSED_INPUT;
  if (terminal.c_lflag & ICANON) *mode |= ENABLE_LINE_INPUT;
  if (terminal.c_lflag & ECHO) *mode |= ENABLE_ECHO_INPUT;
  return TRUE;
}

BOOL SetConsoleMode(HANDLE console, DWORD mode) {
  const int descriptor = DescriptorOf(console);
  termios terminal{};
  if (descriptor < 0 || tcgetattr(descriptor, &terminal) != 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  terminal.c_lflag = (mode & ENABLE_LINE_INPUT) ? terminal.c_lflag | ICANON : terminal.c_lflag & ~tcflag_t(ICANON);
  terminal.c_lflag = (mode & ENABLE_ECHO_INPUT) ? terminal.c_lflag | ECHO : terminal.c_lflag & ~tcflag_t(ECHO);
  // The change waits for what was written and keeps what was typed: a
  // console's mode change loses no input.
  if (tcsetattr(descriptor, TCSADRAIN, &terminal) != 0) {
    yrel::platform::SetLastErrorFromErrno();
    return FALSE;
  }
  return TRUE;
}
