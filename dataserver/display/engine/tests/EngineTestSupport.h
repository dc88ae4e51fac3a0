#pragma once
// Shared pieces of the engine tests: stores of random 8- and 12-bit
// channels in memory or swapped, the section sample of a store read through
// the store's own accessor, and guarded targets.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "dataserver/display/engine/RenderParameters.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/image/ImageMessages.h"

namespace enginetest {

constexpr int kAxes[12][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 2}, {1, 3},
                              {2, 0}, {2, 1}, {2, 3}, {3, 0}, {3, 1}, {3, 2}};

// A store of random samples; released with the object.
class TestStore {
 public:
  // dims: channels, time points, planes, lines, samples.
  TestStore(int channels, int times, int planes, int lines, int samples, int type, int mode, unsigned seed)
      : TestStore(std::vector<int>(channels, type), times, planes, lines, samples, mode, seed) {}
  // One data type per channel.
  TestStore(const std::vector<int>& types, int times, int planes, int lines, int samples, int mode, unsigned seed) {
    store_ = new CImageDataStore;
    const int channels = static_cast<int>(types.size());
    EXPECT_EQ(store_->Allocate(channels, times, planes, lines, samples, types.data(), mode, nullptr), 1);
    std::mt19937 rng(seed);
    std::vector<WORD> line(samples);
    for (int c = 0; c < channels; ++c) {
      const int max = types[c] == kImageType12Bit ? 4095 : 255;
      for (int t = 0; t < times; ++t)
        for (int z = 0; z < planes; ++z)
          for (int y = 0; y < lines; ++y) {
            for (auto& v : line) v = static_cast<WORD>(rng() % (max + 1));
            samples_.insert(samples_.end(), line.begin(), line.end());
            if (types[c] == kImageType8Bit) {
              std::vector<BYTE> bytes(line.begin(), line.end());
              store_->WriteLine(c, t, z, y, samples, kImageType8Bit, bytes.data());
            } else {
              store_->WriteLine(c, t, z, y, samples, kImageType12Bit, line.data());
            }
          }
    }
    root_ = store_->LockData(&geometry_);
    store_->UnlockData();
  }
  ~TestStore() { store_->Release(); }
  TestStore(const TestStore&) = delete;
  TestStore& operator=(const TestStore&) = delete;

  CImageDataStore* store() const { return store_; }
  ImageWord* root() const { return root_; }
  const CImageGeometry& geometry() const { return *geometry_; }
  // The raw sample written at axis indices x, y, z, t.
  int Sample(int channel, int x, int y, int z, int t) const {
    const CImageGeometry& g = *geometry_;
    const size_t index =
        (((static_cast<size_t>(channel) * g.m_nTimePoints + t) * g.m_nPlanes + z) * g.m_nLines + y) * g.m_nSamples + x;
    return samples_[index];
  }
  // The sample now in the store (raw while the store has no lookup tables).
  int Stored(int channel, int x, int y, int z, int t) const {
    int v = 0;
    EXPECT_TRUE(store_->GetPixelValue(v, channel, t, z, y, x));
    return v;
  }
  // Sample (row r, column s) of a section whose other axes sit at the fixed indices.
  int SectionSample(int channel, int pair, int r, int s, const int fixed[4]) const {
    int idx[4] = {fixed[0], fixed[1], fixed[2], fixed[3]};
    idx[kAxes[pair][0]] = s;
    idx[kAxes[pair][1]] = r;
    return Sample(channel, idx[0], idx[1], idx[2], idx[3]);
  }

 private:
  CImageDataStore* store_;
  std::vector<WORD> samples_;  // channel, time, plane, line, sample
  ImageWord* root_ = nullptr;
  const CImageGeometry* geometry_ = nullptr;
};

// A target with guard rows and guard bytes at the end of every row.
struct GuardedTarget {
  static constexpr BYTE kGuard = 0xA5;
  static constexpr int kGuardRows = 2;
  GuardedTarget(int w, int h, int bpp) : width(w), height(h), bytesPerPixel(bpp), stride(w * bpp + 5) {
    memory.assign(static_cast<size_t>(stride) * (h + 2 * kGuardRows), kGuard);
  }
  BYTE* Bits() { return memory.data() + static_cast<size_t>(stride) * kGuardRows; }
  BYTE* Pixel(int row, int column) { return Bits() + static_cast<size_t>(row) * stride + column * bytesPerPixel; }
  int width, height, bytesPerPixel, stride;
  std::vector<BYTE> memory;
};

// Index of the first byte where two buffers differ, or -1.
inline long FirstDifference(const std::vector<BYTE>& a, const std::vector<BYTE>& b) {
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i] != b[i]) return static_cast<long>(i);
  return a.size() == b.size() ? -1 : static_cast<long>(std::min(a.size(), b.size()));
}

// The store's lock is free for another thread.
inline bool StoreUnlocked(CImageDataStore* store) {
  bool free = false;
  std::thread other([&] {
    free = store->TryLock();
    if (free) store->UnlockData();
  });
  other.join();
  return free;
}

// Random bit mask rows of a rectangle `width` pixels wide, padded to 32 bits.
inline std::vector<BYTE> RandomBitMask(int width, int height, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<BYTE> bits(static_cast<size_t>((width + 31) / 32 * 4) * height);
  for (auto& b : bits) b = static_cast<BYTE>(rng());
  return bits;
}
inline bool MaskBit(const std::vector<BYTE>& bits, int width, int column, int row) {
  const size_t stride = (width + 31) / 32 * 4;
  return (bits[row * stride + column / 8] >> (column % 8)) & 1;
}

// Reports recorded instead of shown, for the duration of a test.
class SilentImageMessages {
 public:
  SilentImageMessages() { old_ = SetImageMessageSink({[this](DWORD code) { codes.push_back(code); }, {}, {}}); }
  ~SilentImageMessages() { SetImageMessageSink(old_); }
  std::vector<DWORD> codes;

 private:
  ImageMessageSink old_;
};

}  // namespace enginetest
