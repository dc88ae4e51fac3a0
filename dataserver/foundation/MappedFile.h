#pragma once
// CMappedFile: the same block as CTempFileMapping, for code that tells its
// failures through the error registry: a failed open records why and
// returns null; the caller shows or passes the error on.
#include <cstdint>

#include "dataserver/foundation/FileBackedBlock.h"

class CMappedFile {
 public:
  void* Open(const char* path, BOOL bRead, BOOL bWrite, BOOL bShareWrite, BOOL bTruncate, uint64_t offset,
             uint64_t size);
  void Close() { m_block.Close(); }
  void CloseAndDelete() { m_block.CloseAndDelete(); }
  BOOL Contains(const void* pointer, uint64_t count) const { return m_block.Contains(pointer, count); }

  void* GetData() const { return m_block.GetData(); }
  uint64_t GetLength() const { return m_block.GetLength(); }
  const CSafeString& GetPath() const { return m_block.GetPath(); }

  // A temporary name in the TEMP folder below the data server's own module,
  // or of the first fixed drive with at least `minimumFree` bytes;
  // 0x80100004 recorded when there is none.
  static BOOL CreateTempFileOnFixedDrive(CSafeString& out, uint64_t minimumFree);

 private:
  CFileBackedBlock m_block;
};
