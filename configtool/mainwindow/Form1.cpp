#include "configtool/mainwindow/Form1.h"

#include <initializer_list>
#include <tuple>
#include <utility>

#include "configtool/tools/SystemDatabase.h"
#include "platform/base/Clock.h"
#include "platform/base/KernelObject.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinUser.h"

namespace yrel::setarn {

using forms::CheckBox;
using forms::ComboBox;
using forms::CommandButton;
using forms::Label;
using forms::OptionButton;
using forms::TabControl;
using forms::TextBox;

Form1::Form1(Form1Options options) : Form(kCaption), options_(std::move(options)) {
  if (!options_.wait) options_.wait = [](long ms) { Sleep(static_cast<DWORD>(ms)); };
  BuildLayout();
  BindHandlers();
}

Form1::~Form1() {
  CloseDatabases();
  if (instance_) CloseHandle(instance_);
}

void Form1::BuildLayout() {
  Add<TabControl>("SSTab1", std::vector<std::string>{"Configuration", "Microscope", "Laser Modul", "Scan Head", "FCS",
                                                     "NDD", "Firmware"});
  // The inner tabs of the Microscope and Scan Head pages.
  Add<TabControl>("SSTab2", std::vector<std::string>{"Stand", "Objectives", "Illumination"});
  Add<TabControl>("SSTab3", std::vector<std::string>{"Filters", "Special Configuration"});
  Add<TextBox>("LMsg");
  Add<CommandButton>("CmdRestore").SetCaption("   Restore from History");
  Add<ComboBox>("ComboHistory", ComboBox::Style::DropDownList);
  Add<CommandButton>("CmdStore").SetCaption("Store All Changes");
  Add<CommandButton>("CmdCancel").SetCaption("Exit");
  Add<CommandButton>("mnuSaveas").SetCaption("SaveAs");
  Add<CommandButton>("mnuExit").SetCaption("Exit");
  Add<CommandButton>("mnuAbout").SetCaption("About");
  Add<Label>("LVersion");
  Add<TextBox>("LDatabasePath");

  // Configuration page.
  for (const char* label : {"LConfiguration", "LIDMicroscope", "LIDLasermodul", "LIDFCS", "Frame2", "LabelPort"})
    Add<Label>(label);
  Add<CommandButton>("CmdClearHistory").SetCaption("Clear History");
  Add<CommandButton>("CmdEditConf").SetCaption("Edit Conf.");
  // The SCSI adapter number's editor is hidden: nothing in the window shows it.
  Add<Label>("Label4").SetCaption("SCSI Adapter No:");
  Caption("Label4").SetVisible(false);
  Add<CommandButton>("CmdSetSCSI").SetCaption("Apply");
  Button("CmdSetSCSI").SetVisible(false);
  Button("CmdSetSCSI").SetEnabled(false);
  Add<CommandButton>("CmdFocusStep").SetCaption("Apply");
  Add<TextBox>("EScsi").SetVisible(false);
  Text("EScsi").SetText(" ");
  Add<ComboBox>("ComboMicroscops", ComboBox::Style::DropDownList);
  Add<ComboBox>("ComboConnection", ComboBox::Style::DropDownList);
  for (const char* combo : {"ComboConnectionUVLaser", "ComboConnectionNLOLaser", "ComboConnectionAOTF",
                            "ComboConnectionAOM", "ComboConnectionPiezo", "ComboCamera"})
    Add<ComboBox>(combo, ComboBox::Style::DropDownCombo);
  Add<ComboBox>("ComboBrixType", ComboBox::Style::DropDownList).SetVisible(false);
  for (const char* box : {"CheckImageFlip", "CheckBRIX", "CheckNDD", "CheckStage", "CheckPiezo", "CheckPiezo1",
                          "CheckTransmissionMirror", "CheckTransmissionPmt", "CheckNDD1", "CheckNDD2", "CheckLineIR"})
    Add<CheckBox>(box);
  Check("CheckPiezo").SetVisible(false);
  for (const auto& [box, caption] : std::initializer_list<std::pair<const char*, const char*>>{
           {"CheckImageFlip", "Image Flip (only for rel > 3.0)"}, {"CheckBRIX", "BRIX"}, {"CheckNDD", "NDD"},
           {"CheckStage", "Motorized XY Stage"}, {"CheckTransmissionPmt", "Transmission Pmt"}})
    Check(box).SetCaption(caption);
  for (const char* option : {"OptionButtonHeadNone", "OptionButtonHeadSideport", "OptionButtonHeadBasePort",
                             "OptionButtonHeadUpright"})
    Add<OptionButton>(option, &Group("Head"));
  for (const char* option : {"OptionButtonFCSNone", "OptionButtonFCSSideport", "OptionButtonFCSBaseport"})
    Add<OptionButton>(option, &Group("FCS Head"));
  // No head until the loader selects the database's (before the handlers are bound).
  Option("OptionButtonHeadNone").SetValue(true);
  Option("OptionButtonFCSNone").SetValue(true);
  Add<OptionButton>("OptionHandwheelyes", &Group("Hand Wheel"));
  Add<OptionButton>("OptionHandwheelno", &Group("Hand Wheel"));
  Add<OptionButton>("OptionTransmMirrorMot", &Group("Transmission Mirror"));
  Add<OptionButton>("OptionTransmMirrorMan", &Group("Transmission Mirror"));

  // Laser Modul page.
  for (const char* box : {"CheckLine351", "CheckLine364", "CheckLine405", "CheckLine413", "CheckLine458",
                          "CheckLine477", "CheckLine488", "CheckLine514", "CheckLine543", "CheckLine568",
                          "CheckLine633", "CheckProgrAOTF"})
    Add<CheckBox>(box).SetCaption(std::string(box + 9) + " nm");
  Check("CheckLineIR").SetCaption("800 nm");
  // The captions keep the blanks that wrap them on their buttons.
  Check("CheckProgrAOTF").SetCaption("Programmable        AOTF");
  Add<TextBox>("ENLOWavelength");
  const std::pair<const char*, const char*> lasers[] = {
      {"CheckArgon", "Argon 25mW"},        {"CheckArgon2", "Argon 30 mW"},     {"CheckArKr", "ArKr"},
      {"CheckHeNeGreen", "HeNe 543"},       {"CheckHeNeRed", "HeNe 633"},       {"CheckEnterprise", "Enterprise UV"},
      {"CheckKr413", "Krypton 413"},        {"CheckBlueLaser", "Laser Diode 405"}, {"CheckNLO", "NLO"},
      {"CheckBMIR", "BMIR"},                {"CheckAMIR", "AMIR 3. Output"}};
  for (const auto& [box, caption] : lasers) Add<CheckBox>(box).SetCaption(caption);
  Add<OptionButton>("OptionNLOLaserOffline", &Group("Frame16")).SetCaption("Off Line Titanium:Sapphire");
  Add<OptionButton>("OptionNLOLaserMaiTai", &Group("Frame16")).SetCaption("Mai Tai");
  Add<OptionButton>("OptionNLOLaserChameleon", &Group("Frame16")).SetCaption("Chameleon");
  Option("OptionNLOLaserOffline").SetValue(true);
  Add<TextBox>("ESpecialValue");
  Add<CommandButton>("CmdApplySpecialValue").SetCaption("Apply");
  Button("CmdApplySpecialValue").SetEnabled(false);
  Add<CommandButton>("CmdApplyNLOWavelength").SetCaption("Apply");
  Button("CmdApplyNLOWavelength").SetEnabled(false);
  Add<CommandButton>("CmdLaserConnect").SetCaption("Connect Wavelength to AOTF Line");
  Add<CommandButton>("CmdResetAOMCalibration").SetCaption("        Reset              AOM/AOTF          Calibration");
  Add<CommandButton>("CmdAOMReset").SetCaption("AOM Frequency          Reset");
  Add<ComboBox>("ComboAOTFChannels", ComboBox::Style::DropDownList);
  Combo("ComboConnectionUVLaser").SetText("COM2");
  Combo("ComboConnectionNLOLaser").SetText("COM3");
  Combo("ComboConnectionAOTF").SetText("COM4");
  Combo("ComboConnectionAOM").SetText("COM4");

  // Scan Head page.
  for (const char* label : {"LDefaultVis", "LDefaultUV", "LDefaultIR", "LScanHeadConf", "LGS1Default"}) Add<Label>(label);
  const std::pair<const char*, const char*> scanHead[] = {
      {"CheckPmt1", "Pmt1"},           {"CheckPmt2", "Pmt2"},
      {"CheckPmt3", "Pmt3"},           {"CheckPmt4", "Pmt4"},
      {"CheckBrixDetector", "BRIX Pmt"}, {"CheckMonitorDiode", "Monitor Diode"},
      {"CheckFiberOut", "Fiber Out"},  {"CheckExtDetector1", "External Detector1"},
      {"CheckExtDetector2", "External Detector2"}, {"CheckColliVis", "Vis"},
      {"CheckColliUV", "UV"},          {"CheckColliIR", "IR"}};
  for (const auto& [box, caption] : scanHead) Add<CheckBox>(box).SetCaption(caption);
  Add<ComboBox>("ComboScanFilterWheel", ComboBox::Style::DropDownList).SetPage(3);
  Check("CheckExtDetector1").SetEnabled(false);
  Check("CheckExtDetector2").SetEnabled(false);

  // The NDD, FCS and Microscope pages' controls that this window's start-up and store use.
  Add<ComboBox>("ComboNDDTransm", ComboBox::Style::DropDownList);
  Add<ComboBox>("ComboNDDRefl", ComboBox::Style::DropDownList);
  // The NDD page: two pictures, reflected light above transmitted light on an upright stand.
  Add<Label>("PictureReflection").SetTop(120);
  Add<Label>("PictureTransmission").SetTop(2400);
  for (const char* box : {"CheckNDD3", "CheckNDD4", "CheckLampRefl", "CheckLampTransm"}) Add<CheckBox>(box);
  for (const char* box : {"CheckNDD1", "CheckNDD2", "CheckNDD3", "CheckNDD4"}) Check(box).SetCaption(box + 5);
  Check("CheckLampRefl").SetCaption("Lamp");
  Check("CheckLampTransm").SetCaption("Lamp");
  Add<OptionButton>("OptNDD", &Group("Transmission Detector")).SetCaption("NDD");
  Add<OptionButton>("OptD", &Group("Transmission Detector")).SetCaption("TPmt");
  Option("OptNDD").SetValue(true);
  // The FCS page.
  Add<CheckBox>("CheckFading").SetCaption("Dampening");
  Add<CheckBox>("CheckShutters").SetCaption("Shutters");
  Add<ComboBox>("ComboFCSFilterWheel", ComboBox::Style::DropDownList);
  for (const char* line : {"458", "477", "488", "514", "543", "568", "633"})
    Add<Label>(std::string("Label") + line).SetCaption(std::string(line) + " nm");
  const std::pair<const char*, const char*> dampening[] = {{"EU100", "10.0"}, {"EU10", "3.8"}, {"EU1", "2.5"},
                                                           {"EU01", "1.3"}};
  for (const auto& [box, text] : dampening) Add<TextBox>(box).SetText(text);
  for (const char* combo : {"ComboOptovar", "ComboSideport", "ComboReflectors", "ComboCondensor"})
    Add<ComboBox>(combo, ComboBox::Style::DropDownList);
  for (const char* combo : {"ComboBaseport", "ComboReflLamp", "ComboTransmLamp", "ComboCameraPort"})
    Add<ComboBox>(combo, ComboBox::Style::DropDownCombo);
  Add<CheckBox>("CheckFLShutter").SetCaption("Mot. Shutter FL-Mode");
  Add<CheckBox>("CheckMotFielStop").SetCaption("Mot. Field Stop");
  Add<OptionButton>("OManual", &Group("Frame10")).SetCaption("Manual / None");
  Add<OptionButton>("OEncoded", &Group("Frame10")).SetCaption("Encoded");
  Add<OptionButton>("OMotorized", &Group("Frame10")).SetCaption("Motorized");
  Add<Label>("FrameRefl").SetCaption("Reflection");
  Add<Label>("FrameTransm").SetCaption("Transmission");
  Caption("FrameRefl").SetTop(360);
  Caption("FrameTransm").SetTop(2160);
  Add<TextBox>("EFocusStep");
  Add<CheckBox>("CheckZFIN");
  Add<ComboBox>("ComboZFINs", ComboBox::Style::DropDownList);
  Add<TextBox>("EPosPiezoObj");
  Add<CommandButton>("CmdApplyRevolverPos").SetCaption("Apply");
  Button("CmdApplyRevolverPos").SetEnabled(false);
  Add<ComboBox>("ComboObjRevolvers", ComboBox::Style::DropDownList);
  for (int i = 0; i < 7; ++i) {
    Add<CommandButton>("CmdPosObj" + std::to_string(i)).SetCaption("Pos" + std::to_string(i + 1));
    Add<Label>("LPosObj" + std::to_string(i)).SetCaption("None");
  }
  Add<OptionButton>("OptionObjname", &Group("Objectives")).SetCaption("Show Name");
  Add<OptionButton>("OptionObjId", &Group("Objectives")).SetCaption("Show Kvist No");
  Option("OptionObjname").SetValue(true);

  Add<OptionButton>("Option1mag", &Group("Camera")).SetCaption("1x");
  Add<OptionButton>("Option063mag", &Group("Camera")).SetCaption("0.63x");
  Option("Option1mag").SetValue(true);

  // Firmware page.
  Add<ComboBox>("ComboCanNode", ComboBox::Style::DropDownCombo).SetText("Combo1");
  Add<TextBox>("EFWVersion").SetText("Text1");
  Add<Label>("LSummary").SetCaption("Summary");
  Add<CommandButton>("CmdStoreFWVersion").SetCaption("Store");
  Add<ComboBox>("ComboLaser", ComboBox::Style::DropDownCombo).SetText("Combo1");
  Add<TextBox>("EFWVersionLaser");
  Add<CommandButton>("CmdStoreLaserFWVersion").SetCaption("Store");
  Add<CommandButton>("CmdSaveHiddenCopy").SetCaption("Save the current database as delivery state");
  Add<Label>("Label30").SetCaption("Password necessary !");
  Add<Label>("LMsgHiddenCopy");

  // The pages the controls sit on; the rest lies outside the tabs.
  static const char* const kOutside[] = {"SSTab1", "LMsg", "CmdRestore", "ComboHistory", "CmdStore", "CmdCancel",
                                         "mnuSaveas", "mnuExit", "mnuAbout"};
  const std::pair<std::vector<const char*>, int> pages[] = {
      {{"LIDMicroscope", "ComboOptovar", "ComboBaseport", "ComboSideport", "ComboCameraPort", "LabelPort",
        "ComboReflectors", "ComboCondensor", "ComboReflLamp", "ComboTransmLamp", "CheckFLShutter", "CheckMotFielStop",
        "OManual", "OEncoded", "OMotorized", "FrameRefl", "FrameTransm", "EFocusStep", "CmdFocusStep", "ComboObjRevolvers",
        "OptionObjname", "OptionObjId", "CmdPosObj0", "CmdPosObj1", "CmdPosObj2", "CmdPosObj3", "CmdPosObj4",
        "CmdPosObj5", "CmdPosObj6", "LPosObj0", "LPosObj1", "LPosObj2", "LPosObj3", "LPosObj4", "LPosObj5",
        "LPosObj6", "SSTab2"}, 1},
      {{"LIDLasermodul", "ComboConnectionUVLaser", "ComboConnectionNLOLaser", "ComboConnectionAOTF",
        "ComboConnectionAOM", "CheckLineIR", "CheckLine351", "CheckLine364", "CheckLine405", "CheckLine413",
        "CheckLine458", "CheckLine477", "CheckLine488", "CheckLine514", "CheckLine543", "CheckLine568", "CheckLine633",
        "CheckProgrAOTF", "ENLOWavelength", "CheckArgon", "CheckArgon2", "CheckArKr", "CheckHeNeGreen", "CheckHeNeRed",
        "CheckEnterprise", "CheckKr413", "CheckBlueLaser", "CheckNLO", "CheckBMIR", "CheckAMIR", "OptionNLOLaserOffline",
        "OptionNLOLaserMaiTai", "OptionNLOLaserChameleon", "ESpecialValue", "CmdApplySpecialValue",
        "CmdApplyNLOWavelength", "CmdLaserConnect", "CmdResetAOMCalibration", "CmdAOMReset", "ComboAOTFChannels"}, 2},
      {{"LDefaultVis", "LDefaultUV", "LDefaultIR", "LScanHeadConf", "LGS1Default", "CheckPmt1", "CheckPmt2", "CheckPmt3",
        "CheckPmt4", "CheckBrixDetector", "CheckMonitorDiode", "CheckFiberOut", "CheckExtDetector1", "CheckExtDetector2",
        "CheckColliVis", "CheckColliUV", "CheckColliIR", "SSTab3"}, 3},
      {{"LIDFCS", "ComboConnectionPiezo", "CheckPiezo1", "EU100", "EU10", "EU1", "EU01", "CheckFading", "CheckShutters",
        "ComboFCSFilterWheel", "Label458", "Label477", "Label488", "Label514", "Label543", "Label568", "Label633"}, 4},
      {{"ComboNDDTransm", "ComboNDDRefl", "CheckNDD1", "CheckNDD2", "CheckNDD3", "CheckNDD4", "PictureReflection",
        "PictureTransmission", "CheckLampRefl", "CheckLampTransm", "OptNDD", "OptD"}, 5},
      {{"ComboCanNode", "EFWVersion", "LSummary", "CmdStoreFWVersion", "ComboLaser", "EFWVersionLaser",
        "CmdStoreLaserFWVersion", "CmdSaveHiddenCopy", "Label30", "LMsgHiddenCopy"}, 6}};
  for (const std::string& name : Order()) {
    bool outside = false;
    for (const char* other : kOutside) outside = outside || name == other;
    if (!outside) Get<forms::Control>(name).SetPage(0);
  }
  for (const auto& [names, page] : pages)
    for (const char* name : names) Get<forms::Control>(name).SetPage(page);
  ArrangeWindow();
}

void Form1::BindHandlers() {
  // Loaders of the pages; those of pages not built yet are absent and skipped.
  loaders_ = {{"LoadConfigurationPage", [this] { LoadConfigurationPage(); }},
              {"LoadAttenuatorChannels", [this] { LoadAttenuatorChannels(); }},
              {"LoadLaserModulePage", [this] { LoadLaserModulePage(); }},
              {"LoadScanHeadPage", [this] { LoadScanHeadPage(); }},
              {"LoadScanFilterWheel", [this] { LoadScanFilterWheel(); }},
              {"LoadMicroscopePage", [this] { LoadMicroscopePage(); }},
              {"LoadHighResolutionFocus", [this] { LoadHighResolutionFocus(); }},
              {"LoadFirmwarePage", [this] { LoadFirmwarePage(); }},
              {"LoadCamera", [this] { LoadCamera(); }},
              {"LoadNddPage", [this] { LoadNddPage(); }},
              {"LoadFcsPage", [this] { LoadFcsPage(); }},
              {"LoadObjectives", [this] { LoadObjectives(); }},
              {"LoadReflectorList", [this] { LoadReflectorList(); }},
              {"LoadCondenserList", [this] { LoadCondenserList(); }},
              {"CopyFilterPlacements", [this] { CopyFilterPlacements(); }},
              {"ApplyImageFlip", [this] { ApplyImageFlip(); }}};
  Bind("SSTab1", [this] { TabClick(); }, false);
  Bind("CmdEditConf", [this] { EditConfClick(); }, false);
  Bind("CheckNDD", [this] { CheckNddClick(); }, true);
  Bind("OptionButtonHeadNone", [this] { HeadNoneClick(); }, true);
  Bind("OptionButtonHeadSideport", [this] { HeadPortClick(true); }, true);
  Bind("OptionButtonHeadBasePort", [this] { HeadPortClick(false); }, true);
  Bind("OptionButtonHeadUpright", [this] { HeadUprightClick(); }, true);
  Bind("OptionButtonFCSNone", [this] { FcsNoneClick(); }, true);
  Bind("OptionButtonFCSSideport", [this] { FcsPortClick(true); }, true);
  Bind("OptionButtonFCSBaseport", [this] { FcsPortClick(false); }, true);
  const std::tuple<const char*, long, long, long> lines[] = {
      {"CheckLine351", 351, 6, 6}, {"CheckLine364", 364, 5, 5}, {"CheckLine405", 405, 6, 5}, {"CheckLine413", 413, 6, 6},
      {"CheckLine458", 458, 0, 1}, {"CheckLine477", 477, 0, 0}, {"CheckLine488", 488, 0, 2}, {"CheckLine514", 514, 0, 3},
      {"CheckLine543", 543, 0, 4}, {"CheckLine568", 568, 0, 0}, {"CheckLine633", 633, 0, 5}};
  for (const auto& [box, wavelength, standard, kaltor] : lines)
    Bind(box, [this, wavelength, standard, kaltor] { LineClick(wavelength, standard, kaltor); }, true);
  Bind("CheckLineIR", [this] { LineIrClick(); }, true);
  Bind("CheckArgon", [this] { ArgonClick(); }, true);
  Bind("CheckArgon2", [this] { Argon2Click(); }, true);
  Bind("CheckArKr", [this] { ArKrClick(); }, true);
  Bind("CheckHeNeGreen", [this] { HeNeGreenClick(); }, true);
  Bind("CheckHeNeRed", [this] { HeNeRedClick(); }, true);
  Bind("CheckEnterprise", [this] { UvLaserClick(false); }, true);
  Bind("CheckKr413", [this] { UvLaserClick(true); }, true);
  Bind("CheckBlueLaser", [this] { BlueLaserClick(); }, true);
  // Typing a special value offers to apply it, whatever the handlers' state.
  Text("ESpecialValue").OnChange([this] { Button("CmdApplySpecialValue").SetEnabled(true); });
  Bind("CmdApplySpecialValue", [this] { ApplySpecialValueClick(); }, true);
  const std::pair<const char*, const char*> detectors[] = {{"CheckPmt1", "Pmt1"},
                                                           {"CheckPmt2", "Pmt2"},
                                                           {"CheckPmt3", "Pmt3"},
                                                           {"CheckBrixDetector", "PmtZOV1"},
                                                           {"CheckMonitorDiode", "PmtM"}};
  for (const auto& [box, id] : detectors) Bind(box, [this, box = box, id = id] { DetectorClick(box, id); }, true);
  Bind("CheckPmt4", [this] { Pmt4Click(); }, true);
  Bind("CheckFiberOut", [this] { FiberOutClick(); }, true);
  for (const char* box : {"CheckColliVis", "CheckColliUV", "CheckColliIR"})
    Bind(box, [this, box] { CollimatorClick(box); }, true);
  Bind("ComboScanFilterWheel", [this] { ScanFilterWheelClick(); }, true);
  Bind("CheckNLO", [this] { NloClick(); }, true);
  Bind("OptionNLOLaserOffline", [this] { NloKindClick("Titanium:Sapphire"); }, true);
  Bind("OptionNLOLaserMaiTai", [this] { NloKindClick("Mai Tai"); }, true);
  Bind("OptionNLOLaserChameleon", [this] { NloKindClick("Chameleon"); }, true);
  Text("ENLOWavelength").OnChange([this] {
    if (HandlersActive) Button("CmdApplyNLOWavelength").SetEnabled(true);
  });
  Bind("CmdApplyNLOWavelength", [this] { ApplyNloWavelengthClick(); }, true);
  Bind("CmdLaserConnect", [this] { LaserConnectClick(); }, true);
  Bind("CheckProgrAOTF", [this] { ProgrammableAotfClick(); }, true);
  Bind("ComboAOTFChannels", [this] { AotfChannelsClick(); }, true);
  Bind("CmdAOMReset", [this] { AomResetClick(); }, true);
  Bind("CmdResetAOMCalibration", [this] { AotfCalibrationResetClick(); }, true);
  const auto connection = [this](const char* combo, std::function<void(const std::string&)> steps) {
    Bind(combo, [this, combo, steps] { ConnectionClick(combo, steps); }, true);
  };
  connection("ComboConnection", [this](const std::string& t) { MicroscopeConnectionClick(t); });
  connection("ComboConnectionAOTF", [this](const std::string& t) { DriverConnectionClick(t, "AOTF Driver", "AOTF"); });
  connection("ComboConnectionAOM", [this](const std::string& t) { DriverConnectionClick(t, "NLO AOM Driver", "AOM"); });
  connection("ComboConnectionUVLaser", [this](const std::string& t) { UvLaserConnectionClick(t); });
  connection("ComboConnectionNLOLaser", [this](const std::string& t) { NloLaserConnectionClick(t); });
  connection("ComboConnectionPiezo", [this](const std::string& t) { PiezoConnectionClick(t); });
  Bind("ComboMicroscops", [this] { StandClick(); }, true);
  Bind("CheckImageFlip", [this] { ImageFlipClick(); }, true);
  Bind("ComboReflectors", [this] { ReflectorClick(); }, true);
  Bind("ComboCondensor", [this] { CondenserClick(); }, true);
  Bind("CheckFLShutter", [this] { DeviceBoxClick("CheckFLShutter", "Available Shutters", "Shutter Auflicht"); }, true);
  Bind("CheckMotFielStop", [this] { DeviceBoxClick("CheckMotFielStop", "Available Servos", "LFB1"); }, true);
  Bind("ComboOptovar", [this] { OptovarClick(); }, true);
  Bind("ComboBaseport", [this] { BaseportClick(); }, true);
  Bind("ComboSideport", [this] { SideportClick(); }, true);
  Bind("OManual", [this] { TransmissionWheelClick(nullptr); }, true);
  Bind("OEncoded", [this] { TransmissionWheelClick("coded"); }, true);
  Bind("OMotorized", [this] { TransmissionWheelClick("motorized"); }, true);
  Bind("CmdFocusStep", [this] { FocusStepClick(); }, true);
  Text("EFocusStep").OnChange([this] { FocusStepChange(); });
  Bind("CheckZFIN", [this] { ZfinClick(); }, true);
  Bind("ComboZFINs", [this] { ZfinKindClick(); }, true);
  Text("EPosPiezoObj").OnChange([this] {
    if (HandlersActive) Button("CmdApplyRevolverPos").SetEnabled(true);
  });
  Bind("CmdApplyRevolverPos", [this] { RevolverPositionClick(); }, true);
  Bind("CheckStage", [this] { StageClick(); }, true);
  Bind("OptionHandwheelyes", [this] { HandwheelClick(); }, true);
  Bind("OptionHandwheelno", [this] { HandwheelClick(); }, true);
  Bind("CheckPiezo", [this] { PiezoClick(); }, true);
  Bind("CheckPiezo1", [this] { Check("CheckPiezo").SetValue(Check("CheckPiezo1").Value()); }, true);
  Bind("CheckTransmissionMirror", [this] { TransmissionMirrorClick(); }, true);
  Bind("OptionTransmMirrorMot", [this] { TransmissionMirrorKindClick(); }, true);
  Bind("OptionTransmMirrorMan", [this] { TransmissionMirrorKindClick(); }, true);
  Bind("ComboCanNode", [this] { CanNodeClick(); }, false);
  Bind("ComboLaser", [this] { LaserVersionClick(); }, false);
  Text("EFWVersion").OnChange([this] { Button("CmdStoreFWVersion").SetEnabled(true); });
  Text("EFWVersionLaser").OnChange([this] { Button("CmdStoreLaserFWVersion").SetEnabled(true); });
  Bind("CmdStoreFWVersion", [this] { StoreVersion("Available Interfaces", "ComboCanNode", "EFWVersion", "CmdStoreFWVersion"); },
       true);
  Bind("CmdStoreLaserFWVersion",
       [this] { StoreVersion("Available Lasers", "ComboLaser", "EFWVersionLaser", "CmdStoreLaserFWVersion"); }, true);
  Text("EScsi").OnChange([this] { Button("CmdSetSCSI").SetEnabled(true); });
  Bind("CmdSetSCSI", [this] { SetScsiClick(); }, true);
  // The save copies files and writes nothing into the working copy.
  Button("CmdSaveHiddenCopy").OnClick([this] { SaveHiddenCopyClick(); });
  Bind("ComboCamera", [this] { CameraClick(); }, true);
  Bind("ComboCameraPort", [this] { CameraPortClick(); }, true);
  Bind("Option1mag", [this] { AdapterLensClick(true); }, true);
  Bind("Option063mag", [this] { AdapterLensClick(false); }, true);
  Bind("ComboObjRevolvers", [this] { NosepieceClick(); }, true);
  for (int i = 0; i < 7; ++i)
    Bind("CmdPosObj" + std::to_string(i), [this, i] { ObjectivePositionClick(i); }, true);
  Bind("OptionObjname", [this] { LoadObjectives(); }, true);
  Bind("OptionObjId", [this] { LoadObjectives(); }, true);
  Bind("ComboReflLamp", [this] { ReflectedLampClick(); }, true);
  Bind("CheckNDD1", [this] { Ndd1Click(false); }, true);
  Bind("CheckTransmissionPmt", [this] { Ndd1Click(true); }, true);
  Bind("OptNDD", [this] { Ndd1Click(false); }, true);
  Bind("OptD", [this] { Ndd1Click(false); }, true);
  Bind("CheckNDD2", [this] { Ndd2Click(); }, true);
  Bind("CheckNDD3", [this] { NddPartnerClick("CheckNDD3", "CheckNDD2", 2, "NDD_EF7"); }, true);
  Bind("CheckNDD4", [this] { NddPartnerClick("CheckNDD4", "CheckNDD1", 3, "NDD_EF8"); }, true);
  Bind("ComboNDDRefl", [this] { NddEmissionFilterClick(true); }, false);
  Bind("ComboNDDTransm", [this] { NddEmissionFilterClick(false); }, false);
  Bind("ComboFCSFilterWheel", [this] { FcsFilterWheelClick(); }, false);
  Bind("CheckFading", [this] { FadingClick(); }, true);
  Bind("CheckShutters", [this] { ShuttersClick(); }, true);
  Bind("CheckAMIR", [this] { FcsMirrorClick("CheckAMIR", "FCS_AMIR"); }, true);
  Bind("CheckBMIR", [this] { FcsMirrorClick("CheckBMIR", "FCS_BMIR"); }, true);
  Bind("CheckBRIX", [this] { BrixClick(); }, true);
  Bind("ComboTransmLamp", [this] { TransmittedLampClick(); }, true);
  // Store, restore, history, save-as and leaving close and reopen the
  // databases themselves, so they run outside a user transaction.
  Button("CmdStore").OnClick([this] { StoreClick(); });
  Button("CmdRestore").OnClick([this] { RestoreClick(); });
  Button("CmdClearHistory").OnClick([this] { ClearHistoryClick(); });
  Button("mnuSaveas").OnClick([this] { SaveAsClick(); });
  Button("CmdCancel").OnClick([this] { ExitClick(); });
  Button("mnuExit").OnClick([this] { ExitClick(); });
  Button("mnuAbout").OnClick([this] { AboutClick(); });
}

void Form1::Bind(const std::string& control, std::function<void()> handler, bool edits) {
  handlers_[control] = handler;
  Get<forms::Control>(control).OnClick([this, handler, edits] { UserAction(handler, edits); });
}

void Form1::RunLoader(const std::string& name) {
  const auto found = loaders_.find(name);
  if (found != loaders_.end()) found->second();
}

void Form1::RunHandler(const std::string& name) {
  const auto found = handlers_.find(name);
  if (found != handlers_.end()) found->second();
}

void Form1::UserAction(const std::function<void()>& handler, bool edits) {
  // A handler run by a loader or by another handler belongs to its action.
  if (actionDepth_ > 0) {
    handler();
    return;
  }
  // Without an open database there is nothing to roll back: a failure is only reported.
  if (!system_ || !system_->IsOpen()) {
    try {
      handler();
    } catch (CDaoException* e) {
      ReportFailure("Nothing was changed", e);
    }
    return;
  }
  CDaoWorkspace* workspace = CDaoWorkspace::Default();
  ++actionDepth_;
  const bool wasActive = HandlersActive;
  const int pointer = MousePointer();
  workspace->BeginTrans();
  try {
    handler();
    workspace->CommitTrans();
    if (edits && wasActive) UnsavedEdits = true;
  } catch (CDaoException* e) {
    workspace->Rollback();
    HandlersActive = wasActive;
    SetMousePointer(pointer);
    ReportFailure("The change was undone", e);
  }
  --actionDepth_;
}

namespace {
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n') c = ' ';
  return text;
}
constexpr int kMessageRed = 0x0000FF, kNoteColour = 0x000000;
}  // namespace

