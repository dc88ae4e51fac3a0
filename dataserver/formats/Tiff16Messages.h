#pragma once
// Message codes and texts of the 16-bit TIFF rows.
#include "platform/base/WinTypes.h"

namespace tiff16_messages {
constexpr DWORD kInvalidReadInfo = 3339;        // "Invalid parameter on read tiff info." (internal)
constexpr DWORD kInvalidWrite = 3342;           // "Invalid parameter on write tiff file." (internal)
constexpr DWORD kNotValid16BitTiff = 3364;      // "%s\nis not a valid 16-bit TIFF file." (user input)
constexpr DWORD kUnableToImport = 3455;         // "%s\nUnable to import from this file." (user input)
constexpr DWORD kUnableToRead = 0x13000D86u;    // "%s\nUnable to read from image file."
constexpr DWORD kUnableToWrite = 0x13000D99u;   // "%s\nUnable to write to image file."
constexpr DWORD kCannotOpenFile = 0x100CA5u;    // "%s\nCan not open file." and the system text
constexpr DWORD kNoPixelData = 3393;            // "No pixel data for file export." (internal)
constexpr DWORD kInvalidExport = 3301;          // "Invalid Parameter for file Export" (internal)
constexpr UINT kKindRgbChunky = 4067;           // "16-bit RGB-chunky"
constexpr UINT kKindRgbPlanar = 4069;           // "16-bit RGB-planar"
constexpr UINT kKindNoPalette = 4120;           // "16-bit, no palette"
constexpr UINT kKindPalette = 4121;             // "16-bit, palette"
}  // namespace tiff16_messages
