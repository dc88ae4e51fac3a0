// Metafiles replay equal to drawing directly, survive their byte form and
// files, and refuse damaged bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/win/gdi/WinGdi.h"

namespace {

// Records drawings into metafiles, plays them onto white 32-bit canvases and compares the raw
// pixels with the same drawing made directly. Draw serves as the common picture: it runs once on a
// canvas and once on a recording DC, and closing that DC turns the recording into a handle that
// can be played, copied, turned into bytes or written to a file. Other tests use single shapes
// whose place after replay can be worked out by hand. Each picture handle is owned by its test and
// deleted there, while a canvas frees its own DC and bitmap.
struct Canvas {
  HDC dc;
  HBITMAP bitmap;
  void* bits = nullptr;
  Canvas(int w, int h) {
    BITMAPINFO info{};
    // The negative height puts the top row first in memory. At 32 bits a pixel the rows need no
    // padding, so the buffer is exactly w * h * 4 bytes, which is what Pixels copies.
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    SelectObject(dc, bitmap);
    RECT all{0, 0, w, h};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    size = static_cast<size_t>(w) * h * 4;
  }
  ~Canvas() {
    // The DC goes first because GDI does not delete a bitmap that is still selected into a DC.
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  std::vector<BYTE> Pixels() const { return std::vector<BYTE>(static_cast<BYTE*>(bits), static_cast<BYTE*>(bits) + size); }
  size_t size;
};

// A drawing that uses every kind of record.
void Draw(HDC dc) {
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(200, 0, 0));
  HBRUSH brush = CreateHatchBrush(HS_CROSS, RGB(0, 120, 0));
  HFONT font = CreateFontA(-14, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  SelectObject(dc, pen);
  SelectObject(dc, brush);
  SelectObject(dc, font);
  Rectangle(dc, 5, 5, 60, 40);
  Ellipse(dc, 50, 20, 90, 70);
  POINT triangle[] = {{10, 60}, {40, 90}, {5, 95}};
  SetPolyFillMode(dc, WINDING);
  Polygon(dc, triangle, 3);
  MoveToEx(dc, 0, 99, nullptr);
  LineTo(dc, 99, 50);
  POINT zigzag[] = {{60, 97}, {70, 75}, {80, 97}, {97, 62}};
  Polyline(dc, zigzag, 4);
  SetTextColor(dc, RGB(0, 0, 160));
  SetBkMode(dc, TRANSPARENT);
  TextOutA(dc, 20, 42, "Fluo", 4);
  RECT box{70, 5, 95, 15};
  FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // From here only x below 50 can change, so the line at y = 80 that aims for x = 99 must stop at
  // the clip edge in the replay too.
  IntersectClipRect(dc, 0, 0, 50, 100);
  // R2_NOT inverts what is already on the target, so this line comes out right only if everything
  // beneath it was replayed first and in order.
  SetROP2(dc, R2_NOT);
  MoveToEx(dc, 0, 80, nullptr);
  LineTo(dc, 99, 80);
  // Stock objects replace the three made above, since a pen, brush or font still selected in a DC
  // must not be deleted.
  SelectObject(dc, GetStockObject(BLACK_PEN));
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(pen);
  DeleteObject(brush);
  DeleteObject(font);
}

TEST(Metafile, ReplayEqualsDirectDrawing) {
  Canvas direct(100, 100), replayed(100, 100);
  Draw(direct.dc);
  HDC recording = CreateEnhMetaFileA(nullptr, nullptr, nullptr, "test");
  ASSERT_TRUE(recording);
  Draw(recording);
  HENHMETAFILE picture = CloseEnhMetaFile(recording);
  ASSERT_TRUE(picture);
  // Draw has already deleted its pen, brush and font, so the replay cannot depend on those handles
  // still being alive.
  ASSERT_TRUE(PlayEnhMetaFile(replayed.dc, picture, nullptr));
  EXPECT_EQ(direct.Pixels(), replayed.Pixels());
  // Through its bytes the picture is the same.
  UINT size = GetEnhMetaFileBits(picture, 0, nullptr);
  std::vector<BYTE> bytes(size);
  // The call with a null buffer gave the size; this one must fill exactly that many bytes.
  ASSERT_EQ(GetEnhMetaFileBits(picture, size, bytes.data()), size);
  HENHMETAFILE copy = SetEnhMetaFileBits(size, bytes.data());
  ASSERT_TRUE(copy);
  Canvas again(100, 100);
  PlayEnhMetaFile(again.dc, copy, nullptr);
  EXPECT_EQ(direct.Pixels(), again.Pixels());
  DeleteEnhMetaFile(copy);
  DeleteEnhMetaFile(picture);
}

TEST(Metafile, ReplayMovesToTheTargetRectangle) {
  Canvas direct(100, 100), replayed(100, 100);
  // Moving the viewport origin makes the direct rectangle land at 30,20 to 40,30, the same place
  // the replay is sent to.
  SetViewportOrgEx(direct.dc, 30, 20, nullptr);
  Rectangle(direct.dc, 0, 0, 10, 10);
  HDC recording = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
  Rectangle(recording, 0, 0, 10, 10);
  HENHMETAFILE picture = CloseEnhMetaFile(recording);
  RECT at{30, 20, 40, 30};
  // The recording has no frame and the target is as large as the drawn 10 x 10 rectangle, so the
  // picture is moved and not scaled.
  PlayEnhMetaFile(replayed.dc, picture, &at);
  EXPECT_EQ(direct.Pixels(), replayed.Pixels());
  DeleteEnhMetaFile(picture);
}

TEST(Metafile, APictureWithAFrameStretchesOntoTheRectangle) {
  // A 10 x 10 pixel frame (0.01 mm at 96 dpi) played into 20 x 30 pixels.
  RECT frame{0, 0, 265, 265};
  HDC recording = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
  RECT inner{0, 0, 5, 5};
  FillRect(recording, &inner, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  HENHMETAFILE picture = CloseEnhMetaFile(recording);
  Canvas direct(100, 100), replayed(100, 100);
  // A frame of 265 is 2.65 mm, or 10 pixels at 96 dpi. The target is 20 x 30, so x doubles and y
  // triples: the 5 x 5 square from 0,0 ends at 10 + 5 * 2 = 20 and 10 + 5 * 3 = 25.
  RECT expected{10, 10, 20, 25};
  FillRect(direct.dc, &expected, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  RECT at{10, 10, 30, 40};
  ASSERT_TRUE(PlayEnhMetaFile(replayed.dc, picture, &at));
  EXPECT_EQ(direct.Pixels(), replayed.Pixels());
  DeleteEnhMetaFile(picture);
}

TEST(Metafile, FilesRoundTripAndDamagedBytesAreRefused) {
  std::string path = std::string(std::getenv("YREL_HOME") ? std::getenv("YREL_HOME") : "/tmp") + "/picture.emf";
  HDC recording = CreateEnhMetaFileA(nullptr, path.c_str(), nullptr, nullptr);
  Ellipse(recording, 0, 0, 20, 20);
  HENHMETAFILE written = CloseEnhMetaFile(recording);
  ASSERT_TRUE(written);
  // Reading while the written handle is still open shows that closing the recording has already
  // put the whole file on disk.
  HENHMETAFILE read = GetEnhMetaFileA(path.c_str());
  ASSERT_TRUE(read);
  std::vector<BYTE> a(GetEnhMetaFileBits(written, 0, nullptr)), b(GetEnhMetaFileBits(read, 0, nullptr));
  GetEnhMetaFileBits(written, static_cast<UINT>(a.size()), a.data());
  GetEnhMetaFileBits(read, static_cast<UINT>(b.size()), b.data());
  EXPECT_EQ(a, b);
  // Every truncation and a wrong header are refused.
  for (size_t cut = 0; cut < a.size(); ++cut) EXPECT_EQ(SetEnhMetaFileBits(static_cast<UINT>(cut), a.data()), nullptr) << cut;
  std::vector<BYTE> wrong = a;
  // The length stays right here, so only the changed first byte can be the reason for the refusal.
  wrong[0] = 'X';
  EXPECT_EQ(SetEnhMetaFileBits(static_cast<UINT>(wrong.size()), wrong.data()), nullptr);
  EXPECT_EQ(GetEnhMetaFileA("/no/such/picture.emf"), nullptr);
  DeleteEnhMetaFile(written);
  DeleteEnhMetaFile(read);
}

}  // namespace

TEST(MetafileHeader, TellsTheFrameAndDescriptionAndRefusesOtherHandles) {
  const RECT frame{0, 0, 16000, 9000};  // 0.01 mm
  HDC recorder = CreateEnhMetaFileA(nullptr, nullptr, &frame, "KQV770");
  ASSERT_NE(recorder, nullptr);
  Rectangle(recorder, 1, 1, 10, 10);
  HENHMETAFILE metafile = CloseEnhMetaFile(recorder);
  ASSERT_NE(metafile, nullptr);
  // With no buffer the call reports the size it needs.
  EXPECT_EQ(GetEnhMetaFileHeader(metafile, 0, nullptr), sizeof(ENHMETAHEADER));
  ENHMETAHEADER header{};
  EXPECT_EQ(GetEnhMetaFileHeader(metafile, sizeof header - 1, &header), 0u) << "too small a buffer";
  ASSERT_EQ(GetEnhMetaFileHeader(metafile, sizeof header, &header), sizeof header);
  EXPECT_EQ(header.iType, static_cast<DWORD>(EMR_HEADER));
  EXPECT_EQ(header.dSignature, static_cast<DWORD>(ENHMETA_SIGNATURE));
  EXPECT_TRUE(EqualRect(&header.rclFrame, &frame));
  // The count covers the six characters of "KQV770" and no terminating null.
  EXPECT_EQ(header.nDescription, 6u);
  EXPECT_EQ(header.nBytes, GetEnhMetaFileBits(metafile, 0, nullptr));
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  // The brush is a live GDI object, so the handle has to be refused for its kind and not for being
  // unknown.
  EXPECT_EQ(GetEnhMetaFileHeader(reinterpret_cast<HENHMETAFILE>(brush), sizeof header, &header), 0u);
  DeleteObject(brush);
  DeleteEnhMetaFile(metafile);
}

TEST(MemoryMetafile, ReplaysAsRecorded) {
  HDC recorder = CreateMetaFileA(nullptr);
  ASSERT_NE(recorder, nullptr);
  Draw(recorder);
  HMETAFILE picture = CloseMetaFile(recorder);
  ASSERT_NE(picture, nullptr);
  Canvas direct(100, 100), played(100, 100);
  Draw(direct.dc);
  ASSERT_TRUE(PlayMetaFile(played.dc, picture));
  EXPECT_EQ(played.Pixels(), direct.Pixels());
  EXPECT_TRUE(DeleteMetaFile(picture));
  // The first delete ends the handle, so a second one must report failure instead of freeing
  // twice.
  EXPECT_FALSE(DeleteMetaFile(picture)) << "gone";
}

TEST(MemoryMetafile, ACopyOutlivesItsOriginalAndCanGoToAFile) {
  HDC recorder = CreateMetaFileA(nullptr);
  ASSERT_NE(recorder, nullptr);
  Draw(recorder);
  HMETAFILE original = CloseMetaFile(recorder);
  ASSERT_NE(original, nullptr);
  const std::string file = ::testing::TempDir() + "copied.wmf";
  // A copy left by an earlier run would satisfy the check at the end, so it is removed before the
  // file is made.
  std::remove(file.c_str());
  HMETAFILE copy = CopyMetaFileA(original, nullptr);
  HMETAFILE filed = CopyMetaFileA(original, file.c_str());
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(filed, nullptr);
  EXPECT_NE(copy, original);
  // The original goes before either copy is played, which proves that both hold the records
  // themselves.
  EXPECT_TRUE(DeleteMetaFile(original));
  Canvas direct(100, 100), played(100, 100), fromFile(100, 100);
  Draw(direct.dc);
  ASSERT_TRUE(PlayMetaFile(played.dc, copy));
  ASSERT_TRUE(PlayMetaFile(fromFile.dc, filed));
  EXPECT_EQ(played.Pixels(), direct.Pixels());
  EXPECT_EQ(fromFile.Pixels(), direct.Pixels());
  std::ifstream written(file, std::ios::binary);
  EXPECT_TRUE(written.good()) << "the file was written";
  EXPECT_EQ(CopyMetaFileA(original, nullptr), nullptr) << "a deleted picture has no copy";
  DeleteMetaFile(copy);
  DeleteMetaFile(filed);
  std::remove(file.c_str());
}
