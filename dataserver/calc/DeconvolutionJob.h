#pragma once
// CDeconvolutionJob: one deconvolution by the outside deconvolution server,
// on a worker thread. For every time point and channel of the result it
// wraps one volume of the input and one of the output as image automation
// objects (DeconvolutionImages.h), hands both to the server with the method,
// its settings and the channel's optics, runs the server and reports
// progress and errors.
//
// Owner: the session operation or view that starts it. Run is on the job's
// worker thread in its own COM apartment; RequestStop and GetProgress come
// from the user-interface thread and reach the same server under m_lock.
// The stores are the caller's and must outlive the job.
#include <atomic>
#include <mutex>

#include "dataserver/calc/DeconvolutionParameters.h"
#include "dataserver/foundation/ProgressThread.h"
#include "interfaces/dataserver/DeconvolutionServer.h"

class CImageDataStore;
class IDeconvolutionImages;

inline constexpr DWORD kMsgDeconvolutionMissing = 0x12000CBDu;   // "System configuration problem! ..."
inline constexpr DWORD kMsgEmptyImageCalculation = 0x15000C92u;  // "Calculation with empty image is impossible."
inline constexpr DWORD kMsgInvalidSourceOperand = 0x15000C94u;   // "Invalid source operand!"

// Whether the server can be created. Asked once and remembered, until a run
// finds that it cannot be created after all.
int IsDeconvolutionServerAvailable();
// Takes the channel's optics (name, pinhole, wavelengths) and the global
// optics of the recording into the parameter set. 0 when they cannot be read.
int CopyOpticsFromRecording(CDeconvolutionParameters* parameters, int channel, CImageDataStore* input);
// Releases the instance that runs share (session end and process exit);
// the availability is asked again afterwards.
void ReleaseSharedDeconvolutionServer();
// Restores channel `channel` of `image` in place (its first time point)
// with one run of the outside server, on the calling thread, which must be
// in a COM apartment: the section views' per-channel call. 1 done, -1
// stopped, -3 the server cannot be created, 0 failed; reports nothing (the
// caller does).
int DeconvolveChannelInPlace(CImageDataStore* image, int channel, const CDeconvolutionParameters& parameters);
// Stops the in-place run the thread is in (the server's run is aborted and
// the call answers -1); nothing when it is in none. From any thread.
void AbortDeconvolutionOnThread(DWORD threadId);

class CDeconvolutionJob : public CProgressThread {
 public:
  // channel < 0 (or not a channel of the input): every channel c into c;
  // else that input channel into output channel 0.
  CDeconvolutionJob(CImageDataStore* input, CImageDataStore* output, int channel,
                    CDeconvolutionParameters parameters);
  ~CDeconvolutionJob() override;

  // 1 when done or stopped by the user; 0 when nothing was run, the server
  // is missing or failed, or the stores do not fit (each reported).
  DWORD Run() override;
  // Also aborts the server's run when one is attached.
  BOOL RequestStop() override;
  // As the worker thread's stop, but the wait goes in slices of 50 ms with a
  // look at the caller's message queue after each, so that the user
  // interface stays responsive; a thread that has not ended is abandoned and
  // reported. The thread's exit code, or 259.
  DWORD Stop(DWORD timeoutMs) override;
  // count / total of the server's run (0 when it cannot be asked); the
  // status text becomes "Calculating: " and the server's text.
  double GetProgress() const override;

 private:
  friend int DeconvolveChannelInPlace(CImageDataStore*, int, const CDeconvolutionParameters&);
  enum class Outcome { kSuccess, kStopped, kFailed, kMissing };
  // The first of the runs in progress makes the shared instance and takes
  // it; FALSE when it cannot be made. Later runs make their own in RunVolume.
  bool AttachSharedServer();
  void DetachSharedServer();
  Outcome RunAllVolumes(IDeconvolutionImages& images);
  Outcome RunVolume(IDeconvolutionImages& images, int time, int inputChannel, int outputChannel);
  HRESULT Configure(IDeconvolutionImages& images, IDeconvolution* server, int inputChannel);
  HRESULT CopyForMethod(IDeconvolutionImages& images, int time, int inputChannel, int outputChannel);
  IDeconvolution* Server() const;
  void SetServer(IDeconvolution* server);

  CImageDataStore* m_input;
  CImageDataStore* m_output;
  int m_channel;
  CDeconvolutionParameters m_parameters;
  mutable std::mutex m_lock;  // guards m_server
  IDeconvolution* m_server = nullptr;  // one reference; may be the shared instance
  std::atomic<LONG> m_stopRequested{0};
};
