#pragma once
// The engine's SQL dialect turned into SQLite statements. Texts, dates and
// "?" placeholders become bound values, so no value ever stands in the SQL
// text; names in brackets become quoted identifiers; True/False/Yes/No
// become -1/0; UCase, LCase, Len, Mid, Nz, IIf and Mod their SQLite forms;
// DISTINCTROW and the "*" of "DELETE * FROM" are dropped; LIKE keeps the
// engine's wildcards (the connection's like() knows them). Only one
// statement per text. Pure; any thread.
#include <string>
#include <string_view>
#include <vector>

#include "platform/dao/DbValue.h"

namespace yrel::dao {

enum class JetTokenKind { kWord, kName, kText, kDate, kNumber, kSymbol, kPlaceholder };

struct JetToken {
  JetTokenKind kind;
  std::string text;  // the word, the name, the text value or the symbol
  double number = 0;  // the date of a kDate
};

enum class JetStatementKind { kSelect, kInsert, kUpdate, kDelete, kCreate, kAlter, kDrop, kOther };

struct JetStatement {
  JetStatementKind kind = JetStatementKind::kOther;
  std::vector<JetToken> tokens;  // without PARAMETERS clause and final ";"
  std::vector<std::string> parameterNames;  // declared by a PARAMETERS clause
  std::string sql;
  std::vector<DbValue> values;  // for sql's "?" in order

  // A "SELECT <names or *> FROM <one table or query> [WHERE ...] [ORDER BY ...]":
  // the rows can be told apart by the object's keys, so a record set over it
  // may be live and updatable.
  bool simple = false;
  std::string fromName;  // the object's name as written
  std::string selectList;  // translated select list of a simple select
  std::string tail;  // translated text after the object's name
  std::vector<DbValue> tailValues;
};

// Splits a text into tokens; a syntax error (unclosed literal or bracket,
// unknown character) throws kErrSyntax, a second statement kErrCharactersAfterEnd.
std::vector<JetToken> TokenizeJet(std::string_view text);

// Translates one statement. parameters holds the values of placeholders and
// of declared parameters (in that order of appearance for "?", by name for
// declared ones through parameterValues).
JetStatement TranslateJet(std::string_view text, const std::vector<DbValue>& placeholderValues = {},
                          const std::vector<std::pair<std::string, DbValue>>& parameterValues = {});

// The statement's kind, tokens and declared parameters, for a text whose
// values are not known yet (parameters and placeholders stay unbound).
JetStatement ParseJet(std::string_view text);

// Translates tokens [begin, end) alone. With inlineLiterals texts and dates
// are written as SQLite literals instead of bound (for the definitions of
// views, which cannot hold bound values); else they go to values.
std::string EmitJetTokens(const std::vector<JetToken>& tokens, size_t begin, size_t end, bool inlineLiterals,
                          std::vector<DbValue>* values);

// "name" with inner quotes doubled: the only way names enter SQLite text.
std::string QuoteName(std::string_view name);

// Names the engine cannot hold (and this layer keeps for itself): with "!",
// "[", "]", "`" or control characters, empty, or starting with a blank or "sqlite_".
bool IsValidJetName(std::string_view name);

}  // namespace yrel::dao
