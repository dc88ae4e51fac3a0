#pragma once
// Writing little-endian TIFF files: the new file's mapping and the 12-byte
// entries of a directory.
#include <cstddef>
#include <cstdint>

enum TiffFieldType : uint16_t { kTiffByte = 1, kTiffShort = 3, kTiffLong = 4, kTiffRational = 5 };

// The pixel size of an exported picture as its XResolution and YResolution
// give it (pixels a centimetre, ResolutionUnit 3); the tags' numerator and
// denominator of a resolution, the finest the 32-bit fields hold.
constexpr uint16_t kTiffCentimetre = 3;
double PixelsPerCentimetre(double pixelMetres);
void TiffRational(double value, uint32_t& numerator, uint32_t& denominator);

// Stores tag, type, count and the value as a 32-bit word at data + cursor
// and advances the cursor by 12; returns the position of the value field.
size_t WriteTiffTag(uint8_t* data, size_t& cursor, uint16_t type, uint16_t tag, uint32_t count, uint32_t value);

class CReplacementMapping;

// The zeroed bytes of a new TIFF file of `size` beside `path`, made with the
// system's error boxes off; null after reporting a size past 4 GiB, a file
// that cannot be written or a full disk.
uint8_t* CreateTiffFileMapping(CReplacementMapping& file, const char* path, uint64_t size);
// The message of a TIFF file that could not be written: "Out of disk space."
// when the path's disk has no free byte, else "Unable to write to image file.".
uint32_t TiffWriteFailure(const char* path);
