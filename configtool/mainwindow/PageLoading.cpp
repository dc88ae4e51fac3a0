// Loading all pages, the page tabs, the configuration name and the NDD switch.
#include "configtool/mainwindow/Form1.h"
#include "configtool/tools/SystemDatabase.h"
#include "configtool/tools/Tools.h"

namespace yrel::setarn {

void Form1::LoadAllPages() {
  HandlersActive = false;
  {
    CDaoRecordset versions(SystemDatabase());
    versions.Open(dbOpenSnapshot, "System Versions");
    if (versions.IsEOF()) dao::ThrowDaoError(dao::kErrNoCurrentRecord, "System Versions");
    Caption("LVersion").SetCaption(Tools::NullToEmpty(versions.GetFieldValue("Version Name")));
  }
  SetMousePointer(forms::kHourglass);
  RunLoader("LoadConfigurationPage");
  RunLoader("LoadScanFilterWheel");
  RunLoader("LoadNddPage");
  RunLoader("LoadMicroscopePage");
  const bool ulvikton = Caption("LIDMicroscope").Caption() == "Ulvikton 200 M";
  for (const char* combo : {"ComboOptovar", "ComboBaseport", "ComboSideport"}) Combo(combo).SetEnabled(ulvikton);
  Combo("ComboCameraPort").SetVisible(ulvikton);
  Caption("LabelPort").SetVisible(ulvikton);
  RunLoader("LoadLaserModulePage");
  RunLoader("LoadScanHeadPage");
  RunLoader("LoadFcsPage");
  SetMousePointer(DefaultMousePointer);
  HandlersActive = true;
  RunHandler("CheckLineIR");
}

void Form1::TabClick() {
  static const char* const kLoaders[] = {"LoadConfigurationPage", nullptr,           "LoadLaserModulePage",
                                         "LoadScanHeadPage",      "LoadFcsPage",     "LoadNddPage",
                                         "LoadFirmwarePage"};
  const int tab = Tabs().Tab();
  if (tab < 0 || tab >= static_cast<int>(std::size(kLoaders)) || !kLoaders[tab]) return;
  // HandlersActive stays as it is: a control whose shown value the loader
  // changes writes its device again through its own handler.
  RunLoader(kLoaders[tab]);
}

void Form1::EditConfClick() {
  const std::string before = EditConf().EConf().Text();
  EditConf().ShowModal();
  Tools::ProcessPendingEvents();
  LoadConfigurationPage();
  if (EditConf().EConf().Text() != before) UnsavedEdits = true;
}

void Form1::CheckNddClick() {
  const bool checked = Check("CheckNDD").Checked();
  Tabs().SetTabEnabled(5, checked);
  if (!checked && HandlersActive) Check("CheckNDD2").SetChecked(false);
  Tools::UpdateFirstRecord("Available Systems", "NDD", COleVariant(short(checked ? -1 : 0), VT_BOOL));
}

}  // namespace yrel::setarn
