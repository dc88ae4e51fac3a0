#include "dataserver/foundation/StringTable.h"

#include <algorithm>
#include <new>
#include <string>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/foundation/InsertFormat.h"
#include "dataserver/foundation/MappedFile.h"
#include "dataserver/foundation/ModuleStrings.h"
#include "platform/base/AllocationFaults.h"
#include "platform/base/Cp1252.h"
#include "platform/base/FileApi.h"
#include "platform/base/KernelObject.h"
#include "platform/base/ThreadObject.h"
#include "platform/com/HResult.h"
#include "platform/com/Utf16.h"
#include "platform/win/MessageBox.h"

namespace {

bool IsBlank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; }

// "//" to the line end and "/*" through "*/" (line breaks kept) removed.
std::string WithoutComments(const char* text) {
  std::string out;
  for (const char* p = text; *p;) {
    if (p[0] == '/' && p[1] == '/') {
      while (*p && *p != '\r' && *p != '\n') ++p;
    } else if (p[0] == '/' && p[1] == '*') {
      p += 2;
      while (*p && !(p[0] == '*' && p[1] == '/')) {
        if (*p == '\r' || *p == '\n') out += *p;
        ++p;
      }
      if (*p) p += 2;
    } else {
      out += *p++;
    }
  }
  return out;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    char ch = text[i];
    if (ch == '\r' || ch == '\n') {
      lines.push_back(line);
      line.clear();
      if (i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n') && text[i + 1] != ch) ++i;
    } else {
      line += ch;
    }
  }
  lines.push_back(line);
  return lines;
}

std::string Trimmed(const std::string& text, bool left = true) {
  size_t begin = 0, end = text.size();
  while (left && begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// The identifier after "[YREL_" before the first "=", or 0.
LONG EntryId(const std::string& line) {
  size_t equals = line.find('=');
  if (equals == std::string::npos) return 0;
  size_t at = line.substr(0, equals).find("[YREL_");
  if (at == std::string::npos) return 0;
  const char* p = line.c_str() + at + 6;
  unsigned long value = 0;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    p += 2;
    if (!std::isxdigit(static_cast<unsigned char>(*p))) return 0;
    value = std::strtoul(p, nullptr, 16);
  } else {
    if (!std::isdigit(static_cast<unsigned char>(*p))) return 0;
    value = std::strtoul(p, nullptr, 10);
  }
  return static_cast<LONG>(static_cast<DWORD>(value));
}

void Escape(const char* text, std::string& out) {
  for (const char* p = text; *p; ++p) {
    switch (*p) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\'': out += "\\'"; break;
      case '\a': out += "\\a"; break;
      case '\b': out += "\\b"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\v': out += "\\v"; break;
      case '?': out += "\\?"; break;
      default: out += *p;
    }
  }
}

HRESULT WriteWhole(const char* path, const void* data, DWORD size) {
  HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return RecordErrorFormat(static_cast<LONG>(0x8010000F), "%s", path);
  DWORD written = 0;
  BOOL ok = WriteFile(file, data, size, &written, nullptr) && written == size;
  CloseHandle(file);
  return ok ? S_OK : RecordErrorFormat(static_cast<LONG>(0x80100017), "%s", path);
}

}  // namespace

CStringTable& CStringTable::Instance() {
  // Lives to the end of the process; the foundation's own error texts are
  // there from the start.
  static CStringTable* table = [] {
    auto* made = new CStringTable;
    for (const ErrorMessageEntry* entry = kBaseErrorMessages; entry->code; ++entry) {
      made->m_ids.push_back(entry->code);
      made->m_texts.emplace_back();
      made->m_texts.back().Assign(entry->text);
    }
    std::vector<size_t> order(made->m_ids.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return made->m_ids[a] < made->m_ids[b]; });
    std::vector<LONG> ids;
    std::vector<CSafeString> texts;
    for (size_t i : order) {
      ids.push_back(made->m_ids[i]);
      texts.push_back(made->m_texts[i]);
    }
    made->m_ids.swap(ids);
    made->m_texts.swap(texts);
    return made;
  }();
  return *table;
}

