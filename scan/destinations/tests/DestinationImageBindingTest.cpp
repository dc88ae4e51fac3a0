/*
 * Drives CDestinationImageBinding against a real bridge and store, so that reference counts, lock
 * slots and stored samples can be checked from the far side. The fixture owns one reference to the
 * bridge, tests bind image_, and lines and time stamps travel from the binding through the bridge
 * into store_, which the tests then query directly. Tests that lock lines allocate the store
 * first. TearDown unbinds before it looks at the reference count, so a reference leaked in a test
 * that uses this fixture shows up there. One parameterised suite repeats the write path over
 * sample types and storage modes.
 */
#include "scan/destinations/DestinationImageBinding.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "dataserver/image/ImageDataBridge.h"
#include "dataserver/image/tests/StoreTestSupport.h"
#include "scan/destinations/DestinationLineCursor.h"

namespace {

// An object that answers the provider interface of a real bridge but not the
// buffer lock, counting its references.
class ProviderOnly : public IUnknown {
 public:
  explicit ProviderOnly(IImageDataProvider* provider) : provider_(provider) {}
  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    // The reference handed out here is counted by the real bridge and not by this object, so a
    // Bind that fails but keeps it raises the count the test reads.
    if (IsEqualIID(riid, IID_IImageDataProvider)) return provider_->QueryInterface(riid, object);
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // A constant suffices because the object lives on the test's stack and no Release may delete it.
  STDMETHODIMP_(ULONG) AddRef() override { return 1; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }

 private:
  // Borrowed without AddRef: the test has to keep its own reference for as long as this object is
  // in use.
  IImageDataProvider* provider_;
};

class BindingTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    ASSERT_EQ(CreateImageDataBridge(&bridge_), S_OK);
    bridge_->SetStore(store_);
    // This is the one reference the fixture holds. bridge_ is a plain pointer to the same object
    // and stays valid only as long as image_ does.
    ASSERT_EQ(bridge_->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&image_)), S_OK);
  }
  void TearDown() override {
    // Must come before the count is checked: a binding that is still bound holds two references,
    // and Release would then return 2 instead of 0.
    binding_.Unbind();
    EXPECT_EQ(image_->Release(), 0u) << "the binding gave back every reference";
    StoreTest::TearDown();
  }
  void Allocate(int code, int mode = kStorageMemory, int lines = 6, int samples = 16) {
    // One entry per channel: the array length has to agree with the channel count of 2 passed
    // below.
    const int types[] = {code, code};
    ASSERT_EQ(store_->Allocate(2, 3, 2, lines, samples, types, mode, nullptr), 1);
  }
  // COM offers no way to read the count directly. AddRef followed by Release leaves it unchanged,
  // and Release returns the value it had before the call.
  ULONG References() {
    image_->AddRef();
    return image_->Release();
  }

  CImageDataBridge* bridge_ = nullptr;
  IUnknown* image_ = nullptr;
  CDestinationImageBinding binding_;
};

TEST_F(BindingTest, BindHoldsBothInterfacesAndUnbindGivesThemBack) {
  const ULONG before = References();
  ASSERT_TRUE(binding_.Bind(image_));
  EXPECT_TRUE(binding_.IsBound());
  // One reference is for the provider interface and one for the buffer lock.
  EXPECT_EQ(References(), before + 2);
  ASSERT_TRUE(binding_.Bind(image_)) << "rebinding passes through Unbind";
  // If the second Bind did not give back the first pair, this would read before + 4.
  EXPECT_EQ(References(), before + 2);
  binding_.Clear();
  EXPECT_FALSE(binding_.IsBound());
  EXPECT_EQ(References(), before);
}

