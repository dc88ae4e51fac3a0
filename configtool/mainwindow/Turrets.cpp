// The reflector turret "FW1" and the condenser turret "FW2": their lists
// from the template's catalogues, the choice of a kind and the fitting of
// the turret's filter placements to the kind's positions.
#include <functional>
#include <set>

#include "configtool/mainwindow/Form1.h"
#include "configtool/tools/SystemDatabase.h"
#include "configtool/tools/Tools.h"

namespace yrel::setarn {
namespace {

constexpr const char* kFiltersets = "Available Filtersets";
constexpr const char* kNoCondenser = "No available condensor found !";

bool IsNull(const VARIANT& value) { return value.vt == VT_NULL || value.vt == VT_EMPTY; }

// Exact text equality; a Null side never equals anything.
bool SameText(const VARIANT& a, const VARIANT& b) {
  return !IsNull(a) && !IsNull(b) && Tools::NullToEmpty(a) == Tools::NullToEmpty(b);
}

COleVariant Lookup(const char* table, const char* id, const char* field) {
  return Tools::LookupField(table, "ID Available", id, field);
}

void SetStatus(const char* table, const char* id, const COleVariant& status) {
  Tools::UpdateField(table, "ID Available", id, "Status", status);
}

// Runs a list's handler once with handlers active, as a stand change needs.
void RunActive(bool& handlersActive, const std::function<void()>& handler) {
  const bool active = handlersActive;
  handlersActive = true;
  handler();
  handlersActive = active;
}

// Opens the catalogue row of a kind by its exact name; false when the template has none.
bool OpenCatalogueRow(CDaoRecordset& row, const char* table, const char* nameField, const std::string& name) {
  row.Open(dbOpenSnapshot, ("SELECT * FROM [" + std::string(table) + "] WHERE [" + nameField + "] = ?").c_str(),
           {COleVariant(name)});
  while (!row.IsEOF() && Tools::NullToEmpty(row.GetFieldValue(nameField)) != name) row.MoveNext();
  return !row.IsEOF();
}

// Writes the kind's catalogue id (and motorization) into the turret's filter set record.
void WriteTurret(const char* turret, const COleVariant& potential, const COleVariant* motorization) {
  CDaoRecordset record(SystemDatabase());
  record.Open(dbOpenDynaset, "SELECT * FROM [Available Filtersets] WHERE [ID Available] = ?", {COleVariant(turret)});
  while (!record.IsEOF() && Tools::NullToEmpty(record.GetFieldValue("ID Available")) != turret) record.MoveNext();
  if (record.IsEOF()) dao::ThrowDaoError(dao::kErrNoCurrentRecord, turret);
  record.Edit();
  record.SetFieldValue("ID Potential", potential);
  if (motorization) record.SetFieldValue("Motorization", *motorization);
  record.Update();
}

}  // namespace

void Form1::LoadReflectorList() {
  if (reflectorListBusy_) return;
  reflectorListBusy_ = true;
  struct Guard {
    bool& busy;
    ~Guard() { busy = false; }
  } guard{reflectorListBusy_};
  const COleVariant status = Lookup(kFiltersets, "FW1", "Status");
  const COleVariant potential = Lookup(kFiltersets, "FW1", "ID Potential");
  const COleVariant motorization = Lookup(kFiltersets, "FW1", "Motorization");
  forms::ComboBox& list = Combo("ComboReflectors");
  list.Clear();
  int chosen = 0;
  long positions = 0;
  {
    CDaoRecordset catalogue(TemplateDatabase());
    catalogue.Open(dbOpenSnapshot, "SELECT * FROM [Available Reflectors]");
    for (int i = 0; !catalogue.IsEOF(); catalogue.MoveNext(), ++i) {
      const std::string name = Tools::NullToEmpty(catalogue.GetFieldValue("Available Reflector"));
      list.AddItem(name);
      if (Tools::IsStatusUsable(status) && SameText(catalogue.GetFieldValue("Motorization"), motorization) &&
          SameText(catalogue.GetFieldValue("ID Potential"), potential)) {
        chosen = i;
        positions = Tools::WholeNumber(catalogue.GetFieldValue("Positions"));
      } else if (name == "None" && !IsNull(status) && Tools::NullToEmpty(status) == "Do not use") {
        chosen = i;
        positions = 0;
      }
    }
  }
  list.SetListIndex(chosen);
  if (StandChangeActive) RunActive(HandlersActive, [this] { ReflectorClick(); });
  FilterKinds.at(0) = "FW1";
  userChangeFilter2_.Choose(static_cast<int>(positions), "FW1", 1, FilterKinds);
}

void Form1::LoadCondenserList() {
  if (condenserListBusy_) return;
  condenserListBusy_ = true;
  struct Guard {
    bool& busy;
    ~Guard() { busy = false; }
  } guard{condenserListBusy_};
  const COleVariant revolver = Lookup(kFiltersets, "FW2", "Status");
  const COleVariant potential = Lookup(kFiltersets, "FW2", "ID Potential");
  const bool revolverUsable = Tools::IsStatusUsable(revolver);
  const bool lensUsable = Tools::IsStatusUsable(Lookup("Available Shutters", "Kondensor Frontlinse", "Status"));
  const bool apertureUsable = Tools::IsStatusUsable(Lookup("Available Servos", "KAB1", "Status"));
  forms::ComboBox& list = Combo("ComboCondensor");
  list.Clear();
  int chosen = -1;
  long positions = 0;
  {
    CDaoRecordset catalogue(TemplateDatabase());
    catalogue.Open(dbOpenSnapshot, "SELECT * FROM [Available Condensors]");
    for (int i = 0; !catalogue.IsEOF(); catalogue.MoveNext(), ++i) {
      list.AddItem(Tools::NullToEmpty(catalogue.GetFieldValue("Available Condensor")));
      const bool matches = Tools::IsStatusUsable(catalogue.GetFieldValue("Frontlens")) == lensUsable &&
                           Tools::IsStatusUsable(catalogue.GetFieldValue("Revolver")) == revolverUsable &&
                           Tools::IsStatusUsable(catalogue.GetFieldValue("Aperture")) == apertureUsable &&
                           (!revolverUsable || SameText(catalogue.GetFieldValue("ID Potential"), potential));
      if (!matches) continue;
      chosen = i;
      positions = Tools::WholeNumber(catalogue.GetFieldValue("Positions"));
    }
  }
  if (chosen < 0) {
    ShowMessage(kNoCondenser);
    Beep();
    chosen = 0;
  } else if (Message() == kNoCondenser) {
    ShowMessage("");
  }
  list.SetListIndex(chosen);
  if (StandChangeActive) RunActive(HandlersActive, [this] { CondenserClick(); });
  FilterKinds.at(0) = "FW2";
  userChangeFilter3_.Choose(static_cast<int>(positions), "FW2", 1, FilterKinds);
}

void Form1::ReflectorClick() {
  if (!HandlersActive) return;
  const std::string kind = Combo("ComboReflectors").Text();
  if (kind == "None") {
    SetStatus(kFiltersets, "FW1", COleVariant("Do not use"));
  } else {
    CDaoRecordset row(TemplateDatabase());
    if (!OpenCatalogueRow(row, "Available Reflectors", "Available Reflector", kind))
      dao::ThrowDaoError(dao::kErrNoCurrentRecord, "Available Reflectors");
    SetStatus(kFiltersets, "FW1", COleVariant(""));
    const COleVariant motorization = row.GetFieldValue("Motorization");
    WriteTurret("FW1", row.GetFieldValue("ID Potential"), &motorization);
    FitFilterPlacements("FW1", Tools::WholeNumber(row.GetFieldValue("Positions")));
  }
  const bool active = HandlersActive;
  HandlersActive = false;
  LoadReflectorList();
  HandlersActive = active;
}

void Form1::CondenserClick() {
  if (!HandlersActive) return;
  const std::string kind = Combo("ComboCondensor").Text();
  if (kind == "None") {
    SetStatus(kFiltersets, "FW2", COleVariant("Do not use"));
    SetStatus("Available Shutters", "Kondensor Frontlinse", COleVariant("Do not use"));
    SetStatus("Available Servos", "KAB1", COleVariant("Do not use"));
  } else {
    CDaoRecordset row(TemplateDatabase());
    if (!OpenCatalogueRow(row, "Available Condensors", "Available Condensor", kind))
      dao::ThrowDaoError(dao::kErrNoCurrentRecord, "Available Condensors");
    WriteTurret("FW2", row.GetFieldValue("ID Potential"), nullptr);
    FitFilterPlacements("FW2", Tools::WholeNumber(row.GetFieldValue("Positions")));
    SetStatus(kFiltersets, "FW2", row.GetFieldValue("Revolver"));
    SetStatus("Available Shutters", "Kondensor Frontlinse", row.GetFieldValue("Frontlens"));
    SetStatus("Available Servos", "KAB1", row.GetFieldValue("Aperture"));
  }
  const bool active = HandlersActive;
  HandlersActive = false;
  LoadCondenserList();
  HandlersActive = active;
}

void Form1::FitFilterPlacements(const std::string& filterSetId, long positions) {
  CDaoRecordset placements(SystemDatabase());
  placements.Open(dbOpenDynaset, "SELECT * FROM [Available FilterPlacement] WHERE [ID Available] = ?",
                  {COleVariant(filterSetId)});
  std::set<long> present;
  for (; !placements.IsEOF(); placements.MoveNext()) {
    if (Tools::NullToEmpty(placements.GetFieldValue("ID Available")) != filterSetId) continue;
    const long position = Tools::WholeNumber(placements.GetFieldValue("Position"));
    present.insert(position);
    const bool excluded = Tools::IsTrue(placements.GetFieldValue("Not Include"));
    if (excluded == (position > positions)) continue;
    placements.Edit();
    placements.SetFieldValue("Not Include", COleVariant(short(position > positions ? -1 : 0), VT_BOOL));
    placements.Update();
  }
  // Every missing position gets an empty placement; existing ones are never doubled.
  for (long position = 1; position <= positions; ++position) {
    if (present.count(position)) continue;
    placements.AddNew();
    placements.SetFieldValue("ID Available", COleVariant(filterSetId));
    placements.SetFieldValue("Position", COleVariant(position));
    placements.SetFieldValue("ID Potential", COleVariant("None"));
    placements.SetFieldValue("Output Position", COleVariant(position));
    placements.Update();
  }
}

}  // namespace yrel::setarn
