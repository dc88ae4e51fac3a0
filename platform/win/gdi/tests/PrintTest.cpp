// Printer device contexts write their pages into a PDF file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "platform/base/LastError.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/gdi/testing/PdfPages.h"

namespace {

using namespace yrel::gdi::testing;

// Prints through the "WINSPOOL"/"PDF" device context and checks the resulting files and the
// numbers the device reports. A document runs StartDoc, then StartPage and EndPage for each page,
// then EndDoc, which puts the finished PDF at the path named in DOCINFOA; AbortDoc ends it without
// touching that path. The tests read the file back whole and count its pages or compare image
// samples with the colours drawn. Others cover refused calls and how a DEVMODEA sets paper size
// and orientation. The fixture gives each test a scratch folder and removes it afterwards.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class PrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's folder.
    folder_ = std::filesystem::temp_directory_path() / ("yrel-print-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path folder_;
};

TEST_F(PrintTest, PagesOfADocumentBecomePdfPages) {
  HDC printer = CreateDCA("WINSPOOL", "PDF", nullptr, nullptr);
  ASSERT_TRUE(printer);
  EXPECT_EQ(GetDeviceCaps(printer, TECHNOLOGY), DT_RASPRINTER);
  int dpi = GetDeviceCaps(printer, LOGPIXELSX);
  // Dots divided by dots per inch give inches, and 25.4 turns them into millimetres: 1240 dots at
  // 150 dpi are 209.97 mm, within the tolerance of 1 around 210.
  EXPECT_NEAR(GetDeviceCaps(printer, PHYSICALWIDTH) * 25.4 / dpi, 210, 1) << "an A4 page";
  // The printable width plus one offset on each side must fill the paper, so the left and right
  // margins are equal.
  EXPECT_EQ(GetDeviceCaps(printer, HORZRES) + 2 * GetDeviceCaps(printer, PHYSICALOFFSETX),
            GetDeviceCaps(printer, PHYSICALWIDTH));
  std::string path = (folder_ / "report.pdf").string();
  DOCINFOA info{sizeof(DOCINFOA), "Report", path.c_str(), nullptr, 0};
  ASSERT_GT(StartDoc(printer, &info), 0);
  for (int page = 0; page < 3; ++page) {
    ASSERT_GT(StartPage(printer), 0);
    Rectangle(printer, 100, 100, 600, 400);
    TextOut(printer, 120, 120, "Page", 4);
    ASSERT_GT(EndPage(printer), 0);
  }
  EXPECT_FALSE(std::filesystem::exists(path)) << "the file appears only when the document is complete";
  ASSERT_GT(EndDoc(printer), 0);
  DeleteDC(printer);
  std::string pdf = ReadFile(path);
  // compare returns 0 on a match, so the file has to begin with the PDF signature.
  EXPECT_EQ(pdf.compare(0, 5, "%PDF-"), 0);
  EXPECT_EQ(CountPages(pdf), 3);
}

// A page is stored without loss: fine detail (a one-pixel checkerboard, a
// thin coloured line) comes back in the file exactly as it was drawn.
TEST_F(PrintTest, APrintedPageKeepsEveryPixel) {
  HDC printer = CreateDCA("WINSPOOL", "PDF", nullptr, nullptr);
  ASSERT_TRUE(printer);
  std::string path = (folder_ / "detail.pdf").string();
  DOCINFOA info{sizeof(DOCINFOA), "Detail", path.c_str(), nullptr, 0};
  ASSERT_GT(StartDoc(printer, &info), 0);
  ASSERT_GT(StartPage(printer), 0);
  const COLORREF even = RGB(0x20, 0x40, 0xE0), odd = RGB(0xF0, 0xD0, 0x10), line = RGB(0xC0, 0x10, 0x30);
  // Neighbouring pixels differ in all three channels, so smoothing, scaling or lossy compression
  // would change the samples, and swapped channels would show as well.
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) SetPixel(printer, 200 + x, 300 + y, (x + y) % 2 ? odd : even);
  for (int x = 0; x < 300; ++x) SetPixel(printer, 100 + x, 500, line);
  ASSERT_GT(EndPage(printer), 0);
  // The printable size is read while the DC still exists; the image in the file must have exactly
  // this many pixels, or the coordinates used below would not match those drawn.
  const int width = GetDeviceCaps(printer, HORZRES), height = GetDeviceCaps(printer, VERTRES);
  ASSERT_GT(EndDoc(printer), 0);
  DeleteDC(printer);
  const PdfImage image = FirstImage(ReadFile(path));
  EXPECT_EQ(image.filter, "FlateDecode");
  ASSERT_EQ(image.width, width);
  ASSERT_EQ(image.height, height);
  ASSERT_FALSE(image.rgb.empty()) << "the page is a deflated RGB image";
  // Mismatches are added up and checked once, so a damaged page gives one failure with a count and
  // not up to 1600 messages.
  int wrong = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) wrong += SampleAt(image, 200 + x, 300 + y) != ((x + y) % 2 ? odd : even);
  EXPECT_EQ(wrong, 0) << "checkerboard pixels changed";
  wrong = 0;
  // Each x adds up to two errors: one if the line at y = 500 lost its colour, one if the row above
  // it is no longer pure white.
  for (int x = 0; x < 300; ++x)
    wrong += (SampleAt(image, 100 + x, 500) != line) + (SampleAt(image, 100 + x, 499) != RGB(255, 255, 255));
  EXPECT_EQ(wrong, 0) << "the line or the white beside it changed";
}

