#pragma once
// CKetraFilterSets: the wrapper of the hardware server's filter sets (filter
// wheels, sliders, fixed holders; the common pattern of KetraCollection.h)
// and of the filters of the selected wheel. Filters are addressed by a
// zero-based index (index i is the wheel's position i + 1) and are never
// held: each filter operation binds the filter for one reading and lets it
// go. Wavelengths in nanometres as the server gives them.
//
// Owner: the hardware-server connection or the filter-set automation
// object, by value. Threads: the host's main thread.
#include "automation/hardware/KetraCollection.h"

class CKetraFilterSets : public CKetraCollection<IFiltersets> {
 public:
  CKetraFilterSets() : CKetraCollection("CKetraFilterSets") {}

  // The selected wheel.
  LONG GetPosition() { return IfSelected(LONG(0), [](auto& wheel) { return wheel.lGetPosition(); }); }
  // The wheel's answer is not reported: the position read back tells.
  void SetPosition(LONG position) {
    WhenSelected([&](auto& wheel) { wheel.bSetByPosition(position); });
  }
  CString GetPositionName() { return IfSelected(CString(), [](auto& wheel) { return wheel.strGetCurrentFilterID(); }); }
  void SetPositionName(LPCSTR filterId) {
    WhenSelected([&](auto& wheel) { wheel.bSetByFilterID(filterId ? filterId : ""); });
  }
  LONG GetKind() { return IfSelected(LONG(0), [](auto& wheel) { return wheel.lKind(); }); }
  BOOL IsManualChangeable() {
    return IfSelected(BOOL(FALSE), [](auto& wheel) { return wheel.bIsManualChangeable() != 0; });
  }
  LONG GetLastErrorCode() { return m_bConnected ? collection_.lGetLastErrorCode() : 0; }
  BOOL FilterExist(LPCSTR filterId) {
    return IfSelected(BOOL(FALSE), [&](auto& wheel) { return wheel.bExistsFilter(filterId ? filterId : "") != 0; });
  }

  // The filters of the selected wheel by index; neutral values when nothing
  // is selected or the wheel has no filter there.
  LONG GetFilterCount() { return IfSelected(LONG(0), [](auto& wheel) { return wheel.lCount(); }); }
  CString GetFilterName(LONG index);
  LONG GetFilterPosition(LONG index);
  double GetFilterTransmission(LONG index);
  CString GetFilterSummary(LONG index);
  LONG GetFilterLowerWavelength(LONG index);
  LONG GetFilterUpperWavelength(LONG index);
  // By kind: long-pass the lower edge + 20, short-pass the upper edge - 20,
  // band-pass its centre (the middle of the band when the centre is 0),
  // any other kind 0.
  LONG GetFilterWaveLength(LONG index);

  // The same by filter name (the first filter of exactly that name, when
  // the wheel knows the name).
  LONG GetFilterWaveLengthFromName(LPCSTR name);
  double GetFilterTransmissionFromName(LPCSTR name);
  LONG GetFilterLowerWavelengthFromName(LPCSTR name);
  LONG GetFilterUpperWavelengthFromName(LPCSTR name);

  // The index of the filter in the light path; 0 when none matches.
  LONG GetFilterSetIndex();

 protected:
  IDispatch* Fetch(CKqvProxy<IHardware>& hardware) override { return hardware.get_pFilterSets(); }
  // The server takes a wheel number as VT_I2: a VT_I4 is narrowed, and one
  // outside the 16-bit range selects nothing.
  BOOL AdjustSelection(VARIANT& which) override;

 private:
  template <class T, class Read>
  T ReadFilter(LONG index, T neutral, Read&& read);
  // The index of the first filter named so, or -1.
  LONG FindFilter(LPCSTR name);
};
