/*
 * Parses CREATE, ALTER and DROP statements from a token list and carries them out through the
 * schema functions. Parsing moves one position forward through the tokens and collects fields,
 * indexes and relations in design structures. Each statement checks that no tokens are left before
 * it makes its first schema change, so a syntax error leaves the schema as it was. The catalog is
 * already read during parsing, to find tables and primary keys.
 */
#include "platform/dao/JetDdl.h"

#include <cctype>

#include "platform/dao/Catalog.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/DaoTypes.h"
#include "platform/dao/SchemaEditor.h"

namespace yrel::dao {

namespace {

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Serves one statement: p_ starts at 0 and moves forward only. The Accept calls step past a token
// if it matches and otherwise leave p_ alone, while the Expect calls fail on a mismatch. The token
// list is held by reference and must outlive the parser.
class DdlParser {
 public:
  DdlParser(DbConnection& db, const std::vector<JetToken>& tokens) : db_(db), t_(tokens) {}

  void Statement() {
    std::string verb = Word();
    if (verb == "CREATE") {
      bool unique = Accept("UNIQUE");
      if (Accept("INDEX")) return CreateIndexStatement(unique);
      Expect("TABLE");
      return CreateTableStatement();
    }
    if (verb == "ALTER") {
      Expect("TABLE");
      return AlterTableStatement();
    }
    if (verb == "DROP") {
      if (Accept("INDEX")) {
        std::string index = Name();
        Expect("ON");
        std::string table = ExistingTable(Name());
        End();
        return DropIndex(db_, table, index);
      }
      Expect("TABLE");
      std::string table = ExistingTable(Name());
      End();
      return DropTable(db_, table);
    }
    Fail();
  }

 private:
  [[noreturn]] void Fail() {
    std::string near = p_ < t_.size() ? t_[p_].text : std::string();
    ThrowDaoError(kErrSyntax, near);
  }
  bool AtEnd() const { return p_ >= t_.size(); }
  // The kind is checked as well as the text, so a kName token spelled like a keyword does not
  // count as one.
  bool IsWord(const char* upper) const {
    return !AtEnd() && t_[p_].kind == JetTokenKind::kWord && Upper(t_[p_].text) == upper;
  }
  bool IsSymbol(const char* symbol) const {
    return !AtEnd() && t_[p_].kind == JetTokenKind::kSymbol && t_[p_].text == symbol;
  }
  bool Accept(const char* upper) {
    if (!IsWord(upper)) return false;
    ++p_;
    return true;
  }
  void Expect(const char* upper) {
    if (!Accept(upper)) Fail();
  }
  bool AcceptSymbol(const char* symbol) {
    if (!IsSymbol(symbol)) return false;
    ++p_;
    return true;
  }
  void ExpectSymbol(const char* symbol) {
    if (!AcceptSymbol(symbol)) Fail();
  }
  void End() {
    if (!AtEnd()) Fail();
  }
  std::string Word() {
    if (AtEnd() || t_[p_].kind != JetTokenKind::kWord) Fail();
    return Upper(t_[p_++].text);
  }
  // Takes plain words as well as kName tokens and keeps their spelling, unlike Word, which returns
  // upper case. A keyword standing where a name is due is therefore read as the name.
  std::string Name() {
    if (AtEnd() || (t_[p_].kind != JetTokenKind::kWord && t_[p_].kind != JetTokenKind::kName)) Fail();
    std::string name = t_[p_++].text;
    if (!IsValidJetName(name)) Fail();
    return name;
  }
  std::vector<std::string> NameList() {
    std::vector<std::string> names;
    ExpectSymbol("(");
    do {
      names.push_back(Name());
      Accept("ASC");
      Accept("DESC");
    } while (AcceptSymbol(","));
    ExpectSymbol(")");
    return names;
  }
  // Returns the name FindTable gives, which later steps use in place of the one in the statement.
  std::string ExistingTable(const std::string& name) {
    std::optional<std::string> table = FindTable(db_, name);
    if (!table) ThrowDaoError(kErrInputTableNotFound, name);
    return *table;
  }

