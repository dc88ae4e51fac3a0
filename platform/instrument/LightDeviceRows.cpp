/*
 * Supplies the default database rows for the light path (AOTF channels, laser lines, pinholes,
 * collimators) and the servo entries and driver frequencies that go with them. The constant line
 * and channel tables are the common source: Lines() and Channels() adapt copies of them to the
 * line choices, and LightDeviceTables() turns those copies into rows. The frequency functions read
 * the unadapted channel table and convert between megahertz and laser line with one inverse law.
 * Rows refer to each other and to servos by name, so a name changed in one place has to change in
 * the others.
 */
#include "platform/instrument/LightDeviceRows.h"

#include <cmath>
#include <iterator>
#include <utility>
#include <string>

#include "platform/instrument/InstrumentDevices.h"
#include "platform/instrument/RfDriver.h"
#include "platform/instrument/SerialLine.h"

namespace yrel::instrument {
namespace {

COleVariant T(const char* text) { return COleVariant(text); }
COleVariant N(double value) { return COleVariant(value); }
COleVariant L(long value) { return COleVariant(value); }
// A VT_BOOL variant holds true as -1, not 1, so the value is spelled out instead of being cast
// from bool.
COleVariant B(bool value) { return COleVariant(short(value ? -1 : 0), VT_BOOL); }

// One laser line: its record, the AOTF channel that carries it (0 none),
// the driver line and frequency (MHz) of that channel.
struct LineEntry {
  const char* name;
  long wavelength;  // nm
  long channel;
  const char* laser;
};

// The lines at 458 and 514 nm have channel 0 here although kChannels starts channels 4 and 5 at
// their frequencies: the database assigns them no channel at first.
const LineEntry kLines[] = {
    {"Line 405", 405, 1, "Laser Diode 405"}, {"Line 458", 458, 0, "Argon"},   {"Line 488", 488, 2, "Argon"},
    {"Line 514", 514, 0, "Argon"},    {"Line 543", 543, 3, "HeNe1"},
};

// With the line choices the helium-neon channel carries the red line and
// the green one waits free; the tunable laser has a fourth channel.
const LineEntry kChoiceLines[] = {
    {"Line 633", 633, 3, "HeNe633"},
    {"Line 561", 561, 4, "Tunable561"},
};

struct ChannelEntry {
  long channel, line;
  double frequency;  // MHz, as the simulated driver starts
  const char* change;
  const char* driver;
};

// These names join the tables: a channel's row names its driver, and the driver, range and power
// rows carry the same text as their key.
constexpr const char* kDriver = "AOTF Driver";
constexpr const char* kTunableDriver = "Tunable AOTF Driver";

// The acoustic frequency that lets a line through falls with its inverse
// wavelength: 405 nm at 140 MHz, as the driver's calibration record says.
constexpr double kLowerNm = 405.0, kUpperMHz = 140.0;
// The product of wavelength and frequency is constant at 405 * 140 = 56700, so 488 nm gives about
// 116.19 MHz and 543 nm about 104.42 MHz. LaserLineAtFrequency() inverts the same product. The
// argument must not be zero.
constexpr double FrequencyOf(double nm) { return kLowerNm * kUpperMHz / nm; }

// All six channels of the AOTF, each on a line of the RF driver at the
// frequency it starts with: the first three at the lines in use, 4 and 5 at
// the argon lines the tool switches on there, 6 at none of the lasers'
// lines. A channel passes whichever line its driver line is driven at.
const ChannelEntry kChannels[] = {
    {1, 3, FrequencyOf(405), "fixed", kDriver},      {2, 2, FrequencyOf(488), "switchable", kDriver},
    {3, 1, FrequencyOf(543), "fixed", kDriver},      {4, 4, FrequencyOf(458), "fixed", kDriver},
    {5, 5, FrequencyOf(514), "fixed", kDriver},      {6, 6, 135.5, "fixed", kDriver},
};

// The tunable laser's channel has a driver of its own, which tunes it.
const ChannelEntry kChoiceChannel = {4, 1, 110.5, "tunable", kTunableDriver};

// Works on a copy, so the constant table stays as it is for later calls. Without the choices there
// are five lines, with them seven.
std::vector<LineEntry> Lines(bool lineChoices) {
  std::vector<LineEntry> lines(std::begin(kLines), std::end(kLines));
  if (!lineChoices) return lines;
  // Channel 3 must be released by the 543 nm line before the 633 nm line is added on it; otherwise
  // two lines would claim the same channel.
  for (LineEntry& line : lines)
    if (line.wavelength == 543) line.channel = 0;
  lines.insert(lines.end(), std::begin(kChoiceLines), std::end(kChoiceLines));
  return lines;
}

// The number of channels is six in both cases, because the tunable laser's channel takes the place
// of channel 4 and is not appended.
std::vector<ChannelEntry> Channels(bool lineChoices) {
  std::vector<ChannelEntry> channels(std::begin(kChannels), std::end(kChannels));
  if (!lineChoices) return channels;
  for (ChannelEntry& channel : channels) {
    // Only the kind of wavelength change differs for channel 3; it keeps its driver, its driver
    // line and its start frequency.
    if (channel.channel == 3) channel.change = "switchable";
    if (channel.channel == kChoiceChannel.channel) channel = kChoiceChannel;
  }
  return channels;
}

// Gives the 22 columns [a0] to [a10] and [b0] to [b10]. Each starts with a comma, so the text can
// only follow another column. The calibration rows must push their values in this same order.
std::string CoefficientColumns() {
  std::string columns;
  for (char set : {'a', 'b'})
    for (int k = 0; k <= 10; ++k) columns += std::string(", [") + set + std::to_string(k) + "] DOUBLE";
  return columns;
}

// The order matters: PinholeServos() hands out sub-addresses along it, and LightDeviceTables()
// numbers the detection channels 1 to 4 from it.
const char* const kPinholes[] = {"PH1", "PH2", "PH3", "PH4"};

// Joins with one space, as in "PH1 Size". Servo names and the pinhole rows' control columns both
// come from here, which keeps them equal.
std::string Role(const char* pinhole, const char* role) { return std::string(pinhole) + " " + role; }

}  // namespace

std::vector<double> AotfDriverStartFrequencies() {
  std::vector<double> frequencies(kRfDriverLines, 0.0);
  for (const ChannelEntry& entry : kChannels)
    if (entry.line >= 1 && entry.line <= kRfDriverLines) frequencies[size_t(entry.line - 1)] = entry.frequency;
  return frequencies;
}

// Returns the wavelength in nanometres, or 0 when no laser line lies at the frequency. For example
// 116.189 MHz gives 488.0 nm and so 488, while the 135.5 MHz of channel 6 gives about 418.5 nm and
// so 0.
long LaserLineAtFrequency(double megahertz) {
  // Written as a negated comparison so that NaN is turned away together with zero and negative
  // values, before the division.
  if (!(megahertz > 0)) return 0;
  // The lines are at least 26 nm apart, so a window of half a nanometre can match no more than
  // one. A rounding of 0.001 MHz shifts the result by less than 0.01 nm and stays well inside it.
  const double nm = kLowerNm * kUpperMHz / megahertz;
  // The lasers' lines; the driver's frequency is kept to a thousandth of a MHz.
  for (const LineEntry& line : Lines(true))
    if (std::fabs(nm - double(line.wavelength)) < 0.5) return line.wavelength;
  return 0;
}

// Returns 0 for a channel that is not in the table, and also for one whose driver line is tuned to
// none of the lasers' lines.
long LaserLineOfAotfChannel(long channel) {
  for (const ChannelEntry& entry : kChannels) {
    if (entry.channel != channel) continue;
    // The cast gives null when the port has no device or one of another type; the table's start
    // frequency then stands in. With a driver present its current frequency counts, so the answer
    // follows a retuned channel.
    const auto driver = std::dynamic_pointer_cast<RfDriver>(SerialLines::Instance().Device(kRfDriverPort));
    return LaserLineAtFrequency(driver ? driver->Frequency(int(entry.line)) : entry.frequency);
  }
  return 0;
}

std::vector<ServoEntry> PinholeServos() {
  // Names outlive the table: they are kept here.
  static const std::vector<std::string> names = [] {
    // The entries hold plain pointers into these strings. The vector is filled once and is
    // constant afterwards, so the pointers stay valid for copies of the entries too.
    std::vector<std::string> all;
    for (const char* pinhole : kPinholes)
      for (const char* role : {"Size", "X", "Y", "Z"})
        if (std::string(role) != "Z" || std::string(pinhole) == "PH1") all.push_back(Role(pinhole, role));
    return all;
  }();
  std::vector<ServoEntry> servos;
  int sub = 20;
  for (const std::string& name : names) {
    const bool size = name.find("Size") != std::string::npos;
    // The leading space ties the match to the role at the end of the name. The Z servo's offset of
    // -2.048 puts value 2048 at 0 mm and gives a range of -2.048 to 2.047, where X and Y run from
    // 0 to 4.095.
    const bool z = name.find(" Z") != std::string::npos;
    // Sizes in micrometres per value; positions in millimetres, the Z servo's 0 mm at its middle.
    if (size)
      servos.push_back({name.c_str(), "ServoKQV", 'I', sub++, 0, 255, 255, 0.0, 1.0, 0.0, 255.0, 0, 3000, false, 1000.0,
                        "Pinhole size"});
    else
      servos.push_back({name.c_str(), "ServoKQV", 'I', sub++, 0, 4095, 2048, z ? -2.048 : 0.0, 0.001, z ? -2.048 : 0.0,
                        z ? 2.047 : 4.095, 0, 3000, false, 4000.0, z ? "Pinhole focus" : "Pinhole position"});
  }
  return servos;
}

// The FCS pinholes' servos: sizes in micrometres per value, positions in
// millimetres as the confocal pinholes' (1 um a drive step); the
// collimator's drive.
const char* const kFcsPinholes[] = {"FCS_PH1", "FCS_PH2"};

// Ten servos on node O: eight for the pinholes at sub-addresses 20 to 27, then the two collimator
// drives at 28 and 29. The numbers may repeat those of PinholeServos() because the node differs.
// Both pinholes have a Z servo here, and it uses the same uncentred range as X and Y.
std::vector<ServoEntry> FcsServos() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const char* pinhole : kFcsPinholes)
      for (const char* role : {"Size", "X", "Y", "Z"}) all.push_back(Role(pinhole, role));
    return all;
  }();
  std::vector<ServoEntry> servos;
  int sub = 20;
  for (const std::string& name : names) {
    if (name.find("Size") != std::string::npos)
      servos.push_back({name.c_str(), "ServoKQV", 'O', sub++, 0, 255, 70, 0.0, 1.0, 0.0, 255.0, 0, 3000, false, 1000.0,
                        "FCS pinhole size"});
    else
      servos.push_back({name.c_str(), "ServoKQV", 'O', sub++, 0, 4095, 2048, 0.0, 0.001, 0.0, 4.095, 0, 3000, false,
                        4000.0, "FCS pinhole position"});
  }
  // Position is value * 0.01 - 10, so 0 to 2000 spans -10 to 10 and the default 1000 lies at 0.
  // That default is also the one in the collimator rows of LightDeviceTables().
  servos.push_back({"FCS Collimator Drive", "ServoKQV", 'O', sub++, 0, 2000, 1000, -10.0, 0.01, -10.0, 10.0, 0, 4000,
                    false, 2000.0, "Collimator lens drive of the FCS unit"});
  // The drive of the visible collimator the FCS beam paths name.
  servos.push_back({"FCS_COLL_VIS Drive", "ServoKQV", 'O', sub++, 0, 2000, 1000, -10.0, 0.01, -10.0, 10.0, 0, 4000,
                    false, 2000.0, "Visible collimator drive of the FCS unit"});
  return servos;
}

