#include "platform/instrument/SimulatedBoard.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <deque>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>

#include "platform/base/Clock.h"
#include "platform/instrument/Aspi.h"
#include "platform/instrument/BleachMask.h"
#include "platform/instrument/CanGateway.h"
#include "platform/instrument/FcsStream.h"
#include "platform/instrument/InstrumentDevices.h"
#include "platform/instrument/Specimen.h"
#include "platform/instrument/SpecimenBleaching.h"
#include "platform/instrument/SpecimenDetection.h"
#include "platform/instrument/SpecimenGeometry.h"

namespace yrel::instrument {
namespace {

constexpr DWORD kBlock = 512;
constexpr DWORD kRequestBytes = 2048;
constexpr DWORD kStatusBytes = 2048;
constexpr int32_t kInitKey = 0x4B51564B;  // the word the interface firmware expects with -3
constexpr DWORD kRecordsOffset = 152;
constexpr DWORD kTimestampsOffset = 1792;
constexpr int kRecordCapacity = (kTimestampsOffset - kRecordsOffset) / 32;
constexpr int kTimestampsPerSet = 32;
constexpr int kWrongSlot = 60;

uint32_t Get32(const BYTE* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
void Put32(BYTE* p, uint32_t v) {
  p[0] = BYTE(v);
  p[1] = BYTE(v >> 8);
  p[2] = BYTE(v >> 16);
  p[3] = BYTE(v >> 24);
}
float AsFloat(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}
uint32_t FloatBits(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  return bits;
}
double NowSeconds() { return double(yrel::platform::NowPerformanceTicks()) / yrel::platform::kPerformanceFrequency; }

enum class Link { PowerOn, Initialised, Loader, Running };

struct PendingAnswer {
  uint32_t slot;
  uint32_t id;
  std::vector<BYTE> data;
  uint64_t dueMs;
};

struct UnitEvent {
  uint32_t code;
  uint64_t tick;
  int32_t origin;
};

}  // namespace

float LoggedCommand::FloatParam(int i) const { return AsFloat(words[1 + i]); }

std::vector<BYTE> ProgramImage::Build() const {
  std::vector<BYTE> bytes(64 + codeBytes);
  std::memcpy(bytes.data(), kMagic, 8);
  Put32(&bytes[8], static_cast<uint32_t>(bytes.size()));
  Put32(&bytes[12], programVersion);
  Put32(&bytes[16], boardCode);
  Put32(&bytes[20], palRevision);
  Put32(&bytes[24], queueCapacity);
  std::memcpy(&bytes[28], versionText.data(), std::min<size_t>(versionText.size(), 35));
  uint32_t x = 0x2545F491;
  for (uint32_t i = 0; i < codeBytes; ++i) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    bytes[64 + i] = BYTE(x);
  }
  return bytes;
}


namespace {
bool UnpacedFromEnvironment() {
  const char* value = std::getenv("YREL_SIMULATED_UNPACED");
  return value && std::strcmp(value, "1") == 0;
}
}  // namespace

struct SimulatedBoard::State {
  BoardIdentity identity;
  Link link = Link::PowerOn;
  int keyWrites = 0;
  int initialisations = 0;
  std::vector<BYTE> image;
  uint64_t firmwareBytes = 0;
  ProgramImage program;
  std::map<BoardFault, int> faults;
  uint64_t lateMs = 8000;
  // $YREL_SIMULATED_UNPACED=1 runs the simulated unit as fast as the host
  // takes its data, so that a busy host slows a run but never overruns it.
  bool unpaced = UnpacedFromEnvironment();
  bool freeRunning = false;
  double clockHz = 50e6;
  double epoch = NowSeconds();
  std::vector<LoggedCommand> log;
  std::vector<LoggedTransfer> transfers;

  // FCS: the photon stream of the sample under the stage on node 'O', seen
  // through the detectors' pinholes (their X, Y, Z drives at 21-23, 25-27).
  FcsStream fcs{[](long* x, long* y) { return CanGateway::Instance().StagePosition('O', x, y); },
                [](int detector, long* x, long* y, long* z) {
                  const int first = 21 + 4 * detector;
                  return CanGateway::Instance().ServoPosition('O', first, x) &&
                         CanGateway::Instance().ServoPosition('O', first + 1, y) &&
                         CanGateway::Instance().ServoPosition('O', first + 2, z);
                }};
  std::vector<LoggedCommand> fcsLog;

  // The latest request.
  uint32_t grabRequest = 0;
  std::vector<BYTE> outbound;
  size_t outPos = 0;
  std::deque<PendingAnswer> answers;
  std::deque<UnitEvent> events;
  uint32_t errorCode = 0;
  uint32_t load = 0;

