#pragma once
// The thumbnail column of "Recordings": a BMP file wrapped as a database's
// embedded "Paintbrush Picture" object (a 46-byte object header, then the
// object stream with the BMP as its native data).
#include <vector>

#include <cstddef>

#include "platform/base/WinTypes.h"

class CDaoDatabaseAccess;

// The column value for a BMP file (its size from the file header); empty
// for anything that is not a BMP file.
std::vector<BYTE> MakeThumbnailColumn(const BYTE* bmp);
// The BMP file inside a column value; empty when the value is not such an
// object or its picture is not a whole BMP file.
std::vector<BYTE> ThumbnailFromColumn(const std::vector<BYTE>& column);

BOOL WriteThumbnail(CDaoDatabaseAccess* access, const BYTE* bmp, const char* column);
// The thumbnail of a recording of a database as a heap block (free with
// free()); null when there is none.
BYTE* ReadThumbnail(const char* databasePath, long recordingId);
// A device-dependent bitmap of a BMP file image (`size` bytes) for the
// screen; null when the image is not a whole BMP file or cannot be drawn.
HBITMAP BitmapFromBmpFile(const BYTE* bmp, size_t size);
