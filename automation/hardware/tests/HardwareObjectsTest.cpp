// The automation objects of the device kinds as a macro drives them: each made by its creation function below the hardware server's
// hardware object ("Ketra.Document" loaded by the COM runtime, the
// simulated instrument booted) and called through IDispatch::Invoke by
// DISPID; every value is read back through the hardware server's own
// interface. Kinds the instrument lacks, refusals and failing calls come
// from the hardware server's double.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "automation/core/KqvMember.h"
#include "automation/core/KqvStrings.h"
#include "automation/core/SettingsRegistry.h"
#include "automation/hardware/CoAmplifiers.h"
#include "automation/hardware/CoAomDrv.h"
#include "automation/hardware/CoCollimators.h"
#include "automation/hardware/CoFilterSets.h"
#include "automation/hardware/CoFocus.h"
#include "automation/hardware/CoIntegrators.h"
#include "automation/hardware/CoLamps.h"
#include "automation/hardware/CoLaserLines.h"
#include "automation/hardware/CoLasers.h"
#include "automation/hardware/CoObjectiveRevolver.h"
#include "automation/hardware/CoPinholes.h"
#include "automation/hardware/CoPmts.h"
#include "automation/hardware/CoServos.h"
#include "automation/hardware/CoShutters.h"
#include "automation/hardware/CoStages.h"
#include "automation/hardware/CoZfin.h"
#include "automation/hardware/KetraDSPs.h"
#include "automation/hardware/tests/HardwareObjectTesting.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/Clock.h"
#include "platform/com/Bstr.h"
#include "platform/registry/Registry.h"
#include "platform/win/WinUser.h"

namespace {

using namespace kqv::testing;
using yrel::hardware::testing::FakeDevice;

// One device kind: its creation, the hardware object's member of its
// collection with the server's DISPIDs, and the object's common DISPIDs
// (0: the interface has no such member).
struct Kind {
  const char* name;
  Create create;
  DISPID collection;                        // on IHardware
  // The server's count and item are members of the collection and its name is a member of a
  // device, while the numbers below belong to the automation object. For lasers the server counts
  // with 7 and the object with 3, so the two groups must not be mixed.
  DISPID serverCount, serverItem, serverName;
  // A zero switches off the checks that would use the member: without nameId no name is compared,
  // without summary no empty summary is expected, and without isSelected the helper Selected falls
  // back to the name. A kind therefore needs at least one of isSelected and nameId.
  DISPID count, exist, select, isSelected, nameId, status, summary;
  IID iid;
  HRESULT (*nullOut)(IDispatch*);           // a member with a null out-pointer, through the vtable
};

// Rows are found by position as well as by loop: the tests below take 0 for filter sets, 1 for
// revolvers, 2 for amplifiers, 3 for pinholes, 4 for focus, 5 for lasers, 6 for photo detectors, 7
// for stages and 8 for integrators. A new row belongs at the end, or those indexes have to change
// with it. The static table is built on the first call and shared afterwards, so references into
// it stay valid.
const std::vector<Kind>& Kinds() {
  // The numbers of a row follow the fields of Kind in order. In the laser row 12 is the hardware
  // object's member; 7, 9 and 13 are the server's count, item and name; 3, 4, 14, 15, 5, 6 and 7
  // are the object's count, exist, select, isSelected, name, status and summary. The lambda at the
  // end calls one member through the typed interface with a null out-pointer.
  static const std::vector<Kind> kinds = {
      {"filter sets", Maker<CoFilterSets, IKetraFilterSets>(), 1, 1, 3, 7, 6, 7, 8, 20, 15, 16, 17,
       IID_IKetraFilterSets,
       [](IDispatch* o) { return Typed<IKetraFilterSets>(o, [](auto* t) { return t->FilterSetName(nullptr); }); }},
      {"objective revolvers", Maker<CoObjectiveRevolver, IKetraObjectiveRevolver>(), 2, 2, 3, 7, 4, 14, 10, 19, 0,
       0, 0, IID_IKetraObjectiveRevolver,
       [](IDispatch* o) { return Typed<IKetraObjectiveRevolver>(o, [](auto* t) { return t->RevolverSummary(nullptr); }); }},
      {"amplifiers", Maker<CoAmplifiers, IKetraAmplifiers>(), 19, 4, 6, 10, 3, 4, 5, 9, 6, 7, 8, IID_IKetraAmplifiers,
       [](IDispatch* o) { return Typed<IKetraAmplifiers>(o, [](auto* t) { return t->get_Gain(nullptr); }); }},
      {"pinholes", Maker<CoPinholes, IKetraPinholes>(), 5, 6, 8, 12, 3, 5, 4, 16, 6, 0, 15, IID_IKetraPinholes,
       [](IDispatch* o) { return Typed<IKetraPinholes>(o, [](auto* t) { return t->MaxPositionY(nullptr); }); }},
      {"focus", Maker<CoFocus, IKetraFocus>(), 7, 9, 11, 15, 11, 10, 12, 13, 0, 8, 9, IID_IKetraFocus,
       [](IDispatch* o) { return Typed<IKetraFocus>(o, [](auto* t) { return t->get_StepPosition(nullptr); }); }},
      {"lasers", Maker<CoLasers, IKetraLasers>(), 12, 7, 9, 13, 3, 4, 14, 15, 5, 6, 7, IID_IKetraLasers,
       [](IDispatch* o) { return Typed<IKetraLasers>(o, [](auto* t) { return t->Model(nullptr); }); }},
      {"photo detectors", Maker<CoPmts, IKetraPmts>(), 9, 4, 6, 9, 5, 4, 6, 12, 7, 8, 9, IID_IKetraPmts,
       [](IDispatch* o) { return Typed<IKetraPmts>(o, [](auto* t) { return t->SpectralChannels(nullptr); }); }},
      {"stages", Maker<CoStages, IKetraStages>(), 8, 3, 5, 8, 6, 10, 11, 12, 0, 8, 9, IID_IKetraStages,
       [](IDispatch* o) { return Typed<IKetraStages>(o, [](auto* t) { return t->get_Stepsize(nullptr); }); }},
      {"integrators", Maker<CoIntegrators, IKetraIntegrators>(), 17, 4, 6, 10, 1, 2, 3, 7, 4, 6, 5,
       IID_IKetraIntegrators,
       [](IDispatch* o) { return Typed<IKetraIntegrators>(o, [](auto* t) { return t->IsSelected(nullptr); }); }},
      {"collimators", Maker<CoCollimators, IKetraCollimators>(), 3, 4, 6, 10, 3, 2, 4, 11, 5, 8, 9,
       IID_IKetraCollimators,
       [](IDispatch* o) { return Typed<IKetraCollimators>(o, [](auto* t) { return t->CollimatorName(0, nullptr); }); }},
      {"lamps", Maker<CoLamps, IKetraLamps>(), 20, 6, 8, 12, 7, 6, 8, 16, 9, 10, 11, IID_IKetraLamps,
       [](IDispatch* o) { return Typed<IKetraLamps>(o, [](auto* t) { return t->get_Voltage(nullptr); }); }},
      {"servos", Maker<CoServos, IKetraServos>(), 6, 5, 7, 11, 4, 5, 6, 14, 7, 8, 9, IID_IKetraServos,
       [](IDispatch* o) { return Typed<IKetraServos>(o, [](auto* t) { return t->MaxValue(nullptr); }); }},
      {"shutters", Maker<CoShutters, IKetraShutters>(), 10, 2, 4, 8, 2, 3, 4, 10, 5, 6, 7, IID_IKetraShutters,
       [](IDispatch* o) { return Typed<IKetraShutters>(o, [](auto* t) { return t->IsMotorized(nullptr); }); }},
      {"z-drives", Maker<CoZfin, IKetraZfin>(), 24, 4, 6, 10, 7, 6, 8, 9, 23, 4, 5, IID_IKetraZfin,
       [](IDispatch* o) { return Typed<IKetraZfin>(o, [](auto* t) { return t->ZfinType(nullptr); }); }},
      {"modulator drivers", Maker<CoAomDrv, IKetraAomDrv>(), 25, 9, 11, 5, 4, 5, 6, 0, 8, 9, 10, IID_IKetraAomDrv,
       [](IDispatch* o) { return Typed<IKetraAomDrv>(o, [](auto* t) { return t->MaxLaserWavelength(nullptr); }); }},
  };
  return kinds;
}

// Whether the object has a device selected: its IsSelected, or for a kind
// without one, a name to answer.
bool Selected(const Kind& kind, IDispatch* object) {
  // The modulator drivers are the row with isSelected 0. For them a non-empty name from member 8
  // counts as a selection, which works because a miss has to leave the name empty.
  if (kind.isSelected) return Yes(Get(object, kind.isSelected));
  return !Text(Get(object, kind.nameId)).empty();
}

// The booted simulated instrument, with the names of a kind's devices in
// the server's order.
class HardwareObjects : public BootedInstrument {
 protected:
  using BootedInstrument::ServerNames;
  // Declaring this overload would hide the inherited one that takes four DISPIDs; the
  // using-declaration above keeps that one visible, so the forwarding call here resolves to it and
  // does not recurse.
  std::vector<std::string> ServerNames(const Kind& kind) {
    return ServerNames(kind.collection, kind.serverCount, kind.serverItem, kind.serverName);
  }
};

// Puts the object of each row through a fixed sequence: the first device selected at creation,
// every device by six VARIANT forms, six misses, a null out-pointer and a second object beside the
// first. The server's own enumeration supplies the expected names, so the test does not depend on
// what the simulated instrument calls its devices.
TEST_F(HardwareObjects, EveryKindSelectsByNumberNameAndVariantAsTheServerEnumeratesIt) {
  int kindsSeen = 0;
  for (const Kind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    const std::vector<std::string> names = ServerNames(kind);
    // ServerNames is empty both for a missing collection and for one without devices, so the
    // collection is asked for again to tell them apart. A missing one has to make creation answer
    // S_FALSE; an empty one still gives an object, with a count of 0 and nothing selected.
    if (!ServerCollection(kind.collection)) {
      CComPtr<IDispatch> none;
      EXPECT_EQ(kind.create(&hardware, &none), S_FALSE) << "an instrument without the kind hands out nothing";
      EXPECT_FALSE(none);
      continue;
    }
    ++kindsSeen;
    CComPtr<IDispatch> object = Make(kind.create);
    ASSERT_TRUE(object);
    EXPECT_EQ(Long(Get(object, kind.count)), LONG(names.size()));
    ASSERT_EQ(Selected(kind, object), !names.empty()) << "the first device is selected at once";
    if (names.empty()) continue;
    const DISPID nameOf = kind.nameId;
    if (nameOf) {
      EXPECT_EQ(Text(Get(object, nameOf)), names[0]);
    }
    for (size_t i = 0; i < names.size(); ++i) {
      const LONG number = static_cast<LONG>(i);
      // held, heldText and inner are the targets of the by-reference arguments, which carry
      // addresses. They are declared before ways and outlive it, so an address is still good when
      // the object reads through it.
      LONG held = number;
      CComBSTR text(names[i].c_str());
      BSTR heldText = text;
      CComVariant inner(number);
      // A macro may pass a 32-bit or a 16-bit number, a text, or a variable by reference; the last
      // form is a VARIANT that points at another VARIANT. All six name device i: for i = 1 the
      // number 1 and the text in names[1] have to end at the same device.
      const CComVariant ways[] = {CComVariant(number), Short(SHORT(i)), ByReference(VT_I4, &held),
                                  CComVariant(names[i].c_str()), ByReference(VT_BSTR, &heldText),
                                  ByReference(VT_VARIANT, &inner)};
      for (const CComVariant& way : ways) {
        SCOPED_TRACE("device " + names[i] + ", VARIANT type " + std::to_string(way.vt));
        EXPECT_TRUE(Yes(Get(object, kind.select, {way})));
        EXPECT_TRUE(Selected(kind, object));
        if (nameOf) {
          EXPECT_EQ(Text(Get(object, nameOf)), names[i]);
        }
      }
      EXPECT_TRUE(Yes(Get(object, kind.exist, {CComVariant(names[i].c_str())})));
    }
    // What selects nothing leaves nothing selected and neutral answers.
    std::string otherCase = names[0];
    // Inverts the case of the letters, so Argon becomes aRGON. The cast to unsigned char is there
    // because islower is undefined for negative char values. The name needs at least one letter,
    // or the result would equal it and be found.
    for (char& c : otherCase) c = std::islower(static_cast<unsigned char>(c)) ? char(std::toupper(c)) : char(std::tolower(c));
    // With three devices the misses are 3, one past the last, then -1, a floating-point 2.0, an
    // empty VARIANT, the first name in the wrong case and a name no device has. The 2.0 shows that
    // the type decides: it is refused although its value is a whole number.
    const CComVariant misses[] = {CComVariant(LONG(names.size())), CComVariant(LONG(-1)), CComVariant(2.0),
                                  CComVariant(), CComVariant(otherCase.c_str()), CComVariant("No such device")};
    for (const CComVariant& miss : misses) {
      // Every miss starts from a valid selection. Without this the second miss would find nothing
      // selected whatever it did, and one that kept the old device would go unnoticed.
      ASSERT_TRUE(Yes(Get(object, kind.select, {CComVariant(LONG(0))})));
      EXPECT_FALSE(Yes(Get(object, kind.select, {miss}))) << "VARIANT type " << miss.vt;
      EXPECT_FALSE(Selected(kind, object));
      if (nameOf) {
        EXPECT_EQ(Text(Get(object, nameOf)), "");
      }
      if (kind.summary) {
        EXPECT_EQ(Text(Get(object, kind.summary)), "");
      }
    }
    EXPECT_FALSE(Yes(Get(object, kind.exist, {CComVariant(otherCase.c_str())}))) << "names match with case";
    // The last miss left nothing selected, so the null out-pointer has to be refused without a
    // device as well, and the count that follows shows the refusal did no lasting harm.
    EXPECT_EQ(kind.nullOut(object), kNullOutPointer);
    EXPECT_EQ(Long(Get(object, kind.count)), LONG(names.size())) << "still usable";

    // Two objects of one kind keep their own selections.
    CComPtr<IDispatch> second = Make(kind.create);
    // The first object holds the last device while the second fails to select. Were the selection
    // kept in the server's collection or in state shared by the kind, the second object's miss
    // would clear the first one's device.
    const LONG last = LONG(names.size() - 1);
    ASSERT_TRUE(Yes(Get(object, kind.select, {CComVariant(last)})));
    EXPECT_FALSE(Yes(Get(second, kind.select, {CComVariant("No such device")})));
    EXPECT_TRUE(Selected(kind, object));
    if (nameOf) {
      EXPECT_EQ(Text(Get(object, nameOf)), names[size_t(last)]);
    }
  }
  // The branch for a missing collection does not count, so an instrument that lacks one of the
  // fifteen kinds fails here even though its S_FALSE check has passed.
  EXPECT_EQ(kindsSeen, int(Kinds().size())) << "the simulated instrument has a collection of every kind";
}

// Checks what a scripting host may ask an object for beside its own members: error information and
// class information, both reached through QueryInterface, and the type information of IDispatch.
// The expected IID comes from the row, so a row that carries another kind's IID fails too.
TEST_F(HardwareObjects, TheCommonInterfacesAnswerForTheObjectsOwnKind) {
  for (const Kind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    if (!ServerCollection(kind.collection)) continue;
    CComPtr<IDispatch> object = Make(kind.create);
    CComQIPtr<ISupportErrorInfo> errors(object.p);
    ASSERT_TRUE(errors);
    EXPECT_EQ(errors->InterfaceSupportsErrorInfo(kind.iid), S_OK);
    // The kind's own interface is vouched for, IDispatch is not. S_FALSE is a success code, so the
    // answer has to be compared exactly; SUCCEEDED would take this no for a yes.
    EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);
    CComQIPtr<IProvideClassInfo2> info(object.p);
    ASSERT_TRUE(info);
    // Starts as a valid GUID, so GUID_NULL afterwards proves that the failing call cleared it and
    // did not merely leave it alone.
    GUID guid = IID_IDispatch;
    EXPECT_EQ(info->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &guid), E_FAIL) << "no event source";
    EXPECT_EQ(guid, GUID_NULL);
    EXPECT_EQ(info->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, nullptr), E_POINTER);
    CComPtr<ITypeInfo> classInfo;
    EXPECT_EQ(info->GetClassInfo(&classInfo), S_OK);
    UINT count = 0;
    EXPECT_EQ(object->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
    // Held as IUnknown because the interface type changes with the row; the CComPtr gives the
    // reference back at the end of the round.
    CComPtr<IUnknown> typed;
    EXPECT_EQ(object->QueryInterface(kind.iid, reinterpret_cast<void**>(&typed)), S_OK);
  }
}

