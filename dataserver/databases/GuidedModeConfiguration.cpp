/*
 * Maps installed detectors and lasers to a configuration number in two stages.
 * GetGuidedModeConfigurationNumber creates the hardware server's document, fetches its detector
 * and laser collections and wraps each in a callback that asks whether a named part exists.
 * GuidedModeConfigurationNumber holds the decision table and knows those callbacks only, so it
 * runs without COM. Errors inside a callback travel back through a shared failure code.
 */
#include "dataserver/databases/GuidedModeConfiguration.h"

#include "interfaces/hardware/IHardware.h"
#include "platform/atl/AtlBase.h"

namespace {

constexpr DISPID kDispidKetraHardwareObjects = 3;
constexpr DISPID kDispidDetectorExists = 5;
constexpr DISPID kDispidLaserExists = 8;

}  // namespace

long GuidedModeConfigurationNumber(const std::function<bool(const char*)>& detectorExists,
                                   const std::function<bool(const char*)>& laserExists) {
  // Without both of these detectors the answer is 0 and no laser is asked for.
  if (!detectorExists("Pmt1") || !detectorExists("Pmt2")) return 0;
  const bool arKr = laserExists("Ar/Kr"), argon = laserExists("Argon"), heNe1 = laserExists("HeNe1"),
             heNe2 = laserExists("HeNe2"), enterprise = laserExists("Enterprise");
  if (detectorExists("Pmt3")) {
    // The order of the tests matters: Ar/Kr with HeNe2 wins even when Argon and HeNe1 are there
    // too. Ar/Kr without HeNe2 falls through to the Argon test.
    if (arKr && heNe2) return enterprise ? 7 : 4;
    // With Argon, HeNe1 and HeNe2 but no Enterprise the result is 3; adding Enterprise makes it 6.
    if (argon && heNe1) return enterprise ? (heNe2 ? 6 : 5) : (heNe2 ? 3 : 0);
    return 0;
  }
  if (arKr) return 2;
  if (argon && heNe1) return enterprise ? 9 : (heNe2 ? 8 : 1);
  return 0;
}

HRESULT GetGuidedModeConfigurationNumber(long& number) {
  number = 0;
  CComPtr<IDispatch> document;
  CLSID clsid;
  if (FAILED(CLSIDFromProgID(u"Ketra.Document", &clsid)) ||
      FAILED(document.CoCreateInstance(clsid, nullptr,
                                       CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER)))
    return S_OK;
  CComVariant objects;
  if (FAILED(CComDispatchDriver(document).InvokeN(kDispidKetraHardwareObjects, {}, &objects)) ||
      objects.vt != VT_DISPATCH || !objects.pdispVal)
    return E_POINTER;
  CComQIPtr<IHardware> hardware(objects.pdispVal);
  CComPtr<IDispatch> detectors, lasers;
  if (!hardware || FAILED(hardware->get_pPhotoDetectors(&detectors)) || !detectors ||
      FAILED(hardware->get_pLasers(&lasers)) || !lasers)
    return E_POINTER;
  // The callbacks can only answer true or false, so a failed call answers false and leaves its
  // reason here. Without this check a broken connection would look like a missing part and yield a
  // plausible but wrong number.
  HRESULT failure = S_OK;
  auto exists = [&](IDispatch* collection, DISPID member) {
    return [&failure, collection, member](const char* name) {
      CComVariant text(name);
      if (text.vt != VT_BSTR || !text.bstrVal) {
        failure = E_OUTOFMEMORY;
        return false;
      }
      CComVariant answer;
      if (FAILED(CComDispatchDriver(collection).InvokeN(member, {text}, &answer)) ||
          FAILED(answer.ChangeType(VT_I2))) {
        failure = E_POINTER;
        return false;
      }
      return answer.iVal != 0;
    };
  };
  const long result = GuidedModeConfigurationNumber(exists(detectors, kDispidDetectorExists),
                                                    exists(lasers, kDispidLaserExists));
  if (FAILED(failure)) return failure;
  number = result;
  return S_OK;
}
