/*
 * Implements the COM objects behind the hardware server double. The document hands out the
 * hardware object, which hands out the system information, the FCS controller and the device
 * collections. Most members first pass their name to Enter, turn a refusal into E_FAIL, check the
 * out pointers and then answer from the server's fields, so a test steers them by changing those
 * fields between calls. Events run the other way, from the server's Fire functions to the sinks
 * advised on the hardware object. The objects live inside the server, so a pointer to one must not
 * be used after the server is gone.
 */
#include "hardware/testing/doubles/FakeHardwareServer.h"

#include <algorithm>
#include <string>

#include "hardware/testing/FcsControllerStubs.h"
#include "hardware/testing/doubles/FakeDeviceTree.h"
#include "interfaces/hardware/IAmplifier.h"
#include "interfaces/hardware/IDAC.h"
#include "interfaces/hardware/IIntegrator.h"
#include "interfaces/hardware/IPhotoDetector.h"
#include "interfaces/hardware/IScanner.h"
#include "platform/atl/IDispatchImpl.h"
#include "hardware/testing/doubles/FakeOwnedObject.h"
#include "hardware/testing/doubles/FakeStandDevices.h"
#include "platform/atl/AtlBase.h"
#include "platform/atl/CComVariant.h"
#include "platform/com/Bstr.h"
#include "platform/com/Utf16.h"
#include "platform/win/MessageBox.h"

namespace yrel::hardware::testing {
namespace {

// The member list expands through the stub macro into a body for each interface member. That makes
// the class concrete, and the final class below overrides just the members the double plays. The
// other stub classes here work the same way.
class KetraStubs : public Owned<IKetra, IDispatchImpl<IKetra>> {
 public:
  using Owned::Owned;
  IKETRA_MEMBERS(YREL_FAKE_STUB_)
};
class HardwareStubs : public Owned<IHardware, IDispatchImpl<IHardware>> {
 public:
  using Owned::Owned;
  IHARDWARE_MEMBERS(YREL_FAKE_STUB_)
};
class SystemInfoStubs : public Owned<ISystemInfo, IDispatchImpl<ISystemInfo>> {
 public:
  using Owned::Owned;
  ISYSTEMINFO_MEMBERS(YREL_FAKE_STUB_)
};

// Answers come from three places: single fields of the server, the stand's model flags through
// Model, and the tables systemTexts and systemFlags through Text and Flag, which are keyed by the
// member's name.
class FakeSystemInfo final : public SystemInfoStubs {
 public:
  using SystemInfoStubs::SystemInfoStubs;
  STDMETHOD(bIsFCS)(SHORT* value) override {
    if (!Enter("bIsFCS")) return E_FAIL;
    if (value == nullptr) return E_POINTER;
    *value = server_.isFcs;
    return S_OK;
  }
  STDMETHOD(bIsKQV)(SHORT* value) override {
    if (!Enter("bIsKQV")) return E_FAIL;
    if (value == nullptr) return E_POINTER;
    *value = server_.isKqv;
    return S_OK;
  }
  STDMETHOD(bIsFiberOut)(SHORT* value) override {
    if (!Enter("bIsFiberOut")) return E_FAIL;
    if (value == nullptr) return E_POINTER;
    *value = server_.fiberOut;
    return S_OK;
  }
  // The stand models.
  STDMETHOD(bIsTolmarin)(SHORT* value) override { return Model("bIsTolmarin", server_.StandDevices().tolmarin, value); }
  STDMETHOD(bIsDravinelZarn)(SHORT* value) override {
    return Model("bIsDravinelZarn", server_.StandDevices().dravinelZarn, value);
  }
  STDMETHOD(bIsUlviktonKasp)(SHORT* value) override {
    return Model("bIsUlviktonKasp", server_.StandDevices().ulviktonKasp, value);
  }
  STDMETHOD(bIsUlvi)(SHORT* value) override {
    if (!Enter("bIsUlvi")) return E_FAIL;
    if (value == nullptr) return E_POINTER;
    *value = server_.ulvi;
    return S_OK;
  }
  STDMETHOD(strSystemVersion)(BSTR* value) override { return Text("strSystemVersion", value); }
  STDMETHOD(strKetraVersion)(BSTR* value) override { return Text("strKetraVersion", value); }
  STDMETHOD(strDBVersion)(BSTR* value) override { return Text("strDBVersion", value); }
  STDMETHOD(strLaserModule)(BSTR* value) override { return Text("strLaserModule", value); }
  STDMETHOD(strScanUnit)(BSTR* value) override { return Text("strScanUnit", value); }
  STDMETHOD(strConfiguration)(BSTR* value) override { return Text("strConfiguration", value); }
  STDMETHOD(strFCSUnit)(BSTR* value) override { return Text("strFCSUnit", value); }
  STDMETHOD(strFirmwareVersion)(BSTR unit, BSTR* value) override {
    // The unit becomes part of the key, so each unit has its own entry: a unit named "A" is looked
    // up as "strFirmwareVersion(A)".
    return Text("strFirmwareVersion(" + yrel::com::BstrToUtf8(unit) + ")", value);
  }
  STDMETHOD(bIsSidePort)(SHORT* value) override { return Flag("bIsSidePort", value); }
  STDMETHOD(bIsFS)(SHORT* value) override { return Flag("bIsFS", value); }
  STDMETHOD(bIsKALTOR)(SHORT* value) override { return Flag("bIsKALTOR", value); }
  STDMETHOD(bIsDravinel)(SHORT* value) override { return Flag("bIsDravinel", value); }
  STDMETHOD(bIsKaltorLaserModule)(SHORT* value) override { return Flag("bIsKaltorLaserModule", value); }
  STDMETHOD(bIsDravinelQuil)(SHORT* value) override { return Flag("bIsDravinelQuil", value); }
  STDMETHOD(bIsUlviktonFosk)(SHORT* value) override { return Flag("bIsUlviktonFosk", value); }
  STDMETHOD(bIsExtFocus)(SHORT* value) override { return Flag("bIsExtFocus", value); }
  STDMETHOD(bIsZOV)(SHORT* value) override { return Flag("bIsZOV", value); }
  STDMETHOD(bIsVelmoral)(SHORT* value) override { return Flag("bIsVelmoral", value); }

