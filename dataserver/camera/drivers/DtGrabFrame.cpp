/*
 * Allocates one of the board's frames, maps it into memory and hands out windows of it as plain
 * pointers. Prepare must succeed before Window gives data, and those pointers hold only until Free
 * or a Prepare that replaces the frame. There is no freeing destructor, so the owner calls Free
 * while the library is still loaded.
 */
#include "dataserver/camera/drivers/DtGrabFrame.h"

#include "dataserver/camera/drivers/DtLibrary.h"
#include "platform/base/MemoryGrant.h"

void CDtGrabFrame::Free(CDtLibrary& library) {
  // First, because the table's lines may point into the memory unmapped below.
  m_table.Restore();
  if (m_frame && library.IsLoaded()) {
    library.OlFgUnmapFrame(library.GetDevice(), m_frame);
    library.OlFgDestroyFrame(library.GetDevice(), m_frame);
  }
  m_frame = 0;
  m_address = nullptr;
  m_width = m_height = m_bytesPerLine = 0;
}

BOOL CDtGrabFrame::Prepare(CDtLibrary& library, int width, int height) {
  if (m_address && m_width == width && m_height == height) return TRUE;
  Free(library);
  if (!library.IsLoaded()) return FALSE;
  DtMappedFrame description{};
  if (library.OlFgAllocateBuiltInFrame(library.GetDevice(), 1, 0xFFFF, &m_frame) != 0 || !m_frame) {
    m_frame = 0;
    return FALSE;
  }
  size_t granted = 0;
  if (library.OlFgMapFrame(library.GetDevice(), m_frame, &description) != 0 ||
      !(m_address = static_cast<BYTE*>(yrel::platform::GrantedMemory(description.address, &granted))) ||
      granted < static_cast<size_t>(description.bytesPerLine) * description.height ||
      description.bytesPerLine < description.width) {
    Free(library);
    return FALSE;
  }
  m_width = description.width;
  m_height = description.height;
  m_bytesPerLine = description.bytesPerLine;
  return TRUE;
}

GrabFrame CDtGrabFrame::Window(int x0, int y0, int width, int height) const {
  GrabFrame frame;
  if (!m_address || x0 < 0 || y0 < 0 || width <= 0 || height <= 0 || x0 + width > m_width || y0 + height > m_height)
    return frame;
  // With 640 bytes per line, (20, 10) starts at byte 10 * 640 + 20 = 6420. The pitch stays that of
  // the whole frame, however narrow the window.
  frame.data = m_address + static_cast<size_t>(y0) * m_bytesPerLine + x0;
  frame.width = width;
  frame.height = height;
  frame.pitch = static_cast<size_t>(m_bytesPerLine);
  frame.bytesPerSample = 1;
  return frame;
}
