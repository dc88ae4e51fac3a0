/*
 * Records calculation launches for tests instead of calculating. Each Start method packs its
 * descriptor and parameters into a Launch and passes it to Run, which stores it, checks the
 * sources, finds or makes the destination and fills it with the constant that ResultValue gives
 * for the launch code. Tests can thus check both the parameters sent and where a result was
 * written. Recordings live in m_template's document list, which also decides what counts as open;
 * dialogs handed over by AddDialog are owned here until RemoveDialog or the destructor deletes
 * them.
 */
#include "dataserver/operations/testing/FakeCalculationOperations.h"

#include "dataserver/calc/SpectralDcvParameters.h"

#include <algorithm>

#include "dataserver/calc/ArithParameters.h"
#include "dataserver/calc/DeconvolutionParameters.h"
#include "dataserver/calc/DepthCodingParameters.h"
#include "dataserver/calc/FilterParameters.h"
#include "dataserver/calc/InterpolateCbParameters.h"
#include "dataserver/calc/IonConcentrationParameters.h"
#include "dataserver/calc/PixelShiftParameters.h"
#include "dataserver/calc/StereoImageParameters.h"
#include "dataserver/calc/ProjectionParameters.h"
#include "dataserver/calc/RatioParameters.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/image/ImageDataStore.h"
#include "platform/afx/Dialog.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/View.h"

namespace {

// CView leaves OnDraw pure virtual, so an empty override is the least that gives a recording a
// real view window.
class PickView : public CView {
 public:
  void OnDraw(CDC*) override {}
};

// Null stands both for a missing recording and for a store that could not be had, so one test
// covers both.
CImageDataStore* MainStore(CRecordingDocument* recording) {
  CImageDataStore* store = nullptr;
  return recording && recording->GetMainStore(&store) ? store : nullptr;
}

// Writes one line in the channel's own data type, so values pass unscaled.
void WriteValues(CImageDataStore* store, int channel, int time, int plane, int line, const std::vector<WORD>& values) {
  const int type = store->GetGeometry().GetChannelDataType(channel);
  const int count = static_cast<int>(values.size());
  if (type == kImageType8Bit) {
    // Each value is cut to its low byte here: 300 is written as 44. Other types take the words as
    // they are.
    std::vector<BYTE> bytes(values.begin(), values.end());
    store->WriteLine(channel, time, plane, line, count, kImageType8Bit, bytes.data());
  } else {
    store->WriteLine(channel, time, plane, line, count, type, values.data());
  }
}

// Both ranges include their last index, so passing the same plane and time twice fills exactly one
// image. A last index below the first writes nothing.
void FillChannel(CImageDataStore* store, int channel, int value, int firstPlane, int lastPlane, int firstTime,
                 int lastTime) {
  const CImageGeometry g = store->GetGeometry();
  const std::vector<WORD> line(g.m_nSamples, static_cast<WORD>(value));
  for (int t = firstTime; t <= lastTime; ++t)
    for (int z = firstPlane; z <= lastPlane; ++z)
      for (int y = 0; y < static_cast<int>(g.m_nLines); ++y) WriteValues(store, channel, t, z, y, line);
}

}  // namespace

// The template gets neither a frame nor a view class; recordings start without a window until
// ShowInWindow gives them one.
FakeCalculationOperations::FakeCalculationOperations()
    : m_template(0, RUNTIME_CLASS(CRecordingDocument), nullptr, nullptr) {}

// Dialogs go first, because they may still refer to recordings while closing. The loop over the
// recordings ends only because CloseRecording takes each one off the template's list.
FakeCalculationOperations::~FakeCalculationOperations() {
  std::vector<CDialog*> dialogs;
  // The member list is emptied before any dialog is destroyed. A RemoveDialog call made during
  // destruction then finds nothing, so no dialog is deleted twice and the loop's own list does not
  // change.
  dialogs.swap(m_dialogs);
  for (CDialog* dialog : dialogs) {
    // The window is destroyed while the dialog object is still complete, so its message handlers
    // can run.
    if (dialog->m_hWnd) dialog->DestroyWindow();
    delete dialog;
  }
  while (!m_template.Documents().empty()) CloseRecording(static_cast<CRecordingDocument*>(m_template.Documents().front()));
}