  // Scan configuration.
  float frequency = 600.0f;
  bool bidirectional = false;
  int pixels = 512, lines = 1, planes = 1, volumes = 1;
  // The ramps' steps between positions and between lines and the lines'
  // centre from the field's centre (DAC units): a block of lines (the scan
  // regions' rows) lies where its offset puts it, at the frame's spacing.
  double stepX = 0, stepY = 0;
  int offsetY = 0;
  // How often the unit scans each line, plane and volume in a row
  // (C_PREP_SCAN_POSITIONING's repeats): a plane repeated four times for a
  // frame average is four planes of lines to the host; a line's repeats
  // are averaged into one by the processing mode's line repeat, and only
  // what that leaves goes out.
  int repeatY = 1, repeatZ = 1, repeatT = 1;
  int LineCopies() const { return std::max(1, repeatY / lineRepeat); }
  // The lines the unit sends for one volume, repeats included.
  uint64_t VolumeLines() const { return uint64_t(lines) * LineCopies() * planes * repeatZ; }
  std::map<int, int> channelsOfTrack;
  // Per track: the video input of each channel (C_SET_DATA_SOURCES), the
  // AOTF channels lit inside the lines (C_SET_AOTF_BITS) and their DAC
  // values (C_SET_AOTF_DAC), each amplifier's gain and offset values.
  // A track nobody set up sees input c on channel c under the reference line.
  // The unit of a spectral scan unit has eight video channels per track.
  static constexpr int kTracks = 8, kAmplifiers = 4, kVideoChannels = 8;
  int dataInputs[kTracks][kAmplifiers] = {{-1, -1, -1, -1}, {-1, -1, -1, -1}, {-1, -1, -1, -1}, {-1, -1, -1, -1},
                                          {-1, -1, -1, -1}, {-1, -1, -1, -1}, {-1, -1, -1, -1}, {-1, -1, -1, -1}};
  bool aotfSet[kTracks] = {};
  uint32_t aotfInside[kTracks] = {};
  int aotfDac[kTracks][SpecimenSpectra::kAotfChannels] = {};
  using VideoValues = std::array<std::array<int, kVideoChannels>, kTracks>;
  static VideoValues Filled(int value) {
    VideoValues values;
    for (auto& track : values) track.fill(value);
    return values;
  }
  VideoValues videoGain = Filled(0);
  VideoValues videoOffset = Filled(SpecimenDetection::kOffsetZero);
  // A spectral scan unit's board (board code 6 on): per track the summing
  // channels it sends (C_ZOV_SET_DATA_SOURCES, bit k: channel k), each the
  // sum of the video switch's inputs routed to it; the sample width its
  // inputs deliver (C_ZOV_SET_DATA_TYPE: 8 or 16 bits, 1 or 256 a photon).
  bool zovSet[kTracks] = {};
  uint32_t zovSources[kTracks] = {};
  int zovBits = 16;
  bool SpectralBoard() const { return program.boardCode >= kSpectralBoardCode; }
  bool SpectralTrack(int track) const {
    return SpectralBoard() && track >= 0 && track < kTracks && zovSet[track];
  }
  SpecimenBleaching bleaching;
  // The photon noise of the scan running and of the next: each scan draws
  // its own, in a sequence that starts at the reset, unless a test fixed it.
  uint64_t scanNoise = 0, nextNoise = 0;
  std::optional<uint64_t> fixedNoise;
  // The bleach: its region (C_SET_BLEACH_MASK), how often it is swept
  // (C_SET_BLEACH_QUANTITY, or the scan field's bleach quantity), and the
  // lines of the bleach track (track 4, after the four scan tracks). A
  // bleach-only scan (start flag 0x40) sweeps it once the scan starts and
  // ends after its lines; a scan with bleach on event (0x800) sweeps it
  // before the volume the volume event's BLEACH_GO names, a software
  // event's BLEACH_GO at once while a scan runs.
  static constexpr int kBleachTrack = 4;
  static constexpr uint32_t kActionBleachGo = 16;
  BleachMask bleachMask;
  int bleachQuantity = 1;
  // The scanners' free-curve path (C_SET_BASE_LINE), packed X << 16 | Y DAC
  // values; the command being filled in gathers into `baseLineNext`.
  std::vector<uint32_t> baseLine, baseLineNext;
  int bleachVolume = -1;
  bool bleachOnly = false;
  double bleachUntil = 0;
  uint64_t bleaches = 0;
  int slots[4] = {0, -1, -1, -1};
  int bytesPerSample = 1;
  // The unit's sample arithmetic (C_SET_IMGPROC_MODE): a sample is the mean
  // of `lineRepeat` scans of its line at `positionsPerPixel` positions, in
  // 12-bit units (16 per photon); a mean is masked and shifted into the
  // output width, a sum (saturation set) shifted by less and saturated.
  int32_t sampleShift = 4, sampleMask = 0xFF0, saturation = 0;
  int lineRepeat = 1, positionsPerPixel = 1;
  int zoom[2] = {4095, 4095};
  int offset[2] = {2048, 2048};
  uint32_t userPortOut = 0;
  // The user port's input (the output echoed when unset) and the user ADC.
  std::optional<uint32_t> userPortIn;
  uint32_t userAdc = 1234;

  // Scan state. A scan under event control (flag 0x400) is armed but
  // scans nothing until a SCAN_GO: a software event, or a trigger input
  // configured with that action.
  static constexpr uint32_t kActionReport = 1;
  static constexpr uint32_t kActionScanGo = 2;
  bool scanning = false;
  bool awaitingGo = false;
  uint32_t eventActions[10] = {};  // C_CONFIG_EVENT's actions per unit event (0-3 trigger inputs, 8, 9)
  double timerStart = 0;           // the timer's (9) time from the scan start, seconds
  double goAt = 0;                 // when the timer gives an armed scan its go; 0: no timer go
  uint32_t flags = 0;
  uint32_t lineBytes = 0;
  double segmentStart = 0;     // seconds
  uint64_t segmentBase = 0;    // lines produced before the segment
  uint64_t linesTotal = 0;     // UINT64_MAX when continuous
  uint64_t produced = 0, sent = 0;
  double lineRate = 600;
  double scanStart = 0;
  // C_SET_SCAN_INTERVAL (seconds) and, from the start flags, what it means:
  // the time from one frame's start to the next (flag 0x100) or the pause
  // after each frame (flag 0x200).
  float scanInterval = 0.0f;
  double framePeriod = 0;     // seconds from a frame's start to the next one's
  uint64_t frameLines = 1;    // lines of one frame of the running scan

  // When line `line` of the segment is scanned, in seconds after its start.
  double LineOffset(uint64_t line) const {
    return double(line / frameLines) * framePeriod + double(line % frameLines) / lineRate;
  }
  // The lines of the segment scanned within `elapsed` seconds.
  uint64_t LinesWithin(double elapsed) const {
    const uint64_t frames = static_cast<uint64_t>(elapsed / framePeriod);
    const double within = elapsed - double(frames) * framePeriod;
    return frames * frameLines + std::min<uint64_t>(frameLines, static_cast<uint64_t>(within * lineRate));
  }

  uint64_t Tick(double seconds) const { return static_cast<uint64_t>((seconds - epoch) * clockHz / 4); }

  bool TakeFault(BoardFault fault) {
    auto it = faults.find(fault);
    if (it == faults.end() || it->second <= 0) return false;
    --it->second;
    return true;
  }

  int Channels() const {
    int total = 0;
    for (int slot : slots)
      if (slot >= 0) {
        auto it = channelsOfTrack.find(slot);
        total += it == channelsOfTrack.end() ? 0 : it->second;
      }
    return total > 0 ? total : 1;
  }

  void Update(double now) {
    if (scanning && bleachOnly) {
      if (now < bleachUntil) return;
      scanning = bleachOnly = false;
      events.push_back({12, Tick(bleachUntil), 0});
      events.push_back({14, Tick(bleachUntil), 0});
      return;
    }
    if (scanning && awaitingGo && goAt > 0 && now >= goAt) Go(goAt);
    if (!scanning || awaitingGo) return;
    double elapsed = std::max(0.0, now - segmentStart);
    uint64_t target = unpaced || freeRunning ? std::max(produced, sent + 1024)
                              : segmentBase + LinesWithin(elapsed);
    if (target >= linesTotal) {
      target = linesTotal;
      if (!(flags & 0x2)) {
        scanning = false;
        const uint64_t last = linesTotal - segmentBase;
        events.push_back({14, Tick(segmentStart + (last > 0 ? LineOffset(last - 1) + 1 / lineRate : 0.0)), 0});
      }
    }
    produced = std::max(produced, target);
  }

  void Answer(uint32_t slot, uint32_t id, std::vector<BYTE> data) {
    if (slot == 0) return;
    uint64_t due = yrel::platform::NowMs();
    if (TakeFault(BoardFault::LateAnswer)) due += lateMs;
    if (TakeFault(BoardFault::WrongAnswer)) slot = kWrongSlot;
    answers.push_back({slot, id, std::move(data), due});
  }

