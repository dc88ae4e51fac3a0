// The microscope stand: choosing one applies its template records, filter
// placements, default turrets, transmission mirror and image flip.
#include <set>

#include "configtool/mainwindow/Form1.h"
#include "configtool/tools/SystemDatabase.h"
#include "configtool/tools/Tools.h"

namespace yrel::setarn {

// Carries a newly chosen stand through the working database and then refreshes the pages. Template
// records are merged first, then the stand's own records are applied, missing filter placements
// are added and the default turrets selected. The transmission mirror and the image flip follow,
// and all pages are loaded last so that they show the finished state. The flip can also be applied
// alone from its check box, which uses the same method. A missing default or flip is reported with
// a beep and a message and does not stop the remaining steps.
void Form1::StandClick() {
  if (!HandlersActive) return;
  StandChangeActive = true;
  SelectedStandName = Combo("ComboMicroscops").Text();
  const int pointer = MousePointer();
  SetMousePointer(forms::kHourglass);
  // A local object restores the earlier pointer and clears StandChangeActive on leaving, also when
  // a database call throws.
  struct Restore {
    Form1& form;
    int pointer;
    ~Restore() {
      form.SetMousePointer(pointer);
      form.StandChangeActive = false;
    }
  } restore{*this, pointer};
  for (const char* table : {"Potential FilterHolders", "Potential Lamps", "Potential Focus Controls"})
    MergeTemplateRecords(table, table, "ID Potential");
  ApplyRecordTable("Configuration Microscope", SelectedStandName, "Id Microscope");
  CopyFilterPlacements();
  ApplyDefaultReflectorCondenser(SelectedStandName);
  forms::CheckBox& mirror = Check("CheckTransmissionMirror");
  // The mirror box follows the usability of detector "PmtD" after the stand's records have been
  // applied, so it cannot be set earlier.
  mirror.SetChecked(Tools::IsAvailableEntryUsable("Available Point Detectors", "PmtD"));
  // The handler is called explicitly, so its work does not depend on whether setting the box
  // changed its value.
  RunHandler("CheckTransmissionMirror");
  ApplyImageFlip();
  LoadAllPages();
}

// Adds the template's placements that the working database lacks. A placement is identified by id
// and position; existing ones are never overwritten, so changes made to them survive a change of
// stand.
void Form1::CopyFilterPlacements() {
  CDaoDatabase& system = *SystemDatabase();
  CDaoRecordset placements(TemplateDatabase());
  placements.Open(dbOpenSnapshot, "SELECT * FROM [Available FilterPlacement]");
  const std::vector<std::string> templateFields = Tools::FieldNames(placements);
  // The two tables may differ in their fields, and this set lets the copy below skip those the
  // template does not have.
  const std::set<std::string> present(templateFields.begin(), templateFields.end());
  for (; !placements.IsEOF(); placements.MoveNext()) {
    const std::string id = Tools::NullToEmpty(placements.GetFieldValue("ID Available"));
    const long position = Tools::WholeNumber(placements.GetFieldValue("Position"));
    CDaoRecordset mine(&system);
    mine.Open(dbOpenDynaset, "SELECT * FROM [Available FilterPlacement] WHERE [ID Available] = ? AND [Position] = ?",
              {COleVariant(id), COleVariant(position)});
    // The engine compares texts case-blind; a placement is the same only by its exact id.
    bool found = false;
    for (; !mine.IsEOF() && !found; mine.MoveNext())
      found = Tools::NullToEmpty(mine.GetFieldValue("ID Available")) == id;
    if (found) continue;
    // Fields known only to the working database are not assigned in the new row.
    mine.AddNew();
    for (const std::string& field : Tools::FieldNames(mine))
      if (present.count(field)) mine.SetFieldValue(field.c_str(), placements.GetFieldValue(field.c_str()));
    mine.Update();
  }
}

void Form1::ApplyDefaultReflectorCondenser(const std::string& standName) {
  std::string reflector, condenser;
  bool found = false;
  {
    CDaoRecordset defaults(TemplateDatabase());
    defaults.Open(dbOpenSnapshot, "SELECT * FROM [Default Reflector Condensor] WHERE [ID Microscope] = ?",
                  {COleVariant(standName)});
    // Stops at the first row whose name matches exactly; a row that differs only in case is passed
    // over.
    for (; !defaults.IsEOF() && !found; defaults.MoveNext()) {
      if (Tools::NullToEmpty(defaults.GetFieldValue("ID Microscope")) != standName) continue;
      found = true;
      reflector = Tools::NullToEmpty(defaults.GetFieldValue("Id Reflector"));
      condenser = Tools::NullToEmpty(defaults.GetFieldValue("Id Condensor"));
    }
  }
  // Without a default the turrets stay as they are.
  if (!found) {
    Beep();
    ShowMessage("No default reflector and condensor for " + standName + " !");
    return;
  }
  // Both boxes are set before either result is judged, so an unknown reflector does not keep the
  // condenser from being selected.
  const bool reflectorKnown = Combo("ComboReflectors").SetText(reflector);
  const bool condenserKnown = Combo("ComboCondensor").SetText(condenser);
  if (!reflectorKnown || !condenserKnown) {
    Beep();
    // One message covers both cases; if both names are unknown, only the reflector is named.
    ShowMessage("Unknown default " + std::string(reflectorKnown ? "condensor " + condenser : "reflector " + reflector) +
                " !");
  }
}

void Form1::ApplyImageFlip() {
  const bool sidePort = Option("OptionButtonHeadSideport").Value();
  const auto write = [](bool exchange, bool mirrorX, bool mirrorY) {
    // An automation Boolean stores true as -1, hence the short value with the type VT_BOOL.
    const auto flag = [](bool on) { return COleVariant(short(on ? -1 : 0), VT_BOOL); };
    Tools::UpdateField("Available Dsps", "ID Available", "Dsp1", "Exchange XY", flag(exchange));
    Tools::UpdateField("Available Dsps", "ID Available", "Dsp1", "Mirror X", flag(mirrorX));
    Tools::UpdateField("Available Dsps", "ID Available", "Dsp1", "Mirror Y", flag(mirrorY));
  };
  // Without the flip all three flags are written as false, while the FlipExchangeXY, FlipMirrorX
  // and FlipMirrorY members keep their last values.
  if (!Check("CheckImageFlip").Checked()) {
    write(false, false, false);
    return;
  }
  const std::string stand = Combo("ComboMicroscops").Text();
  CDaoRecordset flips(TemplateDatabase());
  flips.Open(dbOpenSnapshot, "SELECT * FROM [Image Flip] WHERE [Microscope] = ?", {COleVariant(stand)});
  for (; !flips.IsEOF(); flips.MoveNext()) {
    if (Tools::NullToEmpty(flips.GetFieldValue("Microscope")) != stand) continue;
    // A stand can have separate rows for side port and base port; the first row that fits both
    // stand and port is used and ends the search.
    if (Tools::IsTrue(flips.GetFieldValue("Sideport")) != sidePort) continue;
    FlipExchangeXY = Tools::IsTrue(flips.GetFieldValue("Exchange XY"));
    FlipMirrorX = Tools::IsTrue(flips.GetFieldValue("Mirror X"));
    FlipMirrorY = Tools::IsTrue(flips.GetFieldValue("Mirror Y"));
    write(FlipExchangeXY, FlipMirrorX, FlipMirrorY);
    return;
  }
  // An unknown stand and port keeps the signal processor's flip.
  Beep();
  ShowMessage("No image flip known for " + stand + (sidePort ? " at the side port !" : " at the base port !"));
}

void Form1::ImageFlipClick() {
  // The guard sits here and not in ApplyImageFlip, which StandClick calls directly.
  if (HandlersActive) ApplyImageFlip();
}

}  // namespace yrel::setarn
