/*
 * Gives the method-development windows live access to the servers and carries out the operations
 * that take several server calls in a row. A call on a typed driver enters its forwarder, which
 * asks its owner for the current object; that request may climb through further forwarders until
 * it reaches the link's corvisto or darvo driver. Choosing a method, beam path or carrier first
 * moves the database to it and then hands the object found there to the parameters of the next
 * measurement. Constructors tie the forwarders to their owners, and the link's destructor unties
 * them before it releases the servers.
 */
#include "fcs/methodui/link/FcsServerLink.h"
#include "fcs/methodui/link/FluxpanelModule.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "platform/base/AllocationFaults.h"
#include "platform/com/Bstr.h"
#include "platform/com/ByteArrayVariant.h"
#include "platform/com/SafeArray.h"
#include "platform/win/WinUser.h"

namespace {

// Borrowed: set and read through the two functions near the end, and not deleted here.
CWinApp* g_fluxpanelApp = nullptr;

// The empty answer of a property get of the member: zero of its type, an
// empty text or no object.
void EmptyAnswer(const yrel::com::DispatchInterface& table, DISPID dispid, VARIANT* result) {
  if (!result) return;
  VariantInit(result);
  const yrel::com::DispatchMember* member = table.Find(dispid, DISPATCH_PROPERTYGET);
  // An unknown member, or one without a return value, leaves the result as VT_EMPTY.
  if (!member || !member->HasRetval()) return;
  // The return value is declared as the last parameter, so its type is the type the caller expects
  // back.
  const VARTYPE vt = member->params.back().vt;
  switch (vt) {
    // VariantInit has already made the empty variant; VT_VARIANT by itself is no valid type for a
    // value.
    case VT_VARIANT: return;
    case VT_BSTR: result->vt = VT_BSTR, result->bstrVal = yrel::com::BstrFromUtf8(""); return;
    case VT_DISPATCH: result->vt = VT_DISPATCH, result->pdispVal = nullptr; return;
    case VT_UNKNOWN: result->vt = VT_UNKNOWN, result->punkVal = nullptr; return;
    // The double 0.0 has all 64 bits zero, so this one store clears the numeric members of the
    // union: a VT_I4, VT_BOOL or VT_DATE answer reads as 0.
    default: result->vt = vt, result->dblVal = 0.0; return;
  }
}

// The object a driver call answers, or null when it fails.
template <class F>
IDispatch* ObjectOf(F&& call) {
  // The reference the call returns passes to the caller, who must release it.
  return FcsCallOr([&]() -> IDispatch* { return call(); }, static_cast<IDispatch*>(nullptr));
}

// The cast keeps bytes above 127 within the range isspace accepts. "AB  " gives "AB", and a text
// of blanks gives an empty string.
std::string TrimmedRight(const CString& text) {
  std::string s = text.str();
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  return s;
}

}  // namespace

// ---- forwarding ----

STDMETHODIMP CDispatchForwarder::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  // The interface's own IID gets the same IDispatch pointer, since its members are reached through
  // Invoke and not through a vtable of their own.
  if (iid == IID_IUnknown || iid == IID_IDispatch || iid == m_table.Iid()) {
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CDispatchForwarder::AddRef() { return ++m_refs; }

STDMETHODIMP_(ULONG) CDispatchForwarder::Release() {
  // The owner's reference is never given away: the forwarder lives inside it.
  ULONG now = m_refs.load();
  // A failed exchange reloads now, so the test runs again on the fresh count. From 3 the count
  // goes to 2 and 2 is returned; at 1 the loop body is not entered, 1 is returned and nothing is
  // deleted.
  while (now > 1 && !m_refs.compare_exchange_weak(now, now - 1)) {
  }
  return now > 1 ? now - 1 : 1;
}

STDMETHODIMP CDispatchForwarder::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  IDispatch* current = GetCurrentObject();
  // Having no current object is reported as success with no type information, which agrees with
  // GetTypeInfo finding no element then.
  if (!current) return *count = 0, S_OK;
  const HRESULT hr = current->GetTypeInfoCount(count);
  current->Release();
  return hr;
}

STDMETHODIMP CDispatchForwarder::GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) {
  if (!info) return E_POINTER;
  *info = nullptr;
  IDispatch* current = GetCurrentObject();
  if (!current) return TYPE_E_ELEMENTNOTFOUND;
  const HRESULT hr = current->GetTypeInfo(index, lcid, info);
  current->Release();
  return hr;
}

