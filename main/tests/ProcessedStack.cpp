// yrel_processed_stack <operation> <result file> <source file> [<second source file>]:
// whether a saved result of an image operation holds, channel by channel and
// plane by plane, what the operation gives when it is worked out here on the
// samples of its saved source (and second source). The files are read as
// TIFF files (the native file is one): every full-size page is a plane, its
// samples the channels. Prints "ok <what was compared>" and exits 0, or
// prints the first difference and exits 1.
//
// Operations: copy (every channel the same), copy-channel <k> (channel k
// alone), lowpass3, lowpass5, lowpass7, sharpness3, median (every channel),
// lowpass3-channel <k> (channel k filtered, the others kept), max-x, max-y,
// max-z, transparent-y, keep-maximum-y (projections at 0 degrees with the
// transparency defaults), add, subtract, multiply, divide, ratio (the
// defaults of their dialogs), add-typed <c1> <c2> <c3> <c4>.
#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// One image as plain integers, whatever the file's sample size. Planes of one channel lie next to
// each other: with 3 planes, channel 1 plane 2 is entry 1 * 3 + 2 = 5. A stack with planes still 0
// has not been read, which main uses to tell whether a second source was given.
struct Stack {
  int width = 0, height = 0, planes = 0, channels = 0, bits = 8;
  double voxel[3] = {0, 0, 0};  // metres
  std::vector<std::vector<int>> planesOf;  // [channel * planes + plane], row by row
  // Indexes count from 0 and are not checked; neighbourhood filters go through Clamped instead.
  int At(int c, int z, int x, int y) const {
    return planesOf[size_t(c) * planes + z][size_t(y) * width + x];
  }
  // ReadStack files 16-bit samples under bits = 12, so their range ends at 4095 and not at 65535.
  int Maximum() const { return bits == 8 ? 255 : 4095; }
};

// Builds the value from the highest byte down, so the bytes in the file are taken as
// little-endian, and then copies the bit pattern into a double.
double Le64(const unsigned char* p) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = v << 8 | p[i];
  double d;
  std::memcpy(&d, &v, 8);
  return d;
}

