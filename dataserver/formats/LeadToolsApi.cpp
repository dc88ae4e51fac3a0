/*
 * Binds an imaging kit at run time and wraps its calls in methods that report plain success or
 * failure. LoadLibraries must succeed first: it fills the function pointers that the other methods
 * call through. For reading, FileInfo records the size that LoadBitmap then uses, and GetRow and
 * GetPalette take the pixels out; for writing, CreateBitmap, PutRow and SaveBitmap follow one
 * another. One bitmap is held at a time, and bitmapLive says whether FreeBitmap still has
 * something to give back.
 */
#include "dataserver/formats/LeadToolsApi.h"

#include <cctype>
#include <cstring>
#include <mutex>

#include "dataserver/foundation/FileHelpers.h"
#include "platform/afx/Exception.h"
#include "platform/base/ErrorMode.h"
#include "platform/base/Module.h"

namespace {

// The names are lookup keys compared byte for byte, so changing a spelling breaks callers that
// pass the old one. The three JPEG rows share kit code 10 and are told apart by name, quality and
// export code. Row order matters too, because the read table copies the first twelve rows by
// index.
const LeadToolsFormatRow kTwoLibraryWrite[] = {
    {"TIF - Tagged Image File (*.tif)", "*.tif", 3, 1.0, 6},
    {"TIFLZW - Compressed TIFF (*.tif)", "*.tif", 17, 1.0, 7},
    {"BMP - Windows Bitmap (*.bmp)", "*.bmp", 6, 1.0, 1},
    {"BMP - OS/2 - Version 1.x Bitmap (*.bmp)", "*.bmp", 14, 1.0, 0},
    {"BMP - OS/2 - Version 2.x Bitmap (*.bmp)", "*.bmp", 74, 1.0, 0},
    {"PCX - ZSoft (*.pcx)", "*.pcx", 1, 1.0, 0},
    {"PSD - Adobe Photshop (*.psd)", "*.psd", 76, 1.0, 0},
    {"RAS - SUN Raster File (*.ras)", "*.ras", 55, 1.0, 0},
    {"PCT - Macintosh QuickDraw (*.pct)", "*.pct", 56, 1.0, 0},
    {"TARGA - Truevision (*.tga)", "*.tga", 4, 1.0, 0},
    {"PNG - Portable Network Graphics (*.png)", "*.png", 75, 1.0, 0},
    {"EPS - Encapsulated PostScript (*.eps)", "*.eps", 16, 1.0, 0},
    {"JPEG - Best Quality (*.jpg)", "*.jpg", 10, 1.0, 4},
    {"JPEG - Medium Quality (*.jpg)", "*.jpg", 10, 1.0, 3},
    {"JPEG - Highest Compression (*.jpg)", "*.jpg", 10, 0.9, 2},
};

// The first twelve write rows, then the interchange-format reader.
const LeadToolsFormatRow kTwoLibraryRead[] = {
    kTwoLibraryWrite[0], kTwoLibraryWrite[1], kTwoLibraryWrite[2], kTwoLibraryWrite[3],
    kTwoLibraryWrite[4], kTwoLibraryWrite[5], kTwoLibraryWrite[6], kTwoLibraryWrite[7],
    kTwoLibraryWrite[8], kTwoLibraryWrite[9], kTwoLibraryWrite[10], kTwoLibraryWrite[11],
    {"JPEG - JPEG File Interchange Format (*.jpg)", "*.jpg", 10, 1.0, 0},
};

// The older kit's JPEG rows write its JPEG code with the usual pattern.
const LeadToolsFormatRow kSingleLibraryWrite[] = {
    {"TIF - Tagged Image File (*.tif)", "*.tif", 3, 1.0, 6},
    {"BMP - Windows Bitmap (*.bmp)", "*.bmp", 6, 1.0, 1},
    {"PCX - ZSoft (*.pcx)", "*.pcx", 1, 1.0, 0},
    {"PSD - Adobe Photshop (*.psd)", "*.psd", 76, 1.0, 0},
    {"RAS - SUN Raster File (*.ras)", "*.ras", 55, 1.0, 0},
    {"PCT - Macintosh QuickDraw (*.pct)", "*.pct", 56, 1.0, 0},
    {"TARGA - Truevision (*.tga)", "*.tga", 4, 1.0, 0},
    {"PNG - Portable Network Graphics (*.png)", "*.png", 75, 1.0, 0},
    {"EPS - Encapsulated PostScript (*.eps)", "*.eps", 16, 1.0, 0},
    {"JPEG - Best Quality (*.jpg)", "*.jpg", 10, 1.0, 4},
    {"JPEG - Medium Quality (*.jpg)", "*.jpg", 10, 1.0, 3},
};

// Guards g_folder, which SetLibraryFolder may change while another thread is loading the kit.
std::mutex g_folderLock;
std::string g_folder;

// Returns a copy made under the lock. With no folder set, it cuts the file name off this module's
// own path: "/opt/app/libdata.so" gives "/opt/app". An empty result makes LoadLibraries load
// nothing.
std::string LibraryFolder() {
  {
    std::lock_guard<std::mutex> guard(g_folderLock);
    if (!g_folder.empty()) return g_folder;
  }
  CSafeString own;
  if (!GetOwnModulePath(own)) return std::string();
  std::string folder(static_cast<const char*>(own));
  const size_t slash = folder.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : folder.substr(0, slash);
}

// Turns an exception into 0, which lies below the 1 that the callers demand for success, so a
// throwing call and a failing call look alike to them.
template <class Call>
int Guarded(Call call) {
  try {
    return call();
  } catch (CException* e) {
    // These exceptions are thrown by pointer, so the handler has to dispose of the object itself.
    e->Delete();
  } catch (...) {
  }
  return 0;
}

// Fn is deduced from the member passed in, so the cast takes the type that the member was declared
// with. A missing name leaves the member null.
template <class Fn>
bool Find(HMODULE module, const char* name, Fn& out) {
  out = reinterpret_cast<Fn>(GetProcAddress(module, name));
  return out != nullptr;
}

}  // namespace

