// The calculation launch of the session operations: modeless and modal
// dialogs, dialog-less starts and window commands, all into one runner.
#include <algorithm>
#include <new>
#include <string>

#include "dataserver/calc/ArithParameters.h"
#include "dataserver/calc/ByteListRecord.h"
#include "dataserver/calc/DeconvolutionParameters.h"
#include "dataserver/calc/DepthCodingParameters.h"
#include "dataserver/calc/ExtractChannelsRecord.h"
#include "dataserver/calc/FilterParameters.h"
#include "dataserver/calc/GalleryExtractParameters.h"
#include "dataserver/calc/InterpolateCbParameters.h"
#include "dataserver/calc/IonConcentrationParameters.h"
#include "dataserver/calc/PixelShiftParameters.h"
#include "dataserver/calc/ProjectionParameters.h"
#include "dataserver/calc/RatioParameters.h"
#include "dataserver/calc/RegionMaskRecord.h"
#include "dataserver/calc/SpectralRoiParameters.h"
#include "dataserver/calc/SubregionCopyRecord.h"
#include "dataserver/calc/StereoImageParameters.h"
#include "dataserver/calc/TopographyParameters.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/foundation/DarvoException.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/operations/CalculationDialog.h"
#include "dataserver/session/DarvoSessionRoot.h"
#include "dataserver/session/SessionOperations.h"

#include "dataserver/calc/SpectralDcvParameters.h"

namespace {

// These ids go into exceptions and report calls below. The operand messages come in a general form
// and a first or second form, so a two-source calculation can tell the user which of its operands
// is the bad one.
constexpr DWORD kMsgInvalidDestination = 0x00000C93u;  // "Invalid destination for calculation!"
constexpr DWORD kMsgInvalidSource = 0x00000C94u;       // "Invalid source operand!"
constexpr DWORD kMsgInvalidFirstSource = 0x00000C95u;  // "Invalid first source operand!"
constexpr DWORD kMsgInvalidSecondSource = 0x00000C96u;  // "Invalid second source operand!"
constexpr DWORD kMsgNotForMeanOfRois = 0x00000FA3u;    // "Operation is not available for "Scan Mean of ROIs""

// Gives null for a null window, for a window without a store and for a store that holds no data,
// so callers can test for usable image data with one check.
CImageDataStore* MainStore(CRecordingDocument* window) {
  CImageDataStore* store = window ? window->PeekMainStore() : nullptr;
  return store && store->HasData() ? store : nullptr;
}

// The title without the modified marker: the name results are named after.
std::string PlainTitle(CRecordingDocument* window) {
  // A title "Scan1 *" has 7 characters and is cut to "Scan1". The length test keeps a title that
  // is just " *" from becoming empty.
  std::string title = static_cast<const char*>(window->GetTitle());
  if (title.size() > 2 && title.compare(title.size() - 2, 2, " *") == 0) title.resize(title.size() - 2);
  return title;
}

// Codes whose first operand must be present even when the description leaves its handle at zero.
// Codes outside both ranges, such as 18, pass these two tests, and RunCalculation still asks for a
// first source when it has to make a new window.
bool NeedsFirstSource(int code) { return (code >= 0 && code <= 2) || (code >= 8 && code <= 16); }
bool NeedsBothSources(int code) { return code >= 3 && code <= 7; }

}  // namespace

// The new window follows the pixel depth of its source: 12-bit when the largest data type in the
// source's main store is 12-bit, otherwise 8-bit. A null window or one without data also gives
// 8-bit, so callers may pass an optional operand unchecked.
int CSessionOperations::NewWindowMode(CRecordingDocument* window) {
  CImageDataStore* store = MainStore(window);
  return store && store->GetLargestDataType() == kImageType12Bit ? kDestinationNew12Bit : kDestinationNew8Bit;
}

