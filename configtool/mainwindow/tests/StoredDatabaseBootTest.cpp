#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "configtool/mainwindow/Form1.h"
#include "configtool/testing/DialogScript.h"
#include "configtool/testing/InstalledTool.h"
#include "configtool/tools/SystemDatabase.h"
#include "configtool/tools/Tools.h"
#include "interfaces/hardware/IAmplifier.h"
#include "interfaces/hardware/IHardware.h"
#include "interfaces/hardware/IIntegrator.h"
#include "interfaces/hardware/IPhotoDetector.h"
#include "interfaces/hardware/IServo.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/AccessToken.h"
#include "platform/base/ManualClock.h"
#include "platform/com/Bstr.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/instrument/CanGateway.h"
#include "platform/instrument/InstrumentDevices.h"
#include "platform/instrument/SimulatedBoard.h"
#include "platform/instrument/install/InstrumentInstall.h"
#include "platform/testing/TestHome.h"
#include "platform/win/MessageBox.h"

namespace StoredBoot {
namespace {

using namespace yrel::setarn;
namespace tool = yrel::setarn::testing;
using yrel::instrument::CanGateway;

// Boots the hardware server from the installed database; check runs while it is booted.
void Boot(const std::function<void(IHardware&)>& check) {
  yrel::platform::SetTokenGroupsForTesting(std::nullopt);
  ASSERT_EQ(CoInitialize(nullptr), S_OK);
  ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(KETRA_SERVER_PATH), S_OK);
  {
    CComPtr<IKetra> document;
    ASSERT_EQ(document.CoCreateInstance(u"Ketra.Document"), S_OK);
    yrel::instrument::SimulatedBoard::Instance().Reset();
    CanGateway::Instance().Reset();
    VARIANT_BOOL booted = VARIANT_FALSE;
    ASSERT_EQ(document->bBootAll(1, &booted), S_OK);
    EXPECT_EQ(booted, VARIANT_TRUE);
    CComVariant objects;
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    EXPECT_EQ(document->Invoke(3, IID_NULL, 0, DISPATCH_METHOD, &none, &objects, nullptr, nullptr), S_OK);
    CComQIPtr<IHardware> hardware(objects.vt == VT_DISPATCH ? objects.pdispVal : nullptr);
    EXPECT_TRUE(hardware);
    if (hardware) check(*hardware);
    VARIANT_BOOL ok;
    document->bBootAll(0, &ok);
  }
  CoFreeUnusedLibraries();
  CoUninitialize();
}

// A device of a collection by its database name, or null.
CComPtr<IDispatch> Item(IHardware& hardware, HRESULT (IHardware::*getter)(IDispatch**), const std::string& name) {
  CComPtr<IDispatch> collection;
  CComPtr<IDispatch> device;
  if ((hardware.*getter)(&collection) != S_OK || !collection) return device;
  LPOLESTR member = const_cast<LPOLESTR>(u"pItem");
  DISPID item = DISPID_UNKNOWN;
  if (collection->GetIDsOfNames(IID_NULL, &member, 1, 0, &item) != S_OK) return device;
  CComVariant key(name.c_str()), result;
  DISPPARAMS args{&key, nullptr, 1, 0};
  if (collection->Invoke(item, IID_NULL, 0, DISPATCH_METHOD, &args, &result, nullptr, nullptr) == S_OK &&
      result.vt == VT_DISPATCH)
    device = result.pdispVal;
  return device;
}

HRESULT PutLong(IDispatch* object, DISPID member, LONG value) {
  CComVariant argument(value);
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS args{&argument, &named, 1, 1};
  return object->Invoke(member, IID_NULL, 0, DISPATCH_PROPERTYPUT, &args, nullptr, nullptr, nullptr);
}

struct Layout {
  const char* name;
  std::function<void()> install;
  // The database's names of the device table's converters where they differ.
  std::map<std::string, std::string> dacNames;
  // The converters of chains the layout leaves switched off.
  std::set<std::string> off;
  // The detectors' digital ports.
  std::vector<std::string> dioNames;
  // The servos of the device table the layout leaves switched off.
  std::set<std::string> servosOff;
};

// Moves a servo and waits on the manual clock until it is no longer busy.
void MoveServo(IServo& servo, LONG value) {
  yrel::platform::ManualClock clock;
  ASSERT_EQ(servo.put_lValue(value), S_OK);
  SHORT busy = 1;
  for (int i = 0; i < 400 && busy; ++i) {
    clock.Advance(50);
    clock.WaitForTimedWaiters(1, std::chrono::seconds(2));
    servo.bIsBusy(&busy);
  }
  EXPECT_EQ(busy, 0);
}

void InstallDefault() { ASSERT_TRUE(yrel::instrument::InstallSimulatedInstrument(yrel::testing::TestHome())); }

// The installed database as the tool stores it after `edit`.
void StoreEdited(const std::function<void(Form1&)>& edit) {
  tool::InstallTool();
  Form1Options options;
  options.wait = [](long) {};
  Form1 form(options);
  form.Load();
  ASSERT_TRUE(SystemDatabase()) << form.Message();
  tool::DialogScript script({}, {IDYES});
  ASSERT_NO_FATAL_FAILURE(edit(form));
  form.Button("CmdStore").Press();
  ASSERT_TRUE(SystemDatabase()) << form.Message();
  form.Unload();
}

// Every page of the tool visited, the second confocal detector switched off
// and on again on the Scan Head page, and the whole stored.
void InstallVisited() {
  StoreEdited([](Form1& form) {
    for (int tab = 0; tab < 7; ++tab) form.Tabs().SetTab(tab);
    form.Tabs().SetTab(3);
    form.Check("CheckPmt2").Press();
    form.Check("CheckPmt2").Press();
    ASSERT_TRUE(form.Check("CheckPmt2").Checked());
  });
}

TEST(StoredBoot, TheDetectionChainAndTheCanDevicesAnswerAsOnTheInstalledDatabase) {
  const Layout layouts[] = {
      {"installed", InstallDefault, {}, {}, {"DetectorPort"}, {}},
      {"stored by the tool", InstallVisited, {}, {}, {"DetectorPort"}, {}},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    layout.install();
    if (HasFatalFailure()) return;
    Boot([&](IHardware& hardware) {
      // Every converter of the device table takes a value to its register.
      for (const yrel::instrument::CanDeviceEntry& device : yrel::instrument::CanDevices()) {
        if (device.kind != yrel::instrument::CanDeviceKind::Dac) continue;
        const auto renamed = layout.dacNames.find(device.name);
        const std::string name = renamed == layout.dacNames.end() ? device.name : renamed->second;
        SCOPED_TRACE(name);
        CComPtr<IDispatch> dac = Item(hardware, &IHardware::get_pDACs, name);
        if (layout.off.count(name)) {
          EXPECT_FALSE(dac);
          continue;
        }
        ASSERT_TRUE(dac);
        const LONG value = 100 + device.subAddress;
        EXPECT_EQ(PutLong(dac, 1, value), S_OK);
        EXPECT_EQ(CanGateway::Instance().Register(device.node, "CV", device.subAddress), value);
      }
      // The detectors take a gain command through their supplies' DACs:
      // 600 V of 1250 V at 10 V full scale.
      for (const auto& [detectorName, sub] : {std::pair{"Pmt1", 1}, std::pair{"Pmt2", 2}}) {
        SCOPED_TRACE(detectorName);
        CComQIPtr<IPhotoDetector> detector(Item(hardware, &IHardware::get_pPhotoDetectors, detectorName).p);
        ASSERT_TRUE(detector);
        EXPECT_EQ(detector->put_bOn(1), S_OK);
        EXPECT_EQ(detector->put_dVoltage(600.0), S_OK);
        const double expected = 600.0 / yrel::instrument::kSupplyVoltsPerDacVolt / 10.0 * 4095;
        EXPECT_NEAR(double(CanGateway::Instance().Register('A', "CV", sub)), expected, 2.0);
      }
      // The amplifiers answer with the device table's gain range.
      for (const char* name : {"Amplifier1", "Amplifier2", "Amplifier3"}) {
        SCOPED_TRACE(name);
        CComQIPtr<IAmplifier> amplifier(Item(hardware, &IHardware::get_pAmplifiers, name).p);
        ASSERT_TRUE(amplifier);
        double low = 0, high = 0;
        EXPECT_EQ(amplifier->dMinGain(&low), S_OK);
        EXPECT_EQ(amplifier->dMaxGain(&high), S_OK);
        EXPECT_EQ(low, 1.0);
        EXPECT_EQ(high, 10.0);
      }
      // The stand's and the scan unit's servos answer, and a move reaches
      // each node.
      for (const yrel::instrument::ServoEntry& entry : yrel::instrument::Servos()) {
        SCOPED_TRACE(entry.name);
        CComQIPtr<IServo> servo(Item(hardware, &IHardware::get_pServos, entry.name).p);
        if (layout.servosOff.count(entry.name)) {
          EXPECT_FALSE(servo);
          continue;
        }
        EXPECT_TRUE(servo);
        if (!servo) continue;
        CComBSTR status;
        servo->strStatus(&status);
        EXPECT_EQ(yrel::com::BstrToUtf8(status), "connected");
      }
      for (const auto& [name, node, sub] : {std::tuple{"Servo2", 'H', 2}, std::tuple{"CollimatorDrive", 'I', 9}}) {
        SCOPED_TRACE(name);
        CComQIPtr<IServo> servo(Item(hardware, &IHardware::get_pServos, name).p);
        ASSERT_TRUE(servo);
        MoveServo(*servo, 640);
        EXPECT_EQ(CanGateway::Instance().ServoValue(node, sub), 640);
      }
      for (const auto& [collection, name] :
           {std::pair{&IHardware::get_pObjectiveRevolvers, "OBJREV"}, std::pair{&IHardware::get_pFocus, "Focus"}})
        EXPECT_TRUE(Item(hardware, collection, name)) << name;
      // The rest of the chain by the names each database gives it.
      struct Present {
        HRESULT (IHardware::*collection)(IDispatch**);
        std::vector<std::string> names;
      };
      for (const Present& present :
           {Present{&IHardware::get_pIntegrators, {"Int1", "Int2"}}, Present{&IHardware::get_pDIOs, layout.dioNames},
            Present{&IHardware::get_pStatus, {"DetectorStatus"}},
            Present{&IHardware::get_pVideoSwitches, {"VideoSwitch"}},
            Present{&IHardware::get_pInterfaces, {"COM1", "CAN1", "CAN2", "CANH", "CANI", "CANO"}}})
        for (const std::string& name : present.names) EXPECT_TRUE(Item(hardware, present.collection, name)) << name;
      // Each node of the bus was asked for its firmware.
      const std::vector<std::string> sent = CanGateway::Instance().SentTexts();
      for (const char node : {'A', 'V', 'H', 'I', 'O'}) {
        bool asked = false;
        for (const std::string& text : sent) asked = asked || (text.size() > 2 && text[0] == node && text[1] == 'P');
        EXPECT_TRUE(asked) << node;
      }
    });
  }
}

// The non-descanned detectors' chains switched on the NDD page; the first
// is the instrument's transmitted-light detector, in use already.
void InstallNdd() {
  StoreEdited([](Form1& form) {
    form.Check("CheckNDD").Press();
    form.Tabs().SetTab(5);
    form.Option("OptNDD").Press();
    for (const char* box : {"CheckNDD1", "CheckNDD2", "CheckNDD3", "CheckNDD4"}) {
      if (!form.Check(box).Checked()) form.Check(box).Press();
      ASSERT_TRUE(form.Check(box).Checked()) << box << ": " << form.Message();
    }
  });
}

// A device's "strStatus", through its dispatch interface.
std::string StatusOf(IDispatch* device) {
  LPOLESTR member = const_cast<LPOLESTR>(u"strStatus");
  DISPID id = DISPID_UNKNOWN;
  if (!device || device->GetIDsOfNames(IID_NULL, &member, 1, 0, &id) != S_OK) return "";
  CComVariant result;
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  if (device->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &none, &result, nullptr, nullptr) != S_OK ||
      result.vt != VT_BSTR)
    return "";
  return yrel::com::BstrToUtf8(result.bstrVal);
}

