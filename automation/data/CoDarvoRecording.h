#pragma once
// CoDarvoRecording: the recording object (IDarvoRecording) over its own
// CDarvoRecording, handed out by the root's DarvoRecording and
// CreateBackupRecording, a document's Recording and the guided-mode
// database. Puts record "Recording.<property> = <value>" before the wrapper
// is called; the add and remove members record "Recording.<member>
// <argument>"; the object members record "Set <variable> =
// Recording.<member>(<argument>, Success)" when they hand an object out.
// GetRecording answers a checked id of this object that Copy of another
// recording turns back into its source.
//
// Owner: its clients' references. Threads: the host's main thread.
#include <string>

#include "automation/core/KqvHandle.h"
#include "automation/data/CoDarvoObject.h"
#include "automation/data/DarvoRecording.h"
#include "automation/data/DarvoSite.h"
#include "interfaces/automation/IDarvoRecording.h"

class CoDarvoRecording
    : public CoDarvoObject<CoDarvoRecording, IDarvoRecording, CDarvoRecording, &CLSID_DarvoRecording> {
 public:
  using Wrapper = CDarvoRecording;

  CoDarvoRecording() : CoDarvoObject("CoDarvoRecording", "Recording") {}
  // The live recording object behind a GetRecording id, or null.
  CDarvoRecording& GetRecordingWrapper() { return wrapper_; }
  static CoDarvoRecording* FromHandle(LONG id) { return CKqvHandle<CoDarvoRecording>::FromId(id); }

  YREL_DISP_OVERRIDES(IDARVORECORDING_MEMBERS)

 private:
  // A name argument as recorded: in double quotes; null without a name.
  static std::string NameArgument(BSTR name);
  // An add or remove member: the call line (before or after the out-pointer
  // test), then the operation's answer as VARIANT_TRUE or 0.
  template <class Act>
  HRESULT Change(const char* member, const std::string& argument, bool recordFirst, VARIANT_BOOL* done, Act&& act);
  // An object member: a new object of class Co over what lookup finds;
  // Successful 1 and the object line, or 0 and S_FALSE.
  template <class Co, class I, class Lookup>
  HRESULT HandOut(const char* member, const char* variable, const std::string& argument, SHORT* found, I** object,
                  Lookup&& lookup);
  // The object line "Set <variable> = Recording.<member>(<argument>, Success)".
  void RecordObject(const char* member, const char* variable, const std::string& argument);
  // A depth-correction member: the call line first (when member is given),
  // then the answer as 1 or 0.
  HRESULT Reference(VARIANT_BOOL* done, const char* member, BOOL (Wrapper::*act)());

  // A marker or timer setting of the tool functions under name.
  HRESULT Setting(BSTR name, VARIANT_BOOL* done, BOOL (CDarvoSite::*act)(CDarvoRecording&, LPCSTR));

  CKqvHandle<CoDarvoRecording> handle_;
};
