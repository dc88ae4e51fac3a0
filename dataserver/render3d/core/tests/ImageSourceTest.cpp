/*
 * Checks how an image source gives callers lines and planes of an image, either as pointers
 * straight into it or as copies read and written through the provider. Each test sets switches on
 * the provider (process id, buffer lock offer, a method that fails), locks through the source, and
 * then compares the result with the store and with the provider's read and write counters.
 * Connection happens on first use and is tried again after a failure. A source holds one lock at a
 * time, so a new lock first ends the previous one, including its write-back.
 */
#include "dataserver/render3d/core/ImageSource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/image/ImageDataBridge.h"
#include "dataserver/image/tests/StoreTestSupport.h"
#include "dataserver/render3d/testing/ForeignImageProvider.h"

namespace {

using yrel::testing::ForeignImageProvider;

// The four sizes all differ, so a swapped dimension shows up as a wrong number.
constexpr int kSamples = 6, kLines = 4, kPlanes = 3, kTimes = 2;

// A store of two channels (8-bit, 12-bit) with samples numbered by
// position, behind the real bridge; the source is handed the bridge itself
// or a provider that says it runs in another process.
class ImageSourceTest : public StoreTest {
 protected:
  // The base fixture must run first because it provides store_. Both channels get the same
  // pattern, the second one scaled to 12 bits.
  void SetUp() override {
    StoreTest::SetUp();
    const int types[] = {kImageType8Bit, kImageType12Bit};
    ASSERT_EQ(store_->Allocate(2, kTimes, kPlanes, kLines, kSamples, types, 0, nullptr), 1);
    ASSERT_EQ(store_->SetVoxelSize(2e-7, 3e-7, 5e-7), 1);
    for (int t = 0; t < kTimes; ++t)
      for (int z = 0; z < kPlanes; ++z) {
        std::vector<BYTE> bytes(kSamples * kLines);
        std::vector<WORD> words(kSamples * kLines);
        for (int i = 0; i < kSamples * kLines; ++i) {
          bytes[i] = static_cast<BYTE>(Value(t, z, i));
          // The factor 16 spreads an 8-bit value over 12 bits: even 255 * 16 = 4080 stays below
          // 4096.
          words[i] = static_cast<WORD>(Value(t, z, i) * 16);
        }
        ASSERT_EQ(store_->WriteRegion(0, 0, 0, z, t, kSamples, kLines, 1, 1, 8, bytes.data()), 1);
        ASSERT_EQ(store_->WriteRegion(1, 0, 0, z, t, kSamples, kLines, 1, 1, 12, words.data()), 1);
      }
    CImageDataBridge* bridge = nullptr;
    ASSERT_EQ(CreateImageDataBridge(&bridge), S_OK);
    bridge->SetStore(store_);
    // The pointer from the factory is not released here. The reference taken by this query is the
    // one TearDown gives back, and it has to be the last.
    ASSERT_EQ(bridge->QueryInterface(IID_PPV_ARGS(&bridge_)), S_OK);
    foreign_ = new ForeignImageProvider(bridge_);
    ClearRecordedError();
  }
  // The wrapper goes first because it was built on the bridge. Counts of exactly 0 also prove that
  // no source in the test body kept an interface, since the sources are destroyed before this
  // runs.
  void TearDown() override {
    EXPECT_EQ(foreign_->Release(), 0u);
    EXPECT_EQ(bridge_->Release(), 0u);
    StoreTest::TearDown();
  }
  static int Value(int t, int z, int i) { return (t * 7 + z * 31 + i * 3) & 0xFF; }
  // Reads channel 0 from the store itself, past the bridge and the source, so it shows only what
  // has really reached the image.
  std::vector<BYTE> StoredLine(int t, int z, int y) {
    std::vector<BYTE> line(kSamples);
    EXPECT_EQ(store_->ReadSubregion(0, 0, y, z, t, 1, 1, 1, 1, kSamples, 1, 1, 1, kImageType8Bit, line.data()), 1);
    return line;
  }
  IImageDataProvider* bridge_ = nullptr;
  ForeignImageProvider* foreign_ = nullptr;
};

TEST_F(ImageSourceTest, GeometryTypesAndVoxelSizesComeFromTheProviderOnEitherRoad) {
  // The same expectations run against the bridge and the foreign provider; only IsDirect may
  // differ between them.
  for (IUnknown* host : {static_cast<IUnknown*>(bridge_), static_cast<IUnknown*>(foreign_)}) {
    CImageSource source(host);
    EXPECT_EQ(source.GetSamplesPerLine(), kSamples);
    EXPECT_EQ(source.GetLineCount(), kLines);
    EXPECT_EQ(source.GetPlaneCount(), kPlanes);
    EXPECT_EQ(source.GetTimePointCount(), kTimes);
    EXPECT_EQ(source.GetChannelCount(), 2);
    EXPECT_EQ(source.GetDataType(0), kImageType8Bit);
    EXPECT_EQ(source.GetDataType(1), kImageType12Bit);
    EXPECT_EQ(source.GetBytesPerSample(0), 1);
    EXPECT_EQ(source.GetBytesPerSample(1), 2);
    EXPECT_DOUBLE_EQ(source.GetVoxelSizeX(false), 2e-7);
    EXPECT_DOUBLE_EQ(source.GetVoxelSizeY(false), 3e-7);
    EXPECT_DOUBLE_EQ(source.GetVoxelSizeZ(false), 5e-7);
    // Relative sizes are divided by the x size: 3e-7 / 2e-7 = 1.5 and 5e-7 / 2e-7 = 2.5.
    EXPECT_DOUBLE_EQ(source.GetVoxelSizeX(true), 1.0);
    EXPECT_DOUBLE_EQ(source.GetVoxelSizeY(true), 1.5);
    EXPECT_DOUBLE_EQ(source.GetVoxelSizeZ(true), 2.5);
    EXPECT_EQ(source.IsDirect(), host == bridge_);
  }
  // Type codes 1 to 6 have a width; codes on either side of that range give 0 bytes.
  const struct {
    int type, bytes;
  } widths[] = {{1, 1}, {2, 2}, {3, 2}, {4, 4}, {5, 4}, {6, 8}, {0, 0}, {7, 0}, {-1, 0}};
  for (const auto& w : widths) EXPECT_EQ(CImageSource::BytesPerSampleOf(w.type), w.bytes) << w.type;
}

TEST_F(ImageSourceTest, RelativeSizesOfATinyOrFailingXAreOne) {
  // The absolute x size is still reported as it is; only the division is replaced by the ratio 1.
  for (double x : {0.0, 1e-13}) {
    foreign_->voxelSizeX = x;
    CImageSource source(foreign_);
    EXPECT_DOUBLE_EQ(source.GetVoxelSizeX(false), x);
    EXPECT_DOUBLE_EQ(source.GetVoxelSizeY(true), 1.0) << "no division by a tiny x";
    EXPECT_DOUBLE_EQ(source.GetVoxelSizeZ(true), 1.0);
  }
  foreign_->voxelSizeX = -1;
  // The provider fails the call named here. The absolute x size then reads as 0, which gives a
  // relative y of 1 like a tiny x does, while the absolute y size is unaffected.
  foreign_->failing = "GetVoxelSizeX";
  CImageSource failing(foreign_);
  EXPECT_DOUBLE_EQ(failing.GetVoxelSizeX(false), 0.0);
  EXPECT_EQ(GetRecordedError(), E_FAIL);
  EXPECT_DOUBLE_EQ(failing.GetVoxelSizeY(true), 1.0);
  EXPECT_DOUBLE_EQ(failing.GetVoxelSizeY(false), 3e-7);
}

TEST_F(ImageSourceTest, InThisProcessLinesAndPlanesAreLockedInPlace) {
  // In-place access needs both settings: a process id that counts as this process and an offered
  // buffer lock.
  foreign_->processId = 0;  // the bridge's own: this process
  foreign_->offerBufferLock = true;
  CImageSource source(foreign_);
  auto* line = static_cast<BYTE*>(source.LockLine(0, 1, 2, 3, CImageSource::kReadWrite, 0));
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(source.IsDirect());
  EXPECT_EQ(line[1], Value(1, 2, 3 * kSamples + 1));
  line[1] = 0xEE;  // straight into the image
  EXPECT_EQ(StoredLine(1, 2, 3)[1], 0xEE);
  // There is no Unlock before this call; taking the plane ends the line's lock. Asking for the
  // 8-bit type of channel 0 needs no conversion, so the plane is locked in place too.
  void** lines = source.LockPlane(0, 0, 1, CImageSource::kRead, kImageType8Bit);
  ASSERT_NE(lines, nullptr);
  for (int y = 0; y < kLines; ++y) EXPECT_EQ(static_cast<BYTE*>(lines[y])[0], Value(0, 1, y * kSamples)) << y;
  EXPECT_EQ(source.Unlock(), 1);
  // Writing through the pointer changed the image without a single region call on the provider.
  EXPECT_EQ(foreign_->reads + foreign_->writes, 0) << "no copies";
}

TEST_F(ImageSourceTest, AnotherTypeIsCopiedWithConversionEvenInThisProcess) {
  foreign_->processId = 0;
  foreign_->offerBufferLock = true;
  CImageSource source(foreign_);
  // Channel 1 is stored with 12 bits. An 8-bit request cannot point into the image and falls back
  // to one converted read.
  auto* line = static_cast<BYTE*>(source.LockLine(1, 0, 2, 1, CImageSource::kRead, kImageType8Bit));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(foreign_->reads, 1);
  std::vector<BYTE> want(kSamples);
  // The store's own conversion supplies the expected bytes, so the test does not fix a scaling
  // rule of its own.
  ASSERT_EQ(store_->ReadSubregion(1, 0, 1, 2, 0, 1, 1, 1, 1, kSamples, 1, 1, 1, kImageType8Bit, want.data()), 1);
  EXPECT_EQ(std::vector<BYTE>(line, line + kSamples), want);
  EXPECT_EQ(source.Unlock(), 1);
  EXPECT_EQ(foreign_->writes, 0) << "read only";
}

TEST_F(ImageSourceTest, ABufferLockFromAnotherProcessIsNotUsed) {
  foreign_->offerBufferLock = true;
  CImageSource source(foreign_);
  // The provider keeps its default process here. The offer alone is not enough, since a pointer
  // from another process has no meaning in this one.
  ASSERT_NE(source.LockLine(0, 0, 0, 0, CImageSource::kRead, 0), nullptr);
  EXPECT_FALSE(source.IsDirect());
  EXPECT_EQ(foreign_->reads, 1);
}

// The four access modes on the copy road: whether the region is read first,
// whether it is written back, and what the buffer holds before writing.
TEST_F(ImageSourceTest, TheFourAccessModesReadAndWriteBackAsTheySay) {
  const struct {
    int access;
    bool read, written;
  } cases[] = {{CImageSource::kRead, true, false},
               {CImageSource::kWrite, false, true},
               {CImageSource::kReadWrite, true, true},
               {CImageSource::kWriteFresh, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.access);
    CImageSource source(foreign_);
    // The provider's counters run on over all four cases, so each case looks at differences.
    const int readsBefore = foreign_->reads, writesBefore = foreign_->writes;
    void** lines = source.LockPlane(0, 1, 1, c.access, 0);
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(foreign_->reads - readsBefore, c.read ? 1 : 0);
    // Only the reading modes promise the stored content in the buffer. It is compared with the
    // store and not with Value, because earlier writing cases have changed this plane.
    if (c.read) {
      for (int y = 0; y < kLines; ++y)
        EXPECT_EQ(std::memcmp(lines[y], StoredLine(1, 1, y).data(), kSamples), 0) << y;
    }
    // The original bytes at this position are at most 98 (Value(1, 1, 20)), so marks built on 200
    // cannot be mistaken for them.
    for (int y = 0; y < kLines; ++y) static_cast<BYTE*>(lines[y])[2] = static_cast<BYTE>(200 + y + c.access);
    // The mark must not be in the store before Unlock, which proves that the pointer leads to a
    // copy.
    EXPECT_EQ(StoredLine(1, 1, 0)[2] == 200 + c.access, false) << "not in place";
    ASSERT_EQ(source.Unlock(), 1);
    EXPECT_EQ(foreign_->writes - writesBefore, c.written ? 1 : 0);
    for (int y = 0; y < kLines; ++y)
      EXPECT_EQ(StoredLine(1, 1, y)[2] == 200 + y + c.access, c.written) << y;
    // A second Unlock has nothing left to do: it succeeds and must not write the region again.
    EXPECT_EQ(source.Unlock(), 1);
    EXPECT_EQ(foreign_->writes - writesBefore, c.written ? 1 : 0) << "written back once";
  }
}

TEST_F(ImageSourceTest, AWrittenLineGoesBackToItsPlaceAndTheNextLockEndsThePrevious) {
  CImageSource source(foreign_);
  auto* line = static_cast<BYTE*>(source.LockLine(0, 0, 2, 1, CImageSource::kWrite, 0));
  ASSERT_NE(line, nullptr);
  std::memset(line, 0x5A, kSamples);
  // The next lock writes the pending line back before it reads its own.
  auto* next = static_cast<BYTE*>(source.LockLine(0, 0, 2, 2, CImageSource::kRead, 0));
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(StoredLine(0, 2, 1), std::vector<BYTE>(kSamples, 0x5A));
  EXPECT_EQ(next[0], Value(0, 2, 2 * kSamples));
  EXPECT_EQ(StoredLine(0, 2, 0)[0], Value(0, 2, 0)) << "neighbours untouched";
  EXPECT_EQ(StoredLine(0, 2, 3)[0], Value(0, 2, 3 * kSamples));
}

// The caller's changes exist only in the buffer until they are written back. The source therefore
// keeps the buffer after a failure, and gives out no other lock that would reuse it.
TEST_F(ImageSourceTest, AFailedWriteBackKeepsTheLockAndRefusesTheNextOne) {
  CImageSource source(foreign_);
  ASSERT_NE(source.LockLine(0, 0, 0, 0, CImageSource::kWrite, 0), nullptr);
  // Set only after the lock has succeeded, so that the failure hits the write-back.
  foreign_->failing = "WriteRegion";
  foreign_->failure = E_ACCESSDENIED;
  EXPECT_EQ(source.Unlock(), 0);
  EXPECT_EQ(GetRecordedError(), E_ACCESSDENIED);
  ClearRecordedError();
  EXPECT_EQ(source.LockPlane(0, 0, 1, CImageSource::kRead, 0), nullptr);
  EXPECT_EQ(GetRecordedError(), E_ACCESSDENIED) << "the write-back's error";
  EXPECT_EQ(source.LockLine(0, 0, 1, 0, CImageSource::kRead, 0), nullptr) << "nor a line: the data would be lost";
  // Taken after the refused attempts, so the next line of counting sees just the one write that
  // succeeds.
  const int writes = foreign_->writes;
  foreign_->failing = nullptr;
  EXPECT_EQ(source.Unlock(), 1) << "still pending, written now";
  EXPECT_EQ(foreign_->writes, writes + 1);
  EXPECT_NE(source.LockLine(0, 0, 1, 0, CImageSource::kRead, 0), nullptr);
}

TEST_F(ImageSourceTest, AFailedReadGivesNullWithTheProvidersError) {
  // The failure is set before the source exists, so the very first region read meets it.
  foreign_->failing = "ReadRegion";
  foreign_->failure = E_INVALIDARG;
  CImageSource source(foreign_);
  EXPECT_EQ(source.LockLine(0, 0, 0, 0, CImageSource::kRead, 0), nullptr);
  EXPECT_EQ(GetRecordedError(), E_INVALIDARG);
  EXPECT_EQ(source.LockPlane(0, 0, 0, CImageSource::kReadWrite, 0), nullptr);
  // A read-write lock whose read failed leaves nothing open. Otherwise Unlock would write a buffer
  // that was never filled over the image.
  EXPECT_EQ(source.Unlock(), 1) << "nothing pending";
  EXPECT_EQ(foreign_->writes, 0);
  foreign_->failing = nullptr;
  EXPECT_EQ(source.LockLine(0, 0, kPlanes, 0, CImageSource::kRead, 0), nullptr) << "a plane past the end";
  // Failure codes are negative as signed HRESULTs; the exact code is left to the provider.
  EXPECT_LT(GetRecordedError(), 0);
}

TEST_F(ImageSourceTest, AFailedInPlaceLockAndAFailedInPlaceUnlockAreRecorded) {
  // The bridge itself is the host, so the locks in this test take slots in it and are given back
  // by Unlock.
  CImageSource source(bridge_);
  EXPECT_EQ(source.LockLine(0, 0, kPlanes, 0, CImageSource::kRead, 0), nullptr);
  EXPECT_EQ(GetRecordedError(), E_FAIL);
  for (bool plane : {false, true}) {
    SCOPED_TRACE(plane);
    ASSERT_NE(plane ? static_cast<void*>(source.LockPlane(0, 0, 0, CImageSource::kRead, 0))
                    : source.LockLine(0, 0, 0, 0, CImageSource::kRead, 0),
              nullptr);
    // Another thread cannot give back this thread's slot: the release fails
    // there, is recorded there, and the lock stays open.
    int ended = -1;
    HRESULT recorded = S_OK;
    // The error is cleared and read inside the worker because it is recorded for the thread that
    // met it.
    std::thread other([&] {
      ClearRecordedError();
      ended = source.Unlock();
      recorded = GetRecordedError();
    });
    // Joining first makes ended and recorded readable here without a race.
    other.join();
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(recorded, E_ACCESSDENIED);
    EXPECT_EQ(source.Unlock(), 1);
    CImageDataBridge* bridge = static_cast<CImageDataBridge*>(bridge_);
    // Zero slots show that the failed attempt kept the lock intact and the second Unlock really
    // returned it.
    EXPECT_EQ(bridge->LockedSlotCount(), 0);
  }
}

TEST_F(ImageSourceTest, ConnectingNeedsAHostAProviderAndItsProcessAndRetriesAfterAFailure) {
  // Without a host, Connect fails with its own error, and the getters answer 0 instead of reaching
  // for a provider.
  CImageSource none(nullptr);
  EXPECT_EQ(none.Connect(), 0);
  EXPECT_EQ(GetRecordedError(), E_UNEXPECTED);
  EXPECT_EQ(none.GetSamplesPerLine(), 0);

  // The extension interface is optional: only the answer "no such interface" is accepted as
  // absence, while another error fails the connection.
  foreign_->extensionAnswer = E_ACCESSDENIED;
  CImageSource source(foreign_);
  EXPECT_EQ(source.Connect(), 0);
  EXPECT_EQ(GetRecordedError(), E_ACCESSDENIED);
  foreign_->extensionAnswer = E_NOINTERFACE;
  EXPECT_EQ(source.Connect(), 1) << "tried again; no extension is fine";

  foreign_->failing = "GetProcessId";
  CImageSource noProcess(foreign_);
  EXPECT_EQ(noProcess.GetChannelCount(), 0);
  EXPECT_EQ(GetRecordedError(), E_FAIL);
  foreign_->failing = nullptr;
  // The same source that answered 0 now answers 2, so a failed connection is not remembered.
  EXPECT_EQ(noProcess.GetChannelCount(), 2);
}

TEST_F(ImageSourceTest, TakeOverMovesTheOpenCopyAndAssignSharesOnlyTheConnection) {
  CImageSource first(foreign_);
  auto* line = static_cast<BYTE*>(first.LockLine(0, 1, 0, 2, CImageSource::kWrite, 0));
  ASSERT_NE(line, nullptr);
  std::memset(line, 0x33, kSamples);
  // Starts on the bridge so that the takeover has an earlier host to replace.
  CImageSource second(bridge_);
  second.TakeOver(&first);
  EXPECT_EQ(second.GetObject(), static_cast<IUnknown*>(foreign_));
  // Unlock on the emptied source succeeds but writes nothing; the buffer and the duty to write it
  // back now belong to second.
  EXPECT_EQ(first.Unlock(), 1);
  EXPECT_EQ(foreign_->writes, 0) << "the first has nothing pending any more";
  EXPECT_EQ(second.Unlock(), 1);
  EXPECT_EQ(foreign_->writes, 1);
  EXPECT_EQ(StoredLine(1, 0, 2), std::vector<BYTE>(kSamples, 0x33));

  CImageSource third(nullptr);
  // Assign gives third the same host without any lock, so its Unlock succeeds with nothing to
  // write.
  EXPECT_EQ(third.Assign(&second), 1);
  EXPECT_EQ(third.GetObject(), static_cast<IUnknown*>(foreign_));
  EXPECT_EQ(third.Unlock(), 1);
  EXPECT_EQ(third.GetPlaneCount(), kPlanes);
  // Both a null argument and the source itself are accepted and report success.
  EXPECT_EQ(third.Assign(nullptr), 1);
  EXPECT_EQ(third.Assign(&third), 1);
}

TEST_F(ImageSourceTest, AttachDropsTheConnectionAndHoldsTheNewHost) {
  // The baseline is taken before the source exists, so each later difference is a reference held
  // by the source.
  const ULONG before = foreign_->References();
  {
    CImageSource source(foreign_);
    ASSERT_EQ(source.Connect(), 1);
    EXPECT_GT(foreign_->References(), before);
    source.Attach(bridge_);
    EXPECT_EQ(foreign_->References(), before) << "every interface of the old host released";
    EXPECT_TRUE(source.Connect());
    EXPECT_TRUE(source.IsDirect());
  }
  EXPECT_EQ(foreign_->References(), before);
}

}  // namespace
