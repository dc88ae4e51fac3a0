// A client's view of the scan controller: "Rastrion.YrelRastrion" created by
// ProgID beside the booted hardware server, scanning the simulated instrument.
#include <gtest/gtest.h>

#include <utility>

#include <string>

#include "dataserver/image/ImageDataBridge.h"
#include "interfaces/scan/OldRastrion.h"
#include "interfaces/scan/RastrionOptions.h"
#include "interfaces/scan/ScanCalibration.h"
#include "interfaces/scan/TimeSeriesParameters.h"
#include "interfaces/scan/YrelRastrion.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/Clock.h"
#include "platform/com/Bstr.h"
#include "platform/registry/Registry.h"
#include "platform/win/UiService.h"
#include "hardware/testing/doubles/FakeHardwareServer.h"
#include "scan/hardware/HardwareAccess.h"
#include "scan/compat/OldRecordLayouts.h"
#include "scan/hardware/tests/KetraSession.h"
#include "scan/tests/RastrionServerFixture.h"
#include "scan/tests/RecordBytes.h"
#include "dataserver/foundation/RegistryPath.h"

namespace {

// What a registry browser shows of the registered controller: the class and
// its library under their names.
TEST_F(RastrionServer, RegistrationNamesTheClassAndItsTypeLibrary) {
  // Reads the default value of a key under HKEY_CLASSES_ROOT. Any failure, be it an absent key or
  // a value longer than the 256 byte buffer, comes back as "<no key>", so a comparison below
  // prints a readable mismatch.
  auto read = [](const std::string& key) {
    char text[256] = {};
    LONG size = sizeof text;
    return RegQueryValueA(HKEY_CLASSES_ROOT, key.c_str(), text, &size) == ERROR_SUCCESS ? std::string(text)
                                                                                      : std::string("<no key>");
  };
  EXPECT_EQ(read("CLSID\\{1B73A1BE-0C53-11D4-AD30-00805FC13A04}"), "YrelRastrion Class");
  EXPECT_EQ(read("CLSID\\{1B73A1BE-0C53-11D4-AD30-00805FC13A04}\\TypeLib"), "{1B73A1B1-0C53-11D4-AD30-00805FC13A04}");
  EXPECT_EQ(read("TypeLib\\{1B73A1B1-0C53-11D4-AD30-00805FC13A04}\\1.0"), "Rastrion 1.0 Type Library");
}

// Pins the exact refusal of each member called before Initialize. The two start members answer
// E_ACCESSDENIED while the other engine members answer E_FAIL, and a client may tell the cases
// apart, so folding them into one code breaks this test.
TEST_F(RastrionServer, WithoutAnEngineEveryScanningMemberRefuses) {
  BOOL flag = 5;
  LONG state = 5;
  EXPECT_EQ(rastrion->StartContinuousGrab(), E_ACCESSDENIED);
  EXPECT_EQ(rastrion->StartSingleGrab(), E_ACCESSDENIED);
  EXPECT_EQ(rastrion->Stop(), E_FAIL);
  EXPECT_EQ(rastrion->Finish(), E_FAIL);
  EXPECT_EQ(rastrion->IsScanning(&flag), E_FAIL);
  EXPECT_EQ(rastrion->GetScanState(&state), E_FAIL);
  EXPECT_EQ(rastrion->SetDestinationImage(0, eDestinationImageTypeXYZT, nullptr), E_FAIL);
  // A null result pointer is looked at before the engine is: IsScanning gives E_INVALIDARG here
  // although no engine exists, where the call with a valid pointer above gives E_FAIL.
  EXPECT_EQ(rastrion->IsScanning(nullptr), E_INVALIDARG);
  IDispatch* child = nullptr;
  ASSERT_EQ(rastrion->get_ScanParameters(&child), S_OK) << "handed out unattached";
  // The smart pointer takes its own reference through QueryInterface, so the one handed out by
  // get_ScanParameters is released separately on the next line.
  CComQIPtr<IYrelScanParameters> parameters(child);
  child->Release();
  ASSERT_TRUE(parameters);
  LONG width = 0;
  // A parameter child that is not attached to an engine answers E_OUTOFMEMORY, not the E_FAIL of
  // the controller's own members. The later tests rely on the same code to see that a child was
  // detached.
  EXPECT_EQ(parameters->get_ScanDimensionX(&width), E_OUTOFMEMORY);
  // The members from DISPID 40 on.
  LONG number = 0;
  ULONG high = 0, low = 0;
  double value = 0.0;
  BSTR text = nullptr;
  tagYrelReportedEvent event{};
  // The calls run while the table is being initialised, in the order written, and only their
  // results are stored. The loop below then compares them and names the member that differs.
  const struct {
    const char* member;
    HRESULT result;
  } members[] = {
      {"GetNumberEvents", rastrion->GetNumberEvents(&number)},
      {"RemoveEvents", rastrion->RemoveEvents(&event, 1)},
      {"ActivateTimer", rastrion->ActivateTimer(0)},
      {"ActivateMarker", rastrion->ActivateMarker(0)},
      {"SendTriggerOut", rastrion->SendTriggerOut(0)},
      {"EnableTriggerInEvent", rastrion->EnableTriggerInEvent(0, TRUE)},
      {"GetProgress", rastrion->GetProgress(&value)},
      {"GetScanOrder", rastrion->GetScanOrder(&number)},
      {"GetProgressCoordinates", rastrion->GetProgressCoordinates(&number, nullptr, nullptr, nullptr, nullptr,
                                                                  nullptr, nullptr)},
      {"GetProgressBytesGrabbed", rastrion->GetProgressBytesGrabbed(&high, &low)},
      {"GetProgressBytesToGrab", rastrion->GetProgressBytesToGrab(&high, &low)},
      {"GetProgressRemainingTime", rastrion->GetProgressRemainingTime(&value)},
      {"GetProgressTotalTime", rastrion->GetProgressTotalTime(&value)},
      {"LockAll", rastrion->LockAll(TRUE)},
      {"LockTransmissionBeampath", rastrion->LockTransmissionBeampath(TRUE)},
      {"GetErrorMessage", rastrion->GetErrorMessage(&number, &text, &value)},
      {"get_TraceFlags", rastrion->get_TraceFlags(&number)},
      {"put_TraceFlags", rastrion->put_TraceFlags(1)},
      {"TraceGet", rastrion->TraceGet(&text)},
  };
  for (const auto& member : members) EXPECT_EQ(member.result, E_FAIL) << member.member;
  EXPECT_EQ(rastrion->SetTimer(7, 0.2), S_OK) << "the timer works without an engine";
  EXPECT_EQ(rastrion->SetTimer(0, 0.2), S_OK);
  // The getters for child objects refuse a null pointer with E_POINTER, unlike members such as
  // IsScanning, which use E_INVALIDARG.
  EXPECT_EQ(rastrion->get_ScanParameters(nullptr), E_POINTER);
  // Tearing down is accepted even though nothing was ever initialised, so a client can call it
  // without keeping track of the state.
  EXPECT_EQ(rastrion->Initialize(nullptr), S_OK) << "a null document tears down";
}

// Late bound clients depend on both the names and the numbers, so the ids in this table are part
// of the contract: renumbering a member breaks callers that invoke it by DISPID alone.
TEST_F(RastrionServer, AutomationReachesTheMembersByTheirDispatchIds) {
  const struct {
    const char16_t* name;
    DISPID id;
  } members[] = {{u"Initialize", 0},   {u"ScanParameters", 1},  {u"ScanHardwareInfo", 4},
                 {u"OldRastrion", 10}, {u"SetDestinationImage", 11}, {u"StartContinuousGrab", 21},
                 {u"Stop", 23},        {u"IsScanning", 30},      {u"GetScanState", 32},
                 {u"GetNumberEvents", 40}, {u"RemoveEvents", 41}, {u"ActivateMarker", 51},
                 {u"EnableTriggerInEvent", 61}, {u"GetProgress", 100}, {u"GetProgressTotalTime", 106},
                 {u"LockAll", 200}, {u"LockTransmissionBeampath", 218}, {u"GetErrorMessage", 300},
                 {u"TraceFlags", 400}, {u"TraceGet", 401}, {u"SetTimer", 402}};
  CComQIPtr<IDispatch> automation(rastrion);
  ASSERT_TRUE(automation);
  for (const auto& member : members) {
    // GetIDsOfNames takes an array of non-const string pointers although it only reads the names,
    // hence the cast. The count of 1 makes the single pointer a valid array.
    LPOLESTR name = const_cast<LPOLESTR>(member.name);
    // No member in the table has the id -99, so a lookup that leaves the output untouched cannot
    // pass the comparison.
    DISPID id = -99;
    EXPECT_EQ(automation->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), S_OK);
    EXPECT_EQ(id, member.id);
  }
  // Stop by DISPID: refused without an engine, done with one.
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  // Only a result other than S_OK is asked for, which leaves open how the refusal of Stop is
  // carried out through Invoke.
  EXPECT_NE(automation->Invoke(23, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr), S_OK);
  VARIANT document;
  document.vt = VT_UNKNOWN;
  // The variant merely carries the pointer for the call. It is not cleared afterwards, so it gives
  // up no reference to the document.
  document.punkVal = session.Document();
  DISPPARAMS initialize = {&document, nullptr, 1, 0};
  ASSERT_EQ(automation->Invoke(0, IID_NULL, 0, DISPATCH_METHOD, &initialize, nullptr, nullptr, nullptr), S_OK);
  // The same call that was refused above now succeeds although no scan is running: Stop needs an
  // engine, not an active scan.
  EXPECT_EQ(automation->Invoke(23, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr), S_OK);
}

