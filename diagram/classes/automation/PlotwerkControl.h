/*
 * Gives CControlClass what it needs to run the diagram as a control: interface, event and class
 * ids, the member class, and static Save, Load and Draw functions. These keep no state; each works
 * on the view it is handed and returns the called function's HRESULT unchanged.
 */
#pragma once
// CPlotwerkControl: the diagram control class ("Plotwerk.DiagramControl"):
// the IPlotwerk members of the window class as a control (ControlClass.h).
#include "diagram/classes/ControlClass.h"
#include "diagram/classes/automation/DiagramProperties.h"
#include "diagram/classes/automation/PlotwerkMembers.h"
#include "interfaces/plotwerk/PlotwerkClasses.h"

struct PlotwerkControlTraits {
  using Members = CPlotwerkMembers<IPlotwerkControl>;
  using Interface = IPlotwerkControl;
  static const IID& BaseIid() { return IID_IPlotwerk; }
  static const IID& InterfaceIid() { return IID_IPlotwerkControl; }
  static const IID& EventsIid() { return IID__IPlotwerkEvents; }
  static const CLSID& ClassId() { return CLSID_PlotwerkControl; }
  // The class id as a compile-time constant: the address of a static object is a constant
  // expression, so templates can use it.
  static constexpr const CLSID* kClassId = &CLSID_PlotwerkControl;
  using Events = _IPlotwerkEvents;
  static HRESULT Save(IStream* stream, CDiagramView& view, LONG width, LONG height) {
    return SaveDiagramProperties(stream, view, width, height);
  }
  static HRESULT Load(IStream* stream, CDiagramView& view, LONG* width, LONG* height) {
    return LoadDiagramProperties(stream, view, width, height);
  }
  static HRESULT Draw(CDiagramView& view, HDC dc, LONG left, LONG top, LONG width, LONG height) {
    return view.DrawToDevice(dc, left, top, width, height, 1, 1, 1, true);
  }
};

using CPlotwerkControl = CControlClass<PlotwerkControlTraits>;
