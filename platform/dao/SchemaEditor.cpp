/*
 * Translates table, index and relation designs into SQLite statements and reads existing tables
 * back into designs. Changes that ALTER TABLE cannot make go through a rebuild: read the design,
 * change it, create a second table from it, copy the rows and swap the names. Relations are kept
 * as rows of a metadata table, and the enforced ones become foreign keys whenever the foreign
 * table's CREATE text is generated, so those rows must be right before a rebuild starts. A rebuild
 * cannot run inside an open transaction. Operations that change the tables or columns finish by
 * refreshing the views of the stored queries.
 */
#include "platform/dao/SchemaEditor.h"

#include <cctype>

#include "platform/dao/DaoError.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/DaoTypes.h"
#include "platform/dao/JetSql.h"

namespace yrel::dao {

namespace {

std::string Text(const DbValue& v) {
  if (const std::string* s = std::get_if<std::string>(&v)) return *s;
  return std::string();
}

// Also used for sqlite_sequence, which SQLite creates only once a table with AUTOINCREMENT exists;
// reading it without this check would fail.
bool MetadataExists(DbConnection& db, const char* table) {
  return !IsNull(db.Scalar("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?1", {std::string(table)}));
}

// Holds one row per field pair, with Ordinal keeping the pairs in order. The NOCASE names let a
// lookup or delete by name ignore ASCII case.
void EnsureRelationTable(DbConnection& db) {
  db.Run(std::string("CREATE TABLE IF NOT EXISTS ") + QuoteName(kRelationTable) +
         " (Name TEXT COLLATE NOCASE, TableName TEXT COLLATE NOCASE, ForeignTableName TEXT COLLATE NOCASE, "
         "Attributes INTEGER, Ordinal INTEGER, Field TEXT, ForeignField TEXT)");
}

// A default value as SQLite text: numbers, texts and the Yes/No words only.
std::string DefaultSql(const std::string& engineText) {
  if (engineText.empty()) return std::string();
  std::vector<JetToken> tokens;
  try {
    tokens = TokenizeJet(engineText);
  } catch (CDaoException* e) {
    e->Delete();
    return std::string();
  }
  // A negative number arrives as two tokens: "-5" is "-" and "5". The sign is removed here and put
  // back in front of the number, and it is accepted before nothing else.
  bool negative = false;
  if (tokens.size() == 2 && tokens[0].kind == JetTokenKind::kSymbol && tokens[0].text == "-") {
    negative = true;
    tokens.erase(tokens.begin());
  }
  if (tokens.size() != 1) return std::string();
  const JetToken& t = tokens[0];
  if (t.kind == JetTokenKind::kNumber) return (negative ? "-" : "") + t.text;
  if (negative) return std::string();
  if (t.kind == JetTokenKind::kText) {
    // Apostrophes are doubled for SQLite: O'Brien becomes 'O''Brien'.
    std::string out = "'";
    for (char c : t.text) {
      if (c == '\'') out += '\'';
      out += c;
    }
    return out + "'";
  }
  // A date is written as its number, not as a date text.
  if (t.kind == JetTokenKind::kDate) return std::to_string(t.number);
  if (t.kind == JetTokenKind::kWord) {
    std::string u = t.text;
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // True is -1 in the engine, not 1, so comparisons with stored Yes values hold.
    if (u == "TRUE" || u == "YES") return "-1";
    if (u == "FALSE" || u == "NO") return "0";
    if (u == "NULL") return "NULL";
  }
  // Anything else, such as a function call or an unknown word, gives no default, and the column is
  // created without one.
  return std::string();
}

// Builds one column definition, used both in CREATE TABLE and in ADD COLUMN. The row key ends
// early: an INTEGER PRIMARY KEY is the rowid itself, so SQLite supplies its value and the type,
// the required flag and the default of the design play no part.
std::string ColumnSql(const FieldDesign& field, bool rowKey) {
  if (!IsValidJetName(field.name)) ThrowDaoError(kErrInvalidArgument);
  if (rowKey) return QuoteName(field.name) + " INTEGER PRIMARY KEY AUTOINCREMENT";
  std::string sql = QuoteName(field.name) + " " + DeclaredType(field.type, field.size);
  // With NOCASE, comparisons, sorting and unique indexes on the column ignore ASCII case.
  if (field.type == dbText || field.type == dbMemo) sql += " COLLATE NOCASE";
  if (field.required) sql += " NOT NULL";
  std::string value = DefaultSql(field.defaultValue);
  // A Yes/No field is No until set, in new rows and in the rows a new field is added to.
  if (value.empty() && field.type == dbBoolean) value = "0";
  if (!value.empty()) sql += " DEFAULT " + value;
  return sql;
}

std::string NameList(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& name : names) {
    if (!out.empty()) out += ", ";
    out += QuoteName(name);
  }
  return out;
}

// The result points into design.fields, so it is valid only while that design lives and its field
// list is not changed.
const FieldDesign* FindField(const TableDesign& design, const std::string& name) {
  for (const FieldDesign& field : design.fields)
    if (SameName(field.name, name)) return &field;
  return nullptr;
}

// The CREATE TABLE text of a design under a name, with the foreign keys of
// the relations in which it is the foreign table.
std::string CreateTableSql(DbConnection& db, const TableDesign& design, const std::string& sqlName) {
  // Only the first autonumber field becomes the row key, as SQLite allows one primary key per
  // table. The pointer is compared by address below to recognise that field.
  const FieldDesign* rowKey = nullptr;
  for (const FieldDesign& field : design.fields)
    if (field.attributes & dbAutoIncrField) {
      rowKey = &field;
      break;
    }
  std::string sql = "CREATE TABLE " + QuoteName(sqlName) + " (";
  bool first = true;
  for (const FieldDesign& field : design.fields) {
    if (!first) sql += ", ";
    first = false;
    sql += ColumnSql(field, &field == rowKey);
  }
  for (const IndexDesign& index : design.indexes) {
    if (!index.primary) continue;
    // The column definition already says PRIMARY KEY for this field; repeating it as a constraint
    // would make SQLite refuse the table.
    if (rowKey && index.fields.size() == 1 && SameName(index.fields[0], rowKey->name)) continue;
    for (const std::string& name : index.fields)
      if (!FindField(design, name)) ThrowDaoError(kErrItemNotFound);
    sql += ", CONSTRAINT " + QuoteName(index.name.empty() ? "PrimaryKey" : index.name) + " PRIMARY KEY (" +
           NameList(index.fields) + ")";
  }
  if (MetadataExists(db, kRelationTable)) {
    for (const RelationDesign& relation : Relations(db)) {
      // Relations are matched against design.name, not sqlName. During a rebuild the table is
      // created under a temporary name while its relations are still recorded under the real one.
      if (!SameName(relation.foreignTable, design.name) || (relation.attributes & dbRelationDontEnforce)) continue;
      std::vector<std::string> primary, foreign;
      // A pair holds the primary field first and the foreign field second: (ID, CustomerID) gives
      // FOREIGN KEY (CustomerID) REFERENCES the primary table (ID).
      for (const auto& [p, f] : relation.fields) {
        primary.push_back(p);
        foreign.push_back(f);
      }
      sql += ", CONSTRAINT " + QuoteName(relation.name) + " FOREIGN KEY (" + NameList(foreign) + ") REFERENCES " +
             QuoteName(relation.table) + " (" + NameList(primary) + ")";
      if (relation.attributes & dbRelationUpdateCascade) sql += " ON UPDATE CASCADE";
      if (relation.attributes & dbRelationDeleteCascade) sql += " ON DELETE CASCADE";
    }
  }
  return sql + ")";
}

// SQLite keeps all index names of a database in one namespace, so the name is combined with the
// table's by IndexSqliteName; dropping an index has to form it the same way.
void CreateSecondaryIndex(DbConnection& db, const std::string& table, const IndexDesign& index) {
  if (!IsValidJetName(index.name)) ThrowDaoError(kErrInvalidArgument);
  std::string columns;
  for (size_t i = 0; i < index.fields.size(); ++i) {
    if (!columns.empty()) columns += ", ";
    columns += QuoteName(index.fields[i]);
    // descending may be shorter than fields; fields without an entry are ascending.
    if (i < index.descending.size() && index.descending[i]) columns += " DESC";
  }
  db.Run(std::string("CREATE ") + (index.unique ? "UNIQUE " : "") + "INDEX " +
         QuoteName(IndexSqliteName(table, index.name)) + " ON " + QuoteName(table) + " (" + columns + ")");
}

// Rebuilds a table from a changed design with its rows (the columns both
// designs have). Foreign keys are off while the old table goes, so its
// removal cascades nowhere; they are checked before the change is kept.
void RebuildTable(DbConnection& db, const TableDesign& design) {
  // SQLite ignores a change of the foreign_keys setting inside a transaction, so the steps below
  // would run with foreign keys still on. An open transaction is therefore refused.
  if (db.TransactionDepth() > 0) ThrowDaoError(kErrLocked, design.name);
  TableDesign old = ReadTableDesign(db, design.name);
  // Fields are matched by name. A new field is missing from the copy and gets its default or, as
  // the row key, a number from SQLite; a field gone from the design is simply not copied.
  std::vector<std::string> kept;
  for (const FieldDesign& field : design.fields)
    if (FindField(old, field.name)) kept.push_back(field.name);
  std::string temporary = design.name + "!rebuild";
  db.Run("PRAGMA foreign_keys = OFF");
  // Between the drop and the rename, views of stored queries still name a table that does not
  // exist. The legacy mode lets the rename pass without checking them.
  db.Run("PRAGMA legacy_alter_table = ON");
  try {
    db.Atomically([&] {
      // Dropping the table also deletes its autonumber counter, so the counter is read first.
      DbValue sequence = MetadataExists(db, "sqlite_sequence")
                             ? db.Scalar("SELECT seq FROM sqlite_sequence WHERE name = ?1", {design.name})
                             : DbValue();
      db.Run(CreateTableSql(db, design, temporary));
      if (!kept.empty())
        db.Run("INSERT INTO " + QuoteName(temporary) + " (" + NameList(kept) + ") SELECT " + NameList(kept) +
               " FROM " + QuoteName(design.name));
      // The old table has to go before the rename, since its name must be free. Its indexes go
      // with it.
      db.Run("DROP TABLE " + QuoteName(design.name));
      db.Run("ALTER TABLE " + QuoteName(temporary) + " RENAME TO " + QuoteName(design.name));
      if (!IsNull(sequence)) {
        db.Run("DELETE FROM sqlite_sequence WHERE name = ?1", {temporary});
        // The copy sets the counter only to the highest number still present. If 10 was given out
        // but only rows up to 7 remain, the copy gives 7, and max(7, 10) restores 10, so the next
        // row gets 11 and no number is used twice.
        db.Run("UPDATE sqlite_sequence SET seq = max(seq, ?2) WHERE name = ?1", {design.name, sequence});
        // An empty table may have no counter entry to update, so one is added to keep the old
        // value.
        if (IsNull(db.Scalar("SELECT seq FROM sqlite_sequence WHERE name = ?1", {design.name})))
          db.Run("INSERT INTO sqlite_sequence (name, seq) VALUES (?1, ?2)", {design.name, sequence});
      }
      // Indexes are made only now because the old table held the same index names until it was
      // dropped.
      for (const IndexDesign& index : design.indexes)
        if (!index.primary) CreateSecondaryIndex(db, design.name, index);
      // Only the rebuilt table's references are checked: old rows elsewhere are not this change's business.
      DbStatement check = db.Prepare("SELECT \"table\" FROM pragma_foreign_key_check(?1)");
      // Each row of the result stands for a row without its referenced record; one is enough to
      // fail. The throw leaves the Atomically call, so the old table remains.
      check.BindAll({design.name});
      if (check.Step()) {
        std::string table = Text(check.Column(0));
        check.Reset();
        ThrowDaoError(kErrRelatedRecordRequired, table);
      }
    });
  } catch (...) {
    // Both settings belong to the connection and outlast this function, so they are restored on
    // failure as well as on success. This happens after Atomically has ended, because foreign_keys
    // cannot change inside a transaction.
    db.Run("PRAGMA legacy_alter_table = OFF");
    db.Run("PRAGMA foreign_keys = ON");
    throw;
  }
  db.Run("PRAGMA legacy_alter_table = OFF");
  db.Run("PRAGMA foreign_keys = ON");
}

}  // namespace

