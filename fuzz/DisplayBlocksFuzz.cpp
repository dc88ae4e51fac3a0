// The display blocks an image file carries: lookup tables, channel colours,
// time stamps and events; the first byte picks the block. Each is read,
// written again and read back, and the tables are built.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/overlay/ChannelLookupTables.h"
#include "dataserver/overlay/RecordingTimeLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t kind = data[0] % 4;
  ++data, --size;
  if (kind == 0) {
    auto* tables = new CChannelLookupTables;
    if (tables->Deserialize(data, size) && tables->GetChannelCount() <= 64) {
      unsigned length = 0;
      BYTE* block = tables->Serialize(&length);
      if (block) tables->Deserialize(block, length);
      std::free(block);
      BYTE t8[256];
      WORD t16[4096];
      for (int c = 0; c < tables->GetChannelCount(); ++c) tables->GetTable8(c, t8, 0), tables->GetTable16(c, t16, 0);
      tables->AverageChannels();
      tables->SetKnotCount(tables->GetKnotCount() + 1);
      tables->IsIdentity(-1);
    }
    tables->DropUse();
  } else if (kind == 1) {
    auto* table = new CChannelColorTable;
    if (table->Deserialize(data, size)) {
      unsigned length = 0;
      BYTE* block = table->Serialize(&length);
      if (block) table->Deserialize(block, length);
      std::free(block);
    }
    table->DropUse();
  } else {
    CRecordingTimeLine line;
    const bool read = kind == 2 ? line.DeserializeTimeStamps(data, size, 1 + size % 3) : line.DeserializeEvents(data, size);
    if (read) {
      void* block = nullptr;
      unsigned length = 0;
      kind == 2 ? line.SerializeTimeStamps(&block, &length) : line.SerializeEvents(&block, &length);
      std::free(block);
      line.MakeTimeStampsMonotonic();
      line.FindTimeIndex(1.0);
    }
  }
  return 0;
}
