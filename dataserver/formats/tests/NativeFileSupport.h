#pragma once
// Shared pieces of the native file tests: stores filled with a known
// pattern, sample-by-sample comparison, a temporary folder and the file's
// bytes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "dataserver/foundation/ProgressThread.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/image/ImageMessages.h"

namespace native_test {

using Bytes = std::vector<uint8_t>;

struct Shape {
  std::vector<int> types;  // one per channel
  int x, y, z, t;
};

// A sample value of the pattern, fitting the type (12-bit data below 4096).
inline uint64_t Pattern(int type, int c, int t, int z, int y, int x) {
  uint64_t v = (static_cast<uint64_t>(c) * 7919u + t * 104729u + z * 1299709u + y * 31u + x * 17u) ^ (x * y * 3u);
  switch (type) {
    case kImageType8Bit: return v & 0xFF;
    case kImageType12Bit: return v & 0xFFF;
    case kImageType16Bit: return (v * 40503u) & 0xFFFF;
    case kImageType32Bit: return (v * 2654435761u) & 0xFFFFFFFFu;
    default: return v * 0x9E3779B97F4A7C15ull;
  }
}

inline void FillLine(std::vector<uint8_t>& line, int type, int c, int t, int z, int y, int x) {
  const int bytes = CImageGeometry::BytesPerSample(type);
  line.assign(static_cast<size_t>(x) * bytes, 0);
  for (int i = 0; i < x; ++i) {
    const uint64_t v = Pattern(type, c, t, z, y, i);
    if (type == kImageTypeFloat) {
      const float f = static_cast<float>(v % 100000) * 0.25f;
      std::memcpy(line.data() + 4 * i, &f, 4);
    } else {
      std::memcpy(line.data() + static_cast<size_t>(i) * bytes, &v, static_cast<size_t>(bytes));
    }
  }
}

struct StoreRelease {
  void operator()(CImageDataStore* s) const { s->Release(); }
};
using StorePtr = std::unique_ptr<CImageDataStore, StoreRelease>;

// The 12-byte entry of `tag` in the IFD at `ifd`, or null.
inline uint8_t* IfdEntry(Bytes& f, uint32_t ifd, uint16_t tag) {
  const uint16_t n = static_cast<uint16_t>(f[ifd] | f[ifd + 1] << 8);
  for (uint16_t i = 0; i < n; ++i) {
    uint8_t* e = f.data() + ifd + 2 + 12 * i;
    if ((e[0] | e[1] << 8) == tag) return e;
  }
  return nullptr;
}

inline CImageDataStore* MakeStore(const Shape& s, int kind = 0) {
  auto* store = new CImageDataStore;
  store->SetImageKind(kind);
  const int C = static_cast<int>(s.types.size());
  EXPECT_TRUE(store->Allocate(C, s.t, s.z, s.y, s.x, s.types.data(), -1, nullptr));
  std::vector<uint8_t> line;
  for (int c = 0; c < C; ++c)
    for (int t = 0; t < s.t; ++t)
      for (int z = 0; z < s.z; ++z)
        for (int y = 0; y < s.y; ++y) {
          // A mean-of-regions image keeps one value per region in line 0 of plane 0.
          if (kind == 7 && (z > 0 || y > 0)) continue;
          FillLine(line, s.types[c], c, t, z, y, kind == 7 ? s.z : s.x);
          EXPECT_TRUE(store->WriteLine(c, t, z, y, kind == 7 ? s.z : s.x, s.types[c], line.data()));
        }
  return store;
}

// Every sample of `a` equals the one of `b`; returns the number of lines that differ.
inline int DifferingLines(CImageDataStore& a, CImageDataStore& b) {
  const CImageGeometry ga = a.GetGeometry(), gb = b.GetGeometry();
  if (!ga.SameAs(gb)) return -1;
  int differ = 0;
  std::vector<uint8_t> la, lb;
  for (DWORD c = 0; c < ga.m_nChannels; ++c) {
    const int type = ga.GetChannelDataType(static_cast<int>(c));
    la.assign(ga.m_nSamples * static_cast<size_t>(CImageGeometry::BytesPerSample(type)), 0);
    lb.assign(la.size(), 1);
    for (DWORD t = 0; t < ga.m_nTimePoints; ++t)
      for (DWORD z = 0; z < ga.m_nPlanes; ++z)
        for (DWORD y = 0; y < ga.m_nLines; ++y) {
          a.ReadLine(c, t, z, y, ga.m_nSamples, type, la.data());
          b.ReadLine(c, t, z, y, ga.m_nSamples, type, lb.data());
          differ += la != lb;
        }
  }
  return differ;
}

class TempFolder {
 public:
  // A new folder each time: a folder left by an earlier process of the same
  // id would hand its files to this test.
  TempFolder() {
    std::string name = (std::filesystem::path(::testing::TempDir()) / "native_XXXXXX").string();
    if (!::mkdtemp(name.data())) throw std::runtime_error("no temporary folder");
    m_path = name;
  }
  ~TempFolder() { std::filesystem::remove_all(m_path); }
  std::string File(const std::string& name) const { return (m_path / name).string(); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(m_path)) names.push_back(e.path().filename().string());
    return names;
  }

 private:
  std::filesystem::path m_path;
};

// A progress object that asks to stop once `polls` questions have been answered.
class StoppingJob : public CProgressThread {
 public:
  explicit StoppingJob(int polls) : m_polls(polls) {}
  BOOL WaitForStopRequest(DWORD) override { return --m_polls < 0; }

 private:
  int m_polls;
};

// An 8-bit store whose sample (c, x, y, z, t) is value(c, x, y, z, t).
inline CImageDataStore* ValueStore(int channels, int x, int y, int z, int t, uint8_t (*value)(int, int, int, int, int)) {
  auto* store = new CImageDataStore;
  std::vector<int> types(channels, kImageType8Bit);
  EXPECT_TRUE(store->Allocate(channels, t, z, y, x, types.data(), -1, nullptr));
  std::vector<uint8_t> line(x);
  for (int c = 0; c < channels; ++c)
    for (int k = 0; k < t; ++k)
      for (int p = 0; p < z; ++p)
        for (int r = 0; r < y; ++r) {
          for (int i = 0; i < x; ++i) line[i] = value(c, i, r, p, k);
          EXPECT_TRUE(store->WriteLine(c, k, p, r, x, kImageType8Bit, line.data()));
        }
  return store;
}

Bytes ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const Bytes& bytes);

// Image data messages recorded instead of shown, for the store calls.
class QuietStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { m_old = SetImageMessageSink({[](DWORD) {}, {}, {}}); }
  void TearDown() override { SetImageMessageSink(m_old); }

 private:
  ImageMessageSink m_old;
};

}  // namespace native_test
