// Temperature sensors on the simulated CAN node, an ADC channel, the
// measuring instrument and the incubator on serial lines: each kind's
// conversion, their failures, interval polling and the history on the test
// clock, the default database's sensors and the reboot of all.
#include <gtest/gtest.h>

#include <cmath>

#include "hardware/core/HardwareSystem.h"
#include "hardware/detection/Adc.h"
#include "hardware/interfaces/InterfaceRegistry.h"
#include "hardware/interfaces/SerialPort.h"
#include "hardware/microscope/CmdTemperatureSensorALMEMO.h"
#include "hardware/microscope/CmdTemperatureSensorCan.h"
#include "hardware/microscope/TemperatureSensor.h"
#include "hardware/microscope/TemperatureSensorBoot.h"
#include "hardware/testing/CanBusFixture.h"
#include "hardware/testing/ClockDriver.h"
#include "hardware/testing/MapRecord.h"
#include "interfaces/hardware/ITemperatureSensor.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/ManualClock.h"
#include "platform/com/SafeArray.h"
#include "platform/dao/testing/DaoFixture.h"
#include "platform/instrument/AlmemoInstrument.h"
#include "platform/instrument/IncubatorController.h"
#include "platform/instrument/InstrumentDatabase.h"
#include "platform/instrument/SerialLine.h"

