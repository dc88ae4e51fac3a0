/*
 * Drives the image data bridge over a real image store, through its data interface, its
 * line-locking interface and IDispatch. The fixture creates a new bridge for each test and holds
 * it by two interface pointers. The usual path is to allocate an image, lock a line or plane into
 * a slot, write through the pointer received, release the slot, and read the samples back from the
 * store directly. A slot belongs to the thread that locked it, so the threaded tests lock and
 * release on the same thread. Worker threads count their failures in atomics, which the main
 * thread checks after joining.
 */
#include "dataserver/image/ImageDataBridge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "dataserver/image/tests/StoreTestSupport.h"
#include "platform/base/ManualClock.h"
#include "platform/com/Bstr.h"
#include "platform/com/TypeInfo.h"
#include "platform/com/Utf16.h"

namespace {
using namespace image_messages;

// The two interface pointers own the references to the bridge; bridge_ is borrowed and is valid
// only until TearDown has released them both.
class BridgeTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    CImageDataBridge* bridge = nullptr;
    ASSERT_EQ(CreateImageDataBridge(&bridge), S_OK);
    bridge->SetStore(store_);
    // A new bridge starts with a reference count of zero, so these two queries take the references
    // that keep it alive. Until the first succeeds, nothing owns it.
    ASSERT_EQ(bridge->QueryInterface(IID_PPV_ARGS(&provider_)), S_OK);
    ASSERT_EQ(bridge->QueryInterface(IID_PPV_ARGS(&lock_)), S_OK);
    bridge_ = bridge;
  }
  void TearDown() override {
    lock_->Release();
    // The last release has to bring the count to zero, so a test that leaks a reference to the
    // bridge fails here. The bridge goes before the fixture's store does.
    EXPECT_EQ(provider_->Release(), 0u);
    StoreTest::TearDown();
  }
  // Two channels of the same type, three time points and two planes. Valid indices are therefore
  // channels 0 to 1, times 0 to 2 and planes 0 to 1, and tests use the next index up to provoke a
  // failure.
  void Allocate(int code, int lines = 4, int samples = 8, int mode = 0) {
    const int types[] = {code, code};
    ASSERT_EQ(store_->Allocate(2, 3, 2, lines, samples, types, mode, nullptr), 1);
  }
  CImageDataBridge* bridge_ = nullptr;
  IImageDataProvider* provider_ = nullptr;
  IImageBufferLock* lock_ = nullptr;
};