void Form1::ShowMessage(const std::string& text) {
  Text("LMsg").SetForeColor(kMessageRed);
  Text("LMsg").SetText(OneLine(text));
}

void Form1::ShowNote(const std::string& text) {
  Text("LMsg").SetForeColor(kNoteColour);
  Text("LMsg").SetText(OneLine(text));
}

void Form1::Beep() { MessageBeep(MB_OK); }

void Form1::ReportFailure(const std::string& what, CDaoException* e) {
  const std::string text = what + ": " + (e->m_pErrorInfo ? e->m_pErrorInfo->m_strDescription : std::string());
  e->Delete();
  Beep();
  ShowMessage(text);
  MessageBoxA(nullptr, text.c_str(), kTitle, MB_OK | MB_ICONEXCLAMATION);
}

bool Form1::Ask(const std::string& question) {
  return MessageBoxA(nullptr, question.c_str(), kTitle, MB_YESNO | MB_SETFOREGROUND) == IDYES;
}

bool Form1::ConfirmDiscard() {
  return !UnsavedEdits || Ask("The changes made since the last store are not stored. Discard them ?");
}

void Form1::LockWindow() {
  Tabs().SetEnabled(false);
  Button("CmdRestore").SetEnabled(false);
  Combo("ComboHistory").SetEnabled(false);
  Button("CmdClearHistory").SetEnabled(false);
  Button("CmdStore").SetEnabled(false);
  Button("mnuSaveas").SetEnabled(false);
  // The page in sight takes no input either: each of its controls needs the
  // database. Its labels, the database path and the inner tabs stay usable.
  for (const std::string& name : Order()) {
    forms::Control& control = Get<forms::Control>(name);
    if (control.Page() >= 0 && name != "LDatabasePath" && !dynamic_cast<forms::Label*>(&control) &&
        !dynamic_cast<forms::TabControl*>(&control))
      control.SetEnabled(false);
  }
}

void Form1::CloseDatabases() {
  if (SystemDatabase() == system_.get()) SetSystemDatabase(nullptr);
  if (system_ && system_->IsOpen()) system_->Close();
  system_.reset();
  if (template_ && template_->IsOpen()) template_->Close();
  template_.reset();
}

void Form1::Unload() {
  CloseDatabases();
  flash_.Unload();
  unloaded_ = true;
}

bool Form1::QueryClose() {
  if (!ConfirmDiscard()) return false;
  Unload();
  return true;
}

void Form1::ExitClick() { QueryClose(); }

void Form1::AboutClick() {
  frmAbout about(kTitle, options_.version);
  about.ShowModal();
}

}  // namespace yrel::setarn
