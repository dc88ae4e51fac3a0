/*
 * Runs the outside deconvolution server over the volumes of a recording, either on a progress
 * thread (Run) or on the caller's own thread (DeconvolveChannelInPlace). Both attach a server,
 * call RunVolume for each volume and detach again. RunVolume wraps input and output in image
 * objects, sets the server up through Configure, runs it and lets go of the volumes. The first run
 * in progress borrows a process-wide server instance, and a run that overlaps it makes a private
 * one. RequestStop and GetProgress may come from other threads, so they reach the server through a
 * counted pointer taken under m_lock.
 */
#include "dataserver/calc/DeconvolutionJob.h"

#include <cmath>
#include <map>
#include <string>

#include "dataserver/foundation/DarvoException.h"
#include "dataserver/calc/DeconvolutionImages.h"
#include "dataserver/foundation/MessageReporter.h"
#include "platform/atl/CComPtr.h"
#include "platform/com/Apartment.h"
#include "platform/com/Bstr.h"
#include "platform/com/Variant.h"
#include "platform/base/Clock.h"
#include "platform/base/ThreadObject.h"
#include "platform/win/WinUser.h"

namespace {

constexpr DWORD kStopSliceMs = 50;
constexpr DWORD kServerContexts = CLSCTX_LOCAL_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_INPROC_SERVER;

// Process-wide state: the instance that runs share, the runs in progress and
// the remembered availability.
std::mutex g_sharedLock;
// Holds one reference while set. It survives the end of a run, so the next run need not start a
// server again; ReleaseSharedDeconvolutionServer drops it.
IDeconvolution* g_shared = nullptr;
std::atomic<LONG> g_runsInProgress{0};
std::mutex g_availabilityLock;
// g_available has a meaning only while this is true.
bool g_availabilityKnown = false;
int g_available = 0;

HRESULT CreateServer(IDeconvolution** out) {
  *out = nullptr;
  return CoCreateInstance(CLSID_DeconvolutionServer, nullptr, kServerContexts, __uuidof(IDeconvolution),
                          reinterpret_cast<void**>(out));
}

// A server that cannot be created is not offered, but the answer is asked
// again later: one failed call must not hide the server for the process.
void ForgetAvailability() {
  std::lock_guard<std::mutex> guard(g_availabilityLock);
  g_availabilityKnown = false;
}

// Lets go of the shared instance at exit if no session did so. It is defined after the two locks,
// so it is destroyed before them and its release can still take them.
struct SharedRelease {
  ~SharedRelease() { ReleaseSharedDeconvolutionServer(); }
} g_releaseAtExit;

}  // namespace

// The first call creates a server just to see whether that works and releases it at once; later
// calls repeat the answer until it is forgotten. The lock is held during the attempt, so callers
// that arrive together cause only one.
int IsDeconvolutionServerAvailable() {
  std::lock_guard<std::mutex> guard(g_availabilityLock);
  if (!g_availabilityKnown) {
    IDeconvolution* server = nullptr;
    g_available = SUCCEEDED(CreateServer(&server)) && server ? 1 : 0;
    if (server) server->Release();
    g_availabilityKnown = true;
  }
  return g_available;
}

void ReleaseSharedDeconvolutionServer() {
  {
    std::lock_guard<std::mutex> guard(g_sharedLock);
    if (g_shared) g_shared->Release();
    g_shared = nullptr;
  }
  ForgetAvailability();  // the next session asks again
}

