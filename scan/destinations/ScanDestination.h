#pragma once
// CScanDestination: what the scan engine writes lines into, whether a data
// server image or a buffer of the scan controller's own. A caller pairs every
// LockLine with ReleaseLine and passes back the handle it was given; a
// nonzero handle means a lock is held. Handles are pointer-sized so that a
// destination may hand out the line address itself.
//
// Owner: the engine or the job that created it. Threads: the implementations
// say what they guard; a line is locked and released on the same thread.
#include <cstdint>

#include "platform/base/WinTypes.h"

using DestinationHandle = std::intptr_t;

class CScanDestination {
 public:
  virtual ~CScanDestination() = default;
  // Forgets the image or frees the buffers.
  virtual void Clear() = 0;
  virtual int GetSamplesPerLine() = 0;
  // Lines per plane.
  virtual int GetLineCount() = 0;
  virtual int GetPlaneCount() = 0;
  virtual int GetChannelCount() = 0;
  virtual int GetTimePointCount() = 0;
  // Data-type code (1 8-bit, 2 12-bit in words, 3 16-bit, 4 32-bit, 5 float,
  // 6 64-bit); 0 when unknown.
  virtual int GetChannelDataType(int channel) = 0;
  virtual int GetBytesPerSample(int channel) = 0;
  // The line's first sample, null on failure.
  virtual void* LockLine(DestinationHandle* handle, int channel, int timePoint, int plane, int line, BOOL write) = 0;
  virtual void ReleaseLine(DestinationHandle handle, int channel) = 0;
  // Starts a new time-stamp stream keeping one stamp of `decimation`.
  virtual void ResetTimeStamps(int decimation) = 0;
  // Adds time stamps (seconds) of time points; may overwrite `values`.
  virtual BOOL AppendTimeStamps(double* values, int count) = 0;

  // Bytes of one sample of a data-type code; 0 for unknown codes.
  static int BytesForType(int code) {
    switch (code) {
      case 1: return 1;
      case 2: case 3: return 2;
      case 4: case 5: return 4;
      case 6: return 8;
      default: return 0;
    }
  }
};
