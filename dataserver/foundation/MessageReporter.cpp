/*
 * Carries a message code from its number to a box or a posted text. ReportMessageV builds the text
 * with FormatMessageText and gives it to ShowMessageText, which chooses by thread and box kind:
 * show it here, wait for the main thread's answer, or post a copy. The category functions and
 * ReportOutOfMemory feed the same path but drop the answer. If no text can be built, a constant
 * one takes its place, so the user still gets a box.
 */
#include "dataserver/foundation/MessageReporter.h"

#include <cstdio>
#include <cstring>

#include "dataserver/foundation/DarvoApp.h"
#include "dataserver/foundation/ModuleStrings.h"
#include "platform/base/FormatMessage.h"
#include "platform/base/LocalMemory.h"
#include "platform/base/LastError.h"
#include "platform/base/ThreadObject.h"
#include "platform/win/MessageBox.h"

const char kOutOfMemoryText[] = "Out of Memory";
const char kLastResortCaption[] = "Error";

namespace {

// The kind is compared as a whole number, not bit by bit: 0x14000C99 has kind 1, matches no case
// and gets a plain OK box.
UINT BoxTypeOf(DWORD code) {
  switch (MessageBoxKind(code)) {
    case kBoxKindYesNo: return MB_YESNO;
    case kBoxKindAbortRetryIgnore: return MB_ABORTRETRYIGNORE;
    case kBoxKindOkCancel: return MB_OKCANCEL;
  }
  return MB_OK;
}

// The category is ORed in, not replaced: 0x0D30 with category 5 becomes 0x05000D30, but a code
// that already carries category 3 would end up with 7.
int ReportWithCategory(DWORD category, DWORD code, va_list args) {
  ReportMessageV(code | category, args);
  return 0;
}

}  // namespace

bool LoadSystemErrorText(DWORD error, CSafeString& out) {
  out.Empty();
  char* text = nullptr;
  // The system allocates the buffer, hence the LocalFree below whether or not the text could be
  // stored. Inserts are ignored because no arguments are passed for placeholders in the system's
  // text.
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER |
                                    FORMAT_MESSAGE_IGNORE_INSERTS,
                                nullptr, error, MAKELANGID(LANG_NEUTRAL, SUBLANG_SYS_DEFAULT),
                                reinterpret_cast<LPSTR>(&text), 0, nullptr);
  if (!length || !text) return false;
  bool stored = out.Assign(text, static_cast<int>(length)) != 0;
  LocalFree(text);
  return stored;
}

BOOL FormatMessageText(CSafeString& text, DWORD code, va_list args) {
  // Read before anything else, since the string calls that follow may change the thread's last
  // error.
  DWORD lastError = GetLastError();
  text.Empty();
  CSafeString systemText;
  bool haveSystemText = (code & kMessageAppendSystemText) && lastError != 0 &&
                        LoadSystemErrorText(lastError, systemText);
  if (code & kMessageTextMask) {
    CSafeString format;
    LoadModuleString(code & kMessageTextMask, format);  // a missing string formats as empty
    // Formatting uses up a va_list, so it works on a copy and the caller's list stays unread.
    va_list copy;
    va_copy(copy, args);
    int formatted = text.FormatV(format, copy);
    va_end(copy);
    if (!formatted) return FALSE;
    if (haveSystemText && (!text.Append("\n") || !text.Append(systemText))) return FALSE;
  } else if (haveSystemText) {
    text = systemText;
  }
  return TRUE;
}

int ShowMessageText(DWORD code, const char* text) {
  if (code & kMessageSilent) return 1;
  // The application of this module answers (a library's own in a host).
  CDarvoApp* darvo = CDarvoApp::Current();
  CWinApp* app = darvo ? darvo : AfxGetApp();
  if (!app) return -1;
  UINT type = BoxTypeOf(code);
  // A null or empty text is replaced by kOutOfMemoryText on either kind of thread.
  bool hasText = text && *text;
  DWORD mainThread = darvo ? darvo->GetMainThreadId() : yrel::platform::MainThreadId();
  if (GetCurrentThreadId() == mainThread) {
    if (hasText) {
      // Zero is no button, so it counts as a box that did not appear and leads to the plain system
      // box below.
      int answer = app->DoMessageBox(text, type, 0);
      if (answer) return answer;
    }
    MessageBoxA(nullptr, kOutOfMemoryText, kLastResortCaption, MB_OK);
    return 1;
  }
  if (type != MB_OK || (darvo && darvo->WorkersWaitForEveryBox())) {
    // A question needs its real answer: the main thread shows it and the
    // worker waits for the button.
    int answer = app->DoMessageBox(hasText ? text : kOutOfMemoryText, type, 0);
    return answer ? answer : 1;
  }
  PostMessageText(hasText ? text : kOutOfMemoryText);
  return 1;
}

// The text is copied because it is shown after the caller has gone on. With an application the
// copy is handed over and not freed here; without one it goes to stderr and is freed at once.
void PostMessageText(const char* text) {
  size_t length = text ? std::strlen(text) : 0;
  char* copy = new char[length + 1];
  std::memcpy(copy, text ? text : "", length + 1);
  if (CDarvoApp* app = CDarvoApp::Current()) {
    app->PostTextToMainFrame(copy);
    return;
  }
  std::fprintf(stderr, "message: %s\n", copy);
  delete[] copy;
}

int ReportMessageV(DWORD code, va_list args) {
  if (code & kMessageSilent) return 1;
  CSafeString text;
  if (FormatMessageText(text, code, args)) return ShowMessageText(code, text);
  // The code still sets the box kind, so a question whose text failed keeps its buttons. The
  // application may then have 0 returned in place of the button.
  const int shown = ShowMessageText(code, kOutOfMemoryText);
  CDarvoApp* darvo = CDarvoApp::Current();
  return darvo && darvo->UnbuiltTextAnswersZero() ? 0 : shown;
}

int ReportMessage(DWORD code, ...) {
  va_list args;
  va_start(args, code);
  int result = ReportMessageV(code, args);
  va_end(args);
  return result;
}

// A variadic function cannot pass its "..." on, so each generated function opens its own va_list
// and hands that down.
#define YREL_REPORT_WITH_CATEGORY(name, category) \
  int name(DWORD code, ...) {                     \
    va_list args;                                 \
    va_start(args, code);                         \
    ReportWithCategory(category, code, args);     \
    va_end(args);                                 \
    return 0;                                     \
  }

YREL_REPORT_WITH_CATEGORY(ReportInternalError, kCategoryInternal)
YREL_REPORT_WITH_CATEGORY(ReportSystemResourcesError, kCategorySystemResources)
YREL_REPORT_WITH_CATEGORY(ReportUserInputError, kCategoryUserInput)
YREL_REPORT_WITH_CATEGORY(ReportNotSupportedError, kCategoryNotSupported)

DWORD LowOnMemoryCode() {
  const CDarvoApp* app = CDarvoApp::Current();
  return app ? app->LowOnMemoryCode() : kMsgOutOfMemory;
}

int ReportOutOfMemory() {
  ReportMessage(LowOnMemoryCode());
  return 0;
}