// Returns 1 when the channel's record was filled and 0 otherwise; the name is assigned first, so a
// failure there leaves the other values as they were. Magnification, aperture and refractive index
// belong to the whole parameter set, so copying several channels leaves those of the last one.
int CopyOpticsFromRecording(CDeconvolutionParameters* parameters, int channel, CImageDataStore* input) {
  IDeconvolutionImages* images = GetDeconvolutionImages();
  RecordingChannelOptics optics;
  if (!parameters || channel < 0 || !input || !images || !images->ReadChannelOptics(input, channel, &optics))
    return 0;
  CPsfChannelParameters* record = parameters->ElementAt(channel);
  if (!record || !record->name.Assign(optics.channel.name.c_str())) return 0;
  record->multiphoton = optics.channel.nlo ? 1 : 0;
  record->excitation = optics.channel.excitation;
  record->emission = optics.channel.emission;
  record->pinhole = optics.channel.pinholeAiry;
  parameters->magnification = optics.magnification;
  parameters->numericalAperture = optics.numericalAperture;
  parameters->refractiveIndex = optics.refractiveIndex;
  return 1;
}

CDeconvolutionJob::CDeconvolutionJob(CImageDataStore* input, CImageDataStore* output, int channel,
                                     CDeconvolutionParameters parameters)
    : m_input(input), m_output(output), m_channel(channel), m_parameters(std::move(parameters)) {}

CDeconvolutionJob::~CDeconvolutionJob() { SetServer(nullptr); }

// Returns the server with a reference that the caller must release, or null. The count is raised
// under the lock, so another thread's SetServer cannot free the server in between.
IDeconvolution* CDeconvolutionJob::Server() const {
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_server) m_server->AddRef();
  return m_server;
}

void CDeconvolutionJob::SetServer(IDeconvolution* server) {
  // The new reference is taken before the old one is dropped, so setting the same server again
  // does not destroy it.
  if (server) server->AddRef();
  IDeconvolution* old;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    old = m_server;
    m_server = server;
  }
  // Released outside the lock, so a slow release does not hold up other threads that ask for the
  // server.
  if (old) old->Release();
}

BOOL CDeconvolutionJob::RequestStop() {
  // Set before the abort, so a run that the abort ends with a success code is still recognised as
  // stopped at the end of RunVolume.
  m_stopRequested = 1;
  CComPtr<IDeconvolution> server;
  server.Attach(Server());
  CComPtr<IDeconvolutionProcess> process;
  if (server && SUCCEEDED(server.QueryInterface(&process)) && process) process->Abort(0);
  return CProgressThread::RequestStop();
}

DWORD CDeconvolutionJob::Stop(DWORD timeoutMs) {
  // The job's own thread must not wait here, since it would be waiting for itself to end.
  if (IsRunning() && GetThreadId() != GetCurrentThreadId()) {
    RequestStop();
    // The timeout is rounded up to whole slices: 120 ms gives (120 + 49) / 50 = 3 slices, about
    // 150 ms. A timeout of 0 asks for the stop but does not wait.
    for (DWORD slice = 0, slices = (timeoutMs + 49) / 50; slice < slices && IsRunning(); ++slice) {
      Sleep(kStopSliceMs);
      MSG message;
      // Peeking lets Windows deliver messages that other threads have sent to this one, which
      // plain sleeping would block. PM_NOREMOVE leaves posted messages in the queue.
      PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
    }
  }
  // A run that is over only has to leave its thread; one that is not is abandoned.
  return CProgressThread::Stop(IsRunning() ? 0 : kDefaultStopTimeoutMs);
}

// Asks the server at each call and, besides returning the fraction, refreshes the displayed text
// and step count. Without a server, or when a count cannot be read, it answers 0.0 and leaves the
// display alone.
double CDeconvolutionJob::GetProgress() const {
  CComPtr<IDeconvolution> server;
  server.Attach(Server());
  CComPtr<IDeconvolutionProcess> process;
  LONG count = 0, total = 0;
  if (!server || FAILED(server.QueryInterface(&process)) || !process || FAILED(process->GetProgressCount(&count)) ||
      FAILED(process->GetProgressTotal(&total)))
    return 0.0;
  BSTR status = nullptr;
  std::string text = "Calculating";
  if (SUCCEEDED(process->GetStatusText(&status))) text += ": " + yrel::com::BstrToUtf8(status);
  SysFreeString(status);
  auto* self = const_cast<CDeconvolutionJob*>(this);  // the progress display's text and count
  self->SetText(text.c_str());
  self->SetSteps(count, total);
  // A count of 30 out of 120 gives 0.25; a total below 1 gives 0.0 and avoids the division.
  return total < 1 ? 0.0 : static_cast<double>(count) / total;
}

