// The operation kinds of the calculation engine: one row each with the
// function that sizes its result (when the kind does not take the source's
// geometry) and its kernel, which the engine calls on the job's thread. A
// kind whose kernel comes later has no kernel yet.
#include <algorithm>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "dataserver/calc/ArithParameters.h"
#include "dataserver/calc/BitmapRecord.h"
#include "dataserver/calc/ByteListRecord.h"
#include "dataserver/calc/CalculationSteps.h"
#include "dataserver/calc/DeconvolutionJob.h"
#include "dataserver/calc/ExtractChannelsRecord.h"
#include "dataserver/calc/FilterParameters.h"
#include "dataserver/calc/GalleryExtractParameters.h"
#include "dataserver/calc/InterpolateCbParameters.h"
#include "dataserver/calc/IonConcentrationParameters.h"
#include "dataserver/calc/PixelShiftParameters.h"
#include "dataserver/calc/ProjectionParameters.h"
#include "dataserver/calc/StereoImageParameters.h"
#include "dataserver/calc/RatioParameters.h"
#include "dataserver/calc/RegionMaskRecord.h"
#include "dataserver/calc/RenderSeriesJob.h"
#include "dataserver/calc/SpectralDcvParameters.h"
#include "dataserver/calc/SpectralRoiParameters.h"
#include "dataserver/calc/ion/IonConcentrationCalculation.h"
#include "dataserver/calc/spectral/LinearUnmixing.h"
#include "dataserver/calc/SubregionCopyRecord.h"
#include "dataserver/calc/TopographyParameters.h"
#include "dataserver/calc/kernels/CopyKernels.h"
#include "dataserver/calc/kernels/ExtractionKernels.h"
#include "dataserver/calc/kernels/FilterKernel.h"
#include "dataserver/calc/kernels/KernelConventions.h"
#include "dataserver/calc/kernels/RatioArithmeticKernels.h"
#include "dataserver/calc/kernels/ShiftInterpolationKernels.h"
#include "dataserver/calc/DepthCodingParameters.h"
#include "dataserver/calc/volume/DepthCoding.h"
#include "dataserver/calc/volume/ProjectionOperations.h"
#include "dataserver/display/HeightMapCalculator.h"
#include "dataserver/display/TopographyRenderSeries.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelLookupTables.h"
#include "platform/base/AllocationFaults.h"

