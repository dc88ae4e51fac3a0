// The laser check boxes of the Laser Modul page: each switches its laser,
// what hangs on it and the lines it feeds; the argons' special value.
#include "configtool/mainwindow/Form1.h"
#include "configtool/tools/SystemDatabase.h"
#include "configtool/tools/Tools.h"

namespace yrel::setarn {
namespace {

// Click handlers that carry each laser check box into the working database and on to the
// wavelength line boxes. A handler first leaves if HandlersActive is off, writes the laser's
// status, unchecks the lasers that cannot run beside it and then sets its own lines. That order
// matters, because an excluded laser's handler switches off lines and records that the new laser
// may share. The ultraviolet and 405 handlers also set the AOTF driver, the collimator and the NLO
// controls. The special value is stored later, by its own button, for whichever argon is checked.
std::string LaserControl(const char* laser) {
  return Tools::NullToEmpty(Tools::LookupField("Available Lasers", "ID Available", laser, "Control"));
}

// The hourglass while a handler runs, the default pointer after it (also on a database error).
class Hourglass {
 public:
  // Holds a reference to the form, so the object must stay a local of the handler. Its destructor
  // restores the pointer on early returns as well.
  explicit Hourglass(Form1& form) : form_(form) { form_.SetMousePointer(forms::kHourglass); }
  ~Hourglass() { form_.SetMousePointer(form_.DefaultMousePointer); }

 private:
  Form1& form_;
};

// Handlers on while the argons exclude each other, as they were after.
class HandlersOn {
 public:
  // Saves the old flag instead of assuming one, so nested handlers hand back the state they found.
  explicit HandlersOn(Form1& form) : form_(form), was_(form.HandlersActive) { form_.HandlersActive = true; }
  ~HandlersOn() { form_.HandlersActive = was_; }

