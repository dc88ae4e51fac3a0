#pragma once
// The help program. There are no help files here: a request is recorded
// (the file and the command) and accepted; on a desktop a box tells the
// user that the file is not installed. Threads: any; the record is guarded
// inside.
#include <string>
#include <vector>

#include "platform/base/WinTypes.h"

#define HELP_CONTEXT 0x0001
#define HELP_QUIT 0x0002
#define HELP_FINDER 0x000B

extern "C" BOOL WinHelpA(HWND owner, LPCSTR helpFile, UINT command, ULONG_PTR data);
#define WinHelp WinHelpA

namespace yrel::platform {

struct HelpCall {
  std::string file;  // empty for a null name
  UINT command = 0;
};

// The requests made since the last call, in order.
std::vector<HelpCall> TakeHelpCalls();

}  // namespace yrel::platform
