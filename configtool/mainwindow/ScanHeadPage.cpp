// The Scan Head page: detectors with the devices on their paths, the
// Fiber Out mark of the scan unit, and the collimator boxes.
#include <cctype>

#include "configtool/mainwindow/Form1.h"
#include "configtool/tools/SystemDatabase.h"
#include "configtool/tools/Tools.h"

namespace yrel::setarn {
namespace {

bool Usable(const char* table, const char* id) { return Tools::IsAvailableEntryUsable(table, id); }

// A reference field's value; "" for Null, an empty text or a single blank.
std::string Reference(const char* table, const std::string& id, const char* field) {
  const std::string value = Tools::NullToEmpty(Tools::LookupField(table, "ID Available", id, field));
  return value == " " ? std::string() : value;
}

// The device id of a reference: the text after its first "/".
std::string AfterSlash(const std::string& reference) {
  const size_t slash = reference.find('/');
  return slash == std::string::npos ? reference : reference.substr(slash + 1);
}

// Where the mark stands as a word after a blank; npos when it does not.
size_t FindMark(const std::string& text, const std::string& word) {
  const std::string mark = " " + word;
  for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1)) {
    const size_t after = at + mark.size();
    if (after == text.size() || text[after] == ' ') return at;
  }
  return std::string::npos;
}

}  // namespace

std::string Form1::WithUnitMark(const std::string& scanUnit, const std::string& mark, bool present) {
  std::string result = scanUnit;
  if (present) return FindMark(result, mark) == std::string::npos ? result + " " + mark : result;
  // Only the mark goes; what stands before and after it stays.
  for (size_t at = FindMark(result, mark); at != std::string::npos; at = FindMark(result, mark))
    result.erase(at, 1 + mark.size());
  return result;
}

void Form1::LoadScanHeadPage() {
  forms::CheckBox& pmt1 = Check("CheckPmt1");
  forms::CheckBox& brix = Check("CheckBrixDetector");
  const bool pmt1Usable = Usable("Ketra Point Detectors", "Pmt1");
  pmt1.SetChecked(pmt1Usable);
  brix.SetEnabled(!pmt1Usable);
  const bool brixUsable = Usable("Ketra Point Detectors", "PmtZOV1");
  if (brixUsable) {
    brix.SetChecked(true);
    pmt1.SetEnabled(false);
    // A missing default shows as an empty value.
    Caption("LGS1Default").SetCaption(
        Tools::NullToEmpty(Tools::LookupField("Available Servos", "ID Available", "GS1", "Default Value")));
  } else {
    brix.SetChecked(false);
    pmt1.SetEnabled(true);
    Caption("LGS1Default").SetCaption("");
  }
  // The grating servo belongs to the BRIX detector: without it "GS1:" is not shown.
  Caption("Label50").SetVisible(brixUsable);
  Caption("LGS1Default").SetVisible(brixUsable);
  const std::pair<const char*, const char*> detectors[] = {
      {"CheckPmt2", "Pmt2"}, {"CheckPmt3", "Pmt3"}, {"CheckPmt4", "Pmt4"}, {"CheckMonitorDiode", "PmtM"}};
  for (const auto& [box, id] : detectors) Check(box).SetChecked(Usable("Ketra Point Detectors", id));
  {
    CDaoRecordset systems(SystemDatabase());
    systems.Open(dbOpenSnapshot, "Available Systems");
    if (systems.IsEOF()) dao::ThrowDaoError(dao::kErrNoCurrentRecord, "Available Systems");
    std::string unit = Tools::NullToEmpty(systems.GetFieldValue("ID Scan Unit"));
    Caption("LScanHeadConf").SetCaption(unit);
    for (char& c : unit) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    Check("CheckFiberOut").SetChecked(unit.find("FIBER") != std::string::npos);
  }
  if (IsKaltor) {
    for (const char* box : {"CheckPmt3", "CheckPmt4", "CheckMonitorDiode", "CheckFiberOut", "CheckColliVis",
                            "CheckColliUV", "CheckColliIR"})
      Check(box).SetEnabled(false);
    return;
  }
  forms::CheckBox& vis = Check("CheckColliVis");
  if (Usable("Ketra Collimators", "IR/Vis")) {
    vis.SetChecked(true);
    ShowCollimatorDefault("IR/Vis", true);
  } else if (Usable("Ketra Collimators", "VIS")) {
    vis.SetChecked(true);
    ShowCollimatorDefault("VIS", true);
  } else {
    vis.SetChecked(false);
    ShowCollimatorDefault("IR/Vis", false);
  }
  const bool uv = Usable("Ketra Collimators", "UV/Vis");
  Check("CheckColliUV").SetChecked(uv);
  ShowCollimatorDefault("UV/Vis", uv);
  const bool ir = Usable("Ketra Collimators", "NIR");
  Check("CheckColliIR").SetChecked(ir);
  ShowCollimatorDefault("NIR", ir);
}

