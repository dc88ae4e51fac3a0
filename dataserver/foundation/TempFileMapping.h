#pragma once
// CTempFileMapping: a block of memory in a mapped file, either a named file
// or a temporary one on a fixed drive with enough space (deleted by the
// system when it is closed, and at the next start should the process die).
// Failures are reported with message codes, unless silent.
// Owner: its user; one thread at a time; the data is valid while open.
#include <cstdint>

#include "dataserver/foundation/FileBackedBlock.h"
#include "platform/afx/Object.h"

class CTempFileMapping : public CObject {
 public:
  CTempFileMapping() = default;
  ~CTempFileMapping() override { Close(); }

  // A null path opens a temporary file of `size` bytes. A named file's range
  // runs from `offset` to its end and is at least `size` bytes (writing
  // extends the file). Returns the byte at `offset`, or null.
  void* Open(const char* path, BOOL bRead, BOOL bWrite, BOOL bShareWrite, BOOL bTruncate, uint64_t offset,
             uint64_t size, BOOL bSilent);
  void Close() { m_block.Close(); }
  void CloseAndDelete() { m_block.CloseAndDelete(); }
  BOOL Contains(const void* pointer, uint64_t count) const { return m_block.Contains(pointer, count); }

  void* GetData() const { return m_block.GetData(); }
  uint64_t GetLength() const { return m_block.GetLength(); }
  const CSafeString& GetPath() const { return m_block.GetPath(); }
  // The name another process opens the mapping by (the file path with every
  // backslash a forward slash; empty while closed). FALSE when memory runs out.
  BOOL GetMappingName(CSafeString& out) const { return out.Assign(m_block.GetMappingName()) ? TRUE : FALSE; }

  // A temporary file name "kqv....tmp" in the TEMP folder of the program's
  // folder, or of the first fixed drive with more than `minimumFree` bytes.
  static BOOL CreateTempFileName(CSafeString& out, BOOL bSilent, uint64_t minimumFree);

 private:
  CFileBackedBlock m_block;
};
