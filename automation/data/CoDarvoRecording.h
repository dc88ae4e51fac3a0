#pragma once
// CoDarvoRecording: the recording object (IDarvoRecording) over its own
// CDarvoRecording, handed out by the root's DarvoRecording and
// CreateBackupRecording and by the guided-mode database. This far it binds
// the recording and its collections; its members answer E_NOTIMPL until the
// recording object's own face comes.
#include "automation/data/CoDarvoObject.h"
#include "automation/data/DarvoRecording.h"
#include "interfaces/automation/IDarvoRecording.h"

class CoDarvoRecording
    : public CoDarvoObject<CoDarvoRecording, IDarvoRecording, CDarvoRecording, &CLSID_DarvoRecording> {
 public:
  CoDarvoRecording() : CoDarvoObject("CoDarvoRecording", "Recording") {}
  YREL_DISP_OVERRIDES(IDARVORECORDING_MEMBERS)
};
