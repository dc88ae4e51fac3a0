#pragma once
// A new file of a fixed size, mapped for writing beside its target and
// renamed over it by Commit; dropped (unmapped and deleted) otherwise, so a
// failed or cancelled write keeps the previous file and leaves no partial
// one. Owned by one write, on one thread.
#include <cstdint>

#include "dataserver/foundation/TempFileMapping.h"
#include "dataserver/formats/ReplacementFile.h"

class CReplacementMapping {
 public:
  ~CReplacementMapping() { m_mapping.Close(); }
  // The zeroed bytes of the new file; null (not reported) when it cannot be made.
  uint8_t* Create(const char* target, uint64_t size);
  // Unmaps and renames; false (nothing left behind) when the rename fails.
  bool Commit();

 private:
  CReplacementFile m_file;
  CTempFileMapping m_mapping;
};
