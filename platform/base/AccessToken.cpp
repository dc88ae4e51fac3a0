/*
 * Opens process tokens as snapshots of a group list and packs that list, on request, into one flat
 * buffer supplied by the caller. The snapshot comes from the test list when one is set, otherwise
 * from the process's Unix groups, and lives in an object behind the handle. GetTokenInformation
 * finds that object again and writes a table of entries followed by the SIDs they point to. The
 * SID functions use the same memory layout, so a SID taken from a token can be compared with one
 * built by AllocateAndInitializeSid.
 */
#include "platform/base/AccessToken.h"

#include <grp.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/base/KernelObject.h"
#include "platform/base/LastError.h"
#include "platform/base/WinError.h"

namespace yrel::platform {
namespace {

// The layout of a SID in memory: revision, count, authority, sub-authorities.
struct SidRecord {
  BYTE revision;
  BYTE subAuthorityCount;
  SID_IDENTIFIER_AUTHORITY authority;
  // First element of a run whose real length is subAuthorityCount, so storage is sized with
  // SidLength and not with sizeof.
  DWORD subAuthority[1];
};

constexpr BYTE kMaxSubAuthorities = 15;

// The fixed part takes 8 bytes, so two sub-authorities give 8 + 4 * 2 = 16.
size_t SidLength(BYTE count) { return offsetof(SidRecord, subAuthority) + sizeof(DWORD) * count; }

std::mutex g_testLock;
std::optional<std::vector<TokenGroup>> g_testGroups;

std::vector<TokenGroup> ProcessGroups() {
  std::vector<TokenGroup> groups;
  // The first call only asks for the number of groups; a result of -1 is raised to 0 and gives an
  // empty list.
  std::vector<gid_t> ids(static_cast<size_t>(std::max(0, getgroups(0, nullptr))));
  const int count = getgroups(static_cast<int>(ids.size()), ids.data());
  ids.resize(count > 0 ? static_cast<size_t>(count) : 0);
  // getgroups need not include the effective group, so it is added here and may appear twice.
  ids.push_back(getegid());
  bool admin = geteuid() == 0;
  const group* sudo = getgrnam("sudo");
  for (gid_t id : ids) {
    groups.push_back({5, {21, static_cast<DWORD>(id)}});
    if (sudo && id == sudo->gr_gid) admin = true;
  }
  if (admin) groups.push_back({5, {SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS}});
  return groups;
}

class TokenObject final : public KernelObject {
 public:
  explicit TokenObject(std::vector<TokenGroup> groups) : groups(std::move(groups)) {}
  // Const, so a token goes on reporting the groups it was opened with after the test list changes.
  const std::vector<TokenGroup> groups;
};

}  // namespace

void SetTokenGroupsForTesting(std::optional<std::vector<TokenGroup>> groups) {
  std::lock_guard lock(g_testLock);
  g_testGroups = std::move(groups);
}

}  // namespace yrel::platform

using namespace yrel::platform;

BOOL OpenProcessToken(HANDLE, DWORD, PHANDLE token) {
  if (!token) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::vector<TokenGroup> groups;
  {
    std::lock_guard lock(g_testLock);
    groups = g_testGroups ? *g_testGroups : ProcessGroups();
  }
  *token = InsertHandle(std::make_shared<TokenObject>(std::move(groups)));
  return TRUE;
}

BOOL OpenThreadToken(HANDLE, DWORD, BOOL, PHANDLE token) {
  if (token) *token = nullptr;
  SetLastError(ERROR_NO_TOKEN);
  return FALSE;
}

BOOL GetTokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS informationClass, LPVOID information, DWORD length,
                         PDWORD returnLength) {
  auto object = LookupHandleAs<TokenObject>(token);
  if (!object) return FALSE;
  if (informationClass != TokenGroups || !returnLength) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const size_t count = object->groups.size();
  // Room for at least one entry is kept even for an empty list. The table and each SID are rounded
  // up to 8 bytes to keep what follows aligned: with 8-byte pointers, two groups of two
  // sub-authorities take 8 + 16 * 2 = 40 for the table and 16 for each SID, 72 in all.
  size_t header = offsetof(TOKEN_GROUPS, Groups) + sizeof(SID_AND_ATTRIBUTES) * std::max<size_t>(count, 1);
  header = (header + 7) & ~size_t(7);
  size_t total = header;
  for (const TokenGroup& group : object->groups)
    total += (SidLength(static_cast<BYTE>(group.subAuthorities.size())) + 7) & ~size_t(7);
  *returnLength = static_cast<DWORD>(total);
  // The size is already stored, so a caller can pass a null buffer first, allocate, and call
  // again.
  if (!information || length < total) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  auto* list = static_cast<TOKEN_GROUPS*>(information);
  auto* bytes = static_cast<BYTE*>(information);
  list->GroupCount = static_cast<DWORD>(count);
  size_t offset = header;
  for (size_t i = 0; i < count; ++i) {
    const TokenGroup& group = object->groups[i];
    auto* sid = reinterpret_cast<SidRecord*>(bytes + offset);
    sid->revision = 1;
    sid->subAuthorityCount = static_cast<BYTE>(group.subAuthorities.size());
    std::memset(&sid->authority, 0, sizeof(sid->authority));
    sid->authority.Value[5] = group.authority;
    for (size_t k = 0; k < group.subAuthorities.size(); ++k) sid->subAuthority[k] = group.subAuthorities[k];
    // Points into the caller's own block, so the SID lasts as long as that buffer and must not go
    // to FreeSid.
    list->Groups[i].Sid = sid;
    list->Groups[i].Attributes = group.attributes;
    // Must round as the sizing loop above does, or the SIDs would outgrow the size reported.
    offset += (SidLength(sid->subAuthorityCount) + 7) & ~size_t(7);
  }
  return TRUE;
}

BOOL AllocateAndInitializeSid(PSID_IDENTIFIER_AUTHORITY authority, BYTE count, DWORD sub0, DWORD sub1, DWORD sub2,
                              DWORD sub3, DWORD sub4, DWORD sub5, DWORD sub6, DWORD sub7, PSID* sid) {
  if (!authority || !sid || count == 0 || count > 8) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto* record = static_cast<SidRecord*>(::operator new(SidLength(count)));
  record->revision = 1;
  record->subAuthorityCount = count;
  record->authority = *authority;
  const DWORD subs[8] = {sub0, sub1, sub2, sub3, sub4, sub5, sub6, sub7};
  for (BYTE k = 0; k < count; ++k) record->subAuthority[k] = subs[k];
  *sid = record;
  return TRUE;
}

// Matches the operator new in AllocateAndInitializeSid and accepts null; the null result lets a
// caller clear its pointer in the same statement.
PVOID FreeSid(PSID sid) {
  ::operator delete(sid);
  return nullptr;
}

BOOL IsValidSid(PSID sid) {
  const auto* record = static_cast<const SidRecord*>(sid);
  return record && record->revision == 1 && record->subAuthorityCount <= kMaxSubAuthorities;
}

BOOL EqualSid(PSID first, PSID second) {
  if (!IsValidSid(first) || !IsValidSid(second)) return FALSE;
  const auto* a = static_cast<const SidRecord*>(first);
  const auto* b = static_cast<const SidRecord*>(second);
  // The counts are compared first, so that the length taken from one SID holds for the other as
  // well.
  return a->subAuthorityCount == b->subAuthorityCount &&
         std::memcmp(a, b, SidLength(a->subAuthorityCount)) == 0;
}
