#pragma once
// CProgressSink: a render job's view of the callback object its caller
// handed it (an IUnknown that normally offers IRenderProgress). It keeps a
// reference, asks for IRenderProgress on the first call that needs it, and
// turns every progress call into a no-op when there is no callback or the
// callback lacks the interface (asked again on each call). Render loops
// poll IsAbortRequested and end with E_ABORT when it is true.
//
// Owner: one job on one thread; the progress object behind it is itself
// safe to call from any thread.
#include "interfaces/render3d/RenderProgress.h"

class CProgressSink {
 public:
  CProgressSink() = default;
  explicit CProgressSink(IUnknown* callback);
  ~CProgressSink();
  CProgressSink(const CProgressSink&) = delete;
  CProgressSink& operator=(const CProgressSink&) = delete;

  void Attach(IUnknown* callback);
  IUnknown* GetCallback() const { return m_callback; }
  bool EnsureProgress();

  // 0.0 without a progress object or when the call fails.
  double GetFraction();
  // Without a progress object these answer S_OK and call nothing.
  HRESULT SetPosition(double position);
  HRESULT Advance(double delta);
  HRESULT SetTotal(double total);
  HRESULT SetFinished(bool finished);
  HRESULT SetAbort(bool abort);
  HRESULT SetTimeCounter(LONG index);
  void SetFrameCounter(LONG index);
  bool IsFinished();
  bool IsAbortRequested();
  // Null sends the empty text; false when the text cannot be made or the
  // call fails.
  bool SetText(const char* text);

 private:
  IUnknown* m_callback = nullptr;
  IRenderProgress* m_progress = nullptr;
};
