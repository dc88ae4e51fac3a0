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
// the older 12-byte header is widened to 40 bytes. Run-length rows stay
// coded. A side longer than kMaxDibSide, or pixel data the file does not
// hold, is refused (0).
int ReadBmpFile(DibPtr& dib, const char* fileName, CProgressThread* progress, CWorkerThread* stopSource);
// The 40-byte header of a file that starts with "BM"; none for a picture
// with a side longer than kMaxDibSide.
bool ReadBmpInfo(const char* fileName, BITMAPINFOHEADER& header);