  void StartScan(const LoggedCommand& c, double now) {
    flags = c.words[1];
    lineBytes = std::max<uint32_t>(1, c.words[6]);
    lineRate = std::max(1.0, double(frequency) * (bidirectional ? 2 : 1));
    const uint64_t frame = VolumeLines();
    frameLines = std::max<uint64_t>(1, frame);
    const double scanned = double(frameLines) / lineRate;
    framePeriod = scanned;
    if ((flags & 0x100) && scanInterval > scanned) framePeriod = scanInterval;
    if ((flags & 0x200) && scanInterval > 0) framePeriod = scanned + scanInterval;
    produced = sent = 0;
    segmentBase = 0;
    segmentStart = scanStart = now;
    scanNoise = fixedNoise ? *fixedNoise : nextNoise++;
    awaitingGo = (flags & 0x400) != 0;
    goAt = awaitingGo && (eventActions[9] & kActionScanGo) ? now + std::max(timerStart, 1e-9) : 0;
    if (flags & 0x1)
      linesTotal = UINT64_MAX;
    else if (flags & 0x2)
      linesTotal = 0;  // frames come on demand
    else
      linesTotal = frame * volumes * repeatT;
    scanning = true;
    bleachOnly = (flags & 0x40) != 0;
    if (bleachOnly) {
      linesTotal = 0;
      awaitingGo = false;
      const int rows = std::max(1, bleachMask.RowSpan());
      bleachUntil = now + double(bleachQuantity) * rows / lineRate;
      events.push_back({11, Tick(now), -1});
      Bleach(now, SpecimenGeometry::FromDevices());
      return;
    }
    if (!awaitingGo) events.push_back({13, Tick(now), 0});
  }

  // The armed scan starts now: its lines and time stamps count from here.
  void Go(double now) {
    if (!scanning || !awaitingGo) return;
    awaitingGo = false;
    segmentStart = scanStart = now;
    events.push_back({13, Tick(now), 0});
  }

  void Execute(const LoggedCommand& c, double now) {
    const int id = c.Identifier();
    const uint32_t slot = static_cast<uint32_t>(c.Slot());
    auto param = [&](int i) { return c.Param(i); };
    if (fcs.Execute(id, param(0), param(1), now)) {
      fcsLog.push_back(c);
      if (slot != 0) Answer(slot, id, std::vector<BYTE>(4, 0));
      return;
    }
    switch (id) {
      case 0:  // exit: back to the interface board's own firmware
        scanning = false;
        link = Link::Initialised;
        break;
      case 1: {
        scanning = false;
        std::vector<BYTE> a(28, 0);
        Put32(&a[12], program.boardCode);
        Put32(&a[16], 1);
        Put32(&a[20], program.palRevision);
        Answer(slot, id, std::move(a));
        break;
      }
      case 2:
        errorCode = 0;
        break;
      case 3: {
        std::string text = program.versionText;
        size_t n = std::min<size_t>(text.size() + 1, std::max(0, param(0)));
        std::vector<BYTE> a(text.begin(), text.end());
        a.push_back(0);
        a.resize(n);
        Answer(slot, id, std::move(a));
        break;
      }
      case 5:
        StartScan(c, now);
        break;
      case 6:
        if (scanning && (flags & 0x2)) {
          Update(now);
          segmentBase = std::max(produced, linesTotal);
          segmentStart = now;
          linesTotal = segmentBase + VolumeLines();
        }
        break;
      case 7:
        Update(now);
        if (scanning && bleachOnly) {
          bleachOnly = false;
          events.push_back({12, Tick(now), 0});
        }
        if (scanning) {
          scanning = false;
          events.push_back({14, Tick(now), 0});
        }
        break;
      case 9: {
        const float interval = c.FloatParam(0);
        scanInterval = interval > 0 && interval < 1e6f ? interval : 0.0f;
        break;
      }
      case 10:
        sampleShift = std::clamp(param(0), -16, 16);
        sampleMask = param(1);
        positionsPerPixel = std::clamp(param(2), 1, 256);
        lineRepeat = std::clamp(param(3), 1, 256);
        saturation = param(4);
        bytesPerSample = std::clamp(param(5), 1, 2);
        break;
      case 11:
        if (c.Number() == 0) pixels = std::max(1, param(2)), stepX = c.FloatParam(6);
        if (c.Number() == 1)
          lines = std::max(1, param(2)), repeatY = std::clamp(param(3), 1, 256), offsetY = param(1),
          stepY = c.FloatParam(6);
        if (c.Number() == 2) planes = std::max(1, param(2)), repeatZ = std::clamp(param(3), 1, 256);
        if (c.Number() == 3) volumes = std::max(1, param(2)), repeatT = std::clamp(param(3), 1, 256);
        if (c.Number() == 6) bleachQuantity = std::max(1, param(2));
        break;
      case 13: {
        std::vector<BYTE> a(12, 0);
        Put32(&a[0], program.programVersion);
        Put32(&a[4], program.queueCapacity);
        Put32(&a[8], 1);
        Answer(slot, id, std::move(a));
        break;
      }
      case 20:
        userPortOut = (userPortOut & static_cast<uint32_t>(param(0))) ^ static_cast<uint32_t>(param(1));
        break;
      case 21:
        if (param(0) >= 0 && param(0) < 2) zoom[param(0)] = std::clamp(param(1), 1, 4095);
        break;
      case 22:
        if (param(0) >= 0 && param(0) < 2) offset[param(0)] = std::clamp(param(1), 0, 4095);
        break;
      case 23:
      case 24:
        if (param(0) >= 0 && param(0) < kTracks && param(1) >= 0 &&
            param(1) < (SpectralBoard() ? kVideoChannels : kAmplifiers))
          (id == 23 ? videoGain : videoOffset)[size_t(param(0))][size_t(param(1))] = std::clamp(param(2), 0, 4095);
        break;
      case 28:
        if (param(0) >= 0 && param(0) < kTracks && param(1) >= 0 && param(1) < SpecimenSpectra::kAotfChannels)
          aotfDac[param(0)][param(1)] = std::clamp(param(2), 0, 4095);
        break;
      case 36: {
        int used = param(1);
        if (used < 0 || used > 4) {
          errorCode = 3;
        } else {
          channelsOfTrack[param(0)] = used;
          if (param(0) >= 0 && param(0) < kTracks)
            for (int k = 0; k < kAmplifiers; ++k) dataInputs[param(0)][k] = k < used ? param(2 + k) : -1;
        }
        break;
      }
      case 87:
      case 88:
        // The plain unit takes them as any command it does not know.
        if (!SpectralBoard()) {
          if (slot != 0) Answer(slot, id, std::vector<BYTE>(4, 0));
        } else if (id == 87 && param(0) >= 0 && param(0) < kTracks) {
          const uint32_t bits = static_cast<uint32_t>(param(1)) & 0xFF;
          zovSet[param(0)] = true;
          zovSources[param(0)] = bits;
          channelsOfTrack[param(0)] = int(std::bitset<8>(bits).count());
        } else if (id == 88 && (param(0) == 8 || param(0) == 16)) {
          zovBits = param(0);
        } else {
          errorCode = 3;
        }
        if (SpectralBoard() && slot != 0) Answer(slot, id, std::vector<BYTE>(4, 0));
        break;
      case 37:
        if (param(0) < 0 || param(0) > 4) {
          errorCode = 3;
          break;
        }
        for (int k = 0; k < 4; ++k) slots[k] = param(1 + k);
        break;
      case 38: {
        const int event = param(0);
        if (event < 0 || event >= 10) {
          errorCode = 3;
          break;
        }
        const uint32_t actions = static_cast<uint32_t>(param(1)) & 0x3F;
        if (param(2) != 0)
          eventActions[event] |= actions;
        else
          eventActions[event] &= ~actions;
        if (event == 8 && (actions & kActionBleachGo)) bleachVolume = param(2) != 0 ? param(3) : -1;
        if (event == 9 && param(2) != 0) {
          const float start = c.FloatParam(4);
          timerStart = start > 0 && start < 1e6f ? start : 0.0;
        }
        break;
      }
      case 39:
        if (static_cast<uint32_t>(param(0)) & kActionScanGo) Go(now);
        if ((static_cast<uint32_t>(param(0)) & kActionBleachGo) && scanning && !bleachOnly) BleachGo(now, -1);
        break;
      case 58:
        bleachMask.Set(c.Number(), c.words[1], &c.words[2]);
        break;
      case 59:
        bleachQuantity = std::max(1, param(0));
        break;
      case 60:
        // Numbered commands of up to six positions each; an empty one ends the path.
        if (c.Number() == 0) baseLineNext.clear();
        if (param(0) <= 0)
          baseLine = baseLineNext;
        else
          for (int i = 0; i < std::min(param(0), 6); ++i) baseLineNext.push_back(static_cast<uint32_t>(param(1 + i)));
        break;
      case 51:
        bidirectional = param(0) != 0;
        break;
      case 65:
        if (param(0) >= 0 && param(0) < kTracks) {
          aotfSet[param(0)] = true;
          // The mask keeps the blanking bits; the channels' enables are replaced.
          aotfInside[param(0)] =
              (aotfInside[param(0)] & static_cast<uint32_t>(param(3))) | static_cast<uint32_t>(param(4));
        }
        break;
      case 54: {
        float f = c.FloatParam(0);
        if (!(f > 0.0f) || f > 20000.0f)
          errorCode = 3;
        else
          frequency = f;
        break;
      }
      default:
        if (slot != 0) Answer(slot, id, std::vector<BYTE>(4, 0));
        break;
    }
  }

