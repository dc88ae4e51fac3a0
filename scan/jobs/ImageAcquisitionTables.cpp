// The image acquisition job's grab geometry, channel tables and scratch
// buffers, all made by Start.
#include <algorithm>
#include <new>

#include "interfaces/scan/ScanParameterTypes.h"
#include "scan/destinations/LineInterpolator.h"
#include "scan/destinations/ScanDestination.h"
#include "scan/jobs/ImageAcquisitionJob.h"
#include "scan/parameters/ScanParameterSet.h"
#include "scan/setup/ScanParameterQueries.h"
#include "scan/setup/ScanSetup.h"

namespace q = yrel::scan::queries;

namespace {

// Works out the frame, region, groups, channel targets and scratch buffers that the grab path
// later relies on. ComputeGeometry fixes the frame and image size, and SetUpGroupGeometry places
// each group's lines in that frame. BuildChannelTables makes the groups first and then the
// unmixing and ratio entries, which look up their sources in them. While the tables are built,
// scratch channels are merely numbered; AllocateScratch turns the final counts into memory, so it
// has to come after the tables and the geometry.
constexpr int kSpectralGroupChannels = 8;

// Both range tests rely on the scan mode constants of a family being consecutive, with the focus
// variant first and the scanner variant last.
bool IsZScanMode(int mode) {
  return (mode >= eScanModeZScanFocus && mode <= eScanModeZScanScanner) ||
         (mode >= eScanModeZSplineFocus && mode <= eScanModeZSplineScanner);
}
bool IsStackMode(int mode) { return mode >= eScanModeStackFocus && mode <= eScanModeStackScanner; }
bool IsFrameLikeMode(int mode) { return mode == eScanModeFrame || IsStackMode(mode); }
// Point, line, z-scan and spline modes: one line per grab of a plane.
bool IsLineLikeMode(int mode) { return !IsFrameLikeMode(mode); }

}  // namespace