HRESULT CStringTable::LookupString(LONG id, CSafeString& text) {
  if (id == 0) return RecordError(E_INVALIDARG);
  {
    std::lock_guard<std::mutex> guard(m_lock);
    auto at = std::lower_bound(m_ids.begin(), m_ids.end(), id);
    if (at != m_ids.end() && *at == id) {
      text = m_texts[static_cast<size_t>(at - m_ids.begin())];
      return S_OK;
    }
  }
  return RecordErrorFormat(kErrStringNotFound, "%ld", static_cast<long>(id));
}

HRESULT CStringTable::SetString(LONG id, const char* text) {
  if (id == 0 || !text) return RecordError(E_INVALIDARG);
  try {
    yrel::platform::CheckAllocation(kStringTableAllocation);
    CSafeString copy;
    if (!copy.Assign(text)) return RecordOutOfMemory();
    std::lock_guard<std::mutex> guard(m_lock);
    auto at = std::lower_bound(m_ids.begin(), m_ids.end(), id);
    size_t index = static_cast<size_t>(at - m_ids.begin());
    if (at != m_ids.end() && *at == id) {
      m_texts[index] = copy;
      return S_OK;
    }
    m_texts.reserve(m_texts.size() + 1);  // both grow before either changes
    m_ids.insert(at, id);
    m_texts.insert(m_texts.begin() + static_cast<std::ptrdiff_t>(index), copy);
  } catch (const std::bad_alloc&) {
    return RecordOutOfMemory();
  }
  return S_OK;
}

HRESULT CStringTable::AddStringTable(const ErrorMessageEntry* table) {
  if (!table) return RecordError(E_INVALIDARG);
  for (const ErrorMessageEntry* entry = table; entry->code && entry->text; ++entry) {
    HRESULT result = SetString(entry->code, entry->text);
    if (FAILED(result)) return result;
  }
  return S_OK;
}

HRESULT CStringTable::ParseStringTableText(const char* text) {
  if (!text) return RecordError(E_INVALIDARG);
  std::vector<std::string> lines;
  std::vector<std::pair<LONG, std::string>> entries;
  try {
    lines = SplitLines(WithoutComments(text));
    for (size_t i = 0; i < lines.size(); ++i) {
      LONG id = EntryId(lines[i]);
      if (!id) continue;
      std::string value = Trimmed(lines[i].substr(lines[i].find('=') + 1));
      if (!value.empty() && value[0] == '"') {
        while (!value.empty() && value.back() == '\\' && i + 1 < lines.size()) {
          value.back() = ' ';
          value += Trimmed(lines[++i], false);
        }
        CSafeString quoted;
        int syntaxError = 0;
        if (!quoted.Assign(value.c_str(), static_cast<int>(value.size()))) return RecordOutOfMemory();
        if (!quoted.Unquote(&syntaxError)) {
          if (!syntaxError) return RecordOutOfMemory();
          return RecordErrorFormat(kErrSyntaxInLine, "%ld", static_cast<long>(i + 1));
        }
        value.assign(quoted, static_cast<size_t>(quoted.GetLength()));
      }
      entries.emplace_back(id, std::move(value));
    }
  } catch (const std::bad_alloc&) {
    return RecordOutOfMemory();
  }
  return SetStrings(entries);
}

HRESULT CStringTable::SetStrings(const std::vector<std::pair<LONG, std::string>>& entries) {
  try {
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<LONG> ids = m_ids;
    std::vector<CSafeString> texts = m_texts;
    for (const auto& [id, value] : entries) {
      if (id == 0) return RecordError(E_INVALIDARG);
      CSafeString copy;
      if (!copy.Assign(value.c_str(), static_cast<int>(value.size()))) return RecordOutOfMemory();
      auto at = std::lower_bound(ids.begin(), ids.end(), id);
      size_t index = static_cast<size_t>(at - ids.begin());
      if (at != ids.end() && *at == id) {
        texts[index] = copy;
      } else {
        ids.insert(at, id);
        texts.insert(texts.begin() + static_cast<std::ptrdiff_t>(index), copy);
      }
    }
    m_ids.swap(ids);
    m_texts.swap(texts);
  } catch (const std::bad_alloc&) {
    return RecordOutOfMemory();
  }
  return S_OK;
}

HRESULT CStringTable::LoadStringTableFile(const char* path) {
  CMappedFile file;
  const char* data = static_cast<const char*>(file.Open(path, TRUE, FALSE, FALSE, FALSE, 0, 0));
  if (!data) return GetRecordedError();
  return LoadStringTableBytes(data, static_cast<size_t>(file.GetLength()));
}

