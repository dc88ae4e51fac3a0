// The scan control wrapper and its automation object against the scan
// controller's double, reached as the host reaches it through the data
// server's document: the stop and its wait on the platform clock, the track
// checks of the speed conversions, the error queue, and the neutral answers
// of an object that is not connected.
#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "automation/core/KqvMember.h"
#include "automation/core/KqvModuleState.h"
#include "automation/core/KqvServices.h"
#include "automation/hardware/CoHardware.h"
#include "automation/hardware/CoScancontrol.h"
#include "automation/hardware/tests/HardwareObjectTesting.h"
#include "platform/base/ManualClock.h"
#include "platform/com/Bstr.h"
#include "scan/testing/FakeOldRastrion.h"

namespace {

// The scan controller's double with an error queue.
class QueueingRastrion final : public yrel::scan::testing::FakeOldRastrion {
 public:
  // Hands out one entry per call from the front. The E_FAIL on an empty queue is what ends a
  // drain, and it leaves the out-values as the caller set them.
  STDMETHOD(GetErrorMessage)(LONG* type, BSTR* text, double* time) override {
    if (queue.empty()) return E_FAIL;
    *type = queue.front().first;
    *text = yrel::com::BstrFromUtf8(queue.front().second);
    *time = 0.0;
    // Popped last, since front() is still read for the type and the text above.
    queue.pop_front();
    return S_OK;
  }
  // Type and text of each waiting message. In the drain test below a type of 0 raises the error
  // flag, while a type of 1 adds only its text.
  std::deque<std::pair<LONG, std::string>> queue;
};

kqv::testing::TestServices WithTracks(LONG tracks) {
  kqv::testing::TestServices services;
  services.trackCount = tracks;
  return services;
}

class Scancontrol : public ::testing::Test {
 protected:
  // S_OK is asked of CoInitialize strictly: a thread that is already initialised would answer
  // S_FALSE and stop the test here. FALSE on AttachDispatch keeps the proxy from owning the
  // document, which is a plain member of the fixture and not a counted heap object.
  void SetUp() override {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    KqvLibraryState().services = &services;
    darvo.AttachDispatch(&document, FALSE);
    ASSERT_TRUE(scan.Attach(&darvo));
  }
  // Undoes SetUp in reverse, with COM closed last. The library state is global and outlives the
  // fixture, so a services pointer left in it would dangle once this test's members are gone.
  void TearDown() override {
    scan.Detach();
    darvo.ReleaseDispatch();
    KqvLibraryState().services = nullptr;
    CoUninitialize();
  }
  // Counts exact matches of a recorded call name, under the double's own lock. The record is never
  // cleared within a test, so a test that looks for the same name twice has to compare with an
  // earlier count.
  int Count(const std::string& call) {
    std::lock_guard<std::mutex> guard(rastrion.callLock);
    int n = 0;
    for (const std::string& c : rastrion.calls) n += c == call;
    return n;
  }