  void TakeRequest(const BYTE* block, double now) {
    grabRequest = Get32(block);
    uint32_t count = std::min<uint32_t>(Get32(block + 12), 50);
    Update(now);
    const uint64_t nowMs = yrel::platform::NowMs();
    for (uint32_t i = 0; i < count; ++i) {
      LoggedCommand c;
      for (int w = 0; w < 8; ++w) c.words[w] = Get32(block + 32 + 32 * i + 4 * w);
      c.timeMs = nowMs;
      log.push_back(c);
      Execute(c, now);
    }
    load = count;
    if (count > program.queueCapacity) errorCode = 1;
    outbound.clear();
    outPos = 0;
  }

  // The video input of channel c of a track (input c until the data
  // sources are set).
  int InputOf(int track, int c) const {
    if (track < 0 || track >= kTracks || c < 0 || c >= kAmplifiers) return c;
    return dataInputs[track][c] >= 0 ? dataInputs[track][c] : c;
  }
  // Calls f(nm, power) for each line a track lights: the AOTF channels its
  // bits enable at their DAC values, or the reference line before any bits.
  template <class F>
  void ForEachLine(int track, F f) const {
    if (track < 0 || track >= kTracks || !aotfSet[track]) {
      f(SpecimenSpectra::kReferenceNm, SpecimenSpectra::kReferencePower);
      return;
    }
    for (int k = 0; k < SpecimenSpectra::kAotfChannels; ++k)
      if (aotfInside[track] & (1u << k)) {
        const double nm = SpecimenSpectra::AotfChannelNm(k);
        if (nm > 0) f(nm, aotfDac[track][k] / 4095.0);
      }
  }
  // What channel c of a track sees now: its detector's window and gain
  // under its track's lines; its amplifier's gain and offset.
  struct ChannelView {
    Specimen::Sight sight;
    double amplifierGain = 1, offsetUnits = 0;
  };
  // The summing channel behind channel c of a spectral track: its c-th
  // enabled one (-1: none).
  int SummingChannelOf(int track, int c) const {
    for (int k = 0, n = 0; k < kVideoChannels; ++k)
      if (zovSources[track] & (1u << k) && n++ == c) return k;
    return -1;
  }
  // What summing channel `sum` of a spectral track sees: each video switch
  // input the track routes to it (1-32 the spectral detector's outputs
  // under the grating's centre, 33-35 the descanned detectors on inputs
  // 1-3 of the plain unit, 36 the monitor diode), through its pinhole.
  Specimen::Sight SummedSight(int track, int sum, const SpecimenGeometry::Placement& at) const {
    Specimen::Sight total;
    total.dark = 0;
    const CanGateway& gateway = CanGateway::Instance();
    const ServoEntry& grating = GratingServo();
    long value = grating.defaultValue;
    gateway.ServoPosition(grating.node, grating.subAddress, &value);
    const double centre = grating.a0 + grating.a1 * double(value);
    const double spectralGain = SpecimenDetection::SpectralGain(SpecimenDetection::SupplyVolts(
        gateway.Register('A', "CV", SpecimenDetection::SpectralSupplyRegister())));
    for (int input = 1; input <= kSpectralOutputs + 4; ++input) {
      const long word = gateway.Register('V', "CK", track * 16 + (input - 1) / 4 + 1);
      if (((word >> (4 * ((input - 1) % 4))) & 0xF) != sum) continue;
      Specimen::Sight seen;
      seen.dye = {};
      double gain = 1.0, pass = 1.0;
      if (input <= kSpectralOutputs) {
        const SpecimenSpectra::Window window = SpecimenSpectra::SpectralWindow(input - 1, centre);
        ForEachLine(track, [&](double nm, double power) {
          const Specimen::Sight s = Specimen::Through(window, nm, power);
          for (size_t d = 0; d < seen.dye.size(); ++d) seen.dye[d] += s.dye[d];
        });
        gain = spectralGain;
        pass = at.PassOf(0);
      } else if (input < kSpectralOutputs + 4) {
        const int plain = input - kSpectralOutputs;
        ForEachLine(track, [&](double nm, double power) {
          const Specimen::Sight s = Specimen::Through(plain, nm, power);
          for (size_t d = 0; d < seen.dye.size(); ++d) seen.dye[d] += s.dye[d];
        });
        const int supply = SpecimenDetection::SupplyRegister(plain);
        if (supply >= 0)
          gain = SpecimenDetection::DetectorGain(plain, SpecimenDetection::SupplyVolts(gateway.Register('A', "CV", supply)));
        pass = at.PassOf(plain);
      } else {
        continue;
      }
      for (size_t d = 0; d < seen.dye.size(); ++d) total.dye[d] += seen.dye[d] * gain * pass;
      total.dark += Specimen::kBackground * gain;
    }
    return total;
  }
  ChannelView ViewOf(int track, int c) const {
    ChannelView view;
    const int input = InputOf(track, c);
    view.sight.dye = {};
    ForEachLine(track, [&](double nm, double power) {
      const Specimen::Sight seen = Specimen::Through(input, nm, power);
      for (size_t d = 0; d < view.sight.dye.size(); ++d) view.sight.dye[d] += seen.dye[d];
    });
    const int supply = SpecimenDetection::SupplyRegister(input);
    if (supply >= 0) {
      const long dac = CanGateway::Instance().Register('A', "CV", supply);
      const double gain = SpecimenDetection::DetectorGain(input, SpecimenDetection::SupplyVolts(dac));
      for (double& d : view.sight.dye) d *= gain;
      view.sight.dark *= gain;
    }
    if (track >= 0 && track < kTracks && c >= 0 && c < kAmplifiers) {
      view.amplifierGain = SpecimenDetection::AmplifierGain(videoGain[size_t(track)][size_t(c)]);
      view.offsetUnits = SpecimenDetection::OffsetUnits(videoOffset[size_t(track)][size_t(c)]);
    }
    return view;
  }
  // A spectral track's channel c: its summing channel's sight and amplifier.
  ChannelView SpectralViewOf(int track, int c, const SpecimenGeometry::Placement& at) const {
    ChannelView view;
    const int sum = SummingChannelOf(track, c);
    if (sum < 0) {
      view.sight.dye = {};
      view.sight.dark = 0;
      return view;
    }
    view.sight = SummedSight(track, sum, at);
    view.amplifierGain = SpecimenDetection::AmplifierGain(videoGain[size_t(track)][size_t(sum)]);
    view.offsetUnits = SpecimenDetection::OffsetUnits(videoOffset[size_t(track)][size_t(sum)]);
    return view;
  }
  // How strongly a track's lines excite each dye, relative to the reference line's power.
  SpecimenBleaching::PerDye ExcitationOf(int track) const {
    SpecimenBleaching::PerDye excitation{};
    ForEachLine(track, [&](double nm, double power) {
      for (int d = 0; d < SpecimenSpectra::kDyes; ++d)
        excitation[size_t(d)] += SpecimenSpectra::Excitation(d, nm) * power / SpecimenSpectra::kReferencePower;
    });
    return excitation;
  }