STDMETHODIMP CDispatchForwarder::GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* dispids) {
  IDispatch* current = GetCurrentObject();
  if (!current) {
    for (UINT i = 0; dispids && i < count; ++i) dispids[i] = 0;
    return DISP_E_UNKNOWNNAME;
  }
  const HRESULT hr = current->GetIDsOfNames(iid, names, count, lcid, dispids);
  current->Release();
  return hr;
}

STDMETHODIMP CDispatchForwarder::Invoke(DISPID dispid, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params,
                                        VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr) {
  // Fetched anew for this call, so a change of the server's current object between two calls takes
  // effect at once. The server's result and exception details go back to the caller unchanged.
  IDispatch* current = GetCurrentObject();
  if (current) {
    const HRESULT hr = current->Invoke(dispid, iid, lcid, flags, params, result, excepInfo, argErr);
    current->Release();
    return hr;
  }
  // No current object: a read answers empty, anything else was not done.
  if ((flags & DISPATCH_PROPERTYGET) && !(flags & DISPATCH_METHOD)) {
    // With no object a count reads as 0 and a name as empty, so a loop over a count simply does
    // not run. A call flagged as both property get and method counts as a method and is refused
    // below.
    EmptyAnswer(m_table, dispid, result);
    return S_OK;
  }
  return DISP_E_MEMBERNOTFOUND;
}

// ---- the current objects ----

IDispatch* CSampleCarrierForwarder::GetCurrentObject() {
  // The same class serves two places: under the database it stands for the stored carrier, under
  // measurement parameters for the carrier set in them. The owner's driver is bound to a forwarder
  // too, so this call resolves the owner's current object first.
  if (m_database) return ObjectOf([&] { return m_database->driver.SampleCarrierParameters(); });
  if (m_parameters) return ObjectOf([&] { return m_parameters->driver.SampleCarrier(); });
  return nullptr;
}

IDispatch* CBeamPathForwarder::GetCurrentObject() {
  if (m_database) return ObjectOf([&] { return m_database->driver.BeamPath(); });
  if (m_parameters) return ObjectOf([&] { return m_parameters->driver.BeamPath(); });
  return nullptr;
}

// The type of this selects the SetOwner overload that fills m_parameters. The two members are
// already constructed when the body runs.
CMeasureParametersForwarder::CMeasureParametersForwarder() {
  sampleCarrier.SetOwner(this);
  beamPath.SetOwner(this);
}

IDispatch* CMeasureParametersForwarder::GetCurrentObject() {
  // Owned by the database, this yields the parameters of the stored method; owned by the link,
  // those of the next measurement.
  if (m_database) return ObjectOf([&] { return m_database->driver.MethodMeasureParameters(); });
  if (m_link) return ObjectOf([&] { return m_link->corvisto.MeasureParameters(); });
  return nullptr;
}

// Once detached, the forwarders find no owner and answer as if there were no object, instead of
// following a pointer to an owner that is going away.
void CMeasureParametersForwarder::DetachAll() {
  sampleCarrier.Detach();
  beamPath.Detach();
  Detach();
}

CMethodDatabaseForwarder::CMethodDatabaseForwarder() {
  sampleCarrier.SetOwner(this);
  beamPath.SetOwner(this);
  methodParameters.SetOwner(this);
}

IDispatch* CMethodDatabaseForwarder::GetCurrentObject() {
  if (m_link) return ObjectOf([&] { return m_link->corvisto.MethodDatabase(); });
  return nullptr;
}

void CMethodDatabaseForwarder::DetachAll() {
  sampleCarrier.Detach();
  beamPath.Detach();
  // The method parameters hold a carrier and a beam path forwarder of their own, so Detach alone
  // would leave those two tied.
  methodParameters.DetachAll();
  Detach();
}

IDispatch* CDeviceForwarder::GetCurrentObject() {
  if (m_link) return ObjectOf([&] { return m_link->corvisto.Device(); });
  return nullptr;
}

IDispatch* COptionsForwarder::GetCurrentObject() {
  // Asked of the data server, unlike the forwarders above, which lead to corvisto.
  if (m_link) return ObjectOf([&] { return m_link->darvo.Options(); });
  return nullptr;
}

// ---- forwarder services ----