// Asks the same progress members before and after Initialize, so that a refusal without an engine
// can be told from the answer of an engine that has not scanned yet.
TEST_F(RastrionServer, TheProgressOfAScanIsAnsweredByTheEngineItWasInitialisedWith) {
  double value = 5;
  // The start value 5 differs from the expected answers 0 and -1, so the checks after Initialize
  // prove that the outputs were written.
  LONG y = 5, z = 5, time = 5, track = 5, channel = 5, average = 5, cycle = 5;
  EXPECT_EQ(rastrion->GetProgress(&value), E_FAIL);
  EXPECT_EQ(rastrion->GetProgressCoordinates(&y, &z, &time, &track, &channel, &average, &cycle), E_FAIL);
  EXPECT_EQ(rastrion->GetProgressRemainingTime(&value), E_FAIL);
  EXPECT_EQ(rastrion->GetProgressTotalTime(&value), E_FAIL);
  // As with IsScanning, the null pointer is reported ahead of the absent engine.
  EXPECT_EQ(rastrion->GetProgress(nullptr), E_INVALIDARG);
  ASSERT_EQ(rastrion->Initialize(session.Document()), S_OK);
  ASSERT_EQ(rastrion->GetProgress(&value), S_OK);
  EXPECT_EQ(value, 0.0) << "nothing grabbed";
  // Every coordinate may be left out; the scan job asks without the track.
  ASSERT_EQ(rastrion->GetProgressCoordinates(&y, &z, &time, nullptr, &channel, &average, &cycle), S_OK);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(cycle, 0);
  ASSERT_EQ(rastrion->GetProgressRemainingTime(&value), S_OK);
  // An engine that has not scanned succeeds and reports -1 for the times, whereas the progress is
  // 0. A caller has to check for the negative value before showing a duration, since the result
  // code alone does not tell.
  EXPECT_EQ(value, -1.0) << "no scan, no time";
  ASSERT_EQ(rastrion->GetProgressTotalTime(&value), S_OK);
  EXPECT_EQ(value, -1.0);
  EXPECT_EQ(rastrion->GetProgressTotalTime(nullptr), E_INVALIDARG);
  CComQIPtr<IDispatch> automation(rastrion);
  // The lookup is repeated on an initialised controller; the ids have to be the same with an
  // engine as without one.
  for (const auto& [name, id] : {std::pair<const char16_t*, DISPID>{u"GetProgress", 100},
                                 {u"GetProgressCoordinates", 102},
                                 {u"GetProgressRemainingTime", 105},
                                 {u"GetProgressTotalTime", 106}}) {
    LPOLESTR text = const_cast<LPOLESTR>(name);
    DISPID found = -99;
    EXPECT_EQ(automation->GetIDsOfNames(IID_NULL, &text, 1, 0, &found), S_OK);
    EXPECT_EQ(found, id);
  }
}

