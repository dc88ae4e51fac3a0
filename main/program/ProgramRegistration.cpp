/*
 * Writes and removes the program's AppID entries under HKEY_CLASSES_ROOT and passes its type
 * library to yrel::com. Registration stops at the first failing step and returns that HRESULT,
 * leaving the entries already written in place. Removal ignores the results of the key deletions
 * and answers only for the type library.
 */
#include "main/program/ProgramRegistration.h"

#include <cstring>

#include "interfaces/main/YrelLib.h"
#include "platform/com/ServerRegistry.h"
#include "platform/registry/Registry.h"

namespace {

const yrel::com::TypeLibraryId kLibrary = {LIBID_YRELLib, 1, 0, kYrelLibraryName};

HRESULT FromStatus(LSTATUS status) { return status == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(status); }

HRESULT SetText(HKEY root, const char* path, const char* valueName, const char* value) {
  HKEY key = nullptr;
  LSTATUS status = RegCreateKeyEx(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  if (status != ERROR_SUCCESS) return FromStatus(status);
  // The size of a REG_SZ value counts the terminating null: "YREL" goes in as 5 bytes.
  status = RegSetValueEx(key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                         static_cast<DWORD>(std::strlen(value) + 1));
  RegCloseKey(key);
  return FromStatus(status);
}

void DeleteKey(const char* path) {
  // Both results are dropped, so a key that does not exist is no failure.
  RegDeleteTree(HKEY_CLASSES_ROOT, path);
  RegDeleteKey(HKEY_CLASSES_ROOT, path);
}

std::string AppIdKey() { return std::string("AppID\\") + kYrelAppId; }

}  // namespace

HRESULT RegisterProgram(const char* modulePath) {
  // Cleared first because SetText replaces only the one value it names; other values of an earlier
  // registration would stay.
  DeleteKey(AppIdKey().c_str());
  if (HRESULT hr = SetText(HKEY_CLASSES_ROOT, AppIdKey().c_str(), nullptr, "YREL"); FAILED(hr)) return hr;
  if (HRESULT hr = SetText(HKEY_CLASSES_ROOT, "AppID\\YREL.EXE", "AppID", kYrelAppId); FAILED(hr)) return hr;
  return yrel::com::RegisterTypeLibrary(kLibrary, modulePath);
}

HRESULT UnregisterProgram() {
  DeleteKey(AppIdKey().c_str());
  DeleteKey("AppID\\YREL.EXE");
  return yrel::com::UnregisterTypeLibrary(kLibrary);
}
