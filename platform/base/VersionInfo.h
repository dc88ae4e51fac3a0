#pragma once
// Version blocks of modules (the VERSIONINFO of their resource script). A
// block read with GetFileVersionInfo is one self-contained buffer; every
// pointer VerQueryValue hands out points into it.
//   "\"                                   the VS_FIXEDFILEINFO;
//   "\VarFileInfo\Translation"            the language and code-page pairs
//                                         (one DWORD each: language in the low word);
//   "\StringFileInfo\<lang+cp>\<name>"    a text value (UTF-8, with its NUL;
//                                         the length counts it).
// Sub-block names compare without regard to case; either separator is fine.
#include "platform/base/WinTypes.h"

#define VS_FFI_SIGNATURE 0xFEEF04BDu
#define VS_FFI_STRUCVERSION 0x00010000u
#define VOS_NT_WINDOWS32 0x00040004u
#define VFT_APP 0x00000001u
#define VFT_DLL 0x00000002u

typedef struct tagVS_FIXEDFILEINFO {
  DWORD dwSignature;
  DWORD dwStrucVersion;
  DWORD dwFileVersionMS;
  DWORD dwFileVersionLS;
  DWORD dwProductVersionMS;
  DWORD dwProductVersionLS;
  DWORD dwFileFlagsMask;
  DWORD dwFileFlags;
  DWORD dwFileOS;
  DWORD dwFileType;
  DWORD dwFileSubtype;
  DWORD dwFileDateMS;
  DWORD dwFileDateLS;
} VS_FIXEDFILEINFO;

// The size of the version block of the module file (a loaded module, or a
// shared library loaded for the look and let go again); 0 when it has none
// (ERROR_RESOURCE_TYPE_NOT_FOUND) or cannot be found (ERROR_FILE_NOT_FOUND).
// handle is set to 0.
DWORD GetFileVersionInfoSizeA(LPCSTR fileName, LPDWORD handle);
#define GetFileVersionInfoSize GetFileVersionInfoSizeA
BOOL GetFileVersionInfoA(LPCSTR fileName, DWORD handle, DWORD length, LPVOID data);
#define GetFileVersionInfo GetFileVersionInfoA
// FALSE when the block lacks the value.
BOOL VerQueryValueA(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, PUINT length);
#define VerQueryValue VerQueryValueA
