/*
 * Serves the time-series values of one scan parameter set as get and put properties: the series
 * start, markers, timers, bleach entries and time stages. Small check functions turn a value into
 * S_OK or E_INVALIDARG, and macros combine them with the set's accessors. A get reads inside
 * GetValue, testing list indices against the current count. A put gives PutValue the check result,
 * a writer and the apply operations that carry the change on. Lists are sized through their
 * ArraySize properties, and an element can be read only once its list is long enough.
 */
#include "scan/automation/YrelTimeSeriesParameters.h"

#include <cstdint>
#include <initializer_list>
#include <new>

#include "scan/parameters/ScanParameterDump.h"
#include "scan/parameters/ScanParameterSet.h"

using Self = CYrelTimeSeriesParameters;
using Set = CScanParameterSet;
using Ops = IScanSetupOperations;

namespace {

HRESULT Accept(bool ok) { return ok ? S_OK : E_INVALIDARG; }
// Both ends are included: 0 and 4 pass, -1 and 5 answer E_INVALIDARG.
HRESULT Trigger(LONG value) { return Accept(value >= 0 && value <= 4); }
// Zero passes. For a double, NaN is refused as well, since NaN >= 0 is false.
template <class T>
HRESULT NotNegative(T value) {
  return Accept(value >= 0);
}
// An enum argument can carry a number that names no event, so the value must equal one of the
// listed events; a range test would also let through events that do not fit the property.
HRESULT EventOf(LONG value, std::initializer_list<LONG> accepted) {
  for (LONG a : accepted)
    if (value == a) return S_OK;
  return E_INVALIDARG;
}
// The four lists below differ on purpose of the property, so they cannot be merged. A series start
// may be none or a clock time, but not a number.
HRESULT StartEvent(LONG v) { return EventOf(v, {eTimeSeriesNone, eTimeSeriesTrigger, eTimeSeriesClock, eTimeSeriesDuration}); }
// A bleach start may be none or a number, but not a clock time.
HRESULT BleachStart(LONG v) { return EventOf(v, {eTimeSeriesNone, eTimeSeriesNumber, eTimeSeriesTrigger, eTimeSeriesDuration}); }
// An end must be a real event, so none is refused here and for the stages. The bleach event puts
// run this check and BleachStart themselves, under the lock, and give PutValue a plain S_OK; a
// refused value therefore answers E_INVALIDARG even on a read-only object.
HRESULT BleachEnd(LONG v) { return EventOf(v, {eTimeSeriesNumber, eTimeSeriesTrigger, eTimeSeriesDuration}); }
// A stage may end at a clock time, which a bleach entry may not.
HRESULT StageEnd(LONG v) { return EventOf(v, {eTimeSeriesNumber, eTimeSeriesTrigger, eTimeSeriesClock, eTimeSeriesDuration}); }
// Stands in where a macro requires a check but every value is allowed. It serves DATE, which is a
// double, and also LONG, which converts to double; the argument is ignored, so the conversion
// changes nothing.
HRESULT Any(double) { return S_OK; }

// Valid indices run from 0 to count - 1, so an empty list has none: with count 0 even index 0 is
// refused.
bool InList(LONG index, int count) { return index >= 0 && index < count; }

}  // namespace

Self* Self::Create(IUnknown* controller) { return new (std::nothrow) Self(controller); }

// A scalar of the set: check(value) is the put's argument test.
#define SCALAR(Name, Type, check, ...)                                                  \
  HRESULT Self::get_##Name(Type* value) {                                               \
    return GetValue(value, [](const Set& set, Type& out) {                              \
      out = static_cast<Type>(set.Get##Name());                                         \
      return S_OK;                                                                      \
    });                                                                                 \
  }                                                                                     \
  HRESULT Self::put_##Name(Type value) {                                                \
    return PutValue(                                                                    \
        check(value),                                                                   \
        [&](Set& set) {                                                                 \
          set.Set##Name(value);                                                         \
          return S_OK;                                                                  \
        },                                                                              \
        {__VA_ARGS__});                                                                 \
  }

