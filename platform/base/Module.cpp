/*
 * Maps Win32 module calls onto the dynamic loader, with a module's handle being its base address.
 * Loading translates the name through the aliases, opens the library, checks whether its start was
 * refused and then counts it; freeing counts down and closes the loader's handle at zero. Symbol,
 * name and path lookups also reach modules that were linked in and so have no table entry. The
 * tables share one mutex, which is released before library code can run, because that code may
 * call back in here.
 */
#include "platform/base/Module.h"

#include <dlfcn.h>
#include <link.h>
#include <strings.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <vector>
#include <string>

#include "platform/base/KeptLibraries.h"
#include "platform/base/LastError.h"

namespace yrel::platform {
namespace {

// Makes alias names match regardless of case, as Windows file names do: Foo.dll and FOO.DLL are
// one key.
struct CaseLess {
  bool operator()(const std::string& a, const std::string& b) const {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
  }
};

struct LoadedLibrary {
  void* dlHandle;
  int count;
};

struct ModuleTables {
  std::mutex lock;
  std::map<std::string, std::string, CaseLess> aliases;
  std::map<HMODULE, LoadedLibrary> loaded;  // by base address
  std::multimap<HMODULE, void (*)()> ends;   // of libraries that stay mapped
  std::set<HMODULE> refused;                 // starts that failed during their load
};

// Allocated and not freed, so libraries ending at exit can still use the tables.
ModuleTables& Tables() {
  static ModuleTables* tables = new ModuleTables;
  return *tables;
}

// The link map's l_ld points at the dynamic section, which lies inside the library, so dladdr on
// it yields the base address that the tables use as key.
HMODULE BaseOfHandle(void* dlHandle) {
  struct link_map* map = nullptr;
  if (dlinfo(dlHandle, RTLD_DI_LINKMAP, &map) != 0 || !map) return nullptr;
  Dl_info info{};
  if (dladdr(map->l_ld, &info) == 0) return nullptr;
  return static_cast<HMODULE>(info.dli_fbase);
}

// Set by an exit handler registered after each new library's own ones, so it
// runs before any of them: from then on the loader ends the libraries, and a
// FreeLibrary called from one library's end (its own, or another's) must not
// unmap code that is still running.
std::atomic<bool> g_processEnding{false};
void MarkProcessEnding() { g_processEnding = true; }

std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

HMODULE ModuleOfAddress(const void* address) {
  Dl_info info{};
  if (!address || dladdr(address, &info) == 0) return nullptr;
  return static_cast<HMODULE>(info.dli_fbase);
}

void RegisterLibraryAlias(const char* windowsName, const char* linuxName) {
  ModuleTables& tables = Tables();
  std::lock_guard<std::mutex> guard(tables.lock);
  tables.aliases[windowsName] = linuxName;
}

}  // namespace yrel::platform

using namespace yrel::platform;

// With RTLD_NODELETE, dlclose leaves the library mapped and does not run its static destructors;
// FreeLibrary then runs the registered ends in their place.
constexpr int kKeepLoaded = kLibrariesStayMapped ? RTLD_NODELETE : 0;

HMODULE LoadLibraryExA(LPCSTR fileName, HANDLE, DWORD) {
  if (!fileName || !*fileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  ModuleTables& tables = Tables();
  std::string name = fileName;
  {
    std::lock_guard<std::mutex> guard(tables.lock);
    auto alias = tables.aliases.find(BaseName(name));
    if (alias != tables.aliases.end()) name = alias->second;
  }
  // The mutex is free here because dlopen runs the library's static constructors, which may call
  // RefuseLibraryStart or AtLibraryEnd and take it themselves.
  void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL | kKeepLoaded);
  if (!handle) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  HMODULE module = BaseOfHandle(handle);
  bool refused = !module;
  if (module) {
    std::lock_guard<std::mutex> guard(tables.lock);
    // Erasing uses the refusal up, so a later load of a library at the same address is judged
    // afresh.
    refused = tables.refused.erase(module) != 0;
  }
  if (refused) {
    dlclose(handle);
    SetLastError(ERROR_DLL_INIT_FAILED);
    return nullptr;
  }
  std::lock_guard<std::mutex> guard(tables.lock);
  auto [it, inserted] = tables.loaded.try_emplace(module, LoadedLibrary{handle, 0});
  if (!inserted) dlclose(handle);  // dlopen counted it twice; keep one count of our own
  if (inserted) std::atexit(MarkProcessEnding);
  // Two loads followed by two frees take the count through 1, 2, 1, 0, and the single kept
  // reference is closed at 0.
  ++it->second.count;
  return module;
}

namespace yrel::platform {
bool IsProcessEnding() { return g_processEnding; }

// Takes effect when LoadLibraryExA looks after dlopen returns: it closes the library and fails
// with ERROR_DLL_INIT_FAILED.
void RefuseLibraryStart(HMODULE library) {
  if (!library) return;
  ModuleTables& tables = Tables();
  std::lock_guard<std::mutex> guard(tables.lock);
  tables.refused.insert(library);
}

void AtLibraryEnd(HMODULE library, void (*end)()) {
  if (!kLibrariesStayMapped || !library || !end) return;
  ModuleTables& tables = Tables();
  std::lock_guard<std::mutex> guard(tables.lock);
  tables.ends.emplace(library, end);
}
}  // namespace yrel::platform

namespace {
// Copies the ends out first and calls them in the order they were registered, without the mutex.
// The entries stay, so a library loaded and freed again has them run again.
void RunLibraryEnds(HMODULE library) {
  std::vector<void (*)()> ends;
  {
    ModuleTables& tables = Tables();
    std::lock_guard<std::mutex> guard(tables.lock);
    auto [first, last] = tables.ends.equal_range(library);
    for (auto it = first; it != last; ++it) ends.push_back(it->second);
  }
  for (auto end : ends) end();
}
}  // namespace

namespace yrel::platform {

HMODULE LoadRegisteredLibrary(const char* windowsName) {
  if (!windowsName || !*windowsName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::string target;
  {
    ModuleTables& tables = Tables();
    std::lock_guard<std::mutex> guard(tables.lock);
    auto alias = tables.aliases.find(windowsName);
    if (alias == tables.aliases.end()) {
      SetLastError(ERROR_MOD_NOT_FOUND);
      return nullptr;
    }
    target = alias->second;
  }
  return LoadLibraryExA(target.c_str(), nullptr, 0);
}
}  // namespace yrel::platform

HMODULE LoadLibraryA(LPCSTR fileName) { return LoadLibraryExA(fileName, nullptr, 0); }

BOOL FreeLibrary(HMODULE module) {
  ModuleTables& tables = Tables();
  void* toClose = nullptr;
  {
    std::lock_guard<std::mutex> guard(tables.lock);
    auto it = tables.loaded.find(module);
    if (it == tables.loaded.end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    if (--it->second.count == 0) {
      // The entry goes while locked, but closing waits until the mutex is free, because the
      // library's destructors may call FreeLibrary for others.
      toClose = it->second.dlHandle;
      tables.loaded.erase(it);
    }
  }
  // While the process ends, the count still drops and the call succeeds, but nothing is unmapped.
  if (toClose && !g_processEnding) {
    if (kLibrariesStayMapped) RunLibraryEnds(module);
    dlclose(toClose);
  }
  return TRUE;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
  void* dlHandle = nullptr;
  if (!module) {
    dlHandle = dlopen(nullptr, RTLD_NOW);
  } else {
    ModuleTables& tables = Tables();
    std::lock_guard<std::mutex> guard(tables.lock);
    auto it = tables.loaded.find(module);
    if (it != tables.loaded.end()) dlHandle = it->second.dlHandle;
  }
  if (!dlHandle) {
    // A module we did not load ourselves (linked in): find it by its file name.
    char path[4096];
    if (GetModuleFileNameA(module, path, sizeof path) == 0) {
      SetLastError(ERROR_INVALID_HANDLE);
      return nullptr;
    }
    dlHandle = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
    if (dlHandle) dlclose(dlHandle);  // still loaded: the reference we dropped was ours
  }
  // An ordinal (a number below 0x10000 in place of the name) is the export
  // named "Ordinal" and the number.
  std::string ordinal;
  // The value 7 is looked up as Ordinal7; the string must outlive the dlsym call, hence its wider
  // scope.
  if (procName && reinterpret_cast<uintptr_t>(procName) <= 0xFFFF) {
    ordinal = "Ordinal" + std::to_string(reinterpret_cast<uintptr_t>(procName));
    procName = ordinal.c_str();
  }
  void* symbol = dlHandle && procName ? dlsym(dlHandle, procName) : nullptr;
  if (!symbol) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(symbol);
}

namespace {
struct FindByName {
  const char* wanted;
  HMODULE found = nullptr;
};

// Called by dl_iterate_phdr for one loaded object at a time; a non-zero return ends the walk.
// Objects without a name, such as the main program, are passed over.
int MatchModule(struct dl_phdr_info* info, size_t, void* data) {
  auto* find = static_cast<FindByName*>(data);
  std::string path = info->dlpi_name ? info->dlpi_name : "";
  if (path.empty()) return 0;
  std::string base = BaseName(path);
  if (strcasecmp(base.c_str(), find->wanted) == 0 || strcasecmp(path.c_str(), find->wanted) == 0) {
    // dlpi_addr is the load bias; the base is where the first segment lies.
    for (int i = 0; i < info->dlpi_phnum; ++i) {
      if (info->dlpi_phdr[i].p_type == PT_LOAD) {
        find->found = ModuleOfAddress(reinterpret_cast<const void*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr));
        return 1;
      }
    }
  }
  return 0;
}
}  // namespace

// Finds a module without adding to its count, so the result is valid while something else keeps
// the library loaded.
HMODULE GetModuleHandleA(LPCSTR moduleName) {
  if (!moduleName) {
    static HMODULE executable = [] {
      void* self = dlopen(nullptr, RTLD_NOW);
      HMODULE base = BaseOfHandle(self);
      return base;
    }();
    return executable;
  }
  ModuleTables& tables = Tables();
  std::string name = moduleName;
  {
    std::lock_guard<std::mutex> guard(tables.lock);
    auto alias = tables.aliases.find(BaseName(name));
    if (alias != tables.aliases.end()) name = alias->second;
  }
  FindByName find{name.c_str()};
  dl_iterate_phdr(MatchModule, &find);
  if (!find.found) SetLastError(ERROR_MOD_NOT_FOUND);
  return find.found;
}

namespace yrel::platform {
std::string ModuleFilePath(HMODULE module) {
  if (!module || module == GetModuleHandleA(nullptr)) {
    char buffer[4096];
    // The link gives the executable's full path, where dladdr may report just the name it was
    // started with; readlink adds no NUL, so its count sets the length.
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) {
      SetLastError(ERROR_GEN_FAILURE);
      return {};
    }
    return std::string(buffer, static_cast<size_t>(n));
  }
  Dl_info info{};
  // dladdr accepts an address anywhere inside a library, so the base is compared to refuse one
  // that is not a handle.
  if (dladdr(module, &info) == 0 || !info.dli_fname || info.dli_fbase != module) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return {};
  }
  return info.dli_fname;
}
}  // namespace yrel::platform

DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size) {
  const std::string path = yrel::platform::ModuleFilePath(module);
  if (path.empty()) return 0;
  if (!fileName || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // A path of 10 characters needs size 11. With size 8 it is cut to 7 characters and a NUL, and
  // the return value is 8.
  if (path.size() + 1 > size) {
    memcpy(fileName, path.data(), size - 1);
    fileName[size - 1] = 0;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  memcpy(fileName, path.c_str(), path.size() + 1);
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(path.size());
}
