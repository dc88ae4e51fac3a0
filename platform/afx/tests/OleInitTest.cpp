// The framework's entry of a thread into the COM apartment and its leaving.
#include <gtest/gtest.h>

#include <thread>

#include "platform/afx/OleDispatchDriver.h"
#include "platform/com/Apartment.h"

namespace {

// Checks that AfxOleInit and AfxOleTerm enter and leave the COM apartment in balance, with this
// query as the measure. The state belongs to a thread, so each case runs through OnFreshThread,
// which also checks that the thread is outside the apartment before and after.
bool InApartment() { return yrel::com::IsComInitialized(); }

// Runs `steps` on a thread of its own, which starts outside the apartment.
template <typename Steps>
void OnFreshThread(Steps steps) {
  std::thread thread([&] {
    ASSERT_FALSE(InApartment());
    steps();
    EXPECT_FALSE(InApartment()) << "the thread ends as it started";
  });
  // The thread uses the steps by reference, so it must end before this function returns.
  thread.join();
}

TEST(OleInit, EntersTheCallingThreadOnceAndTheTermLeavesWhatItEntered) {
  OnFreshThread([] {
    EXPECT_TRUE(AfxOleInit());
    EXPECT_TRUE(InApartment());
    EXPECT_TRUE(AfxOleInit()) << "a second call on the thread";
    AfxOleTerm();
    EXPECT_FALSE(InApartment()) << "the second call entered nothing more";
    AfxOleTerm();
    EXPECT_FALSE(InApartment());
  });
}

TEST(OleInit, TheTermLeavesAThreadsOwnEntryAlone) {
  OnFreshThread([] {
    // S_OK, not S_FALSE, shows that this is the thread's first entry, which AfxOleTerm must not
    // undo.
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    EXPECT_TRUE(AfxOleInit());
    AfxOleTerm();
    EXPECT_TRUE(InApartment()) << "the thread's own entry stays";
    AfxOleTerm();
    EXPECT_TRUE(InApartment()) << "a term with nothing of its own entered";
    CoUninitialize();
  });
}

TEST(OleInit, EveryThreadIsEnteredForItselfAndAgainAfterItsTerm) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    OnFreshThread([] {
      for (int again = 0; again < 2; ++again) {
        ASSERT_TRUE(AfxOleInit());
        EXPECT_TRUE(InApartment());
        AfxOleTerm();
      }
    });
  }
}

}  // namespace
