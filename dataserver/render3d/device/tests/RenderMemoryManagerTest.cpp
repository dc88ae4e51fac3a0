// The render memory book as the render windows drive it: bookings within
// and beyond the budget, trim cycles with two and three windows, returns,
// unregistering, and the video memory probe with seeded registry values.
#include "dataserver/render3d/device/RenderMemoryManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/foundation/RegistryPath.h"
#include "platform/base/ManualClock.h"
#include "platform/win/SystemMetrics.h"

namespace {

// Stands in for a render window and merely counts the requests to trim. It gives nothing back by
// itself: a test plays that part with ChangeBooking, so the state between request and return can
// be examined.
class Window : public CRenderMemoryClient {
 public:
  void RequestTrim() override { ++trims; }
  int trims = 0;
};

class RenderMemoryManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearRecordedError();
    // A display of 100 bytes of room above its seven screens.
    SeedVideoMemory(Screens() + 125);
    // Made after the size is seeded. The ratio of 0.8 then turns the 125 bytes above the screens
    // into a budget of 100, on which the figures in the booking tests rest.
    manager = std::make_unique<CRenderMemoryManager>();
    ASSERT_EQ(manager->SetUsageRatio(0.8), 100);
    for (Window* w : {&a, &b, &c}) ASSERT_EQ(manager->RegisterWindow(w), S_OK);
  }
  void TearDown() override { ClearRecordedError(); }
  // Seven bytes for each screen pixel: 1024 x 768 gives 5505024. The 7LL makes the whole product
  // 64 bits wide.
  static int64_t Screens() { return 7LL * GetSystemMetrics(SM_CXSCREEN) * GetSystemMetrics(SM_CYSCREEN); }
  static void SeedVideoMemory(int64_t bytes) {
    CRegistryPath map;
    map.SetBasePath("Machine\\HARDWARE\\DEVICEMAP\\VIDEO");
    map.WriteString(nullptr, "\\Device\\Video0", "\\Registry\\Machine\\System\\ControlSet001\\Video\\{test}\\0000");
    CRegistryPath display;
    display.SetBasePath("Machine\\System\\ControlSet001\\Video\\{test}\\0000");
    // The value is stored in 32 bits, so sizes from 2 GiB up become negative: 3 GiB is written as
    // -1073741824, with the same bits. The probe has to read it back as unsigned.
    display.WriteLong(nullptr, "HardwareInformation.MemorySize", static_cast<long>(static_cast<int32_t>(bytes)));
  }
  // Returns whether the window has to wait. Starting at 7 makes an answer that was never written
  // fail wherever FALSE is expected.
  BOOL Book(Window& w, LONG bytes) {
    BOOL pending = 7;
    EXPECT_EQ(manager->Book(&w, bytes, &pending), S_OK);
    return pending;
  }
  std::unique_ptr<CRenderMemoryManager> manager;
  Window a, b, c;
};

TEST_F(RenderMemoryManagerTest, BookingsThatFitAreMadeAtOnceUpToExactlyTheBudget) {
  EXPECT_FALSE(Book(a, 60));
  EXPECT_FALSE(Book(b, 40)) << "exactly the budget";
  EXPECT_EQ(manager->GetInUse(), 100);
  EXPECT_EQ(manager->GetBooking(&a), 60);
  EXPECT_EQ(a.trims + b.trims + c.trims, 0);
  EXPECT_EQ(manager->Windows().front(), &b) << "the most recent booker first";
}

TEST_F(RenderMemoryManagerTest, AWindowAloneMayBookBeyondTheBudget) {
  // B and C are registered but hold nothing, so there is nobody to ask and 250 is booked against a
  // budget of 100.
  EXPECT_FALSE(Book(a, 250));
  EXPECT_EQ(manager->GetInUse(), 250);
  EXPECT_FALSE(manager->IsTrimming());
}

