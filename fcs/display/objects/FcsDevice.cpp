/*
 * Reads the instrument's FCS configuration from the hardware server through late-bound calls and
 * answers questions about it from a cache. The first request runs Load, which connects, copies
 * filters, pinholes, collimators and laser lines into plain members and sets m_loaded last; a
 * failure shows its message and empties the cache again. The helpers report trouble by throwing
 * exception pointers, which the methods that connect catch and delete, so callers see only FALSE,
 * zero, null or -1. Laser state and collimator default positions bypass the cache and open a new
 * connection for each call.
 */
#include "fcs/display/objects/FcsDevice.h"

#include <cmath>
#include <new>
#include <string>

#include "dataserver/foundation/MessageReporter.h"
#include "fcs/display/CorvistoResource.h"
#include "fcs/display/data/FcsMessages.h"
#include "fcs/display/objects/FcsControllerDriver.h"
#include "fcs/display/objects/OleFcsDevice.h"
#include "platform/atl/CComBSTR.h"
#include "platform/atl/CComDispatchDriver.h"
#include "platform/com/Bstr.h"
#include "platform/com/Com.h"

namespace {

// Indexed by channel: entry 0 belongs to the first channel, entry 1 to the second, which exists
// only with the dichroic splitter. The arrays below use the same kind of index, so their order
// must match the rows that Load fills.
const char* const kEmissionFilterSets[2] = {"FCS_EF1", "FCS_EF2"};
const char* const kBeamSplitters[2] = {"FCS_MBS", "FCS_DBS"};
const char* const kPinholes[2] = {"FCS_PH1", "FCS_PH2"};
const char* const kCollimatorNames[2] = {"FCS_COLL_VIS", "FCS_COLL_UV"};
const UINT kCollimatorCaptions[2] = {IDS_FCS_COLLIMATOR_VIS, IDS_FCS_COLLIMATOR_UV};
constexpr DWORD kMsgRelativePowerRange = kCategoryUserInput | IDS_FCS_RELATIVE_POWER_RANGE;
constexpr LONG kLaserOn = 1, kLaserStandby = 2;

// A member of a late-bound hardware object: its result, or a failed call.
HRESULT Ask(IDispatch* object, const char16_t* member, std::initializer_list<CComVariant> args, CComVariant& result) {
  // Cleared before anything can fail, so a caller that ignores the HRESULT reads an empty value
  // and not the answer of an earlier call.
  result.Clear();
  // Lets callers pass AsObject of an unchecked answer straight on: a missing object turns into a
  // failed call.
  if (!object) return E_POINTER;
  return CComDispatchDriver(object).InvokeN(member, args, &result);
}

// The pointer is borrowed from the variant and adds no reference, so it is good only while the
// variant lives unchanged.
IDispatch* AsObject(CComVariant& value) { return value.vt == VT_DISPATCH ? value.pdispVal : nullptr; }

std::string AsText(CComVariant& value) {
  // Converts the caller's variant in place, as do AsLong and AsDouble, which is why they take a
  // reference that is not const.
  if (FAILED(value.ChangeType(VT_BSTR))) return std::string();
  return yrel::com::BstrToUtf8(value.bstrVal);
}

// A value that cannot be converted counts as 0. For yes-or-no answers callers test for nonzero,
// since a VARIANT_BOOL true converts to -1.
LONG AsLong(CComVariant& value) { return SUCCEEDED(value.ChangeType(VT_I4)) ? value.lVal : 0; }
double AsDouble(CComVariant& value) { return SUCCEEDED(value.ChangeType(VT_R8)) ? value.dblVal : 0.0; }

// A wavelength as whole nanometres, the unit the laser lines count in.
LONG Nanometres(double metres) { return static_cast<LONG>(std::lround(metres * 1e9)); }

// One connection to the hardware server: its document and hardware root.
struct CHardwareConnection {
  // Declared before the hardware root so that it is destroyed after it: the root is released while
  // the document is still held.
  CComPtr<IDispatch> document;
  CComVariant hardware;
  IDispatch* Hardware() { return AsObject(hardware); }
  // A collection of the hardware root, or the report.
  CComVariant Collection(const char16_t* member, UINT missing) {
    CComVariant collection;
    // A call that succeeds but yields no object counts as missing too, so callers may use AsObject
    // on the returned collection without a test.
    if (FAILED(CComDispatchDriver(Hardware()).GetPropertyByName(member, &collection)) || !AsObject(collection))
      throw new CSystemResourcesError(missing);
    return collection;
  }
};

// Returns only with both the document and a hardware root in hand; otherwise it throws an
// exception pointer that the caller has to catch and Delete.
CHardwareConnection Connect() {
  CHardwareConnection connection;
  CLSID clsid;
  if (FAILED(CLSIDFromProgID(u"Ketra.Document", &clsid)) ||
      FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IDispatch,
                              reinterpret_cast<void**>(&connection.document))))
    throw new CSystemResourcesError(IDS_FCS_NO_HARDWARE_PROGRAM);
  if (FAILED(CComDispatchDriver(connection.document).InvokeN(3, {}, &connection.hardware)) ||
      !connection.Hardware())
    throw new CSystemResourcesError(IDS_FCS_NO_HARDWARE_OBJECTS);
  return connection;
}