// The values are positional and carry no column names, so their order and types must fit the table
// that takes the row. The port number goes in as text.
std::vector<COleVariant> RfDriverInterfaceRow() {
  return {T(kRfDriverPortName), T("SerialPort"), T(""), T("Serial line of the AOTF's RF driver"),
          T(std::to_string(kRfDriverPort).c_str()), L(19200), T(""), T(""), T(kSerialLibraryFile), T("n"), L(8), L(1),
          T("none"), L(1000)};
}

// Has the same layout as RfDriverInterfaceRow() and differs only in port name, port number and
// summary; a change of the column order has to be made in both.
std::vector<COleVariant> TunableRfDriverInterfaceRow() {
  return {T(kTunableRfDriverPortName), T("SerialPort"), T(""), T("Serial line of the tunable laser's RF driver"),
          T(std::to_string(kTunableRfDriverPort).c_str()), L(19200), T(""), T(""), T(kSerialLibraryFile), T("n"),
          L(8), L(1), T("none"), L(1000)};
}

// Each table is a name, a column list and rows whose values follow that list by position. The flag
// acts on lines, channels and driver rows together, so a channel on the tunable driver appears
// only when that driver has its own rows.
std::vector<DefaultTable> LightDeviceTables(bool lineChoices) {
  const std::vector<LineEntry> laserLines = Lines(lineChoices);
  const std::vector<ChannelEntry> channels = Channels(lineChoices);
  // Static because its c_str() goes into a table that is returned; a local string would be gone by
  // then. It does not depend on the flag, so one copy serves every call.
  static const std::string calibrationColumns = "([Wavelength] LONG" + CoefficientColumns() + ")";
  std::vector<DefaultTable> tables;
  tables.push_back({"Ketra AOMs",
                    "([ID Available] TEXT(50), [Kind] TEXT(50), [Status] TEXT(50), [Summary] TEXT(255), "
                    "[Next Optical Device] TEXT(50), [Lines] LONG, [Control OnOff] TEXT(50), [AOM On] TEXT(50), "
                    "[Control Power] TEXT(50))",
                    {{T("AOTF1"), T("AOTF.nC"), T(""), T("AOTF of the visible lines"), T(""),
                      L(long(channels.size())), T("Dsp1"), T("BL1=1"), T("AOTFPower")}}});
  DefaultTable drivers{"Available AOM Drivers",
                       "([ID Available] TEXT(50), [Kind] TEXT(50), [Status] TEXT(50), [Summary] TEXT(255), "
                       "[Control] TEXT(50), [Minimum Power] LONG, [Maximum Power] LONG, [Reset Time] LONG)",
                       {{T(kDriver), T("AA.MOD.nC"), T(""), T("RF driver of the visible AOTF"), T(kRfDriverPortName),
                         L(0), L(1023), L(0)}}};
  // 405 nm at 140 MHz: the frequency falls with the inverse wavelength.
  DefaultTable ranges{"Calibration AOM Drivers",
                      "([ID Available] TEXT(50), [Lower Wavelength] LONG, [Upper Wavelength] LONG, "
                      "[Minimum Frequency] DOUBLE, [Maximum Frequency] DOUBLE)",
                      {{T(kDriver), L(405), L(633), N(405.0 * 140.0 / 633.0), N(140.0)}}};
  if (lineChoices) {
    drivers.rows.push_back({T(kTunableDriver), T("AA.MOD.1C 90 - 130 MHz"), T(""),
                            T("RF driver of the tunable laser's channel"), T(kTunableRfDriverPortName), L(0), L(1023),
                            L(0)});
    // The longer wavelength gives the lower frequency, so the limits cross over: 600 nm yields the
    // minimum of 94.5 MHz and 540 nm the maximum of 105 MHz.
    ranges.rows.push_back({T(kTunableDriver), L(540), L(600), N(405.0 * 140.0 / 600.0), N(405.0 * 140.0 / 540.0)});
  }
  DefaultTable power{"AOM Drivers Power Calibration", "([ID Available] TEXT(50), [dBm] DOUBLE, [Power] LONG)", {}};
  std::vector<const char*> powered{kDriver};
  if (lineChoices) powered.push_back(kTunableDriver);
  // Each driver gets the same four calibration points. The first pair is written with its type
  // because the braced pairs after it take their type from it.
  for (const char* driver : powered)
    for (const auto& [dBm, setting] : {std::pair{-20.0, 10L}, {-10.0, 100L}, {0.0, 400L}, {5.0, 1000L}})
      power.rows.push_back({T(driver), N(dBm), L(setting)});
  tables.push_back(std::move(drivers));
  tables.push_back(std::move(ranges));
  tables.push_back(std::move(power));
  DefaultTable lines{"Available Attenuator Channels",
                     "([ID Available] TEXT(50), [Channel No] LONG, [Wavelength] LONG, [Not Include] YESNO, "
                     "[ID Available AOM] TEXT(50), [Calibration Wavelength] LONG, [Laser] TEXT(50))",
                     {}};
  DefaultTable calibration{"Calibration Attenuator Channels", calibrationColumns.c_str(), {}};
  // Lines without a channel get rows too, with channel 0. The calibration row is found by
  // wavelength, so the calibration wavelength written here must equal the first value of that row.
  for (const LineEntry& line : laserLines) {
    lines.rows.push_back({T(line.name), L(line.channel), L(line.wavelength), B(false), T("AOTF1"),
                          L(line.wavelength), T(line.laser)});
    // Nearly linear: 10 V give the full line.
    std::vector<COleVariant> row{L(line.wavelength)};
    // Read as polynomials, the a set gives 0.11 * 10 - 0.001 * 100 = 1 at 10 V, and the b set
    // leads back: 9 + 1 = 10 at 1. Halfway, 5 V gives 0.525, and the b set turns that into about
    // 5.0.
    for (int k = 0; k <= 10; ++k) row.push_back(N(k == 1 ? 0.11 : k == 2 ? -0.001 : 0.0));
    for (int k = 0; k <= 10; ++k) row.push_back(N(k == 1 ? 9.0 : k == 2 ? 1.0 : 0.0));
    calibration.rows.push_back(std::move(row));
  }
  tables.push_back(std::move(lines));
  tables.push_back(std::move(calibration));
  DefaultTable aotfLines{"Available AOTF Lines",
                         "([Channel] LONG, [Kind] TEXT(50), [Status] TEXT(50), [Summary] TEXT(255), "
                         "[Control Attenuation] TEXT(50), [Control OnOff] TEXT(50), [Control Power] TEXT(50), "
                         "[Maximum Attenuation] DOUBLE, [Minimum Attenuation] DOUBLE, [Available AOM Driver] TEXT(50), "
                         "[Line] LONG, [Frequency] DOUBLE, [Power] DOUBLE, [Kind of Wavelength Change] TEXT(20), "
                         "[FCS] YESNO, [AOM Off] TEXT(10))",
                         {}};
  // The driver line and frequency come from the adapted channels, while
  // AotfDriverStartFrequencies() takes them from kChannels. For the common driver's channels both
  // agree.
  for (const ChannelEntry& c : channels)
    aotfLines.rows.push_back({L(c.channel), T("AOTF.nC"), T(""), T("AOTF channel"), T("AOTFDac"), T("Dsp1"),
                              T("AOTFPower"), N(100.0), N(0.0), T(c.driver), L(c.line), N(c.frequency), N(-3.0),
                              T(c.change), B(true), T("0")});
  tables.push_back(std::move(aotfLines));
  DefaultTable pinholes{"Ketra Pinholes",
                        "([ID Available] TEXT(50), [Status] TEXT(50), [Summary] TEXT(255), [Kind] TEXT(50), "
                        "[Control Size] TEXT(50), [Control X] TEXT(50), [Control Y] TEXT(50), [Control Z] TEXT(50), "
                        "[Control HT] TEXT(50), [Control NT1] TEXT(50), [Control NT2] TEXT(50), [Control EF] TEXT(50), "
                        "[Control Chan] LONG, [f PH] DOUBLE, [f SC] DOUBLE, [Minimum Size] DOUBLE, "
                        "[Minimum Size Short] DOUBLE, [Next Optical Device] TEXT(50), [Size Table Description] TEXT(255))",
                        {}};
  // The scan head has one beam splitter turret: it is the main and both
  // secondary splitters of every pinhole's beam path.
  long channel = 1;
  for (const char* pinhole : kPinholes) {
    // Only PH1 has a Z servo in PinholeServos(), so the other pinholes leave that control empty
    // instead of naming a servo that is not there. PH1 alone also gets the "EF1" control, a
    // minimum size of 10 and a size table description.
    const bool first = std::string(pinhole) == "PH1";
    pinholes.rows.push_back({T(pinhole), T(""), T("Pinhole of a detection channel"), T("Pinhole"),
                             T(Role(pinhole, "Size").c_str()), T(Role(pinhole, "X").c_str()),
                             T(Role(pinhole, "Y").c_str()), T(first ? Role(pinhole, "Z").c_str() : ""), T("HT"),
                             T("HT"), T("HT"), T(first ? "EF1" : ""), L(channel++), N(45.0), N(39.0), N(first ? 10.0 : 0.0),
                             N(0.0), T(""), T(first ? "0to255step1.5" : "")});
  }
  // The FCS pinholes name a Z servo each, matching FcsServos(), and have channel 0, outside the 1
  // to 4 of the confocal pinholes.
  for (const char* pinhole : kFcsPinholes)
    pinholes.rows.push_back({T(pinhole), T(""), T("Pinhole of an FCS detector"), T("Pinhole"),
                             T(Role(pinhole, "Size").c_str()), T(Role(pinhole, "X").c_str()),
                             T(Role(pinhole, "Y").c_str()), T(Role(pinhole, "Z").c_str()), T(""), T(""), T(""), T(""),
                             L(0), N(45.0), N(39.0), N(0.0), N(0.0), T(""), T("")});
  tables.push_back(std::move(pinholes));
  tables.push_back({"Ketra Collimators",
                    "([ID Available] TEXT(50), [Status] TEXT(50), [Kind] TEXT(50), [Control] TEXT(50), "
                    "[Summary] TEXT(255), [FileName] TEXT(255), [f Coll] DOUBLE, [Default] LONG)",
                    {{T("Collimator VIS"), T(""), T("Collimator VIS"), T("CollimatorDrive"),
                      T("Collimator of the visible lines"), T(""), N(100.0), L(1000)},
                     {T("FCS Collimator"), T(""), T("Collimator VIS"), T("FCS Collimator Drive"),
                      T("Collimator of the FCS unit"), T(""), N(100.0), L(1000)},
                     {T("FCS_COLL_VIS"), T(""), T("Collimator VIS"), T("FCS_COLL_VIS Drive"),
                      T("Visible collimator of the FCS beam path"), T(""), N(100.0), L(1000)}}});
  // Repeats the names and defaults of the rows above; a collimator added or changed there needs
  // the same here.
  tables.push_back({"Available Collimators", "([ID Available] TEXT(50), [Default] LONG)",
                    {{T("Collimator VIS"), L(1000)},
                     {T("FCS Collimator"), L(1000)},
                     {T("FCS_COLL_VIS"), L(1000)}}});
  return tables;
}

}  // namespace yrel::instrument