// The thread's exit code is 1 for a finished or a stopped run and 0 for a failure. Exceptions end
// here, so none leaves the thread.
DWORD CDeconvolutionJob::Run() {
  try {
    IDeconvolutionImages* images = GetDeconvolutionImages();
    if (!m_input || !images) throw new CUserInputError(kMsgInvalidSourceOperand);
    if (!m_output || images->IsEmpty(m_output)) throw new CUserInputError(kMsgEmptyImageCalculation);
    VolumeShape shape;
    if (!images->GetShape(m_output, &shape)) throw new CUserInputError(kMsgEmptyImageCalculation);
    SetScale(0.0, TRUE);
    m_stage = 3;
    // The cast makes the whole product a double: 2048 x 2048 x 100 planes x 10 time points is
    // already 4194304000, more than an int holds.
    const double voxels = static_cast<double>(shape.samples) * shape.lines * shape.planes * shape.timePoints *
                          shape.channels;
    SetScale(voxels > 0 ? 1.0 / voxels : 0.0, FALSE);

    const HRESULT apartment = CoInitialize(nullptr);
    const Outcome outcome = RunAllVolumes(*images);
    // Only a successful CoInitialize may be balanced; if the thread already has another apartment
    // model the call fails and must not be undone.
    if (SUCCEEDED(apartment)) CoUninitialize();
    switch (outcome) {
      case Outcome::kStopped:
        return 1;
      case Outcome::kSuccess:
        if (!images->WritePlaneCount(m_output)) {
          ReportMessage(kMsgEmptyImageCalculation);
          return 0;
        }
        return 1;
      default:
        return 0;  // reported where it failed
    }
  } catch (CDarvoException* e) {
    // A failure of the run is shown and answered as one.
    e->ShowMessage();
    e->Delete();
    return 0;
  } catch (...) {
    ReportOutOfMemory();
    return 0;
  }
}

// Only the run that raises the count to 1 receives the shared instance. A run that overlaps it
// also gets true but no server, and RunVolume then creates a private one. After true the caller
// owes a DetachSharedServer.
bool CDeconvolutionJob::AttachSharedServer() {
  if (++g_runsInProgress == 1) {
    std::lock_guard<std::mutex> guard(g_sharedLock);
    if (!g_shared && (FAILED(CreateServer(&g_shared)) || !g_shared)) {
      g_shared = nullptr;
      // Taken back here, because a caller that gets false does not detach.
      --g_runsInProgress;
      // This takes g_availabilityLock while g_sharedLock is held, so code that holds the
      // availability lock must not ask for the shared one.
      ForgetAvailability();
      return false;
    }
    SetServer(g_shared);
  }
  return true;
}

void CDeconvolutionJob::DetachSharedServer() {
  // The shared instance stays with the process; a private one with the job.
  IDeconvolution* mine = Server();
  bool shared;
  {
    std::lock_guard<std::mutex> guard(g_sharedLock);
    shared = mine && mine == g_shared;
  }
  if (mine) mine->Release();
  if (shared) SetServer(nullptr);
  // Lowered last, so a run that then becomes the first finds the shared instance already let go by
  // this job.
  --g_runsInProgress;
}

namespace {
// The in-place runs in progress, by the thread they run on; a run stays
// listed (and alive) while a stop may reach it.
std::mutex g_inPlaceLock;
std::map<DWORD, CDeconvolutionJob*> g_inPlaceRuns;
}  // namespace

void AbortDeconvolutionOnThread(DWORD threadId) {
  // Held across RequestStop, so the run cannot get past its erase and destroy the job during the
  // call. A thread without a run in progress is ignored.
  std::lock_guard<std::mutex> guard(g_inPlaceLock);
  const auto run = g_inPlaceRuns.find(threadId);
  if (run != g_inPlaceRuns.end()) run->second->RequestStop();
}

