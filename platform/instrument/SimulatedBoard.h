#pragma once
// The simulated electronics unit behind the SCSI interface board: one per
// process, reached by the SCSI command interface (Aspi.h) and driven by tests
// through the control members below.
//
// It speaks the unit's block protocol: a 512-byte command block at block
// address 0 initialises the interface board (-3 key, -6, -5) or opens the
// program loader (-1); the loader takes the program image in any number of
// writes and starts the program once the image is complete and well formed.
// A running program takes 2048-byte request blocks, keeps scan state from the
// start, stop and on-demand commands, produces grab data at the configured
// line rate from the synthetic specimen as each channel's detector, laser
// lines, gain and offset see it, and answers each read with response
// sets: grab data followed by a 2048-byte status block (answers, events, tick
// counter, per-line time stamps). Every command record is logged.
//
// Bleach: C_SET_BLEACH_MASK keeps the bleach region (BleachMask); a scan
// started with the bleach-only flag (0x40) sweeps it with the bleach track's
// lines (track 4) C_SET_BLEACH_QUANTITY times and ends after its lines,
// reporting bleach start and done (unit events 11, 12); a scan with bleach
// on event (0x800) sweeps it before the volume that the volume event's
// BLEACH_GO names, and a software event's BLEACH_GO (C_SW_EVENT) sweeps it
// at once while a scan runs. The dose bleaches the specimen (SetBleaching).
//
// FCS: C_FCS_ENTER and C_FCS_LEAVE switch the FCS mode, C_FCS_PARAMETER the
// detectors' enables (bits 0 and 1) and power (0x800), C_FCS_ILLUM the
// excitation of a track, and between C_FCS_START and C_FCS_STOP the grab
// data are the photon words of the FCS sample (FcsSpecimen) at 20 MHz: its
// molecules emit only while track 5 is lit, and a detector counts only while
// enabled and powered. The status block's FCS word (offset 100) reads 0x600
// while the stream runs and 0x100 after an overrun (the stream then ends).
//
// Time is the platform clock (a test's ManualClock moves it); the unit's tick
// counter runs at clock / 4. All members are thread-safe (one lock).
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/WinTypes.h"
#include "platform/instrument/FcsSpecimen.h"
#include "platform/instrument/FcsStream.h"

namespace yrel::instrument {

enum class BoardFault {
  ReadFailure,   // the next reads end with a SCSI error
  WriteFailure,  // the next writes end with a SCSI error
  LateAnswer,    // the next query answers come only after LateAnswerMs
  WrongAnswer,   // the next query answers name a slot nobody waits on
  Stall,         // the next response sets carry no data and no answers
  FcsOverrun,    // the FCS photon stream overruns: its waiting words are lost and its status says so
};

// One command record as the unit received it.
struct LoggedCommand {
  uint32_t words[8];
  uint64_t timeMs;  // platform clock when the request block arrived
  int Identifier() const { return static_cast<int>((words[0] >> 16) & 0x3FF); }
  int Number() const { return static_cast<int>(words[0] & 0xFFFF); }
  int Slot() const { return static_cast<int>(words[0] >> 26); }
  int32_t Param(int i) const { return static_cast<int32_t>(words[1 + i]); }
  float FloatParam(int i) const;
};

// One SCSI data transfer as the board saw it.
struct LoggedTransfer {
  bool write;
  uint32_t payload;  // the exact byte count from the block address field
  DWORD length;      // whole blocks
};

// The interface board's identity (its information block and INQUIRY answer).
struct BoardIdentity {
  std::string vendor = "hema hcs";  // bytes 8-15 of the INQUIRY answer
  uint32_t firmwareVersion = 2050;   // times 1000
  int32_t options = 0x0101;
  uint32_t boardId = 0x01020009;
  uint32_t boardTypeWord = 256u | (3u << 28);  // type 256, clocks 0/0, logic revision 3
  uint32_t syncSpeed = 1000;                   // 0.01 MB/s
  int hostAdapters = 1;
  int hostAdapter = 0, target = 1, lun = 0;    // where the board sits on the bus
  bool aspiInstalled = true;
};

// The program image the loader accepts: a 64-byte header followed by the code.
struct ProgramImage {
  static constexpr char kMagic[8] = {'Y', 'D', 'S', 'P', 'P', 'R', 'G', '1'};
  uint32_t programVersion = 281;  // times 100
  uint32_t boardCode = 2;         // answer word 3 of C_RESET
  uint32_t palRevision = 3;       // answer word 5 of C_RESET
  uint32_t queueCapacity = 1024;  // answer word 1 of C_GET_DSP_SECRETS
  std::string versionText = "YREL DSP program 2.81";
  uint32_t codeBytes = 24000;
  // The file bytes: header (magic, total size, the words above, version text)
  // and deterministic code bytes.
  std::vector<BYTE> Build() const;
};

class SimulatedBoard {
 public:
  static SimulatedBoard& Instance();

