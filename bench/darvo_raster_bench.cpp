// Export and import of a 2048 x 2048 24-bit picture through the raster
// formats, each timed beside its anchor in the same iteration: a plain
// write and read of the same bytes for BMP and GIF, libtiff and libjpeg
// handling the same rows directly for TIFF and JPEG. "ratio" is the
// format's rate over the anchor's. Then the colour reduction of 1024^2 and
// 4096^2 pictures and the GIF coder on noise and on a smooth gradient.
#include <benchmark/benchmark.h>
#include <tiffio.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "dataserver/formats/BmpFileFormat.h"
#include "dataserver/formats/ColorQuantizer.h"
#include "dataserver/formats/GifFileFormat.h"
#include "dataserver/formats/GifLzwEncoder.h"
#include "dataserver/formats/JpegFileFormat.h"
#include "dataserver/formats/TiffFileFormat.h"
#include "platform/base/WinTypes.h"
#define XMD_H
#include <jpeglib.h>

namespace {

// A DIB row is padded to a multiple of 4 bytes. At 2048 pixels it holds 6144 bytes and needs no
// padding, so the libtiff and libjpeg helpers can step by 3 * kSide. A side that is not a multiple
// of 4 would break them.
constexpr LONG kSide = 2048;

std::string FilePath(const char* name) {
  const char* tmp = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset, so the files then go to /tmp.
  return std::string(tmp && *tmp ? tmp : "/tmp") + "/raster_bench_" + name;
}

// A specimen-like colour picture: smooth cells with a little noise.
DibPtr Picture(LONG side, bool noise) {
  DibPtr dib = AllocateDib(side, side, 24, 0);
  // The side is a parameter here, so the padded row length is asked for instead of taken as 3 *
  // side.
  uint64_t stride = 0;
  DibRowStride(side, 24, stride);
  // The fixed seed gives the same bytes on every run.
  std::mt19937 rng(1);
  for (LONG y = 0; y < side; ++y)
    for (LONG x = 0; x < side; ++x) {
      BYTE* p = GetDibBits(dib.get()) + y * stride + 3 * x;
      // Without noise, a channel is a step of its 64-pixel cell plus a diagonal ramp of 0 to 6. At
      // x = 130, y = 70, c = 1 the step is (2 + 1 + 1) % 4 = 0 and the ramp 201 % 7 = 5, giving 5.
      // The largest value is 186, so the cast loses nothing.
      for (int c = 0; c < 3; ++c)
        p[c] = noise ? static_cast<BYTE>(rng()) : static_cast<BYTE>(((x / 64 + y / 64 + c) % 4) * 60 + (x + y + c) % 7);
    }
  return dib;
}

double Seconds(std::chrono::steady_clock::time_point a) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
}

void PlainWrite(const std::string& path, const BYTE* data, size_t bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(data, 1, bytes, f);
  std::fclose(f);
}

void PlainRead(const std::string& path, std::vector<BYTE>& into) {
  FILE* f = std::fopen(path.c_str(), "rb");
  // The size on entry is the read limit, and the buffer then shrinks to the bytes read. A caller
  // that reuses it must enlarge it first.
  into.resize(static_cast<size_t>(std::fread(into.data(), 1, into.size(), f)));
  std::fclose(f);
}

void LibtiffWrite(const std::string& path, const BYTE* dib, bool lzw) {
  TIFF* t = TIFFOpen(path.c_str(), "wl");
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, kSide);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, kSide);
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(t, TIFFTAG_COMPRESSION, lzw ? COMPRESSION_LZW : COMPRESSION_NONE);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  // Strips aim at 8 KB: 8192 / 6144 gives one row. Rows longer than 8192 bytes would give 0, hence
  // the fallback to 1.
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 8192 / (3 * kSide) > 0 ? 8192 / (3 * kSide) : 1);
  std::vector<BYTE> row(3 * kSide);
  for (LONG y = 0; y < kSide; ++y) {
    // DIB rows run bottom-up and TIFF rows top-down, so row 0 comes from DIB row 2047. The copy is
    // needed because the DIB is const and TIFFWriteScanline takes a non-const buffer.
    std::memcpy(row.data(), GetDibBits(dib) + (kSide - 1 - y) * 3 * kSide, row.size());
    TIFFWriteScanline(t, row.data(), static_cast<uint32_t>(y), 0);
  }
  TIFFClose(t);
}

