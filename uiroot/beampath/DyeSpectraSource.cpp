/*
 * Answers the spectra display from state that the owning group holds: the group's tag picks one of
 * its two dye lists, and the tag is read afresh on each call. An index leads through Entry to a
 * folder and dye name, which are looked up in the group's dye database, or to a channel number,
 * whose colour is read from the group's current track. Nothing is cached here, so if the tag
 * switches between asking for the point count and asking for the spectrum, the same index can mean
 * another dye.
 */
#include "uiroot/beampath/DyeSpectraSource.h"

#include "uiroot/beampath/BeamPathGroup.h"
#include "uiroot/beampath/PointArray.h"
#include "uiroot/framework/HeldInterface.h"

namespace frontis {

STDMETHODIMP CDyeSpectraSource::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IDyeSpectraSource) {
    *out = static_cast<IDyeSpectraSource*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

// Counting goes to the group, so a display that holds this pointer keeps the group alive, and with
// it the lists and the database that the calls below read.
STDMETHODIMP_(ULONG) CDyeSpectraSource::AddRef() { return group_->GetUnknown()->AddRef(); }
STDMETHODIMP_(ULONG) CDyeSpectraSource::Release() { return group_->GetUnknown()->Release(); }


bool CDyeSpectraSource::Entry(LONG dye, LONG& channel, BSTR& folder, BSTR& name) {
  const LONG tag = group_->spectraTag_;
  if (tag != 139 && tag != 140) return false;
  CGrowArray<CBeamPathGroup::DyeEntry>& list = tag == 139 ? group_->trackDyes_ : group_->dataChannelDyes_;
  if (dye < 0 || dye >= list.GetCount()) return false;
  const CBeamPathGroup::DyeEntry& entry = list.GetAt(dye);
  channel = entry.channel;
  // Both strings are new allocations that pass to the caller, who frees them with SysFreeString.
  // The early returns above leave them as they came in, null for the callers here.
  folder = yrel::com::BstrFromUtf8(entry.folder.c_str());
  name = yrel::com::BstrFromUtf8(entry.dye.c_str());
  return true;
}

HRESULT CDyeSpectraSource::PointCount(BSTR folder, BSTR name, LONG& count) {
  if (!group_->dyeDatabase_) return E_UNEXPECTED;
  return group_->dyeDatabase_->GetEmissionCount(folder, name, &count);
}

STDMETHODIMP CDyeSpectraSource::GetCount(LONG* count) {
  if (!count) return E_POINTER;
  const LONG tag = group_->spectraTag_;
  if (tag != 139 && tag != 140) {
    *count = 0;
    return E_UNEXPECTED;
  }
  *count = (tag == 139 ? group_->trackDyes_ : group_->dataChannelDyes_).GetCount();
  return S_OK;
}

STDMETHODIMP CDyeSpectraSource::GetPointCount(LONG dye, LONG* count) {
  if (!count) return E_POINTER;
  LONG channel = 0;
  BSTR folder = nullptr, name = nullptr;
  if (!Entry(dye, channel, folder, name)) {
    if (group_->spectraTag_ != 139 && group_->spectraTag_ != 140) *count = 0;
    return E_UNEXPECTED;
  }
  LONG points = 0;
  const HRESULT hr = PointCount(folder, name, points);
  if (SUCCEEDED(hr)) *count = points;
  SysFreeString(folder);
  SysFreeString(name);
  return hr;
}

STDMETHODIMP CDyeSpectraSource::GetSpectrum(LONG dye, DOUBLE* points, ULONG capacity) {
  if (!points) return E_POINTER;
  LONG channel = 0;
  BSTR folder = nullptr, name = nullptr;
  if (!Entry(dye, channel, folder, name)) return E_UNEXPECTED;
  LONG n = 0;
  HRESULT hr = PointCount(folder, name, n);
  // Capacity counts points: 3 points need a capacity of 3 and room for 6 doubles. A dye with 0
  // points passes this check and skips the copy, so the call succeeds with nothing written.
  if (SUCCEEDED(hr) && n > 0 && capacity < static_cast<ULONG>(n)) hr = E_INVALIDARG;
  CPointArray buffer;
  if (SUCCEEDED(hr) && hr != E_INVALIDARG && buffer.Allocate(n)) {
    // A point is two doubles, so the database can fill the block as x, y pairs. A failed read
    // leaves the caller's array untouched.
    const HRESULT filled =
        group_->dyeDatabase_->GetEmission(folder, name, reinterpret_cast<DOUBLE*>(buffer.GetData()), n);
    if (FAILED(filled)) {
      hr = filled;
    } else {
      for (LONG i = 0; i < n; ++i) {
        const DyeSpectrumPoint point = buffer.GetAt(i);
        points[2 * i] = point.x;
        points[2 * i + 1] = point.y;
      }
      hr = S_OK;
    }
  }
  SysFreeString(folder);
  SysFreeString(name);
  return hr;
}

STDMETHODIMP CDyeSpectraSource::GetColor(LONG dye, LONG* color) {
  if (!color) return E_POINTER;
  const LONG tag = group_->spectraTag_;
  if (tag != 139 && tag != 140) {
    *color = 0;
    return E_UNEXPECTED;
  }
  LONG channel = 0;
  BSTR folder = nullptr, name = nullptr;
  if (!Entry(dye, channel, folder, name)) return E_UNEXPECTED;
  // Only the channel number is needed from the entry, so the names go at once.
  SysFreeString(folder);
  SysFreeString(name);
  IDarvoDataChannel* data = group_->Data(group_->currentTrack_, channel);
  LONG value = 0;
  const bool read = data && SUCCEEDED(data->get_ColorRef(&value));
  ReleaseHeld(data);
  if (!read) return E_UNEXPECTED;
  *color = value;
  return S_OK;
}

}  // namespace frontis
