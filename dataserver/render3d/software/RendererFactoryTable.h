#pragma once
// The renderer set's factory table: one row per render mode that has a
// software object, with the group whose object it shares, the processor
// test that picks the SIMD variant, and the two factories. Adding a mode is
// one row.
#include "platform/base/WinTypes.h"
#include "platform/com/HResult.h"

class CShadowProjectionRendererBase;
class CShadowRendererBase;
class CSliceRenderer;
class CVoxelSurfaceRendererBase;

enum class RenderObjectGroup { ShadowProjection, Shadow, Transparency, MaximumProjection, VoxelSurface };

struct RendererFactoryRow {
  LONG mode;
  RenderObjectGroup group;
  int (*wantsSimd)();
  // The group's kind decides which pair is set.
  CShadowProjectionRendererBase* (*makeShadowProjection)(bool simd);
  CSliceRenderer* (*makeSlice)(bool simd);
  CShadowRendererBase* (*makeShadow)(bool simd);
  CVoxelSurfaceRendererBase* (*makeVoxelSurface)(bool simd);
};

// Null past the last row.
const RendererFactoryRow* FindRendererFactory(LONG mode);
const RendererFactoryRow* RendererFactoryRows(int* count);