CRecordingDocument* FakeCalculationOperations::NewRecording(const char* title) {
  auto* recording = new CRecordingDocument();
  recording->SetTitle(title);
  // Joining the template's list is what makes IsOpenRecording and Open accept the recording. The
  // returned pointer does not pass ownership to the caller.
  m_template.AddDocument(recording);
  return recording;
}

CRecordingDocument* FakeCalculationOperations::AddRecording(const char* title, int channels, int planes, int times,
                                                            int lines, int samples, int type) {
  CRecordingDocument* recording = NewRecording(title);
  CImageDataStore* store = MainStore(recording);
  // All channels share one data type.
  std::vector<int> types(static_cast<size_t>(channels), type);
  store->Allocate(channels, times, planes, lines, samples, types.data(), 0, nullptr);
  std::vector<WORD> line(static_cast<size_t>(samples));
  for (int c = 0; c < channels; ++c)
    for (int t = 0; t < times; ++t)
      for (int z = 0; z < planes; ++z)
        for (int y = 0; y < lines; ++y) {
          for (int x = 0; x < samples; ++x) line[static_cast<size_t>(x)] = static_cast<WORD>(x + y + z + t + c);
          WriteValues(store, c, t, z, y, line);
        }
  return recording;
}

CFrameWnd* FakeCalculationOperations::ShowInWindow(CRecordingDocument* recording, const RECT& rect) {
  auto* frame = new CFrameWnd;
  // When the window cannot be created the result is null and the recording gets no view.
  if (!frame->Create(nullptr, recording->GetTitle(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, rect)) {
    delete frame;
    return nullptr;
  }
  RECT client{};
  ::GetClientRect(frame->m_hWnd, &client);
  // The view fills the client area under the id that a frame expects for its main pane, and
  // AddView then ties it to the recording.
  auto* view = new PickView;
  view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, client, frame, AFX_IDW_PANE_FIRST);
  recording->AddView(view);
  return frame;
}

void FakeCalculationOperations::CloseRecording(CRecordingDocument* recording) {
  // A reference, not a copy: the second search has to see the list as it is after OnCloseDocument.
  // That search compares addresses only, since the recording may be deleted by then.
  const auto& documents = m_template.Documents();
  if (std::find(documents.begin(), documents.end(), recording) == documents.end()) return;
  recording->OnCloseDocument();
  // A recording without views stays alive: end it here.
  if (std::find(documents.begin(), documents.end(), recording) != documents.end()) delete recording;
}

// Takes ownership: the dialog must come from new, and nobody else may delete it.
BOOL FakeCalculationOperations::AddDialog(CDialog* dialog) {
  m_dialogs.push_back(dialog);
  return TRUE;
}

const std::vector<CDocument*>* FakeCalculationOperations::GetDocumentList() {
  // With hasSession off the caller sees no list at all, as opposed to an empty one. The recordings
  // themselves stay open, and IsOpenRecording still finds them.
  return hasSession ? &m_template.Documents() : nullptr;
}

BOOL FakeCalculationOperations::IsOpenRecording(const CRecordingDocument* document) {
  const auto& documents = m_template.Documents();
  // Only addresses are compared, so a pointer to a recording that has already been closed can be
  // asked about without being read.
  return document && std::find(documents.begin(), documents.end(), document) != documents.end();
}

BOOL FakeCalculationOperations::RemoveDialog(CDialog* dialog) {
  const auto it = std::find(m_dialogs.begin(), m_dialogs.end(), dialog);
  if (!dialog || it == m_dialogs.end()) return FALSE;
  // Logged before the window goes, so "release" precedes anything the destruction itself adds to
  // the log.
  log.push_back("release");
  // Taken off the list before it is destroyed: a nested call for the same dialog then returns
  // FALSE and does not delete it a second time.
  m_dialogs.erase(it);
  if (dialog->m_hWnd) dialog->DestroyWindow();
  delete dialog;
  return TRUE;
}

