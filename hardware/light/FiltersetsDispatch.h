/*
 * Declares the automation methods through which clients read and turn a filter set. DeviceDispatch
 * ties the object to its CFiltersetsOle, and the methods pass each call on to it. The same class
 * serves a single set and the collection, so a call may reach a wheel or the reporting base.
 */
#pragma once
// The IFiltersets automation object of one filter set or of the collection.
#include "hardware/interfaces/DeviceDispatch.h"
#include "interfaces/hardware/IFiltersets.h"

namespace yrel::hardware {

// Declared only by name, as FiltersetsOle.h does with FiltersetsDispatch; a .cpp that needs both
// includes both headers.
class CFiltersetsOle;

class FiltersetsDispatch : public DeviceDispatch<IFiltersets, CFiltersetsOle> {
 public:
  // The map lists the interfaces that QueryInterface hands out.
  BEGIN_COM_MAP(FiltersetsDispatch)
  COM_INTERFACE_ENTRY(IFiltersets)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  // A filter set counts its positions, the collection its filter sets.
  STDMETHOD(lCount)(LONG* count) override;
  STDMETHOD(lPositionCount)(LONG* count) override;
  STDMETHOD(lPhysicalPositionCount)(LONG* count) override;
  STDMETHOD(bSetPhysicalPosition)(LONG position, SHORT* result) override;
  STDMETHOD(lGetPhysicalPosition)(LONG* position) override;
  STDMETHOD(lGetPosition)(LONG* position) override;
  STDMETHOD(bSetByPosition)(LONG value, SHORT* result) override;
  STDMETHOD(bSetByTransmission)(DOUBLE transmission, SHORT* result) override;
  STDMETHOD(bSetByWavelength)(LONG wavelength, SHORT* result) override;
  STDMETHOD(bSetByFilterID)(BSTR name, SHORT* result) override;
  STDMETHOD(strGetCurrentFilterID)(BSTR* name) override;
  STDMETHOD(bExistsFilter)(BSTR name, SHORT* exists) override;
  STDMETHOD(pFilterByID)(BSTR name, IDispatch** filter) override;
  STDMETHOD(pFilterByPosition)(LONG position, IDispatch** filter) override;
  STDMETHOD(pCurrentFilter)(IDispatch** filter) override;
  // Gives the same number as lKindOfMotorization.
  STDMETHOD(lKind)(LONG* kind) override;
  STDMETHOD(bIsManualChangeable)(SHORT* changeable) override;
  STDMETHOD(bIsBusy)(SHORT* busy) override;
  STDMETHOD(lKindOfMotorization)(LONG* kind) override;
  STDMETHOD(lKindOfFWAutomation)(LONG* kind) override;
  STDMETHOD(bEnableFWAutomation)(SHORT enable, SHORT* result) override;
  STDMETHOD(strKind)(BSTR* kind) override;
  // Either pointer may be null; that number is then left out.
  STDMETHOD(ErrorStatistic)(LONG* accesses, LONG* errors) override;
  STDMETHOD(ErrorInfoFromNo)(LONG number, LONG* count, BSTR* info) override;
};

}  // namespace yrel::hardware
