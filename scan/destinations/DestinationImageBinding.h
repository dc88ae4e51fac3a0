#pragma once
// CDestinationImageBinding: one data server image (its image data bridge) as
// a scan destination. Lines are written in place: LockLine hands out the
// image's own line memory, holding the image's lock on the calling thread
// until ReleaseLine. The data server's slot numbers start at 0, so handles
// handed out here are slot + 1 and 0 means no lock.
//
// Owner: the engine, one per destination index; created and replaced under
// the controller's lock. Threads: geometry queries and line locks take no
// lock here (the image lock serialises memory); the time-stamp counters are
// guarded by the binding's own critical section. Unbind (also from the
// destructor) releases both interface references.
#include "interfaces/dataserver/ImageBufferLock.h"
#include "interfaces/dataserver/ImageDataProvider.h"
#include "platform/base/CriticalSection.h"
#include "scan/destinations/ScanDestination.h"

class CDestinationImageBinding : public CScanDestination {
 public:
  CDestinationImageBinding();
  ~CDestinationImageBinding() override;
  CDestinationImageBinding(const CDestinationImageBinding&) = delete;
  CDestinationImageBinding& operator=(const CDestinationImageBinding&) = delete;

  // Holds the image's two interfaces; a null image leaves the binding unbound
  // and succeeds. FALSE (unbound) when either interface is missing.
  BOOL Bind(IUnknown* image);
  void Unbind();
  BOOL IsBound() const { return m_provider != nullptr; }

  void Clear() override { Unbind(); }
  int GetSamplesPerLine() override;
  int GetLineCount() override;
  int GetPlaneCount() override;
  int GetChannelCount() override;
  int GetTimePointCount() override;
  int GetChannelDataType(int channel) override;
  int GetBytesPerSample(int channel) override;
  void* LockLine(DestinationHandle* handle, int channel, int timePoint, int plane, int line, BOOL write) override;
  void ReleaseLine(DestinationHandle handle, int channel) override;
  void ResetTimeStamps(int decimation) override;
  BOOL AppendTimeStamps(double* values, int count) override;

  // Stream counters, for checks.
  int GetOfferedStamps();
  int GetWrittenStamps();

 private:
  int Query(HRESULT (IImageDataProvider::*get)(LONG*));

  IImageDataProvider* m_provider = nullptr;
  IImageBufferLock* m_bufferLock = nullptr;
  int m_offered = 0;     // stamps offered since the reset, kept or not
  int m_written = 0;     // stamps stored; index of the next one
  int m_decimation = 1;  // keep one stamp of this many
  CRITICAL_SECTION m_lock;
};