// The counterpart of CreateTableSql: what is read here can be changed and passed back to it for a
// rebuild. Whatever is not carried over into the design would be lost in that rebuild.
TableDesign ReadTableDesign(DbConnection& db, const std::string& table) {
  TableDesign design;
  design.name = table;
  for (const ColumnDef& column : Columns(db, table)) {
    FieldDesign field;
    field.name = column.name;
    // A column whose type is 0 is treated as text.
    field.type = column.type ? column.type : dbText;
    field.size = column.size;
    field.required = column.required;
    field.attributes = column.autoIncrement ? dbAutoIncrField : 0;
    // Stored defaults are SQLite literals; the engine's text of them is the same for numbers.
    field.defaultValue = column.defaultSql;
    // Turns a SQLite text literal back into the engine's quoted form, which DefaultSql can
    // tokenize again: 'O''Brien' is read as O'Brien and becomes "O'Brien" in double quotes. The
    // loop stays inside the outer quotes and skips the first of each doubled apostrophe.
    if (field.defaultValue.size() >= 2 && field.defaultValue.front() == '\'') {
      std::string inner;
      for (size_t i = 1; i + 1 < field.defaultValue.size(); ++i) {
        if (field.defaultValue[i] == '\'' && field.defaultValue[i + 1] == '\'') ++i;
        inner += field.defaultValue[i];
      }
      std::string quoted = "\"";
      for (char c : inner) {
        // A double quote inside the text is doubled, since it is now the delimiter.
        if (c == '"') quoted += '"';
        quoted += c;
      }
      field.defaultValue = quoted + "\"";
    }
    design.fields.push_back(field);
  }
  for (const IndexDef& index : Indexes(db, table)) {
    IndexDesign out;
    out.name = index.name;
    out.fields = index.fields;
    out.descending = index.descending;
    out.primary = index.primary;
    out.unique = index.unique;
    design.indexes.push_back(out);
  }
  return design;
}