// Kinds of missing input are kept apart: no hardware object, or one bound to nothing, is S_FALSE
// with a null result, while a missing out-pointer is E_INVALIDARG. Since S_FALSE passes SUCCEEDED,
// a caller has to look at the pointer before using it.
TEST_F(HardwareObjects, ANullHardwareObjectOrOutPointerHandsOutNothing) {
  CKqvProxy<IHardware> unbound;
  for (const Kind& kind : Kinds()) {
    CComPtr<IDispatch> object;
    EXPECT_EQ(kind.create(nullptr, &object), S_FALSE) << kind.name;
    EXPECT_FALSE(object);
    EXPECT_EQ(kind.create(&unbound, &object), S_FALSE) << kind.name << ": a hardware object not bound to the server";
    EXPECT_FALSE(object);
  }
  EXPECT_EQ(CoLasers::Create(&hardware, nullptr), E_INVALIDARG);
  // The laser lines have no row in Kinds(), so their creation without a hardware object is checked
  // separately.
  CComPtr<IKetraLaserLines> lines;
  EXPECT_EQ(CoLaserLines::Create(nullptr, &lines), S_FALSE);
  EXPECT_FALSE(lines);
}

// Runs in three stages: it compares the reads of each laser with the server, then changes state
// and power of the first laser through the object, then tries the same with nothing selected.
// Changes are read from the server's own device, because an object that merely echoed the value
// put into it would otherwise pass.
TEST_F(HardwareObjects, LasersReadAndSetTheSelectedLaserAsTheServerKeepsIt) {
  const Kind& kind = Kinds()[5];
  const std::vector<std::string> names = ServerNames(kind);
  ASSERT_FALSE(names.empty()) << "the simulated instrument has lasers";
  CComPtr<IDispatch> lasers = Make(kind.create);
  CComPtr<IDispatch> collection = ServerCollection(kind.collection);
  // An entry pairs the object's DISPID with the server's for the same quantity, and the two
  // differ: Power is 2 on the object and 3 on the laser. The last column marks the yes/no answers,
  // where the object has to give a VARIANT_BOOL and the laser may give any non-zero number.
  const std::vector<Read> reads = {
      {"State", 1, kGet, 2, kGet, false},          {"Power", 2, kGet, 3, kGet, false},
      {"PowerWatt", 19, kGet, 30, kGet, false},    {"PumpPowerWatt", 20, kGet, 31, kGet, false},
      {"LineCount", 9, kMethod, 18, kMethod, false}, {"MaximumPower", 11, kMethod, 26, kMethod, false},
      {"IsPowerChangeable", 12, kMethod, 22, kMethod, true}, {"TubeCurrent", 13, kMethod, 23, kMethod, false},
      {"MinimumPowerPercent", 16, kMethod, 28, kMethod, false},
      {"IsWavelengthChangeable", 17, kMethod, 27, kMethod, true},
      {"MinimumPowerWatt", 18, kMethod, 29, kMethod, false}, {"BandWidth", 21, kMethod, 32, kMethod, false},
      {"MinPumpPowerWatt", 22, kMethod, 33, kMethod, false}, {"MaxPumpPowerWatt", 23, kMethod, 34, kMethod, false},
      {"ActualPumpPowerWatt", 24, kMethod, 35, kMethod, false},
      {"GetLaserPossibilities", 25, kMethod, 39, kMethod, false}, {"IsIgnited", 26, kMethod, 46, kMethod, true},
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(Yes(Get(lasers, 14, {CComVariant(name.c_str())})));
    CComPtr<IDispatch> laser = ServerDevice(collection, 9, CComVariant(name.c_str()));
    ASSERT_TRUE(laser);
    CompareReads(lasers, laser, reads);
    // The count comes from the object, but CompareReads has just matched it with the server's, so
    // the loop covers the wavelengths from index 0 to the server's last one.
    const LONG lines = Long(Get(lasers, 9));
    EXPECT_GT(lines, 0);
    for (LONG i = 0; i < lines; ++i)
      EXPECT_EQ(Long(Get(lasers, 10, {CComVariant(i)})), Long(Get(laser, 20, {CComVariant(i)})));
    // CompareReads handles numbers and yes/no answers, so the texts are compared here one by one.
    EXPECT_EQ(Text(Get(lasers, 8)), "") << "no laser reports a model";
    EXPECT_EQ(Text(Get(lasers, 6)), Text(Get(laser, 14))) << "status";
  }

  // Switched on and set through the object, read back from the server.
  ASSERT_TRUE(Yes(Get(lasers, 14, {CComVariant(names[0].c_str())})));
  CComPtr<IDispatch> first = ServerDevice(collection, 9, CComVariant(names[0].c_str()));
  // The checks after this put ask for equality with the server and for a state other than
  // eLaserOff. They do not demand eLaserOn, so a laser that is still on its way there passes.
  Put(lasers, 1, {CComVariant(LONG(eLaserOn))});
  EXPECT_EQ(Long(Prop(first, 2)), Long(Prop(lasers, 1)));
  EXPECT_NE(Long(Prop(first, 2)), LONG(eLaserOff)) << "the laser left the off state";
  if (Yes(Get(lasers, 12))) {
    const double before = Number(Prop(first, 3));
    // The new power lies at least 30 away from the old one: 100 goes to 20, and 50 goes to 80.
    // That makes the change visible well beyond the tolerance of 1.0 allowed below.
    Put(lasers, 2, {CComVariant(before > 50 ? 20.0 : 80.0)});
    EXPECT_NE(Number(Prop(first, 3)), before) << "the server took the new power";
    EXPECT_NEAR(Number(Prop(first, 3)), before > 50 ? 20.0 : 80.0, 1.0) << "in whole percent";
    EXPECT_DOUBLE_EQ(Number(Prop(lasers, 2)), Number(Prop(first, 3)));
  }

  // Nothing selected: neutral answers, and puts leave the laser alone.
  const LONG stateBefore = Long(Prop(first, 2));
  ASSERT_FALSE(Yes(Get(lasers, 14, {CComVariant("No such laser")})));
  EXPECT_EQ(Long(Prop(lasers, 1)), 0);
  // Put expects S_OK, so a put without a selection succeeds and yet must have no effect. The
  // server's state has to be read to see that, since the object itself answers 0 now.
  Put(lasers, 1, {CComVariant(LONG(eLaserOff))});
  EXPECT_EQ(Long(Prop(first, 2)), stateBefore) << "the put was ignored";
  EXPECT_EQ(Text(Get(lasers, 5)), "");
  EXPECT_EQ(Text(Get(lasers, 8)), "");
  // The failed selection above left the object without a laser, so it is selected again; otherwise
  // this switch-off would be ignored like the one before it.
  ASSERT_TRUE(Yes(Get(lasers, 14, {CComVariant(names[0].c_str())})));
  Put(lasers, 1, {CComVariant(LONG(eLaserOff))});
  EXPECT_EQ(Long(Prop(first, 2)), LONG(eLaserOff));
}

// For each detector with a usable range, puts a voltage inside it, above it, below it and exactly
// at its top, then reads from the server what was kept. The test on the double further down looks
// at the same rule from the other side, at the value that is sent.
TEST_F(HardwareObjects, PhotoDetectorsKeepAHighVoltageInsideTheDetectorsRange) {
  const Kind& kind = Kinds()[6];
  const std::vector<std::string> names = ServerNames(kind);
  ASSERT_FALSE(names.empty());
  CComPtr<IDispatch> pmts = Make(kind.create);
  CComPtr<IDispatch> collection = ServerCollection(kind.collection);
  const std::vector<Read> reads = {
      {"Voltage", 1, kGet, 1, kGet, false},          {"Gain", 2, kGet, 2, kGet, false},
      {"OnOff", 3, kGet, 3, kGet, true},             {"MaxVoltage", 10, kMethod, 15, kMethod, false},
      {"MinVoltage", 11, kMethod, 14, kMethod, false}, {"DetectorType", 13, kMethod, 22, kMethod, false},
      {"SpectralChannels", 14, kMethod, 30, kMethod, false},
      {"SpectralBandwidth", 15, kMethod, 31, kMethod, false},
  };
  int clamped = 0;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(Yes(Get(pmts, 6, {CComVariant(name.c_str())})));
    CComPtr<IDispatch> detector = ServerDevice(collection, 6, CComVariant(name.c_str()));
    CompareReads(pmts, detector, reads);
    // A selected detector reports a type from 1 to 6. The 0 expected at the end of the test is
    // thereby left free to mean that no detector is selected.
    const LONG type = Long(Get(pmts, 13));
    EXPECT_GE(type, 1);
    EXPECT_LE(type, 6);
    const double lowest = Number(Get(detector, 14)), highest = Number(Get(detector, 15));
    // The comparison is negated so that limits that read as NaN are skipped too, along with equal
    // or reversed ones. None of these has a middle or an end to test against.
    if (!(lowest < highest)) continue;
    // Inside the range the value goes through; past either end the end.
    const double middle = (lowest + highest) / 2;
    // With limits of 200 and 900 the pairs would be 550 kept as 550, 1900 kept as 900, -800 kept
    // as 200, and 900 kept as 900. The last pair shows that the upper limit itself is allowed.
    const std::pair<double, double> voltages[] = {
        {middle, middle}, {highest + 1000.0, highest}, {lowest - 1000.0, lowest}, {highest, highest}};
    for (const auto& [put, kept] : voltages) {
      Put(pmts, 1, {CComVariant(put)});
      EXPECT_NEAR(Number(Prop(detector, 1)), kept, 1e-9) << "put " << put;
    }
    ++clamped;
    Put(pmts, 3, {CComVariant(true)});
    EXPECT_NE(Long(Prop(detector, 3)), 0) << "switched on";
    Put(pmts, 3, {CComVariant(false)});
    EXPECT_EQ(Long(Prop(detector, 3)), 0) << "switched off";
  }
  // Detectors without a range are skipped above; this count makes sure that the loop did not skip
  // them all and pass without a single voltage put.
  EXPECT_GT(clamped, 0) << "at least one detector has a voltage range";
  // The number of devices is one past the last valid index, so this selection misses and clears
  // the one before. The neutral answers that follow are not uniformly zero: the channel count is
  // 1, the bandwidth and the type are 0.
  ASSERT_FALSE(Yes(Get(pmts, 6, {CComVariant(LONG(names.size()))})));
  EXPECT_EQ(Long(Get(pmts, 14)), 1) << "one spectral channel when nothing is selected";
  EXPECT_DOUBLE_EQ(Number(Get(pmts, 15)), 0.0);
  EXPECT_EQ(Long(Get(pmts, 13)), 0);
}

