/*
 * Declares the calls a client can make on a revolver. Selections return at once with a yes or no
 * in result, and bIsBusy is then asked until the turn is over. Look-ups hand out IDispatch
 * pointers that the client has to release.
 */
#pragma once
// The IObjRev automation object of one objective revolver or of the
// collection. lCount asked of a revolver counts its objectives, asked of
// the collection its revolvers; pItem and bExists look among the revolvers.
#include "hardware/interfaces/DeviceDispatch.h"
#include "interfaces/hardware/IObjRev.h"

namespace yrel::hardware {

// The base class is bound to this type by name alone; the full definition is needed only where the
// methods are written.
class CObjRevOle;

class ObjRevDispatch : public DeviceDispatch<IObjRev, CObjRevOle> {
 public:
  // Lists what QueryInterface can hand out: the dual use of this object is calls through IObjRev
  // and late binding through IDispatch.
  BEGIN_COM_MAP(ObjRevDispatch)
  COM_INTERFACE_ENTRY(IObjRev)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  STDMETHOD(get_bUseLoadPosition)(SHORT* use) override;
  STDMETHOD(put_bUseLoadPosition)(SHORT use) override;
  STDMETHOD(lCount)(LONG* count) override;
  STDMETHOD(bRebootAll)(SHORT* result) override;
  STDMETHOD(lPositionCount)(LONG* count) override;
  STDMETHOD(lGetPosition)(LONG* position) override;
  STDMETHOD(bSetByPosition)(LONG position, SHORT* result) override;
  STDMETHOD(bSetByObjectiveID)(BSTR name, SHORT* result) override;
  // Takes the first objective whose magnification lies close enough to the number given.
  STDMETHOD(bSetByMagnification)(DOUBLE magnification, SHORT* result) override;
  STDMETHOD(strGetCurrentObjectiveID)(BSTR* name) override;
  STDMETHOD(bExistsObjective)(BSTR name, SHORT* exists) override;
  STDMETHOD(pObjectiveByID)(BSTR name, IDispatch** objective) override;
  STDMETHOD(pObjectiveByPosition)(LONG position, IDispatch** objective) override;
  // Null when no objective sits at the position; during a pending selection by name it is the
  // target's objective.
  STDMETHOD(pCurrentObjective)(IDispatch** objective) override;
  STDMETHOD(lKind)(LONG* kind) override;
  STDMETHOD(bIsBusy)(SHORT* busy) override;
  STDMETHOD(bSetByPotentialID)(BSTR id, SHORT* result) override;
  STDMETHOD(pObjectiveByPotentialID)(BSTR id, IDispatch** objective) override;
  STDMETHOD(strGetCurrentIDPotential)(BSTR* id) override;
  // The position goes to the device unchanged as its index, which runs from 0 to 9, whereas
  // pObjectiveByPosition counts from 1. The value comes back separately from the yes or no in
  // result.
  STDMETHOD(bGetFocusStepsByPosition)(LONG position, LONG* value, SHORT* result) override;
  STDMETHOD(bSetFocusStepsByPosition)(LONG position, LONG value, SHORT* result) override;
  STDMETHOD(bGetParfocalCorrByPosition)(LONG position, LONG* value, SHORT* result) override;
  STDMETHOD(bSetParfocalCorrByPosition)(LONG position, LONG value, SHORT* result) override;
  STDMETHOD(bSetParfocalActivation)(SHORT enable, SHORT* result) override;
  STDMETHOD(bGetParfocalActivation)(SHORT* enable, SHORT* result) override;
  STDMETHOD(GetFocusStepRange)(LONG* minimum, LONG* maximum) override;
  STDMETHOD(lGetSoldObjectivesCount)(LONG* count) override;
  // Here the index starts at 0, up to one less than lGetSoldObjectivesCount.
  STDMETHOD(pSoldObjectiveByIndex)(LONG index, IDispatch** objective) override;
  STDMETHOD(bAddSoldObjectiveByPotentialID)(BSTR id, SHORT* result) override;
  STDMETHOD(bDelSoldObjectiveByPotentialID)(BSTR id, SHORT* result) override;
  STDMETHOD(strKind)(BSTR* kind) override;
};

}  // namespace yrel::hardware