// Deconvolves time point 0 of one channel, with the image as both input and output, and blocks
// until it is done. Returns 1 for success, -1 for a stop, -3 when no server could be attached, and
// 0 for bad arguments or a failed run.
int DeconvolveChannelInPlace(CImageDataStore* image, int channel, const CDeconvolutionParameters& parameters) {
  IDeconvolutionImages* images = GetDeconvolutionImages();
  VolumeShape shape;
  if (!image || !images || !images->GetShape(image, &shape) || channel < 0 || channel >= shape.channels) return 0;
  CDeconvolutionJob job(image, image, channel, parameters);
  if (!job.AttachSharedServer()) return -3;
  const DWORD thread = GetCurrentThreadId();
  {
    std::lock_guard<std::mutex> guard(g_inPlaceLock);
    g_inPlaceRuns[thread] = &job;
  }
  const CDeconvolutionJob::Outcome outcome = job.RunVolume(*images, 0, channel, channel);
  {
    std::lock_guard<std::mutex> guard(g_inPlaceLock);
    // Must happen before the job leaves scope, since the map holds a bare pointer to this local
    // object.
    g_inPlaceRuns.erase(thread);
  }
  job.DetachSharedServer();
  switch (outcome) {
    case CDeconvolutionJob::Outcome::kSuccess: return 1;
    case CDeconvolutionJob::Outcome::kStopped: return -1;
    case CDeconvolutionJob::Outcome::kMissing: return -3;
    default: return 0;
  }
}

CDeconvolutionJob::Outcome CDeconvolutionJob::RunAllVolumes(IDeconvolutionImages& images) {
  if (!AttachSharedServer()) {
    ReportMessage(kMsgDeconvolutionMissing);
    return Outcome::kMissing;
  }
  VolumeShape input, output;
  Outcome outcome = Outcome::kSuccess;
  if (!images.GetShape(m_input, &input) || !images.GetShape(m_output, &output)) outcome = Outcome::kFailed;
  // A channel outside the input's range, such as -1, selects every channel, each going to the
  // output channel of the same number. A single channel goes to output channel 0, so input channel
  // 2 lands in 0.
  const bool everyChannel = m_channel < 0 || m_channel >= input.channels;
  for (int t = 0; outcome == Outcome::kSuccess && t < output.timePoints; ++t) {
    const int channels = everyChannel ? output.channels : 1;
    for (int c = 0; outcome == Outcome::kSuccess && c < channels; ++c) {
      outcome = everyChannel ? RunVolume(images, t, c, c) : RunVolume(images, t, m_channel, 0);
      // Catches a stop asked for between two volumes, which the server's own result would not
      // show.
      if (outcome == Outcome::kSuccess && WaitForStopRequest(0)) outcome = Outcome::kStopped;
      m_shownPlane = t;
    }
  }
  DetachSharedServer();
  // One message covers the whole run, as the loop ends at the first failure. A stop is not
  // reported.
  if (outcome == Outcome::kFailed) ReportMessage(kMsgDeconvolutionMissing);
  return outcome;
}

