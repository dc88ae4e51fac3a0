#include "hardware/core/ErrorReport.h"

#include <atomic>
#include <cstdio>
#include <map>

namespace yrel::hardware {
namespace {

std::atomic<ErrorSink*> g_sink{nullptr};

const std::map<int, std::string>& Messages() {
  static const std::map<int, std::string> messages = {
      {200, "inaccessible"},
      {201, "connected"},
      {202, "Dummy"},
      {203, "Time Out"},
      {204, "Unable to load V24.DLL"},
      {205, "Write Error"},
      {206, "Read Time Out"},
      {207, "no HWType found"},
      {209, "The interface version number in the database does not match that of the hardware."},
      {210, "not found"},
      {211, "no Interface"},
      {212, "wrong address in CAN answer"},
      {213, "Can't Test Version"},
      {214, " should be "},
      {215, "Ver.: "},
      {216, "Object: "},
      {217, "Cant initialize SCSI"},
      {218, "ASPI manager not installed"},
      {219, "No SCSI Adapter installed"},
      {220, "Unable to identify aspi manager"},
      {221, "Unable to identify hema interface board"},
      {222, "Can't allocate buffer"},
      {223, "SCSI address variable not correct"},
      {224, "Cannot create event handle"},
      {225, "Can't init HCS board"},
      {226, "Can't get DRVL status"},
      {227, "IsHwAccessible failed"},
      {228, "No answer from: "},
      {229, "IsBusy Error"},
      {230, "Wrong Position"},
      {231, "Wrong Filter"},
      {232, "Update Error"},
      {233, "Wrong Objective"},
      {234, "HCS Write Error"},
      {235, "HCS Read Error"},
      {236, "Overflow DSP answer queue "},
      {237, "Grab is already running"},
      {238, "Wrong Answer"},
      {239, "Can't init focus"},
      {240, "Error Move to Position"},
      {241, "Answer timeout"},
      {242, "Read Position"},
      {243, "Select Position"},
      {244, "Warming up"},
      {245, "Cooling"},
      {246, "Ready"},
      {247, "Error DSP Cmd Queue Overflow"},
      {248, "ZFIN Out of Range"},
      {250, "Database\\System_Configurations_Offline.mdb"},
      {251, "CW lasing"},
      {252, "Mode-locked"},
      {253, "Wrong Parameter"},
      {254, "Connected Manual"},
      {255, "Shutter off"},
      {256, "Optimizing"},
      {257, "Busy"},
      {258, "Not Dummy"},
      {259, "Key locked"},
  };
  return messages;
}

}  // namespace

ErrorSink* SetErrorSink(ErrorSink* sink) { return g_sink.exchange(sink); }

void ReportDeviceError(const std::string& object, const std::string& text) {
  if (ErrorSink* sink = g_sink.load()) {
    sink->Report(object, text);
    return;
  }
  std::fprintf(stderr, "%s: %s\n", object.c_str(), text.c_str());
}

std::string MessageText(int number) {
  auto it = Messages().find(number);
  return it == Messages().end() ? std::string() : it->second;
}

void ReportDeviceMessage(const std::string& object, int number) {
  std::string text = MessageText(number);
  ReportDeviceError(object, text.empty() ? "Out of memory" : text);
}

}  // namespace yrel::hardware
