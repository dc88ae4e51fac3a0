#pragma once
// CDtGrabFrame: one built-in frame of the monochrome frame grabber, mapped
// into memory, and the line table that shows a window of it in a store.
//
// Owner: the DT3152 driver (frames A and B). Threads: under its lock.
#include "dataserver/camera/GrabLineTable.h"
#include "platform/instrument/camera/dt/DtApi.h"

class CDtLibrary;

class CDtGrabFrame {
 public:
  CDtGrabFrame() = default;
  CDtGrabFrame(const CDtGrabFrame&) = delete;
  CDtGrabFrame& operator=(const CDtGrabFrame&) = delete;

  // A mapped frame of exactly that size is kept; else a new one.
  BOOL Prepare(CDtLibrary& library, int width, int height);
  void Free(CDtLibrary& library);
  DtFrame GetFrame() const { return m_frame; }
  // The mapped frame's window (x0, y0, width, height in frame pixels); data
  // null when the window does not lie inside the frame.
  GrabFrame Window(int x0, int y0, int width, int height) const;
  CGrabLineTable& Table() { return m_table; }

 private:
  DtFrame m_frame = 0;
  BYTE* m_address = nullptr;
  int m_width = 0, m_height = 0, m_bytesPerLine = 0;
  CGrabLineTable m_table;
};