// Derives the frame, the region within it and the size of the image. The frame is the largest of
// camera frame, scan field and destination image, and smaller fields are centred in it later.
// Fails for an empty frame, unusable regions or a region that misses the scanned lines.
BOOL CImageAcquisitionJob::ComputeGeometry() {
  const CScanParameterSet* set = GetParameters();
  CScanSetup* setup = GetSetup();
  CScanDestination* image = GetDestinationImage();
  const int mode = set->GetScanScanMode();
  bool camera = false, detector = false;
  for (int t = 0; t < set->GetTrackCount(); ++t)
    if (set->IsTrackUsed(t)) (setup->IsCameraTrack(set, t) ? camera : detector) = true;
  int width = 0, height = 0;
  if (camera) {
    width = set->GetCameraFrameWidth();
    height = set->GetCameraFrameHeight();
  }
  if (detector) {
    width = std::max(width, set->GetScanDimensionX());
    // Modes that scan one line per plane need a height of 1, whatever Y dimension the parameter
    // set holds.
    height = std::max(height, IsFrameLikeMode(mode) ? set->GetScanDimensionY() : 1);
  }
  width = std::max(width, image->GetSamplesPerLine());
  height = std::max(height, IsFrameLikeMode(mode) ? image->GetLineCount() : 1);
  if (width < 1 || height < 1) return FALSE;
  m_frameWidth = width;
  m_frameHeight = height;
  m_regionX = m_regionY = 0;
  m_regionWidth = width;
  m_regionLines = IsFrameLikeMode(mode) ? height : 1;
  m_masksByRow = m_masksByPlane = m_fit = false;
  const int planes = IsStackMode(mode) || IsZScanMode(mode) ? std::max(set->GetScanDimensionZ(), 1) : 1;
  m_regionFirstPlane = 0;
  m_regionPlanes = planes;

  if (set->GetScanUseScanRois() && set->FindScanRoiList()) {
    CScanRegionSet source;
    const CScanRoiList& list = *set->FindScanRoiList();
    for (int i = 0; i < list.GetSize(); ++i)
      if (!source.Add(*list.GetAt(i))) return FALSE;
    const int regionPlanes = IsStackMode(mode) ? planes : 1;
    // Regions are drawn in the image as it is shown. For a z scan its vertical axis is the plane,
    // so they are clipped to the number of planes, not to lines.
    CRegionRect frame{0, 0, width, IsZScanMode(mode) ? planes : IsFrameLikeMode(mode) ? height : 1};
    if (!m_regions.BuildPlanes(source, regionPlanes) || !m_regions.Clip(frame)) return FALSE;
    if (!m_regions.IsEmpty() && !m_regions.Rect().IsEmpty()) {
      const CRegionRect& rect = m_regions.Rect();
      m_regionX = rect.x;
      m_regionWidth = rect.width;
      // The rectangle's y range picks planes in a z scan and lines in a frame or stack. In the
      // other modes it narrows just the X range and no mask is used.
      if (IsZScanMode(mode)) {
        m_masksByPlane = true;
        m_regionFirstPlane = rect.y;
        m_regionPlanes = rect.height;
      } else if (IsFrameLikeMode(mode)) {
        m_masksByRow = true;
        m_regionY = rect.y;
        m_regionLines = rect.height;
      }
    } else {
      // Regions that lie wholly outside the frame are dropped, and the full frame is used instead.
      m_regions.Clear();
    }
  }
  // Scanned lines stay within the set's frame.
  if (m_masksByRow) {
    const int centre = (height - set->GetScanDimensionY()) / 2;
    int first = m_regionY - centre;
    int end = first + m_regionLines;
    first = std::max(first, 0);
    end = std::min(end, set->GetScanDimensionY());
    if (end <= first) return FALSE;
    // With Y interpolation the scan field takes the scanned lines every
    // image line of the region is interpolated from, so all of them stay.
    m_regionY = first + centre;
    m_regionLines = end - first;
  }
  // The image shrinks to the region only where a mask by row or plane exists; in line and spline
  // modes it keeps the full width.
  const bool fit = !m_frameCoordinates && set->GetScanFitFramesizeToRoi() && (m_masksByRow || m_masksByPlane);
  if (mode == eScanModePoint) {
    m_samples = setup->GetPointScanSamples();
    m_lines = m_planes = 1;
  } else if (IsZScanMode(mode)) {
    m_samples = fit ? m_regionWidth : width;
    m_lines = 1;
    m_planes = fit ? m_regionPlanes : planes;
  } else if (IsFrameLikeMode(mode)) {
    m_samples = fit ? m_regionWidth : width;
    m_lines = fit ? m_regionLines : height;
    // Fitting does not reduce the planes of a stack, because its regions limit X and Y. In a z
    // scan they limit the planes too.
    m_planes = IsStackMode(mode) ? planes : 1;
  } else {
    m_samples = fit ? m_regionWidth : width;
    m_lines = m_planes = 1;
  }
  m_fit = fit;
  // A fitted image starts at the region's left edge, so samples go to column 0; otherwise they
  // keep their place in the frame.
  m_destinationX = fit ? 0 : m_regionX;
  return m_samples > 0;
}

// Hands out the next scratch channel as a number only. The store gets its memory in
// AllocateScratch, so a channel taken after that would lie outside it.
CLineTarget CImageAcquisitionJob::NextStoreChannel() { return CLineTarget{&m_lineStore, m_storeChannels++}; }

// Picks the way to form groups by the hardware and detector in use, then adds unmixing and ratios.
// Groups must exist first, since ratios find their sources among the sub-channels. At the end the
// image must have a channel for each index the tables use.
BOOL CImageAcquisitionJob::BuildChannelTables() {
  CScanSetup* setup = GetSetup();
  const CScanParameterSet* set = GetParameters();
  CChannelMap* map = GetChannelMap();
  if (!map) return FALSE;
  // A map nobody built: every acquired channel in the set's order.
  if (map->IsDefault() && !map->BuildFromParameters(set)) return FALSE;
  BOOL built = FALSE;
  if (!setup->HasSpectralInterface())
    built = BuildDetectorGroups();
  else if (q::UsesSpectralDetector(set, setup->Model()))
    built = BuildSpectralGroups();
  else
    built = BuildSpectralVideoGroups();
  if (!built || m_groups.empty() || !BuildRatioEntries()) return FALSE;
  return GetDestinationImage()->GetChannelCount() >= CountDestinationChannels();
}

