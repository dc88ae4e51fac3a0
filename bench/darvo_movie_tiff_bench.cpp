// Import of a 100-file 16-bit TIFF series through its format beside
// libtiff reading the same strips, and parse plus import of a 10,000-frame
// uncompressed movie beside ffmpeg decoding it to nothing, each pair timed
// in the same iteration. "ratio" is the anchor's time over ours (above 1:
// ours is faster).
#include <benchmark/benchmark.h>
#include <tiffio.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "dataserver/formats/ExportSettings.h"
#include "dataserver/formats/QuickTimeMovie.h"
#include "dataserver/formats/Tiff16Format.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/image/ImageMessages.h"

namespace {

// kSide is both the width and the height of a TIFF plane; kFiles is the number of planes, one per
// file.
constexpr int kFiles = 100, kSide = 256, kFrames = 10000;

std::string FilePath(const std::string& name) {
  const char* tmp = std::getenv("TMPDIR");
  return std::string(tmp && *tmp ? tmp : "/tmp") + "/movie_tiff_bench_" + name;
}

double Seconds(std::chrono::steady_clock::time_point a) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
}

// Lets a unique_ptr give up a store through Release() instead of delete, also when an iteration
// ends early.
struct Release {
  void operator()(CImageDataStore* s) const { s->Release(); }
};

// The series series000.tif .. series099.tif, written once.
std::string Series() {
  // The initialiser of the static runs once per process, so later calls only return the name. The
  // benchmark calls it before its timed loop.
  static const std::string first = [] {
    CImageDataStore* store = new CImageDataStore;
    const int types[1] = {kImageType12Bit};
    store->Allocate(1, 1, kFiles, kSide, kSide, types, -1, nullptr);
    std::vector<uint16_t> line(kSide);
    for (int z = 0; z < kFiles; ++z)
      for (int y = 0; y < kSide; ++y) {
        // A gradient that differs from plane to plane. The largest value is 255 * 7 + 255 * 3 + 99
        // * 11 = 3639, which fits in 12 bits.
        for (int x = 0; x < kSide; ++x) line[x] = static_cast<uint16_t>((x * 7 + y * 3 + z * 11) & 0xFFF);
        store->WriteLine(0, 0, z, y, kSide, kImageType12Bit, line.data());
      }
    CTiff16Format format(CTiff16Format::eSixteenBit);
    CExportSettings settings;
    settings.m_series = CExportSettings::eRawDataSeries;
    settings.m_channelForGreen = settings.m_channelForBlue = -1;
    // The exporter gets the plain name and numbers the files itself with three digits. The
    // returned first name and the names built in LibtiffStrips depend on that pattern.
    format.ExportSeries(store, FilePath("series.tif").c_str(), nullptr, &settings, nullptr);
    store->Release();
    return FilePath("series000.tif");
  }();
  return first;
}

void LibtiffStrips(int files, std::vector<uint16_t>& into) {
  // The buffer holds one file, 65,536 samples or 131,072 bytes, and each file overwrites the one
  // before. A file must not decode to more than that.
  into.resize(static_cast<size_t>(kSide) * kSide);
  for (int z = 0; z < files; ++z) {
    char name[32];
    std::snprintf(name, sizeof name, "series%03d.tif", z);
    TIFF* t = TIFFOpen(FilePath(name).c_str(), "r");
    if (!t) continue;
    tmsize_t at = 0;
    // Strips are placed one behind the other: "at" counts bytes, not samples, and grows by the
    // decoded size that libtiff returns. The size -1 asks for the whole strip.
    for (tstrip_t s = 0; s < TIFFNumberOfStrips(t); ++s)
      at += TIFFReadEncodedStrip(t, s, reinterpret_cast<uint8_t*>(into.data()) + at, -1);
    TIFFClose(t);
  }
}

void BM_Tiff16Series(benchmark::State& state) {
  SetImageMessageSink({[](DWORD) {}, {}, {}});
  TIFFSetWarningHandler(nullptr);  // the entries' customary order draws a warning per file
  const std::string first = Series();
  double ours = 0, anchor = 0;
  std::vector<uint16_t> strips;
  for (auto _ : state) {
    // A new store for each iteration, made before the clock starts, so each import begins with an
    // empty one.
    std::unique_ptr<CImageDataStore, Release> store(new CImageDataStore);
    CTiff16Format format(CTiff16Format::eSixteenBit);
    CImportSettings settings;
    // Only the first file's name is passed to the import; this setting makes it take the series.
    settings.m_series = true;
    auto a = std::chrono::steady_clock::now();
    if (format.ImportImages(store.get(), 0, 0, first.c_str(), &settings, nullptr) != 1) state.SkipWithError("import failed");
    const double f = Seconds(a);
    a = std::chrono::steady_clock::now();
    LibtiffStrips(kFiles, strips);
    const double l = Seconds(a);
    benchmark::DoNotOptimize(strips.data());
    ours += f, anchor += l;
    // Only the import counts as the iteration's time. The libtiff time goes into the counters
    // alone.
    state.SetIterationTime(f);
  }
  // "ours" is the sum over all iterations, so the file count is multiplied by them too: 5
  // iterations make 500 files.
  state.counters["files/s"] = kFiles * state.iterations() / ours;
  state.counters["libtiff files/s"] = kFiles * state.iterations() / anchor;
  state.counters["ratio"] = anchor / ours;
}

// Makes the movie once per process. A frame is 64 * 48 * 3 = 9216 bytes, so 10,000 frames take
// about 92 MB. If the command fails, the empty path is kept as the result and the benchmark is
// skipped.
std::string Movie() {
  static const std::string path = [] {
    const std::string p = FilePath("raw.mov");
    const std::string command = "ffmpeg -loglevel error -y -f lavfi -i testsrc=size=64x48:rate=25 -frames:v " +
                                std::to_string(kFrames) + " -c:v rawvideo -pix_fmt rgb24 " + p;
    return std::system(command.c_str()) == 0 ? p : std::string();
  }();
  return path;
}

void BM_RawMovie(benchmark::State& state) {
  const std::string movie = Movie();
  if (movie.empty()) {
    state.SkipWithError("ffmpeg missing");
    return;
  }
  // The null output decodes every frame and writes nothing. The time taken for it includes
  // starting the process.
  const std::string decode = "ffmpeg -loglevel error -i " + movie + " -f null -";
  double ours = 0, anchor = 0;
  for (auto _ : state) {
    std::unique_ptr<CImageDataStore, Release> store(new CImageDataStore);
    CQuickTimeMovie reader;
    auto a = std::chrono::steady_clock::now();
    if (reader.ImportFile(store.get(), movie.c_str(), nullptr) != 1) state.SkipWithError("import failed");
    const double f = Seconds(a);
    a = std::chrono::steady_clock::now();
    if (std::system(decode.c_str()) != 0) state.SkipWithError("ffmpeg failed");
    const double l = Seconds(a);
    ours += f, anchor += l;
    state.SetIterationTime(f);
  }
  state.counters["frames/s"] = kFrames * state.iterations() / ours;
  state.counters["ffmpeg frames/s"] = kFrames * state.iterations() / anchor;
  state.counters["ratio"] = anchor / ours;
}

}  // namespace

// UseManualTime makes the library report the values given to SetIterationTime; without it the
// anchor's work would be counted as well. The fixed counts keep these long runs short.
BENCHMARK(BM_Tiff16Series)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RawMovie)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
