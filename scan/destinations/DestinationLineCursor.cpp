/*
 * Keeps track of the line locks a writer holds on a borrowed destination, so they go back to the
 * destination that gave them. The single line and the plane set have separate handles and channels
 * and can be held together. Changing, sharing or taking over a destination first releases this
 * cursor's own locks, while the old pointer is still set.
 */
#include "scan/destinations/DestinationLineCursor.h"

CDestinationLineCursor::CDestinationLineCursor(CScanDestination* destination) : m_destination(destination) {}

CDestinationLineCursor::~CDestinationLineCursor() {
  ReleasePlaneLines();
  ReleaseLine();
  m_linePointers.Free();
  m_lineHandles.Free();
}

void CDestinationLineCursor::SetBinding(CScanDestination* destination) {
  // Setting the same destination again keeps the current locks.
  if (destination == m_destination) return;
  ReleasePlaneLines();
  ReleaseLine();
  m_destination = destination;
}

void* CDestinationLineCursor::LockLine(int channel, int timePoint, int plane, int line, BOOL write) {
  ReleaseLine();
  if (!m_destination) return nullptr;
  // Kept for the release, which has to name the channel as well as the handle.
  m_lineChannel = channel;
  DestinationHandle handle = 0;
  void* address = m_destination->LockLine(&handle, channel, timePoint, plane, line, write);
  m_lineHandle = address ? handle : 0;
  return address;
}

void** CDestinationLineCursor::LockPlaneLines(int channel, int timePoint, int plane, BOOL write) {
  ReleasePlaneLines();
  if (!m_destination) return nullptr;
  const int lines = m_destination->GetLineCount();
  if (!m_linePointers.SetSize(lines) || !m_lineHandles.SetSize(lines) || !m_linePointers.GetData() ||
      !m_lineHandles.GetData())
    return nullptr;
  for (int i = 0; i < lines; ++i) {
    DestinationHandle handle = 0;
    void* address = m_destination->LockLine(&handle, channel, timePoint, plane, i, write);
    m_linePointers.GetData()[i] = address;
    m_lineHandles.GetData()[i] = address ? handle : 0;
    if (!address) {
      ReleasePlaneLines();
      return nullptr;
    }
    m_planeChannel = channel;
  }
  return m_linePointers.GetData();
}

void CDestinationLineCursor::ReleaseLine() {
  if (m_destination && m_lineHandle) m_destination->ReleaseLine(m_lineHandle, m_lineChannel);
  // Clearing the handle makes a second release do nothing.
  m_lineHandle = 0;
  m_lineChannel = 0;
}

void CDestinationLineCursor::ReleasePlaneLines() {
  if (!m_destination) return;
  for (int i = 0; i < m_lineHandles.GetSize(); ++i) {
    const DestinationHandle handle = m_lineHandles.GetAt(i);
    if (handle) m_destination->ReleaseLine(handle, m_planeChannel);
  }
  m_planeChannel = 0;
  m_linePointers.Free();
  m_lineHandles.Free();
}

// With null, or with this cursor itself, the locks are released and no destination remains.
void CDestinationLineCursor::TakeOver(CDestinationLineCursor* other) {
  ReleasePlaneLines();
  ReleaseLine();
  m_destination = nullptr;
  if (!other || other == this) return;
  m_destination = other->m_destination;
  m_lineHandle = other->m_lineHandle;
  // The channel goes with the lock: a histogram adds the line to it on release.
  m_lineChannel = other->m_lineChannel;
  m_planeChannel = other->m_planeChannel;
  // Without a destination the other cursor releases nothing when it is destroyed, so the moved
  // locks are given back once, by this cursor.
  other->m_destination = nullptr;
  other->m_lineHandle = 0;
  m_linePointers.MoveFrom(other->m_linePointers);
  m_lineHandles.MoveFrom(other->m_lineHandles);
}

// Takes over the destination but no locks; the other cursor keeps and releases its own.
BOOL CDestinationLineCursor::ShareBinding(const CDestinationLineCursor* other) {
  ReleasePlaneLines();
  ReleaseLine();
  m_destination = other ? other->m_destination : nullptr;
  return TRUE;
}

int CDestinationLineCursor::GetChannelDataType(int channel) {
  return m_destination ? m_destination->GetChannelDataType(channel) : 0;
}

int CDestinationLineCursor::GetBytesPerSample(int channel) {
  return m_destination ? m_destination->GetBytesPerSample(channel) : 0;
}