TEST(StoredBoot, TheNonDescannedDetectorsSwitchedOnTheNddPageConnectOnTheirNodesAndTakeAGainCommand) {
  InstallNdd();
  if (HasFatalFailure()) return;
  Boot([](IHardware& hardware) {
    for (const yrel::instrument::NddChainEntry& chain : yrel::instrument::NddChains()) {
      const yrel::instrument::DetectorEntry& d = chain.detector;
      // The transmitted-light detector keeps the instrument's own chain.
      if (std::string(d.name) == "PmtD") continue;
      SCOPED_TRACE(d.name);
      const char node = chain.node;
      EXPECT_EQ(StatusOf(Item(hardware, &IHardware::get_pInterfaces, yrel::instrument::CanNodeOf(node)->name)),
                "connected");
      for (const char* dac : {d.dac, chain.referenceDac})
        EXPECT_EQ(StatusOf(Item(hardware, &IHardware::get_pDACs, dac)), "connected") << dac;
      EXPECT_EQ(StatusOf(Item(hardware, &IHardware::get_pDIOs, chain.port)), "connected");
      // The gain command reaches the supply's DAC on the detector's node:
      // 600 V of 1250 V at 10 V full scale.
      CComQIPtr<IPhotoDetector> detector(Item(hardware, &IHardware::get_pPhotoDetectors, d.name).p);
      ASSERT_TRUE(detector);
      EXPECT_EQ(StatusOf(detector), "connected");
      EXPECT_EQ(detector->put_bOn(1), S_OK);
      EXPECT_EQ(detector->put_dVoltage(600.0), S_OK);
      const double expected = 600.0 / yrel::instrument::kSupplyVoltsPerDacVolt / 10.0 * 4095;
      EXPECT_NEAR(double(CanGateway::Instance().Register(node, "CV", yrel::instrument::kNddSupplySubAddress)),
                  expected, 2.0);
      CComQIPtr<IAmplifier> amplifier(Item(hardware, &IHardware::get_pAmplifiers, chain.amplifier).p);
      ASSERT_TRUE(amplifier);
      EXPECT_EQ(StatusOf(amplifier), "connected");
      double high = 0;
      EXPECT_EQ(amplifier->dMaxGain(&high), S_OK);
      EXPECT_EQ(high, 10.0);
      // The integrator's mode reaches its register on the node.
      CComQIPtr<IIntegrator> integrator(Item(hardware, &IHardware::get_pIntegrators, chain.integrator).p);
      ASSERT_TRUE(integrator);
      EXPECT_EQ(StatusOf(integrator), "connected");
      EXPECT_EQ(integrator->put_lModeBits(6), S_OK);
      EXPECT_EQ(CanGateway::Instance().Register(node, "CB", yrel::instrument::kNddPortSubAddress), 6);
    }
  });
}

}  // namespace
}  // namespace StoredBoot