// Takes effect at the next LoadLibraries; libraries that are already loaded stay as they are.
void LeadToolsApi::SetLibraryFolder(const std::string& folder) {
  std::lock_guard<std::mutex> guard(g_folderLock);
  g_folder = folder;
}

std::string LeadToolsApi::LibraryPath(const std::string& folder, const char* name) {
  std::string file = "lib";
  // The cast to unsigned char matters because tolower is undefined for negative values. "LTKRN60N"
  // in "/opt/kit" becomes "/opt/kit/libltkrn60n.so".
  for (const char* c = name; *c; ++c) file += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
  return folder + "/" + file + ".so";
}

// Starts by dropping whatever was loaded before, so it can be called again. On failure the object
// is back in its empty state, with no library held and the pointers null.
bool LeadToolsApi::LoadLibraries() {
  FreeLibraries();
  // Keeps the system from showing its own error boxes while libraries are probed. The former mode
  // is restored below before the first return.
  const UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  // Only the installation folder: a kit found through the search path could
  // be anybody's code.
  const std::string folder = LibraryFolder();
  if (!folder.empty()) {
    fileLibrary = LoadLibraryA(LibraryPath(folder, "LTFIL60N").c_str());
    if (fileLibrary) {
      kernelLibrary = LoadLibraryA(LibraryPath(folder, "LTKRN60N").c_str());
      if (!kernelLibrary) {
        // Half of the pair is of no use: a null kernelLibrary means the single-library set, so
        // keeping this file library would select the wrong tables and search it for the bitmap
        // functions.
        FreeLibrary(fileLibrary);
        fileLibrary = nullptr;
      }
    }
    if (!fileLibrary) fileLibrary = LoadLibraryA(LibraryPath(folder, "LEAD51N").c_str());
  }
  SetErrorMode(previousMode);
  if (!fileLibrary) return false;
  // The two-library set keeps its bitmap functions in the kernel library; the single library holds
  // both groups.
  HMODULE bitmaps = kernelLibrary ? kernelLibrary : fileLibrary;
  // The search stops at the first missing name, leaving later pointers null. FreeLibraries then
  // clears those already found, which matters because FileInfo, LoadBitmap and CreateBitmap test
  // just one pointer each.
  const bool found = Find(fileLibrary, "L_FileInfo", L_FileInfo) && Find(fileLibrary, "L_LoadBitmap", L_LoadBitmap) &&
                     Find(fileLibrary, "L_SaveBitmap", L_SaveBitmap) &&
                     Find(bitmaps, "L_InitBitmap", L_InitBitmap) && Find(bitmaps, "L_GetBitmapRow", L_GetBitmapRow) &&
                     Find(bitmaps, "L_PutBitmapRow", L_PutBitmapRow) &&
                     Find(bitmaps, "L_AccessBitmap", L_AccessBitmap) &&
                     Find(bitmaps, "L_ReleaseBitmap", L_ReleaseBitmap) &&
                     Find(bitmaps, "L_CreateBitmap", L_CreateBitmap) && Find(bitmaps, "L_FreeBitmap", L_FreeBitmap);
  if (!found) FreeLibraries();
  return found;
}

