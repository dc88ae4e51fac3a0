// The serial and CAN connections of the microscope, the lasers, the AOTF and
// AOM drivers and the piezo stage: configuring a port from the template's
// settings, the conflict warning, and re-applying the other devices' ports.
#include <set>
#include <vector>

#include "configtool/mainwindow/Form1.h"
#include "configtool/tools/SystemDatabase.h"
#include "configtool/tools/Tools.h"

namespace yrel::setarn {
namespace {

// All six boxes are locked together during a change, since changing one device can rewrite the
// ports of the others.
constexpr const char* kConnectionCombos[] = {"ComboConnection",     "ComboConnectionUVLaser", "ComboConnectionNLOLaser",
                                             "ComboConnectionAOTF", "ComboConnectionAOM",     "ComboConnectionPiezo"};
constexpr long kConflictWaitMs = 2000;

// A device driven through an interface: its record and its conflict message.
struct Device {
  const char* name;   // the conflict check's name
  const char* table;  // null for the microscope: its CAN bus interfaces
  const char* message;
};

// Where a table is given, the name is also the record's "ID Available". Callers of
// CheckConnectionConflict must pass exactly these names, or a device would be reported as
// conflicting with itself. ReapplyOtherInterfaces uses shorter names for the two drivers.
constexpr Device kDevices[] = {
    {"Microscope", nullptr, "Change Connection to Microscope !"},
    {"AOTF Driver", "Available AOM Drivers", "Change Connection to AOTF Driver!"},
    {"NLO AOM Driver", "Available AOM Drivers", "Change Connection to NLO AOM Driver!"},
    {"Enterprise", "Available Lasers", "Change Connection to Enterprise Laser!"},
    {"Krypton 413", "Available Lasers", "Change Connection to Krypton 413 Laser!"},
    {"Mai Tai", "Available Lasers", "Change Connection to Mai Tai Laser!"},
    {"Chameleon", "Available Lasers", "Change Connection to Chameleon Laser!"},
    {"StageP", "Available Stages", "Change Connection to Piezo Stage!"}};

// A Null port comes back as empty text, which the callers take as "not connected".
std::string Control(const char* table, const char* id) {
  return Tools::NullToEmpty(Tools::LookupField(table, "ID Available", id, "Control"));
}

// The CAN bus interface records, in stored order.
void OpenCanInterfaces(CDaoRecordset& records) {
  records.Open(dbOpenDynaset, "SELECT * FROM [Available Interfaces] WHERE [ID Potential] = ?",
               {COleVariant("CanBusMk1")});
}

// Repeats the query's condition with an exact comparison, because the engine also returns ids that
// differ only in case.
bool IsCanInterface(CDaoRecordset& records) {
  return Tools::NullToEmpty(records.GetFieldValue("ID Potential")) == "CanBusMk1";
}

// The first record whose key field is exactly the key (the engine compares without case).
void SeekExact(CDaoRecordset& records, const char* field, const std::string& key, const std::string& what) {
  while (!records.IsEOF() && Tools::NullToEmpty(records.GetFieldValue(field)) != key) records.MoveNext();
  // Raising the error here stops the change before a record is edited under the wrong key.
  if (records.IsEOF()) dao::ThrowDaoError(dao::kErrNoCurrentRecord, what + " " + key);
}

// Runs at the end of a connection change also when a step fails.
class ConnectionChange {
 public:
  // Locks the boxes for as long as the object lives; the destructor unlocks them on every way out,
  // including an exception.
  explicit ConnectionChange(Form1& form) : form_(form) { form_.EnableConnectionCombos(false); }
  ~ConnectionChange() { form_.EnableConnectionCombos(true); }

