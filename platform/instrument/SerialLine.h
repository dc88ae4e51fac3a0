#pragma once
// The simulated serial lines of the workstation: one per port number and
// process, reached through the serial-line library's entry points
// (SerialLibrary.h). A device is attached to a port (the CAN gateway, or a
// serial instrument); the line hands it every text sent and queues the
// lines it answers. A read finds its line in the queue or times out at
// once: nothing on a simulated line arrives late.
//
// One per process; tests drive it through the members below. All members
// are thread-safe (one lock); devices are called outside it.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace yrel::instrument {

class SerialDevice {
 public:
  virtual ~SerialDevice() = default;
  // One text as the line delivered it. Answers go to `answers`, each with
  // its terminator; the result is 0 when the text was taken, else the
  // error number the library reports for the send.
  virtual int Receive(int port, const std::string& text, std::vector<std::string>& answers) = 0;
};

// How a port was opened.
struct SerialPortSettings {
  long baudRate = 0;
  int byteSize = 0;
  char parity = 0;
  int stopBits = 0;
  int flowControl = 0;
};

class SerialLines {
 public:
  static SerialLines& Instance();

  // Every port detached and closed, queues empty, the time-out 1000 ms and
  // the CAN gateway attached to its port again.
  void Reset();
  // A port opens only with a device attached.
  void Attach(int port, std::shared_ptr<SerialDevice> device);
  void Detach(int port);
  // The device attached to a port, or none.
  std::shared_ptr<SerialDevice> Device(int port) const;

  // The library's side.
  int Open(int port, const SerialPortSettings& settings);
  void Close(int port);
  bool IsOpen(int port) const;
  SerialPortSettings Settings(int port) const;
  int Send(int port, const std::string& text);
  // The next queued line up to and including the terminator; false when
  // the queue has none (a time-out).
  bool ReadLine(int port, char terminator, std::string& line);
  bool ReadChar(int port, char& character);
  int WriteChar(int port, char character);
  void Flush(int port);
  void Free(int port);
  void SetTimeout(long milliseconds);
  long Timeout() const;
  // Every time-out set through the library since the last reset, in order.
  std::vector<long> TimeoutsSet() const;
  // Texts waiting to be read on a port.
  std::string Pending(int port) const;
  int FreeCount(int port) const;
  // Called on the reading thread whenever a line is read, before the read
  // looks at the queue (tests look at what other threads do meanwhile).
  void SetReadHook(std::function<void(int port)> hook);
  // The time-out in effect at the port's last line read.
  long LastReadTimeout(int port) const;
  int FlushCount(int port) const;

  SerialLines(const SerialLines&) = delete;
  SerialLines& operator=(const SerialLines&) = delete;

 private:
  SerialLines();
  ~SerialLines();
  struct State;
  mutable std::mutex lock_;
  std::unique_ptr<State> state_;
};

}  // namespace yrel::instrument