// Walks one controller through the whole life of an engine: idle, refused starts with and without
// an image, unbinding, replacement by a second Initialize and removal by a null one.
TEST_F(RastrionServer, InitializedWithTheBootedHardwareServerItBindsImagesAndGuardsItsScans) {
  ASSERT_EQ(rastrion->Initialize(session.Document()), S_OK);
  LONG state = -1;
  ASSERT_EQ(rastrion->GetScanState(&state), S_OK);
  EXPECT_EQ(state, 0) << "ready";
  // 5 is neither TRUE nor FALSE, so reading 0 afterwards shows that IsScanning stored its answer.
  BOOL flag = 5;
  ASSERT_EQ(rastrion->IsScanning(&flag), S_OK);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(rastrion->Stop(), S_OK) << "nothing to stop";
  // No parameter set has been given a scan geometry: the engine refuses to start.
  EXPECT_EQ(rastrion->StartContinuousGrab(), E_FAIL);
  BridgedImage image;
  ASSERT_TRUE(image.ok);
  ASSERT_EQ(rastrion->SetDestinationImage(0, eDestinationImageTypeXYZT, image.image), S_OK);
  // With an image bound the same start fails with E_UNEXPECTED instead of the E_FAIL seen just
  // above, so the two refusals arise from different conditions and must keep their separate codes.
  EXPECT_EQ(rastrion->StartContinuousGrab(), E_UNEXPECTED) << "no scan mode: the bound image gets no job";
  EXPECT_FALSE(Scanning(rastrion));
  // Asks the simulated board as well as the controller, because a refused start must not have set
  // the instrument going behind a controller that reports itself idle.
  EXPECT_FALSE(yrel::instrument::SimulatedBoard::Instance().Scanning());
  // Unbinds while the image is still in scope, so the controller is not left with a destination
  // whose owner has gone.
  ASSERT_EQ(rastrion->SetDestinationImage(0, eDestinationImageTypeXYZT, nullptr), S_OK);
  // A second Initialize makes a new engine; a null one leaves none.
  ASSERT_EQ(rastrion->Initialize(session.Document()), S_OK);
  // The state can be read from the replacement engine without a teardown in between; two calls of
  // Initialize in a row are allowed.
  ASSERT_EQ(rastrion->GetScanState(&state), S_OK);
  ASSERT_EQ(rastrion->Initialize(nullptr), S_OK);
  EXPECT_EQ(rastrion->GetScanState(&state), E_FAIL);
}

}  // namespace