// Opens the file twice: once raw for the voxel sizes, once through libtiff for the samples. On
// failure it returns false with the reason in why; the comma expressions set why, and close the
// file where it is open, before yielding false. A file without the private tag is still read and
// leaves voxel as it was.
bool ReadStack(const char* path, Stack& s, std::string& why) {
  TIFFSetWarningHandler(nullptr);  // the native file's own tags
  TIFF* tiff = TIFFOpen(path, "r");
  if (!tiff) return why = std::string(path) + " is not a TIFF file", false;
  // The private tag 34412 of the first page holds the offset of the
  // information block, whose doubles at 40 are the voxel's sizes.
  FILE* raw = std::fopen(path, "rb");
  if (raw) {
    std::vector<unsigned char> head(8);
    if (std::fread(head.data(), 1, 8, raw) == 8) {
      // Bytes 4 to 7 of the header give the offset of the first directory. The top byte is cast
      // first because shifting a promoted int by 24 could reach the sign bit.
      const uint32_t ifd = head[4] | head[5] << 8 | head[6] << 16 | uint32_t(head[7]) << 24;
      std::fseek(raw, long(ifd), SEEK_SET);
      unsigned char n[2];
      if (std::fread(n, 1, 2, raw) == 2) {
        // A directory is a two-byte count followed by 12-byte entries, with the tag in bytes 0 and
        // 1 and the value or offset in bytes 8 to 11.
        const int entries = n[0] | n[1] << 8;
        for (int i = 0; i < entries; ++i) {
          unsigned char e[12];
          if (std::fread(e, 1, 12, raw) != 12) break;
          if ((e[0] | e[1] << 8) != 34412) continue;
          const uint32_t at = e[8] | e[9] << 8 | e[10] << 16 | uint32_t(e[11]) << 24;
          // 64 bytes are just enough: the three doubles start at 40, 48 and 56.
          unsigned char block[64];
          std::fseek(raw, long(at), SEEK_SET);
          if (std::fread(block, 1, 64, raw) == 64)
            for (int k = 0; k < 3; ++k) s.voxel[k] = Le64(block + 40 + 8 * k);
          // The seek to the block has left the entry list, so the loop cannot go on reading
          // entries from here.
          break;
        }
      }
    }
    std::fclose(raw);
  }
  // Collected by plane because the number of planes is known only after the last page; it is
  // regrouped by channel at the end.
  std::vector<std::vector<std::vector<int>>> pages;  // [plane][channel]
  do {
    uint32_t type = 0, width = 0, height = 0;
    uint16_t bits = 8, spp = 1, planar = PLANARCONFIG_CONTIG;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SUBFILETYPE, &type);
    // In a do-while loop, continue jumps to the condition, so TIFFReadDirectory still moves on to
    // the next page.
    if (type & FILETYPE_REDUCEDIMAGE) continue;  // a thumbnail
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &spp);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    if (bits != 8 && bits != 16) return TIFFClose(tiff), why = "a page of " + std::to_string(bits) + "-bit samples", false;
    // The first full-size page sets the shape that later pages must match.
    if (pages.empty()) s.width = int(width), s.height = int(height), s.channels = spp, s.bits = bits == 8 ? 8 : 12;
    if (int(width) != s.width || int(height) != s.height || spp != s.channels)
      return TIFFClose(tiff), why = "the pages differ in size or channels", false;
    std::vector<std::vector<int>> page(spp, std::vector<int>(size_t(width) * height));
    std::vector<unsigned char> row(size_t(TIFFScanlineSize(tiff)));
    const int bytes = bits / 8;
    // Separate planes have their own scanlines for each channel, so c runs over the channels.
    // Interleaved samples need one pass, in which k picks the channel within the row.
    for (uint16_t c = 0; c < (planar == PLANARCONFIG_SEPARATE ? spp : 1); ++c)
      for (uint32_t y = 0; y < height; ++y) {
        if (TIFFReadScanline(tiff, row.data(), y, c) < 0) return TIFFClose(tiff), why = "a row cannot be read", false;
        for (uint32_t x = 0; x < width; ++x)
          for (uint16_t k = 0; k < (planar == PLANARCONFIG_SEPARATE ? 1 : spp); ++k) {
            // Byte position of the sample in the row. Interleaved with 3 channels of 16 bits, x =
            // 2 and k = 1 give (2 * 3 + 1) * 2 = 14.
            const size_t at = planar == PLANARCONFIG_SEPARATE ? size_t(x) * bytes : (size_t(x) * spp + k) * bytes;
            const int v = bytes == 1 ? row[at] : row[at] | row[at + 1] << 8;
            page[planar == PLANARCONFIG_SEPARATE ? c : k][size_t(y) * width + x] = v;
          }
      }
    pages.push_back(std::move(page));
  } while (TIFFReadDirectory(tiff));
  TIFFClose(tiff);
  if (pages.empty()) return why = std::string(path) + " holds no full-size page", false;
  s.planes = int(pages.size());
  s.planesOf.clear();
  // Channel outside, plane inside: this order is what the index in At and Set relies on.
  for (int c = 0; c < s.channels; ++c)
    for (int z = 0; z < s.planes; ++z) s.planesOf.push_back(pages[size_t(z)][size_t(c)]);
  return true;
}

// An empty stack of the given shape.
Stack Shaped(int width, int height, int planes, int channels, int bits) {
  Stack s;
  s.width = width, s.height = height, s.planes = planes, s.channels = channels, s.bits = bits;
  // Every sample starts at 0, so margins that a projection does not write stay black.
  s.planesOf.assign(size_t(planes) * channels, std::vector<int>(size_t(width) * height, 0));
  return s;
}
void Set(Stack& s, int c, int z, int x, int y, int v) { s.planesOf[size_t(c) * s.planes + z][size_t(y) * s.width + x] = v; }

