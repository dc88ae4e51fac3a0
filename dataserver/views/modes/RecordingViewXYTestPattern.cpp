// The XY view's test pattern (command 3187): a fixed grid of lines and
// three circles in the overlay, for checking the scanner's geometry.
#include "dataserver/display/ImageDisplay.h"
#include "dataserver/overlay/OverlayElement.h"
#include "dataserver/views/modes/RecordingViewXY.h"

BOOL CRecordingViewXY::AddTestPattern() {
  CImageDisplay* display = GetBoundDisplay();
  CImageDataStore* store = QueryRecording();
  DisplayOverlayRef overlay = display && store ? display->GetImageOverlay(store, TRUE) : DisplayOverlayRef();
  if (!overlay) return FALSE;
  BeginUpdate();
  const int width = overlay->GetLineWidth();
  overlay->SetLineWidth(1, FALSE);
  BOOL added = TRUE;
  for (int d = 20; d <= 500; d += 20) {
    // The scanner's calibrated steps, not the plain distances.
    const double c = 0.9823 * d + 0.602;
    const DisplayOverlayPoint across[2] = {{0, c}, {512, c}}, down[2] = {{c, 0}, {c, 512}};
    added = added && overlay->AddElement(kOverlayLine, across, 2) >= 0 && overlay->AddElement(kOverlayLine, down, 2) >= 0;
  }
  for (double through : {275.646, 354.23, 452.46}) {
    const DisplayOverlayPoint circle[2] = {{256, 256}, {through, 256}};
    added = added && overlay->AddElement(kOverlayCircle, circle, 2) >= 0;
  }
  overlay->SetLineWidth(width, FALSE);
  display->InvalidateAllBitmaps(display);
  EndUpdate();
  if (m_hWnd) {
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    ::UpdateWindow(m_hWnd);
  }
  return added;
}