namespace {

using Stores = CalculationStores;

// Only the invalid and failed results are reported here; the others pass through in silence.
// EveryView, for instance, returns kKernelNoBuffers after the shortage has already been reported,
// so a second message for it would be a repeat.
int Report(int result, DWORD code) {
  if (result == kKernelInvalid || result == kKernelFailed) ReportMessage(code);
  return result;
}

// Shared by the five formula kinds, ratio to divide, so that they read the descriptor alike. The
// channel words go on as they stand; nothing is checked or clamped here.
PixelFormulaSources FormulaSources(const CImageCalculation& job, const Stores& s) {
  const CCalculationDescriptor& d = job.Description();
  PixelFormulaSources f;
  f.destination = s.destination, f.destinationChannel = d.DestinationChannel;
  f.a = s.source1, f.channelA = d.Source1Channel;
  f.b = s.source2, f.channelB = d.Source2Channel;
  f.preview = d.IsPreview;
  f.reference = d.UseFirstImages, f.referenceCount = d.FirstImagesCount;
  return f;
}

// ---- projections and stereo pairs: one view at a time ----

VoxelSize SourceVoxel(CImageDataStore* store) {
  VoxelSize v;
  store->GetVoxelSize(v.x, v.y, v.z);
  return v;
}
// The voxel size is read from the store beside its geometry, and the preview flag is turned into a
// plain bool. The stereo and depth coding functions follow the same pattern, each with its own
// parameter set.
BOOL ProjectionGeometry(CImageCalculation& job, const Stores& s, CImageGeometry& g) {
  return ComputeProjectionGeometry(g, job.Parameters<CProjectionParameters>(), s.source1->GetGeometry(),
                                   SourceVoxel(s.source1), job.Description().IsPreview != 0);
}
BOOL StereoGeometry(CImageCalculation& job, const Stores& s, CImageGeometry& g) {
  return ComputeStereoGeometry(g, job.Parameters<CStereoImageParameters>(), s.source1->GetGeometry(),
                               SourceVoxel(s.source1), job.Description().IsPreview != 0);
}
// Every destination time point and view. The destination was made with one
// plane; it grows to hold each view's plane (in its last channel, with the
// channel types it has) just before the view is rendered, so that the views
// show the planes as they come. A failed growth (reported by the image
// memory) or the first result other than 1 ends it.
template <class Render>
int EveryView(CImageCalculation& job, const Stores& s, int views, Render render) {
  // A copy, not a reference: Extend changes the destination inside the loops, while the limits and
  // plane sizes must stay those of the destination as it was prepared.
  const CImageGeometry g = s.destination->GetGeometry();
  std::vector<int> types;
  try {
    // Inside the try so that a bad_alloc from here takes the same way out as one from the resize.
    // Nothing has been acquired yet at this point, so the early return leaves nothing to drop.
    yrel::platform::CheckAllocation("CalculationChannelTypes");
    types.resize(g.m_nChannels);
  } catch (const std::bad_alloc&) {
    ReportMessage(kMsgLowOnMemory);
    return kKernelNoBuffers;
  }
  // Extend gets the types the channels already have, one entry per channel, so growing the store
  // does not change their depth.
  for (DWORD c = 0; c < g.m_nChannels; ++c) types[c] = g.GetChannelDataType(static_cast<int>(c));
  // Fetched once and lent to every view. The pointer stays null when the source hands out no
  // tables, and the render functions then get null.
  CChannelLookupTables* tables = nullptr;
  s.source1->GetLookupTables(&tables);
  const int times = static_cast<int>(g.m_nTimePoints);
  int result = kKernelDone;
  // Views run inside time points: with 2 times and 3 views the order is (0,0), (0,1), (0,2), (1,0)
  // and so on. Both loops test the result, so the break after a failed growth also ends the outer
  // loop. With no times or no views nothing is rendered and the result is kKernelDone.
  for (int t = 0; t < times && result == kKernelDone; ++t)
    for (int j = 0; j < views && result == kKernelDone; ++j) {
      // The channel argument is an index, so a destination of 3 channels passes 2.
      if (!s.destination->Extend(static_cast<int>(g.m_nChannels) - 1, t, j, static_cast<int>(g.m_nLines),
                                 static_cast<int>(g.m_nSamples), types.data(), -1, nullptr)) {
        result = kKernelNoBuffers;
        break;
      }
      result = render(tables, t, j);
    }
  // Every path after the tables were fetched comes through here, because failures leave the loops
  // by way of the result and not by a return. A return added inside the loops would keep the use
  // of the tables.
  if (tables) tables->DropUse();
  (void)job;
  return result;
}
// The view count is the set's number of angles as it stands, so a count of 0 renders nothing and
// still ends as done. The lambda captures by reference, which holds because EveryView calls it
// only before returning.
int Projection(CImageCalculation& job, const Stores& s) {
  const CProjectionParameters* p = job.Parameters<CProjectionParameters>();
  if (!p) return Report(kKernelInvalid, kMsgInvalidProjection);
  return EveryView(job, s, p->m_numberAngles, [&](CChannelLookupTables* tables, int t, int j) {
    return RenderProjectionView(p, &job, s.destination, s.source1, tables, t, j);
  });
}
int Stereo(CImageCalculation& job, const Stores& s) {
  const CStereoImageParameters* p = job.Parameters<CStereoImageParameters>();
  if (!p) return Report(kKernelInvalid, kMsgInvalidStereo);
  // At least one pair is rendered: an angle count of 0 becomes 1 view here, while Projection takes
  // its count unchanged.
  return EveryView(job, s, std::max(1, p->m_numberAngles), [&](CChannelLookupTables* tables, int t, int j) {
    return RenderStereoPair(p, &job, s.destination, s.source1, tables, t, j);
  });
}

BOOL DepthCodingGeometry(CImageCalculation& job, const Stores& s, CImageGeometry& g) {
  return ComputeDepthCodingGeometry(g, job.Parameters<CDepthCodingParameters>(), s.source1->GetGeometry(),
                                    SourceVoxel(s.source1), job.Description().IsPreview != 0);
}
int DepthCode(CImageCalculation& job, const Stores& s) {
  const CDepthCodingParameters* p = job.Parameters<CDepthCodingParameters>();
  if (!p) return Report(kKernelInvalid, kMsgInvalidDepthCoding);
  // Depth coding has a single view per time point, so the view index is always 0 and is not passed
  // on.
  return EveryView(job, s, 1, [&](CChannelLookupTables* tables, int t, int) {
    return RenderDepthCoding(p, &job, s.destination, s.source1, tables, t);
  });
}

// ---- two sources ----

int Ratio(CImageCalculation& job, const Stores& s) {
  // The kernel's result goes back unchanged, without Report, in this and the four arithmetic
  // functions that follow.
  return RatioKernel(job.Parameters<CRatioParameters>(), &job, FormulaSources(job, s));
}
int Add(CImageCalculation& job, const Stores& s) {
  return AddKernel(job.Parameters<CArithParameters>(), &job, FormulaSources(job, s));
}
int Subtract(CImageCalculation& job, const Stores& s) {
  return SubtractKernel(job.Parameters<CArithParameters>(), &job, FormulaSources(job, s));
}
int Multiply(CImageCalculation& job, const Stores& s) {
  return MultiplyKernel(job.Parameters<CArithParameters>(), &job, FormulaSources(job, s));
}
int Divide(CImageCalculation& job, const Stores& s) {
  return DivideKernel(job.Parameters<CArithParameters>(), &job, FormulaSources(job, s));
}

// ---- copies ----

int Copy(CImageCalculation& job, const Stores& s) {
  const CCalculationDescriptor& d = job.Description();
  // A preview writes to channel 0 whatever the descriptor says: with destination channel 2 a
  // preview fills channel 0 and the full run channel 2.
  return CopyChannelKernel(&job, s.destination, d.IsPreview ? 0 : d.DestinationChannel, s.source1, d.Source1Channel);
}
// The destination channel is taken from the descriptor in a preview too, unlike in Copy.
int CopySubregion(CImageCalculation& job, const Stores& s) {
  const CCalculationDescriptor& d = job.Description();
  return CopySubregionKernel(&job, job.Parameters<CSubregionCopyRecord>(), s.destination, d.DestinationChannel,
                             s.source1, d.Source1Channel);
}
int Duplicate(CImageCalculation& job, const Stores& s) { return DuplicateKernel(&job, s.destination, s.source1); }
int WriteContrast(CImageCalculation& job, const Stores& s) {
  // Starts as null so that the test after the kernel can tell whether there is a use to drop. The
  // tables must stay held until the kernel has returned, since it works with them.
  CChannelLookupTables* tables = nullptr;
  s.source1->GetLookupTables(&tables);
  const int result = WriteContrastBrightnessKernel(&job, s.destination, s.source1, tables);
  if (tables) tables->DropUse();
  return result;
}

// ---- filter, plane shift, contrast interpolation ----

int Filter(CImageCalculation& job, const Stores& s) {
  const CCalculationDescriptor& d = job.Description();
  const CFilterParameters* p = job.Parameters<CFilterParameters>();
  // The filter runs first, and the other channels are copied only once it has succeeded, so a
  // failed or stopped filter costs no copying.
  const int result = FilterKernel(p, &job, d.IsPreview, s.destination, s.source1);
  // A new recording of one filtered channel holds the others as they were,
  // as the source would after filtering that channel.
  const bool newRecording = d.DestinationKind == kDestinationNew8Bit || d.DestinationKind == kDestinationNew12Bit;
  // Only a full run into a new recording with one selected channel goes on to the copies. The null
  // test on p has to stand before the last condition, which reads through it.
  if (result != kKernelDone || d.IsPreview || !newRecording || !p || !IsSingleChannel(p->m_sourceChannel, s.source1))
    return result;
  // The smaller of the two counts keeps the index valid in both stores: 4 source channels and 3 in
  // the destination give channels 0 to 2.
  const int channels = static_cast<int>(std::min(s.source1->GetGeometry().m_nChannels,
                                                 s.destination->GetGeometry().m_nChannels));
  for (int c = 0; c < channels; ++c) {
    // The filtered channel is left out, since copying it would overwrite the filter's result with
    // the source. With channel 1 filtered out of three, channels 0 and 2 are copied.
    if (c == p->m_sourceChannel) continue;
    const int copied = CopyChannelKernel(&job, s.destination, c, s.source1, c);
    // The first copy that does not finish decides the result of the whole operation; channels
    // copied before it stay written.
    if (copied != kKernelDone) return copied;
  }
  return kKernelDone;
}
int PlaneShift(CImageCalculation& job, const Stores& s) {
  return PlaneShiftKernel(job.Parameters<CPixelShiftParameters>(), &job, job.Description().IsPreview, s.destination,
                          s.source1);
}
int InterpolateContrast(CImageCalculation& job, const Stores& s) {
  return InterpolateContrastKernel(job.Parameters<CInterpolateCbParameters>(), &job, job.Description().IsPreview,
                                   s.destination, s.source1);
}

// ---- extractions ----

BOOL SliceGeometry(CImageCalculation& job, const Stores& s, CImageGeometry& g) {
  // In each extraction pair the sizing function and the kernel read the parameter set from the job
  // separately. The set must therefore stay the same between the two calls, or the kernel would
  // meet a destination sized for another selection.
  return SliceExtractionGeometry(g, job.Parameters<CGalleryExtractParameters>(), s.source1->GetGeometry());
}
int Slices(CImageCalculation& job, const Stores& s) {
  return SliceExtractionKernel(job.Parameters<CGalleryExtractParameters>(), &job, s.destination, s.source1);
}
BOOL ChannelGeometry(CImageCalculation& job, const Stores& s, CImageGeometry& g) {
  return ChannelExtractionGeometry(g, job.Parameters<CSpectralRoiParameters>(), s.source1->GetGeometry());
}
int Channels(CImageCalculation& job, const Stores& s) {
  return ChannelExtractionKernel(job.Parameters<CSpectralRoiParameters>(), &job, s.destination, s.source1);
}
BOOL RegionGeometry(CImageCalculation& job, const Stores& s, CImageGeometry& g) {
  return RegionExtractionGeometry(g, job.Parameters<CRegionMaskRecord>(), s.source1->GetGeometry());
}
int Regions(CImageCalculation& job, const Stores& s) {
  return RegionExtractionKernel(job.Parameters<CRegionMaskRecord>(), &job, s.destination, s.source1);
}
// Colocalization and histogram sizing also get the preview flag, so these two can size a preview
// differently; the slice, channel and region sizing functions do not see it.
BOOL ColocalizationGeometry(CImageCalculation& job, const Stores& s, CImageGeometry& g) {
  return ColocalizationExtractionGeometry(g, job.Parameters<CExtractChannelsRecord>(), s.source1->GetGeometry(),
                                          job.Description().IsPreview);
}
int Colocalization(CImageCalculation& job, const Stores& s) {
  return ColocalizationExtractionKernel(job.Parameters<CExtractChannelsRecord>(), &job, s.destination, s.source1);
}
BOOL HistogramGeometry(CImageCalculation& job, const Stores& s, CImageGeometry& g) {
  return HistogramExtractionGeometry(g, job.Parameters<CByteListRecord>(), s.source1->GetGeometry(),
                                     job.Description().IsPreview);
}
int Histogram(CImageCalculation& job, const Stores& s) {
  return HistogramExtractionKernel(job.Parameters<CByteListRecord>(), &job, s.destination, s.source1);
}

// The packed bitmap of a paste: the data handed with the job, else its record.
const std::vector<BYTE>& BitmapBlock(const CImageCalculation& job) {
  // Data handed with the job wins over the record. With neither, the result is the job's empty
  // vector, so callers get a size of 0 and not a null reference. The reference points into the job
  // or its record and holds only while those stay unchanged.
  if (job.m_sourceData.empty())
    if (const CBitmapRecord* record = job.Parameters<CBitmapRecord>()) return record->Block();
  return job.m_sourceData;
}
// The size comes from the block alone, so no store is looked at.
BOOL BitmapGeometry(CImageCalculation& job, const Stores&, CImageGeometry& g) {
  const std::vector<BYTE>& block = BitmapBlock(job);
  return BitmapImportGeometry(g, block.data(), block.size());
}
// Finds the block by the same rule as the sizing, so both work on the same bytes.
int Bitmap(CImageCalculation& job, const Stores& s) {
  const std::vector<BYTE>& block = BitmapBlock(job);
  return BitmapImportKernel(block.data(), block.size(), &job, s.destination);
}

// ---- the jobs of other engines on the calculation's thread ----

// A job that runs inside the calculation: it sees the calculation's stop
// request as its own between its steps.
template <class Job>
class CInnerJob : public Job {
 public:
  // The outer job comes first and is kept here; the remaining arguments are forwarded unchanged to
  // the constructor of the inner job's class.
  template <class... Arguments>
  CInnerJob(CImageCalculation& outer, Arguments&&... arguments)
      : Job(std::forward<Arguments>(arguments)...), m_outer(outer) {}
  // The outer job is only polled, with a timeout of 0, and the inner job's own wait uses the full
  // timeout. When the outer job is already stopping, the short circuit returns at once. A stop
  // that reaches the outer job during the inner wait is seen at the next call.
  BOOL WaitForStopRequest(DWORD timeoutMs) override {
    return m_outer.WaitForStopRequest(0) || Job::WaitForStopRequest(timeoutMs);
  }

