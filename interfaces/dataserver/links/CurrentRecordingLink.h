#pragma once
// The session's current scan recording.
// A link part: each operation forwards to the same operation of its route's delegate
// and answers 0 when there is none; a class overrides the operations it provides
// and the delegate getters to name its delegates.
#include "interfaces/dataserver/LinkTypes.h"

struct ICurrentRecordingLink {
  static constexpr int kSlotCount = 6;

  virtual ICurrentRecordingLink* GetLinkA() { return m_linkA; }
  virtual ICurrentRecordingLink* GetLinkB() { return m_linkB; }
  virtual ICurrentRecordingLink* GetPrimaryDelegate() { return GetLinkA(); }
  virtual ICurrentRecordingLink* GetSecondaryDelegate() { return GetLinkB(); }
  YREL_LINK_OPERATION(GetCurrentRecording, GetPrimaryDelegate, (LinkWord a1), (a1))
  YREL_LINK_OPERATION(TakeOverRecording, GetPrimaryDelegate, (LinkWord a1), (a1))

  ICurrentRecordingLink* m_linkA = nullptr;
  ICurrentRecordingLink* m_linkB = nullptr;

 protected:
  ~ICurrentRecordingLink() = default;
};