TEST_F(BridgeTest, InterfacesAreFoundAndCounted) {
  IUnknown* unknown = nullptr;
  ASSERT_EQ(lock_->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
  // COM identity: asking any interface of an object for IUnknown has to give the same pointer, or
  // clients could not tell whether two pointers mean one object.
  EXPECT_EQ(static_cast<void*>(unknown), static_cast<void*>(provider_)) << "IUnknown is the primary pointer";
  unknown->Release();
  IDispatch* dispatch = nullptr;
  ASSERT_EQ(lock_->QueryInterface(IID_PPV_ARGS(&dispatch)), S_OK);
  EXPECT_EQ(static_cast<void*>(dispatch), static_cast<void*>(provider_));
  dispatch->Release();
  // Starts out non-null so that the check below can tell whether a failed query clears the
  // pointer.
  void* none = reinterpret_cast<void*>(1);
  EXPECT_EQ(provider_->QueryInterface(IID_IClassFactory, &none), E_NOINTERFACE);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(provider_->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
  // Two references belong to the fixture and the third is this one, which also shows that the
  // queries above were balanced by their releases.
  EXPECT_EQ(provider_->AddRef(), 3u);
  EXPECT_EQ(provider_->Release(), 2u);
  EXPECT_EQ(provider_->GetTypeInfo(0, 0, nullptr), E_POINTER);
}

// An automation client of the bridge: its type information is that of
// IImageDataProvider, its members answer by name and DISPID through
// IDispatch, and the buffer arguments are refused by Invoke.
TEST_F(BridgeTest, TypeInformationAndDispatchComeFromTheInterfacesTable) {
  Allocate(kImageType12Bit, 5, 7);
  IDispatch* dispatch = nullptr;
  ASSERT_EQ(provider_->QueryInterface(IID_PPV_ARGS(&dispatch)), S_OK);
  UINT count = 0;
  ASSERT_EQ(dispatch->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 1u);
  ITypeInfo* info = reinterpret_cast<ITypeInfo*>(1);
  EXPECT_EQ(dispatch->GetTypeInfo(1, 0, &info), DISP_E_BADINDEX);
  EXPECT_EQ(info, nullptr);
  ASSERT_EQ(dispatch->GetTypeInfo(0, 0, &info), S_OK);
  TYPEATTR* attr = nullptr;
  ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
  EXPECT_EQ(attr->guid, IID_IImageDataProvider);
  EXPECT_EQ(attr->cFuncs, 15) << "the named members, not the reserved slots";
  info->ReleaseTypeAttr(attr);
  // Names and DISPIDs, through the type information and IDispatch alike.
  struct Member {
    const char16_t* name;
    DISPID dispid;
  } members[] = {{u"GetSamplesPerLine", 1}, {u"GetChannelDataType", 6}, {u"SetVoxelSizeX", 8},
                 {u"GetProcessId", 13}, {u"ReadRegion", 14}, {u"WriteRegion", 15}};
  for (const Member& m : members) {
    LPOLESTR name = const_cast<LPOLESTR>(m.name);
    DISPID fromDispatch = DISPID_UNKNOWN;
    MEMBERID fromInfo = DISPID_UNKNOWN;
    EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, &name, 1, 0, &fromDispatch), S_OK);
    EXPECT_EQ(info->GetIDsOfNames(&name, 1, &fromInfo), S_OK);
    EXPECT_EQ(fromDispatch, m.dispid);
    EXPECT_EQ(fromInfo, m.dispid);
    // GetNames gives the member's name first and its parameters' names after it, as many as fit.
    // Each string belongs to the caller, so all of those received are freed, not only the one
    // compared.
    BSTR names[4] = {};
    UINT got = 0;
    ASSERT_EQ(info->GetNames(m.dispid, names, 4, &got), S_OK);
    ASSERT_GE(got, 1u);
    EXPECT_EQ(yrel::com::BstrToUtf8(names[0]), yrel::com::Utf16ToUtf8(m.name));
    for (UINT i = 0; i < got; ++i) SysFreeString(names[i]);
  }
  // The reserved slots exist in the interface but must not be reachable by name.
  LPOLESTR reserved = const_cast<LPOLESTR>(u"Reserved7");
  DISPID none = 0;
  EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, &reserved, 1, 0, &none), DISP_E_UNKNOWNNAME);
  info->Release();
  // Calls by DISPID answer what the slots answer.
  auto call = [&](DISPID dispid, std::vector<VARIANT> args, VARIANT* result) {
    // DISPPARAMS holds arguments last to first, so the list is reversed to let callers write them
    // in declaration order. It is taken by value, which leaves the caller's vector as it was.
    std::reverse(args.begin(), args.end());
    DISPPARAMS params{args.data(), nullptr, static_cast<UINT>(args.size()), 0};
    return dispatch->Invoke(dispid, IID_NULL, 0, DISPATCH_METHOD, &params, result, nullptr, nullptr);
  };
  auto number = [](LONG v) {
    VARIANT a;
    VariantInit(&a);
    V_VT(&a) = VT_I4;
    V_I4(&a) = v;
    return a;
  };
  VARIANT result;
  VariantInit(&result);
  ASSERT_EQ(call(1, {}, &result), S_OK);
  EXPECT_EQ(V_VT(&result), VT_I4);
  EXPECT_EQ(V_I4(&result), 7);
  ASSERT_EQ(call(6, {number(1)}, &result), S_OK);
  EXPECT_EQ(V_I4(&result), kImageType12Bit);
  VARIANT size;
  VariantInit(&size);
  V_VT(&size) = VT_R8;
  V_R8(&size) = 3e-7;
  ASSERT_EQ(call(8, {size}, nullptr), S_OK);
  double x = 0;
  ASSERT_EQ(provider_->GetVoxelSizeX(&x), S_OK);
  EXPECT_DOUBLE_EQ(x, 3e-7);
  std::vector<VARIANT> region;
  // Fifteen numbers go before the buffer: channel, x, y, z and t as 0, then four steps, four
  // counts, the type and the byte size as 1. The arguments are complete, so the refusal comes from
  // the buffer.
  for (int i = 0; i < 15; ++i) region.push_back(number(i < 5 ? 0 : 1));
  VARIANT buffer;
  VariantInit(&buffer);
  V_VT(&buffer) = VT_I4;
  region.push_back(buffer);
  EXPECT_EQ(call(14, region, &result), DISP_E_BADVARTYPE) << "a buffer cannot travel through Invoke";
  dispatch->Release();
}

