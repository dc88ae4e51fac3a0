/*
 * Manages the laser lines of the system, one per attenuator channel, and remembers for each track
 * which lines are on, at what power and who holds them ready. Calls that switch or dim a line
 * write the table first and then drive the channel found by its wavelength. On a Kaltor module
 * only the active track reaches the hardware; SetTracks replays the stored values when the track
 * changes. After a line is switched, ApplyStandbyRule decides from the table whether its laser
 * should lase or rest. Table index and channel index must stay the same, since lookups by one are
 * used for the other.
 */
#include "hardware/light/LaserLines.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "hardware/core/HardwareSystem.h"
#include "hardware/core/RegistrySettings.h"
#include "hardware/core/SystemInfo.h"
#include "hardware/light/AOMColl.h"
#include "hardware/light/AttenuatorChannelOle.h"
#include "hardware/light/AttenuatorChannelsBoot.h"
#include "hardware/light/LaserLinesDispatch.h"
#include "hardware/light/LaserOle.h"
#include "interfaces/hardware/IYrelDsp.h"
#include "platform/atl/AtlBase.h"

namespace yrel::hardware {

namespace {

// Refers to the live object without owning it; the constructor sets it and the destructor clears
// it.
std::atomic<CLaserLines*> g_current{nullptr};

// Asks for the interface anew on each call and keeps no reference between calls. The result is
// empty without a hardware system or a Dsp1, so callers test it before use.
CComPtr<IYrelDsp> Unit() {
  CComPtr<IYrelDsp> dsp;
  if (CHardwareSystem* system = CHardwareSystem::Current())
    system->GetObjectInterface("Ketra Dsps", "Dsp1", IID_IYrelDsp, reinterpret_cast<void**>(&dsp));
  return dsp;
}

}  // namespace

CLaserLines::CLaserLines() : CKqvObject("CLaserLines") {
  const CRegistrySettings settings(HKEY_CURRENT_USER, KEY_ALL_ACCESS);
  // A missing value is written as 1 so that it can be found and edited in the registry;
  // autoStandby_ keeps its initial value in that case.
  if (settings.EnumValues("Ketra", "AutoLaserStandby"))
    autoStandby_ = settings.ReadLong("Ketra", "AutoLaserStandby") != 0;
  else
    settings.WriteLong("Ketra", "AutoLaserStandby", 1);
  CComPtr<IYrelDsp> dsp = Unit();
  if (dsp) {
    LONG count = 0;
    // The clamp keeps tracks_ within blocks_, which the loops over tracks index without a further
    // check.
    if (SUCCEEDED(dsp->GetTotalNumberTracks(&count))) tracks_ = std::clamp<long>(count, 0, kTrackBlocks);
  }
  const std::vector<CAttenuatorChannelOle*> channels = CAttenuatorChannelOle::Devices().All();
  for (long t = 0; t < tracks_; ++t)
    for (size_t i = 0; i < size_t(kEntries); ++i) {
      Entry& e = blocks_[size_t(t)].entries[i];
      e = Entry{};
      // Entry i takes the wavelength of channel i in every track, which is what ties the table
      // index to the channel index. Entries beyond the last channel keep their defaults.
      if (channels.size() > i) e.wavelength = channels[i]->GetWavelength();
    }
  bool servo = false;
  for (size_t i = 0; i < size_t(kEntries) && i < channels.size(); ++i)
    servo = servo || channels[i]->HardwareKind() == CAttenuatorChannels::kServoKind;
  // Sent once, and only if at least one of the channels is of the servo kind.
  if (servo && dsp) dsp->ScannerShutter(TRUE);
  dispatch_ = MakeBoundDispatch<LaserLinesDispatch>(this);
  // Published last, so Current() does not hand out an object whose table is still being filled.
  g_current = this;
}

CLaserLines::~CLaserLines() {
  CLaserLines* self = this;
  // Clears the pointer only if it still names this object; a newer instance that has replaced it
  // stays current. The exchange overwrites its first argument on failure, hence the local copy of
  // this.
  g_current.compare_exchange_strong(self, nullptr);
  DropBoundDispatch(dispatch_);
}

CLaserLines* CLaserLines::Current() { return g_current.load(); }

IDispatch* CLaserLines::GetDispatch() const { return dispatch_; }

bool CLaserLines::KaltorModule() {
  const CSystemInfo* info = SystemInformation();
  // Without system information the answer is false, and the ordinary rules for several tracks
  // apply.
  return info && info->IsKaltorLaserModule();
}

long CLaserLines::Count() const { return CAttenuatorChannelOle::Devices().Count(); }

// Wavelengths act as keys: if two channels share one, the first in device order is used, here and
// in IndexOfWavelength.
CAttenuatorChannelOle* CLaserLines::ChannelOfWavelength(long nm) const {
  for (CAttenuatorChannelOle* c : CAttenuatorChannelOle::Devices().All())
    if (c->GetWavelength() == nm) return c;
  return nullptr;
}

long CLaserLines::IndexOfWavelength(long nm) const {
  const auto all = CAttenuatorChannelOle::Devices().All();
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i]->GetWavelength() == nm) return long(i);
  return -1;
}