// The object takes positions in micrometres and fractional wavelengths, the server millimetres and
// whole nanometres. Values that pass unchanged are compared through the table; positions, their
// limits and the two optical calculations are compared with the conversion applied, a factor of
// 1000 for lengths and a truncation for wavelengths.
TEST_F(HardwareObjects, PinholesConvertMicrometresAndWavelengthsForTheServer) {
  const Kind& kind = Kinds()[3];
  const std::vector<std::string> names = ServerNames(kind);
  ASSERT_FALSE(names.empty());
  CComPtr<IDispatch> pinholes = Make(kind.create);
  CComPtr<IDispatch> collection = ServerCollection(kind.collection);
  const std::vector<Read> reads = {
      {"Diameter", 1, kGet, 2, kGet, false},         {"Value", 2, kGet, 1, kGet, false},
      {"MaxDiameter", 9, kMethod, 19, kMethod, false}, {"MinDiameter", 10, kMethod, 20, kMethod, false},
      {"MaxValue", 11, kMethod, 17, kMethod, false},  {"MinValue", 12, kMethod, 18, kMethod, false},
      {"IsBusyDiameter", 26, kMethod, 30, kMethod, true}, {"IsBusyX", 27, kMethod, 42, kMethod, true},
      {"IsBusyY", 28, kMethod, 43, kMethod, true},    {"IsBusyZ", 29, kMethod, 44, kMethod, true},
      {"ExistsZ", 30, kMethod, 35, kMethod, true},    {"MinValueX", 31, kMethod, 22, kMethod, false},
      {"MaxValueX", 32, kMethod, 21, kMethod, false}, {"MinValueY", 33, kMethod, 24, kMethod, false},
      {"MaxValueY", 34, kMethod, 23, kMethod, false}, {"MinValueZ", 35, kMethod, 26, kMethod, false},
      {"MaxValueZ", 36, kMethod, 25, kMethod, false}, {"ValueX", 37, kGet, 3, kGet, false},
      {"ValueY", 38, kGet, 4, kGet, false},           {"ValueZ", 39, kGet, 5, kGet, false},
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(Yes(Get(pinholes, 4, {CComVariant(name.c_str())})));
    CComPtr<IDispatch> pinhole = ServerDevice(collection, 8, CComVariant(name.c_str()));
    CompareReads(pinholes, pinhole, reads);
    // The limits in micrometres, each the server's millimetres x 1000.
    double limits[6] = {};
    // The server fills the six limits in one call, a minimum and a maximum for each of the three
    // axes in turn. The array elements are passed by reference and have to exist until the call
    // returns.
    ASSERT_EQ(Call(pinhole, 36, kMethod,
                   {ByReference(VT_R8, &limits[0]), ByReference(VT_R8, &limits[1]), ByReference(VT_R8, &limits[2]),
                    ByReference(VT_R8, &limits[3]), ByReference(VT_R8, &limits[4]), ByReference(VT_R8, &limits[5])}),
              S_OK);
    // Members 17 to 22 of the object follow the order of the six limits, so 17 + i belongs to
    // limits[i]. A limit of 0.15 millimetres has to come out as 150 micrometres.
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(Number(Get(pinholes, 17 + i)), limits[i] * 1000.0, 1e-9) << "limit " << i;
    double steps[3] = {};
    ASSERT_EQ(Call(pinhole, 37, kMethod,
                   {ByReference(VT_R8, &steps[0]), ByReference(VT_R8, &steps[1]), ByReference(VT_R8, &steps[2])}),
              S_OK);
    // Positions: micrometres here, millimetres there.
    const struct {
      // Members 23, 24 and 25 of the object stand for the axes that are 38, 39 and 40 on the
      // server. The order of the entries matters twice: it goes with the pair of limits here and,
      // through the entry's index, with the step size below.
      DISPID ours, theirs;
      double minimum, maximum;
    } axes[] = {{23, 38, limits[0], limits[1]}, {24, 39, limits[2], limits[3]}, {25, 40, limits[4], limits[5]}};
    for (const auto& axis : axes) {
      EXPECT_NEAR(Number(Prop(pinholes, axis.ours)), Number(Prop(pinhole, axis.theirs)) * 1000.0, 1e-9);
      // An axis without travel has just been compared by reading and is not moved, because there
      // is no target inside its range that would differ from where it stands.
      if (!(axis.minimum < axis.maximum)) continue;
      // A whole number of the axis's steps inside its range, in micrometres.
      const double step = steps[&axis - axes] > 0 ? steps[&axis - axes] : 0.001;
      // The middle of the range is rounded to a whole step before it is converted, so that it is a
      // place the axis can reach. For limits of -0.3 and 0.5005 and a step of 0.001 the middle
      // 0.10025 becomes 100 steps or 0.1 millimetres, and 100 micrometres are put.
      const double target = std::round((axis.minimum + axis.maximum) / 2 / step) * step * 1000.0;
      Put(pinholes, axis.ours, {CComVariant(target)});
      for (int i = 0; i < 2000 && Yes(Get(pinholes, 26)); ++i) {
        Sleep(1);
        Pump();
      }
      // Half a step is the tolerance, because a position further off would belong to a
      // neighbouring step.
      EXPECT_NEAR(Number(Prop(pinhole, axis.theirs)), target / 1000.0, step / 2) << "axis " << axis.ours;
      EXPECT_NEAR(Number(Prop(pinholes, axis.ours)), Number(Prop(pinhole, axis.theirs)) * 1000.0, 1e-9);
    }
    // Airy units and section thickness: whole nanometres, truncated toward zero.
    const double diameter = Number(Prop(pinhole, 2));
    const struct {
      // 488.9 has to be sent as 488, not rounded to 489, and -0.5 as 0, not -1: the fraction is
      // dropped toward zero, as in a C++ conversion to an integer.
      double asked;
      LONG sent;
    } waves[] = {{488.9, 488}, {543.0, 543}, {-0.5, 0}};
    for (const auto& w : waves) {
      EXPECT_DOUBLE_EQ(Number(Get(pinholes, 7, {CComVariant(w.asked), CComVariant(diameter)})),
                       Number(Get(pinhole, 31, {CComVariant(w.sent), CComVariant(diameter)})))
          << w.asked;
      // The second wavelength lies 30.7 above the first and is truncated by itself: 488.9 + 30.7 =
      // 519.6 is sent as 519. Truncating both parts before adding them would give 518.
      EXPECT_DOUBLE_EQ(Number(Get(pinholes, 8, {CComVariant(w.asked), CComVariant(w.asked + 30.7),
                                                CComVariant(diameter)})),
                       Number(Get(pinhole, 32, {CComVariant(w.sent), CComVariant(LONG(std::trunc(w.asked + 30.7))),
                                                CComVariant(diameter)})))
          << w.asked;
    }
  }
  // Nothing selected: neutral answers.
  ASSERT_FALSE(Yes(Get(pinholes, 4, {CComVariant(-1.5)})));
  // With no pinhole selected the diameter, a yes/no member and a calculation each give a neutral
  // answer, and Get and Prop also check that the calls succeed.
  EXPECT_DOUBLE_EQ(Number(Prop(pinholes, 1)), 0.0);
  EXPECT_FALSE(Yes(Get(pinholes, 30)));
  EXPECT_DOUBLE_EQ(Number(Get(pinholes, 7, {CComVariant(488.0), CComVariant(1.0)})), 0.0);
}

// Three numberings meet here: the object counts filters from 0, the server's wheel counts
// positions from 1, and a filter carries a position number of its own. The test keeps them apart
// by fetching index i as position i + 1 and by comparing the filter's own number with the wheel's
// current one.
TEST_F(HardwareObjects, FilterSetsReadTheFiltersOfTheSelectedWheelByIndexAndName) {
  const Kind& kind = Kinds()[0];
  const std::vector<std::string> names = ServerNames(kind);
  ASSERT_FALSE(names.empty());
  CComPtr<IDispatch> sets = Make(kind.create);
  CComPtr<IDispatch> collection = ServerCollection(kind.collection);
  int filtersSeen = 0;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(Yes(Get(sets, 8, {CComVariant(name.c_str())})));
    CComPtr<IDispatch> wheel = ServerDevice(collection, 3, CComVariant(name.c_str()));
    CompareReads(sets, wheel, {{"FilterSetPosition", 1, kGet, 16, kMethod, false},
                               {"FilterSetKind", 4, kGet, 26, kMethod, false},
                               {"FilterSetIsManualChangeable", 5, kGet, 27, kMethod, true},
                               {"FilterSetFilterCount", 9, kMethod, 1, kMethod, false}});
    EXPECT_EQ(Text(Prop(sets, 2)), Text(Get(wheel, 21))) << "the filter in the light path";
    const LONG filters = Long(Get(sets, 9));
    const LONG position = Long(Get(wheel, 16));
    // Stays 0 when no filter reports the wheel's position, which is also what the object has to
    // answer in that case.
    LONG inPath = 0;
    bool found = false;
    for (LONG i = 0; i < filters; ++i) {
      CComVariant filterVariant;
      CComDispatchDriver(wheel).InvokeN(24, {CComVariant(i + 1)}, &filterVariant);
      // A position can be empty. The server then hands out no filter, and the object has to answer
      // an empty name for that index; since Get expects S_OK, an error code would be caught as
      // well.
      if (filterVariant.vt != VT_DISPATCH || !filterVariant.pdispVal) {
        EXPECT_EQ(Text(Get(sets, 10, {CComVariant(i)})), "") << "no filter at " << i + 1;
        continue;
      }
      ++filtersSeen;
      // The CComPtr takes a reference of its own; the one in filterVariant is released by the
      // VARIANT when the round ends.
      CComPtr<IDispatch> filter(filterVariant.pdispVal);
      const std::string filterName = Text(Get(filter, 1));
      EXPECT_EQ(Text(Get(sets, 10, {CComVariant(i)})), filterName) << "index " << i << " is position " << i + 1;
      EXPECT_EQ(Long(Get(sets, 11, {CComVariant(i)})), Long(Get(filter, 11)));
      EXPECT_DOUBLE_EQ(Number(Get(sets, 12, {CComVariant(i)})), Number(Get(filter, 9)));
      EXPECT_EQ(Text(Get(sets, 14, {CComVariant(i)})), Text(Get(filter, 2)));
      // The characteristic wavelength by the filter's kind.
      const std::string filterKind = Text(Get(filter, 14));
      const LONG centre = Long(Get(filter, 3)), lower = Long(Get(filter, 5)), upper = Long(Get(filter, 7));
      // The rule with numbers: LP with a lower edge of 515 gives 535, and KP with an upper edge of
      // 600 gives 580. BP gives its centre or, when that is 0, the middle of its edges, so 500 and
      // 551 give 525 because half of 51 is truncated to 25. Another kind gives 0.
      const LONG expected = filterKind == "LP"   ? lower + 20
                            : filterKind == "KP" ? upper - 20
                            : filterKind == "BP" ? (centre != 0 ? centre : lower + (upper - lower) / 2)
                                                 : 0;
      EXPECT_EQ(Long(Get(sets, 13, {CComVariant(i)})), expected) << filterName << " of kind " << filterKind;
      EXPECT_TRUE(Yes(Get(sets, 18, {CComVariant(filterName.c_str())})));
      // Looking a filter up by its name has to lead to the same wavelength and transmission as
      // looking it up by index.
      EXPECT_EQ(Long(Get(sets, 22, {CComVariant(filterName.c_str())})), expected);
      EXPECT_DOUBLE_EQ(Number(Get(sets, 23, {CComVariant(filterName.c_str())})), Number(Get(filter, 9)));
      // Keeps the first match, since several filters could report the same number and the object
      // is expected to answer the lowest index.
      if (!found && Long(Get(filter, 11)) == position) inPath = i, found = true;
    }
    EXPECT_EQ(Long(Get(sets, 21)), inPath) << "the index of the filter in the light path";
    // An index equal to the count, and below it a name that no filter has, give an empty text and
    // 0. Neither is reported as an error.
    EXPECT_EQ(Text(Get(sets, 10, {CComVariant(filters)})), "") << "past the last filter";
    EXPECT_EQ(Long(Get(sets, 22, {CComVariant("No such filter")})), 0);
    EXPECT_EQ(Long(Prop(sets, 3)), Long(Get(collection, 5))) << "the collection's last error";
  }
  EXPECT_GT(filtersSeen, 0);

  // A motorised wheel turns to another position through the object.
  for (const std::string& name : names) {
    ASSERT_TRUE(Yes(Get(sets, 8, {CComVariant(name.c_str())})));
    CComPtr<IDispatch> wheel = ServerDevice(collection, 3, CComVariant(name.c_str()));
    // The wheel has to be controllable and to have a second filter, because the test turns to the
    // filter at index 1. The first wheel that qualifies ends the loop.
    if (Long(Prop(sets, 4)) != eFiltersetControllable || Long(Get(sets, 9)) < 2) continue;
    const LONG target = Long(Get(sets, 11, {CComVariant(LONG(1))}));
    Put(sets, 1, {CComVariant(target)});
    // Waits up to 2000 rounds of about a millisecond and dispatches the thread's messages in
    // between, ending early when the wheel arrives. The check after the loop decides, so running
    // out of rounds counts as a failure.
    for (int i = 0; i < 2000 && Long(Get(wheel, 16)) != target; ++i) {
      Sleep(1);
      Pump();
    }
    EXPECT_EQ(Long(Get(wheel, 16)), target) << name;
    EXPECT_EQ(Long(Prop(sets, 1)), target);
    EXPECT_EQ(Long(Get(sets, 21)), 1);
    break;
  }

  // A Long beyond 16 bits selects nothing (and no error); a wheel number held
  // by reference selects.
  EXPECT_FALSE(Yes(Get(sets, 8, {CComVariant(LONG(70000))})));
  // 70000 is larger than the 32767 that a signed 16-bit number can hold. It has to be a miss and
  // must not wrap round to 70000 - 65536 = 4464. Like other misses it clears the selection, so the
  // position reads 0, the name is empty and the put in between succeeds without a wheel.
  EXPECT_FALSE(Yes(Get(sets, 20)));
  EXPECT_EQ(Long(Prop(sets, 1)), 0);
  Put(sets, 1, {CComVariant(LONG(1))});
  EXPECT_EQ(Text(Get(sets, 15)), "");
  LONG held = LONG(names.size() - 1);
  EXPECT_TRUE(Yes(Get(sets, 8, {ByReference(VT_I4, &held)})));
  EXPECT_EQ(Text(Get(sets, 15)), names.back());
}

// Covers two separate things. Position, refraction correction and the other reads belong to the
// selected drive and are compared with the server's. The step size belongs to no drive: the focus
// objects share it, and a valid put writes it to the registry. The order of the second half
// matters, since a check there builds on the value stored before it.
TEST_F(HardwareObjects, TheFocusMovesAndSharesItsStepSizeThroughTheSettings) {
  const Kind& kind = Kinds()[4];
  const std::vector<std::string> names = ServerNames(kind);
  ASSERT_FALSE(names.empty());
  HKEY settings = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, (KqvMakerKey() + "\\Vobrin\\Settings").str().c_str(), 0, KEY_ALL_ACCESS,
                    &settings) == ERROR_SUCCESS) {
    // Removing the stored value makes the start independent of earlier runs. It has to happen
    // before the first object is made, because creating a focus object reads the settings. A key
    // that cannot be opened is passed over.
    RegDeleteValueA(settings, "LastZStepSize");
    RegCloseKey(settings);
  }
  CComPtr<IDispatch> focus = Make(kind.create);
  EXPECT_DOUBLE_EQ(Number(Prop(focus, 2)), 0.0) << "a fresh user has no stored step size";
  // The expected drive is number 0, which the object has selected at creation without being asked.
  CComPtr<IDispatch> drive = ServerDevice(ServerCollection(kind.collection), kind.serverItem, Short(0));
  CompareReads(focus, drive, {{"Position", 1, kGet, 1, kGet, false},
                              {"RefractionCorrection", 3, kGet, 5, kGet, false},
                              {"ConnectZfinToFocus", 4, kGet, 8, kGet, true},
                              {"MinStackStep", 15, kMethod, 40, kMethod, false},
                              {"IsBusy", 16, kMethod, 25, kMethod, true}});
  EXPECT_EQ(Text(Get(focus, 8)), Text(Get(drive, 16)));

  // Waits while the object reports that it is busy, up to 5000 rounds of about a millisecond,
  // dispatching messages meanwhile. It is called after a move because an earlier reading could
  // catch the drive on its way. It does not fail by itself when the rounds run out; the position
  // check after it does.
  auto settle = [&] {
    for (int i = 0; i < 5000 && Yes(Get(focus, 16)); ++i) {
      Sleep(1);
      Pump();
    }
  };
  const double start = Number(Prop(focus, 1));
  Put(focus, 1, {CComVariant(start + 25.0)});
  settle();
  EXPECT_NEAR(Number(Prop(drive, 1)), start + 25.0, 0.5) << "an absolute move";
  // Member 14 moves by a distance: -10 from start + 25 ends at start + 15. Taken as an absolute
  // target it would send the drive to -10.
  EXPECT_EQ(Call(focus, 14, kMethod, {CComVariant(-10.0)}), S_OK);
  settle();
  EXPECT_NEAR(Number(Prop(drive, 1)), start + 15.0, 0.5) << "a relative move";
  EXPECT_NEAR(Number(Prop(focus, 1)), Number(Prop(drive, 1)), 1e-9);
  LONG steps = 0;
  CComVariant done;
  // The server gives the motor steps through its by-reference argument, while the object offers
  // them as property 17. Both are read with the drive at rest, so the numbers have to agree
  // exactly.
  ASSERT_EQ(Call(drive, 33, kMethod, {ByReference(VT_I4, &steps)}, &done), S_OK);
  EXPECT_EQ(Long(Prop(focus, 17)), steps) << "the position in motor steps";
  EXPECT_TRUE(Yes(Get(focus, 5))) << "zeroed";
  settle();
  EXPECT_NEAR(Number(Prop(drive, 1)), 0.0, 0.5);
  Put(focus, 3, {CComVariant(1.33)});
  EXPECT_DOUBLE_EQ(Number(Prop(drive, 5)), 1.33);

  // The step size: one value for every focus object, stored at once.
  CComPtr<IDispatch> other = Make(kind.create);
  // One object writes, and the other, created before the put, reads the new value; the registry
  // holds 0.25 at that point too. The put therefore updates the shared value and the settings
  // together, and not when an object is destroyed.
  Put(focus, 2, {CComVariant(0.25)});
  EXPECT_DOUBLE_EQ(Number(Prop(other, 2)), 0.25) << "a second object reads it at once";
  EXPECT_DOUBLE_EQ(KqvReadRegistryDouble("Vobrin\\Settings", "LastZStepSize"), 0.25);
  Put(other, 2, {CComVariant(-1.0)});
  EXPECT_DOUBLE_EQ(Number(Prop(focus, 2)), 0.25) << "a negative size is ignored";
  // NaN compares false with every number, so a guard written as size < 0 would let it through. The
  // value has to be refused as -1 was, and neither may reach the registry; 0 is a valid size and
  // is stored.
  Put(other, 2, {CComVariant(std::nan(""))});
  EXPECT_DOUBLE_EQ(Number(Prop(focus, 2)), 0.25) << "so is a value that is not a number";
  EXPECT_DOUBLE_EQ(KqvReadRegistryDouble("Vobrin\\Settings", "LastZStepSize"), 0.25);
  Put(other, 2, {CComVariant(0.0)});
  EXPECT_DOUBLE_EQ(KqvReadRegistryDouble("Vobrin\\Settings", "LastZStepSize"), 0.0);
  // Writes the settings directly, past the objects. The older focus then reads 2.5 because making
  // another object reloads the shared value, which is the one purpose of later.
  KqvWriteRegistryDouble("Vobrin\\Settings", "LastZStepSize", 2.5);
  CComPtr<IDispatch> later = Make(kind.create);
  EXPECT_DOUBLE_EQ(Number(Prop(focus, 2)), 2.5) << "a new object takes over what the settings hold";

  // Nothing selected.
  ASSERT_FALSE(Yes(Get(focus, 12, {CComVariant("No such drive")})));
  // Without a drive the smallest stack step is 100.0 and not 0, while the yes/no members answer
  // no. The step size still reads 2.5, because it is not kept per drive.
  EXPECT_DOUBLE_EQ(Number(Get(focus, 15)), 100.0);
  EXPECT_FALSE(Yes(Get(focus, 16)));
  EXPECT_FALSE(Yes(Get(focus, 7))) << "no move without a drive";
  EXPECT_DOUBLE_EQ(Number(Prop(focus, 2)), 2.5) << "the step size needs only the connection";
}

