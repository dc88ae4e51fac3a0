/*
 * Keeps one process-wide maker function, CVolumeTexturePipeline::Make until replaced, in an atomic
 * so that threads can swap and read it concurrently.
 */
#include "dataserver/render3d/stages/VolumeRenderPipeline.h"

#include <atomic>

#include "dataserver/render3d/stages/VolumeTexturePipeline.h"

namespace {
std::atomic<VolumeRenderPipelineMaker> g_maker{&CVolumeTexturePipeline::Make};
}

void SetVolumeRenderPipelineMaker(VolumeRenderPipelineMaker maker) { g_maker = maker; }

VolumeRenderPipelineMaker GetVolumeRenderPipelineMaker() { return g_maker.load(); }
