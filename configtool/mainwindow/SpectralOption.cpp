// The spectral detector edition of the scan head: its devices taken from
// the template and switched, the signal processor's software file, the
// input channels and routing of the detectors, the " ZOV" mark of the
// scan unit and the video switch tables.
#include <string>
#include <vector>

#include "configtool/mainwindow/Form1.h"
#include "configtool/tools/SystemDatabase.h"
#include "configtool/tools/Tools.h"

namespace yrel::setarn {
namespace {

constexpr const char* kReplaced = "Brix Objects to disable";
constexpr const char* kZovMark = "ZOV";

struct TemplateTable {
  const char* source;
  const char* destination;
  const char* keyField;
};

// One device kind: its template tables in merge order, the first lists the devices switched.
struct DeviceKind {
  std::vector<TemplateTable> tables;
  const char* listed;
  const char* listedIn;
};

const std::vector<DeviceKind>& DeviceKinds() {
  static const std::vector<DeviceKind> kinds = {
      {{{"Available Interfaces BRIX", "Available Interfaces", "ID Available"}},
       "Available Interfaces BRIX",
       "Available Interfaces"},
      {{{"Available DACs BRIX", "Available DACs", "ID Available"},
        {"Calibration DACs BRIX", "Calibration DACs", "ID Available"}},
       "Available DACs BRIX",
       "Available DACs"},
      {{{"Potential DIOs BRIX", "Potential DIOs", "ID Potential"},
        {"Available DIOs BRIX", "Available DIOs", "ID Available"},
        {"Calibration DIOs BRIX", "Calibration DIOs", "ID Available"}},
       "Available DIOs BRIX",
       "Available DIOs"},
      {{{"Available Servos BRIX", "Available Servos", "ID Available"},
        {"Calibration Servos BRIX", "Calibration Servos", "ID Available"}},
       "Available Servos BRIX",
       "Available Servos"},
      {{{"Available Integrators BRIX", "Available Integrators", "ID Available"},
        {"Calibration Integrators BRIX", "Calibration Integrators", "ID Available"}},
       "Available Integrators BRIX",
       "Available Integrators"},
      {{{"Available High Voltage Supplies BRIX", "Available High Voltage Supplies", "ID Available"},
        {"Calibration High Voltage Supplies BRIX", "Calibration High Voltage Supplies", "ID Available"}},
       "Available High Voltage Supplies BRIX",
       "Available High Voltage Supplies"},
      {{{"Available Point Detectors BRIX", "Available Point Detectors", "ID Available"},
        {"Calibration Point Detectors BRIX", "Calibration Point Detectors", "ID Available"}},
       "Available Point Detectors BRIX",
       "Available Point Detectors"},
      {{{"Available Amplifiers BRIX", "Available Amplifiers", "ID Available"},
        {"Calibration Amplifiers BRIX", "Calibration Amplifiers", "ID Available"}},
       "Available Amplifiers BRIX",
       "Available Amplifiers"}};
  return kinds;
}

// Input channel numbers with the edition on and off.
struct Channel {
  const char* table;
  const char* id;
  short on, off;
};

const Channel kChannels[] = {
    {"Available Point Detectors", "NDD_Pmt6", 2, 6}, {"Available Point Detectors", "NDD_Pmt7", 3, 7},
    {"Available Point Detectors", "NDD_Pmt8", 4, 8}, {"Available Point Detectors", "Pmt1", 0, 1},
    {"Available Point Detectors", "Pmt2", 0, 2},     {"Available Point Detectors", "Pmt3", 0, 3},
    {"Available Point Detectors", "Pmt4", 0, 4},     {"Available Point Detectors", "PmtD", 1, 5},
    {"Available Point Detectors", "PmtM", 0, 8},     {"Available Integrators", "Integrator6", 2, 6},
    {"Available Integrators", "Integrator7", 3, 7},  {"Available Integrators", "Integrator8", 4, 8},
    {"Available Integrators", "IntegratorD", 1, 5}};

const std::pair<const char*, const char*> kRouting[] = {
    {"Pmt2", "I/Integrator2"}, {"Pmt3", "I/Integrator3"}, {"Pmt4", "I/Integrator4"}, {"PmtM", "I/IntegratorM"}};

constexpr const char* kVideoSwitchesQuery =
    "SELECT [Available Video Switches].[ID Available], [Available Video Switches].Status, [Available Video "
    "Switches].Control, [Potential Video Switches].Kind, [Potential Video Switches].[Input Channels], [Potential "
    "Video Switches].[Output Channels], [Potential Video Switches].[Track Registers], [Available Video "
    "Switches].Summary FROM [Available Video Switches] INNER JOIN [Potential Video Switches] ON [Available Video "
    "Switches].[ID Potential] = [Potential Video Switches].[ID Potential];";

bool InTemplate(CDaoDatabase* templateDatabase, const char* table) {
  return Tools::TableExists(*templateDatabase, table);
}

void WriteChannelsAndRouting(bool on) {
  for (const Channel& channel : kChannels)
    Tools::UpdateField(channel.table, "ID Available", channel.id, "Input Channel No",
                       COleVariant(on ? channel.on : channel.off));
  for (const auto& [detector, integrator] : kRouting)
    Tools::UpdateField("Available Point Detectors", "ID Available", detector, "Next Electrical Device",
                       COleVariant(on ? "I/IntegratorZOV" : integrator));
}

void CreateTable(const char* name, const std::vector<std::pair<const char*, short>>& fields) {
  CDaoTableDef table(SystemDatabase());
  table.Create(name);
  for (const auto& [field, type] : fields) table.CreateField(field, type, type == dbText ? 50 : 4);
  table.Append();
  table.Close();
}

void WriteSoftwareFile(const char* file) {
  Tools::UpdateField("Available Dsps", "ID Available", "Dsp1", "Software File", COleVariant(file));
}

}  // namespace

void Form1::BrixClick() {
  if (!HandlersActive) return;
  const int pointer = MousePointer();
  SetMousePointer(forms::kHourglass);
  // A grayed box counts as unchecked.
  if (Check("CheckBRIX").Value() == forms::CheckBox::kChecked)
    SwitchBrixOn();
  else
    SwitchBrixOff();
  LoadAllPages();
  SetMousePointer(pointer);
}

void Form1::SwitchBrixOn() {
  CDaoDatabase* templates = TemplateDatabase();
  if (InTemplate(templates, kReplaced)) SetListedObjectsInUse(kReplaced, "", false);
  for (const DeviceKind& kind : DeviceKinds()) {
    for (const TemplateTable& table : kind.tables)
      if (InTemplate(templates, table.source)) MergeTemplateRecords(table.source, table.destination, table.keyField);
    if (InTemplate(templates, kind.listed)) SetListedObjectsInUse(kind.listed, kind.listedIn, true);
  }
  WriteSoftwareFile("kvistbrix.bin");
  WriteChannelsAndRouting(true);
  SetBrixScanUnitMark(true);

  CDaoDatabase& system = *SystemDatabase();
  if (!Tools::TableExists(system, "Available Video Switches")) {
    CreateTable("Available Video Switches",
                {{"ID Available", dbText}, {"Status", dbText}, {"ID Potential", dbText}, {"Control", dbText},
                 {"Summary", dbText}});
    if (InTemplate(templates, "Available Video Switches BRIX"))
      MergeTemplateRecords("Available Video Switches BRIX", "Available Video Switches", "ID Available");
    if (!Tools::TableExists(system, "Potential Video Switches")) {
      CreateTable("Potential Video Switches", {{"ID Potential", dbText},
                                               {"Kind", dbText},
                                               {"Input Channels", dbLong},
                                               {"Output Channels", dbLong},
                                               {"Track Registers", dbLong}});
      if (InTemplate(templates, "Potential Video Switches BRIX"))
        MergeTemplateRecords("Potential Video Switches BRIX", "Potential Video Switches", "ID Potential");
    }
    if (!QueryExists("Ketra Video Switches")) {
      CDaoQueryDef query(&system);
      query.Create("Ketra Video Switches", kVideoSwitchesQuery);
      query.Append();
    }
  }
  if (InTemplate(templates, "Available Video Switches BRIX"))
    SetListedObjectsInUse("Available Video Switches BRIX", "Available Video Switches", true);
}

void Form1::SwitchBrixOff() {
  CDaoDatabase* templates = TemplateDatabase();
  if (InTemplate(templates, kReplaced)) SetListedObjectsInUse(kReplaced, "", true);
  for (const DeviceKind& kind : DeviceKinds())
    if (InTemplate(templates, kind.listed)) SetListedObjectsInUse(kind.listed, kind.listedIn, false);
  WriteSoftwareFile("kvistdsp.bin");
  if (Tools::TableExists(*SystemDatabase(), "Available Video Switches") &&
      InTemplate(templates, "Available Video Switches BRIX"))
    SetListedObjectsInUse("Available Video Switches BRIX", "Available Video Switches", false);
  WriteChannelsAndRouting(false);
  SetBrixScanUnitMark(false);
}

void Form1::SetBrixScanUnitMark(bool present) {
  CDaoRecordset systems(SystemDatabase());
  systems.Open(dbOpenDynaset, "Available Systems");
  if (systems.IsEOF()) return;
  // The mark is a word of its own, so a Fiber Out mark beside it stays intact.
  const std::string unit = Tools::NullToEmpty(systems.GetFieldValue("ID Scan Unit"));
  const std::string changed = WithUnitMark(unit, kZovMark, present);
  if (changed == unit) return;
  systems.Edit();
  systems.SetFieldValue("ID Scan Unit", COleVariant(changed));
  systems.Update();
}

}  // namespace yrel::setarn
