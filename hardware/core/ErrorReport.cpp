#include "hardware/core/ErrorReport.h"

#include <atomic>
#include <cstdio>
#include <map>

#include "hardware/core/ServerWindow.h"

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
      {249, "Software\\Gorm Kvist Pelm GmbH"},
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
      // Hardware kinds, compared with the configuration column "Kind".
      {501, "CanBusMk1"},
      {502, "SerialPort"},
      {503, "Null"},
      {504, "Do not use"},
      {505, "LNControl"},
      {506, "Scsi Device"},
      {507, "Filterwheel"},
      {508, "ObjectivRevolver"},
      {509, "C40"},
      {510, "Collimator VIS"},
      {511, "Dsp"},
      {512, "Servo"},
      {513, "Focus"},
      {514, "Shutter"},
      {515, "Slider"},
      {516, "Amplifier"},
      {517, "ADC"},
      {518, "unipolar"},
      {519, "Pinhole"},
      {520, "Stage"},
      {521, "Diode"},
      {522, "PMT Side On"},
      {523, "HVModule1"},
      {524, "Relais"},
      {525, "DIO"},
      {526, "Integrator"},
      {527, "Laser Enterprise"},
      {528, "Laser YAG"},
      {529, "Fiber Laser"},
      {530, "Laser Helium/Neon"},
      {531, "Laser Argon/Krypton"},
      {532, "Laser Argon"},
      {533, "Galvo"},
      {534, "AOTF.nC"},
      {535, "Laser Titan/Saphir"},
      {536, "Lamp"},
      {537, "Status"},
      {538, "ZFIN"},
      {539, "AA.MOD.1C 90 - 130 MHz"},
      {540, "Firmware Parameter Stativ"},
      {541, "Focus Tolmarin"},
      {542, "Focus FS"},
      {543, "Collimator UV"},
      {544, "Collimator NIR"},
      {545, "Collimator IR"},
      {546, "LampTolmarin"},
      {547, "APD Temperature Sensor"},
      {548, "Firmware Parameter Kaltor"},
      {549, "Kaltor Pinhole"},
      {550, "Laser Vitesse XT"},
      {551, "Userport Sensor"},
      {552, "ALMEMO Sensor"},
      {553, "IntegratorM"},
      {554, "IntegratorZOV"},
      {555, "MV-SDIG/AIA"},
      {556, "Matrox Meteor II"},
      {557, "Hamamatsu C4742-95"},
      {558, "PAL"},
      {559, "RS170"},
      {560, "CCIR"},
      {561, "NTSC"},
      {562, "PAL-YC"},
      {563, "Laser Mai Tai"},
      {564, "AA.MOD.nC"},
      {565, "Focus ZM"},
      {566, "Coupled Filterwheel"},
      {567, "FL Mode"},
      {568, "Focus ZM ext"},
      {569, "Switch"},
      {570, "Video Switch"},
      {571, "ZOV32"},
      {572, "Spectral Register"},
      {573, "Brivolt2"},
      {574, "Piezo Objective"},
      {575, "Piezo Stage"},
      {576, "Focus Haldrun"},
      {577, "LampVelmoral"},
      {578, "Kaltrix"},
      {579, "Chameleon"},
      {580, "Laser Diode"},
      {581, "Incubator"},
  };
  return messages;
}

}  // namespace

ErrorSink* SetErrorSink(ErrorSink* sink) { return g_sink.exchange(sink); }

bool ReleaseErrorSink(ErrorSink* sink) { return g_sink.compare_exchange_strong(sink, nullptr); }

void ReportDeviceError(const std::string& object, const std::string& text) {
  if (!OnServerWindowThread() && PostDeviceNotification(object, 0, text)) return;
  DeliverDeviceReport(object, text);
}

void DeliverDeviceReport(const std::string& object, const std::string& text) {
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
