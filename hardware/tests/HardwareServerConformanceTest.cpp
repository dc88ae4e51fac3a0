// What a client relies on of the hardware server's document, its hardware
// objects and system information: the double under hardware/testing and the
// server itself (booted on the simulated instrument) answer the same.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "hardware/testing/doubles/FakeHardwareServer.h"
#include "interfaces/hardware/IAmplifier.h"
#include "interfaces/hardware/IDAC.h"
#include "interfaces/hardware/IHardware.h"
#include "interfaces/hardware/IIntegrator.h"
#include "interfaces/hardware/IPhotoDetector.h"
#include "interfaces/hardware/IScanner.h"
#include "interfaces/hardware/ISystemInfo.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/Clock.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/instrument/install/InstrumentInstall.h"
#include "platform/instrument/SimulatedBoard.h"
#include "platform/registry/Registry.h"
#include "platform/testing/TestHome.h"

namespace {

// One implementation of the hardware server, with or without its hardware objects.
class ServerUnderTest {
 public:
  virtual ~ServerUnderTest() = default;
  virtual void Start(bool withHardwareObjects) = 0;
  virtual IDispatch* Document() = 0;
};

class Double final : public ServerUnderTest {
 public:
  void Start(bool withHardwareObjects) override { server_.hasHardwareObjects = withHardwareObjects; }
  IDispatch* Document() override { return server_.Document(); }

 private:
  yrel::hardware::testing::FakeHardwareServer server_;
};

class Server final : public ServerUnderTest {
 public:
  void Start(bool withHardwareObjects) override {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    initialised_ = true;
    ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(KETRA_SERVER_PATH), S_OK);
    ASSERT_EQ(document_.CoCreateInstance(u"Ketra.Document"), S_OK);
    if (!withHardwareObjects) return;
    const std::string home = yrel::testing::TestHome();
    ASSERT_TRUE(yrel::instrument::InstallSimulatedInstrument(home));
    yrel::instrument::SimulatedBoard::Instance().Reset();
    VARIANT_BOOL booted = VARIANT_FALSE;
    ASSERT_EQ(document_->bBootAll(1, &booted), S_OK);
    ASSERT_EQ(booted, VARIANT_TRUE);
    // The boot runs on its own thread; the devices are there once it is complete.
    VARIANT_BOOL complete = VARIANT_FALSE;
    for (int i = 0; i < 5000 && !complete; ++i) {
      document_->bIsBootComplete(&complete);
      if (!complete) Sleep(2);
    }
    ASSERT_EQ(complete, VARIANT_TRUE);
  }
  IDispatch* Document() override { return document_; }
  ~Server() override {
    if (document_) {
      VARIANT_BOOL ok;
      document_->bBootAll(0, &ok);
    }
    document_.Release();
    if (initialised_) {
      CoFreeUnusedLibraries();
      CoUninitialize();
    }
  }

 private:
  CComPtr<IKetra> document_;
  bool initialised_ = false;
};

struct Implementation {
  const char* name;
  std::function<std::unique_ptr<ServerUnderTest>()> make;
};

HRESULT CallMethod(IDispatch* object, DISPID member, VARIANT* result) {
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  return object->Invoke(member, IID_NULL, 0, DISPATCH_METHOD, &none, result, nullptr, nullptr);
}

class HardwareServerConformance : public ::testing::TestWithParam<Implementation> {
 protected:
  void Start(bool withHardwareObjects) {
    server = GetParam().make();
    server->Start(withHardwareObjects);
  }
  // The hardware objects as a client reaches them: DISPID 3 of the document.
  CComPtr<IHardware> Hardware() {
    CComVariant objects;
    EXPECT_EQ(CallMethod(server->Document(), 3, &objects), S_OK);
    EXPECT_EQ(objects.vt, VT_DISPATCH);
    CComPtr<IHardware> hardware;
    if (objects.vt == VT_DISPATCH && objects.pdispVal)
      objects.pdispVal->QueryInterface(__uuidof(IHardware), reinterpret_cast<void**>(&hardware));
    return hardware;
  }
  std::unique_ptr<ServerUnderTest> server;
};

TEST_P(HardwareServerConformance, TheDocumentNamesItsHardwareObjectsMember) {
  Start(true);
  if (HasFatalFailure()) return;
  LPOLESTR name = const_cast<LPOLESTR>(u"pHardwareObjects");
  DISPID id = -1;
  ASSERT_EQ(server->Document()->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), S_OK);
  EXPECT_EQ(id, 3);
}