  // REFERENCES table [(fields)] [ON UPDATE CASCADE] [ON DELETE CASCADE]
  RelationDesign References(const std::string& name, const std::string& foreignTable,
                            const std::vector<std::string>& foreignFields) {
    RelationDesign relation;
    relation.table = Name();
    relation.foreignTable = foreignTable;
    // An unnamed relation takes both table names: Orders referring to Customers becomes
    // OrdersCustomers.
    relation.name = name.empty() ? foreignTable + relation.table : name;
    std::vector<std::string> primaryFields;
    if (IsSymbol("(")) primaryFields = NameList();
    // The two ON clauses may come in either order. CASCADE sets the flag for its clause; NO ACTION
    // leaves the attributes unchanged.
    while (Accept("ON")) {
      bool update = Accept("UPDATE");
      if (!update) Expect("DELETE");
      if (Accept("CASCADE")) {
        relation.attributes |= update ? dbRelationUpdateCascade : dbRelationDeleteCascade;
      } else {
        Expect("NO");
        Expect("ACTION");
      }
    }
    if (primaryFields.empty()) {
      // Without fields the reference is to the primary key.
      std::optional<std::string> table = FindTable(db_, relation.table);
      // An unknown table, or one without a primary key, leaves primaryFields empty. As
      // foreignFields holds at least one name, the count check below then fails.
      if (table)
        for (const IndexDef& index : Indexes(db_, *table))
          if (index.primary) primaryFields = index.fields;
    }
    // Fields are paired by position, so the counts must agree; this also keeps primaryFields[i] in
    // range in the loop below.
    if (primaryFields.size() != foreignFields.size()) Fail();
    for (size_t i = 0; i < foreignFields.size(); ++i) relation.fields.emplace_back(primaryFields[i], foreignFields[i]);
    return relation;
  }

  // Reads a name, a type and then constraints in any order until none follows. The field itself is
  // returned, but keys and unique constraints go into design.indexes and references into
  // relations, so the caller has to create those too. design.name must be set beforehand, as it
  // becomes the foreign table.
  FieldDesign Field(TableDesign& design, std::vector<RelationDesign>& relations) {
    FieldDesign field;
    field.name = Name();
    std::string type = Word();
    if (type == "COUNTER" || type == "AUTOINCREMENT" || type == "IDENTITY") {
      field.type = dbLong;
      field.attributes |= dbAutoIncrField;
      // The seed and step in COUNTER(1, 1) are skipped up to the closing bracket.
      if (AcceptSymbol("(")) {
        while (!AtEnd() && !IsSymbol(")")) ++p_;
        ExpectSymbol(")");
      }
    } else {
      std::string declared = type;
      if (type == "DOUBLE") Accept("PRECISION");
      if (type == "LONG" && Accept("BINARY")) declared = "LONGBINARY";
      else if (type == "LONG" && Accept("TEXT")) declared = "LONGTEXT";
      if (AcceptSymbol("(")) {
        if (AtEnd() || t_[p_].kind != JetTokenKind::kNumber) Fail();
        // The length goes back into the declared text, so TEXT ( 50 ) reaches TypeFromDeclared as
        // TEXT(50), which supplies both type and size.
        declared += "(" + t_[p_++].text + ")";
        // A second number is stepped over: DECIMAL(10, 2) stays DECIMAL(10). If the tokens end
        // after the comma, p_ runs one past the end, which AtEnd covers with its >= test, and the
        // next line fails.
        if (AcceptSymbol(",")) ++p_;
        ExpectSymbol(")");
      }
      long size = 0;
      TypeFromDeclared(declared, field.type, size);
      // A type left at 0 means the declared name was not recognised.
      if (field.type == 0) ThrowDaoError(kErrSyntax, type);
      field.size = size;
    }
    for (;;) {
      std::string constraintName;
      if (Accept("CONSTRAINT")) constraintName = Name();
      if (Accept("NOT")) {
        Expect("NULL");
        field.required = true;
      } else if (Accept("NULL")) {
      } else if (Accept("PRIMARY")) {
        Expect("KEY");
        IndexDesign key;
        key.name = constraintName.empty() ? "PrimaryKey" : constraintName;
        key.fields = {field.name};
        key.primary = key.unique = true;
        design.indexes.push_back(key);
      } else if (Accept("UNIQUE")) {
        IndexDesign index;
        index.name = constraintName.empty() ? field.name : constraintName;
        index.fields = {field.name};
        index.unique = true;
        design.indexes.push_back(index);
      } else if (Accept("DEFAULT")) {
        if (AtEnd()) Fail();
        bool negative = AcceptSymbol("-");
        const JetToken& value = t_[p_++];
        if (value.kind == JetTokenKind::kText) {
          // A text default is stored as a double-quoted literal with inner quotes doubled: say
          // "hi" becomes "say ""hi""". Other values are stored as written, with the separate minus
          // token joined on again, so - and 5 give -5.
          std::string quoted = "\"";
          for (char c : value.text) {
            if (c == '"') quoted += '"';
            quoted += c;
          }
          field.defaultValue = quoted + "\"";
        } else {
          field.defaultValue = (negative ? "-" : "") + value.text;
        }
      } else if (Accept("REFERENCES")) {
        relations.push_back(References(constraintName, design.name, {field.name}));
      } else {
        // CONSTRAINT with a name must be followed by a constraint; without one, the first unknown
        // token ends the field.
        if (!constraintName.empty()) Fail();
        break;
      }
    }
    return field;
  }

