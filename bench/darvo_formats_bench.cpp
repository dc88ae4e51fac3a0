// Save and load of a two-channel 1024 x 1024 x 64 stack of 8-bit and 12-bit
// samples as native image files, plain and LZW-packed, each beside libtiff
// writing and reading the same planes the same way (plain strips, or LZW with
// horizontal differencing) in the same iteration. Saves end with the file on
// the disk on both sides; loads read into fresh memory on both sides. Rates
// are MB/s of sample bytes.
#include <benchmark/benchmark.h>
#include <tiffio.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "dataserver/image/ImageDataStore.h"
#include "dataserver/image/ImageMessages.h"
#include "dataserver/formats/NativeImageReader.h"
#include "dataserver/formats/NativeImageWriter.h"
#include "platform/base/FileMapping.h"
#include "platform/base/VirtualMemory.h"

namespace {

constexpr int kX = 1024, kY = 1024, kZ = 64, kC = 2;

std::string FilePath(const char* name) {
  const char* tmp = std::getenv("TMPDIR");
  return std::string(tmp && *tmp ? tmp : "/tmp") + "/" + name;
}

// A specimen-like plane: smooth structures with shot noise, as a scan gives.
std::vector<uint8_t> Plane(int type, int c, int z) {
  const int bytes = type == kImageType8Bit ? 1 : 2;
  const int top = type == kImageType8Bit ? 255 : 4095;
  std::vector<uint8_t> plane(static_cast<size_t>(kX) * kY * bytes);
  std::mt19937 rng(static_cast<unsigned>(c * 131 + z));
  std::uniform_int_distribution<int> noise(-3, 3);
  for (int y = 0; y < kY; ++y)
    for (int x = 0; x < kX; ++x) {
      const int cell = ((x / 64 + y / 64 + z / 8 + c) % 3) * top / 4;
      int v = cell + ((x * 3 + y * 5 + z) % 37) + noise(rng);
      v = v < 0 ? 0 : v > top ? top : v;
      const size_t i = static_cast<size_t>(y) * kX + x;
      if (bytes == 1)
        plane[i] = static_cast<uint8_t>(v);
      else
        reinterpret_cast<uint16_t*>(plane.data())[i] = static_cast<uint16_t>(v);
    }
  return plane;
}

struct Stack {
  int type;
  std::vector<std::vector<uint8_t>> planes;  // channel-major: c * kZ + z
  CImageDataStore* store = nullptr;
};

Stack& StackOf(int type) {
  static Stack stacks[2];
  Stack& s = stacks[type == kImageType8Bit ? 0 : 1];
  if (!s.store) {
    TIFFSetWarningHandler(nullptr);  // two-sample planes without extra-sample tags
    SetImageMessageSink({[](DWORD) {}, {}, {}});
    s.type = type;
    s.store = new CImageDataStore;
    const int types[] = {type, type};
    s.store->Allocate(kC, 1, kZ, kY, kX, types, -1, nullptr);
    const int bytes = type == kImageType8Bit ? 1 : 2;
    for (int c = 0; c < kC; ++c)
      for (int z = 0; z < kZ; ++z) {
        s.planes.push_back(Plane(type, c, z));
        for (int y = 0; y < kY; ++y)
          s.store->WriteLine(c, 0, z, y, kX, type, s.planes.back().data() + static_cast<size_t>(y) * kX * bytes);
      }
  }
  return s;
}

int64_t StackBytes(int type) { return int64_t{kX} * kY * kZ * kC * (type == kImageType8Bit ? 1 : 2); }

// One iteration runs our path and libtiff's on the same planes, each timed
// on its own; the manual time is ours, and "ratio" is libtiff's time over
// ours (above 1: ours is faster).
struct PairTimer {
  using Clock = std::chrono::steady_clock;
  double ours = 0, peer = 0;
  template <class F>
  static double Time(F f) {
    const Clock::time_point start = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - start).count();
  }
  void Report(benchmark::State& state, int64_t bytes) const {
    const double n = static_cast<double>(state.iterations()) * static_cast<double>(bytes);
    state.counters["ours_MBps"] = ours > 0 ? n / ours / 1e6 : 0.0;
    state.counters["libtiff_MBps"] = peer > 0 ? n / peer / 1e6 : 0.0;
    state.counters["ratio"] = ours > 0 ? peer / ours : 0.0;
    state.SetBytesProcessed(state.iterations() * bytes);
  }
};

