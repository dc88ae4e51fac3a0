#pragma once
// CDeconvolutionSectionWorker: restores the two vertical sections of the
// orthogonal view on one thread. Two deconvolution workers without threads
// of their own hold the x-z and the y-z request and result; a request
// renews only the section whose position (or the time point) changed, so
// moving the line leaves the y-z result valid.
//
// Ownership: counted (CWorkerThread); owns its sub-workers. Threads:
// SetRequest and the result calls from the user-interface thread, the
// sub-workers' ProcessRequest on this thread.
#include "dataserver/views/modes/DeconvolutionWorker.h"

class CDeconvolutionSectionWorker : public CProgressThread {
 public:
  explicit CDeconvolutionSectionWorker(CDeconvolutionWorker::ChannelCall call);
  ~CDeconvolutionSectionWorker() override;

  // The set each sub-worker gets a copy of before it computes.
  CDeconvolutionParameters& Parameters() { return m_parameters; }
  // row >= 0 or a changed time: the x-z section at that row; column >= 0 or
  // a changed time: the y-z section at that column. Starts the thread when
  // needed; FALSE when it cannot be started.
  BOOL SetRequest(HWND view, CImageDataStore* xzImage, CImageDataStore* yzImage, int column, int row, int plane,
                  int time);
  int GetColumn() const { return m_column; }
  int GetRow() const { return m_row; }
  int GetTime() const { return m_time; }
  CImageDataStore* LockXzResult() { return m_xz->LockResult(); }
  CImageDataStore* LockYzResult() { return m_yz->LockResult(); }
  void UnlockXzResult() { m_xz->UnlockResult(); }
  void UnlockYzResult() { m_yz->UnlockResult(); }
  CDeconvolutionWorker* XzWorker() const { return m_xz; }
  CDeconvolutionWorker* YzWorker() const { return m_yz; }
  // Works off the sub-workers' pending requests once; FALSE when one cannot go on.
  BOOL ProcessRequests();

  BOOL RequestStop() override;
  DWORD Stop(DWORD timeoutMs) override;

 protected:
  DWORD Run() override;

 private:
  CDeconvolutionParameters m_parameters;
  CDeconvolutionWorker* m_xz;
  CDeconvolutionWorker* m_yz;
  int m_column = -1, m_row = -1, m_time = -1;
};