void LibtiffRead(const std::string& path, std::vector<BYTE>& into) {
  TIFF* t = TIFFOpen(path.c_str(), "r");
  into.resize(3 * kSide * kSide);
  for (LONG y = 0; y < kSide; ++y) TIFFReadScanline(t, into.data() + (kSide - 1 - y) * 3 * kSide, static_cast<uint32_t>(y), 0);
  TIFFClose(t);
}

void LibjpegWrite(const std::string& path, const BYTE* dib, int quality) {
  FILE* f = std::fopen(path.c_str(), "wb");
  jpeg_compress_struct c{};
  jpeg_error_mgr e{};
  // The error manager must be in place before the create call, which can itself report an error.
  // The standard one ends the process on a fatal error.
  c.err = jpeg_std_error(&e);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, f);
  c.image_width = kSide;
  c.image_height = kSide;
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  // The defaults depend on the input colour space, so that is set first. Quality follows, because
  // the defaults would overwrite it.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  jpeg_start_compress(&c, TRUE);
  for (LONG y = 0; y < kSide; ++y) {
    JSAMPROW row = const_cast<BYTE*>(GetDibBits(dib) + (kSide - 1 - y) * 3 * kSide);
    jpeg_write_scanlines(&c, &row, 1);
  }
  // Finishing writes out the remaining coded data, so it has to come before the file is closed.
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::fclose(f);
}

void LibjpegRead(const std::string& path, std::vector<BYTE>& into) {
  FILE* f = std::fopen(path.c_str(), "rb");
  jpeg_decompress_struct d{};
  jpeg_error_mgr e{};
  d.err = jpeg_std_error(&e);
  jpeg_create_decompress(&d);
  jpeg_stdio_src(&d, f);
  jpeg_read_header(&d, TRUE);
  jpeg_start_decompress(&d);
  into.resize(3 * kSide * kSide);
  for (LONG y = 0; y < kSide; ++y) {
    JSAMPROW row = into.data() + (kSide - 1 - y) * 3 * kSide;
    jpeg_read_scanlines(&d, &row, 1);
  }
  // libjpeg accepts this call only after every scanline has been read, so the loop above must
  // cover the file's full height.
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  std::fclose(f);
}

// These values are the benchmark's first argument and appear in its printed name, so reordering
// them changes which format a name denotes.
enum Kind { kBmp, kTiff, kTiffLzw, kJpeg, kGif };

// The format objects are built on the first call and shared by all runs. Callers must not delete
// them.
CBitmapFileFormat* FormatOf(int kind) {
  static CBmpFileFormat bmp;
  static CTiffFileFormat tiff(false), lzw(true);
  static CJpegFileFormat jpeg(CJpegFileFormat::eMedium), jpegReader(CJpegFileFormat::eInterchange);
  static CGifFileFormat gif;
  switch (kind) {
    case kBmp: return &bmp;
    case kTiff: return &tiff;
    case kTiffLzw: return &lzw;
    case kJpeg: return &jpeg;
    default: return &gif;
  }
}

void Anchor(int kind, bool write, const BYTE* dib, const std::string& path, std::vector<BYTE>& buffer) {
  switch (kind) {
    case kTiff: case kTiffLzw:
      if (write) LibtiffWrite(path, dib, kind == kTiffLzw); else LibtiffRead(path, buffer);
      break;
    case kJpeg:
      if (write) LibjpegWrite(path, dib, 78); else LibjpegRead(path, buffer);
      break;
    default:
      // BMP and GIF share this anchor, which moves the uncompressed DIB block in both cases.
      if (write) PlainWrite(path, dib, GetDibBlockBytes(dib)); else PlainRead(path, buffer);
  }
}