// Returns 1 when a dialog of the wanted class is on screen afterwards, whether it was opened here
// or was already open and merely activated. Returns 0 without a session or when the dialog could
// not be made or run.
int CSessionOperations::OpenCalculationDialog(DialogFactory make, CRecordingDocument* a, CRecordingDocument* b,
                                              CRecordingDocument* c) {
  if (!CheckSession()) return 0;
  CCalculationDialog* dialog = make ? make() : nullptr;
  if (!dialog) {
    ReportMessage(kMsgLowOnMemory);
    return 0;
  }
  // The class is known only from an instance, so the dialog is constructed before looking for an
  // open one. The spare copy has no window yet and can simply be deleted.
  if (ActivateDialogOfClass(dialog->GetRuntimeClass())) {
    delete dialog;
    return 1;
  }
  // The window the user brought to the front last is the one offered.
  m_root->RefreshCurrentDocument();
  // The lookups come after the refresh so that an operand left null is resolved against the
  // up-to-date current window.
  a = m_root->GetRecordingDocument(a, TRUE);
  b = m_root->GetRecordingDocument(b, TRUE);
  c = m_root->GetRecordingDocument(c, TRUE);
  dialog->SetSource1(b);
  dialog->SetSource2(c);
  dialog->SetDestination(a);
  // The first source decides the depth when it has data, otherwise the second does. With an 8-bit
  // b and a 12-bit c the dialog therefore proposes an 8-bit result.
  dialog->Descriptor().DestinationKind = NewWindowMode(b && MainStore(b) ? b : c);
  // When RunModeless succeeds but AddDialog fails, the window already exists and has to be
  // destroyed before its object is deleted. After success the pointer is no longer deleted here,
  // because the dialog stays open beyond this call.
  if (!dialog->RunModeless(this) || !AddDialog(dialog)) {
    if (dialog->m_hWnd) dialog->DestroyWindow();
    delete dialog;
    ReportMessage(kMsgLowOnMemory);
    return 0;
  }
  return 1;
}

// Unlike the modeless variant, this one waits for the user and returns the result window. Only b
// is required: a and c are looked up just when given, so a null a keeps its meaning of a new
// window for the result.
CRecordingDocument* CSessionOperations::CalculateWithDialog(DialogFactory make, CRecordingDocument* a,
                                                            CRecordingDocument* b, CRecordingDocument* c) {
  if (!CheckSession()) return nullptr;
  a = a ? m_root->GetRecordingDocument(a, TRUE) : nullptr;
  c = c ? m_root->GetRecordingDocument(c, TRUE) : nullptr;
  b = m_root->GetRecordingDocument(b, FALSE);
  if (!b) return nullptr;
  // Refused before the dialog is built, so the user does not fill in settings for a recording the
  // operation cannot take. The optional second source is tested too.
  if (b->IsMeanOfRoiScan() || (c && c->IsMeanOfRoiScan())) {
    ReportUserInputError(kMsgNotForMeanOfRois);
    return nullptr;
  }
  // The owning pointer frees the dialog on every return path, and keeps it alive until Calculate
  // below has finished using its description and parameters.
  std::unique_ptr<CCalculationDialog> dialog(make ? make() : nullptr);
  if (!dialog) {
    ReportMessage(kMsgLowOnMemory);
    return nullptr;
  }
  dialog->SetSource1(b);
  dialog->SetSource2(c);
  dialog->SetDestination(a);
  // A destination given by the caller is written into. Without one, the depth of the new window
  // follows b if it has data and c if it does not.
  dialog->Descriptor().DestinationKind = a ? kDestinationExisting : NewWindowMode(MainStore(b) ? b : c);
  if (dialog->RunModal(this) != 1) return nullptr;
  // The dialog's own launcher entry hands its description and set to the runner.
  return dialog->Calculate();
}