  // Where a line lies in the specimen: its row and the field's extent.
  struct LinePlace {
    double v, u0, du, height;  // u of sample x: u0 + (x + 0.5) du
  };
  LinePlace PlaceOf(uint64_t line, uint32_t pixelsPerChannel, const SpecimenGeometry::Placement& at) const {
    const int y = static_cast<int>(line / LineCopies() % lines);
    LinePlace place;
    const double centre = (offset[1] - 2048) / 4095.0 + 0.5 - at.shiftY;
    if (stepX > 0 && stepY > 0 && std::isfinite(stepX) && std::isfinite(stepY)) {
      // The zoomed field's width spans the positions of a line; the lines
      // follow at their own step from their offset.
      const double perStep = zoom[1] / 4095.0 / (pixels * stepX);
      place.v = centre + (offsetY + (y + 0.5 - lines / 2.0) * stepY) * perStep;
      place.height = stepY * perStep;
    } else {
      place.v = centre + ((y + 0.5) / lines - 0.5) * zoom[1] / 4095.0;
      place.height = zoom[1] / 4095.0 / lines;
    }
    place.du = zoom[0] / 4095.0 / pixelsPerChannel;
    place.u0 = (offset[0] - 2048) / 4095.0 + 0.5 - 0.5 * zoom[0] / 4095.0 - at.shiftX;
    return place;
  }
  // When the unit scans a line (seconds, platform clock).
  double LineTime(uint64_t line) const { return scanStart + LineOffset(line); }

  // The dyes' densities along the line last filled. They depend on the
  // places alone, so a line's channels (a spectral pass has eight) share them.
  struct LineDensities {
    double u0 = NAN, du = NAN, v = NAN, z = NAN;
    std::vector<Specimen::PerDye> along;
  };
  mutable LineDensities densities;
  const std::vector<Specimen::PerDye>& DensitiesAlong(const LinePlace& place, double z, uint32_t pixels) const {
    LineDensities& d = densities;
    if (d.u0 == place.u0 && d.du == place.du && d.v == place.v && d.z == z && d.along.size() == pixels)
      return d.along;
    d.along.resize(pixels);
    for (uint32_t x = 0; x < pixels; ++x) d.along[x] = Specimen::Density(place.u0 + (x + 0.5) * place.du, place.v, z);
    d.u0 = place.u0;
    d.du = place.du;
    d.v = place.v;
    d.z = z;
    return d.along;
  }

  // The samples of one channel: the c-th channel of the track in a slot,
  // as ViewOf says it sees the specimen through its input's pinhole. `at`:
  // where the devices hold the specimen while the line is scanned.
  void FillChannel(BYTE* row, uint64_t line, int track, int c, uint32_t pixelsPerChannel,
                   const SpecimenGeometry::Placement& at) const {
    const int bps = bytesPerSample;
    const uint64_t frameLines = VolumeLines();
    const uint64_t frame = line / frameLines;
    const LinePlace place = PlaceOf(line, pixelsPerChannel, at);
    const uint32_t channel = uint32_t(4 * std::max(track, 0) + c);
    const bool spectral = SpectralTrack(track);
    ChannelView view = spectral ? SpectralViewOf(track, c, at) : ViewOf(track, c);
    if (!spectral)
      for (double& d : view.sight.dye) d *= at.PassOf(InputOf(track, c));
    // The spectral board's inputs deliver 8 or 16 bits: 1 or 256 a photon.
    const double perPhoton = !spectral ? SpecimenDetection::kUnitsPerPhoton : zovBits == 8 ? 1.0 : 256.0;
    const uint32_t draws = uint32_t(lineRepeat) * uint32_t(positionsPerPixel);
    const std::vector<Specimen::PerDye>& along = DensitiesAlong(place, at.focusZ, pixelsPerChannel);
    // The bleached shares along the line's row.
    const bool bleached = bleaching.Active();
    double shares[SpecimenSpectra::kDyes][SpecimenBleaching::kCells];
    if (bleached)
      for (int d = 0; d < SpecimenSpectra::kDyes; ++d) bleaching.Row(d, place.v, LineTime(line), shares[d]);
    for (uint32_t x = 0; x < pixelsPerChannel; ++x) {
      const double u = place.u0 + (x + 0.5) * place.du;
      Specimen::PerDye bright{1.0, 1.0};
      if (bleached && u >= 0 && u < 1) {
        const int cell = std::min(SpecimenBleaching::kCells - 1, int(u * SpecimenBleaching::kCells));
        for (int d = 0; d < SpecimenSpectra::kDyes; ++d) bright[size_t(d)] = shares[d][cell];
      }
      const double mean = Specimen::MeanPhotons(along[x], view.sight, bright);
      // Each repeat of the line and each position of the pixel is a draw of its own.
      uint64_t units = 0;
      for (int r = 0; r < lineRepeat; ++r)
        for (int p = 0; p < positionsPerPixel; ++p) {
          const uint32_t n = Specimen::Photons(mean, frame + (scanNoise << 32), line % frameLines + (uint64_t(r) << 32),
                                               x | uint32_t(p) << 20, channel);
          units += spectral ? SpecimenDetection::Units(n, view.amplifierGain, view.offsetUnits, perPhoton,
                                                       zovBits == 8 ? 0xFFu : 0xFFFFu)
                            : SpecimenDetection::Units(n, view.amplifierGain, view.offsetUnits);
        }
      const uint32_t averaged = uint32_t(units / draws);
      uint32_t out;
      if (saturation != 0)
        out = std::min<uint32_t>(sampleShift >= 0 ? averaged >> sampleShift : averaged << -sampleShift,
                                 uint32_t(saturation));
      else
        out = (averaged & uint32_t(sampleMask)) >> std::max(sampleShift, 0);
      if (bps == 1) {
        row[x] = BYTE(std::min<uint32_t>(out, 255));
      } else {
        out = std::min<uint32_t>(out, 0xFFFF);
        row[2 * x] = BYTE(out);
        row[2 * x + 1] = BYTE(out >> 8);
      }
    }
  }