TEST_F(PrintTest, AnAbortedDocumentLeavesThePreviousFile) {
  std::string path = (folder_ / "kept.pdf").string();
  { std::ofstream(path) << "previous"; }
  HDC printer = CreateDCA("WINSPOOL", "PDF", nullptr, nullptr);
  DOCINFOA info{sizeof(DOCINFOA), "Report", path.c_str(), nullptr, 0};
  ASSERT_GT(StartDoc(printer, &info), 0);
  StartPage(printer);
  EndPage(printer);
  // A page has been finished by now, so the abort has real output to discard; the old content must
  // still be there afterwards.
  AbortDoc(printer);
  DeleteDC(printer);
  EXPECT_EQ(ReadFile(path), "previous");
}

TEST_F(PrintTest, DocumentsNeedAnOutputAndPagesADocument) {
  HDC printer = CreateDCA("WINSPOOL", "PDF", nullptr, nullptr);
  DOCINFOA none{sizeof(DOCINFOA), "Report", nullptr, nullptr, 0};
  // Without an output name there is nowhere to write, so StartDoc returns a negative value. No
  // document is open after that, which is why StartPage must fail too.
  EXPECT_LT(StartDoc(printer, &none), 0);
  EXPECT_LT(StartPage(printer), 0);
  HDC memory = CreateCompatibleDC(nullptr);
  std::string path = (folder_ / "x.pdf").string();
  DOCINFOA info{sizeof(DOCINFOA), "Report", path.c_str(), nullptr, 0};
  EXPECT_LT(StartDoc(memory, &info), 0) << "only printers print";
  DeleteDC(memory);
  DeleteDC(printer);
}

