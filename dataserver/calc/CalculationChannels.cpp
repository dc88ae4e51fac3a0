// The channel colours and names a calculation gives its destination, and
// the copies of channel information and time stamps between stores.
#include <algorithm>
#include <string>
#include <vector>

#include "dataserver/calc/CalculationSteps.h"
#include "dataserver/calc/ExtractChannelsRecord.h"
#include "dataserver/calc/FilterParameters.h"
#include "dataserver/calc/GalleryExtractParameters.h"
#include "dataserver/calc/SpectralDcvParameters.h"
#include "dataserver/calc/SpectralRoiParameters.h"
#include "dataserver/calc/StereoImageParameters.h"
#include "dataserver/foundation/ModuleStrings.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"

namespace {

constexpr UINT kCalcPrefix = 3712;  // "Calc"

// The store's colour table with a use of the caller's, or null.
CChannelColorTable* ColoursOf(CImageDataStore* store) {
  CChannelColorTable* table = nullptr;
  return store && store->GetChannelColorTable(&table) ? table : nullptr;
}

// Copies the per-channel values, colour and name of source channel sc to destination channel dc.
// Neither index is checked here, so the caller must pass channels that exist in both stores. The
// two tables must belong to the two stores and be held by the caller.
void CopyOne(CImageDataStore* d, CChannelColorTable* to, int dc, CImageDataStore* s, CChannelColorTable* from, int sc) {
  d->SetIntensityFactor(dc, s->GetIntensityFactor(sc));
  d->SetChannelDouble(dc, s->GetChannelDouble(sc));
  d->SetChannelLong(dc, s->GetChannelLong(sc));
  to->SetChannelColor(dc, from->GetChannelColor(sc));
  CSafeString name;
  // When the source gives no name, the destination channel keeps the one it has.
  if (from->GetChannelName(name, sc)) to->SetChannelName(dc, name);
}

// A null or empty store counts as zero channels, which lets the loops below run over any store
// without a test of their own.
int ChannelCount(CImageDataStore* store) {
  return store && store->HasData() ? static_cast<int>(store->GetGeometry().m_nChannels) : 0;
}

// The default colours and names, stored for every channel, so that a saved
// result keeps one colour per channel.
void Reset(CImageDataStore* destination) {
  if (CChannelColorTable* table = ColoursOf(destination)) {
    const int channels = ChannelCount(destination);
    table->Reset(channels);
    for (int c = 0; c < channels; ++c) {
      CSafeString name;
      table->SetChannelColor(c, CChannelColorTable::DefaultColor(c));
      if (table->GetChannelName(name, c)) table->SetChannelName(c, name);
    }
    table->DropUse();
  }
}

// The channels a two-source operation added to an existing destination:
// unique "Calc" names and, all of them, the first of red, green and blue
// that the old channels do not use (white when they use all three).
void NameGrownChannels(CImageDataStore* destination, int channelsBefore) {
  CChannelColorTable* table = ColoursOf(destination);
  if (!table) return;
  std::vector<int> used;
  // The old channels' colours are collected before a new channel is coloured, so the choice
  // depends on the old ones alone.
  for (int c = 0; c < channelsBefore; ++c) used.push_back(table->GetChannelColor(c));
  int colour = 0xFFFFFF;
  // Candidates are tried in the order red, green, blue. With old channels of 0x0000FF and 0xFF0000
  // the first free one is 0x00FF00, and each added channel gets it.
  for (int candidate : {0x0000FF, 0x00FF00, 0xFF0000})
    if (std::find(used.begin(), used.end(), candidate) == used.end()) {
      colour = candidate;
      break;
    }
  // The channel count is read after the growth, so the loop covers exactly the channels from
  // channelsBefore to the new end.
  for (int c = channelsBefore; c < ChannelCount(destination); ++c) {
    table->MakeUniqueChannelName(c, static_cast<int>(kCalcPrefix));
    table->SetChannelColor(c, colour);
  }
  table->DropUse();
}

// An unmixing result: one channel per dye slot that gives a component, in
// slot order, with the dye's colour and its name cut to 6 characters; a
// white "Resid" residual channel after them. Extracted components and a set
// without dyes take the defaults.
void NameUnmixedChannels(CImageDataStore* destination, const CSpectralDcvParameters* set) {
  // The component slots are counted first, because a count of zero selects the defaults before the
  // table is taken into use. A null set also ends up there, which is why the code further down can
  // use the set without a test.
  int dyes = 0;
  if (set && !set->GetAce())
    for (int slot = 0; slot < CSpectralDcvParameters::kMaxChannels; ++slot) dyes += set->IsComponentSlot(slot) ? 1 : 0;
  if (dyes == 0) {
    Reset(destination);
    return;
  }
  CChannelColorTable* table = ColoursOf(destination);
  if (!table) return;
  // The channel index advances only for slots that give a component: with components in slots 0
  // and 3, their dyes label channels 0 and 1.
  int channel = 0;
  for (int slot = 0; slot < CSpectralDcvParameters::kMaxChannels; ++slot) {
    if (!set->IsComponentSlot(slot)) continue;
    const std::string dye = static_cast<const char*>(set->Channel(slot)->dye);
    table->SetChannelColor(channel, static_cast<int>(set->GetColor(slot)));
    table->SetChannelName(channel, dye.substr(0, 6).c_str());
    ++channel;
  }
  if (set->GetResiduals()) {
    table->SetChannelColor(set->GetComponentCount(), 0xFFFFFF);
    table->SetChannelName(set->GetComponentCount(), "Resid");
  }
  table->DropUse();
}

}  // namespace