TEST_P(HardwareServerConformance, WithoutHardwareObjectsTheDocumentAnswersNone) {
  Start(false);
  if (HasFatalFailure()) return;
  CComVariant objects;
  ASSERT_EQ(CallMethod(server->Document(), 3, &objects), S_OK);
  EXPECT_TRUE(objects.vt == VT_EMPTY || (objects.vt == VT_DISPATCH && objects.pdispVal == nullptr));
}

TEST_P(HardwareServerConformance, TheHardwareObjectsTellTheImageAxes) {
  Start(true);
  if (HasFatalFailure()) return;
  CComPtr<IHardware> hardware = Hardware();
  ASSERT_TRUE(hardware);
  BOOL exchange = 7, mirrorX = 7, mirrorY = 7;
  EXPECT_EQ(hardware->GetImageAxisState(nullptr, &mirrorX, &mirrorY), E_POINTER);
  ASSERT_EQ(hardware->GetImageAxisState(&exchange, &mirrorX, &mirrorY), S_OK);
  for (BOOL axis : {exchange, mirrorX, mirrorY}) EXPECT_TRUE(axis == 0 || axis == 1 || axis == -1) << axis;
}

TEST_P(HardwareServerConformance, TheSystemInformationTellsTheStand) {
  Start(true);
  if (HasFatalFailure()) return;
  CComPtr<IHardware> hardware = Hardware();
  ASSERT_TRUE(hardware);
  EXPECT_EQ(hardware->get_pSystemInfo(nullptr), E_POINTER);
  CComPtr<IDispatch> info;
  ASSERT_EQ(hardware->get_pSystemInfo(&info), S_OK);
  ASSERT_TRUE(info);
  CComPtr<ISystemInfo> typed;
  EXPECT_EQ(info->QueryInterface(__uuidof(ISystemInfo), reinterpret_cast<void**>(&typed)), S_OK);
  CComVariant ulvi;
  ASSERT_EQ(CallMethod(info, 9, &ulvi), S_OK);
  EXPECT_EQ(ulvi.vt, VT_I2);
}

// The first device of a detection collection, as its interface.
template <class Interface>
CComPtr<Interface> FirstDevice(IHardware* hardware, HRESULT (IHardware::*collection)(IDispatch**)) {
  CComPtr<IDispatch> object;
  EXPECT_EQ((hardware->*collection)(&object), S_OK);
  CComQIPtr<Interface> typed(object.p);
  CComPtr<Interface> device;
  if (!typed) return device;
  CComPtr<IDispatch> item;
  EXPECT_EQ(typed->pItem(CComVariant(LONG(0)), &item), S_OK);
  CComQIPtr<Interface> first(item.p);
  device = first;
  return device;
}

TEST_P(HardwareServerConformance, TheDetectorsAnswerWhatTheScanControllerAsks) {
  Start(true);
  if (HasFatalFailure()) return;
  CComPtr<IHardware> hardware = Hardware();
  ASSERT_TRUE(hardware);
  CComPtr<IPhotoDetector> detector = FirstDevice<IPhotoDetector>(hardware, &IHardware::get_pPhotoDetectors);
  ASSERT_TRUE(detector);
  double minimum = -1, maximum = -1, bandwidth = -1, gain = -1, volts = -1;
  ASSERT_EQ(detector->dMinVoltage(&minimum), S_OK);
  ASSERT_EQ(detector->dMaxVoltage(&maximum), S_OK);
  EXPECT_LT(minimum, maximum);
  ASSERT_EQ(detector->dSpectralBandwidth(&bandwidth), S_OK);
  EXPECT_GT(bandwidth, 0);
  LONG channels = 0, type = 0, input = 0;
  ASSERT_EQ(detector->lOutputChannels(&channels), S_OK);
  EXPECT_GE(channels, 1);
  ASSERT_EQ(detector->lDetectorType(&type), S_OK);
  EXPECT_TRUE(type >= 1 && type <= 6) << type;
  ASSERT_EQ(detector->lInputChannelNo(&input), S_OK);
  EXPECT_GE(input, 1);
  ASSERT_EQ(detector->put_bOn(1), S_OK);
  ASSERT_EQ(detector->put_dVoltage((minimum + maximum) / 2), S_OK);
  SHORT busy = -1;
  ASSERT_EQ(detector->bIsBusy(&busy), S_OK);
  EXPECT_TRUE(busy == 0 || busy == 1);
  ASSERT_EQ(detector->dTranslateVolatageToGain(maximum, &gain), S_OK);
  ASSERT_EQ(detector->dTranslateGainToVolatage(gain, &volts), S_OK);
  EXPECT_NEAR(volts, maximum, 1e-6 * maximum);
}

