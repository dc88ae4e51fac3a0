#pragma once
// The type library a server library carries: the resource TYPELIB 1 of the
// module, or a file of its own (".tlb"). Members are described by the
// DISPID tables (TypeInfo.h), so what the library holds here is its
// identity, in the words of its IDL library statement, one to a line:
//
//   library PLOTWERKLib
//   uuid {0D4197A7-B0DD-4AC8-90D8-1959372984F5}
//   version 3.2
//   lcid 0x409
//
// "lcid" may be left out (a neutral library). Registration loads the
// library from the module's file and, failing that, from the file named
// like it with the extension ".tlb", as a server whose library is not
// linked in keeps it. Any thread.
#include <string>

#include "platform/com/ServerRegistry.h"

namespace yrel::com {

struct LoadedTypeLibrary {
  TypeLibraryId id{};
  std::string name;  // id.name points here
  std::string path;  // the file it was loaded from
};

// The library statement's text; false for a text that lacks a name, a
// uuid or a version, or holds a line of another kind.
bool ParseTypeLibraryText(const std::string& text, LoadedTypeLibrary* out);
// From a loaded module of that file name (its TYPELIB 1), else from the
// file's text. TYPE_E_CANTLOADLIBRARY when neither holds a library.
HRESULT LoadTypeLibraryFile(const char* path, LoadedTypeLibrary* out);
// The module's library, or the one in the ".tlb" beside it (the extension
// from the name's last "." replaced, or appended when it has none).
HRESULT LoadModuleTypeLibrary(const char* modulePath, LoadedTypeLibrary* out);
// Registers the library found for the module under the file it came from,
// with that file's folder (up to and including its last "\", "/" or ":") as
// help directory; the load's failure otherwise.
HRESULT RegisterModuleTypeLibrary(const char* modulePath);
// Removes the registration of the library found for the module; a module
// without one removes nothing. S_OK either way.
HRESULT UnregisterModuleTypeLibrary(const char* modulePath);

}  // namespace yrel::com
