/*
 * Parses string-table scripts into a module's strings and keeps bitmaps added at run time, from
 * which device bitmaps are made on request. Added bitmaps sit as whole .bmp files in one locked
 * table, keyed by module and ResourceKey. LoadBitmapA gets its bytes from BitmapFileOf, which
 * tries that table and then the compiled resources, and hands them to CreateBitmapFromFileBytes.
 * Both sources are brought to the .bmp file form, so a single decoder serves them.
 */
#include "platform/win/Resources.h"

#include "platform/win/ResourceKey.h"

#include <cctype>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/win/gdi/BitmapFile.h"
#include "platform/win/gdi/WinGdi.h"

namespace yrel::platform {

namespace {

struct Tables {
  std::mutex lock;
  std::map<std::pair<HINSTANCE, std::string>, std::vector<BYTE>> bitmaps;  // .bmp file bytes
};

// Created on first use and never destroyed, so lookups from destructors of other static objects
// still find it.
Tables& TheTables() {
  static auto* tables = new Tables;
  return *tables;
}

}  // namespace

std::string ResourceKey(LPCSTR name) {
  // Resource 101 is filed as "#101", and "logo" and "Logo" both as "LOGO".
  if (IS_INTRESOURCE(name)) return "#" + std::to_string(reinterpret_cast<uintptr_t>(name));
  std::string key = name ? name : "";
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return key;
}

// Entries are collected first and added after the closing END or brace, so a table with an error
// adds nothing to the module.
bool AddStringTable(HINSTANCE module, const std::string& text, const std::vector<std::pair<std::string, int>>& symbols,
                    std::string& error) {
  size_t at = 0;
  auto skip = [&] {
    while (at < text.size()) {
      if (std::isspace(static_cast<unsigned char>(text[at]))) ++at;
      else if (text.compare(at, 2, "//") == 0) at = text.find('\n', at) == std::string::npos ? text.size() : text.find('\n', at);
      else break;
    }
  };
  // Gives an empty string, without moving on, when the next character cannot be part of a word.
  // The callers use that to notice a brace or the end of the text.
  auto word = [&] {
    skip();
    size_t start = at;
    while (at < text.size() && (std::isalnum(static_cast<unsigned char>(text[at])) || text[at] == '_' || text[at] == '-')) ++at;
    return text.substr(start, at - start);
  };
  if (word() != "STRINGTABLE") return error = "not a string table", false;
  // Memory options may follow the keyword.
  std::string next = word();
  while (next != "BEGIN" && next != "{" && !next.empty()) next = word();
  // A brace is not a word character, so word() stops in front of it with an empty result and it is
  // stepped over here.
  if (next.empty() && at < text.size() && text[at] == '{') ++at;
  else if (next != "BEGIN") return error = "expected BEGIN", false;
  std::vector<std::pair<UINT, std::string>> entries;
  while (true) {
    skip();
    if (at >= text.size()) return error = "expected END", false;
    if (text[at] == '}') break;
    std::string id = word();
    if (id == "END") break;
    UINT value = 0;
    bool found = false;
    // Symbols go before numbers; if a name is listed twice, the last one counts.
    for (const auto& [name, number] : symbols)
      if (name == id) value = static_cast<UINT>(number), found = true;
    if (!found) {
      char* end = nullptr;
      // Base 0 accepts decimal and 0x forms. Anything left over after the number makes the id
      // unknown.
      unsigned long n = std::strtoul(id.c_str(), &end, 0);
      if (id.empty() || *end) return error = "unknown string id " + id, false;
      value = static_cast<UINT>(n);
    }
    skip();
    if (at < text.size() && text[at] == ',') ++at, skip();
    if (at >= text.size() || text[at] != '"') return error = "expected a text for " + id, false;
    std::string s;
    ++at;
    while (true) {
      if (at >= text.size()) return error = "unterminated text for " + id, false;
      char c = text[at++];
      if (c == '"') {
        // A doubled quote stands for one quote and the text goes on; a single one ends it.
        if (at < text.size() && text[at] == '"') { s += '"'; ++at; continue; }
        break;
      }
      if (c == '\\' && at < text.size()) {
        char e = text[at++];
        s += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
        continue;
      }
      s += c;
    }
    entries.emplace_back(value, s);
  }
  for (auto& [id, s] : entries) AddStringResource(module, id, s);
  return true;
}

bool AddBitmapResource(HINSTANCE module, LPCSTR name, const std::vector<BYTE>& bmpFile) {
  gdi::DibLayout layout;
  // Checked on the way in, so the table holds only files that passed the check. A second bitmap of
  // the same key replaces the first.
  if (!gdi::CheckBitmapFile(bmpFile.data(), bmpFile.size(), layout)) return false;
  Tables& t = TheTables();
  std::lock_guard<std::mutex> guard(t.lock);
  t.bitmaps[{module, ResourceKey(name)}] = bmpFile;
  return true;
}

bool RemoveBitmapResource(HINSTANCE module, LPCSTR name) {
  Tables& t = TheTables();
  std::lock_guard<std::mutex> guard(t.lock);
  return t.bitmaps.erase({module, ResourceKey(name)}) > 0;
}

}  // namespace yrel::platform