TEST_F(BindingTest, NullImageLeavesTheBindingUnboundAndAnswersNothing) {
  Allocate(kImageType8Bit);
  ASSERT_TRUE(binding_.Bind(image_));
  // Binding null succeeds, so a TRUE result alone does not mean that an image is bound; IsBound
  // tells the two apart.
  ASSERT_TRUE(binding_.Bind(nullptr));
  EXPECT_FALSE(binding_.IsBound());
  EXPECT_EQ(binding_.GetSamplesPerLine(), 0);
  EXPECT_EQ(binding_.GetChannelCount(), 0);
  EXPECT_EQ(binding_.GetBytesPerSample(0), 0);
  // Starts nonzero to show that a failed lock clears the handle. A leftover 7 would look like a
  // held lock to the caller.
  DestinationHandle handle = 7;
  EXPECT_EQ(binding_.LockLine(&handle, 0, 0, 0, 0, TRUE), nullptr);
  EXPECT_EQ(handle, 0);
  double stamp = 1.0;
  EXPECT_FALSE(binding_.AppendTimeStamps(&stamp, 1));
}

TEST_F(BindingTest, AnObjectWithTheProviderOnlyIsRefusedAndHoldsNothing) {
  IImageDataProvider* provider = nullptr;
  ASSERT_EQ(image_->QueryInterface(IID_PPV_ARGS(&provider)), S_OK);
  ProviderOnly half(provider);
  // Taken after the query above, so the test's own provider reference is already included and only
  // references kept by Bind can change the count.
  const ULONG before = References();
  EXPECT_FALSE(binding_.Bind(&half));
  EXPECT_FALSE(binding_.IsBound());
  EXPECT_EQ(References(), before);
  provider->Release();
}

