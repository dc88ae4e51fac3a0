/*
 * Recognises and describes picture files through the row's own GetBitmapInfo: a file counts as
 * recognised when that query succeeds, and the description simply omits the file size when its
 * text cannot be had.
 */
#include "dataserver/formats/BitmapFileFormat.h"

bool CBitmapFileFormat::Recognize(const char* fileName, int* recognized) {
  LONG width = 0, height = 0;
  int bits = 0;
  const bool ok = GetBitmapInfo(fileName, &width, &height, &bits);
  if (recognized) *recognized = ok;
  return ok;
}

bool CBitmapFileFormat::DescribeFile(CSafeString& out, const char* fileName) {
  LONG width = 0, height = 0;
  int bits = 0;
  if (!GetBitmapInfo(fileName, &width, &height, &bits)) return false;
  out.Format("%ld x %ld\n%ld bpp\n", static_cast<long>(width), static_cast<long>(height), static_cast<long>(bits));
  CSafeString size;
  if (GetFileSizeText(size, fileName)) out.Append(size);
  return true;
}