  // Declared ahead of the document, which takes its address on construction; members are destroyed
  // in reverse, so the double also outlives the document.
  QueueingRastrion rastrion;
  kqv::testing::DataServerDocument document{nullptr, static_cast<IOldRastrion*>(&rastrion)};
  CKqvProxy<IDarvo> darvo;
  // Two tracks make 0 and 1 the valid indices.
  kqv::testing::TestServices services = WithTracks(2);
  CKetraScancontrol scan;
};

TEST_F(Scancontrol, StoppingWithNothingRunningReturnsAtOnceWithoutAHalt) {
  EXPECT_TRUE(scan.StopScan());
  EXPECT_EQ(Count("Halt"), 0);
}

// Nothing here clears the scanning flag by hand, so the final IsScanning can be false only if the
// halt reached the double.
TEST_F(Scancontrol, StoppingHaltsARunningScanAndSeesItsEnd) {
  rastrion.scanning = true;
  EXPECT_TRUE(scan.StopScan());
  EXPECT_EQ(Count("Halt"), 1);
  EXPECT_FALSE(scan.IsScanning());
}

// A scan that never ends: the wait gives up when the platform clock passes
// the deadline (which processor time, standing still while the thread
// sleeps, would never do). Waits below 8 s count as 8 s.
TEST_F(Scancontrol, TheWaitForTheEndGivesUpAtItsDeadlineOnThePlatformClock) {
  // 3 is raised to the minimum, 8 sits exactly on it, and 20 shows that a longer wait is kept as
  // given.
  struct Case {
    LONG seconds;
    uint64_t waitedMs;
  } cases[] = {{3, 8000}, {8, 8000}, {20, 20000}};
  for (const Case& c : cases) {
    rastrion.scanning = true;
    yrel::platform::ManualClock clock;
    const uint64_t start = clock.Now();
    std::atomic<bool> done{false};
    // StopScanAndWait blocks this thread, so a second one has to move the clock. It steps 10 ms
    // only while a waiter is parked, which makes an 8000 ms wait about 800 steps. The 50 ms limit
    // lets the loop look at done again when nobody waits.
    std::thread advancer([&] {
      while (!done) {
        if (clock.WaitForTimedWaiters(1, std::chrono::milliseconds(50))) clock.Advance(10);
      }
    });
    const BOOL ended = scan.StopScanAndWait(0, c.seconds);
    const uint64_t waited = clock.Now() - start;
    // Must be set before the join, or the advancer would loop forever.
    done = true;
    advancer.join();
    EXPECT_FALSE(ended) << c.seconds;
    EXPECT_GE(waited, c.waitedMs) << c.seconds;
    // The clock moves in steps, so the end may be seen a little late: for 8000 ms anything from
    // 8000 to 8050 passes.
    EXPECT_LE(waited, c.waitedMs + 50) << c.seconds;
    EXPECT_EQ(Count("Halt"), 0) << "no halt was asked for";
  }
  rastrion.scanning = false;
}

TEST_F(Scancontrol, SpeedConversionsAskTheControllerOnlyForATrackOfTheRecording) {
  // With two tracks, 2 is the first index past the end; -1 and 7 lie clearly outside on either
  // side.
  for (LONG track : {-1L, 2L, 7L}) {
    EXPECT_EQ(scan.GetSampleObservationTime(5, track), 0.0) << track;
    EXPECT_EQ(scan.GetScanSpeed(1.6e-6, track), 0) << track;
  }
  EXPECT_EQ(Count("CalculateSampleObservationTime") + Count("ScanSpeed"), 0) << "the controller was not asked";
  // A track of the recording goes to the controller (whose double refuses).
  bool raised = false;
  // The refusal arrives as an MFC exception thrown by pointer, which the catcher has to Delete. It
  // is caught here so that the recorded call can still be checked afterwards.
  try {
    scan.GetSampleObservationTime(5, 1);
  } catch (CException* e) {
    raised = true;
    e->Delete();
  }
  EXPECT_TRUE(raised);
  EXPECT_EQ(Count("CalculateSampleObservationTime"), 1);
}

TEST_F(Scancontrol, TheFieldSizeAsksForZoomOneWhenVisibleAndForTheLargestFieldOtherwise) {
  // The -5 shows that any non-zero value counts as visible, not just 1.
  struct Case {
    LONG visible;
    const char* height;
    const char* width;
  } cases[] = {{0, "GetMaxScanfieldHeight", "GetMaxScanfieldWidth"},
               {1, "GetScanfieldHeightZoom1", "GetScanfieldWidthZoom1"},
               {-5, "GetScanfieldHeightZoom1", "GetScanfieldWidthZoom1"}};
  for (const Case& c : cases) {
    // Taken before the calls because the last two cases share their names: for -5 the counts go
    // from 1 to 2.
    const int heights = Count(c.height), widths = Count(c.width);
    // Each call has its own try, so the exception from the height does not skip the width.
    for (auto ask : {&CKetraScancontrol::GetScanfieldHeight, &CKetraScancontrol::GetScanfieldWidth}) {
      try {
        (scan.*ask)(c.visible);
      } catch (CException* e) {
        e->Delete();  // the double does not serve the sizes
      }
    }
    EXPECT_EQ(Count(c.height), heights + 1) << c.visible;
    EXPECT_EQ(Count(c.width), widths + 1) << c.visible;
  }
}

TEST_F(Scancontrol, TheErrorQueueIsDrainedOldestFirstIntoOneText) {
  // Texts are joined by a line break with none at the end. The any flag is set by whatever was
  // queued, the error flag by a single entry of type 0 wherever it stands: {1, "A"}, {0, "B"}
  // gives 1 and 1, a lone type 1 gives 0 and 1.
  struct Case {
    std::vector<std::pair<LONG, std::string>> queued;
    std::string text;
    LONG error, any;
  } cases[] = {
      {{{1, "A"}, {0, "B"}}, "A\nB", 1, 1},
      {{{1, "only a warning"}}, "only a warning", 0, 1},
      {{{0, "E1"}, {0, "E2"}, {1, "W"}}, "E1\nE2\nW", 1, 1},
      {{}, "", 0, 0},
  };
  for (const Case& c : cases) {
    rastrion.queue.assign(c.queued.begin(), c.queued.end());
    // Starting at 7 proves that both flags are written even for the empty queue, where they become
    // 0.
    LONG error = 7, any = 7;
    EXPECT_EQ(scan.GetErrorMessages(&error, &any).str(), c.text);
    EXPECT_EQ(error, c.error) << c.text;
    EXPECT_EQ(any, c.any) << c.text;
    EXPECT_TRUE(rastrion.queue.empty()) << "drained";
  }
}

TEST_F(Scancontrol, AnObjectNotConnectedAnswersNeutralValuesWithoutAsking) {
  CComObject<CoScancontrol>* made = nullptr;
  ASSERT_EQ(CComObject<CoScancontrol>::CreateInstance(&made), S_OK);
  // CreateInstance returns the object with a reference count of zero; this pointer takes the first
  // reference and frees the object at the end.
  CComPtr<IKetraScancontrol> object(made);
  // The start values here and below differ from the expected answers, so a call that wrote nothing
  // would fail.
  VARIANT_BOOL adjusted = VARIANT_FALSE, flag = VARIANT_TRUE;
  BSTR text = nullptr;
  ASSERT_EQ(object->ArePinholesAdjusted(&adjusted, &text), S_OK);
  EXPECT_EQ(adjusted, VARIANT_TRUE) << "preset to adjusted";
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(yrel::com::BstrToUtf8(text), "");
  // Even an empty BSTR is an allocation of the caller's, and the next call overwrites the pointer.
  SysFreeString(text);
  ASSERT_EQ(object->ArePinholesAdjusted(nullptr, &text), S_OK) << "a null flag gives an empty text";
  EXPECT_EQ(yrel::com::BstrToUtf8(text), "");
  SysFreeString(text);
  LONG pixels = 0, state = -1;
  ASSERT_EQ(object->GetPixelsXForPointScan(&pixels), S_OK);
  EXPECT_EQ(pixels, 1);
  ASSERT_EQ(object->GetScanState(&state), S_OK);
  EXPECT_EQ(state, 0);
  ASSERT_EQ(object->IsScanning(&flag), S_OK);
  EXPECT_EQ(flag, VARIANT_FALSE);
  DOUBLE value = -1;
  ASSERT_EQ(object->get_PhaseShiftX(&value), S_OK);
  EXPECT_EQ(value, 0.0);
  EXPECT_EQ(object->StopScan(), S_OK);
  EXPECT_EQ(object->FinishScan(), S_OK);
  EXPECT_EQ(object->SendTriggerOut(1), S_OK);
  // Null out-pointers.
  EXPECT_EQ(object->IsScanning(nullptr), kNullOutPointer);
  EXPECT_EQ(object->TotalTimePerFrame(nullptr), kNullOutPointer);
  // The text pointer is required, whereas the flag pointer may be null, as shown above.
  EXPECT_EQ(object->ArePinholesAdjusted(&adjusted, nullptr), kNullOutPointer);
  EXPECT_EQ(object->get_PhaseShiftY(nullptr), kNullOutPointer);
  // The wrapper's own neutral values.
  CKetraScancontrol unbound;
  // Differs from a connected wrapper with an empty queue, which sets both flags to 0.
  LONG error = 5, any = 5;
  EXPECT_EQ(unbound.GetErrorMessages(&error, &any).str(), "");
  EXPECT_EQ(error, 5) << "flags untouched";
  // TRUE means the scan has ended; having no controller counts as that and not as a timeout.
  EXPECT_TRUE(unbound.StopScanAndWait(1, 100));
  VARIANT vector = unbound.GetReadBackVector(&pixels);
  EXPECT_EQ(vector.vt, VT_EMPTY);
  EXPECT_EQ(Count("Halt") + Count("GetScanState") + Count("IsScanning"), 0);
}

TEST_F(Scancontrol, TheHardwareRootHandsOutANewBoundScanControlAndNoDeviceObjectWithoutTheHardwareObject) {
  CKqvInterface owner;
  CKqvProxy<IHardware> none;
  CComPtr<IKqvHardware> root;
  // Attach takes over the reference that Create returns, without adding another. The owner and the
  // proxy are declared before the root, so they outlive it.
  root.Attach(CoHardware::Create(&owner, &none, &darvo));
  ASSERT_TRUE(root);
  EXPECT_EQ(CoHardware::Create(nullptr, &none, &darvo), nullptr) << "no owner, no root";
  CComPtr<IDispatch> first, second;
  ASSERT_EQ(root->KetraScancontrol(&first), S_OK);
  ASSERT_EQ(root->KetraScancontrol(&second), S_OK);
  // Both objects are still held here, so the second cannot have reused the address of a freed
  // first.
  EXPECT_NE(first.p, second.p) << "nothing is cached";
  CComPtr<IKetraScancontrol> scancontrol;
  ASSERT_EQ(first->QueryInterface(IID_IKetraScancontrol, reinterpret_cast<void**>(&scancontrol)), S_OK);
  // An unconnected object would answer VARIANT_FALSE, so only a true answer proves the binding.
  rastrion.scanning = true;
  VARIANT_BOOL scanning = VARIANT_FALSE;
  ASSERT_EQ(scancontrol->IsScanning(&scanning), S_OK);
  EXPECT_EQ(scanning, VARIANT_TRUE) << "bound to the controller";
  rastrion.scanning = false;
  EXPECT_EQ(root->KetraScancontrol(nullptr), E_INVALIDARG) << "not 0x80040520";

  // The device objects need the hardware object, which this root lacks.
  using Member = HRESULT (STDMETHODCALLTYPE IKqvHardware::*)(IDispatch**);
  // These 17, with the scan control and the cameras, make up the 19 rows checked below.
  const Member devices[] = {
      &IKqvHardware::KetraFilterSets, &IKqvHardware::KetraObjectiveRevolver, &IKqvHardware::KetraAmplifiers,
      &IKqvHardware::KetraPinholes,   &IKqvHardware::KetraFocus,             &IKqvHardware::KetraCollimators,
      &IKqvHardware::KetraLamps,      &IKqvHardware::KetraLasers,            &IKqvHardware::KetraPmts,
      &IKqvHardware::KetraServos,     &IKqvHardware::KetraShutters,          &IKqvHardware::KetraStages,
      &IKqvHardware::KetraIntegrators, &IKqvHardware::KetraLaserLines,       &IKqvHardware::KetraTriggers,
      &IKqvHardware::KetraZfin,       &IKqvHardware::AomDrv};
  for (Member member : devices) {
    // A non-null start value shows that the member clears the pointer itself. It is a raw pointer
    // because a smart one would try to release the address 1. S_FALSE passes SUCCEEDED, so a
    // caller has to test the pointer as well.
    IDispatch* object = reinterpret_cast<IDispatch*>(1);
    EXPECT_EQ((root.p->*member)(&object), S_FALSE);
    EXPECT_EQ(object, nullptr);
  }
  // The cameras are the scan controller's, reached through the data server.
  CComPtr<IDispatch> cameras;
  EXPECT_EQ(root->KetraCameras(&cameras), S_OK);
  EXPECT_TRUE(cameras);
  // Every member has its row, in DISPID order.
  for (DISPID dispid = 1; dispid <= 19; ++dispid) {
    const CHardwareObjectRow* row = FindHardwareObjectRow(dispid);
    ASSERT_NE(row, nullptr) << dispid;
    EXPECT_EQ(row->dispid, dispid);
  }
  EXPECT_EQ(FindHardwareObjectRow(20), nullptr);

  // Without the data server's document the scan control cannot bind.
  CComPtr<IKqvHardware> unbound;
  unbound.Attach(CoHardware::Create(&owner, &none, nullptr));
  IDispatch* object = reinterpret_cast<IDispatch*>(1);
  EXPECT_EQ(unbound->KetraScancontrol(&object), S_FALSE);
  EXPECT_EQ(object, nullptr);
}

TEST_F(Scancontrol, ARebootTheControllerRefusesAnswersTheDispatchExceptionAndTheObjectStaysUsable) {
  CKqvInterface owner;
  CKqvProxy<IHardware> none;
  CComPtr<IKqvHardware> root;
  root.Attach(CoHardware::Create(&owner, &none, &darvo));
  CComPtr<IDispatch> object;
  ASSERT_EQ(root->KetraScancontrol(&object), S_OK);
  CComPtr<IKetraScancontrol> scancontrol;
  ASSERT_EQ(object->QueryInterface(IID_IKetraScancontrol, reinterpret_cast<void**>(&scancontrol)), S_OK);
  // The second round shows that the first refusal neither broke the binding nor used up the error
  // report.
  for (int attempt = 0; attempt < 2; ++attempt) {
    VARIANT_BOOL done = VARIANT_TRUE;
    EXPECT_EQ(scancontrol->RebootDsp(&done), DISP_E_EXCEPTION) << attempt;
    EXPECT_EQ(done, VARIANT_FALSE) << "the out-value stays cleared";
    IErrorInfo* error = nullptr;
    // GetErrorInfo hands over the thread's error object and clears it, so the second round can
    // find one only if the second refusal set it anew.
    ASSERT_EQ(GetErrorInfo(0, &error), S_OK) << "an error object for the caller";
    BSTR text = nullptr;
    error->GetDescription(&text);
    EXPECT_NE(SysStringLen(text), 0u);
    SysFreeString(text);
    error->Release();
    // Still bound and answering.
    rastrion.scanning = attempt == 0;
    VARIANT_BOOL scanning = VARIANT_FALSE;
    // The double scans in the first round and is idle in the second, so an answer stuck at either
    // value would fail one of them.
    ASSERT_EQ(scancontrol->IsScanning(&scanning), S_OK);
    EXPECT_EQ(scanning, attempt == 0 ? VARIANT_TRUE : VARIANT_FALSE);
  }
  EXPECT_EQ(Count("RebootDsp"), 2) << "each call reached the controller";
  rastrion.scanning = false;
}

}  // namespace
