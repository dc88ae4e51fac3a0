// Thumbnails of a recording document: its main image through a copy of the
// current view's display, at the middle plane.
#include <cstdlib>
#include <cstring>

#include "dataserver/core/ImageDisplay.h"
#include "dataserver/document/ImageDataStore.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/document/RecordingThumbnail.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {
constexpr size_t kSizeAt = 2;  // the block is a bitmap file image
}  // namespace

BYTE* CRecordingDocument::RenderThumbnail(int width, int height) {
  CImageDataStore* store = m_stores[0];
  const CImageDisplay* current = m_viewManager.GetCurrentDisplay();
  if (!store || !current || !store->HasData()) return nullptr;
  const CImageGeometry g = store->GetGeometry();
  if (g.m_nPlanes == 0) return nullptr;
  CImageDisplay display;
  if (!display.CopyFrom(*current)) return nullptr;
  CDisplayParameters& p = display.Parameters();
  p.m_displayMode &= CDisplayParameters::kModeFlag;
  const int kind = store->GetImageKind();
  if (kind == kImageKindZScan || kind == kImageKindLineTimeSeries || kind == kImageKind9 || kind == kImageKind10)
    p.m_displayMode |= 0x2001;
  p.m_sectionX = 0;
  p.m_sectionY = 0;
  p.m_sectionZ = static_cast<int>(g.m_nPlanes / 2);
  return display.MakeThumbnail(store, width, height, TRUE);
}

HBITMAP CRecordingDocument::CreateThumbnailBitmap(int width, int height) {
  if (IsMeanOfRoiScan()) return nullptr;
  BYTE* block = RenderThumbnail(width, height);
  if (!block) return nullptr;
  DWORD size = 0;
  std::memcpy(&size, block + kSizeAt, sizeof size);
  HBITMAP bitmap = BitmapFromBmpFile(block, size);
  std::free(block);
  return bitmap;
}
