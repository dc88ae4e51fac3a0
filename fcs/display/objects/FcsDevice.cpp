#include "fcs/display/objects/FcsDevice.h"

#include <string>

#include "dataserver/foundation/MessageReporter.h"
#include "fcs/display/data/FcsMessages.h"
#include "interfaces/hardware/IHardware.h"
#include "platform/atl/CComDispatchDriver.h"
#include "platform/com/Bstr.h"
#include "platform/com/Com.h"

namespace {

const char* const kEmissionFilterSets[2] = {"FCS_EF1", "FCS_EF2"};
const char* const kBeamSplitters[2] = {"FCS_MBS", "FCS_DBS"};
const char* const kCollimatorNames[2] = {"FCS_COLL_VIS", "FCS_COLL_UV"};
const UINT kCollimatorCaptions[2] = {IDS_FCS_COLLIMATOR_VIS, IDS_FCS_COLLIMATOR_UV};

// A member of a late-bound hardware object: its result, or a failed call.
HRESULT Ask(IDispatch* object, const char16_t* member, std::initializer_list<CComVariant> args, CComVariant& result) {
  result.Clear();
  if (!object) return E_POINTER;
  return CComDispatchDriver(object).InvokeN(member, args, &result);
}

IDispatch* AsObject(CComVariant& value) {
  return value.vt == VT_DISPATCH ? value.pdispVal : nullptr;
}

std::string AsText(CComVariant& value) {
  if (FAILED(value.ChangeType(VT_BSTR))) return std::string();
  return yrel::com::BstrToUtf8(value.bstrVal);
}

LONG AsLong(CComVariant& value) { return SUCCEEDED(value.ChangeType(VT_I4)) ? value.lVal : 0; }

// The filter names of one filter set into one row, in position order.
void ReadFilterSet(IDispatch* filterSets, const char* name, UINT captionId, CLabelGrid& table, int row) {
  CSafeString caption;
  caption.LoadString(captionId);
  CComVariant answer;
  if (FAILED(Ask(filterSets, u"bExists", {CComVariant(name)}, answer)) || !AsLong(answer))
    throw new CSystemResourcesError(IDS_FCS_NOT_IN_CONFIGURATION, static_cast<const char*>(caption));
  CComVariant wheel;
  if (FAILED(Ask(filterSets, u"pItem", {CComVariant(name)}, wheel)) || !AsObject(wheel))
    throw new CSystemResourcesError(IDS_FCS_NO_OBJECT_ACCESS, static_cast<const char*>(caption));
  for (LONG i = 0;; ++i) {
    CComVariant count;
    if (FAILED(Ask(AsObject(wheel), u"lCount", {}, count)) || i >= AsLong(count)) break;
    CComVariant filter, filterName;
    if (FAILED(Ask(AsObject(wheel), u"pFilterByPosition", {CComVariant(i + 1)}, filter)) || !AsObject(filter) ||
        FAILED(Ask(AsObject(filter), u"strName", {}, filterName)))
      throw new CSystemResourcesError(IDS_FCS_NO_FILTER_ACCESS, long(i + 1), static_cast<const char*>(caption));
    if (!table.SetLabel(row, i, AsText(filterName).c_str())) throw new CLowOnMemoryError;
  }
}

}  // namespace

void CFcsDevice::Reset() {
  m_emissionFilters.Clear();
  m_beamSplitterFilters.Clear();
  m_collimators[0] = m_collimators[1] = Collimator{};
  m_channels = 0;
  m_loaded = FALSE;
}

BOOL CFcsDevice::EnsureLoaded() { return m_loaded || Load(); }

