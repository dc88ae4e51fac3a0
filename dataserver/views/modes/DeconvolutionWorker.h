#pragma once
// CDeconvolutionWorker: restores a vertical section of a recording on its
// own thread. A view requests the x-z section at a line (or the y-z section
// at a sample) of a plane and time; the worker extracts it into a new image,
// has the deconvolution component restore it channel by channel and posts
// command 1684 to the view when the request is done (its result valid or
// not); the thread runs in a COM apartment of its own. The view draws the
// result only between LockResult and UnlockResult; a request made while a
// computation runs keeps that computation's result invalid.
//
// A failed request fails alone: its progress is cleared and the worker
// serves the next one. Missing components are reported once per worker.
//
// Ownership: the view owns the worker (counted, CWorkerThread) and the
// worker its result. Threads: SetRequest, LockResult and UnlockResult from
// the user-interface thread; ProcessRequest on the worker; members under m_lock.
#include <functional>
#include <mutex>

#include "dataserver/calc/DeconvolutionParameters.h"
#include "dataserver/foundation/ProgressThread.h"

class CImageDataStore;

// Hands `to` (a restored section) the display attachments of `from` (its
// recording): the palette and lookup tables, and with `colours` the channel
// colour table, so that it is drawn as the recording is.
void ShareDisplayAttachments(CImageDataStore* from, CImageDataStore* to, BOOL colours);

class CDeconvolutionWorker : public CProgressThread {
 public:
  static constexpr UINT kResultReady = 1684;
  // Restores channel `channel` of the section in place: 1 done, -1 stopped,
  // -3 the components are missing, 0 failed.
  using ChannelCall = std::function<int(CImageDataStore* section, int channel, const CDeconvolutionParameters&)>;

  explicit CDeconvolutionWorker(ChannelCall call);
  ~CDeconvolutionWorker() override;

  CDeconvolutionParameters& Parameters() { return m_parameters; }
  // column >= 0: the y-z section at that sample; else the x-z section at row.
  BOOL SetRequest(HWND view, CImageDataStore* image, int column, int row, int plane, int time);
  // The valid result, marked in use; null when there is none.
  CImageDataStore* LockResult();
  void UnlockResult();
  BOOL HasPendingRequest();
  BOOL IsResultValid();
  void InvalidateResult();
  // The last request's position (-1 before the first).
  int GetRequestColumn();
  int GetRequestRow();
  int GetRequestPlane();
  int GetRequestTime();
  // Works off the pending request. FALSE only when the worker cannot go on
  // (no memory for a result).
  BOOL ProcessRequest();
  // Also stops the outside server's run the worker's thread is in.
  BOOL RequestStop() override;

 protected:
  DWORD Run() override;

 private:
  // Extracts the section and restores it; TRUE when every channel was done.
  BOOL Compute(CImageDataStore* source, CImageDataStore* result, int column, int row, int time);

  ChannelCall m_call;
  CDeconvolutionParameters m_parameters;
  std::mutex m_lock;
  BOOL m_resultValid = FALSE, m_resultInUse = FALSE;
  CImageDataStore* m_result = nullptr;
  CImageDataStore* m_request = nullptr;  // counted while pending
  int m_column = -1, m_row = -1, m_plane = -1, m_time = -1;
  HWND m_view = nullptr;
  bool m_missingReported = false;
};