// ---- filters: a section's rows with their edges repeated ----

int Clamped(const Stack& s, int c, int z, int x, int y) {
  // At x = -1 column 0 is read again, so a kernel keeps its full weight at the border and a flat
  // image stays flat up to its edge.
  return s.At(c, z, std::clamp(x, 0, s.width - 1), std::clamp(y, 0, s.height - 1));
}

using Kernel = std::vector<std::vector<int>>;

// Any size other than 3 or 5 gives the 7 x 7 kernel. The coefficients add up to 16, 90 and 80; the
// callers do the normalising.
Kernel Lowpass(int n) {
  if (n == 3) return {{1, 2, 1}, {2, 4, 2}, {1, 2, 1}};
  if (n == 5) return {{2, 3, 4, 3, 2}, {3, 4, 5, 4, 3}, {4, 5, 6, 5, 4}, {3, 4, 5, 4, 3}, {2, 3, 4, 3, 2}};
  return {{1, 1, 1, 1, 1, 1, 1}, {1, 1, 2, 2, 2, 1, 1}, {1, 2, 3, 3, 3, 2, 1}, {1, 2, 3, 4, 3, 2, 1},
          {1, 2, 3, 3, 3, 2, 1}, {1, 1, 2, 2, 2, 1, 1}, {1, 1, 1, 1, 1, 1, 1}};
}
// The sum is 49 - 8 * 6 = 1, so flat areas keep their value. A sample of 10 among neighbours of 12
// gives 490 - 576 = -86, which Convolved clamps to 0.
Kernel Sharpness3() { return {{-6, -6, -6}, {-6, 49, -6}, {-6, -6, -6}}; }

// Sum of coefficient times sample, normalised by the kernel's sum, rounded
// to the nearest (halves to even), kept inside the data range.
int Convolved(const Stack& s, int c, int z, int x, int y, const Kernel& k) {
  const int n = int(k.size()), r = n / 2;
  long long sum = 0, weight = 0;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      // Subtracting r centres the kernel: for n = 5, i runs from 0 to 4 and reads x - 2 to x + 2.
      sum += (long long)k[size_t(j)][size_t(i)] * Clamped(s, c, z, x + i - r, y + j - r);
      weight += k[size_t(j)][size_t(i)];
    }
  // A kernel whose coefficients cancel out would have weight 0; it is then divided by 1.
  const long long v = std::llrint(double(sum) / double(weight ? weight : 1));
  return int(std::clamp<long long>(v, 0, s.Maximum()));
}

// The 3 x 3 lowpass in whole numbers. Unlike Convolved it drops the fraction: a sum of 47 gives 47
// >> 4 = 2, where rounding 2.94 would give 3, so the two cannot be exchanged. No clamp is needed,
// as the weights are positive and add up to 16.
int Binomial3(const Stack& s, int c, int z, int x, int y) {
  int sum = 0;
  const Kernel k = Lowpass(3);
  for (int j = -1; j <= 1; ++j)
    for (int i = -1; i <= 1; ++i) sum += k[size_t(j + 1)][size_t(i + 1)] * Clamped(s, c, z, x + i, y + j);
  return sum >> 4;
}

// For 5, 9, 2: min(5, 9) = 5, min(max(5, 9), 2) = 2, and the larger of these, 5, is the median.
int MedianOf3(int a, int b, int c) { return std::max(std::min(a, b), std::min(std::max(a, b), c)); }
// Takes the median of the three column medians, which is not always the median of the nine
// samples. Columns {1, 2, 9}, {1, 3, 9} and {4, 5, 6} have medians 2, 3 and 5 and give 3, while
// the nine sorted samples have 4 in the middle.
int Median(const Stack& s, int c, int z, int x, int y) {
  auto column = [&](int xx) {
    return MedianOf3(Clamped(s, c, z, xx, y - 1), Clamped(s, c, z, xx, y), Clamped(s, c, z, xx, y + 1));
  };
  return MedianOf3(column(x - 1), column(x), column(x + 1));
}