// Returns the highest image channel in use plus one, not the number of channels: targets 0 and 3
// give 4. Scratch targets do not count.
int CImageAcquisitionJob::CountDestinationChannels() const {
  int channels = 0;
  for (const auto& group : m_groups)
    for (const CGrabSubChannel& sub : group->subChannels)
      if (sub.target.destination == GetDestinationImage()) channels = std::max(channels, sub.target.channel + 1);
  for (const CRatioEntry& ratio : m_ratios)
    if (ratio.result.destination == GetDestinationImage()) channels = std::max(channels, ratio.result.channel + 1);
  for (const CUnmixEntry& entry : m_unmixing)
    for (const CLineTarget& result : entry.results)
      if (result.destination == GetDestinationImage()) channels = std::max(channels, result.channel + 1);
  return channels;
}

// Makes the groups for a system without a spectral interface. In a single-pass scan the tracks
// without a camera deliver their data together and share one group; otherwise a track has its own,
// as a camera track has in either case.
BOOL CImageAcquisitionJob::BuildDetectorGroups() {
  CScanSetup* setup = GetSetup();
  const CScanParameterSet* set = GetParameters();
  const CChannelMap* map = GetChannelMap();
  const int order = q::GetScanOrder(set);
  const bool onePass = q::IsSinglePassScan(set, setup->Model()) != 0;
  CGrabChannelGroup* shared = nullptr;
  for (int t = 0; t < set->GetTrackCount(); ++t) {
    if (!set->IsTrackUsed(t)) continue;
    const bool camera = setup->IsCameraTrack(set, t) != 0;
    CGrabChannelGroup* group = onePass && !camera ? shared : nullptr;
    if (!group) {
      m_groups.push_back(std::make_unique<CGrabChannelGroup>(order));
      group = m_groups.back().get();
      group->camera = camera;
      if (onePass && !camera) shared = group;
    }
    for (int d = 0; d < set->GetDetectorCount(t); ++d) {
      if (!set->IsDetectorUsed(t, d)) continue;
      CGrabSubChannel sub;
      sub.track = t;
      sub.detector = d;
      // The sub-channels must follow the order of the detectors in the grab data, because the data
      // path finds a line by its index in this list.
      sub.grabChannel = int(group->subChannels.size());
      if (set->GetTrackAcquire(t) && set->GetDetectorAcquire(t, d)) {
        const int channel = map->FindDetectorChannel(t, d);
        if (channel < 0 || channel >= GetDestinationImage()->GetChannelCount()) return FALSE;
        sub.target = CLineTarget{GetDestinationImage(), channel};
      } else {
        // A detector that is used but not acquired still occupies its place in the grab line and
        // can feed a ratio, so it goes to a scratch channel.
        sub.target = NextStoreChannel();
      }
      group->subChannels.push_back(std::move(sub));
    }
    // A colour camera's words come three to a pixel.
    if (group->camera && group->subChannels.size() >= 2) group->twoChannels = group->threeColours = true;
    // A track without used detectors leaves no group behind. The shared group is kept even if
    // empty, because shared still points to it and later tracks may fill it.
    if (group->subChannels.empty() && group != shared) m_groups.pop_back();
  }
  return TRUE;
}