 private:
  Form1& form_;
  bool was_;
};

}  // namespace

// The uvLaser flag matters only when IsKaltor is set: a checked argon then gets "Dummy", while a
// checked ultraviolet laser still gets the single space written for a laser in use. Unchecked is
// tested first, so it gives "Do not use" in both cases.
void Form1::SetLaserStatus(const char* laser, bool checked, bool uvLaser) {
  const char* status = !checked ? "Do not use" : (IsKaltor && !uvLaser) ? "Dummy" : " ";
  Tools::UpdateField("Available Lasers", "ID Available", laser, "Status", COleVariant(status));
}

// Rewrites the characteristic of every status signal that mentions an argon. The search is for a
// part of the text, so "Argon/2" matches too and the signals can be switched back and forth
// between the two names.
void Form1::SetArgonCharacteristic(const char* characteristic) {
  CDaoRecordset signals(SystemDatabase());
  signals.Open(dbOpenDynaset, "SELECT * FROM [Available Status Signals]");
  for (; !signals.IsEOF(); signals.MoveNext()) {
    const COleVariant value = signals.GetFieldValue("Characteristic");
    // Null is tested before the text search, and rows for other lasers are passed over unchanged.
    if (value.vt == VT_NULL || Tools::NullToEmpty(value).find("Argon") == std::string::npos) continue;
    signals.Edit();
    signals.SetFieldValue("Characteristic", COleVariant(characteristic));
    signals.Update();
  }
}

void Form1::ArgonClick() {
  if (!HandlersActive) return;
  Hourglass pointer(*this);
  // Without an "Argon" record the handler ends here and leaves lines and other lasers untouched,
  // whereas Argon2Click fetches its missing record from the template.
  if (!Tools::RecordExists(*SystemDatabase(), "Available Lasers", "ID Available", "Argon")) return;
  const bool on = Check("CheckArgon").Value() != 0;
  SetLaserStatus("Argon", on, false);
  // Done only on checking; after unchecking, the signals keep the last argon name.
  if (Check("CheckArgon").Checked()) SetArgonCharacteristic("Argon");
  {
    HandlersOn exclusions(*this);
    // Must come before the lines are set below: Argon2Click switches off 458, 488 and 514 and
    // ArKrClick switches off 488, so running them later would undo this laser's lines.
    if (Check("CheckArgon2").Checked() && Check("CheckArgon").Checked()) Check("CheckArgon2").SetChecked(false);
    if (Check("CheckArKr").Checked() && Check("CheckArgon").Checked()) Check("CheckArKr").SetChecked(false);
  }
  const bool checked = Check("CheckArgon").Checked();
  Text("ESpecialValue").SetEnabled(checked);
  Check("CheckLine458").SetEnabled(checked);
  Check("CheckLine488").SetEnabled(checked);
  if (checked) {
    if (ExistLaserLine(514)) Check("CheckLine514").SetEnabled(true);
    Check("CheckLine458").SetChecked(true);
    Check("CheckLine488").SetChecked(true);
  } else {
    if (ExistLaserLine(514)) Check("CheckLine514").SetEnabled(false);
    Check("CheckLine458").SetChecked(false);
    Check("CheckLine488").SetChecked(false);
    if (ExistLaserLine(514)) Check("CheckLine514").SetChecked(false);
  }
}

void Form1::Argon2Click() {
  if (!HandlersActive) return;
  Hourglass pointer(*this);
  // The record has to exist before the status is written further down, so a missing one is merged
  // in from the template first.
  if (!Tools::RecordExists(*SystemDatabase(), "Available Lasers", "ID Available", "Argon/2"))
    MergeTemplateRecords("Available Lasers", "Available Lasers", "ID Available");
  if (Check("CheckArgon2").Checked()) SetArgonCharacteristic("Argon/2");
  SetLaserStatus("Argon/2", Check("CheckArgon2").Value() != 0, false);
  {
    HandlersOn exclusions(*this);
    if (Check("CheckArgon").Checked() && Check("CheckArgon2").Checked()) Check("CheckArgon").SetChecked(false);
    if (Check("CheckArKr").Checked() && Check("CheckArgon2").Checked()) Check("CheckArKr").SetChecked(false);
  }
  const bool checked = Check("CheckArgon2").Checked();
  std::vector<long> lines = {458, 477, 488, 514};
  // Drops the second entry, 477, leaving 458, 488 and 514. The erase goes by position, so a change
  // to the list above must keep 477 second.
  if (IsKaltor) lines.erase(lines.begin() + 1);
  Text("ESpecialValue").SetEnabled(checked);
  for (long w : lines) Check("CheckLine" + std::to_string(w)).SetEnabled(checked);
  for (long w : lines) Check("CheckLine" + std::to_string(w)).SetChecked(checked);
}

void Form1::ArKrClick() {
  if (!HandlersActive) return;
  Hourglass pointer(*this);
  SetLaserStatus("Ar/Kr", Check("CheckArKr").Value() != 0, false);
  {
    HandlersOn exclusions(*this);
    if (Check("CheckArgon").Checked() && Check("CheckArKr").Checked()) Check("CheckArgon").SetChecked(false);
    if (Check("CheckArgon2").Checked() && Check("CheckArKr").Checked()) Check("CheckArgon2").SetChecked(false);
  }
  const bool checked = Check("CheckArKr").Checked();
  // The text box and the line boxes share one loop through their common Control base; checking the
  // lines needs the CheckBox type and follows separately.
  for (const char* name : {"ESpecialValue", "CheckLine488", "CheckLine568"}) Get<forms::Control>(name).SetEnabled(checked);
  Check("CheckLine488").SetChecked(checked);
  Check("CheckLine568").SetChecked(checked);
}

void Form1::HeNeGreenClick() {
  if (!HandlersActive) return;
  const bool checked = Check("CheckHeNeGreen").Checked();
  // The status goes by the raw value, so any nonzero state counts as in use, while the line
  // follows Checked().
  SetLaserStatus("HeNe1", Check("CheckHeNeGreen").Value() != 0, false);
  Check("CheckLine543").SetEnabled(checked);
  Check("CheckLine543").SetChecked(checked);
}

void Form1::HeNeRedClick() {
  if (!HandlersActive) return;
  const bool on = Check("CheckHeNeRed").Value() != 0;
  SetLaserStatus("HeNe2", on, false);
  // With IsKaltor set, the red laser and the blue laser exclude each other, and the switch named
  // in this laser's Control field follows the box.
  if (IsKaltor) {
    // Comes before the switch is written, because BlueLaserClick writes "Do not use" to its own
    // control; if both lasers name the same switch, this laser's status has to be the last one.
    if (Check("CheckBlueLaser").Checked() && Check("CheckHeNeRed").Checked()) Check("CheckBlueLaser").SetChecked(false);
    Tools::UpdateField("Available Switches", "ID Available", LaserControl("HeNe2"), "Status",
                       COleVariant(on ? "Dummy" : "Do not use"));
  }
  const bool checked = Check("CheckHeNeRed").Checked();
  Check("CheckLine633").SetEnabled(checked);
  Check("CheckLine633").SetChecked(checked);
}

void Form1::UvLaserClick(bool krypton) {
  if (!HandlersActive) return;
  Hourglass pointer(*this);
  const char* laser = krypton ? "Krypton 413" : "Enterprise";
  forms::CheckBox& box = Check(krypton ? "CheckKr413" : "CheckEnterprise");
  forms::CheckBox& other = Check(krypton ? "CheckEnterprise" : "CheckKr413");
  const std::vector<long> lines = krypton ? std::vector<long>{413} : std::vector<long>{351, 364};
  if (krypton) {
    // The laser and wavelength records are merged first, since the status write and the control
    // lookup below depend on the laser's record.
    MergeTemplateRecords("Available Lasers", "Available Lasers", "ID Available");
    MergeTemplateRecords("Available Laser Wavelength", "Available Laser Wavelength", "Wavelength");
  }
  const bool inUse = box.Checked();
  SetLaserStatus(laser, box.Value() != 0, true);
  const std::string control = LaserControl(laser);
  // The laser it excludes goes off first: a port both share stays in use.
  if (inUse) {
    // The other laser's handler also writes "AA.MOD.6C" and reports the UV AOTF as unused; running
    // it first lets the writes below have the last word.
    other.SetChecked(false);
    if (Check("CheckBlueLaser").Checked()) Check("CheckBlueLaser").SetChecked(false);
  }
  ConfigureInterface(control, inUse, laser);
  const char* model = nullptr;
  if (inUse) {
    EnableNloControls(false);
    for (long w : lines) {
      Check("CheckLine" + std::to_string(w)).SetEnabled(true);
      Check("CheckLine" + std::to_string(w)).SetChecked(true);
    }
    CheckConnectionConflict(laser, control);
    model = krypton ? "AA.MOD.5C" : "AA.MOD.4C";
  } else {
    // The NLO controls come back only when no other ultraviolet or 405 laser still blocks them.
    // When this handler runs because another one was just checked, that box is already on and they
    // stay disabled.
    if (!other.Checked() && !Check("CheckBlueLaser").Checked()) EnableNloControls(true);
    for (long w : lines) {
      Check("CheckLine" + std::to_string(w)).SetEnabled(false);
      Check("CheckLine" + std::to_string(w)).SetChecked(false);
    }
    ShowMessage("");
    model = "AA.MOD.6C";
  }
  // Checked 413 gives "AA.MOD.5C", checked Enterprise "AA.MOD.4C", and unchecking either gives
  // "AA.MOD.6C".
  Tools::UpdateField("Available AOM Drivers", "ID Available", "AOTF Driver", "ID Potential", COleVariant(model));
  SetUvAotfInUse(box.Value() != 0);
  SetCollimatorInUse("UV/Vis", box.Value() == forms::CheckBox::kChecked);
  // Reloaded last, after all the records above have been written.
  LoadLaserModulePage();
}

// What the 405 laser excludes depends on IsKaltor: the red HeNe when it is set, otherwise both
// ultraviolet lasers. The box is read again after each step because other handlers may run in
// between.
void Form1::BlueLaserClick() {
  if (!HandlersActive) return;
  forms::CheckBox& blue = Check("CheckBlueLaser");
  const bool on = blue.Value() != 0;
  SetLaserStatus("Laser Diode 405", on, false);
  const std::string control = LaserControl("Laser Diode 405");
  // The switch gets the same three-way status that SetLaserStatus gives the laser, so the two
  // records agree.
  const char* status = !on ? "Do not use" : IsKaltor ? "Dummy" : " ";
  Tools::UpdateField("Available Switches", "ID Available", control, "Status", COleVariant(status));
  Tools::UpdateField("Available Switches", "ID Available", control, "Initial Position", COleVariant("undefined"));
  if (IsKaltor) {
    if (Check("CheckHeNeRed").Checked() && blue.Checked()) Check("CheckHeNeRed").SetChecked(false);
  } else {
    if (blue.Checked() && (Check("CheckKr413").Checked() || Check("CheckEnterprise").Checked())) {
      // Runs before the AOTF and collimator writes at the end, which the off branch of
      // UvLaserClick would otherwise reset.
      if (Check("CheckEnterprise").Checked()) Check("CheckEnterprise").SetChecked(false);
      if (Check("CheckKr413").Checked()) Check("CheckKr413").SetChecked(false);
    }
    if (!blue.Checked() && !Check("CheckEnterprise").Checked() && !Check("CheckKr413").Checked())
      EnableNloControls(true);
  }
  if (blue.Checked()) {
    EnableNloControls(false);
    Check("CheckLine405").SetEnabled(true);
    Check("CheckLine405").SetChecked(true);
  } else {
    Check("CheckLine405").SetEnabled(false);
    Check("CheckLine405").SetChecked(false);
  }
  // The AOTF, collimator and driver records are left alone when IsKaltor is set.
  if (IsKaltor) return;
  SetUvAotfInUse(blue.Value() != 0);
  SetCollimatorInUse("UV/Vis", blue.Value() == forms::CheckBox::kChecked);
  Tools::UpdateField("Available AOM Drivers", "ID Available", "AOTF Driver", "ID Potential",
                     COleVariant(blue.Checked() ? "AA.MOD.5C" : "AA.MOD.6C"));
  // Read after the driver has been written; a Null result shows as an empty text.
  Combo("ComboAOTFChannels")
      .SetText(Tools::NullToEmpty(Tools::LookupField("Ketra AOM Drivers", "ID Available", "AOTF Driver", "Lines")));
}

void Form1::ApplySpecialValueClick() {
  // The first checked box wins in the order Argon, Argon/2, Ar/Kr. With none checked nothing is
  // stored, yet the button is still disabled at the end.
  const char* target = Check("CheckArgon").Checked()    ? "Argon"
                       : Check("CheckArgon2").Checked() ? "Argon/2"
                       : Check("CheckArKr").Checked()   ? "Ar/Kr"
                                                        : nullptr;
  if (target)
    Tools::UpdateField("Available Lasers", "ID Available", target, "Special Value",
                       COleVariant(Tools::LeadingNumber(Text("ESpecialValue").Text())));
  Button("CmdApplySpecialValue").SetEnabled(false);
}

}  // namespace yrel::setarn
