#pragma once
// The pictures of the pinhole adjustment's light path, one per element:
// the secondary beam splitter that sends the sample's light to channel 1
// (straight on) and channel 2 (reflected down, then on), each channel's
// emission filter and its detector. Each draws into its own rectangle; the
// beam crosses an element at the height of its channel's row, so that the
// elements set side by side join into one path.
#include "platform/win/gdi/GdiTypes.h"

enum class LightPathElement { kSplitter, kFilter1, kDetector1, kFilter2, kDetector2 };

// The colours the elements are drawn in (the beam, a filter, a detector,
// the splitter plate), for the tests that find them on the screen.
inline constexpr COLORREF kLightPathBeam = RGB(0, 160, 0), kLightPathFilter = RGB(230, 180, 0),
                          kLightPathDetector = RGB(40, 40, 120), kLightPathPlate = RGB(90, 90, 90);

// `firstRow`, `secondRow`: the heights of channel 1's and channel 2's row
// within the splitter's rectangle (pixels from its top), where the beam
// leaves it; with no second row (<= 0) the splitter sends nothing down.
// Filters and detectors take the beam at their middle.
void DrawLightPathElement(HDC dc, const RECT& area, LightPathElement element, int firstRow, int secondRow);
