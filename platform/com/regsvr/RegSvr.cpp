// regsvr: registers (or with -u unregisters) server libraries by calling their
// DllRegisterServer (DllUnregisterServer) entry, into the registry of the
// program folder ($YREL_HOME). Exit status 0 when every library succeeded.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/base/Module.h"
#include "platform/com/HResult.h"

namespace {

// 2 marks a wrong command line, apart from the 1 that main returns when a library fails.
int Usage() {
  std::fprintf(stderr, "usage: regsvr [-u] [-s] library...\n");
  return 2;
}

bool Run(const char* path, bool unregister, bool quiet) {
  const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
  std::error_code error;
  // Made absolute so that a bare name means the file in the current directory, not one found by
  // the loader's search. If that fails, the path is used as given.
  std::string absolute = std::filesystem::absolute(path, error).string();
  HMODULE module = LoadLibraryA(error ? path : absolute.c_str());
  if (!module) {
    std::fprintf(stderr, "regsvr: %s: cannot be loaded\n", path);
    return false;
  }
  using Entry = HRESULT (*)();
  auto call = reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(module, entry)));
  // The entry runs before the library is unloaded, since its code may be gone afterwards; below,
  // call is only compared with null.
  HRESULT hr = call ? call() : CO_E_ERRORINDLL;
  FreeLibrary(module);
  if (!call) {
    std::fprintf(stderr, "regsvr: %s: no entry %s\n", path, entry);
    return false;
  }
  if (FAILED(hr)) {
    std::fprintf(stderr, "regsvr: %s: %s failed with 0x%08X\n", path, entry, static_cast<unsigned>(hr));
    return false;
  }
  if (!quiet) std::printf("regsvr: %s: %s succeeded\n", path, entry);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  bool unregister = false, quiet = false;
  int first = 1;
  for (; first < argc && argv[first][0] == '-'; ++first) {
    if (std::strcmp(argv[first], "-u") == 0) unregister = true;
    else if (std::strcmp(argv[first], "-s") == 0) quiet = true;
    else return Usage();
  }
  if (first == argc) return Usage();
  bool ok = true;
  // Run stands to the left of && so that a failed library does not keep the later ones from being
  // run.
  for (int i = first; i < argc; ++i) ok = Run(argv[i], unregister, quiet) && ok;
  return ok ? 0 : 1;
}