// Takes the calibration child before there is an engine and keeps that one object through
// Initialize and teardown. What changes is the engine behind it, so a client need not fetch the
// child again after initialising.
TEST_F(RastrionServer, TheCalibrationChildFollowsTheEngineItWasMadeFor) {
  CComPtr<IDispatch> child;
  ASSERT_EQ(rastrion->get_ScanCalibration(&child), S_OK);
  CComPtr<IYrelScanCalibration> calibration;
  ASSERT_EQ(child->QueryInterface(__uuidof(IYrelScanCalibration), reinterpret_cast<void**>(&calibration)), S_OK);
  double factor = 0;
  EXPECT_EQ(calibration->get_SplineReadBackFactorX(&factor), E_UNEXPECTED) << "before Initialize";
  ASSERT_EQ(rastrion->Initialize(session.Document()), S_OK);
  // The write goes through the pointer obtained before Initialize, which shows that the existing
  // child was attached rather than replaced.
  ASSERT_EQ(calibration->put_SplineReadBackFactorX(1.5), S_OK);
  // The compatibility object reads the same calibration.
  CComPtr<IDispatch> old;
  ASSERT_EQ(rastrion->get_OldRastrion(&old), S_OK);
  CComPtr<IOldRastrion> compat;
  ASSERT_EQ(old->QueryInterface(IID_IOldRastrion, reinterpret_cast<void**>(&compat)), S_OK);
  DOUBLE seen = 0;
  ASSERT_EQ(compat->GetScannerReadBackFactorX(&seen), S_OK);
  // 1.5 has an exact binary form and is passed on unscaled, so plain equality is enough. The value
  // was written through one interface and read through the other, which fails if either keeps a
  // copy of its own.
  EXPECT_EQ(seen, 1.5);
  // By DISPID through IDispatch: StartPmtArrayIntensityScan (71) has no
  // spectral detector in the current set to scan with.
  VARIANT argument;
  VariantInit(&argument);
  argument.vt = VT_R8;
  argument.dblVal = 500e-9;
  DISPPARAMS parameters = {&argument, nullptr, 1, 0};
  // The failure of the member itself is expected as the result of Invoke. An unknown DISPID or a
  // wrong argument count would give a different code, so E_FAIL also shows that the call got as
  // far as the member.
  EXPECT_EQ(child->Invoke(71, IID_NULL, 0, DISPATCH_METHOD, &parameters, nullptr, nullptr, nullptr), E_FAIL);
  // The second answer goes into its own pointer while the first is still held. Comparing the
  // addresses means something only because the first object cannot have been freed and its address
  // reused.
  CComPtr<IDispatch> again;
  ASSERT_EQ(rastrion->get_ScanCalibration(&again), S_OK);
  EXPECT_EQ(again.p, child.p) << "one child for the controller's life";
  ASSERT_EQ(rastrion->Initialize(nullptr), S_OK);
  EXPECT_EQ(calibration->get_SplineReadBackFactorX(&factor), E_UNEXPECTED) << "detached with the engine";
}

