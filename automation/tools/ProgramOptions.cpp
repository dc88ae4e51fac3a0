#include "automation/tools/ProgramOptions.h"

#include "automation/VobrinResource.h"
#include "automation/core/KqvStrings.h"
#include "automation/core/SettingsRegistry.h"

namespace {

CString Section() { return KqvLoadString(IDS_SETTINGS_SECTION, "Vobrin\\Settings"); }
CString ProjectEntry() { return KqvLoadString(IDS_PROJECT_FILE_PATH, "ProjectFilePath"); }

}  // namespace

CProgramOptions::CProgramOptions() {
  const CString section = Section();
  trackDataForAll_ = KqvGetRegistryDword(section, "TrackDataForAll") != 0;
  autoColor_ = KqvGetRegistryDword(section, "AutoColor") != 0;
  fastTrackSwitch_ = KqvGetRegistryDword(section, "FastTrackSwitch") != 0;
  noAutoBeamSplitter_ = KqvGetRegistryDword(section, "NoAutoBeamSplitter") != 0;
  disableStopThread_ = KqvGetRegistryDword(section, "DisableStopThread") != 0;
  informationLevel_ = static_cast<LONG>(KqvGetRegistryDword(section, "InformationWindow"));
  projectFilePath_ = KqvReadRegistryString(section, ProjectEntry());
}

void CProgramOptions::SetTrackDataForAll(BOOL on) {
  trackDataForAll_ = on ? TRUE : FALSE;
  KqvSetRegistryDword(Section(), "TrackDataForAll", trackDataForAll_);
}

void CProgramOptions::SetAutoColor(BOOL on) {
  autoColor_ = on ? TRUE : FALSE;
  KqvSetRegistryDword(Section(), "AutoColor", autoColor_);
}

void CProgramOptions::SetFastTrackSwitch(BOOL on) {
  fastTrackSwitch_ = on ? TRUE : FALSE;
  KqvSetRegistryDword(Section(), "FastTrackSwitch", fastTrackSwitch_);
}

void CProgramOptions::SetNoAutoBeamSplitter(BOOL on) {
  noAutoBeamSplitter_ = on ? TRUE : FALSE;
  KqvSetRegistryDword(Section(), "NoAutoBeamSplitter", noAutoBeamSplitter_);
}

void CProgramOptions::SetProjectFilePath(LPCSTR directory) {
  projectFilePath_ = directory ? directory : "";
  KqvWriteRegistryString(Section(), ProjectEntry(), projectFilePath_);
}
