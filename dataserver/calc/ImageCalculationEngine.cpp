/*
 * Launches image calculations on the caller's thread and runs them on the job's thread. Prepare
 * checks the stores and the kind's kernel, fills in the destination's recording, name and kinds,
 * has its geometry and memory prepared, and creates the worker thread. Run and RunOwnJob both go
 * through RunKind, which checks the stores again, sets the progress scale and calls the kernel
 * from the kind's row. The two halves share the CImageCalculation job with its stores and the
 * destination store; the engine itself holds no progress or result.
 */
#include "dataserver/calc/ImageCalculationEngine.h"

#include <algorithm>
#include <string>

#include "dataserver/calc/CalculationSteps.h"
#include "dataserver/calc/ProjectionParameters.h"
#include "dataserver/calc/StereoImageParameters.h"
#include "dataserver/calc/kernels/KernelConventions.h"
#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ModuleStrings.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/parameters/OleRecording.h"
#include "platform/base/ThreadObject.h"

namespace {

constexpr DWORD kNoImageData = 0x12000D44u;  // "Action aborted. No image data. "
constexpr int kMeanOfRegionsKind = 7;

// The ion concentration's second source is its background recording, which is optional.
bool NeedsSecondSource(int kind) { return kind >= eOpRatio && kind <= eOpDivide; }

// The destination's recording takes the source's scan parameters and one
// text CopyFrom leaves out; the destination keeps its own name.
bool TakeRecording(CImageDataStore* destination, CImageDataStore* source) {
  // Both pointers start as null because the second GetRecording is skipped when the first fails;
  // the releases below then touch just what was obtained.
  COleRecording *own = nullptr, *theirs = nullptr;
  const bool ok = destination->GetRecording(&own) && own && source->GetRecording(&theirs) && theirs;
  // If both stores share one recording there is nothing to copy, and the call still succeeds.
  if (ok && own != theirs) {
    own->SetDescription(theirs->GetDescription());
    own->CopyFrom(theirs);
  }
  if (own) own->Release();
  if (theirs) theirs->Release();
  return ok;
}

void TakeDataKinds(CImageCalculation& job, CImageDataStore* destination, CImageDataStore* source) {
  const int kind = job.GetCode();
  const int sourceKind = source->GetImageKind();
  // A source kind outside 0 to 10 leaves the destination's own image kind in place.
  if (sourceKind >= 0 && sourceKind <= 10) destination->SetImageKind(sourceKind);
  if (source->GetDataKind() == 3) destination->SetDataKind(3);
  // These kinds hand on the pixels of the source, so a data kind of 3 survives here. For the kinds
  // that go on, the next step replaces it: with eOpAdd and a source of data kind 3, the
  // destination is set to 3 and then to 1.
  if (kind == eOpCopy || kind == eOpCopySubregion || kind == eOpDuplicate || kind == eOpColocalizationExtract ||
      kind == eOpHistogramExtract)
    return;
  if (destination->GetDataKind() != 2) destination->SetDataKind(1);
  if (kind <= eOpStereoImages || kind == eOp3dReconstruction || kind == eOpTopographySeries) {
    destination->SetDataKind(2);
  } else if (kind == eOpExtractChannels || kind == eOpLinearUnmixing) {
    if (destination->GetDataKind() != 2) destination->SetDataKind(1);
  } else {
    destination->SetSpectral(source->IsSpectral());
  }
}

// The destination's recording counts its sizes and names the operation.
// Its image counts are the result's own, not those of the scan it copied
// its parameters from.
void DescribeResult(CImageCalculation& job, CImageDataStore* destination) {
  // Needs the destination's final geometry, so Prepare calls it after PrepareDestination. Without
  // a recording it does nothing and reports nothing.
  COleRecording* recording = nullptr;
  if (!destination->GetRecording(&recording) || !recording) return;
  const CImageGeometry g = destination->GetGeometry();
  recording->SetSamplesPerLine(static_cast<long>(g.m_nSamples));
  recording->SetLinesPerPlane(static_cast<long>(g.m_nLines));
  recording->SetPlanesPerVolume(static_cast<long>(g.m_nPlanes));
  recording->SetStacksPerRecord(static_cast<long>(g.m_nTimePoints));
  recording->SetImageCounts(static_cast<long>(g.m_nSamples), static_cast<long>(g.m_nLines),
                            static_cast<long>(g.m_nPlanes), static_cast<long>(g.m_nTimePoints),
                            static_cast<long>(g.m_nChannels));
  // The suffix is appended to the summary already there, so a chain of operations reads in order,
  // for example " -> Filter -> Add". Kinds with a null suffix leave the summary as it is.
  if (const char* suffix = job.GetResultSuffix()) {
    CSafeString summary = recording->GetProcessingSummaryText();
    summary.Append(suffix);
    recording->SetProcessingSummaryText(summary);
  }
  recording->Release();
}

bool CopiesTimeStamps(int kind) {
  // Covers the kinds 0 to 8, 10 to 14, 18, 19, 21 and 25. A new enum value placed inside one of
  // the two ranges joins it without any change here.
  return (kind >= eOpDepthCode && kind <= eOpCopy) || (kind >= eOpDuplicate && kind <= eOpInterpolateContrastBrightness) ||
         kind == eOp3dReconstruction || kind == eOpTopographySeries || kind == eOpDeconvolution ||
         kind == eOpIonConcentration;
}

}  // namespace

