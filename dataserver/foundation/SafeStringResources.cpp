// The string's operations on module strings, paths and wide text.
#include <string>
#include <vector>

#include "dataserver/foundation/ModuleStrings.h"
#include "dataserver/foundation/SafeString.h"
#include "platform/base/CrtPath.h"
#include "platform/com/Bstr.h"
#include "platform/com/Utf16.h"

int CSafeString::LoadString(UINT id) {
  CSafeString text;
  LoadModuleString(id, text);  // a missing string is the empty text
  *this = text;
  return 1;
}

int CSafeString::FormatResourceV(UINT id, va_list args) {
  CSafeString format;
  if (!LoadModuleString(id, format)) return 0;
  return FormatV(format, args);
}

int CSafeString::FormatResource(UINT id, ...) {
  va_list args;
  va_start(args, id);
  int result = FormatResourceV(id, args);
  va_end(args);
  return result;
}

int CSafeString::AppendResourceString(UINT id) {
  CSafeString text;
  if (!LoadModuleString(id, text)) return 1;
  return Append(text);
}

int CSafeString::AppendFormatResource(UINT id, ...) {
  va_list args;
  va_start(args, id);
  CSafeString text;
  int formatted = text.FormatResourceV(id, args);
  va_end(args);
  return formatted && Append(text);
}

int CSafeString::SplitPath(CSafeString* drive, CSafeString* dir, CSafeString* name, CSafeString* ext) const {
  size_t size = static_cast<size_t>(GetLength()) + 5;
  std::vector<char> d(size), p(size), n(size), e(size);
  _splitpath(m_text, drive ? d.data() : nullptr, dir ? p.data() : nullptr, name ? n.data() : nullptr,
             ext ? e.data() : nullptr);
  return (!drive || drive->Assign(d.data())) && (!dir || dir->Assign(p.data())) && (!name || name->Assign(n.data())) &&
         (!ext || ext->Assign(e.data()));
}

int CSafeString::MakePath(const char* drive, const char* dir, const char* name, const char* ext) {
  size_t room = 5;
  for (const char* part : {drive, dir, name, ext})
    if (part) room += std::char_traits<char>::length(part);
  std::vector<char> path(room);
  _makepath(path.data(), drive, dir, name, ext);
  return Assign(path.data());
}

int CSafeString::AssignWide(const char16_t* wideText, int count) {
  if (!wideText || count <= 0) {
    Empty();
    return 1;
  }
  std::string text = yrel::com::Utf16ToUtf8(std::u16string_view(wideText, static_cast<size_t>(count)));
  return Assign(text.c_str(), static_cast<int>(text.size()));
}

int CSafeString::AssignWide(const char16_t* wideText) {
  return AssignWide(wideText, wideText ? static_cast<int>(std::char_traits<char16_t>::length(wideText)) : 0);
}

int CSafeString::GetWideLength() const {
  return static_cast<int>(yrel::com::Utf8ToUtf16(std::string_view(m_text, static_cast<size_t>(GetLength()))).size()) + 1;
}

int CSafeString::CopyToWide(char16_t* buffer, int count) const {
  if (!buffer || count < 0) return 0;
  for (int i = 0; i < count; ++i) buffer[i] = 0;
  if (count == 0) return 1;
  std::u16string wide = yrel::com::Utf8ToUtf16(std::string_view(m_text, static_cast<size_t>(GetLength())));
  size_t n = wide.size() < static_cast<size_t>(count - 1) ? wide.size() : static_cast<size_t>(count - 1);
  for (size_t i = 0; i < n; ++i) buffer[i] = wide[i];
  return 1;
}

char16_t* CSafeString::AllocSysString() const {
  return yrel::com::BstrFromUtf8(std::string_view(m_text, static_cast<size_t>(GetLength())));
}
