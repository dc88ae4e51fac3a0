/*
 * Opens a file-backed block and records the reason when that fails. A call without a path first
 * picks a temporary file; both cases then go through CFileBackedBlock::Open, whose failure code
 * selects the error to record. CreateTempFileOnFixedDrive records its own error, so Open adds none
 * when no temporary name was found.
 */
#include "dataserver/foundation/MappedFile.h"

#include <new>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/foundation/PathName.h"
#include "platform/base/Module.h"

BOOL CMappedFile::CreateTempFileOnFixedDrive(CSafeString& out, uint64_t minimumFree) {
  try {
    CPathName module;
    if (module.SetModulePath(YREL_THIS_MODULE()) && module.Split() && !module.m_drive.IsEmpty()) {
      CSafeString folder;
      folder.Format("%s%s", static_cast<const char*>(module.m_drive), static_cast<const char*>(module.m_dir));
      if (folder.GetAtFromEnd(0) != '\\') folder.Append("\\");
      folder.Append("TEMP\\");
      if (MakeTempNameIn(folder, minimumFree, true, true, out)) return TRUE;
    }
    // Next come C: to Z: in that order, with A: and B: left out; the first folder that yields a
    // name ends the search.
    for (char letter = 'C'; letter <= 'Z'; ++letter) {
      CSafeString folder;
      if (!folder.Format("%c:\\TEMP\\", letter)) throw std::bad_alloc();
      if (MakeTempNameIn(folder, minimumFree, true, true, out)) return TRUE;
    }
  } catch (const std::bad_alloc&) {
    RecordOutOfMemory();
    return FALSE;
  }
  RecordError(kErrNoTempFileName);
  return FALSE;
}

void* CMappedFile::Open(const char* path, BOOL bRead, BOOL bWrite, BOOL bShareWrite, BOOL bTruncate, uint64_t offset,
                        uint64_t size) {
  // The earlier block goes first, so it is closed even when this open fails.
  Close();
  CSafeString tempPath;
  // A null path asks for a temporary file, and `size` is then the free space its drive must have.
  if (!path && !CreateTempFileOnFixedDrive(tempPath, size)) return nullptr;
  CFileBackedBlock::Failure failure;
  void* data = m_block.Open(path, tempPath, bRead, bWrite, bShareWrite, bTruncate, offset, size, &failure);
  const char* name = path ? path : static_cast<const char*>(tempPath);
  switch (failure) {
    case CFileBackedBlock::Failure::None: break;
    case CFileBackedBlock::Failure::Memory: RecordOutOfMemory(); break;
    case CFileBackedBlock::Failure::Size: RecordErrorFormat(kErrCannotReadFile, "%s", name); break;
    default: RecordErrorFormat(kErrCannotOpenFile, "%s", name); break;
  }
  return data;
}
