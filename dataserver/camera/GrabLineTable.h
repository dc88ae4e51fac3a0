#pragma once
// CGrabLineTable: points the lines of a store channel (plane 0, time point 0)
// into a driver's grab memory, so a live grab shows frames without copying
// them, and puts the store's own line pointers back. Install and Restore both
// run under the store's lock; Restore runs on every path (EndGrab, Close, a
// failed grab, the guard's end), and a store whose line tree was replaced
// meanwhile is left alone. The guard holds a reference on the store while
// installed.
//
// Owner: the driver, one per band and grab buffer. Threads: the job's thread
// while a grab runs, else the main thread.
#include <vector>

#include "dataserver/camera/GrabFrameCopy.h"

class CImageDataStore;

class CGrabLineTable {
 public:
  CGrabLineTable() = default;
  ~CGrabLineTable() { Restore(); }
  CGrabLineTable(const CGrabLineTable&) = delete;
  CGrabLineTable& operator=(const CGrabLineTable&) = delete;

  // With the store locked (root and geometry from its LockData): the lines
  // that the centred frame covers point at the frame's lines (cropped around
  // its centre), the others keep theirs. FALSE (nothing changed) for a
  // swapped channel or a frame of another sample size.
  BOOL Install(CImageDataStore* store, ImageWord* root, const CImageGeometry& geometry, int channel,
               const GrabFrame& frame);
  void Restore();
  bool IsInstalled() const { return m_store != nullptr; }

 private:
  CImageDataStore* m_store = nullptr;
  int m_channel = -1;
  ImageWord* m_lines = nullptr;
  std::vector<ImageWord> m_saved;
};