CAttenuatorChannelOle* CLaserLines::ChannelOfNumber(long channel) const {
  for (CAttenuatorChannelOle* c : CAttenuatorChannelOle::Devices().All())
    if (c->ChannelNumber() == channel) return c;
  return nullptr;
}

long CLaserLines::GetChannelFromIndex(long index) const {
  CAttenuatorChannelOle* c = CAttenuatorChannelOle::Devices().ByIndex(index);
  // A miss gives 0 here, whereas GetIndexFromChannel gives -1.
  return c ? c->ChannelNumber() : 0;
}

long CLaserLines::GetIndexFromChannel(long channel) const {
  const auto all = CAttenuatorChannelOle::Devices().All();
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i]->ChannelNumber() == channel) return long(i);
  return -1;
}

// Goes through the lines of every laser, so one that emits several wavelengths is found by each of
// them. If two lasers emit the same one, the first in device order is taken.
CLaserOle* CLaserLines::LaserOfWavelength(long nm) const {
  for (CLaserOle* laser : CLaserOle::Devices().All())
    for (int i = 0; i < laser->lLineCount(); ++i)
      if (laser->lWavelength(i) == nm) return laser;
  return nullptr;
}

namespace {

CAttenuatorChannelOle* ChannelCollection() {
  CHardwareSystem* system = CHardwareSystem::Current();
  // The cast gives null for a missing collection as well as for one of another type, so callers
  // need a single null test.
  auto* boot = system ? dynamic_cast<AttenuatorChannelsBoot*>(system->FindCollection("Ketra Attenuator Channels"))
                      : nullptr;
  return boot ? &boot->Collection() : nullptr;
}

}  // namespace

// The collection is only tested for existence; the storing itself is a static call that covers all
// AOM data.
bool CLaserLines::StoreAOMData() const { return ChannelCollection() && CAttenuatorChannels::StoreAllAOMData(); }

std::string CLaserLines::ChannelKind(long channel) const {
  CAttenuatorChannelOle* collection = ChannelCollection();
  return collection ? collection->GetChannelKind(int(channel)) : std::string();
}

long CLaserLines::WavelengthsPerChannel(long channel) const {
  CAttenuatorChannelOle* collection = ChannelCollection();
  return collection ? collection->WavelengthsPerChannel(int(channel)) : 0;
}

long CLaserLines::WavelengthFromChannelIndex(long channel, long index) const {
  CAttenuatorChannelOle* collection = ChannelCollection();
  return collection ? collection->WavelengthFromChannelIndex(int(channel), int(index)) : 0;
}

long CLaserLines::LineWavelength(long index) const {
  CAttenuatorChannelOle* channel = CAttenuatorChannelOle::Devices().ByIndex(index);
  return channel ? channel->GetWavelength() : 0;
}

// The outputs are reset first, so an unknown index leaves zeros and an empty name. If only the
// laser is missing, the answer is also false, but wavelength, attenuation and on state are already
// filled in.
bool CLaserLines::LineInfo(long index, long& nm, double& attenuation, bool& on, std::string& laserName) {
  nm = 0;
  attenuation = 0;
  on = false;
  laserName.clear();
  CAttenuatorChannelOle* channel = CAttenuatorChannelOle::Devices().ByIndex(index);
  if (!channel) return false;
  nm = channel->GetWavelength();
  attenuation = channel->ReadAttenuation();
  on = channel->IsOn();
  CLaserOle* laser = LaserOfWavelength(nm);
  if (!laser) {
    // The fixed text has 31 characters and a 32-bit long needs at most 11, so 64 bytes leave room
    // to spare.
    char text[64];
    std::snprintf(text, sizeof text, "Can't find laser for laserline %ld", nm);
    ReportError(text);
    return false;
  }
  laserName = laser->Name();
  return true;
}