// Moves the stage through the object, then works through the marks, the zero point and the step
// size. The parts share one stage and depend on their order: the marks start from an empty list, a
// move to a mark fixes where the stage is zeroed, and the zero is what the last check compares
// with.
TEST_F(HardwareObjects, TheStageMovesOnceToACombinedTargetAndKeepsMarksWithTheirCatchRange) {
  const Kind& kind = Kinds()[7];
  const std::vector<std::string> names = ServerNames(kind);
  ASSERT_FALSE(names.empty());
  CComPtr<IDispatch> stages = Make(kind.create);
  // The stage called "Stage" when there is one, else the first.
  const bool hasStageNamed = std::find(names.begin(), names.end(), "Stage") != names.end();
  // Works out separately which stage the object should have chosen at creation; the equal
  // summaries below then show that both sides mean the same one.
  CComPtr<IDispatch> stage = ServerDevice(ServerCollection(kind.collection), kind.serverItem,
                                          hasStageNamed ? CComVariant("Stage") : Short(0));
  ASSERT_TRUE(stage);
  EXPECT_EQ(Text(Get(stages, 9)), Text(Get(stage, 11)));
  // Does for the stage what the focus test does for its drive: it waits for the end of a move,
  // because a position read while the stage travels would depend on timing.
  auto settle = [&] {
    for (int i = 0; i < 5000 && Yes(Get(stages, 22)); ++i) {
      Sleep(1);
      Pump();
    }
  };
  // Reads both coordinates from the server in one call, so the moves are judged by where the stage
  // is and not by what the object believes.
  auto position = [&] {
    double x = 0, y = 0;
    EXPECT_EQ(Call(stage, 13, kMethod, {ByReference(VT_R8, &x), ByReference(VT_R8, &y)}), S_OK);
    return std::pair{x, y};
  };
  Put(stages, 1, {CComVariant(100.0)});
  settle();
  Put(stages, 2, {CComVariant(200.0)});
  settle();
  EXPECT_NEAR(position().first, 100.0, 0.5);
  EXPECT_NEAR(position().second, 200.0, 0.5);
  // X and Y are separate properties, but the stage is sent to one combined target. Putting 500
  // into Y has to carry X along as 100; sending 0 for the coordinate that was not given would pull
  // the stage away in X.
  Put(stages, 2, {CComVariant(500.0)});
  settle();
  EXPECT_NEAR(position().first, 100.0, 0.5) << "X stays where it was";
  EXPECT_NEAR(position().second, 500.0, 0.5);
  EXPECT_NEAR(Number(Prop(stages, 1)), position().first, 1e-9);
  EXPECT_NEAR(Number(Prop(stages, 2)), position().second, 1e-9);

  // Marks with the catch range.
  EXPECT_EQ(Call(stages, 15, kMethod, {}), S_OK);
  // The call before this clears the marks, so the list starts empty and the numbers below can be
  // predicted: (10, 20) becomes mark 0 and (40, 20) mark 1.
  EXPECT_EQ(Long(Get(stages, 13)), 0);
  Put(stages, 4, {CComVariant(5.0)});
  EXPECT_DOUBLE_EQ(Number(Prop(stage, 1)), 5.0);
  // With a catch range of 5, (12, 21) lies about 2.2 from (10, 20) and is refused with 0, while
  // (40, 20) is 30 away and is added. Adding answers 1 and then 2, although the marks themselves
  // are numbered from 0, so 0 can stand for a refusal.
  EXPECT_EQ(Long(Get(stages, 18, {CComVariant(10.0), CComVariant(20.0)})), 1);
  EXPECT_EQ(Long(Get(stages, 18, {CComVariant(12.0), CComVariant(21.0)})), 0) << "inside the catch range";
  EXPECT_EQ(Long(Get(stages, 18, {CComVariant(40.0), CComVariant(20.0)})), 2);
  // (41, 19) is about 1.4 away from (40, 20), so the search gives index 1. A point with no mark in
  // range gives -1, because 0 is the index of the first mark.
  EXPECT_EQ(Long(Get(stages, 20, {CComVariant(41.0), CComVariant(19.0)})), 1);
  EXPECT_EQ(Long(Get(stages, 20, {CComVariant(400.0), CComVariant(400.0)})), -1);
  double markX = 0, markY = 0;
  EXPECT_NE(Long(Get(stages, 16, {CComVariant(LONG(0)), ByReference(VT_R8, &markX), ByReference(VT_R8, &markY)})),
            0);
  EXPECT_DOUBLE_EQ(markX, 10.0);
  EXPECT_DOUBLE_EQ(markY, 20.0);
  // There is no mark 7. The member answers 0 and the call still succeeds, so a macro has to look
  // at the answer before it uses the coordinates.
  EXPECT_EQ(Long(Get(stages, 16, {CComVariant(LONG(7)), ByReference(VT_R8, &markX), ByReference(VT_R8, &markY)})), 0);
  EXPECT_EQ(Call(stages, 17, kMethod, {CComVariant(LONG(1))}), S_OK);
  settle();
  EXPECT_NEAR(position().first, 40.0, 0.5) << "moved to the second mark";
  EXPECT_NEAR(position().second, 20.0, 0.5);
  // Clearing an existing mark answers non-zero, clearing mark 9 answers 0. Of the two marks one is
  // left, as the count below confirms.
  EXPECT_NE(Long(Get(stages, 14, {CComVariant(LONG(0))})), 0) << "the first mark cleared";
  EXPECT_EQ(Long(Get(stages, 14, {CComVariant(LONG(9))})), 0) << "no such mark";
  EXPECT_EQ(Long(Get(stages, 13)), 1);
  // An object made after the marks were set counts the remaining one at once, so the list cannot
  // live in the automation object.
  CComPtr<IDispatch> second = Make(kind.create);
  EXPECT_EQ(Long(Get(second, 13)), 1) << "the marks are the server's, for every client";
  CComPtr<IKetraStages> typed;
  ASSERT_EQ(second->QueryInterface(IID_IKetraStages, reinterpret_cast<void**>(&typed)), S_OK);
  LONG exists = 5;
  // Called through the typed interface, where one coordinate alone can be null while the other
  // outputs are valid. The null check has to cover each pointer and not just the last.
  EXPECT_EQ(typed->MarkGet(0, nullptr, &markY, &exists), kNullOutPointer) << "the server is not handed a null pointer";

  // Zero and the step size.
  EXPECT_TRUE(Yes(Get(stages, 7)));
  // Zeroing makes the present place read as 0, where X read about 40 after the move to the mark.
  // The last check of this test relies on it.
  EXPECT_NEAR(Number(Prop(stages, 1)), 0.0, 0.5);
  // As with the focus, the step size is shared between objects, stored at once and protected from
  // negative values: the second object reads the 7.5, and the first still has it after the second
  // put -1.
  Put(stages, 3, {CComVariant(7.5)});
  EXPECT_DOUBLE_EQ(Number(Prop(second, 3)), 7.5);
  EXPECT_DOUBLE_EQ(KqvReadRegistryDouble("Vobrin\\Settings", "LastXYStepSize"), 7.5);
  Put(second, 3, {CComVariant(-1.0)});
  EXPECT_DOUBLE_EQ(Number(Prop(stages, 3)), 7.5);
  Put(stages, 5, {CComVariant(LONG(2))});
  // Compares with what the server holds and not with the 2 that was put, so the server is free to
  // adjust the speed.
  EXPECT_EQ(Long(Prop(stage, 2)), Long(Prop(stages, 5)));
  EXPECT_EQ(Long(Prop(stages, 23, {Short(0)})), Long(Prop(stage, 32, {Short(0)})));

  // Nothing selected: no zero, no move.
  ASSERT_FALSE(Yes(Get(stages, 11, {CComVariant("No such stage")})));
  EXPECT_FALSE(Yes(Get(stages, 7)));
  EXPECT_EQ(Long(Get(stages, 13)), 0);
  // The target of 300 must not reach the stage. X still reads 0 from the zeroing above; it would
  // read 300 if the object had gone on using its former stage.
  Put(stages, 1, {CComVariant(300.0)});
  settle();
  EXPECT_NEAR(position().first, 0.0, 0.5) << "the put was ignored";
}

// The laser lines are one collection addressed by index or by wavelength, with no line to select.
// The test compares each line with the server, attenuates and switches the first one through the
// object, and then asks for the line after the last, where the failing HRESULT is what ends a
// macro's loop.
TEST_F(HardwareObjects, LaserLinesAnswerByWavelengthAndStopAMacrosLoopPastTheLastLine) {
  CComPtr<IDispatch> lines = Make(Maker<CoLaserLines, IKetraLaserLines>());
  ASSERT_TRUE(lines);
  CComPtr<IDispatch> server = ServerCollection(13);
  const LONG count = Long(Get(lines, 1));
  EXPECT_EQ(count, Long(Get(server, 1)));
  ASSERT_GT(count, 0);
  for (LONG i = 0; i < count; ++i) {
    SCOPED_TRACE("line " + std::to_string(i));
    LONG wavelength = -1, theirWavelength = -1;
    double attenuation = -1, theirAttenuation = -1;
    SHORT on = -7, theirOn = -7;
    BSTR laser = nullptr, theirLaser = SysAllocString(u"");  // the server lets the text it is given go
    // Member 2 gives four results through by-reference arguments beside its yes/no answer. laser
    // starts as null because the object hands out a text of its own, which the test frees below.
    CComVariant result = Get(lines, 2,
                             {CComVariant(i), ByReference(VT_I4, &wavelength), ByReference(VT_R8, &attenuation),
                              ByReference(VT_I2, &on), ByReference(VT_BSTR, &laser)});
    EXPECT_TRUE(Yes(result));
    CComVariant theirs;
    ASSERT_EQ(Call(server, 2, kMethod,
                   {CComVariant(i), ByReference(VT_I4, &theirWavelength), ByReference(VT_R8, &theirAttenuation),
                    ByReference(VT_I2, &theirOn), ByReference(VT_BSTR, &theirLaser)},
                   &theirs),
              S_OK);
    EXPECT_EQ(wavelength, theirWavelength);
    EXPECT_DOUBLE_EQ(attenuation, theirAttenuation);
    EXPECT_EQ(on, theirOn);
    // Compared as converted text, since two BSTRs with the same content are still different
    // pointers. Both belong to the test and are freed separately.
    EXPECT_EQ(yrel::com::BstrToUtf8(laser), yrel::com::BstrToUtf8(theirLaser));
    EXPECT_FALSE(yrel::com::BstrToUtf8(laser).empty());
    SysFreeString(laser);
    SysFreeString(theirLaser);
    // From here the line is addressed by its wavelength, except for members 7 and 10, which take
    // the index again. The object's yes/no answers are compared with the server's non-zero
    // numbers.
    const CComVariant nm(wavelength);
    EXPECT_EQ(Yes(Get(lines, 3, {nm})), Long(Get(server, 7, {nm})) != 0) << "its laser on";
    EXPECT_EQ(Long(Get(lines, 4, {nm})), Long(Get(server, 8, {nm})));
    EXPECT_DOUBLE_EQ(Number(Prop(lines, 5, {nm})), Number(Get(server, 5, {nm})));
    EXPECT_EQ(Yes(Prop(lines, 6, {nm})), Long(Prop(server, 13, {nm})) != 0);
    EXPECT_EQ(Long(Get(lines, 7, {CComVariant(i)})), Long(Get(server, 37, {CComVariant(i)})));
    EXPECT_EQ(Text(Get(lines, 10, {CComVariant(i)})), Text(Get(server, 36, {CComVariant(i)})));
  }
  EXPECT_EQ(Long(Get(lines, 8)), Long(Get(server, 19)));
  EXPECT_EQ(Long(Get(lines, 9)), Long(Get(server, 20)));

  // A line switched and attenuated through the object.
  LONG first = 0;
  double ignoredAttenuation = 0;
  SHORT ignoredOn = 0;
  BSTR ignoredLaser = nullptr;
  // Only the wavelength is used, but the other targets have to be given too, because a null
  // pointer among them would be refused. The text that comes along still has to be freed.
  Get(lines, 2, {CComVariant(LONG(0)), ByReference(VT_I4, &first), ByReference(VT_R8, &ignoredAttenuation),
                 ByReference(VT_I2, &ignoredOn), ByReference(VT_BSTR, &ignoredLaser)});
  SysFreeString(ignoredLaser);
  const CComVariant nm(first);
  // In a put of a property with an index, the index comes first and the new value last: the
  // wavelength, then 37. The result is read from the server, with half a percent allowed.
  Put(lines, 5, {nm, CComVariant(37.0)});
  EXPECT_NEAR(Number(Get(server, 5, {nm})), 37.0, 0.5);
  Put(lines, 6, {nm, Short(1)});
  EXPECT_NE(Long(Prop(server, 13, {nm})), 0);
  Put(lines, 6, {nm, Short(0)});
  EXPECT_EQ(Long(Prop(server, 13, {nm})), 0);
  EXPECT_EQ(Call(lines, DISPID(5), DISPATCH_PROPERTYPUT, {CComVariant(LONG(1)), CComVariant(50.0)}), S_OK)
      << "a wavelength without a line changes nothing and fails nothing";

  // Past the last line: FALSE and the failure that ends a macro's loop.
  LONG wavelength = 0;
  double attenuation = 0;
  SHORT on = 0;
  BSTR laser = nullptr;
  CComVariant past;
  // Indexes run from 0 to count - 1, so count is the first invalid one. A failing member reaches a
  // late-bound client as DISP_E_EXCEPTION with the member's own code inside the exception, which
  // Call keeps in lastCode; the typed call further down returns that code directly.
  EXPECT_EQ(Call(lines, 2, kMethod,
                 {CComVariant(count), ByReference(VT_I4, &wavelength), ByReference(VT_R8, &attenuation),
                  ByReference(VT_I2, &on), ByReference(VT_BSTR, &laser)},
                 &past),
            DISP_E_EXCEPTION);
  EXPECT_EQ(lastCode, kStringNotAllocated) << "the member's failure, as the client sees it";
  SysFreeString(laser);
  CComPtr<IKetraLaserLines> typed;
  ASSERT_EQ(lines->QueryInterface(IID_IKetraLaserLines, reinterpret_cast<void**>(&typed)), S_OK);
  // Starts as VARIANT_TRUE, so that VARIANT_FALSE afterwards proves that the failing call still
  // wrote its answer.
  VARIANT_BOOL result = VARIANT_TRUE;
  EXPECT_EQ(typed->LineInfo(count, &wavelength, &attenuation, &on, &laser, &result), kStringNotAllocated);
  EXPECT_EQ(result, VARIANT_FALSE);
  EXPECT_EQ(laser, nullptr) << "no text to free after the failure";
  SysFreeString(laser);
  laser = nullptr;
  result = VARIANT_TRUE;
  EXPECT_EQ(typed->LineInfo(0, &wavelength, &attenuation, &on, &laser, nullptr), kNullOutPointer);
  EXPECT_EQ(typed->LineInfo(0, nullptr, &attenuation, &on, &laser, &result), kNullOutPointer);
  EXPECT_EQ(result, VARIANT_TRUE) << "nothing changed";
}