void CreateTable(DbConnection& db, const TableDesign& design) {
  if (!IsValidJetName(design.name)) ThrowDaoError(kErrInvalidArgument);
  // FindObject also finds views, so a table cannot take the name of a stored query that has one.
  if (FindObject(db, design.name)) ThrowDaoError(kErrTableExists, design.name);
  if (design.fields.empty()) ThrowDaoError(kErrInvalidArgument);
  // Each pair of fields is compared once, so a double name is reported as the engine's error
  // before any SQL runs.
  for (size_t i = 0; i < design.fields.size(); ++i)
    for (size_t j = i + 1; j < design.fields.size(); ++j)
      if (SameName(design.fields[i].name, design.fields[j].name)) ThrowDaoError(kErrFieldDefinedTwice);
  db.Atomically([&] {
    db.Run(CreateTableSql(db, design, design.name));
    for (const IndexDesign& index : design.indexes)
      if (!index.primary) CreateSecondaryIndex(db, design.name, index);
  });
  // A stored query that names this table may have been left without a view; now it can get one.
  RefreshQueryViews(db);
}

// Refuses while another table refers to this one. A relation of the table to itself does not block
// the drop. Relations in which it is the foreign table are deleted along with it.
void DropTable(DbConnection& db, const std::string& table) {
  db.Atomically([&] {
    if (MetadataExists(db, kRelationTable)) {
      for (const RelationDesign& relation : Relations(db))
        if (SameName(relation.table, table) || SameName(relation.foreignTable, table)) {
          // The engine refuses to drop a table that others refer to.
          if (SameName(relation.table, table) && !SameName(relation.foreignTable, table))
            ThrowDaoError(kErrRelatedRecordsExist, relation.foreignTable);
        }
      db.Run("DELETE FROM " + QuoteName(kRelationTable) + " WHERE ForeignTableName = ?1", {table});
    }
    db.Run("DROP TABLE " + QuoteName(table));
  });
  // Queries that read the dropped table lose their views but keep their texts, so creating the
  // table again brings the views back.
  RefreshQueryViews(db);
}