HRESULT CStringTable::LoadStringTableBytes(const char* data, size_t length) {
  std::string text;
  try {
    if (length >= 2 && static_cast<unsigned char>(data[0]) == 0xFF && static_cast<unsigned char>(data[1]) == 0xFE) {
      std::u16string wide((length - 2) / 2, u'\0');
      std::memcpy(wide.data(), data + 2, wide.size() * 2);
      text = yrel::com::Utf16ToUtf8(wide);
    } else {
      text.assign(data, length);
      text.resize(std::strlen(text.c_str()));  // the ANSI form ends with a NUL
      text = yrel::platform::Cp1252ToUtf8(text);
    }
  } catch (const std::bad_alloc&) {
    return RecordOutOfMemory();
  }
  text.resize(std::strlen(text.c_str()));  // a NUL inside the text ends it
  return ParseStringTableText(text.c_str());
}

HRESULT CStringTable::WriteStringTableText(CSafeString& text) {
  try {
    std::string out;
    std::lock_guard<std::mutex> guard(m_lock);
    for (size_t i = 0; i < m_ids.size(); ++i) {
      char head[32];
      std::snprintf(head, sizeof(head), "[YREL_0x%08lx] = \"", static_cast<unsigned long>(static_cast<DWORD>(m_ids[i])));
      out += head;
      Escape(m_texts[i], out);
      out += "\"\n";
    }
    if (!text.Assign(out.c_str(), static_cast<int>(out.size()))) return RecordOutOfMemory();
  } catch (const std::bad_alloc&) {
    return RecordOutOfMemory();
  }
  return S_OK;
}

HRESULT CStringTable::SaveStringTableFile(const char* path) {
  CSafeString text;
  HRESULT result = WriteStringTableText(text);
  if (FAILED(result)) return result;
  std::string bytes;
  try {
    bytes = yrel::platform::Utf8ToCp1252(std::string_view(text, static_cast<size_t>(text.GetLength())));
  } catch (const std::bad_alloc&) {
    return RecordOutOfMemory();
  }
  return WriteWhole(path, bytes.c_str(), static_cast<DWORD>(bytes.size()) + 1);
}

HRESULT CStringTable::SaveStringTableFileUnicode(const char* path) {
  CSafeString text;
  HRESULT result = WriteStringTableText(text);
  if (FAILED(result)) return result;
  std::u16string wide = u"\xFEFF" + yrel::com::Utf8ToUtf16(std::string_view(text, static_cast<size_t>(text.GetLength())));
  return WriteWhole(path, wide.data(), static_cast<DWORD>(wide.size() * 2));
}

bool LookupTableOrModuleString(LONG id, CSafeString& text) {
  if (SUCCEEDED(CStringTable::Instance().LookupString(id, text))) return true;
  ClearRecordedError();
  LoadModuleString(static_cast<UINT>(id) & 0xFFFFu, text);
  return true;
}

bool FormatTableStringV(CSafeString& text, LONG id, const char* specifiers, va_list args) {
  CSafeString templateText;
  if (!LookupTableOrModuleString(id, templateText)) return false;
  bool shortage = false;
  if (!FormatInsertsV(text, templateText, specifiers, &shortage, args)) return false;
  if (shortage) {
    CSafeString warning;
    warning.Format("Not enough string specifiers for string table entry 0x%08lx",
                   static_cast<unsigned long>(static_cast<DWORD>(id)));
    MessageBoxA(nullptr, warning, nullptr, MB_OK);
  }
  return true;
}

HRESULT RenderLibraryModuleStart(const ErrorMessageEntry* ownCodes, const ErrorMessageEntry* userTexts) {
  SetErrorMainThread(GetCurrentThreadId());
  if (!RegisterErrorMessageTable(kBaseErrorMessages) || (ownCodes && !RegisterErrorMessageTable(ownCodes)))
    return E_OUTOFMEMORY;
  CStringTable& table = CStringTable::Instance();
  for (const ErrorMessageEntry* each : {kBaseErrorMessages, ownCodes, userTexts}) {
    if (!each) continue;
    HRESULT result = table.AddStringTable(each);
    if (FAILED(result)) return result;
  }
  return S_OK;
}
