#include "dataserver/topography/SurfaceRenderer.h"

#include <atomic>

namespace {
std::atomic<ISurfaceRenderer*> g_renderer{nullptr};
}  // namespace

ISurfaceRenderer* SetSurfaceRenderer(ISurfaceRenderer* renderer) { return g_renderer.exchange(renderer); }

ISurfaceRenderer* GetSurfaceRenderer() { return g_renderer.load(); }