bool LeadToolsApi::FreeLibraries() {
  // Must come before the libraries go, since FreeBitmap calls functions inside them.
  if (bitmapLive) FreeBitmap();
  if (kernelLibrary) FreeLibrary(kernelLibrary);
  if (fileLibrary) FreeLibrary(fileLibrary);
  kernelLibrary = fileLibrary = nullptr;
  L_FileInfo = nullptr, L_LoadBitmap = nullptr, L_InitBitmap = nullptr, L_GetBitmapRow = nullptr;
  L_PutBitmapRow = nullptr, L_AccessBitmap = nullptr, L_ReleaseBitmap = nullptr, L_FreeBitmap = nullptr;
  L_CreateBitmap = nullptr, L_SaveBitmap = nullptr;
  return true;
}

// The choice rests on kernelLibrary alone, so with nothing loaded this yields the single-library
// table.
const LeadToolsFormatRow* LeadToolsApi::WriteTable(int& rows) const {
  if (IsTwoLibrarySet()) {
    rows = static_cast<int>(sizeof kTwoLibraryWrite / sizeof kTwoLibraryWrite[0]);
    return kTwoLibraryWrite;
  }
  rows = static_cast<int>(sizeof kSingleLibraryWrite / sizeof kSingleLibraryWrite[0]);
  return kSingleLibraryWrite;
}

const LeadToolsFormatRow* LeadToolsApi::ReadTable(int& rows) const {
  if (IsTwoLibrarySet()) {
    rows = static_cast<int>(sizeof kTwoLibraryRead / sizeof kTwoLibraryRead[0]);
    return kTwoLibraryRead;
  }
  // The first nine rows run from TIF to EPS and leave out the two JPEG rows behind them. A row
  // inserted among them needs this count changed.
  rows = 9;
  return kSingleLibraryWrite;
}

// A null name skips the loop and gives -1, as an unknown name does.
int LeadToolsApi::FindFormatCode(const char* name) const {
  int rows = 0;
  const LeadToolsFormatRow* table = WriteTable(rows);
  for (int i = 0; name && i < rows; ++i)
    if (std::strcmp(table[i].name, name) == 0) return table[i].kitCode;
  return -1;
}

// The 0.0 for an absent name is also a valid lowest quality, so callers should settle with
// FindFormatCode first whether the name exists.
double LeadToolsApi::FindQuality(const char* name) const {
  int rows = 0;
  const LeadToolsFormatRow* table = WriteTable(rows);
  for (int i = 0; name && i < rows; ++i)
    if (std::strcmp(table[i].name, name) == 0) return table[i].quality;
  return 0.0;
}

// Export code 0 marks rows that have none, so asking for 0 finds nothing. Code 3 gives the medium
// JPEG row in both sets, while 7 exists in the two-library set alone.
bool LeadToolsApi::FindNameByExportCode(CSafeString& out, int exportCode) const {
  int rows = 0;
  const LeadToolsFormatRow* table = WriteTable(rows);
  for (int i = 0; i < rows; ++i)
    if (table[i].exportCode == exportCode && exportCode != 0) return out.Assign(table[i].name) != FALSE;
  return false;
}

bool LeadToolsApi::AppendFilterRows(CSafeString& filter, bool forExport) const {
  int rows = 0;
  const LeadToolsFormatRow* table = forExport ? WriteTable(rows) : ReadTable(rows);
  for (int i = 0; i < rows; ++i) {
    CSafeString entry;
    if (!entry.Format("%s|%s|", table[i].name, table[i].pattern)) return false;
    // An entry that the filter already contains is skipped, so rows shared with text added earlier
    // appear once. A failure midway leaves the rows appended so far.
    if (filter.Find(entry) < 0 && !filter.Append(entry)) return false;
  }
  return true;
}

bool LeadToolsApi::FileInfo(const char* file) {
  if (!L_FileInfo || !file) return false;
  // Cleared first so that the previous file's values are not carried into this call.
  fileInfo = KitFileInfo{};
  return Guarded([&] { return L_FileInfo(file, &fileInfo); }) >= 1;
}