// The filter names of one filter set into one row, in position order.
void ReadFilterSet(IDispatch* filterSets, const char* name, UINT captionId, CLabelGrid& table, int row) {
  if (!filterSets) throw new CInternalError(IDS_FCS_INTERNAL_PROGRAM_ERROR);
  CSafeString caption;
  caption.LoadString(captionId);
  CComVariant answer;
  // Asked apart from the item itself, so that a filter set missing from the configuration gets
  // another message than one that exists but cannot be reached.
  if (FAILED(Ask(filterSets, u"bExists", {CComVariant(name)}, answer)) || !AsLong(answer))
    throw new CSystemResourcesError(IDS_FCS_NOT_IN_CONFIGURATION, static_cast<const char*>(caption));
  CComVariant wheel;
  if (FAILED(Ask(filterSets, u"pItem", {CComVariant(name)}, wheel)) || !AsObject(wheel))
    throw new CSystemResourcesError(IDS_FCS_NO_OBJECT_ACCESS, static_cast<const char*>(caption));
  for (LONG i = 0;; ++i) {
    CComVariant count;
    // The count is asked again before each position, and a failed count ends the list without an
    // error.
    if (FAILED(Ask(AsObject(wheel), u"lCount", {}, count)) || i >= AsLong(count)) break;
    CComVariant filter, filterName;
    // The server counts positions from 1, the table's columns from 0: i = 0 asks for position 1
    // and fills column 0. One unreadable filter throws and so fails the whole load, which keeps
    // gaps out of the row.
    if (FAILED(Ask(AsObject(wheel), u"pFilterByPosition", {CComVariant(i + 1)}, filter)) || !AsObject(filter) ||
        FAILED(Ask(AsObject(filter), u"strName", {}, filterName)))
      throw new CSystemResourcesError(IDS_FCS_NO_FILTER_ACCESS, long(i + 1), static_cast<const char*>(caption));
    if (!table.SetLabel(row, i, AsText(filterName).c_str())) throw new CLowOnMemoryError;
  }
}

CFcsDevice::Pinhole ReadPinhole(IDispatch* pinholes, const char* name) {
  CComVariant pinhole;
  if (FAILED(Ask(pinholes, u"pItem", {CComVariant(name)}, pinhole)) || !AsObject(pinhole))
    throw new CSystemResourcesError(IDS_FCS_NO_PINHOLE_ACCESS, name);
  CFcsDevice::Pinhole limits;
  CComVariant value;
  // Every limit is required: one failed member throws, so a pinhole is returned complete or not at
  // all. The result is a copy, so v can be converted in place while value is reused.
  auto number = [&](const char16_t* member) {
    if (FAILED(Ask(AsObject(pinhole), member, {}, value))) throw new CSystemResourcesError(IDS_FCS_NO_PINHOLE_ACCESS, name);
    return value;
  };
  CComVariant v = number(u"dMinDiameter");
  // The factor 1e-6 turns the server's number into metres: 50 becomes 0.00005. The positions below
  // are taken over unscaled.
  limits.minimumDiameter = AsDouble(v) * 1e-6;
  v = number(u"dMaxDiameter");
  limits.maximumDiameter = AsDouble(v) * 1e-6;
  v = number(u"lMinXPosition"), limits.minimumX = AsLong(v);
  v = number(u"lMaxXPosition"), limits.maximumX = AsLong(v);
  v = number(u"lMinYPosition"), limits.minimumY = AsLong(v);
  v = number(u"lMaxYPosition"), limits.maximumY = AsLong(v);
  v = number(u"lMinZPosition"), limits.minimumZ = AsLong(v);
  v = number(u"lMaxZPosition"), limits.maximumZ = AsLong(v);
  return limits;
}

}  // namespace

