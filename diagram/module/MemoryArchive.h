#pragma once
// CMemoryArchive: a property archive over a byte buffer of its own. For
// loading it takes a copy of the data (SetData); for storing it grows in
// steps of 256 bytes, and its size is the exact number of bytes written,
// so a save carries no buffer bytes after the last item.
//
// Owner: one Load or Save call; no locks.
#include "diagram/module/PropertyArchive.h"

class CMemoryArchive final : public CPropertyArchive {
 public:
  static constexpr LONG kGrowth = 256;

  CMemoryArchive() = default;
  ~CMemoryArchive() override;

  // A copy of count bytes to load; E_INVALIDARG for null bytes or a count
  // below 1, E_OUTOFMEMORY.
  HRESULT SetData(const void* bytes, LONG count);
  const BYTE* GetData() const { return m_buffer; }

  HRESULT Read(void* buffer, LONG count) override;
  HRESULT Write(const void* buffer, LONG count) override;
  LONG GetPosition() const override { return m_position; }
  HRESULT Seek(LONG position) override;
  LONG GetSize() const override { return m_size; }
  // Allocated bytes (for checks).
  LONG GetCapacity() const { return m_capacity; }

 private:
  BYTE* m_buffer = nullptr;
  LONG m_capacity = 0;
  LONG m_position = 0;
  LONG m_size = 0;
};