CDeconvolutionJob::Outcome CDeconvolutionJob::RunVolume(IDeconvolutionImages& images, int time, int inputChannel,
                                                        int outputChannel) {
  {
    CComPtr<IDeconvolution> server;
    server.Attach(Server());
    CComPtr<IDeconvolutionProcess> process;
    if (server && SUCCEEDED(server.QueryInterface(&process)) && process) process->Abort(0);
  }
  // From here on a nonzero flag means a stop requested during this volume.
  m_stopRequested = 0;

  CComPtr<IUnknown> inputObject, outputObject;
  HRESULT hr = images.CreateImageObject(m_input, time, inputChannel, &inputObject);
  if (SUCCEEDED(hr)) hr = images.CreateImageObject(m_output, time, outputChannel, &outputObject);
  VolumeShape output;
  SetScale(1.0, TRUE);
  // Picks the middle plane, the lower one of two: 11 planes give 5 and 10 planes give 4.
  if (images.GetShape(m_output, &output)) m_shownPlane = (output.planes - 1) / 2;

  CComPtr<IDeconvolution> server;
  if (SUCCEEDED(hr)) {
    server.Attach(Server());
    // True when another run had the shared instance. The private server made here is stored in the
    // job, so later volumes use it again and RequestStop can reach it.
    if (!server) {
      hr = CreateServer(&server);
      if (SUCCEEDED(hr)) SetServer(server);
    }
  }
  if (SUCCEEDED(hr) && server) {
    hr = server->SetOutputVolume(outputObject);
    if (SUCCEEDED(hr)) hr = server->SetInputVolume(inputObject);
    if (SUCCEEDED(hr)) hr = server->SetOption(1);
    if (SUCCEEDED(hr)) {
      const double r = m_parameters.restoration;
      // Method 0 scales linearly, so 0.5 becomes 0.25. The others use a falling power of ten: 0
      // gives about 0.316 and 1 gives 0.0001, so a higher setting sends a smaller number.
      hr = server->SetRestoration(m_parameters.method == 0 ? r * 0.5 : std::pow(10.0, -(r * 3.5 + 0.5)));
    }
    if (SUCCEEDED(hr) && m_parameters.method == 1) hr = CopyForMethod(images, time, inputChannel, outputChannel);
    if (SUCCEEDED(hr)) hr = Configure(images, server, inputChannel);
    if (SUCCEEDED(hr)) {
      CComPtr<IDeconvolutionProcess> process;
      hr = server.QueryInterface(&process);
      if (SUCCEEDED(hr)) hr = process ? process->Run(0) : E_NOINTERFACE;
    }
    // Always let go of the volumes and finish the server's run.
    server->SetOutputVolume(nullptr);
    server->SetInputVolume(nullptr);
    LONG finished = 0;
    // The results of these closing calls stay out of hr, so the outcome still tells how the run
    // itself went.
    server->Finish(&finished);
  }
  SetSteps(0, 0);
  // Tested before FAILED because E_ABORT is a failure code too; otherwise a stop would be reported
  // as a missing server.
  if (hr == E_ABORT) return Outcome::kStopped;
  if (FAILED(hr)) {
    ForgetAvailability();
    return Outcome::kFailed;
  }
  // The server may end an aborted run with a success code, so the flag has the last word.
  return m_stopRequested ? Outcome::kStopped : Outcome::kSuccess;
}

HRESULT CDeconvolutionJob::CopyForMethod(IDeconvolutionImages& images, int time, int inputChannel,
                                         int outputChannel) {
  // The iterative method starts from a copy of the input in the output.
  VolumeShape in, out;
  if (!images.GetShape(m_input, &in) || !images.GetShape(m_output, &out)) return E_FAIL;
  // CopyVolume would quietly copy just the common part of unequal volumes, so any difference in
  // size or sample format is refused first.
  if (in.dataType != out.dataType || in.sampleBytes != out.sampleBytes || in.planes != out.planes ||
      in.lines != out.lines || in.samples != out.samples)
    return E_INVALIDARG;
  // In place, the output already holds the input.
  if (m_input == m_output) return S_OK;
  return images.CopyVolume(m_input, time, inputChannel, m_output, time, outputChannel) ? S_OK : E_FAIL;
}