// Returns the progress that one unit of kernel work is worth, the inverse of the expected total.
// The sizes are multiplied as doubles, so large images cannot overflow an integer.
double CalculationProgressScale(const CImageCalculation& job, const CImageGeometry& d) {
  const double C = d.m_nChannels, T = d.m_nTimePoints, Z = d.m_nPlanes, Y = d.m_nLines, X = d.m_nSamples;
  const int kind = job.GetCode();
  if (kind == eOpCopySubregion) return 1.0;
  if (kind == eOpProjection) {
    const CProjectionParameters* p = job.Parameters<CProjectionParameters>();
    // Planes do not count here, but angles do: 2 channels, 1 time point, 512 x 512 pixels and 4
    // angles give 1 / 2097152. Missing parameters or an angle number below 1 count as one angle.
    return 1.0 / (C * T * Y * X * (p ? std::max(1, p->m_numberAngles) : 1));
  }
  if (kind == eOpStereoImages) {
    const CStereoImageParameters* p = job.Parameters<CStereoImageParameters>();
    const double N = p ? std::max(1, p->m_numberAngles) : 1;
    // Split output counts every channel; otherwise the total is two per pixel and angle whatever
    // the number of channels, hence 0.5.
    return p && p->m_split ? 1.0 / (C * T * Y * X * N) : 0.5 / (T * Y * X * N);
  }
  if (kind == eOpDuplicate || kind == eOpWriteContrastBrightness || kind == eOpPlaneShift ||
      (kind >= eOpExtractSlices && kind <= eOpHistogramExtract) || kind == eOpImportBitmap)
    return 1.0 / (C * T * Z * Y * X);
  // The remaining kinds count a pixel once for all its channels.
  return 1.0 / (T * Z * Y * X);
}

