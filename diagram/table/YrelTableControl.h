#pragma once
// CYrelTableControl: the table control class ("Plotwerk.TableControl"): the
// IYrelTable members of the window class as a control (ControlClass.h).
#include "diagram/classes/ControlClass.h"
#include "diagram/table/TableMembers.h"
#include "diagram/table/TableProperties.h"
#include "interfaces/plotwerk/PlotwerkClasses.h"

struct YrelTableControlTraits {
  using Members = CYrelTableMembers<IYrelTableControl>;
  using Interface = IYrelTableControl;
  static const IID& BaseIid() { return IID_IYrelTable; }
  static const IID& InterfaceIid() { return IID_IYrelTableControl; }
  static const IID& EventsIid() { return IID__IYrelTableEvents; }
  static const CLSID& ClassId() { return CLSID_YrelTableControl; }
  static constexpr const CLSID* kClassId = &CLSID_YrelTableControl;
  using Events = _IYrelTableEvents;
  static HRESULT Save(IStream* stream, CTableView& view, LONG width, LONG height) {
    return SaveTableProperties(stream, view, width, height);
  }
  static HRESULT Load(IStream* stream, CTableView& view, LONG* width, LONG* height) {
    return LoadTableProperties(stream, view, width, height);
  }
  static HRESULT Draw(CTableView& view, HDC dc, LONG left, LONG top, LONG width, LONG height) {
    return view.DrawToDevice(dc, left, top, width, height);
  }
};

using CYrelTableControl = CControlClass<YrelTableControlTraits>;
