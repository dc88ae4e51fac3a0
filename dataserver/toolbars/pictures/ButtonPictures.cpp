#include "dataserver/toolbars/pictures/ButtonPictures.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/toolbars/pictures/BarPictures.h"
#include "dataserver/toolbars/pictures/PictureDrawing.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

void Fill(HDC dc, int left, int top, int right, int bottom, COLORREF color) {
  PictureFill(dc, left, top, right, bottom, color);
}

void Disc(HDC dc, int left, int top, int right, int bottom, COLORREF fill, COLORREF edge) {
  PictureDisc(dc, left, top, right, bottom, fill, edge);
}

// The mode cell's lamp: a green light with a glint.
void PaintLamp(HDC dc, int w, int h) {
  Fill(dc, 0, 0, w, h, kPictureKeyColor);
  Disc(dc, 1, 1, w - 1, h - 1, RGB(0, 200, 0), RGB(0, 96, 0));
  Fill(dc, 4, 4, 6, 6, RGB(200, 255, 200));
}

// A word beside a 16-pixel symbol, black on the key colour.
void Word(HDC dc, const char* text, int w, int h) {
  RECT r{18, 0, w, h};
  DrawTextWithFontName(nullptr, dc, text, &r, "MS Sans Serif", 8, DT_LEFT | DT_VCENTER | DT_SINGLELINE, RGB(0, 0, 0),
                       kPictureKeyColor, TRANSPARENT);
}

// A memory chip, a black body with pins above and below, beside "RAM".
void PaintRam(HDC dc, int w, int h) {
  Fill(dc, 0, 0, w, h, kPictureKeyColor);
  Word(dc, "RAM", w, h);
  w = 16;
  Fill(dc, 2, 4, w - 2, h - 4, RGB(16, 16, 16));
  for (int x = 3; x < w - 3; x += 2) {
    Fill(dc, x, 2, x + 1, 4, RGB(224, 192, 64));
    Fill(dc, x, h - 4, x + 1, h - 2, RGB(224, 192, 64));
  }
  Fill(dc, 3, 5, 5, 7, RGB(128, 128, 128));
}

// A drive, a grey case with its slot and a green light, beside "Disk".
void PaintDisk(HDC dc, int w, int h) {
  Fill(dc, 0, 0, w, h, kPictureKeyColor);
  Word(dc, "Disk", w, h);
  w = 16;
  Fill(dc, 1, 4, w - 1, h - 3, RGB(64, 64, 64));
  Fill(dc, 2, 5, w - 2, h - 4, RGB(224, 224, 224));
  Fill(dc, 3, 7, w - 6, 8, RGB(32, 32, 32));
  Fill(dc, w - 5, h - 6, w - 3, h - 5, RGB(0, 200, 0));
}

void Shape(HDC dc, const POINT* points, int count, COLORREF fill, COLORREF edge) {
  PictureShape(dc, points, count, fill, edge);
}

// The camera dialog's grab buttons, 20 x 14 symbols above their captions.
// "New": a blank sheet with its corner folded.
void PaintNewWindow(HDC dc, int w, int h) {
  Fill(dc, 0, 0, w, h, kPictureKeyColor);
  const POINT sheet[] = {{5, 1}, {12, 1}, {15, 4}, {15, 12}, {5, 12}};
  Shape(dc, sheet, 5, RGB(255, 255, 255), RGB(0, 0, 0));
  const POINT fold[] = {{12, 1}, {12, 4}, {15, 4}};
  Shape(dc, fold, 3, RGB(192, 192, 192), RGB(0, 0, 0));
}

// "Single": a camera body with its lens, one picture.
void PaintSingleGrab(HDC dc, int w, int h) {
  Fill(dc, 0, 0, w, h, kPictureKeyColor);
  Fill(dc, 3, 4, 17, 12, RGB(48, 48, 48));
  Fill(dc, 6, 2, 10, 4, RGB(48, 48, 48));
  Disc(dc, 7, 5, 13, 11, RGB(64, 128, 224), RGB(16, 16, 16));
}

