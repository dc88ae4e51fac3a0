#pragma once
// CCmdObject: the base of every class that talks to a device through an
// interface object. Its commands are serialised by its own lock and paced by
// the node's minimum interval; while error-byte reading is on, a CAN node's
// error byte and fault status are read after each command.
#include <mutex>
#include <string>

#include "hardware/core/KqvObject.h"
#include "hardware/interfaces/Interfaces.h"

namespace yrel::hardware {

class CCmdObject : public CKqvObject {
 public:
  explicit CCmdObject(std::string className = "CCmdObject") : CKqvObject(std::move(className)) {}

  // The interface is not owned. With an interval, the node's pacing starts
  // afresh.
  virtual void SetInterface(CInterfaces* link, int subAddress, void* data, double intervalMs);
  virtual bool IsHwAccessible();
  // Reads the node's error byte (CAN gateways only); false for a failed
  // query. count: the error counters count this; report: errors are reported.
  virtual bool CheckNodeError(std::string* text, bool count, bool report);
  // A dummy object while the system is not in dummy mode.
  virtual bool IsDummyCommand() const { return IsDummy() && !systemDummy_; }
  virtual std::string TakeLastNodeError();

  bool SendCommand(const std::string& command);
  bool QueryCommand(const std::string& command, std::string& answer);

  void SetSystemDummy(bool on) {
    systemDummy_ = on;
    AttachSystem(on);
  }
  CInterfaces* Interface() const { return link_; }
  int SubAddress() const { return subAddress_; }
  // What was handed in with the interface (not owned).
  void* InterfaceData() const { return data_; }
  long ErrorByteCount() const { return errorByteReads_; }
  long StatusReadCount() const { return statusReads_; }
  long TotalCount() const { return total_; }

 private:
  void AfterCommand(bool count);
  // One paced command under the lock; a query reads its answer and is not
  // marked as the node's last command.
  bool Exchange(const std::string& command, std::string* answer);

  CInterfaces* link_ = nullptr;
  void* data_ = nullptr;
  int subAddress_ = 0;
  double intervalMs_ = 0;
  std::string lastNodeError_;
  bool errorRead_ = false, systemDummy_ = false;
  std::recursive_mutex lock_;
  long errorByteReads_ = 0, statusReads_ = 0, total_ = 0;
};

}  // namespace yrel::hardware