BOOL CFcsDevice::Load() {
  Reset();
  try {
    CLSID clsid;
    CComPtr<IDispatch> document;
    if (FAILED(CLSIDFromProgID(u"Ketra.Document", &clsid)) ||
        FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IDispatch, reinterpret_cast<void**>(&document))))
      throw new CSystemResourcesError(IDS_FCS_NO_HARDWARE_PROGRAM);
    CComVariant objects;
    if (FAILED(CComDispatchDriver(document).InvokeN(3, {}, &objects)) || !AsObject(objects))
      throw new CSystemResourcesError(IDS_FCS_NO_HARDWARE_OBJECTS);
    CComDispatchDriver hardware(AsObject(objects));
    CComVariant filterSets, collimators;
    if (FAILED(hardware.GetPropertyByName(u"pFilterSets", &filterSets)) || !AsObject(filterSets))
      throw new CSystemResourcesError(IDS_FCS_NO_FILTER_SETS);
    if (FAILED(hardware.GetPropertyByName(u"pCollimators", &collimators)) || !AsObject(collimators))
      throw new CSystemResourcesError(IDS_FCS_NO_COLLIMATORS);
    ReadFilterSet(AsObject(filterSets), kBeamSplitters[0], IDS_FCS_MAIN_BEAM_SPLITTER, m_beamSplitterFilters, 0);
    ReadFilterSet(AsObject(filterSets), kEmissionFilterSets[0], IDS_FCS_EMISSION_FILTER_1, m_emissionFilters, 0);
    LONG channels = 1;
    CComVariant dichroic;
    if (SUCCEEDED(Ask(AsObject(filterSets), u"bExists", {CComVariant(kBeamSplitters[1])}, dichroic)) &&
        AsLong(dichroic)) {
      ReadFilterSet(AsObject(filterSets), kBeamSplitters[1], IDS_FCS_DICHROIC_SPLITTER, m_beamSplitterFilters, 1);
      ReadFilterSet(AsObject(filterSets), kEmissionFilterSets[1], IDS_FCS_EMISSION_FILTER_2, m_emissionFilters, 1);
      channels = 2;
    }
    for (int which = 0; which < 2; ++which) {
      CComVariant exists, collimator, minimum, maximum;
      if (FAILED(Ask(AsObject(collimators), u"bExists", {CComVariant(kCollimatorNames[which])}, exists)) ||
          !AsLong(exists) ||
          FAILED(Ask(AsObject(collimators), u"pItem", {CComVariant(kCollimatorNames[which])}, collimator)) ||
          !AsObject(collimator))
        continue;
      Ask(AsObject(collimator), u"lMinValue", {}, minimum);
      Ask(AsObject(collimator), u"lMaxValue", {}, maximum);
      m_collimators[which] = Collimator{TRUE, AsLong(minimum), AsLong(maximum)};
    }
    m_channels = channels;
    m_loaded = TRUE;
    return TRUE;
  } catch (CFcsException* failure) {
    failure->ShowMessage();
    failure->Delete();
  } catch (...) {
    ReportSystemResourcesError(IDS_FCS_NO_HARDWARE_PROGRAM);
  }
  Reset();
  return FALSE;
}

LONG CFcsDevice::GetNumberChannels() { return EnsureLoaded() ? m_channels : 0; }

BOOL CFcsDevice::GetEmissionFilterSetName(LONG channel, CSafeString& name) {
  name.Empty();
  if (!EnsureLoaded() || channel < 0 || channel >= m_channels) return FALSE;
  return name.Assign(kEmissionFilterSets[channel]) ? TRUE : FALSE;
}

LONG CFcsDevice::GetNumberEmissionFilters(LONG channel) {
  return EnsureLoaded() ? m_emissionFilters.GetColumnCount(channel) : 0;
}

BOOL CFcsDevice::GetEmissionFilterName(LONG channel, LONG position, CSafeString& name) {
  name.Empty();
  return EnsureLoaded() && m_emissionFilters.GetLabel(name, channel, position);
}

LONG CFcsDevice::GetNumberBeamSplitters(LONG beamSplitter) {
  return EnsureLoaded() ? m_beamSplitterFilters.GetColumnCount(beamSplitter) : 0;
}

BOOL CFcsDevice::GetBeamSplitterFilterName(LONG beamSplitter, LONG position, CSafeString& name) {
  name.Empty();
  return EnsureLoaded() && m_beamSplitterFilters.GetLabel(name, beamSplitter, position);
}

BOOL CFcsDevice::GetCollimatorNames(int which, CSafeString& caption, CSafeString& controllerName) {
  caption.Empty();
  controllerName.Empty();
  if (which < 0 || which > 1 || !EnsureLoaded()) return FALSE;
  if (!m_collimators[which].present) return TRUE;
  return caption.LoadString(kCollimatorCaptions[which]) && controllerName.Assign(kCollimatorNames[which]);
}

CFcsDevice::Collimator CFcsDevice::GetCollimator(int which) {
  if (which < 0 || which > 1 || !EnsureLoaded()) return Collimator{};
  return m_collimators[which];
}