// Unlike the photo detectors, the amplifiers do not limit what they are given: the object hands
// the value on and reports what the server kept. The second half selects each integrator by name
// and compares its name, summary and status.
TEST_F(HardwareObjects, AmplifiersPassGainAndOffsetUncheckedAndIntegratorsNameTheirDevices) {
  CComPtr<IDispatch> amplifiers = Make(Kinds()[2].create);
  CComPtr<IDispatch> collection = ServerCollection(19);
  const std::vector<std::string> names = ServerNames(Kinds()[2]);
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(Yes(Get(amplifiers, 5, {CComVariant(name.c_str())})));
    CComPtr<IDispatch> amplifier = ServerDevice(collection, 6, CComVariant(name.c_str()));
    CompareReads(amplifiers, amplifier, {{"Gain", 1, kGet, 1, kGet, false}, {"Offset", 2, kGet, 2, kGet, false}});
    const double maximum = Number(Get(amplifier, 15));
    // One above the maximum is put on purpose. The check leaves open what the server makes of it
    // and asks that object and server agree afterwards.
    Put(amplifiers, 1, {CComVariant(maximum + 1.0)});
    EXPECT_DOUBLE_EQ(Number(Prop(amplifiers, 1)), Number(Prop(amplifier, 1))) << "what the server kept";
    Put(amplifiers, 2, {CComVariant(0.25)});
    EXPECT_DOUBLE_EQ(Number(Prop(amplifiers, 2)), Number(Prop(amplifier, 2)));
    EXPECT_EQ(Text(Get(amplifiers, 7)), Text(Get(amplifier, 11)));
  }
  CComPtr<IDispatch> first = ServerDevice(collection, 6, CComVariant(names[0].c_str()));
  const double kept = Number(Prop(first, 1));
  // The count used as an index is one past the last amplifier, so the selection is gone and the
  // gain reads 0 whatever the first amplifier holds.
  ASSERT_FALSE(Yes(Get(amplifiers, 5, {CComVariant(LONG(names.size()))})));
  EXPECT_DOUBLE_EQ(Number(Prop(amplifiers, 1)), 0.0);
  // kept + 0.5 differs from the stored gain, so a put that still reached the amplifier would show
  // in the comparison with kept.
  Put(amplifiers, 1, {CComVariant(kept + 0.5)});
  EXPECT_DOUBLE_EQ(Number(Prop(first, 1)), kept) << "ignored with nothing selected";

  CComPtr<IDispatch> integrators = Make(Kinds()[8].create);
  CComPtr<IDispatch> integratorCollection = ServerCollection(17);
  for (const std::string& name : ServerNames(Kinds()[8])) {
    ASSERT_TRUE(Yes(Get(integrators, 3, {CComVariant(name.c_str())})));
    CComPtr<IDispatch> integrator = ServerDevice(integratorCollection, 6, CComVariant(name.c_str()));
    EXPECT_EQ(Text(Get(integrators, 4)), name);
    // The numbers differ between the two sides: the summary is member 5 here and 13 there, the
    // status 6 here and 11 there.
    EXPECT_EQ(Text(Get(integrators, 5)), Text(Get(integrator, 13)));
    EXPECT_EQ(Text(Get(integrators, 6)), Text(Get(integrator, 11)));
  }
}

// Compares the revolver with the server's position by position, including the pixel count that the
// objective itself calculates. The second part uses the wrapper of the signal processors directly,
// without an automation object around it, and checks its selection and its state after detaching.
TEST_F(HardwareObjects, TheRevolversObjectivesAndTheSignalProcessorsAnswerAsTheServersDevices) {
  CComPtr<IDispatch> object = Make(Kinds()[1].create);
  CComPtr<IDispatch> revolver = ServerDevice(ServerCollection(2), 3, Short(0));
  ASSERT_TRUE(revolver);
  // The pixel calculation is called on the wrapper inside the automation object. The reference
  // stays good while object holds the automation object alive.
  CKetraObjectives& wrapper = static_cast<CoObjectiveRevolver*>(object.p)->GetWrapper();
  const LONG positions = Long(Get(revolver, 11));
  ASSERT_GT(positions, 0);
  EXPECT_EQ(Long(Get(object, 4)), Long(Get(ServerCollection(2), 2))) << "the revolvers";
  CompareReads(object, revolver, {{"RevolverPosition", 1, kGet, 12, kMethod, false},
                                  {"CountObjectives", 15, kMethod, 11, kMethod, false},
                                  {"RevolverKind", 18, kMethod, 21, kMethod, false}});
  EXPECT_EQ(Text(Prop(object, 2)), Text(Get(revolver, 16))) << "the objective in the light path";
  EXPECT_EQ(Text(Get(object, 13)), Text(Get(revolver, 9)));
  const std::string current = Text(Get(revolver, 16));
  ASSERT_FALSE(current.empty());
  EXPECT_TRUE(Yes(Get(object, 16, {CComVariant(current.c_str())})));
  EXPECT_FALSE(Yes(Get(object, 16, {CComVariant("No such objective")})));
  int objectives = 0;
  // Runs from 0, before the first position, to one past the last: with 5 positions that is 0 to 6.
  // Both ends are thus tried along with any empty slot between them.
  for (LONG p = 0; p <= positions + 1; ++p) {
    SCOPED_TRACE("position " + std::to_string(p));
    CComVariant found;
    CComDispatchDriver(revolver).InvokeN(19, {CComVariant(p)}, &found);
    if (found.vt != VT_DISPATCH || !found.pdispVal) {
      EXPECT_EQ(Text(Get(object, 5, {CComVariant(p)})), "");
      EXPECT_EQ(Long(Get(object, 6, {CComVariant(p)})), -1) << "no objective: position -1";
      // With no objective to ask, the wrapper answers 0 pixels for a zoom and a wavelength that
      // are valid in themselves.
      EXPECT_EQ(wrapper.CalcOptimalNoOfPixels(p, 2.0, 488.0), 0);
      continue;
    }
    ++objectives;
    CComPtr<IDispatch> objective(found.pdispVal);
    EXPECT_EQ(Text(Get(object, 5, {CComVariant(p)})), Text(Get(objective, 1)));
    EXPECT_DOUBLE_EQ(Number(Get(object, 9, {CComVariant(p)})), Number(Get(objective, 7)));
    EXPECT_EQ(Text(Get(object, 12, {CComVariant(p)})), Text(Get(objective, 2)));
    // The optimal pixels per line through the objective, for zooms and lines a scan uses.
    const std::pair<double, double> settings[] = {{1.0, 488.0}, {2.5, 543.5}, {0.7, 633.0}, {0.0, 0.0}};
    for (const auto& [zoom, nm] : settings) {
      CComVariant theirs;
      // The server's objective calculates the expected number, so no formula is repeated here. The
      // settings include a zoom below 1, a fractional wavelength and the pair of zeros, for which
      // the answer has to be 0.
      ASSERT_EQ(CComDispatchDriver(objective).InvokeN(12, {CComVariant(zoom), CComVariant(nm)}, &theirs), S_OK);
      EXPECT_EQ(wrapper.CalcOptimalNoOfPixels(p, zoom, nm), Long(theirs)) << "zoom " << zoom << ", " << nm << " nm";
    }
    EXPECT_GT(wrapper.CalcOptimalNoOfPixels(p, 1.0, 488.0), 0);
    EXPECT_EQ(wrapper.CalcOptimalNoOfPixels(p, 0.0, 0.0), 0);
  }
  EXPECT_GT(objectives, 0);

  // The signal processors: the first selected at once, one past the last selects nothing.
  CComPtr<IDispatch> dsps = ServerCollection(4);
  ASSERT_TRUE(dsps);
  const LONG count = Long(Get(dsps, 1));
  ASSERT_GT(count, 0);
  CKetraDSPs processors;
  // Attaching selects processor 0. count itself is one too far and clears the selection, while
  // count - 1 selects the last one again.
  ASSERT_TRUE(processors.Attach(&hardware));
  EXPECT_EQ(processors.GetCount(), count);
  EXPECT_TRUE(processors.IsItemSelected());
  EXPECT_FALSE(processors.SelectByIndex(count));
  EXPECT_FALSE(processors.IsItemSelected());
  EXPECT_TRUE(processors.SelectByIndex(count - 1));
  // After detaching, the wrapper no longer holds a collection to ask, so it has to answer a count
  // of 0 by itself. It is detached while the hardware object is still bound, before tear-down lets
  // go of the server.
  processors.Detach();
  EXPECT_FALSE(processors.IsConnected());
  EXPECT_EQ(processors.GetCount(), 0);
}

using HardwareObjectsOnTheDouble = HardwareDouble;

// Scripts failures into the double so that one member of a laser fails on reading and another on
// writing. Different codes go in, yet a macro sees DISP_E_EXCEPTION for both. Once the failures
// are removed, the same object has to work on with its laser still selected.
TEST_F(HardwareObjectsOnTheDouble, AFailingServerCallIsReportedAndTheObjectStaysUsable) {
  CComPtr<IDispatch> lasers = Make<CoLasers, IKetraLasers>();
  ASSERT_TRUE(Yes(Get(lasers, 14, {CComVariant("Argon")})));
  // The keys are the server's member names, and a put is listed with its put_ prefix, so the
  // reading of one property and the writing of another can be made to fail independently.
  server.FindDevice("pLasers", "Argon")->failures["lState"] = E_FAIL;
  server.FindDevice("pLasers", "Argon")->failures["put_dTotalPowerPerc"] = DISP_E_OVERFLOW;
  CComVariant state;
  EXPECT_EQ(Call(lasers, 1, DISPATCH_PROPERTYGET, {}, &state), DISP_E_EXCEPTION);
  EXPECT_FALSE(lastError.empty()) << "the failure is described";
  EXPECT_EQ(Call(lasers, 2, DISPATCH_PROPERTYPUT, {CComVariant(10.0)}), DISP_E_EXCEPTION);
  // The failures go first and the answer is set afterwards, so the 2 read below can come from
  // nowhere but the scripted lState.
  server.FindDevice("pLasers", "Argon")->failures.clear();
  server.FindDevice("pLasers", "Argon")->Answer("lState", "2");
  EXPECT_EQ(Long(Prop(lasers, 1)), 2) << "the next call goes through";
  EXPECT_TRUE(Yes(Get(lasers, 15)));
  EXPECT_EQ(Text(Get(lasers, 5)), "Argon");

  // Milliwatts pass unchanged; Model asks nothing.
  server.ClearCalls();
  Put(lasers, 19, {CComVariant(5.0)});
  Put(lasers, 20, {CComVariant(1250.0)});
  EXPECT_EQ(Text(Get(lasers, 8)), "");
  // 5 and 1250 arrive as they were put, so the object applies no factor. Comparing the whole list
  // also shows the order of the puts and that asking for the model made no call to this laser.
  EXPECT_EQ(CallsTo("Argon"), (std::vector<std::string>{"put_dTotalPowermWatt(5)", "put_dPumpPowermWatt(1250)"}));
  // The switch-off-at-exit flag of the server, for every laser.
  server.ClearCalls();
  CComQIPtr<IKetraLasers> typed(lasers.p);
  static_cast<CoLasers*>(typed.p)->GetWrapper().SetAllLaserOffOnExit(TRUE);
  // The flag is set once on the collection and not laser by laser, so the log holds a single call
  // with pLasers in front and TRUE written as 1.
  EXPECT_EQ(server.CallsNow(), (std::vector<std::string>{"pLasers.put_bAllLaserOffOnExit(1)"}));
}

// Separates two situations: a hardware object that fails to give the collection, which makes the
// creation fail, and a collection without devices, which still gives a working object with neutral
// answers.
TEST_F(HardwareObjectsOnTheDouble, AHardwareObjectWithoutTheKindOrAnEmptyCollectionGivesNeutralAnswers) {
  Bind();
  // A kind the hardware object cannot hand out: the failure, and no object.
  server.getterFailures["pLasers"] = E_NOINTERFACE;
  CComPtr<IKetraLasers> none;
  // FAILED rules out S_FALSE, which is the answer when there is no hardware object to ask or no
  // such collection. Here the hardware object's own error has to come through.
  EXPECT_TRUE(FAILED(CoLasers::Create(&hardware, &none))) << "the hardware object's failure";
  EXPECT_FALSE(none);
  // An empty collection: bound, nothing selected, neutral answers.
  server.devices["pFocus"].clear();
  // The list was emptied before the creation, because creating an object tries to select the first
  // device. With none there it still has to answer S_OK, which Make checks.
  CComPtr<IDispatch> focus = Make<CoFocus, IKetraFocus>();
  ASSERT_TRUE(focus);
  EXPECT_EQ(Long(Get(focus, 11)), 0);
  EXPECT_FALSE(Yes(Get(focus, 13)));
  EXPECT_FALSE(Yes(Get(focus, 10, {CComVariant("Focus")})));
  EXPECT_FALSE(Yes(Get(focus, 12, {CComVariant(LONG(0))})));
  EXPECT_EQ(Text(Get(focus, 8)), "");
  EXPECT_DOUBLE_EQ(Number(Get(focus, 15)), 100.0);
  // Clearing the log here leaves out whatever the checks above asked of the collection. After it a
  // busy query, member 6 and a relative move have to leave the log empty, and the move still
  // answers S_OK.
  server.ClearCalls();
  EXPECT_FALSE(Yes(Get(focus, 16)));
  EXPECT_FALSE(Yes(Get(focus, 6)));
  EXPECT_EQ(Call(focus, 14, DISPATCH_METHOD, {CComVariant(5.0)}), S_OK);
  EXPECT_TRUE(server.CallsNow().empty()) << "nothing asks a device";
  // The integrators of an instrument without any.
  server.devices["pIntegrators"].clear();
  CComPtr<IDispatch> integrators = Make<CoIntegrators, IKetraIntegrators>();
  EXPECT_EQ(Long(Get(integrators, 1)), 0);
  EXPECT_FALSE(Yes(Get(integrators, 3, {CComVariant(LONG(0))})));
  EXPECT_EQ(Text(Get(integrators, 4)), "");
}