  // Reads what follows the word CONSTRAINT, which the caller has already consumed. The result goes
  // into design or relations; nothing is created here.
  void TableConstraint(TableDesign& design, std::vector<RelationDesign>& relations) {
    std::string name = Name();
    if (Accept("PRIMARY")) {
      Expect("KEY");
      IndexDesign key;
      key.name = name;
      key.fields = NameList();
      key.primary = key.unique = true;
      design.indexes.push_back(key);
    } else if (Accept("UNIQUE")) {
      IndexDesign index;
      index.name = name;
      index.fields = NameList();
      index.unique = true;
      design.indexes.push_back(index);
    } else {
      Expect("FOREIGN");
      Expect("KEY");
      std::vector<std::string> fields = NameList();
      Expect("REFERENCES");
      relations.push_back(References(name, design.name, fields));
    }
  }

  void CreateTableStatement() {
    TableDesign design;
    design.name = Name();
    std::vector<RelationDesign> relations;
    ExpectSymbol("(");
    do {
      if (Accept("CONSTRAINT"))
        TableConstraint(design, relations);
      else
        design.fields.push_back(Field(design, relations));
    } while (AcceptSymbol(","));
    ExpectSymbol(")");
    End();
    // descending runs parallel to fields and needs one entry for each; the constraint parsers
    // leave it empty.
    for (IndexDesign& index : design.indexes)
      for (size_t i = 0; i < index.fields.size(); ++i) index.descending.push_back(false);
    CreateTable(db_, design);
    // Relations come after the table, because each one names it as its foreign table.
    for (const RelationDesign& relation : relations) CreateRelation(db_, relation);
  }

  void CreateIndexStatement(bool unique) {
    IndexDesign index;
    index.name = Name();
    Expect("ON");
    std::string table = ExistingTable(Name());
    ExpectSymbol("(");
    do {
      index.fields.push_back(Name());
      bool descending = Accept("DESC");
      if (!descending) Accept("ASC");
      index.descending.push_back(descending);
    } while (AcceptSymbol(","));
    ExpectSymbol(")");
    index.unique = unique;
    if (Accept("WITH")) {
      do {
        if (Accept("PRIMARY")) {
          // A primary index is also unique, even when the statement did not say UNIQUE.
          index.primary = index.unique = true;
        } else if (Accept("DISALLOW")) {
          Expect("NULL");
        } else {
          Expect("IGNORE");
          Expect("NULL");
        }
      } while (!AtEnd());
    }
    End();
    CreateIndex(db_, table, index);
  }

  void AlterTableStatement() {
    std::string table = ExistingTable(Name());
    if (Accept("ADD")) {
      if (Accept("CONSTRAINT")) {
        // This design is never created as a table: it gives TableConstraint the table's name and
        // collects the index.
        TableDesign design;
        design.name = table;
        std::vector<RelationDesign> relations;
        TableConstraint(design, relations);
        End();
        for (const IndexDesign& index : design.indexes) {
          IndexDesign out = index;
          out.descending.assign(out.fields.size(), false);
          CreateIndex(db_, table, out);
        }
        for (const RelationDesign& relation : relations) CreateRelation(db_, relation);
        return;
      }
      Accept("COLUMN");
      TableDesign design;
      design.name = table;
      std::vector<RelationDesign> relations;
      FieldDesign field = Field(design, relations);
      End();
      // The field has to exist before the indexes and relations that its own constraints ask for.
      AddField(db_, table, field);
      for (IndexDesign index : design.indexes) {
        index.descending.assign(index.fields.size(), false);
        CreateIndex(db_, table, index);
      }
      for (const RelationDesign& relation : relations) CreateRelation(db_, relation);
      return;
    }
    Expect("DROP");
    if (Accept("CONSTRAINT")) {
      std::string name = Name();
      End();
      // A constraint name may belong to a relation or to an index. Relations are searched first,
      // and the first match is dropped and ends the statement; otherwise the name is taken for an
      // index of this table.
      for (const RelationDesign& relation : Relations(db_))
        if (SameName(relation.name, name)) return DropRelation(db_, relation.name);
      return DropIndex(db_, table, name);
    }
    Accept("COLUMN");
    std::string field = Name();
    End();
    DropField(db_, table, field);
  }

  DbConnection& db_;
  const std::vector<JetToken>& t_;
  size_t p_ = 0;
};

}  // namespace

// Each call makes a new parser, so reading starts at the first token. Syntax errors and errors
// from the schema functions reach the caller as exceptions.
void RunJetDdl(DbConnection& db, const JetStatement& statement) {
  DdlParser parser(db, statement.tokens);
  parser.Statement();
}

}  // namespace yrel::dao
