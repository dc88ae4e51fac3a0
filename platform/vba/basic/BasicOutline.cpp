/*
 * Lists the Sub and Function headings of a source text without tokenizing it, so text that the
 * lexer or parser would reject still gives a result. OutlineModule walks the physical lines,
 * FirstStatement cuts each at a colon or comment, and HeadWords breaks what is left into words
 * that are matched against the heading's shape. Nothing here throws a compile error; a line that
 * does not fit is passed over.
 */
#include "platform/vba/basic/BasicOutline.h"

#include <cctype>
#include <string>
#include <vector>

#include "platform/vba/basic/BasicLexer.h"

namespace yrel::vba::basic {
namespace {

// The words of a statement's start, up to its first "(" (kept as a word),
// a quote or a comment.
std::vector<std::string> HeadWords(std::string_view line) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < line.size()) {
    const char c = line[at];
    if (c == ' ' || c == '\t') {
      ++at;
    } else if (c == '(' || c == ')') {
      // Parentheses become words of their own, so the caller can tell "()" from "(x".
      words.emplace_back(1, c);
      ++at;
    } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
      const size_t start = at;
      while (at < line.size() && (std::isalnum(static_cast<unsigned char>(line[at])) || line[at] == '_')) ++at;
      words.emplace_back(line.substr(start, at - start));
    } else {
      break;
    }
  }
  return words;
}

// The first statement of a line: up to a colon or a comment outside a string.
std::string_view FirstStatement(std::string_view line) {
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    // A doubled quote flips the state twice and so leaves the string open, as it should.
    if (line[i] == '"') quoted = !quoted;
    else if (!quoted && (line[i] == ':' || line[i] == '\'')) return line.substr(0, i);
  }
  return line;
}

}  // namespace

std::unique_ptr<Module> OutlineModule(std::string_view name, std::string_view source) {
  auto module = std::make_unique<Module>();
  module->name = std::string(name);
  int lineNumber = 0;
  size_t at = 0;
  // The test is <= so that a last line without a line break is read; at then moves past the size
  // and ends the loop.
  while (at <= source.size()) {
    size_t end = source.find('\n', at);
    if (end == std::string_view::npos) end = source.size();
    std::string_view line = source.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ++lineNumber;
    at = end + 1;
    // "Sub A()" gives Sub, A, ( and ), hence no parameter. "Sub A(x)" gets one, and so does a
    // heading whose line stops at "(".
    const std::vector<std::string> words = HeadWords(FirstStatement(line));
    size_t w = 0;
    bool isPublic = true;
    if (w < words.size() && (SameName(words[w], "Public") || SameName(words[w], "Private") ||
                             SameName(words[w], "Friend"))) {
      isPublic = !SameName(words[w], "Private");
      ++w;
    }
    if (w < words.size() && SameName(words[w], "Static")) ++w;
    // A heading needs its keyword and a name. "End Sub" has two words too, but its first is not
    // Sub or Function.
    if (w + 1 >= words.size()) continue;
    const bool isSub = SameName(words[w], "Sub"), isFunction = SameName(words[w], "Function");
    const std::string& procedure = words[w + 1];
    if ((!isSub && !isFunction) || !std::isalpha(static_cast<unsigned char>(procedure[0]))) continue;
    auto p = std::make_unique<Procedure>();
    p->name = procedure;
    p->isFunction = isFunction;
    p->isPublic = isPublic;
    p->startLine = lineNumber;
    // Parameters: anything but ")" right after "(".
    if (w + 2 < words.size() && words[w + 2] == "(" && (w + 3 >= words.size() || words[w + 3] != ")"))
      p->params.emplace_back();
    module->procedures.push_back(std::move(p));
  }
  return module;
}

}  // namespace yrel::vba::basic