TEST_F(RenderMemoryManagerTest, AnOverBudgetBookingAsksTheLeastRecentWindowsToTrimAndWaits) {
  EXPECT_FALSE(Book(a, 60));
  EXPECT_FALSE(Book(b, 30));
  EXPECT_TRUE(Book(b, 40)) << "excess 30";
  // 60 + 30 + 40 is 130, which is 30 over the budget. The booking window is not asked itself, so A
  // has to cover all of it.
  EXPECT_EQ(manager->GetTrimRequest(&a), 30);
  EXPECT_EQ(a.trims, 1);
  EXPECT_EQ(manager->GetTrimRequest(&b), 0);
  EXPECT_EQ(manager->GetBooking(&b), 30) << "not booked";
  EXPECT_EQ(manager->Windows()[0], &b);
  EXPECT_EQ(manager->Windows()[1], &a);
  // While B's cycle is open, A is told to wait.
  EXPECT_TRUE(Book(a, 10));
  EXPECT_EQ(manager->GetBooking(&a), 60);
  // A gives back what it was asked; B books again and ends the cycle.
  EXPECT_EQ(manager->ChangeBooking(&a, -30), S_OK);
  // What a window returns is taken off its request: 30 asked, 30 given, 0 left. The total is now
  // 60, and B's 40 brings it to exactly 100.
  EXPECT_EQ(manager->GetTrimRequest(&a), 0);
  EXPECT_FALSE(Book(b, 40));
  EXPECT_EQ(manager->GetInUse(), 100);
  EXPECT_FALSE(manager->IsTrimming());
}

TEST_F(RenderMemoryManagerTest, WithThreeWindowsTheOldestTrimsFirstAndOnlyAsFarAsNeeded) {
  EXPECT_FALSE(Book(a, 20));
  EXPECT_FALSE(Book(b, 30));
  EXPECT_FALSE(Book(c, 40));
  // In use 90; A (oldest, 20) gives all, B (30) gives the remaining 15.
  EXPECT_TRUE(Book(c, 45));
  // 90 + 45 is 135, so 35 must be freed: all 20 of A and then 15 of B's 30.
  EXPECT_EQ(manager->GetTrimRequest(&a), 20);
  EXPECT_EQ(manager->GetTrimRequest(&b), 15);
  EXPECT_EQ(a.trims, 1);
  EXPECT_EQ(b.trims, 1);
  BOOL pending = 7;
  // A booking of 0 by the window that opened the cycle gives up its wait and cancels the requests
  // still standing. Without an open cycle the same call is an error.
  EXPECT_EQ(manager->Book(&c, 0, &pending), S_OK) << "the cycle's window ends it";
  EXPECT_FALSE(pending);
  EXPECT_EQ(manager->GetTrimRequest(&a), 0);
  EXPECT_EQ(manager->Book(&c, 0, &pending), E_UNEXPECTED) << "no cycle is open";
  // Order now C, B, A; A books 15 over: B, now the oldest, covers it alone.
  EXPECT_TRUE(Book(a, 15));
  // 90 + 15 is 105, so 5 are missing, and B can spare them.
  EXPECT_EQ(manager->GetTrimRequest(&b), 5);
  EXPECT_EQ(manager->GetTrimRequest(&c), 0);
  EXPECT_EQ(c.trims, 0) << "a window with nothing to give is not asked";
}

TEST_F(RenderMemoryManagerTest, ACycleEndsWhenItsWindowUnregistersOrAfterTheTimeOut) {
  // Takes the place of the system clock, so the time-out can be reached without waiting.
  yrel::platform::ManualClock clock(1000);
  EXPECT_FALSE(Book(a, 60));
  EXPECT_FALSE(Book(b, 40));
  EXPECT_TRUE(Book(c, 30));
  EXPECT_EQ(manager->UnregisterWindow(&c), S_OK);
  EXPECT_FALSE(manager->IsTrimming()) << "nobody is left to end it";
  EXPECT_EQ(manager->GetTrimRequest(&a), 0);
  ASSERT_EQ(manager->RegisterWindow(&c), S_OK);
  EXPECT_TRUE(Book(c, 30));
  // One byte more is refused even to a window outside the cycle, because C's cycle is still open.
  EXPECT_TRUE(Book(a, 1));
  clock.Advance(CRenderMemoryManager::kTrimTimeoutMs);
  EXPECT_TRUE(Book(a, 1)) << "A is the oldest booker and still over budget: a cycle of its own";
  // Once the time-out has passed, C no longer holds the others up. A's request opens a new cycle
  // and puts A at the front.
  EXPECT_EQ(manager->Windows()[0], &a);
}