// Builds a wheel of six scripted filters and checks the wavelength derived from each, by index and
// by name. The filters are chosen for the rule: a BP without a centre and one with it, a kind in
// lower case and one that is empty.
TEST_F(HardwareObjectsOnTheDouble, AFilterWavelengthFollowsTheFiltersKind) {
  auto& wheels = server.devices["pFilterSets"];
  ASSERT_FALSE(wheels.empty());
  FakeDevice& wheel = wheels.front();
  wheel.children.clear();
  const struct {
    const char* name;
    const char* kind;
    const char* centre;
    const char* lower;
    const char* upper;
    // For BP 500-551 the centre is 0, so 500 + (551 - 500) / 2 is used: 51 / 2 is 25 in whole
    // numbers, which gives 525. BP 488 has a centre and ignores its edges, whose middle would be
    // 490. The lower-case bp gives 0 despite its centre of 525, because kinds are compared with
    // case.
    LONG expected;
  } filters[] = {{"BP 500-551", "BP", "0", "500", "551", 525}, {"LP 515", "LP", "0", "515", "0", 535},
                 {"KP 600", "KP", "0", "0", "600", 580},       {"bp lower case", "bp", "525", "500", "550", 0},
                 {"BP 488", "BP", "488", "470", "510", 488},   {"Mirror", "", "0", "0", "0", 0}};
  int position = 1;
  for (const auto& f : filters) {
    wheel.Filter(position, f.name);
    FakeDevice& filter = wheel.children[std::to_string(position)];
    filter.Answer("strKind", f.kind).Answer("lCenterWavelength", f.centre).Answer("lLowerWavelength", f.lower);
    // The filter's own position is made to differ from its slot: slot 1 reports 11 and slot 3
    // reports 13. An object that confused the two numbers would give a wrong index below.
    filter.Answer("lUpperWavelength", f.upper).Answer("lPosition", std::to_string(10 + position));
    ++position;
  }
  wheel.Answer("lCount", std::to_string(std::size(filters))).Answer("bExistsFilter", "1");
  // The wheel claims to know Reflector although no filter of that name was added. The wavelength
  // asked for by this name has to be 0 and not that of some other filter.
  wheel.Answer("bExistsFilter(Reflector)", "1");
  CComPtr<IDispatch> sets = Make<CoFilterSets, IKetraFilterSets>();
  ASSERT_TRUE(Yes(Get(sets, 8, {CComVariant(wheel.name.c_str())})));
  LONG index = 0;
  for (const auto& f : filters) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(Long(Get(sets, 13, {CComVariant(index)})), f.expected);
    EXPECT_EQ(Long(Get(sets, 22, {CComVariant(f.name)})), f.expected);
    EXPECT_EQ(Text(Get(sets, 10, {CComVariant(index)})), f.name);
    ++index;
  }
  EXPECT_EQ(Long(Get(sets, 22, {CComVariant("Reflector")})), 0) << "an identifier that names no filter";
  // The filter in the light path: the first whose position is the wheel's.
  wheel.Answer("lGetPosition", "13");
  // 13 is reported by the filter in slot 3, which is index 2. The 99 tried next belongs to no
  // filter and gives 0, so an answer of 0 alone does not tell a macro that the first filter is in
  // place.
  EXPECT_EQ(Long(Get(sets, 21)), 2);
  wheel.Answer("lGetPosition", "99");
  EXPECT_EQ(Long(Get(sets, 21)), 0) << "no filter there: 0, as for the first";
  // A refused turn still answers S_OK; the position read back tells.
  wheel.Answer("bSetByPosition", "0");
  // The double refuses the turn, but the put succeeds all the same. A macro has to read the
  // position back, and there it finds 99 and not the 3 it asked for.
  EXPECT_EQ(Call(sets, 1, DISPATCH_PROPERTYPUT, {CComVariant(LONG(3))}), S_OK);
  EXPECT_EQ(Long(Prop(sets, 1)), 99);
  // A wheel number is handed to the server as a 16-bit number.
  server.ClearCalls();
  // 0 fits in 16 bits and selects the first wheel. -40000 lies below -32768 and has to miss; cut
  // down to 16 bits it would turn into 25536. After the miss nothing is selected.
  EXPECT_TRUE(Yes(Get(sets, 8, {CComVariant(LONG(0))})));
  EXPECT_FALSE(Yes(Get(sets, 8, {CComVariant(LONG(-40000))})));
  EXPECT_FALSE(Yes(Get(sets, 20)));
}

// The object prefers a stage called Stage wherever it stands in the list and takes the first one
// when there is none. The row for stages has no name member, so the test gives each stage a
// summary that contains its name and recognises it by that.
TEST_F(HardwareObjectsOnTheDouble, TheStageCalledStageIsChosenWhereverTheServerListsIt) {
  const struct {
    std::vector<std::string> stages;
    std::string chosen;
  } cases[] = {{{"Tisch", "Stage"}, "Stage"}, {{"Stage", "Tisch"}, "Stage"}, {{"Tisch"}, "Tisch"}};
  for (const auto& c : cases) {
    // The list is replaced before a new object is made, because the choice happens at creation.
    // The last case leaves Tisch as the single stage, and the second half of the test builds on
    // it.
    server.devices["pStage"].clear();
    for (const std::string& name : c.stages) server.AddDevice("pStage", name).Answer("strSummary", name + " summary");
    CComPtr<IDispatch> stages = Make<CoStages, IKetraStages>();
    EXPECT_EQ(Text(Get(stages, 9)), c.chosen + " summary");
  }
  // SetZero without a selection answers FALSE and calls nothing.
  CComPtr<IDispatch> stages = Make<CoStages, IKetraStages>();
  ASSERT_FALSE(Yes(Get(stages, 11, {CComVariant("Nothing")})));
  // Cleared after the failed selection, which may itself ask the collection, so the log shows just
  // what the two members below do without a stage.
  server.ClearCalls();
  EXPECT_FALSE(Yes(Get(stages, 7)));
  EXPECT_FALSE(Yes(Get(stages, 21)));
  EXPECT_TRUE(server.CallsNow().empty());
  ASSERT_TRUE(Yes(Get(stages, 11, {CComVariant("Tisch")})));
  EXPECT_TRUE(Yes(Get(stages, 7)));
  // The list has to match exactly: zeroing is passed on once, without arguments and without
  // further calls to the stage.
  EXPECT_EQ(CallsTo("Tisch"), std::vector<std::string>{"Zero()"});
}

// Looks at the value that is sent to the detector, where the test on the simulated instrument
// looks at the value that is kept. That tells limiting in the object apart from limiting in the
// server.
TEST_F(HardwareObjectsOnTheDouble, AHighVoltageReachesTheDetectorOnlyInsideItsLimits) {
  auto& detectors = server.devices["pPhotoDetectors"];
  ASSERT_FALSE(detectors.empty());
  FakeDevice& detector = detectors.front();
  detector.Answer("dMinVoltage", "200").Answer("dMaxVoltage", "900");
  CComPtr<IDispatch> pmts = Make<CoPmts, IKetraPmts>();
  ASSERT_TRUE(Yes(Get(pmts, 6, {CComVariant(detector.name.c_str())})));
  const struct {
    // With limits of 200 and 900, 500 passes, 1200 is cut to 900, -50 is raised to 200 and 900
    // stays. NaN is neither below nor above a limit, so plain clamping could pass it on; here it
    // must not be sent at all.
    double put;
    const char* reaches;  // null: nothing reaches the detector
  } cases[] = {{500, "500"}, {1200, "900"}, {-50, "200"}, {900, "900"}, {std::nan(""), nullptr}};
  for (const auto& c : cases) {
    server.ClearCalls();
    Put(pmts, 1, {CComVariant(c.put)});
    // Picks out the voltage puts, so that other calls to the detector, such as reads of its
    // limits, do not disturb the comparison. For a case with a value there has to be exactly one
    // put.
    std::vector<std::string> puts;
    for (const std::string& call : CallsTo(detector.name))
      if (call.rfind("put_dVoltage", 0) == 0) puts.push_back(call);
    if (c.reaches) {
      EXPECT_EQ(puts, std::vector<std::string>{std::string("put_dVoltage(") + c.reaches + ")"}) << c.put;
    } else {
      EXPECT_TRUE(puts.empty()) << c.put;
    }
  }
  // Limits that are not a range: no voltage is set.
  detector.Answer("dMinVoltage", "900").Answer("dMaxVoltage", "200");
  server.ClearCalls();
  // With a minimum of 900 and a maximum of 200 no voltage is valid. Clamping 500 would give 900 or
  // 200 depending on which limit is applied last, so the put has to be dropped, while the call
  // itself still succeeds.
  Put(pmts, 1, {CComVariant(500.0)});
  for (const std::string& call : CallsTo(detector.name)) EXPECT_NE(call.rfind("put_dVoltage", 0), 0u) << call;
  // Off passes 0.
  server.ClearCalls();
  Put(pmts, 3, {CComVariant(false)});
  // Switching off is a single call with 0; the exact list shows that the voltage is left alone.
  EXPECT_EQ(CallsTo(detector.name), std::vector<std::string>{"put_bOn(0)"});
}

// The simulated instrument has no objective revolver: the double's.
TEST_F(HardwareObjectsOnTheDouble, TheObjectiveRevolverReadsEachPositionsObjectiveForOneCallAndTurns) {
  // The reference points into the double's own list, so what is scripted later in the test, such
  // as another current objective, is seen by the automation object already made.
  FakeDevice& revolver = server.devices["pObjectiveRevolvers"].front();
  const struct {
    // The table leaves positions 3 and 5 of the five empty and lets two objectives report the same
    // number 7. This keeps apart the position a macro asks for, the number the objective there
    // reports, and the first position with a given number.
    int position;
    const char* name;
    const char* magnification;
    const char* aperture;
    const char* distance;
    const char* reports;  // the objective's own position number
  } objectives[] = {{1, "Plan 10x", "10", "0.3", "5.2", "1"},
                    {2, "Plan 40x", "40", "1.3", "0.2", "7"},
                    {4, "Apo 63x", "63", "1.4", "0.14", "7"}};
  for (const auto& o : objectives) {
    FakeDevice& objective = revolver.children[std::to_string(o.position)];
    objective.name = o.name;
    objective.Answer("dMagnification", o.magnification).Answer("dAperture", o.aperture);
    objective.Answer("dFreeWorkingDistance", o.distance).Answer("lPosition", o.reports);
    objective.Answer("strSummary", std::string(o.name) + " summary");
    // The answer is keyed by its exact arguments, so 1234 comes back if the zoom of 2.5 and the
    // wavelength of 488.5 arrive without rounding.
    objective.Answer("CalcOptimalNoOfPixels(2.5,488.5)", "1234");
  }
  revolver.Answer("lPositionCount", "5").Answer("lKind", "2").Answer("strSummary", "the revolver");
  revolver.Answer("lGetPosition", "2").Answer("strGetCurrentObjectiveID", "Plan 40x");
  revolver.Answer("bExistsObjective(Plan 40x)", "1");
  CComPtr<IDispatch> objectives_ = Make<CoObjectiveRevolver, IKetraObjectiveRevolver>();
  // A plain pointer that borrows the reference held by objectives_, which lives to the end of the
  // test.
  IDispatch* object = objectives_;
  EXPECT_EQ(Long(Get(object, 4)), 1);
  EXPECT_EQ(Long(Get(object, 15)), 5);
  EXPECT_EQ(Long(Get(object, 18)), 2);
  EXPECT_EQ(Text(Get(object, 13)), "the revolver");
  EXPECT_EQ(Long(Prop(object, 1)), 2);
  EXPECT_EQ(Text(Prop(object, 2)), "Plan 40x");
  EXPECT_TRUE(Yes(Get(object, 16, {CComVariant("Plan 40x")})));
  EXPECT_FALSE(Yes(Get(object, 16, {CComVariant("Plan 20x")})));
  for (const auto& o : objectives) {
    SCOPED_TRACE(o.name);
    const CComVariant p(LONG(o.position));
    EXPECT_EQ(Text(Get(object, 5, {p})), o.name);
    // Member 6 gives the number the objective reports and not the position asked for: position 2
    // answers 7.
    EXPECT_EQ(Long(Get(object, 6, {p})), std::stol(o.reports));
    EXPECT_DOUBLE_EQ(Number(Get(object, 7, {p})), std::stod(o.aperture));
    EXPECT_DOUBLE_EQ(Number(Get(object, 8, {p})), std::stod(o.magnification));
    EXPECT_DOUBLE_EQ(Number(Get(object, 9, {p})), std::stod(o.distance));
    EXPECT_EQ(Text(Get(object, 12, {p})), std::string(o.name) + " summary");
  }
  // Positions without an objective, and position 0 of a revolver counted from 1.
  for (LONG empty : {0L, 3L, 5L}) {
    // 0 lies before the first position, and 3 and 5 are empty slots. All three are treated alike,
    // and none of the calls fails.
    EXPECT_EQ(Text(Get(object, 5, {CComVariant(LONG(empty))})), "") << empty;
    EXPECT_EQ(Long(Get(object, 6, {CComVariant(LONG(empty))})), -1) << "no objective: -1, not 0";
    EXPECT_DOUBLE_EQ(Number(Get(object, 8, {CComVariant(LONG(empty))})), 0.0);
  }
  // The first position whose objective reports the number.
  EXPECT_EQ(Long(Get(object, 17, {CComVariant(LONG(7))})), 2);
  // The search goes upward: 7 is reported at positions 2 and 4, and 2 was the answer above. A
  // number that no objective reports gives -1.
  EXPECT_EQ(Long(Get(object, 17, {CComVariant(LONG(1))})), 1);
  EXPECT_EQ(Long(Get(object, 17, {CComVariant(LONG(9))})), -1);
  // The magnification in the light path: none, then the objective at 2.
  EXPECT_DOUBLE_EQ(Number(Prop(object, 3)), 0.0) << "no current objective";
  // The double is told the slot of the current objective, so 2 stands for Plan 40x and the
  // magnification becomes 40. Until then there was none, and the answer was 0 even though the
  // wheel position already read 2.
  revolver.Answer("pCurrentObjective", "2");
  EXPECT_DOUBLE_EQ(Number(Prop(object, 3)), 40.0);
  // Optimal pixels: zoom and wavelength reach the objective as they are.
  CComQIPtr<IKetraObjectiveRevolver> typed(objectives_.p);
  CKetraObjectives& wrapper = static_cast<CoObjectiveRevolver*>(typed.p)->GetWrapper();
  EXPECT_EQ(wrapper.CalcOptimalNoOfPixels(2, 2.5, 488.5), 1234);
  EXPECT_EQ(wrapper.CalcOptimalNoOfPixels(3, 2.5, 488.5), 0) << "no objective there";
  // Every objective is let go after its call; the turns' answers are not reported.
  server.ClearCalls();
  revolver.Answer("bSetByPosition", "0");
  // The revolver is turned by position, by name and by magnification. The refusal scripted for the
  // first stays invisible to the macro, since Put sees S_OK. The exact list shows one call to the
  // revolver for each put and none for reading back.
  Put(object, 1, {CComVariant(LONG(4))});
  Put(object, 2, {CComVariant("Apo 63x")});
  Put(object, 3, {CComVariant(10.0)});
  EXPECT_EQ(CallsTo(revolver.name), (std::vector<std::string>{"bSetByPosition(4)", "bSetByObjectiveID(Apo 63x)",
                                                               "bSetByMagnification(10)"}));
  // Nothing selected.
  ASSERT_FALSE(Yes(Get(object, 10, {CComVariant("No such revolver")})));
  // Without a revolver the members that give a position answer -1, while the count and the
  // magnification answer 0.
  EXPECT_EQ(Long(Get(object, 17, {CComVariant(LONG(7))})), -1);
  EXPECT_EQ(Long(Get(object, 6, {CComVariant(LONG(1))})), -1);
  EXPECT_DOUBLE_EQ(Number(Prop(object, 3)), 0.0);
  EXPECT_FALSE(Yes(Get(object, 11)));
  EXPECT_EQ(Long(Get(object, 15)), 0);
}