// Copies one channel's information when both indices exist. An index out of range, such as -1,
// turns the call into a copy of a run of channels instead. Returns FALSE when either store has no
// colour table.
BOOL CopyChannelInfo(CImageDataStore* destination, CImageDataStore* source, int d, int s) {
  // Copying a channel onto itself would change nothing. Two different channels of the same store
  // go on, and the table is then taken and dropped twice.
  if (destination == source && d == s) return TRUE;
  CChannelColorTable* to = ColoursOf(destination);
  CChannelColorTable* from = ColoursOf(source);
  const BOOL ok = to && from;
  if (ok) {
    const int dCount = ChannelCount(destination), sCount = ChannelCount(source);
    if (d >= 0 && d < dCount && s >= 0 && s < sCount) {
      CopyOne(destination, to, d, source, from, s);
    } else {
      // The valid index, if there is one, becomes the start of its side and the other side starts
      // at 0. With d = 2, s = -1, four destination channels and three source channels, min(4 - 2,
      // 3 - 0) = 2 pairs are copied: 0 to 2 and 1 to 3.
      const int dStart = d >= 0 && d < dCount ? d : 0, sStart = s >= 0 && s < sCount ? s : 0;
      for (int k = 0; k < std::min(dCount - dStart, sCount - sStart); ++k)
        CopyOne(destination, to, dStart + k, source, from, sStart + k);
    }
    to->SetSingleChannel(from->GetSingleChannel());
  }
  // Each table is dropped on its own, outside the test of ok, because one may have been obtained
  // while the other was not.
  if (to) to->DropUse();
  if (from) from->DropUse();
  return ok;
}

BOOL CopyTimeStamps(CImageDataStore* destination, CImageDataStore* source, int first, int last, int step) {
  // A missing store or a copy onto itself counts as success with nothing to do; FALSE is left for
  // a missing time line or a failed copy.
  if (!destination || !source || destination == source) return TRUE;
  CRecordingTimeLine* to = destination->GetTimeLine();
  CRecordingTimeLine* from = source->GetTimeLine();
  return to && from && to->CopyFrom(*from, first, last, step);
}

