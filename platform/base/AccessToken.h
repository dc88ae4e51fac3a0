#pragma once
// Access tokens and security identifiers, as far as a rights test needs
// them: a process or thread token lists its groups, each a SID with
// attributes. On this platform the process token carries the caller's
// Unix groups as S-1-5-21-<gid> and, for the effective uid 0 or a member
// of the group "sudo", the built-in Administrators group S-1-5-32-544;
// every group is enabled. Threads have no tokens of their own. Tests
// replace the group list with SetTokenGroupsForTesting.
#include <optional>
#include <vector>

#include "platform/base/WinTypes.h"

typedef void* PSID;

struct SID_IDENTIFIER_AUTHORITY {
  BYTE Value[6];
};
typedef SID_IDENTIFIER_AUTHORITY* PSID_IDENTIFIER_AUTHORITY;

struct SID_AND_ATTRIBUTES {
  PSID Sid;
  DWORD Attributes;
};

struct TOKEN_GROUPS {
  DWORD GroupCount;
  SID_AND_ATTRIBUTES Groups[1];
};
typedef TOKEN_GROUPS* PTOKEN_GROUPS;

enum TOKEN_INFORMATION_CLASS { TokenUser = 1, TokenGroups = 2 };

#define TOKEN_QUERY 0x0008
#define SE_GROUP_MANDATORY 0x00000001
#define SE_GROUP_ENABLED_BY_DEFAULT 0x00000002
#define SE_GROUP_ENABLED 0x00000004
#define SECURITY_NT_AUTHORITY {{0, 0, 0, 0, 0, 5}}
#define SECURITY_BUILTIN_DOMAIN_RID 0x00000020
#define DOMAIN_ALIAS_RID_ADMINS 0x00000220

BOOL OpenProcessToken(HANDLE process, DWORD desiredAccess, PHANDLE token);
// FALSE with ERROR_NO_TOKEN: threads run on their process's token.
BOOL OpenThreadToken(HANDLE thread, DWORD desiredAccess, BOOL openAsSelf, PHANDLE token);
// TokenGroups only: the group list with its SIDs in one block of
// `length` bytes; a smaller block gives ERROR_INSUFFICIENT_BUFFER with
// the size needed in *returnLength.
BOOL GetTokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS informationClass, LPVOID information,
                         DWORD length, PDWORD returnLength);

BOOL AllocateAndInitializeSid(PSID_IDENTIFIER_AUTHORITY authority, BYTE subAuthorityCount, DWORD sub0,
                              DWORD sub1, DWORD sub2, DWORD sub3, DWORD sub4, DWORD sub5, DWORD sub6,
                              DWORD sub7, PSID* sid);
PVOID FreeSid(PSID sid);
BOOL IsValidSid(PSID sid);
BOOL EqualSid(PSID first, PSID second);

namespace yrel::platform {

// One group of a token: authority (the last byte of the six), sub-authorities, attributes.
struct TokenGroup {
  BYTE authority = 5;
  std::vector<DWORD> subAuthorities;
  DWORD attributes = SE_GROUP_ENABLED | SE_GROUP_ENABLED_BY_DEFAULT | SE_GROUP_MANDATORY;
};

// The groups every token opened from now on reports; nullopt returns to
// the process's real groups.
void SetTokenGroupsForTesting(std::optional<std::vector<TokenGroup>> groups);

}  // namespace yrel::platform