// The wrapper operations the host's other parts call (detection channels,
// tracks, tools, calibration): each forwards one call with its arguments to
// the selected device and answers what the server answered.
TEST_F(HardwareObjectsOnTheDouble, WrapperOperationsForTheRestOfTheHostForwardTheirArguments) {
  Bind();
  // The wrappers are used directly, without automation objects around them, and all share one
  // bound hardware object. ASSERT stops the test at the first that cannot attach, because the
  // cases below need them connected.
  CKetraFilterSets sets;
  CKetraLaserLines lines;
  CKetraPmts pmts;
  CKetraStages stages;
  CKetraPinholes pinholes;
  CKetraLasers lasers;
  server.AddDevice("pStage", "Stage");
  ASSERT_TRUE(sets.Attach(&hardware));
  ASSERT_TRUE(lines.Attach(&hardware));
  ASSERT_TRUE(pmts.Attach(&hardware));
  ASSERT_TRUE(stages.Attach(&hardware));
  ASSERT_TRUE(pinholes.Attach(&hardware));
  ASSERT_TRUE(lasers.Attach(&hardware));

  FakeDevice& wheel = *server.FindDevice("pFilterSets", "HT");
  wheel.Answer("lCount", "4").Answer("bExistsFilter", "1");
  // Slot 2 is the filter with index 1 in the wrapper's count, since the wheel's positions start at
  // 1. Its edges of 505 and 530 are the answers expected in the filter cases.
  wheel.children["2"].Answer("lLowerWavelength", "505").Answer("lUpperWavelength", "530");
  FakeDevice& lineObject = server.devices["pLaserLines"].front();
  lineObject.Answer("bExists(488)", "1").Answer("bTuneWavelength(543,550)", "1").Answer("bStoreAOMData", "1");
  lineObject.Answer("lWavelengthsPerIndex(2)", "3").Answer("lWavelengthFromIndexIndex(2,1)", "520");
  lineObject.Answer("SwitchWavelengthFromIndex(2,520)", "1").Answer("lWavelengthFromIndex(2)", "514");
  lineObject.Answer("GetChannelFromIndex(2)", "5");
  FakeDevice& stage = *server.FindDevice("pStage", "Stage");
  // GetMarkZ(0) is scripted in four parts: the answer of the call and, under #1 to #3, the values
  // for its three by-reference arguments. They arrive in x, y and z and are checked after the
  // loop.
  stage.Answer("GetMarkZ(0)", "1").Answer("GetMarkZ(0)#1", "1.5").Answer("GetMarkZ(0)#2", "2.5");
  stage.Answer("GetMarkZ(0)#3", "-3.5").Answer("lAddMarkZ(1,2,3)", "4");

  ASSERT_TRUE(pmts.Select(server.devices["pPhotoDetectors"].front().name.c_str()));
  const std::string detector = server.devices["pPhotoDetectors"].front().name;
  // The lambdas capture these by reference, so the case that reads a mark fills them and they
  // still hold its values when the loop is done.
  double x = 0, y = 0, z = 0;
  const struct {
    // A case holds an operation, the number it has to return and one line expected in the double's
    // log. The order counts: the first case selects the wheel HT that the next two read from.
    // Answers are turned into double to fit one table; an operation without a number to compare
    // returns 0 and is judged by its log line.
    const char* what;
    std::function<double()> operation;
    double answer;
    std::string call;  // the device's call, as the double logs it
  } cases[] = {
      {"a wheel by name", [&] { return double(sets.Select("HT")); }, 1, "pFilterSets.bExists(HT)"},
      {"a filter's lower edge", [&] { return double(sets.GetFilterLowerWavelength(1)); }, 505, "HT.pFilterByPosition(2)"},
      {"a filter's upper edge by name",
       [&] { return double(sets.GetFilterUpperWavelengthFromName("HT2")); }, 530, "HT.bExistsFilter(HT2)"},
      {"a line that exists", [&] { return double(lines.Exists(488)); }, 1, "pLaserLines.bExists(488)"},
      {"a tunable line", [&] { return double(lines.IsWavelengthTunable(543)); }, 1,
       "pLaserLines.bIsWavelengthTunable(543)"},
      {"its lowest wavelength", [&] { return double(lines.GetTunableWavelengthMinimum(543)); }, 530,
       "pLaserLines.lGetTunableWavelengthMinimum(543)"},
      {"its highest wavelength", [&] { return double(lines.GetTunableWavelengthMaximum(543)); }, 560,
       "pLaserLines.lGetTunableWavelengthMaximum(543)"},
      {"tuned", [&] { return double(lines.TuneWavelength(543, 550)); }, 1, "pLaserLines.bTuneWavelength(543,550)"},
      {"the modulator data stored", [&] { return double(lines.StoreAOMData()); }, 1, "pLaserLines.bStoreAOMData()"},
      {"the wavelengths of a channel", [&] { return double(lines.GetWavelengthsPerIndex(2)); }, 3,
       "pLaserLines.lWavelengthsPerIndex(2)"},
      {"one of them", [&] { return double(lines.GetWavelengthFromIndexIndex(2, 1)); }, 520,
       "pLaserLines.lWavelengthFromIndexIndex(2,1)"},
      {"a channel switched", [&] { return double(lines.SwitchWavelengthFromIndex(2, 520)); }, 1,
       "pLaserLines.SwitchWavelengthFromIndex(2,520)"},
      {"its wavelength", [&] { return double(lines.GetWavelengthFromIndex(2)); }, 514,
       "pLaserLines.lWavelengthFromIndex(2)"},
      {"its channel", [&] { return double(lines.GetChannelFromIndex(2)); }, 5, "pLaserLines.GetChannelFromIndex(2)"},
      {"the transmission vector",
       [&] {
         // The nine arguments have to arrive in this order, as the log line shows. The returned
         // VARIANT belongs to the caller, so it is cleared here.
         VARIANT v = pmts.CalcTransmissionVectorBrix(400, 700, 500, 550, "EF1", "NT1", "NT2", "NT3", "HT");
         VariantClear(&v);
         return 0.0;
       },
       0, detector + ".CalcTransmissionVectorBrix(400,700,500,550,EF1,NT1,NT2,NT3,HT)"},
      {"a mark with its height", [&] { return double(stages.MarkGetZ(0, &x, &y, &z)); }, 1, "Stage.GetMarkZ(0)"},
      {"a mark added with a height", [&] { return double(stages.MarkAddZ(1, 2, 3)); }, 4, "Stage.lAddMarkZ(1,2,3)"},
      {"to a mark with its height", [&] { stages.MarkMoveToZ(2); return 0.0; }, 0, "Stage.MoveToMarkZ(2)"},
      {"a pinhole by name", [&] { return double(pinholes.Select(server.devices["pPinholes"].back().name.c_str())); },
       1, "pPinholes.bExists(" + server.devices["pPinholes"].back().name + ")"},
      {"a laser by name that is not there", [&] { return double(lasers.Select("Krypton")); }, 0,
       "pLasers.bExists(Krypton)"},
  };
  for (const auto& c : cases) {
    // The log is emptied for each case, so a line left by an earlier operation cannot satisfy a
    // later one.
    server.ClearCalls();
    // A wrapper reports a failed call by throwing a pointer to a CException. Catching it here
    // names the operation that failed, deletes the exception as its catcher must, and lets the
    // remaining cases run.
    try {
      EXPECT_EQ(c.operation(), c.answer) << c.what;
    } catch (CException* e) {
      char text[256] = {};
      e->GetErrorMessage(text, sizeof text);
      e->Delete();
      ADD_FAILURE() << c.what << " raised: " << text;
    }
    const auto calls = server.CallsNow();
    // Looks for the expected line anywhere among the calls, since an operation may need several:
    // for a filter's edge the filter is fetched by its position first and then asked.
    EXPECT_NE(std::find(calls.begin(), calls.end(), c.call), calls.end()) << c.what << ": " << c.call;
  }
  EXPECT_DOUBLE_EQ(x, 1.5);
  EXPECT_DOUBLE_EQ(y, 2.5);
  EXPECT_DOUBLE_EQ(z, -3.5);
  EXPECT_FALSE(lasers.IsItemSelected()) << "an unknown name leaves nothing selected";
  server.ClearCalls();
  EXPECT_FALSE(lasers.Select("Krypton"));
  // For an unknown name the wrapper has to stop after the existence check. A pItem entry in the
  // log would mean that it asked for a laser that is not there.
  for (const std::string& call : server.CallsNow()) EXPECT_EQ(call.find("pItem"), std::string::npos) << call;
}