 private:
  Form1& form_;
};

}  // namespace

// Switching on copies the template's settings for the device type into the port's record and marks
// it usable. Switching off ignores deviceId and leaves the settings alone; it only releases the
// port, and not while another device needs it. An empty port id shows a message and changes
// nothing.
void Form1::ConfigureInterface(const std::string& interfaceId, bool inUse, const std::string& deviceId) {
  if (interfaceId.empty()) {
    ShowMessage("No Interface");
    return;
  }
  if (inUse) {
    CDaoRecordset settings(TemplateDatabase());
    settings.Open(dbOpenSnapshot, "SELECT * FROM [Available Interfaces COM] WHERE [ID Device] = ?",
                  {COleVariant(deviceId)});
    SeekExact(settings, "ID Device", deviceId, "Available Interfaces COM");
    CDaoRecordset port(SystemDatabase());
    port.Open(dbOpenDynaset, "SELECT * FROM [Available Interfaces] WHERE [ID Available] = ?",
              {COleVariant(interfaceId)});
    SeekExact(port, "ID Available", interfaceId, "Available Interfaces");
    port.Edit();
    // The port keeps its id, its address and what the template does not set (its firmware
    // version) and takes everything else from the template.
    const std::vector<std::string> given = Tools::FieldNames(settings);
    const std::set<std::string> templateFields(given.begin(), given.end());
    for (const std::string& field : Tools::FieldNames(port)) {
      if (field == "Address" || field == "ID Available" || field == "ID Device" || !templateFields.count(field)) continue;
      port.SetFieldValue(field.c_str(), settings.GetFieldValue(field.c_str()));
    }
    port.Update();
  }
  // Follows the copying on purpose: if the template supplies a "Status" of its own, the blank
  // written here replaces it.
  if (inUse)
    Tools::UpdateField("Available Interfaces", "ID Available", interfaceId, "Status", COleVariant(" "));
  else
    ReleaseInterface(interfaceId);
}

// Searches every "Available" table that has a "Status" and at least one field whose name begins
// with "Control". The whole text must match the id, case included. "Available Interfaces" is left
// out, so the microscope's own connection does not count here; ReapplyOtherInterfaces switches
// that port on again.
bool Form1::InterfaceStillNeeded(const std::string& interfaceId) {
  CDaoDatabase& database = *SystemDatabase();
  const short count = database.GetTableDefCount();
  std::vector<std::string> tables;
  for (short i = 0; i < count; ++i) {
    CDaoTableDefInfo info;
    database.GetTableDefInfo(i, info);
    const std::string name = info.m_strName;
    if (name.rfind("Available ", 0) == 0 && name != "Available Interfaces") tables.push_back(name);
  }
  for (const std::string& table : tables) {
    CDaoRecordset records(&database);
    records.Open(dbOpenSnapshot, ("SELECT * FROM [" + table + "]").c_str());
    std::vector<std::string> controls;
    bool hasStatus = false;
    for (const std::string& field : Tools::FieldNames(records)) {
      if (field == "Status") hasStatus = true;
      // The prefix also takes in fields such as the lasers' "Control LED", whose text is compared
      // in the same way.
      if (field.rfind("Control", 0) == 0) controls.push_back(field);
    }
    if (!hasStatus || controls.empty()) continue;
    for (; !records.IsEOF(); records.MoveNext()) {
      // A device that is switched off does not hold its port, even though its record still names
      // it.
      if (!Tools::IsStatusUsable(records.GetFieldValue("Status"))) continue;
      for (const std::string& field : controls)
        if (Tools::NullToEmpty(records.GetFieldValue(field.c_str())) == interfaceId) return true;
    }
  }
  return false;
}

// Call this only after the device's new port or status has been written. Before that, the device
// itself still counts as needing the old port, and the port would stay on.
void Form1::ReleaseInterface(const std::string& interfaceId) {
  if (interfaceId.empty() || InterfaceStillNeeded(interfaceId)) return;
  Tools::UpdateField("Available Interfaces", "ID Available", interfaceId, "Status", COleVariant("Do not use"));
}

// Warns but refuses nothing: the caller goes on with the change. If the AOTF driver is in use on
// COM2 and the piezo stage is moved to COM2, the window asks for the AOTF driver's connection to
// be changed. With several conflicts the last message remains.
void Form1::CheckConnectionConflict(const std::string& deviceName, const std::string& interfaceId) {
  // A Null "Control" reads as empty here and must never match.
  if (interfaceId.empty()) return;
  for (const Device& device : kDevices) {
    if (deviceName == device.name) continue;
    std::string port;
    // The microscope has no device record. Its port is the "Control" of the first CAN bus
    // interface, and no status is checked.
    if (!device.table) {
      CDaoRecordset can(SystemDatabase());
      OpenCanInterfaces(can);
      while (!can.IsEOF() && !IsCanInterface(can)) can.MoveNext();
      if (!can.IsEOF()) port = Tools::NullToEmpty(can.GetFieldValue("Control"));
    } else if (Tools::IsAvailableEntryUsable(device.table, device.name)) {
      port = Control(device.table, device.name);
    }
    if (port != interfaceId) continue;
    // Each conflict replaces the message, with its own beep and wait; the window
    // keeps processing events meanwhile (the connection combos are disabled).
    ShowMessage(device.message);
    Beep();
    Tools::WaitMilliseconds(kConflictWaitMs);
  }
}

// Writes the settings of the other devices in use to their ports again, because the change may
// have overwritten or switched off a port they share. If two devices name the same port, the one
// applied later leaves its settings there, so the order matters and the microscope comes last.
// deviceName is the device just changed, which is left out.
void Form1::ReapplyOtherInterfaces(const std::string& deviceName) {
  const auto reapply = [this](const char* table, const char* id, const char* deviceId) {
    if (Tools::IsAvailableEntryUsable(table, id)) ConfigureInterface(Control(table, id), true, deviceId);
  };
  if (deviceName != "StageP") reapply("Available Stages", "StageP", "StageP");
  if (deviceName != "Enterprise") reapply("Available Lasers", "Enterprise", "Enterprise");
  if (deviceName != "Krypton 413") reapply("Available Lasers", "Krypton 413", "Krypton 413");
  // One name stands for both tunable lasers, so NloLaserConnectionClick passes "Mai Tai" for a
  // Chameleon as well.
  if (deviceName != "Mai Tai") {
    reapply("Available Lasers", "Mai Tai", "Mai Tai");
    reapply("Available Lasers", "Chameleon", "Chameleon");
  }
  // Both drivers use the template's "AOM" settings; only the names tested here tell them apart.
  if (deviceName != "AOTF") reapply("Available AOM Drivers", "AOTF Driver", "AOM");
  if (deviceName != "AOM") reapply("Available AOM Drivers", "NLO AOM Driver", "AOM");
  if (deviceName != "Microscope") ConfigureInterface(Control("Available Interfaces", "CANI"), true, "CAN");
}

// The pointer goes with the boxes: an hourglass while they are locked, the form's default pointer
// afterwards.
void Form1::EnableConnectionCombos(bool enabled) {
  if (!enabled) SetMousePointer(forms::kHourglass);
  for (const char* combo : kConnectionCombos) Combo(combo).SetEnabled(enabled);
  if (enabled) SetMousePointer(DefaultMousePointer);
}

void Form1::ConnectionClick(const std::string& combo, const std::function<void(const std::string&)>& steps) {
  if (!HandlersActive) return;
  // The port is copied before the steps run, so they work with the user's choice whatever happens
  // to the box meanwhile.
  const std::string port = Combo(combo).Text();
  ConnectionChange change(*this);
  ShowMessage("");
  steps(port);
}

// Moves every CAN bus interface record to the new port but releases only the port the first one
// had. If the same port is chosen again, it may be switched off by the release and is then
// switched on by the configuration that follows, so the release has to come first.
void Form1::MicroscopeConnectionClick(const std::string& port) {
  std::string old;
  {
    CDaoRecordset can(SystemDatabase());
    OpenCanInterfaces(can);
    bool first = true;
    for (; !can.IsEOF(); can.MoveNext()) {
      if (!IsCanInterface(can)) continue;
      if (first) old = Tools::NullToEmpty(can.GetFieldValue("Control"));
      first = false;
      can.Edit();
      can.SetFieldValue("Control", COleVariant(port));
      can.Update();
    }
  }
  if (!old.empty()) ConfigureInterface(old, false, "CAN");
  CheckConnectionConflict("Microscope", port);
  ConfigureInterface(port, true, "CAN");
  ReapplyOtherInterfaces("Microscope");
}

// Serves both drivers under two names: driver is the record's id, and reapplyName is the short
// name ReapplyOtherInterfaces compares with.
void Form1::DriverConnectionClick(const std::string& port, const char* driver, const char* reapplyName) {
  std::string old;
  if (Tools::IsAvailableEntryUsable("Available AOM Drivers", driver)) {
    // The old port is read before it is overwritten, and the new one is stored before the release
    // below, so this driver no longer holds the old port.
    old = Control("Available AOM Drivers", driver);
    Tools::UpdateField("Available AOM Drivers", "ID Available", driver, "Control", COleVariant(port));
    CheckConnectionConflict(driver, port);
  }
  if (!old.empty()) ConfigureInterface(old, false, "AOM");
  ConfigureInterface(port, true, "AOM");
  ReapplyOtherInterfaces(reapplyName);
}

// The usable laser's name serves three purposes: record id, key of the template's settings, and
// the name left out when the other ports are applied again.
void Form1::UvLaserConnectionClick(const std::string& port) {
  std::string old, device;
  for (const char* laser : {"Enterprise", "Krypton 413"}) {
    if (!Tools::IsAvailableEntryUsable("Available Lasers", laser)) continue;
    old = Control("Available Lasers", laser);
    Tools::UpdateField("Available Lasers", "ID Available", laser, "Control", COleVariant(port));
    CheckConnectionConflict(laser, port);
    device = laser;
  }
  // No UV laser in use: nothing to move.
  if (device.empty()) return;
  if (!old.empty()) ConfigureInterface(old, false, device);
  ConfigureInterface(port, true, device);
  ReapplyOtherInterfaces(device);
}

void Form1::NloLaserConnectionClick(const std::string& port) {
  std::string old, device;
  for (const char* laser : {"Mai Tai", "Chameleon"}) {
    if (!Tools::IsAvailableEntryUsable("Available Lasers", laser)) continue;
    old = Control("Available Lasers", laser);
    Tools::UpdateField("Available Lasers", "ID Available", laser, "Control", COleVariant(port));
    device = laser;
  }
  // Without a tunable laser in use, no port is configured or released.
  if (device.empty()) return;
  CheckConnectionConflict(device, port);
  if (!old.empty()) ConfigureInterface(old, false, device);
  ConfigureInterface(port, true, device);
  ReapplyOtherInterfaces("Mai Tai");
}

// The stage's record gets the new port before the old one is released. Choosing the port it
// already has therefore keeps that port on, because a stage in use still counts as needing it.
void Form1::PiezoConnectionClick(const std::string& port) {
  const std::string old = Control("Available Stages", "StageP");
  Tools::UpdateField("Available Stages", "ID Available", "StageP", "Control", COleVariant(port));
  if (!old.empty()) ConfigureInterface(old, false, "StageP");
  ConfigureInterface(port, true, "StageP");
  CheckConnectionConflict("StageP", port);
  ReapplyOtherInterfaces("StageP");
}

}  // namespace yrel::setarn
