#pragma once
// Packed device-independent bitmaps: one malloc'ed block of the 40-byte
// header, the colour table (blue, green, red, 0) and the rows, each padded
// to 4 bytes. Whoever receives a block owns it; DibPtr frees it. The
// utilities return a new block, or none for an input they do not take or
// when memory runs out; sizes are computed in 64 bits and limited.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "platform/win/gdi/GdiTypes.h"

struct DibFree {
  void operator()(BYTE* block) const { std::free(block); }
};
using DibPtr = std::unique_ptr<BYTE, DibFree>;

constexpr LONG kDibPixelsPerMetre = 2953;
// The largest pixel block a bitmap may have (its size field is 32-bit).
constexpr uint64_t kMaxDibImageBytes = 0x7FFFFFFFu;
// The longest side of a picture read from a file: no image of the program
// has longer lines or more lines in a plane.
constexpr int64_t kMaxDibSide = 32768;
// Whether a picture read from a file is one the program can hold: both
// sides from 1 to kMaxDibSide (a top-down picture's height is negative).
bool IsHoldableDibSize(int64_t width, int64_t height);

// Row stride and |height| x stride; false past the limit or for a zero size.
bool DibRowStride(int64_t width, int bits, uint64_t& stride);
bool DibImageBytes(int64_t width, int64_t height, int bits, uint64_t& bytes);

// A zeroed bitmap with its header filled (uncompressed, 2953 pixels per
// metre) and a colour table of `colors` entries; none past the limits.
DibPtr AllocateDib(LONG width, LONG height, int bits, DWORD colors);

const BITMAPINFOHEADER* DibHeader(const BYTE* dib);
BITMAPINFOHEADER* DibHeader(BYTE* dib);
// Colour-table entries: the colours-used field capped at 2^bits (at 256
// for deeper pictures), 2^bits when it is 0, none for 16 to 32 bits; 0 for
// a header that is not 40 bytes.
size_t GetDibColorCount(const BYTE* dib);
RGBQUAD* GetDibColors(BYTE* dib);
const RGBQUAD* GetDibColors(const BYTE* dib);
BYTE* GetDibBits(BYTE* dib);
const BYTE* GetDibBits(const BYTE* dib);
// Bytes of the pixel rows: the image-size field, or the computed size when 0.
uint64_t GetDibImageBytes(const BYTE* dib);
// Header, table and pixel bytes.
uint64_t GetDibBlockBytes(const BYTE* dib);

DibPtr CopyDib(const BYTE* dib);
// Run-length 8-bit (compression 1) or 4-bit (2) rows to plain rows; runs
// that would pass a row's end or the last row are cut there.
DibPtr DecodeRleDib(const BYTE* dib);
// A top-down bitmap as the same picture bottom-up.
DibPtr FlipDib(const BYTE* dib);
DibPtr ConvertDib1To4(const BYTE* dib);
DibPtr ConvertDib1To8(const BYTE* dib);
DibPtr ConvertDib4To8(const BYTE* dib);
DibPtr ConvertDib32To24(const BYTE* dib);
// A 24-bit bitmap reduced to 256 colours (its pixels receive the diffused errors).
DibPtr ReduceTo8Bit(BYTE* dib);

// Whether an 8-bit table differs from the grey ramp (k, k, k).
bool HasNonGreyColors(const BYTE* dib);