 private:
  // A plain reference that keeps nothing alive, so the calculation must outlast the inner job.
  // RunInside sees to that by giving up the inner job before it returns.
  CImageCalculation& m_outer;
};

// Runs the inner job's body with the calculation's progress and stop going to it.
template <class Job>
DWORD RunInside(CImageCalculation& job, Job* inner) {
  // The callers create the job with a nothrow new and pass the pointer on untested, so this one
  // place handles the shortage for all of them. The 0 returned is what Deconvolution turns into
  // kKernelFailed.
  if (!inner) {
    ReportOutOfMemory();
    return 0;
  }
  // The delegate is set before the run and cleared before the release, so the calculation never
  // points to an inner job that has been given up.
  job.SetDelegate(inner);
  // When a stop is already requested, Run is not called and the result is 1, the same value as
  // kKernelDone. Otherwise the inner job's own result is passed on.
  const DWORD result = job.WaitForStopRequest(0) ? 1 : inner->Run();
  job.SetDelegate(nullptr);
  // The caller's reference ends here, so the pointer must not be used after this function returns.
  inner->Release();
  return result;
}

BOOL ReconstructionGeometry(CImageCalculation& job, const Stores& s, CImageGeometry& g) {
  const CRenderSeriesRequest* request = job.Parameters<CRenderSeriesRequest>();
  // Both the request and its series are needed, because the job made below is built from them.
  if (!request || !request->series) {
    ReportMessage(CRenderSeriesJob::kInvalidParameters);
    return FALSE;
  }
  // A temporary job made only to ask for the destination's geometry; it is never run and gets no
  // stores. The actual run in Reconstruction builds its own from the same request.
  auto* shaper = new (std::nothrow) CRenderSeriesJob(request->series, request->settings);
  if (!shaper) return ReportOutOfMemory();
  const int ok = shaper->PrepareDestination(g, &request->settings, s.source1->GetGeometry());
  shaper->Release();
  return ok;
}
int Reconstruction(CImageCalculation& job, const Stores& s) {
  const CRenderSeriesRequest* request = job.Parameters<CRenderSeriesRequest>();
  if (!request) return Report(kKernelInvalid, CRenderSeriesJob::kInvalidParameters);
  auto* inner = new (std::nothrow) CInnerJob<CRenderSeriesJob>(job, request->series, request->settings);
  // The stores must be set before the run starts. A null job skips this and is left for RunInside
  // to report.
  if (inner) inner->SetStores(s.source1, s.destination);
  // The inner job's result is used directly as the kernel result, with 1 standing for kKernelDone.
  return static_cast<int>(RunInside(job, inner));
}

BOOL TopographySeriesGeometry(CImageCalculation& job, const Stores&, CImageGeometry& g) {
  const auto* series = job.Parameters<std::shared_ptr<CTopographySeries>>();
  // The parameter is a shared pointer held by the job. Having no parameter and holding no series
  // are different cases, but both pass null on from here.
  return SetupRenderSeriesGeometry(&g, series ? series->get() : nullptr);
}
int TopographySeries(CImageCalculation& job, const Stores& s) {
  const auto* series = job.Parameters<std::shared_ptr<CTopographySeries>>();
  // Two separate cases are refused: no parameter at all, and a shared pointer that is empty. The
  // order matters, as the second test reads through the first pointer.
  if (!series || !*series) return Report(kKernelInvalid, InvalidParameterCode(eOpTopographySeries, 0x12000000u));
  return RenderTopographySeries(s.destination, series->get(), &job);
}

// Used by both the sizing and the kernel, so that they agree on the channel and the fractions. The
// channel always comes from the descriptor; without a parameter set the fractions keep the values
// the structure starts with.
TopographyOperationParameters TopographyOf(const CImageCalculation& job) {
  TopographyOperationParameters p;
  p.channel = job.Description().Source1Channel;
  if (const CTopographyParameters* set = job.Parameters<CTopographyParameters>())
    p.lowerFraction = set->thresholdLow, p.upperFraction = set->thresholdHigh;
  return p;
}
BOOL TopographyGeometry(CImageCalculation& job, const Stores& s, CImageGeometry& g) {
  const TopographyOperationParameters p = TopographyOf(job);
  // A topography is made from one channel, so a channel word that does not select a single channel
  // of the source is refused before anything is sized.
  if (!IsSingleChannel(p.channel, s.source1)) {
    ReportMessage(InvalidParameterCode(eOpTopography, 0x12000000u));
    return FALSE;
  }
  return SetupTopographyGeometry(&g, s.source1, &p);
}
int Topography(CImageCalculation& job, const Stores& s) {
  const TopographyOperationParameters p = TopographyOf(job);
  CHeightMapCalculator calculator;
  // The mode has to be set before the calculation starts. The calculator lives on the stack, so
  // each run begins with a fresh one.
  calculator.m_mode = eHeightModeMaximum;
  return Report(calculator.CalculateTopographyImage(s.destination, s.source1, &p, &job),
                InvalidParameterCode(eOpTopography, 0x12000000u));
}

BOOL DeconvolutionGeometry(CImageCalculation& job, const Stores& s, CImageGeometry& g) {
  // Starts from the source's whole geometry, which is also the answer when the channel word does
  // not select a single channel: all channels are then kept.
  g = s.source1->GetGeometry();
  const int channel = job.Description().Source1Channel;
  if (IsSingleChannel(channel, s.source1)) {
    // The type must be read before the channel count is cut to 1, since the index may no longer
    // exist afterwards. For channel 2 of three, its type is read first and then becomes the type
    // of the only channel, 0.
    const int type = g.GetChannelDataType(channel);
    g.SetChannelCount(1);
    g.SetChannelDataType(0, type);
  }
  return TRUE;
}
int Deconvolution(CImageCalculation& job, const Stores& s) {
  const CDeconvolutionParameters* p = job.Parameters<CDeconvolutionParameters>();
  if (!p) return Report(kKernelInvalid, InvalidParameterCode(eOpDeconvolution, 0x12000000u));
  auto* inner = new (std::nothrow) CInnerJob<CDeconvolutionJob>(job, s.source1, s.destination,
                                                                job.Description().Source1Channel, *p);
  // Any result other than 0 counts as done, including the 1 that RunInside returns for a job
  // stopped before it began. A failure is passed on without a message from here.
  return RunInside(job, inner) ? kKernelDone : kKernelFailed;
}

// ---- spectral and ion engines ----

BOOL UnmixingGeometry(CImageCalculation& job, const Stores& s, CImageGeometry& g) {
  return PrepareUnmixingDestination(g, job.Parameters<CSpectralDcvParameters>(), s.source1->GetGeometry(),
                                    job.Description().IsPreview);
}
int Unmixing(CImageCalculation& job, const Stores& s) {
  const CSpectralDcvParameters* set = job.Parameters<CSpectralDcvParameters>();
  if (!set) return Report(kKernelInvalid, kMsgInvalidUnmixing);
  CSpectralDcvParameters own(*set);  // writing the result's block may trim the lists
  // The calculation works on the copy, so the set held by the job stays as it was handed in.
  return RunLinearUnmixing(&own, &job, s.destination, s.source1);
}
int IonConcentration(CImageCalculation& job, const Stores& s) {
  const CCalculationDescriptor& d = job.Description();
  // Both channels of a ratiometric dye are the first source's; the second
  // source is the background recording.
  return CalculateIonConcentration(job.Parameters<CIonConcentrationParameters>(), &job, d.IsPreview, s.source1,
                                   s.source2, d.Source1Channel, d.Source1SecondChannel, s.destination,
                                   d.DestinationChannel);
}

// The operation code is the index, so the order of the rows must follow the operation constants. A
// new kind goes in at its own code. A row left out at the end would not stop the build: the
// language fills it with null pointers, which reads as a kind without sizing or kernel.
const CalculationKind kRows[eOpKindCount] = {
    {DepthCodingGeometry, DepthCode},                  // 0
    {ProjectionGeometry, Projection},                  // 1
    {StereoGeometry, Stereo},                          // 2
    {nullptr, Ratio},                                  // 3
    {nullptr, Add},                                    // 4
    {nullptr, Subtract},                               // 5
    {nullptr, Multiply},                               // 6
    {nullptr, Divide},                                 // 7
    {nullptr, Copy},                                   // 8
    {nullptr, CopySubregion},                          // 9
    {nullptr, Duplicate},                              // 10
    {nullptr, WriteContrast},                          // 11
    {nullptr, Filter},                                 // 12
    {nullptr, PlaneShift},                             // 13
    {nullptr, InterpolateContrast},                    // 14
    {SliceGeometry, Slices},                           // 15
    {ChannelGeometry, Channels},                       // 16
    {RegionGeometry, Regions},                         // 17
    {ReconstructionGeometry, Reconstruction},          // 18
    {TopographySeriesGeometry, TopographySeries},      // 19
    {TopographyGeometry, Topography},                  // 20
    {DeconvolutionGeometry, Deconvolution},            // 21
    {UnmixingGeometry, Unmixing},                      // 22
    {ColocalizationGeometry, Colocalization},          // 23
    {HistogramGeometry, Histogram},                    // 24
    {nullptr, IonConcentration},                       // 25
    {BitmapGeometry, Bitmap},                          // 26
};
// The answer for codes outside the table. Both pointers are null, so a caller must test the kernel
// before calling it.
const CalculationKind kDefaultRow = {nullptr, nullptr};

}  // namespace