 private:
  // A name without a table entry gives E_NOTIMPL, which lets a test tell a member the server lacks
  // from a failing one (E_FAIL). On success the caller owns the new string and frees it.
  HRESULT Text(const std::string& name, BSTR* value) {
    if (!Enter(name.c_str())) return E_FAIL;
    if (value == nullptr) return E_POINTER;
    auto text = server_.systemTexts.find(name);
    if (text == server_.systemTexts.end()) return E_NOTIMPL;
    *value = yrel::com::BstrFromUtf8(text->second);
    return S_OK;
  }
  // Works like Text, but for the flags. The stored value is copied as it stands, whereas Model
  // maps its bool to 1 or 0.
  HRESULT Flag(const char* name, SHORT* value) {
    if (!Enter(name)) return E_FAIL;
    if (value == nullptr) return E_POINTER;
    auto flag = server_.systemFlags.find(name);
    if (flag == server_.systemFlags.end()) return E_NOTIMPL;
    *value = flag->second;
    return S_OK;
  }
  HRESULT Model(const char* name, bool is, SHORT* value) {
    if (!Enter(name)) return E_FAIL;
    if (value == nullptr) return E_POINTER;
    *value = is ? 1 : 0;
    return S_OK;
  }

 public:

 protected:
  // Callers receive this object as an IDispatch pointer, so it must also answer a query for that
  // interface.
  bool Answers(REFIID iid) override { return Owned::Answers(iid) || iid == IID_IDispatch; }
};

// The detection electronics: one device of each kind, which also stands for
// its collection (its item is itself).
template <class Interface>
class DetectionStubs : public Owned<Interface, IDispatchImpl<Interface>> {
 public:
  using Owned<Interface, IDispatchImpl<Interface>>::Owned;