BOOL CSampleCarrierForwarder::IsCarrierAdjusted() {
  // Both coordinates must differ from -1.0: a pair of -1.0 and 0.003 counts as not adjusted, and
  // so does a failed read.
  return FcsCallOr([&]() -> BOOL {
    return driver.get_ReferencePositionX() != -1.0 && driver.get_ReferencePositionY() != -1.0;
  }, FALSE);
}

std::vector<BYTE> CSampleCarrierForwarder::GetSampleDistribution() {
  // A failed read gives VT_EMPTY, which the type test below turns into an empty vector.
  VARIANT value = FcsCallOr([&] { return driver.get_SampleDistribution(); }, VARIANT{});
  std::vector<BYTE> bytes;
  if (value.vt == (VT_ARRAY | VT_UI1) && value.parray && SafeArrayGetDim(value.parray) == 1) {
    LONG lower = -1, upper = -1;
    if (SUCCEEDED(SafeArrayGetLBound(value.parray, 1, &lower)) && SUCCEEDED(SafeArrayGetUBound(value.parray, 1, &upper)) &&
        lower == 0 && upper >= 0) {
      void* data = nullptr;
      if (SUCCEEDED(SafeArrayAccessData(value.parray, &data))) {
        const BYTE* first = static_cast<const BYTE*>(data);
        try {
          yrel::platform::CheckAllocation(kSampleDistributionCopy);
          // The upper bound is inclusive: bounds 0 to 7 give 8 bytes, the values of two positions.
          bytes.assign(first, first + upper + 1);
        } catch (...) {
          // The array must be unlocked before VariantClear, which cannot destroy a locked one.
          // Without both steps a failed copy would leak the server's array.
          SafeArrayUnaccessData(value.parray);
          VariantClear(&value);
          throw;
        }
        SafeArrayUnaccessData(value.parray);
      }
    }
  }
  VariantClear(&value);
  return bytes;
}

BOOL CSampleCarrierForwarder::SetSampleDistribution(const std::vector<LONG>& values) {
  std::vector<BYTE> bytes;
  bytes.reserve(values.size() * 4);
  for (LONG v : values) {
    // Splits each value into four bytes, lowest first, through an unsigned copy so that negative
    // values shift cleanly: 258 becomes 2, 1, 0, 0 and -1 becomes four bytes of 255.
    const auto u = static_cast<ULONG>(v);
    bytes.insert(bytes.end(), {static_cast<BYTE>(u), static_cast<BYTE>(u >> 8), static_cast<BYTE>(u >> 16),
                               static_cast<BYTE>(u >> 24)});
  }
  VARIANT array;
  if (!MakeByteArrayVariant(&array, bytes.data(), static_cast<ULONG>(bytes.size()))) return FALSE;
  const BOOL put = FcsCallOr([&]() -> BOOL {
    driver.put_SampleDistribution(array);
    return TRUE;
  }, FALSE);
  // Reached after a dispatch failure too, because FcsCallOr has already turned it into FALSE.
  ClearByteArrayVariant(&array);
  return put;
}

BOOL CBeamPathForwarder::IsBeamPathAdjusted() {
  return FcsCallOr([&]() -> BOOL {
    // An adjustment date of 0 means the pinholes have not been adjusted.
    if (driver.get_PinholeAdjustment() == 0) return FALSE;
    const LONG count = driver.get_DetectorCount();
    for (LONG i = 0; i < count; ++i) {
      // A detector whose filter name is blank needs no pinhole position; the others must have X, Y
      // and Z above zero.
      if (TrimmedRight(driver.get_DetectorFilterName(i)).empty()) continue;
      if (!(driver.get_DetectorPinholePositionX(i) > 0 && driver.get_DetectorPinholePositionY(i) > 0 &&
            driver.get_DetectorPinholePositionZ(i) > 0))
        return FALSE;
    }
    return TRUE;
  }, FALSE);
}

BOOL CBeamPathForwarder::HasCurrentCollimatorPositions(LONG visible, LONG ultraviolet) {
  return FcsCallOr([&]() -> BOOL {
    const LONG count = driver.get_CollimatorCount();
    // An expected position of 0 or less is not compared, nor is one whose collimator the device
    // lacks. With one collimator the ultraviolet value is ignored, and with nothing to compare the
    // answer is TRUE.
    if (count > 0 && visible > 0 && visible != driver.get_CollimatorPosition(0L)) return FALSE;
    if (count > 1 && ultraviolet > 0 && ultraviolet != driver.get_CollimatorPosition(1L)) return FALSE;
    return TRUE;
  }, FALSE);
}