TEST_P(HardwareServerConformance, AmplifiersIntegratorsDacsAndScannersAnswerWhatTheScanControllerAsks) {
  Start(true);
  if (HasFatalFailure()) return;
  CComPtr<IHardware> hardware = Hardware();
  ASSERT_TRUE(hardware);

  CComPtr<IAmplifier> amplifier = FirstDevice<IAmplifier>(hardware, &IHardware::get_pAmplifiers);
  ASSERT_TRUE(amplifier);
  double low = 0, high = 0, correction = 0;
  ASSERT_EQ(amplifier->dMinGain(&low), S_OK);
  ASSERT_EQ(amplifier->dMaxGain(&high), S_OK);
  EXPECT_LE(low, high);
  ASSERT_EQ(amplifier->dMinOffset(&low), S_OK);
  ASSERT_EQ(amplifier->dMaxOffset(&high), S_OK);
  EXPECT_LT(low, high);
  SHORT written = -1;
  ASSERT_EQ(amplifier->WriteGainWithIncr(1, 2.0, 0.1, &written), S_OK);
  ASSERT_EQ(amplifier->WriteOffsetWithIncr(1, 0.0, 0.1, &written), S_OK);
  ASSERT_EQ(amplifier->put_dGainCorrectionT(1, 1.5), S_OK);
  ASSERT_EQ(amplifier->get_dGainCorrectionT(1, &correction), S_OK);
  EXPECT_EQ(correction, 1.5);
  ASSERT_EQ(amplifier->get_dGainCorrectionT(12, &correction), S_OK);
  EXPECT_EQ(correction, -1.0);

  CComPtr<IIntegrator> integrator = FirstDevice<IIntegrator>(hardware, &IHardware::get_pIntegrators);
  ASSERT_TRUE(integrator);
  ASSERT_EQ(integrator->put_dIntegrationTime(5e-6), S_OK);
  ASSERT_EQ(integrator->put_lModeBits(9), S_OK);
  double shortest = 0, longest = 0, percent = 0;
  ASSERT_EQ(integrator->dMinPixelTime(&shortest), S_OK);
  ASSERT_EQ(integrator->dMaxPixelTime(&longest), S_OK);
  EXPECT_LT(shortest, longest);
  ASSERT_EQ(integrator->dCalcObservationPerc(1e-5, &percent), S_OK);
  EXPECT_GT(percent, 50);
  ASSERT_EQ(integrator->dCalcGainCorrection(1e-5, 50, &correction), S_OK);
  EXPECT_LT(correction, 0);  // too little of the pixel observed

  CComPtr<IDAC> dac = FirstDevice<IDAC>(hardware, &IHardware::get_pDACs);
  ASSERT_TRUE(dac);
  LONG minimum = -1, maximum = -1, value = -1;
  ASSERT_EQ(dac->lMinValue(&minimum), S_OK);
  ASSERT_EQ(dac->lMaxValue(&maximum), S_OK);
  EXPECT_LT(minimum, maximum);
  ASSERT_EQ(dac->put_lValue(maximum + 100), S_OK);
  ASSERT_EQ(dac->get_lValue(&value), S_OK);
  EXPECT_LE(value, maximum);

  CComPtr<IScanner> scanner = FirstDevice<IScanner>(hardware, &IHardware::get_pScanner);
  ASSERT_TRUE(scanner);
  LONG fastest = 0, speed = 0;
  double angle = 0, frequency = 0, limit = 0;
  ASSERT_EQ(scanner->lReadMaxSpeed(&fastest), S_OK);
  EXPECT_GE(fastest, 1);
  ASSERT_EQ(scanner->dReadMaxAngle(&angle), S_OK);
  EXPECT_GT(angle, 0);
  ASSERT_EQ(scanner->dGetScannerFrequencyFromSpeed(fastest, &frequency), S_OK);
  ASSERT_EQ(scanner->lGetSpeedFromFrequency(frequency, &speed), S_OK);
  EXPECT_EQ(speed, fastest);
  ASSERT_EQ(scanner->dReadMaxFrequency(10.0, &limit), S_OK);
  EXPECT_GT(limit, 0);
}

INSTANTIATE_TEST_SUITE_P(Implementations, HardwareServerConformance,
                         ::testing::Values(Implementation{"Double", [] { return std::make_unique<Double>(); }},
                                           Implementation{"Server", [] { return std::make_unique<Server>(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
