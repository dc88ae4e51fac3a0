/*
 * Prepares the inputs for two renderings of a channel pair: a colocalisation map with its region
 * plane, and a mask of thresholded samples. Both entry points take access to the store, share one
 * step that validates the request and sizes the output, then fetch a display table per channel and
 * pass everything to a builder. The output is marked valid only after the builder succeeds.
 */
#include "dataserver/display/RowBuffer.h"
#include "dataserver/display/engine/ColocalisationMap.h"
#include "dataserver/display/engine/EngineEntryPoints.h"
#include "dataserver/display/engine/EngineMessages.h"
#include "dataserver/display/engine/EngineStoreAccess.h"
#include "dataserver/display/engine/ScratchPool.h"
#include "dataserver/overlay/ChannelLookupTables.h"

using namespace RenderParams;

namespace {

// Locks, checks and sizes the output for both entry points; false after
// reporting.
bool PreparePair(CEngineStoreAccess& access, const CRenderParameters& p, CRowBuffer* output, PairSection* at,
                 BOOL silent) {
  // A failed lock leaves g null, and the chain below stops there. Its order matters: the geometry
  // is checked before channel counts are compared, and the tables are fetched before the callers
  // use Lookup().
  const CImageGeometry* g = access.Locked() ? &access.Geometry() : nullptr;
  int W = 0, H = 0;
  if (!g || !CheckRenderGeometry(g, 0) || PairChannel1(p) >= g->m_nChannels || PairChannel2(p) >= g->m_nChannels ||
      !access.FetchTables() || HotSpotChannel(p) >= g->m_nChannels || !access.HotSpotInside(p) ||
      !GetSectionSize(&W, &H, *g, AxisPair(p))) {
    ReportEngineFailure(kMsgPaintInvalid, silent);
    return false;
  }
  if (!output->Resize(W, H, 1, TRUE)) {
    ReportEngineFailure(kMsgEngineLowOnMemory, silent);
    return false;
  }
  *at = {AxisPair(p), static_cast<int>(PairChannel1(p)), static_cast<int>(PairChannel2(p)),
         static_cast<int>(HotSpotTime(p)), static_cast<int>(HotSpotZ(p)), static_cast<int>(HotSpotY(p)),
         static_cast<int>(HotSpotX(p))};
  return true;
}

}  // namespace

int ComputeColocalisationMap(CRowBuffer* output, CRowBuffer* region, const CRenderParameters* p,
                             const CRenderParameters* second, CImageDataStore* store, int threshold1, int threshold2,
                             BOOL silent) {
  if (!output || !region || !p || !second || !store) return ReportEngineFailure(kMsgPaintInvalid, silent);
  CEngineStoreAccess access(store);
  PairSection at{};
  // PreparePair has already reported its failure, so none is reported here.
  if (!PreparePair(access, *p, output, &at, silent)) return 0;
  if (!region->Resize(256, 256, 1, TRUE)) return ReportEngineFailure(kMsgEngineLowOnMemory, silent);
  const CImageGeometry& g = access.Geometry();
  // Both display tables in one block, the second after the first.
  CScratchBlock tables(2 * 4096 * sizeof(WORD));
  if (!tables) return ReportEngineFailure(kMsgEngineLowOnMemory, silent);
  BYTE* next = tables.Get();
  const void* table[2];
  const int channels[2] = {at.channel1, at.channel2};
  for (int i = 0; i < 2; ++i) {
    // The element width follows the channel: an 8-bit channel gets 256 bytes, others 4096 words.
    // The untyped table pointer does not record this, so a reader must go by the channel's data
    // type.
    const bool bytes = g.GetChannelDataType(channels[i]) == kImageType8Bit;
    const int ok = bytes ? access.Lookup()->GetTable8(channels[i], next, 0)
                         : access.Lookup()->GetTable16(channels[i], reinterpret_cast<WORD*>(next), 0);
    if (!ok) return ReportEngineFailure(kMsgEngineLowOnMemory, silent);
    table[i] = next;
    // The tables are packed: after an 8-bit first channel the second starts at byte 256, otherwise
    // at 8192. The block is sized for two word tables, the largest case.
    next += bytes ? 256 : 4096 * sizeof(WORD);
  }
  if (!BuildColocalisationMap(output->GetRowTable(), output->GetColumns(), output->GetRows(), at, g, access.Root(),
                              threshold1, threshold2, table[0], table[1], region->GetRowTable(), region->GetColumns(),
                              region->GetRows(), InvertRegion(*p)))
    return ReportEngineFailure(kMsgEngineLowOnMemory, silent);
  output->SetValid(1);
  return 1;
}

int ComputeThresholdImage(CRowBuffer* output, const CRenderParameters* p, CImageDataStore* store, int threshold1,
                          int threshold2, BOOL silent) {
  if (!output || !p || !store) return ReportEngineFailure(kMsgPaintInvalid, silent);
  CEngineStoreAccess access(store);
  PairSection at{};
  if (!PreparePair(access, *p, output, &at, silent)) return 0;
  const CImageGeometry& g = access.Geometry();
  // Both mark tables have room for 4096 entries whatever the channel type, so the second starts at
  // a fixed offset; for an 8-bit channel only the first 256 entries are filled.
  CScratchBlock tables(2 * 4096);
  // One scratch table serves both channels in turn, since its values are reduced to marks before
  // the next fetch.
  CScratchBlock display(4096);
  if (!tables || !display) return ReportEngineFailure(kMsgEngineLowOnMemory, silent);
  const int channels[2] = {at.channel1, at.channel2};
  const int thresholds[2] = {threshold1, threshold2};
  const BYTE marks[2] = {191, 127};
  BYTE* table[2] = {tables.Get(), tables.Get() + 4096};
  for (int i = 0; i < 2; ++i) {
    const bool bytes = g.GetChannelDataType(channels[i]) == kImageType8Bit;
    const int ok = bytes ? access.Lookup()->GetTable8(channels[i], display.Get(), 0)
                         : access.Lookup()->GetTable12(channels[i], display.Get(), 0);
    if (!ok) return ReportEngineFailure(kMsgEngineLowOnMemory, silent);
    // The threshold applies to the display value, not the stored sample, and is inclusive: with
    // threshold1 = 100, a sample displayed as 100 gets 191 and one displayed as 99 gets 0. A
    // threshold of 0 or less marks every sample; one above 255 marks none.
    for (int v = 0; v < (bytes ? 256 : 4096); ++v) table[i][v] = display.Get()[v] >= thresholds[i] ? marks[i] : 0;
  }
  if (!BuildPairThresholdMask(output->GetRowTable(), output->GetColumns(), output->GetRows(), at, g, access.Root(),
                              table[0], table[1]))
    return ReportEngineFailure(kMsgEngineLowOnMemory, silent);
  output->SetValid(1);
  return 1;
}