// Calls f with channel, plane, x and y in that order. Results go to a new stack, so filtered
// samples do not feed their neighbours. With only at 0 or more, the other channels are copied
// unchanged; a negative value filters them all.
Stack EachSample(const Stack& s, const std::function<int(int, int, int, int)>& f, int only = -1) {
  Stack out = Shaped(s.width, s.height, s.planes, s.channels, s.bits);
  for (int c = 0; c < s.channels; ++c)
    for (int z = 0; z < s.planes; ++z)
      for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) Set(out, c, z, x, y, only < 0 || c == only ? f(c, z, x, y) : s.At(c, z, x, y));
  return out;
}

// ---- projections at 0 degrees (the view along the turning axis's normal) ----

// The transparency defaults: threshold 0.1, ramp 0.5, maximum opacity 0.5.
struct Compositing {
  int alpha[256];
  bool keepMaximum;
  explicit Compositing(bool keep) : keepMaximum(keep) {
    // The casts cut the fractions off: t = 12, r = 63 and e = 63.
    const int t = int(0.1 * 127), r = int(0.5 * 127), e = int(0.5 * 127);
    // Opacity is 0 below 12 and 63 from 75 on. Between them it rises in whole numbers: v = 40
    // gives (2520 - 756) / 63 = 28.
    for (int v = 0; v < 256; ++v) alpha[v] = v < t ? 0 : v >= t + r ? e : (v * e - t * e) / r;
  }
  // Lays sample s over the value d gathered so far. For s = 100 and d = 50 the opacity is 63,
  // giving 50 + 49 - 24 = 75; each term is cut to a whole number by itself, so merging them could
  // change the result. With keepMaximum a brighter s replaces d, here giving 100, while a darker
  // one is still blended.
  int Over(int s, int d) const {
    if (keepMaximum && d < s) return s;
    const int a = alpha[s];
    return d + (s * a) / 128 - ((a * d) >> 7);
  }
};

// Along z for each (x, y): the last plane first.
int AlongZ(const Stack& s, int c, int x, int y, const Compositing* over) {
  // Starts from black and ends with plane 0 on top. The order matters for blending but not for the
  // plain maximum, which is used when over is null.
  int d = 0;
  for (int z = s.planes - 1; z >= 0; --z) d = over ? over->Over(s.At(c, z, x, y), d) : std::max(d, s.At(c, z, x, y));
  return d;
}

// The output is wide enough for the stack's depth, measured in pixel widths, or for its side,
// whichever is larger. 10 planes at a ratio of 3 give 31, which wins over a side of 20 but not
// over one of 64.
int WidthOfTurn(const Stack& s, int across) {
  const double ratio = s.voxel[2] / s.voxel[0];
  return std::max(int(s.planes * ratio + 1), across);
}

Stack ProjectY(const Stack& s, const Compositing* over) {
  // Centres the image; an odd spare column falls on the right. Width 31 for an image of 20 gives a
  // shift of 5 and leaves 6 columns on the right.
  const int width = WidthOfTurn(s, s.width), shift = (width - s.width) / 2;
  Stack out = Shaped(width, s.height, 1, s.channels, s.bits);
  for (int c = 0; c < s.channels; ++c)
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x) Set(out, c, 0, x + shift, y, AlongZ(s, c, x, y, over));
  return out;
}

// One output line per source column: the result is turned.
Stack ProjectX(const Stack& s) {
  const int width = WidthOfTurn(s, s.height), shift = (width - s.height) / 2;
  // Width and height change places: source y runs along the output line and source x picks the
  // line.
  Stack out = Shaped(width, s.width, 1, s.channels, s.bits);
  for (int c = 0; c < s.channels; ++c)
    for (int x = 0; x < s.width; ++x)
      for (int y = 0; y < s.height; ++y) Set(out, c, 0, y + shift, x, AlongZ(s, c, x, y, nullptr));
  return out;
}

