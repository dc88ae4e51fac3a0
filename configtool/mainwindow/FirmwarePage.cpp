// The Firmware page: firmware versions of the CAN nodes and of the lasers
// that report one, the hidden SCSI adapter number, and the login-guarded
// save of the delivery copy.
#include "configtool/mainwindow/FileSystem.h"
#include "configtool/mainwindow/Form1.h"
#include "configtool/tools/SystemDatabase.h"
#include "configtool/tools/Tools.h"

namespace yrel::setarn {
namespace {

bool IsCanNode(CDaoRecordset& record) {
  return Tools::NullToEmpty(record.GetFieldValue("ID Potential")) == "CanBusMk1" &&
         Tools::IsStatusUsable(record.GetFieldValue("Status"));
}

bool IsVersionedLaser(CDaoRecordset& record) {
  const std::string kind = Tools::NullToEmpty(record.GetFieldValue("ID Potential"));
  return (kind == "Chameleon" || kind == "Krypton 413" || kind == "Enterprise" || kind == "Mai Tai") &&
         Tools::IsStatusUsable(record.GetFieldValue("Status"));
}

// Opens the record of a table whose "ID Available" is exactly the id; false when there is none.
bool OpenRecord(CDaoRecordset& record, const char* table, const std::string& id) {
  record.Open(dbOpenDynaset, ("SELECT * FROM [" + std::string(table) + "] WHERE [ID Available] = ?").c_str(),
              {COleVariant(id)});
  while (!record.IsEOF() && Tools::NullToEmpty(record.GetFieldValue("ID Available")) != id) record.MoveNext();
  return !record.IsEOF();
}

}  // namespace

void Form1::LoadFirmwarePage() {
  const auto fill = [this](const char* table, const char* combo, const char* box, bool (*listed)(CDaoRecordset&)) {
    forms::ComboBox& list = Combo(combo);
    list.Clear();
    CDaoRecordset records(SystemDatabase());
    records.Open(dbOpenSnapshot, (std::string("SELECT * FROM [") + table + "]").c_str());
    for (; !records.IsEOF(); records.MoveNext()) {
      if (!listed(records)) continue;
      list.AddItem(Tools::NullToEmpty(records.GetFieldValue("ID Available")));
      if (list.ListCount() > 1) continue;
      Text(box).SetText(Tools::NullToEmpty(records.GetFieldValue("Version")));
      if (std::string(table) == "Available Interfaces")
        Caption("LSummary").SetCaption(Tools::NullToEmpty(records.GetFieldValue("Summary")));
    }
    records.Close();
    const bool any = list.ListCount() > 0;
    list.SetEnabled(any);
    Text(box).SetEnabled(any);
    if (any) {
      list.SetListIndex(0);
      return;
    }
    // Nothing to list: the greyed list says why rather than stay blank, and
    // no placeholder text stands there as if it were a device.
    list.SetText(std::string(table) == "Available Lasers" ? "none in use has firmware" : "");
    Text(box).SetText("");
    if (std::string(table) == "Available Interfaces") Caption("LSummary").SetCaption("");
  };
  fill("Available Interfaces", "ComboCanNode", "EFWVersion", IsCanNode);
  Button("CmdStoreFWVersion").SetEnabled(false);
  fill("Available Lasers", "ComboLaser", "EFWVersionLaser", IsVersionedLaser);
  Button("CmdStoreLaserFWVersion").SetEnabled(false);
  Caption("LMsgHiddenCopy").SetCaption("");
}

void Form1::CanNodeClick() {
  if (!HandlersActive) return;
  CDaoRecordset record(SystemDatabase());
  if (!OpenRecord(record, "Available Interfaces", Combo("ComboCanNode").Text())) return;
  Text("EFWVersion").SetText(Tools::NullToEmpty(record.GetFieldValue("Version")));
  Caption("LSummary").SetCaption(Tools::NullToEmpty(record.GetFieldValue("Summary")));
  Button("CmdStoreFWVersion").SetEnabled(false);
}

void Form1::LaserVersionClick() {
  if (!HandlersActive) return;
  CDaoRecordset record(SystemDatabase());
  if (!OpenRecord(record, "Available Lasers", Combo("ComboLaser").Text())) return;
  Text("EFWVersionLaser").SetText(Tools::NullToEmpty(record.GetFieldValue("Version")));
  Button("CmdStoreLaserFWVersion").SetEnabled(false);
}

void Form1::StoreVersion(const char* table, const char* combo, const char* box, const char* button) {
  CDaoRecordset record(SystemDatabase());
  if (OpenRecord(record, table, Combo(combo).Text())) {
    record.Edit();
    record.SetFieldValue("Version", COleVariant(Text(box).Text()));
    record.Update();
  }
  Button(button).SetEnabled(false);
}

void Form1::SetScsiClick() {
  std::string address = Tools::NullToEmpty(Tools::LookupField("Available Interfaces", "ID Available", "HCS1", "Address"));
  const std::string typed = Text("EScsi").Text();
  // Too short an address has no adapter number to replace.
  if (address.size() >= 3 && !typed.empty()) {
    address[address.size() - 3] = typed[0];
    Tools::UpdateField("Available Interfaces", "ID Available", "HCS1", "Address", COleVariant(address));
  }
  Button("CmdSetSCSI").SetEnabled(false);
}

std::string Form1::HiddenCopyPath() const {
  // The extension's three characters become "hid" as far as they reach.
  std::string hidden = DatabasePath;
  const size_t dot = hidden.rfind('.');
  if (dot == std::string::npos || hidden.find('\\', dot) != std::string::npos) return {};
  for (size_t i = 0; i < 3 && dot + 1 + i < hidden.size(); ++i) hidden[dot + 1 + i] = "hid"[i];
  return hidden;
}

void Form1::SaveHiddenCopyClick() {
  login_.ShowModal();
  if (!login_.LoginSucceeded) return;
  const std::string hidden = HiddenCopyPath();
  try {
    if (hidden.empty()) throw files::FileError("no hidden copy beside " + DatabasePath);
    if (files::FileExists(hidden)) files::ClearReadOnlyAndHidden(hidden);
    // The stored system database, not the working copy: edits not stored stay out.
    files::CopyOver(DatabasePath, hidden);
    files::MakeReadOnlyAndHidden(hidden);
  } catch (const files::FileError& e) {
    Beep();
    Caption("LMsgHiddenCopy").SetCaption(std::string("Database not saved: ") + e.what());
    return;
  }
  Caption("LMsgHiddenCopy").SetCaption("Database now saved !");
}

}  // namespace yrel::setarn