  // The dose a scanned line leaves: each track of the line lights its band.
  void BleachLine(uint64_t line, uint32_t pixelsPerChannel, const SpecimenGeometry::Placement& at) {
    if (!bleaching.Active()) return;
    const LinePlace place = PlaceOf(line, pixelsPerChannel, at);
    const double u1 = place.u0 + pixelsPerChannel * place.du;
    const double seconds = 1.0 / lineRate;
    bool any = false;
    for (int slot : slots) {
      if (slot < 0) continue;
      any = true;
      bleaching.Expose(ExcitationOf(slot), seconds, place.u0, u1, place.v - place.height / 2,
                       place.v + place.height / 2, LineTime(line));
    }
    if (!any)
      bleaching.Expose(ExcitationOf(0), seconds, place.u0, u1, place.v - place.height / 2, place.v + place.height / 2,
                       LineTime(line));
  }

  // The bleach track's lines sweep the bleach region `bleachQuantity`
  // times: each run of a row gets the dose a scanned line leaves there.
  void Bleach(double t, const SpecimenGeometry::Placement& at) {
    ++bleaches;
    const SpecimenBleaching::PerDye excitation = ExcitationOf(kBleachTrack);
    if (!aotfSet[kBleachTrack]) return;
    const double width = zoom[0] / 4095.0, positions = std::max(1, pixels);
    const std::vector<BleachMask::Run> runs = bleachMask.Runs();
    for (int q = 0; q < bleachQuantity; ++q)
      for (const BleachMask::Run& run : runs) {
        const LinePlace place = PlaceOf(uint64_t(run.row) * LineCopies(), 1, at);
        const double u0 = place.u0 + run.from / positions * width, u1 = place.u0 + run.to / positions * width;
        bleaching.Expose(excitation, (run.to - run.from) / positions / lineRate, u0, u1, place.v - place.height / 2,
                         place.v + place.height / 2, t);
      }
  }

  // A bleach go inside a scan (`origin`: the unit event that gave it): the
  // sweep at once, reported as begun and done.
  void BleachGo(double t, int32_t origin, const SpecimenGeometry::Placement& at = SpecimenGeometry::FromDevices()) {
    events.push_back({11, Tick(t), origin});
    Bleach(t, at);
    events.push_back({12, Tick(t), origin});
  }

  void FillLine(BYTE* out, uint64_t line, const SpecimenGeometry::Placement& at) const {
    const int channels = Channels();
    const int bps = bytesPerSample;
    const uint32_t pixelsPerChannel = lineBytes / (channels * bps);
    std::memset(out, 0, lineBytes);
    int c = 0;
    for (int slot : slots) {
      if (slot < 0) continue;
      auto it = channelsOfTrack.find(slot);
      const int count = it == channelsOfTrack.end() ? 0 : it->second;
      for (int k = 0; k < count && c < channels; ++k, ++c)
        FillChannel(out + size_t(c) * pixelsPerChannel * bps, line, slot, k, pixelsPerChannel, at);
    }
    // A line of no configured channel still carries the first one.
    if (c == 0) FillChannel(out, line, 0, 0, pixelsPerChannel, at);
  }

  // A read-back line: the positions the scanners reached, the free-curve
  // path as commanded (the simulated scanners follow it exactly), low word
  // Y and high word X of each 4-byte sample, repeated over the line.
  void ReadBackLine(BYTE* out) const {
    std::memset(out, 0, lineBytes);
    if (baseLine.empty()) return;
    for (uint32_t i = 0; 4 * i + 3 < lineBytes; ++i) Put32(out + 4 * i, baseLine[i % baseLine.size()]);
  }

  // The set buffer is zeroed: only the sequence bytes are written.
  void StampLine(BYTE* out, uint64_t line) const {
    for (uint32_t b = 0; b < 8 && b < lineBytes; ++b) out[b] = BYTE(line >> (8 * b));
  }

  void BuildSet(double now) {
    Update(now);
    const uint32_t grab = grabRequest;
    outbound.assign(size_t(grab) + kStatusBytes, 0);
    outPos = 0;
    BYTE* status = outbound.data() + grab;
    const bool stall = TakeFault(BoardFault::Stall);
    uint32_t validLines = 0, fcsBytes = 0;
    if (!stall && fcs.Running()) {
      if (TakeFault(BoardFault::FcsOverrun)) fcs.InjectOverrun();
      std::vector<uint16_t> words(grab / 2);
      const size_t n = fcs.Take(now, unpaced || freeRunning, words.data(), words.size());
      for (size_t i = 0; i < n; ++i) {
        outbound[2 * i] = BYTE(words[i]);
        outbound[2 * i + 1] = BYTE(words[i] >> 8);
      }
      fcsBytes = uint32_t(2 * n);
    } else if (!stall && lineBytes > 0 && grab >= lineBytes) {
      uint64_t waiting = produced - sent;
      validLines = static_cast<uint32_t>(std::min<uint64_t>({waiting, grab / lineBytes, kTimestampsPerSet}));
      const SpecimenGeometry::Placement at =
          validLines > 0 && !freeRunning ? SpecimenGeometry::FromDevices() : SpecimenGeometry::Placement();
      for (uint32_t i = 0; i < validLines; ++i) {
        const uint64_t line = sent + i;
        if (freeRunning)
          StampLine(outbound.data() + size_t(i) * lineBytes, line);
        else {
          if ((flags & 0x800) && bleachVolume >= 0 && line == uint64_t(bleachVolume) * frameLines)
            BleachGo(LineTime(line), 8, at);
          if (flags & 0x10)
            ReadBackLine(outbound.data() + size_t(i) * lineBytes);
          else
            FillLine(outbound.data() + size_t(i) * lineBytes, line, at);
          if (!(flags & 0x10)) BleachLine(line, lineBytes / uint32_t(Channels() * bytesPerSample), at);
        }
        const uint64_t tick = Tick(scanStart + LineOffset(line));
        Put32(status + kTimestampsOffset + 8 * i, uint32_t(tick));
        Put32(status + kTimestampsOffset + 8 * i + 4, uint32_t(tick >> 32));
      }
      sent += validLines;
    }
    // Records: answers first (whole answers only), then events.
    int records = 0, answerRecords = 0;
    const uint64_t nowMs = yrel::platform::NowMs();
    if (!stall) {
      for (auto it = answers.begin(); it != answers.end();) {
        if (it->dueMs > nowMs) {
          ++it;
          continue;
        }
        const size_t total = it->data.size();
        const int parts = total <= 24 ? 1 : 1 + int((total - 24 + 27) / 28);
        if (records + parts > kRecordCapacity) break;
        size_t pos = 0;
        for (int part = 0; part < parts; ++part) {
          BYTE* r = status + kRecordsOffset + 32 * records++;
          Put32(r, it->slot << 26 | (it->id & 0x3FF) << 16 | uint32_t(part));
          BYTE* data = r + 4;
          size_t room = 28;
          if (part == 0) {
            Put32(r + 4, static_cast<uint32_t>(total));
            data += 4;
            room = 24;
          }
          size_t n = std::min(room, total - pos);
          if (n > 0) std::memcpy(data, it->data.data() + pos, n);
          pos += n;
        }
        answerRecords += parts;
        it = answers.erase(it);
      }
    }
    int eventRecords = 0;
    while (!events.empty() && records < kRecordCapacity) {
      const UnitEvent& e = events.front();
      BYTE* r = status + kRecordsOffset + 32 * records++;
      Put32(r + 4, e.code);
      Put32(r + 8, uint32_t(e.tick));
      Put32(r + 12, uint32_t(e.tick >> 32));
      Put32(r + 16, static_cast<uint32_t>(e.origin));
      events.pop_front();
      ++eventRecords;
    }
    const uint64_t tick = Tick(now);
    Put32(status + 4, (scanning ? 0x12u : 0u) | (fcs.Running() ? 0x200u : 0u));
    Put32(status + 8, userPortIn.value_or(userPortOut));
    Put32(status + 12, load);
    Put32(status + 16, errorCode);
    Put32(status + 28, userAdc);
    Put32(status + 60, FloatBits(0.0f));
    Put32(status + 64, static_cast<uint32_t>(answerRecords));
    Put32(status + 76, fcs.Running() ? fcsBytes : validLines * lineBytes);
    Put32(status + 80, static_cast<uint32_t>(eventRecords));
    Put32(status + 88, 0);
    const uint64_t waiting = fcs.Running() ? fcs.WaitingBytes(now, unpaced || freeRunning) : (produced - sent) * lineBytes;
    Put32(status + 92, static_cast<uint32_t>(std::min<uint64_t>(waiting, 0xFFFFFFFFu)));
    Put32(status + 96, uint32_t(tick));
    Put32(status + 100, fcs.StatusWord());
    Put32(status + 108, uint32_t(tick >> 32));
    if (errorCode == 2) errorCode = 0;
  }

