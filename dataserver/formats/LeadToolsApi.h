#pragma once
// The imaging kit as loaded: its libraries, its ten entry points, the file
// information and the one bitmap of the operation under way, and the tables
// of format names the loaded set serves. Every kit call runs inside a guard:
// an exception counts as a failed call.
#include <string>

#include "dataserver/foundation/SafeString.h"
#include "dataserver/formats/LeadToolsKit.h"
#include "platform/base/WinTypes.h"

struct LeadToolsFormatRow {
  const char* name;
  const char* pattern;
  int kitCode;
  double quality;
  int exportCode;
};

struct LeadToolsApi {
  KitFileInfoFn L_FileInfo = nullptr;
  KitLoadBitmapFn L_LoadBitmap = nullptr;
  KitInitBitmapFn L_InitBitmap = nullptr;
  KitRowFn L_GetBitmapRow = nullptr;
  KitRowFn L_PutBitmapRow = nullptr;
  KitBitmapFn L_AccessBitmap = nullptr;
  KitBitmapFn L_ReleaseBitmap = nullptr;
  KitBitmapFn L_FreeBitmap = nullptr;
  KitCreateBitmapFn L_CreateBitmap = nullptr;
  KitSaveBitmapFn L_SaveBitmap = nullptr;
  HMODULE fileLibrary = nullptr;
  HMODULE kernelLibrary = nullptr;  // null with the single-library set
  KitFileInfo fileInfo{};
  KitBitmapHandle bitmap{};
  bool bitmapLive = false;

  ~LeadToolsApi() { FreeLibraries(); }

  // The folder the kit is loaded from; empty: the data server module's own.
  static void SetLibraryFolder(const std::string& folder);
  // The kit's file for a library name: "lib<name in lower case>.so" in `folder`.
  static std::string LibraryPath(const std::string& folder, const char* name);

  // Loads the two-library set, else the single library, from the library
  // folder only, and finds all ten entry points.
  bool LoadLibraries();
  bool FreeLibraries();
  bool IsTwoLibrarySet() const { return kernelLibrary != nullptr; }

  // The tables of the loaded set.
  const LeadToolsFormatRow* WriteTable(int& rows) const;
  const LeadToolsFormatRow* ReadTable(int& rows) const;
  int FindFormatCode(const char* name) const;  // -1 when absent
  double FindQuality(const char* name) const;  // 0.0 when absent
  bool FindNameByExportCode(CSafeString& out, int exportCode) const;
  bool AppendFilterRows(CSafeString& filter, bool forExport) const;

  bool FileInfo(const char* file);
  bool LoadBitmap(const char* file, bool twentyFourBits);
  // 8 bits take the three 256-byte tables as their palette when all are given.
  bool CreateBitmap(int width, int height, int bits, const BYTE* red = nullptr, const BYTE* green = nullptr,
                    const BYTE* blue = nullptr);
  // Row 0 is the top row of the picture.
  bool GetRow(BYTE* buffer, int row);
  bool PutRow(BYTE* buffer, int row);
  bool SaveBitmap(const char* file, int kitCode, int bits, double quality);
  bool FreeBitmap();
  bool GetPalette(BYTE* red, BYTE* green, BYTE* blue) const;
  bool HasPalette() const { return fileInfo.bitsPerPixel <= 8; }

  // trunc((1 - quality) x 253 + 2) with the quality clamped to 0..1.
  static int QualityFactor(double quality);
};
