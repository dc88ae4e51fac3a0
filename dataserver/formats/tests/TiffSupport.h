/*
 * Gives the TIFF tests a shell runner, little-endian byte access for looking into or patching raw
 * files, and a libtiff writer and reader for 16-bit samples. MakeTiff16 and ReadTiff16 address
 * samples alike, by sample, column and row, whichever way the file stores its planes, so a test
 * can compare both layouts with one formula. Failures show differently: the writer raises a gtest
 * assertion, while the reader and the runner return something empty.
 */
#pragma once
// Shared pieces of the 16-bit TIFF tests: running the outside tools, and
// writing fixtures through libtiff with chosen fields and samples.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace tiff_test {

// The command passes through the shell, so callers must quote paths with special characters. The
// exit status is dropped; a failure can be seen only in the returned text, which includes the
// error stream.
inline std::string RunCommand(const std::string& command) {
  std::string out;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  char buffer[512];
  while (pipe && fgets(buffer, sizeof buffer, pipe)) out += buffer;
  if (pipe) pclose(pipe);
  return out;
}

// The caller must make sure that four bytes exist from `at`. The top byte is widened to unsigned
// before its shift, since a value of 128 or more shifted by 24 would not fit an int.
inline uint32_t GetLe32(const std::vector<uint8_t>& b, uint32_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// Overwrites four existing bytes and does not grow the vector: 0x01020304 is stored as 04 03 02
// 01.
inline void PutLe32(std::vector<uint8_t>& b, uint32_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Relies on `command -v` printing the path or name of a tool it finds.
inline bool HaveTool(const char* tool) {
  return RunCommand(std::string("command -v ") + tool).find(tool) != std::string::npos;
}

// libtiff's handlers are global to the process, so the old ones are kept and put back at the end
// of the scope. Nested objects unwind in the right order.
struct QuietTiff {
  QuietTiff() : errors(TIFFSetErrorHandler(nullptr)), warnings(TIFFSetWarningHandler(nullptr)) {}
  ~QuietTiff() {
    TIFFSetErrorHandler(errors);
    TIFFSetWarningHandler(warnings);
  }
  TIFFErrorHandler errors, warnings;
};

// A 16-bit file made by libtiff: `value(sample, x, y)` gives each sample;
// planar files store the samples one plane after another. `mode` "w" is
// little-endian, "wb" big-endian.
inline void MakeTiff16(const std::string& path, uint32_t width, uint32_t height, uint16_t samples, uint16_t planar,
                       uint16_t photometric, const std::function<uint16_t(int, uint32_t, uint32_t)>& value,
                       uint32_t rowsPerStrip = 3, const char* mode = "wl", uint16_t compression = COMPRESSION_NONE,
                       uint16_t bits = 16) {
  // The "l" of the default mode asks for little-endian whatever the machine. With "wb" libtiff
  // swaps the bytes itself, so `value` returns ordinary numbers in both cases.
  TIFF* t = TIFFOpen(path.c_str(), mode);
  ASSERT_NE(t, nullptr);
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, height);
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, bits);
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, samples);
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, planar);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, photometric);
  TIFFSetField(t, TIFFTAG_COMPRESSION, compression);
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
  std::vector<uint16_t> map;
  if (photometric == PHOTOMETRIC_PALETTE) {
    // Red, green and blue each have 2^bits entries, one colour after another. At 8 bits, entry 10
    // has red 70, green 266 * 7 = 1862 and blue 522 * 7 = 3654.
    map.resize(3u << bits);
    for (size_t i = 0; i < map.size(); ++i) map[i] = static_cast<uint16_t>(i * 7);
    const size_t n = size_t{1} << bits;
    TIFFSetField(t, TIFFTAG_COLORMAP, map.data(), map.data() + n, map.data() + 2 * n);
  }
  const bool chunky = planar == PLANARCONFIG_CONTIG;
  for (int plane = 0; plane < (chunky ? 1 : samples); ++plane)
    for (uint32_t y = 0; y < height; ++y) {
      std::vector<uint16_t> line(static_cast<size_t>(width) * (chunky ? samples : 1));
      for (uint32_t x = 0; x < width; ++x)
        for (int s = 0; s < (chunky ? samples : 1); ++s)
          line[x * (chunky ? samples : 1) + s] = value(chunky ? s : plane, x, y);
      std::vector<uint8_t> bytes(TIFFScanlineSize(t));
      // At 16 bits the line is copied as it lies in memory; at other depths each sample gives its
      // low byte, which suits 8-bit files.
      if (bits == 16) std::memcpy(bytes.data(), line.data(), std::min(bytes.size(), line.size() * 2));
      else for (size_t i = 0; i < bytes.size() && i < line.size(); ++i) bytes[i] = static_cast<uint8_t>(line[i]);
      ASSERT_GE(TIFFWriteScanline(t, bytes.data(), y, static_cast<uint16_t>(plane)), 0);
    }
  TIFFClose(t);
}

// Every 16-bit sample of a file as libtiff reads it, in sample-plane order
// (chunky files are split); empty when libtiff cannot read it.
inline std::vector<uint16_t> ReadTiff16(const std::string& path, uint32_t* width = nullptr, uint32_t* height = nullptr,
                                        uint16_t* samples = nullptr) {
  QuietTiff quiet;
  std::vector<uint16_t> out;
  TIFF* t = TIFFOpen(path.c_str(), "r");
  if (!t) return out;
  uint32_t w = 0, h = 0;
  uint16_t spp = 1, planar = 1, bits = 0;
  TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
  TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
  TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &spp);
  TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &planar);
  TIFFGetField(t, TIFFTAG_BITSPERSAMPLE, &bits);
  if (bits == 16) {
    out.assign(static_cast<size_t>(w) * h * spp, 0);
    std::vector<uint16_t> line(static_cast<size_t>(TIFFScanlineSize(t)) / 2);
    for (int plane = 0; plane < (planar == 1 ? 1 : spp); ++plane)
      for (uint32_t y = 0; y < h; ++y) {
        if (TIFFReadScanline(t, line.data(), y, static_cast<uint16_t>(plane)) < 0) return {};
        for (uint32_t x = 0; x < w; ++x)
          for (int s = 0; s < (planar == 1 ? spp : 1); ++s) {
            const int sample = planar == 1 ? s : plane;
            // Sample 1 at column 5, row 4 of a 21 x 9 picture goes to (1 * 9 + 4) * 21 + 5 = 278,
            // for chunky and planar files alike.
            out[(static_cast<size_t>(sample) * h + y) * w + x] = line[x * (planar == 1 ? spp : 1) + s];
          }
      }
  }
  TIFFClose(t);
  // Files of another depth get here too, so their size is reported though the result is empty.
  // After a failed open or row the caller's variables keep their values.
  if (width) *width = w;
  if (height) *height = h;
  if (samples) *samples = spp;
  return out;
}

}  // namespace tiff_test
