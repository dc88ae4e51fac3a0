#include "fcs/display/data/MappedMultiDimArray.h"

#include "dataserver/foundation/RowPointerTable.h"
#include "platform/base/FileMapping.h"
#include "platform/base/KernelObject.h"
#include "platform/base/VirtualMemory.h"

void* CMappedMultiDimArray::AllocateBlock(size_t count, size_t elementSize) {
  const size_t bytes = darvo::BlockBytes(count, elementSize);
  if (bytes == 0) return nullptr;
  if (m_mapped) {
    void* block = m_mapping.Open(nullptr, TRUE, TRUE, TRUE, FALSE, 0, bytes, FALSE);
    // The block is made to be filled (by a load, the setters or the
    // controller's run): bringing it in at once costs far less than a fault
    // per page.
    WIN32_MEMORY_RANGE_ENTRY range{block, bytes};
    if (block) PrefetchVirtualMemory(GetCurrentProcess(), 1, &range, 0);
    return block;
  }
  return VirtualAlloc(nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

void CMappedMultiDimArray::FreeBlock(void* block, size_t, size_t) {
  if (!block) return;
  if (m_mapping.Contains(block, 0)) {
    m_mapping.CloseAndDelete();
    return;
  }
  VirtualFree(block, 0, MEM_RELEASE);
}

BOOL CMappedMultiDimArray::GetMappingName(CSafeString& name) const {
  name.Empty();
  if (!m_mapping.GetData()) return FALSE;
  return m_mapping.GetMappingName(name);
}
