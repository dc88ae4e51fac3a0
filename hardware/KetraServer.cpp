// The hardware server library: its class factory entry, the document class
// and the table of the collections this build creates at boot.
#include <memory>

#include "hardware/core/BootCollection.h"
#include "hardware/core/KetraApp.h"
#include "hardware/core/KetraDocument.h"
#include "hardware/core/RegistrySettings.h"
#include "hardware/core/StandInCollection.h"
#include "hardware/core/SystemInfoOle.h"
#include "hardware/detection/AmplifierCollection.h"
#include "hardware/detection/DacCollection.h"
#include "hardware/detection/HvSupplyCollection.h"
#include "hardware/detection/IntegratorCollection.h"
#include "hardware/detection/PhotoDetectorCollection.h"
#include "hardware/detection/ScannerCollection.h"
#include "hardware/fcs/FcsControllerModule.h"
#include "hardware/microscope/Cameras.h"
#include "hardware/microscope/FocusCollection.h"
#include "hardware/microscope/HighResFocBoot.h"
#include "hardware/microscope/MicroscopeBoot.h"
#include "hardware/microscope/ObjRevBoot.h"
#include "hardware/microscope/PotentialObjCollection.h"
#include "hardware/microscope/StageBoot.h"
#include "hardware/microscope/TemperatureSensorBoot.h"
#include "hardware/interfaces/CanNode.h"
#include "hardware/interfaces/DioCollection.h"
#include "hardware/interfaces/FirmwareParametersBoot.h"
#include "hardware/interfaces/StatusCollection.h"
#include "hardware/interfaces/InterfaceCollection.h"
#include "hardware/interfaces/InterfaceRegistry.h"
#include "hardware/light/AOMDriversBoot.h"
#include "hardware/light/AOMsBoot.h"
#include "hardware/light/AttenuatorChannelsBoot.h"
#include "hardware/light/CollimatorsBoot.h"
#include "hardware/light/FiltersetsBoot.h"
#include "hardware/light/LaserLinesBoot.h"
#include "hardware/light/LightPath.h"
#include "hardware/light/ServosBoot.h"
#include "hardware/light/LampsBoot.h"
#include "hardware/light/LasersBoot.h"
#include "hardware/light/PinholesBoot.h"
#include "hardware/light/ShuttersBoot.h"
#include "hardware/light/SwitchesBoot.h"
#include "hardware/link/VideoSwitches.h"
#include "hardware/link/YrelDsps.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/Module.h"