void Form1::SwitchPointDetector(const std::string& detectorId, bool inUse) {
  if (detectorId.empty()) return;
  const COleVariant status(inUse ? " " : "Do not use");
  const auto set = [&status](const char* table, const std::string& id) {
    if (!id.empty() && id != " ") Tools::UpdateField(table, "ID Available", id, "Status", status);
  };
  set("Available Point Detectors", detectorId);
  const std::string gain = Reference("Available Point Detectors", detectorId, "Control Gain");
  if (!gain.empty()) {
    set("Available High Voltage Supplies", gain);
    set("Available DACs", Reference("Available High Voltage Supplies", gain, "Control Voltage"));
  }
  const std::string integrator = AfterSlash(Reference("Available Point Detectors", detectorId, "Next Electrical Device"));
  if (!integrator.empty() && integrator.find("ZOV") == std::string::npos) {
    set("Available Integrators", integrator);
    set("Available DIOs", Reference("Available Integrators", integrator, "Control DIO"));
    set("Available DACs", Reference("Available Integrators", integrator, "Control DAC"));
  }
  if (detectorId != "PmtZOV1") {
    const std::string optical = Reference("Available Point Detectors", detectorId, "Next Optical Device");
    const std::string filterSet = AfterSlash(optical);
    if (!optical.empty()) set("Available Filtersets", filterSet);
    if (optical.empty() && detectorId == "PmtM") set("Available Filtersets", "EF5");
    if (IsKaltor) {
      if (!optical.empty()) {
        std::string second = Reference("Available Filtersets", filterSet, "Next Optical Device");
        if (!second.empty()) {
          second = AfterSlash(second);
          const size_t slash = second.find('/');
          if (slash != std::string::npos) second = second.substr(0, slash);
          set("Available Filtersets", second);
        }
      }
      if (detectorId == "Pmt2") set("Available Pinholes", "PH2");
    }
  }
  if (!IsKaltor && detectorId != "PmtM") {
    const std::string pinhole = "PH" + detectorId.substr(detectorId.size() - 1);
    set("Available Pinholes", pinhole);
    for (const char* field : {"Control Size", "Control X", "Control Y", "Control Z"})
      set("Available Servos", Reference("Available Pinholes", pinhole, field));
  }
  RunLoader("LoadScanFilterWheel");
}

void Form1::DetectorClick(const char* box, const char* detectorId) {
  if (!HandlersActive) return;
  SwitchPointDetector(detectorId, Check(box).Checked());
}

void Form1::Pmt4Click() {
  if (!HandlersActive) return;
  if (Check("CheckFiberOut").Checked() && Check("CheckPmt4").Checked()) {
    Check("CheckFiberOut").SetChecked(false);
    FiberOutClick();
  }
  SwitchPointDetector("Pmt4", Check("CheckPmt4").Checked());
}