// Splits the spectral detector's blocks into groups of at most 8 channels, so a block of 20 gives
// 8, 8 and 4. Channel numbers run on across blocks and groups.
BOOL CImageAcquisitionJob::BuildSpectralGroups() {
  CScanSetup* setup = GetSetup();
  const CScanParameterSet* set = GetParameters();
  CSpectralBlocks blocks;
  int track = -1, detector = -1;
  if (!setup->ComputeSpectralBlocks(&blocks, set) || !q::FindSpectralDetector(set, setup->Model(), &track, &detector))
    return FALSE;
  const int order = q::GetScanOrder(set);
  int channel = 0;
  CUnmixEntry* unmix = nullptr;
  for (size_t b = 0; b < blocks.channels.size(); ++b) {
    for (int first = 0; first < blocks.channels[b]; first += kSpectralGroupChannels) {
      m_groups.push_back(std::make_unique<CGrabChannelGroup>(order));
      CGrabChannelGroup& group = *m_groups.back();
      const int count = std::min(kSpectralGroupChannels, blocks.channels[b] - first);
      for (int k = 0; k < count; ++k, ++channel) {
        CGrabSubChannel sub;
        sub.track = track;
        sub.detector = detector;
        sub.grabChannel = k;
        // If the raw channels are not to be kept, they go to scratch and become the sources of one
        // unmixing entry; the image then receives only what is computed from them.
        if (blocks.notAcquired) {
          if (!unmix) {
            m_unmixing.emplace_back();
            unmix = &m_unmixing.back();
            // A provisional value, replaced once the last group is known.
            unmix->group = int(m_groups.size()) - 1;
          }
          sub.target = NextStoreChannel();
          unmix->sources.push_back(sub.target);
        } else {
          sub.target = CLineTarget{GetDestinationImage(), channel};
        }
        group.subChannels.push_back(std::move(sub));
      }
      // Channels arrive in pairs, so an odd count gets an empty slot: 5 channels make 6
      // sub-channels. Without it GrabLineBytes would come out short and the following lines would
      // be read from the wrong place.
      if (count % 2) group.subChannels.emplace_back();
    }
  }
  if (unmix) unmix->group = int(m_groups.size()) - 1;  // all sources have arrived after the last group
  return TRUE;
}

// Gives each used track a group of its own. Camera tracks list their used detectors; for the
// others the map supplied by the setup decides which outputs are in a line and in what order.
BOOL CImageAcquisitionJob::BuildSpectralVideoGroups() {
  CScanSetup* setup = GetSetup();
  const CScanParameterSet* set = GetParameters();
  const CChannelMap* map = GetChannelMap();
  CSpectralMaps maps;
  if (!setup->BuildSpectralVideoMap(&maps, set)) return FALSE;
  const int order = q::GetScanOrder(set);
  for (int t = 0; t < set->GetTrackCount(); ++t) {
    if (!set->IsTrackUsed(t)) continue;
    m_groups.push_back(std::make_unique<CGrabChannelGroup>(order));
    CGrabChannelGroup& group = *m_groups.back();
    if (setup->IsCameraTrack(set, t)) {
      group.camera = true;
      for (int d = 0; d < set->GetDetectorCount(t); ++d) {
        if (!set->IsDetectorUsed(t, d)) continue;
        CGrabSubChannel sub;
        sub.track = t;
        sub.detector = d;
        sub.grabChannel = int(group.subChannels.size());
        const int channel = map->FindDetectorChannel(t, d);
        // A detector the channel map does not know goes to scratch, so its samples are still
        // unpacked in their proper place.
        sub.target = channel >= 0 ? CLineTarget{GetDestinationImage(), channel} : NextStoreChannel();
        group.subChannels.push_back(std::move(sub));
      }
      group.twoChannels = group.threeColours = group.subChannels.size() >= 2;
      continue;
    }
    // The maps hold a fixed number of tracks, and a track beyond it has no entry to read.
    if (t >= CSpectralMaps::kTracks) return FALSE;
    const CSpectralTrackMap& track = maps.tracks[size_t(t)];
    // A line holds the outputs the board's data sources enable, in their
    // order: a multiplexed pair both, its odd slot empty without a source.
    for (int o = 0; o < CSpectralTrackMap::kOutputs; ++o) {
      if (!track.Carries(o, maps.multiplexed)) continue;
      CGrabSubChannel sub;
      sub.track = t;
      sub.detector = track.outputs[size_t(o)];
      sub.grabChannel = int(group.subChannels.size());
      // A slot without a detector keeps an unset target. Its samples are not stored, but it still
      // counts in the length of the grab line.
      if (sub.detector >= 0) {
        const int channel = set->GetTrackAcquire(t) && set->GetDetectorAcquire(t, sub.detector)
                                ? map->FindDetectorChannel(t, sub.detector)
                                : -1;
        sub.target = channel >= 0 ? CLineTarget{GetDestinationImage(), channel} : NextStoreChannel();
      }
      group.subChannels.push_back(std::move(sub));
    }
  }
  return TRUE;
}

