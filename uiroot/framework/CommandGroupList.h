#pragma once
// CCommandGroupList: the root's shared value store. It fans the events the
// root receives out to the attached command groups, last attached first, and
// keeps nine shared values (a VARIANT and a set flag each; VT_I4 0 and unset
// at first) whose changes it announces to them. A listener that throws is
// logged and passed over; the broadcast goes on to the others. Indices in use: 0 the detectors group's selected channel, 1 the
// current track's multiplex order, 6 a configuration was loaded (announced
// only), 8 the recording mode.
//
// Owner: the root object. Listeners are not owned: each takes itself out when
// it goes (CSharedValueListener's destructor). Main thread only; a listener
// may leave during a broadcast.
#include "platform/com/Variant.h"
#include "uiroot/framework/GrowArray.h"

namespace frontis {

class CSharedValueListener;

class CCommandGroupList {
 public:
  static constexpr int kValueCount = 9;

  CCommandGroupList();
  CCommandGroupList(const CCommandGroupList&) = delete;
  CCommandGroupList& operator=(const CCommandGroupList&) = delete;
  ~CCommandGroupList();

  // Appends the listener (no second entry); false when it cannot be stored.
  bool AddGroup(CSharedValueListener* listener);
  void RemoveGroup(CSharedValueListener* listener);
  int GetGroupCount() const { return m_Listeners.GetCount(); }

  // An application or stand controller event to every listener.
  void DispatchEvent(LONG eventNumber, const VARIANT& value);
  // A property event to every listener; false when a listener threw (the others still heard it).
  bool DispatchPropertyEvent(LONG eventNumber, const char* objectName, LONG propertyNumber, const VARIANT& value);
  // Announces value `index` with an empty value; nothing is stored.
  bool NotifySharedValue(LONG index);

  // Stores the value; a changed (or first) value is announced. False for an
  // index beyond the store or when a listener threw.
  bool SetSharedLong(LONG index, LONG value);
  bool SetSharedDouble(LONG index, double value);
  // False when the index is beyond the store or the value is unset; `value` is then not written.
  bool GetSharedLong(LONG index, ULONG& value) const;
  bool GetSharedDouble(LONG index, double& value) const;

 private:
  bool SetValue(LONG index, const VARIANT& value);
  template <class Call>
  bool Broadcast(Call call);

  CGrowArray<CSharedValueListener*> m_Listeners;
  VARIANT m_Values[kValueCount];
  bool m_Set[kValueCount] = {};
};

}  // namespace frontis
