// The print sheet's items: their stack, their places, and blocks of the
// own image data format turned into items with every record checked.
#include "dataserver/views/print/PrintView.h"

#include <algorithm>

#include "dataserver/drawing/TextTable.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ParameterArchive.h"
#include "dataserver/formats/ClipboardRecordBlock.h"
#include "dataserver/views/print/PrintSheetGeometry.h"
#include "dataserver/views/print/PrintStrings.h"
#include "dataserver/views/print/SheetTextTable.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// A text table record without a print size gets this much room around its text.
constexpr double kTableRoom = 1.2;

}  // namespace

BOOL CPrintView::FindFreePlace(RECT* rect, int width, int height) const {
  std::vector<RECT> occupied;
  // `rect` is the unscaled size; the search needs the area that each item really covers.
  for (const auto& item : m_items) occupied.push_back(print_sheet::ScaledRect(item->rect, item->scaleX, item->scaleY));
  return rect && print_sheet::FindFreePlace(m_printableArea, occupied, width, height, rect);
}

void CPrintView::BringToFront(int index) {
  // Index 0 is in front already, and an index out of range is ignored.
  if (index <= 0 || index >= GetItemCount()) return;
  // Moves one item and keeps the order of the others: A B C D with index 2 becomes C A B D.
  std::rotate(m_items.begin(), m_items.begin() + index, m_items.begin() + index + 1);
}

// The item behind becomes the front item. m_selected is left alone, so a caller that wants no
// selection must clear it.
void CPrintView::DeleteFrontItem() {
  if (m_items.empty()) return;
  m_items.erase(m_items.begin());
  UpdateDeleteButton();
}

// The new item goes to the back and is empty; the caller fills it and raises it. The sheet owns
// it.
CPrintSheetItem* CPrintView::AppendItem() {
  m_items.push_back(std::make_unique<CPrintSheetItem>());
  return m_items.back().get();
}

// Works on the scaled size against the printable area. Returns TRUE when at least one item was
// moved.
BOOL CPrintView::KeepItemsOnPage() {
  BOOL moved = FALSE;
  for (auto& item : m_items)
    if (print_sheet::KeepCentreInside(item->rect, item->scaleX, item->scaleY, m_printableArea)) moved = TRUE;
  return moved;
}

namespace {

// A record's numbers as the sheet uses them.
struct RecordPlace {
  RECT rect{};
  double scaleX = 1.0, scaleY = 1.0;
};

// A negative scaled width or height means that the record has no print size.
bool HasPrintSize(const CClipboardRecordBlock::Values& v) { return v.scaledWidth >= 0 && v.scaledHeight >= 0; }

// Sizes of a record: positive and small enough that their products stay in range.
bool PlausibleSize(int width, int height) {
  constexpr int kLargest = 1 << 20;
  return width > 0 && height > 0 && width <= kLargest && height <= kLargest;
}

}  // namespace