// A field of a list element; Count is the set's count of that list.
#define ELEMENT(Name, Type, Count, check, ...)                                          \
  HRESULT Self::get_##Name(LONG index, Type* value) {                                   \
    return GetValue(value, [&](const Set& set, Type& out) {                             \
      if (!InList(index, set.Count())) return E_INVALIDARG;                             \
      out = static_cast<Type>(set.Get##Name(index));                                    \
      return S_OK;                                                                      \
    });                                                                                 \
  }                                                                                     \
  HRESULT Self::put_##Name(LONG index, Type value) {                                    \
    return PutValue(                                                                    \
        check(value), [&](Set& set) { return Stored(set.Set##Name(index, value)); }, \
        {__VA_ARGS__});                                                                 \
  }

// A boolean field of a list element: -1 or 0 out, 1 or 0 stored.
#define ELEMENT_BOOL(Name, Count, ...)                                                  \
  HRESULT Self::get_##Name(LONG index, BOOL* value) {                                   \
    return GetValue(value, [&](const Set& set, BOOL& out) {                             \
      if (!InList(index, set.Count())) return E_INVALIDARG;                             \
      out = AutomationBool(set.Get##Name(index));                                       \
      return S_OK;                                                                      \
    });                                                                                 \
  }                                                                                     \
  HRESULT Self::put_##Name(LONG index, BOOL value) {                                    \
    return PutValue(                                                                    \
        S_OK, [&](Set& set) { return Stored(set.Set##Name(index, value ? 1 : 0)); }, \
        {__VA_ARGS__});                                                                 \
  }

// The size of a list; minimum is the smallest size a put accepts.
#define LIST_SIZE(Name, Count, minimum, ...)                                            \
  HRESULT Self::get_##Name(LONG* value) {                                               \
    return GetValue(value, [](const Set& set, LONG& out) {                              \
      out = set.Get##Count();                                                           \
      return S_OK;                                                                      \
    });                                                                                 \
  }                                                                                     \
  HRESULT Self::put_##Name(LONG value) {                                                \
    return PutValue(                                                                    \
        Accept(value >= minimum),                                                       \
        [&](Set& set) { return set.Set##Count(value, false) ? S_OK : E_OUTOFMEMORY; },  \
        {__VA_ARGS__});                                                                 \
  }

// These expand inside the braces of the macros' last PutValue argument, so a property can name one
// operation or several, separated by commas.
#define TS &Ops::ApplyTimeSeries
#define BLEACH &Ops::ApplyBleach

// The third argument is called as check(value) before PutValue runs, so a check must accept the
// property's type and return an HRESULT. A lambda works too, as BleachCycles shows by demanding at
// least 1.
SCALAR(TimeSeriesStartTime, double, NotNegative, TS)
SCALAR(TimeSeriesStartClockTime, DATE, Any, TS)
SCALAR(TimeSeriesStartTriggerIn, LONG, Trigger, TS)
SCALAR(TimeSeriesStartTriggerOut, LONG, Trigger, TS)

HRESULT Self::get_TimeSeriesStartEvent(enumTimeSeriesEvent* value) {
  return GetValue(value, [](const Set& set, enumTimeSeriesEvent& out) {
    // The cast only changes the type; it does not test that the stored number is one of the events
    // the put accepts.
    out = static_cast<enumTimeSeriesEvent>(set.GetTimeSeriesStartEvent());
    return S_OK;
  });
}
HRESULT Self::put_TimeSeriesStartEvent(enumTimeSeriesEvent value) {
  return PutValue(
      StartEvent(value),
      [&](Set& set) {
        set.SetTimeSeriesStartEvent(value);
        return S_OK;
      },
      {TS});
}

HRESULT Self::get_TimeSeriesIntervalIsTreatedAsPause(LONG* value) {
  return GetValue(value, [](const Set& set, LONG& out) {
    // Typed LONG but used as a truth value, with the convention of the boolean fields: a put of 5
    // is stored as 1 and read from that set as -1.
    out = AutomationBool(set.GetTimeSeriesIntervalIsTreatedAsPause());
    return S_OK;
  });
}
HRESULT Self::put_TimeSeriesIntervalIsTreatedAsPause(LONG value) {
  // This put is applied with the scan parameters, not with the time series as the start values
  // are.
  return PutValue(
      S_OK,
      [&](Set& set) {
        set.SetTimeSeriesIntervalIsTreatedAsPause(value ? 1 : 0);
        return S_OK;
      },
      {&Ops::ApplyScanParameters});
}

// A minimum of 0 lets a client empty the list, while a negative size answers E_INVALIDARG. If the
// set cannot take the new size, the put answers E_OUTOFMEMORY. Resizing the bleach list names two
// operations, bleach and time series, whereas a change to a bleach field names bleach alone.
LIST_SIZE(MarkerArraySize, MarkerCount, 0, TS)
ELEMENT(MarkerTriggerIn, LONG, GetMarkerCount, Trigger, TS)
ELEMENT(MarkerTriggerOut, LONG, GetMarkerCount, Trigger, TS)

LIST_SIZE(TimerArraySize, TimerCount, 0, TS)
ELEMENT(TimerTriggerIn, LONG, GetTimerCount, Trigger, TS)
ELEMENT(TimerTriggerOut, LONG, GetTimerCount, Trigger, TS)
ELEMENT(TimerTimeInterval, double, GetTimerCount, NotNegative, TS)

LIST_SIZE(BleachArraySize, BleachCount, 0, BLEACH, TS)
ELEMENT(BleachStartTime, double, GetBleachCount, NotNegative, BLEACH)
ELEMENT(BleachStartNumber, LONG, GetBleachCount, NotNegative, BLEACH)
ELEMENT(BleachDuration, double, GetBleachCount, NotNegative, BLEACH)
ELEMENT(BleachCycles, LONG, GetBleachCount, [](LONG v) { return Accept(v >= 1); }, BLEACH)
ELEMENT(BleachTriggerIn, LONG, GetBleachCount, Trigger, BLEACH)
ELEMENT(BleachTriggerOut, LONG, GetBleachCount, Trigger, BLEACH)

// The bleach events test their value before the read-only test.
#define BLEACH_EVENT(Name, check)                                                             \
  HRESULT Self::get_##Name(LONG index, enumTimeSeriesEvent* value) {                          \
    return GetValue(value, [&](const Set& set, enumTimeSeriesEvent& out) {                    \
      if (!InList(index, set.GetBleachCount())) return E_INVALIDARG;                          \
      out = static_cast<enumTimeSeriesEvent>(set.Get##Name(index));                           \
      return S_OK;                                                                            \
    });                                                                                       \
  }                                                                                           \
  HRESULT Self::put_##Name(LONG index, enumTimeSeriesEvent value) {                           \
    CHold hold(GetLock());                                                                    \
    if (FAILED(check(value))) return E_INVALIDARG;                                            \
    return PutValue(                                                                          \
        S_OK, [&](Set& set) { return Stored(set.Set##Name(index, value)); }, {BLEACH}); \
  }
BLEACH_EVENT(BleachStartEvent, BleachStart)
BLEACH_EVENT(BleachEndEvent, BleachEnd)

HRESULT Self::GetBleachAttenuatorArraySize(LONG bleach, LONG* size) {
  return GetValue(size, [&](const Set& set, LONG& out) {
    // The attenuator list belongs to one bleach entry, so the entry must exist before its count
    // can be asked for.
    if (!InList(bleach, set.GetBleachCount())) return E_INVALIDARG;
    out = set.GetBleachAttenuatorCount(bleach);
    return S_OK;
  });
}

HRESULT Self::get_BleachAttenuatorOn(LONG bleach, LONG attenuator, BOOL* value) {
  return GetValue(value, [&](const Set& set, BOOL& out) {
    // The order matters: || stops at a bad bleach index, so the attenuator count is requested only
    // for an entry that exists.
    if (!InList(bleach, set.GetBleachCount()) || !InList(attenuator, set.GetBleachAttenuatorCount(bleach)))
      return E_INVALIDARG;
    out = AutomationBool(set.GetBleachAttenuatorOn(bleach, attenuator));
    return S_OK;
  });
}
HRESULT Self::put_BleachAttenuatorOn(LONG bleach, LONG attenuator, BOOL value) {
  // Neither index is tested here; the setter's answer decides the result. Any nonzero value is
  // stored as 1.
  return PutValue(
      S_OK, [&](Set& set) { return Stored(set.SetBleachAttenuatorOn(bleach, attenuator, value ? 1 : 0)); },
      {BLEACH});
}

HRESULT Self::get_BleachAttenuatorTransmission(LONG bleach, LONG attenuator, double* value) {
  return GetValue(value, [&](const Set& set, double& out) {
    if (!InList(bleach, set.GetBleachCount()) || !InList(attenuator, set.GetBleachAttenuatorCount(bleach)))
      return E_INVALIDARG;
    out = set.GetBleachAttenuatorTransmission(bleach, attenuator);
    return S_OK;
  });
}
HRESULT Self::put_BleachAttenuatorTransmission(LONG bleach, LONG attenuator, double value) {
  return PutValue(
      S_OK, [&](Set& set) { return Stored(set.SetBleachAttenuatorTransmission(bleach, attenuator, value)); },
      {BLEACH});
}

// Each row is rounded up to whole words: a mask 33 wide and 2 high takes (33 + 31) / 32 = 2 words,
// or 8 bytes, per row and 16 bytes in all. The arithmetic is done in 64 bits because width + 31 or
// the product with height could overflow a LONG. A width or height of zero or less needs 0 bytes,
// so an empty mask passes the size test.
HRESULT Self::SetBleachRoiMask(LONG bleach, BYTE* mask, LONG maskSize, LONG left, LONG top, LONG width,
                               LONG height) {
  // Rows of whole 32-bit words.
  const int64_t needed =
      width > 0 && height > 0 ? int64_t(height) * ((int64_t(width) + 31) / 32) * 4 : 0;
  // A larger buffer than needed is accepted; a smaller or negative size is refused before the set
  // is touched.
  return PutValue(
      Accept(maskSize >= 0 && maskSize >= needed),
      [&](Set& set) {
        // This test needs the set's bleach count, so it sits in the writer, where the set is at
        // hand, and not beside the size test.
        if (!InList(bleach, set.GetBleachCount())) return E_INVALIDARG;
        // The cast to size_t relies on the size test above: a negative maskSize would become a
        // huge unsigned length.
        return Stored(set.SetBleachRoiMask(bleach, mask, size_t(maskSize), left, top, width, height));
      },
      {BLEACH});
}

// The minimum is 1 here, unlike the other lists, so a put cannot remove the last time stage.
LIST_SIZE(TimeStageArraySize, TimeStageCount, 1, TS)
ELEMENT_BOOL(TimeStageUsed, GetTimeStageCount, TS)
ELEMENT(TimeStageEndEvent, enumTimeSeriesEvent, GetTimeStageCount, StageEnd, TS)
ELEMENT(TimeStageTimeInterval, double, GetTimeStageCount, NotNegative, TS)
ELEMENT(TimeStageDuration, double, GetTimeStageCount, NotNegative, TS)
ELEMENT(TimeStageClockTime, DATE, GetTimeStageCount, Any, TS)
ELEMENT(TimeStageTriggerIn, LONG, GetTimeStageCount, Trigger, TS)
ELEMENT(TimeStageTriggerOut, LONG, GetTimeStageCount, Trigger, TS)
ELEMENT(TimeStageBleachIndex, LONG, GetTimeStageCount, Any, TS)
ELEMENT_BOOL(TimeStageBleachOnly, GetTimeStageCount, TS)

// The first stage's count of scans is not set by clients.
HRESULT Self::get_TimeStageTimeCycles(LONG index, LONG* value) {
  return GetValue(value, [&](const Set& set, LONG& out) {
    // Index 0 is readable although the put refuses it.
    if (!InList(index, set.GetTimeStageCount())) return E_INVALIDARG;
    out = set.GetTimeStageTimeCycles(index);
    return S_OK;
  });
}
HRESULT Self::put_TimeStageTimeCycles(LONG index, LONG value) {
  // The index takes part in the argument test: with three stages, 1 and 2 can be set, while 0
  // answers E_INVALIDARG whatever the value. The upper end is left to the setter's answer. Zero
  // cycles are allowed.
  return PutValue(
      Accept(value >= 0 && index >= 1), [&](Set& set) { return Stored(set.SetTimeStageTimeCycles(index, value)); },
      {TS});
}

HRESULT Self::Dump(BSTR* text) { return DumpText(text, &CScanParameterDump::DumpTimeSeries); }