CRecordingDocument* FakeCalculationOperations::Open(std::uint32_t id) {
  CRecordingDocument* recording = CRecordingDocument::FromHandleId(id);
  // An id counts only while its recording is in the template's list; otherwise the result is null,
  // which Run treats as a missing source or destination.
  return IsOpenRecording(recording) ? recording : nullptr;
}

CRecordingDocument* FakeCalculationOperations::Run(Launch launch) {
  // Stored before any check, so refused launches appear in the list as well.
  launches.push_back(launch);
  // The hook runs before the sources are looked up. A test that closes the first source in it gets
  // a refused launch, just as if the recording had vanished in between.
  if (duringLaunch) duringLaunch();
  const CCalculationDescriptor& d = launch.descriptor;
  CRecordingDocument* first = Open(d.Source1);
  CRecordingDocument* second = Open(d.Source2);
  // Relies on the two-source codes lying together from kRatio to kDivide. A code added inside that
  // range needs a second source too.
  const bool needsBoth = launch.code >= kRatio && launch.code <= kDivide;
  CImageDataStore* source = first ? first->PeekMainStore() : nullptr;
  // The first source must hold image data; the second only has to be open, and only for the
  // two-source codes.
  if (!source || !source->HasData() || (needsBoth && !second)) {
    ++refused;
    return nullptr;
  }
  const CImageGeometry g = source->GetGeometry();
  // Stays null for an unknown destination kind or one that cannot be opened, which the common
  // check after the switch turns into a refusal.
  CRecordingDocument* result = nullptr;
  int channel = 0;
  switch (d.DestinationKind) {
    case kDestinationExisting: {
      result = Open(d.Destination);
      CImageDataStore* store = MainStore(result);
      if (!store) break;
      channel = d.DestinationChannel;
      const CImageGeometry own = store->GetGeometry();
      // A channel beyond the last one makes the store grow. For channel 3 in a store with 2
      // channels the type list has 4 entries. Extend gets the last channel, time and plane as
      // indices, but lines and samples as counts.
      if (channel != kAllChannels && channel >= static_cast<int>(own.m_nChannels)) {
        std::vector<int> types(static_cast<size_t>(channel) + 1, kImageType8Bit);
        store->Extend(channel, static_cast<int>(own.m_nTimePoints) - 1, static_cast<int>(own.m_nPlanes) - 1,
                      static_cast<int>(own.m_nLines), static_cast<int>(own.m_nSamples), types.data(), 0, nullptr);
      }
      break;
    }
    case kDestinationNew8Bit:
    case kDestinationNew12Bit:
    case kDestinationReuse8Bit:
    case kDestinationReuse12Bit: {
      // Depends on the enum order: within this group both reuse kinds must come after the two new
      // ones.
      const bool reuse = d.DestinationKind >= kDestinationReuse8Bit;
      if (reuse) {
        result = Open(d.Destination);
      } else {
        result = NewRecording("Result");
        // Counts only recordings created here; reusing one leaves the count alone, so a test can
        // tell the two apart.
        ++recordingsMade;
      }
      CImageDataStore* store = MainStore(result);
      if (!store) break;
      const int type = d.DestinationKind == kDestinationNew12Bit || d.DestinationKind == kDestinationReuse12Bit
                           ? kImageType12Bit
                           : kImageType8Bit;
      // The result takes the size of the first source but has a single channel of the requested
      // type.
      CImageGeometry wanted = g;
      wanted.SetChannelCount(1);
      wanted.SetChannelDataType(0, type);
      int changed = 0;
      // A store that already fits is kept, so repeated previews into the same recording do not
      // lose planes written earlier.
      if (!store->HasData() || !store->GetGeometry().SameAs(wanted)) store->Reallocate(wanted, changed);
      break;
    }
    default:
      break;
  }
  CImageDataStore* store = result ? result->PeekMainStore() : nullptr;
  // Common end for each destination that could not be opened or has no image data; it counts as
  // refused, like a bad source.
  if (!store || !store->HasData()) {
    ++refused;
    return nullptr;
  }
  // Set on each successful run in both directions, so a final calculation into a former preview
  // recording clears the mark.
  result->SetPreviewRecording(d.IsPreview != 0);
  const CImageGeometry out = store->GetGeometry();
  const int lastPlane = static_cast<int>(out.m_nPlanes) - 1, lastTime = static_cast<int>(out.m_nTimePoints) - 1;
  // channel is still 0 for new and reused recordings, so the loop covers their only channel.
  // kAllChannels can come only from an existing destination.
  const int firstChannel = channel == kAllChannels ? 0 : channel;
  const int lastChannel = channel == kAllChannels ? static_cast<int>(out.m_nChannels) - 1 : channel;
  for (int c = firstChannel; c <= lastChannel; ++c) {
    if (d.IsPreview) {
      // A preview writes one plane at one time point and leaves the rest untouched. Positions past
      // the end fall back to the last one: plane 9 of a stack with 5 planes becomes index 4.
      const int z = std::min(launch.previewPlane, lastPlane), t = std::min(launch.previewTime, lastTime);
      FillChannel(store, c, ResultValue(launch.code), z, z, t, t);
    } else {
      FillChannel(store, c, ResultValue(launch.code), 0, lastPlane, 0, lastTime);
    }
  }
  return result;
}