// Follows the hardware information child through the same life as the calibration child, but this
// child refuses with E_ACCESSDENIED when it has no engine behind it.
TEST_F(RastrionServer, TheHardwareInformationFollowsTheEngineItWasMadeFor) {
  CComPtr<IDispatch> child;
  ASSERT_EQ(rastrion->get_ScanHardwareInfo(&child), S_OK);
  CComPtr<IYrelScanHardwareInfo> info;
  ASSERT_EQ(child->QueryInterface(__uuidof(IYrelScanHardwareInfo), reinterpret_cast<void**>(&info)), S_OK);
  BSTR dump = nullptr;
  EXPECT_EQ(info->Dump(&dump), E_ACCESSDENIED) << "no hardware identified before Initialize";

  ASSERT_EQ(rastrion->Initialize(session.Document()), S_OK);
  ASSERT_EQ(info->Dump(&dump), S_OK);
  // The text is copied into a std::string before the BSTR is freed, because the caller owns the
  // string that Dump returns.
  const std::string text = yrel::com::BstrToUtf8(dump);
  SysFreeString(dump);
  // Searches for one detector name instead of comparing the whole dump, so other lines may change
  // freely. The full text is printed if the name is not found.
  EXPECT_NE(text.find("Pmt1"), std::string::npos) << text;

  CComPtr<IDispatch> again;
  ASSERT_EQ(rastrion->get_ScanHardwareInfo(&again), S_OK);
  EXPECT_EQ(again.p, child.p) << "one child for the controller's life";

  ASSERT_EQ(rastrion->Initialize(nullptr), S_OK);
  EXPECT_EQ(info->Dump(&dump), E_ACCESSDENIED) << "the torn-down engine's model is not read";
}

// Covers the argument limits and the idle answers of an initialised controller that has not
// scanned. Together with the refusals without an engine above, this shows which results depend on
// the engine and which on the arguments.
TEST_F(RastrionServer, InitializedItAnswersEventTriggerProgressAndTraceMembers) {
  ASSERT_EQ(rastrion->Initialize(session.Document()), S_OK);
  LONG count = -1;
  ASSERT_EQ(rastrion->GetNumberEvents(&count), S_OK);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(rastrion->GetNumberEvents(nullptr), E_INVALIDARG);
  // A null array is fine as long as the count is 0; with a count of 1 the same null pointer is an
  // invalid argument.
  EXPECT_EQ(rastrion->RemoveEvents(nullptr, 0), S_OK) << "nothing to take";
  EXPECT_EQ(rastrion->RemoveEvents(nullptr, 1), E_INVALIDARG);
  tagYrelReportedEvent event{};
  // The queue holds 0 events, so asking for 1 is refused as a whole instead of returning a shorter
  // result. A caller should therefore ask GetNumberEvents first and request no more than that.
  EXPECT_EQ(rastrion->RemoveEvents(&event, 1), E_INVALIDARG) << "more than are queued";
  // Trigger pins 0..3; no timers or markers in the current set.
  EXPECT_EQ(rastrion->SendTriggerOut(4), E_INVALIDARG);
  EXPECT_EQ(rastrion->SendTriggerOut(-1), E_INVALIDARG);
  EXPECT_EQ(rastrion->SendTriggerOut(0), S_OK);
  EXPECT_EQ(rastrion->EnableTriggerInEvent(4, TRUE), E_INVALIDARG);
  EXPECT_EQ(rastrion->EnableTriggerInEvent(0, FALSE), S_OK);
  // Index 0 is already out of range here, because the current set has no timers.
  EXPECT_EQ(rastrion->ActivateTimer(0), E_INVALIDARG);
  EXPECT_EQ(rastrion->ActivateMarker(-1), E_INVALIDARG);
  // Before any scan.
  double value = 5.0;
  ASSERT_EQ(rastrion->GetProgress(&value), S_OK);
  EXPECT_EQ(value, 0.0);
  ASSERT_EQ(rastrion->GetProgressRemainingTime(&value), S_OK);
  EXPECT_EQ(value, -1.0);
  ASSERT_EQ(rastrion->GetProgressTotalTime(&value), S_OK);
  EXPECT_EQ(value, -1.0);
  ULONG high = 9, low = 9;
  // The two halves of the byte count are treated differently: without the low half the call fails,
  // while the high half may be left out by a caller that expects small counts.
  EXPECT_EQ(rastrion->GetProgressBytesGrabbed(&high, nullptr), E_INVALIDARG) << "the low half is required";
  ASSERT_EQ(rastrion->GetProgressBytesToGrab(nullptr, &low), S_OK) << "the high half is optional";
  EXPECT_EQ(low, 0u);
  // Starting from 7 shows that the first and the last coordinate are still written when the five
  // between them are left out.
  LONG y = 7, cycle = 7;
  ASSERT_EQ(rastrion->GetProgressCoordinates(&y, nullptr, nullptr, nullptr, nullptr, nullptr, &cycle), S_OK);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(cycle, 0);
  LONG type = 0;
  double time = 0.0;
  BSTR text = nullptr;
  EXPECT_EQ(rastrion->GetErrorMessage(&type, &text, &time), E_FAIL) << "no error is queued";
  // The trace flags go to the tracer and come back.
  ASSERT_EQ(rastrion->put_TraceFlags(0x5), S_OK);
  LONG flags = 0;
  ASSERT_EQ(rastrion->get_TraceFlags(&flags), S_OK);
  EXPECT_EQ(flags, 0x5);
  // Clears the flags again, since they are kept in the registry and would otherwise carry over to
  // later runs.
  ASSERT_EQ(rastrion->put_TraceFlags(0), S_OK);
  // Reading the trace works with all flags off too, and the returned string still has to be freed
  // by the caller.
  ASSERT_EQ(rastrion->TraceGet(&text), S_OK);
  SysFreeString(text);
  EXPECT_EQ(rastrion->TraceGet(nullptr), E_INVALIDARG);
  // Each group is locked first and released second, so the controller is left with these groups
  // unlocked.
  for (BOOL lock : {TRUE, FALSE}) {
    EXPECT_EQ(rastrion->LockAll(lock), S_OK);
    EXPECT_EQ(rastrion->LockScanSize(lock), S_OK);
    EXPECT_EQ(rastrion->LockTransmissionBeampath(lock), S_OK);
  }
}