// Both ends are tested before indexing: -1 and eOpKindCount give the default row, 0 and
// eOpKindCount - 1 the first and last rows. The reference is to a constant that lives as long as
// the program, so it may be kept.
const CalculationKind& KindRow(int kind) { return kind >= 0 && kind < eOpKindCount ? kRows[kind] : kDefaultRow; }

// A set of the right type that the job already holds is never replaced, so calling this again
// changes nothing. Most cases hand over a set as it is constructed; deconvolution, unmixing and
// ion concentration call LoadFromProfile explicitly first.
void TakeStoredParameters(CImageCalculation& job) {
  switch (job.GetCode()) {
    case eOpRatio:
      if (!job.Parameters<CRatioParameters>()) job.SetParameters(CRatioParameters());
      break;
    case eOpAdd:
    case eOpSubtract:
    case eOpMultiply:
    case eOpDivide:
      // The four operations share one parameter type, and the distance from eOpAdd selects the
      // operation: add gives 0 and divide, three codes later, gives 3. The four codes must stay
      // consecutive and in the order of CArithParameters::Operation.
      if (!job.Parameters<CArithParameters>())
        job.SetParameters(CArithParameters(static_cast<CArithParameters::Operation>(job.GetCode() - eOpAdd)));
      break;
    case eOpDepthCode:
      if (!job.Parameters<CDepthCodingParameters>()) job.SetParameters(CDepthCodingParameters());
      break;
    case eOpProjection:
      if (!job.Parameters<CProjectionParameters>()) job.SetParameters(CProjectionParameters());
      break;
    case eOpStereoImages:
      if (!job.Parameters<CStereoImageParameters>()) job.SetParameters(CStereoImageParameters());
      break;
    case eOpFilter:
      if (!job.Parameters<CFilterParameters>()) job.SetParameters(CFilterParameters());
      break;
    case eOpPlaneShift:
      if (!job.Parameters<CPixelShiftParameters>()) job.SetParameters(CPixelShiftParameters());
      break;
    case eOpInterpolateContrastBrightness:
      if (!job.Parameters<CInterpolateCbParameters>()) job.SetParameters(CInterpolateCbParameters());
      break;
    case eOpExtractSlices:
      if (!job.Parameters<CGalleryExtractParameters>()) job.SetParameters(CGalleryExtractParameters());
      break;
    case eOpExtractChannels:
      if (!job.Parameters<CSpectralRoiParameters>()) job.SetParameters(CSpectralRoiParameters());
      break;
    case eOpDeconvolution:
      if (!job.Parameters<CDeconvolutionParameters>()) {
        CDeconvolutionParameters set;
        // The profile is read before the set is handed over, so the job receives the loaded values
        // and not the initial ones. The two cases below keep the same order.
        set.LoadFromProfile();
        job.SetParameters(set);
      }
      break;
    case eOpLinearUnmixing:
      if (!job.Parameters<CSpectralDcvParameters>()) {
        CSpectralDcvParameters set;
        set.LoadFromProfile();
        job.SetParameters(set);
      }
      break;
    case eOpIonConcentration:
      if (!job.Parameters<CIonConcentrationParameters>()) {
        CIonConcentrationParameters set;
        set.LoadFromProfile();
        job.SetParameters(set);
      }
      break;
    // The other kinds go on with what they were handed. Without a set, TopographyOf falls back on
    // its initial fractions, while Reconstruction refuses to run.
    default:
      break;
  }
}