// Finds the line a ratio reads and the group after which that line is complete. A negative track
// means that channel is the number of another ratio, either plain or unmixed.
BOOL CImageAcquisitionJob::FindRatioSource(int track, int channel, CRatioSource* source) const {
  source->group = -1;
  if (track < 0) {
    // Only entries already in the table can be found. BuildRatioEntries adds them in ascending
    // order, so ratio 2 can build on ratio 0 but not on ratio 3, and the source is always computed
    // before it is read.
    for (const CRatioEntry& entry : m_ratios)
      if (entry.ratio == channel) {
        source->line = entry.result;
        source->group = entry.Group();
        return TRUE;
      }
    for (const CUnmixEntry& entry : m_unmixing)
      for (size_t k = 0; k < entry.ratios.size(); ++k)
        if (entry.ratios[k] == channel) {
          source->line = entry.results[k];
          source->group = entry.group;
          return TRUE;
        }
    return FALSE;
  }
  for (int g = 0; g < GetGroupCount(); ++g)
    for (const CGrabSubChannel& sub : m_groups[size_t(g)]->subChannels) {
      if (sub.track != track || sub.detector != channel) continue;
      // Two groups delivering one source differently cannot be resolved.
      if (source->group >= 0 && (source->line.destination != sub.target.destination ||
                                 source->line.channel != sub.target.channel))
        return FALSE;
      source->line = sub.target;
      // If several groups deliver the same detector to the same target, the last one counts, so
      // the ratio waits until the final delivery.
      source->group = g;
    }
  return source->group >= 0;
}

// Builds the unmixing entry first and the plain ratios after it, because a ratio may name an
// unmixed result as its source.
BOOL CImageAcquisitionJob::BuildRatioEntries() {
  const CScanParameterSet* set = GetParameters();
  const CChannelMap* map = GetChannelMap();
  CUnmixEntry* unmix = m_unmixing.empty() ? nullptr : &m_unmixing.back();
  for (int r = 0; r < set->GetRatioCount(); ++r) {
    if (!set->IsRatioUsed(r) || set->GetRatioType(r) != eRatioUnmix) continue;
    // Without an entry from the spectral groups, one is made that takes every sub-channel with a
    // target as a source. It belongs to the last group, when the lines of the earlier groups are
    // there too.
    if (!unmix) {
      m_unmixing.emplace_back();
      unmix = &m_unmixing.back();
      unmix->group = GetGroupCount() - 1;
      for (const auto& group : m_groups)
        for (const CGrabSubChannel& sub : group->subChannels)
          if (sub.target.IsSet()) unmix->sources.push_back(sub.target);
    }
    // An unmixed result that is not shown in the image is still computed, into scratch, so that
    // the matrix keeps its row and ratios can read it.
    const int channel = set->GetRatioUsed(r) ? map->FindRatioChannel(r) : -1;
    unmix->results.push_back(channel >= 0 ? CLineTarget{GetDestinationImage(), channel} : NextStoreChannel());
    unmix->ratios.push_back(r);
  }
  for (CUnmixEntry& entry : m_unmixing) {
    // An entry lacking results or sources gets no solver, and ComputeUnmixing skips it.
    if (entry.results.empty() || entry.sources.empty()) continue;
    // The matrix has a row per result and a column per source, filled from the ratio's constants
    // in source order. Constants 32 and 33 are gain and offset, so weights are limited to 32
    // sources, the same bound ComputeUnmixing applies.
    CDoubleMatrix reference;
    if (!reference.SetSize(int(entry.results.size()), int(entry.sources.size()))) return FALSE;
    for (size_t row = 0; row < entry.results.size(); ++row)
      for (size_t k = 0; k < entry.sources.size(); ++k)
        MatrixSetAt(reference, int(row), int(k), set->GetRatioConstant(entry.ratios[row], int(k)));
    entry.solver.reset(new (std::nothrow) CLinearUnmixing);
    if (!entry.solver || !entry.solver->Initialize(reference)) return FALSE;
    for (size_t row = 0; row < entry.results.size(); ++row) {
      entry.solver->SetUnmixGain(int(row), set->GetRatioConstant(entry.ratios[row], 32));
      entry.solver->SetUnmixOffset(int(row), set->GetRatioConstant(entry.ratios[row], 33));
    }
  }
  for (int r = 0; r < set->GetRatioCount(); ++r) {
    if (!set->IsRatioUsed(r) || set->GetRatioType(r) == eRatioUnmix) continue;
    CRatioEntry entry;
    entry.ratio = r;
    for (int s = 0; s < 2; ++s) {
      CRatioSource& source = entry.sources[s];
      if (!FindRatioSource(set->GetRatioTrackSource(r, s), set->GetRatioChannelSource(r, s), &source)) return FALSE;
      source.firstImages = std::max(set->GetRatioFirstImages(r, s), 0);
      // A source averaged over the first images needs a place to keep its reference. The number
      // taken here stands for two channels, which AllocateScratch provides; a count of 0 or less
      // means the live line is used.
      if (source.firstImages > 0) source.reference = m_referenceChannels++;
    }
    const int channel = set->GetRatioUsed(r) ? map->FindRatioChannel(r) : -1;
    // A ratio meant for the image must have a valid channel there, whereas one that is not shown
    // is kept in scratch for others to read.
    if (set->GetRatioUsed(r) && (channel < 0 || channel >= GetDestinationImage()->GetChannelCount())) return FALSE;
    entry.result = channel >= 0 ? CLineTarget{GetDestinationImage(), channel} : NextStoreChannel();
    m_ratios.push_back(entry);
  }
  return TRUE;
}