TEST_F(BridgeTest, GeometryAndDataTypes) {
  LONG v = 0;
  EXPECT_EQ(provider_->GetSamplesPerLine(&v), S_OK);
  EXPECT_EQ(v, 0) << "an empty store has no samples";
  const int types[] = {kImageType8Bit, kImageType12Bit, kImageType16Bit, kImageType32Bit, kImageTypeFloat,
                       kImageType64Bit};
  ASSERT_EQ(store_->Allocate(6, 3, 4, 5, 6, types, 0, nullptr), 1);
  struct {
    HRESULT (IImageDataProvider::*get)(LONG*);
    LONG expected;
  } dims[] = {{&IImageDataProvider::GetSamplesPerLine, 6}, {&IImageDataProvider::GetLinesPerPlane, 5},
              {&IImageDataProvider::GetPlaneCount, 4},     {&IImageDataProvider::GetTimePointCount, 3},
              {&IImageDataProvider::GetChannelCount, 6}};
  for (const auto& d : dims) {
    ASSERT_EQ((provider_->*d.get)(&v), S_OK);
    EXPECT_EQ(v, d.expected);
  }
  // The 32-bit and 64-bit channels can be allocated in the store, but the bridge has no type code
  // to give for them and answers E_FAIL.
  const HRESULT expected[] = {S_OK, S_OK, S_OK, E_FAIL, S_OK, E_FAIL};
  for (int c = 0; c < 6; ++c) {
    // Reset on each pass so that a call which succeeds without writing cannot pass on the value
    // left by the channel before.
    v = -1;
    EXPECT_EQ(provider_->GetChannelDataType(c, &v), expected[c]) << c;
    if (expected[c] == S_OK) {
      EXPECT_EQ(v, types[c]);
    }
  }
  EXPECT_EQ(provider_->GetChannelDataType(6, &v), E_FAIL);
  EXPECT_EQ(provider_->Reserved15(0, 0, 0, 0, 0, 0, 0, 0), E_NOTIMPL);
  EXPECT_EQ(provider_->GetProcessId(nullptr), E_INVALIDARG);
  EXPECT_EQ(provider_->GetProcessId(&v), S_OK);
  EXPECT_GT(v, 0);
}

TEST_F(BridgeTest, VoxelSizesGoThroughTheStoreLimits) {
  ASSERT_EQ(provider_->SetVoxelSizeX(2e-7), S_OK);
  ASSERT_EQ(provider_->SetVoxelSizeY(3e-7), S_OK);
  double before = 0;
  EXPECT_EQ(provider_->GetVoxelSizeY(&before), S_OK);
  EXPECT_EQ(before, 3e-7);
  // A size of two metres is answered with S_OK, yet the store does not take it: Y reads 1e-6
  // afterwards, neither 2.0 nor the earlier 3e-7. Z, which was never set, reads the same 1e-6.
  EXPECT_EQ(provider_->SetVoxelSizeY(2.0), S_OK);
  double x = 0, y = 0, z = 0;
  provider_->GetVoxelSizeX(&x);
  provider_->GetVoxelSizeY(&y);
  provider_->GetVoxelSizeZ(&z);
  EXPECT_EQ(x, 2e-7);
  EXPECT_EQ(y, 1e-6);
  EXPECT_EQ(z, 1e-6);
  EXPECT_TRUE(reported_.empty());
}

TEST_F(BridgeTest, TimeStampsAreWrittenWithinTheTimeLine) {
  store_->ResetTimeStamps(8);
  const double stamps[] = {5, 6, 7, 8, 9};
  // Five stamps for indices 5 to 9 on a time line of eight. Indices 5, 6 and 7 are written, the
  // last two stamps are dropped, and the call still succeeds. Each stamp equals its index, which
  // is what the loop below checks. A negative first index is refused instead.
  EXPECT_EQ(provider_->SetTimeStamps(5, 9, 5, stamps), S_OK);
  EXPECT_EQ(provider_->SetTimeStamps(-1, 2, 3, stamps), E_INVALIDARG);
  double v = 0;
  for (int i = 0; i < 8; ++i) {
    ASSERT_TRUE(store_->GetTimeLine()->GetTimeStampRaw(i, &v));
    EXPECT_EQ(v, i >= 5 ? i : 0.0) << i;
  }
}

