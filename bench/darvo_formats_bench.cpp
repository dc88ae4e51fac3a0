// Save and load of a two-channel 1024 x 1024 x 64 stack of 8-bit and 12-bit
// samples as native image files, packed and plain, beside libtiff writing
// and reading the same planes as plain strips (the limit of the disk path)
// in the same run. Rates are MB/s of sample bytes.
#include <benchmark/benchmark.h>
#include <tiffio.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "dataserver/image/ImageDataStore.h"
#include "dataserver/image/ImageMessages.h"
#include "dataserver/formats/NativeImageReader.h"
#include "dataserver/formats/NativeImageWriter.h"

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

// args: data type, packed
void BM_NativeSave(benchmark::State& state) {
  Stack& s = StackOf(static_cast<int>(state.range(0)));
  const std::string path = FilePath("bench_save.kqv");
  CNativeImageWriter writer;
  for (auto _ : state) {
    if (writer.WriteImages(path.c_str(), s.store, nullptr, nullptr, nullptr, state.range(1) != 0) != 1)
      state.SkipWithError("save failed");
  }
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f) {
    std::fseek(f, 0, SEEK_END);
    state.counters["file_MB"] = static_cast<double>(std::ftell(f)) / 1e6;
    std::fclose(f);
  }
  state.SetBytesProcessed(state.iterations() * StackBytes(s.type));
  std::remove(path.c_str());
}

void BM_NativeLoad(benchmark::State& state) {
  Stack& s = StackOf(static_cast<int>(state.range(0)));
  const std::string path = FilePath("bench_load.kqv");
  CNativeImageWriter writer;
  writer.WriteImages(path.c_str(), s.store, nullptr, nullptr, nullptr, state.range(1) != 0);
  CNativeImageReader reader;
  for (auto _ : state) {
    auto* loaded = new CImageDataStore;
    if (reader.ReadImageData(path.c_str(), loaded, nullptr, 0, TRUE) != 1) state.SkipWithError("load failed");
    loaded->Release();
  }
  state.SetBytesProcessed(state.iterations() * StackBytes(s.type));
  std::remove(path.c_str());
}

void WritePlainTiff(const Stack& s, const std::string& path) {
  const int bits = s.type == kImageType8Bit ? 8 : 16;
  const tmsize_t bytes = static_cast<tmsize_t>(kX) * kY * bits / 8;
  TIFF* tif = TIFFOpen(path.c_str(), "w");
  for (int z = 0; z < kZ; ++z) {
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, kX);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, kY);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, kC);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_SEPARATE);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, kY);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    for (int c = 0; c < kC; ++c)
      TIFFWriteEncodedStrip(tif, static_cast<uint32_t>(c), const_cast<uint8_t*>(s.planes[static_cast<size_t>(c * kZ + z)].data()), bytes);
    TIFFWriteDirectory(tif);
  }
  TIFFClose(tif);
}

void BM_LibtiffPlainWrite(benchmark::State& state) {
  Stack& s = StackOf(static_cast<int>(state.range(0)));
  const std::string path = FilePath("bench_libtiff.tif");
  for (auto _ : state) WritePlainTiff(s, path);
  state.SetBytesProcessed(state.iterations() * StackBytes(s.type));
  std::remove(path.c_str());
}

void BM_LibtiffPlainRead(benchmark::State& state) {
  Stack& s = StackOf(static_cast<int>(state.range(0)));
  const std::string path = FilePath("bench_libtiff_read.tif");
  WritePlainTiff(s, path);
  const tmsize_t bytes = static_cast<tmsize_t>(kX) * kY * (s.type == kImageType8Bit ? 1 : 2);
  std::vector<std::vector<uint8_t>> planes(static_cast<size_t>(kC * kZ), std::vector<uint8_t>(static_cast<size_t>(bytes)));
  for (auto _ : state) {
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    if (!tif) {
      state.SkipWithError("no libtiff file");
      break;
    }
    int z = 0;
    do {
      for (int c = 0; c < kC; ++c)
        TIFFReadEncodedStrip(tif, static_cast<uint32_t>(c), planes[static_cast<size_t>(c * kZ + z)].data(), bytes);
      ++z;
    } while (TIFFReadDirectory(tif) && z < kZ);
    TIFFClose(tif);
  }
  state.SetBytesProcessed(state.iterations() * StackBytes(s.type));
  std::remove(path.c_str());
}

}  // namespace

BENCHMARK(BM_NativeSave)->ArgsProduct({{kImageType8Bit, kImageType12Bit}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NativeLoad)->ArgsProduct({{kImageType8Bit, kImageType12Bit}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LibtiffPlainWrite)->Arg(kImageType8Bit)->Arg(kImageType12Bit)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LibtiffPlainRead)->Arg(kImageType8Bit)->Arg(kImageType12Bit)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
