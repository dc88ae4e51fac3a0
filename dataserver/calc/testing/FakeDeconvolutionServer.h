#pragma once
// Test double of the outside deconvolution server and of the image side the
// deconvolution job talks through. The server records every setting it is
// given and each run with the volumes it was handed; any call can be made to
// fail. The images are VolumeRecord entries (their addresses stand for
// stores and are never used as stores); their automation objects tell the
// server which store, time point and channel they show.
//
// Handed the data server's real image objects instead, the server works as
// the engine would: it reads the input's header record, voxel sizes and plane
// lines by slot, inverts every sample (full scale minus the value) and
// delivers the result through the output's CopyFrom, or, when asked, by
// writing into the output's own plane lines.
//
// Both install themselves for their life (uninstalling the server releases
// the instance that runs share; jobs with instances of their own must end
// first). The state's lock guards it against the job's worker thread.
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "dataserver/calc/DeconvolutionImages.h"
#include "interfaces/dataserver/DeconvolutionServer.h"

struct VolumeRecord {
  VolumeShape shape;
  double lateral = 1e-7, axial = 5e-7;  // metres
  bool empty = false;
  int planeCountWritten = 0;
  std::vector<RecordingChannelOptics> optics;  // per channel; a missing one cannot be read
  CImageDataStore* Store() { return reinterpret_cast<CImageDataStore*>(this); }
};

// One volume the server was run on, with the settings it had then.
struct DeconvolutionRun {
  CImageDataStore* inputStore = nullptr;
  int inputTime = -1, inputChannel = -1;
  CImageDataStore* outputStore = nullptr;
  int outputTime = -1, outputChannel = -1;
  LONG method = -1, option = -1;
  double restoration = -1;
  VARTYPE outputType = VT_EMPTY;
  LONG outputValue = 0;
  LONG microscopeKind = -1, model = -1;
  double aperture = 0, magnification = 0, pinhole = 0, immersion = 0, medium = 0;
  double lateralUm = 0, axialUm = 0, emissionNm = 0, excitationNm = 0;
  LONG neighbours = -1, maximumIterations = -1;
  double sharpness = -1, stopRatio = -1;
  // What a run over real image objects read of its input.
  LONG width = 0, height = 0, depth = 0, sampleType = 0;
  LONG headerWidth = 0, headerLineBytes = 0, headerBits = 0;
  double voxelUm[3] = {0, 0, 0};
  HRESULT resultWritten = E_PENDING;  // the result delivery's answer
};

struct FakeDeconvolutionState {
  std::mutex lock;
  int instancesMade = 0, instancesAlive = 0;
  std::vector<DeconvolutionRun> runs;
  DeconvolutionRun current;
  int aborts = 0, finishes = 0;
  bool volumesCleared = true;  // both volumes null after the last run
  // "SetMethod", "Run", "GetOptics", "SetOutputValue", ...: the named call fails with failWith.
  std::string failCall;
  HRESULT failWith = E_FAIL;
  int failCount = 0;  // how many times the named call fails (then it works again)
  LONG progressCount = 0, progressTotal = 0;
  std::string statusText;
  std::function<void()> duringRun;  // runs inside Run (a test may request a stop)
  bool writeThroughLines = false;  // deliver real results into the output's lines, not by CopyFrom
  LONG resultSampleType = 0;       // the result's sample type; 0: the input's

  // E_FAIL-like result when the named call is set to fail now; S_OK otherwise.
  HRESULT Check(const char* call);
};

class FakeDeconvolutionServerInstall {
 public:
  FakeDeconvolutionServerInstall();
  ~FakeDeconvolutionServerInstall();
  FakeDeconvolutionServerInstall(const FakeDeconvolutionServerInstall&) = delete;
  FakeDeconvolutionServerInstall& operator=(const FakeDeconvolutionServerInstall&) = delete;
  FakeDeconvolutionState& State() { return state_; }

 private:
  FakeDeconvolutionState state_;
  IUnknown* factory_ = nullptr;
  DWORD cookie_ = 0;
};

class FakeDeconvolutionImages final : public IDeconvolutionImages {
 public:
  FakeDeconvolutionImages() : previous_(SetDeconvolutionImages(this)) {}
  ~FakeDeconvolutionImages() override { SetDeconvolutionImages(previous_); }
  FakeDeconvolutionImages(const FakeDeconvolutionImages&) = delete;
  FakeDeconvolutionImages& operator=(const FakeDeconvolutionImages&) = delete;

  int copies = 0;
  bool failObjects = false;

  bool GetShape(CImageDataStore* store, VolumeShape* shape) override;
  bool IsEmpty(CImageDataStore* store) override;
  bool GetVoxelSizes(CImageDataStore* store, double* lateral, double* axial) override;
  bool CopyVolume(CImageDataStore* from, int fromTime, int fromChannel, CImageDataStore* to, int toTime,
                  int toChannel) override;
  HRESULT CreateImageObject(CImageDataStore* store, int timePoint, int channel, IUnknown** object) override;
  bool WritePlaneCount(CImageDataStore* store) override;
  bool ReadChannelOptics(CImageDataStore* store, int channel, RecordingChannelOptics* optics) override;

 private:
  IDeconvolutionImages* previous_;
};
