/*
 * Turns filter files into condition tables and back. The text holds the filter's name on the first
 * line and then one condition per line, its connector, Not, field, operator and value separated by
 * tabs. ReadFilterFile loads the bytes and leaves the parsing to ParseFilterText; WriteFilterFile
 * builds the same layout from a table. Files are in code page 1252 and memory in UTF-8, so both
 * directions convert.
 */
#include "dataserver/databases/imagedb/FilterFile.h"

#include <cstring>
#include <string>
#include <vector>

#include "dataserver/databases/imagedb/FilterQuery.h"
#include "dataserver/databases/imagedb/ImageDatabaseMessages.h"
#include "dataserver/foundation/MessageReporter.h"
#include "platform/base/Cp1252.h"
#include "dataserver/foundation/ScopedFileHandle.h"
#include "platform/base/FileApi.h"
#include "platform/base/KernelObject.h"

namespace {

// The operator of a file's field by its first one or two characters; false
// for a ">" or "<" followed by anything else.
bool MapOperator(const std::string& field, std::string& op) {
  // An empty field or another first character succeeds with an empty operator. At most two
  // characters count, so ">=x" gives ">=".
  op.clear();
  if (field.empty()) return true;
  char second = field.size() > 1 ? field[1] : 0;
  switch (field[0]) {
    case '=':
      op = "=";
      return true;
    case '>':
      if (second == 0) op = ">";
      else if (second == '=') op = ">=";
      else return false;
      return true;
    case '<':
      if (second == 0) op = "<";
      else if (second == '=') op = "<=";
      else if (second == '>') op = "<>";
      else return false;
      return true;
    default:
      return true;
  }
}

}  // namespace

// Returns null when no condition could be read, though name may already hold the first line by
// then.
std::unique_ptr<CTextTable> ParseFilterText(const std::string& text, CSafeString& name) {
  size_t lineEnd = text.find_first_of("\r\n");
  if (lineEnd == std::string::npos) return nullptr;
  if (!name.Assign(text.substr(0, lineEnd).c_str())) return nullptr;
  auto conditions = std::make_unique<CTextTable>();
  size_t at = lineEnd;
  int count = 0;
  while (true) {
    while (at < text.size() && (text[at] == '\r' || text[at] == '\n')) ++at;
    if (at >= text.size()) break;
    std::string fields[kConditionFields];
    bool complete = true;
    for (int f = 0; f < kConditionFields; ++f) {
      while (at < text.size() && text[at] == ' ') ++at;
      // The search starts at the current character, so two tabs in a row give an empty field and
      // the columns keep their places.
      size_t end = text.find_first_of("\t\r\n", at);
      if (end == std::string::npos) end = text.size();
      fields[f] = text.substr(at, end - at);
      at = end;
      bool lineGoesOn = at < text.size() && text[at] == '\t';
      if (lineGoesOn) ++at;
      // Each field but the last must end in a tab; a line that ends early is incomplete.
      if (!lineGoesOn && f < kConditionFields - 1) {
        complete = false;
        break;
      }
    }
    std::string op;
    // The first line that is incomplete or has a refused operator ends the reading; the conditions
    // before it are kept.
    if (!complete || !MapOperator(fields[kConditionOperator], op)) break;
    // Only the first letter decides: "AND" and "A" both give AND, and anything but A or O gives no
    // connector.
    const char* connector = fields[0].empty() ? "" : fields[0][0] == 'A' ? "AND" : fields[0][0] == 'O' ? "OR" : "";
    const char* negation = !fields[1].empty() && fields[1][0] == 'N' ? "NOT" : "";
    // Connector, Not and operator are stored even when empty, field and value only when they have
    // text. A failed store gives up the whole table.
    if (!conditions->EnsureSize(count, kConditionFields - 1) || !conditions->SetAt(count, kConditionConnector, connector) ||
        !conditions->SetAt(count, kConditionNot, negation) || !conditions->SetAt(count, kConditionOperator, op.c_str()) ||
        (!fields[2].empty() && !conditions->SetAt(count, kConditionField, fields[2].c_str())) ||
        (!fields[4].empty() && !conditions->SetAt(count, kConditionValue, fields[4].c_str())))
      return nullptr;
    ++count;
  }
  if (count == 0) return nullptr;
  conditions->SetLineCount(count);
  return conditions;
}

std::unique_ptr<CTextTable> ReadFilterFile(const char* path, CSafeString& name, BOOL bSilent) {
  if (path == nullptr) {
    ReportMessage(SilentIf(kMsgFilterReadArguments, bSilent));
    return nullptr;
  }
  CScopedFileHandle file(CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsValid()) {
    ReportMessage(SilentIf(kMsgFilterCannotOpen, bSilent), path);
    return nullptr;
  }
  LARGE_INTEGER size{};
  // The limit keeps the size within the DWORD that ReadFile takes.
  if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart < 0 || size.QuadPart > 0x7FFFFFFF) {
    ReportMessage(SilentIf(kMsgFilterCannotRead, bSilent), path);
    return nullptr;
  }
  std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
  DWORD read = 0;
  if (!bytes.empty() && (!ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
                         read != bytes.size())) {
    ReportMessage(SilentIf(kMsgFilterCannotRead, bSilent), path);
    return nullptr;
  }
  // WriteFilterFile ends the file with a zero byte; the text stops there and whatever follows is
  // ignored.
  size_t nul = bytes.find('\0');
  if (nul != std::string::npos) bytes.resize(nul);
  std::unique_ptr<CTextTable> conditions = ParseFilterText(yrel::platform::Cp1252ToUtf8(bytes), name);
  if (!conditions) ReportMessage(SilentIf(kMsgNotAFilterFile, bSilent), path);
  return conditions;
}

BOOL WriteFilterFile(const char* path, const char* name, const CTextTable* conditions) {
  if (path == nullptr || name == nullptr || conditions == nullptr) {
    ReportMessage(kMsgFilterWriteArguments);
    return FALSE;
  }
  std::string text = name;
  for (int i = 0; i < conditions->GetLineCount(); ++i) {
    text.append("\r\n");
    for (int f = 0; f < kConditionFields; ++f) {
      if (f > 0) text.push_back('\t');
      const char* cell = conditions->GetAt(i, f);
      if (cell) text.append(cell);
    }
  }
  std::string bytes = yrel::platform::Utf8ToCp1252(text);
  bytes.push_back('\0');
  // OPEN_ALWAYS keeps the contents of an existing file, so SetEndOfFile after the write cuts off
  // the rest: 50 bytes written over 80 leave 50.
  CScopedFileHandle file(CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsValid()) {
    ReportMessage(kMsgFilterCannotOpen, path);
    return FALSE;
  }
  DWORD written = 0;
  if (!WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
      written != bytes.size() || !SetEndOfFile(file.Get())) {
    ReportMessage(kMsgFilterCannotWrite, path);
    return FALSE;
  }
  return TRUE;
}
