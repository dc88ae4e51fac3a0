#pragma once
// .bmp files: written beside the target in 8196-byte chunks and renamed on
// success; read whole in chunks and checked by the platform's bitmap-file
// check before anything is copied. Results: 1 done, -1 stopped, 0 failed.
// Nothing is reported here. Free functions on the calling thread.
#include "dataserver/formats/PackedDib.h"

class CProgressThread;
class CWorkerThread;

constexpr size_t kBitmapFileChunk = 8196;

int WriteBmpFile(const char* fileName, const BYTE* dib, CProgressThread* progress);
// The bitmap as stored (a negative height stays), uncompressed, 1 to 32 bits;
// the older 12-byte header is widened to 40 bytes.
int ReadBmpFile(DibPtr& dib, const char* fileName, CProgressThread* progress, CWorkerThread* stopSource);
// The 40-byte header of a file that starts with "BM".
bool ReadBmpInfo(const char* fileName, BITMAPINFOHEADER& header);
