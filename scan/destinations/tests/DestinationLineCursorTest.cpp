/*
 * Checks that a line cursor gives back exactly the locks it took, whichever way it lets go of
 * them: a new lock, a failure, another destination or a hand-over to a second cursor. Two
 * recording destinations keep the set of held handles, so after each step a test can tell which
 * destination still has lines locked. The histogram case adds a destination whose result depends
 * on the channel passed at release.
 */
#include "scan/destinations/DestinationLineCursor.h"

#include <gtest/gtest.h>

#include <set>

#include "scan/destinations/HistogramScanDestination.h"
#include "scan/destinations/MemoryScanDestination.h"

namespace {

// A memory destination that records its locks and fails one chosen line.
class RecordingDestination : public CMemoryScanDestination {
 public:
  // The handle is the line address, so locking the same line twice would leave a single entry in
  // held and the second release would fail. The tests therefore lock distinct lines when they hold
  // several at once.
  void* LockLine(DestinationHandle* handle, int channel, int timePoint, int plane, int line, BOOL write) override {
    if (line == failLine) return nullptr;
    void* address = CMemoryScanDestination::LockLine(handle, channel, timePoint, plane, line, write);
    if (address) held.insert(*handle);
    return address;
  }
  // Only records the release and does not call the base class. A handle released twice, or one
  // from the other destination, erases nothing and fails the check.
  void ReleaseLine(DestinationHandle handle, int channel) override {
    EXPECT_EQ(held.erase(handle), 1u) << "released a lock not held";
    lastChannel = channel;
  }
  int failLine = -1;
  int lastChannel = -1;
  std::set<DestinationHandle> held;
};

class CursorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // 8-bit samples, two channels, one time point, two planes, five lines of eight samples. A
    // locked plane therefore adds five handles.
    ASSERT_TRUE(a_.Allocate(1, 2, 1, 2, 5, 8));
    ASSERT_TRUE(b_.Allocate(1, 2, 1, 2, 5, 8));
  }
  RecordingDestination a_, b_;
};

TEST_F(CursorTest, ANewLineLockReleasesThePreviousOne) {
  CDestinationLineCursor cursor(&a_);
  ASSERT_NE(cursor.LockLine(1, 0, 0, 0, TRUE), nullptr);
  ASSERT_NE(cursor.LockLine(1, 0, 0, 1, TRUE), nullptr);
  EXPECT_EQ(a_.held.size(), 1u);
  EXPECT_EQ(a_.lastChannel, 1);
  cursor.ReleaseLine();
  EXPECT_TRUE(a_.held.empty());
  CDestinationLineCursor none;
  EXPECT_EQ(none.LockLine(0, 0, 0, 0, TRUE), nullptr);
  EXPECT_EQ(none.GetBytesPerSample(0), 0);
}

TEST_F(CursorTest, AFailingLineReleasesTheLinesLockedBeforeIt) {
  a_.failLine = 3;
  CDestinationLineCursor cursor(&a_);
  EXPECT_EQ(cursor.LockPlaneLines(0, 0, 1, TRUE), nullptr);
  EXPECT_TRUE(a_.held.empty());
  EXPECT_EQ(cursor.GetPlaneLineCount(), 0);
  a_.failLine = -1;
  void** lines = cursor.LockPlaneLines(0, 0, 1, TRUE);
  ASSERT_NE(lines, nullptr);
  EXPECT_EQ(a_.held.size(), 5u);
  // The lines of a plane lie one after another in memory: four lines of eight one-byte samples are
  // 32 bytes.
  EXPECT_EQ(static_cast<BYTE*>(lines[4]) - static_cast<BYTE*>(lines[0]), 4 * 8);
  cursor.ReleasePlaneLines();
  EXPECT_TRUE(a_.held.empty());
}

