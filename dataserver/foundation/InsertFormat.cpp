/*
 * Fills a template's inserts from one printf call over all arguments, whose result is cut into
 * pieces that replace the markers. Piece k belongs to specifier k and to insert k. The template
 * "%1 of 50%" with the specifier "%s" and the argument "3" becomes "%%1 of 50%%" and then "3 of
 * 50%%".
 */
#include "dataserver/foundation/InsertFormat.h"

#include <string>
#include <vector>

namespace {
bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }
// Stands between the joined specifiers, so that the formatted result can be cut apart again.
constexpr char kPieceSeparator = '\f';
}  // namespace

int FormatInsertsV(CSafeString& out, const char* templateText, const char* specifiers, bool* shortage, va_list args) {
  if (shortage) *shortage = false;
  if (!templateText) templateText = "";
  if (!specifiers || !*specifiers) return out.Assign(templateText);
  std::string joined;
  int count = 0;
  for (const char* p = specifiers; *p;) {
    while (IsBlank(*p)) ++p;
    if (!*p) break;
    if (count++) joined += kPieceSeparator;
    while (*p && !IsBlank(*p)) joined += *p++;
  }
  CSafeString formatted;
  va_list copy;
  // FormatV reads a copy, so the caller's args stay unread.
  va_copy(copy, args);
  int ok = formatted.FormatV(joined.c_str(), copy);
  va_end(copy);
  if (!ok) return 0;
  std::vector<std::string> pieces;
  std::string piece;
  for (const char* p = formatted; *p; ++p) {
    if (*p == kPieceSeparator) {
      pieces.push_back(piece);
      piece.clear();
    } else {
      piece += *p;
    }
  }
  pieces.push_back(piece);
  // One piece per specifier from here on, which keeps index k - 1 below in range.
  pieces.resize(static_cast<size_t>(count));
  std::string text;
  for (const char* p = templateText; *p; ++p) {
    text += *p;
    if (*p == '%') text += '%';
  }
  // From the highest insert down, so "%%1" is never found inside "%%10".
  for (int k = count; k >= 1; --k) {
    std::string marker = "%%" + std::to_string(k);
    size_t at = text.find(marker);
    if (at == std::string::npos && shortage) *shortage = true;
    while (at != std::string::npos) {
      text.replace(at, marker.size(), pieces[static_cast<size_t>(k - 1)]);
      // Goes on behind the inserted piece, so a marker inside that piece cannot keep this loop
      // running.
      at = text.find(marker, at + pieces[static_cast<size_t>(k - 1)].size());
    }
  }
  return out.Assign(text.c_str(), static_cast<int>(text.size()));
}
