/*
 * Maps a render mode number to a row holding its object group, a processor test and a factory for
 * that group's renderer. A caller finds the row, then calls its one factory that is not null with
 * a flag choosing the SIMD or the plain class. Nothing here runs the test or ties its answer to
 * that flag.
 */
#include "dataserver/render3d/software/RendererFactoryTable.h"

#include <new>

#include "dataserver/foundation/ProcessorFeatures.h"
#include "dataserver/render3d/software/MaximumProjectionRenderer.h"
#include "dataserver/render3d/software/MaximumProjectionRendererMmx.h"
#include "dataserver/render3d/software/ShadowProjectionRenderer.h"
#include "dataserver/render3d/software/ShadowRenderer.h"
#include "dataserver/render3d/software/ShadowRendererMmx.h"
#include "dataserver/render3d/software/ShadowProjectionRendererMmx.h"
#include "dataserver/render3d/software/TransparencyRendererMmx.h"
#include "dataserver/render3d/software/VoxelSurfaceRenderer.h"
#include "dataserver/render3d/software/VoxelSurfaceRendererMmx.h"
#include "dataserver/render3d/software/WarpCompositingPass.h"

namespace {

// Stricter than HasMmx alone: an MMX processor of another family passes the test of modes 0 to 2
// but not that of modes 3, 5 and 6.
int MmxFamily6Or15() { return HasMmx() && (IsProcessorFamily6() || IsProcessorFamily15()); }

// Like the other factories, returns null when memory runs out instead of throwing, and keeps no
// reference to the new object.
CShadowProjectionRendererBase* MakeShadowProjection(bool simd) {
  if (simd) return new (std::nothrow) CShadowProjectionRendererMmx;
  return new (std::nothrow) CShadowProjectionRenderer;
}

CShadowRendererBase* MakeShadow(bool simd) {
  if (simd) return new (std::nothrow) CShadowRendererMmx;
  return new (std::nothrow) CShadowRenderer;
}

CSliceRenderer* MakeTransparency(bool simd) {
  if (simd) return new (std::nothrow) CTransparencyRendererMmx;
  return new (std::nothrow) CWarpCompositingPass;
}

CSliceRenderer* MakeMaximumProjection(bool simd) {
  if (simd) return new (std::nothrow) CMaximumProjectionRendererMmx;
  return new (std::nothrow) CMaximumProjectionRenderer;
}

CVoxelSurfaceRendererBase* MakeVoxelSurface(bool simd) {
  if (simd) return new (std::nothrow) CVoxelSurfaceRendererMmx;
  return new (std::nothrow) CVoxelSurfaceRenderer;
}

// The factories return different base classes, so each has its own column and a row fills exactly
// one.
const RendererFactoryRow kRows[] = {
    {0, RenderObjectGroup::ShadowProjection, HasMmx, MakeShadowProjection, nullptr, nullptr, nullptr},
    {1, RenderObjectGroup::ShadowProjection, HasMmx, MakeShadowProjection, nullptr, nullptr, nullptr},
    {2, RenderObjectGroup::Shadow, HasMmx, nullptr, nullptr, MakeShadow, nullptr},
    {3, RenderObjectGroup::Transparency, MmxFamily6Or15, nullptr, MakeTransparency, nullptr, nullptr},
    {5, RenderObjectGroup::MaximumProjection, MmxFamily6Or15, nullptr, MakeMaximumProjection, nullptr, nullptr},
    {6, RenderObjectGroup::VoxelSurface, MmxFamily6Or15, nullptr, nullptr, nullptr, MakeVoxelSurface},
};

}  // namespace

// Searches by the mode field because modes are not row positions: there is no mode 4, and mode 5
// sits at index 4. An unlisted mode gives null.
const RendererFactoryRow* FindRendererFactory(LONG mode) {
  for (const RendererFactoryRow& row : kRows)
    if (row.mode == mode) return &row;
  return nullptr;
}

const RendererFactoryRow* RendererFactoryRows(int* count) {
  if (count) *count = static_cast<int>(sizeof kRows / sizeof kRows[0]);
  return kRows;
}