TEST_F(RenderMemoryManagerTest, ReturningMoreThanBookedOrLeavingWithABookingIsReported) {
  EXPECT_FALSE(Book(a, 50));
  EXPECT_FALSE(Book(b, 20));
  // A return is cut off at what is booked: 50 - 80 ends at 0, not -30, and the total drops by 50
  // to 20. The error reports the mismatch, yet the book stays consistent.
  EXPECT_EQ(manager->ChangeBooking(&a, -80), E_UNEXPECTED);
  EXPECT_EQ(manager->GetBooking(&a), 0);
  EXPECT_EQ(manager->GetInUse(), 20);
  // The error does not stop the removal: B is gone and its 20 bytes are free again, which is why
  // the second call finds nothing to complain about.
  EXPECT_EQ(manager->UnregisterWindow(&b), E_UNEXPECTED);
  EXPECT_EQ(manager->GetInUse(), 0);
  EXPECT_EQ(manager->UnregisterWindow(&b), S_OK) << "no longer registered";
  Window stranger;
  BOOL pending = FALSE;
  EXPECT_EQ(manager->Book(&stranger, 5, &pending), E_UNEXPECTED);
  EXPECT_EQ(manager->ChangeBooking(&stranger, 5), E_UNEXPECTED);
  EXPECT_EQ(manager->GetTrimRequest(&stranger), 0);
  EXPECT_EQ(manager->RegisterWindow(&a), E_INVALIDARG) << "registered twice";
  CRenderMemoryManager empty;
  EXPECT_EQ(empty.Book(&a, 5, &pending), E_UNEXPECTED);
}

TEST_F(RenderMemoryManagerTest, TheProbeSubtractsSevenScreensFromTheSeededSize) {
  // The size written to the registry and what the probe should make of it. One byte less than the
  // seven screens gives 0, not -1.
  struct Case {
    int64_t seeded;
    int64_t probed;
  } cases[] = {
      {Screens(), 0},
      {Screens() + 1, 1},
      {Screens() - 1, 0},
      {int64_t(3) << 30, (int64_t(3) << 30) - Screens()},  // 3 GiB reads as the unsigned size it is
  };
  for (const Case& c : cases) {
    SeedVideoMemory(c.seeded);
    EXPECT_EQ(CRenderMemoryManager::ProbeVideoMemorySize(), c.probed) << c.seeded;
  }
  SeedVideoMemory(int64_t(3) << 30);
  // The ratio reads the size anew: this manager was made while 125 bytes were to spare, yet it now
  // sees 3 GiB. That is more than a 32-bit budget can hold, so it stops at 2147483647.
  EXPECT_EQ(manager->SetUsageRatio(1.0), INT32_MAX) << "the budget saturates";
  EXPECT_EQ(manager->SetUsageRatio(-2), 0);
}

TEST_F(RenderMemoryManagerTest, WithoutARegistryEntryTheProbeTakesSixteenMegabytes) {
  CRegistryPath display;
  display.SetBasePath("Machine\\System\\ControlSet001\\Video\\{test}\\0000");
  // A stored 0 counts as no entry, so the value need not be removed.
  display.WriteLong(nullptr, "HardwareInformation.MemorySize", 0);
  // The screens come off the assumed size too. At 1024 x 768 that leaves 16777216 - 5505024 =
  // 11272192; at 2560 x 1440 the screens need 25804800, and the result is held at 0.
  EXPECT_EQ(CRenderMemoryManager::ProbeVideoMemorySize(), std::max<int64_t>(0, 16777216 - Screens()));
}

}  // namespace