TEST_F(BridgeTest, SlotsAreChosenFixedFirstThenFromThePool) {
  Allocate(kImageType8Bit);
  LONG slots[4];
  void* lines[4];
  for (int i = 0; i < 4; ++i) {
    // One thread may hold several slots at once, and each lock takes another one. In this suite,
    // tests that write into a line pass -1 as the fifth argument; 0 asks for reading only.
    ASSERT_EQ(lock_->LockLine(0, 0, 0, i, -1, &slots[i], &lines[i]), S_OK);
    EXPECT_EQ(slots[i], i);
  }
  EXPECT_EQ(bridge_->PoolSize(), 4);
  EXPECT_EQ(lock_->ReleaseBuffer(7), E_INVALIDARG);
  EXPECT_EQ(lock_->ReleaseBuffer(3), S_OK);
  EXPECT_EQ(lock_->ReleaseBuffer(3), E_INVALIDARG) << "a free pool slot is not given back twice";
  LONG again = -1;
  void* line = nullptr;
  // A different channel, time, plane and line gets slot 3 again: a slot is not tied to the line it
  // last held, and the one just released is reused before a new one is made.
  ASSERT_EQ(lock_->LockLine(1, 2, 1, 3, 0, &again, &line), S_OK);
  EXPECT_EQ(again, 3);
  for (LONG s : {0, 1, 2, 3}) EXPECT_EQ(lock_->ReleaseBuffer(s), S_OK);
  EXPECT_EQ(bridge_->LockedSlotCount(), 0);
}

// A scan controller may hold the bridge after the store's document let go:
// the bridge keeps the store, so its lines are still memory to write into.
TEST_F(StoreTest, ABridgeKeepsItsStoreAfterTheCreatorLetsGo) {
  const int types[] = {kImageType8Bit};
  ASSERT_EQ(store_->Allocate(1, 1, 1, 4, 8, types, 0, nullptr), 1);
  CImageDataBridge* bridge = nullptr;
  ASSERT_EQ(CreateImageDataBridge(&bridge), S_OK);
  // This is the test's own reference, needed because the bridge is created with none and no
  // interface is queried here. The release at the end is expected to destroy the bridge.
  bridge->AddRef();
  bridge->SetStore(store_);
  store_->Release();  // the document's reference
  store_ = new CImageDataStore;  // what the fixture's end releases
  LONG samples = 0, slot = -1;
  EXPECT_EQ(bridge->GetSamplesPerLine(&samples), S_OK);
  EXPECT_EQ(samples, 8);
  void* line = nullptr;
  ASSERT_EQ(bridge->LockLine(0, 0, 0, 3, -1, &slot, &line), S_OK);
  std::memset(line, 0x5A, 8);
  EXPECT_EQ(bridge->ReleaseBuffer(slot), S_OK);
  // Locked a second time, for reading, to show that the bytes went into the store's line and not
  // into a temporary buffer.
  ASSERT_EQ(bridge->LockLine(0, 0, 0, 3, 0, &slot, &line), S_OK);
  EXPECT_EQ(static_cast<const BYTE*>(line)[7], 0x5A);
  EXPECT_EQ(bridge->ReleaseBuffer(slot), S_OK);
  EXPECT_EQ(bridge->Release(), 0u) << "the store goes with the bridge";
}

TEST_F(BridgeTest, FailedLockWritesMinusOneAndKeepsTheSlotFree) {
  Allocate(kImageType12Bit);
  LONG slot = 5;
  void* line = reinterpret_cast<void*>(1);
  EXPECT_EQ(lock_->LockLine(0, 0, 0, 4, 0, &slot, &line), E_FAIL);
  EXPECT_EQ(slot, -1);
  EXPECT_EQ(line, nullptr);
  void** table = nullptr;
  // Time point 3 is one past the last.
  EXPECT_EQ(lock_->LockPlaneLines(0, 3, 0, 0, &slot, &table), E_FAIL);
  ASSERT_EQ(lock_->LockLine(0, 0, 0, 3, 0, &slot, &line), S_OK);
  // Slot 0 is handed out, so neither failed call left a slot taken.
  EXPECT_EQ(slot, 0);
  lock_->ReleaseBuffer(slot);
}

struct FillCase {
  const char* name;
  int code;
  // Storage mode handed to Allocate; the cases below use 0 for memory, 1 for a mapped image and 2
  // for a swapped one.
  int mode;
};

class ScanFillTest : public BridgeTest, public ::testing::WithParamInterface<FillCase> {};

