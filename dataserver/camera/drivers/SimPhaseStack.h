#pragma once
// CSimPhaseStack: the three phase images of a structured-illumination grab
// and their combination, pixel by pixel, into a sectioned image (mode 1:
// about the square root of the summed squared phase differences) or a plain
// intensity image (mode 2: the sum, limited to 4095). Phases 0 and 1 are
// kept; the frame of phase 2 is combined with them into the store's grey
// camera channel.
//
// Owner: the digital frame grabber's driver. Threads: the job's thread;
// SetMode also from the main thread between 1 and 2 (a plain int).
#include <atomic>
#include <vector>

#include "dataserver/camera/GrabFrameCopy.h"

class CImageDataStore;

class CSimPhaseStack {
 public:
  // Mode 0 allocates nothing; modes 1 and 2 take 3 phases of 12-bit samples.
  BOOL Allocate(int width, int height, int count, int type);
  int GetCount() const { return m_mode == 0 ? 0 : m_count; }
  void SetMode(int mode) { m_mode = mode; }
  int GetMode() const { return m_mode; }
  int GetNextPhase() const { return m_next; }
  // The frame as the next phase, or at the last phase combined into the store.
  BOOL Process(CImageDataStore* store, const GrabFrame& frame);
  BOOL AddPhase(const GrabFrame& frame);
  BOOL Combine(CImageDataStore* store, const GrabFrame& frame);
  // The combination of one pixel's three samples in a mode.
  uint16_t CombinedSample(int mode, int a, int b, int c);
  // One row of `count` pixels in a mode, the same values CombinedSample gives;
  // the third phase may be unaligned.
  static void CombineRow(int mode, const uint16_t* a, const uint16_t* b, const BYTE* c, int count, uint16_t* out);

 private:
  std::vector<std::vector<uint16_t>> m_phases;
  int m_width = 0, m_height = 0, m_count = 3, m_type = 12;
  int m_next = 0;
  std::atomic<int> m_mode{0};
};
