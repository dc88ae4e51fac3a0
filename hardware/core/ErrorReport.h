#pragma once
// Where device error reports go. Every device, interface and link object
// reports through ReportDeviceError under its own name; the server's error
// handler installs itself as the sink, tests install a recorder. Without a
// sink reports go to standard error. Callable from any thread.
#include <string>

namespace yrel::hardware {

class ErrorSink {
 public:
  virtual void Report(const std::string& object, const std::string& text) = 0;

 protected:
  ~ErrorSink() = default;
};

// Installs a sink (null: back to standard error); answers the previous one.
ErrorSink* SetErrorSink(ErrorSink* sink);
// Removes the sink only while it is the installed one; true when it was.
bool ReleaseErrorSink(ErrorSink* sink);

// On the main window's thread (or without a main window) the report goes to
// the sink at once; from another thread it is posted to the main window,
// which hands it to the sink.
void ReportDeviceError(const std::string& object, const std::string& text);
// Hands a report to the sink (or standard error) on the calling thread.
void DeliverDeviceReport(const std::string& object, const std::string& text);

// The server's message texts by number (200-259) and hardware kinds (501-581); empty for
// an unknown number.
std::string MessageText(int number);

// Reports MessageText(number), or "Out of memory" when it has none.
void ReportDeviceMessage(const std::string& object, int number);

}  // namespace yrel::hardware
