#pragma once
// CLockedWorkerThread: a calculation of one plane and time point of an image
// on its own thread, for a view. The view hands it a request; the worker
// computes the result image (Calculate, of the subclass) and posts command
// 3711 to the view window when the calculation has ended (also when it
// failed or was overtaken: the view then has no result to paint). A new
// request replaces a pending one and invalidates the result, so a result
// computed for an older request is never shown. The view reads the result only between LockResult
// and UnlockResult; the worker does not replace a result that is in use.
//
// A request that throws or fails fails alone: its progress text is cleared,
// the result stays invalid and the worker serves the next request.
//
// Ownership: counted (CWorkerThread); the worker owns its result and holds a
// use of the requested image while the request is pending. Threads: the
// request, lock and query calls from the user-interface thread, Calculate on
// the worker; the members under m_lock.
#include <mutex>

#include "dataserver/foundation/ProgressThread.h"

class CImageDataStore;

class CLockedWorkerThread : public CProgressThread {
 public:
  static constexpr UINT kResultReady = 3711;
  static constexpr UINT kCalculatingText = 4034;  // "Calculating"

  CLockedWorkerThread() = default;
  ~CLockedWorkerThread() override;

  // Replaces any pending request, invalidates the result, shows "Calculating"
  // and clears the cancel state.
  void SetRequest(HWND view, CImageDataStore* image, int plane, int time);
  // Drops the pending request (the result stays invalid).
  void CancelRequest();
  void InvalidateResult();
  // The valid result, marked in use; null when there is none.
  CImageDataStore* LockResult();
  void UnlockResult();
  BOOL IsResultValid();
  int GetRequestPlane();
  int GetRequestTime();
  // Requests made so far, and the last one that has been worked off.
  unsigned GetRequestSerial();
  unsigned GetDoneSerial();
  // Works off the pending request; FALSE only when no result can be made.
  BOOL ProcessRequest();

 protected:
  // Fills `result` (empty, to be allocated) from plane and time of
  // `source`; FALSE when it cannot. May throw CDarvoException*.
  virtual BOOL Calculate(CImageDataStore* source, int plane, int time, CImageDataStore* result) = 0;
  DWORD Run() override;

 private:
  void FinishRequest(unsigned serial);

  std::mutex m_lock;
  CImageDataStore* m_result = nullptr;
  CImageDataStore* m_request = nullptr;  // counted while pending
  BOOL m_resultValid = FALSE, m_resultInUse = FALSE;
  int m_plane = -1, m_time = -1;
  unsigned m_serial = 0, m_doneSerial = 0;
  HWND m_view = nullptr;
};