 protected:
  bool Answers(REFIID iid) override { return Owned<Interface, IDispatchImpl<Interface>>::Answers(iid) || iid == IID_IDispatch; }
  // The collection's item: the device itself by position 0 or by its name,
  // nothing for another name.
  HRESULT Item(const VARIANT& which, IDispatch** item) {
    if (item == nullptr) return E_POINTER;
    *item = nullptr;
    // Only a string is compared; a VARIANT of another type gives the device whatever number it
    // holds. A wrong name returns S_OK with a null item, so the caller has to test the pointer and
    // not just the result.
    if (which.vt == VT_BSTR && yrel::com::BstrToUtf8(which.bstrVal) != name_) return S_OK;
    *item = this;
    this->AddRef();
    return S_OK;
  }
  HRESULT Count(LONG* count) {
    // The base class depends on the template parameter, so its members are found only through
    // this->.
    if (!this->Enter("lCount")) return E_FAIL;
    if (count == nullptr) return E_POINTER;
    *count = 1;
    return S_OK;
  }
  HRESULT Exists(BSTR name, SHORT* exists) {
    if (!this->Enter("bExists")) return E_FAIL;
    if (exists == nullptr) return E_POINTER;
    *exists = yrel::com::BstrToUtf8(name) == name_ ? 1 : 0;
    return S_OK;
  }
  // Set by each device's constructor. Item and Exists compare it exactly, including case.
  std::string name_;
};
class PhotoDetectorStubs : public DetectionStubs<IPhotoDetector> {
 public:
  using DetectionStubs::DetectionStubs;
  IPHOTODETECTOR_MEMBERS(YREL_FAKE_STUB_)
};
class AmplifierStubs : public DetectionStubs<IAmplifier> {
 public:
  using DetectionStubs::DetectionStubs;
  IAMPLIFIER_MEMBERS(YREL_FAKE_STUB_)
};
class IntegratorStubs : public DetectionStubs<IIntegrator> {
 public:
  using DetectionStubs::DetectionStubs;
  IINTEGRATOR_MEMBERS(YREL_FAKE_STUB_)
};
class DacStubs : public DetectionStubs<IDAC> {
 public:
  using DetectionStubs::DetectionStubs;
  IDAC_MEMBERS(YREL_FAKE_STUB_)
};
class ScannerStubs : public DetectionStubs<IScanner> {
 public:
  using DetectionStubs::DetectionStubs;
  ISCANNER_MEMBERS(YREL_FAKE_STUB_)
};

// Defines a getter that follows the usual order of Enter, pointer check and answer. The value is
// an expression evaluated inside the method on each call, so it may name a field: get_lValue of
// the DAC passes value_ and reports its current content.
#define YREL_FAKE_ANSWER_(member, type, value)   \
  STDMETHOD(member)(type * out) override {       \
    if (!Enter(#member)) return E_FAIL;          \
    if (out == nullptr) return E_POINTER;        \
    *out = (value);                              \
    return S_OK;                                 \
  }

class FakePhotoDetector final : public PhotoDetectorStubs {
 public:
  explicit FakePhotoDetector(FakeHardwareServer& server) : PhotoDetectorStubs(server) { name_ = "Pmt1"; }
  STDMETHOD(pItem)(VARIANT which, IDispatch** item) override { return Enter("pItem") ? Item(which, item) : E_FAIL; }
  STDMETHOD(lCount)(LONG* count) override { return Count(count); }
  STDMETHOD(bExists)(BSTR name, SHORT* exists) override { return Exists(name, exists); }
  // The comma expression stores the voltage and then yields S_OK, so a refused call leaves the old
  // voltage in place. The value is not checked against the range reported below.
  STDMETHOD(put_dVoltage)(double volts) override { return Enter("put_dVoltage") ? (voltage_ = volts, S_OK) : E_FAIL; }
  STDMETHOD(put_bOn)(SHORT on) override { return Enter("put_bOn") ? (on_ = on != 0, S_OK) : E_FAIL; }
  YREL_FAKE_ANSWER_(bIsBusy, SHORT, 0)
  YREL_FAKE_ANSWER_(dMinVoltage, double, 100.0)
  YREL_FAKE_ANSWER_(dMaxVoltage, double, 1000.0)
  YREL_FAKE_ANSWER_(dSpectralBandwidth, double, 350.0)
  YREL_FAKE_ANSWER_(lOutputChannels, LONG, 1)
  YREL_FAKE_ANSWER_(lDetectorType, LONG, 1)
  YREL_FAKE_ANSWER_(lInputChannelNo, LONG, 1)
  STDMETHOD(dTranslateVolatageToGain)(double volts, double* gain) override {
    if (!Enter("dTranslateVolatageToGain")) return E_FAIL;
    if (gain == nullptr) return E_POINTER;
    *gain = volts / 100.0;
    return S_OK;
  }
  // The inverse of dTranslateVolatageToGain, at 100 volts per unit of gain: 550 V gives 5.5, and
  // 5.5 gives 550 V again. The reported voltage range of 100 to 1000 V therefore covers gains 1 to
  // 10.
  STDMETHOD(dTranslateGainToVolatage)(double gain, double* volts) override {
    if (!Enter("dTranslateGainToVolatage")) return E_FAIL;
    if (volts == nullptr) return E_POINTER;
    *volts = gain * 100.0;
    return S_OK;
  }

 private:
  double voltage_ = 0;
  bool on_ = false;
};

class FakeAmplifier final : public AmplifierStubs {
 public:
  explicit FakeAmplifier(FakeHardwareServer& server) : AmplifierStubs(server) { name_ = "Amplifier1"; }
  STDMETHOD(pItem)(VARIANT which, IDispatch** item) override { return Enter("pItem") ? Item(which, item) : E_FAIL; }
  STDMETHOD(lCount)(LONG* count) override { return Count(count); }
  STDMETHOD(bExists)(BSTR name, SHORT* exists) override { return Exists(name, exists); }
  // Track and values are ignored and nothing is stored; the call just reports success as 1.
  // WriteOffsetWithIncr does the same.
  STDMETHOD(WriteGainWithIncr)(LONG, double, double, SHORT* result) override {
    if (!Enter("WriteGainWithIncr")) return E_FAIL;
    if (result == nullptr) return E_POINTER;
    *result = 1;
    return S_OK;
  }
  STDMETHOD(WriteOffsetWithIncr)(LONG, double, double, SHORT* result) override {
    if (!Enter("WriteOffsetWithIncr")) return E_FAIL;
    if (result == nullptr) return E_POINTER;
    *result = 1;
    return S_OK;
  }
  // A track outside 0 to 9 reads as -1.0 and still returns S_OK, so the caller recognises it by
  // the value alone. The range check also keeps the index inside the array.
  STDMETHOD(get_dGainCorrectionT)(LONG track, double* value) override {
    if (!Enter("get_dGainCorrectionT")) return E_FAIL;
    if (value == nullptr) return E_POINTER;
    *value = track >= 0 && track < 10 ? corrections_[track] : -1.0;
    return S_OK;
  }
  STDMETHOD(put_dGainCorrectionT)(LONG track, double value) override {
    if (!Enter("put_dGainCorrectionT")) return E_FAIL;
    if (track >= 0 && track < 8) corrections_[track] = value;
    return S_OK;
  }
  YREL_FAKE_ANSWER_(dMinGain, double, 1.0)
  YREL_FAKE_ANSWER_(dMaxGain, double, 10.0)
  YREL_FAKE_ANSWER_(dMinOffset, double, -1.0)
  YREL_FAKE_ANSWER_(dMaxOffset, double, 1.0)

 private:
  double corrections_[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
};

class FakeIntegrator final : public IntegratorStubs {
 public:
  explicit FakeIntegrator(FakeHardwareServer& server) : IntegratorStubs(server) { name_ = "Integrator1"; }
  STDMETHOD(pItem)(VARIANT which, IDispatch** item) override { return Enter("pItem") ? Item(which, item) : E_FAIL; }
  STDMETHOD(lCount)(LONG* count) override { return Count(count); }
  STDMETHOD(bExists)(BSTR name, SHORT* exists) override { return Exists(name, exists); }
  // The time is accepted and dropped, as are the mode bits below; the answers of this device do
  // not depend on either.
  STDMETHOD(put_dIntegrationTime)(double) override { return Enter("put_dIntegrationTime") ? S_OK : E_FAIL; }
  STDMETHOD(put_lModeBits)(LONG) override { return Enter("put_lModeBits") ? S_OK : E_FAIL; }
  STDMETHOD(dCalcObservationPerc)(double, double* percent) override {
    if (!Enter("dCalcObservationPerc")) return E_FAIL;
    if (percent == nullptr) return E_POINTER;
    *percent = 80.0;
    return S_OK;
  }
  // Only the observed percentage counts. From 51 up to but not including 100 the correction is
  // 1.0, otherwise -1.0: 50.9 and 100 give -1.0, 51 gives 1.0. The 80 percent that
  // dCalcObservationPerc reports therefore leads to 1.0.
  STDMETHOD(dCalcGainCorrection)(double, double observed, double* correction) override {
    if (!Enter("dCalcGainCorrection")) return E_FAIL;
    if (correction == nullptr) return E_POINTER;
    *correction = observed < 51 || observed >= 100 ? -1.0 : 1.0;
    return S_OK;
  }
  YREL_FAKE_ANSWER_(dMinPixelTime, double, 6.4e-7)
  YREL_FAKE_ANSWER_(dMaxPixelTime, double, 2e-4)
};

class FakeDac final : public DacStubs {
 public:
  explicit FakeDac(FakeHardwareServer& server) : DacStubs(server) { name_ = "DAC1"; }
  STDMETHOD(pItem)(VARIANT which, IDispatch** item) override { return Enter("pItem") ? Item(which, item) : E_FAIL; }
  STDMETHOD(lCount)(LONG* count) override { return Count(count); }
  STDMETHOD(bExists)(BSTR name, SHORT* exists) override { return Exists(name, exists); }
  STDMETHOD(put_lValue)(LONG value) override {
    if (!Enter("put_lValue")) return E_FAIL;
    // Clamps to the range that lMinValue and lMaxValue report, without an error: writing 5000
    // stores 4095 and writing -3 stores 0. The caller sees the change only by reading the value
    // back.
    value_ = value < 0 ? 0 : value > 4095 ? 4095 : value;
    return S_OK;
  }
  YREL_FAKE_ANSWER_(get_lValue, LONG, value_)
  YREL_FAKE_ANSWER_(lMinValue, LONG, 0)
  YREL_FAKE_ANSWER_(lMaxValue, LONG, 4095)

 private:
  LONG value_ = 0;
};

class FakeScanner final : public ScannerStubs {
 public:
  explicit FakeScanner(FakeHardwareServer& server) : ScannerStubs(server) { name_ = "ScannerX"; }
  STDMETHOD(pItem)(VARIANT which, IDispatch** item) override { return Enter("pItem") ? Item(which, item) : E_FAIL; }
  STDMETHOD(lCount)(LONG* count) override { return Count(count); }
  STDMETHOD(bExists)(BSTR name, SHORT* exists) override { return Exists(name, exists); }
  STDMETHOD(dReadMaxFrequency)(double, double* frequency) override {
    if (!Enter("dReadMaxFrequency")) return E_FAIL;
    if (frequency == nullptr) return E_POINTER;
    *frequency = 1302.08333333;
    return S_OK;
  }
  // The double knows just two speeds, split at 500: a frequency of 499 gives 1, and 500 gives 13,
  // the value lReadMaxSpeed reports.
  STDMETHOD(lGetSpeedFromFrequency)(double frequency, LONG* speed) override {
    if (!Enter("lGetSpeedFromFrequency")) return E_FAIL;
    if (speed == nullptr) return E_POINTER;
    *speed = frequency < 500 ? 1 : 13;
    return S_OK;
  }
  // Speeds up to 1 give the low frequency, and every higher speed gives the maximum. Speeds 1 and
  // 13 survive the round trip through lGetSpeedFromFrequency, but 7 gives 1302.08333333 and comes
  // back as 13.
  STDMETHOD(dGetScannerFrequencyFromSpeed)(LONG speed, double* frequency) override {
    if (!Enter("dGetScannerFrequencyFromSpeed")) return E_FAIL;
    if (frequency == nullptr) return E_POINTER;
    *frequency = speed <= 1 ? 4.069010415625 : 1302.08333333;
    return S_OK;
  }
  YREL_FAKE_ANSWER_(dReadMaxAngle, double, 20.0)
  YREL_FAKE_ANSWER_(lReadMaxSpeed, LONG, 13)
};

#undef YREL_FAKE_ANSWER_

// The root of the device objects and the source of events. It holds the typed detection devices by
// value but only refers to the system information and the FCS controller, which must outlive it.
class FakeHardware final : public HardwareStubs,
                           public IConnectionPointContainerImpl<FakeHardware>,
                           public IConnectionPointImpl<FakeHardware, &IID__IHardwareEvent> {
 public:
  FakeHardware(FakeHardwareServer& server, FakeSystemInfo& info, IDispatch& fcsController)
      : HardwareStubs(server),
        info_(info),
        fcsController_(fcsController),
        detectors_(server),
        amplifiers_(server),
        integrators_(server),
        dacs_(server),
        scanners_(server) {}
  STDMETHOD(get_pFcsController)(IDispatch** out) override {
    if (!Enter("pFcsController")) return E_FAIL;
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    // This switch comes first, so it also hides a controller the test has supplied in
    // fcsController.
    if (!server_.hasFcsController) return E_NOINTERFACE;
    // A controller supplied by the test is counted like any COM object. The built-in one below
    // goes out without AddRef, because its AddRef and Release return constants and its lifetime
    // belongs to the server.
    if (server_.fcsController) {
      *out = server_.fcsController;
      (*out)->AddRef();
      return S_OK;
    }
    *out = &fcsController_;
    return S_OK;
  }
  BEGIN_CONNECTION_POINT_MAP(FakeHardware)
  CONNECTION_POINT_ENTRY(IID__IHardwareEvent)
  END_CONNECTION_POINT_MAP()

  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    // Handled before the base because this interface lives in another base subobject and needs its
    // own cast. An entry in failing hides it, which lets a test play a server that offers no
    // events; the other interfaces are still answered.
    if (out && iid == IID_IConnectionPointContainer) {
      if (server_.failing.count("IConnectionPointContainer")) return E_NOINTERFACE;
      *out = static_cast<IConnectionPointContainer*>(this);
      AddRef();
      return S_OK;
    }
    return HardwareStubs::QueryInterface(iid, out);
  }
  // The connection point container brings its own IUnknown methods. Forwarding AddRef and Release
  // to HardwareStubs keeps a single count, whichever interface pointer the caller holds.
  STDMETHOD_(ULONG, AddRef)() override { return HardwareStubs::AddRef(); }
  STDMETHOD_(ULONG, Release)() override { return HardwareStubs::Release(); }
  STDMETHOD(FindConnectionPoint)(REFIID iid, IConnectionPoint** point) override {
    if (!Enter("FindConnectionPoint")) return E_FAIL;
    return IConnectionPointContainerImpl::FindConnectionPoint(iid, point);
  }

  // The device tree's collections; the stand's take over the kinds it plays
  // once a test uses it.
#define YREL_FAKE_COLLECTION_(member) \
  STDMETHOD(get_##member)(IDispatch * *out) override { return FakeCollection(server_, #member, out); }
  // The argument serves as both method name and key: pFocus defines get_pFocus, which asks
  // FakeCollection for "pFocus". A misspelt name would therefore also miss its devices.
  YREL_FAKE_COLLECTION_(pCollimators)
  YREL_FAKE_COLLECTION_(pDsps)
  YREL_FAKE_COLLECTION_(pPinholes)
  YREL_FAKE_COLLECTION_(pFocus)
  YREL_FAKE_COLLECTION_(pLasers)
  YREL_FAKE_COLLECTION_(pLaserLines)
  YREL_FAKE_COLLECTION_(pSwitches)
  YREL_FAKE_COLLECTION_(pHighResFoc)
  YREL_FAKE_COLLECTION_(pAOMDrivers)
  YREL_FAKE_COLLECTION_(pVideoSwitches)
  YREL_FAKE_COLLECTION_(pStage)
#undef YREL_FAKE_COLLECTION_
  // The detection electronics: the device tree's, or one typed device of
  // each kind when the test asks for them.
  STDMETHOD(get_pPhotoDetectors)(IDispatch** out) override { return Detection("pPhotoDetectors", &detectors_, out); }
  STDMETHOD(get_pAmplifiers)(IDispatch** out) override { return Detection("pAmplifiers", &amplifiers_, out); }
  STDMETHOD(get_pIntegrators)(IDispatch** out) override { return Detection("pIntegrators", &integrators_, out); }
  STDMETHOD(get_pDACs)(IDispatch** out) override { return Detection("pDACs", &dacs_, out); }
  STDMETHOD(get_pScanner)(IDispatch** out) override { return Detection("pScanner", &scanners_, out); }
  STDMETHOD(get_pLamps)(IDispatch** out) override {
    // StandInUse must be asked before Stand() is called, because Stand() itself marks the stand as
    // in use. The other order would switch the whole server over to the stand on the first query.
    // The getters below keep the same order.
    if (!server_.StandInUse()) return FakeCollection(server_, "pLamps", out);
    return Collection("pLamps", server_.Stand().Lamps(), out);
  }
  STDMETHOD(get_pServos)(IDispatch** out) override {
    if (!server_.StandInUse()) return FakeCollection(server_, "pServos", out);
    return Collection("pServos", server_.Stand().Servos(), out);
  }
  STDMETHOD(get_pShutters)(IDispatch** out) override {
    if (!server_.StandInUse()) return FakeCollection(server_, "pShutters", out);
    return Collection("pShutters", server_.Stand().Shutters(), out);
  }
  STDMETHOD(get_pFilterSets)(IDispatch** out) override {
    if (!server_.StandInUse()) return FakeCollection(server_, "pFilterSets", out);
    return Collection("pFilterSets", server_.Stand().FilterSets(), out);
  }
  STDMETHOD(get_pObjectiveRevolvers)(IDispatch** out) override {
    if (!server_.StandInUse()) return FakeCollection(server_, "pObjectiveRevolvers", out);
    return Collection("pObjectiveRevolvers", server_.Stand().ObjectiveRevolvers(), out);
  }
  STDMETHOD(get_pPotentialObjectives)(IDispatch** out) override {
    // There is no device tree branch here, so the call itself goes through Stand() and marks the
    // stand as in use. The same holds for get_pInterfaces.
    return Collection("pPotentialObjectives", server_.Stand().PotentialObjectives(), out);
  }
  STDMETHOD(get_pInterfaces)(IDispatch** out) override {
    return Collection("pInterfaces", server_.Stand().Interfaces(), out);
  }
  STDMETHOD(get_pCameras)(IDispatch** out) override {
    if (!server_.StandInUse()) return FakeCollection(server_, "pCameras", out);
    if (out) *out = nullptr;
    // A stand without cameras answers E_NOINTERFACE and a null pointer. This path returns before
    // Collection would call Enter, so it logs the call itself.
    if (!server_.Stand().hasCameras) {
      server_.Log("pCameras");
      return E_NOINTERFACE;
    }
    return Collection("pCameras", server_.Stand().Cameras(), out);
  }
  STDMETHOD(bGetSystemState)(LONG* state, LONG* kind, VARIANT_BOOL* known) override {
    if (!Enter("bGetSystemState")) return E_FAIL;
    if (state == nullptr || kind == nullptr || known == nullptr) return E_POINTER;
    // Each valid poll counts a pending move down, and the poll that reaches zero already reports
    // the new state. With systemStatePolls at 3, the first two polls after bSetSystemState give
    // the old state and the third gives the requested one. Calls refused by Enter or made with a
    // null pointer do not count.
    if (server_.systemStatePollsLeft > 0 && --server_.systemStatePollsLeft == 0)
      ArriveAt(server_.requestedSystemState);
    // Without the stand the state always counts as known; only the stand can report an unknown
    // one.
    if (!server_.StandInUse()) {
      *state = server_.systemState;
      *kind = server_.systemKind;
      *known = VARIANT_TRUE;
      return S_OK;
    }
    const FakeStandDevices& stand = server_.Stand();
    *state = stand.systemState;
    *kind = stand.sliderKind;
    *known = stand.systemStateKnown ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  STDMETHOD(bSetSystemState)(LONG state, VARIANT_BOOL* result) override {
    // The log entry carries the requested state, while the injected failure is looked up under the
    // plain name, so one entry in failing covers all states. That is why Log and failing are used
    // here instead of Enter.
    server_.Log("bSetSystemState(" + std::to_string(state) + ")");
    if (server_.failing.count("bSetSystemState")) return E_FAIL;
    // Only a motorised slider follows; one moved by hand stays.
    const bool motorised = server_.StandInUse() ? server_.Stand().sliderKind == eMotorized
                                                : server_.systemKind == eMotorized;
    if (motorised) {
      // A new request replaces a pending one and restarts the count.
      server_.requestedSystemState = state;
      // A count of 0 arrives at once on the next line, and a positive one leaves the arrival to
      // bGetSystemState. A negative count becomes 0 here but does not arrive, so the old state
      // stays, like a move that never ends.
      server_.systemStatePollsLeft = std::max(server_.systemStatePolls, 0);
      if (server_.systemStatePolls == 0) ArriveAt(state);
    }
    // A slider that does not follow is no error: the call returns S_OK and only the result says
    // false. The result pointer may be null.
    if (result) *result = motorised ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  // Writes to the place bGetSystemState reads from. The choice is made on arrival, not at the
  // request, so a stand taken into use in between receives the state.
  void ArriveAt(LONG state) {
    if (server_.StandInUse()) server_.Stand().systemState = state;
    else server_.systemState = state;
  }
  STDMETHOD(bIsSystemModeBusy)(VARIANT_BOOL* result) override {
    if (!Enter("bIsSystemModeBusy")) return E_FAIL;
    if (!result) return E_POINTER;
    *result = server_.systemModeBusy;
    return S_OK;
  }
  STDMETHOD(get_pSystemInfo)(IDispatch** out) override {
    if (!Enter("pSystemInfo")) return E_FAIL;
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (!server_.hasSystemInfo) return E_NOINTERFACE;
    *out = &info_;
    info_.AddRef();
    return S_OK;
  }
  STDMETHOD(GetImageAxisState)(BOOL* exchangeXY, BOOL* mirrorX, BOOL* mirrorY) override {
    if (!Enter("GetImageAxisState")) return E_FAIL;
    // All three pointers are checked before the first write, so a failed call leaves none of them
    // changed.
    if (exchangeXY == nullptr || mirrorX == nullptr || mirrorY == nullptr) return E_POINTER;
    *exchangeXY = server_.exchangeXY;
    *mirrorX = server_.mirrorX;
    *mirrorY = server_.mirrorY;
    return S_OK;
  }

 protected:
  // Replaces the base's list instead of extending it, so that answersIHardware can turn the typed
  // interface off and leave the caller with IDispatch alone. The connection point container never
  // gets here, as QueryInterface handles it first.
  bool Answers(REFIID iid) override {
    if (iid == __uuidof(IHardware)) return server_.answersIHardware;
    return iid == IID_IUnknown || iid == IID_IDispatch;
  }

 private:
  HRESULT Collection(const char* name, IDispatch* collection, IDispatch** out) {
    if (!Enter(name)) return E_FAIL;
    if (out == nullptr) return E_POINTER;
    *out = collection;
    collection->AddRef();
    return S_OK;
  }
  FakeSystemInfo& info_;
  // Unless typedDetection is set, the call goes to the device tree under the same name. The
  // concrete device type is kept as a template parameter so that the conversion to IDispatch
  // happens here, once for all five kinds.
  template <class Device>
  HRESULT Detection(const char* name, Device* device, IDispatch** out) {
    if (!server_.typedDetection) return FakeCollection(server_, name, out);
    if (!Enter(name)) return E_FAIL;
    if (out == nullptr) return E_POINTER;
    *out = device;
    device->AddRef();
    return S_OK;
  }
  IDispatch& fcsController_;
  FakePhotoDetector detectors_;
  FakeAmplifier amplifiers_;
  FakeIntegrator integrators_;
  FakeDac dacs_;
  FakeScanner scanners_;
};

class FakeKetra final : public KetraStubs {
 public:
  FakeKetra(FakeHardwareServer& server, FakeHardware& hardware) : KetraStubs(server), hardware_(hardware) {}
  STDMETHOD(pHardwareObjects)(IDispatch** out) override {
    if (!Enter("pHardwareObjects")) return E_FAIL;
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    // Unlike the missing parts of the hardware object, which give E_NOINTERFACE, missing hardware
    // objects are reported as S_OK with a null pointer.
    if (!server_.hasHardwareObjects) return S_OK;
    *out = static_cast<IHardware*>(&hardware_);
    hardware_.AddRef();
    return S_OK;
  }
  STDMETHOD(strKetraVersion)(BSTR* version) override {
    if (!Enter("strKetraVersion")) return E_FAIL;
    if (version == nullptr) return E_POINTER;
    *version = yrel::com::BstrFromUtf8("Fake hardware server");
    return S_OK;
  }
  STDMETHOD(lBootMode)(LONG* mode) override {
    if (!Enter("lBootMode")) return E_FAIL;
    if (mode == nullptr) return E_POINTER;
    *mode = server_.bootMode;
    return S_OK;
  }
  STDMETHOD(bBootAll)(LONG lMode, VARIANT_BOOL* result) override {
    return Boot("bBootAll(" + std::to_string(lMode) + ")", lMode, result);
  }
  STDMETHOD(bBootAllNew)(LONG lMode, VARIANT_BOOL* result) override {
    return Boot("bBootAllNew(" + std::to_string(lMode) + ")", lMode, result);
  }
  STDMETHOD(bBootAllWithDatabase)(LONG lMode, BSTR strDatabase, VARIANT_BOOL* result) override {
    return Boot("bBootAllWithDatabase(" + std::to_string(lMode) + "," + yrel::com::BstrToUtf8(strDatabase) + ")", lMode,
                result);
  }
  // Boot does not touch bootComplete, so a test can let a boot call succeed and still report the
  // boot as running.
  STDMETHOD(bIsBootComplete)(VARIANT_BOOL* result) override {
    if (!Enter("bIsBootComplete")) return E_FAIL;
    if (result == nullptr) return E_POINTER;
    *result = server_.bootComplete ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  STDMETHOD(BootCancel)() override {
    // A cancel is only counted; boot mode and completion stay as they are.
    if (!Enter("BootCancel")) return E_FAIL;
    ++server_.bootCancels;
    return S_OK;
  }

 protected:
  bool Answers(REFIID iid) override { return Owned::Answers(iid) || iid == IID_IDispatch; }

 private:
  // Shared by the three boot calls, which differ only in the text given to Enter. Mode 0 always
  // succeeds. Any other mode needs the database and bootSucceeds: with bootSucceeds false, mode 2
  // returns S_OK with a false result and bootMode keeps its former value.
  HRESULT Boot(const std::string& call, LONG mode, VARIANT_BOOL* result) {
    if (!Enter(call.c_str())) return E_FAIL;
    if (result == nullptr) return E_POINTER;
    // A missing database is checked before bootSucceeds and wins over it. The message box is shown
    // before the call returns its false result.
    if (mode != 0 && server_.databaseMissing) {
      MessageBoxA(nullptr, "Wrong Database Path!", "Ketra", MB_OK | MB_ICONERROR);
      *result = VARIANT_FALSE;
      return S_OK;
    }
    const bool ok = mode == 0 || server_.bootSucceeds;
    if (ok) server_.bootMode = mode;
    *result = ok ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  FakeHardware& hardware_;
};

class FakeFcsController final : public Owned<IFcsController, FcsControllerStubs> {
 public:
  using Owned::Owned;
  // The position is written even when focusRead is false, and the call still returns S_OK. The
  // caller has to look at the success flag before using the value; the stage position below has
  // one flag for both axes.
  STDMETHOD(GetCurrentFocusPosition)(double* z, VARIANT_BOOL* success) override {
    if (!Enter("GetCurrentFocusPosition")) return E_FAIL;
    if (z == nullptr || success == nullptr) return E_POINTER;
    *z = server_.focusZ;
    *success = server_.focusRead ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  STDMETHOD(GetCurrentStagePosition)(double* x, double* y, VARIANT_BOOL* success) override {
    if (!Enter("GetCurrentStagePosition")) return E_FAIL;
    if (x == nullptr || y == nullptr || success == nullptr) return E_POINTER;
    *x = server_.stageX;
    *y = server_.stageY;
    *success = server_.stageRead ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
};

// The FCS controller as IHardware.pFcsController hands it out: a dispatch
// object that answers IFcsController with the controller above.
class FcsControllerObject final : public IDispatch {
 public:
  explicit FcsControllerObject(FakeFcsController& controller) : controller_(controller) {}
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    // The typed interface belongs to a different object, so the query is passed on and the
    // controller does its own counting.
    if (iid == __uuidof(IFcsController)) return controller_.QueryInterface(iid, out);
    *out = iid == IID_IUnknown || iid == IID_IDispatch ? static_cast<IDispatch*>(this) : nullptr;
    return *out ? S_OK : E_NOINTERFACE;
  }
  // Constants that never reach zero: the object is a member of Objects and must not be freed by
  // its callers.
  STDMETHOD_(ULONG, AddRef)() override { return 2; }
  STDMETHOD_(ULONG, Release)() override { return 1; }
  STDMETHOD(GetTypeInfoCount)(UINT*) override { return E_NOTIMPL; }
  STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  // Calls by name are not supported; a caller gets further only by querying for the typed
  // interface.
  STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHOD(Invoke)(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return DISP_E_MEMBERNOTFOUND;
  }

 private:
  FakeFcsController& controller_;
};

}  // namespace

// Members are built in the order declared and destroyed in reverse. Each one refers only to
// members above it, so the order must stay: the hardware needs info and fcsObject, and the
// document needs the hardware.
struct FakeHardwareServer::Objects {
  explicit Objects(FakeHardwareServer& server)
      : info(server), fcs(server), fcsObject(fcs), hardware(server, info, fcsObject), document(server, hardware) {}
  FakeSystemInfo info;
  FakeFcsController fcs;
  FcsControllerObject fcsObject;
  FakeHardware hardware;
  FakeKetra document;
};

// The stand is always built, but it answers only once it is in use: from the start for the stand
// role, otherwise from the first call of Stand().
FakeHardwareServer::FakeHardwareServer(Role role)
    : objects_(new Objects(*this)), stand_(std::make_unique<FakeStandDevices>(*this)), standInUse_(role == Role::kStand) {
  LoadDefaultScanHead();
}
FakeHardwareServer::~FakeHardwareServer() {
  // Reset by hand so that the stand goes before the objects; left to the member's own destructor
  // it would go after them.
  stand_.reset();
  delete objects_;
}

// Not a plain getter: the call switches the collections and the system state over to the stand,
// and nothing here switches them back.
FakeStandDevices& FakeHardwareServer::Stand() {
  standInUse_ = true;
  return *stand_;
}

// Fires dispatch id 1 with two arguments; the property events below use id 2 with four.
HRESULT FakeHardwareServer::FireEvent(LONG eventNr, const VARIANT& value) {
  return objects_->hardware.FireEvent(1, {CComVariant(eventNr), CComVariant(value)});
}

HRESULT FakeHardwareServer::FirePropertyEvent(LONG eventNr, const char* name, LONG propertyNr, const VARIANT& value) {
  CComVariant objectName(name);
  // A null name must reach the sinks as a null string, not as text. The variant owns its string,
  // so that is freed before the pointer is cleared.
  if (!name) SysFreeString(objectName.bstrVal), objectName.bstrVal = nullptr;
  return objects_->hardware.FireEvent(2, {CComVariant(eventNr), objectName, CComVariant(propertyNr), CComVariant(value)});
}

HRESULT FakeHardwareServer::FireEvent(LONG event, LONG parameter) { return FireEvent(event, CComVariant(parameter)); }

HRESULT FakeHardwareServer::FirePropertyEvent(LONG event, const char16_t* object, LONG property) {
  // The converted text is kept in a local because the call below takes a bare pointer into it. The
  // null test is repeated there, since a null object would otherwise turn into an empty name.
  const std::string name = object ? yrel::com::Utf16ToUtf8(object) : std::string();
  return FirePropertyEvent(event, object ? name.c_str() : nullptr, property, CComVariant());
}

size_t FakeHardwareServer::AdvisedSinks() const {
  std::vector<IUnknown*> sinks = objects_->hardware.Point().Sinks();
  // Sinks() hands out a reference with each pointer. They are given back at once, as only the
  // number is needed.
  for (IUnknown* sink : sinks) sink->Release();
  return sinks.size();
}

// Borrowed pointer: no reference is added for the caller, and it stays valid as long as the server
// does. The same goes for FcsController.
IDispatch* FakeHardwareServer::Document() { return &objects_->document; }
IFcsController* FakeHardwareServer::FcsController() { return &objects_->fcs; }

int FakeHardwareServer::CountCalls(const std::string& name) const {
  // Calls may be logged from another thread while a test counts them.
  std::lock_guard<std::mutex> guard(callsLock_);
  // Only whole entries match, so "bSetSystemState" does not count an entry "bSetSystemState(2)".
  return static_cast<int>(std::count(calls.begin(), calls.end(), name));
}

}  // namespace yrel::hardware::testing
