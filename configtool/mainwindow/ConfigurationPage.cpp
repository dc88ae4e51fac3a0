// The Configuration page: system flags, heads, accessories, tabs 3 and 4.
#include <algorithm>
#include <cctype>

#include "configtool/mainwindow/Form1.h"
#include "configtool/mainwindow/VersionMark.h"
#include "configtool/tools/SystemDatabase.h"
#include "configtool/tools/Tools.h"
#include "platform/win/WinUser.h"

namespace yrel::setarn {
namespace {

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

struct SystemRecord {
  std::string id, configuration, stand, scanUnit, laserModule, fcsUnit;
  bool ndd = false;
};

SystemRecord ReadSystemRecord() {
  CDaoRecordset records(SystemDatabase());
  records.Open(dbOpenSnapshot, "Available Systems");
  if (records.IsEOF()) dao::ThrowDaoError(dao::kErrNoCurrentRecord, "Available Systems");
  SystemRecord r;
  r.id = Tools::NullToEmpty(records.GetFieldValue("ID Available"));
  r.configuration = Tools::NullToEmpty(records.GetFieldValue("ID Configuration"));
  r.stand = Tools::NullToEmpty(records.GetFieldValue("ID Stand"));
  r.scanUnit = Tools::NullToEmpty(records.GetFieldValue("ID Scan Unit"));
  r.laserModule = Tools::NullToEmpty(records.GetFieldValue("ID Laser Module"));
  r.fcsUnit = Tools::NullToEmpty(records.GetFieldValue("ID FCS Unit"));
  r.ndd = Tools::IsTrue(records.GetFieldValue("NDD"));
  return r;
}

}  // namespace

void Form1::ShowConfigurationName(const std::string& name) {
  std::string shown;
  for (char c : name) shown += c == '&' ? std::string("&&") : std::string(1, c);
  Caption("LConfiguration").SetCaption(shown);
  EditConf().EConf().SetText(name);
}

void Form1::LoadConfigurationPage() {
  const bool active = HandlersActive;
  HandlersActive = false;
  SetMousePointer(forms::kHourglass);
  UpgradeVersionText();

  const SystemRecord system = ReadSystemRecord();
  if (InitialConfigurationId.empty()) InitialConfigurationId = system.configuration;
  Caption("LIDLasermodul").SetCaption(system.laserModule);
  Caption("LIDFCS").SetCaption(system.fcsUnit);
  if (Contains(system.id, "Tessiv")) {
    Beep();
    ShowMessage("Warning : Database is Tessiv !");
  }

  // NDD switch: stored by the check box's own handler, which always writes.
  const bool ndd = system.ndd || Tools::IsAvailableEntryUsable("Available Point Detectors", "NDD_Pmt6") ||
                   Tools::IsAvailableEntryUsable("Available FilterSets", "NDD_NT2");
  Check("CheckNDD").SetChecked(ndd);
  CheckNddClick();

  const std::string turret =
      Tools::NullToEmpty(Tools::LookupField("Available Filtersets", "ID Available", "FW1", "ID Potential"));
  ShowConfigurationName(system.configuration);

  IsInvertedStand = Contains(Upper(system.stand), "ULVI");
  if (system.scanUnit.empty()) {
    IsKaltor = HasZovUnit = HasScanHead = false;
  } else {
    const std::string unit = Upper(system.scanUnit);
    HasScanHead = unit != "NONE";
    IsKaltor = Contains(unit, "KALTOR");
    HasZovUnit = Contains(unit, "ZOV");
  }
  HasFcsHead = !system.fcsUnit.empty() && Upper(system.fcsUnit) != "NONE";

  forms::ComboBox& brix = Combo("ComboBrixType");
  brix.Clear();
  for (const char* type : {"Vis", "Vis/UV", "Vis/IR"}) brix.AddItem(type);
  brix.SetEnabled(!IsKaltor);
  Check("CheckNDD").SetEnabled(!IsKaltor);
  const std::string nlo = Tools::NullToEmpty(Tools::LookupField("Available AOMs", "ID Available", "AOM NLO", "Status"));
  const std::string uv = Tools::NullToEmpty(Tools::LookupField("Available AOMs", "ID Available", "AOTF UV", "Status"));
  brix.SetListIndex(nlo != "Do not use" ? 2 : uv != "Do not use" ? 1 : 0);

  // Microscopes of the template; for two stands the reflector turret tells them apart.
  {
    CDaoRecordset microscopes(TemplateDatabase());
    microscopes.Open(dbOpenSnapshot, "Available Microscopes");
    forms::ComboBox& list = Combo("ComboMicroscops");
    list.Clear();
    int chosen = 1, position = 0;
    for (; !microscopes.IsEOF(); microscopes.MoveNext()) {
      ++position;
      list.AddItem(Tools::NullToEmpty(microscopes.GetFieldValue("Microscope")));
      if (Tools::NullToEmpty(microscopes.GetFieldValue("ID Stand")) != system.stand) continue;
      const bool byTurret = system.stand == "Tolmarin" || system.stand == "Drav";
      if (byTurret && Tools::NullToEmpty(microscopes.GetFieldValue("ID Potential FW1")) != turret) continue;
      chosen = position;
    }
    if (list.ListCount() == 0) dao::ThrowDaoError(dao::kErrNoCurrentRecord, "Available Microscopes");
    list.SetListIndex(chosen - 1);
  }
  ShowConfigurationName(system.configuration);
  Caption("LIDMicroscope").SetCaption(Combo("ComboMicroscops").Text());

  LoadSerialPortLists();

  const std::string address =
      Tools::NullToEmpty(Tools::LookupField("Available Interfaces", "ID Available", "HCS1", "Address"));
  Text("EScsi").SetText(address.size() >= 3 ? address.substr(address.size() - 3, 1) : std::string());

  Caption("Frame2").SetCaption(IsKaltor ? "KALTOR Head" : "KQV Head");
  Check("CheckBRIX").SetEnabled(!IsKaltor);
  Check("CheckBRIX").SetChecked(HasZovUnit);

  forms::TabControl& tabs = Tabs();
  if (IsInvertedStand) {
    Option("OptionButtonHeadSideport").SetEnabled(true);
    Option("OptionButtonHeadBasePort").SetEnabled(true);
    const std::string version = Caption("LVersion").Caption();
    HeadOnSideport = HasSidePortMark(version);
    if (system.scanUnit == "None" || system.scanUnit == "none" || system.scanUnit.empty()) {
      Option("OptionButtonHeadNone").SetValue(true);
      Check("CheckBRIX").SetEnabled(false);
      tabs.SetTabEnabled(3, false);
      ScanHeadWasNone = true;
    } else {
      tabs.SetTabEnabled(3, true);
      Option(HeadOnSideport ? "OptionButtonHeadSideport" : "OptionButtonHeadBasePort").SetValue(true);
      if (!IsKaltor) Check("CheckBRIX").SetEnabled(true);
    }
    Option("OptionButtonHeadUpright").SetEnabled(false);
  } else {
    Option("OptionButtonHeadUpright").SetEnabled(true);
    Option("OptionButtonHeadUpright").SetValue(true);
    if (!IsKaltor) Check("CheckBRIX").SetEnabled(true);
    Option("OptionButtonHeadSideport").SetEnabled(false);
    Option("OptionButtonHeadBasePort").SetEnabled(false);
  }

  const bool ports = IsInvertedStand && !IsKaltor;
  Option("OptionButtonFCSSideport").SetEnabled(ports);
  Option("OptionButtonFCSBaseport").SetEnabled(ports);
  tabs.SetTabEnabled(4, ports);
  if (HasFcsHead && HasScanHead) {
    Option(HeadOnSideport ? "OptionButtonFCSBaseport" : "OptionButtonFCSSideport").SetValue(true);
    Option("OptionButtonFCSNone").SetEnabled(true);
  } else if (HasFcsHead) {
    Option(HeadOnSideport ? "OptionButtonFCSSideport" : "OptionButtonFCSBaseport").SetValue(true);
    Option("OptionButtonFCSNone").SetEnabled(false);
  } else {
    Option("OptionButtonFCSNone").SetValue(true);
    Option("OptionButtonHeadNone").SetEnabled(false);
    if (IsKaltor) {
      Option("OptionButtonFCSSideport").SetEnabled(false);
      Option("OptionButtonFCSBaseport").SetEnabled(false);
    }
    tabs.SetTabEnabled(4, false);
  }
  const bool fcsPresent = !Option("OptionButtonFCSNone").Value();
  Check("CheckPiezo").SetEnabled(fcsPresent);
  Option("OptionButtonHeadNone").SetEnabled(fcsPresent);

  const std::string stage = Tools::NullToEmpty(Tools::LookupField("Ketra Stage", "ID Available", "Stage", "Status"));
  const bool handwheel = Tools::IsTrue(Tools::LookupField("Ketra Stage", "ID Available", "Stage", "Handwheel"));
  Option(handwheel ? "OptionHandwheelyes" : "OptionHandwheelno").SetValue(true);
  const bool stageUsable = Tools::IsStatusUsable(COleVariant(stage));
  Check("CheckStage").SetChecked(stageUsable);
  Option("OptionHandwheelyes").SetEnabled(stageUsable);
  Option("OptionHandwheelno").SetEnabled(stageUsable);

  const bool piezo = Tools::IsAvailableEntryUsable("Available Stages", "StageP");
  Check("CheckPiezo").SetChecked(piezo);
  Check("CheckPiezo1").SetChecked(piezo);

  UpgradeFocusAndCatalogues(true);
  RunLoader("LoadHighResolutionFocus");
  UpgradeFocusAndCatalogues(false);

  const COleVariant mirror = Tools::LookupField("Available Shutters", "ID Available", "Transmission Mirror", "Status");
  Check("CheckTransmissionMirror").SetChecked(Tools::IsStatusUsable(mirror));
  Option(Tools::NullToEmpty(mirror) == "Dummy" ? "OptionTransmMirrorMan" : "OptionTransmMirrorMot").SetValue(true);
  Option("OptionTransmMirrorMot").SetEnabled(Check("CheckTransmissionMirror").Checked());
  Option("OptionTransmMirrorMan").SetEnabled(Check("CheckTransmissionMirror").Checked());

  Check("CheckTransmissionPmt")
      .SetChecked(Tools::IsStatusUsable(COleVariant(Tools::NullToEmpty(
          Tools::LookupField("Available Point Detectors", "ID Available", "PmtD", "Status")))));

  UpgradeCameraTables();
  forms::ComboBox& camera = Combo("ComboCamera");
  camera.Clear();
  for (const char* name : {"None", "Quendo 1.4", "Quendo 2.0", "Falvi 1.4", "Falvi 2.0"}) camera.AddItem(name);
  camera.SetText("None");
  RunLoader("LoadCamera");

  UpgradeFieldsAndDelays();

  FlipExchangeXY = Tools::IsTrue(Tools::LookupField("Available Dsps", "ID Available", "Dsp1", "Exchange XY"));
  FlipMirrorX = Tools::IsTrue(Tools::LookupField("Available Dsps", "ID Available", "Dsp1", "Mirror X"));
  FlipMirrorY = Tools::IsTrue(Tools::LookupField("Available Dsps", "ID Available", "Dsp1", "Mirror Y"));
  Check("CheckImageFlip").SetChecked(FlipExchangeXY || FlipMirrorX || FlipMirrorY);

  UpgradeDacsAndDrivers();

  SetMousePointer(DefaultMousePointer);
  HandlersActive = active;
}

void Form1::LoadSerialPortLists() {
  std::string canId = "CANO";
  if (Tools::RecordExists(*SystemDatabase(), "Available Interfaces", "ID Available", "CANI"))
    canId = "CANI";
  else if (Tools::RecordExists(*SystemDatabase(), "Available Interfaces", "ID Available", "CANH"))
    canId = "CANH";
  if (!Tools::RecordExists(*SystemDatabase(), "Available Interfaces", "ID Available", canId))
    dao::ThrowDaoError(dao::kErrNoCurrentRecord, "Available Interfaces CANO");
  const std::string canPort =
      Tools::NullToEmpty(Tools::LookupField("Available Interfaces", "ID Available", canId, "Control"));

  static const char* const kLists[] = {"ComboConnection",     "ComboConnectionUVLaser", "ComboConnectionNLOLaser",
                                       "ComboConnectionAOTF", "ComboConnectionAOM",     "ComboConnectionPiezo"};
  for (const char* list : kLists) Combo(list).Clear();
  CDaoRecordset ports(SystemDatabase());
  ports.Open(dbOpenSnapshot, "SELECT * FROM [Available Interfaces] WHERE [ID Potential] = ?",
             {COleVariant("SerialPort")});
  int position = 0, chosen = 1;
  for (; !ports.IsEOF(); ports.MoveNext()) {
    if (Tools::NullToEmpty(ports.GetFieldValue("ID Potential")) != "SerialPort") continue;
    ++position;
    const std::string id = Tools::NullToEmpty(ports.GetFieldValue("ID Available"));
    for (const char* list : kLists) Combo(list).AddItem(id);
    if (Tools::IsStatusUsable(ports.GetFieldValue("Status")) && id == canPort) chosen = position;
  }
  if (position == 0) dao::ThrowDaoError(dao::kErrNoCurrentRecord, "Available Interfaces SerialPort");
  Combo("ComboConnection").SetListIndex(chosen - 1);
}

}  // namespace yrel::setarn