CFcsDevice::~CFcsDevice() {
  if (m_face) {
    // Automation clients may hold the face longer than the device lives. Detach cuts its link to
    // this device first, then the device's own reference goes.
    m_face->Detach();
    m_face->ExternalRelease();
  }
}

IDispatch* CFcsDevice::GetAutomationObject() {
  // The same face serves all later requests; the device keeps one reference to it until its
  // destructor.
  if (!m_face) m_face = new (std::nothrow) COleFcsDevice(this);
  return m_face ? m_face->GetIDispatch(TRUE) : nullptr;
}

const char* CFcsDevice::CollimatorName(int which) { return which == 0 || which == 1 ? kCollimatorNames[which] : ""; }

void CFcsDevice::Invalidate() {
  m_emissionFilters.Clear();
  m_beamSplitterFilters.Clear();
  m_attenuators.clear();
  m_pinholes.clear();
  // Puts both collimators back to absent, which is how Load leaves those the server does not know.
  m_collimators[0] = m_collimators[1] = Collimator{};
  m_channels = 0;
  m_loaded = FALSE;
}

// A failed load is not remembered, so the next request connects again and may show its message
// again.
BOOL CFcsDevice::EnsureLoaded() { return m_loaded || Load(); }

BOOL CFcsDevice::Load() {
  // Load appends to the vectors and writes straight into the label tables, so they must be empty
  // here or a reload would mix old and new entries.
  Invalidate();
  try {
    CHardwareConnection connection = Connect();
    CComVariant filterSets = connection.Collection(u"pFilterSets", IDS_FCS_NO_FILTER_SETS);
    // Not read further below, but a server without a laser collection fails the load here.
    CComVariant lasers = connection.Collection(u"pLasers", IDS_FCS_NO_LASERS);
    CComVariant lines = connection.Collection(u"pLaserLines", IDS_FCS_NO_LASER_LINES);
    CComVariant pinholes = connection.Collection(u"pPinholes", IDS_FCS_NO_PINHOLES);
    CComVariant collimators = connection.Collection(u"pCollimators", IDS_FCS_NO_COLLIMATORS);
    ReadFilterSet(AsObject(filterSets), kBeamSplitters[0], IDS_FCS_MAIN_BEAM_SPLITTER, m_beamSplitterFilters, 0);
    ReadFilterSet(AsObject(filterSets), kEmissionFilterSets[0], IDS_FCS_EMISSION_FILTER_1, m_emissionFilters, 0);
    m_pinholes.push_back(ReadPinhole(AsObject(pinholes), kPinholes[0]));
    LONG channels = 1;
    CComVariant dichroic;
    // The dichroic splitter decides the number of channels. Its absence is a normal one-channel
    // system and no error; once it is found, the second emission filter set and pinhole are
    // required as well, and lacking one fails the load.
    if (SUCCEEDED(Ask(AsObject(filterSets), u"pItem", {CComVariant(kBeamSplitters[1])}, dichroic)) &&
        AsObject(dichroic)) {
      ReadFilterSet(AsObject(filterSets), kBeamSplitters[1], IDS_FCS_DICHROIC_SPLITTER, m_beamSplitterFilters, 1);
      ReadFilterSet(AsObject(filterSets), kEmissionFilterSets[1], IDS_FCS_EMISSION_FILTER_2, m_emissionFilters, 1);
      m_pinholes.push_back(ReadPinhole(AsObject(pinholes), kPinholes[1]));
      channels = 2;
    }
    for (int which = 0; which < 2; ++which) {
      CComVariant collimator, minimum, maximum;
      if (FAILED(Ask(AsObject(collimators), u"pItem", {CComVariant(kCollimatorNames[which])}, collimator)) ||
          !AsObject(collimator))
        continue;
      // The results of these two calls are not checked; a limit that cannot be read becomes 0.
      Ask(AsObject(collimator), u"lMinValue", {}, minimum);
      Ask(AsObject(collimator), u"lMaxValue", {}, maximum);
      m_collimators[which] = Collimator{TRUE, AsLong(minimum), AsLong(maximum)};
    }
    // The FCS lines, then the further wavelengths of their lines; each
    // wavelength once, compared as whole nanometres.
    CComVariant countAnswer;
    // A failed count gives 0, so the load then succeeds with an empty list of attenuators.
    Ask(AsObject(lines), u"lCount", {}, countAnswer);
    const LONG count = AsLong(countAnswer);
    auto listed = [&](LONG nanometres) {
      for (const Attenuator& a : m_attenuators)
        if (Nanometres(a.wavelength) == nanometres) return true;
      return false;
    };
    for (LONG i = 0; i < count; ++i) {
      LONG wavelength = 0;
      double attenuation = 0;
      SHORT on = 0;
      CComBSTR laser;
      CComVariant ok, fcs;
      VARIANT refs[4];
      for (VARIANT& ref : refs) VariantInit(&ref);
      // The server writes its answers through these by-reference variants into the locals above.
      // Copying them into CComVariant copies the pointer, not the target, so the locals must live
      // until the call returns.
      refs[0].vt = VT_BYREF | VT_I4, refs[0].plVal = &wavelength;
      refs[1].vt = VT_BYREF | VT_R8, refs[1].pdblVal = &attenuation;
      refs[2].vt = VT_BYREF | VT_I2, refs[2].piVal = &on;
      refs[3].vt = VT_BYREF | VT_BSTR, refs[3].pbstrVal = &laser.m_str;
      if (FAILED(Ask(AsObject(lines), u"bLineInfo",
                     {CComVariant(i), CComVariant(refs[0]), CComVariant(refs[1]), CComVariant(refs[2]),
                      CComVariant(refs[3])},
                     ok)) ||
          !AsLong(ok))
        throw new CSystemResourcesError(IDS_FCS_NO_LASER_LINE, long(i + 1));
      // A line not meant for FCS, or one whose answer fails, is left out without ending the load.
      if (FAILED(Ask(AsObject(lines), u"bIsForFCS", {CComVariant(wavelength)}, fcs)) || !AsLong(fcs)) continue;
      // The wavelength arrives in whole nanometres and is kept in metres: 488 becomes 4.88e-7.
      if (!listed(wavelength)) m_attenuators.push_back({wavelength * 1e-9, yrel::com::BstrToUtf8(laser.m_str)});
    }
    for (LONG j = 0; j < count; ++j) {
      CComVariant w, fcs, per;
      Ask(AsObject(lines), u"lWavelengthFromIndex", {CComVariant(j)}, w);
      // The test is made on the line's main wavelength; its further wavelengths are then taken
      // without a test of their own.
      if (FAILED(Ask(AsObject(lines), u"bIsForFCS", {CComVariant(AsLong(w))}, fcs)) || !AsLong(fcs)) continue;
      Ask(AsObject(lines), u"lWavelengthsPerIndex", {CComVariant(j)}, per);
      const LONG further = AsLong(per);
      for (LONG k = 0; k < further; ++k) {
        CComVariant w2, laser, name;
        Ask(AsObject(lines), u"lWavelengthFromIndexIndex", {CComVariant(j), CComVariant(k)}, w2);
        const LONG nanometres = AsLong(w2);
        if (listed(nanometres)) continue;
        // When no laser is found, name stays empty and the wavelength is still listed, with an
        // empty laser name.
        if (SUCCEEDED(Ask(AsObject(lines), u"pFindLaser", {CComVariant(nanometres)}, laser)) && AsObject(laser))
          Ask(AsObject(laser), u"strName", {}, name);
        m_attenuators.push_back({nanometres * 1e-9, AsText(name)});
      }
    }
    (void)lasers;
    m_channels = channels;
    // Set last, after everything has been read, so a load that throws halfway never counts as
    // loaded.
    m_loaded = TRUE;
    return TRUE;
  } catch (CFcsException* failure) {
    failure->ShowMessage();
    // The exception was thrown as a pointer, so it must be deleted here once its message has been
    // shown.
    failure->Delete();
  } catch (...) {
    ReportSystemResourcesError(IDS_FCS_NO_HARDWARE_PROGRAM);
  }
  // Both handlers arrive here: what was read before the failure is dropped, so no half-filled
  // description stays behind.
  Invalidate();
  return FALSE;
}

