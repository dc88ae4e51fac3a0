/*
 * Turns the engine's SQL into SQLite text plus the values to bind to it. TokenizeJet cuts the text
 * into tokens; Translate strips the PARAMETERS clause, finds the statement's kind, rewrites the
 * DELETE and TOP forms on the token list and lets an Emitter write the rest token by token. A
 * plain one-table SELECT is then emitted a second time in parts, so that a caller can build other
 * statements around its list and tail. TranslateJet runs the whole path, ParseJet stops before the
 * values are needed, and EmitJetTokens uses the Emitter alone. Errors leave as exceptions, through
 * ThrowDaoError.
 */
#include "platform/dao/JetSql.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "platform/com/OleDate.h"
#include "platform/com/Utf16.h"
#include "platform/dao/DaoError.h"

namespace yrel::dao {

namespace {

// The cast to unsigned char matters: toupper is undefined for the negative values that bytes from
// 0x80 up have where char is signed.
std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Bytes from 0x80 up count as letters, so a name with UTF-8 characters stays one word without
// brackets.
bool IsWordStart(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
bool IsWordChar(unsigned char c) { return std::isalnum(c) || c == '_' || c >= 0x80; }

// The second argument must be in upper case already, since only the token is folded. A bracketed
// name is a kName and does not match, so [From] can name a field without being taken for the
// keyword.
bool IsWord(const JetToken& t, const char* upper) {
  return t.kind == JetTokenKind::kWord && Upper(t.text) == upper;
}

bool IsSymbol(const JetToken& t, const char* symbol) { return t.kind == JetTokenKind::kSymbol && t.text == symbol; }

// Keywords are kWord tokens too and pass this test; callers that must tell them apart check the
// tokens that follow.
bool IsNameToken(const JetToken& t) { return t.kind == JetTokenKind::kWord || t.kind == JetTokenKind::kName; }

[[noreturn]] void SyntaxError(std::string_view text) { ThrowDaoError(kErrSyntax, std::string(text)); }

// Writes tokens as SQLite text and appends a value in the same step as its "?", which keeps the
// two in the same order. It holds references to the placeholder and parameter lists, so both must
// outlive it.
struct Emitter {
  const std::vector<DbValue>& placeholders;
  const std::vector<std::pair<std::string, DbValue>>& parameters;
  bool ddl = false;
  bool inlineLiterals = false;
  // Advances through the placeholder values as "?" tokens are emitted; a fresh Emitter starts
  // again at the first value.
  size_t nextPlaceholder = 0;

  const DbValue* Parameter(const std::string& name) const {
    std::string upper = Upper(name);
    for (const auto& [declared, value] : parameters)
      if (Upper(declared) == upper) return &value;
    return nullptr;
  }

  void Emit(const std::vector<JetToken>& tokens, size_t begin, size_t end, std::string& sql,
            std::vector<DbValue>& values) {
    for (size_t i = begin; i < end; ++i) {
      const JetToken& t = tokens[i];
      std::string piece;
      switch (t.kind) {
        case JetTokenKind::kWord: {
          std::string upper = Upper(t.text);
          // Parameters are looked up before the keywords, so a parameter that shares its name with
          // a function or constant wins. A parameter used twice is bound twice, once for each "?".
          if (const DbValue* value = Parameter(t.text)) {
            piece = "?";
            values.push_back(*value);
          } else if (!ddl && (upper == "TRUE" || upper == "YES")) {
            piece = "-1";
          } else if (!ddl && (upper == "FALSE" || upper == "NO")) {
            piece = "0";
          } else if (upper == "DISTINCTROW") {
            // Goes on with the next token of the loop, skipping the append below, so not even a
            // blank is left behind.
            continue;
          } else if (upper == "UCASE") {
            piece = "upper";
          } else if (upper == "LCASE") {
            piece = "lower";
          } else if (upper == "LEN") {
            piece = "length";
          } else if (upper == "MID") {
            piece = "substr";
          } else if (upper == "NZ") {
            piece = "coalesce";
          } else if (upper == "IIF") {
            piece = "iif";
          } else if (upper == "MOD") {
            piece = "%";
          } else {
            // The file's own tables and schema functions are not the engine's names.
            if (upper.rfind("SQLITE_", 0) == 0 || upper.rfind("PRAGMA_", 0) == 0) SyntaxError(t.text);
            piece = t.text;
          }
          break;
        }
        case JetTokenKind::kName:
          if (const DbValue* value = Parameter(t.text)) {
            piece = "?";
            values.push_back(*value);
          } else {
            if (!IsValidJetName(t.text)) SyntaxError(t.text);
            piece = QuoteName(t.text);
          }
          break;
        case JetTokenKind::kText:
          // Inline text doubles its single quotes: it's becomes 'it''s'. The collation is added
          // after both forms, the literal and the bound one.
          if (inlineLiterals) {
            piece = "'";
            for (char c : t.text) {
              if (c == '\'') piece += '\'';
              piece += c;
            }
            piece += "'";
          } else {
            piece = "?";
            values.emplace_back(std::in_place_type<std::string>, t.text);
          }
          // The engine compares texts without regard to case, whatever the other side is.
          piece += " COLLATE NOCASE";
          break;
        case JetTokenKind::kDate:
          if (inlineLiterals) {
            char buffer[40];
            // 17 significant digits are enough for a double to read back as the same value, so an
            // inlined date equals a bound one.
            std::snprintf(buffer, sizeof buffer, "%.17g", t.number);
            piece = buffer;
          } else {
            piece = "?";
            values.emplace_back(std::in_place_type<double>, t.number);
          }
          break;
        case JetTokenKind::kNumber:
          piece = t.text;
          break;
        case JetTokenKind::kSymbol:
          piece = t.text == "&" ? "||" : t.text == "!=" ? "<>" : t.text == "\\" ? "/" : t.text;
          break;
        case JetTokenKind::kPlaceholder:
          if (nextPlaceholder >= placeholders.size())
            ThrowDaoError(kErrTooFewParameters, std::to_string(nextPlaceholder + 1));
          piece = "?";
          values.push_back(placeholders[nextPlaceholder++]);
          break;
      }
      // Tokens are parted by one blank, which SQLite accepts around a dot as well: T.[My Col]
      // comes out as T . "My Col".
      if (!sql.empty()) sql += ' ';
      sql += piece;
    }
  }
};

JetStatementKind KindOf(const JetToken& t) {
  // A bracketed name or a literal cannot open a statement, whatever its text is.
  if (t.kind != JetTokenKind::kWord) return JetStatementKind::kOther;
  std::string u = Upper(t.text);
  if (u == "SELECT") return JetStatementKind::kSelect;
  if (u == "INSERT") return JetStatementKind::kInsert;
  if (u == "UPDATE") return JetStatementKind::kUpdate;
  if (u == "DELETE") return JetStatementKind::kDelete;
  if (u == "CREATE") return JetStatementKind::kCreate;
  if (u == "ALTER") return JetStatementKind::kAlter;
  if (u == "DROP") return JetStatementKind::kDrop;
  return JetStatementKind::kOther;
}

// True when tokens [begin, end) are "*", "T.*" or a list of (qualified) names.
bool SimpleSelectList(const std::vector<JetToken>& tokens, size_t begin, size_t end) {
  if (begin >= end) return false;
  if (end - begin == 1 && IsSymbol(tokens[begin], "*")) return true;
  if (end - begin == 3 && IsNameToken(tokens[begin]) && IsSymbol(tokens[begin + 1], ".") &&
      IsSymbol(tokens[begin + 2], "*"))
    return true;
  size_t i = begin;
  while (i < end) {
    if (!IsNameToken(tokens[i])) return false;
    ++i;
    if (i < end && IsSymbol(tokens[i], ".")) {
      if (i + 1 >= end || !IsNameToken(tokens[i + 1])) return false;
      i += 2;
    }
    if (i == end) return true;
    if (!IsSymbol(tokens[i], ",")) return false;
    ++i;
  }
  return false;
}

}  // namespace

// There are no placeholder values here, so a "?" among the tokens throws kErrTooFewParameters.
// With values null the bound values are dropped, which suits inlineLiterals, where texts and dates
// produce none.
std::string EmitJetTokens(const std::vector<JetToken>& tokens, size_t begin, size_t end, bool inlineLiterals,
                          std::vector<DbValue>* values) {
  // The Emitter keeps references, so the empty lists need a lifetime longer than its own.
  static const std::vector<DbValue> kNoPlaceholders;
  static const std::vector<std::pair<std::string, DbValue>> kNoParameters;
  Emitter emitter{kNoPlaceholders, kNoParameters};
  emitter.inlineLiterals = inlineLiterals;
  std::string sql;
  std::vector<DbValue> ignored;
  emitter.Emit(tokens, begin, end, sql, values ? *values : ignored);
  return sql;
}

// a"b becomes "a""b", so a quote inside the name cannot end the identifier.
std::string QuoteName(std::string_view name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

bool IsValidJetName(std::string_view name) {
  if (name.empty() || name.front() == ' ') return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == '!' || c == '[' || c == ']' || c == '`') return false;
  // substr shortens itself to the name's length, so names under seven bytes need no check of their
  // own.
  return Upper(name.substr(0, 7)) != "SQLITE_";
}

// Scans from left to right, each branch consuming its token and going back to the top. The order
// of the branches counts: a "." followed by a digit must be tried as a number before it can be a
// symbol.
std::vector<JetToken> TokenizeJet(std::string_view text) {
  std::vector<JetToken> tokens;
  size_t i = 0;
  size_t n = text.size();
  bool parametersClause = false;
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++i;
      continue;
    }
    if (c == '[' || c == '`') {
      char close = c == '[' ? ']' : '`';
      // There is no escape for the closing mark: the name ends at the first one found.
      size_t end = text.find(close, i + 1);
      if (end == std::string_view::npos) SyntaxError(text.substr(i));
      tokens.push_back({JetTokenKind::kName, std::string(text.substr(i + 1, end - i - 1))});
      i = end + 1;
      continue;
    }
    if (c == '"' || c == '\'') {
      std::string value;
      size_t j = i + 1;
      bool closed = false;
      while (j < n) {
        if (text[j] == static_cast<char>(c)) {
          // A doubled quote stands for one quote in the value: 'it''s' yields it's. The other kind
          // of quote needs no doubling.
          if (j + 1 < n && text[j + 1] == static_cast<char>(c)) {
            value += static_cast<char>(c);
            j += 2;
            continue;
          }
          closed = true;
          break;
        }
        value += text[j++];
      }
      if (!closed) SyntaxError(text.substr(i));
      tokens.push_back({JetTokenKind::kText, value});
      i = j + 1;
      continue;
    }
    if (c == '#') {
      size_t end = text.find('#', i + 1);
      if (end == std::string_view::npos) SyntaxError(text.substr(i));
      std::string_view inner = text.substr(i + 1, end - i - 1);
      DATE date = 0;
      // The date is converted while scanning, so a text between "#" marks that is no date is a
      // syntax error here and not a failure at run time. The token carries the result in number.
      if (FAILED(yrel::com::DateFromText(yrel::com::Utf8ToUtf16(inner), &date))) SyntaxError(text.substr(i));
      JetToken token{JetTokenKind::kDate, std::string(inner)};
      token.number = date;
      tokens.push_back(token);
      i = end + 1;
      continue;
    }
    if (std::isdigit(c) || (c == '.' && i + 1 < n && std::isdigit(static_cast<unsigned char>(text[i + 1])))) {
      size_t j = i;
      while (j < n && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
      if (j < n && text[j] == '.') {
        ++j;
        while (j < n && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
      }
      if (j < n && (text[j] == 'e' || text[j] == 'E')) {
        size_t k = j + 1;
        if (k < n && (text[k] == '+' || text[k] == '-')) ++k;
        // An "e" belongs to the number only with a digit after it or after its sign: 1e-5 is one
        // token, while 2em gives the number 2 and the word em.
        if (k < n && std::isdigit(static_cast<unsigned char>(text[k]))) {
          j = k;
          while (j < n && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
        }
      }
      tokens.push_back({JetTokenKind::kNumber, std::string(text.substr(i, j - i))});
      i = j;
      continue;
    }
    if (IsWordStart(c)) {
      size_t j = i;
      while (j < n && IsWordChar(static_cast<unsigned char>(text[j]))) ++j;
      tokens.push_back({JetTokenKind::kWord, std::string(text.substr(i, j - i))});
      // Only a PARAMETERS that is the very first token opens the clause; elsewhere it is a plain
      // word.
      if (tokens.size() == 1 && Upper(tokens[0].text) == "PARAMETERS") parametersClause = true;
      i = j;
      continue;
    }
    if (c == '?') {
      tokens.push_back({JetTokenKind::kPlaceholder, "?"});
      ++i;
      continue;
    }
    if (c == ';') {
      // The first ";" after a PARAMETERS clause parts it from the statement and is kept as a token
      // for Translate to find. The next one ends the text.
      if (parametersClause) {
        parametersClause = false;
        tokens.push_back({JetTokenKind::kSymbol, ";"});
        ++i;
        continue;
      }
      for (size_t j = i + 1; j < n; ++j)
        if (!std::isspace(static_cast<unsigned char>(text[j]))) ThrowDaoError(kErrCharactersAfterEnd);
      break;
    }
    if (i + 1 < n) {
      std::string_view two = text.substr(i, 2);
      // Two-character operators go first, or "<=" would fall apart into "<" and "=". A lone "!" is
      // in neither set and ends in the syntax error below.
      if (two == "<>" || two == "<=" || two == ">=" || two == "!=") {
        tokens.push_back({JetTokenKind::kSymbol, std::string(two)});
        i += 2;
        continue;
      }
    }
    if (std::string_view("=<>(),.*+-/&\\").find(static_cast<char>(c)) != std::string_view::npos) {
      tokens.push_back({JetTokenKind::kSymbol, std::string(1, static_cast<char>(c))});
      ++i;
      continue;
    }
    SyntaxError(text.substr(i));
  }
  return tokens;
}

namespace {

// With bind false it returns after the parameter names, kind and tokens are known, leaving sql and
// values empty.
JetStatement Translate(std::string_view text, const std::vector<DbValue>& placeholderValues,
                       const std::vector<std::pair<std::string, DbValue>>& parameterValues, bool bind) {
  JetStatement out;
  std::vector<JetToken> tokens = TokenizeJet(text);
  // PARAMETERS name type [, name type] ; statement
  if (!tokens.empty() && IsWord(tokens[0], "PARAMETERS")) {
    size_t i = 1;
    bool expectName = true;
    while (i < tokens.size() && !IsSymbol(tokens[i], ";")) {
      // Takes the first name after PARAMETERS and after each comma; the type words are passed
      // over. "PARAMETERS a Long, b Text;" gives a and b.
      if (expectName && IsNameToken(tokens[i])) {
        out.parameterNames.push_back(tokens[i].text);
        expectName = false;
      } else if (IsSymbol(tokens[i], ",")) {
        expectName = true;
      }
      ++i;
    }
    // Without the closing ";" the clause has no end and no statement follows it.
    if (i >= tokens.size()) SyntaxError(text);
    // Removes the clause with its ";", so that the statement's first word becomes token 0, on
    // which the steps below rely.
    tokens.erase(tokens.begin(), tokens.begin() + static_cast<long>(i) + 1);
  }
  if (tokens.empty()) ThrowDaoError(kErrSyntaxInQueryDef);
  out.kind = KindOf(tokens[0]);
  if (out.kind == JetStatementKind::kOther) ThrowDaoError(kErrSyntaxInQueryDef);

  const std::vector<std::pair<std::string, DbValue>>& parameters = parameterValues;
  size_t missing = 0;
  for (const std::string& name : out.parameterNames) {
    bool given = false;
    for (const auto& entry : parameterValues)
      if (Upper(entry.first) == Upper(name)) given = true;
    // Counts the declared names that have no value, compared without regard to case, so the error
    // can report how many are lacking.
    if (!given) ++missing;
  }
  if (!bind) {
    out.tokens = tokens;
    return out;
  }
  if (missing) ThrowDaoError(kErrTooFewParameters, std::to_string(missing));

  // "DELETE * FROM" and "DELETE T.* FROM": the engine's forms of "DELETE FROM".
  if (out.kind == JetStatementKind::kDelete) {
    // Drops what stands between DELETE and the first FROM. A statement without FROM is left as it
    // is.
    size_t from = 1;
    while (from < tokens.size() && !IsWord(tokens[from], "FROM")) ++from;
    if (from < tokens.size()) tokens.erase(tokens.begin() + 1, tokens.begin() + static_cast<long>(from));
  }
  std::string limit;
  if (out.kind == JetStatementKind::kSelect) {
    size_t at = 1;
    if (at < tokens.size() && (IsWord(tokens[at], "DISTINCT") || IsWord(tokens[at], "DISTINCTROW"))) ++at;
    if (at + 1 < tokens.size() && IsWord(tokens[at], "TOP") && tokens[at + 1].kind == JetTokenKind::kNumber) {
      // TOP moves to the end as a LIMIT: "SELECT DISTINCT TOP 5 a FROM t" becomes "SELECT DISTINCT
      // a FROM t LIMIT 5".
      limit = tokens[at + 1].text;
      tokens.erase(tokens.begin() + static_cast<long>(at), tokens.begin() + static_cast<long>(at) + 2);
    }
  }
  // Stored after the rewrites, so these tokens no longer hold the TOP clause or the list of a
  // DELETE, unlike those of ParseJet.
  out.tokens = tokens;

  Emitter emitter{placeholderValues, parameters};
  emitter.ddl = out.kind == JetStatementKind::kCreate || out.kind == JetStatementKind::kAlter ||
                out.kind == JetStatementKind::kDrop;
  emitter.Emit(tokens, 0, tokens.size(), out.sql, out.values);
  if (!limit.empty()) out.sql += " LIMIT " + limit;

  // A select with TOP is not treated as simple, since its LIMIT is not part of the tail.
  if (out.kind == JetStatementKind::kSelect && limit.empty()) {
    size_t listBegin = 1;
    // DISTINCT is deliberately not skipped: it then reads as a name with no comma after it, which
    // makes SimpleSelectList answer false.
    if (listBegin < tokens.size() && IsWord(tokens[listBegin], "DISTINCTROW")) ++listBegin;
    size_t from = listBegin;
    int depth = 0;
    for (; from < tokens.size(); ++from) {
      if (IsSymbol(tokens[from], "(")) ++depth;
      if (IsSymbol(tokens[from], ")")) --depth;
      // A FROM inside parentheses belongs to a subquery and does not end the list.
      if (depth == 0 && IsWord(tokens[from], "FROM")) break;
    }
    // The first test also covers a select without FROM, where the search stopped at the end of the
    // tokens.
    bool simple = from + 1 < tokens.size() && SimpleSelectList(tokens, listBegin, from) &&
                  IsNameToken(tokens[from + 1]);
    size_t tailBegin = from + 2;
    // A comma, a join or an alias after the object's name fails here, so fromName stands for the
    // one source of the rows.
    if (simple && tailBegin < tokens.size())
      simple = IsWord(tokens[tailBegin], "WHERE") || IsWord(tokens[tailBegin], "ORDER");
    depth = 0;
    for (size_t i = tailBegin; simple && i < tokens.size(); ++i) {
      if (IsSymbol(tokens[i], "(")) ++depth;
      if (IsSymbol(tokens[i], ")")) --depth;
      // Grouping and unions count at the outer level only; inside a subquery of the WHERE clause
      // they do not affect which rows the object gives.
      if (depth == 0 && (IsWord(tokens[i], "GROUP") || IsWord(tokens[i], "HAVING") || IsWord(tokens[i], "UNION")))
        simple = false;
    }
    if (simple) {
      out.simple = true;
      out.fromName = tokens[from + 1].text;
      std::vector<DbValue> none;
      Emitter listEmitter{placeholderValues, parameters};
      listEmitter.Emit(tokens, listBegin, from, out.selectList, none);
      // Starting over at the first placeholder is right, because a simple list and the object's
      // name contain no "?" tokens.
      Emitter tailEmitter{placeholderValues, parameters};
      tailEmitter.Emit(tokens, tailBegin, tokens.size(), out.tail, out.tailValues);
    }
  }
  return out;
}

}  // namespace

JetStatement TranslateJet(std::string_view text, const std::vector<DbValue>& placeholderValues,
                          const std::vector<std::pair<std::string, DbValue>>& parameterValues) {
  return Translate(text, placeholderValues, parameterValues, true);
}

JetStatement ParseJet(std::string_view text) { return Translate(text, {}, {}, false); }

}  // namespace yrel::dao