namespace yrel::hardware {
namespace {

using testing::MapRecord;

// Builds a sensor's record from what differs between the tests: kind, interface, sub-address and
// whether it is polled. The rest is shared: the limit of 40, the interval 00:05:00, which the
// sensor reports as 300 seconds, and the coefficients a0 to a2, which the analogue test works
// through. "Control" has to match the "ID Available" of an interface or ADC, because the sensor
// finds its channel by that name.
MapRecord SensorRecord(const std::string& kind, const std::string& control, const std::string& sub,
                       bool manual = false) {
  return MapRecord{{"ID Available", std::string("T1")},   {"Status", std::string()},
                   {"Kind", kind},                         {"Summary", std::string("sensor")},
                   {"Control", control},                   {"Control Subaddress", sub},
                   {"Control Manual", manual},             {"Temperature Limit", 40L},
                   {"Update Interval", std::string("00:05:00")}, {"a0", 1.0},
                   {"a1", 0.01},                           {"a2", 1e-6}};
}

class TemperatureSensorTest : public testing::CanBusFixture {
 protected:
  // The base constructor has already reset the serial lines and emptied the registry, so the two
  // devices and their ports must be added after it. The ports are registered as "COM5" and "COM6",
  // the names the sensor records give as "Control".
  TemperatureSensorTest() {
    instrument::SerialLines::Instance().Attach(5, almemo_);
    instrument::SerialLines::Instance().Attach(6, incubator_);
    for (int port : {5, 6}) {
      auto com = std::make_unique<CiComport>();
      com->AttachSystem(false);
      com->ReadFieldsData(MapRecord{{"ID Available", "COM" + std::to_string(port)},
                                    {"Status", std::string()},
                                    {"Address", std::to_string(port)},
                                    {"Software File", std::string("V24.DLL")},
                                    {"Baud Rate", 9600L}});
      com->Init();
      InterfaceRegistry::Instance().Add(std::move(com));
    }
  }
  // Runs before the base destructor empties the registry. The device list is shared by the whole
  // process, so an ADC left in it could still be found by a later test.
  ~TemperatureSensorTest() override {
    instrument::SerialLines::Instance().Detach(5);
    instrument::SerialLines::Instance().Detach(6);
    CDACOle::Devices().Clear();
  }
  // Returns the sensor even when Init fails, so that a test can look at its error code and status.
  // Init goes through the clock driver because a wait on the manual clock ends only when something
  // moves that clock.
  std::unique_ptr<CTemperatureSensor> Make(const MapRecord& record, BOOL* started = nullptr) {
    auto sensor = std::make_unique<CTemperatureSensor>();
    sensor->AttachSystem(false);
    sensor->ReadFieldsData(record);
    const BOOL ok = testing::RunWithClock(clock_, [&] { return sensor->Init(); }).first;
    if (started) *started = ok;
    return sensor;
  }
  // Starts from -1000, so a read that writes nothing can be told apart from a measured or stored
  // value. The value is returned after a failure too; only ok tells whether the read worked.
  double Read(CTemperatureSensor& sensor, bool* ok = nullptr) {
    double value = -1000;
    const bool read = testing::RunWithClock(clock_, [&] { return sensor.GetTemperature(&value); }).first;
    if (ok) *ok = read;
    return value;
  }
  std::shared_ptr<instrument::AlmemoInstrument> almemo_ = std::make_shared<instrument::AlmemoInstrument>();
  std::shared_ptr<instrument::IncubatorController> incubator_ = std::make_shared<instrument::IncubatorController>();
  platform::ManualClock clock_;
};

// Pins the conversion (raw / 51 - 1.375) * 400 / 9: raw 255 gives 5 - 1.375 = 3.625 and so 161.11,
// raw 70 falls just below zero at -0.1089, and raw 62 gives about -7.08.
TEST_F(TemperatureSensorTest, TheCanSensorsRawValues) {
  const struct {
    long raw;
    double celsius;
  } cases[] = {{70, (70 / 51.0 - 1.375) * 400 / 9}, {255, 161.111111}, {62, 0.0 - 0.0 + (62 / 51.0 - 1.375) * 400 / 9}};
  auto sensor = Make(SensorRecord("APD Temperature Sensor", "CAN1", "3"));
  EXPECT_EQ(sensor->StatusText(), "connected");
  // Drops what the start sent, so that the list checked after the loop holds the three reads
  // alone.
  TakeSent();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.raw);
    gateway().SetTemperatureRaw('A', 3, c.raw);
    EXPECT_NEAR(Read(*sensor), c.celsius, 1e-5);
  }
  EXPECT_NEAR(CCmdTemperatureSensorCan::FromRaw(70), -0.1089, 1e-4);
  // One request per read: a sensor that is not polled asks the node again instead of answering a
  // stored value.
  EXPECT_EQ(TakeSent(), (std::vector<std::string>{"APCt3,0", "APCt3,0", "APCt3,0"}));
  // Sub-address 8 is asked without the second number.
  gateway().SetTemperatureRaw('A', 8, 100);
  auto eight = Make(SensorRecord("APD Temperature Sensor", "CAN1", "8"));
  TakeSent();
  EXPECT_NEAR(Read(*eight), CCmdTemperatureSensorCan::FromRaw(100), 1e-12);
  EXPECT_EQ(TakeSent(), (std::vector<std::string>{"APCt8"}));
  double limit = 0;
  EXPECT_TRUE(eight->GetTemperatureLimit(&limit));
  EXPECT_EQ(limit, 40.0);
  // A node that does not answer.
  gateway().InjectFault('A', instrument::CanFault::NoAnswer);
  // Set to true first, so that the false expected below must come from the read.
  bool ok = true;
  Read(*eight, &ok);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(errors.Contains("No answer from: Ct8"));
  gateway().ClearFaults();
}

