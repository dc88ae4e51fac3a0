// The Configuration page's scan head and FCS head: their ports, their
// devices switched on and off, the scan head memory and the lasers' LED control.
#include "configtool/mainwindow/Form1.h"
#include "configtool/mainwindow/VersionMark.h"
#include "configtool/tools/SystemDatabase.h"
#include "configtool/tools/Tools.h"

namespace yrel::setarn {
namespace {

// Both option groups can stand at "none" at once. The message then only warns: HeadNoneClick and
// FcsNoneClick still carry the removal out, so code reading the system record has to cope with a
// system that has no head.
constexpr const char* kNoHeadMessage = "There is no scan head and no FCS head, you must have 1 head!";

// An Automation Boolean is -1 for true and 0 for false, so a plain 1 would not compare equal to
// true in the database.
COleVariant Flag(bool value) { return COleVariant(short(value ? -1 : 0), VT_BOOL); }

// Reads the first record only. An empty table raises a database error instead of yielding an empty
// name, so that MarkVersion never writes a mark onto a name that was not there; a Null name reads
// as empty.
std::string VersionName() {
  CDaoRecordset versions(SystemDatabase());
  versions.Open(dbOpenSnapshot, "System Versions");
  if (versions.IsEOF()) dao::ThrowDaoError(dao::kErrNoCurrentRecord, "System Versions");
  return Tools::NullToEmpty(versions.GetFieldValue("Version Name"));
}

// The port is not stored in a field of its own but as a mark within the version name, so the name
// is read, changed and written back, which keeps the rest of its text.
void MarkVersion(bool sidePort) {
  const std::string version = VersionName();
  Tools::UpdateFirstRecord("System Versions", "Version Name",
                           COleVariant(sidePort ? WithSidePortMark(version) : WithoutSidePortMark(version)));
}

std::string ScanUnit() {
  CDaoRecordset systems(SystemDatabase());
  systems.Open(dbOpenSnapshot, "Available Systems");
  if (systems.IsEOF()) dao::ThrowDaoError(dao::kErrNoCurrentRecord, "Available Systems");
  return Tools::NullToEmpty(systems.GetFieldValue("ID Scan Unit"));
}

// Acts on the first record of "Available Systems", the one ScanUnit reads. The table is treated as
// holding the one system being configured.
void SetSystem(const std::string& field, const std::string& value) {
  Tools::UpdateFirstRecord("Available Systems", field, COleVariant(value));
}

// In this file a device in use gets a single blank, not an empty text, and a device switched off
// gets "Do not use".
void SetStatus(const std::string& table, const std::string& id, const char* status) {
  Tools::UpdateField(table, "ID Available", id, "Status", COleVariant(status));
}

// The table lives in the template database, not in the working copy.
constexpr const char* kFcsMemory = "FCS Head Memory";
// These are the fields of the system record that FcsNoneClick overwrites. A further field changed
// there has to be added here too, or it would not come back with the head.
constexpr const char* kSystemFields[] = {"ID Available", "ID Configuration", "ID FCS Unit"};

}  // namespace

// Any choice other than "none" counts as a fitted head, so the upright option needs no test of its
// own.
bool Form1::ScanHeadSelected() const { return !Option("OptionButtonHeadNone").Value(); }
bool Form1::FcsHeadSelected() const { return !Option("OptionButtonFCSNone").Value(); }

// Writes the same text into every laser record, in use or not. Differences between lasers are lost
// by this, which is why RememberFcsHead saves the field laser by laser beforehand.
void Form1::SetLaserLedControl(const std::string& text) {
  CDaoRecordset lasers(SystemDatabase());
  lasers.Open(dbOpenDynaset, "SELECT * FROM [Available Lasers]");
  for (; !lasers.IsEOF(); lasers.MoveNext()) {
    lasers.Edit();
    lasers.SetFieldValue("Control LED", COleVariant(text));
    lasers.Update();
  }
}

// The template list names the devices, the working copy holds their records. Switching off reaches
// every listed device; switching on is selective. With inUse true, a device with "IsStandard" set
// becomes " " and one without it becomes "Do not use", even if it was usable before.
void Form1::SetFcsHeadObjects(const std::string& list, bool inUse) {
  CDaoRecordset rows(TemplateDatabase());
  rows.Open(dbOpenSnapshot, ("SELECT * FROM [" + list + "]").c_str());
  for (; !rows.IsEOF(); rows.MoveNext()) {
    const std::string id = Tools::NullToEmpty(rows.GetFieldValue("ID Available"));
    const std::string table = Tools::NullToEmpty(rows.GetFieldValue("Table"));
    // A listed device without a record in this working copy is passed over; no record is created
    // here.
    if (!Tools::RecordExists(*SystemDatabase(), table, "ID Available", id)) continue;
    // An empty "IsStandard" counts as not standard.
    SetStatus(table, id, inUse && Tools::IsTrue(rows.GetFieldValue("IsStandard")) ? " " : "Do not use");
  }
}

// Works like SetFcsHeadObjects, but this list keeps the device id in "Object", not in "ID
// Available".
void Form1::SetScanHeadObjects(const std::string& list, bool inUse) {
  CDaoRecordset rows(TemplateDatabase());
  rows.Open(dbOpenSnapshot, ("SELECT * FROM [" + list + "]").c_str());
  for (; !rows.IsEOF(); rows.MoveNext()) {
    const std::string id = Tools::NullToEmpty(rows.GetFieldValue("Object"));
    const std::string table = Tools::NullToEmpty(rows.GetFieldValue("Table"));
    if (!Tools::RecordExists(*SystemDatabase(), table, "ID Available", id)) continue;
    // BRIX devices are switched on by the BRIX option only; an empty flag is no BRIX device.
    SetStatus(table, id, inUse && !Tools::IsTrue(rows.GetFieldValue("BRIX")) ? " " : "Do not use");
  }
}

// Brings the records of an FCS head from the template into the working copy. Each row gives source
// table, destination table and key field. The merges come in two groups because "Available
// Switches" must have its "Close" field before switch records are merged into it.
void Form1::MergeFcsTemplateTables() {
  static const char* const kFirst[][3] = {
      {"Available Interfaces FCS", "Available Interfaces", "ID Available"},
      {"Available Servos FCS", "Available Servos", "ID Available"},
      {"Calibration Servos FCS", "Calibration Servos", "ID Available"},
      {"Available Collimators FCS", "Available Collimators", "ID Available"},
      {"Available DIOs FCS", "Available DIOs", "ID Available"},
      {"Calibration DIOs FCS", "Calibration DIOs", "ID Available"},
      {"Available FilterSets FCS", "Available FilterSets", "ID Available"},
      {"Available Pinholes FCS", "Available Pinholes", "ID Available"},
      {"Calibration Pinholes FCS", "Calibration Pinholes", "ID Available"},
      {"Potential Switches FCS", "Potential Switches", "ID Potential"}};
  static const char* const kSecond[][3] = {
      {"Available Switches FCS", "Available Switches", "ID Available"},
      {"Available Temperature Sensors FCS", "Available Temperature Sensors", "ID Available"},
      {"Calibration Temperature Sensors FCS", "Calibration Temperature Sensors", "ID Available"}};
  for (const auto& merge : kFirst) MergeTemplateRecords(merge[0], merge[1], merge[2]);
  // A working copy without "Available Switches" fails here with the engine's error.
  if (!FieldExists("Available Switches", "Close")) AddField("Available Switches", "Close", dbLong);
  for (const auto& merge : kSecond) MergeTemplateRecords(merge[0], merge[1], merge[2]);
  // Runs after the merges, when the filter sets of the FCS head are already in the working copy.
  RunLoader("CopyFilterPlacements");
  CopyTemplateQuery("Ketra Switches FCS", "Ketra Switches");
}

// Brings the scan head's devices back in one of two ways: from the memory HeadNoneClick wrote, or,
// when that is empty and ScanHeadWasNone is set, from the template's list. Two kinds of rows are
// in the memory. The "Available Systems" row carries the scan unit in its "ID Available" field;
// every other row is a device. A device that was usable has "Removed" set and gets " " again,
// while one that was already off stays off.
void Form1::RestoreScanHead() {
  if (IsKaltor) return;
  CDaoRecordset memory(TemplateDatabase());
  memory.Open(dbOpenDynaset, "SELECT * FROM [Scan Head Memory]");
  // Has to be taken before the loop, which deletes every row it visits.
  const bool remembered = !memory.IsEOF();
  for (; !memory.IsEOF(); memory.MoveNext()) {
    const std::string table = Tools::NullToEmpty(memory.GetFieldValue("Table"));
    const std::string id = Tools::NullToEmpty(memory.GetFieldValue("ID Available"));
    if (table == "Available Systems")
      SetSystem("ID Scan Unit", id);
    else if (Tools::IsTrue(memory.GetFieldValue("Removed")))
      SetStatus(table, id, " ");
    // Each row is used once. The deleted record stays current until the loop's MoveNext, so
    // nothing may read its fields after this.
    memory.Delete();
  }
  if (remembered) {
    ScanHeadWasNone = false;
  } else if (ScanHeadWasNone) {
    // This call leaves BRIX devices off, so a system with a ZOV unit gets them through the
    // option's own handler afterwards.
    SetScanHeadObjects("Scan Head Objects", true);
    if (HasZovUnit) RunHandler("CheckBRIX");
  }
}

// Must run before the first change of a removal, since it saves the values as they stand in the
// working copy. Every value becomes one row of table, id, field and value, so RestoreFcsHead can
// write rows back without knowing what they mean.
void Form1::RememberFcsHead() {
  CDaoDatabase& templ = *TemplateDatabase();
  // A template written before the memory existed gets it here.
  if (!Tools::TableExists(templ, kFcsMemory))
    templ.Execute("CREATE TABLE [FCS Head Memory] ([Table] TEXT(50), [ID Available] TEXT(50), [Field] TEXT(50), "
                  "[Value] TEXT(255))");
  // Only the latest removal is kept; rows left from an earlier one would otherwise be written back
  // as well.
  templ.Execute("DELETE FROM [FCS Head Memory]");
  CDaoRecordset memory(TemplateDatabase());
  memory.Open(dbOpenDynaset, "SELECT * FROM [FCS Head Memory]");
  const auto remember = [&memory](const std::string& table, const std::string& id, const char* field,
                                  const COleVariant& value) {
    memory.AddNew();
    memory.SetFieldValue("Table", COleVariant(table));
    memory.SetFieldValue("ID Available", COleVariant(id));
    memory.SetFieldValue("Field", COleVariant(field));
    memory.SetFieldValue("Value", value);
    memory.Update();
  };

  CDaoRecordset systems(SystemDatabase());
  systems.Open(dbOpenSnapshot, "Available Systems");
  if (systems.IsEOF()) dao::ThrowDaoError(dao::kErrNoCurrentRecord, "Available Systems");
  // The id stays empty because the system record is found as the first of its table, not by key.
  for (const char* field : kSystemFields)
    remember("Available Systems", "", field, systems.GetFieldValue(field));

  CDaoRecordset lasers(SystemDatabase());
  lasers.Open(dbOpenSnapshot, "Available Lasers");
  for (; !lasers.IsEOF(); lasers.MoveNext())
    remember("Available Lasers", Tools::NullToEmpty(lasers.GetFieldValue("ID Available")), "Control LED",
             lasers.GetFieldValue("Control LED"));

  CDaoRecordset objects(TemplateDatabase());
  objects.Open(dbOpenSnapshot, "SELECT * FROM [FCS Head Objects]");
  for (; !objects.IsEOF(); objects.MoveNext()) {
    const std::string id = Tools::NullToEmpty(objects.GetFieldValue("ID Available"));
    const std::string table = Tools::NullToEmpty(objects.GetFieldValue("Table"));
    // The same test as in SetFcsHeadObjects: a device that removal will not touch is not
    // remembered.
    if (Tools::RecordExists(*SystemDatabase(), table, "ID Available", id))
      remember(table, id, "Status", Tools::LookupField(table, "ID Available", id, "Status"));
  }
}

// Writes the saved values back and uses up the rows. False means that nothing was remembered,
// either because the table does not exist or because it is empty, and tells FcsPortClick to take
// the template's devices.
bool Form1::RestoreFcsHead() {
  if (!Tools::TableExists(*TemplateDatabase(), kFcsMemory)) return false;
  CDaoRecordset memory(TemplateDatabase());
  memory.Open(dbOpenDynaset, "SELECT * FROM [FCS Head Memory]");
  if (memory.IsEOF()) return false;
  // The scan head cannot be taken off while the FCS head is off, so what
  // followed it is still true.
  for (; !memory.IsEOF(); memory.MoveNext()) {
    const std::string table = Tools::NullToEmpty(memory.GetFieldValue("Table"));
    const std::string field = Tools::NullToEmpty(memory.GetFieldValue("Field"));
    const COleVariant value = memory.GetFieldValue("Value");
    if (table == "Available Systems")
      Tools::UpdateFirstRecord(table, field, value);
    else
      Tools::UpdateField(table, "ID Available", Tools::NullToEmpty(memory.GetFieldValue("ID Available")), field, value);
    memory.Delete();
  }
  return true;
}

// Takes the scan head off: saves the scan unit and the state of each listed device, then switches
// the devices off. While HandlersActive is false only the BRIX box is disabled and no data
// changes.
void Form1::HeadNoneClick() {
  if (HandlersActive) {
    const int pointer = MousePointer();
    SetMousePointer(forms::kHourglass);
    ShowMessage(FcsHeadSelected() ? "" : kNoHeadMessage);

    // Read before the field is set to "None" below, otherwise the real unit would be lost.
    std::string scanUnit = ScanUnit();
    // Only a system that keeps its FCS head is renamed to the FCS-only ids; without one the system
    // and configuration ids stay as they are.
    if (FcsHeadSelected()) {
      SetSystem("ID Available", "Cirvexon2");
      SetSystem("ID Configuration", "Conf3.0_FCS2");
    }
    SetSystem("ID Scan Unit", "None");

    // The memory keeps the scan unit of an earlier removal.
    CDaoRecordset memory(TemplateDatabase());
    memory.Open(dbOpenDynaset, "SELECT * FROM [Scan Head Memory]");
    // If "none" is chosen twice, the system record already says "None" the second time. The unit
    // saved by the first removal is therefore taken over from the old row before that row is
    // deleted.
    for (; !memory.IsEOF(); memory.MoveNext()) {
      if (Tools::NullToEmpty(memory.GetFieldValue("Table")) == "Available Systems")
        scanUnit = Tools::NullToEmpty(memory.GetFieldValue("ID Available"));
      memory.Delete();
    }
    memory.AddNew();
    memory.SetFieldValue("Table", COleVariant("Available Systems"));
    memory.SetFieldValue("ID Available", COleVariant(scanUnit));
    memory.Update();

    CDaoRecordset objects(TemplateDatabase());
    objects.Open(dbOpenSnapshot, "SELECT * FROM [Scan Head Objects]");
    for (; !objects.IsEOF(); objects.MoveNext()) {
      const std::string id = Tools::NullToEmpty(objects.GetFieldValue("Object"));
      const std::string table = Tools::NullToEmpty(objects.GetFieldValue("Table"));
      if (!Tools::RecordExists(*SystemDatabase(), table, "ID Available", id)) continue;
      memory.AddNew();
      memory.SetFieldValue("Table", COleVariant(table));
      memory.SetFieldValue("ID Available", COleVariant(id));
      // The old status has to be looked up before SetStatus overwrites it. A status of " " gives
      // -1 here and "Do not use" gives 0.
      memory.SetFieldValue("Removed",
                           Flag(Tools::IsStatusUsable(Tools::LookupField(table, "ID Available", id, "Status"))));
      memory.Update();
      SetStatus(table, id, "Do not use");
    }
    memory.Close();

    Check("CheckNDD").SetChecked(false);
    Check("CheckTransmissionPmt").SetChecked(false);
    SetLaserLedControl("FCS_LED");
    if (Tools::IsAvailableEntryUsable("Available Temperature Sensors", "ZOV Temperature Sensor"))
      SetStatus("Available Temperature Sensors", "ZOV Temperature Sensor", "Do not use");
    LoadAllPages();
    SetMousePointer(pointer);
  }
  // Stands outside the HandlersActive test so that the box also follows the option while pages are
  // being loaded.
  Check("CheckBRIX").SetEnabled(false);
}

// Fits the scan head to a port. The FCS head decides first: with it the system is "KQV-FCS" even
// on a KALTOR system, and only without it does IsKaltor choose between the other two ids. The
// devices are restored before LoadAllPages, so that the pages show them.
void Form1::HeadPortClick(bool sidePort) {
  if (HandlersActive) {
    const int pointer = MousePointer();
    SetMousePointer(forms::kHourglass);
    ShowMessage("");
    MarkVersion(sidePort);
    SetSystem("ID Available", FcsHeadSelected() ? "KQV-FCS" : IsKaltor ? "KQV 7 KALTOR" : "KQV770");
    RestoreScanHead();
    SetLaserLedControl(FcsHeadSelected() ? "REG100,FCS_LED" : "REG100");
    RunLoader("ApplyImageFlip");
    LoadAllPages();
    SetMousePointer(pointer);
  }
  if (!IsKaltor) Check("CheckBRIX").SetEnabled(true);
}

// Unlike the port options, this one leaves the version name and the system id alone.
void Form1::HeadUprightClick() {
  if (HandlersActive) {
    const int pointer = MousePointer();
    SetMousePointer(forms::kHourglass);
    ShowMessage("");
    RestoreScanHead();
    LoadAllPages();
    SetMousePointer(pointer);
  }
  if (!IsKaltor) Check("CheckBRIX").SetEnabled(true);
}

// Removes the FCS head. With a scan head left, the system returns to "KQV770" and the
// configuration id the window started with; otherwise both ids say that there is none.
void Form1::FcsNoneClick() {
  if (!HandlersActive) return;
  const int pointer = MousePointer();
  SetMousePointer(forms::kHourglass);
  const bool scanHead = ScanHeadSelected();
  ShowMessage(scanHead ? "" : kNoHeadMessage);
  // Comes first among the database steps, because each one after it overwrites something saved
  // here.
  RememberFcsHead();
  SetSystem("ID Available", scanHead ? "KQV770" : "NONE");
  SetSystem("ID Configuration", scanHead ? InitialConfigurationId : "None");
  SetSystem("ID FCS Unit", "None");
  SetFcsHeadObjects("FCS Head Objects", false);
  SetLaserLedControl("REG100");
  LoadAllPages();
  SetMousePointer(pointer);
}

// Fits the FCS head. The ids and the LED text are written first and RestoreFcsHead runs later, so
// remembered values replace them. An initial configuration "A" becomes "Conf3.0&3.0_A"; one that
// already contains an underscore leaves the field untouched. For the version mark, side port with
// a scan head present gives true != true, so the mark is removed, while side port without a scan
// head sets it.
void Form1::FcsPortClick(bool sidePort) {
  if (!HandlersActive) return;
  const int pointer = MousePointer();
  SetMousePointer(forms::kHourglass);
  const bool scanHead = ScanHeadSelected();
  SetSystem("ID FCS Unit", "Cirvexon2");
  SetSystem("ID Available", scanHead ? "KQV-FCS" : "Cirvexon2");
  if (!scanHead)
    SetSystem("ID Configuration", "Conf3.0_FCS2");
  else if (InitialConfigurationId.find('_') == std::string::npos)
    SetSystem("ID Configuration", "Conf3.0&3.0_" + InitialConfigurationId);
  // The FCS head takes the port the scan head leaves free.
  MarkVersion(sidePort != scanHead);
  SetLaserLedControl(scanHead ? "REG100,FCS_LED" : "FCS_LED");
  // A head taken off comes back with its own devices and names; only a head
  // fitted for the first time takes the template's.
  if (!RestoreFcsHead()) {
    // The merge must precede SetFcsHeadObjects, which skips devices that have no record yet.
    MergeFcsTemplateTables();
    SetFcsHeadObjects("FCS Head Objects", true);
  }
  LoadAllPages();
  SetMousePointer(pointer);
}

}  // namespace yrel::setarn
