/*
 * Turns a time-image view into one cell per channel plus a last cell for all of them.
 * GetImageCellCount sets how many cells there are, and SelectImageCell sets up the display for the
 * cell about to be used.
 */
#include "dataserver/views/modes/RecordingViewSplitTimeImages.h"

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/image/ImageDataStore.h"

namespace {
constexpr DWORD kSingleChannel = 0x00A0;
}  // namespace

CRecordingViewSplitTimeImages::CRecordingViewSplitTimeImages(DWORD modeWord, BOOL timeVertical)
    : CRecordingViewTimeImages(modeWord, timeVertical) {
  SetSeparators(TRUE);
}

int CRecordingViewSplitTimeImages::GetImageCellCount() const {
  CRecordingDocument* document = GetRecordingDocument();
  CImageDataStore* store = document ? document->PeekMainStore() : nullptr;
  if (!store || !store->HasData()) return 0;
  return static_cast<int>(store->GetGeometry().m_nChannels) + 1;
}

BOOL CRecordingViewSplitTimeImages::SelectImageCell(int index) {
  const bool all = index >= GetImageCellCount() - 1;
  // With two channels the count is 3: cells 0 and 1 add kSingleChannel and set that channel, cell
  // 2 takes the plain word.
  SetModeWord(all ? GetModeWord() : GetModeWord() | kSingleChannel);
  CRecordingViewManager* manager = GetViewManager();
  if (CImageDisplay* display = manager ? manager->GetImageDisplay() : nullptr)
    if (!all) display->Parameters().SetPlane(index);
  return TRUE;
}

void CRecordingViewSplitTimeImages::ChooseLayout(int n, int, int, int* columns, int* rows) const {
  *columns = IsTimeVertical() ? n : 1;
  *rows = IsTimeVertical() ? 1 : n;
}
