// A clipboard block of the private picture format, as another program may
// put it there: every record walked and read as each kind.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "dataserver/drawing/TextTable.h"
#include "dataserver/foundation/ParameterArchive.h"
#include "dataserver/formats/ClipboardRecordBlock.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/gdi/WinGdi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size ? size : 1);
  if (!block) return 0;
  if (size) std::memcpy(GlobalLock(block), data, size), GlobalUnlock(block);
  {
    CClipboardRecordBlock records;
    records.Attach(block);
    records.IsEmpty();
    records.GetRecord(-1);
    for (int i = 0; i < 64 && !records.IsMissing(i); ++i) {
      CClipboardRecordBlock::Values values;
      HENHMETAFILE metafile = nullptr;
      if (records.GetMetafile(i, &metafile, &values)) DeleteEnhMetaFile(metafile);
      CParameterArchive archive;
      records.GetArchive(i, archive, &values);
      CTextTable table;
      records.GetTextTable(i, table, &values);
    }
    records.Detach();
  }
  GlobalFree(block);
  return 0;
}