// "Stop": a red square.
void PaintStopGrab(HDC dc, int w, int h) {
  Fill(dc, 0, 0, w, h, kPictureKeyColor);
  Fill(dc, 5, 2, 15, 12, RGB(128, 0, 0));
  Fill(dc, 6, 3, 14, 11, RGB(224, 0, 0));
}

// "Cont.": a green arrow pointing on, a live stream of pictures.
void PaintContinuousGrab(HDC dc, int w, int h) {
  Fill(dc, 0, 0, w, h, kPictureKeyColor);
  const POINT arrow[] = {{6, 1}, {15, 7}, {6, 13}};
  Shape(dc, arrow, 3, RGB(0, 176, 0), RGB(0, 96, 0));
}

// The windows' background tile: a neutral grey with a faint diagonal weave.
void PaintBackground(HDC dc, int w, int h) {
  Fill(dc, 0, 0, w, h, RGB(200, 200, 200));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if ((x + 2 * y) % 7 == 0) SetPixelV(dc, x, y, RGB(188, 188, 188));
}

// Ids under which the bars load a picture another id already names: the
// first id shows the second one's picture, from the same file.
struct PictureAlias {
  const char* resource;
  const char* of;
};
constexpr PictureAlias kAliases[] = {
    {"#1150", "#5191"},  // set the line
    {"#1148", "#5214"},  // measure on the line
    {"#1253", "#1094"}, {"#1226", "#1091"}, {"#1250", "#1093"},  // the value table
    // the region tools of the histogram and region bars
    {"#1140", "#5204"}, {"#1141", "#5201"}, {"#1143", "#5203"}, {"#1137", "#5206"}, {"#1142", "#5212"},
    {"#1188", "#1128"},  // mean of the regions
    // the profile's measurement toolbar: zoom, marker, autozoom and the open shapes
    {"#1183", "#5196"}, {"#1178", "#5195"}, {"#1176", "#5198"},
    {"#1146", "#5200"}, {"#1152", "#5202"}, {"#1151", "#5205"},
    {"#1050", "#5126"}, {"#1051", "#5127"},  // the lambda-coded and lambda-maximum selection images
};

void AppendAliases(std::vector<ButtonPicture>& pictures) {
  for (const PictureAlias& alias : kAliases)
    for (std::size_t i = 0; i < pictures.size(); ++i)
      if (std::strcmp(pictures[i].resource, alias.of) == 0) {
        ButtonPicture copy = pictures[i];
        copy.resource = alias.resource;
        pictures.push_back(copy);
        break;
      }
}

}  // namespace

const std::vector<ButtonPicture>& ButtonPictures() {
  static const std::vector<ButtonPicture> pictures = [] {
    std::vector<ButtonPicture> all = {
      {"#1089", "Lamp.bmp", 14, 14, PaintLamp},
      {"#1099", "Ram.bmp", 58, 15, PaintRam},
      {"#1098", "Disk.bmp", 58, 15, PaintDisk},
      {"DialogBackground", "DialogBackground.bmp", 160, 79, PaintBackground},
      {"#1025", "CameraNew.bmp", 20, 14, PaintNewWindow},
      {"#1026", "CameraSingle.bmp", 20, 14, PaintSingleGrab},
      {"#1027", "CameraStop.bmp", 20, 14, PaintStopGrab},
      {"#1024", "CameraContinuous.bmp", 20, 14, PaintContinuousGrab},
    };
    AppendSelectBarPictures(all);
    AppendDisplayBarPictures(all);
    AppendRenderBarPictures(all);
    AppendDiagramBarPictures(all);
    AppendMeasureBarPictures(all);
    AppendProfileBarPictures(all);
    AppendSectionBarPictures(all);
    AppendGalleryBarPictures(all);
    AppendLineBarPictures(all);
    AppendOverlayToolPictures(all);
    AppendLineWidthPictures(all);
    AppendTopographyBarPictures(all);
    AppendHistogramBarPictures(all);
    AppendRegionBarPictures(all);
    AppendMainBarPictures(all);
    AppendPrintBarPictures(all);
    AppendSpectralBarPictures(all);
    AppendToolDialogPictures(all);
    AppendAngleBarPictures(all);
    AppendAliases(all);
    return all;
  }();
  return pictures;
}

