#pragma once
// CFcsDevice: the FCS hardware of the instrument as the hardware server
// configures it: one or two detection channels with their emission filter
// sets ("FCS_EF1", "FCS_EF2") and pinholes ("FCS_PH1", "FCS_PH2"), the
// filters of the main and the dichroic beam splitter ("FCS_MBS", "FCS_DBS",
// which only a two-channel system has), the visible and UV collimators
// ("FCS_COLL_VIS", "FCS_COLL_UV") with their position ranges, and the laser
// lines usable for FCS (attenuators: wavelength in metres, whole nanometres
// apart, and the laser that emits it). The description is read from
// "Ketra.Document" on the first request (one fresh connection) and kept
// until Invalidate; the laser members and the collimators' default
// positions ask the hardware server on every call.
//
// Owner: the controller session. Threads: the caller's; no lock.
#include <string>
#include <vector>

#include "dataserver/foundation/SafeString.h"
#include "fcs/display/data/LabelGrid.h"
#include "platform/atl/CComPtr.h"

struct IDispatch;
class COleFcsDevice;

class CFcsDevice {
 public:
  CFcsDevice() = default;
  ~CFcsDevice();
  CFcsDevice(const CFcsDevice&) = delete;
  CFcsDevice& operator=(const CFcsDevice&) = delete;

  // Reads the description when it is not loaded yet; FALSE (reported)
  // when the hardware server cannot be reached or lacks an FCS object.
  BOOL EnsureLoaded();
  // Drops the cached description; the next request reads it again.
  void Invalidate();
  BOOL IsLoaded() const { return m_loaded; }

  LONG GetNumberChannels();
  // "FCS_EF1" for channel 0, "FCS_EF2" for channel 1; FALSE for an absent channel.
  BOOL GetEmissionFilterSetName(LONG channel, CSafeString& name);
  LONG GetNumberEmissionFilters(LONG channel);
  BOOL GetEmissionFilterName(LONG channel, LONG position, CSafeString& name);
  // Beam splitter 0 the main one, 1 the dichroic one.
  LONG GetNumberBeamSplitters(LONG beamSplitter);
  BOOL GetBeamSplitterFilterName(LONG beamSplitter, LONG position, CSafeString& name);

  LONG GetNumberAttenuators();
  // Metres; 0.0 outside the list.
  double GetAttenuatorWavelength(LONG attenuator);
  BOOL GetLaserNameForAttenuator(LONG attenuator, CSafeString& name);
  // The laser of the first attenuator at the wavelength (compared as whole
  // nanometres); empty when none.
  BOOL GetLaserNameForWavelength(double wavelength, CSafeString& name);

  // "FCS_PH1" / "FCS_PH2"; FALSE for an absent channel.
  BOOL GetPinholeNameOf(LONG channel, CSafeString& name);
  // A channel's pinhole limits: diameters in metres, positions in drive
  // steps; zeros for an absent channel.
  struct Pinhole {
    double minimumDiameter = 0, maximumDiameter = 0;
    LONG minimumX = 0, maximumX = 0, minimumY = 0, maximumY = 0, minimumZ = 0, maximumZ = 0;
  };
  Pinhole GetPinhole(LONG channel);

  // A collimator: 0 visible, 1 UV. The controller name is empty and the
  // caption empty when the collimator is absent.
  struct Collimator {
    BOOL present = FALSE;
    LONG minimum = 0, maximum = 0;  // positions
  };
  BOOL GetCollimatorNames(int which, CSafeString& caption, CSafeString& controllerName);
  Collimator GetCollimator(int which);
  static const char* CollimatorName(int which);

  // ---- asked of the hardware server on every call ----
  // Watts; 0.0 (after the report) for a laser the server lacks.
  double GetMaximumLaserPower(const char* laser);
  // A fraction of the maximum; 0.0 for an absent laser.
  double GetRelativeLaserPower(const char* laser);
  // relative from 0 to 1; outside, or for an absent laser, FALSE and no call.
  BOOL SetRelativeLaserPower(const char* laser, double relative);
  // On or standby.
  BOOL IsLaserOn(const char* laser);
  // Nothing is shown for an absent laser.
  BOOL IsLaserAvailable(const char* laser);
  // The controller's default position; -1 without a controller.
  LONG GetCollimatorDefaultPosition(int which);

  // The automation face (IFcsDevice), made on the first request, with a
  // reference for the caller; null when memory runs out.
  IDispatch* GetAutomationObject();

 private:
  BOOL Load();
  // The hardware server's laser of that name, or null after the report
  // (nothing shown when silent).
  CComPtr<IDispatch> FindFcsLaser(const char* name, bool silent);

  struct Attenuator {
    double wavelength = 0;  // metres
    std::string laser;
  };
  CLabelGrid m_emissionFilters;      // row per channel, column per filter position
  CLabelGrid m_beamSplitterFilters;  // row 0 main, row 1 dichroic
  std::vector<Attenuator> m_attenuators;
  std::vector<Pinhole> m_pinholes;  // one per channel
  Collimator m_collimators[2];
  LONG m_channels = 0;
  BOOL m_loaded = FALSE;
  COleFcsDevice* m_face = nullptr;
};
