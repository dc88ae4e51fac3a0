/*
 * Turns the device lists of the simulated instrument into the rows of its configuration tables:
 * one function for the serial lines and CAN nodes, the other for the devices behind them. A table
 * is a name, a column definition and rows whose cells match the columns by position only, so a
 * column and its cell must change together. Tables refer to one another by name text, as a
 * detector to its supply and a supply to its DAC. The flags add or replace entries in copies of
 * the lists, and both functions build their result anew in each call.
 */
#include "platform/instrument/CanDeviceRows.h"

#include <cstdlib>
#include <set>
#include <string>
#include <tuple>

#include "platform/instrument/InstrumentDevices.h"

namespace yrel::instrument {
namespace {

// T, N and L make the cells for TEXT, DOUBLE and LONG columns. The letter has to follow the
// column's declared type, so a whole number in a DOUBLE column still goes through N.
COleVariant T(const std::string& text) { return COleVariant(text.c_str()); }
COleVariant N(double value) { return COleVariant(value); }
// Yes/no cells have no helper: they are built from a short with VT_BOOL, where -1 is true and 0 is
// false.
COleVariant L(long value) { return COleVariant(value); }

// Devices know their node by a letter, while the tables refer to it by name. A letter without a
// node gives an empty text, so the device keeps its row with a blank control cell.
std::string NodeName(char letter) {
  const CanNodeEntry* node = CanNodeOf(letter);
  return node ? node->name : "";
}

const char* ConverterKind(CanDeviceKind kind) {
  switch (kind) {
    case CanDeviceKind::Adc: return "ADC";
    case CanDeviceKind::SpectralRegister: return "Spectral Register";
    // Serves the Dac kind. Any other kind would also end up here, so the caller filters for the
    // three converter kinds first.
    default: return "unipolar";
  }
}

}  // namespace

// Serial lines and nodes share one layout of fourteen cells. The fifth cell is the port number for
// a line and the node letter for a node; the seventh names the line a node hangs on and stays
// empty for the lines themselves. Cells that do not apply to a node are filled with 0 or an empty
// text, so that the positions still match.
std::vector<std::vector<COleVariant>> CanInterfaceRows(bool ndd) {
  std::vector<std::vector<COleVariant>> rows;
  rows.push_back({T(kGatewayPortName), T("SerialPort"), T(""), T("Serial line of the CAN gateway"),
                  T(std::to_string(kGatewayPort)), L(kGatewayBaudRate), T(""), T(""), T(kSerialLibraryFile), T("n"),
                  L(8), L(1), T("none"), L(1000)});
  // A copy, so the nodes added for the non-descanned detectors do not stay in the shared list for
  // the next call.
  std::vector<CanNodeEntry> nodes = CanNodes();
  if (ndd) nodes.insert(nodes.end(), NddCanNodes().begin(), NddCanNodes().end());
  for (const CanNodeEntry& node : nodes)
    rows.push_back({T(node.name), T("CanBusMk1"), T(""), T(node.summary), T(std::string(1, node.letter)), L(0),
                    T(kGatewayPortName), T(node.version), T(""), T(""), L(0), L(0), T(""), L(0)});
  // This line has no CAN node behind it and is added whatever the flag says. The piezo row of the
  // stage table names it directly as its control.
  rows.push_back({T(kPiezoStagePortName), T("SerialPort"), T(""), T("Serial line of the FCS unit's piezo stage"),
                  T(std::to_string(kPiezoStagePort)), L(9600), T(""), T(""), T(kSerialLibraryFile), T("n"), L(8), L(1),
                  T("none"), L(1000)});
  return rows;
}

// The same tables come back for every combination of flags; only their rows differ. The spectral
// flag adds converters, a detector and a servo and changes input channels, lineChoices adds relay
// devices, and ndd adds the non-descanned chains and takes out what they replace.
std::vector<DefaultTable> CanDeviceTables(bool spectral, bool lineChoices, bool ndd) {
  // The detectors the chains replace, and their DACs.
  std::set<std::string> replaced;
  // A chain replaces the detector that bears the same name as its own, compared by content. This
  // set must be complete before the converter and detector loops run, because both skip the names
  // in it.
  if (ndd)
    for (const NddChainEntry& chain : NddChains())
      for (const DetectorEntry& detector : Detectors())
        if (std::string(detector.name) == chain.detector.name) {
          replaced.insert(detector.name);
          // The old detector's DAC goes too, so no converter row is left for a supply that is no
          // longer listed.
          replaced.insert(detector.dac);
        }
  // Filled in two stages: the CAN converters in the loop below, then four DACs of the electronics
  // unit further down. Those four name "Dsp" as their control and carry a command code and a
  // channel, cells that stay 0 for the CAN converters.
  DefaultTable dacs{"Ketra DACs",
                    "([ID Available] TEXT(50), [Kind] TEXT(50), [Status] TEXT(50), [Summary] TEXT(255), "
                    "[Control Voltage] TEXT(50), [Control Voltage Groupaddress] TEXT(50), "
                    "[Control Voltage Subaddress] TEXT(50), [Control Reference] TEXT(50), [Resolution] LONG, "
                    "[Voltage] DOUBLE, [Maximum Input] LONG, [Minimum Input] LONG, [Maximum Voltage] DOUBLE, "
                    "[Minimum Voltage] DOUBLE, [a0] DOUBLE, [a1] DOUBLE, [Command Code] LONG, [Channel] LONG, "
                    "[Lower Limit] DOUBLE, [Upper Limit] DOUBLE)",
                    {}};
  // Repeats the start voltage of each CAN converter under the same name, so both rows are written
  // in the same pass of the loop.
  DefaultTable available{"Available DACs", "([ID Available] TEXT(50), [Voltage] DOUBLE)", {}};
  std::vector<CanDeviceEntry> converters = CanDevices();
  if (spectral)
    for (const CanDeviceEntry& device : SpectralCanDevices()) converters.push_back(device);
  // These go through the same name filter as the rest, so a converter of a non-descanned chain
  // must not bear the name of a replaced DAC, or it would be skipped as well.
  if (ndd) converters.insert(converters.end(), NddCanDevices().begin(), NddCanDevices().end());
  for (const CanDeviceEntry& device : converters) {
    if (replaced.count(device.name)) continue;
    // The device lists mix all kinds. Only converters belong in this table; status bytes, ports,
    // video switches and relays are picked out by their own loops further down.
    const bool converter = device.kind == CanDeviceKind::Dac || device.kind == CanDeviceKind::Adc ||
                           device.kind == CanDeviceKind::SpectralRegister;
    if (!converter) continue;
    char reference[32];
    // The column is text, and %g drops trailing zeros: 10.0 becomes "10", the form the scan DAC
    // rows below write out, and 2.5 stays "2.5".
    std::snprintf(reference, sizeof reference, "%g", device.reference);
    dacs.rows.push_back({T(device.name), T(ConverterKind(device.kind)), T(""), T(device.summary),
                         T(NodeName(device.node)), T("0"), T(std::to_string(device.subAddress)), T(reference),
                         L(device.resolution), N(device.voltage), L(device.maxInput), L(device.minInput),
                         N(device.maxVoltage), N(device.minVoltage), N(0.0), N(1.0), L(0), L(0), N(0.0), N(0.0)});
    available.rows.push_back({T(device.name), N(device.voltage)});
  }
  // The detectors' high-voltage supplies on the first three DACs: 10 V
  // give 1250 V.
  DefaultTable supplies{"Ketra High Voltage Supplies",
                        "([ID Available] TEXT(50), [Kind] TEXT(50), [Status] TEXT(50), [Summary] TEXT(255), "
                        "[Control Voltage] TEXT(50), [Maximum High Voltage] DOUBLE, [Minimum High Voltage] DOUBLE, "
                        "[a0] DOUBLE, [a1] DOUBLE)",
                        {}};
  // A detector names its supply in Control Gain, the supply its DAC in Control Voltage, and the
  // DAC its node. These names are the only link from a detector to the bus, so renaming one end
  // breaks the chain.
  DefaultTable detectors{"Ketra Point Detectors",
                         "([ID Available] TEXT(50), [Kind] TEXT(50), [Status] TEXT(50), [Control Gain] TEXT(50), "
                         "[Summary] TEXT(255), [Maximum Input High Voltage] DOUBLE, "
                         "[Minimum Input High Voltage] DOUBLE, [Alpha] DOUBLE, [Calibration Gain] DOUBLE, "
                         "[Next Optical Device] TEXT(50), [Next Electrical Device] TEXT(50), [Input Channel No] LONG, "
                         "[Detector Type] TEXT(50), [Output Channels] LONG, [Spectral Bandwidth] DOUBLE)",
                         {}};
  // A spectral scan unit routes every descanned signal through the video
  // switch: its detectors name no input of the electronics (0), the
  // transmitted-light one the last of its four direct inputs.
  std::vector<DetectorEntry> pointDetectors;
  // Goes in before the loop, so it becomes the first row and keeps its own input channel: the
  // rewrite in the loop touches only the entry just added there.
  if (spectral) pointDetectors.push_back(SpectralDetector());
  for (const DetectorEntry& detector : Detectors()) {
    // Tests the channel from the list, before it is rewritten below. The detector on input 1 is
    // left out of a spectral unit, and with it the supply row it would have brought.
    if (spectral && detector.inputChannel == 1) continue;
    if (replaced.count(detector.name)) continue;
    pointDetectors.push_back(detector);
    // Changes the copy in pointDetectors, not the shared list. An "Intern" detector on channel 2
    // ends up with 0, one of another type with 4; without a spectral unit both keep their channel.
    if (spectral) pointDetectors.back().inputChannel = std::string(detector.type) == "Intern" ? 0 : 4;
  }
  // The chains' detectors bear the very names held in the replaced set, so they have to be added
  // after that filter. Coming after the loop, they also keep their own input channels in a
  // spectral unit.
  if (ndd)
    for (const NddChainEntry& chain : NddChains()) pointDetectors.push_back(chain.detector);
  // Each detector brings its own supply row, so the two tables cannot get out of step.
  for (const DetectorEntry& detector : pointDetectors) {
    // The detector's kind decides the number of outputs, not the spectral flag: the kind of the
    // spectral detector gets one per spectral channel, others a single one.
    const bool zov = std::string(detector.kind) == SpectralDetector().kind;
    // 1250 V over 10 V from the DAC makes 125 V per volt, so 4 V stand for 500 V. The narrower
    // limits of a particular detector are kept in its own row.
    supplies.rows.push_back({T(detector.supply), T("HVModule1"), T(""), T("High-voltage supply"), T(detector.dac),
                             N(1250.0), N(0.0), N(0.0), N(kSupplyVoltsPerDacVolt)});
    detectors.rows.push_back({T(detector.name), T(detector.kind), T(""), T(detector.supply), T(detector.summary),
                              N(detector.maxVoltage), N(detector.minVoltage), N(detector.alpha),
                              N(detector.calibrationGain), T(""), T(""), L(detector.inputChannel), T(detector.type),
                              L(zov ? kSpectralOutputs : 1), N(detector.bandwidth)});
  }
  // Settle times of a voltage change (volts, milliseconds).
  DefaultTable settle{"Calibration PmtTime", "([U1] LONG, [U2] LONG, [Time] LONG)", {}};
  // One row for each ordered pair of different voltages in steps of 100, which makes 90 rows. The
  // time is 40 ms plus 2 ms for every 10 V of change, the same in both directions: 100 to 300
  // takes 80 ms, 100 to 1000 takes 220 ms. The steps divide evenly, so the integer division loses
  // nothing.
  for (long start = 100; start <= 1000; start += 100)
    for (long target = 100; target <= 1000; target += 100)
      if (start != target) settle.rows.push_back({L(start), L(target), L(40 + 2 * std::labs(target - start) / 10)});
  // The video amplifiers of the three channels, on the gain and offset
  // references.
  DefaultTable amplifiers{"Ketra Amplifier",
                          "([ID Available] TEXT(50), [Kind] TEXT(50), [Status] TEXT(50), [Summary] TEXT(255), "
                          "[Control Offset] TEXT(50), [Control Gain] TEXT(50), [Channel] LONG, [Gain] DOUBLE, "
                          "[Offset] DOUBLE, [Minimum Offset] DOUBLE, [Maximum Offset] DOUBLE, [Minimum Gain] DOUBLE, "
                          "[Maximum Gain] DOUBLE)",
                          {}};
  DefaultTable availableAmplifiers{"Available Amplifiers", "([ID Available] TEXT(50), [Offset] DOUBLE)", {}};
  for (long channel = 1; channel <= 3; ++channel) {
    // The names the scan controller looks for.
    const std::string name = "Amplifier" + std::to_string(channel);
    // The three rows differ only in name, summary and channel; all of them share the two reference
    // DACs. An amplifier starts at gain 1, the bottom of its range of 1 to 10, and at offset 0,
    // the middle of -1 to 1.
    amplifiers.rows.push_back({T(name), T("Amplifier"), T(""), T("Video amplifier of channel " + std::to_string(channel)),
                               T("OffsetRef"), T("GainRef"), L(channel), N(1.0), N(0.0), N(-1.0), N(1.0), N(1.0),
                               N(10.0)});
    // Must equal the Offset cell of the row above, as both give the start value of the same
    // amplifier.
    availableAmplifiers.rows.push_back({T(name), N(0.0)});
  }
  // A non-descanned detector's amplifier has one reference for gain and offset.
  if (ndd)
    for (const NddChainEntry& chain : NddChains())
      amplifiers.rows.push_back({T(chain.amplifier), T("Amplifier"), T(""), T("Amplifier of a non-descanned detector"),
                                 T(chain.referenceDac), T(chain.referenceDac), L(chain.detector.inputChannel), N(1.0),
                                 N(0.0), N(-1.0), N(1.0), N(1.0), N(10.0)});
  DefaultTable status{"Ketra Status",
                      "([ID Available] TEXT(50), [Kind] TEXT(50), [Status] TEXT(50), [Control] TEXT(50), "
                      "[Summary] TEXT(255), [Control Manual] YESNO, [Control Subaddress] TEXT(50))",
                      {}};
  // Tied to the status table by the device name alone: each status byte has three rows here, one
  // per bit, with the bit written out as a binary mask.
  DefaultTable signals{"Available Status Signals",
                       "([ID Available] TEXT(50), [BitValue] TEXT(50), [Characteristic] TEXT(50), "
                       "[Validaty] TEXT(10))",
                       {}};
  DefaultTable dios{"Ketra DIOs",
                    "([ID Available] TEXT(50), [Kind] TEXT(50), [Status] TEXT(50), [Control] TEXT(50), "
                    "[Control Groupaddress] TEXT(50), [Control Subaddress] TEXT(50), [Resolution] LONG, "
                    "[Minimum] LONG, [Maximum] LONG, [Output] LONG, [Read Write] TEXT(10), [Summary] TEXT(255))",
                    {}};
  // Starts from the base list again, unfiltered, because the converter list was extended with the
  // spectral devices. A port or status byte added to the spectral list would therefore get no row
  // here.
  std::vector<CanDeviceEntry> ports = CanDevices();
  if (ndd) ports.insert(ports.end(), NddCanDevices().begin(), NddCanDevices().end());
  for (const CanDeviceEntry& device : ports) {
    if (device.kind == CanDeviceKind::Status) {
      status.rows.push_back({T(device.name), T("Status"), T(""), T(NodeName(device.node)), T(device.summary),
                             COleVariant(short(0), VT_BOOL), T(std::to_string(device.subAddress))});
      // The start byte 0x05 shows the supplies ready and no overload.
      signals.rows.push_back({T(device.name), T("0000 0001"), T("HV Ready"), T("FALSE")});
      // 0x05 is 0000 0101 in binary, so the masks of HV Ready and Cooling meet a set bit and the
      // mask of Overload a clear one.
      signals.rows.push_back({T(device.name), T("0000 0010"), T("Overload"), T("FALSE")});
      signals.rows.push_back({T(device.name), T("0000 0100"), T("Cooling"), T("TRUE")});
    }
    // Only the upper limit comes from the device, through maxInput. The resolution of 16, the
    // lower limit 0 and the start output 0 are the same for all ports.
    if (device.kind == CanDeviceKind::Dio)
      dios.rows.push_back({T(device.name), T("DIO"), T(""), T(NodeName(device.node)), T("0"),
                           T(std::to_string(device.subAddress)), L(16), L(0), L(device.maxInput), L(0), T("RW"),
                           T(device.summary)});
  }
  // An integrator per channel on the detectors' port, the spectral
  // detector's integrator with its DigiPot table and the non-descanned
  // detectors' on their own registers.
  DefaultTable integrators{"Ketra Integrators",
                           "([ID Available] TEXT(50), [Kind] TEXT(50), [Status] TEXT(50), [Summary] TEXT(255), "
                           "[Control DIO] TEXT(50), [Control DAC] TEXT(50), [Trigger Value] DOUBLE, "
                           "[Default Mode] LONG, [a0] DOUBLE, [a1] DOUBLE, [a2] DOUBLE, [a3] DOUBLE, [b0] DOUBLE, "
                           "[b1] DOUBLE, [b2] DOUBLE, [b3] DOUBLE, [s0] DOUBLE, [Clock] DOUBLE, "
                           "[Input Channel No] LONG)",
                           {}};
  // Appends straight to the table above. Integrators differ in name, kind, channel and port only;
  // the trigger value, the default mode and the coefficients are common to them all, so a change
  // here reaches every one.
  auto integrator = [&](const std::string& name, const char* kind, long channel, const char* port = "DetectorPort") {
    integrators.rows.push_back({T(name), T(kind), T(""), T("Integrator"), T(port), T(""), N(5.0), L(9),
                                N(3.6), N(9.92), N(32.6), N(97.68), N(0.0), N(0.0), N(0.0), N(0.0), N(1.0), N(40.0),
                                L(channel)});
  };
  integrator("Int1", "Integrator", 1);
  integrator("Int2", "Integrator", 2);
  // Added without regard to the spectral flag, so channel 3 has this integrator in a unit without
  // a spectral detector too. Its kind differs from that of the other two.
  integrator("IntSpectral", "IntegratorZOV", 3);
  // A chain's integrator takes the input channel of the chain's detector, so the two rows agree,
  // and it names the chain's port in place of the default one.
  if (ndd)
    for (const NddChainEntry& chain : NddChains())
      integrator(chain.integrator, "Integrator", chain.detector.inputChannel, chain.port);
  // Three fixed points, where the observed share rises with the pixel time: 70 percent at 1, 80 at
  // 5 and 90 at 50. There are no rows for times in between.
  DefaultTable observation{"Pixel Observation Percents", "([Pixel Time] DOUBLE, [Pixel Observation Percent] DOUBLE)",
                           {{N(1.0), N(70.0)}, {N(5.0), N(80.0)}, {N(50.0), N(90.0)}}};
  DefaultTable switches{"Ketra Video Switches",
                        "([ID Available] TEXT(50), [Kind] TEXT(50), [Status] TEXT(50), [Control] TEXT(50), "
                        "[Summary] TEXT(255), [Input Channels] LONG, [Output Channels] LONG, [Track Registers] LONG)",
                        {}};
  // Only the input count depends on the flag: 32 spectral outputs and 4 more make 36 inputs,
  // against 32 without a spectral unit. Outputs and track registers stay at 8.
  for (const CanDeviceEntry& device : CanDevices())
    if (device.kind == CanDeviceKind::VideoSwitch)
      // The spectral unit's switch also takes the three descanned
      // detectors and the monitor diode after the 32 spectral outputs.
      switches.rows.push_back({T(device.name), T("Video Switch"), T(""), T(NodeName(device.node)), T(device.summary),
                               L(spectral ? kSpectralOutputs + 4 : 32), L(8), L(8)});
  // The galvanometer axes: the electronics unit's scan offset DACs drive
  // them, under the names the scan controller sets them by (it centres a
  // free-curve path with them).
  for (const auto& [name, channel] : {std::pair{"DAC351", 0L}, std::pair{"DAC361", 1L}})
    dacs.rows.push_back({T(name), T("unipolar"), T(""), T("Scan offset of the electronics unit"), T("Dsp"), T("0"),
                         T("0"), T("10"), L(12), N(5.0), L(4095), L(0), N(10.0), N(0.0), N(0.0), N(1.0), L(22),
                         L(channel), N(0.0), N(0.0)});
  // The scan controller's zoom DACs: the electronics unit's scan zoom of
  // each axis (full scale: the whole field).
  for (const auto& [name, channel] : {std::pair{"DAC350", 0L}, std::pair{"DAC360", 1L}})
    dacs.rows.push_back({T(name), T("unipolar"), T(""), T("Scan zoom of the electronics unit"), T("Dsp"), T("0"),
                         T("0"), T("10"), L(12), N(10.0), L(4095), L(0), N(10.0), N(0.0), N(0.0), N(1.0), L(21),
                         L(channel), N(0.0), N(0.0)});
  DefaultTable scanners{"Ketra Scanners",
                        "([ID Available] TEXT(50), [Kind] TEXT(50), [Status] TEXT(50), [Control] TEXT(50), "
                        "[Control DAC] TEXT(50), [Maximum Input] DOUBLE, [Minimum Input] DOUBLE, [Summary] TEXT(255), "
                        "[Maximum Angle] DOUBLE, [Usable Angle] DOUBLE, [Axis] TEXT(10), [Dead Positions] LONG, "
                        "[Dead Line Time] DOUBLE, [Maximum Speed] LONG, [K2] DOUBLE, [K3] DOUBLE, [K4] DOUBLE, "
                        "[K5] DOUBLE, [Phi2] DOUBLE, [Phi3] DOUBLE, [Phi4] DOUBLE, [Phi5] DOUBLE)",
                        {}};
  // Both scanners name DACs added to the converter table just above, and a renamed DAC has to
  // change in both places. Those DACs start at 5 V, the middle of their 0 to 10 V range. The axis
  // is compared as a std::string, because comparing the plain pointers would compare addresses.
  for (const auto& [name, axis, dac] : {std::tuple{"ScannerX", "X", "DAC351"}, std::tuple{"ScannerY", "Y", "DAC361"}})
    scanners.rows.push_back({T(name), T("Galvo"), T(""), T("Dsp"), T(dac), N(10.0), N(-10.0),
                             T(std::string(axis) == "X" ? "Fast axis" : "Slow axis"), N(20.0), N(16.0), T(axis), L(44),
                             N(15.0), L(13), N(0.0), N(0.0), N(0.0), N(0.0), N(0.0), N(0.0), N(0.0), N(0.0)});
  DefaultTable zooms{"Available Scanner Zooms", "([Frequency] DOUBLE, [Maximum Zoom] DOUBLE)",
                     {{N(1302.08333333), N(5.6)}, {N(1041.6666666), N(3.6)}}};
  // Here Kind comes before ID Available, the other way round from the other device tables, so a
  // row copied from one of them would swap the two texts unnoticed.
  DefaultTable focus{"Ketra Focus",
                     "([Kind] TEXT(50), [ID Available] TEXT(50), [Status] TEXT(50), [Control] TEXT(50), "
                     "[Summary] TEXT(255), [Step Size] DOUBLE, [Speed] DOUBLE, [Motor Acceleration] LONG, "
                     "[Motor Pol] LONG, [Motor Gain] LONG, [Motor Zero] LONG, [Min Speed] DOUBLE, "
                     "[Control Subaddress] TEXT(50), [SubBus Delay] DOUBLE, [Control Manual] YESNO, "
                     "[Minimal StackStep Size] DOUBLE, [Kind of FW Automation] TEXT(50))",
                     {}};
  // Step size, speed and lowest speed belong to the drive; the motor's acceleration, gain and zero
  // are the same for each drive.
  for (const FocusDriveEntry& drive : FocusDrives())
    focus.rows.push_back({T(drive.kind), T(drive.name), T(""), T(NodeName(drive.node)), T(drive.summary),
                          N(drive.stepSize), N(drive.speed), L(100), L(0), L(64), L(128), N(drive.minSpeed), T("0"),
                          N(0.0), COleVariant(short(0), VT_BOOL), N(0.1), T("")});
  DefaultTable parameters{"Ketra Firmware Parameters",
                          "([ID Available] TEXT(50), [Kind] TEXT(50), [Status] TEXT(50), [Control] TEXT(50), "
                          "[Summary] TEXT(255), [Parameter Number] LONG, [Block] LONG, [Number Base] LONG, "
                          "[Maximum Value] LONG, [Minimum Value] LONG, [Default Value] LONG, [SubBus Delay] DOUBLE, "
                          "[Control Subaddress] TEXT(50), [Digits] LONG)",
                          {}};
  // The module number becomes the text of Control Subaddress, and an entry with a negative one
  // gets no row. The maximum comes before the minimum in the columns, and so in the cells.
  for (const FirmwareParameterEntry& entry : FirmwareParameters())
    if (entry.module >= 0)
      parameters.rows.push_back({T(entry.name), T(entry.kind), T(""), T(NodeName(entry.node)), T(entry.summary),
                               L(entry.number), L(entry.block), L(entry.base), L(entry.maximum), L(entry.minimum),
                               L(entry.defaultValue), N(0.0), T(std::to_string(entry.module)), L(entry.digits)});
  DefaultTable servos{"Ketra Servos",
                      "([ID Available] TEXT(50), [Kind] TEXT(50), [Status] TEXT(50), [Summary] TEXT(255), "
                      "[Kind of FW Automation] TEXT(50), [Control] TEXT(50), [Control Subaddress] TEXT(50), "
                      "[Maximum Input] LONG, [Minimum Input] LONG, [Default Value] LONG, "
                      "[Max Positioning Time] LONG, [Control Manual] YESNO, [ID Potential] TEXT(50), "
                      "[UpperLimit] DOUBLE, [LowerLimit] DOUBLE, [a0] DOUBLE, [a1] DOUBLE, [Loose] LONG, "
                      "[SubBus Delay] DOUBLE, [Control FirmwareOffset] TEXT(50))",
                      {}};
  // This table and the next repeat the default value and the coefficients of the main servo table.
  // All three are written from the same entry in one pass, which keeps them in agreement.
  DefaultTable availableServos{"Available Servos", "([ID Available] TEXT(50), [Default Value] LONG)", {}};
  DefaultTable calibrationServos{"Calibration Servos", "([ID Available] TEXT(50), [a0] DOUBLE, [a1] DOUBLE)", {}};
  // A copy, so the grating servo is added for this call only and does not pile up in the shared
  // list.
  std::vector<ServoEntry> servoEntries = Servos();
  if (spectral) servoEntries.push_back(GratingServo());
  for (const ServoEntry& servo : servoEntries) {
    // The limits go in with the upper one first, as the columns have them. The manual flag becomes
    // -1 or 0, the two values of a yes/no cell.
    servos.rows.push_back({T(servo.name), T("Servo"), T(""), T(servo.summary), T(""), T(NodeName(servo.node)),
                           T(std::to_string(servo.subAddress)), L(servo.maximum), L(servo.minimum),
                           L(servo.defaultValue), L(servo.maxTimeMs), COleVariant(short(servo.manual ? -1 : 0), VT_BOOL),
                           T(servo.type), N(servo.upper), N(servo.lower), N(servo.a0), N(servo.a1), L(servo.backlash),
                           N(0.0), T("")});
    availableServos.rows.push_back({T(servo.name), L(servo.defaultValue)});
    calibrationServos.rows.push_back({T(servo.name), N(servo.a0), N(servo.a1)});
  }
  // Holds two sorts of switches, told apart by Kind: relays on a CAN node, and switches made by
  // moving a servo between two positions.
  DefaultTable relays{"Ketra Switches",
                      "([ID Available] TEXT(50), [Kind] TEXT(50), [Status] TEXT(50), [Summary] TEXT(255), "
                      "[Control Position] TEXT(50), [Control Position Subaddress] TEXT(50), [Control Manual] YESNO, "
                      "[Open] LONG, [Close] LONG, [Initial Position] TEXT(10), [Delay ms] LONG, "
                      "[Next Optical Device] TEXT(50))",
                      {}};
  std::vector<CanDeviceEntry> switched = CanDevices();
  // Joined to the base list in a copy; of these devices, too, only those of the Relay kind get a
  // row in the loop below.
  if (lineChoices)
    for (const CanDeviceEntry& device : LineChoiceCanDevices()) switched.push_back(device);
  // A relay is addressed by node and subaddress. Its Open value comes from the device, while Close
  // is 0 for every relay.
  for (const CanDeviceEntry& device : switched)
    if (device.kind == CanDeviceKind::Relay)
      relays.rows.push_back({T(device.name), T("Relais"), T(""), T(device.summary), T(NodeName(device.node)),
                             T(std::to_string(device.subAddress)), COleVariant(short(0), VT_BOOL), L(device.open),
                             L(0), T(device.initial), L(device.delayMs), T("")});
  // Control Position names a servo here, not a node, and the subaddress stays empty since the
  // servo's own row has it. Open and Close are both positions of that servo, and the delay is 0.
  for (const ServoSwitchEntry& entry : ServoSwitches())
    relays.rows.push_back({T(entry.name), T("Servo"), T(""), T(entry.summary), T(entry.servo), T(""),
                           COleVariant(short(0), VT_BOOL), L(entry.open), L(entry.close), T(entry.initial), L(0),
                           T("")});
  DefaultTable filtersets{"Ketra Filtersets",
                          "([ID Available] TEXT(50), [Kind] TEXT(50), [Status] TEXT(50), [Summary] TEXT(255), "
                          "[Control Position] TEXT(50), [Positions] LONG, [Control Position Subaddress] TEXT(50), "
                          "[Control Manual] YESNO, [Motorization] TEXT(20), [Busy Question] TEXT(10), "
                          "[SubBus Delay] DOUBLE, [Next Optical Device] TEXT(50), [Kind of FW Automation] TEXT(50))",
                          {}};
  // Positions is how many places the wheel has, not where it stands; unlike the objective
  // revolvers below, the wheels have no cell for a current position.
  for (const RevolverEntry& entry : Revolvers())
    filtersets.rows.push_back({T(entry.name), T("Filterwheel"), T(""), T(entry.summary), T(NodeName(entry.node)),
                               L(entry.positions), T(std::to_string(entry.subAddress)),
                               COleVariant(short(entry.manual ? -1 : 0), VT_BOOL), T("motorized"), T("Cr"), N(0.0),
                               T(""), T("")});
  DefaultTable objectiveRevolvers{"Ketra ObjectivRevolvers",
                                  "([ID Available] TEXT(50), [Kind] TEXT(50), [Status] TEXT(50), [Summary] TEXT(255), "
                                  "[Control Position] TEXT(50), [Positions] LONG, [Position] LONG, "
                                  "[Control Position Subaddress] TEXT(50), [Control Manual] YESNO, "
                                  "[Move Load Position] YESNO, [Motorization] TEXT(20), [Next Optical Device] TEXT(50))",
                                  {}};
  // Two cells with similar names follow each other: first the number of positions, then the one
  // the revolver starts at. Swapping them would go unnoticed, as both are whole numbers.
  for (const RevolverEntry& entry : ObjectiveRevolvers())
    objectiveRevolvers.rows.push_back({T(entry.name), T("ObjectivRevolver"), T(""), T(entry.summary),
                                       T(NodeName(entry.node)), L(entry.positions), L(entry.start),
                                       T(std::to_string(entry.subAddress)),
                                       COleVariant(short(entry.manual ? -1 : 0), VT_BOOL),
                                       COleVariant(short(-1), VT_BOOL), T("motorized"), T("")});
  DefaultTable sensors{"Ketra Temperature Sensors",
                       "([ID Available] TEXT(50), [Kind] TEXT(50), [Status] TEXT(50), [ID Potential] TEXT(50), "
                       "[Summary] TEXT(255), [Control] TEXT(50), [Control Subaddress] TEXT(50), [Control Manual] YESNO, "
                       "[Temperature Limit] LONG, [Update Interval] TEXT(10), [a0] DOUBLE, [a1] DOUBLE, [a2] DOUBLE)",
                       {}};
  // The Control Manual cell comes from the entry's polled flag. The limit of 40, the update
  // interval of five minutes and the coefficients are the same for every sensor on a node.
  for (const TemperatureNodeEntry& sensor : TemperatureNodes())
    sensors.rows.push_back({T(sensor.name), T("APD Temperature Sensor"), T(""), T(""), T(sensor.summary),
                            T(NodeName(sensor.node)), T(std::to_string(sensor.subAddress)),
                            COleVariant(short(sensor.polled ? -1 : 0), VT_BOOL), L(40), T("00:05:00"), N(25.0),
                            N(4.0), N(0.0)});
  // The analogue sensor on the monitoring ADC: 0.01 degrees per count.
  sensors.rows.push_back({T("Stand Temperature"), T("Userport Sensor"), T(""), T(""),
                          T("Temperature of the stand, on the monitoring ADC"), T("HVMonitor"), T("0"),
                          COleVariant(short(0), VT_BOOL), L(35), T("00:05:00"), N(0.0), N(0.01), N(0.0)});
  // The XY stages on their controllers; speeds in micrometres per second.
  DefaultTable stages{"Ketra Stage",
                      "([ID Available] TEXT(50), [Kind] TEXT(50), [Status] TEXT(50), [Control] TEXT(50), "
                      "[Summary] TEXT(255), [X Step Size] DOUBLE, [Y Step Size] DOUBLE, [X Dir] LONG, [Y Dir] LONG, "
                      "[X Speed] DOUBLE, [Y Speed] DOUBLE, [Motor X Acceleration] LONG, "
                      "[Motor Y Acceleration] LONG, [Motor X Pol] LONG, [Motor Y Pol] LONG, [Motor X Gain] LONG, "
                      "[Motor Y Gain] LONG, [Motor X Zero] LONG, [Motor Y Zero] LONG, [Min X Speed] DOUBLE, "
                      "[Min Y Speed] DOUBLE, [Max X Speed] DOUBLE, [Max Y Speed] DOUBLE, [Frequency] DOUBLE, "
                      "[Control Manual] YESNO, [Speed 0] DOUBLE, [Speed 1] DOUBLE, [Speed 2] DOUBLE, "
                      "[Mark Distance] DOUBLE, [Handwheel] YESNO)",
                      {}};
  // Most values come in pairs, X before Y, and the entry's one step size serves both axes. The
  // three selectable speeds of 20, 50 and 100 lie inside the range of 10 to 500 set by the lowest
  // and highest speed.
  for (const StageEntry& stage : Stages())
    stages.rows.push_back({T(stage.name), T("Stage"), T(""), T(NodeName(stage.node)), T(stage.summary), N(stage.stepSize),
                           N(stage.stepSize), L(1), L(1), N(100.0), N(100.0), L(100), L(100), L(10), L(10), L(64), L(64),
                           L(128), L(128), N(10.0), N(10.0), N(500.0), N(500.0), N(10000.0),
                           COleVariant(short(-1), VT_BOOL), N(20.0), N(50.0), N(100.0), N(1000.0),
                           COleVariant(short(-1), VT_BOOL)});
  // The FCS unit's piezo stage: 65535 steps over 100 micrometres.
  stages.rows.push_back({T("StageP"), T("Piezo Stage"), T(""), T(kPiezoStagePortName), T("Piezo stage of the FCS unit"),
                         N(100.0 / 65535), N(100.0 / 65535), L(1), L(1), N(1000.0), N(1000.0), L(0), L(0), L(0), L(0),
                         L(0), L(0), L(0), L(0), N(10.0), N(10.0), N(1000.0), N(1000.0), N(65535.0),
                         COleVariant(short(0), VT_BOOL), N(1000.0), N(1000.0), N(1000.0), N(1000.0),
                         COleVariant(short(0), VT_BOOL)});
  // The camera on the TV port, on the simulated camera library.
  DefaultTable cameras{"Ketra Cameras",
                       "([ID Available] TEXT(50), [Kind] TEXT(50), [Status] TEXT(50), [Summary] TEXT(255), "
                       "[Control Dll] TEXT(255), [Port] TEXT(20), [RGB] YESNO, [Pixel Size X] DOUBLE, "
                       "[Pixel Size Y] DOUBLE, [Binning Brightness] TEXT(20), [Adapter Magnification] DOUBLE, "
                       "[CCD Size X] LONG, [CCD Size Y] LONG)",
                       {{T("Kaltrix"), T("Kaltrix"), T(""), T("Camera on the TV port"), T("libsimcam.so"), T("TV"),
                         COleVariant(short(0), VT_BOOL), N(6.45), N(6.45), T("linear"), N(0.63), L(0), L(0)}}};
  // ID Available holds the filter set and ID Potential the single filter, so the filters of one
  // set share their ID Available and are told apart by name and position.
  DefaultTable filters{"Ketra Filters",
                       "([ID Available] TEXT(50), [ID Potential] TEXT(50), [Position] LONG, [Summary] TEXT(255), "
                       "[Output Position] LONG, [Center Wavelength] LONG, [Lower Wavelength] LONG, "
                       "[Upper Wavelength] LONG, [Average Transmission] DOUBLE, [Kvist Code No] TEXT(50), "
                       "[Spectral Type] TEXT(20), [Not Include] YESNO)",
                       {}};
  DefaultTable placement{"Available FilterPlacement",
                         "([ID Available] TEXT(50), [ID Potential] TEXT(50), [Position] LONG, [Not Include] YESNO)",
                         {}};
  // Each filter gives one row here and one in the placement table, with the same set, name and
  // position. The name also serves as the summary.
  for (const FilterEntry& filter : Filters()) {
    filters.rows.push_back({T(filter.set), T(filter.name), L(filter.position), T(filter.name),
                            L(filter.outputPosition), L(filter.center), L(filter.lower), L(filter.upper),
                            N(filter.transmission), T(filter.code), T(filter.type), COleVariant(short(0), VT_BOOL)});
    placement.rows.push_back({T(filter.set), T(filter.name), L(filter.position), COleVariant(short(0), VT_BOOL)});
  }
  DefaultTable shutters{"Ketra Shutters",
                        "([ID Available] TEXT(50), [Kind] TEXT(50), [Status] TEXT(50), [Summary] TEXT(255), "
                        "[Control Position] TEXT(50), [Control Position Subaddress] TEXT(50), [Control Manual] YESNO, "
                        "[Open] LONG, [Positions] LONG, [SubBus Delay] DOUBLE, [Next Optical Device] TEXT(50))",
                        {}};
  // The control text is taken from the entry as it stands; there is no lookup by node letter as
  // for the wheels and revolvers.
  for (const ShutterEntry& entry : Shutters())
    shutters.rows.push_back({T(entry.name), T(entry.kind), T(""), T(entry.summary), T(entry.control),
                             T(std::to_string(entry.subAddress)), COleVariant(short(entry.manual ? -1 : 0), VT_BOOL),
                             L(entry.open), L(entry.positions), N(0.0), T("")});
  // The arc lamps on their supplies' nodes; "Available Lamps" keeps their
  // reflected-light flags.
  DefaultTable lamps{"Ketra Lamps",
                     "([ID Available] TEXT(50), [Kind] TEXT(50), [Status] TEXT(50), [Summary] TEXT(255), "
                     "[Control] TEXT(50), [MinValue_Input] DOUBLE, [MaxValue_Input] DOUBLE, [MinValue_Output] DOUBLE, "
                     "[MaxValue_Output] DOUBLE, [Control Manual] YESNO, [Kind of FW Automation] TEXT(50), "
                     "[Is Reflected Light] YESNO, [Delay ms] LONG)",
                     {}};
  DefaultTable availableLamps{"Available Lamps", "([ID Available] TEXT(50), [Is Reflected Light] YESNO)", {}};
  // Every lamp is marked as reflected light in both tables, and the two cells have to stay equal.
  // Input and output ranges are both 0 to 10, so they map one to one.
  for (const LampEntry& lamp : Lamps()) {
    lamps.rows.push_back({T(lamp.name), T(lamp.kind), T(""), T(lamp.summary), T(NodeName(lamp.node)), N(0.0), N(10.0),
                          N(0.0), N(10.0), COleVariant(short(lamp.manual ? -1 : 0), VT_BOOL), T(""),
                          COleVariant(short(-1), VT_BOOL), L(1000)});
    availableLamps.rows.push_back({T(lamp.name), COleVariant(short(-1), VT_BOOL)});
  }
  // A new table must be added to this list as well, since building it above does not return it.
  // The order here differs from the order of building in places, such as the objective revolvers
  // after the shutters. Tables without rows are returned too, so the caller still gets their names
  // and columns.
  return {dacs,        available, supplies, detectors, settle,      amplifiers, availableAmplifiers, status,
          signals,     dios,      integrators, observation, switches, scanners, zooms, focus, parameters,
          servos,      availableServos, calibrationServos, relays, filtersets, filters, placement, shutters,
          objectiveRevolvers, sensors, lamps, availableLamps, stages, cameras};
}

}  // namespace yrel::instrument
