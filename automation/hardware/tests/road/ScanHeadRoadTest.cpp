// The scan head's device objects as a client reaches them: "Kqv7Vba.Application"
// made by ProgID, its root logged in on the simulated instrument, the root's
// Hardware member, each device object by its DISPID there, and every member
// called through IDispatch::Invoke by DISPID. What the objects set is read
// back from the hardware server's own devices below the data server's
// document.
#include "automation/host/tests/SessionFixture.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "dataserver/session/testing/DarvoClient.h"
#include "interfaces/automation/IKetraLasers.h"
#include "interfaces/hardware/IFiltersets.h"
#include "platform/base/Clock.h"
#include "platform/instrument/InstrumentDevices.h"

namespace {

using namespace kqv::testing;
namespace road = yrel::session::testing;

// The root's members used here.
enum : DISPID { kExternalDarvoObject = 11, kHardware = 12, kLoginEx = 128 };

// The Hardware member's device objects.
enum : DISPID {
  kFilterSets = 1,
  kObjectiveRevolver = 2,
  kAmplifiers = 3,
  kPinholes = 4,
  kFocus = 6,
  kLasers = 9,
  kPmts = 10,
  kStages = 13,
  kIntegrators = 14,
  kLaserLines = 15,
};

double Real(const CComVariant& v) {
  CComVariant copy(v);
  return SUCCEEDED(copy.ChangeType(VT_R8)) ? copy.dblVal : std::nan("");
}
std::string Words(const CComVariant& v) { return v.vt == VT_BSTR ? yrel::com::BstrToUtf8(v.bstrVal) : "<none>"; }
bool Yes(const CComVariant& v) { return v.vt == VT_BOOL && v.boolVal == VARIANT_TRUE; }

// A property put as a macro makes it; arguments in call order, the value last.
HRESULT PutProperty(IDispatch* object, DISPID dispid, std::vector<CComVariant> args) {
  return Call(object, dispid, DISPATCH_PROPERTYPUT, {args.rbegin(), args.rend()}, nullptr);
}

class ScanHeadRoad : public Session {
 protected:
  void SetUp() override {
    Session::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(entry.CoCreateInstance(u"Kqv7Vba.Application"), S_OK);
    CComPtr<IKqv> kqvRoot;
    ASSERT_EQ(entry->get_Kqv7(&kqvRoot), S_OK);
    root = kqvRoot.p;
    ASSERT_TRUE(road::CallLong(root, kLoginEx, {CComVariant(SHORT(0)), CComVariant(DatabasePath().c_str())}) == -1)
        << Shown().size();
    session = road::CallObject(root, kExternalDarvoObject);
    ASSERT_TRUE(session);
    hardware = road::CallObject(root, kHardware);
    ASSERT_TRUE(hardware);
    // The hardware server's document (14) below the session, and its hardware object (3).
    devices = road::CallObject(road::CallObject(session, 14), 3);
    ASSERT_TRUE(devices);
  }
  void TearDown() override {
    devices.Release();
    hardware.Release();
    session.Release();
    root.Release();
    entry.Release();
    Session::TearDown();
  }
  CComPtr<IDispatch> Object(DISPID member) {
    CComVariant object;
    EXPECT_EQ(Call(hardware, member, DISPATCH_METHOD, {}, &object), S_OK) << "member " << member;
    return object.vt == VT_DISPATCH ? CComPtr<IDispatch>(object.pdispVal) : CComPtr<IDispatch>();
  }
  // A device of one of the server's collections (IHardware member), by number.
  CComPtr<IDispatch> ServerDevice(DISPID collection, DISPID item, SHORT number = 0) {
    CComVariant which;
    which.vt = VT_I2;
    which.iVal = number;
    return road::CallObject(road::CallObject(devices, collection), item, {which});
  }
  // Until the device's busy member says it is still, on the host's messages.
  void Settle(IDispatch* device, DISPID busy) {
    for (int i = 0; i < 5000 && road::CallLong(device, busy) != 0; ++i) {
      Sleep(1);
      Pump();
    }
  }