// Tells the two views apart: the plain child edits the requested set, and the running child shows
// the current set that the hardware has and refuses writes. A change passes from one to the other
// at once unless its group is locked.
TEST_F(RastrionServer, ParameterChildrenViewTheRequestedAndTheCurrentSetOfTheEngine) {
  CComPtr<IDispatch> plainChild, runningChild;
  ASSERT_EQ(rastrion->get_TimeSeriesParameters(&plainChild), S_OK) << "handed out before Initialize";
  ASSERT_EQ(rastrion->get_RunningTimeSeriesParameters(&runningChild), S_OK);
  CComQIPtr<IYrelTimeSeriesParameters> plain(plainChild.p);
  CComQIPtr<IYrelTimeSeriesParameters> running(runningChild.p);
  ASSERT_TRUE(plain && running);
  LONG value = -1;
  EXPECT_EQ(plain->get_TimeSeriesStartTriggerIn(&value), E_OUTOFMEMORY) << "not attached";
  CComPtr<IYrelScanParameters> regions;
  // Here the scan parameters are asked of the controller itself by QueryInterface, not through the
  // child getter, and the same access rules are expected of them.
  ASSERT_EQ(rastrion->QueryInterface(__uuidof(IYrelScanParameters), reinterpret_cast<void**>(&regions)), S_OK);
  EXPECT_EQ(regions->put_ScanRoiArraySize(1), E_ACCESSDENIED) << "read-only until the first Initialize";
  // Without an engine a write answers E_ACCESSDENIED while the read above answers E_OUTOFMEMORY,
  // so the write permission is checked before the attachment.
  EXPECT_EQ(plain->put_TimeSeriesStartTriggerIn(1), E_ACCESSDENIED);

  ASSERT_EQ(rastrion->Initialize(session.Document()), S_OK);
  ASSERT_EQ(plain->put_TimeSeriesStartTriggerIn(2), S_OK);
  ASSERT_EQ(running->get_TimeSeriesStartTriggerIn(&value), S_OK);
  EXPECT_EQ(value, 2) << "the change was applied to the current set";
  // The running view stays read-only even with an engine; changes have to go through the plain
  // view.
  EXPECT_EQ(running->put_TimeSeriesStartTriggerIn(3), E_ACCESSDENIED);

  // A locked group keeps the current set until it is released.
  ASSERT_EQ(rastrion->LockTimeSeries(TRUE), S_OK);
  // The write itself succeeds under the lock. For the trigger value the requested set goes from 2
  // to 3 while the current set stays at 2, and releasing the lock brings the current set to 3 with
  // no further write.
  ASSERT_EQ(plain->put_TimeSeriesStartTriggerIn(3), S_OK);
  ASSERT_EQ(plain->get_TimeSeriesStartTriggerIn(&value), S_OK);
  EXPECT_EQ(value, 3);
  ASSERT_EQ(running->get_TimeSeriesStartTriggerIn(&value), S_OK);
  EXPECT_EQ(value, 2) << "locked: the hardware keeps what it had";
  ASSERT_EQ(rastrion->LockTimeSeries(FALSE), S_OK);
  ASSERT_EQ(running->get_TimeSeriesStartTriggerIn(&value), S_OK);
  EXPECT_EQ(value, 3) << "released: the pending change is applied";

  CComPtr<IDispatch> again;
  ASSERT_EQ(rastrion->get_TimeSeriesParameters(&again), S_OK);
  EXPECT_EQ(again.p, plainChild.p) << "one child for the controller's life";
  CComPtr<IDispatch> options;
  ASSERT_EQ(rastrion->get_ScanOptions(&options), S_OK);
  CComQIPtr<IYrelRastrionOptions> optionsView(options.p);
  ASSERT_TRUE(optionsView);
  double ratio = 0.0;
  // Only the result code is checked; the ratio itself is not fixed by this test.
  EXPECT_EQ(optionsView->get_DefaultIntegrationTimeRatio(&ratio), S_OK);
  CComPtr<IDispatch> correction;
  EXPECT_EQ(rastrion->get_StackBrightnessCorrectionParameters(&correction), S_OK);

  EXPECT_EQ(regions->put_ScanRoiArraySize(1), S_OK);

  ASSERT_EQ(rastrion->Initialize(nullptr), S_OK);
  EXPECT_EQ(plain->get_TimeSeriesStartTriggerIn(&value), E_OUTOFMEMORY) << "detached with the engine";
  // The same write was refused with E_ACCESSDENIED before the first Initialize and now gives
  // E_OUTOFMEMORY. The permission granted by that Initialize outlasts the engine, and what fails
  // now is the access to a set.
  EXPECT_EQ(regions->put_ScanRoiArraySize(1), E_OUTOFMEMORY);
}