void AddField(DbConnection& db, const std::string& table, const FieldDesign& field) {
  TableDesign design = ReadTableDesign(db, table);
  if (FindField(design, field.name)) ThrowDaoError(kErrObjectInCollection);
  // ALTER TABLE cannot add a primary key column, so an autonumber field needs a rebuild; the
  // copied rows are numbered on the way. Other fields are added in place.
  if (field.attributes & dbAutoIncrField) {
    design.fields.push_back(field);
    RebuildTable(db, design);
  } else {
    db.Atomically([&] { db.Run("ALTER TABLE " + QuoteName(table) + " ADD COLUMN " + ColumnSql(field, false)); });
  }
  RefreshQueryViews(db);
}

void DropField(DbConnection& db, const std::string& table, const std::string& field) {
  TableDesign design = ReadTableDesign(db, table);
  const FieldDesign* existing = FindField(design, field);
  if (!existing) ThrowDaoError(kErrItemNotFound);
  // Copies the stored spelling, which may differ from the argument, for the comparisons and the
  // SQL below.
  std::string name = existing->name;
  // A field used by any index is locked; the index has to be dropped first.
  for (const IndexDesign& index : design.indexes)
    for (const std::string& indexed : index.fields)
      if (SameName(indexed, name)) ThrowDaoError(kErrLocked, name);
  // The field is looked for on both sides: among the first names of the pairs where this is the
  // primary table, among the second where it is the foreign one. Relations that are not enforced
  // block the drop too.
  if (MetadataExists(db, kRelationTable))
    for (const RelationDesign& relation : Relations(db))
      for (const auto& [p, f] : relation.fields)
        if ((SameName(relation.table, table) && SameName(p, name)) ||
            (SameName(relation.foreignTable, table) && SameName(f, name)))
          ThrowDaoError(kErrLocked, name);
  db.Atomically([&] { db.Run("ALTER TABLE " + QuoteName(table) + " DROP COLUMN " + QuoteName(name)); });
  RefreshQueryViews(db);
}