TEST_F(PrintTest, EscapesGivePaperAndOffsetOfPrintersOnly) {
  HDC printer = CreateDCA("WINSPOOL", "PDF", nullptr, nullptr);
  HDC memory = CreateCompatibleDC(nullptr);
  POINT size{}, offset{};
  ASSERT_GT(Escape(printer, GETPHYSPAGESIZE, 0, nullptr, &size), 0);
  ASSERT_GT(Escape(printer, GETPRINTINGOFFSET, 0, nullptr, &offset), 0);
  EXPECT_EQ(size.x, GetDeviceCaps(printer, PHYSICALWIDTH));
  EXPECT_EQ(size.y, GetDeviceCaps(printer, PHYSICALHEIGHT));
  EXPECT_EQ(offset.x, GetDeviceCaps(printer, PHYSICALOFFSETX));
  EXPECT_EQ(offset.y, GetDeviceCaps(printer, PHYSICALOFFSETY));
  int asked = GETPHYSPAGESIZE;
  // QUERYESCSUPPORT takes the number of another escape as its input and answers above 0 if the
  // device supports it. The memory DC must answer 0 to the same question.
  EXPECT_GT(Escape(printer, QUERYESCSUPPORT, sizeof(asked), reinterpret_cast<LPCSTR>(&asked), nullptr), 0);
  EXPECT_EQ(Escape(memory, QUERYESCSUPPORT, sizeof(asked), reinterpret_cast<LPCSTR>(&asked), nullptr), 0);
  EXPECT_EQ(Escape(memory, GETPHYSPAGESIZE, 0, nullptr, &size), 0) << "a memory device has no paper";
  // The printer does not scale: factors of 2 to the power 0.
  asked = GETSCALINGFACTOR;
  EXPECT_GT(Escape(printer, QUERYESCSUPPORT, sizeof(asked), reinterpret_cast<LPCSTR>(&asked), nullptr), 0);
  // Starting from 5,5 shows that the zeros checked below were written by the call.
  POINT factor{5, 5};
  ASSERT_GT(Escape(printer, GETSCALINGFACTOR, 0, nullptr, &factor), 0);
  EXPECT_EQ(factor.x, 0);
  EXPECT_EQ(factor.y, 0);
  EXPECT_EQ(Escape(memory, GETSCALINGFACTOR, 0, nullptr, &factor), 0);
  EXPECT_EQ(GetDeviceCaps(printer, ASPECTX), GetDeviceCaps(printer, ASPECTY)) << "square pixels";
  DeleteDC(memory);
  DeleteDC(printer);
}

TEST_F(PrintTest, ALandscapeDeviceModeTurnsThePaper) {
  DEVMODEA mode{};
  // DM_OUT_BUFFER alone fills the structure with the printer's defaults. The result 1 is IDOK.
  ASSERT_EQ(DocumentPropertiesA(nullptr, nullptr, nullptr, &mode, nullptr, DM_OUT_BUFFER), 1);
  EXPECT_TRUE(mode.dmFields & DM_ORIENTATION);
  EXPECT_EQ(mode.dmOrientation, DMORIENT_PORTRAIT);
  mode.dmOrientation = DMORIENT_LANDSCAPE;
  // The same structure is both input and output: the changed orientation is read from it and the
  // merged settings are written back, so the check below sees what the printer accepted.
  ASSERT_EQ(DocumentPropertiesA(nullptr, nullptr, mode.dmDeviceName, &mode, &mode, DM_IN_BUFFER | DM_OUT_BUFFER), 1);
  EXPECT_EQ(mode.dmOrientation, DMORIENT_LANDSCAPE);
  HDC portrait = CreateDCA("WINSPOOL", "PDF", nullptr, nullptr);
  HDC landscape = CreateDCA("WINSPOOL", "PDF", nullptr, &mode);
  // Turning the paper swaps its two sides, so each dimension must equal the other one of the
  // portrait device.
  EXPECT_EQ(GetDeviceCaps(landscape, PHYSICALWIDTH), GetDeviceCaps(portrait, PHYSICALHEIGHT));
  EXPECT_EQ(GetDeviceCaps(landscape, PHYSICALHEIGHT), GetDeviceCaps(portrait, PHYSICALWIDTH));
  EXPECT_GT(GetDeviceCaps(landscape, HORZRES), GetDeviceCaps(landscape, VERTRES));
  DeleteDC(landscape);
  DeleteDC(portrait);
}

