// The video switches on the simulated CAN node: the register model, the
// writer's diffs as exact command lines, IsBusy across the writer, reading
// back, parameter checks and the collection booted from the default
// database.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "hardware/link/VideoSwitches.h"
#include "hardware/testing/CanBusFixture.h"
#include "hardware/testing/MapRecord.h"
#include "platform/base/ManualClock.h"
#include "platform/atl/CComBSTR.h"
#include "platform/com/Bstr.h"
#include "platform/instrument/InstrumentDatabase.h"
#include "platform/instrument/SerialLine.h"
#include "platform/testing/TestHome.h"

namespace yrel::hardware {
namespace {

using testing::MapRecord;
using Switch = CComObject<CVideoSwitch>;

// Starts a switch with 32 inputs, 8 outputs and 4 track registers on the simulated CAN bus. Writes
// run on a separate writer, so tests have to wait for idle before they look at the lines sent.
class VideoSwitchTest : public testing::CanBusFixture {
 protected:
  VideoSwitchTest() {
    Switch* created = nullptr;
    EXPECT_EQ(Switch::CreateInstance(&created), S_OK);
    // CreateInstance returns an object without references; this assignment takes the first one,
    // which keeps it alive.
    vs = created;
    EXPECT_TRUE(vs->ReadFieldsData(MapRecord{{"ID Available", std::string("VideoSwitch")},
                                             {"Status", std::string()},
                                             {"Control", std::string("CAN2")},
                                             {"Summary", std::string("routing")},
                                             {"Input Channels", 32L},
                                             {"Output Channels", 8L},
                                             {"Track Registers", 4L}},
                                   false));
    // Kept for a test to assert, because ASSERT macros cannot be used in a constructor.
    started = vs->Init();
  }
  ~VideoSwitchTest() override {
    // A hook set by a test refers to that test's locals, which are gone by now, so it must be
    // removed before Close.
    yrel::instrument::SerialLines::Instance().SetReadHook(nullptr);
    vs->Close();
  }
  // Writes and waits for the writer to finish (bounded real time).
  std::vector<std::string> WriteAndWait() {
    // Discards the lines sent earlier, so the result holds this write alone.
    TakeSent();
    EXPECT_EQ(vs->WriteSwitchRegister(), S_OK);
    WaitIdle();
    return TakeSent();
  }
  void WaitIdle() {
    VARIANT_BOOL busy = VARIANT_TRUE;
    // Polls in real time, so it also works while a test has a manual clock installed.
    for (int i = 0; i < 5000 && busy; ++i) {
      vs->IsBusy(&busy);
      if (busy) std::this_thread::yield();
      if (busy) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_FALSE(busy);
  }
  // Returns the nine words of a track; index 0 is word 1 in the command lines.
  std::array<LONG, 9> Track(LONG t) {
    std::array<LONG, 9> w{};
    EXPECT_EQ(vs->GetTrackRegister(t, &w[0], &w[1], &w[2], &w[3], &w[4], &w[5], &w[6], &w[7], &w[8]), S_OK);
    return w;
  }

  CComPtr<Switch> vs;
  bool started = false;
};

// Each word holds four channels of four bits, the lowest channel in the lowest digit, with 8 for
// off and the sum minus 1 for on. Channel 6 at sum 3 is the second digit of word index 1, giving
// 0x8828; channel 36 is the top digit of index 8.
TEST(VideoSwitchImage, ChannelFields) {
  struct Case {
    int channel, sum;
    bool on;
    int word;
    uint16_t value;
  } cases[] = {{6, 3, true, 1, 0x8828}, {5, 3, true, 1, 0x8882}, {5, 3, false, 1, 0x8888},
               {1, 8, true, 0, 0x8887}, {36, 1, true, 8, 0x0888}};
  for (const Case& c : cases) {
    VideoSwitchImage image;
    ASSERT_TRUE(image.SetField(0, c.channel, c.on ? c.sum - 1 : VideoSwitchImage::kOff));
    EXPECT_EQ(image.words[0][size_t(c.word)], c.value) << c.channel;
  }
  VideoSwitchImage image;
  // Nine words of four channels end at channel 36, so 37 is refused.
  EXPECT_FALSE(image.SetField(0, 37, 0));
  EXPECT_FALSE(image.SetField(8, 1, 0));
}

TEST_F(VideoSwitchTest, StartClearsAndLatchesEveryRegister) {
  ASSERT_TRUE(started);
  VARIANT_BOOL simulated = VARIANT_TRUE;
  vs->IsSimulation(&simulated);
  EXPECT_EQ(simulated, VARIANT_FALSE);
  EXPECT_EQ(gateway().Latches('V'), 1);
  CComBSTR status;
  vs->strStatus(&status);
  EXPECT_EQ(yrel::com::BstrToUtf8(status), "connected");
}

TEST_F(VideoSwitchTest, OnlyChangedWordsAreSentThenLatched) {
  ASSERT_EQ(vs->SetVideoChannel(1, 10, 3, TRUE), S_OK);  // word 3 of track 1
  // A line names track, word counted from 1 and value: 138828 is track 1, word 3, 0x8828.
  // VPCKF00000 latches the words, and VPEb follows it.
  EXPECT_EQ(WriteAndWait(), (std::vector<std::string>{"VPCK138828", "VPCKF00000", "VPEb"}));
  EXPECT_EQ(Track(1)[2], 0x8828);
  EXPECT_EQ(gateway().Register('V', "CK", 0x13), 0x8828);
  // The same routing again sends nothing, not even the latch.
  EXPECT_TRUE(WriteAndWait().empty());
  // A track that goes all off is cleared with one command.
  ASSERT_EQ(vs->SetVideoChannel(1, 1, 1, TRUE), S_OK);
  // Brings the new routing to the hardware first; otherwise the clear would have less to undo.
  WriteAndWait();
  ASSERT_EQ(vs->ClearVideoChannels(1), S_OK);
  // Word 0 addresses the whole track, so one line replaces nine.
  EXPECT_EQ(WriteAndWait(), (std::vector<std::string>{"VPCK100000", "VPCKF00000", "VPEb"}));
}

TEST_F(VideoSwitchTest, IsBusyFromTheRequestUntilTheWriterHasFinished) {
  // The writer's node error check reads a line: hold it there.
  std::mutex m;
  std::condition_variable cv;
  bool reading = false, release = false;
  yrel::instrument::SerialLines::Instance().SetReadHook([&](int) {
    std::unique_lock<std::mutex> lock(m);
    reading = true;
    cv.notify_all();
    // Holds the writer inside its read, so the busy state can be examined for as long as needed.
    cv.wait(lock, [&] { return release; });
  });
  ASSERT_EQ(vs->SetVideoChannel(0, 2, 2, TRUE), S_OK);
  ASSERT_EQ(vs->WriteSwitchRegister(), S_OK);
  VARIANT_BOOL busy = VARIANT_FALSE;
  // Busy must already be true when the request returns, whether or not the writer has begun.
  vs->IsBusy(&busy);
  EXPECT_TRUE(busy);
  {
    std::unique_lock<std::mutex> lock(m);
    // Proves that the writer is really in the middle of its work; the time limit keeps a missing
    // read from hanging the test.
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(10), [&] { return reading; }));
  }
  vs->IsBusy(&busy);
  EXPECT_TRUE(busy);
  {
    std::lock_guard<std::mutex> lock(m);
    // Changed under the lock, so the hook cannot miss it between its check and its wait.
    release = true;
  }
  cv.notify_all();
  // The writer has to leave the hook before the mutex and condition variable go out of scope.
  WaitIdle();
}

TEST_F(VideoSwitchTest, AFailedWriteIsReportedAndTheWriterBecomesIdle) {
  gateway().InjectFault('V', yrel::instrument::CanFault::SendFailure, 1);
  ASSERT_EQ(vs->SetVideoChannel(0, 1, 1, TRUE), S_OK);
  ASSERT_EQ(vs->SetVideoChannel(0, 5, 1, TRUE), S_OK);
  yrel::platform::ManualClock clock;
  TakeSent();
  ASSERT_EQ(vs->WriteSwitchRegister(), S_OK);
  // The failed send pauses on the platform clock.
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  // Ends the pause, without which the writer would stay busy.
  clock.Advance(200);
  WaitIdle();
  EXPECT_TRUE(errors.Contains("HW Error"));
  // After the failure nothing more is sent, and what was not written does
  // not count as the hardware's: the next write sends both words again.
  EXPECT_EQ(TakeSent(), (std::vector<std::string>{"VPCK018880"}));  // word 2 stays unsent
  // Channel 1 was requested as 0x8880, but the track still reads 0x8888: the register shows what
  // was written, not what was asked for.
  EXPECT_EQ(Track(0)[0], 0x8888);
  EXPECT_EQ(Track(0)[1], 0x8888);
  EXPECT_EQ(WriteAndWait(), (std::vector<std::string>{"VPCK018880", "VPCK028880", "VPCKF00000", "VPEb"}));
  EXPECT_EQ(Track(0)[1], 0x8880);
}

TEST_F(VideoSwitchTest, AfterAFailedLatchEveryWordIsWrittenAgain) {
  ASSERT_EQ(vs->SetVideoChannel(0, 1, 1, TRUE), S_OK);
  ASSERT_EQ(vs->SetVideoChannel(2, 9, 2, TRUE), S_OK);
  // Both words go out, the latch fails.
  gateway().InjectFault('V', yrel::instrument::CanFault::LaterSendFailure, 1, 2);
  yrel::platform::ManualClock clock;
  TakeSent();
  ASSERT_EQ(vs->WriteSwitchRegister(), S_OK);
  ASSERT_TRUE(clock.WaitForTimedWaiters(1));
  clock.Advance(200);
  WaitIdle();
  EXPECT_TRUE(errors.Contains("HW Error"));
  EXPECT_EQ(TakeSent(), (std::vector<std::string>{"VPCK018880", "VPCK238881", "VPCKF00000"}));
  // Nothing is known to be latched: the same request writes every track again.
  const std::vector<std::string> again = WriteAndWait();
  // Tracks 0 and 2 word by word, the all-off tracks 1 and 3 by one clear each.
  std::vector<std::string> expected;
  // A failed latch makes all four tracks unknown, so 2 * 9 words, 2 clears and the two closing
  // lines are expected, 22 in all.
  for (int track : {0, 1, 2, 3}) {
    if (track % 2) {
      expected.push_back("VPCK" + std::to_string(track) + "00000");
      continue;
    }
    for (int word = 1; word <= 9; ++word) {
      // Channel 1 at sum 1 gives 8880 in word 1 of track 0; channel 9 at sum 2 gives 8881 in word
      // 3 of track 2.
      const char* value = track == 0 && word == 1 ? "8880" : track == 2 && word == 3 ? "8881" : "8888";
      expected.push_back("VPCK" + std::to_string(track) + std::to_string(word) + value);
    }
  }
  expected.push_back("VPCKF00000");
  expected.push_back("VPEb");
  EXPECT_EQ(again, expected);
  EXPECT_EQ(Track(0)[0], 0x8880);
  EXPECT_TRUE(WriteAndWait().empty());
}

TEST_F(VideoSwitchTest, ReadingBackMakesTheRequestedImageTheHardwares) {
  gateway().SetRegister('V', "CK", 0x25, 0x1234);
  ASSERT_EQ(vs->ReadSwitchRegisterFromHW(), S_OK);
  // Register 0x25 is track 2, word 5, which is index 4 here.
  EXPECT_EQ(Track(2)[4], 0x1234);
  EXPECT_TRUE(WriteAndWait().empty());
}

TEST_F(VideoSwitchTest, AWordThatCannotBeReadDoesNotStopTheReadOfTheOthers) {
  gateway().SetRegister('V', "CK", 0x03, 0x4321);
  gateway().SetRegister('V', "CK", 0x25, 0x1234);
  // The third read (track 0, word 3) is refused by the line.
  gateway().InjectFault('V', yrel::instrument::CanFault::LaterSendFailure, 1, 2);
  // The call reports failure although the other words were read and kept.
  EXPECT_EQ(vs->ReadSwitchRegisterFromHW(), E_FAIL);
  EXPECT_EQ(Track(0)[2], 0) << "nothing was read for it";
  EXPECT_EQ(Track(2)[4], 0x1234) << "later words are still read";
  // What was read is the request too: writing it sends nothing.
  EXPECT_TRUE(WriteAndWait().empty());
}

TEST_F(VideoSwitchTest, ParametersAreChecked) {
  // Each case breaks one limit: tracks run from 0 to 3, channels from 1 to 32 and sums from 1 to
  // 8.
  struct Case {
    LONG track, channel, sum;
  } refused[] = {{4, 1, 1}, {-1, 1, 1}, {0, 0, 1}, {0, 33, 1}, {0, 1, 0}, {0, 1, 9}};
  for (const Case& c : refused) EXPECT_EQ(vs->SetVideoChannel(c.track, c.channel, c.sum, TRUE), E_FAIL) << c.track;
  EXPECT_TRUE(errors.Contains("Wrong Parameter"));
  EXPECT_EQ(vs->ClearVideoChannels(4), E_FAIL);
  LONG w = 0;
  EXPECT_EQ(vs->GetTrackRegister(4, &w, &w, &w, &w, &w, &w, &w, &w, &w), E_INVALIDARG);
  // One missing output pointer is enough to refuse the call, even if it is the last.
  EXPECT_EQ(vs->GetTrackRegister(0, &w, &w, &w, &w, &w, &w, &w, &w, nullptr), E_INVALIDARG);
  EXPECT_EQ(vs->SetTrackRegister(4, 0, 0, 0, 0, 0, 0, 0, 0, 0), E_INVALIDARG);
  LONG count = 0;
  ASSERT_EQ(vs->TrackRegisters(&count), S_OK);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(vs->SetAllZOVChannelsOn(), S_OK);
}

TEST(VideoSwitches, TheDefaultDatabasesSwitchIsBuiltOnItsNode) {
  testing::ErrorRecorder errors;
  const std::string path = yrel::testing::TestHome() + "/Database/VideoSwitches.mdb";
  ASSERT_TRUE(yrel::instrument::WriteDefaultHardwareDatabase(path, "bin\\YrelDsp.out"));
  // The fixture is meant to be a test's base class; the empty TestBody makes it an object that can
  // be created here. It must exist before CreateObjects, which connects the switch to its node.
  struct Bus : testing::CanBusFixture {
    void TestBody() override {}
  } bus;
  CDbThreadClient db;
  db.SetDatabasePath(path);
  ASSERT_TRUE(db.Attach());
  VideoSwitchesCollection step;
  BootContext context{db, false, nullptr};
  step.CreateObjects(context);
  EXPECT_EQ(step.ReadNumOfObjects(), 1);
  CComQIPtr<IVideoSwitches> switches(step.Dispatch());
  ASSERT_TRUE(switches);
  CComPtr<IVideoSwitch> item;
  ASSERT_EQ(switches->ItemFromName(CComBSTR(u"VideoSwitch"), &item), S_OK);
  CComBSTR status;
  item->strStatus(&status);
  EXPECT_EQ(yrel::com::BstrToUtf8(status), "connected");
  void* out = nullptr;
  ASSERT_EQ(step.GetObjectInterface("VideoSwitch", IID_IVideoSwitch, &out), S_OK);
  // The interface comes back through a plain void pointer with a reference of its own, which has
  // to be released by hand.
  static_cast<IUnknown*>(out)->Release();
  // The collection is taken down while the database client is still attached.
  step.DeleteCollection();
  db.Detach();
}

}  // namespace
}  // namespace yrel::hardware
