#pragma once
// CLaserLines: the one object of all laser lines (automation ILaserLines).
// Clients think in wavelengths: it finds the attenuator channel and the
// laser of a line, keeps per track which lines are on, at which power and
// held, puts a laser to standby when none of its lines is used in any
// track and back on when one is, and forwards wavelength switching and
// tuning to the channels. Entry i of a track belongs to channel i (in the
// channel registry's order).
//
// Made by the boot after every device collection and deleted at shutdown;
// called on the clients' threads (no lock of its own).
#include <array>
#include <string>

#include "hardware/core/KqvObject.h"

namespace yrel::hardware {

class CAttenuatorChannelOle;
class CLaserOle;
class CAOMColl;
class LaserLinesDispatch;

class CLaserLines : public CKqvObject {
 public:
  static constexpr int kTrackBlocks = 10;
  static constexpr int kEntries = 6;
  static constexpr int kHolders = 5;

  struct Entry {
    long wavelength = 0;  // nanometres; 0 empty
    bool on = false;
    double power = 0;  // percent
    std::array<bool, kHolders> held{};
  };
  struct TrackBlock {
    std::array<Entry, kEntries> entries{};
    short handles = 0;
  };

  CLaserLines();
  ~CLaserLines() override;
  CLaserLines(const CLaserLines&) = delete;
  CLaserLines& operator=(const CLaserLines&) = delete;

  // The object of the running boot, or null.
  static CLaserLines* Current();
  IDispatch* GetDispatch() const;

  // Lookups.
  long Count() const;
  CAttenuatorChannelOle* ChannelOfWavelength(long nm) const;
  long IndexOfWavelength(long nm) const;
  CAttenuatorChannelOle* ChannelOfNumber(long channel) const;
  long GetChannelFromIndex(long index) const;
  long GetIndexFromChannel(long channel) const;
  CLaserOle* LaserOfWavelength(long nm) const;
  // The channel collection's database answers by channel number; empty,
  // 0 without the collection.
  std::string ChannelKind(long channel) const;
  long WavelengthsPerChannel(long channel) const;
  long WavelengthFromChannelIndex(long channel, long index) const;
  // The current wavelength of line index (nanometres), 0 without the line.
  long LineWavelength(long index) const;
  // Every channel's driver data stored (the last channel's answer; TRUE
  // when the collection has none); FALSE without the collection.
  bool StoreAOMData() const;

  // Members of the automation face with behaviour of their own.
  bool LineInfo(long index, long& nm, double& attenuation, bool& on, std::string& laser);
  bool IsLaserOn(long nm);
  long AttenuatorType(long nm);
  bool SetConstChannelVoltage(long nm, double volts);
  void PutChannelVoltage(long nm, double volts);
  double ChannelVoltage(long nm);
  bool IsUv() const;
  bool IsIr() const;
  long PossibleWavelengthMin() const { return IsUv() ? 300 : 400; }
  long PossibleWavelengthMax() const { return IsIr() ? 1100 : 700; }
  long DeviceType() const;
  bool SwitchWavelength(long channel, long nm);
  bool SwitchWavelengthFromIndex(long index, long nm);
  bool TuneWavelength(long nm, long newNm);
  void PutbChannelOn(long track, long nm, bool on);
  bool PutChannelPowerPerc(long track, long nm, double percent);
  bool SetPowerPercWithIncr(long track, long nm, double percent, double increment, double reference);
  CAttenuatorChannelOle* TunableChannel(long nm) const;
  void SetTracks(long count, long first);
  short HoldLineReady(short handle, long nm, bool on);
  bool IsScannershutterOffOrConstIllum(long nm);
  bool EnableAOM(long track, long number, bool on);
  bool GetAOMBlankingState(long track, long number, long& state);

  // The table.
  void SetEntryWavelength(int track, int index, long nm);
  const TrackBlock& Block(int track) const { return blocks_[size_t(track)]; }
  long NumberOfTracks() const { return tracks_; }
  long ActiveTrack() const { return activeTrack_; }
  bool ScannerShutterOn() const { return scannerShutter_; }
  bool AutoStandby() const { return autoStandby_; }

 private:
  static bool KaltorModule();
  void ApplyStandbyRule(long nm);
  Entry* EntryOf(long track, long nm);
  void SwitchEntries(CAttenuatorChannelOle& channel, long index, long nm);
  bool ScannerShutter(bool on);

  long activeTrack_ = 0;
  std::array<TrackBlock, kTrackBlocks> blocks_{};
  bool scannerShutter_ = true;
  bool autoStandby_ = true;
  long tracks_ = 8;
  LaserLinesDispatch* dispatch_ = nullptr;  // one reference held
};

}  // namespace yrel::hardware
