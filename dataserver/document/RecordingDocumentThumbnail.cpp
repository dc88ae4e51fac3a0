// Thumbnails of a recording document: its main image through a copy of the
// current view's display, at the middle plane; a regions' table as its
// diagram.
#include <cstdlib>
#include <cstring>

#include "dataserver/calc/LambdaCalculation.h"
#include "dataserver/display/ImageDisplay.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/document/PlotPreview.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/document/RecordingSession.h"
#include "dataserver/parameters/RecordingThumbnail.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {
constexpr size_t kSizeAt = 2;  // the block is a bitmap file image
constexpr COLORREF kCodedColours[3] = {0x0000FF, 0x00FF00, 0xFF0000};  // red, green, blue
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
  if (!store->IsSpectral()) return display.MakeThumbnail(store, width, height, TRUE);

  // Spectral data: the middle plane and time point, colour-coded.
  if (g.m_nTimePoints == 0) return nullptr;
  auto* coded = new CImageDataStore();
  BYTE* block = nullptr;
  if (CalculateLambdaCode(store, static_cast<int>(g.m_nPlanes / 2), static_cast<int>(g.m_nTimePoints / 2), coded)) {
    for (int channel = 0; channel < 3; ++channel) display.SetChannelColor(channel, kCodedColours[channel]);
    p.m_sectionZ = 0;
    p.m_timeIndex = 0;
    p.m_plane = 0;
    block = display.MakeThumbnail(coded, width, height, TRUE);
  }
  coded->Release();
  return block;
}

HBITMAP CRecordingDocument::CreateThumbnailBitmap(int width, int height) {
  // A regions' table is better seen as its curves over time.
  if (IsMeanOfRoiScan()) return MakeMeanOfRoiThumbnail(0, 0, width, height, m_stores[0]);
  BYTE* block = RenderThumbnail(width, height);
  if (!block) return nullptr;
  DWORD size = 0;
  std::memcpy(&size, block + kSizeAt, sizeof size);
  HBITMAP bitmap = BitmapFromBmpFile(block, size);
  std::free(block);
  return bitmap;
}

BOOL CRecordingDocument::TakeBitmap(HBITMAP bitmap) {
  return bitmap && m_pSession ? m_pSession->TakeBitmap(this, bitmap) : FALSE;
}
