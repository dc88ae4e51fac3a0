#pragma once
// CMappedMultiDimArray: a CMultiDimArray whose element block is shared
// memory: with the mapping flag set (the data sets always set it) a named
// file mapping on a new temporary file, readable and writable by its user
// only and deleted when the array is freed; otherwise committed virtual
// memory. The block is one contiguous row-major array, so another process
// (the hardware server's FCS controller) opens it by name and writes in
// place; the row-pointer tables stay private heap memory.
//
// Owner: its data set. Threads: one thread at a time changes it; the
// controller writes the elements while a measurement runs.
#include "dataserver/foundation/MultiDimArray.h"
#include "dataserver/foundation/TempFileMapping.h"

class CMappedMultiDimArray : public CMultiDimArray {
 public:
  CMappedMultiDimArray() = default;
  ~CMappedMultiDimArray() override { Free(); }

  void SetMapped(BOOL mapped) { m_mapped = mapped; }
  BOOL IsMapped() const { return m_mapped; }

  void* AllocateBlock(size_t count, size_t elementSize) override;
  // New blocks of both kinds read as zeros already (a new file's mapping,
  // fresh committed memory): writing zeros would only touch every page.
  int ZeroBlock(void*, size_t, size_t) override { return 1; }
  void FreeBlock(void* block, size_t count, size_t elementSize) override;

  // The name another process opens the block by; FALSE without a mapping.
  BOOL GetMappingName(CSafeString& name) const;
  // The temporary file behind the mapping (empty without one).
  const CSafeString& GetFilePath() const { return m_mapping.GetPath(); }

 private:
  BOOL m_mapped = FALSE;
  CTempFileMapping m_mapping;
};
