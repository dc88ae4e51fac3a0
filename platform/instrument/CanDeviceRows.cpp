#include "platform/instrument/CanDeviceRows.h"

#include <string>

#include "platform/instrument/InstrumentDevices.h"

namespace yrel::instrument {
namespace {

COleVariant T(const std::string& text) { return COleVariant(text.c_str()); }
COleVariant N(double value) { return COleVariant(value); }
COleVariant L(long value) { return COleVariant(value); }

std::string NodeName(char letter) {
  const CanNodeEntry* node = CanNodeOf(letter);
  return node ? node->name : "";
}

const char* ConverterKind(CanDeviceKind kind) {
  switch (kind) {
    case CanDeviceKind::Adc: return "ADC";
    case CanDeviceKind::SpectralRegister: return "Spectral Register";
    default: return "unipolar";
  }
}

}  // namespace

std::vector<std::vector<COleVariant>> CanInterfaceRows() {
  std::vector<std::vector<COleVariant>> rows;
  rows.push_back({T(kGatewayPortName), T("SerialPort"), T(""), T("Serial line of the CAN gateway"),
                  T(std::to_string(kGatewayPort)), L(kGatewayBaudRate), T(""), T(""), T(kSerialLibraryFile), T("n"),
                  L(8), L(1), T("none"), L(1000)});
  for (const CanNodeEntry& node : CanNodes())
    rows.push_back({T(node.name), T("CanBusMk1"), T(""), T(node.summary), T(std::string(1, node.letter)), L(0),
                    T(kGatewayPortName), T(node.version), T(""), T(""), L(0), L(0), T(""), L(0)});
  return rows;
}

std::vector<DefaultTable> CanDeviceTables() {
  DefaultTable dacs{"Ketra DACs",
                    "([ID Available] TEXT(50), [Kind] TEXT(50), [Status] TEXT(50), [Summary] TEXT(255), "
                    "[Control Voltage] TEXT(50), [Control Voltage Groupaddress] TEXT(50), "
                    "[Control Voltage Subaddress] TEXT(50), [Control Reference] TEXT(50), [Resolution] LONG, "
                    "[Voltage] DOUBLE, [Maximum Input] LONG, [Minimum Input] LONG, [Maximum Voltage] DOUBLE, "
                    "[Minimum Voltage] DOUBLE, [a0] DOUBLE, [a1] DOUBLE, [Command Code] LONG, [Channel] LONG, "
                    "[Lower Limit] DOUBLE, [Upper Limit] DOUBLE)",
                    {}};
  DefaultTable available{"Available DACs", "([ID Available] TEXT(50), [Voltage] DOUBLE)", {}};
  for (const CanDeviceEntry& device : CanDevices()) {
    const bool converter = device.kind == CanDeviceKind::Dac || device.kind == CanDeviceKind::Adc ||
                           device.kind == CanDeviceKind::SpectralRegister;
    if (!converter) continue;
    char reference[32];
    std::snprintf(reference, sizeof reference, "%g", device.reference);
    dacs.rows.push_back({T(device.name), T(ConverterKind(device.kind)), T(""), T(device.summary),
                         T(NodeName(device.node)), T("0"), T(std::to_string(device.subAddress)), T(reference),
                         L(device.resolution), N(device.voltage), L(device.maxInput), L(device.minInput),
                         N(device.maxVoltage), N(device.minVoltage), N(0.0), N(1.0), L(0), L(0), N(0.0), N(0.0)});
    available.rows.push_back({T(device.name), N(device.voltage)});
  }
  return {dacs, available};
}

}  // namespace yrel::instrument
