#pragma once
// Modules: the executable and the shared libraries of the process. An HMODULE
// (and HINSTANCE) is the load base address of the ELF object, as on Windows,
// so the same value comes from GetModuleHandle, LoadLibrary and
// ModuleOfAddress and can key per-module tables (resources, class objects).
#include <string>

#include "platform/base/WinTypes.h"

typedef LONG_PTR (*FARPROC)();

namespace yrel::platform {
// The module that contains an address (code or data), or null.
HMODULE ModuleOfAddress(const void* address);
// The POSIX path of a module (null: the executable), whole; empty when the
// module is unknown.
std::string ModuleFilePath(HMODULE module);
}  // namespace yrel::platform

// The module of the calling code: use in a library to find itself.
#define YREL_THIS_MODULE() (::yrel::platform::ModuleOfAddress(reinterpret_cast<const void*>(&::yrel_module_anchor_)))
extern "C" __attribute__((visibility("hidden"))) const char yrel_module_anchor_;

// Loads a shared library by path or name. A Windows-style name ("opengl32.dll")
// is looked up through the name table of RegisterLibraryAlias first.
HMODULE LoadLibraryA(LPCSTR fileName);
#define LoadLibrary LoadLibraryA
#define LOAD_WITH_ALTERED_SEARCH_PATH 0x00000008
HMODULE LoadLibraryExA(LPCSTR fileName, HANDLE reserved, DWORD flags);
#define LoadLibraryEx LoadLibraryExA
BOOL FreeLibrary(HMODULE module);
// procName may be an ordinal (MAKEINTRESOURCE(n)): the export "Ordinal<n>".
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
// NULL: the executable. A name: a module already loaded with that file name.
HMODULE GetModuleHandleA(LPCSTR moduleName);
#define GetModuleHandle GetModuleHandleA
// The POSIX path of a module (NULL: the executable); returns the length
// copied, or size with the text cut when the buffer is too small.
DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);
#define GetModuleFileName GetModuleFileNameA

namespace yrel::platform {
// Maps a Windows library name (case-insensitive, e.g. "opengl32.dll") to the
// Linux library that stands in for it ("libGL.so.1").
void RegisterLibraryAlias(const char* windowsName, const char* linuxName);
// Loads a library only through its registered alias: a name without one is
// refused (ERROR_MOD_NOT_FOUND), so no folder or search path is asked.
HMODULE LoadRegisteredLibrary(const char* windowsName);
// True once the process has begun to end (exit or a return from main): the
// loaded libraries' ends then run in the reverse order of their loads, so a
// library ending now may find the objects of libraries loaded after it gone.
bool IsProcessEnding();
// A library's end, run where its unloading would run its static objects'
// ends: builds that keep freed libraries mapped (the sanitized ones) run it at
// the library's last FreeLibrary, as an unload does; elsewhere nothing is
// registered and the library ends with its statics. The library stays
// loadable: an end leaves it able to start again at its next use.
void AtLibraryEnd(HMODULE library, void (*end)());
// Called from a library's start (its static objects' construction) when it
// cannot start: the LoadLibrary that is loading it unloads it again and
// answers null with ERROR_DLL_INIT_FAILED.
void RefuseLibraryStart(HMODULE library);
}  // namespace yrel::platform