// Takes width and height from fileInfo, so FileInfo must have succeeded for the same file just
// before. A bitmap still live makes it refuse, because the handle would be overwritten.
bool LeadToolsApi::LoadBitmap(const char* file, bool twentyFourBits) {
  if (!L_InitBitmap || bitmapLive) return false;
  const int bits = twentyFourBits ? 24 : 8;
  if (Guarded([&] { return L_InitBitmap(&bitmap, fileInfo.width, fileInfo.height, bits); }) < 1) return false;
  if (Guarded([&] { return L_LoadBitmap(file, &bitmap, bits, 0); }) < 1) return false;
  // Set before the access call because FreeBitmap does nothing while the flag is false, and a
  // failed access still has to free the loaded bitmap.
  bitmapLive = true;
  if (Guarded([&] { return L_AccessBitmap(&bitmap); }) >= 1) return true;
  FreeBitmap();
  return false;
}

bool LeadToolsApi::CreateBitmap(int width, int height, int bits, const BYTE* red, const BYTE* green,
                                const BYTE* blue) {
  if (!L_CreateBitmap || bitmapLive) return false;
  RGBQUAD palette[256];
  const bool withPalette = bits == 8 && red && green && blue;
  // RGBQUAD stores blue first, hence the reversed order of the tables.
  for (int k = 0; withPalette && k < 256; ++k) palette[k] = RGBQUAD{blue[k], green[k], red[k], 0};
  if (Guarded([&] {
        return L_CreateBitmap(&bitmap, 1, width, height, bits, 0, withPalette ? palette : nullptr, 0);
      }) < 1)
    return false;
  bitmapLive = true;
  if (Guarded([&] { return L_AccessBitmap(&bitmap); }) >= 1) return true;
  FreeBitmap();
  return false;
}

bool LeadToolsApi::GetRow(BYTE* buffer, int row) {
  if (!bitmapLive) return false;
  // A bottom-left bitmap counts rows from below: with height 100, row 0 becomes kit row 99 and row
  // 99 becomes 0.
  const int kitRow = bitmap.viewPerspective == kKitBottomLeft ? bitmap.height - row - 1 : row;
  return Guarded([&] { return L_GetBitmapRow(&bitmap, buffer, kitRow, bitmap.bytesPerLine); }) >= 1;
}

bool LeadToolsApi::PutRow(BYTE* buffer, int row) {
  if (!bitmapLive) return false;
  const int kitRow = bitmap.viewPerspective == kKitBottomLeft ? bitmap.height - row - 1 : row;
  return Guarded([&] { return L_PutBitmapRow(&bitmap, buffer, kitRow, bitmap.bytesPerLine); }) >= 1;
}

// Higher quality gives a smaller factor: 1.0 gives 2, 0.9 gives 27 (27.3 truncated) and 0.0 gives
// 255.
int LeadToolsApi::QualityFactor(double quality) {
  if (quality < 0.0) quality = 0.0;
  if (quality > 1.0) quality = 1.0;
  return static_cast<int>((1.0 - quality) * 253.0 + 2.0);
}

bool LeadToolsApi::SaveBitmap(const char* file, int kitCode, int bits, double quality) {
  if (!bitmapLive || !file) return false;
  // These codes are saved with 8 bits whatever the caller asks for. Of the three, the tables above
  // use 16, the EPS row, so a 24-bit bitmap exported as EPS is saved with 8.
  if (kitCode == 2 || kitCode == 16 || kitCode == 54) bits = 8;
  const int factor = QualityFactor(quality);
  return Guarded([&] { return L_SaveBitmap(file, &bitmap, kitCode, bits, factor); }) >= 1;
}

bool LeadToolsApi::FreeBitmap() {
  if (!bitmapLive) return false;
  // Cleared before the kit calls so that a failure in them cannot lead to a second release of the
  // same handle.
  bitmapLive = false;
  // The result is ignored so that the free below is still attempted.
  Guarded([&] { return L_ReleaseBitmap(&bitmap); });
  return Guarded([&] { return L_FreeBitmap(&bitmap); }) >= 1;
}

// Each buffer must hold 256 bytes.
bool LeadToolsApi::GetPalette(BYTE* red, BYTE* green, BYTE* blue) const {
  if (!bitmapLive) return false;
  for (int k = 0; k < 256; ++k) {
    red[k] = bitmap.colors[k].rgbRed;
    green[k] = bitmap.colors[k].rgbGreen;
    blue[k] = bitmap.colors[k].rgbBlue;
  }
  return true;
}