LONG CFcsDevice::GetNumberChannels() { return EnsureLoaded() ? m_channels : 0; }

BOOL CFcsDevice::GetEmissionFilterSetName(LONG channel, CSafeString& name) {
  name.Empty();
  // EnsureLoaded has to run before the comparison, since m_channels is 0 until the description is
  // loaded.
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

LONG CFcsDevice::GetNumberAttenuators() { return EnsureLoaded() ? static_cast<LONG>(m_attenuators.size()) : 0; }

double CFcsDevice::GetAttenuatorWavelength(LONG attenuator) {
  // Size is cast to the signed index type, so a negative attenuator is caught by its own test and
  // not turned into a huge unsigned number.
  if (!EnsureLoaded() || attenuator < 0 || attenuator >= static_cast<LONG>(m_attenuators.size())) return 0.0;
  return m_attenuators[static_cast<size_t>(attenuator)].wavelength;
}

BOOL CFcsDevice::GetLaserNameForAttenuator(LONG attenuator, CSafeString& name) {
  name.Empty();
  if (!EnsureLoaded() || attenuator < 0 || attenuator >= static_cast<LONG>(m_attenuators.size())) return FALSE;
  return name.Assign(m_attenuators[static_cast<size_t>(attenuator)].laser.c_str());
}

BOOL CFcsDevice::GetLaserNameForWavelength(double wavelength, CSafeString& name) {
  name.Empty();
  if (!EnsureLoaded()) return FALSE;
  for (const Attenuator& a : m_attenuators)
    if (Nanometres(a.wavelength) == Nanometres(wavelength)) return name.Assign(a.laser.c_str());
  return FALSE;
}

BOOL CFcsDevice::GetPinholeNameOf(LONG channel, CSafeString& name) {
  name.Empty();
  if (!EnsureLoaded() || channel < 0 || channel >= m_channels) return FALSE;
  return name.Assign(kPinholes[channel]);
}

CFcsDevice::Pinhole CFcsDevice::GetPinhole(LONG channel) {
  if (!EnsureLoaded() || channel < 0 || channel >= static_cast<LONG>(m_pinholes.size())) return Pinhole{};
  return m_pinholes[static_cast<size_t>(channel)];
}

BOOL CFcsDevice::GetCollimatorNames(int which, CSafeString& caption, CSafeString& controllerName) {
  caption.Empty();
  controllerName.Empty();
  if (which < 0 || which > 1 || !EnsureLoaded()) return FALSE;
  // An absent collimator answers TRUE with both texts empty; FALSE stands for a bad index, a
  // failed load or a text that could not be set.
  if (!m_collimators[which].present) return TRUE;
  return caption.LoadString(kCollimatorCaptions[which]) && controllerName.Assign(kCollimatorNames[which]);
}

CFcsDevice::Collimator CFcsDevice::GetCollimator(int which) {
  if (which < 0 || which > 1 || !EnsureLoaded()) return Collimator{};
  return m_collimators[which];
}

// ---- asked on every call ----

CComPtr<IDispatch> CFcsDevice::FindFcsLaser(const char* name, bool silent) {
  try {
    CHardwareConnection connection = Connect();
    CComVariant lasers = connection.Collection(u"pLasers", IDS_FCS_NO_LASERS);
    CComVariant laser;
    if (FAILED(Ask(AsObject(lasers), u"pItem", {CComVariant(name ? name : "")}, laser)) || !AsObject(laser))
      throw new CSystemResourcesError(IDS_FCS_NO_LASER, name ? name : "");
    // The returned pointer takes its own reference, so the laser outlives the variant and the
    // connection, which both end with this block.
    return CComPtr<IDispatch>(AsObject(laser));
  } catch (CFcsException* failure) {
    if (!silent) failure->ShowMessage();
    failure->Delete();
  } catch (...) {
    ReportSystemResourcesError(IDS_FCS_NO_HARDWARE_PROGRAM);
  }
  return CComPtr<IDispatch>();
}

double CFcsDevice::GetMaximumLaserPower(const char* laser) {
  CComPtr<IDispatch> found = FindFcsLaser(laser, false);
  CComVariant power;
  // The factor 0.001 turns the server's number into watts: 25 becomes 0.025. A failed call gives
  // 0.0, as an absent laser does.
  return found && SUCCEEDED(Ask(found, u"dMaximumPower", {}, power)) ? AsDouble(power) * 0.001 : 0.0;
}

double CFcsDevice::GetRelativeLaserPower(const char* laser) {
  CComPtr<IDispatch> found = FindFcsLaser(laser, false);
  CComVariant percent;
  return found && SUCCEEDED(CComDispatchDriver(found).GetPropertyByName(u"dTotalPowerPerc", &percent))
             ? AsDouble(percent) * 0.01
             : 0.0;
}

BOOL CFcsDevice::SetRelativeLaserPower(const char* laser, double relative) {
  // A fraction outside 0 to 1 is no power the laser can take.
  if (!(relative >= 0.0 && relative <= 1.0)) {
    ReportMessage(kMsgRelativePowerRange);
    return FALSE;
  }
  // The range was tested first, so a refused value costs no connection to the server.
  CComPtr<IDispatch> found = FindFcsLaser(laser, false);
  if (!found) return FALSE;
  CComVariant percent(relative * 100.0);
  return SUCCEEDED(CComDispatchDriver(found).PutPropertyByName(u"dTotalPowerPerc", &percent));
}

BOOL CFcsDevice::IsLaserOn(const char* laser) {
  CComPtr<IDispatch> found = FindFcsLaser(laser, false);
  CComVariant state;
  // An absent laser or an unreadable state answers FALSE, which a caller cannot tell from a laser
  // that is off.
  if (!found || FAILED(CComDispatchDriver(found).GetPropertyByName(u"lState", &state))) return FALSE;
  const LONG value = AsLong(state);
  return value == kLaserOn || value == kLaserStandby;
}

BOOL CFcsDevice::IsLaserAvailable(const char* laser) { return FindFcsLaser(laser, true) != nullptr; }

LONG CFcsDevice::GetCollimatorDefaultPosition(int which) {
  // An index out of range is refused before connecting, which also guards the name lookup below.
  if (which < 0 || which > 1) return -1;
  try {
    CHardwareConnection connection = Connect();
    CComVariant controller;
    if (FAILED(CComDispatchDriver(connection.Hardware()).GetPropertyByName(u"pFcsController", &controller)) ||
        !AsObject(controller))
      throw new CInternalError(IDS_FCS_NO_FCS_CONTROLLER);
    // Starts at the value that means no position, and a failed controller call returns the same
    // -1.
    LONG position = -1;
    if (FAILED(yrel::fcs::CFcsControllerDriver(AsObject(controller))
                   .CallLong(yrel::fcs::kDispGetCollimatorDefaultPosition, {CComVariant(kCollimatorNames[which])},
                             position)))
      return -1;
    return position;
  } catch (CFcsException* failure) {
    // Deleted without showing its message: here a missing server or controller is told to the
    // caller by -1 alone, unlike in the laser methods.
    failure->Delete();
  } catch (...) {
    ReportSystemResourcesError(IDS_FCS_NO_HARDWARE_PROGRAM);
  }
  return -1;
}