BOOL CImageCalculationEngine::Prepare(CImageCalculation& job, const CalculationStores& stores) {
  const int kind = job.GetCode();
  const int mode = job.Description().DestinationKind;
  CImageDataStore* destination = stores.destination;
  CImageDataStore* first = stores.source1;
  // Bitmap import is the one kind that may come without a first source, which is why later steps
  // test first before using it.
  if (!destination || (!first && kind != eOpImportBitmap) || (NeedsSecondSource(kind) && !stores.source2)) {
    ReportMessage(kNoImageData);
    return FALSE;
  }
  if (!KindRow(kind).kernel) {
    // No system call has failed at this point, so the code is built without the system's error
    // text.
    ReportMessage(CannotStartCode(kind, false));
    return FALSE;
  }
  TakeStoredParameters(job);
  if (mode != kDestinationExisting && first) {
    // A reused destination keeps its own recording, and its name is built without source names.
    if (mode == kDestinationReuse8Bit || mode == kDestinationReuse12Bit) {
      if (!job.BuildResultName(job.GetTitleId(), nullptr, nullptr)) return FALSE;
    } else {
      if (!TakeRecording(destination, first)) {
        ReportMessage(kMsgLowOnMemory);
        return FALSE;
      }
      // The second name is passed on only if it is not empty and belongs to a different store; an
      // image added to itself is named once.
      const char* second =
          !stores.source2Name.empty() && stores.source2 && stores.source2 != first ? stores.source2Name.c_str() : nullptr;
      if (!job.BuildResultName(job.GetTitleId(), stores.source1Name.c_str(), second)) return FALSE;
    }
    TakeDataKinds(job, destination, first);
  }
  CSafeString progress;
  if (!LoadModuleString(job.GetProgressTextId(), progress)) {
    ReportMessage(kMsgLowOnMemory);
    return FALSE;
  }
  job.SetText(progress);
  job.SetName(progress);
  // Must be read before PrepareDestination, which may change the geometry; NameDestinationChannels
  // needs the earlier count.
  const int channelsBefore = destination->HasData() ? static_cast<int>(destination->GetGeometry().m_nChannels) : 0;
  destination->SetSwapFolder(stores.temporaryFolder.c_str());
  destination->SetSwap(stores.diskMode);
  if (!PrepareDestination(job, stores, FALSE)) return FALSE;
  // The slices taken may have reduced a dimension. From image kind 6, a result with 1 time point
  // and 10 planes becomes kind 0, one with 5 time points and 1 plane becomes kind 4, and with two
  // or more of both it stays 6.
  if (kind == eOpExtractSlices && first->GetImageKind() == 6) {
    const CImageGeometry g = destination->GetGeometry();
    if (g.m_nTimePoints < 2) destination->SetImageKind(0);
    else if (g.m_nPlanes < 2) destination->SetImageKind(4);
  }
  // The thread is made suspended, so the recording, channel names and time stamps below are still
  // written before the kernel can run.
  if (!job.Start() || !job.SetPriority(THREAD_PRIORITY_BELOW_NORMAL)) {
    ReportMessage(CannotStartCode(kind));
    return FALSE;
  }
  DescribeResult(job, destination);
  NameDestinationChannels(job, stores, channelsBefore);
  if (mode != kDestinationExisting && first && CopiesTimeStamps(kind)) CopyTimeStamps(destination, first);
  return TRUE;
}

DWORD CImageCalculationEngine::Run(CImageCalculation& job) { return RunKind(job, false); }
DWORD CImageCalculationEngine::RunOwnJob(CImageCalculation& job) { return RunKind(job, true); }

DWORD CImageCalculationEngine::RunKind(CImageCalculation& job, bool ownJob) {
  const CalculationStores& stores = job.GetStores();
  const int kind = job.GetCode();
  const DWORD invalid = InvalidParameterCode(kind);
  // A failed precondition is told: an empty new window is never its only sign.
  if (!stores.destination || (!stores.source1 && kind != eOpImportBitmap) ||
      stores.destination->ReportIfEmpty(TRUE) || (NeedsSecondSource(kind) && !stores.source2)) {
    ReportMessage(invalid);
    return 0;
  }
  const CalculationKind& row = KindRow(kind);
  if (!row.kernel) return 0;
  job.SetScale(0, TRUE);
  job.m_stage = 1;  // running
  // Reads the destination's sizes, so it has to follow the check for an empty destination above.
  job.SetScale(CalculationProgressScale(job, stores.destination->GetGeometry()), FALSE);
  // The reconstruction and the deconvolution are their own jobs' work: a
  // plain job of theirs does nothing.
  if ((kind == eOp3dReconstruction || kind == eOpDeconvolution) && !ownJob) return 0;
  const int result = row.kernel(job, stores);
  // A stopped run counts as completed, but the plane counts below are not updated.
  if (result == kKernelStopped) return 1;
  // These results end the job with 0, and no message is reported from here.
  if (result == kKernelNoBuffers || result == kKernelInvalid || result == kKernelFailed) return 0;
  COleRecording* recording = nullptr;
  if (stores.destination->GetRecording(&recording) && recording) {
    const long planes = static_cast<long>(stores.destination->GetGeometry().m_nPlanes);
    recording->SetPlanesPerVolume(planes);
    recording->SetImageCount(2, planes);  // the planes the run has grown
    recording->Release();
  }
  return 1;
}

IImageCalculationEngine* InstallImageCalculationEngine() {
  // Constructed on the first call and kept until the process ends, so the installed pointer stays
  // valid.
  static CImageCalculationEngine engine;
  return SetImageCalculationEngine(&engine);
}

bool IsCalculationKindBuilt(int kind) { return KindRow(kind).kernel != nullptr; }