TEST_F(CursorTest, SetBindingReleasesLocksOnlyForAnotherDestination) {
  CDestinationLineCursor cursor(&a_);
  ASSERT_NE(cursor.LockLine(0, 0, 0, 0, TRUE), nullptr);
  ASSERT_NE(cursor.LockPlaneLines(1, 0, 0, TRUE), nullptr);
  cursor.SetBinding(&a_);
  // One single line plus the five lines of a plane, untouched because the destination is the same.
  EXPECT_EQ(a_.held.size(), 6u);
  cursor.SetBinding(&b_);
  EXPECT_TRUE(a_.held.empty());
  EXPECT_EQ(cursor.GetBinding(), &b_);
}

TEST_F(CursorTest, TakeOverMovesTheDestinationAndItsLocks) {
  CDestinationLineCursor from(&a_), to(&b_);
  ASSERT_NE(to.LockLine(0, 0, 0, 0, TRUE), nullptr);
  void* line = from.LockLine(1, 0, 0, 2, TRUE);
  ASSERT_NE(from.LockPlaneLines(0, 0, 1, TRUE), nullptr);
  to.TakeOver(&from);
  EXPECT_TRUE(b_.held.empty()) << "the taker's own lock is released";
  EXPECT_EQ(to.GetBinding(), &a_);
  EXPECT_EQ(from.GetBinding(), nullptr);
  EXPECT_EQ(from.GetPlaneLineCount(), 0);
  EXPECT_EQ(to.GetPlaneLineCount(), 5);
  // The lock moves as it is and is not taken anew, so the handle is still the address that the
  // first cursor received.
  EXPECT_EQ(to.GetLineHandle(), reinterpret_cast<DestinationHandle>(line));
  EXPECT_EQ(a_.held.size(), 6u);
  from.ReleaseLine();
  from.ReleasePlaneLines();
  EXPECT_EQ(a_.held.size(), 6u) << "the emptied cursor releases nothing";
  to.ReleaseLine();
  // The channel moves along with the handle; the destination is told 1, the channel the first
  // cursor locked.
  EXPECT_EQ(a_.lastChannel, 1);
  to.ReleasePlaneLines();
  EXPECT_TRUE(a_.held.empty());
  to.TakeOver(nullptr);
  EXPECT_EQ(to.GetBinding(), nullptr);
}

TEST_F(CursorTest, ATakenOverHistogramLineIsCountedInItsOwnChannel) {
  CHistogramScanDestination histogram;
  ASSERT_TRUE(histogram.Allocate(1, 2, 1, 1, 1, 4));
  CDestinationLineCursor from(&histogram), to;
  auto* line = static_cast<BYTE*>(from.LockLine(1, 0, 0, 0, TRUE));
  ASSERT_NE(line, nullptr);
  for (int i = 0; i < 4; ++i) line[i] = 9;
  to.TakeOver(&from);
  // The four samples have to be counted under channel 1. If the hand-over lost the channel, the
  // histogram read below would not hold them.
  to.ReleaseLine();
  DWORD samples = 0;
  int bins = 0;
  const DWORD* h = histogram.GetHistogram(1, &samples, &bins);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(samples, 4u);
  EXPECT_EQ(h[9], 4u);
}

TEST_F(CursorTest, ShareBindingWritesIntoTheOthersDestination) {
  CDestinationLineCursor owner(&a_), sharer(&b_);
  ASSERT_NE(sharer.LockLine(0, 0, 0, 0, TRUE), nullptr);
  EXPECT_TRUE(sharer.ShareBinding(&owner));
  EXPECT_TRUE(b_.held.empty());
  EXPECT_EQ(sharer.GetBinding(), &a_);
  EXPECT_EQ(owner.GetBinding(), &a_);
  EXPECT_EQ(sharer.GetChannelDataType(0), 1);
  // Sharing from null succeeds and leaves the cursor without a destination, as TakeOver does.
  EXPECT_TRUE(sharer.ShareBinding(nullptr));
  EXPECT_EQ(sharer.GetBinding(), nullptr);
}

}  // namespace
