#pragma once
// The registry: keys and typed values under the predefined root keys, shared
// by every process of the same user. Each root is a hive of its own, kept in
// one database file under $YREL_HOME/registry (read at first use), so values
// survive a restart and several processes may read and write at once.
//
// Key and value names are compared without regard to case and keep the case
// they were created with. Text is UTF-8 (the ANSI functions); sizes of names
// count bytes. Functions return a Win32 error code (ERROR_SUCCESS ...) and do
// not set the last error, as on Windows.
//
// Key handles are entries of the kernel handle table: RegCloseKey (or
// CloseHandle) ends them; a handle to a key that was deleted answers
// ERROR_KEY_DELETED. Predefined keys need no closing.
//
// Outside text in key names: a backslash separates keys, so a key name built
// from text that comes from a file, a database, a user or an automation client
// must pass through RegistryKeyComponent first (see below).
#include <string>
#include <string_view>

#include "platform/base/WinError.h"
#include "platform/base/WinTypes.h"

typedef DWORD REGSAM;
typedef LONG LSTATUS;

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(0x80000000))))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(0x80000001))))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(0x80000002))))
#define HKEY_USERS (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(0x80000003))))
#define HKEY_CURRENT_CONFIG (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(0x80000005))))

// Value types.
#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_DWORD_LITTLE_ENDIAN 4
#define REG_DWORD_BIG_ENDIAN 5
#define REG_LINK 6
#define REG_MULTI_SZ 7
#define REG_QWORD 11
#define REG_QWORD_LITTLE_ENDIAN 11

// Access rights of a key handle.
#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_NOTIFY 0x0010
#define KEY_CREATE_LINK 0x0020
#define KEY_WOW64_64KEY 0x0100
#define KEY_WOW64_32KEY 0x0200
#define KEY_READ 0x20019
#define KEY_EXECUTE 0x20019
#define KEY_WRITE 0x20006
#define KEY_ALL_ACCESS 0xF003F

// Options and dispositions of RegCreateKeyEx. Volatile keys are not kept.
#define REG_OPTION_RESERVED 0x00000000
#define REG_OPTION_NON_VOLATILE 0x00000000
#define REG_OPTION_VOLATILE 0x00000001
#define REG_CREATED_NEW_KEY 0x00000001
#define REG_OPENED_EXISTING_KEY 0x00000002

LSTATUS RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options,
                        REGSAM desired, const SECURITY_ATTRIBUTES* security, PHKEY result,
                        LPDWORD disposition);
#define RegCreateKeyEx RegCreateKeyExA
LSTATUS RegCreateKeyA(HKEY key, LPCSTR subKey, PHKEY result);
#define RegCreateKey RegCreateKeyA
LSTATUS RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM desired, PHKEY result);
#define RegOpenKeyEx RegOpenKeyExA
LSTATUS RegOpenKeyA(HKEY key, LPCSTR subKey, PHKEY result);
#define RegOpenKey RegOpenKeyA
LSTATUS RegCloseKey(HKEY key);

// A null data pointer with a size asks for the size; a buffer that is too
// small gives ERROR_MORE_DATA with the size needed.
LSTATUS RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                         LPDWORD dataSize);
#define RegQueryValueEx RegQueryValueExA
LSTATUS RegSetValueExA(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type, const BYTE* data,
                       DWORD dataSize);
#define RegSetValueEx RegSetValueExA
// The default value (REG_SZ) of a subkey; RegSetValue creates the subkey.
LSTATUS RegQueryValueA(HKEY key, LPCSTR subKey, LPSTR data, PLONG dataSize);
#define RegQueryValue RegQueryValueA
LSTATUS RegSetValueA(HKEY key, LPCSTR subKey, DWORD type, LPCSTR data, DWORD dataSize);
#define RegSetValue RegSetValueA

// Subkeys enumerate in order of their names without regard to case, values
// in the order they were first set.
LSTATUS RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameLength, LPDWORD reserved,
                      LPSTR keyClass, LPDWORD classLength, PFILETIME lastWriteTime);
#define RegEnumKeyEx RegEnumKeyExA
LSTATUS RegEnumKeyA(HKEY key, DWORD index, LPSTR name, DWORD nameLength);
#define RegEnumKey RegEnumKeyA
LSTATUS RegEnumValueA(HKEY key, DWORD index, LPSTR name, LPDWORD nameLength, LPDWORD reserved,
                      LPDWORD type, LPBYTE data, LPDWORD dataSize);
#define RegEnumValue RegEnumValueA

// Refuses a key that has subkeys (ERROR_ACCESS_DENIED), as NT does.
LSTATUS RegDeleteKeyA(HKEY key, LPCSTR subKey);
#define RegDeleteKey RegDeleteKeyA
// Deletes the subkey with everything below it; with a null subKey, deletes
// the key's own values and subkeys and keeps the key.
LSTATUS RegDeleteTreeA(HKEY key, LPCSTR subKey);
#define RegDeleteTree RegDeleteTreeA
// Deletes the subkey with everything below it.
LSTATUS SHDeleteKeyA(HKEY key, LPCSTR subKey);
#define SHDeleteKey SHDeleteKeyA
LSTATUS RegDeleteValueA(HKEY key, LPCSTR valueName);
#define RegDeleteValue RegDeleteValueA
// Gives the subkey (null or empty: the key itself) a new leaf name among its
// siblings; ERROR_ALREADY_EXISTS when a sibling has that name.
LSTATUS RegRenameKeyA(HKEY key, LPCSTR subKey, LPCSTR newName);
#define RegRenameKey RegRenameKeyA

// Lengths of names and classes count characters without the terminator;
// the security descriptor size is always 0.
LSTATUS RegQueryInfoKeyA(HKEY key, LPSTR keyClass, LPDWORD classLength, LPDWORD reserved,
                         LPDWORD subKeys, LPDWORD maxSubKeyLength, LPDWORD maxClassLength,
                         LPDWORD values, LPDWORD maxValueNameLength, LPDWORD maxValueLength,
                         LPDWORD securityDescriptorSize, PFILETIME lastWriteTime);
#define RegQueryInfoKey RegQueryInfoKeyA
// Writes the hive through to its file.
LSTATUS RegFlushKey(HKEY key);

namespace yrel::platform {

// Turns outside text into one key name that addresses a subkey of the key it
// is joined to and no other: '\' becomes "%5C" and '%' becomes "%25" (so
// distinct texts give distinct names), a NUL becomes "%00", and an empty text
// becomes "%" (an empty name would address the parent itself). Callers must
// use it wherever a key name is built from a file name, a database field, a
// user's entry or an automation argument.
std::string RegistryKeyComponent(std::string_view text);

// RegRenameKey that first deletes a sibling of the new name with everything
// below it, in the same transaction: the sibling is replaced whole or not at all.
LSTATUS RegReplaceKey(HKEY key, LPCSTR subKey, LPCSTR newName);

// Closes every hive file of this process; the next call opens them again.
// Open key handles stay valid. Used by tests to see what a restart sees.
void CloseRegistryHives();

}  // namespace yrel::platform
