// A block of the own picture format dropped on a print sheet: every record
// checked and turned into items; and the bytes as a surface's archive.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "dataserver/foundation/ParameterArchive.h"
#include "dataserver/formats/ClipboardRecordBlock.h"
#include "dataserver/views/print/PrintSheetItem.h"
#include "dataserver/views/print/PrintView.h"
#include "platform/win/GlobalMemory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size ? size : 1);
  if (!block) return 0;
  if (size) std::memcpy(GlobalLock(block), data, size), GlobalUnlock(block);
  {
    CClipboardRecordBlock format;
    CPrintView sheet;  // no window and no printer: records are read and checked all the same
    POINT drop{40, 40};
    sheet.InsertFromData(format.GetFormat(), block, &drop);
    sheet.InsertFromData(format.GetFormat(), block, nullptr);
  }
  GlobalFree(block);
  CParameterArchive archive;
  if (archive.SetBuffer(data, static_cast<DWORD>(size))) {
    CPrintSheetItem item;
    item.LoadSurface(archive);
  }
  return 0;
}
