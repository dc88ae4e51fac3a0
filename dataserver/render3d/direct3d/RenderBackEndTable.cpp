/*
 * Holds the makers in atomics, so a row can be read while another thread fills it; a row out of
 * range is ignored or read as null.
 */
#include <atomic>

#include "dataserver/render3d/direct3d/RenderBackEnd.h"

namespace {
std::atomic<RenderBackEndMaker> g_makers[kRenderBackEndRows];
}

void SetRenderBackEndMaker(int row, RenderBackEndMaker maker) {
  if (row >= 0 && row < kRenderBackEndRows) g_makers[row] = maker;
}

RenderBackEndMaker GetRenderBackEndMaker(int row) {
  return row >= 0 && row < kRenderBackEndRows ? g_makers[row].load() : nullptr;
}
