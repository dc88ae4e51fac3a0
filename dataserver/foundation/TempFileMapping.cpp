#include "dataserver/foundation/TempFileMapping.h"

#include <new>

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/PathName.h"

namespace {
constexpr DWORD kMsgNoDriveWithSpace = 0x13100D6Cu;
constexpr DWORD kMsgUnableToReadImageFile = 0x13100D86u;
constexpr DWORD kMsgCannotOpenFile = 0x13100CA5u;
}  // namespace

BOOL CTempFileMapping::CreateTempFileName(CSafeString& out, BOOL bSilent, uint64_t minimumFree) {
  DWORD silent = bSilent ? kMessageSilent : 0;
  try {
    CPathName program;
    if (program.SetModulePath(nullptr) && program.Split() && !program.m_drive.IsEmpty()) {
      CSafeString root;
      root.Format("%s\\", static_cast<const char*>(program.m_drive));
      CSafeString folder;
      folder.Format("%s%s", static_cast<const char*>(program.m_drive), static_cast<const char*>(program.m_dir));
      if (folder.GetLength() < 246) {
        if (folder.GetAtFromEnd(0) != '\\') folder.Append("\\");
        folder.Append("TEMP\\");
        if (MakeTempNameIn(folder, minimumFree, false, false, out)) return TRUE;
      }
    }
    for (char letter = 'C'; letter <= 'Z'; ++letter) {
      CSafeString folder;
      if (!folder.Format("%c:\\TEMP\\", letter)) throw std::bad_alloc();
      if (MakeTempNameIn(folder, minimumFree, false, false, out)) return TRUE;
    }
  } catch (const std::bad_alloc&) {
    ReportMessage(kMsgLowOnMemory | silent);
    return FALSE;
  }
  ReportMessage(kMsgNoDriveWithSpace | silent);
  return FALSE;
}

void* CTempFileMapping::Open(const char* path, BOOL bRead, BOOL bWrite, BOOL bShareWrite, BOOL bTruncate,
                             uint64_t offset, uint64_t size, BOOL bSilent) {
  Close();
  DWORD silent = bSilent ? kMessageSilent : 0;
  CSafeString tempPath;
  if (!path && !CreateTempFileName(tempPath, bSilent, size)) return nullptr;
  CFileBackedBlock::Failure failure;
  void* data = m_block.Open(path, tempPath, bRead, bWrite, bShareWrite, bTruncate, offset, size, &failure);
  const char* name = path ? path : static_cast<const char*>(tempPath);
  switch (failure) {
    case CFileBackedBlock::Failure::None: break;
    case CFileBackedBlock::Failure::Memory: ReportMessage(kMsgLowOnMemory | silent); break;
    case CFileBackedBlock::Failure::Size: ReportMessage(kMsgUnableToReadImageFile | silent, name); break;
    default: ReportMessage(kMsgCannotOpenFile | silent, name); break;
  }
  return data;
}
