/*
 * Turns one plane of a channel into bytes by way of the channel's lookup table, optionally
 * shifted. Everything is checked before any work starts, and each failure leaves through
 * ReportEngineFailure. The access object must outlive the extraction, because geometry, lookup
 * tables and image root are all taken from it.
 */
#include <algorithm>
#include <cstring>

#include "dataserver/display/engine/EngineEntryPoints.h"
#include "dataserver/display/engine/EngineMessages.h"
#include "dataserver/display/engine/EngineStoreAccess.h"
#include "dataserver/display/engine/LutBytemap.h"
#include "dataserver/display/engine/ScratchPool.h"
#include "dataserver/overlay/ChannelLookupTables.h"

using namespace RenderParams;

int ExtractPlaneThroughTable(BYTE** rows, int* width, int* height, const CRenderParameters* p,
                             CImageDataStore* store, int channel, int x, int y, int z, int t, int shift,
                             BOOL silent) {
  if (!p || !store) return ReportEngineFailure(kMsgProfileInvalid, silent);
  CEngineStoreAccess access(store);
  if (!access.Locked() || !CheckRenderGeometry(&access.Geometry(), 0) || !access.FetchTables() || !width ||
      !height)
    return ReportEngineFailure(kMsgProfileInvalid, silent);
  const CImageGeometry& g = access.Geometry();
  auto inside = [](int v, DWORD n) { return v >= 0 && static_cast<DWORD>(v) < n; };
  if (!inside(channel, g.m_nChannels) || !inside(x, g.m_nSamples) || !inside(y, g.m_nLines) ||
      !inside(z, g.m_nPlanes) || !inside(t, g.m_nTimePoints))
    return ReportEngineFailure(kMsgProfileInvalid, silent);
  const bool bytes = g.GetChannelDataType(channel) == kImageType8Bit;
  const int entries = bytes ? 256 : 4096;
  // Big enough for the 12-bit table; for an 8-bit channel the shift below works on the first 256
  // entries only.
  CScratchBlock table(4096);
  if (!table || !(bytes ? access.Lookup()->GetTable8(channel, table.Get(), 0)
                        : access.Lookup()->GetTable12(channel, table.Get(), 0)))
    return ReportEngineFailure(kMsgEngineLowOnMemory, silent);
  // Moves the table up by the shift; the freed first entries repeat the old first one.
  shift = std::clamp(shift, 0, entries - 1);
  // With shift 3, entry 10 receives old entry 7 and entries 0 to 2 keep old entry 0. The ranges
  // overlap, hence memmove, and since the shift is at least 1 here, e[0] is still the old value
  // when memset reads it.
  if (shift) {
    BYTE* e = table.Get();
    std::memmove(e + shift, e, static_cast<size_t>(entries - shift));
    std::memset(e, e[0], static_cast<size_t>(shift));
  }
  if (!ExtractLutBytemap(rows, width, height, AxisPair(*p), g, access.Root(), channel, x, y, z, t, ReverseT(*p),
                         ReverseZ(*p), ReverseY(*p), ReverseX(*p), table.Get()))
    return ReportEngineFailure(kMsgEngineLowOnMemory, silent);
  return 1;
}
