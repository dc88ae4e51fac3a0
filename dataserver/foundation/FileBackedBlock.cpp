/*
 * Maps a range of a file into memory and gives back a pointer to the requested offset. Open takes
 * the file, the mapping and the view in that order, and a failed step falls through to one exit
 * that releases what was acquired and keeps the error code. Reset is the single place that
 * releases, in reverse order; Close puts a flush before it and CloseAndDelete asks it to remove
 * the file too. MakeTempNameIn supplies a name of the kind Open takes as its temporary path.
 */
#include "dataserver/foundation/FileBackedBlock.h"

#include <new>
#include <string>

#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/foundation/FolderTree.h"
#include "platform/base/Directory.h"
#include "platform/base/Drives.h"
#include "platform/base/FileApi.h"
#include "platform/base/FileMapping.h"
#include "platform/base/KernelObject.h"
#include "platform/base/LastError.h"
#include "platform/base/SystemInfo.h"
#include "platform/base/TempFile.h"

namespace {
uint64_t AllocationGranularity() {
  SYSTEM_INFO info{};
  GetSystemInfo(&info);
  // Never returns 0, because Open divides by the result.
  return info.dwAllocationGranularity ? info.dwAllocationGranularity : 65536;
}
}  // namespace

void* CFileBackedBlock::Open(const char* path, const char* tempPath, BOOL bRead, BOOL bWrite, BOOL bShareWrite,
                             BOOL bTruncate, uint64_t offset, uint64_t size, Failure* failure) {
  Close();
  Failure failed = Failure::None;
  try {
    bool temporary = path == nullptr;
    if (!m_path.Assign(temporary ? tempPath : path)) throw std::bad_alloc();
    // Truncation is done by deletion: OPEN_ALWAYS below then creates an empty file. Without bWrite
    // the flag has no effect.
    if (bTruncate && bWrite) DeleteFileA(m_path);
    DWORD access = (bRead ? GENERIC_READ : 0) | (bWrite ? GENERIC_WRITE : 0);
    DWORD share = bShareWrite ? FILE_SHARE_WRITE : FILE_SHARE_READ;
    DWORD attributes = FILE_ATTRIBUTE_NORMAL | (temporary ? FILE_FLAG_DELETE_ON_CLOSE : 0);
    m_file = CreateFileA(m_path, access, share, nullptr, bWrite ? OPEN_ALWAYS : OPEN_EXISTING, attributes, nullptr);
    if (m_file == INVALID_HANDLE_VALUE) {
      failed = Failure::Open;
    } else {
      m_deleteOnClose = temporary;
      // A second way out for the temporary file, should it still exist at the next restart; the
      // result is ignored because the open does not depend on it.
      if (temporary) MoveFileExA(m_path, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
      uint64_t length = size;
      if (!temporary) {
        LARGE_INTEGER zero{}, end{};
        if (!SetFilePointerEx(m_file, zero, &end, FILE_END)) {
          failed = Failure::Size;
        } else {
          uint64_t fileSize = static_cast<uint64_t>(end.QuadPart);
          length = fileSize > offset ? fileSize - offset : 0;
          // For a named file, size is a minimum and the view runs to the end of the file. A file
          // of 100000 bytes opened at offset 70000 with size 10000 gives length 30000; with size
          // 50000 the length is 50000, and a writable mapping extends the file to 120000 bytes.
          if (length < size) length = size;
        }
      }
      if (failed == Failure::None) {
        // The mapping is named after the file, with slashes turned because a mapping object's name
        // may not contain ordinary backslashes.
        if (!m_mappingName.Assign(m_path) || !m_mappingName.ReplaceChar('\\', '/')) throw std::bad_alloc();
        uint64_t mappingSize = offset + length;
        m_mapping = CreateFileMappingA(m_file, nullptr, bWrite ? (PAGE_READWRITE | SEC_COMMIT) : PAGE_READONLY,
                                       HighWord(mappingSize), LowWord(mappingSize), m_mappingName);
        if (!m_mapping) {
          failed = Failure::Mapping;
        } else {
          // A view must start on a multiple of the allocation granularity. With 65536 and offset
          // 70000 the view starts at 65536, is 4464 bytes longer than length, and m_data lies 4464
          // bytes into it.
          uint64_t start = offset - offset % AllocationGranularity();
          m_view = MapViewOfFile(m_mapping, bWrite ? FILE_MAP_WRITE : FILE_MAP_READ, HighWord(start), LowWord(start),
                                 static_cast<SIZE_T>(offset - start + length));
          if (!m_view) {
            failed = Failure::View;
          } else {
            m_data = static_cast<char*>(m_view) + (offset - start);
            m_offset = offset;
            m_length = length;
          }
        }
      }
    }
  } catch (const std::bad_alloc&) {
    failed = Failure::Memory;
  }
  if (failure) *failure = failed;
  if (failed != Failure::None) {
    DWORD error = GetLastError();  // the failed call's, for the report
    Close();
    SetLastError(error);
    return nullptr;
  }
  return m_data;
}

void CFileBackedBlock::Reset(bool deleteFile) {
  if (m_view) UnmapViewOfFile(m_view);
  if (m_mapping) CloseHandle(m_mapping);
  if (m_file != INVALID_HANDLE_VALUE) CloseHandle(m_file);
  // Deletion comes after the handles are closed and before m_path is emptied; a delete-on-close
  // file is left to the system.
  if (deleteFile && !m_deleteOnClose && !m_path.IsEmpty()) DeleteFileA(m_path);
  m_view = m_data = nullptr;
  m_mapping = nullptr;
  m_file = INVALID_HANDLE_VALUE;
  m_mappingName.Empty();
  m_path.Empty();
  m_offset = m_length = 0;
  m_deleteOnClose = false;
}

void CFileBackedBlock::Close() {
  if (m_view && GetPathDriveType(m_path) == DRIVE_REMOVABLE) {
    // The view's pages go to the file first, then the file's buffers to the device; both need the
    // view and handle that Reset releases.
    FlushViewOfFile(m_data, static_cast<SIZE_T>(m_length));
    FlushFileBuffers(m_file);
  }
  Reset(false);
}

void CFileBackedBlock::CloseAndDelete() { Reset(true); }

BOOL CFileBackedBlock::Contains(const void* pointer, uint64_t count) const {
  if (!m_view) return FALSE;
  auto first = reinterpret_cast<uintptr_t>(pointer), begin = reinterpret_cast<uintptr_t>(m_data);
  // Subtracting instead of adding keeps a huge count from wrapping round. With length 100 and
  // count 40, the last accepted start is 60 bytes in.
  return first >= begin && count <= m_length && first - begin <= m_length - count;
}

bool MakeTempNameIn(const char* folder, uint64_t minimumFree, bool createTree, bool orEqual, CSafeString& out) {
  if (GetPathDriveType(folder) != DRIVE_FIXED) return false;
  uint64_t free = GetDiskFreeBytes(folder);
  if (orEqual ? free < minimumFree : free <= minimumFree) return false;
  if (createTree) {
    if (!CreateFolderTree(folder)) return false;
  } else {
    // The result is ignored since the folder may already exist; if it is missing, GetTempFileNameA
    // fails.
    CreateDirectoryA(folder, nullptr);
  }
  char name[MAX_PATH];
  // The 0 makes the system choose a unique number and create an empty file, which reserves the
  // name until Open uses it.
  if (!GetTempFileNameA(folder, "kqv", 0, name)) return false;
  return out.Assign(name) != 0;
}