// Sets for each group the samples and lines it delivers and where they lie, and prepares the Y
// interpolation. It needs the frame and region from ComputeGeometry and the finished groups.
BOOL CImageAcquisitionJob::SetUpGroupGeometry() {
  CScanSetup* setup = GetSetup();
  const CScanParameterSet* set = GetParameters();
  const int mode = set->GetScanScanMode();
  const int interpolation = set->GetScanInterpolationY();
  for (auto& pointer : m_groups) {
    CGrabChannelGroup& group = *pointer;
    if (group.camera) {
      const int w = set->GetCameraFrameWidth(), h = set->GetCameraFrameHeight();
      // A camera field is centred in the frame: 1000 samples in a width of 1300 start at 150.
      // Unless frame coordinates are asked for, the region's origin is subtracted, and a negative
      // result is refused.
      group.xOffset = (m_frameWidth - w) / 2 - (m_frameCoordinates ? 0 : m_regionX);
      group.firstLine = (m_frameHeight - h) / 2 - (m_frameCoordinates ? 0 : m_regionY);
      if (group.xOffset < 0 || group.firstLine < 0 || w < 1 || h < 1) return FALSE;
      group.samples = w;
      group.lines = h;
      group.oversampling = 1;
      continue;
    }
    // At least 1, because the factor multiplies the length of a grab line and 0 would make it
    // empty.
    group.oversampling = std::max(setup->GetSoftwareOversampling(set), 1);
    if (mode == eScanModePoint) {
      group.samples = setup->GetPointScanSamples();
      group.xOffset = 0;
      group.firstLine = 0;
      group.lines = 1;
    } else if (IsLineLikeMode(mode)) {
      group.samples = set->GetScanDimensionX();
      group.xOffset = (m_frameWidth - group.samples) / 2;
      group.firstLine = 0;
      group.lines = 1;
    } else {
      group.samples = set->GetScanDimensionX();
      group.xOffset = (m_frameWidth - group.samples) / 2;
      group.firstLine = (m_frameHeight - set->GetScanDimensionY()) / 2;
      group.lines = set->GetScanDimensionY();
      // With row masks only the region's lines are scanned. ComputeGeometry has already cut them
      // to the scan field, so they need no further check here.
      if (m_masksByRow) {
        group.firstLine = m_regionY;
        group.lines = m_regionLines;
      }
      if (set->GetScanFitFramesizeToRoi() && m_masksByRow) group.firstLine = 0;
    }
    if (group.samples < 1 || group.lines < 1 || group.xOffset < 0) return FALSE;
    // Interpolation needs neighbouring lines, so modes that scan a single line per plane get none.
    // Each sub-channel has its own interpolator because the source lines it holds belong to one
    // detector.
    if (interpolation >= 2 && IsFrameLikeMode(mode)) {
      for (CGrabSubChannel& sub : group.subChannels) {
        if (sub.detector < 0) continue;
        sub.interpolator.reset(new (std::nothrow) CLineInterpolator);
        if (!sub.interpolator || !sub.interpolator->BuildTables(set->GetScanDimensionY(), interpolation)) return FALSE;
        // Uses the same centring as ProcessGrabLine, so both count output lines from the first
        // scanned one. A first line of 300 in a frame of 1024 with 512 scanned gives 44.
        const int firstOutput = group.firstLine - (m_frameHeight - set->GetScanDimensionY()) / 2;
        int first = std::max(firstOutput, 0), count = group.lines;
        if (!sub.interpolator->SetOutputRange(first, count)) return FALSE;
        // The wanted output lines are mapped back to the source lines they are made from, and the
        // interpolator is then told which of these to expect. The tables and the output range have
        // to be set before that.
        int sourceFirst = first, sourceCount = count;
        if (!sub.interpolator->MapOutputRange(sourceFirst, sourceCount) ||
            !sub.interpolator->SetSourceRange(sourceFirst, sourceCount))
          return FALSE;
      }
    }
  }
  return TRUE;
}

