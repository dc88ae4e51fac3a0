#pragma once
// CDyeSpectraSource: the beam-path group's dye spectra source for the
// spectra display: the dyes of the track dye list (tag 139) or of the
// data-channel dye list (tag 140), whichever the display asked for last,
// their spectrum points from the dye database and their channel colours.
//
// Owner: the beam-path group, which embeds it for its whole life; its
// reference count is the group's. Main thread only.
#include "interfaces/uiroot/Frontis.h"
#include "platform/atl/IDispatchImpl.h"

namespace frontis {

class CBeamPathGroup;

class CDyeSpectraSource final : public IDispatchImpl<IDyeSpectraSource> {
 public:
  static CDyeSpectraSource* Create(CBeamPathGroup* group) { return new CDyeSpectraSource(group); }

  STDMETHOD(QueryInterface)(REFIID iid, void** out) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;
  STDMETHOD(GetCount)(LONG* count) override;
  STDMETHOD(GetPointCount)(LONG dye, LONG* count) override;
  STDMETHOD(GetSpectrum)(LONG dye, DOUBLE* points, ULONG capacity) override;  // capacity in points
  STDMETHOD(GetColor)(LONG dye, LONG* color) override;

  virtual ~CDyeSpectraSource() = default;

 private:
  explicit CDyeSpectraSource(CBeamPathGroup* group) : group_(group) {}
  // The (folder, dye) of an entry of the tagged list; false for another tag or an index outside it.
  bool Entry(LONG dye, LONG& channel, BSTR& folder, BSTR& name);
  HRESULT PointCount(BSTR folder, BSTR name, LONG& count);

  CBeamPathGroup* group_;
};

}  // namespace frontis