// Starts a calculation that needs a source window and a code but no parameter set. The null set
// gives the template nothing to deduce its type from, which is why int is named explicitly.
CRecordingDocument* CSessionOperations::CalculateFromWindow(CRecordingDocument* window, int code) {
  if (!CheckSession()) return nullptr;
  window = m_root->GetRecordingDocument(window, FALSE);
  if (!window) return nullptr;
  CCalculationDescriptor description;
  // Codes 18 and 19 get an 8-bit window whatever the source holds; other codes keep the source's
  // depth.
  description.DestinationKind = code == 18 || code == 19 ? kDestinationNew8Bit : NewWindowMode(window);
  description.Source1 = window->GetHandleId();
  description.UseFirstImages = 0;
  description.FirstImagesCount = 1;
  description.IsPreview = 0;
  return CalculateWithoutDialog<int>(description, nullptr, code);
}

// The destination is optional. A pointer that is null or no longer a live window selects a new
// 12-bit window instead of failing, whereas a source that cannot be resolved ends the call with
// null.
CRecordingDocument* CSessionOperations::CalculateTopography(CRecordingDocument* destination,
                                                            CRecordingDocument* source, LONG sourceChannel,
                                                            double thresholdLow, double thresholdHigh) {
  if (!CheckSession()) return nullptr;
  destination = IsLiveWindow(destination) ? destination : nullptr;
  // A stale pointer is replaced by null before the lookup, so the session is never handed a window
  // that has gone and can choose one itself.
  source = m_root->GetRecordingDocument(IsLiveWindow(source) ? source : nullptr, FALSE);
  if (!source) return nullptr;
  CCalculationDescriptor description;
  description.DestinationKind = destination ? kDestinationExisting : kDestinationNew12Bit;
  description.Destination = destination ? destination->GetHandleId() : 0;
  description.Source1 = source->GetHandleId();
  // Channels outside the range are pulled to its ends: -3 becomes 0, and anything above
  // kAllChannels becomes kAllChannels.
  description.Source1Channel = static_cast<std::int32_t>(std::clamp<LONG>(sourceChannel, 0, kAllChannels));
  description.IsPreview = 0;
  CTopographyParameters set;
  set.thresholdLow = thresholdLow;
  set.thresholdHigh = thresholdHigh;
  return CalculateWithoutDialog(description, &set, kCodeTopography);
}

// Takes over the caller's reference to the job and drops it whether or not the start succeeded.
// The caller must not touch the job afterwards; a started job lives on through references taken
// while it was being started.
CRecordingDocument* CSessionOperations::Launch(CImageCalculation* job) {
  CRecordingDocument* result = RunCalculation(job);
  job->Release();
  return result;
}