// libtiff's file of the same planes: one directory per plane, one strip per
// channel, plain or LZW with horizontal differencing.
void WriteTiff(const Stack& s, const std::string& path, bool lzw) {
  const int bits = s.type == kImageType8Bit ? 8 : 16;
  const tmsize_t bytes = static_cast<tmsize_t>(kX) * kY * bits / 8;
  TIFF* tif = TIFFOpen(path.c_str(), "w");
  if (!tif) return;
  for (int z = 0; z < kZ; ++z) {
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, kX);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, kY);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, kC);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_SEPARATE);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, kY);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    if (lzw) {
      TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
      TIFFSetField(tif, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    }
    for (int c = 0; c < kC; ++c)
      TIFFWriteEncodedStrip(tif, static_cast<uint32_t>(c),
                            const_cast<uint8_t*>(s.planes[static_cast<size_t>(c * kZ + z)].data()), bytes);
    TIFFWriteDirectory(tif);
  }
  TIFFClose(tif);
}

// A native save commits its file to the disk before it renames it over the
// target; libtiff's file is flushed the same way so both saves end durable.
void Flush(const std::string& path) {
  const int fd = open(path.c_str(), O_RDWR);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Reads libtiff's file into `planes` (channel-major, plane after plane);
// false when a strip is short.
bool ReadTiff(const std::string& path, int type, uint8_t* planes) {
  const tmsize_t bytes = static_cast<tmsize_t>(kX) * kY * (type == kImageType8Bit ? 1 : 2);
  TIFF* tif = TIFFOpen(path.c_str(), "r");
  if (!tif) return false;
  bool ok = true;
  int z = 0;
  do {
    for (int c = 0; c < kC; ++c)
      ok = ok && TIFFReadEncodedStrip(tif, static_cast<uint32_t>(c),
                                      planes + static_cast<size_t>(c * kZ + z) * static_cast<size_t>(bytes),
                                      bytes) == bytes;
    ++z;
  } while (TIFFReadDirectory(tif) && z < kZ);
  TIFFClose(tif);
  return ok && z == kZ;
}

// args: data type, LZW
void BM_Save(benchmark::State& state) {
  Stack& s = StackOf(static_cast<int>(state.range(0)));
  const bool lzw = state.range(1) != 0;
  const std::string ours = FilePath("bench_save.kqv"), theirs = FilePath("bench_save.tif");
  CNativeImageWriter writer;
  PairTimer timer;
  for (auto _ : state) {
    bool ok = true;
    const double t = PairTimer::Time(
        [&] { ok = writer.WriteImages(ours.c_str(), s.store, nullptr, nullptr, nullptr, lzw) == 1; });
    if (!ok) {
      state.SkipWithError("save failed");
      break;
    }
    timer.ours += t;
    timer.peer += PairTimer::Time([&] {
      WriteTiff(s, theirs, lzw);
      Flush(theirs);
    });
    state.SetIterationTime(t);
  }
  for (const std::string* path : {&ours, &theirs}) {
    FILE* f = std::fopen(path->c_str(), "rb");
    if (!f) continue;
    std::fseek(f, 0, SEEK_END);
    state.counters[path == &ours ? "ours_file_MB" : "libtiff_file_MB"] = static_cast<double>(std::ftell(f)) / 1e6;
    std::fclose(f);
  }
  timer.Report(state, StackBytes(s.type));
  std::remove(ours.c_str());
  std::remove(theirs.c_str());
}

// Both sides read into fresh memory each time: ours into a new store,
// libtiff's into newly committed pages of the stack's size.
void BM_Load_FreshMemory(benchmark::State& state) {
  Stack& s = StackOf(static_cast<int>(state.range(0)));
  const bool lzw = state.range(1) != 0;
  const std::string ours = FilePath("bench_load.kqv"), theirs = FilePath("bench_load.tif");
  CNativeImageWriter writer;
  writer.WriteImages(ours.c_str(), s.store, nullptr, nullptr, nullptr, lzw);
  WriteTiff(s, theirs, lzw);
  CNativeImageReader reader;
  PairTimer timer;
  const size_t bytes = static_cast<size_t>(StackBytes(s.type));
  for (auto _ : state) {
    bool ok = true;
    const double t = PairTimer::Time([&] {
      auto* loaded = new CImageDataStore;
      ok = reader.ReadImageData(ours.c_str(), loaded, nullptr, 0, TRUE) == 1;
      loaded->Release();
    });
    timer.ours += t;
    timer.peer += PairTimer::Time([&] {
      auto* planes = static_cast<uint8_t*>(VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
      ok = ok && planes && ReadTiff(theirs, s.type, planes);
      if (planes) VirtualFree(planes, 0, MEM_RELEASE);
    });
    if (!ok) {
      state.SkipWithError("load failed");
      break;
    }
    state.SetIterationTime(t);
  }
  timer.Report(state, static_cast<int64_t>(bytes));
  std::remove(ours.c_str());
  std::remove(theirs.c_str());
}

}  // namespace

BENCHMARK(BM_Save)
    ->ArgsProduct({{kImageType8Bit, kImageType12Bit}, {0, 1}})
    ->ArgNames({"type", "lzw"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_Load_FreshMemory)
    ->ArgsProduct({{kImageType8Bit, kImageType12Bit}, {0, 1}})
    ->ArgNames({"type", "lzw"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

BENCHMARK_MAIN();
