#pragma once
// Resources of a module: the string table, the version block and binary
// resources (bitmaps, icons, packed files, dialog scripts) that the build
// compiles into each program and server from its resource script
// (yrel_resources in cmake/Yrel.cmake). Each module registers its table when
// it is loaded and withdraws it when unloaded; lookups take the module's
// HMODULE (null: the executable).
//
// Strings are kept as UTF-8. BITMAP resources hold the bitmap file without
// its 14-byte file header, as the Windows resource does; ICON and CURSOR
// resources hold the whole icon file; DIALOG, DIALOGEX, MENU and
// ACCELERATORS hold their script text; MESSAGETABLE the message-table
// layout FormatMessage reads (FORMAT_MESSAGE_FROM_HMODULE); TOOLBAR resources the framework's
// layout (16-bit version 1, button width, height, count, then the ids, 0 for
// a separator).
#include <string>

#include "platform/base/WinTypes.h"

#ifndef MAKEINTRESOURCEA
#define MAKEINTRESOURCEA(i) (reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#define MAKEINTRESOURCE MAKEINTRESOURCEA
#endif
#ifndef IS_INTRESOURCE
#define IS_INTRESOURCE(p) ((reinterpret_cast<ULONG_PTR>(p) >> 16) == 0)
#endif

#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_ACCELERATOR MAKEINTRESOURCE(9)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_MESSAGETABLE MAKEINTRESOURCE(11)
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)
#define RT_VERSION MAKEINTRESOURCE(16)
#define RT_TOOLBAR MAKEINTRESOURCE(241)

// Copies string resource id (its low 16 bits) into buffer (at most bufferMax - 1 bytes, cut
// there when longer) and returns the count copied; 0 when the module has no
// such string (ERROR_RESOURCE_NAME_NOT_FOUND) or bufferMax is 0.
// Strings added at run time (AddStringResource) answer when the module's
// compiled table has none.
int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int bufferMax);
#define LoadString LoadStringA

// name and type are texts (case-insensitive) or MAKEINTRESOURCE numbers;
// "#123" names the number 123. Null when the module has none
// (ERROR_RESOURCE_TYPE_NOT_FOUND or ERROR_RESOURCE_NAME_NOT_FOUND).
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
#define FindResource FindResourceA
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
// The resource's bytes: read-only, valid while the module stays loaded.
LPVOID LockResource(HGLOBAL resourceData);
DWORD SizeofResource(HMODULE module, HRSRC resource);
BOOL FreeResource(HGLOBAL resourceData);

// Calls proc with each name of the type's resources in the order the module
// lists them (texts as stored, numbers as MAKEINTRESOURCE) until it answers
// FALSE; FALSE when the module has no resource of the type
// (ERROR_RESOURCE_TYPE_NOT_FOUND).
typedef BOOL(CALLBACK* ENUMRESNAMEPROCA)(HMODULE module, LPCSTR type, LPSTR name, LONG_PTR param);
BOOL EnumResourceNamesA(HMODULE module, LPCSTR type, ENUMRESNAMEPROCA proc, LONG_PTR param);
#define EnumResourceNames EnumResourceNamesA

namespace yrel::platform {

// One resource as the resource compiler emits it: the type and the name are
// either a number (typeId/nameId, text null) or a text.
struct ResourceEntry {
  WORD typeId;
  const char* typeName;
  WORD nameId;
  const char* name;
  const unsigned char* data;
  DWORD size;  // bytes
};

// Registers a module's resource table for the life of the object; the
// compiler's generated source holds one, so the table comes and goes with
// the module.
class ResourceRegistration {
 public:
  ResourceRegistration(HMODULE module, const ResourceEntry* entries, size_t count);
  ~ResourceRegistration();
  ResourceRegistration(const ResourceRegistration&) = delete;
  ResourceRegistration& operator=(const ResourceRegistration&) = delete;

 private:
  HMODULE module_;
};

// Adds a string to a module at run time (tables parsed from scripts, tests);
// a null module stands for every module. The compiled table comes first.
void AddStringResource(HMODULE module, UINT id, std::string text);

}  // namespace yrel::platform
