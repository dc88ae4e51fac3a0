// Every server library loaded into one process at once: each exports its COM
// entry points and nothing more, so no server's internal function can bind to
// another's copy, and every class each one registers still hands out its
// class factory while all the others are loaded beside it.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/atl/AtlBase.h"
#include "platform/base/Module.h"
#include "platform/com/ClassObjects.h"
#include "platform/com/Guid.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/registry/Registry.h"

namespace {

std::vector<std::string> ServerFiles() {
  std::vector<std::string> files;
  std::ifstream list(YREL_SERVERS_LIST);
  for (std::string line; std::getline(list, line);)
    if (!line.empty()) files.push_back(line);
  return files;
}

std::string DefaultValue(HKEY parent, const std::string& key) {
  HKEY handle = nullptr;
  if (RegOpenKeyExA(parent, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return {};
  char text[4096] = {};
  DWORD size = sizeof(text) - 1, type = 0;
  const LSTATUS status = RegQueryValueExA(handle, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
  RegCloseKey(handle);
  return status == ERROR_SUCCESS ? std::string(text) : std::string();
}

// The registered classes by the server file they live in.
std::map<std::string, std::vector<std::string>> ClassesByServer() {
  std::map<std::string, std::vector<std::string>> classes;
  HKEY clsid = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, "CLSID", 0, KEY_READ, &clsid) != ERROR_SUCCESS) return classes;
  char name[256];
  for (DWORD i = 0;; ++i) {
    DWORD length = sizeof name;
    if (RegEnumKeyExA(clsid, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    const std::string file = DefaultValue(clsid, std::string(name) + "\\InprocServer32");
    if (!file.empty()) classes[file].push_back(name);
  }
  RegCloseKey(clsid);
  return classes;
}

const char* const kEntryPoints[] = {"DllGetClassObject", "DllCanUnloadNow"};
// Internal functions that more than one server once carried and exported.
const char* const kInternal[] = {"_Z16SolveTridiagonaliPPdS_i", "_ZN9CAngleFan8SetViewsEi"};

TEST(ServersTogether, EachServerExportsOnlyItsEntryPointsAndEveryClassAnswersBesideTheOthers) {
  ASSERT_EQ(CoInitialize(nullptr), S_OK);
  const std::vector<std::string> files = ServerFiles();
  ASSERT_GE(files.size(), 9u) << YREL_SERVERS_LIST;
  std::vector<HMODULE> loaded;
  for (const std::string& file : files) {
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(file.c_str()), S_OK) << file;
    HMODULE module = LoadLibraryA(file.c_str());
    ASSERT_TRUE(module) << file;
    loaded.push_back(module);
    for (const char* entry : kEntryPoints) EXPECT_TRUE(GetProcAddress(module, entry)) << file << " " << entry;
    for (const char* internal : kInternal) EXPECT_FALSE(GetProcAddress(module, internal)) << file << " " << internal;
  }
  const auto classes = ClassesByServer();
  std::vector<CComPtr<IClassFactory>> factories;
  int answered = 0;
  for (const std::string& file : files) {
    const auto found = classes.find(file);
    ASSERT_NE(found, classes.end()) << file << " registers no class";
    for (const std::string& text : found->second) {
      std::u16string wide(text.begin(), text.end());
      CLSID clsid{};
      ASSERT_EQ(CLSIDFromString(reinterpret_cast<LPCOLESTR>(wide.c_str()), &clsid), S_OK) << text;
      CComPtr<IClassFactory> factory;
      EXPECT_EQ(CoGetClassObject(clsid, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                                 reinterpret_cast<void**>(&factory)),
                S_OK)
          << file << " " << text;
      if (factory) {
        factories.push_back(factory);
        ++answered;
      }
    }
  }
  EXPECT_GE(answered, static_cast<int>(files.size()));
  factories.clear();
  for (HMODULE module : loaded) FreeLibrary(module);
  CoFreeUnusedLibraries();
  CoUninitialize();
}

}  // namespace
