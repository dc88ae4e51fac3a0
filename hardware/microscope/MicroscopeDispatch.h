/*
 * Declares the automation face that BoundDispatch ties to one CMicroscope; the methods hold no
 * state of their own.
 */
#pragma once
// The IMicroscope automation object of the stand object.
#include "hardware/interfaces/BoundDispatch.h"
#include "interfaces/hardware/IMicroscope.h"

namespace yrel::hardware {

class CMicroscope;

class MicroscopeDispatch : public BoundDispatch<IMicroscope, CMicroscope> {
 public:
  // QueryInterface answers from this map, so an interface left out of it cannot be reached by a
  // client.
  BEGIN_COM_MAP(MicroscopeDispatch)
  COM_INTERFACE_ENTRY(IMicroscope)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  STDMETHOD(strName)(BSTR* name) override;
  STDMETHOD(GetState)(LONG* state) override;
  STDMETHOD(SaveMicroscopeState)() override;
  STDMETHOD(SetState)(LONG state, SHORT switchLamp, LONG* previous) override;
  STDMETHOD(strKind)(BSTR* kind) override;
  STDMETHOD(strStatus)(BSTR* status) override;
  STDMETHOD(bIsBusy)(SHORT* busy) override;
};

}  // namespace yrel::hardware