BOOL CPrintView::InsertFromData(UINT format, HGLOBAL data, const POINT* dropPoint) {
  POINT drop{};
  if (dropPoint) {
    int x = dropPoint->x, y = dropPoint->y;
    ScreenToPage(reinterpret_cast<int*>(&drop.x), reinterpret_cast<int*>(&drop.y), &x, &y);
    // A drop beside the paper is pulled to its nearest edge.
    drop.x = std::clamp<LONG>(drop.x, m_physicalPage.left, m_physicalPage.right);
    drop.y = std::clamp<LONG>(drop.y, m_physicalPage.top, m_physicalPage.bottom);
  }
  CClipboardRecordBlock block;
  // Foreign or absent data is refused without a message.
  if (!data || format != block.GetFormat()) return FALSE;
  block.Attach(data);
  BOOL complete = TRUE, bad = FALSE;
  // Records are placed one by one, and the first one that fails ends the loop. Items placed before
  // it stay on the sheet.
  for (int index = 0; !block.IsMissing(index); ++index) {
    const BYTE* header = block.GetRecord(index);
    // The kind is put together from bytes 4 to 7, the lowest first: 2, 0, 0, 0 gives 2.
    const int32_t kind = header ? static_cast<int32_t>(header[4] | header[5] << 8 | header[6] << 16 | header[7] << 24) : 0;
    CClipboardRecordBlock::Values values;
    HENHMETAFILE metafile = nullptr;
    CParameterArchive archive;
    CTextTable table;
    bool read = false;
    switch (kind) {
      case CClipboardRecordBlock::eMetafile: read = block.GetMetafile(index, &metafile, &values); break;
      case CClipboardRecordBlock::eArchive: read = block.GetArchive(index, archive, &values); break;
      case CClipboardRecordBlock::eTextTable: read = block.GetTextTable(index, table, &values); break;
      default: read = false; break;
    }
    // A record must be whole and of sane sizes before anything is placed; a
    // table may come without a size (views give none), it is measured.
    const bool isTable = kind == CClipboardRecordBlock::eTextTable;
    const bool sized = PlausibleSize(values.width, values.height);
    // The print size is checked only when the record has both sizes, since the two are divided by
    // each other below.
    if (!read || (!isTable && !sized) ||
        (sized && HasPrintSize(values) && !PlausibleSize(values.scaledWidth, values.scaledHeight))) {
      if (metafile) DeleteEnhMetaFile(metafile);
      bad = TRUE;
      complete = FALSE;
      break;
    }
    RecordPlace place;
    place.rect = RECT{0, 0, values.width, values.height};
    bool placed = true;
    const bool printSize = sized && HasPrintSize(values);
    if (isTable && !printSize) {
      RECT extent{};
      placed = CalcTableExtent(nullptr, &extent, table, "Arial", 10) != FALSE;
      // An extent of 500 asks for a place 600 wide.
      const int w = static_cast<int>(extent.right * kTableRoom), h = static_cast<int>(extent.bottom * kTableRoom);
      RECT free{};
      placed = placed && FindFreePlace(&free, w, h);
      if (placed && w > 0 && h > 0) {
        // The place found may differ in size from the one asked for, and the scale makes up for
        // it: 300 found for 600 gives 0.5. `rect` keeps the unscaled 600.
        place.scaleX = static_cast<double>(free.right - free.left) / w;
        place.scaleY = static_cast<double>(free.bottom - free.top) / h;
        place.rect = RECT{free.left, free.top, free.left + w, free.top + h};
      }
    } else if (!printSize) {
      RECT free{};
      placed = FindFreePlace(&free, values.width, values.height);
      if (placed) {
        place.rect = free;
        if (kind == CClipboardRecordBlock::eArchive && !IsRectEmpty(&free)) {
          // The surface keeps its own size in `rect` and one scale, taken from the width, serves
          // both directions, so the picture is not distorted.
          place.scaleX = place.scaleY = static_cast<double>(free.right - free.left) / values.width;
          place.rect = RECT{free.left, free.top, free.left + values.width, free.top + values.height};
        }
      }
    } else {
      // A width of 400 to be printed at 1200 gives 3.0. No free place is looked for here, so
      // without a drop point the item starts at the paper's corner.
      place.scaleX = static_cast<double>(values.scaledWidth) / values.width;
      place.scaleY = static_cast<double>(values.scaledHeight) / values.height;
    }
    // One scale for both directions, the smaller so that the table stays inside its place: 0.5 and
    // 0.8 give 0.5.
    if (isTable) place.scaleX = place.scaleY = std::min(place.scaleX, place.scaleY);
    if (!placed) {
      // Until an item has been given the metafile, its handle belongs to this method and must be
      // deleted on each way out.
      if (metafile) DeleteEnhMetaFile(metafile);
      complete = FALSE;
      break;
    }
    if (dropPoint) {
      // Centres the scaled picture on the drop point. With left 0, width 400 and scale 3 the
      // centre is 600, so a drop at 1000 moves it by 400.
      const int cx = static_cast<int>(place.rect.left + (place.rect.right - place.rect.left) * place.scaleX / 2);
      const int cy = static_cast<int>(place.rect.top + (place.rect.bottom - place.rect.top) * place.scaleY / 2);
      OffsetRect(&place.rect, drop.x - cx, drop.y - cy);
    }
    CPrintSheetItem* item = AppendItem();
    bool given = false;
    switch (kind) {
      // The handle is cleared once it has been passed to the item, so nothing here uses it again.
      case CClipboardRecordBlock::eMetafile: given = item->SetEnhMetafile(metafile); metafile = nullptr; break;
      case CClipboardRecordBlock::eArchive: given = item->LoadSurface(archive); break;
      case CClipboardRecordBlock::eTextTable: given = item->SetTextTable(table); break;
    }
    if (!given) {
      // A surface whose archive is incomplete gets no item.
      m_items.pop_back();
      bad = TRUE;
      complete = FALSE;
      break;
    }
    item->scaleX = place.scaleX;
    item->scaleY = place.scaleY;
    item->rect = place.rect;
    // Tables always keep their proportions; for the other kinds the record's tag decides.
    item->keepAspect = isTable ? 1 : (values.tag ? 1 : 0);
    // Each record is raised as it arrives, so the last one of the block ends up in front.
    BringToFront(GetItemCount() - 1);
    UpdateDeleteButton();
  }
  // A chain must end in its end record; a record size below the header or
  // past the block breaks it there.
  if (complete && !block.GetRecord(-1)) bad = TRUE, complete = FALSE;
  block.Detach();  // the block stays its owner's
  // One message covers the whole block. A record that merely found no free place gives FALSE
  // without a message.
  if (bad) ReportMessage(print_strings::kBadImageData);
  KeepItemsOnPage();
  if (m_hWnd) Invalidate(FALSE);
  return complete;
}
