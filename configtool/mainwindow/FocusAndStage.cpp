// The focus step, the high-resolution focus, the motorised and piezo
// stages and the transmission mirror.
#include <cmath>

#include "configtool/mainwindow/Form1.h"
#include "configtool/tools/SystemDatabase.h"
#include "configtool/tools/Tools.h"

namespace yrel::setarn {
namespace {

constexpr const char* kFocusStepMessage = "Do not change the focus step more then 10% !";
constexpr const char* kZfin = "Available ZFIN";

void SetStatus(const char* table, const char* keyField, const std::string& key, const char* status) {
  if (!key.empty()) Tools::UpdateField(table, keyField, key, "Status", COleVariant(status));
}

// The stored step as a number; a missing record or step counts as 0.
double StoredStep(COleVariant& stored) {
  stored = Tools::LookupField("Available Focus Control", "ID Available", "Focus", "Step Size");
  COleVariant number;
  return stored.vt != VT_NULL && SUCCEEDED(number.ChangeType(VT_R8, &stored)) ? number.dblVal : 0;
}

}  // namespace

void Form1::FocusStepClick() {
  COleVariant stored;
  const double step = StoredStep(stored);
  const std::string typed = Text("EFocusStep").Text();
  const double wanted = Tools::LeadingNumber(typed);
  bool accepted = false;
  if (step > 0) {
    accepted = std::fabs(step - wanted) < 0.1 * step;
  } else if (wanted > 0) {
    // A stored step of 0 or less takes any positive step once confirmed.
    accepted = Ask("The stored focus step is " + Tools::NullToEmpty(stored) + ". Store " + typed + " as the focus step ?");
  }
  if (accepted) {
    Tools::UpdateField("Available Focus Control", "ID Available", "Focus", "Step Size", COleVariant(wanted));
  } else {
    Text("EFocusStep").SetText(Tools::NullToEmpty(stored));
    ShowMessage(kFocusStepMessage);
    Beep();
    Tools::WaitMilliseconds(1000);
  }
  Button("CmdFocusStep").SetEnabled(false);
}

void Form1::FocusStepChange() {
  if (Message() == kFocusStepMessage) ShowMessage("");
  Button("CmdFocusStep").SetEnabled(true);
}

void Form1::LoadHighResolutionFocus() {
  std::string kind;
  {
    CDaoRecordset records(SystemDatabase());
    records.Open(dbOpenSnapshot, "SELECT * FROM [Available ZFIN]");
    for (; !records.IsEOF(); records.MoveNext())
      if (Tools::IsStatusUsable(records.GetFieldValue("Status")))
        kind = Tools::NullToEmpty(records.GetFieldValue("ID Potential"));
  }
  forms::TextBox& position = Text("EPosPiezoObj");
  position.SetEnabled(kind == "Piezo Objective");
  Check("CheckZFIN").SetChecked(!kind.empty());
  forms::ComboBox& kinds = Combo("ComboZFINs");
  kinds.SetEnabled(!kind.empty());
  kinds.Clear();
  {
    CDaoRecordset potential(SystemDatabase());
    potential.Open(dbOpenSnapshot, "SELECT * FROM [Potential ZFIN]");
    for (; !potential.IsEOF(); potential.MoveNext()) {
      const std::string id = Tools::NullToEmpty(potential.GetFieldValue("ID Potential"));
      if (id != "ZFIN 400") kinds.AddItem(id);
    }
  }
  if (!kinds.SetText(kind) && kinds.ListCount() > 0) kinds.SetListIndex(0);
  if (position.Enabled())
    position.SetText(Tools::NullToEmpty(Tools::LookupField(kZfin, "ID Potential", kind, "Revolver Position")));
}

void Form1::ZfinKindClick() {
  if (!HandlersActive) return;
  CDaoRecordset records(SystemDatabase());
  records.Open(dbOpenDynaset, "SELECT * FROM [Available ZFIN]");
  for (; !records.IsEOF(); records.MoveNext()) {
    records.Edit();
    records.SetFieldValue("Status", COleVariant("Do not use"));
    records.Update();
  }
  records.Close();
  SetStatus(kZfin, "ID Potential", Combo("ComboZFINs").Text(), " ");
  HandlersActive = false;
  LoadHighResolutionFocus();
  HandlersActive = true;
}

void Form1::ZfinClick() {
  if (!HandlersActive) return;
  const bool on = Check("CheckZFIN").Checked();
  Combo("ComboZFINs").SetEnabled(on);
  Text("EPosPiezoObj").SetEnabled(on);
  SetStatus(kZfin, "ID Potential", Combo("ComboZFINs").Text(), on ? " " : "Do not use");
}

void Form1::RevolverPositionClick() {
  const std::string kind = Combo("ComboZFINs").Text();
  if (!kind.empty())
    Tools::UpdateField(kZfin, "ID Potential", kind, "Revolver Position",
                       COleVariant(std::lround(Tools::LeadingNumber(Text("EPosPiezoObj").Text()))));
  Button("CmdApplyRevolverPos").SetEnabled(false);
}

void Form1::StageClick() {
  if (!HandlersActive) return;
  const bool on = Check("CheckStage").Checked();
  const char* status = on ? " " : "Do not use";
  Option("OptionHandwheelyes").SetEnabled(on);
  Option("OptionHandwheelno").SetEnabled(on);
  SetStatus("Available Stages", "ID Available", "Stage", status);
  // The stage's bus is left on while other devices in use are on it.
  const std::string bus = Tools::NullToEmpty(Tools::LookupField("Available Stages", "ID Available", "Stage", "Control"));
  if (on)
    SetStatus("Available Interfaces", "ID Available", bus, status);
  else
    ReleaseInterface(bus);
  HandwheelClick();
}

void Form1::HandwheelClick() {
  if (!HandlersActive) return;
  Tools::UpdateField("Potential Stages", "ID Potential", "StageZorvan", "Handwheel",
                     COleVariant(short(Option("OptionHandwheelyes").Value() ? -1 : 0), VT_BOOL));
}

void Form1::PiezoClick() {
  if (!HandlersActive) return;
  MergeTemplateRecords("Potential Stages", "Potential Stages", "ID Potential");
  MergeTemplateRecords("Calibration Stages", "Calibration Stages", "ID Available");
  MergeTemplateRecords("Available Stages", "Available Stages", "ID Available");
  const bool on = Check("CheckPiezo").Checked();
  SetStatus("Available Stages", "ID Available", "StageP", on ? " " : "Do not use");
  const std::string port = Tools::NullToEmpty(Tools::LookupField("Available Stages", "ID Available", "StageP", "Control"));
  ConfigureInterface(port, on, "StageP");
  Check("CheckPiezo1").SetValue(Check("CheckPiezo").Value());
  RunLoader("LoadFcsPage");
  ShowMessage("");
  CheckConnectionConflict("StageP", Combo("ComboConnectionPiezo").Text());
}

void Form1::WriteTransmissionMirror(const char* status) {
  SetStatus("Available Shutters", "ID Available", "Transmission Mirror", status);
  const bool placed = Tools::NullToEmpty(Tools::LookupField("Available Shutters", "ID Available", "Transmission Mirror",
                                                            "Control Position")) == "Transmission Mirror";
  SetStatus("Available Filtersets", "ID Available", "Transmission Mirror", placed ? status : "Do not use");
}

void Form1::TransmissionMirrorClick() {
  if (!HandlersActive) return;
  const bool motorized = Option("OptionTransmMirrorMot").Value();
  WriteTransmissionMirror(!Check("CheckTransmissionMirror").Checked() ? "Do not use" : motorized ? " " : "Dummy");
  LoadConfigurationPage();
}

void Form1::TransmissionMirrorKindClick() {
  if (!HandlersActive) return;
  WriteTransmissionMirror(Option("OptionTransmMirrorMot").Value() ? " " : "Dummy");
}

}  // namespace yrel::setarn
