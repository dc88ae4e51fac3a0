/*
 * Keeps the host's settings in memory and mirrors them in one registry section, whose name comes
 * from Section(). Load fills the members through the single readers, and the setters change the
 * member and the registry value together. The helpers Read and Write carry numbers as DWORDs,
 * while the project path is stored as a string.
 */
#include "automation/tools/ProgramOptions.h"

#include "automation/VobrinResource.h"
#include "automation/core/KqvStrings.h"
#include "automation/core/SettingsRegistry.h"

namespace {

constexpr LONG kDefaultDialogDisplayTime = 3;

CString Section() { return KqvLoadString(IDS_SETTINGS_SECTION, "Vobrin\\Settings"); }
CString ProjectEntry() { return KqvLoadString(IDS_PROJECT_FILE_PATH, "ProjectFilePath"); }
LONG Read(const char* name) { return static_cast<LONG>(KqvGetRegistryDword(Section(), name)); }
// The cast to DWORD and the one back in Read cancel out: -1 is stored as 0xFFFFFFFF and read as -1
// again.
void Write(const char* name, LONG value) { KqvSetRegistryDword(Section(), name, static_cast<DWORD>(value)); }

}  // namespace

BOOL CProgramOptions::Load() {
  ReadAutoStart();
  LoadAutoStartMacroName();
  ReadAutoColor();
  ReadNoAutoBeamSplitter();
  ReadTrackDataForAll();
  ReadFastTrackSwitch();
  ReadDisableStopThread();
  ReadProjectFilePath();
  // A missing value also reads as 0, so the first start writes the default and later starts find
  // it. A stored 0 therefore does not survive the next Load.
  if (ReadDialogDisplayTime() == 0) SetDialogDisplayTime(kDefaultDialogDisplayTime);
  return TRUE;
}

// The number is kept as read, not reduced to 0 or 1: a stored 2 makes this answer 2, so test for
// non-zero and do not compare with TRUE.
BOOL CProgramOptions::ReadAutoStart() { return autoStart_ = Read("AutoStart"); }
CString CProgramOptions::ReadProjectFilePath() { return projectFilePath_ = KqvReadRegistryString(Section(), ProjectEntry()); }
BOOL CProgramOptions::ReadTrackDataForAll() { return trackDataForAll_ = Read("TrackDataForAll"); }
BOOL CProgramOptions::ReadFastTrackSwitch() { return fastTrackSwitch_ = Read("FastTrackSwitch"); }
BOOL CProgramOptions::ReadAutoColor() { return autoColor_ = Read("AutoColor"); }
LONG CProgramOptions::ReadDialogDisplayTime() { return dialogDisplayTime_ = Read("DialogDisplayTime"); }
BOOL CProgramOptions::ReadNoAutoBeamSplitter() { return noAutoBeamSplitter_ = Read("NoAutoBeamSplitter"); }
BOOL CProgramOptions::ReadDisableStopThread() { return disableStopThread_ = Read("DisableStopThread"); }
// Nothing is read from the registry here; the name is fixed.
CString CProgramOptions::LoadAutoStartMacroName() { return autoStartMacroName_ = "AutoStart"; }

void CProgramOptions::SetTrackDataForAll(BOOL on) { Write("TrackDataForAll", trackDataForAll_ = on); }
void CProgramOptions::SetAutoColor(BOOL on) { Write("AutoColor", autoColor_ = on); }
void CProgramOptions::SetFastTrackSwitch(BOOL on) { Write("FastTrackSwitch", fastTrackSwitch_ = on); }
void CProgramOptions::SetNoAutoBeamSplitter(BOOL on) { Write("NoAutoBeamSplitter", noAutoBeamSplitter_ = on); }
void CProgramOptions::SetDialogDisplayTime(LONG seconds) { Write("DialogDisplayTime", dialogDisplayTime_ = seconds); }

void CProgramOptions::SetProjectFilePath(LPCSTR directory) {
  projectFilePath_ = directory ? directory : "";
  KqvWriteRegistryString(Section(), ProjectEntry(), projectFilePath_);
}