// Labels the result channels by kind of operation. The destination must not be null, as its
// colours are applied at the end whatever the kind. channelsBefore matters only to arithmetic into
// an existing recording, where it separates old channels from added ones.
void NameDestinationChannels(CImageCalculation& job, const CalculationStores& stores, int channelsBefore) {
  CImageDataStore* d = stores.destination;
  CImageDataStore* s = stores.source1;
  const CCalculationDescriptor& desc = job.Description();
  const bool preview = desc.IsPreview != 0;
  switch (job.GetCode()) {
    case eOpStereoImages: {
      // Only a split stereo result keeps the source's labels; otherwise, or without parameters,
      // the defaults are set.
      const CStereoImageParameters* p = job.Parameters<CStereoImageParameters>();
      if (p && p->m_split) CopyChannelInfo(d, s, -1, -1);
      else Reset(d);
      break;
    }
    case eOpProjection:
    case eOpDuplicate:
    case eOpWriteContrastBrightness:
    case eOpInterpolateContrastBrightness:
    case eOpExtractRegions:
    case eOpHistogramExtract:
      CopyChannelInfo(d, s, -1, -1);
      break;
    case eOpExtractSlices:
      // Each result channel takes the information of the channel it comes from.
      if (const CGalleryExtractParameters* p = job.Parameters<CGalleryExtractParameters>()) {
        // m_firstChannel counts from 1 and m_currentChannel from 0. With first channel 3 and every
        // second channel, result channel 1 comes from source index 1 * 2 + 3 - 1 = 4. A step below
        // 1 is taken as 1.
        for (int l = 0; l < ChannelCount(d); ++l)
          CopyChannelInfo(d, s, l,
                          p->m_forceCurrentChannel ? p->m_currentChannel
                                                   : l * std::max(p->m_everyNthChannel, 1) + p->m_firstChannel - 1);
      }
      break;
    case eOpDeconvolution:
      // One deconvolved channel is labelled at its destination index, with a negative index taken
      // as 0; otherwise the channels are copied in step from 0.
      if (IsSingleChannel(desc.Source1Channel, s)) CopyChannelInfo(d, s, std::max(desc.DestinationChannel, 0), desc.Source1Channel);
      else CopyChannelInfo(d, s, -1, -1);
      break;
    case eOpCopy:
    case eOpTopography:
      // A preview places its result at channel 0 whatever destination channel was chosen.
      CopyChannelInfo(d, s, preview ? 0 : std::max(desc.DestinationChannel, 0),
                      IsSingleChannel(desc.Source1Channel, s) ? desc.Source1Channel : -1);
      break;
    case eOpColocalizationExtract:
      if (const CExtractChannelsRecord* r = job.Parameters<CExtractChannelsRecord>()) {
        CopyChannelInfo(d, s, 0, r->channelOne);
        CopyChannelInfo(d, s, 1, r->channelTwo);
      }
      break;
    case eOpPlaneShift:
      // Outside a preview the destination's labels are left as they are.
      if (preview) CopyChannelInfo(d, s, -1, -1);
      break;
    case eOpRatio:
    case eOpAdd:
    case eOpSubtract:
    case eOpMultiply:
    case eOpDivide:
      // In an existing recording, channels that were there before keep their names and colours
      // even when the result overwrites one; only added channels are named.
      if (desc.DestinationKind == kDestinationExisting) {
        if (ChannelCount(d) > channelsBefore) NameGrownChannels(d, channelsBefore);
      } else {
        Reset(d);
      }
      break;
    case eOpExtractChannels:
      if (const CSpectralRoiParameters* p = job.Parameters<CSpectralRoiParameters>()) {
        if (CChannelColorTable* table = ColoursOf(d)) {
          for (int r = 0; r < ChannelCount(d); ++r) {
            CSafeString name;
            p->GetName(r, name);
            table->SetChannelName(r, name);
            table->SetChannelColor(r, p->GetColor(r));
          }
          table->DropUse();
        }
      }
      break;
    case eOpFilter:
      // The preview shows the filtered channel at index 0, so it takes that source channel's
      // labels. Without a preview, an existing destination keeps its own.
      if (const CFilterParameters* p = job.Parameters<CFilterParameters>(); p && preview)
        CopyChannelInfo(d, s, 0, p->m_sourceChannel);
      else if (desc.DestinationKind != kDestinationExisting)
        CopyChannelInfo(d, s, -1, -1);  // a new recording of the source's channels
      break;
    case eOpLinearUnmixing:
      NameUnmixedChannels(d, job.Parameters<CSpectralDcvParameters>());
      break;
    case eOpCopySubregion:
    case eOp3dReconstruction:
    case eOpTopographySeries:
      break;
    default:
      Reset(d);
      break;
  }
  // This runs after every case, including those that set no labels, so colours written to the
  // table above take effect on the store.
  d->ApplyChannelColors();
}
