/*
 * Builds an exception's message while its constructor runs, so the object carries only a code and
 * finished text to the catcher. The category classes share one constructor pattern that ends in
 * Build, and ShowMessage later hands the stored pair to the reporter.
 */
#include "dataserver/foundation/DarvoException.h"

#include "dataserver/foundation/MessageReporter.h"

CDarvoException::CDarvoException() : m_code(kMsgSilentAbort) {}

CDarvoException::CDarvoException(DWORD code, ...) : m_code(code) {
  va_list args;
  va_start(args, code);
  FormatMessageText(m_text, code, args);  // a text that fails stays as far as it got
  va_end(args);
}

CDarvoException::~CDarvoException() = default;

void CDarvoException::Build(DWORD code, DWORD category, va_list args) {
  // The category bits go only into the stored code, which ShowMessage passes on.
  m_code = code | category;
  FormatMessageText(m_text, code, args);
}

int CDarvoException::ShowMessage() { return ShowMessageText(m_code, m_text); }

// The default base constructor runs first and Build then overwrites its silent code.
#define YREL_DARVO_ERROR_CONSTRUCTOR(name, base, category) \
  name::name(DWORD code, ...) : base() {                   \
    va_list args;                                          \
    va_start(args, code);                                  \
    Build(code, category, args);                           \
    va_end(args);                                          \
  }

YREL_DARVO_ERROR_CONSTRUCTOR(CInternalError, CDarvoException, kCategoryInternal)
YREL_DARVO_ERROR_CONSTRUCTOR(CSystemResourcesError, CDarvoException, kCategorySystemResources)
YREL_DARVO_ERROR_CONSTRUCTOR(CUserInputError, CDarvoException, kCategoryUserInput)
YREL_DARVO_ERROR_CONSTRUCTOR(CNotSupportedError, CDarvoException, kCategoryNotSupported)

CLowOnMemoryError::CLowOnMemoryError() : CSystemResourcesError(LowOnMemoryCode() & kMessageTextMask) {}