void CreateIndex(DbConnection& db, const std::string& table, const IndexDesign& index) {
  TableDesign design = ReadTableDesign(db, table);
  if (index.fields.empty()) ThrowDaoError(kErrInvalidArgument);
  // An index name must be new within the table, and a table has at most one primary index.
  for (const IndexDesign& existing : design.indexes) {
    if (SameName(existing.name, index.name)) ThrowDaoError(kErrObjectExists, index.name);
    if (index.primary && existing.primary) ThrowDaoError(kErrObjectExists, existing.name);
  }
  for (const std::string& name : index.fields)
    if (!FindField(design, name)) ThrowDaoError(kErrItemNotFound);
  // SQLite can declare a primary key only when a table is created, so this case rebuilds the
  // table. A secondary index changes no columns, and the query views can stay as they are.
  if (index.primary) {
    design.indexes.push_back(index);
    RebuildTable(db, design);
    RefreshQueryViews(db);
  } else {
    db.Atomically([&] { CreateSecondaryIndex(db, table, index); });
  }
}

void DropIndex(DbConnection& db, const std::string& table, const std::string& index) {
  TableDesign design = ReadTableDesign(db, table);
  for (size_t i = 0; i < design.indexes.size(); ++i) {
    if (!SameName(design.indexes[i].name, index)) continue;
    if (design.indexes[i].primary) {
      // An autonumber column declares itself PRIMARY KEY, so the key would come back in the
      // rebuild if the flag stayed. The column keeps its values but no longer numbers new rows.
      for (FieldDesign& field : design.fields) field.attributes &= ~dbAutoIncrField;
      design.indexes.erase(design.indexes.begin() + static_cast<long>(i));
      RebuildTable(db, design);
      RefreshQueryViews(db);
    } else {
      db.Atomically([&] { db.Run("DROP INDEX " + QuoteName(IndexSqliteName(table, design.indexes[i].name))); });
    }
    // Leaving here is required after the erase, which shifted the rest of the list; it also keeps
    // the error below for names that were not found.
    return;
  }
  ThrowDaoError(kErrIndexNotFound, index);
}

// Folds the rows, one per field pair, into one design per relation. The sort order puts the rows
// of a relation next to each other, so a change of name starts a new one. Two rows with ordinals 0
// and 1 become one relation with two pairs, its tables and attributes taken from the first row.
std::vector<RelationDesign> Relations(DbConnection& db) {
  std::vector<RelationDesign> relations;
  if (!MetadataExists(db, kRelationTable)) return relations;
  DbStatement statement = db.Prepare("SELECT Name, TableName, ForeignTableName, Attributes, Field, ForeignField FROM " +
                                     QuoteName(kRelationTable) + " ORDER BY upper(Name), Ordinal");
  while (statement.Step()) {
    std::string name = Text(statement.Column(0));
    if (relations.empty() || !SameName(relations.back().name, name)) {
      RelationDesign relation;
      relation.name = name;
      relation.table = Text(statement.Column(1));
      relation.foreignTable = Text(statement.Column(2));
      DbValue attributes = statement.Column(3);
      // An attribute value that is not an integer, NULL included, counts as 0, which means an
      // enforced relation without cascades.
      relation.attributes = std::holds_alternative<int64_t>(attributes) ? static_cast<long>(std::get<int64_t>(attributes)) : 0;
      relations.push_back(relation);
    }
    relations.back().fields.emplace_back(Text(statement.Column(4)), Text(statement.Column(5)));
  }
  return relations;
}

