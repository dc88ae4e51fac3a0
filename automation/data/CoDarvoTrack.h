#pragma once
// CoDarvoTrack: the track object (IDarvoTrack) over its own CDarvoTrack,
// handed out by the recording object's track members. Puts record
// "Track.<property> = <value>" before the wrapper is called; the channel
// additions, removals, switches, checks and the pinhole member record their
// calls, and the channel object members "Set <variable> =
// Track.<member>(<argument>, Success)", all only while a macro is recorded
// and in a form that runs again. GetTrack answers a checked id of this
// object; FromHandle turns a live one back into it.
//
// Owner: its clients' references. Threads: the host's main thread.
#include <string>

#include "automation/core/KqvHandle.h"
#include "automation/data/CoDarvoObject.h"
#include "automation/data/DarvoTrack.h"
#include "interfaces/automation/IDarvoTrack.h"

class CoDarvoTrack : public CoDarvoObject<CoDarvoTrack, IDarvoTrack, CDarvoTrack, &CLSID_DarvoTrack> {
 public:
  using Wrapper = CDarvoTrack;

  CoDarvoTrack() : CoDarvoObject("CoDarvoTrack", "Track") {}
  CDarvoTrack& GetTrackWrapper() { return wrapper_; }
  // The live track object behind a GetTrack id, or null.
  static CoDarvoTrack* FromHandle(LONG id) { return CKqvHandle<CoDarvoTrack>::FromId(id); }

  YREL_DISP_OVERRIDES(IDARVOTRACK_MEMBERS)

 private:
  // A call recorded under path with line (while recording), then the
  // out-pointer test and the operation's answer as VARIANT_TRUE or 0.
  template <class Act>
  HRESULT Recorded(const std::string& path, const std::string& line, VARIANT_BOOL* done, Act&& act);
  // A channel object member: a new object of class Co over what lookup
  // finds; Successful 1 and the object line, or 0 with missing (nothing
  // found) or S_FALSE (not bound).
  template <class Co, class I, class Lookup, class... Extra>
  HRESULT HandOut(const char* member, const char* variable, const std::string& argument, HRESULT missing,
                  SHORT* found, I** object, Lookup&& lookup, Extra... extra);
  // The switch members: "Call Track.<member>( <arguments> )".
  HRESULT Switch(const char* member, LONG channel, SHORT state, LONG color, LONG bits, bool withColor,
                 VARIANT_BOOL* done);
  // A mode member: the switch of a listed mode, nothing for another.
  template <class Choose>
  HRESULT SetMode(LONG mode, VARIANT_BOOL* done, Choose&& choose);
  // The first test that answers exactly 1 gives its mode.
  template <class Tests>
  HRESULT GetMode(LONG* mode, VARIANT_BOOL* done, Tests&& tests);

  CString DataChannelName(LONG channel);
  CString DetectionChannelName(LONG channel);
  CString IlluminationChannelName(LONG channel);
  CString BeamSplitterChannelName(LONG channel);

  CKqvHandle<CoDarvoTrack> handle_;
};