// A worker thread fills every line as the scan controller does while the
// main thread reads finished lines through its own accessor.
TEST_P(ScanFillTest, WorkerFillsLinesWhileTheMainThreadReads) {
  const auto& c = GetParam();
  constexpr int kLines = 16, kSamples = 64;
  Allocate(c.code, kLines, kSamples, c.mode);
  store_->ResetTimeStamps(3);
  const size_t bytes = static_cast<size_t>(CImageGeometry::BytesPerSample(c.code));
  auto sample = [](int ch, int t, int z, int y, int x) { return static_cast<BYTE>((ch + t * 3 + z * 5 + y * 7 + x) & 0x7F); };
  std::atomic<bool> done{false};
  std::atomic<int> failures{0};
  std::thread scanner([&] {
    for (int t = 0; t < 3; ++t) {
      for (int z = 0; z < 2; ++z)
        for (int y = 0; y < kLines; ++y)
          for (int ch = 0; ch < 2; ++ch) {
            LONG slot = -1;
            void* line = nullptr;
            if (lock_->LockLine(ch, t, z, y, -1, &slot, &line) != S_OK) {
              // Counted instead of asserted: a fatal assertion on this thread would leave only the
              // lambda, not the test. Without a slot there is nothing to release, hence the
              // continue.
              ++failures;
              continue;
            }
            auto* p = static_cast<BYTE*>(line);
            for (int x = 0; x < kSamples; ++x) {
              // Clears the whole sample first, since only its first byte gets the pattern and
              // wider types would keep old bytes in the rest.
              std::memset(p + x * bytes, 0, bytes);
              p[x * bytes] = sample(ch, t, z, y, x);
            }
            if (lock_->ReleaseBuffer(slot) != S_OK) ++failures;
          }
      // Stamps 10, 11 and 12, one after each finished time point; the total time of 2.0 checked at
      // the end is the last minus the first.
      const double stamp = 10.0 + t;
      if (provider_->SetTimeStamps(t, t, 1, &stamp) != S_OK) ++failures;
    }
    done = true;
  });
  int reads = 0;
  while (!done) {
    // Made anew for each pass, so that whatever the reader holds is let go before the next one and
    // the scanner can get in.
    CImageDataAccessor reader(store_);
    if (reader.GetLine(1, 2, 1, kLines - 1, FALSE)) ++reads;
  }
  scanner.join();
  EXPECT_EQ(failures, 0);
  EXPECT_GE(reads, 0);
  for (int ch = 0; ch < 2; ++ch)
    for (int t = 0; t < 3; ++t)
      for (int z = 0; z < 2; ++z)
        for (int y = 0; y < kLines; y += 5) {
          // Read in the channel's own type, so no conversion hides a difference. The steps of 5
          // lines and 9 samples still reach the last line, 15, and the last sample, 63.
          std::vector<BYTE> line(kSamples * bytes);
          ASSERT_EQ(store_->ReadLine(ch, t, z, y, kSamples, c.code, line.data()), 1);
          for (int x = 0; x < kSamples; x += 9) ASSERT_EQ(line[x * bytes], sample(ch, t, z, y, x));
        }
  EXPECT_TRUE(store_->HasValidTimeStamps());
  EXPECT_EQ(store_->GetTotalTime(), 2.0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScanFillTest,
                         ::testing::Values(FillCase{"EightBitInMemory", 1, 0}, FillCase{"TwelveBitSwapped", 2, 2},
                                           FillCase{"SixteenBitMapped", 3, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// While a worker fills lines through the bridge as fast as it can, readers on
// two other threads check that every line they are given is whole: all its
// bytes from one fill. A reader let in while a line is being written sees two
// fills in it. The fill starts once both readers read, and goes on until each
// has checked lines during it, however the threads are scheduled: a reader
// waiting for the image's lock tries it about once a millisecond, and the
// fill takes it back at once, so the readers are let in between two lines
// only now and then (a fill that shut them out for a thousand times its
// length, seconds, fails).
TEST_F(BridgeTest, ReadersDuringAFastFillOnlyEverSeeWholeLines) {
  constexpr int kLines = 8, kSamples = 4096, kFills = 60000, kMostFills = 1000 * kFills, kChecksEach = 5;
  Allocate(1, kLines, kSamples, 0);
  std::atomic<bool> filling{false}, done{false};
  std::atomic<int> failures{0}, torn{0}, reading{0};
  std::atomic<int> checked[2] = {0, 0};
  auto read = [&](int reader, int first) {
    // Each reader keeps one accessor for its whole loop, so the Release at the end of each pass is
    // what lets the scanner have the image again.
    CImageDataAccessor access(store_);
    ++reading;
    for (int i = first; !done; ++i) {
      const auto* p = static_cast<const BYTE*>(access.GetLine((i / 3) & 1, 0, (i / 5) & 1, i % kLines, FALSE));
      if (p) {
        // Counted while the line is still held; after the Release the scanner may write into it.
        if (std::count(p, p + kSamples, p[0]) != kSamples) ++torn;
        if (filling) ++checked[reader];
      }
      access.Release();
      std::this_thread::yield();  // as a view between two reads; readers back to back would starve the fill
    }
  };
  std::thread readerA(read, 0, 0), readerB(read, 1, 7);
  while (reading < 2) std::this_thread::yield();
  std::thread scanner([&] {
    filling = true;
    // At least kFills lines are written. After that the loop goes on only while a reader has fewer
    // than kChecksEach lines, and kMostFills, 60 million and within int, ends it if one never gets
    // there.
    for (int i = 0; i < kFills || (i < kMostFills && (checked[0] < kChecksEach || checked[1] < kChecksEach)); ++i) {
      LONG slot = -1;
      void* line = nullptr;
      if (lock_->LockLine(i & 1, 0, (i / kLines) & 1, i % kLines, -1, &slot, &line) != S_OK) {
        ++failures;
        continue;
      }
      // In two halves, so that a line caught in the middle is seen torn.
      auto* p = static_cast<BYTE*>(line);
      // The indices above come back to the same line every 16 fills, and the value changes just as
      // often. Fill 0 writes 1 and fill 16 writes 2 into the same line, so two successive fills of
      // a line always differ and a mixture can be seen. After 255 the value starts again at 1.
      const int value = 1 + (i / (2 * kLines)) % 255;
      std::memset(p, value, kSamples / 2);
      // Keeps the compiler from merging or reordering the two memsets; it puts no barrier between
      // threads.
      std::atomic_signal_fence(std::memory_order_seq_cst);
      std::memset(p + kSamples / 2, value, kSamples / 2);
      if (lock_->ReleaseBuffer(slot) != S_OK) ++failures;
    }
    // Cleared before done, so that a line checked after the fill is not counted as one read during
    // it.
    filling = false;
    done = true;
  });
  scanner.join();
  readerA.join();
  readerB.join();
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(torn, 0) << "of " << checked[0] + checked[1] << " lines read";
  EXPECT_GE(checked[0], kChecksEach) << "the first reader was shut out of the fill";
  EXPECT_GE(checked[1], kChecksEach) << "the second reader was shut out of the fill";
}

// A swapped image three times the size of the swap file's write window: the
// window moves with the scan, and every line keeps what was written into it
// (planes and channels in the scan's order, then checked at their edges).
TEST_F(BridgeTest, AScanThroughASwappedImageLargerThanItsWriteWindowKeepsEveryLine) {
  constexpr int kLines = 512, kSamples = 2048;
  Allocate(kImageType8Bit, kLines, kSamples, kStorageSwap);
  auto sample = [](int ch, int t, int z, int y, int x) { return static_cast<BYTE>((ch * 31 + t * 7 + z * 5 + y * 3 + x) & 0xFF); };
  std::vector<BYTE> line(kSamples);
  for (int t = 0; t < 3; ++t)
    for (int z = 0; z < 2; ++z)
      for (int y = 0; y < kLines; ++y)
        for (int ch = 0; ch < 2; ++ch) {
          LONG slot = -1;
          void* address = nullptr;
          ASSERT_EQ(lock_->LockLine(ch, t, z, y, -1, &slot, &address), S_OK) << t << " " << z << " " << y;
          for (int x = 0; x < kSamples; ++x) line[x] = sample(ch, t, z, y, x);
          std::memcpy(address, line.data(), kSamples);
          // Released before the next lock, so one line at a time is held while the window moves.
          ASSERT_EQ(lock_->ReleaseBuffer(slot), S_OK);
        }
  for (int ch = 0; ch < 2; ++ch)
    for (int t = 0; t < 3; ++t)
      for (int z = 0; z < 2; ++z)
        for (int y : {0, 1, kLines / 2, kLines - 1}) {
          ASSERT_EQ(store_->ReadLine(ch, t, z, y, kSamples, kImageType8Bit, line.data()), 1);
          for (int x : {0, 1, kSamples / 2, kSamples - 1})
            ASSERT_EQ(line[x], sample(ch, t, z, y, x)) << ch << " " << t << " " << z << " " << y << " " << x;
        }
}

TEST_F(BridgeTest, PlaneLinesOfASwappedPlaneAreOneMappedView) {
  Allocate(kImageType12Bit, 4, 8, kStorageSwap);
  LONG slot = -1;
  void** table = nullptr;
  ASSERT_EQ(lock_->LockPlaneLines(1, 2, 1, -1, &slot, &table), S_OK);
  // Writes 100 to 103 into the last sample of each line, through the table of line addresses.
  for (int y = 0; y < 4; ++y) static_cast<WORD*>(table[y])[7] = static_cast<WORD>(100 + y);
  EXPECT_EQ(static_cast<BYTE*>(table[3]) - static_cast<BYTE*>(table[0]), 3 * 8 * 2);
  ASSERT_EQ(lock_->ReleaseBuffer(slot), S_OK);
  int v = 0;
  ASSERT_TRUE(store_->GetPixelValue(v, 1, 2, 1, 3, 7));
  EXPECT_EQ(v, 103);
}

TEST_F(BridgeTest, OnlyTheLockingThreadReleasesItsSlot) {
  Allocate(kImageType8Bit);
  LONG slot = -1;
  void* line = nullptr;
  ASSERT_EQ(lock_->LockLine(0, 0, 0, 0, -1, &slot, &line), S_OK);
  HRESULT other = S_OK;
  // Joined within the same statement, so the result is ready to read. The refusal must leave the
  // slot locked, or its owner's own release further down would fail.
  std::thread([&] { other = lock_->ReleaseBuffer(slot); }).join();
  EXPECT_EQ(other, E_ACCESSDENIED);
  EXPECT_EQ(bridge_->LockedSlotCount(), 1);
  EXPECT_EQ(lock_->ReleaseBuffer(slot), S_OK);
}

TEST_F(BridgeTest, ASlotNeverReleasedIsReportedInsteadOfFreezingOtherThreads) {
  Allocate(kImageType8Bit);
  yrel::platform::ManualClock clock;
  std::atomic<bool> locked{false}, finish{false};
  std::thread scanner([&] {
    LONG slot = -1;
    void* line = nullptr;
    lock_->LockLine(0, 0, 0, 0, -1, &slot, &line);
    locked = true;
    while (!finish) std::this_thread::yield();
    lock_->ReleaseBuffer(slot);
  });
  while (!locked) std::this_thread::yield();
  std::atomic<int> result{-1};
  std::thread reader([&] {
    BYTE bytes[8];
    result = store_->ReadLine(0, 0, 0, 1, 8, kImageType8Bit, bytes);
  });
  // The reader takes its deadline once it stops spinning: move the clock
  // past the time-out until it gives up.
  while (result == -1) {
    clock.Advance(CImageDataStore::GetLockTimeout() + 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  reader.join();
  // The reader gives up with 0 and the store reports the held slot once. The holder is still
  // waiting at this point, so the reader did not simply get the lock.
  EXPECT_EQ(result, 0);
  EXPECT_EQ(reported_, std::vector<DWORD>{kSlotHeldTooLong});
  // Only now may the holder go on. It releases the slot itself, since a release from this thread
  // would be refused.
  finish = true;
  scanner.join();
  BYTE bytes[8];
  EXPECT_EQ(store_->ReadLine(0, 0, 0, 1, 8, kImageType8Bit, bytes), 1) << "free again after the release";
}

TEST_F(BridgeTest, AWaitForALineHeldAMomentEndsWhileTheTestClockStandsStill) {
  Allocate(kImageType8Bit);
  yrel::platform::ManualClock clock;
  std::atomic<bool> locked{false};
  std::thread scanner([&] {
    LONG slot = -1;
    void* line = nullptr;
    lock_->LockLine(0, 0, 0, 0, -1, &slot, &line);
    locked = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));  // past the reader's spinning
    lock_->ReleaseBuffer(slot);
  });
  while (!locked) std::this_thread::yield();
  std::atomic<int> result{-1};
  std::thread reader([&] {
    BYTE bytes[8];
    result = store_->ReadLine(0, 0, 0, 1, 8, kImageType8Bit, bytes);
  });
  // Waits up to 500 times 10 ms, about five seconds of real time, without touching the test clock.
  for (int i = 0; i < 500 && result == -1; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Taken before the clock is moved, so that a reader freed only by the time-out below still
  // counts as a failure.
  const int seen = result;
  if (seen == -1) clock.Advance(CImageDataStore::GetLockTimeout() + 1);  // unstick a reader that waits on the clock
  reader.join();
  scanner.join();
  EXPECT_EQ(seen, 1) << "the reader waited for the test clock, not for the lock";
  EXPECT_TRUE(reported_.empty());
}

TEST_F(BridgeTest, RegionsAreReadWithStepsAndConversionAndWrittenFromAWiderBuffer) {
  Allocate(kImageType12Bit, 4, 8);
  std::vector<WORD> words(8 * 4);
  // Multiples of 16, so that the 8-bit conversion, a shift right by 4, gives back the index i; the
  // largest is 31 * 16 = 496.
  for (size_t i = 0; i < words.size(); ++i) words[i] = static_cast<WORD>(i * 16);
  ASSERT_EQ(store_->WriteRegion(1, 0, 0, 1, 2, 8, 4, 1, 1, 12, words.data()), 1);
  // Every second sample of every second line, as 8-bit.
  BYTE bytes[4 * 2] = {};
  ASSERT_EQ(provider_->ReadRegion(1, 0, 0, 1, 2, 2, 2, 1, 1, 4, 2, 1, 1, kImageType8Bit, sizeof bytes, bytes), S_OK);
  std::vector<BYTE> want(8);
  ASSERT_EQ(store_->ReadSubregion(1, 0, 0, 1, 2, 2, 2, 1, 1, 4, 2, 1, 1, kImageType8Bit, want.data()), 1);
  EXPECT_EQ(std::vector<BYTE>(bytes, bytes + 8), want);
  // Type 0: the channel's own.
  WORD own[8] = {};
  ASSERT_EQ(provider_->ReadRegion(1, 0, 3, 1, 2, 1, 1, 1, 1, 8, 1, 1, 1, 0, sizeof own, own), S_OK);
  EXPECT_EQ(own[5], words[3 * 8 + 5]);

  // Two lines of three samples out of a buffer five samples wide.
  WORD wide[5 * 2];
  for (int i = 0; i < 10; ++i) wide[i] = static_cast<WORD>(1000 + i);
  ASSERT_EQ(provider_->WriteRegion(1, 2, 1, 1, 2, 1, 1, 1, 1, 3, 2, 1, 1, 5, 2, 1, 0, sizeof wide, wide), S_OK);
  WORD back[8 * 4] = {};
  ASSERT_EQ(store_->ReadSubregion(1, 0, 0, 1, 2, 1, 1, 1, 1, 8, 4, 1, 1, kImageType12Bit, back), 1);
  EXPECT_EQ(back[1 * 8 + 2], 1000);
  EXPECT_EQ(back[1 * 8 + 4], 1002);
  EXPECT_EQ(back[2 * 8 + 2], 1005) << "the second row starts five samples on";
  EXPECT_EQ(back[1 * 8 + 5], words[1 * 8 + 5]) << "beyond the count untouched";
  EXPECT_EQ(back[0], words[0]);
}

TEST_F(BridgeTest, BadRegionArgumentsAreRefusedAndChangeNothing) {
  Allocate(kImageType8Bit, 4, 8);
  BYTE buffer[64] = {};
  // Reading and writing have separate answers because only writing refuses steps and looks at the
  // row width of the buffer. Eight samples of four lines need 32 bytes, so 31 is too small. Four
  // samples at step 3 would touch 0, 3, 6 and 9, and a line ends at 7.
  const struct {
    const char* what;
    LONG stepX, countX, countY, extentX, bytes;
    void* buffer;
    HRESULT read, write;
  } cases[] = {
      {"no buffer", 1, 4, 2, 4, 64, nullptr, E_INVALIDARG, E_INVALIDARG},
      {"a buffer too small", 1, 8, 4, 8, 31, buffer, E_INVALIDARG, E_INVALIDARG},
      {"no samples", 1, 0, 2, 4, 64, buffer, E_INVALIDARG, E_INVALIDARG},
      {"a step on writing", 2, 4, 2, 4, 64, buffer, S_OK, E_INVALIDARG},
      {"more samples than the buffer's rows", 1, 6, 2, 4, 64, buffer, S_OK, E_INVALIDARG},
      {"past the line's end", 1, 9, 1, 9, 64, buffer, E_INVALIDARG, E_INVALIDARG},
      {"steps past the line's end", 3, 4, 1, 4, 64, buffer, E_INVALIDARG, E_INVALIDARG},
  };
  std::vector<BYTE> before(8 * 4);
  ASSERT_EQ(store_->ReadSubregion(0, 0, 0, 0, 0, 1, 1, 1, 1, 8, 4, 1, 1, kImageType8Bit, before.data()), 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::memset(buffer, 0x77, sizeof buffer);
    EXPECT_EQ(provider_->ReadRegion(0, 0, 0, 0, 0, c.stepX, 1, 1, 1, c.countX, c.countY, 1, 1, 0, c.bytes, c.buffer),
              c.read);
    // Filled again because a successful read has just replaced the contents; a write that wrongly
    // went through would now carry 0x77 into the plane.
    std::memset(buffer, 0x77, sizeof buffer);
    EXPECT_EQ(provider_->WriteRegion(0, 0, 0, 0, 0, c.stepX, 1, 1, 1, c.countX, c.countY, 1, 1, c.extentX, c.countY, 1,
                                     0, c.bytes, c.buffer),
              c.write);
    std::vector<BYTE> after(8 * 4);
    ASSERT_EQ(store_->ReadSubregion(0, 0, 0, 0, 0, 1, 1, 1, 1, 8, 4, 1, 1, kImageType8Bit, after.data()), 1);
    EXPECT_EQ(after, before);
  }
  // The arguments of the next call would be valid for this image, so E_FAIL, not E_INVALIDARG,
  // tells that the store is gone.
  bridge_->SetStore(nullptr);
  EXPECT_EQ(provider_->ReadRegion(0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 64, buffer), E_FAIL) << "no store";
}
}  // namespace