bool CLaserLines::IsLaserOn(long nm) {
  CLaserOle* laser = LaserOfWavelength(nm);
  // Any state but 0 counts as on, standby included.
  return laser && laser->State() != 0;
}

// Turns the hardware kind into the small code that the voltage and shutter methods branch on. -1
// stands for an unknown wavelength as well as for another kind, so a code of 0 or more proves that
// the channel exists.
long CLaserLines::AttenuatorType(long nm) {
  CAttenuatorChannelOle* c = ChannelOfWavelength(nm);
  if (!c) return -1;
  switch (c->HardwareKind()) {
    case CAttenuatorChannels::kAotfKind: return 0;
    case CAttenuatorChannels::kFilterwheelKind: return 1;
    case CAttenuatorChannels::kServoKind: return 2;
    default: return -1;
  }
}

bool CLaserLines::ScannerShutter(bool on) {
  CComPtr<IYrelDsp> dsp = Unit();
  return dsp && SUCCEEDED(dsp->ScannerShutter(on ? TRUE : FALSE));
}

bool CLaserLines::SetConstChannelVoltage(long nm, double volts) {
  CAttenuatorChannelOle* c = ChannelOfWavelength(nm);
  const long type = AttenuatorType(nm);
  if (type == 0) {
    // No null test is needed: type 0 is only answered for a wavelength that has a channel. Mode 0
    // is the constant mode and is set before the voltage is written.
    c->SetAOTFMode(0);
    return c->WriteVoltage(0, volts, 0.0);
  }
  // A servo line has no voltage to set, so volts is ignored and the scanner shutter is switched
  // instead. The flag changes only after the unit has accepted the command.
  if (type == 2 && scannerShutter_ && ScannerShutter(false)) {
    scannerShutter_ = false;
    return true;
  }
  return false;
}

void CLaserLines::PutChannelVoltage(long nm, double volts) {
  CAttenuatorChannelOle* c = ChannelOfWavelength(nm);
  const long type = AttenuatorType(nm);
  if (type == 0) {
    // Mode 1 takes the channel out of the constant mode that SetConstChannelVoltage selects.
    c->SetAOTFMode(1);
    c->WriteVoltage(0, volts, 0.0);
  } else if (type == 2 && !scannerShutter_) {
    ScannerShutter(true);
    scannerShutter_ = true;
  }
}

double CLaserLines::ChannelVoltage(long nm) {
  CAttenuatorChannelOle* c = ChannelOfWavelength(nm);
  // -1000.0 marks a wavelength without an AOTF channel, for which there is no voltage to read.
  return c && AttenuatorType(nm) == 0 ? c->ReadVoltage() : -1000.0;
}

bool CLaserLines::IsUv() const {
  long smallest = 2000;
  for (const Entry& e : blocks_[0].entries) {
    // The first wavelength of 0 ends the table, so entries must be filled without gaps. With no
    // line at all, smallest stays at 2000.
    if (e.wavelength == 0) break;
    smallest = std::min(smallest, e.wavelength);
  }
  return smallest < CHardwareSystem::UvThreshold();
}

bool CLaserLines::IsIr() const {
  long largest = 0;
  for (const Entry& e : blocks_[0].entries) {
    if (e.wavelength == 0) break;
    largest = std::max(largest, e.wavelength);
  }
  return largest > CHardwareSystem::IrThreshold();
}

long CLaserLines::DeviceType() const {
  const bool uv = IsUv(), ir = IsIr();
  // The combined case comes first, as either single test would hide it: lines beyond both
  // thresholds give 4, infrared alone 3, ultraviolet alone 2 and neither 1.
  return uv && ir ? 4 : ir ? 3 : uv ? 2 : 1;
}

void CLaserLines::SetEntryWavelength(int track, int index, long nm) {
  // Bounded by the size of the table and not by tracks_, so a block beyond the tracks in use may
  // be written too.
  if (track < 0 || track >= kTrackBlocks || index < 0 || index >= kEntries) return;
  blocks_[size_t(track)].entries[size_t(index)].wavelength = nm;
}

