// The main window as its user sees it: the headings, frames and labels
// beside the controls, each control's frame, its columns and its row, and
// the menus. Eight columns of 125 pixels; a control takes two unless given.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "configtool/dialogs/FilterSelection.h"
#include "configtool/mainwindow/Form1.h"

namespace yrel::setarn {

namespace {

// One control of a frame: its name, its columns (0: two) and whether it
// begins a row.
struct Place {
  const char* name;
  int span = 0;
  bool newRow = false;
};

constexpr int kRow = forms::Control::kWholeRow;
constexpr int kRed = 0x0000FF;  // as a colour reference: blue, green, red from the high byte down

}  // namespace

// Builds `order`, the names of the controls in reading order, while the small functions below set
// frame, span, page and row start on the controls themselves; Arrange at the end gets the finished
// list. The calls depend on each other: label runs before the frame or loose call that lists the
// label, frame before the filters call that extends it, and innerPage after both.
void Form1::ArrangeWindow() {
  SetColumns(8, 125, 2);
  std::vector<std::string> order;
  // Adds the label only when the form has none of that name, so a second run reuses it. The label
  // does not enter `order` here; it gets its place when a frame or loose call lists it.
  const auto label = [this](const char* name, const char* caption, int page) {
    if (!Has(name)) Add<forms::Label>(name);
    Caption(name).SetCaption(caption);
    Caption(name).SetPage(page);
  };
  // A frame of `span` columns and its controls in order.
  const auto frame = [this, &order](const char* name, const char* caption, int page, int span,
                                    std::initializer_list<Place> places) {
    // A frame is itself a Label with the frame flag set, added on first use like the other labels.
    if (!Has(name)) Add<forms::Label>(name);
    forms::Label& box = Caption(name);
    box.SetIsFrame(true);
    if (caption) box.SetCaption(caption);
    box.SetPage(page);
    box.SetSpan(span);
    // The frame's own name goes in ahead of the names of its controls.
    order.push_back(name);
    for (const Place& place : places) {
      forms::Control& control = Get<forms::Control>(place.name);
      // A span left at 0 is handed on as it is and means two columns: {"ComboCamera"} takes two,
      // {"LabelCameraKind", 1} takes one.
      control.SetFrame(name).SetSpan(place.span).SetNewRow(place.newRow);
      control.SetPage(page);
      order.push_back(place.name);
    }
  };
  // A filter control at the end of a frame: the choice of names or code
  // numbers, then a button per position with the filter placed there.
  const auto filters = [this, &order](const char* frameName, UserChangeFilter& control) {
    // The page is read back from the frame, so frame() must have run for this name before.
    const int page = Caption(frameName).Page();
    const auto place = [&](forms::Control& c, bool newRow) {
      // These controls come from the UserChangeFilter and not from Add. They are adopted because
      // innerPage later looks the names in `order` up on the form.
      Adopt(c);
      c.SetFrame(frameName).SetSpan(1).SetNewRow(newRow);
      c.SetPage(page);
      order.push_back(c.Name());
    };
    place(control.NameOption(), false);
    place(control.CodeOption(), false);
    // Positions count from 1 up to and including kMaxPositions. The first button begins a new row
    // under the two options; the others follow on, each with its label in the next column.
    for (int p = 1; p <= FilterSelection::kMaxPositions; ++p) {
      place(control.Position(p), p == 1);
      place(control.PositionLabel(p), false);
    }
  };
  // Places controls without naming a frame. Neither frame nor page is set, so a control keeps what
  // it has; a caller that wants them sets them after the call, as the NDD page does.
  const auto loose = [this, &order](std::initializer_list<Place> places) {
    for (const Place& place : places) {
      Get<forms::Control>(place.name).SetSpan(place.span).SetNewRow(place.newRow);
      order.push_back(place.name);
    }
  };
  // Frames on a page of an inner tab control, with everything in them.
  const auto innerPage = [this, &order](const char* tabs, int page, std::initializer_list<const char*> frames) {
    for (const char* frame : frames) {
      Get<forms::Control>(frame).SetInnerPage(tabs, page);
      // Finds only names already in `order`, so the frames and their filters must be complete by
      // now. For "Frame8" it reaches ComboReflectors and the filter controls added behind it; a
      // control put into the frame later would miss its inner page.
      for (const std::string& name : order)
        if (Get<forms::Control>(name).Frame() == frame) Get<forms::Control>(name).SetInnerPage(tabs, page);
    }
  };

  // Configuration page.
  const std::pair<const char*, const char*> options[] = {
      {"OptionButtonHeadNone", "None"},      {"OptionButtonHeadSideport", "Sideport"},
      {"OptionButtonHeadBasePort", "Baseport"}, {"OptionButtonHeadUpright", "Upright"},
      {"OptionButtonFCSNone", "None"},       {"OptionButtonFCSSideport", "Sideport"},
      {"OptionButtonFCSBaseport", "Baseport"}, {"OptionHandwheelyes", "yes"},
      {"OptionHandwheelno", "no"},           {"OptionTransmMirrorMot", "motorized"},
      {"OptionTransmMirrorMan", "manual"}};
  for (const auto& [name, caption] : options) Option(name).SetCaption(caption);
  Check("CheckTransmissionMirror").SetCaption("Transmission Mirror");
  Check("CheckPiezo1").SetCaption("Piezo XY Stage");
  Check("CheckPiezo").SetCaption("PiezoStage");
  // The last argument is the page, counted from 0 in the order of the sections below: 0
  // Configuration, 1 Microscope, 2 Laser Modul, 3 Scan Head, 4 FCS, 5 NDD, 6 Firmware.
  label("LabelConfiguration", "Configuration Name:", 0);
  label("LabelVersion", "Version:", 0);
  label("LabelDatabasePath", "Database:", 0);
  // Spans are chosen to add up to the eight columns: 2 + 4 + 2 in the first row, then 1 + 1 + 1 +
  // 3 + 2 from LabelVersion on.
  frame("FrameConfiguration", "System", 0, kRow,
        {{"LabelConfiguration"}, {"LConfiguration", 4}, {"CmdEditConf"}, {"LabelVersion", 1, true}, {"LVersion", 1},
         {"LabelDatabasePath", 1}, {"LDatabasePath", 3}, {"CmdClearHistory"}});
  label("LabelStand", "Stand:", 0);
  label("LabelConnection", "Connection to Computer:", 0);
  // Four columns are half the window, so this frame and the next can stand side by side, as can
  // the FCS and NDD frames after them. The rows inside add up to four: 1 + 3, then 2 + 2.
  frame("Frame1", "Microscope", 0, 4,
        {{"LabelStand", 1}, {"ComboMicroscops", 3}, {"LabelConnection"}, {"ComboConnection"},
         {"CheckImageFlip", 4}, {"ComboBrixType"}});
  frame("Frame2", "KQV/KALTOR Head", 0, 4,
        {{"OptionButtonHeadNone", 1}, {"OptionButtonHeadSideport", 1}, {"OptionButtonHeadBasePort", 1},
         {"OptionButtonHeadUpright", 1}, {"CheckBRIX", 2, true}});
  frame("FrameFCSHead", "FCS Head", 0, 4,
        {{"OptionButtonFCSNone", 1}, {"OptionButtonFCSSideport", 1}, {"OptionButtonFCSBaseport", 1}});
  label("LabelNDD", "Check if You want to use any NDD detector", 0);
  frame("FrameNDD", "NDD", 0, 4, {{"CheckNDD", 1}, {"LabelNDD", 3}});
  label("Label3", "Hand Wheel", 0);
  label("Label42", "High Resolution Focus:", 0);
  label("Label43", "Kind:", 0);
  label("Label16", "Position in Objective Revolver:", 0);
  // The row starts are needed here because the rows are not full. The first one uses 2 + 1 + 1 + 1
  // = 5 of eight columns, so without its flag Label42 with two columns would still fit behind the
  // hand wheel options.
  frame("Frame4", "Accessories", 0, kRow,
        {{"CheckStage"}, {"Label3", 1}, {"OptionHandwheelyes", 1}, {"OptionHandwheelno", 1},
         {"Label42", 2, true}, {"CheckZFIN", 1}, {"Label43", 1}, {"ComboZFINs"}, {"Label16", 2, true},
         {"EPosPiezoObj", 1}, {"CmdApplyRevolverPos", 1}, {"CheckPiezo"}, {"CheckTransmissionMirror", 2, true},
         {"OptionTransmMirrorMot", 1}, {"OptionTransmMirrorMan", 1}, {"CheckTransmissionPmt"}});
  label("LabelCameraKind", "Kaltrix Kind", 0);
  label("LabelAdapterLens", "Adapter Lens:", 0);
  frame("FrameCamera", "Camera   ( only for rel > 3.0 )", 0, kRow,
        {{"LabelCameraKind", 1}, {"ComboCamera"}, {"LabelAdapterLens", 1}, {"Option1mag", 1}, {"Option063mag", 1}});

  // Microscope page: the stand, then the inner tabs and their pages.
  label("Label6", "Adjust the exact focus step:", 1);
  // The two escaped bytes are the micro sign in UTF-8. The escape ends at the "m" because that is
  // no hexadecimal digit; a unit beginning with a to f would have to be split off as a string of
  // its own.
  label("Label8", "\xC2\xB5m", 1);
  frame("Frame7", "Microscope", 1, kRow,
        {{"LIDMicroscope"}, {"Label6"}, {"EFocusStep", 1}, {"Label8", 1}, {"CmdFocusStep", 1}});
  // The inner tab control takes its place in `order` before the frames that innerPage later puts
  // on its pages.
  loose({{"SSTab2", kRow, true}});
  label("LabelOptovar", "Optovar:", 1);
  label("LabelBaseport", "Baseport:", 1);
  label("LabelSideport", "Sideport:", 1);
  // Only the caption is set here; the page of this label comes from the frame call that lists it.
  Caption("LabelPort").SetCaption("Port:");
  frame("FrameStand", "Stand", 1, kRow,
        {{"LabelOptovar", 1}, {"ComboOptovar", 3}, {"LabelBaseport", 1}, {"ComboBaseport", 3},
         {"LabelSideport", 1}, {"ComboSideport", 3}, {"LabelPort", 1}, {"ComboCameraPort", 3},
         {"CheckFLShutter", 2, true}, {"CheckMotFielStop"}});
  frame("Frame8", "Reflector", 1, 4, {{"ComboReflectors"}});
  filters("Frame8", userChangeFilter2_);
  frame("Frame9", "Motorized Condensor", 1, 4, {{"ComboCondensor"}});
  filters("Frame9", userChangeFilter3_);
  frame("Frame10", "Transmission Filter Wheels", 1, kRow, {{"OManual"}, {"OEncoded"}, {"OMotorized"}});
  label("LabelReflLamp", "Lamp:", 1);
  label("LabelTransmLamp", "Lamp:", 1);
  // A null caption leaves the caption the frame already has, here and for FrameTransm.
  frame("FrameRefl", nullptr, 1, 4, {{"LabelReflLamp", 1}, {"ComboReflLamp", 3}});
  frame("FrameTransm", nullptr, 1, 4, {{"LabelTransmLamp", 1}, {"ComboTransmLamp", 3}});
  label("Label7", "Nosepiece:", 1);
  label("Label9", "Objectives:", 1);
  // The first row is full with 1 + 3 + 2 + 2 columns. Below the heading each objective takes 1 +
  // 3, so two share a row and the seventh stands alone.
  frame("FrameObjectives", "Objectives", 1, kRow,
        {{"Label7", 1}, {"ComboObjRevolvers", 3}, {"OptionObjname"}, {"OptionObjId"}, {"Label9", kRow, true},
         {"CmdPosObj0", 1}, {"LPosObj0", 3}, {"CmdPosObj1", 1}, {"LPosObj1", 3}, {"CmdPosObj2", 1},
         {"LPosObj2", 3}, {"CmdPosObj3", 1}, {"LPosObj3", 3}, {"CmdPosObj4", 1}, {"LPosObj4", 3},
         {"CmdPosObj5", 1}, {"LPosObj5", 3}, {"CmdPosObj6", 1}, {"LPosObj6", 3}});
  // Inner pages count from 0 like the outer ones. These calls stand at the end of the section
  // because the filters of Frame8 and Frame9 have to be in `order` already.
  innerPage("SSTab2", 0, {"FrameStand", "Frame8", "Frame9", "Frame10"});
  innerPage("SSTab2", 1, {"FrameObjectives"});
  innerPage("SSTab2", 2, {"FrameRefl", "FrameTransm"});

  // Laser Modul page.
  label("Label46", "ML 1-3", 2);
  label("Label47", "ML 4", 2);
  label("Label48", "Special Value:", 2);
  label("Label20", "Connection to Computer:", 2);
  label("LabelUVLaser", "UV Laser:", 2);
  label("LabelNLOLaser", "Tunable Laser:", 2);
  // The second, third and fourth rows fill all eight columns: 1 + 2 + 2 + 1 + 2, then twice four
  // boxes of two. A further laser box therefore needs a row of its own or smaller spans.
  frame("Frame14", "Laser Modul", 2, kRow,
        {{"LIDLasermodul", kRow}, {"Label46", 1, true}, {"CheckArgon"}, {"CheckArgon2"}, {"Label47", 1},
         {"CheckArKr"}, {"CheckHeNeGreen", 2, true}, {"CheckHeNeRed"}, {"CheckEnterprise"}, {"CheckKr413"},
         {"CheckBlueLaser", 2, true}, {"CheckNLO"}, {"CheckBMIR"}, {"CheckAMIR"}, {"Label48", 1, true},
         {"ESpecialValue", 1}, {"CmdApplySpecialValue", 1}, {"Label20", 2, true}, {"LabelUVLaser", 1},
         {"ComboConnectionUVLaser", 1}, {"LabelNLOLaser", 1}, {"ComboConnectionNLOLaser", 1}});
  frame("Frame16", "Tunable Laser", 2, kRow,
        {{"OptionNLOLaserOffline", 3}, {"OptionNLOLaserMaiTai"}, {"OptionNLOLaserChameleon"}});
  label("Label21", "AOTF Connection to Computer:", 2);
  label("Label41", "AOM Connection to Computer:", 2);
  label("Label28", "AOTF Driver Channels", 2);
  label("Label22", "Wavelength:", 2);
  frame("Frame15", "Laser Lines", 2, kRow,
        {{"CheckProgrAOTF"}, {"Label28"}, {"ComboAOTFChannels", 1}, {"Label21", 2, true},
         {"ComboConnectionAOTF", 1}, {"Label41", 2}, {"ComboConnectionAOM", 1}, {"CmdResetAOMCalibration", 2, true},
         {"CmdAOMReset"}, {"CmdLaserConnect"}, {"Label22", 1, true}, {"ENLOWavelength", 1}, {"CmdApplyNLOWavelength", 1}});
  // UV, Vis and IR take 2 + 4 + 2 columns and so share one row of the window. Widening one of them
  // means narrowing another.
  frame("Frame18", "UV", 2, 2,
        {{"CheckLine351", 1}, {"CheckLine364", 1}, {"CheckLine405", 1}, {"CheckLine413", 1}});
  frame("Frame17", "Vis", 2, 4,
        {{"CheckLine458", 1}, {"CheckLine477", 1}, {"CheckLine488", 1}, {"CheckLine514", 1}, {"CheckLine543", 1},
         {"CheckLine568", 1}, {"CheckLine633", 1}});
  frame("Frame19", "IR", 2, 2, {{"CheckLineIR"}});

  // Scan Head page.
  label("Label15", "Filter Wheel:", 3);
  label("Label50", "GS1:", 3);
  label("LabelCollimator", "Collimator", 3);
  label("Label49", "Default Position:", 3);
  frame("Frame13", "Scan Head", 3, kRow, {{"LScanHeadConf", kRow}});
  // As with SSTab2, the inner tabs go into `order` ahead of their frames.
  loose({{"SSTab3", kRow, true}});
  frame("FrameFilters", "Filters", 3, kRow, {{"Label15", 1}, {"ComboScanFilterWheel", 3}});
  filters("FrameFilters", userChangeFilter1_);
  // Nine boxes of two columns leave half of the fifth row free. Label50 and LGS1Default, one
  // column each, would slip into that gap beside CheckExtDetector2 if Label50 did not begin a row.
  frame("Frame21", "Detectors", 3, 4,
        {{"CheckPmt1"}, {"CheckPmt2"}, {"CheckPmt3"}, {"CheckPmt4"}, {"CheckBrixDetector"}, {"CheckMonitorDiode"},
         {"CheckFiberOut"}, {"CheckExtDetector1"}, {"CheckExtDetector2"}, {"Label50", 1, true}, {"LGS1Default", 1}});
  // Two items of two columns make a row, so the list reads as a table: the collimator's box on the
  // left, its default position on the right, under the two headings.
  frame("Frame20", "Collimators", 3, 4,
        {{"LabelCollimator"}, {"Label49"}, {"CheckColliVis"}, {"LDefaultVis"}, {"CheckColliUV"}, {"LDefaultUV"},
         {"CheckColliIR"}, {"LDefaultIR"}});
  innerPage("SSTab3", 0, {"FrameFilters"});
  innerPage("SSTab3", 1, {"Frame21", "Frame20"});

  // FCS page.
  label("LabelReleases", "Only for releases > 3.0:", 4);
  label("LabelDampening", "Dampening Voltage", 4);
  label("LabelU100", "100%", 4);
  label("LabelU10", "10%", 4);
  label("LabelU1", "1%", 4);
  label("LabelU01", "0.1%", 4);
  label("LabelPiezoConnection", "Connection to Computer:", 4);
  label("LabelFCSLines", "Laser Lines", 4);
  loose({{"LabelReleases", kRow}});
  // Each caption is followed by its field with one column each, which gives two pairs to a row;
  // the order of the list keeps a caption next to its own value.
  frame("FrameFCSLaser", "Laser Modul", 4, 4,
        {{"CheckFading", kRow}, {"LabelDampening", kRow}, {"LabelU100", 1}, {"EU100", 1}, {"LabelU10", 1},
         {"EU10", 1}, {"LabelU1", 1}, {"EU1", 1}, {"LabelU01", 1}, {"EU01", 1}, {"CheckShutters", kRow}});
  frame("Frame11", "Piezo XY Stage", 4, 4,
        {{"CheckPiezo1", kRow}, {"LabelPiezoConnection"}, {"ComboConnectionPiezo"}});
  frame("FrameFCSFilterWheels", "Filterwheels", 4, 4, {{"ComboFCSFilterWheel"}});
  filters("FrameFCSFilterWheels", userChangeFilter4_);
  frame("FrameFCSUnit", "FCS Head", 4, 4,
        {{"LIDFCS", kRow}, {"LabelFCSLines", kRow}, {"Label458", 1}, {"Label477", 1}, {"Label488", 1},
         {"Label514", 1}, {"Label543", 1}, {"Label568", 1}, {"Label633", 1}});

  // NDD page: the two light paths.
  label("LabelNDDReflSplitter", "Beamsplitter:", 5);
  label("LabelNDDTransmSplitter", "Beamsplitter:", 5);
  label("LabelNDDReflFilters", "Emission Filters:", 5);
  label("LabelNDDTransmFilters", "Emission Filters:", 5);
  // LabelNDDReflSplitter is the last item on purpose: its two columns and the name and code
  // options that filters adds next, one column each, make up a row of four.
  frame("PictureReflection", "Reflection", 5, 4,
        {{"CheckNDD2"}, {"CheckNDD3"}, {"CheckLampRefl"}, {"LabelNDDReflSplitter", 2, true}});
  filters("PictureReflection", userChangeFilter5_);
  // The caption and the list of the emission filters go between the two filters calls, so that the
  // first set of buttons stands under "Beamsplitter:" and the second under "Emission Filters:".
  loose({{"LabelNDDReflFilters", 2, true}, {"ComboNDDRefl"}});
  // loose sets no frame, so the two controls are put into the frame here; they stay within its
  // block because their names already stand between those of its filters.
  for (const char* name : {"LabelNDDReflFilters", "ComboNDDRefl"}) Get<forms::Control>(name).SetFrame("PictureReflection").SetPage(5);
  filters("PictureReflection", userChangeFilter6_);
  frame("PictureTransmission", "Transmission", 5, 4,
        {{"CheckNDD1"}, {"CheckNDD4"}, {"OptNDD"}, {"OptD"}, {"CheckLampTransm"},
         {"LabelNDDTransmSplitter", 2, true}});
  // The same sequence as for the reflection path: splitter buttons, caption and list, frame and
  // page, then the emission filter buttons.
  filters("PictureTransmission", userChangeFilter7_);
  loose({{"LabelNDDTransmFilters", 2, true}, {"ComboNDDTransm"}});
  for (const char* name : {"LabelNDDTransmFilters", "ComboNDDTransm"})
    Get<forms::Control>(name).SetFrame("PictureTransmission").SetPage(5);
  filters("PictureTransmission", userChangeFilter8_);

  // Firmware page.
  label("Label18", "Can Node:", 6);
  label("Label19", "Firmware Version:", 6);
  label("Label23", "Laser:", 6);
  label("Label24", "Firmware Version:", 6);
  // No frame on this page. The labels got page 6 just above, while the other controls listed keep
  // the page they already have.
  loose({{"Label18", 1}, {"ComboCanNode"}, {"Label19", 1}, {"EFWVersion", 1}, {"CmdStoreFWVersion", 1},
         {"LSummary", kRow}, {"Label23", 1, true}, {"ComboLaser"}, {"Label24", 1}, {"EFWVersionLaser", 1},
         {"CmdStoreLaserFWVersion", 1}, {"CmdSaveHiddenCopy", 4, true}, {"Label30"}, {"LMsgHiddenCopy"},
         {"Label4"}, {"EScsi"}, {"CmdSetSCSI"}});

  // Under the pages: the message line, the history and the store; the menus.
  label("LabelHistory", "History:", -1);
  Text("LMsg").SetBorderless(true);
  Text("LMsg").SetForeColor(kRed);
  Text("LMsg").SetBold();
  // The values the pages are about stand out from their captions.
  for (const char* value : {"LConfiguration", "LIDMicroscope"}) Caption(value).SetBold();
  // The seven labels LPosObj0 to LPosObj6 listed in FrameObjectives; the count has to follow that
  // list.
  for (int i = 0; i < 7; ++i) Caption("LPosObj" + std::to_string(i)).SetBold().SetBordered();
  Caption("Label30").SetForeColor(kRed);
  Caption("LMsgHiddenCopy").SetForeColor(kRed);
  // loose calls SetSpan for LMsg with columns only, which is why the span over two rows is set
  // after this call and not before it.
  loose({{"LMsg", kRow}, {"LabelHistory", 1, true}, {"ComboHistory", 3}, {"CmdRestore"}, {"CmdStore", 2, true},
         {"CmdCancel"}});
  // Two rows: a message of two sentences stays whole inside the window.
  Text("LMsg").SetSpan(kRow, 2);
  // The menu entries are not in `order`, so they take no place among the columns.
  Button("mnuSaveas").SetMenu("&File");
  Button("mnuExit").SetMenu("&File");
  Button("mnuAbout").SetMenu("&Help");
  // Arrange receives only names, so whatever it needs to know of a control has to be set on the
  // control by now. It stays the last step.
  Arrange(order);
}

}  // namespace yrel::setarn
