// Scanners: the speed and zoom tables, angles to drive voltages, the
// interface checks and the coefficient arrays of the automation.
#include <gtest/gtest.h>

#include "hardware/detection/CoefficientArrays.h"
#include "hardware/detection/DacUnipolar.h"
#include "hardware/detection/Scanner.h"
#include "hardware/interfaces/DspInterface.h"
#include "hardware/interfaces/InterfaceRegistry.h"
#include "hardware/testing/CanBusFixture.h"
#include "hardware/testing/MapRecord.h"
#include "interfaces/hardware/IScanner.h"
#include "platform/atl/AtlBase.h"
#include "platform/com/SafeArray.h"

namespace yrel::hardware {
namespace {

using testing::MapRecord;

// The defaults describe a working X scanner that reaches 20 degrees at 10 V. The two parameters
// let a test name an interface or a DAC that is absent or of the wrong kind.
MapRecord ScannerRecord(const std::string& control = "Dsp", const std::string& dac = "HV1") {
  return MapRecord{{"ID Available", std::string("ScanX")}, {"Status", std::string()},
                   {"Kind", std::string("Galvo")},        {"Control", control},
                   {"Control DAC", dac},                  {"Maximum Input", 10.0},
                   {"Minimum Input", -10.0},              {"Summary", std::string("x")},
                   {"Maximum Angle", 20.0},               {"Usable Angle", 16.0},
                   {"Axis", std::string("x")},            {"Dead Positions", 0L},
                   {"Dead Line Time", 0.0},               {"Maximum Speed", 13L},
                   {"K2", 0.5}};
}

// Registers a signal processor and the DAC "HV1", both of which a scanner looks up by name when it
// is initialized; they must exist before Make is called.
class ScannerTest : public testing::CanBusFixture {
 protected:
  ScannerTest() {
    InterfaceRegistry::Instance().Add(std::make_unique<CiDsp>());
    auto dac = std::make_unique<CDACUnipolar>();
    dac->AttachSystem(false);
    dac->ReadFieldsData(MapRecord{{"ID Available", std::string("HV1")}, {"Status", std::string()},
                                  {"Control Voltage", std::string("CAN1")}, {"Resolution", 12L},
                                  {"Control Reference", std::string("10")}, {"Maximum Input", 4095L},
                                  {"a1", 1.0}});
    dac->Init();
    CDACOle::Devices().Add(std::move(dac));
  }
  ~ScannerTest() override { CDACOle::Devices().Clear(); }
  // The result of Init is not checked, so that a test can also examine a scanner whose
  // initialization failed.
  std::unique_ptr<CScanner> Make(const MapRecord& record) {
    auto scanner = std::make_unique<CScanner>();
    scanner->AttachSystem(false);
    scanner->ReadFieldsData(record);
    scanner->Init();
    return scanner;
  }
};

// Speeds run from 1 to 13. One outside is pulled to the nearer end: 0 gives the frequency of speed
// 1, and 20 that of speed 13.
TEST_F(ScannerTest, SpeedsAndFrequencies) {
  auto scanner = Make(ScannerRecord());
  EXPECT_EQ(scanner->Axis(), 'X');
  struct Speed {
    int speed;
    double frequency;
  } speeds[] = {{1, 4.069010415625}, {13, 1302.08333333}, {0, 4.069010415625}, {20, 1302.08333333}, {9, 520.8333333}};
  for (const Speed& s : speeds) EXPECT_EQ(scanner->GetScannerFrequencyFromSpeed(s.speed), s.frequency) << s.speed;
  // 585.9375 Hz lies midway between speeds 9 and 10. The tie goes to the faster one, and 0.01 Hz
  // less already gives speed 9.
  const double half = (520.8333333 + 651.04166666) / 2;
  struct Frequency {
    double frequency;
    int speed;
  } frequencies[] = {{1.0, 1}, {5000.0, 13}, {520.8333333, 9}, {half, 10}, {half - 0.01, 9}, {4.069010415625, 1}};
  for (const Frequency& f : frequencies) EXPECT_EQ(scanner->GetSpeedFromFrequency(f.frequency), f.speed) << f.frequency;
}

TEST_F(ScannerTest, ZoomLimits) {
  auto scanner = Make(ScannerRecord());
  // An empty table leaves the built-in limits in place, which the following numbers test.
  scanner->ApplyZoomTable({});
  EXPECT_EQ(scanner->dGetMaxZoom(scanner->GetScannerFrequencyFromSpeed(13)), 5.6);
  EXPECT_EQ(scanner->dGetMaxZoom(scanner->GetScannerFrequencyFromSpeed(1)), 0.7);
  EXPECT_EQ(scanner->BaseZoomFrequency(), 325.5208333);
  // A zoom below the smallest limit still gets the base frequency, and one above the largest gets
  // the fastest speed.
  EXPECT_EQ(scanner->dGetMaxFrequency(0.5), 325.5208333);
  EXPECT_EQ(scanner->dGetMaxFrequency(1.2), 520.8333333);
  EXPECT_EQ(scanner->dGetMaxFrequency(10), scanner->MaxFrequency());
  // Rows count from 0 and speeds from 1, so row 9 is speed 10. A limit of 0 counts as none, and
  // the answer is 0.7.
  scanner->SetRowZoom(9, 0);
  EXPECT_EQ(scanner->dGetMaxZoom(scanner->GetScannerFrequencyFromSpeed(10)), 0.7);
  // A zoom record near a row sets that row's limit.
  auto zoomed = Make(ScannerRecord());
  // 1040 Hz falls to row 11 at 1041.67 Hz, and 700 Hz to row 9 at 651.04 Hz: a record need not
  // match a row's frequency exactly.
  zoomed->ApplyZoomTable({{1040.0, 4.0}, {700.0, 2.0}});
  EXPECT_EQ(zoomed->Row(11).zoom, 4.0);
  EXPECT_EQ(zoomed->Row(9).zoom, 2.0);
}

// The voltage is proportional to the angle: 5 of 20 degrees gives 2.5 of 10 V. Beyond the maximum
// angle the answer is false, but the voltage is still written, held at the limit of that side.
TEST_F(ScannerTest, AnglesToVoltages) {
  auto scanner = Make(ScannerRecord());
  double volts = 0;
  EXPECT_TRUE(scanner->ArcToVoltage(20.0, &volts));
  EXPECT_EQ(volts, 10.0);
  EXPECT_FALSE(scanner->ArcToVoltage(20.001, &volts));
  EXPECT_EQ(volts, 10.0);
  EXPECT_FALSE(scanner->ArcToVoltage(-25.0, &volts));
  EXPECT_EQ(volts, -10.0);
  EXPECT_TRUE(scanner->ArcToVoltage(5.0, &volts));
  EXPECT_EQ(volts, 2.5);
}

TEST_F(ScannerTest, InterfaceAndDacChecks) {
  auto scanner = Make(ScannerRecord());
  EXPECT_EQ(scanner->StatusText(), "connected");
  // The signal processor is found but the DAC is not, which is enough to make the scanner
  // inaccessible; a second Init fails as well.
  auto noDac = Make(ScannerRecord("Dsp", "Nothing"));
  EXPECT_EQ(noDac->StatusText(), "inaccessible");
  EXPECT_FALSE(noDac->Init());
  auto lost = Make(ScannerRecord("Dsp9"));
  EXPECT_TRUE(errors.Contains("Dsp9: Interface not found"));
  EXPECT_EQ(lost->LastErrorCode(), 3);
  // CAN1 is the wrong kind of interface for a "Dsp" control, and this gets a different message
  // from a name that is not found.
  auto wrong = Make(ScannerRecord("CAN1"));
  EXPECT_TRUE(errors.Contains("DB Error Scanner Control"));
  // Seven of the eight pointers stay null; the call fills the one that is given, with the record's
  // "K2".
  double* parameters[8] = {};
  double k2 = 0;
  parameters[0] = &k2;
  scanner->ReadCalibrationParameters(parameters);
  EXPECT_EQ(k2, 0.5);
}

// A one-dimensional array of a type with the given values.
template <class T>
CComVariant Array(VARTYPE type, std::vector<T> values, LONG lower = 0) {
  // T must be the C++ type that belongs to the VARTYPE, because the array copies its elements by
  // the size of the VARTYPE.
  SAFEARRAYBOUND bound{ULONG(values.size()), lower};
  SAFEARRAY* array = SafeArrayCreate(type, 1, &bound);
  for (LONG i = 0; i < LONG(values.size()); ++i) {
    // The index passed to the array counts from its lower bound: with lower bound 1, the first
    // value goes to index 1.
    LONG index = lower + i;
    SafeArrayPutElement(array, &index, &values[size_t(i)]);
  }
  // The variant takes over the array and frees it when destroyed, so the array must not be
  // destroyed separately.
  CComVariant v;
  v.vt = VT_ARRAY | type;
  v.parray = array;
  return v;
}

TEST(CoefficientArrays, AcceptedAndRefusedArrays) {
  // 42 marks the output as untouched: a refused array must leave it, even when the first elements
  // could have been converted.
  std::vector<double> out = {42};
  struct Case {
    const char* name;
    CComVariant array;
    long count;
    bool accepted;
  };
  std::vector<Case> cases;
  cases.push_back({"doubles", Array<double>(VT_R8, {1.5, 2.5}), 2, true});
  cases.push_back({"shorts", Array<short>(VT_I2, {-3, 4}), 2, true});
  cases.push_back({"unsigned bytes", Array<unsigned char>(VT_UI1, {200, 7}), 2, true});
  cases.push_back({"lower bound 1", Array<double>(VT_R8, {1, 2}, 1), 2, false});
  cases.push_back({"shorter than the count", Array<double>(VT_R8, {1}), 2, false});
  VARIANT a, b;
  VariantInit(&a);
  VariantInit(&b);
  a.vt = VT_R8;
  a.dblVal = 1;
  b.vt = VT_BSTR;
  // The string belongs to b until VariantClear. Putting b into an array makes a copy with its own
  // string, so b can be cleared while the case is still in use.
  b.bstrVal = SysAllocString(u"x");
  cases.push_back({"variants with a text", Array<VARIANT>(VT_VARIANT, {a, b}), 2, false});
  // A plain copy is enough, since a holds a number and owns nothing.
  VARIANT c = a;
  c.vt = VT_I4;
  c.lVal = 9;
  cases.push_back({"variants of numbers", Array<VARIANT>(VT_VARIANT, {a, c}), 2, true});
  VariantClear(&b);
  for (Case& c : cases) {
    // Set back for each case, as an accepted array has replaced the mark.
    out = {42};
    EXPECT_EQ(ArrayToDoubles(c.array, c.count, out), c.accepted) << c.name;
    if (!c.accepted) {
      EXPECT_EQ(out, std::vector<double>{42}) << c.name;  // nothing half converted
    }
  }
  std::vector<double> values;
  // 200 must come out as 200; read as signed bytes it would be -56.
  ASSERT_TRUE(ArrayToDoubles(cases[2].array, 2, values));
  EXPECT_EQ(values, (std::vector<double>{200, 7}));
  // By reference through a VARIANT.
  VARIANT byRef;
  VariantInit(&byRef);
  byRef.vt = VT_VARIANT | VT_BYREF;
  // byRef only points at the array's variant in cases and owns nothing, so it needs no clearing,
  // but cases must outlive it.
  byRef.pvarVal = &cases[0].array;
  ASSERT_TRUE(ArrayToDoubles(byRef, 2, values));
  EXPECT_EQ(values, (std::vector<double>{1.5, 2.5}));
}

}  // namespace
}  // namespace yrel::hardware