// Checks the relation, records it and, if it is enforced, rebuilds the foreign table so that its
// foreign key comes into being.
void CreateRelation(DbConnection& db, const RelationDesign& input) {
  if (!IsValidJetName(input.name) || input.fields.empty()) ThrowDaoError(kErrInvalidArgument);
  RelationDesign relation = input;
  std::optional<std::string> primary = FindTable(db, relation.table);
  std::optional<std::string> foreign = FindTable(db, relation.foreignTable);
  if (!primary) ThrowDaoError(kErrInputTableNotFound, relation.table);
  if (!foreign) ThrowDaoError(kErrInputTableNotFound, relation.foreignTable);
  // Table names, and field names below, are replaced by their stored spelling before they are
  // recorded.
  relation.table = *primary;
  relation.foreignTable = *foreign;
  for (const RelationDesign& existing : Relations(db))
    if (SameName(existing.name, relation.name)) ThrowDaoError(kErrObjectExists, relation.name);
  TableDesign primaryDesign = ReadTableDesign(db, relation.table);
  TableDesign foreignDesign = ReadTableDesign(db, relation.foreignTable);
  std::vector<std::string> referenced;
  for (auto& [p, f] : relation.fields) {
    const FieldDesign* pf = FindField(primaryDesign, p);
    const FieldDesign* ff = FindField(foreignDesign, f);
    if (!pf || !ff) ThrowDaoError(kErrItemNotFound);
    p = pf->name;
    f = ff->name;
    referenced.push_back(p);
  }
  if (!(relation.attributes & dbRelationDontEnforce)) {
    // The referenced fields must be a unique key of the primary table.
    bool unique = false;
    // The index must have the same fields in the same order: an index on (A, B) does not serve a
    // relation on (B, A), nor does one on A alone.
    for (const IndexDesign& index : primaryDesign.indexes) {
      if (!index.unique || index.fields.size() != referenced.size()) continue;
      bool same = true;
      for (size_t i = 0; i < referenced.size(); ++i) same = same && SameName(index.fields[i], referenced[i]);
      unique = unique || same;
    }
    if (!unique) ThrowDaoError(kErrNoUniqueIndex);
  }
  EnsureRelationTable(db);
  // The rows must exist before the rebuild, because CreateTableSql takes the foreign keys from
  // them.
  db.Atomically([&] {
    for (size_t i = 0; i < relation.fields.size(); ++i)
      db.Run("INSERT INTO " + QuoteName(kRelationTable) +
                 " (Name, TableName, ForeignTableName, Attributes, Ordinal, Field, ForeignField) VALUES (?1, ?2, "
                 "?3, ?4, ?5, ?6, ?7)",
             {relation.name, relation.table, relation.foreignTable, static_cast<int64_t>(relation.attributes),
              static_cast<int64_t>(i), relation.fields[i].first, relation.fields[i].second});
  });
  // A relation that is not enforced exists only as metadata; the table needs no change.
  if (relation.attributes & dbRelationDontEnforce) return;
  try {
    RebuildTable(db, foreignDesign);
  } catch (...) {
    // The rebuild refuses to run inside a transaction, so the rows were already kept when it
    // started and have to be removed by hand. This happens, for instance, when existing rows have
    // no matching primary record.
    db.Run("DELETE FROM " + QuoteName(kRelationTable) + " WHERE Name = ?1", {relation.name});
    throw;
  }
  RefreshQueryViews(db);
}

void DropRelation(DbConnection& db, const std::string& name) {
  for (const RelationDesign& relation : Relations(db)) {
    if (!SameName(relation.name, name)) continue;
    // The metadata goes first, so that the rebuild generates the foreign table without this
    // foreign key. Relations returned a finished list, so no read of the table is open during the
    // delete.
    db.Run("DELETE FROM " + QuoteName(kRelationTable) + " WHERE Name = ?1", {relation.name});
    if (!(relation.attributes & dbRelationDontEnforce)) {
      RebuildTable(db, ReadTableDesign(db, relation.foreignTable));
      RefreshQueryViews(db);
    }
    return;
  }
  ThrowDaoError(kErrItemNotFound);
}

}  // namespace yrel::dao
