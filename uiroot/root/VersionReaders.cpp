/*
 * Reads text values from the version resource of a module file. OwnValue finds the path of the
 * root's own module and passes it to ReadVersionValue, which loads the whole block, looks the name
 * up and fills the caller's text. The named readers differ only in the value they ask for, apart
 * from the long product version, which joins several texts.
 */
#include "uiroot/root/VersionReaders.h"

#include <new>
#include <string>
#include <vector>

#include "dataserver/foundation/FileHelpers.h"
#include "platform/base/Module.h"
#include "platform/base/Resources.h"
#include "platform/base/VersionInfo.h"
#include "uiroot/root/FrontisResource.h"

namespace frontis {

namespace {

// One value of the own module's block.
bool OwnValue(const char* name, CCommandText& text) {
  CCommandText module;
  return ReadModuleFileName(module) && ReadVersionValue(module, name, text);
}

}  // namespace

bool ReadModuleFileName(CCommandText& text) { return GetOwnModulePath(text) != FALSE; }

bool ReadVersionValue(const char* path, const char* name, CCommandText& text) {
  if (!path || !name) return false;
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeA(path, &handle);
  if (!size) return false;
  std::vector<char> block;
  try {
    block.resize(size);
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (!GetFileVersionInfoA(path, handle, size, block.data())) return false;
  LPVOID data = nullptr;
  UINT length = 0;
  const std::string sub = std::string("\\StringFileInfo\\040904b0\\") + name;
  // data points into block, so the text is taken over before block is destroyed. Only the 040904b0
  // table is searched.
  if (!VerQueryValueA(block.data(), sub.c_str(), &data, &length) || !data) return false;
  return text.Assign(static_cast<const char*>(data)) != 0;
}

bool ReadProductVersion(CCommandText& text, bool longForm) {
  if (!OwnValue("ProductVersion", text)) return false;
  if (!longForm) return true;
  CCommandText description;
  // text already holds ProductVersion here, so a failure from this point on leaves it incomplete.
  if (!OwnValue("FileDescription", description)) return false;
  char label[64] = {};
  if (LoadStringA(YREL_THIS_MODULE(), IDS_VERSION, label, sizeof label) <= 0) return false;
  return text.Append(" ") && text.Append(label) && text.Append(" ") && text.Append(description);
}

bool ReadFileVersion(CCommandText& text) { return OwnValue("FileVersion", text); }

bool ReadLegalCopyright(CCommandText& text) { return OwnValue("LegalCopyright", text); }

}  // namespace frontis