  CComPtr<IKqvApplication> entry;
  CComPtr<IDispatch> root, session, hardware, devices;
};

// One device value a client sets through its object and the server shows:
// the object (Hardware member) and its property, the server's collection,
// item member and device member that show it, the member that tells a move
// is still going (0: none), the value to set, taken from the device, and
// how far the server's drive steps may keep it from that value (negative:
// the value lies past the detector's top voltage, where it must stop).
struct Drive {
  const char* what;
  DISPID object, property;
  DISPID collection, item, shown, busy;
  std::function<double(IDispatch* device)> target;
  double tolerance;
};

TEST_F(ScanHeadRoad, EachKindSetsThroughItsObjectWhatTheHardwareServerThenShows) {
  auto middle = [](DISPID low, DISPID high) {
    return [=](IDispatch* device) { return (Real(road::Call(device, low)) + Real(road::Call(device, high))) / 2; };
  };
  const Drive drives[] = {
      {"focus position", kFocus, 1, 7, 11, 1, 25,
       [](IDispatch* drive) { return Real(road::Call(drive, 1)) + 20.0; }, 0.5},
      {"pinhole diameter", kPinholes, 1, 5, 8, 2, 30, middle(20, 19), 1.0},
      {"detector voltage", kPmts, 1, 9, 6, 1, 0, middle(14, 15), 1.0},
      {"detector voltage past its top", kPmts, 1, 9, 6, 1, 0,
       [](IDispatch* detector) { return Real(road::Call(detector, 15)) + 500.0; }, -1},
      {"amplifier gain", kAmplifiers, 1, 19, 6, 1, 0, middle(14, 15), 1e-9},
      {"amplifier offset", kAmplifiers, 2, 19, 6, 2, 0, middle(16, 17), 1e-9},
  };
  for (const Drive& drive : drives) {
    SCOPED_TRACE(drive.what);
    CComPtr<IDispatch> object = Object(drive.object);
    ASSERT_TRUE(object);
    CComPtr<IDispatch> device = ServerDevice(drive.collection, drive.item);
    ASSERT_TRUE(device) << "the simulated instrument has the kind";
    const double target = drive.target(device);
    ASSERT_FALSE(std::isnan(target));
    EXPECT_EQ(PutProperty(object, drive.property, {CComVariant(target)}), S_OK);
    if (drive.busy) Settle(device, drive.busy);
    const double shown = Real(road::Call(device, drive.shown));
    if (drive.tolerance < 0) {
      EXPECT_DOUBLE_EQ(shown, Real(road::Call(device, 15))) << "kept at the detector's top voltage";
    } else {
      EXPECT_NEAR(shown, target, drive.tolerance);
    }
    EXPECT_NEAR(Real(road::Call(object, drive.property)), shown, 1e-6) << "the object reads what the server keeps";
  }

  // A laser switched on and its power set in percent: the server keeps whole percent.
  CComPtr<IDispatch> lasers = Object(kLasers);
  ASSERT_TRUE(lasers);
  const LONG count = road::CallLong(lasers, 3);
  int powered = 0;
  for (LONG i = 0; i < count; ++i) {
    ASSERT_TRUE(Yes(road::Call(lasers, 14, {CComVariant(i)})));
    CComPtr<IDispatch> laser = ServerDevice(12, 9, SHORT(i));
    ASSERT_TRUE(laser);
    EXPECT_EQ(Words(road::Call(lasers, 5)), Words(road::Call(laser, 13)));
    EXPECT_EQ(PutProperty(lasers, 1, {CComVariant(LONG(eLaserOn))}), S_OK);
    EXPECT_EQ(road::CallLong(lasers, 1), road::CallLong(laser, 2));
    EXPECT_NE(road::CallLong(laser, 2), LONG(eLaserOff)) << "the laser left the off state";
    if (!Yes(road::Call(lasers, 12))) continue;
    const double before = Real(road::Call(laser, 3));
    const double target = before > 50 ? 20.0 : 80.0;
    EXPECT_EQ(PutProperty(lasers, 2, {CComVariant(target)}), S_OK);
    const double kept = Real(road::Call(laser, 3));
    EXPECT_NEAR(kept, target, 1.0) << "the server took the new power";
    EXPECT_DOUBLE_EQ(kept, std::round(kept)) << "in whole percent";
    EXPECT_DOUBLE_EQ(Real(road::Call(lasers, 2)), Real(road::Call(laser, 3)));
    ++powered;
  }
  EXPECT_GT(powered, 0) << "a laser of the simulated instrument takes a power";
}

TEST_F(ScanHeadRoad, AFilterWheelAndTheObjectiveRevolverTurnToAnotherPosition) {
  // The first motorised wheel with two filters or more.
  CComPtr<IDispatch> sets = Object(kFilterSets);
  ASSERT_TRUE(sets);
  const LONG wheels = road::CallLong(sets, 6);
  ASSERT_GT(wheels, 0);
  bool turned = false;
  for (LONG w = 0; w < wheels && !turned; ++w) {
    ASSERT_TRUE(Yes(road::Call(sets, 8, {CComVariant(w)})));
    CComPtr<IDispatch> wheel = ServerDevice(1, 3, SHORT(w));
    ASSERT_TRUE(wheel);
    EXPECT_EQ(Words(road::Call(sets, 15)), Words(road::Call(wheel, 7))) << "the wheel selected by number";
    if (road::CallLong(sets, 4) != eFiltersetControllable || road::CallLong(sets, 9) < 2) continue;
    const LONG now = road::CallLong(wheel, 16);
    const LONG target = road::CallLong(sets, 11, {CComVariant(now == road::CallLong(sets, 11, {CComVariant(LONG(0))}) ? LONG(1) : LONG(0))});
    EXPECT_EQ(PutProperty(sets, 1, {CComVariant(target)}), S_OK);
    Settle(wheel, 28);
    EXPECT_EQ(road::CallLong(wheel, 16), target) << "the server's wheel turned";
    EXPECT_EQ(road::CallLong(sets, 1), target);
    EXPECT_EQ(Words(road::Call(sets, 2)), Words(road::Call(wheel, 21))) << "the filter now in the light path";
    turned = true;
  }
  EXPECT_TRUE(turned) << "the simulated instrument has a motorised wheel";

  // The revolver to a position that carries another objective.
  CComPtr<IDispatch> revolvers = Object(kObjectiveRevolver);
  ASSERT_TRUE(revolvers);
  ASSERT_TRUE(Yes(road::Call(revolvers, 19))) << "the first revolver is selected";
  CComPtr<IDispatch> revolver = ServerDevice(2, 3);
  ASSERT_TRUE(revolver);
  const LONG positions = road::CallLong(revolvers, 15);
  EXPECT_EQ(positions, road::CallLong(revolver, 11));
  const LONG now = road::CallLong(revolver, 12);
  LONG target = 0;
  for (LONG p = 1; p <= positions; ++p) {
    CComPtr<IDispatch> objective = road::CallObject(revolver, 19, {CComVariant(p)});
    if (!objective) {
      EXPECT_EQ(road::CallLong(revolvers, 6, {CComVariant(p)}), -1) << "no objective at " << p;
      continue;
    }
    EXPECT_EQ(Words(road::Call(revolvers, 5, {CComVariant(p)})), Words(road::Call(objective, 1))) << p;
    EXPECT_DOUBLE_EQ(Real(road::Call(revolvers, 8, {CComVariant(p)})), Real(road::Call(objective, 3)));
    EXPECT_DOUBLE_EQ(Real(road::Call(revolvers, 7, {CComVariant(p)})), Real(road::Call(objective, 4)));
    const LONG reported = road::CallLong(objective, 6);
    EXPECT_EQ(road::CallLong(revolvers, 6, {CComVariant(p)}), reported);
    EXPECT_GE(road::CallLong(revolvers, 17, {CComVariant(reported)}), 1) << "found again by its position number";
    if (p != now && !target) target = p;
  }
  ASSERT_NE(target, 0) << "the revolver carries two objectives or more";
  EXPECT_EQ(PutProperty(revolvers, 1, {CComVariant(target)}), S_OK);
  Settle(revolver, 22);
  EXPECT_EQ(road::CallLong(revolver, 12), target) << "the server's revolver turned";
  EXPECT_EQ(road::CallLong(revolvers, 1), target);
  EXPECT_EQ(Words(road::Call(revolvers, 2)), Words(road::Call(revolver, 16)));
  CComPtr<IDispatch> current = road::CallObject(revolver, 20);
  ASSERT_TRUE(current);
  EXPECT_DOUBLE_EQ(Real(road::Call(revolvers, 3)), Real(road::Call(current, 3))) << "the magnification in the path";
}

TEST_F(ScanHeadRoad, TheStageLaserLinesAndIntegratorsAnswerAsTheServerDoes) {
  // The stage moves once to the combined target.
  CComPtr<IDispatch> stages = Object(kStages);
  ASSERT_TRUE(stages);
  CComPtr<IDispatch> stage = ServerDevice(8, 5);
  ASSERT_TRUE(stage);
  auto position = [&] {
    double x = -1, y = -1;
    CComVariant ignored;
    EXPECT_EQ(road::Invoke(stage, 13, {RefVariant(VT_R8, &x), RefVariant(VT_R8, &y)}, &ignored), S_OK);
    return std::make_pair(x, y);
  };
  const auto [x0, y0] = position();
  EXPECT_EQ(PutProperty(stages, 2, {CComVariant(y0 + 500.0)}), S_OK);
  Settle(stage, 16);
  const auto [x1, y1] = position();
  EXPECT_NEAR(x1, x0, 0.5) << "X stays";
  EXPECT_NEAR(y1, y0 + 500.0, 0.5);
  EXPECT_NEAR(Real(road::Call(stages, 2)), y1, 1e-6);

  // A laser line attenuated and switched through the object.
  CComPtr<IDispatch> lines = Object(kLaserLines);
  ASSERT_TRUE(lines);
  CComPtr<IDispatch> server = road::CallObject(devices, 13);
  ASSERT_TRUE(server);
  ASSERT_EQ(road::CallLong(lines, 1), road::CallLong(server, 1));
  LONG wavelength = 0;
  double attenuation = 0;
  SHORT on = 0;
  BSTR laser = nullptr;
  EXPECT_TRUE(Yes(road::Call(lines, 2, {CComVariant(LONG(0)), RefVariant(VT_I4, &wavelength), RefVariant(VT_R8, &attenuation),
                                        RefVariant(VT_I2, &on), RefVariant(VT_BSTR, &laser)})));
  EXPECT_FALSE(yrel::com::BstrToUtf8(laser).empty()) << "the line's laser";
  SysFreeString(laser);
  const CComVariant nm(wavelength);
  ASSERT_NE(road::CallLong(server, 3, {nm}, 0), 0) << "the server knows the line";
  EXPECT_EQ(PutProperty(lines, 5, {nm, CComVariant(41.0)}), S_OK);
  EXPECT_NEAR(Real(road::Call(server, 5, {nm})), 41.0, 0.5);
  EXPECT_EQ(PutProperty(lines, 6, {nm, CComVariant(SHORT(1))}), S_OK);
  EXPECT_NE(road::CallLong(server, 13, {nm}), 0);
  EXPECT_TRUE(Yes(road::Call(lines, 6, {nm})));

  // The integrators name what the server names.
  CComPtr<IDispatch> integrators = Object(kIntegrators);
  ASSERT_TRUE(integrators);
  CComPtr<IDispatch> collection = road::CallObject(devices, 17);
  ASSERT_TRUE(collection);
  const LONG count = road::CallLong(integrators, 1);
  EXPECT_EQ(count, road::CallLong(collection, 4));
  for (LONG i = 0; i < count; ++i) {
    CComPtr<IDispatch> integrator = ServerDevice(17, 6, SHORT(i));
    ASSERT_TRUE(integrator);
    const std::string name = Words(road::Call(integrator, 10));
    EXPECT_TRUE(Yes(road::Call(integrators, 3, {CComVariant(name.c_str())}))) << name;
    EXPECT_EQ(Words(road::Call(integrators, 4)), name);
    EXPECT_EQ(Words(road::Call(integrators, 6)), Words(road::Call(integrator, 11))) << "status";
  }
}

// Every pinhole, confocal or FCS, in micrometres: its range is its X
// servo's millimetre limits of the simulated instrument times 1000, and a
// position put reads back as put, one drive step a micrometre.
TEST_F(ScanHeadRoad, EveryPinholeGivesItsPositionsInMicrometres) {
  CComPtr<IDispatch> pinholes = Object(kPinholes);
  ASSERT_TRUE(pinholes);
  int checked = 0;
  for (const char* name : {"PH1", "PH2", "PH3", "PH4", "FCS_PH1", "FCS_PH2"}) {
    SCOPED_TRACE(name);
    if (!Yes(road::Call(pinholes, 5, {CComVariant(name)}))) continue;  // Exist
    ASSERT_TRUE(Yes(road::Call(pinholes, 4, {CComVariant(name)})));   // Select
    const std::string servoName = std::string(name) + " X";
    const yrel::instrument::ServoEntry* servo = nullptr;
    for (const yrel::instrument::ServoEntry& s : yrel::instrument::Servos())
      if (servoName == s.name) servo = &s;
    ASSERT_TRUE(servo) << "the instrument drives the pinhole's X";
    EXPECT_NEAR(Real(road::Call(pinholes, 17)), servo->lower * 1000.0, 1e-6) << "MinPositionX";
    EXPECT_NEAR(Real(road::Call(pinholes, 18)), servo->upper * 1000.0, 1e-6) << "MaxPositionX";
    const double stepUm = (Real(road::Call(pinholes, 18)) - Real(road::Call(pinholes, 17))) /
                          double(road::CallLong(pinholes, 32) - road::CallLong(pinholes, 31));
    EXPECT_NEAR(stepUm, 1.0, 1e-9) << "a micrometre a drive step";
    EXPECT_EQ(PutProperty(pinholes, 23, {CComVariant(150.0)}), S_OK);
    Settle(pinholes, 27);
    EXPECT_NEAR(Real(road::Call(pinholes, 23)), 150.0, 1e-6);
    EXPECT_EQ(road::CallLong(pinholes, 37), std::lround((0.150 - servo->a0) / servo->a1)) << "ValueX in drive steps";
    CComPtr<IDispatch> device = road::CallObject(road::CallObject(devices, 5), 8, {CComVariant(name)});
    ASSERT_TRUE(device);
    EXPECT_NEAR(Real(road::Call(device, 38)), 0.150, 1e-9) << "the server's millimetres";
    ++checked;
  }
  EXPECT_EQ(checked, 6) << "the simulated instrument has four confocal and two FCS pinholes";
}

TEST_F(ScanHeadRoad, TwoObjectsOfOneKindFromTheRootKeepTheirOwnSelection) {
  CComPtr<IDispatch> first = Object(kPmts);
  CComPtr<IDispatch> second = Object(kPmts);
  ASSERT_TRUE(first && second);
  ASSERT_NE(first.p, second.p) << "each call hands out a new object";
  const LONG count = road::CallLong(first, 5);
  ASSERT_GE(count, 2);
  LONG last = count - 1;
  ASSERT_TRUE(Yes(road::Call(first, 6, {RefVariant(VT_I4, &last)}))) << "a macro's Long held by reference";
  ASSERT_FALSE(Yes(road::Call(second, 6, {CComVariant("No such detector")})));
  EXPECT_EQ(Words(road::Call(first, 7)), Words(road::Call(ServerDevice(9, 6, SHORT(last)), 9)));
  EXPECT_EQ(Words(road::Call(second, 7)), "");
  EXPECT_EQ(road::CallLong(second, 14), 1) << "one spectral channel with nothing selected";
}

}  // namespace
