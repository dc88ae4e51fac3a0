/*
 * Plugs the byte-wide fill and sampling helpers into the row loop of CImageWarper::Warp.
 */
#include "dataserver/render3d/software/ByteImageWarper.h"

void CByteImageWarper::FillSpan(void* destination, int count, DWORD fillValue) {
  FillBytes(destination, count, fillValue);
}

void CByteImageWarper::SampleSpan(const WarpSpanArgs& args) { SampleByte(args); }