TEST_F(PrintTest, APaperOfTheDeviceModeSizesThePageAndAnUnknownOneIsA4) {
  struct Case {
    short paper;
    short kept;        // what DocumentProperties keeps of it
    int width, height;  // printer dots at 150 per inch
  };
  // The dots are the paper size at 150 per inch, rounded: A4 is 210 / 25.4 * 150 = 1240 wide and
  // 297 / 25.4 * 150 = 1754 high, and Letter is 8.5 * 150 = 1275 by 11 * 150 = 1650. Paper 77
  // stands for one the printer does not know, and both the kept number and the size fall back to
  // A4.
  const Case cases[] = {{DMPAPER_A4, DMPAPER_A4, 1240, 1754},          {DMPAPER_A3, DMPAPER_A3, 1754, 2480},
                        {DMPAPER_A5, DMPAPER_A5, 874, 1240},           {DMPAPER_LETTER, DMPAPER_LETTER, 1275, 1650},
                        {DMPAPER_LEGAL, DMPAPER_LEGAL, 1275, 2100},    {77, DMPAPER_A4, 1240, 1754}};
  for (const Case& c : cases) {
    DEVMODEA mode{};
    ASSERT_EQ(DocumentPropertiesA(nullptr, nullptr, nullptr, &mode, nullptr, DM_OUT_BUFFER), 1);
    EXPECT_EQ(mode.dmCopies, 1);
    mode.dmPaperSize = c.paper;
    // Any count other than the default 1 would do; it must survive the merge even when the paper
    // beside it is replaced.
    mode.dmCopies = 3;
    ASSERT_EQ(DocumentPropertiesA(nullptr, nullptr, mode.dmDeviceName, &mode, &mode, DM_IN_BUFFER | DM_OUT_BUFFER), 1);
    EXPECT_EQ(mode.dmPaperSize, c.kept) << c.paper;
    EXPECT_EQ(mode.dmCopies, 3) << c.paper;
    HDC printer = CreateDCA("WINSPOOL", "PDF", nullptr, &mode);
    EXPECT_EQ(GetDeviceCaps(printer, PHYSICALWIDTH), c.width) << c.paper;
    EXPECT_EQ(GetDeviceCaps(printer, PHYSICALHEIGHT), c.height) << c.paper;
    DeleteDC(printer);
  }
}

}  // namespace

// A document that cannot be made says why, in the system's words: a folder
// that is not there, or one the printer may not write into.
TEST_F(PrintTest, ADocumentThatCannotBeMadeSaysWhy) {
  HDC printer = CreateDCA("WINSPOOL", "PDF", nullptr, nullptr);
  ASSERT_TRUE(printer);
  std::filesystem::create_directories(folder_ / "closed");
  // Read and execute without write lets the folder be entered and listed, but no file can be
  // created in it.
  std::filesystem::permissions(folder_ / "closed", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  const bool root = ::geteuid() == 0;  // root writes anywhere
  struct Case {
    std::string path;
    DWORD error;
  } cases[] = {{(folder_ / "missing" / "x.pdf").string(), ERROR_PATH_NOT_FOUND},
               {(folder_ / "closed" / "x.pdf").string(), root ? 0u : static_cast<DWORD>(ERROR_ACCESS_DENIED)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // An error of 0 marks a case that cannot fail for this user: root ignores the folder's
    // permissions, so the closed folder is skipped.
    if (!c.error) continue;
    DOCINFOA info{sizeof(DOCINFOA), "Report", c.path.c_str(), nullptr, 0};
    // Clearing the error first means the code checked below comes from this StartDoc and not from
    // the previous case.
    SetLastError(0);
    EXPECT_LT(StartDoc(printer, &info), 0);
    EXPECT_EQ(GetLastError(), c.error);
    // A refused document must not leave a partial file beside its target either.
    EXPECT_FALSE(std::filesystem::exists(c.path + ".part"));
  }
  // Write permission comes back before TearDown removes the folder, since anything inside a closed
  // folder could not be deleted.
  std::filesystem::permissions(folder_ / "closed", std::filesystem::perms::owner_all);
  DeleteDC(printer);
}
