/*
 * Reads and writes the properties of one recording timer through accessors generated by two
 * macros, one for texts and one for numbers. Each setter hands its base-class helper both a reader
 * and a writer, so the stored value can be compared before a write. InitNewTimer goes through
 * these same setters.
 */
#include "automation/data/DarvoTimers.h"

#include "automation/VobrinResource.h"
#include "automation/core/KqvStrings.h"

#define KQV_TIMER_TEXT(Name)                                                                                  \
  CString CDarvoTimers::Get##Name() { return ReadText([](auto& o) { return o.get_##Name(); }); }             \
  void CDarvoTimers::Set##Name(LPCSTR text) {                                                                 \
    ChangeText(text, [](auto& o) { return o.get_##Name(); }, [](auto& o, LPCSTR v) { o.put_##Name(v); });    \
  }
// The reader casts the server's value to T, so that old and new value are compared in the same
// type.
#define KQV_TIMER_VALUE(T, Name)                                                                              \
  T CDarvoTimers::Get##Name() { return Read(T(0), [](auto& o) { return o.get_##Name(); }); }                 \
  void CDarvoTimers::Set##Name(T value) {                                                                     \
    ChangeValue(value, [](auto& o) { return static_cast<T>(o.get_##Name()); }, [](auto& o, T v) { o.put_##Name(v); }); \
  }
KQV_TIMER_TEXT(Name)
KQV_TIMER_TEXT(Description)
KQV_TIMER_VALUE(double, TimeInterval)
KQV_TIMER_TEXT(TriggerIn)
KQV_TIMER_TEXT(TriggerOut)
KQV_TIMER_VALUE(double, ActivationTime)
KQV_TIMER_VALUE(LONG, ActivationNumber)
#undef KQV_TIMER_TEXT
#undef KQV_TIMER_VALUE

BOOL CDarvoTimers::InitNewTimer() {
  // Tested once up front, so FALSE means that no default was set.
  if (!m_bConnected) return FALSE;
  const CString nothing = KqvLoadString(IDS_NOTHING_SELECTED, "None");
  SetDescription("");
  SetTimeInterval(0.0);
  SetTriggerIn(nothing);
  SetTriggerOut(nothing);
  SetActivationTime(0.0);
  SetActivationNumber(0);
  return TRUE;
}
