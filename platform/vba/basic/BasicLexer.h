#pragma once
// The macro language's lexer: source text (UTF-8) to tokens. Names keep
// their spelling (the language compares them without regard to case);
// comments (' and Rem) and line continuations (" _" at a line's end) are
// dropped; a statement separator ':' and a line end are both EndOfStatement
// tokens, the line end marked so labels can be told apart. Numbers are
// decimal, &H hexadecimal or &O octal, with the type characters % & ! # @;
// strings are quoted with "" for a quote inside; #m/d/yyyy h:mm:ss AM# is a
// date (a Real token of suffix 'D').
//
// Bounded: a token list never grows beyond the text's length plus one.
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/WinTypes.h"

namespace yrel::vba::basic {

enum class Tok {
  Name,      // identifier or keyword (text holds it, type character stripped into suffix)
  Integer,   // whole number literal (integer)
  Real,      // number literal with a point or exponent (real)
  String,    // text
  Operator,  // + - * / \ ^ & = <> < > <= >= ( ) , . ; :=  (text holds it)
  EndOfStatement,
  EndOfText,
};

struct Token {
  Tok kind = Tok::EndOfText;
  std::string text;
  char suffix = 0;          // type character of a name or number: % & ! # @ $
  LONGLONG integer = 0;
  double real = 0;
  int line = 1;             // from 1
  bool spaceBefore = false;  // white space stood before it (a call's "Foo (x)")
  bool lineEnd = false;      // an EndOfStatement that ends a line (not ':')
};

// Throws CompileError for text that cannot be a token (an open string, a
// stray character).
std::vector<Token> Tokenize(std::string_view source);

// Case-insensitive comparison of names (ASCII folding).
bool SameName(std::string_view a, std::string_view b);
std::string LowerName(std::string_view name);

}  // namespace yrel::vba::basic