// Passes the recording's geometry and the job's parameters to the server and selects the method.
// All interfaces are fetched and checked before the optics are touched; the first failure is
// returned and RunVolume then skips the run.
HRESULT CDeconvolutionJob::Configure(IDeconvolutionImages& images, IDeconvolution* server, int inputChannel) {
  CComPtr<IDeconvolutionAlgorithm> algorithm;
  CComPtr<IUnknown> acquisitionObject;
  CComPtr<IDeconvolutionAcquisition> acquisition;
  CComPtr<IDeconvolutionOptics> optics;
  CComPtr<IDeconvolutionOutput> outputSettings;
  HRESULT hr = server->GetAlgorithmSettings(&algorithm);
  if (SUCCEEDED(hr)) hr = server->GetAcquisition(&acquisitionObject);
  if (SUCCEEDED(hr)) hr = acquisitionObject ? acquisitionObject.QueryInterface(&acquisition) : E_POINTER;
  if (SUCCEEDED(hr)) hr = acquisition ? acquisition->GetOptics(&optics) : E_NOINTERFACE;
  if (SUCCEEDED(hr)) hr = server->GetOutputSettings(&outputSettings);
  if (SUCCEEDED(hr) && (!algorithm || !optics || !outputSettings)) hr = E_POINTER;
  if (SUCCEEDED(hr)) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = 90;
    hr = outputSettings->SetOutputValue(value);
  }
  if (FAILED(hr)) return hr;

  const CPsfChannelParameters& channel = m_parameters.Channel(inputChannel);
  double lateral = 0, axial = 0;
  if (!images.GetVoxelSizes(m_input, &lateral, &axial)) return E_FAIL;
  // Confocal where the recording's channel was scanned through a pinhole,
  // wide-field otherwise.
  RecordingChannelOptics recorded;
  const bool confocal =
      images.ReadChannelOptics(m_input, inputChannel, &recorded) && !recorded.channel.pinholeDescription.empty();
  // The calls are made in the order written, and all of them are made before the first failure is
  // looked for. Lengths are held in metres and converted here: a voxel of 2e-7 is sent as 0.2 and
  // a wavelength of 6.33e-7 as 633.
  const HRESULT steps[] = {
      optics->SetMicroscopeKind(confocal ? 3 : 2),
      optics->SetModel(2),
      optics->SetNumericalAperture(m_parameters.numericalAperture),
      optics->SetMagnification(m_parameters.magnification),
      optics->SetPinholeAiry(channel.pinhole),
      optics->SetImmersionIndex(m_parameters.refractiveIndex),
      optics->SetMediumIndex(m_parameters.refractiveIndex),
      optics->SetLateralVoxelUm(lateral * 1e6),
      optics->SetAxialVoxelUm(axial * 1e6),
      optics->SetEmissionNm(channel.emission * 1e9),
      optics->SetExcitationNm(channel.excitation * 1e9),
  };
  for (HRESULT step : steps)
    if (FAILED(step)) return step;

  switch (m_parameters.method) {
    case 0: {
      CComPtr<IDeconvolutionNeighbours> neighbours;
      hr = server->SetMethod(17);
      if (SUCCEEDED(hr)) hr = algorithm->GetNeighbourSettings(&neighbours);
      // A null settings object becomes a failure here, which keeps the next line from using it.
      if (SUCCEEDED(hr)) hr = neighbours ? neighbours->SetNeighbourCount(m_parameters.numberNeighbours) : E_POINTER;
      if (SUCCEEDED(hr)) hr = neighbours->SetSharpness(m_parameters.sharpness);
      return hr;
    }
    case 2:
      // The gcv flag adds 128 to the method number, here 18 to 146 and below 20 to 148.
      return server->SetMethod(m_parameters.gcv ? 146 : 18);
    case 1: {
      CComPtr<IDeconvolutionIterations> iterations;
      hr = server->SetMethod(m_parameters.gcv ? 148 : 20);
      if (SUCCEEDED(hr)) hr = algorithm->GetIterationSettings(&iterations);
      if (SUCCEEDED(hr)) hr = iterations ? iterations->SetMaximumIterations(m_parameters.maximumIterations) : E_POINTER;
      // The ratio is sent times 100, so 0.01 becomes 1.0; with autoStop off, 0.0 is sent whatever
      // the ratio says.
      if (SUCCEEDED(hr))
        hr = iterations->SetStopRatio(m_parameters.autoStop ? m_parameters.autoStopRatio * 100.0 : 0.0);
      return hr;
    }
    default:
      return S_OK;
  }
}
