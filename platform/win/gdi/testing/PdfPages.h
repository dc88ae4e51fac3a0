#pragma once
// For tests that print: the pages of a PDF the platform's printer wrote, and
// the samples of its first page image. Link zlib.
#include <zlib.h>

#include <cstdlib>
#include <string>

#include "platform/win/gdi/WinGdi.h"

namespace yrel::gdi::testing {

// Page objects of a PDF ("/Type /Page", not "/Pages").
inline int CountPages(const std::string& pdf) {
  int pages = 0;
  for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
    if (pdf.compare(at, 12, "/Type /Pages") != 0) ++pages;
  return pages;
}

// The first image of a PDF, as its writer stores a page: its size and its
// inflated samples (empty when it is not a deflated 8-bit RGB image).
struct PdfImage {
  int width = 0, height = 0;
  std::string filter;
  std::string rgb;
};

inline int DictNumber(const std::string& dict, const std::string& key) {
  size_t at = dict.find(key + " ");
  return at == std::string::npos ? -1 : std::atoi(dict.c_str() + at + key.size() + 1);
}

inline PdfImage FirstImage(const std::string& pdf) {
  PdfImage image;
  size_t subtype = pdf.find("/Subtype /Image");
  if (subtype == std::string::npos) return image;
  size_t begin = pdf.rfind("<<", subtype), stream = pdf.find("stream\n", subtype);
  if (begin == std::string::npos || stream == std::string::npos) return image;
  const std::string dict = pdf.substr(begin, stream - begin);
  image.width = DictNumber(dict, "/Width");
  image.height = DictNumber(dict, "/Height");
  size_t filter = dict.find("/Filter /");
  if (filter != std::string::npos) image.filter = dict.substr(filter + 9, dict.find_first_of(" \n/>", filter + 9) - filter - 9);
  // The samples run to "endstream" (their length may be an object of its own).
  const size_t data = stream + 7, end = pdf.find("endstream", data);
  if (image.filter != "FlateDecode" || DictNumber(dict, "/BitsPerComponent") != 8 ||
      dict.find("/DeviceRGB") == std::string::npos || end == std::string::npos || image.width <= 0 || image.height <= 0)
    return image;
  std::string samples(static_cast<size_t>(image.width) * image.height * 3, '\0');
  uLongf size = samples.size();
  if (uncompress(reinterpret_cast<Bytef*>(samples.data()), &size,
                 reinterpret_cast<const Bytef*>(pdf.data() + data), end - data) == Z_OK && size == samples.size())
    image.rgb = std::move(samples);
  return image;
}

inline COLORREF SampleAt(const PdfImage& image, int x, int y) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(image.rgb.data()) + (static_cast<size_t>(y) * image.width + x) * 3;
  return RGB(p[0], p[1], p[2]);
}

}  // namespace yrel::gdi::testing