void BM_Raster(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  const bool write = state.range(1) == 1;
  static DibPtr picture = Picture(kSide, false);
  CBitmapFileFormat* format = FormatOf(kind);
  const std::string path = FilePath("format"), anchorPath = FilePath("anchor");
  std::vector<BYTE> buffer(GetDibBlockBytes(picture.get()) + 4096);
  // A read run needs both files to exist, so they are written once before any timing.
  if (!write) {
    format->WriteBitmap(path.c_str(), picture.get(), nullptr);
    Anchor(kind, true, picture.get(), anchorPath, buffer);
  }
  double formatSeconds = 0, anchorSeconds = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    if (write) {
      format->WriteBitmap(path.c_str(), picture.get(), nullptr);
    } else {
      // The picture is declared inside the timed block, so its allocation and release count
      // towards the format's time.
      DibPtr dib;
      (kind == kJpeg ? static_cast<CBitmapFileFormat*>(FormatOf(kJpeg)) : format)
          ->ReadBitmap(dib, path.c_str(), nullptr, nullptr);
      benchmark::DoNotOptimize(dib.get());
    }
    const double f = Seconds(start);
    start = std::chrono::steady_clock::now();
    // PlainRead may have shrunk the buffer in the previous iteration, which would limit the next
    // read.
    buffer.resize(GetDibBlockBytes(picture.get()) + 4096);
    Anchor(kind, write, picture.get(), anchorPath, buffer);
    anchorSeconds += Seconds(start);
    formatSeconds += f;
    // Only the format's time is reported to the library; the anchor's goes into the counters
    // alone.
    state.SetIterationTime(f);
  }
  // Rates count the picture's 12,582,912 pixel bytes, whatever the size of the file.
  const double bytes = 3.0 * kSide * kSide;
  state.counters["MB/s"] = bytes * state.iterations() / formatSeconds / 1e6;
  state.counters["anchor MB/s"] = bytes * state.iterations() / anchorSeconds / 1e6;
  // Both sides are credited with the same bytes, so the rate ratio is the inverse time ratio:
  // anchor 10 ms and format 20 ms give 0.5.
  state.counters["ratio"] = anchorSeconds / formatSeconds;
  std::remove(path.c_str());
  std::remove(anchorPath.c_str());
}

void BM_ColourReduction(benchmark::State& state) {
  const LONG side = static_cast<LONG>(state.range(0));
  DibPtr source = Picture(side, false);
  for (auto _ : state) {
    state.PauseTiming();
    // Each iteration reduces a fresh copy, made with the clock paused, so no iteration depends on
    // what the previous one did to its input.
    DibPtr copy = CopyDib(source.get());
    state.ResumeTiming();
    DibPtr reduced = ReduceTo8Bit(copy.get());
    benchmark::DoNotOptimize(reduced.get());
  }
  state.counters["Mpixel/s"] =
      benchmark::Counter(static_cast<double>(side) * side * state.iterations() / 1e6, benchmark::Counter::kIsRate);
}

// The coder on noise (a full table every few thousand codes) and on a smooth
// gradient (long strings: crowded child lists and the fallback search).
void BM_GifEncode(benchmark::State& state) {
  const bool gradient = state.range(0) == 1;
  constexpr uint32_t side = 1024;
  std::vector<uint8_t> indexes(side * side);
  std::mt19937 rng(2);
  // The gradient peaks at (1023 + 1023) / 8 = 255, just within a byte; a larger side would wrap.
  for (uint32_t y = 0; y < side; ++y)
    for (uint32_t x = 0; x < side; ++x)
      indexes[y * side + x] = gradient ? static_cast<uint8_t>((x + y) / 8) : static_cast<uint8_t>(rng());
  for (auto _ : state) {
    // The output and the encoder are new each time, so growing the vector is part of the measured
    // cost.
    std::vector<uint8_t> out;
    CGifLzwEncoder encoder;
    encoder.Encode(indexes.data(), side, side, out, nullptr);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["MB/s"] = benchmark::Counter(static_cast<double>(side) * side * state.iterations() / 1e6,
                                              benchmark::Counter::kIsRate);
}

}  // namespace

// Five formats in two directions make ten runs. UseManualTime makes the library use the time
// passed to SetIterationTime.
BENCHMARK(BM_Raster)
    ->ArgNames({"format", "write"})
    ->ArgsProduct({{kBmp, kTiff, kTiffLzw, kJpeg, kGif}, {1, 0}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColourReduction)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GifEncode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