// Seen along y: one line per plane, stretched to the voxel's height by the
// carries of a 16-bit accumulator.
Stack ProjectZ(const Stack& s) {
  const int width = std::max(s.width, s.height), shift = (width - s.width) / 2;
  // Lines per plane as a 16.16 fixed-point number: 65536 means cubic voxels, and a ratio of 2.5
  // gives 163840.
  const long step = std::lround(s.voxel[2] / s.voxel[0] * 65536);
  std::vector<std::vector<int>> rows;  // per channel, the planes' lines in turn
  int lines = s.planes;
  if (step != 65536) {
    // Starting at one half makes the carries round to the nearest line. With 3 planes and a ratio
    // of 2.5 the carries are 3 and 2, so n = 1 + 3 + 2 = 6 and lines = 5.
    long acc = 0x8000;
    int n = 1;
    for (int k = 0; k < s.planes - 1; ++k) acc += step, n += int(acc >> 16), acc &= 0xFFFF;
    lines = n < 2 ? 1 : n - 1;
  }
  Stack out = Shaped(width, lines, 1, s.channels, s.bits);
  for (int c = 0; c < s.channels; ++c) {
    std::vector<std::vector<int>> seen(size_t(s.planes), std::vector<int>(size_t(width), 0));
    for (int z = 0; z < s.planes; ++z)
      for (int x = 0; x < s.width; ++x) {
        int m = 0;
        for (int y = 0; y < s.height; ++y) m = std::max(m, s.At(c, z, x, y));
        // The brightest sample along y, placed with the centring shift.
        seen[size_t(z)][size_t(x + shift)] = m;
      }
    std::vector<std::vector<int>> written;
    if (step == 65536) {
      written = seen;
    } else {
      written.push_back(seen[0]);
      long acc = 0x8000;
      for (int z = 1; z < s.planes; ++z) {
        acc += step;
        // The number of lines this plane adds: m - 1 blended ones and then the plane itself. The
        // accumulator must step exactly as in the count above, or the lines would not fit the
        // height.
        const int m = int(acc >> 16);
        acc &= 0xFFFF;
        for (int j = 1; j < m; ++j) {
          std::vector<int> between(static_cast<size_t>(width));
          for (int x = 0; x < width; ++x) {
            const int a = seen[size_t(z - 1)][size_t(x)], b = seen[size_t(z)][size_t(x)];
            // The weight is in 256ths, cut twice. From 10 to 20 with m = 3, j = 1 gives 85 and 10
            // + (850 >> 8) = 13, and j = 2 gives 170 and 16. On a falling edge the shift rounds
            // down: from 20 to 10, j = 1 gives 16.
            between[size_t(x)] = a + (((b - a) * (j * 256 / m)) >> 8);
          }
          written.push_back(between);
        }
        // When planes lie closer than a line, m can be 0, and the plane then gets no line of its
        // own.
        if (m > 0) written.push_back(seen[size_t(z)]);
      }
    }
    // With stretching, written can hold one line more than lines, 6 against 5 in the case above;
    // the last is left out.
    for (int y = 0; y < lines && y < int(written.size()); ++y)
      for (int x = 0; x < width; ++x) Set(out, c, 0, x, y, written[size_t(y)][size_t(x)]);
  }
  return out;
}

// ---- pixel formulas (both sources of all channels: channel k with k) ----

int Written(double v, int maximum) {
  // NaN stands for "no quotient" and becomes 0. It must be caught before the cast, which has no
  // defined result for it.
  if (std::isnan(v) || v < 0.5) return 0;
  if (v > maximum + 0.5) return maximum;
  // The fraction is cut off, not rounded: 75.5 is written as 75.
  return int(v);
}

