// Upgrades of older databases, run by the Configuration page loader. Each
// tests whether it is still needed; those that rewrite a value on every
// run say so. A table an upgrade relies on that is missing or empty is
// left alone.
#include "configtool/mainwindow/Form1.h"
#include "configtool/tools/SystemDatabase.h"
#include "configtool/tools/Tools.h"

namespace yrel::setarn {
namespace {

long FieldSize(short type) {
  switch (type) {
    case dbText: return 50;
    case dbBoolean: return 1;
    case dbLong: return 4;
    default: return 8;
  }
}

}  // namespace

bool Form1::FieldExists(const std::string& table, const std::string& field) {
  CDaoRecordset records(SystemDatabase());
  records.Open(dbOpenSnapshot, ("SELECT * FROM [" + table + "]").c_str());
  const short count = records.GetFieldCount();
  for (short i = 0; i < count; ++i) {
    CDaoFieldInfo info;
    records.GetFieldInfo(i, info);
    if (info.m_strName == field) return true;
  }
  return false;
}

void Form1::AddField(const std::string& table, const std::string& field, short type) {
  CDaoTableDef definition(SystemDatabase());
  definition.Open(table.c_str());
  definition.CreateField(field.c_str(), type, FieldSize(type));
  definition.Close();
}

bool Form1::QueryExists(const std::string& name) {
  const short count = SystemDatabase()->GetQueryDefCount();
  for (short i = 0; i < count; ++i) {
    CDaoQueryDefInfo info;
    SystemDatabase()->GetQueryDefInfo(i, info);
    if (info.m_strName == name) return true;
  }
  return false;
}

// U1: the character two places after the second "." becomes "1"; written back on every run.
void Form1::UpgradeVersionText() {
  CDaoRecordset versions(SystemDatabase());
  versions.Open(dbOpenDynaset, "System Versions");
  if (versions.IsEOF()) dao::ThrowDaoError(dao::kErrNoCurrentRecord, "System Versions");
  std::string text = Tools::NullToEmpty(versions.GetFieldValue("Version Name"));
  const size_t first = text.find('.');
  const size_t second = first == std::string::npos ? std::string::npos : text.find('.', first + 1);
  if (second != std::string::npos && second + 2 < text.size()) text[second + 2] = '1';
  versions.Edit();
  versions.SetFieldValue("Version Name", COleVariant(text));
  versions.Update();
  Caption("LVersion").SetCaption(text);
}

// U2 and U3; the focus loader runs between the query "Ketra ZFIN" and the rest.
void Form1::UpgradeFocusAndCatalogues(bool beforeFocusLoader) {
  CDaoDatabase& database = *SystemDatabase();
  if (beforeFocusLoader) {
    if (Tools::TableExists(database, "Available ZFIN") && !FieldExists("Available ZFIN", "Revolver Position")) {
      AddField("Available ZFIN", "Revolver Position", dbLong);
      Tools::UpdateField("Available ZFIN", "ID Available", "ZFIN", "Revolver Position", COleVariant(-1L));
    }
    MergeTemplateRecords("Potential ZFIN", "Potential ZFIN", "ID Potential");
    MergeTemplateRecords("Calibration ZFIN Conf", "Calibration ZFIN", "ID Available");
    MergeTemplateRecords("Available ZFIN", "Available ZFIN", "ID Available");
    MergeTemplateRecords("Potential Filters Shutter", "Potential Filters", "ID Potential");
    MergeTemplateRecords("Potential Revolvers", "Potential Revolvers", "ID Potential");
    CopyTemplateQuery("Ketra ZFIN", "Ketra ZFIN");
    return;
  }
  MergeTemplateRecords("Potential Servos", "Potential Servos", "ID Potential");
  MergeTemplateRecords("Potential Filters", "Potential Filters", "ID Potential");
  if (IsKaltor) MergeTemplateRecords("Available Firmware Parameters Kaltor", "Available Firmware Parameters", "ID Available");
}

// U4: the camera tables and their query, made once.
void Form1::UpgradeCameraTables() {
  CDaoDatabase& database = *SystemDatabase();
  if (!Tools::TableExists(database, "Available Cameras")) {
    CDaoTableDef cameras(&database);
    cameras.Create("Available Cameras");
    for (const char* field : {"ID Available", "Status", "ID Potential", "Control Dll", "Port", "Summary"})
      cameras.CreateField(field, dbText, 50);
    cameras.Append();
    cameras.Close();
    MergeTemplateRecords("Available Cameras", "Available Cameras", "ID Available");
    if (!Tools::TableExists(database, "Potential Cameras")) {
      CDaoTableDef potential(&database);
      potential.Create("Potential Cameras");
      const std::pair<const char*, short> fields[] = {{"ID Potential", dbText}, {"Kind", dbText},
                                                      {"RGB", dbBoolean},      {"Pixel Size X", dbDouble},
                                                      {"Pixel Size Y", dbDouble}, {"Binning Brightness", dbText}};
      for (const auto& [field, type] : fields) potential.CreateField(field, type, FieldSize(type));
      potential.Append();
      potential.Close();
    }
    if (!QueryExists("Ketra Cameras")) {
      CDaoQueryDef query(&database);
      query.Create("Ketra Cameras",
                   "SELECT [Available Cameras].[ID Available], [Available Cameras].Status, [Potential Cameras].Kind, "
                   "[Available Cameras].[Control Dll], [Potential Cameras].RGB, [Potential Cameras].[Pixel Size X], "
                   "[Potential Cameras].[Pixel Size Y], [Potential Cameras].[Binning Brightness], "
                   "[Available Cameras].Port FROM [Available Cameras] INNER JOIN [Potential Cameras] ON "
                   "[Available Cameras].[ID Potential] = [Potential Cameras].[ID Potential];");
      query.Append();
    }
  }
  if (Tools::TableExists(database, "Potential Cameras"))
    MergeTemplateRecords("Potential Cameras", "Potential Cameras", "ID Potential");
}

// U5, U6 and U7.
void Form1::UpgradeFieldsAndDelays() {
  CDaoDatabase& database = *SystemDatabase();
  if (Tools::TableExists(database, "Available Dsps") && !FieldExists("Available Dsps", "Exchange XY")) {
    for (const char* field : {"Exchange XY", "Mirror X", "Mirror Y"}) AddField("Available Dsps", field, dbBoolean);
    // New fields are False, not Null, in every record.
    database.Execute("UPDATE [Available Dsps] SET [Exchange XY] = 0, [Mirror X] = 0, [Mirror Y] = 0");
    CopyTemplateQuery("Ketra Dsps", "Ketra Dsps");
  }
  if (Tools::TableExists(database, "Available Lamps")) {
    if (!FieldExists("Available Lamps", "Delay ms")) {
      AddField("Available Lamps", "Delay ms", dbLong);
      CopyTemplateQuery("Ketra Lamps", "Ketra Lamps");
    }
    // Every run: a lamp without a delay gets 1000 ms.
    CDaoRecordset lamps(&database);
    lamps.Open(dbOpenDynaset, "Available Lamps");
    for (; !lamps.IsEOF(); lamps.MoveNext()) {
      if (lamps.GetFieldValue("Delay ms").vt != VT_NULL) continue;
      lamps.Edit();
      lamps.SetFieldValue("Delay ms", COleVariant(1000L));
      lamps.Update();
    }
  }
  if (Tools::TableExists(database, "Available Objective Lenses") &&
      !FieldExists("Available Objective Lenses", "Field Correction")) {
    AddField("Available Objective Lenses", "Field Correction", dbDouble);
    CDaoRecordset objectives(&database);
    objectives.Open(dbOpenDynaset, "Available Objective Lenses");
    for (; !objectives.IsEOF(); objectives.MoveNext()) {
      objectives.Edit();
      objectives.SetFieldValue("Field Correction", COleVariant(0.0));
      objectives.Update();
    }
    objectives.Close();
    CopyTemplateQuery("Ketra Objectives", "Ketra Objectives");
  }
}

// U8 to U11.
void Form1::UpgradeDacsAndDrivers() {
  CDaoDatabase& database = *SystemDatabase();
  MergeTemplateRecords("Available DACs Fading", "Available DACs", "ID Available");
  MergeTemplateRecords("Calibration DACs Fading", "Calibration DACs", "ID Available");
  Tools::UpdateField("Available Point Detectors", "ID Available", "PmtM", "Next Optical Device", COleVariant("F/EF5"));
  if (Tools::RecordExists(database, "Available AOM Drivers", "ID Available", "AOTF Driver") &&
      !Tools::RecordExists(database, "Calibration AOM Drivers", "ID Available", "AOTF Driver")) {
    CDaoRecordset calibration(&database);
    calibration.Open(dbOpenDynaset, "Calibration AOM Drivers");
    for (; !calibration.IsEOF(); calibration.MoveNext()) {
      if (Tools::NullToEmpty(calibration.GetFieldValue("ID Available")) != "AOTF 4 PR") continue;
      calibration.Edit();
      calibration.SetFieldValue("ID Available", COleVariant("AOTF Driver"));
      calibration.Update();
      ShowMessage("Calibration AOM Drivers table corrected!");
    }
  }
  if (Tools::RecordExists(database, "Available Firmware Parameters", "ID Available", "Parfocal Enable Flag"))
    Tools::UpdateField("Available Firmware Parameters", "ID Available", "Parfocal Enable Flag", "Digits",
                       COleVariant(3L));
}

}  // namespace yrel::setarn
