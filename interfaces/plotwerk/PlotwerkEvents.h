#pragma once
// The events of the diagram window and control classes. Dispatch sinks
// answer _IPlotwerkEvents and are called through Invoke with the event's
// DISPID; in-process sinks answer IPlotwerkEventSink and get a plain call.
// Events are fired on the thread of the window that saw the user action.
#include "platform/com/Dispatch.h"

// DISPIDs of _IPlotwerkEvents; both events carry no arguments.
enum PlotwerkEventId : DISPID {
  kPlotwerkMarkerChanged = 1,
  kPlotwerkZoomChanged = 2,
};

struct _IPlotwerkEvents : IDispatch {
 protected:
  ~_IPlotwerkEvents() = default;
};
YREL_DECLARE_IID(_IPlotwerkEvents, 0xD25DEF88, 0xF328, 0x4A67, 0xA7, 0xBB, 0x1C, 0x8D, 0xEF, 0x1F, 0x71, 0x36);

// In-process sink, not in the type library. arguments is in DISPPARAMS
// order (last argument first); the result is ignored.
struct IPlotwerkEventSink : IUnknown {
  STDMETHOD(OnEvent)(DISPID eventNumber, UINT argumentCount, VARIANT* arguments) PURE;

 protected:
  ~IPlotwerkEventSink() = default;
};
YREL_DECLARE_IID(IPlotwerkEventSink, 0x9DCAF2D4, 0x2E1D, 0x4D6A, 0xAD, 0xCF, 0xE3, 0x2B, 0xA9, 0x24, 0x46, 0xCA);

// DISPIDs of _IYrelTableEvents; the events carry no arguments.
enum YrelTableEventId : DISPID {
  kYrelTableFirstVisibleRowChanged = 1,
  kYrelTableHorizontalOffsetChanged = 2,
  kYrelTableCurrentRowChanged = 3,
};
