#include <gtest/gtest.h>

#include <memory>

#include "NativeFileSupport.h"
#include "dataserver/formats/NativeFileSource.h"
#include "dataserver/formats/NativeAttributeBlocks.h"
#include "dataserver/formats/NativeImageWriter.h"
#include "dataserver/overlay/RecordingTimeLine.h"
#include "platform/base/AllocationFaults.h"

using namespace native_test;

namespace {

// A job whose stop request arrives after a number of polls (one per channel plane).
struct FailedSave {
  const char* name;
  int polls;           // before the stop request; -1 without a job
  uint64_t sizeLimit;  // bytes
  int result;
  DWORD message;
};

class NativeFailedSave : public QuietStoreTest, public ::testing::WithParamInterface<FailedSave> {};

}  // namespace

TEST_P(NativeFailedSave, LeavesThePreviousFileAsItWasAndNothingBehind) {
  const FailedSave& c = GetParam();
  TempFolder folder;
  const std::string path = folder.File("keep.kqv");
  const Bytes previous{'o', 'l', 'd', ' ', 'f', 'i', 'l', 'e'};
  WriteBytes(path, previous);
  StorePtr main(MakeStore({{1}, 40, 30, 4, 1})), second(MakeStore({{2}, 40, 30, 4, 1}));
  StoppingJob job(c.polls);
  CNativeImageWriter writer;
  writer.SetSizeLimit(c.sizeLimit);
  EXPECT_EQ(writer.WriteImages(path.c_str(), main.get(), second.get(), nullptr, c.polls >= 0 ? &job : nullptr, TRUE),
            c.result);
  EXPECT_EQ(writer.GetLastMessage(), c.message);
  EXPECT_EQ(ReadBytes(path), previous);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"keep.kqv"});
}

INSTANTIATE_TEST_SUITE_P(
    Causes, NativeFailedSave,
    ::testing::Values(FailedSave{"CancelledInTheFirstImage", 2, 0x100000000ull, -1, 0},
                      FailedSave{"CancelledInTheSecondImage", 4 + 2, 0x100000000ull, -1, 0},
                      FailedSave{"PastTheSizeLimitInTheBlocks", -1, 1500, 0, 0x1000114D},
                      FailedSave{"PastTheSizeLimitInThePlanes", -1, 5000, 0, 0x1000114D},
                      FailedSave{"PastTheSizeLimitInTheSecondImage", -1, 12000, 0, 0x1000114D}),
    [](const auto& info) { return std::string(info.param.name); });

// The time line's blocks are made before anything is written: without the
// memory for either, the save says so and leaves the previous file.
TEST_F(QuietStoreTest, ATimeLineBlockWithoutMemoryEndsTheSaveAsLowOnMemory) {
  TempFolder folder;
  const std::string path = folder.File("times.kqv");
  const Bytes previous{'o', 'l', 'd'};
  StorePtr store(MakeStore({{1}, 8, 6, 1, 3}));
  store->ResetTimeStamps(3);
  CRecordingTimeLine* line = store->GetTimeLine();
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(line->SetStamps(0, 3, std::vector<double>{0.0, 0.5, 1.0}.data()), 3);
  ASSERT_GE(line->AddEvent(0.7, kEventMarker, "KCl"), 0);
  for (const char* site : {kTimeStampsBlockAllocation, kEventsBlockAllocation}) {
    WriteBytes(path, previous);
    CNativeImageWriter writer;
    yrel::platform::FailAllocations(site, 1);
    const int result = writer.WriteImages(path.c_str(), store.get(), nullptr, nullptr, nullptr, FALSE);
    yrel::platform::FailAllocations(site, 0);
    EXPECT_EQ(result, 0) << site;
    EXPECT_EQ(writer.GetLastMessage(), 0x13000D1Du) << site;
    EXPECT_EQ(ReadBytes(path), previous) << site;
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"times.kqv"}) << site;
  }
  // With the memory back the same store saves.
  CNativeImageWriter writer;
  EXPECT_EQ(writer.WriteImages(path.c_str(), store.get(), nullptr, nullptr, nullptr, FALSE), 1);
  EXPECT_EQ(writer.GetLastMessage(), 0u);
}

namespace {

// A job that never stops and notes the progress at each poll.
class PollRecorder : public CProgressThread {
 public:
  BOOL WaitForStopRequest(DWORD) override {
    seen.push_back(GetProgress());
    return FALSE;
  }
  std::vector<double> seen;
};

}  // namespace