namespace {

// The controller over the hardware server double, whose events the test fires.
TEST(RastrionServerHardwareEvents, RebootEventsRefreshTheModelUntilTheSubscriptionEnds) {
  ASSERT_EQ(CoInitialize(nullptr), S_OK);
  // Declared ahead of the server and the controller pointer, this guard is destroyed after them.
  // COM therefore stays initialised until the last interface is released, also when an ASSERT
  // leaves the test early.
  struct Uninitialize {
    ~Uninitialize() { CoUninitialize(); }
  } uninitialize;
  // The library has to be registered before the controller is created, since CoCreateInstance
  // looks the ProgID up.
  ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(RASTRION_SERVER_PATH), S_OK);
  CRegistryPath settings;
  settings.SetBasePath(CHardwareAccess::kSettingsPath);
  settings.WriteLong(nullptr, "Trace", 0);
  yrel::hardware::testing::FakeHardwareServer server;
  CComPtr<IYrelRastrion> rastrion;
  ASSERT_EQ(rastrion.CoCreateInstance(u"Rastrion.YrelRastrion"), S_OK);
  ASSERT_EQ(rastrion->Initialize(server.Document()), S_OK);
  // The controller's event thread polls the unit at any time: only the
  // other calls tell of a reload.
  auto reloads = [&server] {
    for (const std::string& call : server.CallsNow())
      if (call.rfind("Dsp1.GetNumberEvents", 0) != 0 && call.rfind("Dsp1.GetEvent", 0) != 0) return true;
    return false;
  };
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_I4;
  value.lVal = 0;
  // Events 25 and 29 bracket the range on both sides: for 25 and 29 no reload may be seen, for 26,
  // 27 and 28 there must be one.
  for (LONG event : {25L, 26L, 27L, 28L, 29L}) {
    // The record is emptied before each event, or the reload caused by 26 would still be counted
    // for 29.
    server.ClearCalls();
    ASSERT_EQ(server.FirePropertyEvent(event, "Device", 1, value), S_OK);
    EXPECT_EQ(reloads(), event >= 26 && event <= 28) << "event " << event << " reloads the model";
  }
  ASSERT_EQ(rastrion->Initialize(nullptr), S_OK);
  // Emptied after the teardown, so that calls made while the engine goes away are not taken for a
  // reload. Event 27 did reload the model above, which makes its silence here meaningful.
  server.ClearCalls();
  server.FirePropertyEvent(27, "Device", 1, value);
  EXPECT_FALSE(reloads()) << "no subscription without an engine";
  // The controller goes before the UI calls are taken, so calls posted during its release are
  // taken as well.
  rastrion.Release();
  yrel::platform::TakeUiCalls();
}

}  // namespace

