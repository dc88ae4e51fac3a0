/*
 * Keeps query texts in a table and mirrors those that a view can hold as SQLite views with INSTEAD
 * OF triggers. Saving or replacing a query writes its text and builds its view inside one
 * Atomically call, so both succeed or fail together. The view builder parses and translates the
 * text, walks the token list to find the tables and output columns, then emits the CREATE VIEW and
 * trigger statements. Column lists are fixed when a view is built, so a change to a table or query
 * is followed by dropping and rebuilding the views in rounds.
 */
#include "platform/dao/QueryStore.h"

#include <cctype>
#include <map>
#include <set>

#include "platform/dao/Catalog.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/JetSql.h"
#include "platform/dao/SchemaEditor.h"

namespace yrel::dao {

namespace {

// The cast to unsigned char is needed because toupper is undefined for negative values, which
// bytes above 127 can be where char is signed.
std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// A value that does not hold text, NULL included, gives an empty string instead of an exception.
std::string Text(const DbValue& v) {
  if (const std::string* s = std::get_if<std::string>(&v)) return *s;
  return std::string();
}

bool IsWord(const JetToken& t, const char* upper) { return t.kind == JetTokenKind::kWord && Upper(t.text) == upper; }
bool IsSymbol(const JetToken& t, const char* s) { return t.kind == JetTokenKind::kSymbol && t.text == s; }
bool IsNameToken(const JetToken& t) { return t.kind == JetTokenKind::kWord || t.kind == JetTokenKind::kName; }

// Words that may follow a table name and so must not be taken for its alias: in "Orders INNER JOIN
// Items", INNER is not an alias of Orders. Only tokens of kind kWord match; a kName token with the
// same letters is still a name.
bool IsJoinWord(const JetToken& t) {
  for (const char* w : {"INNER", "LEFT", "RIGHT", "OUTER", "JOIN", "ON", "AS", "WHERE", "GROUP", "ORDER", "HAVING"})
    if (IsWord(t, w)) return true;
  return false;
}

// NOCASE on the key makes names that differ only in ASCII case the same query, for lookups as well
// as for uniqueness.
void EnsureTable(DbConnection& db) {
  db.Run(std::string("CREATE TABLE IF NOT EXISTS ") + QuoteName(kQueryDefTable) +
         " (Name TEXT COLLATE NOCASE PRIMARY KEY, SQL TEXT)");
}

bool HasTable(DbConnection& db) {
  return !IsNull(db.Scalar("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?1",
                           {std::string(kQueryDefTable)}));
}

// One source in the FROM clause. Its position in the list matters: it numbers the hidden row key,
// and position 0 is the table that receives inserts and deletes.
struct TableRef {
  std::string table;  // as stored
  std::string reference;  // the name or alias the query uses
  bool view = false;
};

// One column of the view. table says what the column shows and drives its name; target says where
// a write goes. They are equal for a plain column and differ for a Nz() expression, which has a
// target but no table.
struct OutputColumn {
  std::string sql;
  std::string name;
  int table = -1;  // index into the table references for a plain column
  std::string column;
  bool aliased = false;
  // Where a write through the view goes: the plain column, or the one
  // column of a row that a Nz() shows in place of other values.
  int target = -1;
  std::string targetColumn;
};

// Builds the view of a stored select query; false when the query is not one
// a view can hold (parameters, another kind of statement).
bool CreateQueryView(DbConnection& db, const StoredQuery& query) {
  // The original text is tested first, because kind and parameter names are taken from the parse;
  // the translated tokens are tested again for placeholders before any of them reaches SQL.
  // Callers ignore a false result: the query then stays stored without a view.
  JetStatement parsed = ParseJet(query.sql);
  if (parsed.kind != JetStatementKind::kSelect || !parsed.parameterNames.empty()) return false;
  for (const JetToken& token : parsed.tokens)
    if (token.kind == JetTokenKind::kPlaceholder) return false;
  JetStatement statement = TranslateJet(query.sql);
  const std::vector<JetToken>& t = statement.tokens;
  for (const JetToken& token : t)
    if (token.kind == JetTokenKind::kPlaceholder) return false;
  // Token 0 is the SELECT word, so the scan starts behind it.
  size_t i = 1;
  bool distinct = false;
  if (i < t.size() && IsWord(t[i], "DISTINCTROW")) ++i;
  if (i < t.size() && IsWord(t[i], "DISTINCT")) {
    distinct = true;
    ++i;
  }
  size_t listBegin = i;
  size_t from = i;
  // Only a FROM outside parentheses ends the select list; one inside a subquery in the list is
  // passed over.
  int depth = 0;
  for (; from < t.size(); ++from) {
    if (IsSymbol(t[from], "(")) ++depth;
    if (IsSymbol(t[from], ")")) --depth;
    if (depth == 0 && IsWord(t[from], "FROM")) break;
  }
  if (from >= t.size()) return false;
  // The tables of the FROM clause, with their aliases.
  std::vector<TableRef> tables;
  size_t fromEnd = from + 1;
  depth = 0;
  for (; fromEnd < t.size(); ++fromEnd) {
    if (IsSymbol(t[fromEnd], "(")) ++depth;
    if (IsSymbol(t[fromEnd], ")")) --depth;
    if (depth <= 0 && (IsWord(t[fromEnd], "WHERE") || IsWord(t[fromEnd], "GROUP") || IsWord(t[fromEnd], "ORDER") ||
                       IsWord(t[fromEnd], "HAVING") || IsWord(t[fromEnd], "UNION")))
      break;
  }
  // The scan ignores nesting, so a GROUP inside a subquery of the WHERE clause also counts and
  // leaves the view without row keys and triggers.
  bool grouped = false;
  for (size_t k = fromEnd; k < t.size(); ++k)
    if (IsWord(t[k], "GROUP") || IsWord(t[k], "UNION")) grouped = true;
  // A table name is a name right after FROM, JOIN, a comma or an opening parenthesis. "FROM
  // (Orders AS o INNER JOIN Items ON ..." gives Orders with reference o, then Items with reference
  // Items, because ON is not accepted as an alias.
  for (size_t k = from + 1; k < fromEnd; ++k) {
    const JetToken& prev = t[k - 1];
    bool starts = IsWord(prev, "FROM") || IsWord(prev, "JOIN") || IsSymbol(prev, ",") || IsSymbol(prev, "(");
    if (!starts || !IsNameToken(t[k]) || IsJoinWord(t[k])) continue;
    std::optional<ObjectRef> object = FindObject(db, t[k].text);
    // While views are being refreshed this error is expected: it marks a query whose source view
    // is not built yet, and the query is tried again in the next round.
    if (!object) ThrowDaoError(kErrInputTableNotFound, t[k].text);
    TableRef ref{object->name, t[k].text, object->view};
    size_t next = k + 1;
    if (next < fromEnd && IsWord(t[next], "AS")) ++next;
    if (next < fromEnd && IsNameToken(t[next]) && !IsJoinWord(t[next]) && !IsSymbol(t[next], ",")) ref.reference = t[next].text;
    tables.push_back(ref);
  }
  if (tables.empty()) return false;
  // Accepts the alias or the stored table name and gives the first match in FROM order, or -1. For
  // a table joined to itself, the table's own name therefore means its first occurrence.
  auto tableIndex = [&](const std::string& reference) {
    for (size_t k = 0; k < tables.size(); ++k)
      if (SameName(tables[k].reference, reference) || SameName(tables[k].table, reference)) return static_cast<int>(k);
    return -1;
  };
  // The select list, item by item.
  std::vector<OutputColumn> columns;
  size_t itemBegin = listBegin;
  int expressions = 0;
  depth = 0;
  // The loop runs up to and including FROM, so the last item is closed by the same code that
  // handles a comma at depth 0. Commas inside parentheses, as in Nz(a.X, 0), do not split an item.
  for (size_t k = listBegin; k <= from; ++k) {
    if (k < from && IsSymbol(t[k], "(")) ++depth;
    if (k < from && IsSymbol(t[k], ")")) --depth;
    if (k < from && !(depth == 0 && IsSymbol(t[k], ","))) continue;
    size_t begin = itemBegin, end = k;
    itemBegin = k + 1;
    if (begin >= end) return false;
    std::string alias;
    // An alias is cut off here, so the checks below see only the expression. "a.X AS Y" has five
    // tokens; after the cut three remain and it is still recognised as a plain column.
    if (end - begin >= 2 && IsNameToken(t[end - 1]) && IsWord(t[end - 2], "AS")) {
      alias = t[end - 1].text;
      end -= 2;
    }
    auto expand = [&](int table) {
      for (const ColumnDef& column : Columns(db, tables[table].table)) {
        // Columns that IsKeyColumn recognises are left out of a star, so they do not appear among
        // the fields of the query.
        if (IsKeyColumn(column.name)) continue;
        OutputColumn out;
        out.sql = QuoteName(tables[table].reference) + "." + QuoteName(column.name);
        out.name = column.name;
        out.table = out.target = table;
        out.column = out.targetColumn = column.name;
        columns.push_back(out);
      }
    };
    if (end - begin == 1 && IsSymbol(t[begin], "*")) {
      for (size_t table = 0; table < tables.size(); ++table) expand(static_cast<int>(table));
      continue;
    }
    if (end - begin == 3 && IsNameToken(t[begin]) && IsSymbol(t[begin + 1], ".") && IsSymbol(t[begin + 2], "*")) {
      int table = tableIndex(t[begin].text);
      if (table < 0) ThrowDaoError(kErrInputTableNotFound, t[begin].text);
      expand(table);
      continue;
    }
    OutputColumn out;
    out.sql = EmitJetTokens(t, begin, end, true, nullptr);
    if (end - begin == 3 && IsNameToken(t[begin]) && IsSymbol(t[begin + 1], ".") && IsNameToken(t[begin + 2])) {
      out.table = tableIndex(t[begin].text);
      out.column = t[begin + 2].text;
    } else if (end - begin == 1 && IsNameToken(t[begin])) {
      // An unqualified name belongs to the first table in FROM order that has such a column. If
      // none has it, the item is treated as an expression and cannot be written through.
      for (size_t table = 0; table < tables.size() && out.table < 0; ++table)
        for (const ColumnDef& column : Columns(db, tables[table].table))
          if (SameName(column.name, t[begin].text)) {
            out.table = static_cast<int>(table);
            out.column = column.name;
          }
    }
    out.target = out.table;
    out.targetColumn = out.column;
    // Nz(a.[X], ...) or Nz(..., a.[X]) shows the row's own X where it has one:
    // a write through the view goes to X.
    if (out.table < 0 && end - begin > 3 && (IsWord(t[begin], "NZ") || IsWord(t[begin], "COALESCE")) &&
        IsSymbol(t[begin + 1], "(") && IsSymbol(t[end - 1], ")")) {
      // The scan starts behind the opening parenthesis, so the closing one takes nesting to -1 and
      // ends the last argument. For Nz(a.X, 0) the comma comes three tokens after the argument
      // began: plain becomes 1 and the target is X of a. The second argument is a single token and
      // does not count.
      int plain = 0, nesting = 0;
      size_t argument = begin + 2;
      for (size_t k = begin + 2; k < end; ++k) {
        if (IsSymbol(t[k], "(")) ++nesting;
        if (IsSymbol(t[k], ")")) --nesting;
        if (nesting >= 0 && !(nesting == 0 && IsSymbol(t[k], ","))) continue;
        if (k - argument == 3 && IsNameToken(t[argument]) && IsSymbol(t[argument + 1], ".") &&
            IsNameToken(t[argument + 2]) && tableIndex(t[argument].text) >= 0) {
          ++plain;
          out.target = tableIndex(t[argument].text);
          out.targetColumn = t[argument + 2].text;
        }
        argument = k + 1;
        if (nesting < 0) break;
      }
      // With two plain columns, as in Nz(a.X, b.Y), it is unclear which one a new value belongs
      // to, so the column gets no target.
      if (plain != 1) out.target = -1, out.targetColumn.clear();
    }
    if (!alias.empty()) {
      out.name = alias;
      out.aliased = true;
    } else if (out.table >= 0) {
      out.name = out.column;
    } else {
      // Only unnamed expressions advance the counter: the first is Expr1000, the next Expr1001.
      out.name = "Expr" + std::to_string(1000 + expressions++);
    }
    columns.push_back(out);
  }
  // Two plain columns of the same name are told apart by their tables.
  std::vector<bool> clashes(columns.size(), false);
  // All clashes are found before any name changes; renaming during the search would hide the clash
  // from the second column. Aliased columns and expressions take part in the search but keep their
  // names.
  for (size_t a = 0; a < columns.size(); ++a)
    for (size_t b = 0; b < columns.size(); ++b)
      if (a != b && SameName(columns[a].name, columns[b].name)) clashes[a] = true;
  for (size_t a = 0; a < columns.size(); ++a)
    if (clashes[a] && !columns[a].aliased && columns[a].table >= 0)
      columns[a].name = tables[columns[a].table].reference + "." + columns[a].column;
  // A row key is meaningful only if each view row comes from one row of each table. Grouping
  // merges rows, a key would make every DISTINCT row different, and a source that is itself a view
  // has no rowid of its own.
  bool keyed = !distinct && !grouped;
  for (const TableRef& ref : tables) keyed = keyed && !ref.view;
  std::string sql = "CREATE VIEW " + QuoteName(query.name) + " AS SELECT ";
  for (size_t k = 0; k < columns.size(); ++k) sql += (k ? ", " : "") + columns[k].sql + " AS " + QuoteName(columns[k].name);
  // Keys count from 1 while the table list counts from 0: table 0 has "!rowid1". The triggers
  // below rely on the same shift.
  if (keyed)
    for (size_t k = 0; k < tables.size(); ++k)
      sql += ", " + QuoteName(tables[k].reference) + ".rowid AS " + QuoteName("!rowid" + std::to_string(k + 1));
  sql += " " + EmitJetTokens(t, from, t.size(), true, nullptr);
  db.Run(sql);
  if (!keyed) return true;
  // Writing through: each changed column goes to its table's row.
  std::string update = "CREATE TRIGGER " + QuoteName(query.name + "!update") + " INSTEAD OF UPDATE ON " +
                       QuoteName(query.name) + " BEGIN ";
  bool anyColumn = false;
  for (const OutputColumn& column : columns) {
    if (column.target < 0) continue;
    anyColumn = true;
    std::string key = QuoteName("!rowid" + std::to_string(column.target + 1));
    update += "UPDATE " + QuoteName(tables[column.target].table) + " SET " + QuoteName(column.targetColumn) + " = NEW." +
              QuoteName(column.name) + " WHERE rowid = OLD." + key + " AND NEW." + QuoteName(column.name) +
              " IS NOT OLD." + QuoteName(column.name) + "; ";
  }
  // Without a single writable column no trigger is made at all, so the view accepts no inserts or
  // deletes either.
  if (!anyColumn) return true;
  db.Run(update + "END");
  std::string names, values;
  // An insert goes to the first table only. A column shown twice may appear only once in the
  // column list, so the first occurrence supplies the value.
  std::set<std::string> written;
  for (const OutputColumn& column : columns) {
    if (column.target != 0 || !written.insert(Upper(column.targetColumn)).second) continue;
    names += (names.empty() ? "" : ", ") + QuoteName(column.targetColumn);
    values += (values.empty() ? "NEW." : ", NEW.") + QuoteName(column.name);
  }
  if (!names.empty())
    db.Run("CREATE TRIGGER " + QuoteName(query.name + "!insert") + " INSTEAD OF INSERT ON " + QuoteName(query.name) +
           " BEGIN INSERT INTO " + QuoteName(tables[0].table) + " (" + names + ") VALUES (" + values + "); END");
  // A delete removes the row of the first table; rows joined from other tables stay.
  db.Run("CREATE TRIGGER " + QuoteName(query.name + "!delete") + " INSTEAD OF DELETE ON " + QuoteName(query.name) +
         " BEGIN DELETE FROM " + QuoteName(tables[0].table) + " WHERE rowid = OLD." + QuoteName("!rowid1") + "; END");
  return true;
}

// The type check leaves a table of that name alone and makes the call do nothing for a query
// without a view. SQLite removes a view's triggers together with the view.
void DropQueryView(DbConnection& db, const std::string& name) {
  DbValue type = db.Scalar("SELECT type FROM sqlite_master WHERE name = ?1", {name});
  if (Text(type) == "view") db.Run("DROP VIEW " + QuoteName(name));
}

}  // namespace

std::optional<StoredQuery> FindStoredQuery(DbConnection& db, const std::string& name) {
  if (!HasTable(db)) return std::nullopt;
  DbStatement statement = db.Prepare("SELECT Name, SQL FROM " + QuoteName(kQueryDefTable) + " WHERE Name = ?1");
  statement.BindAll({name});
  if (!statement.Step()) return std::nullopt;
  // The texts are copied out before Reset ends the read. The name returned is the stored spelling,
  // which can differ in case from the one asked for.
  StoredQuery query{Text(statement.Column(0)), Text(statement.Column(1))};
  statement.Reset();
  return query;
}

std::vector<StoredQuery> StoredQueries(DbConnection& db) {
  std::vector<StoredQuery> queries;
  if (!HasTable(db)) return queries;
  DbStatement statement = db.Prepare("SELECT Name, SQL FROM " + QuoteName(kQueryDefTable) + " ORDER BY upper(Name)");
  while (statement.Step()) queries.push_back({Text(statement.Column(0)), Text(statement.Column(1))});
  return queries;
}

void SaveStoredQuery(DbConnection& db, const StoredQuery& query) {
  if (!IsValidJetName(query.name)) ThrowDaoError(kErrInvalidArgument);
  // Both lookups are needed: a query that no view can hold, such as one with parameters, is found
  // only in the query table.
  if (FindObject(db, query.name) || FindStoredQuery(db, query.name)) ThrowDaoError(kErrObjectExists, query.name);
  ParseJet(query.sql);  // a text that does not parse is refused before it is kept
  db.Atomically([&] {
    EnsureTable(db);
    db.Run("INSERT INTO " + QuoteName(kQueryDefTable) + " (Name, SQL) VALUES (?1, ?2)", {query.name, query.sql});
    CreateQueryView(db, query);
  });
}

void ReplaceStoredQuery(DbConnection& db, const StoredQuery& query) {
  ParseJet(query.sql);
  db.Atomically([&] {
    // The old view must go first, since the new one takes the same name.
    DropQueryView(db, query.name);
    db.Run("UPDATE " + QuoteName(kQueryDefTable) + " SET SQL = ?2 WHERE Name = ?1", {query.name, query.sql});
    CreateQueryView(db, query);
  });
  // Other queries may read this one, and their views were built from its former columns.
  RefreshQueryViews(db);
}

void DeleteStoredQuery(DbConnection& db, const std::string& name) {
  std::optional<StoredQuery> query = FindStoredQuery(db, name);
  if (!query) ThrowDaoError(kErrItemNotFound);
  db.Atomically([&] {
    // The stored spelling is used, because the lookup in sqlite_master compares names exactly.
    DropQueryView(db, query->name);
    db.Run("DELETE FROM " + QuoteName(kQueryDefTable) + " WHERE Name = ?1", {query->name});
  });
}

void RefreshQueryViews(DbConnection& db) {
  std::vector<StoredQuery> queries = StoredQueries(db);
  if (queries.empty()) return;
  db.Atomically([&] {
    // All views go before any is built, so a query cannot be built on an outdated view of another
    // one.
    for (const StoredQuery& query : queries) DropQueryView(db, query.name);
    // Queries may read other queries: build in rounds until nothing more can be made.
    std::vector<StoredQuery> pending = queries;
    // If A reads B and A comes first, round one fails for A and makes B, and round two makes A.
    // Two queries that read each other never make progress; the loop ends and they keep their
    // texts without views.
    bool progress = true;
    while (!pending.empty() && progress) {
      progress = false;
      std::vector<StoredQuery> failed;
      for (const StoredQuery& query : pending) {
        bool made = false;
        try {
          // The inner Atomically keeps a failure in one query, for example at a trigger, from
          // leaving a partial view or ending the whole refresh. A query that no view can hold
          // returns false without throwing, so it counts as made and is not retried.
          db.Atomically([&] { CreateQueryView(db, query); });
          made = true;
        } catch (CDaoException* e) {
          // This exception is thrown as a pointer and has to be released by whoever handles it.
          e->Delete();
        }
        if (made)
          progress = true;
        else
          failed.push_back(query);
      }
      pending = failed;
    }
  });
}

}  // namespace yrel::dao
