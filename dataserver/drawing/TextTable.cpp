/*
 * Stores a grid of optional texts as one pointer array per field, with everything allocated from a
 * single pool that Clear drops at once. SetAt grows the grid through EnsureSize and Resize. The
 * used size is kept apart from the allocated size, and cells beyond the used lines stay null so
 * that later growth can take them over. CopyFrom, SplitLineBreaks and FromText build their
 * contents through SetAt, while ToText writes tab-separated lines. A result of 0 reports failure.
 */
#include "dataserver/drawing/TextTable.h"

#include <cstring>
#include <new>

#include "dataserver/foundation/MessageReporter.h"

namespace {
bool IsLineEnd(char ch) { return ch == '\r' || ch == '\n'; }
// The length of the line break at text (CR LF and LF CR count as one).
int LineBreakLength(const char* text) {
  if (!IsLineEnd(text[0])) return 0;
  // CR LF is one break of 2, but LF LF is two breaks of 1. Reading text[1] is allowed because
  // text[0] is not the NUL.
  return IsLineEnd(text[1]) && text[1] != text[0] ? 2 : 1;
}
}  // namespace

CTextTable::~CTextTable() { Clear(); }

int CTextTable::Clear() {
  m_table = nullptr;
  m_heap.reset();  // frees every text and array at once
  m_lines = m_fields = m_arrayLines = m_tableFields = 0;
  return 1;
}

// Throws std::bad_alloc when the pool cannot grow; SetAt catches it.
char* CTextTable::CopyText(const char* text) {
  size_t size = std::strlen(text) + 1;
  char* copy = static_cast<char*>(m_heap->allocate(size, 1));
  std::memcpy(copy, text, size);
  return copy;
}

void CTextTable::FreeText(char*& text) {
  // The pool needs the size used at allocation, which is recomputed from the length, so a stored
  // text must never be shortened in place.
  if (text) m_heap->deallocate(text, std::strlen(text) + 1, 1);
  text = nullptr;
}

void CTextTable::FreeLines(int field, int from, int to) {
  if (!m_table[field]) return;
  for (int line = from; line < to; ++line) FreeText(m_table[field][line]);
}

char** CTextTable::NewArray(int lines) {
  auto** array = static_cast<char**>(m_heap->allocate(sizeof(char*) * static_cast<size_t>(lines), alignof(char*)));
  std::memset(array, 0, sizeof(char*) * static_cast<size_t>(lines));
  return array;
}

// Shrinking frees texts but keeps the line arrays, so growing again up to m_arrayLines lines needs
// no new ones.
int CTextTable::Resize(int lines, int fields) {
  if (lines < 0 || fields < 0) return 0;
  try {
    if (!m_heap) m_heap = std::make_unique<std::pmr::unsynchronized_pool_resource>();
    if (fields > m_tableFields) {
      auto** table = static_cast<char***>(m_heap->allocate(sizeof(char**) * static_cast<size_t>(fields), alignof(char**)));
      std::memset(table, 0, sizeof(char**) * static_cast<size_t>(fields));
      if (m_table) {
        std::memcpy(table, m_table, sizeof(char**) * static_cast<size_t>(m_tableFields));
        m_heap->deallocate(m_table, sizeof(char**) * static_cast<size_t>(m_tableFields), alignof(char**));
      }
      m_table = table;
      m_tableFields = fields;
    }
    for (int field = fields; field < m_fields; ++field) {  // surplus fields go
      FreeLines(field, 0, m_lines);
      if (m_table[field]) m_heap->deallocate(m_table[field], sizeof(char*) * static_cast<size_t>(m_arrayLines), alignof(char*));
      m_table[field] = nullptr;
    }
    int kept = fields < m_fields ? fields : m_fields;
    if (lines < m_lines) {
      for (int field = 0; field < kept; ++field) FreeLines(field, lines, m_lines);
    } else if (lines > m_arrayLines) {
      for (int field = 0; field < kept; ++field) {
        if (!m_table[field]) continue;
        char** array = NewArray(lines);
        std::memcpy(array, m_table[field], sizeof(char*) * static_cast<size_t>(m_arrayLines));
        m_heap->deallocate(m_table[field], sizeof(char*) * static_cast<size_t>(m_arrayLines), alignof(char*));
        m_table[field] = array;
      }
      m_arrayLines = lines;
    }
    for (int field = kept; field < fields; ++field) m_table[field] = m_arrayLines ? NewArray(m_arrayLines) : nullptr;
    // Fields created while there were no lines have no array yet: after Resize(0, 2), Resize(3, 2)
    // allocates both here.
    for (int field = 0; field < fields; ++field)
      if (!m_table[field] && m_arrayLines) m_table[field] = NewArray(m_arrayLines);
  } catch (const std::bad_alloc&) {
    ReportMessage(kMsgLowOnMemory);
    return 0;
  }
  m_lines = lines;
  m_fields = fields;
  return 1;
}

int CTextTable::EnsureSize(int line, int field) {
  if (line < m_lines && field < m_fields) return 1;
  return Resize(line + 1 > m_lines ? line + 1 : m_lines, field + 1 > m_fields ? field + 1 : m_fields);
}

