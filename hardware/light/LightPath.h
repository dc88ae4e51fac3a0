#pragma once
// CLightPath: where the stand sends the light (KQV 1, FCS 2, VIS 3, TV 4;
// 0 undefined), derived from its sliders ("Tubus Slider"; on Ulvi stands
// "Vis Slider" and "Side Port Slider", on an Ulvikton Kasp by their
// position names), the sliders moved to reach a state, the FCS beam mirror
// "FCS_BMIR" switched with it, and the stand's light manager on node
// "CANH". One per process; registered as the system's light path service.
// Called on clients' threads and, through slider events, under the system
// lock.
#include <atomic>
#include <functional>
#include <string>

namespace yrel::hardware {

class CSystemInfo;
class CShutterColl;

class CLightPath {
 public:
  static CLightPath& Instance();
  // Registers the service with the system object.
  static void Register();

  bool GetSystemState(long& state, long& kind);
  bool SetSystemState(long state);
  bool IsSystemModeBusy();
  bool GetLightmanager();
  bool SetLightmanager(bool on);
  bool ConcernsEvent(long event, const std::string& object) const;

  // What the system is (the system object's by default) and the camera's
  // port (0 while there is no camera); tests set their own.
  void SetSystemInfoSource(std::function<const CSystemInfo*()> source) { info_ = std::move(source); }
  void SetCameraPortSource(std::function<long()> source) { port_ = std::move(source); }
  bool TvLatched() const { return tvLatched_; }
  bool ChangeInProgress() const { return changing_; }

 private:
  CLightPath();
  // Row of the stand configuration: 0 P F K B, 1 P F K not B, 2 P F not K,
  // 3 P not F, 4 not P F, 5 not P not F.
  static int Configuration(const CSystemInfo& info);
  long CameraPort() const { return port_ ? port_() : 0; }
  bool Dummy() const;
  bool MoveByName(CShutterColl& slider, const std::string& name);

  std::function<const CSystemInfo*()> info_;
  std::function<long()> port_;
  std::atomic<bool> tvLatched_{false}, changing_{false};
};

}  // namespace yrel::hardware