// Allocates the scratch lines and line stores. The sizes come from the counters and dimensions set
// by the earlier steps, so nothing may add a channel or widen a group afterwards.
BOOL CImageAcquisitionJob::AllocateScratch() {
  const CScanParameterSet* set = GetParameters();
  const int mode = set->GetScanScanMode();
  const int type = m_sampleWidth == 8 ? 1 : 2;
  const int bytes = SampleBytes();
  if (m_storeChannels > 0) {
    const bool zScan = IsZScanMode(mode);
    // The scratch store holds one time point. In a z scan it has m_planes planes of one line, in
    // the other modes one plane of m_lines lines.
    if (!m_lineStore.Allocate(type, m_storeChannels, 1, zScan ? m_planes : 1, zScan ? 1 : m_lines, m_samples))
      return FALSE;
  }
  const int average = q::GetFrameAverageCount(set), sum = q::GetFrameSumCount(set);
  if (average >= 2) {
    // Two bytes suffice for 256 passes of 8-bit samples, since 256 * 255 = 65280 stays below
    // 65536. More passes or wider samples get four bytes.
    m_accumulatorBytes = m_sampleWidth == 8 && average <= 256 ? 2 : 4;
    for (auto& group : m_groups)
      for (CGrabSubChannel& sub : group->subChannels)
        if (sub.target.IsSet()) sub.accumulator = m_accumulatorChannels++;
    if (m_accumulatorChannels > 0 &&
        !m_accumulator.Allocate(m_accumulatorBytes == 2 ? 3 : 4, m_accumulatorChannels, 1, m_planes, m_lines,
                                m_samples))
      return FALSE;
  }
  (void)sum;
  m_accumulationLine.assign(size_t(m_samples) * bytes, 0);
  m_regionLine.assign(size_t(m_samples) * bytes, 0);
  if (m_referenceChannels > 0) {
    // The mean is taken sample by sample, so sums and results cover all planes and lines of the
    // image. There are two channels per reference, one for each.
    if (!m_references.Allocate(4, 2 * m_referenceChannels, 1, m_planes, m_lines, m_samples)) return FALSE;
    m_ratioLines[0].assign(size_t(m_samples) * bytes, 0);
    m_ratioLines[1].assign(size_t(m_samples) * bytes, 0);
  }
  if (set->GetScanInterpolationY() >= 2) m_interpolationLine.assign(size_t(m_samples) * bytes, 0);
  // Plain 8-bit lines are read straight from the grab data and need no buffer. Any group that has
  // to be split, unpacked or reduced brings the buffers in for the whole job.
  bool convert = m_sampleWidth != 8;
  int widest = 0;
  for (const auto& group : m_groups) {
    convert = convert || group->twoChannels || group->camera || group->oversampling > 1;
    widest = std::max(widest, group->samples);
  }
  if (convert) {
    // The buffers are shared by the groups, so they fit the widest one, at two bytes per sample
    // whatever the sample width.
    const size_t line = size_t(widest) * 2;
    m_conversion[0].assign(line, 0);
    m_conversion[1].assign(line, 0);
    for (const auto& group : m_groups)
      if (group->threeColours) m_conversion[2].assign(line, 0);
  }
  return TRUE;
}
