#include "dataserver/render3d/stages/VolumeRenderPipeline.h"

#include <atomic>

namespace {
std::atomic<VolumeRenderPipelineMaker> g_maker{nullptr};
}

void SetVolumeRenderPipelineMaker(VolumeRenderPipelineMaker maker) { g_maker = maker; }

VolumeRenderPipelineMaker GetVolumeRenderPipelineMaker() { return g_maker.load(); }
