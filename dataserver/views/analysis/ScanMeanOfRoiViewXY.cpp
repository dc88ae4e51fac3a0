/*
 * Shows the owner's reference image with the scanned regions laid over it. The image's kind and
 * geometry choose a display mode word, and the paint methods set that word, plus plane and time
 * for plane images, before the picture is drawn between BeginUpdate and EndUpdate. Painting does
 * not fetch the regions: ApplyRoiOverlay hands the display a copy of them, and none of the paint
 * methods here calls it.
 */
#include "dataserver/views/analysis/ScanMeanOfRoiViewXY.h"

#include <new>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/image/ImageGeometry.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/views/analysis/ScanRegionsInImage.h"
#include "dataserver/views/analysis/ScanMeanOfRoiView.h"
#include "dataserver/views/base/DisplayMode.h"
#include "dataserver/views/base/DisplayPosition.h"
#include "platform/afx/Dc.h"

IMPLEMENT_DYNCREATE(CScanMeanOfRoiViewXY, CRecordingViewXY)

namespace {

constexpr DWORD kScanRoiPlaneWord = 0x180, kScanRoiLineWord = 0x2181;

}  // namespace

CImageDataStore* CScanMeanOfRoiViewXY::QueryRecording() const {
  return m_owner ? m_owner->ReferenceImage() : nullptr;
}

DWORD CScanMeanOfRoiViewXY::ModeWord(CImageDataStore* image) {
  if (!image) return kScanRoiPlaneWord;
  const CImageGeometry g = image->GetGeometry();
  const int kind = image->GetImageKind();
  // One line with 20 planes and 5 time points is a line layout, 0x2181; the same line with a
  // single time point stays at 0x180 unless its kind is 1 or 9.
  const bool lineLayout = kind == 1 || kind == 9 || (g.m_nLines < 2 && g.m_nPlanes > 1 && g.m_nTimePoints > 1);
  return lineLayout ? kScanRoiLineWord : kScanRoiPlaneWord;
}

// The main store is asked through the base class by name, because this class's own QueryRecording
// returns the owner's reference image instead.
CVectorOverlay* CScanMeanOfRoiViewXY::CopyShownRegions() const {
  // The recording of a store that is not the means and scanned regions.
  auto scanned = [](CImageDataStore* store) -> COleRecording* {
    COleRecording* recording = nullptr;
    if (!store || store->GetImageKind() == 7 || !store->GetRecording(&recording) || !recording) return nullptr;
    recording->Release();  // the store keeps it
    // With GetUseROIs off, an overlay that does hold elements still counts as no regions, and the
    // search goes on to the second store.
    const CVectorOverlay* regions = recording->GetUseROIs() ? recording->GetRoiOverlay() : nullptr;
    return regions && regions->GetElementCount() > 0 ? recording : nullptr;
  };
  // The main store's image was fitted to its regions; the second store's
  // image was scanned whole.
  if (COleRecording* main = scanned(CRecordingViewDocInterface::QueryRecording()))
    return CopyScanRegionsInImage(main);
  COleRecording* second = scanned(QueryRecordingData());
  if (!second) return nullptr;
  auto* copy = new (std::nothrow) CVectorOverlay;
  if (copy && copy->CopyFrom(second->GetRoiOverlay())) return copy;
  if (copy) copy->Release();
  return nullptr;
}

void CScanMeanOfRoiViewXY::ApplyRoiOverlay() {
  CImageDataStore* image = QueryRecording();
  if (!image || ModeWord(image) != kScanRoiPlaneWord) return;
  CVectorOverlay* shown = CopyShownRegions();
  // The empty overlay is still handed to the display, so that regions copied there earlier do not
  // stay on show.
  if (!shown) shown = new (std::nothrow) CVectorOverlay;  // no regions: an empty overlay
  BeginUpdate();
  // The display keeps an overlay of its own for the word; it takes a copy.
  DisplayMode().SetModeWord(kScanRoiPlaneWord);
  CImageDisplay* display = GetBoundDisplay();
  if (display && shown) display->CopyOverlayFrom(image, shown);
  EndUpdate();
  if (shown) shown->Release();
  OnRefreshOverlay();
  if (m_hWnd) Invalidate(FALSE);
}

void CScanMeanOfRoiViewXY::PrepareDisplay() {
  CImageDataStore* image = QueryRecording();
  if (!image) return;
  const DWORD word = ModeWord(image);
  DisplayMode().SetModeWord(word);
  // Line layouts stop here and leave the section and time index as they were.
  if (word != kScanRoiPlaneWord) return;
  DisplayPosition().SetSectionZ(GetPlanePosition());
  DisplayPosition().SetTimeIndex(GetTimePosition());
}

void CScanMeanOfRoiViewXY::OnDraw(CDC* dc) {
  BeginUpdate();
  PrepareDisplay();
  CRecordingViewXY::OnDraw(dc);
  EndUpdate();
}

BOOL CScanMeanOfRoiViewXY::DrawImageFitted(CDC* dc, const RECT* rect) {
  BeginUpdate();
  PrepareDisplay();
  const BOOL drawn = CRecordingViewXY::DrawImageFitted(dc, rect);
  EndUpdate();
  return drawn;
}

BOOL CScanMeanOfRoiViewXY::DrawToMetafile(CDC* dc, int item, const RECT* rect, double scaleX, double scaleY) {
  if (item != 0 || !dc || !rect) return FALSE;
  if (!IsMetafileDC(dc->GetSafeHdc())) return CRecordingViewXY::DrawToMetafile(dc, item, rect, scaleX, scaleY);
  BeginUpdate();
  PrepareDisplay();
  RECT image{};
  // DrawMetafileStrip fills in the image rectangle that DrawRenderingFitted needs, so the order of
  // the two counts.
  const BOOL drawn = DrawMetafileStrip(dc, *rect, &image) && DrawRenderingFitted(dc, image);
  EndUpdate();
  return drawn;
}