LONG CMeasureParametersForwarder::FindAttenuatorPowerEntry(double wavelength) {
  return FcsCallOr([&]() -> LONG {
    const LONG count = driver.get_AttenuatorPowersCount();
    // The same line's wavelength may come from nanometres times 1e-9 or from
    // a stored value in metres, a few units of the last place apart; lines
    // lie nanometres apart.
    for (LONG i = 0; i < count; ++i)
      if (std::fabs(driver.get_AttenuatorPowersWavelength(i) - wavelength) < kSameWavelength) return i;
    // A dispatch failure during the search also gives -1, so callers treat it like a missing
    // entry.
    return -1;
  }, -1L);
}

// ---- the link ----

CFcsServerLink::CFcsServerLink() {
  methodDatabase.SetOwner(this);
  parameters.SetOwner(this);
  device.SetOwner(this);
  options.SetOwner(this);
}

CFcsServerLink::~CFcsServerLink() {
  // The forwarders are untied before the drivers are released, so a call arriving during the
  // releases finds no owner.
  methodDatabase.DetachAll();
  parameters.DetachAll();
  device.Detach();
  options.Detach();
  // The windows are not owned; this just forgets the pointers.
  m_windows.clear();
  corvisto.ReleaseDispatch();
  darvo.ReleaseDispatch();
  kqv.ReleaseDispatch();
}