TEST_F(TemperatureSensorTest, TheInstrumentAndTheIncubatorOnTheirLines) {
  auto almemo = Make(SensorRecord("ALMEMO Sensor", "COM5", "0"));
  EXPECT_EQ(almemo->StatusText(), "connected");
  almemo_->SetTemperature(23.45);
  EXPECT_NEAR(Read(*almemo), 23.45, 1e-9);
  double value = 0;
  // The literal is split after the two UTF-8 bytes of the degree sign, because the C would
  // otherwise be taken as a further hexadecimal digit of the \xB0 escape.
  ASSERT_TRUE(CCmdTemperatureSensorALMEMO::ParseAnswer("01: 23.45 \xC2\xB0" "C", value));
  EXPECT_EQ(value, 23.45);
  EXPECT_FALSE(CCmdTemperatureSensorALMEMO::ParseAnswer("", value));
  // Silence is a failed read, never 0 degrees.
  almemo_->SetSilent(true);
  bool ok = true;
  // Read starts from -1000, so 23.45 is the sensor's last good value, handed out together with the
  // failure.
  EXPECT_NEAR(Read(*almemo, &ok), 23.45, 1e-9);
  EXPECT_FALSE(ok);
  almemo_->SetSilent(false);
  // The meter is no longer silent but has another identity, and a start has to fail on that.
  almemo_->SetIdentity("other meter");
  BOOL started = TRUE;
  Make(SensorRecord("ALMEMO Sensor", "COM5", "0"), &started);
  EXPECT_FALSE(started);
  EXPECT_TRUE(errors.Contains("IsHwAccessible failed"));

  auto incubator = Make(SensorRecord("Incubator", "COM6", "1"));
  EXPECT_EQ(incubator->StatusText(), "connected");
  EXPECT_NEAR(Read(*incubator), 37.2, 1e-9);
  // One unanswered read: selected again and asked once more.
  incubator_->SetTenths(365);
  incubator_->DropReads(1);
  // ok is still false from the silent instrument, so the true expected next is set by the repeated
  // read.
  EXPECT_NEAR(Read(*incubator, &ok), 36.5, 1e-9);
  EXPECT_TRUE(ok);
  const std::vector<std::string> texts = incubator_->Received();
  // R100 is the read and A001 the selection of sub-address 1, so the order proves that the
  // selection comes between the two attempts.
  EXPECT_EQ(std::vector<std::string>(texts.end() - 3, texts.end()), (std::vector<std::string>{"R100", "A001", "R100"}));
  // Two lost reads use up the first attempt and its one repeat, so the failure reaches the caller.
  incubator_->DropReads(2);
  Read(*incubator, &ok);
  EXPECT_FALSE(ok);
  // The device now has address 4 while the record still names 1.
  incubator_->SetAddress(4);
  Make(SensorRecord("Incubator", "COM6", "1"));
  EXPECT_TRUE(errors.Contains("Wrong Subaddress"));
}

// The channel delivers 2048 and the sensor applies its own polynomial: 1.0 + 0.01 * 2048 +
// 0.000001 * 2048 * 2048 = 1 + 20.48 + 4.194304 = 25.674304.
TEST_F(TemperatureSensorTest, TheAnalogueSensorConvertsItsChannel) {
  auto adc = std::make_unique<CADC>();
  adc->AttachSystem(false);
  adc->ReadFieldsData(MapRecord{{"ID Available", std::string("HVMonitor")}, {"Status", std::string()},
                                {"Kind", std::string("ADC")}, {"Control Voltage", std::string("CAN1")},
                                {"Control Voltage Subaddress", std::string("7")}, {"Resolution", 12L},
                                {"Control Reference", std::string("10")}, {"Maximum Input", 4095L},
                                {"a1", 1.0}});
  adc->Init();
  CDACOle::Devices().Add(std::move(adc));
  gateway().SetRegister('A', "CV", 7, 2048);
  auto sensor = Make(SensorRecord("Userport Sensor", "HVMonitor", "0"));
  EXPECT_NEAR(Read(*sensor), 1.0 + 0.01 * 2048 + 1e-6 * 2048 * 2048, 1e-9);
  // Without its channel the sensor reads 0.
  auto lost = Make(SensorRecord("Userport Sensor", "NoSuchAdc", "0"));
  // Exactly 0, not the 1.0 that a0 would give for an input of 0: the polynomial is not applied
  // when there is no channel.
  EXPECT_EQ(Read(*lost), 0.0);
}

// A sensor whose interface is not in the registry fails to start but stays usable as an object: it
// keeps its error code and status and still answers a temperature.
TEST_F(TemperatureSensorTest, StartFailures) {
  BOOL started = TRUE;
  auto missing = Make(SensorRecord("APD Temperature Sensor", "CANX", "3"), &started);
  EXPECT_FALSE(started);
  EXPECT_EQ(missing->LastErrorCode(), 3);
  EXPECT_TRUE(errors.Contains("CANX: Interface not found"));
  EXPECT_EQ(missing->StatusText(), "inaccessible");
  double value = 0;
  EXPECT_TRUE(missing->GetTemperature(&value));  // nothing to read: the stored 20 degrees
  EXPECT_EQ(value, 20.0);
  long kind = 0;
  EXPECT_FALSE(CTemperatureSensor::KindOf("Thermometer", kind));
}

