#pragma once
// CMilGrabBuffer: one grab buffer of the imaging library (grey, or colour
// with red, green and blue band children) and the line tables that show it
// in a store without copying.
//
// Owner: the Meteor-II driver (buffers A and B). Threads: under the
// driver's lock.
#include "dataserver/camera/GrabLineTable.h"
#include "platform/instrument/camera/mil/MilApi.h"

class CMilLibrary;
class CImageDataStore;

class CMilGrabBuffer {
 public:
  CMilGrabBuffer() = default;
  ~CMilGrabBuffer() = default;
  CMilGrabBuffer(const CMilGrabBuffer&) = delete;
  CMilGrabBuffer& operator=(const CMilGrabBuffer&) = delete;

  // Keeps the buffer when all five equal the last call's.
  BOOL Allocate(CMilLibrary& library, int width, int height, int targetSamples, int targetLines, BOOL colour);
  void Free(CMilLibrary& library);
  MilId GetBuffer() const { return m_whole; }
  BOOL IsColour() const { return m_colour; }
  // Band k's memory as a frame (k 0 for grey); data null when none.
  GrabFrame Band(CMilLibrary& library, int band) const;
  // With the store locked: shows the bands in the store's camera channels.
  BOOL Install(CMilLibrary& library, CImageDataStore* store, ImageWord* root, const CImageGeometry& geometry);
  void Restore();

 private:
  MilId m_buffer = 0, m_whole = 0, m_bands[3] = {0, 0, 0};
  int m_width = 0, m_height = 0, m_targetSamples = 0, m_targetLines = 0;
  BOOL m_colour = FALSE;
  CGrabLineTable m_tables[3];
};