void CLaserLines::SwitchEntries(CAttenuatorChannelOle& channel, long index, long nm) {
  for (long t = 0; t < tracks_; ++t) {
    if (index >= 0 && index < kEntries) {
      Entry& e = blocks_[size_t(t)].entries[size_t(index)];
      e.wavelength = nm;
      e.on = false;
    }
    // The pair leaves the channel off on every track, in step with the entry cleared above. It is
    // sent even if the index lies outside the table.
    channel.SetOnOff(int(t), true);
    channel.SetOnOff(int(t), false);
  }
}

bool CLaserLines::SwitchWavelength(long channelNumber, long nm) {
  CAttenuatorChannelOle* channel = ChannelOfNumber(channelNumber);
  if (!channel) return false;
  const long index = GetIndexFromChannel(channelNumber);
  // The qualified name calls the version of CAttenuatorChannels directly, even if a derived class
  // overrides it.
  const bool result = channel->CAttenuatorChannels::SwitchWavelength(int(nm));
  SwitchEntries(*channel, index, nm);
  return result;
}

bool CLaserLines::SwitchWavelengthFromIndex(long index, long nm) {
  CAttenuatorChannelOle* channel = ChannelOfNumber(GetChannelFromIndex(index));
  // A channel already at this wavelength answers false and keeps its entries, so an on line is not
  // switched off for nothing.
  if (!channel || channel->GetWavelength() == nm) return false;
  const bool result = channel->CAttenuatorChannels::SwitchWavelength(int(nm));
  SwitchEntries(*channel, index, nm);
  return result;
}

bool CLaserLines::TuneWavelength(long nm, long newNm) {
  CAttenuatorChannelOle* channel = ChannelOfWavelength(nm);
  if (!channel) return false;
  // Must be looked up before tuning, because afterwards the channel may no longer be found under
  // the old wavelength.
  const long index = IndexOfWavelength(nm);
  const bool result = channel->_TuneWavelength(int(newNm));
  if (result)
    for (int t = 0; t < tracks_; ++t) SetEntryWavelength(t, int(index), newNm);
  return result;
}

CLaserLines::Entry* CLaserLines::EntryOf(long track, long nm) {
  // Tracks outside the range in use give null, and callers then skip the table but may still drive
  // the channel.
  if (track < 0 || track >= tracks_) return nullptr;
  for (Entry& e : blocks_[size_t(track)].entries)
    if (e.wavelength == nm) return &e;
  return nullptr;
}

void CLaserLines::PutbChannelOn(long track, long nm, bool on) {
  // Stored before the track test below, so a line switched for an inactive track is remembered and
  // takes effect when SetTracks selects that track.
  if (Entry* e = EntryOf(track, nm)) e->on = on;
  const bool kaltor = KaltorModule();
  if (kaltor && track != activeTrack_) return;
  CAttenuatorChannelOle* channel = ChannelOfWavelength(nm);
  if (!channel) return;
  // In constant mode a blanked AOM would keep the line dark, so blanking on this track is lifted
  // before the channel is switched on.
  if (!kaltor && on && channel->GetAOTFMode() == 0)
    if (CAOMColl* aom = CAOMColl::ByNumber(channel->lGetAOMNo()); aom && aom->GetBlankingState(int(track)) == 1)
      aom->Blank(int(track), false);
  channel->SetOnOff(int(track), on);
  // Comes after the table and the channel are up to date, since the rule reads the table to see
  // whether the laser is still needed.
  ApplyStandbyRule(nm);
}

void CLaserLines::ApplyStandbyRule(long nm) {
  CLaserOle* laser = LaserOfWavelength(nm);
  if (!laser) return;
  bool inUse = false;
  for (long t = 0; t < tracks_ && !inUse; ++t) {
    const TrackBlock& block = blocks_[size_t(t)];
    for (const Entry& e : block.entries) {
      if (e.wavelength == 0 || LaserOfWavelength(e.wavelength) != laser) continue;
      bool held = false;
      // Only the holder flags handed out so far in this block are looked at.
      for (int h = 0; h < block.handles && h < kHolders; ++h) held = held || e.held[size_t(h)];
      if (e.on || held) inUse = true;
    }
  }
  int state = 0;
  laser->ReadState(state, false);
  // Only states 1 and 2 are acted on, so a laser that is off is not started here. An unused laser
  // is switched off on a Kaltor module; elsewhere it goes to standby, provided automatic standby
  // is enabled.
  if (inUse && state == 2)
    laser->SelectMode(1);
  else if (!inUse && state == 1) {
    if (KaltorModule())
      laser->SelectMode(0);
    else if (autoStandby_)
      laser->SelectMode(2);
  }
}

