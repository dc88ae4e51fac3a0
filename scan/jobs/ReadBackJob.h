#pragma once
// CReadBackJob: the job of a read-back scan. The electronics unit reports
// the positions the X and Y scanners reached, one 32-bit sample each (X in
// the high word, Y in the low word, 12 bits of each used); every block of
// one line is copied, masked to those bits, over the one line of a 12-bit
// destination, which so always holds the latest line. A single scan ends
// after one line; a stop request ends it at the next line boundary.
//
// Owner: the engine (a destination slot's job or the read-back grab
// worker's). Threads: Start, Stop and ProcessGrabBuffer under the job lock
// from the worker's thread; progress from any thread.
#include "scan/jobs/AcquisitionJob.h"

class CReadBackJob : public CAcquisitionJob {
 public:
  // Fails unless idle, with a 12-bit one-channel one-line destination and
  // the current set in read-back mode.
  int Start(BOOL continuous) override;
  int Stop() override;
  int ProcessGrabBuffer(const void* data, int64_t bytes, const double* stamps, int stampCount) override;
  int GetProgressCycle() override;
  int64_t GetBytesGrabbed() override;

 private:
  BOOL m_continuous = FALSE;
  int64_t m_blockBytes = 0;
  int m_blocks = 0;
};
