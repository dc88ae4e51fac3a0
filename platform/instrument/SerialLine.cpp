/*
 * Connects callers to simulated devices on numbered ports and keeps each port's answers until they
 * are read. A device is attached, the port opened, and Send then passes a text to the device and
 * queues what it answers for ReadLine and ReadChar. Reads never wait for the timeout, which is
 * only recorded. One lock guards the state, but it is released while a device or the read hook
 * runs, so that these may call back into the lines.
 */
#include "platform/instrument/SerialLine.h"

#include <deque>
#include <map>

#include "platform/instrument/CanGateway.h"
#include "platform/instrument/InstrumentDevices.h"
#include "platform/instrument/LightDeviceRows.h"
#include "platform/instrument/PiezoStageController.h"
#include "platform/instrument/RfDriver.h"
#include "platform/base/ProgramFolder.h"

namespace yrel::instrument {

// Everything Reset must forget is in here, so that replacing this one object clears ports, hook
// and timeouts together.
struct SerialLines::State {
  struct Port {
    std::shared_ptr<SerialDevice> device;
    bool open = false;
    SerialPortSettings settings;
    std::deque<char> received;
    int frees = 0, flushes = 0;
    // The timeout in force at the port's last ReadLine, 0 before the first.
    long lastReadTimeoutMs = 0;
  };
  std::map<int, Port> ports;
  long timeoutMs = 1000;
  std::function<void(int)> readHook;
  std::vector<long> timeoutsSet;
};

SerialLines& SerialLines::Instance() {
  // Never deleted, so the lines can still be used while other static objects are destroyed.
  static SerialLines* lines = new SerialLines();
  return *lines;
}

SerialLines::SerialLines() : state_(std::make_unique<State>()) { Reset(); }
SerialLines::~SerialLines() = default;

void SerialLines::Reset() {
  {
    // The lock is given up at the end of this block because Attach takes it again.
    std::lock_guard<std::mutex> guard(lock_);
    state_ = std::make_unique<State>();
  }
  Attach(kGatewayPort, CanGateway::Shared());
  // The drivers and the stage are made anew at each Reset, while the gateway is the shared one.
  // Only this driver gets a memory file, so its stored frequencies and powers outlive a Reset.
  auto driver = std::make_shared<RfDriver>(AotfDriverStartFrequencies());
  driver->SetMemoryFile(platform::ProgramFolder() + "/bin/AotfDriver.mem");
  Attach(kRfDriverPort, std::move(driver));
  Attach(kTunableRfDriverPort, std::make_shared<RfDriver>(1));
  Attach(kPiezoStagePort, std::make_shared<PiezoStageController>());
}

void SerialLines::Attach(int port, std::shared_ptr<SerialDevice> device) {
  std::lock_guard<std::mutex> guard(lock_);
  // Creates the port if it is new. On a known port only the device changes; the open flag,
  // settings and unread bytes stay.
  state_->ports[port].device = std::move(device);
}

std::shared_ptr<SerialDevice> SerialLines::Device(int port) const {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = state_->ports.find(port);
  return it == state_->ports.end() ? nullptr : it->second.device;
}

void SerialLines::Detach(int port) {
  std::lock_guard<std::mutex> guard(lock_);
  // The whole entry goes, with its unread bytes and counts, and the port can't be opened until a
  // device is attached again.
  state_->ports.erase(port);
}

int SerialLines::Open(int port, const SerialPortSettings& settings) {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = state_->ports.find(port);
  if (it == state_->ports.end() || !it->second.device) return -1;
  it->second.open = true;
  it->second.settings = settings;
  // Answers left from an earlier session must not be read as replies in this one. The free and
  // flush counts carry on.
  it->second.received.clear();
  return 0;
}

void SerialLines::Close(int port) {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = state_->ports.find(port);
  // Unread bytes stay visible to Pending, but the reads refuse them from now on and the next Open
  // drops them.
  if (it != state_->ports.end()) it->second.open = false;
}

bool SerialLines::IsOpen(int port) const {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = state_->ports.find(port);
  return it != state_->ports.end() && it->second.open;
}

SerialPortSettings SerialLines::Settings(int port) const {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = state_->ports.find(port);
  return it == state_->ports.end() ? SerialPortSettings() : it->second.settings;
}

int SerialLines::Send(int port, const std::string& text) {
  std::shared_ptr<SerialDevice> device;
  {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = state_->ports.find(port);
    if (it == state_->ports.end() || !it->second.open) return 1;
    // This copy of the pointer keeps the device alive if the port is detached or the lines are
    // reset while it is answering.
    device = it->second.device;
  }
  std::vector<std::string> answers;
  const int result = device->Receive(port, text, answers);
  std::lock_guard<std::mutex> guard(lock_);
  // Looked up afresh, as the port may have been detached while the lock was free; its answers are
  // then dropped.
  auto it = state_->ports.find(port);
  if (it != state_->ports.end())
    for (const std::string& answer : answers) it->second.received.insert(it->second.received.end(), answer.begin(), answer.end());
  return result;
}

void SerialLines::SetReadHook(std::function<void(int)> hook) {
  std::lock_guard<std::mutex> guard(lock_);
  state_->readHook = std::move(hook);
}

// Takes the first line, terminator included, from the port's unread bytes; false if there is no
// complete one.
bool SerialLines::ReadLine(int port, char terminator, std::string& line) {
  std::function<void(int)> hook;
  {
    std::lock_guard<std::mutex> guard(lock_);
    hook = state_->readHook;
  }
  // Called before the search and without the lock, so that the hook may send or attach, and bytes
  // it brings in are found by this same read.
  if (hook) hook(port);
  std::lock_guard<std::mutex> guard(lock_);
  line.clear();
  auto it = state_->ports.find(port);
  if (it == state_->ports.end() || !it->second.open) return false;
  // Recorded before the search, so a read that finds nothing counts too.
  it->second.lastReadTimeoutMs = state_->timeoutMs;
  std::deque<char>& received = it->second.received;
  for (size_t i = 0; i < received.size(); ++i) {
    if (received[i] != terminator) continue;
    // With "1\r2\r" waiting and "\r" as terminator, the line is "1\r" and "2\r" stays for the next
    // read.
    line.assign(received.begin(), received.begin() + long(i) + 1);
    received.erase(received.begin(), received.begin() + long(i) + 1);
    return true;
  }
  // An unfinished line is left in place, to be completed by later answers or taken by ReadChar.
  return false;
}

// Neither calls the read hook nor records the timeout, unlike ReadLine.
bool SerialLines::ReadChar(int port, char& character) {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = state_->ports.find(port);
  if (it == state_->ports.end() || !it->second.open || it->second.received.empty()) return false;
  character = it->second.received.front();
  it->second.received.pop_front();
  return true;
}

// The device gets each character as a text of its own: writing "s" and then "\r" makes two Receive
// calls.
int SerialLines::WriteChar(int port, char character) { return Send(port, std::string(1, character)); }

void SerialLines::Flush(int port) {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = state_->ports.find(port);
  if (it == state_->ports.end()) return;
  // Drops the unread answers whether or not the port is open.
  it->second.received.clear();
  ++it->second.flushes;
}

void SerialLines::Free(int port) {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = state_->ports.find(port);
  // Only counted; the unread bytes stay.
  if (it != state_->ports.end()) ++it->second.frees;
}

void SerialLines::SetTimeout(long milliseconds) {
  std::lock_guard<std::mutex> guard(lock_);
  state_->timeoutMs = milliseconds;
  // Each call is kept in order, repeated values too, until Reset.
  state_->timeoutsSet.push_back(milliseconds);
}

long SerialLines::Timeout() const {
  std::lock_guard<std::mutex> guard(lock_);
  return state_->timeoutMs;
}

std::vector<long> SerialLines::TimeoutsSet() const {
  std::lock_guard<std::mutex> guard(lock_);
  return state_->timeoutsSet;
}

std::string SerialLines::Pending(int port) const {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = state_->ports.find(port);
  // Copies the unread bytes without taking them, also from a closed port.
  return it == state_->ports.end() ? std::string() : std::string(it->second.received.begin(), it->second.received.end());
}

int SerialLines::FreeCount(int port) const {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = state_->ports.find(port);
  return it == state_->ports.end() ? 0 : it->second.frees;
}

long SerialLines::LastReadTimeout(int port) const {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = state_->ports.find(port);
  // 0 stands both for an unknown port and for one not yet read by ReadLine.
  return it == state_->ports.end() ? 0 : it->second.lastReadTimeoutMs;
}

int SerialLines::FlushCount(int port) const {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = state_->ports.find(port);
  return it == state_->ports.end() ? 0 : it->second.flushes;
}

}  // namespace yrel::instrument
