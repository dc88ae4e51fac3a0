// The nosepiece and the objective at each of its positions.
#include <algorithm>
#include <set>

#include "configtool/dialogs/ObjectiveSelection.h"
#include "configtool/mainwindow/Form1.h"
#include "configtool/tools/SystemDatabase.h"
#include "configtool/tools/Tools.h"

namespace yrel::setarn {
namespace {

constexpr int kPositions = 7;
constexpr const char* kObjectives = "Available Objective Lenses";

std::string Index(const char* name, int i) { return name + std::to_string(i); }

// Copies every field of the destination that the source also has, but those skipped.
void CopyFields(CDaoRecordset& from, CDaoRecordset& to, const std::set<std::string>& skipped = {}) {
  const std::vector<std::string> source = Tools::FieldNames(from);
  const std::set<std::string> present(source.begin(), source.end());
  for (const std::string& field : Tools::FieldNames(to))
    if (present.count(field) && !skipped.count(field)) to.SetFieldValue(field.c_str(), from.GetFieldValue(field.c_str()));
}

// Makes the position records as many as the nosepiece has positions.
void FitPositionRecords(CDaoDatabase& templateDatabase, long positions) {
  CDaoRecordset records(SystemDatabase());
  records.Open(dbOpenDynaset, "SELECT * FROM [Available Objective Lenses]");
  std::vector<std::pair<long, long>> byPosition;  // position, record
  long count = 0;
  for (; !records.IsEOF(); records.MoveNext(), ++count)
    byPosition.emplace_back(Tools::WholeNumber(records.GetFieldValue("Revolver Position")), count);
  if (positions < count) {
    // The highest positions go, whatever their order in the table.
    std::stable_sort(byPosition.begin(), byPosition.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<long> doomed;
    for (long i = 0; i < count - positions; ++i) doomed.push_back(byPosition[static_cast<size_t>(i)].second);
    std::sort(doomed.rbegin(), doomed.rend());
    for (long record : doomed) {
      records.SetAbsolutePosition(record);
      records.Delete();
    }
    return;
  }
  if (positions == count) return;
  CDaoRecordset pattern(&templateDatabase);
  pattern.Open(dbOpenSnapshot, "SELECT * FROM [Available Objective Lenses]");
  if (pattern.IsEOF()) dao::ThrowDaoError(dao::kErrNoCurrentRecord, kObjectives);
  for (long position = count + 1; position <= positions; ++position) {
    records.AddNew();
    CopyFields(pattern, records, {"Revolver Position"});
    records.SetFieldValue("Revolver Position", COleVariant(position));
    records.Update();
  }
}

void SwitchParameters(std::initializer_list<const char*> ids, const char* status) {
  for (const char* id : ids)
    if (Tools::RecordExists(*SystemDatabase(), "Available Firmware Parameters", "ID Available", id))
      Tools::UpdateField("Available Firmware Parameters", "ID Available", id, "Status", COleVariant(status));
}

}  // namespace

void Form1::LoadObjectives() {
  if (ObjectivesBusy) return;
  ObjectivesBusy = true;
  struct Guard {
    bool& busy;
    ~Guard() { busy = false; }
  } guard{ObjectivesBusy};
  const std::string installed =
      Tools::NullToEmpty(Tools::LookupField("Available Revolvers", "ID Available", "OBJREV", "ID Potential"));
  forms::ComboBox& list = Combo("ComboObjRevolvers");
  list.Clear();
  int chosen = 0;
  long positions = 0;
  {
    CDaoRecordset nosepieces(TemplateDatabase());
    nosepieces.Open(dbOpenSnapshot, "QNosepieces");
    for (int i = 0; !nosepieces.IsEOF(); nosepieces.MoveNext(), ++i) {
      list.AddItem(Tools::NullToEmpty(nosepieces.GetFieldValue("Available Nosepiece")));
      if (Tools::NullToEmpty(nosepieces.GetFieldValue("ID Potential")) != installed) continue;
      chosen = i;
      positions = Tools::WholeNumber(nosepieces.GetFieldValue("Positions"));
    }
  }
  if (list.ListCount() > 0) list.SetListIndex(chosen);
  const long shown = std::clamp(positions, 0L, long(kPositions));
  for (int i = 0; i < kPositions; ++i) {
    Button(Index("CmdPosObj", i)).SetVisible(i < shown);
    Caption(Index("LPosObj", i)).SetVisible(i < shown);
  }
  if (StandChangeActive) {
    const bool active = HandlersActive;
    HandlersActive = true;
    NosepieceClick();
    HandlersActive = active;
  }
  const bool names = Option("OptionObjname").Value();
  for (int i = 0; i < shown; ++i)
    Caption(Index("LPosObj", i))
        .SetCaption(Tools::NullToEmpty(
            Tools::LookupFieldByNumber(kObjectives, "Revolver Position", i + 1, names ? "ID Available" : "ID Potential")));
}

void Form1::NosepieceClick() {
  if (!HandlersActive) return;
  const std::string name = Combo("ComboObjRevolvers").Text();
  std::string revolver;
  long positions = 0;
  {
    CDaoRecordset nosepiece(TemplateDatabase());
    nosepiece.Open(dbOpenSnapshot, "SELECT * FROM [Available Nosepieces] WHERE [Available Nosepiece] = ?",
                   {COleVariant(name)});
    while (!nosepiece.IsEOF() && Tools::NullToEmpty(nosepiece.GetFieldValue("Available Nosepiece")) != name)
      nosepiece.MoveNext();
    if (nosepiece.IsEOF()) dao::ThrowDaoError(dao::kErrNoCurrentRecord, "Available Nosepieces");
    revolver = Tools::NullToEmpty(nosepiece.GetFieldValue("ID Potential"));
    positions = Tools::WholeNumber(nosepiece.GetFieldValue("Positions"));
  }
  {
    CDaoRecordset source(TemplateDatabase());
    source.Open(dbOpenSnapshot, "SELECT * FROM [Available Revolvers] WHERE [ID Potential] = ?", {COleVariant(revolver)});
    while (!source.IsEOF() && Tools::NullToEmpty(source.GetFieldValue("ID Potential")) != revolver) source.MoveNext();
    if (source.IsEOF()) dao::ThrowDaoError(dao::kErrNoCurrentRecord, "Available Revolvers");
    CDaoRecordset target(SystemDatabase());
    target.Open(dbOpenDynaset, "SELECT * FROM [Available Revolvers]");
    if (target.IsEOF()) dao::ThrowDaoError(dao::kErrNoCurrentRecord, "Available Revolvers");
    target.Edit();
    CopyFields(source, target);
    target.Update();
  }
  FitPositionRecords(*TemplateDatabase(), positions);
  if (positions == 5)
    SwitchParameters({"Parfocal Value 6", "Parfocal Value 7", "Wheel Factor 6", "Wheel Factor 7", "Parfocal Sign 6",
                      "Parfocal Sign 7"},
                     "Do not use");
  else if (positions == 6)
    SwitchParameters({"Parfocal Value 6", "Wheel Factor 6", "Parfocal Sign 6"}, " ");
  else if (positions == 7)
    SwitchParameters({"Parfocal Value 6", "Parfocal Value 7", "Wheel Factor 6", "Wheel Factor 7", "Parfocal Sign 6",
                      "Parfocal Sign 7"},
                     " ");
  const bool active = HandlersActive;
  HandlersActive = false;
  LoadObjectives();
  HandlersActive = active;
}

void Form1::ObjectivePositionClick(int index) {
  ObjectiveSelection& selection = CurrentObjectiveSelection();
  selection.showNames = Option("OptionObjname").Value();
  selection.selected = Caption(Index("LPosObj", index)).Caption();
  objectives_.ShowModal();
  const std::string id = selection.selected;
  if (id.empty()) return;
  CDaoDatabase& system = *SystemDatabase();
  if (!Tools::RecordExists(system, "Favourite Objective Lenses", "ID Potential", id)) {
    CDaoRecordset favourites(&system);
    favourites.Open(dbOpenDynaset, "SELECT * FROM [Favourite Objective Lenses]");
    favourites.AddNew();
    favourites.SetFieldValue("ID Potential", COleVariant(id));
    favourites.SetFieldValue("Focus Speed", COleVariant(1L));
    favourites.Update();
  }
  CDaoRecordset catalogue(&system);
  catalogue.Open(dbOpenSnapshot, "SELECT * FROM [Potential Objective Lenses] WHERE [ID Potential] = ?", {COleVariant(id)});
  while (!catalogue.IsEOF() && Tools::NullToEmpty(catalogue.GetFieldValue("ID Potential")) != id) catalogue.MoveNext();
  if (catalogue.IsEOF()) dao::ThrowDaoError(dao::kErrNoCurrentRecord, "Potential Objective Lenses");
  CDaoRecordset position(&system);
  position.Open(dbOpenDynaset, "SELECT * FROM [Available Objective Lenses] WHERE [Revolver Position] = ?",
                {COleVariant(long(index + 1))});
  if (position.IsEOF()) dao::ThrowDaoError(dao::kErrNoCurrentRecord, kObjectives);
  const COleVariant summary = catalogue.GetFieldValue("Summary");
  position.Edit();
  position.SetFieldValue("ID Available", summary);
  position.SetFieldValue("ID Potential", COleVariant(id));
  position.SetFieldValue("Magnification", catalogue.GetFieldValue("Magnification"));
  position.SetFieldValue("Numerical Aperture", catalogue.GetFieldValue("Numerical Aperture"));
  position.SetFieldValue("Coverglass Thickness", catalogue.GetFieldValue("Coverglass Thickness Maximum"));
  position.Update();
  Caption(Index("LPosObj", index)).SetCaption(Option("OptionObjname").Value() ? Tools::NullToEmpty(summary) : id);
}

}  // namespace yrel::setarn