  void LoaderWrite(const BYTE* data, uint32_t payload) {
    image.insert(image.end(), data, data + payload);
    firmwareBytes += payload;
    if (image.size() < 64) return;
    if (std::memcmp(image.data(), ProgramImage::kMagic, 8) != 0) return;  // never starts
    const uint32_t total = Get32(&image[8]);
    if (image.size() < total) return;
    program.programVersion = Get32(&image[12]);
    program.boardCode = Get32(&image[16]);
    program.palRevision = Get32(&image[20]);
    program.queueCapacity = Get32(&image[24]);
    program.versionText.assign(reinterpret_cast<const char*>(&image[28]),
                               strnlen(reinterpret_cast<const char*>(&image[28]), 35));
    image.clear();
    link = Link::Running;
    scanning = false;
    produced = sent = 0;  // a new program starts with nothing waiting
    awaitingGo = false;
    std::fill(std::begin(eventActions), std::end(eventActions), 0u);
    timerStart = goAt = 0;
    fcs.Execute(77, 0, 0, 0);  // a new program leaves the FCS mode
    answers.clear();
    events.clear();
    errorCode = 0;
    outbound.clear();
    outPos = 0;
  }
};

SimulatedBoard& SimulatedBoard::Instance() {
  static SimulatedBoard* board = new SimulatedBoard();
  return *board;
}

SimulatedBoard::SimulatedBoard() : state_(std::make_unique<State>()) {}
SimulatedBoard::~SimulatedBoard() = default;

void SimulatedBoard::Reset(const BoardIdentity& identity) {
  std::lock_guard<std::mutex> guard(lock_);
  const double clockHz = state_->clockHz;
  *state_ = State();
  state_->identity = identity;
  state_->clockHz = clockHz;
}

void SimulatedBoard::SetFcsSample(const FcsSample& sample) {
  std::lock_guard<std::mutex> guard(lock_);
  state_->fcs.SetSample(sample);
}

void SimulatedBoard::SetFcsPinholeSpot(int detector, const FcsPinholeSpot* spot) {
  std::lock_guard<std::mutex> guard(lock_);
  state_->fcs.SetPinholeSpot(detector, spot);
}

void SimulatedBoard::SetFcsPlaces(std::vector<FcsPlace> places) {
  std::lock_guard<std::mutex> guard(lock_);
  std::vector<FcsStream::Place> kept;
  for (const FcsPlace& p : places) kept.push_back({p.x, p.y, p.tolerance, p.sample});
  state_->fcs.SetPlaces(std::move(kept));
}

std::vector<LoggedCommand> SimulatedBoard::FcsCommandLog() const {
  std::lock_guard<std::mutex> guard(lock_);
  return state_->fcsLog;
}

uint64_t SimulatedBoard::FcsWordsSent() const {
  std::lock_guard<std::mutex> guard(lock_);
  return state_->fcs.WordsSent();
}

bool SimulatedBoard::FcsStreaming() const {
  std::lock_guard<std::mutex> guard(lock_);
  return state_->fcs.Running();
}

BoardIdentity SimulatedBoard::Identity() const {
  std::lock_guard<std::mutex> guard(lock_);
  return state_->identity;
}

void SimulatedBoard::InjectFault(BoardFault fault, int count) {
  std::lock_guard<std::mutex> guard(lock_);
  state_->faults[fault] += count;
}

void SimulatedBoard::ClearFaults() {
  std::lock_guard<std::mutex> guard(lock_);
  state_->faults.clear();
}

void SimulatedBoard::SetLateAnswerMs(uint64_t ms) {
  std::lock_guard<std::mutex> guard(lock_);
  state_->lateMs = ms;
}

void SimulatedBoard::SetUserPortIn(std::optional<uint32_t> input) {
  std::lock_guard<std::mutex> guard(lock_);
  state_->userPortIn = input;
}

void SimulatedBoard::SetUserAdc(uint32_t value) {
  std::lock_guard<std::mutex> guard(lock_);
  state_->userAdc = value;
}

void SimulatedBoard::FireTriggerIn(int input) {
  std::lock_guard<std::mutex> guard(lock_);
  if (input < 0 || input > 3) return;
  const double now = NowSeconds();
  state_->Update(now);
  if (state_->eventActions[input] & State::kActionReport)
    state_->events.push_back({uint32_t(input), state_->Tick(now), input});
  if (state_->eventActions[input] & State::kActionScanGo) state_->Go(now);
}

void SimulatedBoard::FixNoise(std::optional<uint64_t> seed) {
  std::lock_guard<std::mutex> guard(lock_);
  state_->fixedNoise = seed;
  if (seed) state_->scanNoise = *seed;
}

void SimulatedBoard::SetBleaching(double ratePerDose, double recoverySeconds) {
  std::lock_guard<std::mutex> guard(lock_);
  state_->bleaching.SetRate(ratePerDose, recoverySeconds);
}

uint64_t SimulatedBoard::BleachesRun() const {
  std::lock_guard<std::mutex> guard(lock_);
  return state_->bleaches;
}

std::vector<uint32_t> SimulatedBoard::ScannerPath() const {
  std::lock_guard<std::mutex> guard(lock_);
  return state_->baseLine;
}

double SimulatedBoard::LineRate() const {
  std::lock_guard<std::mutex> guard(lock_);
  return state_->lineRate;
}

void SimulatedBoard::SetUnpaced(bool unpaced) {
  std::lock_guard<std::mutex> guard(lock_);
  state_->unpaced = unpaced;
}

void SimulatedBoard::SetFreeRunning(bool freeRunning) {
  std::lock_guard<std::mutex> guard(lock_);
  state_->freeRunning = freeRunning;
}

void SimulatedBoard::SetClockHz(double hz) {
  std::lock_guard<std::mutex> guard(lock_);
  if (hz > 0) state_->clockHz = hz;
}

std::vector<LoggedCommand> SimulatedBoard::CommandLog() const {
  std::lock_guard<std::mutex> guard(lock_);
  return state_->log;
}

void SimulatedBoard::ClearCommandLog() {
  std::lock_guard<std::mutex> guard(lock_);
  state_->log.clear();
}

std::vector<LoggedTransfer> SimulatedBoard::TransferLog() const {
  std::lock_guard<std::mutex> guard(lock_);
  return state_->transfers;
}

void SimulatedBoard::ClearTransferLog() {
  std::lock_guard<std::mutex> guard(lock_);
  state_->transfers.clear();
}

bool SimulatedBoard::ProgramRunning() const {
  std::lock_guard<std::mutex> guard(lock_);
  return state_->link == Link::Running;
}

bool SimulatedBoard::Scanning() const {
  std::lock_guard<std::mutex> guard(lock_);
  state_->Update(NowSeconds());
  return state_->scanning;
}

std::vector<BYTE> SimulatedBoard::ReferenceLine(uint64_t line, int track, int channel, uint32_t pixels) const {
  std::lock_guard<std::mutex> hold(lock_);
  std::vector<BYTE> row(size_t(pixels) * size_t(state_->bytesPerSample), 0);
  state_->FillChannel(row.data(), line, track, channel, pixels, SpecimenGeometry::FromDevices());
  return row;
}

uint64_t SimulatedBoard::LinesProduced() const {
  std::lock_guard<std::mutex> guard(lock_);
  state_->Update(NowSeconds());
  return state_->produced;
}

uint64_t SimulatedBoard::FirmwareBytesReceived() const {
  std::lock_guard<std::mutex> guard(lock_);
  return state_->firmwareBytes;
}

int SimulatedBoard::InitialisationCount() const {
  std::lock_guard<std::mutex> guard(lock_);
  return state_->initialisations;
}

BYTE SimulatedBoard::Inquiry(int hostAdapter, int target, int lun, BYTE* data, DWORD length, BYTE* targetStatus) {
  std::lock_guard<std::mutex> guard(lock_);
  const BoardIdentity& id = state_->identity;
  *targetStatus = STATUS_GOOD;
  if (hostAdapter != id.hostAdapter || target != id.target || lun != id.lun) return SS_ERR;
  BYTE answer[36] = {};
  answer[0] = 0x03;  // processor device
  answer[4] = 31;
  std::memset(answer + 8, ' ', 8);
  std::memcpy(answer + 8, id.vendor.data(), std::min<size_t>(id.vendor.size(), 8));
  std::memcpy(answer + 16, "SCAN ELECTRONICS", 16);
  std::memcpy(answer + 32, "2050", 4);
  std::memcpy(data, answer, std::min<DWORD>(length, 36));
  return SS_COMP;
}

BYTE SimulatedBoard::Write(int hostAdapter, int target, int lun, uint32_t payload, const BYTE* data, DWORD length) {
  std::lock_guard<std::mutex> guard(lock_);
  State& s = *state_;
  const BoardIdentity& id = s.identity;
  if (hostAdapter != id.hostAdapter || target != id.target || lun != id.lun) return SS_ERR;
  if (length % kBlock != 0 || payload > length) return SS_ERR;
  if (s.transfers.size() < 100000) s.transfers.push_back({true, payload, length});
  if (s.TakeFault(BoardFault::WriteFailure)) return SS_ERR;
  if (s.link == Link::Loader) {
    s.LoaderWrite(data, payload);
    return SS_COMP;
  }
  if (payload == kBlock) {
    const int32_t code = static_cast<int32_t>(Get32(data));
    const int32_t parameter = static_cast<int32_t>(Get32(data + 4));
    switch (code) {
      case -3:
        if (parameter != kInitKey) return SS_ERR;
        ++s.keyWrites;
        return SS_COMP;
      case -6:
      case -5:
        if (s.keyWrites < 2 || parameter != 500) return SS_ERR;
        if (code == -5) {
          s.keyWrites = 0;
          ++s.initialisations;
          s.link = Link::Initialised;
          s.scanning = false;
        }
        return SS_COMP;
      case -1:
        s.link = Link::Loader;
        s.image.clear();
        s.scanning = false;
        return SS_COMP;
      default:
        break;
    }
  }
  if (s.link != Link::Running || payload != kRequestBytes) return SS_ERR;
  s.TakeRequest(data, NowSeconds());
  return SS_COMP;
}

BYTE SimulatedBoard::Read(int hostAdapter, int target, int lun, uint32_t payload, BYTE* data, DWORD length) {
  std::lock_guard<std::mutex> guard(lock_);
  State& s = *state_;
  const BoardIdentity& id = s.identity;
  if (hostAdapter != id.hostAdapter || target != id.target || lun != id.lun) return SS_ERR;
  if (length % kBlock != 0 || payload > length) return SS_ERR;
  if (s.transfers.size() < 100000) s.transfers.push_back({false, payload, length});
  if (s.TakeFault(BoardFault::ReadFailure)) return SS_ERR;
  if (s.link != Link::Running) {
    // The interface board answers its information block.
    BYTE info[kBlock] = {};
    Put32(info + 16, id.firmwareVersion);
    Put32(info + 20, static_cast<uint32_t>(id.options));
    Put32(info + 28, id.boardId);
    Put32(info + 68, id.boardTypeWord);
    Put32(info + 80, id.syncSpeed);
    std::memcpy(data, info, std::min<DWORD>(payload, kBlock));
    if (payload > kBlock) std::memset(data + kBlock, 0, payload - kBlock);
    return SS_COMP;
  }
  DWORD done = 0;
  while (done < payload) {
    if (s.outPos >= s.outbound.size()) s.BuildSet(NowSeconds());
    size_t n = std::min<size_t>(payload - done, s.outbound.size() - s.outPos);
    std::memcpy(data + done, s.outbound.data() + s.outPos, n);
    s.outPos += n;
    done += static_cast<DWORD>(n);
  }
  return SS_COMP;
}

}  // namespace yrel::instrument
