/*
 * Reduces track queries to plain yes or no answers and turns host strings and mode numbers into
 * wide text. In the track tests a null track, a failed call and a negative reply all end as false,
 * so a caller cannot tell them apart. ModeName asks the tool object by late call and converts the
 * reply with WideText, or indexes fixed tables when there is no tool object.
 */
#include "uiroot/groups/scan/TrackFacts.h"

#include <string_view>

#include "platform/atl/AtlBase.h"
#include "uiroot/framework/LateCall.h"

namespace frontis {

bool IsCameraTrack(IDarvoTrack* track) {
  if (!track) return false;
  LONG mode = -1;
  VARIANT_BOOL ok = VARIANT_FALSE;
  return SUCCEEDED(track->GetDetectionMode(&mode, &ok)) && ok && mode == kCameraDetectionMode;
}

bool HasLambdaDetection(IDarvoTrack* track) {
  if (!track) return false;
  LONG mode = -1;
  VARIANT_BOOL ok = VARIANT_FALSE;
  return SUCCEEDED(track->GetLambdaDetectionMode(&mode, &ok)) && ok;
}

bool IsAcquired(IDarvoTrack* track) {
  VARIANT_BOOL acquire = VARIANT_FALSE;
  return track && SUCCEEDED(track->get_Acquire(&acquire)) && acquire;
}

std::u16string WideText(BSTR text) {
  return text ? std::u16string(text, SysStringLen(text)) : std::u16string();
}

bool ModeName(IDispatch* tools, const char16_t* member, LONG value, std::u16string& text) {
  text.clear();
  if (!tools) {
    // The host hands out no tool object: the names its recordings store.
    static const char16_t* const kModes[] = {u"Point", u"Line", u"LineSelect", u"Plane", u"Stack", u"ZScan"};
    // Values 3 and 4 share one name, so the text does not lead back to a unique number.
    static const char16_t* const kSpecial[] = {u"NoSpecialMode", u"FocusStep", u"OnTheFly", u"ZScanner", u"ZScanner"};
    const bool special = std::u16string_view(member) == u"MakeSpecialScanModeName";
    const LONG count = special ? 5 : 6;
    if (value < 0 || value >= count) return false;
    text = (special ? kSpecial : kModes)[value];
    return true;
  }
  VARIANT number;
  VariantInit(&number);
  number.vt = VT_I4;
  number.lVal = value;
  CComVariant result;
  // A call that succeeds with something other than a string also counts as failure, and text stays
  // empty.
  if (FAILED(LateCall(tools, member, DISPATCH_METHOD, {number}, &result)) || result.vt != VT_BSTR) return false;
  text = WideText(result.bstrVal);
  return true;
}

}  // namespace frontis