namespace {

// The .bmp file of a bitmap added at run time or compiled into the module
// (kept there without its file header); empty when there is none or it is
// not a whole bitmap.
std::vector<BYTE> BitmapFileOf(HINSTANCE instance, LPCSTR name) {
  {
    auto& t = yrel::platform::TheTables();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.bitmaps.find({instance, yrel::platform::ResourceKey(name)});
    // The module's own bitmap wins over one added for every module.
    if (it == t.bitmaps.end()) it = t.bitmaps.find({nullptr, yrel::platform::ResourceKey(name)});
    // Returned as a copy made under the lock, so a later removal cannot pull the bytes away from
    // the caller.
    if (it != t.bitmaps.end()) return it->second;
  }
  HRSRC found = FindResourceA(instance, name, RT_BITMAP);
  if (!found) return {};
  DWORD size = SizeofResource(instance, found);
  const auto* dib = static_cast<const BYTE*>(LockResource(LoadResource(instance, found)));
  yrel::platform::gdi::DibLayout layout;
  if (!dib || !yrel::platform::gdi::CheckPackedDib(dib, size, layout)) return {};
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;  // "BM"
  file.bfSize = static_cast<DWORD>(sizeof(file) + size);
  // pixelsAt counts from the start of the packed bitmap here, so the 14 bytes of the file header
  // are added: pixels at 40 end up at 54.
  file.bfOffBits = static_cast<DWORD>(sizeof(file) + layout.pixelsAt);
  std::vector<BYTE> bytes(sizeof(file) + size);
  std::memcpy(bytes.data(), &file, sizeof(file));
  std::memcpy(bytes.data() + sizeof(file), dib, size);
  return bytes;
}

}  // namespace

HBITMAP yrel::platform::CreateBitmapFromFileBytes(const BYTE* bytes, size_t size) {
  yrel::platform::gdi::DibLayout layout;
  if (!bytes || !yrel::platform::gdi::CheckBitmapFile(bytes, size, layout)) return nullptr;
  // The headers of a file sit at odd offsets: they are read from an aligned copy.
  const std::vector<uint32_t> header = yrel::platform::gdi::AlignedBitmapInfo(bytes, layout);
  const auto* info = reinterpret_cast<const BITMAPINFO*>(header.data());
  // A device bitmap in the screen's format, as the resource loader gives one.
  HDC screen = GetDC(nullptr);
  // A negative height marks rows stored from the top down; the device bitmap needs the plain
  // number of rows.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, info->bmiHeader.biWidth, std::abs(info->bmiHeader.biHeight));
  // When no rows could be set, the bitmap is deleted so that the caller never gets a blank one.
  if (bitmap && !SetDIBits(screen, bitmap, 0, static_cast<UINT>(std::abs(info->bmiHeader.biHeight)),
                           bytes + layout.pixelsAt, info, DIB_RGB_COLORS)) {
    DeleteObject(bitmap);
    bitmap = nullptr;
  }
  ReleaseDC(nullptr, screen);
  return bitmap;
}

HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name) {
  std::vector<BYTE> bytes = BitmapFileOf(instance, name);
  if (bytes.empty()) return nullptr;
  return yrel::platform::CreateBitmapFromFileBytes(bytes.data(), bytes.size());
}
