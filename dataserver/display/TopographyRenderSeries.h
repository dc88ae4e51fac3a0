#pragma once
// The image operation " -> Topography series ": a movie of pseudo-3D views of
// a height map. Each frame's view, light and material settings are
// interpolated between the key frames of a topography series (a smooth curve
// through the keys), the height map is drawn by the pseudo-3D renderer into
// an off-screen 24-bit bitmap, and the bitmap becomes one plane of a
// three-channel 8-bit result (red, green, blue).
//
// Runs on the calculation's thread; the series record and the result store
// are the caller's. The surface drawing is the installed surface renderer
// (SurfaceRenderer.h): without one every frame fails.
#include <vector>

#include "dataserver/foundation/ProgressThread.h"
#include "dataserver/foundation/Render3dProperties.h"
#include "dataserver/image/ImageGeometry.h"

class CImageDataStore;
class CTopographySeries;

inline constexpr DWORD kMsgInvalidRenderSeries = 0x12000CF9;  // "Invalid parameters for render series operation."
inline constexpr DWORD kMsgSeriesFrameTooSmall = 0x15000D6B;  // "%s": the frame size asked and the smallest

// The result geometry: frame width x height, one plane per frame, one time
// point, three 8-bit channels. 0 (reported) for a missing or unwritable
// record, or frames the drawn surface has no room in (below 11 x 11 pixels;
// the lit surface is its renderer's).
int SetupRenderSeriesGeometry(CImageGeometry* geometry, CTopographySeries* series);
// 1 all frames done, -1 stopped, -2 a frame failed (the frames stored stay).
int RenderTopographySeries(CImageDataStore* result, CTopographySeries* series, CProgressThread* progress);
// The render settings of a frame; 0 when memory runs out.
int InterpolateSeriesFrame(CRender3dPropertiesEx* frame, const CTopographySeries* series, int frameIndex);
// Draws one frame into plane frameIndex of the result; 1 or 0. A frame too
// small for the axes' labels shows the surface alone, as the pane does.
int RenderSeriesFrame(CImageDataStore* result, int frameIndex, const CTopographySeries* series,
                      const CRender3dPropertiesEx* frame);
// The smooth curve through the keys (spread evenly over 0..1) at position
// 0..1; 0 when memory runs out.
int InterpolateKeyValue(double* value, const std::vector<double>& keys, double position);
