#pragma once
// The height colours of a topography height map, kept in one place: the
// map's palette tables hold them (black for holes, then blue, cyan, green,
// yellow, red over the 8-bit display levels), and its lookup table of
// channel 0 is the ramp that spreads the shown height range (the height
// thresholds) over those levels. The display engine applies the ramp and
// then the palette when it paints the map in mono; the legend and the
// surface pane read the same palette.
//
// UI thread; the tables lock themselves.
#include "dataserver/display/DisplayParameters.h"
#include "platform/base/WinTypes.h"

class CImageDataStore;
class CImageDisplay;

// The map's palette tables become the height colours; FALSE without them.
BOOL SetHeightColours(CImageDataStore* map);
// The palette's 256 red, green and blue entries; FALSE without the tables.
BOOL ReadHeightColours(CImageDataStore* map, BYTE red[256], BYTE green[256], BYTE blue[256]);
// Channel 0 of the map's lookup tables becomes the ramp lower -> 0,
// upper -> 255 (8-bit levels); the tables are left alone when they hold it
// already, so painting does not drop their caches. FALSE without them.
BOOL SetHeightRamp(CImageDataStore* map, int lower, int upper);

// While it lives the display paints in mono with channel 0 alone in one
// primary colour, so the map's one channel goes through its ramp and the
// palette unmixed; the display's mode bit and colour come back at its end.
class CHeightColourPaint {
 public:
  CHeightColourPaint(CImageDisplay* display, BOOL active);
  ~CHeightColourPaint();
  CHeightColourPaint(const CHeightColourPaint&) = delete;
  CHeightColourPaint& operator=(const CHeightColourPaint&) = delete;

 private:
  CImageDisplay* m_display = nullptr;
  DWORD m_mode = 0;
  COLORREF m_colour = 0;
};
