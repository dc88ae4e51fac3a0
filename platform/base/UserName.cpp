/*
 * Takes the effective user's account name, or a fallback, and hands it out under the Windows size
 * protocol, where *size is rewritten on success and on a short buffer alike.
 */
#include "platform/base/UserName.h"

#include <pwd.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/base/LastError.h"
#include "platform/base/WinError.h"

namespace {

std::string CurrentUser() {
  // The account first: the environment may name someone else.
  struct passwd entry {};
  struct passwd* found = nullptr;
  char scratch[1024];
  // A uid without an account entry still returns 0, with found left null, so both are tested.
  if (getpwuid_r(geteuid(), &entry, scratch, sizeof scratch, &found) == 0 && found && found->pw_name &&
      *found->pw_name)
    return found->pw_name;
  if (const char* user = getenv("USER"); user && *user) return user;
  return std::to_string(geteuid());
}

}  // namespace

BOOL GetUserNameA(LPSTR buffer, LPDWORD size) {
  if (!size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string name = CurrentUser();
  const DWORD needed = static_cast<DWORD>(name.size() + 1);
  // A null buffer serves as a size query: for "anna", *size becomes 5.
  if (!buffer || *size < needed) {
    *size = needed;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(buffer, name.c_str(), needed);
  *size = needed;
  return TRUE;
}