// Stored as they are, the planes are read line by line, each line polled
// for a stop and then counted; the compressed attempt polls and counts once
// per channel plane it encodes.
TEST_F(QuietStoreTest, ASavePollsForAStopAndCountsEachLineOrEachEncodedPlane) {
  struct Case {
    BOOL compress;
    size_t polls;
    double step;  // samples counted between two polls
  } cases[] = {{FALSE, 2 * 3 * 5, 8}, {TRUE, 2 * 3, 8 * 5}};
  TempFolder folder;
  // Constant planes: every one compresses.
  StorePtr store(ValueStore(2, 8, 5, 3, 1, [](int, int, int, int, int) -> uint8_t { return 9; }));
  const double total = 2.0 * 8 * 5 * 3;
  for (const Case& c : cases) {
    PollRecorder job;
    CNativeImageWriter writer;
    ASSERT_EQ(writer.WriteImages(folder.File("polled.kqv").c_str(), store.get(), nullptr, nullptr, &job, c.compress), 1);
    ASSERT_EQ(job.seen.size(), c.polls) << c.compress;
    for (size_t k = 0; k < job.seen.size(); ++k)
      EXPECT_NEAR(job.seen[k], k * c.step / total, 1e-12) << "poll " << k << (c.compress ? " compressed" : "");
    EXPECT_NEAR(job.GetProgress(), 1.0, 1e-12) << c.compress;
  }
}

TEST_F(QuietStoreTest, ASaveOverALongerFileEndsWithTheNewImages) {
  TempFolder folder;
  const std::string path = folder.File("long.kqv");
  WriteBytes(path, Bytes(1 << 20, 0xAB));
  StorePtr store(MakeStore({{1}, 10, 10, 1, 1}));
  CNativeImageWriter writer;
  ASSERT_EQ(writer.WriteImages(path.c_str(), store.get(), nullptr, nullptr, nullptr, FALSE), 1);
  const std::string fresh = folder.File("fresh.kqv");
  ASSERT_EQ(writer.WriteImages(fresh.c_str(), store.get(), nullptr, nullptr, nullptr, FALSE), 1);
  EXPECT_EQ(ReadBytes(path), ReadBytes(fresh));
}

TEST_F(QuietStoreTest, AStoreWithoutDataOrANameIsRefused) {
  TempFolder folder;
  StorePtr empty(new CImageDataStore);
  CNativeImageWriter writer;
  EXPECT_EQ(writer.WriteImages(folder.File("x.kqv").c_str(), empty.get(), nullptr, nullptr, nullptr, FALSE), 0);
  EXPECT_EQ(writer.GetLastMessage(), 0x12000D0Cu);
  EXPECT_EQ(writer.WriteImages(nullptr, empty.get(), nullptr, nullptr, nullptr, FALSE), 0);
  EXPECT_EQ(writer.GetLastMessage(), 0x12000D0Cu);
  EXPECT_TRUE(folder.Names().empty());
}

// A reader of the file being saved over (the image database window's
// preview of a record whose save has just begun holds the empty file the
// database reserved) neither fails the save nor sees the new bytes: the
// save's rename replaces the name, the reader keeps what it opened.
TEST_F(QuietStoreTest, ASaveOverAFileThatIsBeingReadReplacesIt) {
  TempFolder folder;
  const std::string path = folder.File("1.kqv");
  const Bytes reserved{'r', 'e', 's', 'e', 'r', 'v', 'e', 'd'};
  WriteBytes(path, reserved);
  CNativeFileSource reader;
  ASSERT_TRUE(reader.Open(path.c_str()));
  StorePtr store(MakeStore({{1}, 10, 10, 1, 1}));
  CNativeImageWriter writer;
  ASSERT_EQ(writer.WriteImages(path.c_str(), store.get(), nullptr, nullptr, nullptr, FALSE), 1);
  EXPECT_EQ(writer.GetLastMessage(), 0u);
  Bytes seen(reserved.size());
  ASSERT_TRUE(reader.Read(0, seen.data(), seen.size()));
  EXPECT_EQ(seen, reserved);
  const std::string fresh = folder.File("fresh.kqv");
  ASSERT_EQ(writer.WriteImages(fresh.c_str(), store.get(), nullptr, nullptr, nullptr, FALSE), 1);
  EXPECT_EQ(ReadBytes(path), ReadBytes(fresh));
}