// Checks the operands, finds or makes the destination, lets the job prepare the destination store
// and then sets it running. The returned window may still be filling, since a return means started
// and not finished. Null means failure, which has been reported if the session check passed and a
// job was given. The caller keeps its own reference to the job.
CRecordingDocument* CSessionOperations::RunCalculation(CImageCalculation* job) {
  CRecordingDocument* created = nullptr;
  try {
    if (!CheckSession() || !job) return nullptr;
    const CCalculationDescriptor& d = job->Description();
    const int code = job->GetCode();
    CRecordingDocument* first = CRecordingDocument::FromHandleId(d.Source1);
    CRecordingDocument* second = CRecordingDocument::FromHandleId(d.Source2);
    // A handle may still resolve to a window that this session no longer counts as live, so such a
    // window is treated as not found.
    if (first && !IsLiveWindow(first)) first = nullptr;
    if (second && !IsLiveWindow(second)) second = nullptr;
    // A given operand must still be a window of the session.
    if (d.Source2) {
      if (d.Source1 && !first) throw new CInternalError(kMsgInvalidFirstSource);
      if (!second) throw new CInternalError(kMsgInvalidSecondSource);
    } else if (d.Source1 && !first) {
      throw new CInternalError(kMsgInvalidSource);
    }
    // Now the operands the code itself demands. Code 5 with a first source and a zero second
    // handle passes the checks above and is stopped here with the second-source message.
    if (NeedsFirstSource(code) && !first) throw new CInternalError(kMsgInvalidSource);
    if (NeedsBothSources(code) && !first) throw new CInternalError(kMsgInvalidFirstSource);
    if (NeedsBothSources(code) && !second) throw new CInternalError(kMsgInvalidSecondSource);

    // These three kinds write into a window that is already open. Any other kind makes a new one.
    const bool existing = d.DestinationKind == kDestinationExisting || d.DestinationKind == kDestinationReuse8Bit ||
                          d.DestinationKind == kDestinationReuse12Bit;
    CRecordingDocument* destination = nullptr;
    if (existing) {
      destination = CRecordingDocument::FromHandleId(d.Destination);
      if (!IsLiveWindow(destination)) {
        // Nothing has been created or changed yet, so this can return directly without the cleanup
        // at the end.
        ReportUserInputError(kMsgInvalidDestination);
        return nullptr;
      }
    } else {
      // A new window is formed from the first source, so one is required even for codes that the
      // range tests let through. Pasting is the exception because its pixels travel inside the
      // job.
      if (!first && code != kCodePaste) throw new CInternalError(kMsgInvalidSource);
      // The pointer is kept in created as well as in destination, so that a later failure can tell
      // a window made here from one the user already had.
      created = m_root->NewRecordingDocument();
      if (!created) throw new CDarvoException(kMsgLowOnMemory);
      destination = created;
    }
    CImageDataStore* store = nullptr;
    destination->GetMainStore(&store);
    if (!store) throw new CDarvoException(kMsgLowOnMemory);
    const bool inPlace = existing && d.IsPreview;
    // A preview re-forms its recording: the preview still computed into it stops first.
    if (inPlace)
      if (IBackgroundJob* running = destination->GetCurrentScanJob()) running->Stop(kDefaultStopTimeoutMs);
    // Copied before Prepare, which may give the store a new geometry. The comparison further down
    // needs the old values.
    const CImageGeometry before = store->GetGeometry();
    // The flag brackets Prepare for a preview into an open window, where the store is re-formed
    // while the window is on screen. Prepare must stay between the two calls.
    if (inPlace) destination->SetImageBeingModified(TRUE);
    CalculationStores stores;
    stores.destination = store;
    // Both source stores may be null, for a paste or for a calculation with one operand. The plain
    // titles are passed along so that result names do not inherit the modified marker.
    stores.source1 = first ? first->PeekMainStore() : nullptr;
    stores.source2 = second ? second->PeekMainStore() : nullptr;
    if (first) stores.source1Name = PlainTitle(first);
    if (second) stores.source2Name = PlainTitle(second);
    m_root->Options().GetTemporaryFilesPath(stores.temporaryFolder);
    stores.diskMode = m_root->Options().IsUseDiskForImageMemory();
    const BOOL prepared = job->Prepare(stores);
    if (inPlace) destination->SetImageBeingModified(FALSE);
    if (!prepared) throw new CDarvoException();
    if (d.IsPreview) destination->SetPreviewRecording(TRUE);
    if (!created) {
      const CImageGeometry after = store->GetGeometry();
      // Only samples and lines are compared. Going from 512 x 512 to 512 x 256 applies the current
      // display mode again, while a change in channels alone just marks the window as modified. A
      // window created here skips this, as it gets its display mode below.
      if (after.m_nSamples != before.m_nSamples || after.m_nLines != before.m_nLines)
        destination->SwitchDisplayMode(destination->GetDisplayMode(), 0);
      else
        destination->SetModifiedFlag(TRUE);
      destination->UpdateAllViews(nullptr);
    }
    // A window the caller chose as existing destination keeps its title. New and reused windows
    // take the result's name if the job supplies one.
    if (d.DestinationKind != kDestinationExisting && !job->GetResultName().empty())
      destination->SetTitle(job->GetResultName().c_str());
    // A new window gets its display mode only after Prepare has given its store a geometry.
    if (created && !created->SwitchDisplayMode(0, 0)) throw new CDarvoException();
    // The job is added to the window before it is resumed, so the window already knows the job
    // when it starts to run. A refusal by either step is reported as low memory.
    const int added = destination->AddScanJob(job);
    if (!added || !job->Resume()) throw new CDarvoException(kMsgLowOnMemory);
    UpdateDialogs();
    return destination;
  } catch (CDarvoException* e) {
    // These exceptions are thrown as pointers, so each handler has to delete the object after
    // showing it.
    e->ShowMessage();
    e->Delete();
  } catch (CException* e) {
    e->ReportError();
    e->Delete();
  } catch (const std::bad_alloc&) {
    ReportMessage(kMsgLowOnMemory);
  }
  // Reached after a caught failure. Only a window made in this call is closed, and only if it is
  // still live; an existing destination stays open.
  if (created && IsLiveWindow(created)) created->OnCloseDocument();
  return nullptr;
}

