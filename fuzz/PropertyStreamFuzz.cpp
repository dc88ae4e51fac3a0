// A control's saved property stream (4-byte length and a tagged archive)
// read as the diagram control and as the table control read theirs; what
// loads must pass the checks that guard the models.
#include <cstddef>
#include <cstdint>

#include "diagram/classes/automation/DiagramProperties.h"
#include "diagram/module/ArchiveStream.h"
#include "diagram/table/TableProperties.h"
#include "platform/com/Storage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  for (int kind = 0; kind < 2; ++kind) {
    IStream* stream = SHCreateMemStream(data, static_cast<UINT>(size));
    if (!stream) return 0;
    if (kind == 0) {
      DiagramProperties diagram;
      if (SUCCEEDED(LoadArchiveFromStream(stream, [&](CPropertyArchive& a) { return diagram.Serialize(a); })))
        diagram.Check();
    } else {
      TableProperties table;
      if (SUCCEEDED(LoadArchiveFromStream(stream, [&](CPropertyArchive& a) { return table.Serialize(a); })))
        table.Check();
    }
    stream->Release();
  }
  return 0;
}