CRecordingDocument* FakeCalculationOperations::StartRatio(const CCalculationDescriptor& descriptor,
                                                          const CRatioParameters& set) {
  Launch launch;
  launch.code = kRatio;
  launch.descriptor = descriptor;
  // The coefficients are copied, so the stored launch keeps its values when the dialog changes the
  // set later.
  launch.values.assign(set.Coefficients(), set.Coefficients() + CRatioParameters::kCoefficients);
  // Ratio is the only launch that fills in type; the others leave it at its default.
  launch.type = set.GetType();
  launch.previewPlane = set.m_previewPlane;
  launch.previewTime = set.m_previewTime;
  return Run(launch);
}

namespace {

// The four arithmetic operations carry the same data and differ only in the code, which also
// selects the constant written to the result.
FakeCalculationOperations::Launch ArithLaunch(int code, const CCalculationDescriptor& descriptor,
                                              const CArithParameters& set) {
  FakeCalculationOperations::Launch launch;
  launch.code = code;
  launch.descriptor = descriptor;
  launch.values.assign(set.Coefficients(), set.Coefficients() + CArithParameters::kCoefficients);
  launch.previewPlane = set.m_previewPlane;
  launch.previewTime = set.m_previewTime;
  return launch;
}

}  // namespace

CRecordingDocument* FakeCalculationOperations::StartAdd(const CCalculationDescriptor& descriptor,
                                                        const CArithParameters& set) {
  return Run(ArithLaunch(kAdd, descriptor, set));
}
CRecordingDocument* FakeCalculationOperations::StartSubtract(const CCalculationDescriptor& descriptor,
                                                             const CArithParameters& set) {
  return Run(ArithLaunch(kSubtract, descriptor, set));
}
CRecordingDocument* FakeCalculationOperations::StartMultiply(const CCalculationDescriptor& descriptor,
                                                             const CArithParameters& set) {
  return Run(ArithLaunch(kMultiply, descriptor, set));
}
CRecordingDocument* FakeCalculationOperations::StartDivide(const CCalculationDescriptor& descriptor,
                                                           const CArithParameters& set) {
  return Run(ArithLaunch(kDivide, descriptor, set));
}

// A copy has no parameter set, so values and the preview position keep the defaults of Launch.
CRecordingDocument* FakeCalculationOperations::StartCopy(const CCalculationDescriptor& descriptor) {
  Launch launch;
  launch.code = kCopy;
  launch.descriptor = descriptor;
  return Run(launch);
}

CRecordingDocument* FakeCalculationOperations::StartFilter(const CCalculationDescriptor& descriptor,
                                                           const CFilterParameters& set) {
  Launch launch;
  launch.code = kFilter;
  launch.descriptor = descriptor;
  // Tests read these values by position, so the order is part of the interface: m_mode is
  // values[0], m_sizeX values[1] and m_xz values[7]. New entries belong at the end.
  launch.values = {static_cast<double>(set.m_mode),    static_cast<double>(set.m_sizeX),
                   static_cast<double>(set.m_factor),  static_cast<double>(set.m_divisor),
                   static_cast<double>(set.m_offset),  static_cast<double>(set.m_subtract),
                   static_cast<double>(set.m_sourceChannel), static_cast<double>(set.m_xz)};
  launch.previewPlane = set.m_previewPlane;
  launch.previewTime = set.m_previewTime;
  return Run(launch);
}