namespace {

// Shared by ModuleStart, which calls Init and Term on it, and by the four exports below. It must
// stay above moduleStart: objects of one source file are constructed in the order of their
// definitions and destroyed in reverse, so this one exists before Init and still exists at Term.
CComModule _Module;

// CKetraDoc is the one class a client can create through this server; a further creatable class
// needs its own entry here.
BEGIN_OBJECT_MAP(ObjectMap)
OBJECT_ENTRY(CLSID_KetraDocument, yrel::hardware::CKetraDoc)
END_OBJECT_MAP()

const yrel::com::TypeLibraryId kLibrary = {LIBID_Ketra, 1, 0, "Ketra"};

// Its one object, moduleStart, ties setup and teardown to the library's lifetime: the constructor
// runs with the static initialisers when the library loads, the destructor when it is unloaded or
// the process ends.
struct ModuleStart {
  // The lambdas below are only stored: each makes its collection when somebody looks up the table
  // name and calls the factory found.
  ModuleStart() {
    using namespace yrel::hardware;
    // The text is the key of the factory table and is matched exactly, case and spaces included.
    // Registering the same text again replaces the earlier factory without any message, so each
    // collection needs a text of its own.
    RegisterCollectionFactory("Ketra Interfaces", [] { return std::make_unique<InterfaceCollection>(); });
    RegisterCollectionFactory("Ketra DACs", [] { return std::make_unique<DacCollection>(); });
    RegisterCollectionFactory("Ketra High Voltage Supplies", [] { return std::make_unique<HvSupplyCollection>(); });
    RegisterCollectionFactory("Ketra Point Detectors", [] { return std::make_unique<PhotoDetectorCollection>(); });
    RegisterCollectionFactory("Ketra Amplifier", [] { return std::make_unique<AmplifierCollection>(); });
    RegisterCollectionFactory("Ketra Status", [] { return std::make_unique<StatusCollection>(); });
    RegisterCollectionFactory("Ketra DIOs", [] { return std::make_unique<DioCollection>(); });
    RegisterCollectionFactory("Ketra Firmware Parameters", [] { return std::make_unique<FirmwareParametersBoot>(); });
    RegisterCollectionFactory("Ketra Servos", [] { return std::make_unique<ServosBoot>(); });
    RegisterCollectionFactory("Ketra Switches", [] { return std::make_unique<SwitchesBoot>(); });
    RegisterCollectionFactory("Ketra Filtersets", [] { return std::make_unique<FiltersetsBoot>(); });
    RegisterCollectionFactory("Ketra Shutters", [] { return std::make_unique<ShuttersBoot>(); });
    RegisterCollectionFactory("Ketra Lasers", [] { return std::make_unique<LasersBoot>(); });
    RegisterCollectionFactory("Ketra Lamps", [] { return std::make_unique<LampsBoot>(); });
    RegisterCollectionFactory("Ketra AOMs", [] { return std::make_unique<AOMsBoot>(); });
    RegisterCollectionFactory("Ketra AOM Drivers", [] { return std::make_unique<AOMDriversBoot>(); });
    RegisterCollectionFactory("Ketra Attenuator Channels", [] { return std::make_unique<AttenuatorChannelsBoot>(); });
    // This key has no "Ketra " in front, unlike its neighbours. Keys are compared exactly, so with
    // the prefix added a lookup of "Laserlines" would no longer find this entry.
    RegisterCollectionFactory("Laserlines", [] { return std::make_unique<LaserLinesBoot>(); });
    RegisterCollectionFactory("Ketra Pinholes", [] { return std::make_unique<PinholesBoot>(); });
    RegisterCollectionFactory("Ketra Collimators", [] { return std::make_unique<CollimatorsBoot>(); });
    CLightPath::Register();
    RegisterFcsController();
    RegisterCollectionFactory("Ketra Integrators", [] { return std::make_unique<IntegratorCollection>(); });
    RegisterCollectionFactory("Ketra Scanners", [] { return std::make_unique<ScannerCollection>(); });
    RegisterCollectionFactory("Ketra Dsps", [] { return std::make_unique<YrelDspsCollection>(); });
    RegisterCollectionFactory("Ketra Focus", [] { return std::make_unique<FocusCollection>(); });
    RegisterCollectionFactory("Ketra Temperature Sensors", [] { return std::make_unique<TemperatureSensorBoot>(); });
    RegisterCollectionFactory("Ketra ZFIN", [] { return std::make_unique<HighResFocBoot>(); });
    RegisterCollectionFactory("Ketra ObjectivRevolvers", [] { return std::make_unique<ObjRevBoot>(); });
    RegisterCollectionFactory("Ketra Stage", [] { return std::make_unique<StageBoot>(); });
    RegisterCollectionFactory("Ketra Cameras", [] { return std::make_unique<CamerasCollection>(); });
    // The key comes from the class itself, so a change of kName needs no second change here.
    RegisterCollectionFactory(MicroscopeBoot::kName, [] { return std::make_unique<MicroscopeBoot>(); });
    RegisterCollectionFactory("Potential Objective Lenses", [] { return std::make_unique<PotentialObjCollection>(); });
    RegisterCollectionFactory("Ketra Video Switches", [] { return std::make_unique<VideoSwitchesCollection>(); });
    // Device kinds not built yet stand in as empty collections; register them last.
    RegisterStandInCollections();
    FirmwareSources firmware;
    // Both callbacks search the interface registry when they are called, not now, so they find
    // interfaces created after the library was loaded. When the interface is not found they return
    // false and leave text as the caller passed it.
    firmware.canNode = [](const std::string& node, std::string& text) {
      CiCan* can = InterfaceRegistry::Instance().FindAs<CiCan>(node);
      if (!can) return false;
      text = can->GetFirmwareVersion();
      return true;
    };
    // Every board type is asked of the one interface named "HCS1"; type is passed on as given.
    firmware.boardInfo = [](int type, std::string& text) {
      CiSCSI* link = InterfaceRegistry::Instance().FindAs<CiSCSI>("HCS1");
      if (!link) return false;
      text = link->GetBoardInfo(type);
      return true;
    };
    RegisterInterfaceFirmware(std::move(firmware));
    // Hands the module its class map, its own module handle and the type library's identity, on
    // which the exports below depend.
    _Module.Init(ObjectMap, YREL_THIS_MODULE(), &kLibrary);
  }
  ~ModuleStart() {
    // The application ends while the module is still initialised; Term comes last, as the
    // counterpart of Init. The factory table is still alive here too: its static object is built
    // during the constructor above at the latest, so it is destroyed after this object.
    yrel::hardware::KetraApplication::End();
    _Module.Term();
  }
} moduleStart;

}  // namespace

// COM calls this for a class factory. The null test comes first because the result is delivered
// through object.
STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object) {
  if (!object) return E_POINTER;
  return _Module.GetClassObject(clsid, iid, object);
}
// S_OK lets COM unload the library, which then runs ~ModuleStart; S_FALSE keeps it loaded.
STDAPI DllCanUnloadNow() { return _Module.DllCanUnloadNow(); }
STDAPI DllRegisterServer() {
  // The keys every user of the workstation writes (database path, laser
  // hours, DAC steps) are made here; the registry keeps no access lists to
  // open them to all users. A key that cannot be made does not stop the
  // registration.
  const yrel::hardware::CRegistrySettings machine(HKEY_LOCAL_MACHINE, KEY_ALL_ACCESS);
  // The parent key "Ketra" stands first, so it has been tried before its three subkeys.
  for (const char* key : {"Ketra", "Ketra\\Database", "Ketra\\LaserHours", "Ketra\\StepDAC"}) machine.CreateKey(key);
  // TRUE registers the type library along with the class. Only this step decides the result the
  // caller sees.
  return _Module.RegisterServer(TRUE);
}
STDAPI DllUnregisterServer() { return _Module.UnregisterServer(TRUE); }