// Passes a null out-pointer to the members of ten interfaces, through their vtables. A call has to
// answer kNullOutPointer and leave the server alone, so that a client's mistake does not set off
// half an operation. A new member with an out-pointer belongs in the table below.
TEST_F(HardwareObjectsOnTheDouble, EveryNullOutPointerOfTheScanHeadIsRefusedBeforeTheServerIsAsked) {
  server.AddDevice("pStage", "Stage");
  Bind();
  CComPtr<IKetraFilterSets> sets;
  CComPtr<IKetraFocus> focus;
  CComPtr<IKetraLasers> lasers;
  CComPtr<IKetraLaserLines> lines;
  CComPtr<IKetraPinholes> pinholes;
  CComPtr<IKetraPmts> pmts;
  CComPtr<IKetraAmplifiers> amplifiers;
  CComPtr<IKetraIntegrators> integrators;
  CComPtr<IKetraObjectiveRevolver> revolvers;
  CComPtr<IKetraStages> stages;
  // Creation fills typed pointers here, because the members are called directly and not by DISPID.
  // ASSERT is needed, since a lambda calling through a null interface pointer would crash the
  // test.
  ASSERT_EQ(CoFilterSets::Create(&hardware, &sets), S_OK);
  ASSERT_EQ(CoFocus::Create(&hardware, &focus), S_OK);
  ASSERT_EQ(CoLasers::Create(&hardware, &lasers), S_OK);
  ASSERT_EQ(CoLaserLines::Create(&hardware, &lines), S_OK);
  ASSERT_EQ(CoPinholes::Create(&hardware, &pinholes), S_OK);
  ASSERT_EQ(CoPmts::Create(&hardware, &pmts), S_OK);
  ASSERT_EQ(CoAmplifiers::Create(&hardware, &amplifiers), S_OK);
  ASSERT_EQ(CoIntegrators::Create(&hardware, &integrators), S_OK);
  ASSERT_EQ(CoObjectiveRevolver::Create(&hardware, &revolvers), S_OK);
  ASSERT_EQ(CoStages::Create(&hardware, &stages), S_OK);
  CComBSTR name("x");
  CComVariant which(LONG(0));
  // Valid targets for the outputs that are not under test. In a call with several outputs, such as
  // LineInfo, the null one is then the sole reason to refuse. which holds 0, the number of an
  // existing device, for the same purpose.
  LONG l = 0;
  double d = 0, x = 0, y = 0;
  SHORT s = 0;
  BSTR text = nullptr;
  VARIANT_BOOL b = VARIANT_FALSE;
  // A lambda runs when the loop below calls it. Building the table therefore makes no server call,
  // and the log can be cleared between the two.
  const std::function<HRESULT()> calls[] = {
      [&] { return sets->get_FilterSetPosition(nullptr); }, [&] { return sets->get_FilterSetPositionName(nullptr); },
      [&] { return sets->get_LastErrorCode(nullptr); },     [&] { return sets->get_FilterSetKind(nullptr); },
      [&] { return sets->get_FilterSetIsManualChangeable(nullptr); }, [&] { return sets->Count(nullptr); },
      [&] { return sets->Exist(name, nullptr); },           [&] { return sets->Select(which, nullptr); },
      [&] { return sets->FilterSetFilterCount(nullptr); },  [&] { return sets->FilterName(0, nullptr); },
      [&] { return sets->FilterPosition(0, nullptr); },     [&] { return sets->FilterTransmission(0, nullptr); },
      [&] { return sets->FilterWaveLength(0, nullptr); },   [&] { return sets->FilterSummary(0, nullptr); },
      [&] { return sets->FilterSetName(nullptr); },         [&] { return sets->FilterSetStatus(nullptr); },
      [&] { return sets->FilterSetSummary(nullptr); },      [&] { return sets->FilterExist(name, nullptr); },
      [&] { return sets->RebootAll(nullptr); },             [&] { return sets->IsSelectedFilterSet(nullptr); },
      [&] { return sets->FilterSetIndex(nullptr); },        [&] { return sets->FilterWaveLengthFromName(name, nullptr); },
      [&] { return sets->FilterTransmissionFromName(name, nullptr); },
      [&] { return focus->get_Position(nullptr); },         [&] { return focus->get_Stepsize(nullptr); },
      [&] { return focus->get_RefractionCorrection(nullptr); }, [&] { return focus->get_ConnectZfinToFocus(nullptr); },
      [&] { return focus->SetZero(nullptr); },              [&] { return focus->MoveToWorkPosition(nullptr); },
      [&] { return focus->MoveToLoadPosition(nullptr); },   [&] { return focus->Status(nullptr); },
      [&] { return focus->Summary(nullptr); },              [&] { return focus->Exist(name, nullptr); },
      [&] { return focus->Count(nullptr); },                [&] { return focus->Select(which, nullptr); },
      [&] { return focus->IsSelected(nullptr); },           [&] { return focus->MinStackStep(nullptr); },
      [&] { return focus->IsBusy(nullptr); },               [&] { return focus->get_StepPosition(nullptr); },
      [&] { return lasers->get_State(nullptr); },           [&] { return lasers->get_Power(nullptr); },
      [&] { return lasers->get_PowerWatt(nullptr); },       [&] { return lasers->get_PumpPowerWatt(nullptr); },
      [&] { return lasers->Count(nullptr); },               [&] { return lasers->Exist(name, nullptr); },
      [&] { return lasers->Name(nullptr); },                [&] { return lasers->Status(nullptr); },
      [&] { return lasers->Summary(nullptr); },             [&] { return lasers->Model(nullptr); },
      [&] { return lasers->LineCount(nullptr); },           [&] { return lasers->WaveLength(0, nullptr); },
      [&] { return lasers->MaximumPower(nullptr); },        [&] { return lasers->IsPowerChangeable(nullptr); },
      [&] { return lasers->TubeCurrent(nullptr); },         [&] { return lasers->Select(which, nullptr); },
      [&] { return lasers->IsSelected(nullptr); },          [&] { return lasers->MinimumPowerPercent(nullptr); },
      [&] { return lasers->IsWavelengthChangeable(nullptr); }, [&] { return lasers->MinimumPowerWatt(nullptr); },
      [&] { return lasers->BandWidth(nullptr); },           [&] { return lasers->MinPumpPowerWatt(nullptr); },
      [&] { return lasers->MaxPumpPowerWatt(nullptr); },    [&] { return lasers->ActualPumpPowerWatt(nullptr); },
      [&] { return lasers->GetLaserPossibilities(nullptr); }, [&] { return lasers->IsIgnited(nullptr); },
      [&] { return lines->Count(nullptr); },
      [&] { return lines->LineInfo(0, &l, &d, &s, &text, nullptr); },
      [&] { return lines->LineInfo(0, nullptr, &d, &s, &text, &b); },
      [&] { return lines->LineInfo(0, &l, nullptr, &s, &text, &b); },
      [&] { return lines->LineInfo(0, &l, &d, nullptr, &text, &b); },
      [&] { return lines->LineInfo(0, &l, &d, &s, nullptr, &b); },
      [&] { return lines->IsLaserOn(488, nullptr); },       [&] { return lines->AttenuatorType(488, nullptr); },
      [&] { return lines->get_Attenuation(488, nullptr); }, [&] { return lines->get_OnOff(488, nullptr); },
      [&] { return lines->SwitchableWavelengthsPerIndex(0, nullptr); },
      [&] { return lines->GetPossibleWavelengthMin(nullptr); }, [&] { return lines->GetPossibleWavelengthMax(nullptr); },
      [&] { return lines->ChannelStatusFromIndex(0, nullptr); },
      [&] { return pinholes->get_Diameter(nullptr); },      [&] { return pinholes->get_Value(nullptr); },
      [&] { return pinholes->Count(nullptr); },             [&] { return pinholes->Select(which, nullptr); },
      [&] { return pinholes->Exist(name, nullptr); },       [&] { return pinholes->Name(nullptr); },
      [&] { return pinholes->AiryUnits(488, 1, nullptr); }, [&] { return pinholes->ZResolution(488, 520, 1, nullptr); },
      [&] { return pinholes->MaxDiameter(nullptr); },       [&] { return pinholes->MinDiameter(nullptr); },
      [&] { return pinholes->MaxValue(nullptr); },          [&] { return pinholes->MinValue(nullptr); },
      [&] { return pinholes->MoveToStoredPosition(nullptr); }, [&] { return pinholes->SavePosition(nullptr); },
      [&] { return pinholes->Summary(nullptr); },           [&] { return pinholes->IsSelected(nullptr); },
      [&] { return pinholes->MinPositionX(nullptr); },      [&] { return pinholes->MaxPositionX(nullptr); },
      [&] { return pinholes->MinPositionY(nullptr); },      [&] { return pinholes->MaxPositionY(nullptr); },
      [&] { return pinholes->MinPositionZ(nullptr); },      [&] { return pinholes->MaxPositionZ(nullptr); },
      [&] { return pinholes->get_PositionX(nullptr); },     [&] { return pinholes->get_PositionY(nullptr); },
      [&] { return pinholes->get_PositionZ(nullptr); },     [&] { return pinholes->IsBusyDiameter(nullptr); },
      [&] { return pinholes->IsBusyX(nullptr); },           [&] { return pinholes->IsBusyY(nullptr); },
      [&] { return pinholes->IsBusyZ(nullptr); },           [&] { return pinholes->ExistsZ(nullptr); },
      [&] { return pinholes->MinValueX(nullptr); },         [&] { return pinholes->MaxValueX(nullptr); },
      [&] { return pinholes->MinValueY(nullptr); },         [&] { return pinholes->MaxValueY(nullptr); },
      [&] { return pinholes->MinValueZ(nullptr); },         [&] { return pinholes->MaxValueZ(nullptr); },
      [&] { return pinholes->get_ValueX(nullptr); },        [&] { return pinholes->get_ValueY(nullptr); },
      [&] { return pinholes->get_ValueZ(nullptr); },
      [&] { return pmts->get_Voltage(nullptr); },           [&] { return pmts->get_Gain(nullptr); },
      [&] { return pmts->get_OnOff(nullptr); },             [&] { return pmts->Exist(name, nullptr); },
      [&] { return pmts->Count(nullptr); },                 [&] { return pmts->Select(which, nullptr); },
      [&] { return pmts->Name(nullptr); },                  [&] { return pmts->Status(nullptr); },
      [&] { return pmts->Summary(nullptr); },               [&] { return pmts->MaxVoltage(nullptr); },
      [&] { return pmts->MinVoltage(nullptr); },            [&] { return pmts->IsSelected(nullptr); },
      [&] { return pmts->DetectorType(nullptr); },          [&] { return pmts->SpectralChannels(nullptr); },
      [&] { return pmts->SpectralBandwidth(nullptr); },
      [&] { return amplifiers->get_Gain(nullptr); },        [&] { return amplifiers->get_Offset(nullptr); },
      [&] { return amplifiers->Count(nullptr); },           [&] { return amplifiers->Exist(name, nullptr); },
      [&] { return amplifiers->Select(which, nullptr); },   [&] { return amplifiers->Name(nullptr); },
      [&] { return amplifiers->Status(nullptr); },          [&] { return amplifiers->Summary(nullptr); },
      [&] { return amplifiers->IsSelected(nullptr); },
      [&] { return integrators->Count(nullptr); },          [&] { return integrators->Exist(name, nullptr); },
      [&] { return integrators->Select(which, nullptr); },  [&] { return integrators->Name(nullptr); },
      [&] { return integrators->Summary(nullptr); },        [&] { return integrators->Status(nullptr); },
      [&] { return integrators->IsSelected(nullptr); },
      [&] { return revolvers->get_RevolverPosition(nullptr); },
      [&] { return revolvers->get_RevolverPositionName(nullptr); },
      [&] { return revolvers->get_RevolverPositionMagnification(nullptr); }, [&] { return revolvers->Count(nullptr); },
      [&] { return revolvers->Name(1, nullptr); },          [&] { return revolvers->Position(1, nullptr); },
      [&] { return revolvers->Aperture(1, nullptr); },      [&] { return revolvers->Magnification(1, nullptr); },
      [&] { return revolvers->FreeWorkingDistance(1, nullptr); }, [&] { return revolvers->Select(which, nullptr); },
      [&] { return revolvers->Reboot(nullptr); },           [&] { return revolvers->Summary(1, nullptr); },
      [&] { return revolvers->RevolverSummary(nullptr); },  [&] { return revolvers->Exist(name, nullptr); },
      [&] { return revolvers->CountObjectives(nullptr); },  [&] { return revolvers->ExistObjectives(name, nullptr); },
      [&] { return revolvers->PositionIndex(1, nullptr); }, [&] { return revolvers->RevolverKind(nullptr); },
      [&] { return revolvers->IsSelected(nullptr); },
      [&] { return stages->get_PositionX(nullptr); },       [&] { return stages->get_PositionY(nullptr); },
      [&] { return stages->get_Stepsize(nullptr); },        [&] { return stages->get_MinMarkDistance(nullptr); },
      [&] { return stages->get_MotorSpeed(nullptr); },      [&] { return stages->get_SwitchManual(0, nullptr); },
      [&] { return stages->Count(nullptr); },               [&] { return stages->SetZero(nullptr); },
      [&] { return stages->Status(nullptr); },              [&] { return stages->Summary(nullptr); },
      [&] { return stages->Exist(name, nullptr); },         [&] { return stages->Select(which, nullptr); },
      [&] { return stages->IsSelected(nullptr); },          [&] { return stages->MarkCount(nullptr); },
      [&] { return stages->MarkClear(0, nullptr); },        [&] { return stages->MarkGet(0, &x, &y, nullptr); },
      [&] { return stages->MarkGet(0, nullptr, &y, &l); },  [&] { return stages->MarkGet(0, &x, nullptr, &l); },
      [&] { return stages->MarkAdd(1, 1, nullptr); },       [&] { return stages->MarkAddReleativ(1, 1, nullptr); },
      [&] { return stages->MarkGetIndex(1, 1, nullptr); },  [&] { return stages->ZfinNull(nullptr); },
      [&] { return stages->IsBusy(nullptr); },
  };
  server.ClearCalls();
  int index = 0;
  // The index printed on failure is the place in the table above, counted from 0, row by row and
  // from left to right.
  for (const auto& call : calls) EXPECT_EQ(call(), kNullOutPointer) << "call " << index++;
  EXPECT_TRUE(server.CallsNow().empty()) << "nothing reached the server";
  EXPECT_EQ(text, nullptr) << "no text handed out";
  // Every object still answers: its device stays selected (IsSelected by DISPID).
  const std::pair<IDispatch*, DISPID> selections[] = {
      {sets, 20},       {focus, 13},       {lasers, 15},     {pinholes, 16}, {pmts, 12},
      {amplifiers, 9},  {integrators, 7},  {revolvers, 19},  {stages, 12},
  };
  for (const auto& [object, isSelected] : selections) EXPECT_TRUE(Yes(Get(object, isSelected))) << isSelected;
  // The laser lines have no selection to ask about, so a successful count shows that they still
  // work after the refused calls.
  EXPECT_EQ(lines->Count(&l), S_OK);
  EXPECT_GT(l, 0);
}

// A macro may hold an object after its connection to the server has been cut. Its members then
// have to succeed with neutral answers, and a put has to be accepted and dropped; Get and Put
// check for S_OK. Filter sets are tried beside the lasers because their last error belongs to the
// collection and needs the connection rather than a selected wheel.
TEST_F(HardwareObjectsOnTheDouble, ADisconnectedObjectAnswersNeutralValuesAndCallsNoDevice) {
  CComPtr<IDispatch> lasers = Make<CoLasers, IKetraLasers>();
  CComPtr<IDispatch> sets = Make<CoFilterSets, IKetraFilterSets>();
  CComQIPtr<IKetraLasers> typedLasers(lasers.p);
  CComQIPtr<IKetraFilterSets> typedSets(sets.p);
  // Disconnect belongs to the implementing class and not to the automation interface, hence the
  // cast. The pointer is borrowed from typedLasers and is not released separately.
  CoLasers* laserObject = static_cast<CoLasers*>(typedLasers.p);
  EXPECT_TRUE(laserObject->IsInterfaceConnected());
  EXPECT_EQ(laserObject->GetInterfaceClassName().str(), "CoLasers");
  laserObject->Disconnect();
  static_cast<CoFilterSets*>(typedSets.p)->Disconnect();
  EXPECT_FALSE(laserObject->IsInterfaceConnected());
  // The log is cleared after disconnecting, so that calls made while letting go of the server do
  // not count.
  server.ClearCalls();
  EXPECT_EQ(Long(Get(lasers, 3)), 0);
  // Argon is a laser the double has, so the no given here comes from the missing connection and
  // not from the name.
  EXPECT_FALSE(Yes(Get(lasers, 4, {CComVariant("Argon")})));
  EXPECT_FALSE(Yes(Get(lasers, 14, {CComVariant(LONG(0))})));
  EXPECT_FALSE(Yes(Get(lasers, 15)));
  EXPECT_EQ(Text(Get(lasers, 5)), "");
  EXPECT_EQ(Long(Prop(lasers, 1)), 0);
  Put(lasers, 1, {CComVariant(LONG(1))});
  EXPECT_EQ(Long(Prop(sets, 3)), 0) << "the last error needs the connection";
  EXPECT_FALSE(Yes(Get(sets, 19)));
  Put(sets, 2, {CComVariant("EF1-1")});
  EXPECT_TRUE(server.CallsNow().empty()) << "nothing reaches the server";
}

// Passes fractional and extreme wavelengths and reads from the log what was sent. Inside the range
// the fraction is dropped, beyond it the value stops at the end of the 32-bit range, and NaN
// becomes 0. A plain C++ cast would not do, because converting NaN or 1e12 to a 32-bit integer is
// undefined.
TEST_F(HardwareObjectsOnTheDouble, AWavelengthReachesThePinholeAsWholeNanometresWhateverTheMacroPasses) {
  CComPtr<IDispatch> pinholes = Make<CoPinholes, IKetraPinholes>();
  const std::string pinhole = server.devices["pPinholes"].front().name;
  const struct {
    // -488.9 becomes -488, so the fraction is dropped toward zero and not down to -489. 1e12 stops
    // at 2147483647 and -1e12 at -2147483648, the two ends of a signed 32-bit number.
    double asked;
    const char* sent;
  } cases[] = {{488.9, "488"}, {-0.5, "0"}, {-488.9, "-488"}, {std::nan(""), "0"}, {1e12, "2147483647"},
               {-1e12, "-2147483648"}};
  for (const auto& c : cases) {
    server.ClearCalls();
    // The answer itself is not used; Get still checks that the call succeeds, for the extreme
    // values as well.
    Get(pinholes, 7, {CComVariant(c.asked), CComVariant(50.0)});
    EXPECT_EQ(CallsTo(pinhole), std::vector<std::string>{std::string("dAiryUnits(") + c.sent + ",50)"}) << c.asked;
  }
  server.ClearCalls();
  // Both wavelengths lose their fraction, 488.9 to 488 and 520.2 to 520, while the diameter of 50
  // passes unchanged.
  Get(pinholes, 8, {CComVariant(488.9), CComVariant(520.2), CComVariant(50.0)});
  EXPECT_EQ(CallsTo(pinhole), std::vector<std::string>{"dZResolution(488,520,50)"}) << "excitation, then emission";
  server.ClearCalls();
  // 150 micrometres leave as 0.15 millimetres, the division that matches the factor of 1000 used
  // for reading. The exact list shows that a position put is one call.
  Put(pinholes, 23, {CComVariant(150.0)});
  EXPECT_EQ(CallsTo(pinhole), std::vector<std::string>{"put_dXPositionmm(0.15)"});
}

}  // namespace

namespace {

// The step sizes' section and value names are the host's string resources,
// as the settings and the user interface read them.
TEST(HardwareStepSizeNames, TheSectionAndTheValueNamesAreTheirStringResources) {
  // The step size tests above read the registry with these texts written out. If a resource
  // changed, the objects would store under another name and those tests would fail without saying
  // why; comparing resource and text by number shows the cause directly.
  const struct {
    UINT id;
    const char* text;
  } strings[] = {{144, "Vobrin\\Settings"}, {151, "LastZStepSize"}, {152, "LastXYStepSize"}};
  for (const auto& s : strings) EXPECT_EQ(KqvLoadString(s.id).str(), s.text) << s.id;
}

}  // namespace
