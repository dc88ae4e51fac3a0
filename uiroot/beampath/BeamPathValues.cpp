// The beam-path group's value commands: spectral ranges and their limits,
// centre wavelength and bandwidths, passes, field stop, condenser
// aperture, transmission, lamp powers, channel texts and colours.
#include "uiroot/beampath/BeamPathGroup.h"
#include "uiroot/beampath/BeamPathHelpers.h"

#include <algorithm>
#include <cmath>

#include "uiroot/beampath/DyeSpectraSource.h"
#include "uiroot/framework/HeldInterface.h"

namespace frontis {

using namespace beampath;

// A failed read gives 0 as well, so 0 can be a real limit or a sign that the limit is unknown.
double CBeamPathGroup::GetMinimum(LONG id) {
  if (id == 171) return 0;
  if (id == 172) {
    CComBSTR name;
    VARIANT_BOOL exists = VARIANT_FALSE, selected = VARIANT_FALSE;
    double position = 0;
    if (!currentTrack_ || !servos_ || FAILED(currentTrack_->get_CondensorAperture(&name)) ||
        FAILED(servos_->Exist(name, &exists)) || !exists)
      return 0;
    // The servo must be selected before its position limit is read, since MinPosition takes no
    // name.
    CComVariant which(name);
    if (FAILED(servos_->Select(which, &selected)) || !selected || FAILED(servos_->MinPosition(&position))) return 0;
    return position;
  }
  LONG n = 0;
  double b = 0, centre = 0;
  if (!currentTrack_ || !Detector(ChannelOfCommand(id), n, b)) return 0;
  // Half the detector width, which is the channel count times the bandwidth. With 32 channels of
  // 10 and a centre of 550, h is 160 and the lower limit is 390.
  const double h = n * b * 0.5;
  // Channels 1 to 8 are limited by the detector at its present centre. The ids in the next test
  // use the lowest centre it can reach, so their limit does not follow the present centre.
  if (In(id, 105, 112) || In(id, 114, 121)) {
    return SUCCEEDED(currentTrack_->get_ZovCenterWavelength(&centre)) ? centre - h : 0;
  }
  if (id == 113 || id == 122 || id == 135 || id == 137) {
    return SUCCEEDED(currentTrack_->GetZovMinCenterWavelength(&centre)) ? centre - h : 0;
  }
  return 0;
}

// Mirrors GetMinimum with the upper ends: 32 channels of 10 around 550 give 710. Keep the id tests
// of both methods alike, or a command would get its two limits from different rules.
double CBeamPathGroup::GetMaximum(LONG id) {
  if (id == 171) return 100;
  if (id == 172) {
    CComBSTR name;
    VARIANT_BOOL exists = VARIANT_FALSE, selected = VARIANT_FALSE;
    double position = 0;
    if (!currentTrack_ || !servos_ || FAILED(currentTrack_->get_CondensorAperture(&name)) ||
        FAILED(servos_->Exist(name, &exists)) || !exists)
      return 0;
    CComVariant which(name);
    if (FAILED(servos_->Select(which, &selected)) || !selected || FAILED(servos_->MaxPosition(&position))) return 0;
    return position;
  }
  LONG n = 0;
  double b = 0, centre = 0;
  if (!currentTrack_ || !Detector(ChannelOfCommand(id), n, b)) return 0;
  const double h = n * b * 0.5;
  if (In(id, 105, 112) || In(id, 114, 121)) {
    return SUCCEEDED(currentTrack_->get_ZovCenterWavelength(&centre)) ? centre + h : 0;
  }
  if (id == 113 || id == 122 || id == 135 || id == 137) {
    return SUCCEEDED(currentTrack_->GetZovMaxCenterWavelength(&centre)) ? centre + h : 0;
  }
  return 0;
}

double CBeamPathGroup::GetDoubleValue(LONG id) {
  double value = 0;
  // Ids 105 to 113 read range starts and 114 to 122 read range ends; the last id of each run is
  // channel 9.
  if (In(id, 105, 122)) {
    IDarvoDetectionChannel* detection = Detection(currentTrack_, ChannelOfCommand(id));
    const bool read = detection && SUCCEEDED(id <= 113 ? detection->get_ZovWavelengthStart1(&value)
                                                       : detection->get_ZovWavelengthEnd1(&value));
    ReleaseHeld(detection);
    return read ? value : 0;
  }
  if (id == 134) {
    // The step width comes from the selection of command 132. An index outside stepList_ gives 0.
    const LONG index = GetSelectionIndex(132);
    return index >= 0 && index < stepList_.GetCount() ? stepList_.GetAt(index) : 0;
  }
  if (!currentTrack_) return 0;
  switch (id) {
    case 135:
      return SUCCEEDED(currentTrack_->get_ZovCenterWavelength(&value)) ? value : 0;
    case 136: case 138: {
      LONG n = 0;
      double b = 0;
      if (!Detector(id == 136 ? 1 : 9, n, b)) return 0;
      // 136 is the width covered at one centre, while 138 adds the travel of the centre. With 32
      // channels of 10 and centres from 500 to 600 the results are 320 and 420.
      if (id == 136) return n * b;
      double low = 0, high = 0;
      if (FAILED(currentTrack_->GetZovMinCenterWavelength(&low)) ||
          FAILED(currentTrack_->GetZovMaxCenterWavelength(&high)))
        return 0;
      return n * b + (high - low);
    }
    case 137: {
      double low = 0, high = 0;
      if (FAILED(currentTrack_->GetZovMinCenterWavelength(&low)) ||
          FAILED(currentTrack_->GetZovMaxCenterWavelength(&high)))
        return 0;
      // The midpoint of the reachable centres, whatever the present centre is: 500 and 600 give
      // 550.
      return low + (high - low) / 2;
    }
    case 171: return SUCCEEDED(currentTrack_->get_FieldStopValue(&value)) ? value : 0;
    case 172: return SUCCEEDED(currentTrack_->get_CondensorApertureValue(&value)) ? value : 0;
    case 174: {
      double a1 = 0, a2 = 0;
      if (FAILED(currentTrack_->get_TransmissionFilter1Attenuation(&a1)) ||
          FAILED(currentTrack_->get_TransmissionFilter2Attenuation(&a2)))
        return 0;
      // The two attenuations multiply as fractions and the result is a percentage: 0.5 and 0.5
      // give 25. SetDoubleValueById expects the same unit.
      return a1 * a2 * 100.0;
    }
    case 175: case 176: {
      IDarvoIlluminationChannel* lamp = LampChannel(id == 175);
      const bool read = lamp && SUCCEEDED(lamp->get_Power(&value));
      ReleaseHeld(lamp);
      return read ? value : 0;
    }
    default: return 0;
  }
}

// Keeps start, end and channel count in agreement, so that s + n * w lies within 0.5 of the end.
// If not, the end is cut back to whole steps: start 400, end 455, w 10 and n 6 would reach 460, so
// 5 channels remain and the end becomes 450. changed tells the caller that the end was to be moved
// and needs announcing.
bool CBeamPathGroup::KeepWholeSteps(IDarvoDetectionChannel* detection, double w, bool* changed) {
  double s = 0, e = 0;
  LONG n = 0;
  if (changed) *changed = false;
  if (!detection || w <= 0 || FAILED(detection->get_ZovWavelengthStart1(&s)) ||
      FAILED(detection->get_ZovWavelengthEnd1(&e)) || FAILED(detection->get_ZovSpectralScanChannels(&n)))
    return false;
  // A channel count of 0 or less is left alone and reported as success.
  if (n <= 0 || std::fabs(s + n * w - e) <= 0.5) return true;
  if (changed) *changed = true;
  // The added 0.001 keeps a quotient such as 4.9999999 from losing a step to rounding. max turns
  // an end below the start into 0 channels instead of a negative count.
  const LONG whole = std::max(LONG(0), static_cast<LONG>(std::floor((e - s) / w + 0.001)));
  return SUCCEEDED(detection->put_ZovSpectralScanChannels(whole)) &&
         SUCCEEDED(detection->put_ZovWavelengthEnd1(s + whole * w));
}

// Writes the value and, for the spectral ids, fires the commands whose answers depend on it. FALSE
// means that a check, read or write failed; writes already made by the same call are not taken
// back.
BOOL CBeamPathGroup::SetDoubleValueById(LONG id, double x) {
  if (In(id, 105, 112) || In(id, 114, 121)) {
    IDarvoDetectionChannel* detection = Detection(currentTrack_, ChannelOfCommand(id));
    const bool ok = detection && SUCCEEDED(id <= 112 ? detection->put_ZovWavelengthStart1(x)
                                                     : detection->put_ZovWavelengthEnd1(x));
    ReleaseHeld(detection);
    if (!ok) return FALSE;
    // Both ends of a channel lead to its overlap command: 105 + 18 and 114 + 9 are each 123, the
    // GetLongValue check for channel 1.
    Fire({id <= 112 ? id + 18 : id + 9});
    return TRUE;
  }
  if (id == 113 || id == 122) {
    const LONG index = GetSelectionIndex(132);
    if (index < 0 || index >= stepList_.GetCount()) return FALSE;
    const double w = stepList_.GetAt(index);
    // Both branches divide by w, so a step of 0 must not get past this point.
    if (w <= 0) return FALSE;
    IDarvoDetectionChannel* detection = Detection(currentTrack_, 9);
    if (!detection) return FALSE;
    bool ok = true;
    if (id == 113) {
      double e = 0;
      ok = SUCCEEDED(detection->get_ZovWavelengthEnd1(&e)) && SUCCEEDED(detection->put_ZovWavelengthStart1(x));
      // Rounds to the nearest whole number of steps. With end 500, x 403 and w 10 the quotient is
      // 9.7, so n becomes 10.
      const LONG n = static_cast<LONG>((e - x) / w + 0.5);
      ok = ok && SUCCEEDED(detection->put_ZovSpectralScanChannels(n));
      bool endMoved = false, cut = false;
      // The start stays as given and the end gives way: ten steps from 403 reach 503, which is
      // more than 0.5 away from 500, so the end moves to 503.
      if (ok && std::fabs(n * w + x - e) > 0.5) {
        ok = SUCCEEDED(detection->put_ZovWavelengthEnd1(x + n * w));
        endMoved = true;
      }
      ok = ok && KeepWholeSteps(detection, w, &cut);
      endMoved = endMoved || cut;
      detection->Release();
      if (!ok) return FALSE;
      // The pass count 133 is announced in both cases because the channel count behind it was
      // written; the end is announced when it moved.
      if (endMoved) Fire({122, 133});
      else Fire({133});
      return TRUE;
    }
    double s = 0;
    ok = SUCCEEDED(detection->get_ZovWavelengthStart1(&s));
    LONG n = static_cast<LONG>((x - s) / w + 0.5);
    double end = x;
    const double most = ok ? GetMaximum(122) : 0;
    // Takes steps away until the end fits under the upper limit, with 0.001 allowed for rounding.
    // Start 400, x 447 and w 10 give 5 steps and an end of 450; under a limit of 445 the loop
    // settles on 4 steps and 440.
    while (ok && n > 0) {
      end = s + n * w;
      if (most + 0.001 >= end) break;
      --n;
    }
    ok = ok && SUCCEEDED(detection->put_ZovWavelengthEnd1(end)) && SUCCEEDED(detection->put_ZovSpectralScanChannels(n));
    bool startMoved = false;
    if (ok && std::fabs(end - n * w - s) > 0.5) {
      ok = SUCCEEDED(detection->put_ZovWavelengthStart1(end - n * w));
      startMoved = true;
    }
    bool cut = false;
    ok = ok && KeepWholeSteps(detection, w, &cut);
    detection->Release();
    if (!ok) return FALSE;
    // The events go out after the last write, so a handler that reads the values back finds the
    // final ones.
    if (startMoved) Fire({113});
    if (cut) Fire({122});
    Fire({131, 133});
    return TRUE;
  }
  if (!currentTrack_) return FALSE;
  switch (id) {
    case 135: {
      double old = 0;
      if (FAILED(currentTrack_->get_ZovCenterWavelength(&old)) || FAILED(currentTrack_->put_ZovCenterWavelength(x)))
        return FALSE;
      // The order follows the direction of the move. Going up, the ends are announced first, so a
      // new start does not overtake an end that is still shown with its old value; going down, the
      // starts go first for the same reason.
      if (x <= old) {
        FireRange(105, 112);
        FireRange(114, 121);
      } else {
        FireRange(114, 121);
        FireRange(105, 112);
      }
      return TRUE;
    }
    case 171: return SUCCEEDED(currentTrack_->put_FieldStopValue(x));
    case 172: return SUCCEEDED(currentTrack_->put_CondensorApertureValue(x));
    case 174:
      // x must match a listed product in percent, and both filters are then set from that entry:
      // 25 finds the product 0.25. Another value writes nothing, and the list has to be built
      // beforehand.
      for (int i = 0; i < transmissionList_.GetCount(); ++i) {
        const TransmissionEntry entry = transmissionList_.GetAt(i);
        if (std::fabs(entry.product * 100.0 - x) < 1e-6)
          return SUCCEEDED(currentTrack_->put_TransmissionFilter1Attenuation(entry.t1)) &&
                 SUCCEEDED(currentTrack_->put_TransmissionFilter2Attenuation(entry.t2));
      }
      return FALSE;
    case 175: case 176: {
      IDarvoIlluminationChannel* lamp = LampChannel(id == 175);
      const bool ok = lamp && SUCCEEDED(lamp->put_Power(x));
      ReleaseHeld(lamp);
      return ok;
    }
    default: return FALSE;
  }
}

LONG CBeamPathGroup::GetLongValue(LONG id) {
  // 1 means that the channel's range overlaps no other acquired channel, or that the channel
  // itself is not acquired. 0 means an overlap or a failed read.
  if (In(id, 123, 130)) {
    const LONG self = id - 122;
    IDarvoDetectionChannel* detection = Detection(currentTrack_, self);
    if (!Acquired(detection)) {
      ReleaseHeld(detection);
      return 1;
    }
    double s0 = 0, e0 = 0;
    const bool read = SUCCEEDED(detection->get_ZovWavelengthStart1(&s0)) &&
                      SUCCEEDED(detection->get_ZovWavelengthEnd1(&e0));
    detection->Release();
    if (!read) return 0;
    for (LONG other = 1; other <= 8; ++other) {
      if (other == self) continue;
      IDarvoDetectionChannel* channel = Detection(currentTrack_, other);
      if (!Acquired(channel)) {
        ReleaseHeld(channel);
        continue;
      }
      double s = 0, e = 0;
      const bool ok = SUCCEEDED(channel->get_ZovWavelengthStart1(&s)) && SUCCEEDED(channel->get_ZovWavelengthEnd1(&e));
      channel->Release();
      if (!ok) return 0;
      // The three parts catch another range that starts inside this one, one that encloses it, and
      // one that ends inside it. Ranges that merely touch are accepted: 500 to 550 against 550 to
      // 600 fails all three tests, while 540 to 600 meets the first.
      if ((s0 <= s && s < e0 && s < e) || (s <= s0 && e0 <= e && s0 < e0) || (s0 < e && e <= e0 && s < e)) return 0;
    }
    return 1;
  }
  if (id == 131) return 1;
  if (id == 133) {
    IDarvoDetectionChannel* detection = Detection(currentTrack_, 9);
    LONG channels = 0, most = 0;
    const bool read = detection && SUCCEEDED(detection->get_ZovSpectralScanChannels(&channels)) && Constants() &&
                      SUCCEEDED(Constants()->get_MaxActiveChannelsPerTrack(&most));
    ReleaseHeld(detection);
    // No channel limit gives no passes (never a division by zero).
    if (!read || most <= 0 || channels <= 0) return 0;
    // Rounds up to whole passes: 20 channels with at most 8 per track give (20 + 7) / 8 = 3.
    return (channels + most - 1) / most;
  }
  return 0;
}

BOOL CBeamPathGroup::GetChannelText(LONG id, CCommandText& text) {
  if (In(id, 35, 38)) {
    std::string name;
    // The filter name must also be in the cached list, otherwise there is no text. FilterListOf
    // can be dereferenced without a test because ids 35 to 38 lie in its first range.
    if (!CurrentFilterName(id, name) || FindListText(*FilterListOf(id), name) < 0) return FALSE;
    return text.Assign(name.c_str());
  }
  if (In(id, 48, 64) || id == 66 || In(id, 70, 77) || id == 68 || id == 69) {
    // 68 and 69 are indexes 0 and 1 on the ratio track; the other ids name a data channel of the
    // current track.
    IDarvoDataChannel* data = (id == 68 || id == 69) ? DataByIndex(ratioTrack_, id - 68)
                                                     : Data(currentTrack_, ChannelOfCommand(id));
    CComBSTR name;
    const bool read = data && SUCCEEDED(data->get_Name(&name));
    ReleaseHeld(data);
    if (!read) return FALSE;
    std::string out;
    BstrToText(name, out);
    return text.Assign(out.c_str());
  }
  if (id == 67) return text.Assign("TV RGB");
  if (id == 161) {
    CComBSTR dye;
    bool read = false;
    // dyeTarget_ decides whether currentChannel_ is looked up as a data channel or as a detection
    // channel.
    if (dyeTarget_) {
      IDarvoDataChannel* data = Data(currentTrack_, currentChannel_);
      read = data && SUCCEEDED(data->get_DyeName(&dye));
      ReleaseHeld(data);
    } else {
      IDarvoDetectionChannel* detection = Detection(currentTrack_, currentChannel_);
      read = detection && SUCCEEDED(detection->get_DyeName(&dye));
      ReleaseHeld(detection);
    }
    if (!read) return FALSE;
    std::string out;
    BstrToText(dye, out);
    return text.Assign(out.c_str());
  }
  if (id == 177 || id == 178) {
    IDarvoIlluminationChannel* lamp = LampChannel(id == 177);
    const bool on = Acquired(lamp);
    ReleaseHeld(lamp);
    return text.Assign(on ? "On" : "Off");
  }
  return FALSE;
}

OLE_COLOR CBeamPathGroup::GetChannelColor(LONG id) {
  if (In(id, 35, 38)) {
    std::string name;
    if (!CurrentFilterName(id, name)) return kNoColor;
    FilterList& list = *FilterListOf(id);
    // A current filter that is not in the cached list has no colour to offer and gives kNoColor,
    // matching the FALSE from GetChannelText.
    const int found = FindListText(list, name);
    return found < 0 ? kNoColor : list.GetAt(found).color;
  }
  if (id == 65) return 0xFFFFFF;
  if (In(id, 48, 64) || id == 66 || In(id, 68, 77) || In(id, 141, 156)) {
    IDarvoDataChannel* data = (id == 68 || id == 69) ? DataByIndex(ratioTrack_, id - 68)
                                                     : Data(currentTrack_, ChannelOfCommand(id));
    LONG color = 0;
    bool read = data && SUCCEEDED(data->get_ColorRef(&color));
    // For 141 to 156 the colour also reflects the acquire state: a channel that is not acquired
    // gives kNoColor even though its colour was read.
    if (read && In(id, 141, 156)) read = Acquired(data);
    ReleaseHeld(data);
    return read ? static_cast<OLE_COLOR>(color) : kNoColor;
  }
  return kNoColor;
}

// The high bit marks an OLE system colour, here index 15, the button face, so the value has to be
// resolved through the Windows settings and is not an RGB colour.
OLE_COLOR CBeamPathGroup::GetButtonFaceColor(LONG /*id*/) { return static_cast<OLE_COLOR>(0x8000000F); }

// One source object serves all ids, and spectraTag_ records which command asked last.
// QueryInterface adds a reference that the caller has to release.
HRESULT CBeamPathGroup::GetDyeSpectraSource(LONG id, IUnknown** object) {
  spectraTag_ = id;
  return spectraSource_->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(object));
}

}  // namespace frontis