CRecordingDocument* FakeCalculationOperations::StartProjection(const CCalculationDescriptor& descriptor,
                                                               const CProjectionParameters& set) {
  Launch launch;
  launch.code = kProjection;
  launch.descriptor = descriptor;
  const CTransparencyParameters& t = set.m_transparency;
  // The first six entries come from the projection itself; the transparency part starts at
  // values[6] with the threshold and ends at values[11] with m_keepMaximum.
  launch.values = {static_cast<double>(set.m_axis), set.m_firstAngle, set.m_differenceAngle,
                   static_cast<double>(set.m_numberAngles), static_cast<double>(set.m_singleTimeIndex),
                   static_cast<double>(set.m_timeIndex), t.m_threshold, t.m_ramp, t.m_maximumLevel, t.m_brightness,
                   static_cast<double>(t.m_transparent), static_cast<double>(t.m_keepMaximum)};
  launch.previewPlane = set.m_previewPlane;
  launch.previewTime = set.m_previewTime;
  return Run(launch);
}

CRecordingDocument* FakeCalculationOperations::StartDepthCoding(const CCalculationDescriptor& descriptor,
                                                                const CDepthCodingParameters& set) {
  Launch launch;
  launch.code = kDepthCoding;
  launch.descriptor = descriptor;
  // Two brightness values are kept: the set's own at values[4] and the one of its transparency
  // part last, at values[9].
  launch.values = {static_cast<double>(set.m_rearView), static_cast<double>(set.m_scaleBar), set.m_threshold,
                   set.m_contrast, set.m_brightness, static_cast<double>(set.m_channel),
                   static_cast<double>(set.m_singleTimeIndex), static_cast<double>(set.m_greyLevel),
                   static_cast<double>(set.m_timeIndex), set.m_transparency.m_brightness};
  launch.previewTime = set.m_previewTime;
  return Run(launch);
}

CRecordingDocument* FakeCalculationOperations::StartStereoImage(const CCalculationDescriptor& descriptor,
                                                                const CStereoImageParameters& set) {
  Launch launch;
  launch.code = kStereoImage;
  launch.descriptor = descriptor;
  // None of the transparency settings are recorded for stereo images, so a test cannot check them
  // through this launch.
  launch.values = {static_cast<double>(set.m_split), set.m_basicAngle, set.m_rightLeftAngle, set.m_differenceAngle,
                   static_cast<double>(set.m_numberAngles), static_cast<double>(set.m_channel),
                   static_cast<double>(set.m_singleTimeIndex), static_cast<double>(set.m_timeIndex)};
  launch.previewTime = set.m_previewTime;
  return Run(launch);
}

CRecordingDocument* FakeCalculationOperations::StartChannelShift(const CCalculationDescriptor& descriptor,
                                                                 const CPixelShiftParameters& set) {
  Launch launch;
  launch.code = kChannelShift;
  launch.descriptor = descriptor;
  launch.values = {static_cast<double>(set.m_shiftX), static_cast<double>(set.m_shiftY)};
  // One flag per channel follows the two shifts, so channel i is found at values[2 + i].
  for (int i = 0; i < set.GetChannelCount(); ++i) launch.values.push_back(set.GetUseChannel(i));
  launch.previewPlane = set.m_previewPlane;
  launch.previewTime = set.m_previewTime;
  return Run(launch);
}

