/*
 * Translates automation calls on a laser into calls on the laser object behind it. Getters pass a
 * lambda to Answer, which delivers its result through the caller's pointer, and setters pass one
 * to Do. The lambdas convert between automation types and the laser's own, clamp or round where
 * needed, and turn a failed read into a plain default. A few answers come from elsewhere: the exit
 * flags are process-wide, the driver is found by searching the AOM drivers, and the optical
 * element names come from a walk along the beam path.
 */
#include "hardware/light/LaserDispatch.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "hardware/light/AOMDriverOle.h"
#include "hardware/light/LaserOle.h"
#include "platform/win/MessageBox.h"

namespace yrel::hardware {

using O = CLaserOle;

namespace {

// The name of the first element along the laser's beam path that matches.
template <class Match>
std::string AlongBeamPath(O& laser, Match match) {
  // Starts with the laser itself, so a beam path that leads back to it ends the walk instead of
  // going round for ever.
  std::set<CKqvObject*> seen{&laser};
  bool reflected = false;
  // A repeated element makes insert answer false and ends the loop: for a path A, B, A the walk
  // tests A and B once and stops. The nearest match wins. The reflected flag is needed for the
  // call but does not influence the search.
  for (CKqvObject* element = laser.FindUpstreamElement(&reflected); element && seen.insert(element).second;
       element = element->FindUpstreamElement(&reflected))
    if (match(*element)) return element->Name();
  return {};
}

// Case-sensitive, and the part may stand anywhere in the text.
bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// The message box is modal, so the automation call does not return until somebody presses OK.
void NotImplemented() { MessageBoxA(nullptr, "This command is not implemented!", "Ketra", MB_OK); }

}  // namespace

// The laser argument is ignored because the flag belongs to the process: setting it through one
// laser changes what every other laser object answers.
STDMETHODIMP LaserDispatch::get_bAllLaserOffOnExit(SHORT* value) {
  return Answer(value, [](O&) { return YesNo(CLaserColl::AllLasersOffOnExit()); });
}
STDMETHODIMP LaserDispatch::put_bAllLaserOffOnExit(SHORT value) {
  // Any non-zero value counts as true, so both the automation TRUE of -1 and a plain 1 work.
  return Do([value](O&) { CLaserColl::AllLasersOffOnExit() = value != 0; });
}
STDMETHODIMP LaserDispatch::get_bAllLaserOnOnExit(SHORT* value) {
  return Answer(value, [](O&) { return YesNo(CLaserColl::AllLasersOnOnExit()); });
}
STDMETHODIMP LaserDispatch::put_bAllLaserOnOnExit(SHORT value) {
  return Do([value](O&) { CLaserColl::AllLasersOnOnExit() = value != 0; });
}
STDMETHODIMP LaserDispatch::get_lState(LONG* state) {
  return Answer(state, [](O& o) {
    // Preset because the result of ReadState is not checked; 0 is what the caller sees if nothing
    // is written. The false asks for the known state, not a reading from the device.
    int value = 0;
    o.ReadState(value, false);
    return LONG(value);
  });
}
STDMETHODIMP LaserDispatch::put_lState(LONG state) {
  return Do([state](O& o) { o.SelectMode(int(state)); });
}
STDMETHODIMP LaserDispatch::get_dTotalPowerPerc(DOUBLE* percent) {
  return Answer(percent, [](O& o) {
    int value = 0;
    o.ReadPowerPerc(value);
    return DOUBLE(value);
  });
}
STDMETHODIMP LaserDispatch::put_dTotalPowerPerc(DOUBLE percent) {
  return Do([percent](O& o) {
    // Limits first, then rounds to whole percent by adding a half and truncating. With a minimum
    // of 10, a request of 3.2 gives 10, 47.6 gives 48 and 130 gives 100. A request of 0 is raised
    // to the minimum as well, so this property does not switch a laser off.
    const double limited = std::min(std::max(percent, double(o.lPowerMinPerc())), 100.0);
    o.SetPowerPerc(int(limited + 0.5));
  });
}
STDMETHODIMP LaserDispatch::get_bPowerOn(SHORT* on) {
  return Answer(on, [](O&) {
    NotImplemented();
    return SHORT(0);
  });
}
STDMETHODIMP LaserDispatch::put_bPowerOn(SHORT) {
  return Do([](O&) { NotImplemented(); });
}
STDMETHODIMP LaserDispatch::get_bLaserOn(SHORT* on) {
  // Only state 1 counts as on; standby, state 2, answers false here and true in get_bStandby.
  return Answer(on, [](O& o) { return YesNo(o.State() == 1); });
}
STDMETHODIMP LaserDispatch::put_bLaserOn(SHORT on) {
  return Do([on](O& o) {
    if (on) NotImplemented();
    o.SelectMode(on ? 1 : 0);
  });
}
STDMETHODIMP LaserDispatch::get_bStandby(SHORT* standby) {
  return Answer(standby, [](O& o) { return YesNo(o.State() == 2); });
}
STDMETHODIMP LaserDispatch::put_bStandby(SHORT standby) {
  // FALSE takes a laser in standby back to lasing; it never sends one to
  // standby and never switches one on.
  return Do([standby](O& o) {
    if (standby)
      o.SelectMode(2);
    else if (o.State() == 2)
      o.SelectMode(1);
  });
}
STDMETHODIMP LaserDispatch::strWavelength(LONG index, BSTR* text) {
  return Answer(text, [index](O& o) {
    // A laser without lines gives an empty text, so lWavelength is not asked for a line that
    // cannot exist.
    if (o.lLineCount() == 0) return yrel::com::BstrFromUtf8("");
    return yrel::com::BstrFromUtf8(std::to_string(o.lWavelength(int(index))));
  });
}
STDMETHODIMP LaserDispatch::lLineCount(LONG* count) {
  return Answer(count, [](O& o) { return LONG(o.lLineCount()); });
}
STDMETHODIMP LaserDispatch::lWavelength(LONG index, LONG* nanometres) {
  return Answer(nanometres, [index](O& o) { return LONG(o.lWavelength(int(index))); });
}
STDMETHODIMP LaserDispatch::lLaserType(LONG* kind) {
  return Answer(kind, [](O& o) { return LONG(o.HardwareKind()); });
}
STDMETHODIMP LaserDispatch::bIsPowerChangeable(SHORT* changeable) {
  return Answer(changeable, [](O& o) {
    const long kind = o.HardwareKind();
    // Tested before the possibility bits, so this kind answers 0 whatever its bits say.
    if (kind == 579) return SHORT(0);
    if (o.GetLaserPossibilities() & 1) return SHORT(1);
    return SHORT(kind == 550 ? 28 : kind == 563 ? 36 : 0);
  });
}
STDMETHODIMP LaserDispatch::dTubeCurrent(DOUBLE* amperes) {
  return Answer(amperes, [](O& o) {
    double value = 0;
    // A failed read answers 0.0 even if the call has already written something into value.
    return o.ReadTubeCurrent(value) ? value : 0.0;
  });
}
STDMETHODIMP LaserDispatch::dMinPowerPerc(DOUBLE* percent) {
  return Answer(percent, [](O& o) { return DOUBLE(o.lPowerMinPerc()); });
}
STDMETHODIMP LaserDispatch::dMinPowerPercent(DOUBLE* percent) { return dMinPowerPerc(percent); }
STDMETHODIMP LaserDispatch::bIsBusy(SHORT* busy) {
  return Answer(busy, [](O& o) { return YesNo(o.IsBusy()); });
}
STDMETHODIMP LaserDispatch::dMaximumPower(DOUBLE* milliwatts) {
  return Answer(milliwatts, [](O& o) {
    const long kind = o.HardwareKind();
    // These two kinds answer their current power value; the others answer the configured maximum.
    return kind == 563 || kind == 579 ? o.dPowermW() : o.dMaxPowermW();
  });
}
STDMETHODIMP LaserDispatch::IsWavelengthChangeable(SHORT* changeable) {
  return Answer(changeable, [](O& o) { return YesNo((o.GetLaserPossibilities() & 1024) != 0); });
}
STDMETHODIMP LaserDispatch::dMinPowermWatt(DOUBLE* milliwatts) {
  return Answer(milliwatts, [](O& o) { return o.dMinPowermW(); });
}
STDMETHODIMP LaserDispatch::get_dTotalPowermWatt(DOUBLE* milliwatts) {
  return Answer(milliwatts, [](O& o) { return o.dMaxPowermW(); });
}
STDMETHODIMP LaserDispatch::put_dTotalPowermWatt(DOUBLE milliwatts) {
  return Do([milliwatts](O& o) { o.SetTotalPowermWatt(milliwatts); });
}
STDMETHODIMP LaserDispatch::get_dPumpPowermWatt(DOUBLE* milliwatts) {
  return Answer(milliwatts, [](O& o) { return o.dPumpPowermW(); });
}
STDMETHODIMP LaserDispatch::put_dPumpPowermWatt(DOUBLE milliwatts) {
  return Do([milliwatts](O& o) { o.SetPumpPowermWatt(milliwatts); });
}
STDMETHODIMP LaserDispatch::dBandWidth(DOUBLE* bandwidth) {
  return Answer(bandwidth, [](O& o) {
    double value = 0;
    return o.ReadBandWidth(value) ? value : 0.0;
  });
}
STDMETHODIMP LaserDispatch::dMinPumpPowermWatt(DOUBLE* milliwatts) {
  return Answer(milliwatts, [](O& o) { return o.dMinPumpPowermWatt(); });
}
STDMETHODIMP LaserDispatch::dMaxPumpPowermWatt(DOUBLE* milliwatts) {
  return Answer(milliwatts, [](O& o) { return o.dMaxPumpPowermWatt(); });
}
STDMETHODIMP LaserDispatch::dActualPumpPowermWatt(DOUBLE* milliwatts) {
  // The same stored value that get_dPumpPowermWatt answers.
  return Answer(milliwatts, [](O& o) { return o.dPumpPowermW(); });
}
STDMETHODIMP LaserDispatch::get_lWavelengthV(LONG* nanometres) {
  return Answer(nanometres, [](O& o) {
    int value = 0;
    // 0 means that the wavelength could not be read.
    return o.ReadWavelength(value) ? LONG(value) : LONG(0);
  });
}
STDMETHODIMP LaserDispatch::put_lWavelengthV(LONG nanometres) {
  return Do([nanometres](O& o) { o.ChangeWavelength(int(nanometres)); });
}
STDMETHODIMP LaserDispatch::GetAOMDriver(IDispatch** driver) {
  // The RF driver that serves this laser names it.
  return Answer(driver, [](O& o) {
    for (CAOMDriverOle* d : CAOMDriverOle::Devices().All())
      if (d->GetLaserName() == o.Name() && d->GetDispatch()) {
        // The first driver that carries the laser's name and has an automation object is taken.
        IDispatch* found = d->GetDispatch();
        // The caller receives a reference of its own and will release it; without this AddRef that
        // release would use up the driver's reference.
        found->AddRef();
        return found;
      }
    // The cast gives this return the same type as the one above, which a lambda with a deduced
    // return type requires.
    return static_cast<IDispatch*>(nullptr);
  });
}
STDMETHODIMP LaserDispatch::strLaserHours(BSTR* hours) {
  // Takes the text left by the last refresh and does not read the hours anew.
  return Answer(hours, [](O& o) { return yrel::com::BstrFromUtf8(o.HoursText()); });
}
STDMETHODIMP LaserDispatch::lGetLaserPossibilities(LONG* bits) {
  return Answer(bits, [](O& o) { return LONG(o.GetLaserPossibilities()); });
}
STDMETHODIMP LaserDispatch::strShutterName(BSTR* name) {
  return Answer(name, [](O& o) {
    // Shutters and AOMs are recognised by their own name, collimators by the table they come from.
    return yrel::com::BstrFromUtf8(AlongBeamPath(o, [](CKqvObject& e) { return Contains(e.Name(), "MainShutter"); }));
  });
}
STDMETHODIMP LaserDispatch::strCollimatorName(BSTR* name) {
  return Answer(name, [](O& o) {
    return yrel::com::BstrFromUtf8(
        AlongBeamPath(o, [](CKqvObject& e) { return Contains(e.TableName(), "Collimator"); }));
  });
}
STDMETHODIMP LaserDispatch::strAOMName(BSTR* name) {
  return Answer(name, [](O& o) {
    return yrel::com::BstrFromUtf8(AlongBeamPath(o, [](CKqvObject& e) {
      // One of the three name parts is enough, so the element nearest to the laser wins, whichever
      // part it matches.
      return Contains(e.Name(), "AOTF") || Contains(e.Name(), "AOM") || Contains(e.Name(), "Attenuator");
    }));
  });
}
STDMETHODIMP LaserDispatch::get_bUpdate(SHORT* value) {
  return Answer(value, [](O& o) { return YesNo(o.RegisteredForPolling()); });
}
STDMETHODIMP LaserDispatch::put_bUpdate(SHORT value) {
  return Do([value](O& o) { o.SetRegisteredFlag(value != 0); });
}
STDMETHODIMP LaserDispatch::bRecovery(SHORT* result) {
  return Answer(result, [](O& o) { return YesNo(o.Recovery()); });
}
STDMETHODIMP LaserDispatch::bIsIgnitionState(SHORT* state) {
  // Passed on as a number and not through YesNo, which would lose the difference between -1 and 1.
  return Answer(state, [](O& o) { return o.IsIgnitionState(); });
}

}  // namespace yrel::hardware