// q = numerator / denominator, limited to +-1e10 as the engine limits it.
double Quotient(double numerator, double denominator, bool& none) {
  none = numerator == 0 && denominator == 0;
  if (none) return 0;
  const double limit = 1e10;
  // Comparing products instead of dividing first also covers a zero denominator: 5 / 0 gives 1e10
  // and -5 / 0 gives -1e10. The other branch turns the comparisons round because multiplying by a
  // negative denominator reverses them.
  if (denominator >= 0) {
    if (numerator > denominator * limit) return limit;
    if (numerator < -denominator * limit) return -limit;
  } else {
    if (numerator < denominator * limit) return limit;
    if (numerator > -denominator * limit) return -limit;
  }
  return numerator / denominator;
}

// The result has the size and sample range of a and as many channels as the source with fewer; b
// is read at a's coordinates.
Stack Formula(const Stack& a, const Stack& b, const std::function<double(double, double)>& f) {
  const int channels = std::min(a.channels, b.channels);
  Stack out = Shaped(a.width, a.height, a.planes, channels, a.bits);
  for (int c = 0; c < channels; ++c)
    for (int z = 0; z < a.planes; ++z)
      for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) Set(out, c, z, x, y, Written(f(a.At(c, z, x, y), b.At(c, z, x, y)), a.Maximum()));
  return out;
}

// For a divisor near zero the weight is 1e10 with the divisor's sign, whatever c is; a zero
// divisor counts as positive.
double Weight(double c, double c3) { return std::fabs(c3) <= 1e-10 ? std::copysign(1e10, c3 == 0 ? 1.0 : c3) : c / c3; }

// ---- the comparison ----

bool Same(const Stack& expected, const Stack& got, std::string& why) {
  // The shapes are compared first, so that both stacks can be read at the same indexes below.
  // Voxel sizes and bits are not compared.
  if (expected.width != got.width || expected.height != got.height || expected.planes != got.planes ||
      expected.channels != got.channels) {
    char text[200];
    std::snprintf(text, sizeof text, "the result is %d x %d x %d with %d channel(s), not %d x %d x %d with %d", got.width,
                  got.height, got.planes, got.channels, expected.width, expected.height, expected.planes,
                  expected.channels);
    return why = text, false;
  }
  for (int c = 0; c < got.channels; ++c)
    for (int z = 0; z < got.planes; ++z)
      for (int y = 0; y < got.height; ++y)
        for (int x = 0; x < got.width; ++x)
          if (got.At(c, z, x, y) != expected.At(c, z, x, y)) {
            char text[200];
            // Channel and plane are printed counting from 1, x and y from 0.
            std::snprintf(text, sizeof text, "channel %d plane %d at (%d, %d) holds %d, not %d", c + 1, z + 1, x, y,
                          got.At(c, z, x, y), expected.At(c, z, x, y));
            return why = text, false;
          }
  return true;
}

}  // namespace

