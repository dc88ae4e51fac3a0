#pragma once
// CImageAcquisitionJob: turns the grab buffers of a frame scan into the lines
// of one destination image. This form serves one detector channel of one
// track without oversampling, averaging, ratios, unmixing or interpolation:
// every grabbed line goes to the image channel the channel map gives for
// track 0's first acquired detector (channel 0 when the map is not built),
// at the line the scan order cursor points to. A single scan finishes after
// one frame; a continuous scan overwrites the frame until it is stopped,
// and a stop request finishes it at the next frame boundary.
//
// Owner: the engine's destination slot. Threads: Start and Stop under the
// job lock from the worker's thread; ProcessGrabBuffer on the worker's
// thread; progress getters from any thread.
#include <vector>

#include "scan/jobs/AcquisitionJob.h"
#include "scan/jobs/ScanOrderCursor.h"

class CImageAcquisitionJob : public CAcquisitionJob {
 public:
  // Fails (job stays stopped, image untouched) without image or parameters,
  // for a sample width other than 8 or 12 or an image channel of another
  // data type, and for an image smaller than the frame.
  int Start(BOOL continuous) override;
  int Stop() override;
  // Whole lines only; a buffer that is no whole number of lines is refused
  // and changes nothing.
  int ProcessGrabBuffer(const void* data, int64_t bytes, const double* stamps, int stampCount) override;
  int GetProgressY() override;
  int GetProgressCycle() override;
  // Under the job lock: the line size changes only in Start.
  int64_t GetBytesGrabbed() override;

 private:
  BOOL WriteLine(const unsigned char* source);

  CScanOrderCursor m_cursor;
  BOOL m_continuous = FALSE;
  int m_samples = 0;        // per line
  int m_lines = 0;          // per frame
  int m_mode = 8;           // sample width of the unpacking
  int m_channel = 0;        // image channel written
  int64_t m_lineBytes = 0;  // grabbed bytes per line
  std::vector<unsigned char> m_line;  // one unpacked line
};