// Adds a real system object and drives the periodic updates by hand. With the system's own update
// thread paused, the number and the moment of the reads depend on the test alone.
class PolledSensorTest : public TemperatureSensorTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(CComObject<CHardwareSystem>::CreateInstance(&system_), S_OK);
    // CreateInstance hands the object over with a reference count of zero, so this reference is
    // what keeps it alive until TearDown releases it.
    system_->AddRef();
    system_->Init(0);
    system_->UpdateThread().SetPaused(true);  // the test calls the updates itself
  }
  void TearDown() override {
    // The sensor goes before the system, and both go on the clock driver's worker so that waits
    // during the shutdown can finish.
    testing::RunWithClock(clock_, [&] {
      sensor_.reset();
      system_->Release();
      return true;
    });
  }
  // Fetches the history through the COM interface, as a client would, and checks its shape: an
  // array of 40 doubles with bounds 0 to 39, newest first. The bounds start at -1 so that a failed
  // bound call shows up.
  std::vector<double> History() {
    VARIANT v;
    VariantInit(&v);
    EXPECT_EQ(CComQIPtr<ITemperatureSensor>(sensor_->GetDispatch())->GetTempVector(&v), S_OK);
    EXPECT_EQ(v.vt, VT_ARRAY | VT_R8);
    LONG low = -1, high = -1;
    SafeArrayGetLBound(v.parray, 1, &low);
    SafeArrayGetUBound(v.parray, 1, &high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 39);
    double* data = nullptr;
    SafeArrayAccessData(v.parray, reinterpret_cast<void**>(&data));
    std::vector<double> values(data, data + 40);
    // Must come before VariantClear, which cannot free an array that is still locked for access.
    SafeArrayUnaccessData(v.parray);
    VariantClear(&v);
    return values;
  }
  void Update() {
    testing::RunWithClock(clock_, [&] {
      sensor_->Update();
      return true;
    });
  }
  CComObject<CHardwareSystem>* system_ = nullptr;
  std::unique_ptr<CTemperatureSensor> sensor_;
};

// Raw 100 converts to about 26.03 and raw 110 to about 34.75. The history goes from zeros to
// {26.03, 0, ...}, stays so at 299 seconds, and becomes {34.75, 26.03, 0, ...} once 300 seconds
// have passed.
TEST_F(PolledSensorTest, ReadsAtMostOncePerIntervalNewestFirstAndSkipsFailedReads) {
  sensor_ = Make(SensorRecord("APD Temperature Sensor", "CAN1", "3", true));
  EXPECT_EQ(sensor_->UpdateIntervalSeconds(), 300);
  EXPECT_EQ(History(), std::vector<double>(40, 0.0));  // zeros until the first periodic read
  const double first = CCmdTemperatureSensorCan::FromRaw(100), second = CCmdTemperatureSensorCan::FromRaw(110);
  gateway().SetTemperatureRaw('A', 3, 100);
  Update();
  gateway().SetTemperatureRaw('A', 3, 110);
  // One second short of the interval leaves room for the 10 ms steps the clock driver may add
  // during an update.
  clock_.Advance(299000);
  Update();  // too early
  std::vector<double> history = History();
  EXPECT_NEAR(history[0], first, 1e-12);
  EXPECT_EQ(history[1], 0.0);
  // A polled sensor answers what it last read.
  double value = 0;
  // The node already holds raw 110, yet the answer is the value for 100. The call needs no clock
  // driver, as it takes the stored value.
  EXPECT_TRUE(sensor_->GetTemperature(&value));
  EXPECT_NEAR(value, first, 1e-12);
  clock_.Advance(1000);
  Update();
  history = History();
  EXPECT_NEAR(history[0], second, 1e-12);
  EXPECT_NEAR(history[1], first, 1e-12);
  // A failed read is reported and does not enter the history.
  clock_.Advance(300000);
  gateway().InjectFault('A', instrument::CanFault::NoAnswer);
  Update();
  gateway().ClearFaults();
  EXPECT_TRUE(errors.Contains("Update Error"));
  history = History();
  // A stored failure would have pushed these two values one place down and filled the third.
  EXPECT_NEAR(history[0], second, 1e-12);
  EXPECT_NEAR(history[1], first, 1e-12);
  EXPECT_EQ(history[2], 0.0);
}