BOOL CFcsServerLink::RegisterWindow(CFcsLinkWindow* window) {
  if (!window) return FALSE;
  // Registering twice succeeds but keeps one entry, so a single UnregisterWindow removes the
  // window.
  if (std::find(m_windows.begin(), m_windows.end(), window) != m_windows.end()) return TRUE;
  try {
    m_windows.push_back(window);
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  return TRUE;
}

void CFcsServerLink::UnregisterWindow(CFcsLinkWindow* window) {
  auto it = std::find(m_windows.begin(), m_windows.end(), window);
  if (it != m_windows.end()) m_windows.erase(it);
}

void CFcsServerLink::Broadcast(long code, VARIANT* parameter) {
  // A window may close or unregister while it is told: walk a copy and ask
  // for each whether it is still registered.
  const std::vector<CFcsLinkWindow*> windows = m_windows;
  for (CFcsLinkWindow* window : windows) {
    // This test must precede GetLinkHwnd: it compares addresses, so a window destroyed since the
    // copy was made is not dereferenced. A window registered during the walk is not told of this
    // event.
    if (std::find(m_windows.begin(), m_windows.end(), window) == m_windows.end()) continue;
    if (!IsWindow(window->GetLinkHwnd())) continue;
    window->OnThrowEvent(code, parameter);
  }
}

int CFcsServerLink::BroadcastPropertyEvent(long eventNumber, const char* objectName, long propertyNumber,
                                           VARIANT* parameter) {
  const std::vector<CFcsLinkWindow*> windows = m_windows;
  for (CFcsLinkWindow* window : windows) {
    if (std::find(m_windows.begin(), m_windows.end(), window) == m_windows.end()) continue;
    if (!IsWindow(window->GetLinkHwnd())) continue;
    window->OnThrowPropertyEvent(eventNumber, objectName, propertyNumber, parameter);
  }
  // The number of windows registered after the walk, not the number told: a window skipped for its
  // missing handle still counts.
  return static_cast<int>(m_windows.size());
}

BOOL CFcsServerLink::EnsureScanStopped() {
  // A failed call counts as a scan still running, and the callers then leave the count rate
  // windows as they are.
  return FcsCallOr([&]() -> BOOL { return darvo.StopScan(10000.0) != 0; }, FALSE);
}

LONG CFcsServerLink::GetOpenCountRateChannels() {
  // Bit 0 stands for channel 0 and bit 1 for channel 1, so both open gives 3. Each channel is
  // asked under its own guard: a failure leaves its bit clear and the other channel is still
  // asked.
  LONG mask = 0;
  for (LONG channel = 0; channel < 2; ++channel)
    if (FcsCallOr([&]() -> BOOL { return corvisto.IsCountRateDisplayChannel(channel) != 0; }, FALSE))
      mask |= 1L << channel;
  return mask;
}

void CFcsServerLink::ShowCountRateWindows(LONG mask, BOOL activate) {
  if (!EnsureScanStopped()) return;
  const SHORT act = activate ? -1 : 0;
  // Wanted windows are opened before the others are closed: mask 1 opens channel 0, then closes
  // channel 1, and mask 0 closes both. One guard covers both loops, so the first failure ends the
  // remaining steps.
  FcsCallOr([&] {
    for (LONG channel = 0; channel < 2; ++channel)
      if (mask & (1L << channel)) corvisto.__CountRateDisplay(channel, static_cast<SHORT>(-1), act);
    for (LONG channel = 0; channel < 2; ++channel)
      if (!(mask & (1L << channel))) corvisto.__CountRateDisplay(channel, static_cast<SHORT>(0), act);
    return 0;
  }, 0);
}

void CFcsServerLink::CloseCountRateWindows() {
  if (!EnsureScanStopped()) return;
  // Only the windows found open are sent a close call.
  const LONG open = GetOpenCountRateChannels();
  FcsCallOr([&] {
    for (LONG channel = 0; channel < 2; ++channel)
      if (open & (1L << channel)) corvisto.__CountRateDisplay(channel, static_cast<SHORT>(0), static_cast<SHORT>(0));
    return 0;
  }, 0);
}

BOOL CFcsServerLink::LoadMethod(const char* methodName) {
  return FcsCallOr([&]() -> BOOL {
    // The move must come first, because MethodMeasureParameters answers for the method the
    // database stands on. If it fails, the parameters of the next measurement stay untouched.
    if (!methodDatabase.driver.MethodMoveSilent(methodName ? methodName : "")) return FALSE;
    IDispatch* source = methodDatabase.driver.MethodMeasureParameters();
    if (!source) return FALSE;
    try {
      parameters.driver.Copy(source);
    } catch (CException*) {
      // Gives back the fetched reference before the exception goes on to FcsCallOr, which deletes
      // it and answers FALSE.
      source->Release();
      throw;
    }
    source->Release();
    return TRUE;
  }, FALSE);
}

namespace {

// The steps shared by beam path and carrier: move the database, fetch the object it now stands on,
// set it into the parameters. A failed move or a null object stops before set, and the fetched
// reference is released on both ways out.
template <class Move, class Fetch, class Set>
BOOL SelectInto(Move&& move, Fetch&& fetch, Set&& set) {
  return FcsCallOr([&]() -> BOOL {
    if (!move()) return FALSE;
    IDispatch* object = fetch();
    if (!object) return FALSE;
    try {
      set(object);
    } catch (CException*) {
      object->Release();
      throw;
    }
    object->Release();
    return TRUE;
  }, FALSE);
}

}  // namespace

BOOL CFcsServerLink::SelectBeamPath(const char* beamPathName) {
  return SelectInto([&] { return methodDatabase.driver.BeamPathMoveSilent(beamPathName ? beamPathName : "") != 0; },
                    [&] { return methodDatabase.driver.BeamPath(); },
                    [&](IDispatch* object) { parameters.driver.SetBeamPath(object); });
}

BOOL CFcsServerLink::SelectSampleCarrier(const char* carrierName) {
  return SelectInto(
      [&] { return methodDatabase.driver.SampleCarrierMoveSilent(carrierName ? carrierName : "") != 0; },
      [&] { return methodDatabase.driver.SampleCarrierParameters(); },
      [&](IDispatch* object) { parameters.driver.SetSampleCarrier(object); });
}

CWinApp* FluxpanelApp() { return g_fluxpanelApp; }
void SetFluxpanelApp(CWinApp* app) { g_fluxpanelApp = app; }

CLightOff::CLightOff(CFcsServerLink* link) : m_link(link) {
  // A failed call is dropped, so the scope's work runs even when the light could not be switched.
  // A null link makes both ends do nothing.
  if (m_link) FcsCallOr([&] { return m_link->corvisto.DisableLight(static_cast<SHORT>(-1)); }, static_cast<SHORT>(0));
}

CLightOff::~CLightOff() {
  // The guard also keeps a dispatch exception from leaving the destructor, which would end the
  // program.
  if (m_link) FcsCallOr([&] { return m_link->corvisto.DisableLight(static_cast<SHORT>(0)); }, static_cast<SHORT>(0));
}
