#pragma once
// The binary archive of a pseudo-3D surface as print sheets pass it on:
// the renderer's settings (its own stored form), the render properties, the data rectangle, the
// plane's width and height and its bytes (one per sample, row after row).
// Reading checks every part: sizes are positive, their product is capped
// and must equal the stored samples.
#include <cstdint>
#include <vector>

#include "platform/base/WinTypes.h"

class CParameterArchive;
class CPseudo3dRenderer;
struct CRender3dProperties;

struct SurfacePicture {
  RECT surfaceRect{};
  int sampleWidth = 0, sampleHeight = 0;
  std::vector<BYTE> samples;
};

// The largest plane a surface record may carry (samples).
inline constexpr int64_t kMaxSurfaceSamples = int64_t(4096) * 4096;

// Writes or reads (as the archive is set) the whole surface; on a failed
// read the outputs are left partly filled and must not be used.
BOOL ExchangeSurface(CParameterArchive& archive, CPseudo3dRenderer& renderer, CRender3dProperties& properties,
                     SurfacePicture& picture);
