// The destination of a calculation before its run: the result geometry of
// the kind, the calibration taken from the first source, the memory check
// and allocation by destination mode, the clearing of new channels and the
// spectral wavelengths.
#include <algorithm>
#include <vector>

#include "dataserver/calc/CalculationSteps.h"
#include "dataserver/calc/ExtractChannelsRecord.h"
#include "dataserver/calc/GalleryExtractParameters.h"
#include "dataserver/calc/RegionMaskRecord.h"
#include "dataserver/calc/SpectralDcvParameters.h"
#include "dataserver/calc/SpectralRoiParameters.h"
#include "dataserver/calc/spectral/LinearUnmixing.h"
#include "dataserver/calc/kernels/KernelConventions.h"
#include "dataserver/calc/kernels/PixelFormula.h"
#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/image/ImageDataStore.h"

namespace {

constexpr DWORD kResultTooSmall = 0x15000D70u;  // "The result of the projection is too small."
constexpr DWORD kNotSameSize = 0x15000D9Eu;     // "Both source operands and destination must be of same size!"
// Compared with GetImageKind(). Stores of this kind keep float data, and they match only stores of
// the same kind in the size checks.
constexpr int kMeanOfRegions = 7;

// The range test relies on the operation codes from eOpRatio to eOpDivide being consecutive; a
// code inserted between them would count as a two-source kind.
bool IsTwoSourceKind(int kind) { return (kind >= eOpRatio && kind <= eOpDivide) || kind == eOpIonConcentration; }
bool IsCopyKind(int kind) { return kind == eOpCopy || (kind >= eOpDuplicate && kind <= eOpInterpolateContrastBrightness); }
// Kinds that always take every channel of their source.
bool TakesAllChannels(int kind) {
  return kind == eOpDuplicate || kind == eOpWriteContrastBrightness || kind == eOpPlaneShift ||
         kind == eOpInterpolateContrastBrightness;
}

// Channel count and data types are left out on purpose of the comparison, since a destination may
// hold other channels than its source and can grow by more.
bool SameFourSizes(const CImageGeometry& a, const CImageGeometry& b) {
  return a.m_nSamples == b.m_nSamples && a.m_nLines == b.m_nLines && a.m_nPlanes == b.m_nPlanes &&
         a.m_nTimePoints == b.m_nTimePoints;
}

// Carries one preparation from checks to finished destination. Run() is the only entry and calls
// the steps in a fixed order; they share the kind, the mode and the channel count from before the
// allocation. The job and stores are held by reference and must outlive the object.
class DestinationPreparation {
 public:
  DestinationPreparation(CImageCalculation& job, const CalculationStores& stores, BOOL silent)
      : m_job(job), m_stores(stores), m_silent(silent), m_kind(job.GetCode()),
        m_mode(job.Description().DestinationKind), m_preview(job.Description().IsPreview != 0) {}

  BOOL Run();

 private:
  BOOL Report(DWORD code) {
    // Returning FALSE from here lets a caller report and fail in one statement. The silent flag is
    // added to the code rather than dropping the report.
    ReportMessage(code | (m_silent ? kMessageSilent : 0));
    return FALSE;
  }
  BOOL InvalidParameter() { return Report(InvalidParameterCode(m_kind)); }
  // The second operand's store: the ion concentration without a background
  // recording is shaped by its first source alone.
  CImageDataStore* SecondOperand() const {
    // With the first source standing in for the second, the later size comparison compares a store
    // with itself. For the other kinds a missing second source stays null and fails the check.
    return m_stores.source2 || m_kind != eOpIonConcentration ? m_stores.source2 : m_stores.source1;
  }
  BOOL SizeByKind(CImageGeometry& result);
  BOOL CheckTwoSources();
  void Calibrate();
  BOOL Allocate(const CImageGeometry* byKind);
  BOOL AllocateFromSource(int channels, bool meanOfRegions, int destinationChannel, const std::vector<int>& sourceTypes);
  BOOL Grow(const CImageGeometry& wanted);
  BOOL Reshape(const CImageGeometry& wanted);
  void ClearAddedChannels();
  void CopyWavelengths();