// Copies before freeing the old text, so text may point at the very cell being replaced. A null
// text empties the cell but still grows the table.
int CTextTable::SetAt(int line, int field, const char* text) {
  if (line < 0 || field < 0 || !EnsureSize(line, field)) return 0;
  char* copy = nullptr;
  if (text) {
    try {
      copy = CopyText(text);
    } catch (const std::bad_alloc&) {
      return 0;  // the previous text stays
    }
  }
  FreeText(m_table[field][line]);
  m_table[field][line] = copy;
  return 1;
}

// The pointer belongs to the table and ends with its cell's text. Null means an empty cell or an
// index out of range.
const char* CTextTable::GetAt(int line, int field) const {
  if (line < 0 || field < 0 || line >= m_lines || field >= m_fields || !m_table[field]) return nullptr;
  return m_table[field][line];
}

int CTextTable::GetString(CSafeString& out, int line, int field) const {
  out.Empty();
  if (line < 0 || field < 0 || line >= m_lines || field >= m_fields) return 0;
  const char* text = GetAt(line, field);
  // An empty cell inside the table counts as success, unlike an index outside it.
  return text ? out.Assign(text) : 1;
}

// Only shortens; a negative or larger count is ignored.
void CTextTable::SetLineCount(int lines) {
  if (lines < 0 || lines >= m_lines) return;
  for (int field = 0; field < m_fields; ++field) FreeLines(field, lines, m_lines);
  m_lines = lines;
}

int CTextTable::RemoveLine(int line) {
  if (!m_table || line < 0 || line >= m_lines) return 0;
  for (int field = 0; field < m_fields; ++field) {
    char** cells = m_table[field];
    if (!cells) continue;
    FreeText(cells[line]);
    std::memmove(cells + line, cells + line + 1, sizeof(char*) * static_cast<size_t>(m_lines - line - 1));
    // The move leaves the last pointer in two places; clearing it keeps the text from being freed
    // twice.
    cells[m_lines - 1] = nullptr;
  }
  --m_lines;
  return 1;
}

int CTextTable::CopyFrom(const CTextTable* other) {
  if (!other) return 0;
  if (other == this) return 1;
  Clear();
  for (int line = 0; line < other->m_lines; ++line)
    for (int field = 0; field < other->m_fields; ++field)
      if (const char* text = other->GetAt(line, field))
        if (!SetAt(line, field, text)) return 0;
  if (!other->m_lines || !other->m_fields) return 1;
  // Null cells were skipped above, so trailing empty lines and fields are added here to match the
  // source's size.
  return EnsureSize(other->m_lines - 1, other->m_fields - 1);
}

// Gives each piece of a multi-line cell its own line. If a line holds "a", CR LF, "b" in one field
// and "c" in another, it becomes two lines, the second with "b" and a null cell. Working in a
// separate table leaves this one untouched if splitting fails.
int CTextTable::SplitLineBreaks() {
  CTextTable result;
  int target = 0;
  for (int line = 0; line < m_lines; ++line) {
    int used = 1;
    for (int field = 0; field < m_fields; ++field) {
      const char* text = GetAt(line, field);
      if (!text) continue;
      int piece = 0;
      const char* start = text;
      for (const char* p = text;; ++p) {
        int breakLength = *p ? LineBreakLength(p) : 0;
        if (*p && !breakLength) continue;
        CSafeString part;
        if (!part.Assign(start, static_cast<int>(p - start)) || !result.SetAt(target + piece, field, part)) return 0;
        ++piece;
        if (!*p) break;
        // The loop's own ++p steps over the last character of the break.
        p += breakLength - 1;
        start = p + 1;
      }
      if (piece > used) used = piece;
    }
    target += used;
  }
  if (target && m_fields && !result.EnsureSize(target - 1, m_fields - 1)) return 0;
  return CopyFrom(&result);
}

int CTextTable::ToText(CSafeString& out) const {
  out.Empty();
  for (int line = 0; line < m_lines; ++line) {
    for (int field = 0; field < m_fields; ++field) {
      if (field && !out.Append("\t", 1)) return 0;
      const char* text = GetAt(line, field);
      if (text && !out.Append(text)) return 0;
    }
    if (!out.Append("\r\n", 2)) return 0;
  }
  return 1;
}

// text must not point into this table, because Clear frees its texts first.
int CTextTable::FromText(const char* text) {
  Clear();
  if (!text) return 1;
  int line = 0, field = 0;
  const char* start = text;
  for (const char* p = text;; ++p) {
    if (*p && *p != '\t' && !IsLineEnd(*p)) continue;
    // A final line end adds no line, whereas text ending in a tab still gets its last, empty field
    // because field is not 0.
    if (!*p && p == start && field == 0) break;  // nothing after the last line end
    CSafeString piece;
    if (!piece.Assign(start, static_cast<int>(p - start)) || !SetAt(line, field, piece)) return 0;
    if (!*p) break;
    if (*p == '\t') {
      ++field;
    } else {
      p += LineBreakLength(p) - 1;
      ++line;
      field = 0;
    }
    start = p + 1;
  }
  return 1;
}
