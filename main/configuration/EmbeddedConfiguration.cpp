#include "main/configuration/EmbeddedConfiguration.h"

#include <new>

#include "dataserver/formats/LzwCodec.h"
#include "platform/base/LastError.h"
#include "platform/base/Resources.h"

HRESULT LoadEmbeddedConfiguration(IStream* stream, const char* name, const char* type) {
  if (!stream || !name || !type) return E_INVALIDARG;
  HRSRC resource = FindResource(nullptr, name, type);
  if (!resource) return E_INVALIDARG;
  HGLOBAL loaded = LoadResource(nullptr, resource);
  const auto* bytes = static_cast<const uint8_t*>(loaded ? LockResource(loaded) : nullptr);
  if (!bytes) return E_OUTOFMEMORY;
  std::vector<uint8_t> expanded;
  const BOOL ok = LzwExpand(bytes, SizeofResource(nullptr, resource), expanded);
  FreeResource(loaded);
  if (!ok) return E_UNEXPECTED;
  ULONG written = 0;
  return stream->Write(expanded.data(), static_cast<ULONG>(expanded.size()), &written);
}

namespace {

BOOL CALLBACK CollectName(HMODULE, LPCSTR, LPSTR name, LONG_PTR param) {
  auto* names = reinterpret_cast<std::vector<std::string>*>(param);
  if (IS_INTRESOURCE(name)) return TRUE;
  try {
    names->push_back(name);
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  return TRUE;
}

}  // namespace

bool EnumerateEmbeddedConfigurations(const char* type, std::vector<std::string>& names) {
  names.clear();
  if (EnumResourceNames(nullptr, type, &CollectName, reinterpret_cast<LONG_PTR>(&names))) return true;
  // A program without such resources has none to offer.
  return GetLastError() == ERROR_RESOURCE_TYPE_NOT_FOUND;
}
