// The tool functions' channel types and name makers.
#include "automation/VobrinResource.h"
#include "automation/core/ChannelNames.h"
#include "automation/core/KqvStrings.h"
#include "automation/core/ModeNames.h"
#include "automation/data/LaserLineNames.h"
#include "automation/hardware/KqvKetra.h"
#include "automation/tools/Tools.h"

namespace {

// Puts the number straight behind the text with no space: when the text is the fallback "Marker",
// 3 gives "Marker3". The cast is needed because Format takes variable arguments, where a class
// object does not turn into a character pointer by itself; the loaded string lives until the
// statement ends.
CString Numbered(UINT id, const char* fallback, LONG number) {
  CString text;
  text.Format("%s%ld", static_cast<LPCSTR>(KqvLoadString(id, fallback)), number);
  return text;
}

}  // namespace

LONG CTools::GetChannelTypeFromName(LPCSTR name) { return kqv::GetChannelTypeFromName(name); }
CString CTools::MakeChannelName(LONG type) { return kqv::MakeChannelName(type); }
CString CTools::MakeFilterSetName(LONG type) { return kqv::MakeFilterSetName(type); }
CString CTools::MakePmtName(LONG type) { return kqv::MakePmtName(type); }
CString CTools::MakePinholeName(LONG type) { return kqv::MakePinholeName(type); }
CString CTools::MakeAmplifierName(LONG type) { return kqv::MakeAmplifierName(type); }
CString CTools::MakeIntegratorName(LONG type) { return kqv::MakeIntegratorName(type); }
CString CTools::MakeBeamSplitterName(LONG type) { return kqv::MakeBeamSplitterName(type); }
CString CTools::MakeMonitorFilterSetName(LONG channel) { return kqv::MakeMonitorFilterSetName(channel); }
CString CTools::MakeRatioChannelName(LONG number) { return kqv::MakeRatioChannelName(number); }
CString CTools::MakeScanModeName(LONG mode) { return kqv::MakeScanModeName(mode); }
CString CTools::MakeSpecialScanModeName(LONG mode) { return kqv::MakeSpecialScanModeName(mode); }
// LoadMarkersOrTimers looks stored entries up by the names made here and in MakeTimerName, so a
// change of wording or numbering would keep it from finding them.
CString CTools::MakeMarkerName(LONG number) { return Numbered(IDS_MARKER_NAME, "Marker", number); }
CString CTools::MakeTimerName(LONG number) { return Numbered(IDS_TIMER_NAME, "Timer", number); }

CString CTools::MakeIlluminationChannelName(LONG line) {
  // The name is made from the hardware's laser lines; without hardware it comes back empty.
  if (!hardware_) return CString();
  return kqv::MakeIlluminationChannelName(hardware_->LaserLines(), line);
}

BOOL CTools::IsFilterInFilterSet(LPCSTR filterSet, LPCSTR filter) {
  if (!hardware_) return FALSE;
  CKetraFilterSets& sets = hardware_->FilterSets();
  // Select makes this the hardware's current filter set and FilterExist then asks that set, so the
  // order matters, and the selection remains afterwards. A null set name is looked up as empty
  // text.
  if (!sets.Select(filterSet ? filterSet : "")) return FALSE;
  return sets.FilterExist(filter);
}