  CImageCalculation& m_job;
  const CalculationStores& m_stores;
  BOOL m_silent;
  int m_kind, m_mode;
  bool m_preview;
  // The destination's channel count before allocation. Grow() takes it as the index of the first
  // new channel, and ClearAddedChannels() clears from it on.
  int m_channelsBefore = 0;
};

BOOL DestinationPreparation::Run() {
  CImageDataStore* destination = m_stores.destination;
  CImageDataStore* first = m_stores.source1;
  if (!destination) return FALSE;
  // The bitmap import is the one kind let through without a first source. An empty source fails
  // the run in every mode, while silent and preview runs pass FALSE to ReportIfEmpty.
  if (m_kind != eOpImportBitmap && (!first || first->ReportIfEmpty(!(m_silent || m_preview)))) return FALSE;
  // This must be read before Allocate(), which can change the channel count.
  m_channelsBefore = destination->HasData() ? static_cast<int>(destination->GetGeometry().m_nChannels) : 0;
  const CalculationKind& row = KindRow(m_kind);
  CImageGeometry byKind;
  // A kind with its own geometry function decides the result size itself and bypasses the mode and
  // two-source checks of the other branch.
  if (row.geometry) {
    if (!SizeByKind(byKind)) return FALSE;
  } else {
    // For kinds shaped by their source, re-forming a recording is reserved for previews.
    if ((m_mode == kDestinationReuse8Bit || m_mode == kDestinationReuse12Bit) && !m_preview) return InvalidParameter();
    if (IsTwoSourceKind(m_kind) && !CheckTwoSources()) return FALSE;
  }
  Calibrate();
  // Clearing and wavelengths come after this because both read the destination's final geometry.
  if (!Allocate(row.geometry ? &byKind : nullptr)) return FALSE;
  ClearAddedChannels();
  CopyWavelengths();
  return TRUE;
}

BOOL DestinationPreparation::SizeByKind(CImageGeometry& result) {
  if (!KindRow(m_kind).geometry(m_job, m_stores, result)) return FALSE;
  // A result without lines or samples is refused here, before anything is written to the
  // destination.
  if (result.m_nLines == 0 || result.m_nSamples == 0) return Report(kResultTooSmall);
  return TRUE;
}

BOOL DestinationPreparation::CheckTwoSources() {
  CImageDataStore* first = m_stores.source1;
  CImageDataStore* second = SecondOperand();
  if (!second || second->ReportIfEmpty(!(m_silent || m_preview))) return FALSE;
  const CImageGeometry a = first->GetGeometry(), b = second->GetGeometry();
  // Either both operands hold means of regions or neither does; a mixed pair is refused even when
  // the sizes agree.
  bool same = a.m_nSamples == b.m_nSamples && a.m_nLines == b.m_nLines &&
              (first->GetImageKind() == kMeanOfRegions) == (second->GetImageKind() == kMeanOfRegions);
  // The ion concentration compares only samples, lines and image kind, so its background may have
  // another number of planes or time points.
  if (m_kind != eOpIonConcentration) same = same && a.m_nPlanes == b.m_nPlanes && a.m_nTimePoints == b.m_nTimePoints;
  return same ? TRUE : Report(kNotSameSize);
}

void DestinationPreparation::Calibrate() {
  CImageDataStore* d = m_stores.destination;
  CImageDataStore* s = m_stores.source1;
  if (!s || m_kind == eOpCopySubregion || m_kind == eOpImportBitmap) return;
  // These kinds write calibration even into an existing destination. The first test depends on the
  // numeric order of the operation codes up to eOpStereoImages.
  const bool whole = m_kind <= eOpStereoImages || m_kind == eOpExtractSlices || m_kind == eOpExtractRegions;
  // Any other kind that writes into an existing recording leaves that recording's calibration and
  // time stamps alone.
  if (!whole && m_mode == kDestinationExisting) return;
  double x = 0, y = 0, z = 0, f[4] = {}, a = 0, b = 0, angle = 0;
  s->GetVoxelSize(x, y, z);
  d->SetVoxelSize(x, y, z);
  // The same three variables are reused for the origin, so each pair of reads and writes must stay
  // together.
  s->GetOrigin(x, y, z);
  d->SetOrigin(x, y, z);
  s->GetPositionAndRotation(a, b, angle);
  d->SetPositionAndRotation(a, b, angle);
  s->GetAspectFactors(f[0], f[1], f[2], f[3]);
  d->SetAspectFactors(f[0], f[1], f[2], f[3]);
  d->SetTimeInterval(s->GetTimeInterval());
  const CImageGeometry g = s->GetGeometry();
  if (m_kind == eOpExtractSlices) {
    const CGalleryExtractParameters* p = m_job.Parameters<CGalleryExtractParameters>();
    // Without parameters the unmodified copy of the source calibration stands.
    if (!p) return;
    double ox = 0, oy = 0, oz = 0;
    s->GetOrigin(ox, oy, oz);
    if (g.m_nPlanes > 1) {
      if (p->m_forceCurrentZ) {
        // m_currentZ counts from 0, so it is used directly as the number of plane steps above the
        // source origin.
        d->SetOrigin(ox, oy, oz + p->m_currentZ * s->GetVoxelSizeZ());
      } else {
        // Skipping planes widens the spacing. With a spacing of 0.5, first plane 3 and every
        // second plane, the new spacing is 1.0 and the origin moves by (3 - 1) * 0.5 = 1.0.
        d->SetVoxelSize(s->GetVoxelSizeX(), s->GetVoxelSizeY(), s->GetVoxelSizeZ() * std::max(p->m_everyNthZ, 1));
        d->SetOrigin(ox, oy, oz + (p->m_firstZ - 1) * s->GetVoxelSizeZ());
      }
    }
    const int imageKind = s->GetImageKind();
    if (imageKind == 4 || imageKind == 6) {
      // Taking every fifth time point of an interval of 2 gives an interval of 10. A single time
      // point keeps the source interval.
      if (g.m_nTimePoints > 1 && !p->m_forceCurrentTime)
        d->SetTimeInterval(s->GetTimeInterval() * std::max(p->m_everyNthTime, 1));
      // m_firstTime and m_lastTime count from 1 and are shifted to indices, while m_currentTime is
      // already one. An existing destination keeps its own time stamps.
      if (m_mode != kDestinationExisting) {
        if (p->m_forceCurrentTime) CopyTimeStamps(d, s, p->m_currentTime, p->m_currentTime, 1);
        else CopyTimeStamps(d, s, p->m_firstTime - 1, p->m_lastTime - 1, std::max(p->m_everyNthTime, 1));
      }
    }
  } else if (m_kind == eOpExtractRegions) {
    CopyTimeStamps(d, s);
    if (const CRegionMaskRecord* region = m_job.Parameters<CRegionMaskRecord>()) {
      const RECT& r = region->Rect();
      double ox = 0, oy = 0, oz = 0;
      d->GetOrigin(ox, oy, oz);
      const double samples = g.m_nSamples, lines = g.m_nLines;
      // The x and y origin is the distance between the region's centre and the image's centre, in
      // units of twice the half voxel: for 512 samples, left 100 and right 300 give 400 - 512 =
      // -112 voxel widths, and a region over the full width gives 0. The z origin stays as copied.
      d->SetOrigin((static_cast<double>(r.left) + r.right - samples) * s->GetVoxelSizeX(),
                   (static_cast<double>(r.top) + r.bottom - lines) * s->GetVoxelSizeY(), oz);
    }
  } else if (!whole) {
    // Only destinations that are not existing recordings get this far, since the others returned
    // above.
    CopyTimeStamps(d, s);
  }
}

// Takes one of three routes: a subregion copy only checks its channels, a kind with its own
// geometry is reshaped to it, and the rest derive channel count and types from the first source.
BOOL DestinationPreparation::Allocate(const CImageGeometry* byKind) {
  CImageDataStore* destination = m_stores.destination;
  CImageDataStore* first = m_stores.source1;
  if (m_kind == eOpCopySubregion) {
    // An existing recording, not resized: both channels must be there.
    const CCalculationDescriptor& d = m_job.Description();
    if (!IsSingleChannel(d.DestinationChannel, destination) || !IsSingleChannel(d.Source1Channel, first))
      return Report(InvalidParameterCode(m_kind, 0x12000000u));
    return TRUE;
  }
  if (byKind) {
    // A projection or a stereo pair starts with one plane; the run grows it
    // by one plane per view.
    if (m_kind != eOpProjection && m_kind != eOpStereoImages) return Reshape(*byKind);
    // This local geometry hides the store pointer of the same name inside the block.
    CImageGeometry first = *byKind;
    first.m_nPlanes = 1;
    return Reshape(first);
  }
  const CImageGeometry s = first->GetGeometry();
  // Float data (the means of regions) stays float.
  const bool floatData = first->GetImageKind() == kMeanOfRegions || IsAllFloat(s);
  const CCalculationDescriptor& d = m_job.Description();
  std::vector<int> sourceTypes;  // the type each result channel comes from
  if (IsTwoSourceKind(m_kind)) {
    // Each pair of operand channels gives one result channel, whose type is taken from the first
    // operand's channel of the pair.
    const CImageGeometry b = SecondOperand()->GetGeometry();
    const auto pairs = PairChannels(d.Source1Channel, static_cast<int>(s.m_nChannels), d.Source2Channel,
                                    static_cast<int>(b.m_nChannels));
    for (const auto& pair : pairs) sourceTypes.push_back(s.GetChannelDataType(pair.first));
  } else if (IsCopyKind(m_kind) && !TakesAllChannels(m_kind) && IsSingleChannel(d.Source1Channel, first) &&
             // A filter of one channel writes it at its own index: its
             // recording holds every channel of the source.
             !(m_kind == eOpFilter && !m_preview)) {
    // One selected channel gives one entry, and the size of this list becomes the result's channel
    // count.
    sourceTypes.push_back(s.GetChannelDataType(d.Source1Channel));
  } else {
    for (DWORD c = 0; c < s.m_nChannels; ++c) sourceTypes.push_back(s.GetChannelDataType(static_cast<int>(c)));
  }
  (void)destination;
  // The list supplies types only for channels added to an existing recording; a new or re-formed
  // one takes the type of its mode.
  return AllocateFromSource(static_cast<int>(sourceTypes.size()), floatData, d.DestinationChannel, sourceTypes);
}

BOOL DestinationPreparation::AllocateFromSource(int n, bool floatData, int destinationChannel,
                                                const std::vector<int>& sourceTypes) {
  CImageDataStore* destination = m_stores.destination;
  const CImageGeometry s = m_stores.source1->GetGeometry();
  // A result is single when just one channel is written at the chosen destination index; kinds
  // that take every channel are excluded even if their source has only one.
  const bool single = IsCopyKind(m_kind) && n == 1 && !TakesAllChannels(m_kind);
  const bool meanOfRegions = m_stores.source1->GetImageKind() == kMeanOfRegions;
  // Float source data overrides the bit depth of the mode.
  const int modeType = floatData ? kImageTypeFloat : ModeDataType(m_mode);
  CImageGeometry wanted;
  wanted.m_nSamples = s.m_nSamples, wanted.m_nLines = s.m_nLines;
  wanted.m_nPlanes = s.m_nPlanes, wanted.m_nTimePoints = s.m_nTimePoints;
  if (m_mode == kDestinationExisting) {
    if (!destination->HasData()) return InvalidParameter();
    const CImageGeometry g = destination->GetGeometry();
    // An existing destination is never resized in samples, lines, planes or time points here, so
    // all four must agree with the source; only channels can be added.
    if (!SameFourSizes(g, s) || (destination->GetImageKind() == kMeanOfRegions) != meanOfRegions) return Report(kNotSameSize);
    // "All" (kAllChannels) is no channel index: a result of every channel
    // fills channels 0 on, and a result placed at it would add a thousand.
    const bool allChannels = !IsSingleChannel(m_job.Description().Source1Channel, m_stores.source1);
    // The index is let through at or above the limit only for a copy of all channels, where the
    // needed count does not depend on it.
    if (destinationChannel >= static_cast<int>(kAllChannels) && (single || IsTwoSourceKind(m_kind) || !allChannels))
      return InvalidParameter();
    const int start = std::max(destinationChannel, 0);
    // One copied channel at index 3 needs 3 + 1 = 4 channels. A copy of all three source channels
    // needs 3. One chosen channel of a kind that keeps all three, placed at index 5, needs max(3,
    // 6) = 6.
    const int needed = single || IsTwoSourceKind(m_kind) ? start + n : allChannels ? n : std::max(n, start + 1);
    // The recording already has room, so the result overwrites channels in place and nothing is
    // allocated.
    if (needed <= static_cast<int>(g.m_nChannels)) return TRUE;
    wanted = g;
    wanted.SetChannelCount(needed);
    for (int c = static_cast<int>(g.m_nChannels); c < needed; ++c) {
      // Channels below the start that are added only to reach it take the first result type.
      // Growing from two channels for a result at index 3 gives c - start = -1 and 0, both clamped
      // to entry 0.
      const int from = std::clamp(c - start, 0, static_cast<int>(sourceTypes.size()) - 1);
      wanted.SetChannelDataType(c, sourceTypes.empty() ? modeType : sourceTypes[static_cast<size_t>(from)]);
    }
    return Grow(wanted);
  }
  // A preview needs one plane and one time point. Means of regions keep their full extent.
  if (m_preview && !meanOfRegions) wanted.m_nPlanes = wanted.m_nTimePoints = 1;
  const bool reuse = m_mode == kDestinationReuse8Bit || m_mode == kDestinationReuse12Bit;
  // The modes for a new recording expect an empty destination; one that already holds data is
  // refused rather than overwritten.
  if (!reuse && destination->HasData()) return InvalidParameter();
  // Outside a preview a single result keeps its chosen index even in a new recording: index 2
  // gives three channels. A preview holds just the one.
  const int channels = single && !m_preview ? std::max(destinationChannel, 0) + 1 : n;
  // At least one channel is allocated, even if the source list was empty.
  wanted.SetChannelCount(std::max(channels, 1));
  for (int c = 0; c < std::max(channels, 1); ++c) wanted.SetChannelDataType(c, modeType);
  return Reshape(wanted);
}

BOOL DestinationPreparation::Reshape(const CImageGeometry& wanted) {
  CImageDataStore* destination = m_stores.destination;
  // A new size is confirmed against the physical memory by the store itself,
  // and a failed allocation is reported by the image memory.
  int changed = 0;
  if (!destination->Reallocate(wanted, changed)) return FALSE;
  // A reallocation can report success and still leave the store without data, so this is tested
  // separately.
  if (!destination->HasData()) return Report(kMsgLowOnMemory);
  // After a change of form no channel counts as old, so for an existing destination
  // ClearAddedChannels() clears all of them. With the form unchanged the earlier count stays and
  // existing contents are kept.
  m_channelsBefore = changed ? 0 : m_channelsBefore;
  return TRUE;
}

// Adds channels to an existing recording and keeps those it has. The caller must want more
// channels than m_channelsBefore, as the difference is the size of the request.
BOOL DestinationPreparation::Grow(const CImageGeometry& wanted) {
  CImageDataStore* destination = m_stores.destination;
  CImageGeometry added = wanted;
  // Memory is confirmed for the added channels alone: growing from two to four asks for two, with
  // the types of channels 2 and 3.
  added.SetChannelCount(static_cast<int>(wanted.m_nChannels) - m_channelsBefore);
  for (int c = 0; c < static_cast<int>(added.m_nChannels); ++c)
    added.SetChannelDataType(c, wanted.GetChannelDataType(m_channelsBefore + c));
  if (!destination->ConfirmMemoryFor(added, -1)) return FALSE;
  // Channels, time points and planes are passed as last indices, hence the - 1, while lines and
  // samples are passed as counts.
  if (!destination->Extend(static_cast<int>(wanted.m_nChannels) - 1, static_cast<int>(wanted.m_nTimePoints) - 1,
                           static_cast<int>(wanted.m_nPlanes) - 1, static_cast<int>(wanted.m_nLines),
                           static_cast<int>(wanted.m_nSamples), wanted.DataTypes(), -1, nullptr))
    return Report(kMsgLowOnMemory);
  return TRUE;
}

void DestinationPreparation::ClearAddedChannels() {
  // Only existing recordings are cleared here, and a subregion copy adds no channels to clear.
  if (m_mode != kDestinationExisting || m_kind == eOpCopySubregion) return;
  CImageDataStore* d = m_stores.destination;
  const CImageGeometry g = d->GetGeometry();
  // When nothing was added the count equals m_channelsBefore and the loop does not run. Otherwise
  // it also blanks channels that were added only to reach a higher destination index and that the
  // calculation itself may not fill.
  for (int c = m_channelsBefore; c < static_cast<int>(g.m_nChannels); ++c)
    for (int t = 0; t < static_cast<int>(g.m_nTimePoints); ++t)
      for (int z = 0; z < static_cast<int>(g.m_nPlanes); ++z) d->ClearPlane(c, t, z);
}

void DestinationPreparation::CopyWavelengths() {
  CImageDataStore* d = m_stores.destination;
  CImageDataStore* s = m_stores.source1;
  // An existing recording keeps its detection ranges, and a source that is not spectral has none
  // to pass on.
  if (!s || !s->IsSpectral() || m_mode == kDestinationExisting) return;
  const CImageGeometry dg = d->GetGeometry(), sg = s->GetGeometry();
  const int destinationCount = static_cast<int>(dg.m_nChannels), sourceCount = static_cast<int>(sg.m_nChannels);
  auto copy = [&](int to, int from, int fromEnd) {
    // Pairs out of range are skipped, so the cases below can loop over every destination channel
    // without comparing it with the source.
    if (to < 0 || to >= destinationCount || from < 0 || from >= sourceCount) return;
    double start = 0, end = 0, ignored = 0;
    s->GetDetectionRange(from, start, end);
    // For a band the start comes from the first channel and the end from the last, which is
    // clamped into the source.
    if (fromEnd != from) s->GetDetectionRange(std::clamp(fromEnd, 0, sourceCount - 1), ignored, end);
    d->SetDetectionRange(to, start, end);
  };
  const CCalculationDescriptor& desc = m_job.Description();
  switch (m_kind) {
    case eOpProjection:
    case eOpDuplicate:
    case eOpWriteContrastBrightness:
    case eOpExtractRegions:
    case eOpHistogramExtract:
      for (int c = 0; c < destinationCount; ++c) copy(c, c, c);
      break;
    case eOpExtractChannels:
      if (const CSpectralRoiParameters* p = m_job.Parameters<CSpectralRoiParameters>())
        // The band runs from its first to its last summed lambda channel.
        for (int r = 0; r < destinationCount; ++r) copy(r, p->GetStart(r), p->GetEnd(r) - 1);
      break;
    case eOpExtractSlices:
      if (const CGalleryExtractParameters* p = m_job.Parameters<CGalleryExtractParameters>())
        for (int l = 0; l < destinationCount; ++l) {
          // The same mapping as in NameDestinationChannels(); the two must change together, or a
          // channel would carry the name of one source channel and the wavelengths of another.
          const int from = p->m_forceCurrentChannel ? p->m_currentChannel
                                                    : l * std::max(p->m_everyNthChannel, 1) + p->m_firstChannel - 1;
          copy(l, from, from);
        }
      break;
    case eOpLinearUnmixing:
      // Each component channel is labelled with its slot's mean wavelength.
      if (const CSpectralDcvParameters* p = m_job.Parameters<CSpectralDcvParameters>())
        for (int k = 0; k < destinationCount; ++k)
          if (const double centre = GetSpectrumMeanWavelength(*p, k); centre > 0) d->SetDetectionRange(k, centre, centre);
      break;
    case eOpColocalizationExtract:
      // Result channels 0 and 1 are the record's channels one and two.
      if (const CExtractChannelsRecord* p = m_job.Parameters<CExtractChannelsRecord>()) {
        copy(0, p->channelOne, p->channelOne);
        copy(1, p->channelTwo, p->channelTwo);
      }
      break;
    default:
      // The range again depends on the order of the operation codes, here from eOpRatio to
      // eOpCopy. Kinds outside it, other than the deconvolution, get no ranges.
      if ((m_kind >= eOpRatio && m_kind <= eOpCopy) || m_kind == eOpDeconvolution) {
        if (IsSingleChannel(desc.Source1Channel, s))
          copy(std::max(desc.DestinationChannel, 0), desc.Source1Channel, desc.Source1Channel);
        else
          for (int c = 0; c < destinationCount; ++c) copy(c, c, c);
      }
      break;
  }
}

}  // namespace

// Tells a real channel index from a request for all channels: -1 is rejected, and so is
// kAllChannels for a store of up to 1023 channels. A null or empty store has no valid channel.
bool IsSingleChannel(int channel, CImageDataStore* store) {
  return store && store->HasData() && channel >= 0 && static_cast<DWORD>(channel) < store->GetGeometry().m_nChannels;
}

// Modes other than the two 12-bit ones, kDestinationExisting included, map to 8 bits.
int ModeDataType(int mode) {
  return mode == kDestinationNew12Bit || mode == kDestinationReuse12Bit ? kImageType12Bit : kImageType8Bit;
}

BOOL PrepareDestination(CImageCalculation& job, const CalculationStores& stores, BOOL silent) {
  return DestinationPreparation(job, stores, silent).Run();
}