std::vector<BYTE> ButtonPictureFile(const ButtonPicture& picture) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = picture.width;
  info.bmiHeader.biHeight = picture.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  HDC screen = GetDC(nullptr);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = CreateCompatibleDC(screen);
  std::vector<BYTE> file;
  if (bitmap && dc) {
    HGDIOBJ old = SelectObject(dc, bitmap);
    picture.paint(dc, picture.width, picture.height);
    SelectObject(dc, old);
    std::size_t size = 0;
    if (BYTE* bytes = BitmapToBmpImage(screen, bitmap, &size)) {
      file.assign(bytes, bytes + size);
      std::free(bytes);
    }
  }
  if (dc) DeleteDC(dc);
  if (bitmap) DeleteObject(bitmap);
  ReleaseDC(nullptr, screen);
  return file;
}

namespace {

void PutLittleEndian(std::vector<BYTE>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<BYTE>(value >> (8 * i)));
}

// A 24-bit .bmp file as a one-image .ico: the colour rows as they are, the
// key colour black over a set mask bit.
std::vector<BYTE> BmpToIcon(const std::vector<BYTE>& bmp) {
  constexpr size_t kFileHeader = 14, kInfo = 40;
  if (bmp.size() < kFileHeader + kInfo) return {};
  auto read = [&](size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(bmp[at + i]) << (8 * i);
    return v;
  };
  const int width = static_cast<int>(read(kFileHeader + 4, 4)), height = static_cast<int>(read(kFileHeader + 8, 4));
  const size_t pixels = read(10, 4), colorStride = (static_cast<size_t>(width) * 24 + 31) / 32 * 4;
  const size_t maskStride = (static_cast<size_t>(width) + 31) / 32 * 4;
  if (width <= 0 || height <= 0 || width > 255 || height > 255 || read(kFileHeader + 14, 2) != 24 ||
      pixels + colorStride * height > bmp.size())
    return {};
  std::vector<BYTE> colors(bmp.begin() + static_cast<std::ptrdiff_t>(pixels),
                           bmp.begin() + static_cast<std::ptrdiff_t>(pixels + colorStride * height));
  std::vector<BYTE> mask(maskStride * height, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      BYTE* p = &colors[colorStride * y + 3 * static_cast<size_t>(x)];
      if (RGB(p[2], p[1], p[0]) != kPictureKeyColor) continue;
      p[0] = p[1] = p[2] = 0;
      mask[maskStride * y + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
    }
  const uint32_t image = static_cast<uint32_t>(kInfo + colors.size() + mask.size());
  std::vector<BYTE> ico;
  PutLittleEndian(ico, 0, 2), PutLittleEndian(ico, 1, 2), PutLittleEndian(ico, 1, 2);
  ico.push_back(static_cast<BYTE>(width)), ico.push_back(static_cast<BYTE>(height));
  ico.push_back(0), ico.push_back(0);
  PutLittleEndian(ico, 1, 2), PutLittleEndian(ico, 24, 2), PutLittleEndian(ico, image, 4), PutLittleEndian(ico, 22, 4);
  PutLittleEndian(ico, kInfo, 4), PutLittleEndian(ico, static_cast<uint32_t>(width), 4);
  PutLittleEndian(ico, static_cast<uint32_t>(2 * height), 4);  // colour and mask rows
  PutLittleEndian(ico, 1, 2), PutLittleEndian(ico, 24, 2);
  for (int i = 0; i < 6; ++i) PutLittleEndian(ico, 0, 4);
  ico.insert(ico.end(), colors.begin(), colors.end());
  ico.insert(ico.end(), mask.begin(), mask.end());
  return ico;
}

}  // namespace

std::vector<BYTE> ButtonPictureResourceFile(const ButtonPicture& picture) {
  std::vector<BYTE> bmp = ButtonPictureFile(picture);
  return picture.icon ? BmpToIcon(bmp) : bmp;
}