// The clock is not advanced between the updates, so three stored values prove that an interval of
// zero does not hold any of them back.
TEST_F(PolledSensorTest, AnIntervalOfZeroReadsOnEveryUpdate) {
  MapRecord record = SensorRecord("Incubator", "COM6", "1", true);
  record.Set("Update Interval", std::string("00:00:00"));
  sensor_ = Make(record);
  for (long tenths : {370L, 371L, 372L}) {
    incubator_->SetTenths(tenths);
    Update();
  }
  const std::vector<double> history = History();
  EXPECT_NEAR(history[0], 37.2, 1e-9);
  EXPECT_NEAR(history[1], 37.1, 1e-9);
  EXPECT_NEAR(history[2], 37.0, 1e-9);
  // An incubator's failed read does not enter either.
  incubator_->DropReads(2);
  Update();
  EXPECT_NEAR(History()[0], 37.2, 1e-9);
  // Had the failed read been stored, 37.0 would have moved from place 2 to place 3.
  EXPECT_NEAR(History()[3], 0.0, 1e-9);
}

// Creates the sensors from a freshly written default database through the boot object, then
// reboots them all, once with the node answering and once with it silent.
TEST_F(TemperatureSensorTest, TheDefaultDatabasesSensorsAndTheRebootOfAll) {
  const std::string path = yrel::dao::testing::NewTestDatabasePath("sensors");
  ASSERT_TRUE(instrument::WriteDefaultHardwareDatabase(path, "bin\\YrelDsp.out"));
  CComObject<CHardwareSystem>* system = nullptr;
  ASSERT_EQ(CComObject<CHardwareSystem>::CreateInstance(&system), S_OK);
  system->AddRef();
  system->Init(0);
  ASSERT_TRUE(system->OpenDatabaseOnly(path, false));
  // Keeps the system's own thread from updating sensors while the test reads and reboots them.
  system->UpdateThread().SetPaused(true);
  TemperatureSensorBoot boot;
  testing::RunWithClock(clock_, [&] {
    BootContext context{system->Database(), false, system->SystemInfo()};
    boot.CreateObjects(context);
    return true;
  });
  EXPECT_EQ(boot.ReadNumOfObjects(), 3);
  auto* apd = dynamic_cast<CTemperatureSensor*>(boot.FindObjectByName("APD Temperature"));
  ASSERT_TRUE(apd);
  EXPECT_EQ(apd->StatusText(), "connected");
  EXPECT_EQ(apd->KindText(), "APD Temperature Sensor");
  auto* stand = dynamic_cast<CTemperatureSensor*>(boot.FindObjectByName("Stand Temperature"));
  ASSERT_TRUE(stand);
  EXPECT_EQ(stand->A1(), 0.01);
  EXPECT_TRUE(boot.FindObjectByName("FCS Temperature Sensor"));
  CComQIPtr<ITemperatureSensor> face(boot.Dispatch());
  LONG count = 0;
  face->lCount(&count);
  EXPECT_EQ(count, 3);
  SHORT ok = 0;
  ASSERT_EQ(testing::RunWithClock(clock_, [&] { return face->bRebootAll(&ok); }).first, S_OK);
  EXPECT_EQ(ok, 1);
  // With the node silent the reboot of all says so.
  gateway().InjectFault('A', instrument::CanFault::NoAnswer);
  // The call itself still succeeds with S_OK; the failed reboot is told only through the out
  // parameter, which turns from 1 to 0.
  ASSERT_EQ(testing::RunWithClock(clock_, [&] { return face->bRebootAll(&ok); }).first, S_OK);
  gateway().ClearFaults();
  EXPECT_EQ(ok, 0);
  testing::RunWithClock(clock_, [&] {
    // The boot object outlives this block, so its sensors are deleted here, while the system they
    // were created from still exists.
    boot.DeleteCollection();
    system->Release();
    return true;
  });
}

}  // namespace
}  // namespace yrel::hardware
