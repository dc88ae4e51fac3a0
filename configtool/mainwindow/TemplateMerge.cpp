// Records, record tables, object lists and queries taken from the template.
#include <set>
#include <vector>

#include "configtool/mainwindow/Form1.h"
#include "configtool/tools/SystemDatabase.h"
#include "configtool/tools/Tools.h"

namespace yrel::setarn {
namespace {

bool IsEmpty(const VARIANT& value) { return value.vt == VT_NULL || value.vt == VT_EMPTY; }

std::string Bracket(const std::string& name) {
  if (name.empty() || name.find_first_of("[]") != std::string::npos) dao::ThrowDaoError(dao::kErrSyntax, name);
  return "[" + name + "]";
}

// Copies every field of the destination that the source also has.
void CopyFields(CDaoRecordset& from, CDaoRecordset& to, bool onlyChanged) {
  const std::vector<std::string> source = Tools::FieldNames(from);
  const std::set<std::string> present(source.begin(), source.end());
  for (const std::string& field : Tools::FieldNames(to)) {
    if (!present.count(field)) continue;
    const COleVariant value = from.GetFieldValue(field.c_str());
    if (onlyChanged) {
      const COleVariant stored = to.GetFieldValue(field.c_str());
      if (!IsEmpty(value) && !IsEmpty(stored) && value == stored) continue;
    }
    to.SetFieldValue(field.c_str(), value);
  }
}

const std::set<std::string> kOffsetRecords = {"ATBLOffset", "ATBROffset", "ATEXOffset", "ATTLOffset", "ATTROffset"};

}  // namespace

void Form1::MergeTemplateRecords(const std::string& source, const std::string& destination,
                                 const std::string& keyField) {
  CDaoDatabase& system = *SystemDatabase();
  CDaoRecordset templateRecords(TemplateDatabase());
  templateRecords.Open(dbOpenSnapshot, ("SELECT * FROM " + Bracket(source)).c_str());
  if (templateRecords.IsEOF()) return;
  CDaoFieldInfo keyInfo;
  templateRecords.GetFieldInfo(keyField.c_str(), keyInfo);
  for (; !templateRecords.IsEOF(); templateRecords.MoveNext()) {
    const COleVariant key = templateRecords.GetFieldValue(keyField.c_str());
    if (keyInfo.m_nType == dbText) {
      const std::string text = Tools::NullToEmpty(key);
      if (Tools::RecordExists(system, destination, keyField, text)) {
        if (text != "CANO") continue;
        // The CAN interface is refreshed when its summary differs.
        CDaoRecordset can(&system);
        can.Open(dbOpenDynaset, "SELECT * FROM [Available Interfaces] WHERE [ID Available] = ?", {COleVariant("CANO")});
        while (!can.IsEOF() && Tools::NullToEmpty(can.GetFieldValue("ID Available")) != "CANO") can.MoveNext();
        if (can.IsEOF()) continue;
        const COleVariant mine = can.GetFieldValue("Summary");
        const COleVariant theirs = templateRecords.GetFieldValue("Summary");
        if (IsEmpty(mine) || IsEmpty(theirs) || mine == theirs) continue;
        const std::vector<std::string> source = Tools::FieldNames(templateRecords);
        const std::set<std::string> present(source.begin(), source.end());
        can.Edit();
        for (const std::string& field : Tools::FieldNames(can)) {
          if (!present.count(field)) continue;
          const COleVariant value = templateRecords.GetFieldValue(field.c_str());
          if (IsEmpty(value) || (value.vt == VT_BSTR && dao::VariantText(value) == "CANO")) continue;
          can.SetFieldValue(field.c_str(), value);
        }
        can.Update();
        continue;
      }
    } else if (Tools::RecordExistsByValue(system, destination, keyField, key)) {
      continue;
    }
    CDaoRecordset added(&system);
    added.Open(dbOpenDynaset, ("SELECT * FROM " + Bracket(destination)).c_str());
    added.AddNew();
    CopyFields(templateRecords, added, false);
    added.Update();
  }
}

void Form1::MergeTemplateRecordsByTwoKeys(const std::string& source, const std::string& destination,
                                          const std::string& textKeyField, const std::string& numberKeyField) {
  CDaoDatabase& system = *SystemDatabase();
  CDaoRecordset templateRecords(TemplateDatabase());
  templateRecords.Open(dbOpenSnapshot, ("SELECT * FROM " + Bracket(source)).c_str());
  for (; !templateRecords.IsEOF(); templateRecords.MoveNext()) {
    const std::string text = Tools::NullToEmpty(templateRecords.GetFieldValue(textKeyField.c_str()));
    const long number = Tools::WholeNumber(templateRecords.GetFieldValue(numberKeyField.c_str()));
    if (Tools::RecordExistsByTextAndNumber(system, destination, textKeyField, text, numberKeyField, number)) continue;
    CDaoRecordset added(&system);
    added.Open(dbOpenDynaset, ("SELECT * FROM " + Bracket(destination)).c_str());
    added.AddNew();
    CopyFields(templateRecords, added, false);
    added.Update();
  }
}

void Form1::ApplyRecordTable(const std::string& recordTable, const std::string& objectId,
                             const std::string& objectKeyField) {
  CDaoDatabase& system = *SystemDatabase();
  CDaoRecordset rows(TemplateDatabase());
  rows.Open(dbOpenSnapshot, ("SELECT * FROM " + Bracket(recordTable)).c_str());
  for (; !rows.IsEOF(); rows.MoveNext()) {
    const std::string object = Tools::NullToEmpty(rows.GetFieldValue("Id Object"));
    if (object.empty() || (object != "All" && object != objectId)) continue;
    const std::string table = Tools::NullToEmpty(rows.GetFieldValue("Table"));
    const std::string valueRow = Tools::NullToEmpty(rows.GetFieldValue("ValueRow"));
    if (!valueRow.empty()) {
      const std::string row = Tools::NullToEmpty(rows.GetFieldValue("Row"));
      const std::string key = Tools::NullToEmpty(rows.GetFieldValue("Key"));
      const COleVariant value = rows.GetFieldValue("Value");
      // An empty key means the table's first record.
      if (key.empty())
        Tools::UpdateFirstRecord(table, valueRow, value);
      else
        Tools::UpdateField(table, row, key, valueRow, value);
      continue;
    }
    const std::string recordSet = Tools::NullToEmpty(rows.GetFieldValue("Record Table"));
    COleVariant copyFlag;
    const COleVariant copy = rows.GetFieldValue("Copy");
    const bool clear = !IsEmpty(copy) && SUCCEEDED(copyFlag.ChangeType(VT_BOOL, &copy)) && copyFlag.boolVal;
    if (clear) {
      CDaoRecordset destination(&system);
      destination.Open(dbOpenDynaset, ("SELECT * FROM " + Bracket(table)).c_str());
      for (; !destination.IsEOF(); destination.MoveNext()) {
        const COleVariant id = destination.GetFieldValue("ID Available");
        if (IsEmpty(id) || kOffsetRecords.count(dao::VariantText(id))) continue;
        destination.Delete();
      }
    }
    CDaoRecordset records(TemplateDatabase());
    records.Open(dbOpenSnapshot, ("SELECT * FROM " + Bracket(recordSet)).c_str());
    for (; !records.IsEOF(); records.MoveNext()) {
      if (Tools::NullToEmpty(records.GetFieldValue(objectKeyField.c_str())) != objectId) continue;
      const std::string id = Tools::NullToEmpty(records.GetFieldValue("ID Available"));
      CDaoRecordset target(&system);
      target.Open(dbOpenDynaset, ("SELECT * FROM " + Bracket(table) + " WHERE [ID Available] = ?").c_str(),
                  {COleVariant(id)});
      while (!target.IsEOF() && Tools::NullToEmpty(target.GetFieldValue("ID Available")) != id) target.MoveNext();
      const bool adding = target.IsEOF();
      if (adding)
        target.AddNew();
      else
        target.Edit();
      bool keep = false;
      if (!adding && id == "CANO" && !Option("OptionButtonFCSNone").Value()) {
        const COleVariant mine = target.GetFieldValue("Summary");
        const COleVariant theirs = records.GetFieldValue("Summary");
        keep = !IsEmpty(mine) && !IsEmpty(theirs) && !(mine == theirs);
      }
      if (!keep) CopyFields(records, target, true);
      target.Update();
    }
  }
}

void Form1::SetListedObjectsInUse(const std::string& objectList, const std::string& targetTable, bool inUse) {
  CDaoDatabase& system = *SystemDatabase();
  CDaoRecordset list(TemplateDatabase());
  list.Open(dbOpenSnapshot, ("SELECT * FROM " + Bracket(objectList)).c_str());
  for (; !list.IsEOF(); list.MoveNext()) {
    const std::string id = Tools::NullToEmpty(list.GetFieldValue("ID Available"));
    std::string table = targetTable, checkTable = "None", checkObject;
    if (table.empty()) {
      table = Tools::NullToEmpty(list.GetFieldValue("Table"));
      checkTable = Tools::NullToEmpty(list.GetFieldValue("Check Table"));
      checkObject = Tools::NullToEmpty(list.GetFieldValue("Check Object"));
    }
    if (!Tools::RecordExists(system, table, "ID Available", id)) continue;
    if (!inUse) {
      Tools::UpdateField(table, "ID Available", id, "Status", COleVariant("Do not use"));
      continue;
    }
    const bool condition = checkTable == "None" || checkTable.empty() || Tools::IsAvailableEntryUsable(checkTable, checkObject);
    if (condition) Tools::UpdateField(table, "ID Available", id, "Status", COleVariant(" "));
  }
}

void Form1::CopyTemplateQuery(const std::string& source, const std::string& target) {
  CDaoDatabase& templateDatabase = *TemplateDatabase();
  const short count = templateDatabase.GetQueryDefCount();
  for (short i = 0; i < count; ++i) {
    CDaoQueryDefInfo info;
    templateDatabase.GetQueryDefInfo(i, info, AFX_DAO_SECONDARY_INFO);
    if (info.m_strName != source) continue;
    CDaoQueryDef sourceQuery(&templateDatabase);
    sourceQuery.Open(source.c_str());
    const std::string sql = sourceQuery.GetSQL();
    sourceQuery.Close();
    if (QueryExists(target)) SystemDatabase()->DeleteQueryDef(target.c_str());
    CDaoQueryDef query(SystemDatabase());
    query.Create(target.c_str(), sql.c_str());
    query.Append();
    return;
  }
}

}  // namespace yrel::setarn
