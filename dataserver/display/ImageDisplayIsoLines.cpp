// The iso-lines of CImageDisplay: the engine marks where a height map's
// level crosses a multiple of the line distance, and the painter colours
// those marks into the composed picture before the overlays go on top.
#include <algorithm>
#include <cmath>

#include "dataserver/display/DisplayRenderingEngine.h"
#include "dataserver/display/ImageDisplay.h"

// Colours a height map's level crossings into a composed bitmap. The setters store map, colours
// and levels; a different map pointer or new levels drop the cached marks, while new colours leave
// them valid because marks hold indices and not colours. GetIsoLineMarks computes the marks on
// demand, and DrawIsoLines samples them once per destination pixel. The colour list gets black
// when none is given, since drawing takes a modulo by its length.
void CImageDisplay::SetIsoLines(CImageDataStore* heightMap, const COLORREF* colours, int count,
                                const COLORREF* under) {
  if (heightMap != m_isoMap) {
    m_isoMap = heightMap;
    m_isoMarksValid = FALSE;
  }
  m_isoColours.assign(colours, colours + (colours && count > 0 ? count : 0));
  if (m_isoColours.empty()) m_isoColours.push_back(0x000000);
  m_isoUnder = under != nullptr;
  m_isoUnderColour = under ? *under : 0;
}

void CImageDisplay::SetIsoLineSettings(double distance, double offset, double lower, double upper) {
  m_isoLevels[0] = distance, m_isoLevels[1] = offset, m_isoLevels[2] = lower, m_isoLevels[3] = upper;
  m_isoMarksValid = FALSE;
}

const CRowBuffer* CImageDisplay::GetIsoLineMarks(BOOL silent) {
  IDisplayRenderingEngine* engine = GetDisplayRenderingEngine();
  if (!m_isoMap || !engine) return nullptr;
  if (!m_isoMarks) m_isoMarks = std::make_unique<CRowBuffer>();
  // Only a result of 1 makes the marks valid; after any other result the next call computes again.
  if (!m_isoMarksValid) m_isoMarksValid = engine->ComputeIsoLines(m_isoMarks.get(), m_isoMap, m_isoLevels, silent) == 1;
  return m_isoMarksValid ? m_isoMarks.get() : nullptr;
}

BOOL CImageDisplay::DrawIsoLines(CDisplayBitmap& composition, const RECT& placed, const RECT& source, BOOL silent) {
  const CRowBuffer* marks = GetIsoLineMarks(silent);
  BYTE* bits = composition.GetBits();
  const int stride = composition.GetStride(), bpp = composition.GetBytesPerPixel();
  const int width = composition.GetVisibleWidth(), height = composition.GetVisibleHeight();
  const LONG pw = placed.right - placed.left, ph = placed.bottom - placed.top;
  const LONG sw = source.right - source.left, sh = source.bottom - source.top;
  // Without marks the image is left as it is: nothing to draw is no failure.
  if (!marks || !bits || bpp < 3 || pw <= 0 || ph <= 0 || sw <= 0 || sh <= 0) return TRUE;
  // Clipping to the visible bitmap keeps the writes inside it. Source positions are still counted
  // from placed.left and placed.top, so a partly hidden image does not shift.
  const int x0 = std::max<LONG>(0, placed.left), x1 = std::min<LONG>(width, placed.right);
  const int y0 = std::max<LONG>(0, placed.top), y1 = std::min<LONG>(height, placed.bottom);
  const int count = static_cast<int>(m_isoColours.size());
  for (int y = y0; y < y1; ++y) {
    // With sh 100 and ph 200, the row 51 below the top reads source row 51 * 100 / 200 = 25. The
    // product is 64 bits wide so that it cannot overflow.
    const long long sy = source.top + static_cast<long long>(y - placed.top) * sh / ph;
    const BYTE* row = marks->GetRow(static_cast<int>(sy));
    BYTE* out = bits + static_cast<std::ptrdiff_t>(y) * stride;
    for (int x = x0; x < x1; ++x) {
      const long long sx = source.left + static_cast<long long>(x - placed.left) * sw / pw;
      const BYTE mark = row && sx >= 0 && sx < marks->GetColumns() ? row[sx] : 0;
      if (!mark && !m_isoUnder) continue;
      // The low seven bits choose the colour and wrap around the list: with three colours, mark
      // 0x85 gives 5 % 3 = 2.
      const COLORREF c = mark ? m_isoColours[(mark & 0x7F) % count] : m_isoUnderColour;
      BYTE* pixel = out + static_cast<std::ptrdiff_t>(x) * bpp;
      pixel[0] = GetBValue(c), pixel[1] = GetGValue(c), pixel[2] = GetRValue(c);
    }
  }
  return TRUE;
}