void Form1::FiberOutClick() {
  if (!HandlersActive) return;
  const bool checked = Check("CheckFiberOut").Checked();
  if (checked && Check("CheckPmt4").Checked()) {
    Check("CheckPmt4").SetChecked(false);
    Pmt4Click();
  }
  {
    CDaoRecordset systems(SystemDatabase());
    systems.Open(dbOpenDynaset, "Available Systems");
    if (systems.IsEOF()) dao::ThrowDaoError(dao::kErrNoCurrentRecord, "Available Systems");
    const std::string unit = Tools::NullToEmpty(systems.GetFieldValue("ID Scan Unit"));
    const std::string changed = WithFiberOut(unit, checked);
    if (changed != unit) {
      systems.Edit();
      systems.SetFieldValue("ID Scan Unit", COleVariant(changed));
      systems.Update();
    }
  }
  const COleVariant status(checked ? " " : "Do not use");
  Tools::UpdateField("Available Pinholes", "ID Available", "PH4", "Status", status);
  for (const char* field : {"Control Size", "Control X", "Control Y"}) {
    const std::string servo = Reference("Available Pinholes", "PH4", field);
    if (!servo.empty()) Tools::UpdateField("Available Servos", "ID Available", servo, "Status", status);
  }
}

void Form1::CollimatorClick(const char* box) {
  if (!HandlersActive) return;
  const bool checked = Check(box).Checked();
  const std::string name = box;
  if (name == "CheckColliIR") return SetCollimatorInUse("NIR", checked);
  if (name == "CheckColliUV") return SetCollimatorInUse("UV/Vis", checked);
  for (const char* id : {"IR/Vis", "VIS"})
    if (Tools::RecordExists(*SystemDatabase(), "Available Collimators", "ID Available", id))
      return SetCollimatorInUse(id, checked);
}

void Form1::LoadScanFilterWheel() {
  forms::ComboBox& wheels = Combo("ComboScanFilterWheel");
  {
    CDaoRecordset sets(SystemDatabase());
    sets.Open(dbOpenSnapshot, "SELECT * FROM [Available Filtersets] WHERE [Control Position] = ?", {COleVariant("CANI")});
    wheels.Clear();
    for (; !sets.IsEOF(); sets.MoveNext()) {
      if (Tools::NullToEmpty(sets.GetFieldValue("Control Position")) != "CANI") continue;
      const std::string id = Tools::NullToEmpty(sets.GetFieldValue("ID Available"));
      const int placements = Tools::CountIncludedFilterPlacements(id);
      if (!Tools::IsStatusUsable(sets.GetFieldValue("Status"))) continue;
      wheels.AddItem(id);
      wheels.SetItemData(wheels.ListCount() - 1, placements);
    }
  }
  if (wheels.ListCount() > 0) wheels.SetListIndex(0);
  FilterKinds = {"BP", "LP", "KP"};
  if (wheels.ListCount() > 0)
    UserChangeFilter1().Choose(static_cast<int>(wheels.ItemData(0)), wheels.Text(), 3, FilterKinds);
  else
    UserChangeFilter1().Choose(0, "", 3, FilterKinds);
}

void Form1::ScanFilterWheelClick() {
  if (!HandlersActive) return;
  forms::ComboBox& wheels = Combo("ComboScanFilterWheel");
  if (wheels.ListIndex() < 0) return;
  const std::string id = wheels.Text();
  int kinds = 0;
  if (id == "EF1" || id == "EF2" || id == "EF3" || id == "EF4") {
    FilterKinds = {"BP", "LP", "KP"};
    kinds = 3;
  } else if (id == "EF5" || id == "EF6") {
    FilterKinds[0] = "FW3";
    kinds = 1;
  } else if (id.find("HT") != std::string::npos) {
    FilterKinds[0] = "HFT";
    kinds = 1;
  } else if (id.find("NT") != std::string::npos) {
    FilterKinds[0] = "NFT";
    kinds = 1;
  } else {
    return;
  }
  UserChangeFilter1().Choose(static_cast<int>(wheels.ItemData(wheels.ListIndex())), id, kinds, FilterKinds);
}

}  // namespace yrel::setarn
