/*
 * Builds the bus a device test starts from and tears it down again. The constructor first empties
 * the process-wide registry, gateway and serial lines, then registers the gateway's port, the
 * nodes and a null interface. Tests reach these by name through the registry and read the traffic
 * back with TakeSent.
 */
#include "hardware/testing/CanBusFixture.h"

#include "hardware/interfaces/CanNode.h"
#include "hardware/interfaces/CanTraceSettings.h"
#include "hardware/interfaces/InterfaceRegistry.h"
#include "hardware/interfaces/NullInterface.h"
#include "hardware/interfaces/SerialPort.h"
#include "hardware/testing/MapRecord.h"
#include "platform/instrument/InstrumentDevices.h"
#include "platform/instrument/SerialLine.h"

namespace yrel::hardware::testing {

using namespace yrel::instrument;

CanBusFixture::CanBusFixture() {
  InterfaceRegistry::Instance().Clear();
  CanTraceSettings::Instance().SetMode(0);
  CanTraceSettings::Instance().ChangeFlags(0, ~0L);
  CanGateway::Instance().Reset();
  SerialLines::Instance().Reset();
  auto port = std::make_unique<CiComport>();
  port->AttachSystem(false);
  port->ReadFieldsData(MapRecord{{"ID Available", std::string(kGatewayPortName)},
                                 {"Status", std::string()},
                                 {"Address", std::to_string(kGatewayPort)},
                                 {"Software File", std::string(kSerialLibraryFile)},
                                 {"Baud Rate", kGatewayBaudRate}});
  port->Init();
  // The port goes in before the nodes because they name it as their "Control".
  InterfaceRegistry::Instance().Add(std::move(port));
  for (const CanNodeEntry& entry : CanNodes()) {
    auto node = std::make_unique<CiCan>();
    node->AttachSystem(false);
    node->ReadFieldsData(MapRecord{{"ID Available", std::string(entry.name)},
                                   {"Status", std::string()},
                                   {"Control", std::string(kGatewayPortName)},
                                   {"Address", std::string(1, entry.letter)},
                                   {"Version", std::string(entry.version)}});
    // The registry takes ownership in the next step and leaves node empty, so the start afterwards
    // needs this plain pointer.
    CiCan* raw = node.get();
    InterfaceRegistry::Instance().Add(std::move(node));
    raw->Init();
  }
  auto null = std::make_unique<CiNull>();
  null->ReadFieldsData(MapRecord{{"ID Available", std::string("Null")}, {"Status", std::string()}});
  null->AttachSystem(false);
  null->Init();
  InterfaceRegistry::Instance().Add(std::move(null));
  // Starting the nodes may send texts of its own; clearing last lets a test's first TakeSent begin
  // with its own traffic.
  CanGateway::Instance().ClearLog();
}

CanBusFixture::~CanBusFixture() { InterfaceRegistry::Instance().Clear(); }

std::vector<std::string> CanBusFixture::TakeSent() {
  std::vector<std::string> sent = CanGateway::Instance().SentTexts();
  CanGateway::Instance().ClearLog();
  return sent;
}

}  // namespace yrel::hardware::testing
