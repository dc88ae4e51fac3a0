/*
 * Builds the dialog that enters a new objective in the table of potential objective lenses. The
 * constructor creates the controls by name and the handlers fetch them by the same names, so a
 * renamed control must be renamed in both places. A click on "Apply" runs a chain of checks on the
 * texts in the boxes, and the first one that fails shows a message and ends the attempt before
 * anything is written. Values that pass go into one record marked as added by the customer.
 */
#include "configtool/dialogs/FormAddUserObjective.h"

#include <cstdio>
#include <cstdlib>

#include "configtool/tools/SystemDatabase.h"
#include "configtool/tools/Tools.h"
#include "platform/dao/Dao.h"
#include "platform/win/MessageBox.h"

namespace yrel::setarn {
namespace {

// Returns void, which lets the checks in Apply show a message and leave in a single return
// statement.
void Tell(const std::string& text) { MessageBoxA(nullptr, text.c_str(), "Add New Objective", MB_OK); }

// Whether the text starts with a number, blanks aside ("40x" does, "x40" and "" do not).
bool StartsWithNumber(const std::string& text) {
  // Blanks are dropped inside the text too, so "4 0" is tested as "40".
  std::string compact;
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') compact += c;
  // strtod leaves end at the start of the text when it converts nothing, which covers the empty
  // text as well. For "40x" it stops at the x, so end has moved and the test succeeds.
  char* end = nullptr;
  std::strtod(compact.c_str(), &end);
  return end != compact.c_str();
}

}  // namespace

FormAddUserObjective::FormAddUserObjective() : ModalDialog("Add New Objective") {
  // The starting numbers pass Impossible as they stand: an aperture of 1 equals the index of 1 and
  // is not above it. EId starts empty, so Apply refuses until an id is typed.
  const std::pair<const char*, const char*> boxes[] = {
      {"EProducer", kProducer}, {"EName", "New Objective"}, {"EId", ""},          {"EMagnification", "1"},
      {"EAperture", "1"},       {"EImmersion", "1"},         {"EWorkingDistance", "0.1"}};
  for (const auto& [name, text] : boxes) Add<forms::TextBox>(name).SetText(text);
  Box("EProducer").SetEnabled(false);
  Add<forms::CheckBox>("CheckNonKvist").SetCaption("Non Kvist");
  Get<forms::CheckBox>("CheckNonKvist").OnClick([this] { NonKvistClick(); });
  // A drop-down list takes no typed text, so Apply can compare the choice with the entries added
  // here.
  Add<forms::ComboBox>("ComboUVFitness", forms::ComboBox::Style::DropDownList);
  for (const char* entry : {"No", "Full", "364 nm"}) List("ComboUVFitness").AddItem(entry);
  List("ComboUVFitness").SetText("Full");
  Add<forms::ComboBox>("ComboScanFitness", forms::ComboBox::Style::DropDownList);
  for (const char* entry : {"No", "Yes"}) List("ComboScanFitness").AddItem(entry);
  List("ComboScanFitness").SetText("Yes");
  Add<forms::CommandButton>("CmdApply").SetCaption("Apply");
  Get<forms::CommandButton>("CmdApply").OnClick([this] { Apply(); });
  Add<forms::CommandButton>("CmdClose").SetCaption("Close");
  Get<forms::CommandButton>("CmdClose").OnClick([this] { Close(); });
  // Each field beside its label's dotted line, in the layout's order.
  const std::pair<const char*, const char*> labels[] = {
      {"EProducer", "Producer ........................................."},
      {"CheckNonKvist", nullptr},
      {"EName", "Objective Name .............................."},
      {"EId", "Objective ID ...................................."},
      {"EMagnification", "Magnification ..................................."},
      {"EAperture", "Aperture ..........................................."},
      {"EImmersion", "Immersion Medium Refractive Index"},
      {"EWorkingDistance", "Working Distanze [mm] ...................."},
      {"ComboUVFitness", "UV Fitness ......................................."},
      {"ComboScanFitness", "Scan Fitness ...................................."}};
  std::vector<std::string> order;
  for (const auto& [field, caption] : labels) {
    // The check box carries its own caption, so its null entry adds no label.
    if (caption) {
      Add<forms::Label>(std::string("Label") + field).SetCaption(caption);
      order.push_back(std::string("Label") + field);
    }
    order.push_back(field);
  }
  for (const char* button : {"CmdApply", "CmdClose"}) order.push_back(button);
  Add<forms::Label>("LResult");
  order.push_back("LResult");
  SetColumns(2, 210);
  Arrange(order);
  Get<forms::Label>("LResult").SetSpan(forms::Control::kWholeRow);
  // The check box has no label to pair with. Filling both columns keeps each later label in the
  // same row as its field.
  Get<forms::CheckBox>("CheckNonKvist").SetSpan(forms::Control::kWholeRow);
}

// Ticking opens the box with the default producer still in it. Unticking puts that name back
// before locking, so a name typed meanwhile is not stored by accident.
void FormAddUserObjective::NonKvistClick() {
  const bool other = Get<forms::CheckBox>("CheckNonKvist").Checked();
  if (!other) Box("EProducer").SetText(kProducer);
  Box("EProducer").SetEnabled(other);
}

// What no objective can be: the refusal's text, empty when the values can be.
std::string FormAddUserObjective::Impossible() const {
  // Apply calls this after StartsWithNumber has accepted the four texts, so a text without a
  // number gets its own message and is not judged here as a value.
  const double magnification = Tools::LeadingNumber(Box("EMagnification").Text());
  const double aperture = Tools::LeadingNumber(Box("EAperture").Text());
  const double index = Tools::LeadingNumber(Box("EImmersion").Text());
  const double distance = Tools::LeadingNumber(Box("EWorkingDistance").Text());
  const auto shown = [](double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return std::string(text);
  };
  if (magnification <= 0) return "The magnification " + shown(magnification) + " is not above 0 !";
  // The index is judged before the aperture is measured against it. An index of 0.5 is thus
  // reported itself, not as an aperture of 0.9 being too large.
  if (index < 1) return "The immersion medium's refractive index " + shown(index) + " is below 1 (vacuum) !";
  // With an index of 1, an aperture of 1.4 passes this line but fails the next test; with 1.518 it
  // passes both.
  if (aperture <= 0) return "The aperture " + shown(aperture) + " is not above 0 !";
  // The aperture is n sin(alpha): it cannot exceed the immersion's index.
  if (aperture > index)
    return "The aperture " + shown(aperture) + " is above the immersion medium's refractive index " + shown(index) +
           ": no objective has it !";
  // A distance of 0 is accepted, unlike a magnification or aperture of 0.
  if (distance < 0) return "The working distance " + shown(distance) + " mm is below 0 !";
  return {};
}

void FormAddUserObjective::Apply() {
  // Cleared first, so the confirmation of an earlier objective does not stay on screen when this
  // attempt is refused.
  Get<forms::Label>("LResult").SetCaption("");
  const std::string id = Box("EId").Text();
  if (id.empty()) return Tell("Objective ID must not be empty !");
  for (const char* box : {"EMagnification", "EAperture", "EImmersion", "EWorkingDistance"})
    if (!StartsWithNumber(Box(box).Text())) return Tell("\"" + Box(box).Text() + "\" is not a number !");
  if (const std::string refusal = Impossible(); !refusal.empty()) return Tell(refusal + " Nothing was added.");
  // FormObjectives finds and deletes catalogue records by this id, so two records sharing one
  // could not be told apart there.
  if (Tools::RecordExists(*SystemDatabase(), "Potential Objective Lenses", "ID Potential", id))
    return Tell("Objective already existing!");
  // A text longer than its field is refused by name, not by the database.
  struct Text {
    const char *box, *field, *what;
  };
  // Each entry ties a box to its database field and to the words used in the message. These are
  // the three texts stored as typed.
  for (const Text& t : {Text{"EId", "ID Potential", "objective ID"}, Text{"EProducer", "Producer", "producer"},
                        Text{"EName", "Summary", "objective name"}}) {
    const std::string refusal =
        Tools::TooLongForField("Potential Objective Lenses", t.field, Box(t.box).Text(), t.what, "added");
    if (!refusal.empty()) return Tell(refusal);
  }
  const std::string uv = List("ComboUVFitness").Text();
  CDaoRecordset records(SystemDatabase());
  records.Open(dbOpenDynaset, "SELECT * FROM [Potential Objective Lenses]");
  // The new record lives in the edit buffer until Update, so an exception in between adds nothing
  // to the table.
  records.AddNew();
  records.SetFieldValue("ID Potential", COleVariant(id));
  records.SetFieldValue("Producer", COleVariant(Box("EProducer").Text()));
  records.SetFieldValue("Summary", COleVariant(Box("EName").Text()));
  // Converted by the same function as in Impossible, so the number stored is the number that was
  // judged.
  records.SetFieldValue("Magnification", COleVariant(Tools::LeadingNumber(Box("EMagnification").Text())));
  records.SetFieldValue("Numerical Aperture", COleVariant(Tools::LeadingNumber(Box("EAperture").Text())));
  records.SetFieldValue("Immersion Medium Refractive Index", COleVariant(Tools::LeadingNumber(Box("EImmersion").Text())));
  // The chosen text becomes a code: "Full" gives 1, "364 nm" gives 2 and the remaining "No" gives
  // 0.
  records.SetFieldValue("UVFitness", COleVariant(uv == "Full" ? 1L : uv == "364 nm" ? 2L : 0L));
  records.SetFieldValue("ScanFitness", COleVariant(List("ComboScanFitness").Text() == "Yes" ? 1L : 0L));
  // -1 is the automation value for true. FormObjectives fills its user-defined group by this
  // field, so the mark decides where the objective appears.
  records.SetFieldValue("Customer Added", COleVariant(short(-1), VT_BOOL));
  // The working distance (mm) where the catalogue has its column; older catalogues lack it.
  for (short i = 0; i < records.GetFieldCount(); ++i) {
    CDaoFieldInfo info;
    records.GetFieldInfo(i, info);
    if (info.m_strName == "Free Working Distance")
      records.SetFieldValue(i, COleVariant(Tools::LeadingNumber(Box("EWorkingDistance").Text())));
  }
  records.Update();
  // The boxes keep their texts, so a second "Apply" straight away ends at the check for an
  // existing id.
  Get<forms::Label>("LResult").SetCaption("The objective " + id + " was added to the User Defined Objectives.");
}

}  // namespace yrel::setarn