CRecordingDocument* FakeCalculationOperations::StartInterpolation(const CCalculationDescriptor& descriptor,
                                                                  const CInterpolateCbParameters& set) {
  Launch launch;
  launch.code = kInterpolation;
  launch.descriptor = descriptor;
  launch.values = {static_cast<double>(set.m_startIndex), static_cast<double>(set.m_endIndex),
                   static_cast<double>(set.m_overwrite), static_cast<double>(set.m_ignoreOutside)};
  // Grouped by channel after four fixed entries: value v of channel c lies at 4 + c * kValues + v.
  for (int c = 0; c < CInterpolateCbParameters::kChannels; ++c)
    for (int v = 0; v < CInterpolateCbParameters::kValues; ++v)
      launch.values.push_back(set.Get(static_cast<CInterpolateCbParameters::Value>(v), c));
  launch.previewPlane = set.m_previewPlane;
  launch.previewTime = set.m_previewTime;
  return Run(launch);
}

CRecordingDocument* FakeCalculationOperations::StartLinearUnmixing(const CCalculationDescriptor& descriptor,
                                                                   const CSpectralDcvParameters& set) {
  Launch launch;
  launch.code = kLinearUnmixing;
  launch.descriptor = descriptor;
  launch.values = {static_cast<double>(set.GetBackground()),  static_cast<double>(set.GetResiduals()),
                   static_cast<double>(set.GetAutoscale()),   static_cast<double>(set.GetIgnoreNeg()),
                   static_cast<double>(set.GetAce()),         static_cast<double>(set.GetAceNumberChannels()),
                   static_cast<double>(set.GetMaskOverexposured()), static_cast<double>(set.GetMaskUnderexposured())};
  // Adds the indices of the enabled channels, not a flag for each. With channels 1 and 4 enabled,
  // the eight fixed entries are followed by 1 and 4, so the length tells how many were enabled.
  for (int i = 0; i < CSpectralDcvParameters::kMaxChannels; ++i)
    if (set.Channel(i)->enabled) launch.values.push_back(i);
  return Run(launch);
}

CRecordingDocument* FakeCalculationOperations::StartDeconvolution(const CCalculationDescriptor& descriptor,
                                                                  const CDeconvolutionParameters& set) {
  Launch launch;
  launch.code = kDeconvolution;
  launch.descriptor = descriptor;
  launch.values = {static_cast<double>(set.method),       static_cast<double>(set.likelihood),
                   static_cast<double>(set.regularization), static_cast<double>(set.gradient),
                   static_cast<double>(set.optimization), set.restoration,
                   static_cast<double>(set.gcv),          static_cast<double>(set.maximumIterations),
                   static_cast<double>(set.autoStop),     set.autoStopRatio,
                   static_cast<double>(set.numberNeighbours), set.sharpness,
                   set.magnification,                     set.numericalAperture,
                   set.refractiveIndex};
  // Four entries per channel record follow the fifteen fixed ones. Record i starts at 15 + 4 * i,
  // which puts the emission of record 1 at values[21].
  for (int i = 0; i < set.GetCount(); ++i) {
    const CPsfChannelParameters& record = set.GetAt(i);
    launch.values.push_back(record.multiphoton ? 1 : 0);
    launch.values.push_back(record.excitation);
    launch.values.push_back(record.emission);
    launch.values.push_back(record.pinhole);
  }
  return Run(launch);
}

CRecordingDocument* FakeCalculationOperations::StartIonConcentration(const CCalculationDescriptor& descriptor,
                                                                     const CIonConcentrationParameters& set) {
  Launch launch;
  launch.code = kIonConcentration;
  launch.descriptor = descriptor;
  for (int v = 0; v < CIonConcentrationParameters::kValueCount; ++v)
    launch.values.push_back(set.Get(static_cast<CIonConcentrationParameters::Value>(v)));
  launch.values.push_back(set.m_aspectRatio);
  // Only the table for the current mode is recorded, three entries per row after the kValueCount
  // values and the aspect ratio. Row r therefore starts at kValueCount + 1 + 3 * r, and switching
  // between ratiometric and single mode changes which rows a test sees.
  for (const IonCalibrationLine& line : set.Table(set.IsRatiometric())) {
    launch.values.push_back(line.use);
    launch.values.push_back(line.concentration);
    launch.values.push_back(line.value);
  }
  launch.previewPlane = set.m_previewPlane;
  launch.previewTime = set.m_previewTime;
  return Run(launch);
}
