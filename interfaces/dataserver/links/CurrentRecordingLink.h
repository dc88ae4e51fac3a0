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
  virtual LinkResult GetCurrentRecording(LinkWord a1) {
    ICurrentRecordingLink* d = GetPrimaryDelegate();
    return d ? d->GetCurrentRecording(a1) : 0;
  }
  virtual LinkResult TakeOverRecording(LinkWord a1) {
    ICurrentRecordingLink* d = GetPrimaryDelegate();
    return d ? d->TakeOverRecording(a1) : 0;
  }

  ICurrentRecordingLink* m_linkA = nullptr;
  ICurrentRecordingLink* m_linkB = nullptr;

 protected:
  ~ICurrentRecordingLink() = default;
};
