/*
 * Builds the wavelength colour bar when a result arrives, reserves a band for it and draws it
 * there. OnResultReady fills the bar that the display owns, GetBandHeight turns it into room below
 * the image, and OnDraw paints it into that room after the base has drawn the result. Until the
 * bar is set no band is reserved and nothing extra is drawn.
 */
#include "dataserver/views/modes/RecordingViewLambdaCodeColor.h"

#include "dataserver/calc/WavelengthColor.h"
#include "dataserver/display/ImageDisplay.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/image/ImageDataStore.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

IMPLEMENT_DYNCREATE(CRecordingViewLambdaCodeColor, CRecordingViewXY)

const CDisplayColorBar* CRecordingViewLambdaCodeColor::GetColorBar() const {
  CRecordingViewManager* manager = GetViewManager();
  CImageDisplay* display = manager ? manager->GetImageDisplay() : nullptr;
  return display ? &display->ColorBar() : nullptr;
}

void CRecordingViewLambdaCodeColor::OnResultReady() {
  CRecordingDocument* document = GetRecordingDocument();
  CImageDataStore* store = document ? document->PeekMainStore() : nullptr;
  CImageDisplay* display = GetViewManager() ? GetViewManager()->GetImageDisplay() : nullptr;
  if (store && store->HasData() && GetWorker() && display) {
    const int channels = static_cast<int>(store->GetGeometry().m_nChannels);
    auto centre = [store](int channel) {
      double start = 0, end = 0;
      store->GetDetectionRange(channel, start, end);
      return (start + end) / 2;
    };
    // Detection ranges are in metres: a first channel from 500e-9 to 510e-9 has its centre at
    // 505e-9 and reaches the bar as 505 nm. With a single channel both ends are equal.
    const double first = centre(0), last = centre(channels - 1);
    BYTE table[768];
    BuildWavelengthBar(first, last, table);
    display->ColorBar().Set(table, first * 1e9, last * 1e9, "Wavelength [nm]");
    UpdateScrollSizes();  // the bar's room below the image
  }
  // The base draws at once, so the bar and the scroll sizes have to be ready before it runs.
  CRecordingViewLambdaCode::OnResultReady();
}

int CRecordingViewLambdaCodeColor::GetBandHeight() const {
  const CDisplayColorBar* bar = GetColorBar();
  // If CalcImageRect asks for the band height in turn, the nested call finds m_measuringBand set
  // and gets 0, which ends the recursion.
  if (!bar || !bar->IsSet() || m_measuringBand) return 0;
  m_measuringBand = true;
  RECT image{};
  const int width = CalcImageRect(&image) ? image.right - image.left : 0;
  m_measuringBand = false;
  HDC screen = ::GetDC(nullptr);
  const int band = bar->GetBandHeight(screen, width);
  if (screen) ::ReleaseDC(nullptr, screen);
  return kBandGap + band;
}

void CRecordingViewLambdaCodeColor::OnDraw(CDC* dc) {
  CRecordingViewLambdaCode::OnDraw(dc);
  const CDisplayColorBar* bar = GetColorBar();
  RECT image{};
  if (!bar || !bar->IsSet() || !CalcImageRect(&image)) return;
  // Below the image, as wide as it, in the scrolled coordinates OnDraw draws in.
  HDC hdc = dc->GetSafeHdc();
  const CPoint scroll = GetScrollPosition();
  ::OffsetRect(&image, scroll.x, scroll.y);
  const RECT band{image.left, image.bottom + kBandGap, image.right, image.bottom + GetBandHeight()};
  bar->Draw(hdc, band);
}
