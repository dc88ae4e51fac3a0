#pragma once
// CDestinationLineCursor: locks lines of any scan destination for a writer,
// either one line at a time or every line of one plane. It keeps at most one
// single-line lock and one plane set and releases each before taking the
// next, so a writer walking line by line holds one lock at a time.
//
// Owner: the engine object or stack frame that made it; the destination is
// borrowed and must outlive the cursor's locks. Threads: one thread locks and
// releases (the data server's line locks belong to the locking thread).
#include "dataserver/foundation/DynArray.h"
#include "scan/destinations/ScanDestination.h"

class CDestinationLineCursor {
 public:
  explicit CDestinationLineCursor(CScanDestination* destination = nullptr);
  virtual ~CDestinationLineCursor();
  CDestinationLineCursor(const CDestinationLineCursor&) = delete;
  CDestinationLineCursor& operator=(const CDestinationLineCursor&) = delete;

  virtual void SetBinding(CScanDestination* destination);
  virtual void* LockLine(int channel, int timePoint, int plane, int line, BOOL write);
  // One pointer per line of the plane; null when any line cannot be locked
  // (the lines locked before it are released again).
  virtual void** LockPlaneLines(int channel, int timePoint, int plane, BOOL write);
  virtual void ReleaseLine();
  virtual void ReleasePlaneLines();
  // Moves the other cursor's destination and locks into this one.
  virtual void TakeOver(CDestinationLineCursor* other);
  // Releases this cursor's locks and writes into the other's destination.
  virtual BOOL ShareBinding(const CDestinationLineCursor* other);
  virtual int GetChannelDataType(int channel);
  virtual int GetBytesPerSample(int channel);
  virtual CScanDestination* GetBinding() const { return m_destination; }

  DestinationHandle GetLineHandle() const { return m_lineHandle; }
  int GetPlaneLineCount() const { return m_linePointers.GetSize(); }

 private:
  // An array whose storage can be handed to another.
  template <class T>
  class CMovableArray : public CDynArray<T> {
   public:
    void MoveFrom(CMovableArray& other) {
      this->Free();
      this->m_data = other.m_data;
      this->m_size = other.m_size;
      this->m_capacity = other.m_capacity;
      other.m_data = nullptr;
      other.m_size = 0;
      other.m_capacity = 0;
    }
  };

  CScanDestination* m_destination = nullptr;
  DestinationHandle m_lineHandle = 0;  // as the destination handed it out; 0 = none
  int m_lineChannel = 0;
  int m_planeChannel = 0;
  CMovableArray<void*> m_linePointers;
  CMovableArray<DestinationHandle> m_lineHandles;
};