  // Power-on state with the given identity: program not loaded, scan idle,
  // log, faults and specimen settings cleared.
  void Reset(const BoardIdentity& identity = BoardIdentity());
  BoardIdentity Identity() const;

  void InjectFault(BoardFault fault, int count = 1);
  void ClearFaults();
  void SetLateAnswerMs(uint64_t ms);
  // A pulse on trigger input 0-3: reported as the input's event when
  // C_CONFIG_EVENT gave it the REPORT action, and starts a scan waiting
  // under event control when it gave it SCAN_GO.
  void FireTriggerIn(int input);
  // Unpaced: lines are there as soon as they are asked for (throughput
  // measurements); paced (the default): at the configured line rate.
  void SetUnpaced(bool unpaced);
  // Free-running: unpaced, and each line carries its sequence number (64-bit
  // little-endian at its start, the rest zero) instead of the specimen, so a
  // reader can measure the transfer path and spot a lost or repeated line.
  void SetFreeRunning(bool freeRunning);
  // The user port's input word (status offset 8; unset: the output echoed)
  // and the user ADC's reading (offset 28; 1234 by default). Reset restores both.
  void SetUserPortIn(std::optional<uint32_t> input);
  void SetUserAdc(uint32_t value);
  // Unit clock in Hz (the tick counter runs at a quarter of it).
  void SetClockHz(double hz);
  // The photon noise of the scans: each scan draws noise of its own (the
  // first after a reset with seed 0, each next one with the seed after);
  // with a seed fixed every scan draws that seed's noise, so a test that
  // compares two scans, or a scan with ReferenceLine, gets the same counts.
  // Unfixed again by nullopt and by Reset.
  void FixNoise(std::optional<uint64_t> seed);
  // Photobleaching of the specimen where the scans light it
  // (SpecimenBleaching): the rate per dose and the recovery's time
  // constant in seconds. Reset restores the default: no bleaching.
  void SetBleaching(double ratePerDose, double recoverySeconds);
  // The bleach region's sweeps begun since the reset (a bleach-only scan,
  // a bleach on the volume event or a software event), whether or not a
  // bleach line was lit.
  uint64_t BleachesRun() const;
  // The scanners' free-curve path as last received, packed X << 16 | Y
  // DAC values (read-back scans report it); empty when none came.
  std::vector<uint32_t> ScannerPath() const;
  // Lines per second of the scan running or last started.
  double LineRate() const;

  // The FCS sample wherever the stage stands, and the samples at given stage
  // places (the stage on node 'O', in its steps): the nearest place within
  // its tolerance decides, and a move to another place changes the sample
  // from the next photon on. Reset restores the default (N = 2, 100 us).
  struct FcsPlace {
    long x = 0, y = 0, tolerance = 0;
    FcsSample sample;
  };
  void SetFcsSample(const FcsSample& sample);
  void SetFcsPlaces(std::vector<FcsPlace> places);
  // The light spot detector 0 or 1 sees through its pinhole (FcsStream);
  // null, and Reset: none, every photon passes whatever the pinhole's place.
  using FcsPinholeSpot = FcsStream::PinholeSpot;
  void SetFcsPinholeSpot(int detector, const FcsPinholeSpot* spot);
  // The C_FCS_* commands received, in order (kept apart from CommandLog).
  std::vector<LoggedCommand> FcsCommandLog() const;
  // Photon words handed out since the last C_FCS_START; whether the stream runs.
  uint64_t FcsWordsSent() const;
  bool FcsStreaming() const;

  std::vector<LoggedCommand> CommandLog() const;
  void ClearCommandLog();
  std::vector<LoggedTransfer> TransferLog() const;
  void ClearTransferLog();
  bool ProgramRunning() const;
  bool Scanning() const;
  uint64_t LinesProduced() const;
  // What the unit puts in line `line` (counted from the scan start) for the
  // c-th channel of track `track` with the present scan field and sample
  // width (bytes, or 12-bit words low byte first): a grab line's reference.
  std::vector<BYTE> ReferenceLine(uint64_t line, int track, int channel, uint32_t pixels) const;
  uint64_t FirmwareBytesReceived() const;
  int InitialisationCount() const;

  // SCSI side (called by the command interface). Answers an ASPI status.
  BYTE Inquiry(int hostAdapter, int target, int lun, BYTE* data, DWORD length, BYTE* targetStatus);
  BYTE Write(int hostAdapter, int target, int lun, uint32_t payload, const BYTE* data, DWORD length);
  BYTE Read(int hostAdapter, int target, int lun, uint32_t payload, BYTE* data, DWORD length);

  SimulatedBoard(const SimulatedBoard&) = delete;
  SimulatedBoard& operator=(const SimulatedBoard&) = delete;

 private:
  SimulatedBoard();
  ~SimulatedBoard();
  struct State;
  mutable std::mutex lock_;
  std::unique_ptr<State> state_;
};

}  // namespace yrel::instrument