TEST_F(BindingTest, GeometryAndTypeCodesComeFromTheImage) {
  const int types[] = {kImageType8Bit, kImageType12Bit, kImageType16Bit, kImageTypeFloat, kImageType32Bit};
  ASSERT_EQ(store_->Allocate(5, 3, 5, 7, 9, types, kStorageMemory, nullptr), 1);
  ASSERT_TRUE(binding_.Bind(image_));
  EXPECT_EQ(binding_.GetSamplesPerLine(), 9);
  EXPECT_EQ(binding_.GetLineCount(), 7);
  EXPECT_EQ(binding_.GetPlaneCount(), 5);
  EXPECT_EQ(binding_.GetTimePointCount(), 3);
  EXPECT_EQ(binding_.GetChannelCount(), 5);
  // A code the image does not report (32-bit here) reads as unknown.
  const struct {
    // Channels 5 and -1 lie outside the five allocated ones and have to read like an unknown type,
    // with code 0 and 0 bytes.
    int channel, code, bytes;
  } cases[] = {{0, 1, 1}, {1, 2, 2}, {2, 3, 2}, {3, 5, 4}, {4, 0, 0}, {5, 0, 0}, {-1, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(binding_.GetChannelDataType(c.channel), c.code) << c.channel;
    EXPECT_EQ(binding_.GetBytesPerSample(c.channel), c.bytes) << c.channel;
  }
}

TEST_F(BindingTest, HandlesAreSlotPlusOneAndHandleZeroReleasesNothing) {
  Allocate(kImageType8Bit);
  ASSERT_TRUE(binding_.Bind(image_));
  DestinationHandle first = 0, second = 0;
  ASSERT_NE(binding_.LockLine(&first, 0, 0, 0, 0, TRUE), nullptr);
  ASSERT_NE(binding_.LockLine(&second, 1, 0, 0, 1, FALSE), nullptr);
  EXPECT_EQ(first, 1) << "slot 0 reaches the caller as handle 1";
  EXPECT_EQ(second, 2);
  // Handle 0 stands for no lock. Turned into a slot number it would be -1, so it has to be
  // ignored, and both locks remain counted.
  binding_.ReleaseLine(0, 0);
  EXPECT_EQ(bridge_->LockedSlotCount(), 2);
  binding_.ReleaseLine(first, 0);
  binding_.ReleaseLine(second, 1);
  EXPECT_EQ(bridge_->LockedSlotCount(), 0);
  DestinationHandle outside = 9;
  EXPECT_EQ(binding_.LockLine(&outside, 0, 0, 0, 6, TRUE), nullptr) << "line outside the geometry";
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(bridge_->LockedSlotCount(), 0);
}

struct StorageCase {
  // Becomes part of the test name, so it has to be unique within the suite and hold only
  // characters GoogleTest accepts there.
  const char* name;
  int code;
  int mode;
};

class BindingStorageTest : public BindingTest, public ::testing::WithParamInterface<StorageCase> {};

TEST_P(BindingStorageTest, LinesWrittenThroughTheCursorReadBackFromTheStore) {
  const auto& c = GetParam();
  constexpr int kLines = 6, kSamples = 16;
  Allocate(c.code, c.mode, kLines, kSamples);
  ASSERT_TRUE(binding_.Bind(image_));
  const int bytes = binding_.GetBytesPerSample(1);
  ASSERT_EQ(bytes, c.code == kImageType8Bit ? 1 : 2);
  // Different factors for each index make swapped indexes show up, and the mask keeps values
  // within a byte so that one formula serves both sample sizes. For t 2, z 1, y 5, x 15 it gives
  // 62 + 17 + 25 + 15 = 119.
  auto value = [](int t, int z, int y, int x) { return (t * 31 + z * 17 + y * 5 + x) & 0xFF; };
  CDestinationLineCursor cursor(&binding_);
  for (int t = 0; t < 3; ++t)
    for (int z = 0; z < 2; ++z)
      for (int y = 0; y < kLines; ++y) {
        // Each call gives back the line locked before it, so the loops never hold more than one
        // slot.
        auto* line = static_cast<BYTE*>(cursor.LockLine(1, t, z, y, TRUE));
        ASSERT_NE(line, nullptr);
        for (int x = 0; x < kSamples; ++x) {
          const WORD v = static_cast<WORD>(value(t, z, y, x));
          // line is a byte pointer, so two-byte samples are copied to offset 2 * x; sample 3 fills
          // bytes 6 and 7.
          if (bytes == 1)
            line[x] = static_cast<BYTE>(v);
          else
            std::memcpy(line + 2 * x, &v, 2);
        }
      }
  // No later lock follows to release the last line, so it is given back here before the store is
  // read.
  cursor.ReleaseLine();
  EXPECT_EQ(bridge_->LockedSlotCount(), 0);
  for (int t = 0; t < 3; ++t)
    for (int z = 0; z < 2; ++z)
      for (int y = 0; y < kLines; ++y)
        for (int x = 0; x < kSamples; ++x) {
          // -1 cannot come out of the formula, so a read that leaves v untouched fails the
          // comparison.
          int v = -1;
          ASSERT_TRUE(store_->GetPixelValue(v, 1, t, z, y, x));
          ASSERT_EQ(v, value(t, z, y, x)) << t << z << y << x;
        }
}

INSTANTIATE_TEST_SUITE_P(Storage, BindingStorageTest,
                         ::testing::Values(StorageCase{"EightBitInMemory", kImageType8Bit, kStorageMemory},
                                           StorageCase{"TwelveBitSwapped", kImageType12Bit, kStorageSwap},
                                           StorageCase{"EightBitSwapped", kImageType8Bit, kStorageSwap}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BindingTest, AnotherThreadWaitsForTheImageWhileALineIsLocked) {
  Allocate(kImageType8Bit);
  ASSERT_TRUE(binding_.Bind(image_));
  DestinationHandle handle = 0;
  auto* line = static_cast<BYTE*>(binding_.LockLine(&handle, 0, 0, 0, 2, TRUE));
  ASSERT_NE(line, nullptr);
  std::atomic<bool> started{false}, read{false};
  BYTE seen = 0;
  // From here to the join only EXPECT is used. An ASSERT would return while the thread is still
  // joinable, and the std::thread destructor would then terminate the program.
  std::thread reader([&] {
    started = true;
    BYTE bytes[16];
    if (store_->ReadLine(0, 0, 0, 2, 16, kImageType8Bit, bytes) == 1) seen = bytes[3];
    read = true;
  });
  while (!started) std::this_thread::yield();
  // The reader cannot finish while the lock is held; it sees the finished line.
  for (int i = 0; i < 1000; ++i) std::this_thread::yield();
  EXPECT_FALSE(read);
  // Written only after the check above, so the reader can see 77 only if its read really waited
  // for the release.
  line[3] = 77;
  binding_.ReleaseLine(handle, 0);
  reader.join();
  EXPECT_TRUE(read);
  EXPECT_EQ(seen, 77);
}

TEST_F(BindingTest, TimeStampsAreDecimatedAndClippedToTheTimeLine) {
  Allocate(kImageType8Bit);
  store_->ResetTimeStamps(3);
  ASSERT_TRUE(binding_.Bind(image_));
  binding_.ResetTimeStamps(3);
  double five[] = {10, 11, 12, 13, 14};
  // A decimation of 3 keeps offers 0, 3, 6 and so on. Of these five that means offers 0 and 3, the
  // values 10 and 13.
  ASSERT_TRUE(binding_.AppendTimeStamps(five, 5));
  EXPECT_EQ(binding_.GetOfferedStamps(), 5);
  EXPECT_EQ(binding_.GetWrittenStamps(), 2);
  EXPECT_EQ(five[0], 10);
  EXPECT_EQ(five[1], 13) << "kept stamps are compacted in place";
  double two[] = {20, 21};
  // These are offers 5 and 6, since the count runs on across calls: 20 is dropped and 21 is kept.
  // A count restarted at each call would keep 20 instead.
  ASSERT_TRUE(binding_.AppendTimeStamps(two, 2));
  EXPECT_EQ(binding_.GetOfferedStamps(), 7);
  EXPECT_EQ(binding_.GetWrittenStamps(), 3);
  const double expected[] = {10, 13, 21};
  for (int i = 0; i < 3; ++i) {
    double v = -1;
    ASSERT_TRUE(store_->GetTimeLine()->GetTimeStampRaw(i, &v));
    EXPECT_EQ(v, expected[i]) << i;
  }
  // Past the time line the store keeps nothing, the stream still counts them.
  binding_.ResetTimeStamps(1);
  double many[] = {1, 2, 3, 4, 5};
  ASSERT_TRUE(binding_.AppendTimeStamps(many, 5));
  EXPECT_EQ(binding_.GetWrittenStamps(), 5);
  EXPECT_EQ(store_->GetTimeLine()->GetStampCount(), 3);
  EXPECT_TRUE(binding_.AppendTimeStamps(many, 0)) << "an empty append still succeeds";
  EXPECT_EQ(binding_.GetWrittenStamps(), 5);
}

TEST_F(BindingTest, UnbindResetsTheTimeStampStream) {
  Allocate(kImageType8Bit);
  store_->ResetTimeStamps(3);
  ASSERT_TRUE(binding_.Bind(image_));
  binding_.ResetTimeStamps(2);
  double stamps[] = {1, 2, 3};
  ASSERT_TRUE(binding_.AppendTimeStamps(stamps, 3));
  ASSERT_TRUE(binding_.Bind(image_));
  EXPECT_EQ(binding_.GetOfferedStamps(), 0);
  EXPECT_EQ(binding_.GetWrittenStamps(), 0);
  double more[] = {7, 8};
  // Had the decimation of 2 survived the rebind, only the 7 would be kept and the count would be
  // 1.
  ASSERT_TRUE(binding_.AppendTimeStamps(more, 2));
  EXPECT_EQ(binding_.GetWrittenStamps(), 2) << "decimation is 1 again";
}

}  // namespace