// Both region arrays have the same layout: element 0 is the channel, 1 to 4 are the starts and 5
// to 8 the strides of four dimensions. The sizes are shared by source and destination. TRUE means
// the copy was started, not that it has finished.
BOOL CSessionOperations::CopySubregion(CRecordingDocument* destination, const LONG destinationRegion[9],
                                       CRecordingDocument* source, const LONG sourceRegion[9], const LONG sizes[4]) {
  if (!CheckSession() || !destinationRegion || !sourceRegion || !sizes) return FALSE;
  if (!IsLiveWindow(source)) {
    ReportInternalError(kMsgInvalidSource);
    return FALSE;
  }
  auto* job = new (std::nothrow) CImageCalculation();
  if (!job) {
    ReportMessage(kMsgLowOnMemory);
    return FALSE;
  }
  CCalculationDescriptor& d = job->Description();
  d.DestinationKind = kDestinationExisting;
  // A null destination leaves the handle at zero. Whether the destination is usable is decided in
  // RunCalculation, not here.
  d.Destination = destination ? destination->GetHandleId() : 0;
  d.Source1 = source->GetHandleId();
  d.DestinationChannel = static_cast<std::int32_t>(std::clamp<LONG>(destinationRegion[0], 0, kAllChannels));
  d.Source1Channel = static_cast<std::int32_t>(std::clamp<LONG>(sourceRegion[0], 0, kAllChannels));
  CSubregionCopyRecord region;
  // With the source region {2, 10, 20, 0, 0, 1, 1, 1, 1} the copy reads channel 2 from starts 10,
  // 20, 0, 0 with a stride of 1 in each dimension.
  for (int i = 0; i < 4; ++i) {
    region.sourceStart[i] = sourceRegion[1 + i], region.sourceStride[i] = sourceRegion[5 + i];
    region.destinationStart[i] = destinationRegion[1 + i], region.destinationStride[i] = destinationRegion[5 + i];
    region.size[i] = sizes[i];
  }
  job->SetParameters(region);
  job->SetCode(kCodeRegionCopy);
  return Launch(job) != nullptr;
}

// The pattern of the extraction calls below: a live source is required, the result goes to a new
// window of the source's depth, and the parameter set and code tell the engine what to take. A
// null or closed window gives null without a message.
CRecordingDocument* CSessionOperations::ExtractChannels(CRecordingDocument* window,
                                                        const CSpectralRoiParameters& regions) {
  if (!CheckSession() || !IsLiveWindow(window)) return nullptr;
  CCalculationDescriptor d;
  d.DestinationKind = NewWindowMode(window);
  d.Source1 = window->GetHandleId();
  return CalculateWithoutDialog(d, &regions, kCodeChannelExtraction);
}

CRecordingDocument* CSessionOperations::UnmixChannels(CRecordingDocument* window, const CSpectralDcvParameters& set) {
  if (!CheckSession() || !IsLiveWindow(window)) return nullptr;
  CCalculationDescriptor d;
  d.DestinationKind = NewWindowMode(window);
  d.Source1 = window->GetHandleId();
  // Goes through the same entry as the unmixing dialog, so both routes use one code and parameter
  // type.
  return StartLinearUnmixing(d, set);
}

CRecordingDocument* CSessionOperations::ExtractSlices(CRecordingDocument* window,
                                                      const CGalleryExtractParameters& choice) {
  if (!CheckSession() || !IsLiveWindow(window)) return nullptr;
  CCalculationDescriptor d;
  d.DestinationKind = NewWindowMode(window);
  d.Source1 = window->GetHandleId();
  return CalculateWithoutDialog(d, &choice, kCodeStackReduction);
}

