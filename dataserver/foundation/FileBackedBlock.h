#pragma once
// One file, one file mapping, one mapped view: the memory block behind
// CTempFileMapping and CMappedFile, which differ only in how they name a
// temporary file and how they tell a failure. Offsets, lengths and mapping
// sizes are 64-bit.
// Owner: the block's user; one thread at a time.
#include <cstdint>

#include "dataserver/foundation/SafeString.h"
#include "platform/base/KernelObject.h"

class CFileBackedBlock {
 public:
  // The step an open failed in.
  enum class Failure { None, Memory, TempName, Open, Size, Mapping, View };

  CFileBackedBlock() = default;
  ~CFileBackedBlock() { Close(); }
  CFileBackedBlock(const CFileBackedBlock&) = delete;
  CFileBackedBlock& operator=(const CFileBackedBlock&) = delete;

  // `tempPath` is the temporary file's name when `path` is null. On failure
  // the block is closed and `failure` says where it failed.
  void* Open(const char* path, const char* tempPath, BOOL bRead, BOOL bWrite, BOOL bShareWrite, BOOL bTruncate,
             uint64_t offset, uint64_t size, Failure* failure);
  // Flushes first when the file lies on a removable drive.
  void Close();
  void CloseAndDelete();
  BOOL Contains(const void* pointer, uint64_t count) const;

  bool IsOpen() const { return m_view != nullptr; }
  void* GetData() const { return m_data; }
  uint64_t GetOffset() const { return m_offset; }
  uint64_t GetLength() const { return m_length; }
  const CSafeString& GetPath() const { return m_path; }
  const CSafeString& GetMappingName() const { return m_mappingName; }

 private:
  void Reset(bool deleteFile);

  HANDLE m_file = INVALID_HANDLE_VALUE;
  HANDLE m_mapping = nullptr;
  CSafeString m_mappingName;
  CSafeString m_path;
  void* m_data = nullptr;
  void* m_view = nullptr;
  uint64_t m_offset = 0;
  uint64_t m_length = 0;
  bool m_deleteOnClose = false;  // a temporary file: gone with its handle
};

// A unique name with the prefix "kqv" in `folder` (created when `createTree`
// or as a single folder otherwise) when its drive is fixed and has more than
// `minimumFree` free bytes.
bool MakeTempNameIn(const char* folder, uint64_t minimumFree, bool createTree, bool orEqual, CSafeString& out);
// Every 64-bit value of a file range as the two words of a Win32 call.
inline DWORD HighWord(uint64_t value) { return static_cast<DWORD>(value >> 32); }
inline DWORD LowWord(uint64_t value) { return static_cast<DWORD>(value); }