bool CLaserLines::PutChannelPowerPerc(long track, long nm, double percent) {
  if (Entry* e = EntryOf(track, nm)) e->power = percent;
  // True here means stored, not sent; the power reaches the channel when the track becomes active.
  if (KaltorModule() && track != activeTrack_) return true;
  CAttenuatorChannelOle* channel = ChannelOfWavelength(nm);
  return channel && channel->WriteAttenuation(int(track), percent, 0.0, 0);
}

bool CLaserLines::SetPowerPercWithIncr(long track, long nm, double percent, double increment, double reference) {
  // Only the percentage is kept. A later replay by SetTracks therefore writes the plain power
  // without increment and reference.
  if (Entry* e = EntryOf(track, nm)) e->power = percent;
  if (KaltorModule() && track != activeTrack_) return true;
  CAttenuatorChannelOle* channel = ChannelOfWavelength(nm);
  return channel && channel->WriteAttenuationWithIncr(int(track), percent, increment, reference);
}

CAttenuatorChannelOle* CLaserLines::TunableChannel(long nm) const {
  for (CAttenuatorChannelOle* c : CAttenuatorChannelOle::Devices().All())
    if (c->IsTunable() && c->GetMinWavelength() <= nm && nm <= c->GetMaxWavelength()) return c;
  return nullptr;
}

void CLaserLines::SetTracks(long count, long first) {
  // With more than one track the active track is left as it was and nothing is replayed.
  if (count > 1) return;
  activeTrack_ = first;
  if (!KaltorModule() || activeTrack_ < 0 || activeTrack_ >= tracks_) return;
  // A copy, because the two calls in the loop write to the same table entries while it runs.
  const TrackBlock block = blocks_[size_t(activeTrack_)];
  for (const Entry& e : block.entries) {
    if (e.wavelength == 0) continue;
    PutbChannelOn(activeTrack_, e.wavelength, e.on);
    PutChannelPowerPerc(activeTrack_, e.wavelength, e.power);
  }
}

// Handle 0 asks for a new holder and the answer is its handle; 1 to kHolders updates an existing
// one. The first call with 0 sets held[0] and returns 1, and a later call with handle 1 and on
// false clears that flag. An answer of 0 means refused or unknown wavelength. Only track 0 is
// used, and the laser reacts the next time the standby rule runs.
short CLaserLines::HoldLineReady(short handle, long nm, bool on) {
  TrackBlock& block = blocks_[0];
  Entry* entry = nullptr;
  for (Entry& e : block.entries)
    if (e.wavelength == nm) {
      entry = &e;
      break;
    }
  if (!entry) return 0;
  if (handle >= 1 && handle <= kHolders) {
    entry->held[size_t(handle - 1)] = on;
    return handle;
  }
  // Five holder flags: a sixth handle is refused.
  if (handle != 0 || block.handles >= kHolders) return 0;
  ++block.handles;
  entry->held[size_t(block.handles - 1)] = on;
  return block.handles;
}

bool CLaserLines::IsScannershutterOffOrConstIllum(long nm) {
  CAttenuatorChannelOle* c = ChannelOfWavelength(nm);
  const long type = AttenuatorType(nm);
  // The type codes 0 and 2 guarantee a channel, so c is not null here. An AOTF line answers from
  // its mode, a servo line from the remembered shutter flag.
  if (type == 0) return c->GetAOTFMode() == 0;
  if (type == 2) return !scannerShutter_;
  return false;
}

bool CLaserLines::EnableAOM(long track, long number, bool on) {
  CAOMColl* aom = number > 0 && CHardwareSystem::Current() ? CAOMColl::ByNumber(number) : nullptr;
  // Enabling means lifting the blanking, hence the inverted flag. Without an AOM of that number
  // there is nothing to blank and the answer is true.
  return aom ? aom->Blank(int(track), !on) : true;
}

bool CLaserLines::GetAOMBlankingState(long track, long number, long& state) {
  // No AOM counts as success, but state is left untouched, so the caller must preset it.
  if (number <= 0) return true;
  CAOMColl* aom = CHardwareSystem::Current() ? CAOMColl::ByNumber(number) : nullptr;
  if (!aom) return false;
  state = aom->GetBlankingState(int(track));
  return true;
}

}  // namespace yrel::hardware
