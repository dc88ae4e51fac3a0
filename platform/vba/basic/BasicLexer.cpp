#include "platform/vba/basic/BasicLexer.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "platform/vba/basic/BasicError.h"

namespace yrel::vba::basic {

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::string LowerName(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

namespace {

bool NameStart(unsigned char c) { return std::isalpha(c) || c >= 0x80; }
bool NamePart(unsigned char c) { return std::isalnum(c) || c == '_' || c >= 0x80; }

}  // namespace

std::vector<Token> Tokenize(std::string_view s) {
  std::vector<Token> out;
  size_t i = 0;
  int line = 1;
  bool space = false;
  auto push = [&](Token t) {
    t.line = line;
    t.spaceBefore = space;
    space = false;
    out.push_back(std::move(t));
  };
  auto endStatement = [&](bool lineEnd) {
    if (!out.empty() && out.back().kind == Tok::EndOfStatement && !lineEnd) return;
    Token t;
    t.kind = Tok::EndOfStatement;
    t.lineEnd = lineEnd;
    push(std::move(t));
  };
  auto skipComment = [&] {
    while (i < s.size() && s[i] != '\n' && s[i] != '\r') ++i;
  };
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == ' ' || c == '\t' || c == 0xA0) {
      ++i;
      space = true;
      continue;
    }
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
      ++i;
      endStatement(true);
      ++line;
      continue;
    }
    // Line continuation: " _" then the line's end.
    if (c == '_' && space) {
      size_t j = i + 1;
      while (j < s.size() && (s[j] == ' ' || s[j] == '\t')) ++j;
      if (j >= s.size() || s[j] == '\r' || s[j] == '\n') {
        if (j < s.size() && s[j] == '\r' && j + 1 < s.size() && s[j + 1] == '\n') ++j;
        i = j + 1;
        ++line;
        continue;
      }
    }
    if (c == '\'') {
      skipComment();
      continue;
    }
    if (c == ':') {
      if (i + 1 < s.size() && s[i + 1] == '=') {
        Token t;
        t.kind = Tok::Operator;
        t.text = ":=";
        push(std::move(t));
        i += 2;
        continue;
      }
      ++i;
      endStatement(false);
      continue;
    }
    if (c == '"') {
      Token t;
      t.kind = Tok::String;
      ++i;
      for (;;) {
        if (i >= s.size() || s[i] == '\n' || s[i] == '\r') throw CompileError("Expected: end of string", line);
        if (s[i] == '"') {
          if (i + 1 < s.size() && s[i + 1] == '"') {
            t.text += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        t.text += s[i++];
      }
      push(std::move(t));
      continue;
    }
    if (NameStart(c)) {
      size_t j = i;
      while (j < s.size() && NamePart(static_cast<unsigned char>(s[j]))) ++j;
      Token t;
      t.kind = Tok::Name;
      t.text = std::string(s.substr(i, j - i));
      i = j;
      if (SameName(t.text, "Rem") && (i >= s.size() || !NamePart(static_cast<unsigned char>(s[i])))) {
        skipComment();
        continue;
      }
      if (i < s.size() && (s[i] == '%' || s[i] == '&' || s[i] == '!' || s[i] == '#' || s[i] == '@' || s[i] == '$')) {
        // "a&b" with a name after the & is concatenation, not a type character.
        const bool concat = s[i] == '&' && i + 1 < s.size() && (NamePart(static_cast<unsigned char>(s[i + 1])) ||
                                                              s[i + 1] == 'H' || s[i + 1] == 'h');
        if (!concat) t.suffix = s[i++];
      }
      push(std::move(t));
      continue;
    }
    const bool hexOrOctal = c == '&' && i + 1 < s.size() &&
                            (s[i + 1] == 'H' || s[i + 1] == 'h' || s[i + 1] == 'O' || s[i + 1] == 'o') &&
                            i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 2]));
    if (hexOrOctal) {
      const int base = (s[i + 1] == 'H' || s[i + 1] == 'h') ? 16 : 8;
      size_t j = i + 2;
      ULONGLONG v = 0;
      size_t digits = 0;
      while (j < s.size()) {
        const int d = std::isdigit(static_cast<unsigned char>(s[j])) ? s[j] - '0'
                      : std::isxdigit(static_cast<unsigned char>(s[j])) ? std::tolower(s[j]) - 'a' + 10
                                                                        : 99;
        if (d >= base) break;
        v = v * base + d;
        if (++digits > 16) throw CompileError("Overflow", line);
        ++j;
      }
      Token t;
      t.kind = Tok::Integer;
      char suffix = 0;
      if (j < s.size() && (s[j] == '&' || s[j] == '%')) suffix = s[j++];
      // &HFFFF is -1 as an Integer, &HFFFFFFFF& -1 as a Long.
      if (suffix != '&' && v <= 0xFFFF) t.integer = static_cast<SHORT>(v);
      else if (v <= 0xFFFFFFFFull) t.integer = static_cast<LONG>(static_cast<ULONG>(v));
      else throw CompileError("Overflow", line);
      t.suffix = suffix ? suffix : (v <= 0xFFFF ? '%' : '&');
      i = j;
      push(std::move(t));
      continue;
    }
    if (std::isdigit(c) || (c == '.' && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
      size_t j = i;
      bool real = false;
      while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
      if (j < s.size() && s[j] == '.') {
        real = true;
        ++j;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
      }
      if (j < s.size() && (s[j] == 'e' || s[j] == 'E' || s[j] == 'd' || s[j] == 'D')) {
        size_t k = j + 1;
        if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
        if (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) {
          real = true;
          j = k;
          while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
        }
      }
      std::string digits(s.substr(i, j - i));
      for (char& d : digits)
        if (d == 'd' || d == 'D') d = 'e';
      Token t;
      if (j < s.size() && (s[j] == '%' || s[j] == '&' || s[j] == '!' || s[j] == '#' || s[j] == '@')) t.suffix = s[j++];
      const double value = std::strtod(digits.c_str(), nullptr);
      if (!std::isfinite(value)) throw CompileError("Overflow", line);
      if (real || t.suffix == '!' || t.suffix == '#' || t.suffix == '@' || value > 2147483647.0) {
        t.kind = Tok::Real;
        t.real = value;
      } else {
        t.kind = Tok::Integer;
        t.integer = static_cast<LONGLONG>(value);
      }
      i = j;
      push(std::move(t));
      continue;
    }
    Token t;
    t.kind = Tok::Operator;
    if ((c == '<' || c == '>') && i + 1 < s.size() && (s[i + 1] == '=' || (c == '<' && s[i + 1] == '>'))) {
      t.text = std::string(s.substr(i, 2));
      i += 2;
    } else if (std::string_view("+-*/\\^&=<>(),.;#").find(static_cast<char>(c)) != std::string_view::npos) {
      t.text = std::string(1, static_cast<char>(c));
      ++i;
    } else {
      throw CompileError("Invalid character", line);
    }
    push(std::move(t));
  }
  endStatement(true);
  Token end;
  end.kind = Tok::EndOfText;
  push(std::move(end));
  return out;
}

}  // namespace yrel::vba::basic
