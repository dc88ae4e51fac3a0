#pragma once
// The stand devices of the hardware server double: lamps, servos, shutters,
// filter sets with their filters, cameras and the system state, as the stand
// controller meets them through pLamps, pServos, pShutters, pFilterSets,
// pCameras and bGetSystemState of the double's hardware objects. Every call
// lands in the double's call log ("pLamps", "bExists HAL", "pItem HAL",
// "HAL.get_bOn", "FW4.bSetByTransmission" ...) and a logged name in the
// double's failing set makes that call answer E_FAIL.
//
// A device is configured by adding it (left out: not added); one that is
// listed but not delivered answers bExists true and pItem nothing. Every put
// queues a property event with the device's database name, which
// DeliverEvents hands to the hardware objects' advised sinks, as the
// hardware server reports changes after the call. After a put a device is
// busy for busyMs on the platform clock.
//
// Owned by the FakeHardwareServer (Stand()); references to added devices stay
// valid as more are added. One thread at a time.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "interfaces/hardware/IHardware.h"

namespace yrel::hardware::testing {

class FakeHardwareServer;

class FakeStandDevices {
 public:
  struct Lamp {
    std::string name;
    bool delivered = true;
    SHORT on = 0, remote = 0, k3200 = 0;
    double intensity = 0.0;  // percent
    LONG level = 1, hours = 0;
    bool reflected = false;
    uint64_t busyUntil = 0;
  };
  struct Servo {
    std::string name;
    bool delivered = true;
    double position = 0.0, minimum = 0.0, maximum = 100.0;  // the servo's units
    uint64_t busyUntil = 0;
  };
  struct Shutter {
    std::string name;
    bool delivered = true;
    LONG value = 2;  // 1 open or in, 2 closed or out
    bool motorized = true;
    uint64_t busyUntil = 0;
  };
  struct Filter {
    std::string name;
    double transmission = 1.0;  // fraction
    std::string kind = "BP";
    LONG center = 0, lower = 0;  // nanometres
  };
  struct FilterSet {
    std::string name;
    bool delivered = true;
    LONG kind = 2;  // 0 manual, 1 coded, 2 controllable, 3 fixed
    std::vector<Filter> filters;
    LONG position = 1;  // from 1; 0: no filter in the light path
    bool movesAnswerTrue = true;
    uint64_t busyUntil = 0;
  };

  // The objective revolver "OBJREV" (pObjectiveRevolvers), its sold
  // objectives and the objective catalogue (pPotentialObjectives). Calls log
  // as "OBJREV.bSetByPosition", "OBJREV[2].strName", "Sold[id].bSetOnPosition",
  // "Catalogue.bAddObjective", "Catalogue[id].put_dAperture". A mount
  // (bSetOnPosition) changes the position at once; a reboot only counts.
  struct Objective {
    std::string name, id;
    bool delivered = true;
    bool hasColor = false;
    LONG color = 0;  // 0x00BBGGRR
  };
  struct SoldObjective {
    std::string name, id;
  };
  struct CatalogueEntry {
    std::string id, summary, producer;
    double magnification = 0.0, aperture = 0.0, immersion = 0.0, distance = 0.0;  // distance in millimetres
    LONG uv = 0, scan = 0;
    bool customerAdded = false;
  };
  struct Revolver {
    std::string name = "OBJREV";
    bool present = false, delivered = true;
    LONG kind = 2;
    std::vector<Objective> positions;  // position 1 first
    LONG current = 1;
    std::vector<LONG> focusSteps, parfocalOffsets;  // per position
    LONG focusMin = 0, focusMax = 0;
    bool focusStepsAnswer = true, focusWritesAnswer = true, parfocalAnswer = true;
    SHORT parfocal = 0;
    bool movesAnswerTrue = true;
    std::vector<SoldObjective> sold;
    int reboots = 0;
  };
  Revolver revolver;
  std::vector<CatalogueEntry> catalogue;
  // SuspendUpdate and ResumeUpdate of the interface collection (pInterfaces).
  int suspends = 0, resumes = 0;
  // Puts five objectives on a six-position revolver (the last empty), sells
  // them and fills the catalogue with them and "Empty Position".
  void AddStandardRevolver();

  explicit FakeStandDevices(FakeHardwareServer& server);
  ~FakeStandDevices();
  FakeStandDevices(const FakeStandDevices&) = delete;
  FakeStandDevices& operator=(const FakeStandDevices&) = delete;

  Lamp& AddLamp(const std::string& name);
  Servo& AddServo(const std::string& name, double minimum, double maximum);
  Shutter& AddShutter(const std::string& name, LONG value = 2);
  FilterSet& AddFilterSet(const std::string& name, LONG kind, std::vector<Filter> filters);
  Lamp* FindLamp(const std::string& name);
  Servo* FindServo(const std::string& name);
  Shutter* FindShutter(const std::string& name);
  FilterSet* FindFilterSet(const std::string& name);

  // The stand every configuration table starts from: lamps "HAL", "HAL Refl",
  // "HBO"; servos "LFB1", "KAB1", "RAB1"; shutters "Kondensor Frontlinse",
  // "Shutter Auflicht", "Transmission Mirror"; filter sets "FW4", "FW3" (or
  // "FWVirtual" with their combinations), "FW2", "FW1", "Tubelens", "NDD_NT1";
  // one camera.
  void AddStandardStand(bool virtualWheel = false);

  // Cameras: their number, whether pCameras answers, whether the collection
  // answers ICameras.
  LONG cameras = 0;
  bool hasCameras = true;
  bool camerasAnswerICameras = true;
  // bGetSystemState: the state (enumSystemstate), the slider's kind and whether it is known.
  LONG systemState = eVIS;
  LONG sliderKind = eMotorized;
  bool systemStateKnown = true;
  // The stand models the system information tells.
  bool tolmarin = false, dravinelZarn = false, ulviktonKasp = false;
  // How long a device is busy after a put, milliseconds of the platform clock.
  uint64_t busyMs = 0;

  // The collection objects (no reference added).
  IDispatch* Lamps();
  IDispatch* Servos();
  IDispatch* Shutters();
  IDispatch* FilterSets();
  IDispatch* Cameras();
  IDispatch* ObjectiveRevolvers();
  IDispatch* PotentialObjectives();
  IDispatch* Interfaces();

  // Queues a property event (delivered by DeliverEvents).
  void QueuePropertyEvent(LONG eventNr, const std::string& name, LONG propertyNr, const VARIANT& value);
  size_t PendingEvents() const { return events_.size(); }
  void DropEvents() { events_.clear(); }
  // Fires the queued events, oldest first, on the hardware objects' sinks.
  void DeliverEvents();

  struct Objects;
  struct ObjectiveObjects;
  struct ObjectiveObjectsDeleter {
    void operator()(ObjectiveObjects* objects) const;
  };

 private:
  struct QueuedEvent {
    LONG eventNr;
    std::string name;
    LONG propertyNr;
    VARIANT value;
  };

  FakeHardwareServer& server_;
  std::deque<Lamp> lamps_;
  std::deque<Servo> servos_;
  std::deque<Shutter> shutters_;
  std::deque<FilterSet> filterSets_;
  std::vector<QueuedEvent> events_;
  std::unique_ptr<Objects> objects_;
  std::unique_ptr<ObjectiveObjects, ObjectiveObjectsDeleter> objectiveObjects_;
};

}  // namespace yrel::hardware::testing
