/*
 * Finds a library statement, parses it and registers or unregisters the library it identifies.
 * Loading tries a loaded module's resource first, then the text of the named file, and for a
 * module finally a ".tlb" beside it. Both sources feed the same parser, which fills the caller's
 * structure only once the whole text is accepted. Registration uses the path that really supplied
 * the text, which may be the ".tlb" and not the module.
 */
#include "platform/com/TypeLibraryFile.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/base/Module.h"
#include "platform/base/PathLayer.h"
#include "platform/base/Resources.h"

namespace yrel::com {
namespace {

constexpr size_t kMaxLibraryText = 64 * 1024;

// Takes exactly two decimal numbers of at most 65535 around a dot. For "3.2" the first conversion
// must stop at the dot and the second at the end of the text; "3.", ".2" and "3.2.1" are refused.
bool ParseVersion(const std::string& text, WORD* major, WORD* minor) {
  const size_t dot = text.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) return false;
  char* end = nullptr;
  const unsigned long high = std::strtoul(text.c_str(), &end, 10);
  if (end != text.c_str() + dot || high > 0xFFFF) return false;
  const unsigned long low = std::strtoul(text.c_str() + dot + 1, &end, 10);
  if (*end || low > 0xFFFF) return false;
  *major = static_cast<WORD>(high), *minor = static_cast<WORD>(low);
  return true;
}

bool ParseLocale(const std::string& text, DWORD* locale) {
  if (text.empty()) return false;
  char* end = nullptr;
  // Base 0 lets the prefix choose the notation: "0x409" and "1033" give the same locale, while a
  // leading 0 means octal.
  const unsigned long value = std::strtoul(text.c_str(), &end, 0);
  if (*end || value > 0xFFFFFFFFul) return false;
  *locale = static_cast<DWORD>(value);
  return true;
}

// The module's TYPELIB 1, when a module of that file name is loaded.
bool ModuleText(const char* path, std::string* text) {
  HMODULE module = GetModuleHandleA(path);
  if (!module) return false;
  HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(1), "TYPELIB");
  HGLOBAL data = resource ? LoadResource(module, resource) : nullptr;
  const void* bytes = data ? LockResource(data) : nullptr;
  if (!bytes) return false;
  // The length comes from the resource, as its bytes need not end in a null.
  text->assign(static_cast<const char*>(bytes), SizeofResource(module, resource));
  return true;
}

bool FileText(const char* path, std::string* text) {
  std::string posix;
  if (!yrel::platform::ToPosixPath(path, posix)) return false;
  std::ifstream file(posix, std::ios::binary);
  if (!file) return false;
  text->clear();
  char chunk[4096];
  // The last, shorter read reports failure yet still delivers bytes, so gcount keeps the loop
  // going for the file's tail.
  while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
    text->append(chunk, static_cast<size_t>(file.gcount()));
    // The path may name a module that is not loaded, whose binary would then be read as text; the
    // limit ends that early. Exactly 64 KiB still passes.
    if (text->size() > kMaxLibraryText) return false;
  }
  return true;
}

std::string HelpDirectory(const std::string& path) {
  const size_t last = path.find_last_of("\\/:");
  return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

}  // namespace

bool ParseTypeLibraryText(const std::string& text, LoadedTypeLibrary* out) {
  LoadedTypeLibrary library;
  bool named = false, identified = false, versioned = false;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string word, value, more;
    if (!(words >> word)) continue;  // a blank line
    // A line is one keyword and one value, so a name containing spaces is refused. A trailing
    // carriage return counts as white space and does no harm. When a keyword is repeated, the last
    // value stands.
    if (!(words >> value) || (words >> more)) return false;
    if (word == "library") {
      library.name = value;
      named = true;
    } else if (word == "uuid") {
      identified = GuidFromString(value.c_str(), &library.id.libid);
      if (!identified) return false;
    } else if (word == "version") {
      versioned = ParseVersion(value, &library.id.major, &library.id.minor);
      if (!versioned) return false;
    } else if (word == "lcid") {
      if (!ParseLocale(value, &library.id.locale)) return false;
    } else {
      return false;
    }
  }
  if (!named || !identified || !versioned) return false;
  *out = std::move(library);
  // Set after the move, because moving a short string can change where its characters live. A copy
  // of the structure needs the same step, or its id.name still points into the source.
  out->id.name = out->name.c_str();
  return true;
}

HRESULT LoadTypeLibraryFile(const char* path, LoadedTypeLibrary* out) {
  if (!path || !*path || !out) return E_INVALIDARG;
  std::string text;
  // A module that has the resource settles the matter: if that text does not parse, the file is
  // not tried.
  if (!ModuleText(path, &text) && !FileText(path, &text)) return TYPE_E_CANTLOADLIBRARY;
  if (!ParseTypeLibraryText(text, out)) return TYPE_E_CANTLOADLIBRARY;
  out->path = path;
  return S_OK;
}

HRESULT LoadModuleTypeLibrary(const char* modulePath, LoadedTypeLibrary* out) {
  if (!modulePath || !*modulePath || !out) return E_INVALIDARG;
  if (SUCCEEDED(LoadTypeLibraryFile(modulePath, out))) return S_OK;
  std::string beside = modulePath;
  const size_t dot = beside.find_last_of('.');
  const size_t folder = beside.find_last_of("\\/:");
  // A dot counts as the start of an extension only after the last separator: "C:\my.dir\server"
  // becomes "C:\my.dir\server.tlb", and "server.dll" becomes "server.tlb".
  if (dot != std::string::npos && (folder == std::string::npos || dot > folder)) beside.erase(dot);
  beside += ".tlb";
  return LoadTypeLibraryFile(beside.c_str(), out);
}

HRESULT RegisterModuleTypeLibrary(const char* modulePath) {
  LoadedTypeLibrary library;
  if (HRESULT hr = LoadModuleTypeLibrary(modulePath, &library); FAILED(hr)) return hr;
  return RegisterTypeLibrary(library.id, library.path.c_str(), HelpDirectory(library.path).c_str());
}

HRESULT UnregisterModuleTypeLibrary(const char* modulePath) {
  LoadedTypeLibrary library;
  if (SUCCEEDED(LoadModuleTypeLibrary(modulePath, &library))) UnregisterTypeLibrary(library.id);
  return S_OK;
}

}  // namespace yrel::com