// Mixes the two interfaces on purpose: the track and its channels are set as records through the
// compatibility object, the frame through the scan parameters. The grab succeeds only if both
// reach the same parameter set.
TEST_F(RastrionServer, AFrameSetThroughTheScanParametersIsTheOneScanned) {
  ASSERT_EQ(rastrion->Initialize(session.Document()), S_OK);
  {
    // One track acquiring with the detector behind "Ch1".
    using namespace yrel::scan::records;
    CComPtr<IOldRastrion> old;
    ASSERT_EQ(rastrion->QueryInterface(IID_IOldRastrion, reinterpret_cast<void**>(&old)), S_OK);
    LONG track = -1, channel = -1, detector = -1;
    ASSERT_EQ(old->TrackAdd(&track), S_OK);
    Track t;
    t.SetName(track::TrackName, "Track1");
    t.SetInt(track::MultiplexOrder, 1);
    t.SetInt(track::Acquire, 1);
    // Bytes allocates a new array for each record. The variant is cleared after each use, before
    // it is assigned again, because plain assignment of a VARIANT does not free the array it held.
    VARIANT bytes = Bytes(t);
    ASSERT_EQ(old->TrackSet(track, bytes), S_OK);
    VariantClear(&bytes);
    ASSERT_EQ(old->DataChannelAdd(track, &channel), S_OK);
    DataChannel d;
    d.SetName(data::Name, "Ch1");
    d.SetInt(data::Acquire, 1);
    d.SetInt(data::BitsPerSample, 8);
    d.SetInt(data::MMFIndex, 0);
    bytes = Bytes(d);
    ASSERT_EQ(old->DataChannelSet(track, channel, bytes), S_OK);
    VariantClear(&bytes);
    ASSERT_EQ(old->DetectionChannelAdd(track, &detector), S_OK);
    Detection light;
    light.SetName(detection::Name, "Ch1");
    light.SetInt(detection::Acquire, 1);
    bytes = Bytes(light);
    ASSERT_EQ(old->DetectionChannelSet(track, detector, bytes), S_OK);
    VariantClear(&bytes);
  }
  CComPtr<IDispatch> child, runningChild;
  ASSERT_EQ(rastrion->get_ScanParameters(&child), S_OK);
  ASSERT_EQ(rastrion->get_RunningScanParameters(&runningChild), S_OK);
  CComQIPtr<IYrelScanParameters> parameters(child.p);
  CComQIPtr<IYrelScanParameters> running(runningChild.p);
  ASSERT_TRUE(parameters && running);
  ASSERT_EQ(parameters->put_ScanDimensionX(62), S_OK) << "rounded up to 64";
  ASSERT_EQ(parameters->put_ScanDimensionY(8), S_OK);
  ASSERT_EQ(parameters->put_ScanZoomX(1.0), S_OK);
  ASSERT_EQ(parameters->put_ScanBitsPerSample(8), S_OK);
  ASSERT_EQ(parameters->put_ScanScanMode(eScanModeFrame), S_OK);
  LONG width = 0;
  ASSERT_EQ(running->get_ScanDimensionX(&width), S_OK);
  // The request of 62 is read back as 64 through the running view, so the rounding was done before
  // the value reached the current set.
  EXPECT_EQ(width, 64) << "applied to the current set";
  EXPECT_EQ(running->put_ScanDimensionX(128), E_ACCESSDENIED);
  BridgedImage image;
  // The 8 lines come from the frame set above and the 128 from the width of the default image,
  // which makes 1024. The requested width of 64 would have given 512, so the image decides the
  // line length.
  EXPECT_EQ(GrabSingleFrame(image), 128u * 8u) << "the lines of the frame set, each as wide as the image";
}

// Clients may release the controller before its children. The children do not keep it alive, so
// they must answer by themselves and may not forward to it any longer.
TEST_F(RastrionServer, ChildrenHeldPastTheControllerAnswerWithoutIt) {
  ASSERT_EQ(rastrion->Initialize(session.Document()), S_OK);
  CComPtr<IDispatch> seriesChild;
  ASSERT_EQ(rastrion->get_TimeSeriesParameters(&seriesChild), S_OK);
  CComQIPtr<IYrelTimeSeriesParameters> series(seriesChild.p);
  CComPtr<IOldRastrion> old;
  ASSERT_EQ(rastrion->QueryInterface(IID_IOldRastrion, reinterpret_cast<void**>(&old)), S_OK);
  ASSERT_TRUE(series);
  rastrion.Release();  // the last reference to the controller
  // Both queries below are expected to fail, so there is no reference to release afterwards.
  IUnknown* other = nullptr;
  EXPECT_EQ(series->QueryInterface(__uuidof(IYrelRastrion), reinterpret_cast<void**>(&other)), E_NOINTERFACE)
      << "no longer asked of the gone controller";
  EXPECT_EQ(old->QueryInterface(__uuidof(IYrelScanParameters), reinterpret_cast<void**>(&other)), E_NOINTERFACE);
  LONG value = 0;
  EXPECT_EQ(series->get_TimeSeriesStartTriggerIn(&value), E_OUTOFMEMORY) << "detached with the engine";
  VARIANT_BOOL ok = 5;
  // The compatibility object outlives the controller as well. Its start has to report a failure
  // and leave the board idle, which the next line checks on the board itself.
  EXPECT_EQ(old->StartScan(3, 0, 0, &ok), E_FAIL) << "no engine to start";
  EXPECT_FALSE(yrel::instrument::SimulatedBoard::Instance().Scanning());
}
