#include "hardware/testing/doubles/FakeHardwareServer.h"

#include <algorithm>

#include "interfaces/hardware/IAmplifier.h"
#include "interfaces/hardware/IDAC.h"
#include "interfaces/hardware/IIntegrator.h"
#include "interfaces/hardware/IPhotoDetector.h"
#include "interfaces/hardware/IScanner.h"
#include "platform/atl/IDispatchImpl.h"

// Every member of a declared interface as a logged E_NOTIMPL; the doubles
// below override the members they play.
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define YREL_FAKE_STUB_(kind, dispid, name, params) YREL_FAKE_STUB_##kind(name, params)
#define YREL_FAKE_STUB_METHOD(name, params) \
  STDMETHOD(name) params override { return Unplayed(#name); }
#define YREL_FAKE_STUB_PROPGET(name, params) \
  STDMETHOD(get_##name) params override { return Unplayed("get_" #name); }
#define YREL_FAKE_STUB_PROPPUT(name, params) \
  STDMETHOD(put_##name) params override { return Unplayed("put_" #name); }
#define YREL_FAKE_STUB_PROPPUTREF(name, params) \
  STDMETHOD(putref_##name) params override { return Unplayed("putref_" #name); }
#define YREL_FAKE_STUB_NAME(name, params)

namespace yrel::hardware::testing {
namespace {

// IUnknown of an object the double owns: references only count, and the
// interfaces it answers are the ones Answers names.
template <class Interface, class Base = Interface>
class Owned : public Base {
 public:
  explicit Owned(FakeHardwareServer& server) : server_(server) {}
  virtual ~Owned() = default;
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    *out = Answers(iid) ? static_cast<Interface*>(this) : nullptr;
    if (*out == nullptr) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHOD_(ULONG, AddRef)() override { return ++references_; }
  STDMETHOD_(ULONG, Release)() override { return --references_; }

 protected:
  virtual bool Answers(REFIID iid) { return iid == IID_IUnknown || iid == __uuidof(Interface); }
  // Logs the call; false when the test made the member fail.
  bool Enter(const char* name) {
    server_.calls.push_back(name);
    return server_.failing.count(name) == 0;
  }
  HRESULT Unplayed(const char* name) {
    server_.calls.push_back(name);
    return E_NOTIMPL;
  }
  FakeHardwareServer& server_;

 private:
  ULONG references_ = 1;
};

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

class FakeSystemInfo final : public SystemInfoStubs {
 public:
  using SystemInfoStubs::SystemInfoStubs;
  STDMETHOD(bIsUlvi)(SHORT* value) override {
    if (!Enter("bIsUlvi")) return E_FAIL;
    if (value == nullptr) return E_POINTER;
    *value = server_.ulvi;
    return S_OK;
  }

 protected:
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
  HRESULT Item(IDispatch** item) {
    if (item == nullptr) return E_POINTER;
    *item = this;
    this->AddRef();
    return S_OK;
  }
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

#define YREL_FAKE_ANSWER_(member, type, value)   \
  STDMETHOD(member)(type * out) override {       \
    if (!Enter(#member)) return E_FAIL;          \
    if (out == nullptr) return E_POINTER;        \
    *out = (value);                              \
    return S_OK;                                 \
  }

class FakePhotoDetector final : public PhotoDetectorStubs {
 public:
  using PhotoDetectorStubs::PhotoDetectorStubs;
  STDMETHOD(pItem)(VARIANT, IDispatch** item) override { return Enter("pItem") ? Item(item) : E_FAIL; }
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
  using AmplifierStubs::AmplifierStubs;
  STDMETHOD(pItem)(VARIANT, IDispatch** item) override { return Enter("pItem") ? Item(item) : E_FAIL; }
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
  using IntegratorStubs::IntegratorStubs;
  STDMETHOD(pItem)(VARIANT, IDispatch** item) override { return Enter("pItem") ? Item(item) : E_FAIL; }
  STDMETHOD(put_dIntegrationTime)(double) override { return Enter("put_dIntegrationTime") ? S_OK : E_FAIL; }
  STDMETHOD(put_lModeBits)(LONG) override { return Enter("put_lModeBits") ? S_OK : E_FAIL; }
  STDMETHOD(dCalcObservationPerc)(double, double* percent) override {
    if (!Enter("dCalcObservationPerc")) return E_FAIL;
    if (percent == nullptr) return E_POINTER;
    *percent = 80.0;
    return S_OK;
  }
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
  using DacStubs::DacStubs;
  STDMETHOD(pItem)(VARIANT, IDispatch** item) override { return Enter("pItem") ? Item(item) : E_FAIL; }
  STDMETHOD(put_lValue)(LONG value) override {
    if (!Enter("put_lValue")) return E_FAIL;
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
  using ScannerStubs::ScannerStubs;
  STDMETHOD(pItem)(VARIANT, IDispatch** item) override { return Enter("pItem") ? Item(item) : E_FAIL; }
  STDMETHOD(dReadMaxFrequency)(double, double* frequency) override {
    if (!Enter("dReadMaxFrequency")) return E_FAIL;
    if (frequency == nullptr) return E_POINTER;
    *frequency = 1302.08333333;
    return S_OK;
  }
  STDMETHOD(lGetSpeedFromFrequency)(double frequency, LONG* speed) override {
    if (!Enter("lGetSpeedFromFrequency")) return E_FAIL;
    if (speed == nullptr) return E_POINTER;
    *speed = frequency < 500 ? 1 : 13;
    return S_OK;
  }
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

class FakeHardware final : public HardwareStubs {
 public:
  FakeHardware(FakeHardwareServer& server, FakeSystemInfo& info)
      : HardwareStubs(server),
        info_(info),
        detectors_(server),
        amplifiers_(server),
        integrators_(server),
        dacs_(server),
        scanners_(server) {}
  STDMETHOD(get_pPhotoDetectors)(IDispatch** out) override { return Hand("pPhotoDetectors", &detectors_, out); }
  STDMETHOD(get_pAmplifiers)(IDispatch** out) override { return Hand("pAmplifiers", &amplifiers_, out); }
  STDMETHOD(get_pIntegrators)(IDispatch** out) override { return Hand("pIntegrators", &integrators_, out); }
  STDMETHOD(get_pDACs)(IDispatch** out) override { return Hand("pDACs", &dacs_, out); }
  STDMETHOD(get_pScanner)(IDispatch** out) override { return Hand("pScanner", &scanners_, out); }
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
    if (exchangeXY == nullptr || mirrorX == nullptr || mirrorY == nullptr) return E_POINTER;
    *exchangeXY = server_.exchangeXY;
    *mirrorX = server_.mirrorX;
    *mirrorY = server_.mirrorY;
    return S_OK;
  }

 protected:
  bool Answers(REFIID iid) override {
    if (iid == __uuidof(IHardware)) return server_.answersIHardware;
    return iid == IID_IUnknown || iid == IID_IDispatch;
  }

 private:
  template <class Device>
  HRESULT Hand(const char* name, Device* device, IDispatch** out) {
    if (!Enter(name)) return E_FAIL;
    if (out == nullptr) return E_POINTER;
    *out = device;
    device->AddRef();
    return S_OK;
  }

  FakeSystemInfo& info_;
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
    if (!server_.hasHardwareObjects) return S_OK;
    *out = static_cast<IHardware*>(&hardware_);
    hardware_.AddRef();
    return S_OK;
  }

 protected:
  bool Answers(REFIID iid) override { return Owned::Answers(iid) || iid == IID_IDispatch; }

 private:
  FakeHardware& hardware_;
};

class FakeFcsController final : public Owned<IFcsController> {
 public:
  using Owned::Owned;
  STDMETHOD(GetCurrentFocusPosition)(double* z, BOOL* success) override {
    if (!Enter("GetCurrentFocusPosition")) return E_FAIL;
    if (z == nullptr || success == nullptr) return E_POINTER;
    *z = server_.focusZ;
    *success = server_.focusRead;
    return S_OK;
  }
  STDMETHOD(GetCurrentStagePosition)(double* x, double* y, BOOL* success) override {
    if (!Enter("GetCurrentStagePosition")) return E_FAIL;
    if (x == nullptr || y == nullptr || success == nullptr) return E_POINTER;
    *x = server_.stageX;
    *y = server_.stageY;
    *success = server_.stageRead;
    return S_OK;
  }
};

}  // namespace

struct FakeHardwareServer::Objects {
  explicit Objects(FakeHardwareServer& server)
      : info(server), hardware(server, info), document(server, hardware), fcs(server) {}
  FakeSystemInfo info;
  FakeHardware hardware;
  FakeKetra document;
  FakeFcsController fcs;
};

FakeHardwareServer::FakeHardwareServer() : objects_(new Objects(*this)) {}
FakeHardwareServer::~FakeHardwareServer() { delete objects_; }

IDispatch* FakeHardwareServer::Document() { return &objects_->document; }
IFcsController* FakeHardwareServer::FcsController() { return &objects_->fcs; }

int FakeHardwareServer::CountCalls(const std::string& name) const {
  return static_cast<int>(std::count(calls.begin(), calls.end(), name));
}

}  // namespace yrel::hardware::testing
