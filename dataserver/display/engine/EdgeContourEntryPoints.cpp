/*
 * Checks and locks the stores, then runs the edge and contour workers. The workers report nothing
 * themselves, so their failures are reported here. The edge image goes into a second store, the
 * contour marks into a byte plane that is first resized to the section.
 */
#include "dataserver/display/RowBuffer.h"
#include "dataserver/display/engine/EdgeContourWorkers.h"
#include "dataserver/display/engine/EngineEntryPoints.h"
#include "dataserver/display/engine/EngineMessages.h"
#include "dataserver/display/engine/EngineStoreAccess.h"

using namespace RenderParams;

int ComputeEdgeImage(CImageDataStore* source, CImageDataStore* target, const CRenderParameters* p, BOOL silent) {
  // The worker still reads row r - 1 of the source after writing that row of the target, so the
  // two must be different stores.
  if (!source || !target || !p || source == target) return ReportEngineFailure(kMsgPaintInvalid, silent);
  CEngineStoreAccess in(source);
  if (!in.Locked()) return ReportEngineFailure(kMsgPaintInvalid, silent);
  CEngineStoreAccess out(target);
  if (!out.Locked()) return ReportEngineFailure(kMsgPaintInvalid, silent);
  if (!RenderEdgeImage(out.Root(), out.Geometry(), in.Root(), in.Geometry(), AxisPair(*p)))
    return ReportEngineFailure(kMsgEngineLowOnMemory, silent);
  return 1;
}

int ComputeContourLines(CRowBuffer* plane, const CRenderParameters* p, CImageDataStore* store, int channel, int time,
                        int z, const double levels[4], BOOL silent) {
  if (!plane || !p || !store || !levels) return ReportEngineFailure(kMsgPaintInvalid, silent);
  CEngineStoreAccess access(store);
  if (!access.Locked() || !CheckRenderGeometry(&access.Geometry(), 0))
    return ReportEngineFailure(kMsgPaintInvalid, silent);
  const CImageGeometry& g = access.Geometry();
  // Each level is divided by this before it reaches the worker: a factor of 8190 gives scale 2,
  // which turns 100 into 50.
  const double scale = store->GetIntensityFactor(0) / 4095.0;
  int W = 0, H = 0;
  // The negated >= also refuses a NaN scale.
  if (!(scale >= 1e-50) || channel < 0 || static_cast<DWORD>(channel) >= g.m_nChannels || z < 0 ||
      static_cast<DWORD>(z) >= g.m_nPlanes || time < 0 || static_cast<DWORD>(time) >= g.m_nTimePoints ||
      !GetSectionSize(&W, &H, g, AxisPair(*p)))
    return ReportEngineFailure(kMsgPaintInvalid, silent);
  // Resize has to come first, as the row table is taken from the resized plane.
  if (!plane->Resize(W, H, 1, TRUE) ||
      !RenderContourLines(plane->GetRowTable(), W, H, AxisPair(*p), access.Root(), g, channel, time, z,
                          levels[0] / scale, levels[1] / scale, levels[2] / scale, levels[3] / scale))
    return ReportEngineFailure(kMsgEngineLowOnMemory, silent);
  return 1;
}
