/*
 * Keeps a list of parameter sets in step with a folder of files: adding and removing a model
 * change the disk first, and the list is then rebuilt from it by Reload. The folder and search
 * pattern come from GetDefaultRenderPropertiesPath for both the listing and the naming of new
 * files. A rebuild replaces the objects, so a pointer from GetAt ends with the next one, and an
 * index may then mean another model.
 */
#include "dataserver/render3d/ShadingModelList.h"

#include <algorithm>
#include <string>

#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/PathName.h"
#include "dataserver/render3d/RenderMessages.h"
#include "platform/base/FileApi.h"
#include "platform/base/FindFile.h"
#include "platform/base/KernelObject.h"

CShadingModelList::CShadingModelList() { m_models.push_back(std::make_unique<CRenderC3dParameters>()); }

const CRenderC3dParameters* CShadingModelList::GetAt(int index) const {
  return index >= 0 && index < GetCount() ? m_models[static_cast<size_t>(index)].get() : nullptr;
}

BOOL ListShadingModelFiles(std::vector<CSafeString>& paths) {
  paths.clear();
  CSafeString pattern;
  CPathName parts;
  // The pattern is used whole for the search and split for its drive and folder, which are put
  // before the found names because cFileName holds no path.
  if (!GetDefaultRenderPropertiesPath(pattern) || !parts.SetPath(pattern) || !parts.Split()) return FALSE;
  std::vector<std::string> names;
  WIN32_FIND_DATAA found{};
  HANDLE find = FindFirstFileA(pattern, &found);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.emplace_back(found.cFileName);
    } while (FindNextFileA(find, &found));
    FindClose(find);
  }
  // The search promises no order, and comparing bytes puts capitals first: "Zinc.rnd" comes before
  // "amber.rnd".
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    CSafeString path;
    if (path.Assign(parts.m_drive) && path.Append(parts.m_dir) && path.Append(name.c_str())) paths.push_back(path);
  }
  return TRUE;
}

BOOL MakeShadingModelPath(CSafeString& path, const char* name) {
  CSafeString pattern, base;
  base.Assign(name ? name : "");
  base.MakeValidFileName();
  if (base.IsEmpty() || !GetDefaultRenderPropertiesPath(pattern) || !MakeUniqueFileName(path, pattern, ".rnd", base)) {
    ReportMessage(kMsgShadingModelCannotWrite);
    return FALSE;
  }
  return TRUE;
}

BOOL CShadingModelList::Reload() {
  m_models.clear();
  m_models.push_back(std::make_unique<CRenderC3dParameters>());
  std::vector<CSafeString> paths;
  if (!ListShadingModelFiles(paths)) return FALSE;
  for (const CSafeString& path : paths) {
    auto model = std::make_unique<CRenderC3dParameters>();
    // A skipped file takes no index: if the second of three files cannot be read, the third
    // becomes entry 2.
    if (model->LoadFromFile(path, TRUE)) m_models.push_back(std::move(model));
  }
  return TRUE;
}

BOOL CShadingModelList::Add(CRenderC3dParameters& working, const char* name) {
  CSafeString path;
  if (!MakeShadingModelPath(path, name)) return FALSE;
  if (!working.SetName(name) || !working.SetFilePath(path)) {
    // MakeShadingModelPath has already created this file; left behind, it would occupy the name.
    DeleteFileA(path);
    ReportOutOfMemory();
    return FALSE;
  }
  if (!working.SaveToFile(path, FALSE)) {
    // The free name was claimed with an empty file.
    DeleteFileA(path);
    return FALSE;
  }
  Reload();
  return TRUE;
}

BOOL CShadingModelList::Remove(int index) {
  if (index <= 0 || index >= GetCount()) return FALSE;
  const CSafeString path = m_models[static_cast<size_t>(index)]->GetFilePath();
  if (path.GetLength() == 0) return FALSE;
  if (!DeleteFileA(path)) {
    ReportMessage(kMsgShadingModelCannotDelete, static_cast<const char*>(path));
    // The file may have vanished already, so the list is brought in line with the folder here too.
    Reload();
    return FALSE;
  }
  Reload();
  return TRUE;
}
