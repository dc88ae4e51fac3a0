/*
 * Builds the SID of the Administrators group and looks for it among the groups of the caller's
 * token. Every return after the token is opened closes it first.
 */
#include "configtool/tools/IsAdmin.h"

#include <vector>

#include "platform/base/AccessToken.h"
#include "platform/base/KernelObject.h"
#include "platform/base/ThreadObject.h"

namespace yrel::setarn::mIsAdmin {

bool IsAdministrator() {
  HANDLE token = nullptr;
  // A thread that impersonates nobody has no token of its own, so the first call fails and the
  // process's token is taken.
  if (!OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, &token) &&
      !OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
    return false;
  DWORD size = 0;
  // Called without a buffer only to learn the size the group list needs.
  GetTokenInformation(token, TokenGroups, nullptr, 0, &size);
  std::vector<BYTE> block(size);
  if (size == 0 || !GetTokenInformation(token, TokenGroups, block.data(), size, &size)) {
    CloseHandle(token);
    return false;
  }
  SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
  PSID administrators = nullptr;
  if (!AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0,
                                &administrators)) {
    CloseHandle(token);
    return false;
  }
  const auto* groups = reinterpret_cast<const TOKEN_GROUPS*>(block.data());
  bool found = false;
  for (DWORD i = 0; i < groups->GroupCount && !found; ++i) {
    const SID_AND_ATTRIBUTES& group = groups->Groups[i];
    // A group that is listed but not enabled does not count, as with Administrators in the
    // filtered token of a user who is not elevated.
    found = (group.Attributes & SE_GROUP_ENABLED) && IsValidSid(group.Sid) && EqualSid(group.Sid, administrators);
  }
  FreeSid(administrators);
  CloseHandle(token);
  return found;
}

}  // namespace yrel::setarn::mIsAdmin
