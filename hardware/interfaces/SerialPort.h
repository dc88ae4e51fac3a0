#pragma once
// CiComport: the interface kind "SerialPort" (502, "RS232"). It owns one
// serial port of the workstation through the serial-line library: the CAN
// gateway hangs on it, and serial instruments talk through it directly. It
// also writes the CAN trace: every line sent and received to the debugger
// output and, for the ports and nodes the trace settings select, to the
// process-wide trace log.
//
// Created and deleted by the interface collection on the booting thread;
// commands come from the CAN lock's holder or from the thread that runs a
// device's command. The library's read time-out is process-wide: a read
// holds one serial lock while it runs, so no port reads with a time-out
// another port has set.
#include <string>

#include "hardware/interfaces/InterfacesOle.h"

namespace yrel::hardware {

class CiComport : public CInterfacesOle {
 public:
  CiComport();
  ~CiComport() override;

  // Reads the record and opens the port (also the reboot's first step).
  BOOL ReadFieldsData(const DeviceRecord& record) override;
  BOOL Init() override;

  bool Send(const std::string& text) override;
  std::string ReadAnswer(char terminator, long timeoutMs) override;
  bool SendCmd(const std::string& text) override;
  bool SendCmdWait4Answer(const std::string& text, std::string& answer) override;
  bool SendCmdWait4AnswerCT(const std::string& text, std::string& answer, char terminator, long timeoutMs) override;
  // A null answer makes the result false.
  bool SendCmdWait4AnswerCT(const std::string& text, std::string* answer, char terminator, long timeoutMs);
  bool SendCmdRead3Chars(const std::string& text, std::string& answer) override;
  void FreeLine() override;
  void PurgeReceiveQueue() override;
  char ReadChar() override;
  bool WriteChar(char character) override;

  int Port() const { return port_; }
  const std::string& LibraryFile() const { return library_; }
  long BaudRate() const { return baudRate_; }
  int ByteSize() const { return byteSize_; }
  char Parity() const { return parity_; }
  int StopBits() const { return stopBits_; }
  int FlowControl() const { return flowControl_; }
  long DefaultTimeoutMs() const { return timeoutMs_; }

  // The next traced line is an answer.
  static void MarkAnswer();
  // A CAN node's exchange: the trace log takes it only when the traced node
  // is "All" or its letter.
  static void ApplyNodeFilter(const std::string& letter);

  static char ParityCode(const std::string& text);
  static int FlowControlCode(const std::string& text);

 private:
  bool LibraryPresent() const;
  void Open();
  void ReadTraceSettings();
  void AskToDisableTracer();
  void TraceSent(const std::string& text);
  void TraceReceived(const std::string& text, int readResult);
  bool Traced() const;
  void Trace(const std::string& line, const std::string* dump);
  void PauseAndFlush();

  int port_ = 0;
  std::string library_;
  long baudRate_ = 0;
  int byteSize_ = 0;
  char parity_ = 0;
  int stopBits_ = 0, flowControl_ = 0;
  long timeoutMs_ = 1000;        // default read time-out, milliseconds
  long elapsedMs_ = 0;           // of the last traced line, milliseconds
  unsigned long startTick_ = 0;  // tick count at construction
  bool user_ = false;            // counted as a user of the library
};

}  // namespace yrel::hardware
