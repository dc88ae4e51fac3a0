#pragma once
// CRoiListFile: one region list file (".rls") in memory: its path, its
// description (the list's user-visible name) and, once loaded, its region
// block (the serialised element block of a region overlay).
//
// The file: the 35-byte header text and a 0, an int32 description length
// L, L description bytes, a 0, then the region block (int32 element count,
// int32 total size S, ...). Bytes behind the block are ignored.
//
// Owner: a region list catalogue, or the operation that saves a list.
// Threads: one at a time. Files are never kept open.
#include <cstddef>

#include "dataserver/foundation/SafeString.h"
#include "platform/base/WinTypes.h"

inline constexpr char kRoiListHeader[] = "GK - KQV770 ROI List , Version 1.00";
inline constexpr size_t kRoiListHeaderLength = sizeof(kRoiListHeader) - 1;  // 35

inline constexpr DWORD kMsgRoiListReadArguments = 0x12000CF8u;   // "Invalid parameters for read ROI list."
inline constexpr DWORD kMsgRoiListWriteArguments = 0x12000D00u;  // "Invalid parameters for write ROI list."
inline constexpr DWORD kMsgRoiListCannotOpen = 0x13100CA5u;      // "%s\nCan not open file."
inline constexpr DWORD kMsgRoiListCannotRead = 0x13100D8Bu;      // "%s\nUnable to read from ROI list file."
inline constexpr DWORD kMsgRoiListCannotWrite = 0x13100D9Du;     // "%s\nUnable to write to ROI list file."
inline constexpr DWORD kMsgRoiListInvalid = 0x13000D2Cu;         // "\"%s\" is not a valid KQV ROI list file."
inline constexpr DWORD kMsgRoiListNoName = 0x13000CB3u;          // "Unable to write ROI list."
inline constexpr DWORD kMsgRoiListCannotDelete = 0x13101388u;    // "%s\nUnable to delete the ROI list file."
inline constexpr UINT kRoiListScanLine = 4073;                   // "ROIs used during scan"

// Where the parts of a region list file lie in its bytes.
struct RoiListLayout {
  size_t descriptionLength = 0;  // L
  size_t blockOffset = 0;        // 41 + L
  size_t blockSize = 0;          // S
};
// False when the bytes are no region list file: shorter than 40 bytes,
// byte 35 not 0, or a description or block reaching beyond the end.
bool CheckRoiListBytes(const BYTE* bytes, size_t size, RoiListLayout& layout);

// Deletes a region list file; a failure is reported with the path unless
// the caller shows it otherwise (report false).
BOOL DeleteRoiListFile(const char* path, bool report = true);

class CRoiListFile {
 public:
  CRoiListFile() = default;
  CRoiListFile(const CRoiListFile&) = delete;
  CRoiListFile& operator=(const CRoiListFile&) = delete;
  ~CRoiListFile();

  // Reads the named file. On success the description is replaced and, with
  // a block pointer, *block gets a new malloc'ed copy of the region block
  // (the caller frees it) and *blockSize its size. With bSilent every
  // message is silent. On failure nothing of the record changes.
  BOOL Read(BYTE** block, size_t* blockSize, BOOL bSilent);
  // Sets the file name, then reads the description silently.
  BOOL Open(const char* path);
  // Drops the held block and reads the file's block into the record.
  BOOL LoadRegions();
  // Open and LoadRegions with one read of the file.
  BOOL OpenWithRegions(const char* path);
  // Writes the file with the record's description and the block. The file
  // is replaced atomically: a failed write keeps the previous list.
  BOOL Write(const BYTE* block, size_t size);

  // Null until set or read.
  const char* GetFileName() const { return m_hasFileName ? static_cast<const char*>(m_fileName) : nullptr; }
  const char* GetDescription() const {
    return m_hasDescription ? static_cast<const char*>(m_description) : nullptr;
  }
  BOOL SetFileName(const char* path);
  BOOL SetDescription(const char* text);
  const BYTE* GetRegionBlock() const { return m_block; }
  size_t GetRegionBlockSize() const { return m_blockSize; }

 private:
  CSafeString m_fileName;
  CSafeString m_description;
  bool m_hasFileName = false;
  bool m_hasDescription = false;
  BYTE* m_block = nullptr;
  size_t m_blockSize = 0;
};