// Reads the result and the source, works out the expected stack for the operation and compares the
// two. Exit code 1 means a difference or an unreadable file, 2 a wrong call: too few arguments, an
// unknown operation or no second source.
int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: yrel_processed_stack <operation> <result file> <source file> [<second source file>]\n");
    return 2;
  }
  const std::string operation = argv[1];
  std::string why;
  Stack result, source, second;
  if (!ReadStack(argv[2], result, why) || !ReadStack(argv[3], source, why)) {
    std::printf("%s\n", why.c_str());
    return 1;
  }
  std::vector<double> numbers;
  std::string secondPath;
  for (int i = 4; i < argc; ++i) {
    char* end = nullptr;
    const double v = std::strtod(argv[i], &end);
    // An argument that is a number to its last character is a parameter; any other is the second
    // source's path, and the last such path wins.
    if (end && *end == 0) numbers.push_back(v);
    else secondPath = argv[i];
  }
  if (!secondPath.empty() && !ReadStack(secondPath.c_str(), second, why)) {
    std::printf("%s\n", why.c_str());
    return 1;
  }
  // The command line counts channels from 1. Without a number the value is -1, which EachSample
  // takes as every channel.
  const int channel = numbers.empty() ? -1 : int(numbers[0]) - 1;
  Stack expected;
  if (operation == "copy") {
    expected = source;
  } else if (operation == "copy-channel") {
    expected = Shaped(source.width, source.height, source.planes, 1, source.bits);
    // A channel's planes are one unbroken run: with 3 planes, channel 2 on the command line is
    // entries 3 to 5.
    expected.planesOf.assign(source.planesOf.begin() + ptrdiff_t(channel) * source.planes,
                             source.planesOf.begin() + ptrdiff_t(channel + 1) * source.planes);
  } else if (operation == "lowpass3" || operation == "lowpass3-channel") {
    expected = EachSample(source, [&](int c, int z, int x, int y) { return Binomial3(source, c, z, x, y); },
                          operation == "lowpass3" ? -1 : channel);
  } else if (operation == "lowpass5" || operation == "lowpass7" || operation == "sharpness3") {
    const Kernel k = operation == "sharpness3" ? Sharpness3() : Lowpass(operation == "lowpass5" ? 5 : 7);
    expected = EachSample(source, [&](int c, int z, int x, int y) { return Convolved(source, c, z, x, y, k); });
  } else if (operation == "median") {
    expected = EachSample(source, [&](int c, int z, int x, int y) { return Median(source, c, z, x, y); });
  } else if (operation == "max-y") {
    expected = ProjectY(source, nullptr);
  } else if (operation == "max-x") {
    expected = ProjectX(source);
  } else if (operation == "max-z") {
    expected = ProjectZ(source);
  } else if (operation == "transparent-y" || operation == "keep-maximum-y") {
    const Compositing over(operation == "keep-maximum-y");
    expected = ProjectY(source, &over);
  } else if (second.planes == 0) {
    // The operations from here on take two sources, so this check stands before them. An unknown
    // operation without a second source also ends here.
    std::printf("%s needs a second source\n", operation.c_str());
    return 2;
  } else if (operation == "add" || operation == "add-typed") {
    // The typed constants count only when there are exactly four. The defaults 1, 1, 2 and 0 give
    // the mean: 100 and 51 make 75.5, written as 75.
    const double c1 = numbers.size() == 4 ? numbers[0] : 1, c2 = numbers.size() == 4 ? numbers[1] : 1;
    const double c3 = numbers.size() == 4 ? numbers[2] : 2, c4 = numbers.size() == 4 ? numbers[3] : 0;
    const double i = Weight(c1, c3), j = Weight(c2, c3);
    expected = Formula(source, second, [=](double a, double b) { return i * a + j * b + c4; });
  } else if (operation == "subtract") {
    // The offset puts equal samples at 128; 10 - 200 + 128 = -62 is written as 0.
    expected = Formula(source, second, [](double a, double b) { return 1.0 * a - 1.0 * b + 128; });
  } else if (operation == "multiply") {
    expected = Formula(source, second, [](double a, double b) { return (a + 0) * (b + 0) / 64 + 0; });
  } else if (operation == "divide" || operation == "ratio") {
    const bool ratio = operation == "ratio";
    expected = Formula(source, second, [ratio](double a, double b) {
      bool none = false;
      // Ratio type 0: 64 (a - b) / b; divide: 64 a / (b + 1).
      const double q = ratio ? Quotient(a - b, b, none) : Quotient(a, b + 1, none);
      // Two black samples in a ratio have no quotient; NaN carries that to Written, which stores
      // 0.
      return none ? std::nan("") : 64 * q;
    });
  } else {
    std::fprintf(stderr, "unknown operation %s\n", operation.c_str());
    return 2;
  }
  if (!Same(expected, result, why)) {
    std::printf("%s: %s\n", operation.c_str(), why.c_str());
    return 1;
  }
  long long sum = 0;
  for (const auto& plane : result.planesOf)
    for (int v : plane) sum += v;
  // The mean is taken over all channels and planes of the result together.
  std::printf("ok %s: %d x %d x %d, %d channel(s), mean %.2f\n", operation.c_str(), result.width, result.height,
              result.planes, result.channels, double(sum) / double(result.planesOf.size() * result.planesOf[0].size()));
  return 0;
}