CRecordingDocument* CSessionOperations::ExtractRegion(CRecordingDocument* window, const CRegionMaskRecord& region) {
  if (!CheckSession() || !IsLiveWindow(window)) return nullptr;
  CCalculationDescriptor d;
  d.DestinationKind = NewWindowMode(window);
  d.Source1 = window->GetHandleId();
  return CalculateWithoutDialog(d, &region, kCodeRegionExtraction);
}

// Differs from ExtractRegion in its record, a byte list instead of a region mask, and in the code
// sent with it.
CRecordingDocument* CSessionOperations::ExtractUnmaskedPixels(CRecordingDocument* window, const CByteListRecord& mask) {
  if (!CheckSession() || !IsLiveWindow(window)) return nullptr;
  CCalculationDescriptor d;
  d.DestinationKind = NewWindowMode(window);
  d.Source1 = window->GetHandleId();
  return CalculateWithoutDialog(d, &mask, kCodeHistogramExtraction);
}

CRecordingDocument* CSessionOperations::ExtractUnmaskedScatterPixels(CRecordingDocument* window,
                                                                     const CExtractChannelsRecord& record) {
  if (!CheckSession() || !IsLiveWindow(window)) return nullptr;
  CCalculationDescriptor d;
  d.DestinationKind = NewWindowMode(window);
  d.Source1 = window->GetHandleId();
  return CalculateWithoutDialog(d, &record, kCodeColocalisationExtraction);
}

// This and the following root methods forward to the session's operations object, which
// EnsureOperations supplies on demand. If there is none they answer null or FALSE and start
// nothing.
CRecordingDocument* CDarvoSessionRoot::ExtractUnmaskedDocumentPixels(CRecordingDocument* document,
                                                                     const CByteListRecord& mask) {
  CSessionOperations* operations = EnsureOperations();
  return operations ? operations->ExtractUnmaskedPixels(document, mask) : nullptr;
}

CRecordingDocument* CDarvoSessionRoot::ExtractUnmaskedScatterDocumentPixels(CRecordingDocument* document,
                                                                            const CExtractChannelsRecord& record) {
  CSessionOperations* operations = EnsureOperations();
  return operations ? operations->ExtractUnmaskedScatterPixels(document, record) : nullptr;
}

CRecordingDocument* CDarvoSessionRoot::ExtractDocumentChannels(CRecordingDocument* document,
                                                               const CSpectralRoiParameters& regions) {
  CSessionOperations* operations = EnsureOperations();
  return operations ? operations->ExtractChannels(document, regions) : nullptr;
}

CRecordingDocument* CDarvoSessionRoot::UnmixDocumentChannels(CRecordingDocument* document,
                                                             const CSpectralDcvParameters& set) {
  CSessionOperations* operations = EnsureOperations();
  return operations ? operations->UnmixChannels(document, set) : nullptr;
}

IUnknown* CDarvoSessionRoot::GetSpectraDatabase() {
  IUnknown* database = nullptr;
  return DyeDatabase().GetInterface(IID_IUnknown, reinterpret_cast<void**>(&database)) ? database : nullptr;
}

BOOL CDarvoSessionRoot::CopyDocumentRegion(CRecordingDocument* document, const LONG* destination,
                                           CRecordingDocument* source, const LONG* sourceRegion, const LONG* sizes) {
  CSessionOperations* operations = EnsureOperations();
  return operations && operations->CopySubregion(document, destination, source, sourceRegion, sizes);
}

// ---- the image operation dialogs' face ----

const std::vector<CDocument*>* CSessionOperations::GetDocumentList() {
  return m_root ? m_root->GetRecordingDocumentList() : nullptr;
}

BOOL CSessionOperations::IsOpenRecording(const CRecordingDocument* document) {
  return m_root && document && m_root->IsValidRecordingDocument(document);
}

// The window comes back without a display mode being set. A caller that fills it itself follows up
// with ShowRecording, which makes the same mode switch RunCalculation uses for its own new
// windows.
CRecordingDocument* CSessionOperations::NewRecording() {
  return CheckSession() ? m_root->NewRecordingDocument() : nullptr;
}

BOOL CSessionOperations::ShowRecording(CRecordingDocument* recording) {
  return IsLiveWindow(recording) && recording->SwitchDisplayMode(0, 0);
}

// The start methods from here on pass the dialog's description through unchanged and differ in the
// parameter type and the code. They check nothing themselves, so the session and operand checks
// are left to the runner.
CRecordingDocument* CSessionOperations::StartRatio(const CCalculationDescriptor& d, const CRatioParameters& set) {
  return CalculateWithoutDialog(d, &set, kCodeRatio);
}
CRecordingDocument* CSessionOperations::StartAdd(const CCalculationDescriptor& d, const CArithParameters& set) {
  return CalculateWithoutDialog(d, &set, kCodeAdd);
}
CRecordingDocument* CSessionOperations::StartSubtract(const CCalculationDescriptor& d, const CArithParameters& set) {
  return CalculateWithoutDialog(d, &set, kCodeSubtract);
}
CRecordingDocument* CSessionOperations::StartMultiply(const CCalculationDescriptor& d, const CArithParameters& set) {
  return CalculateWithoutDialog(d, &set, kCodeMultiply);
}
CRecordingDocument* CSessionOperations::StartDivide(const CCalculationDescriptor& d, const CArithParameters& set) {
  return CalculateWithoutDialog(d, &set, kCodeDivide);
}
// A channel copy is fully described by the descriptor, so it has no parameter set and names the
// template type by hand.
CRecordingDocument* CSessionOperations::StartCopy(const CCalculationDescriptor& d) {
  return CalculateWithoutDialog<int>(d, nullptr, kCodeChannelCopy);
}
CRecordingDocument* CSessionOperations::StartFilter(const CCalculationDescriptor& d, const CFilterParameters& set) {
  return CalculateWithoutDialog(d, &set, kCodeFilter);
}
CRecordingDocument* CSessionOperations::StartProjection(const CCalculationDescriptor& d,
                                                        const CProjectionParameters& set) {
  return CalculateWithoutDialog(d, &set, kCodeProjection);
}
CRecordingDocument* CSessionOperations::StartDepthCoding(const CCalculationDescriptor& d,
                                                         const CDepthCodingParameters& set) {
  return CalculateWithoutDialog(d, &set, kCodeDepthCoding);
}
CRecordingDocument* CSessionOperations::StartStereoImage(const CCalculationDescriptor& d,
                                                         const CStereoImageParameters& set) {
  return CalculateWithoutDialog(d, &set, kCodeStereoImage);
}
CRecordingDocument* CSessionOperations::StartChannelShift(const CCalculationDescriptor& d,
                                                          const CPixelShiftParameters& set) {
  return CalculateWithoutDialog(d, &set, kCodePixelShift);
}
CRecordingDocument* CSessionOperations::StartInterpolation(const CCalculationDescriptor& d,
                                                           const CInterpolateCbParameters& set) {
  return CalculateWithoutDialog(d, &set, kCodeInterpolation);
}
CRecordingDocument* CSessionOperations::StartLinearUnmixing(const CCalculationDescriptor& d,
                                                            const CSpectralDcvParameters& set) {
  return CalculateWithoutDialog(d, &set, kCodeLinearUnmixing);
}
CRecordingDocument* CSessionOperations::StartDeconvolution(const CCalculationDescriptor& d,
                                                           const CDeconvolutionParameters& set) {
  return CalculateWithoutDialog(d, &set, kCodeDeconvolution);
}
CRecordingDocument* CSessionOperations::StartIonConcentration(const CCalculationDescriptor& d,
                                                              const CIonConcentrationParameters& set) {
  return CalculateWithoutDialog(d, &set, kCodeIonConcentration);
}
