#pragma once
// CBleachSetting: one bleach of a time series: when it starts and ends, its
// attenuators (one per attenuator of the scan hardware model), a spot or a
// region mask, and its trigger lines. Times in seconds, positions in metres.
// Owned by its parameter set; the mask is made on first use.
#include <memory>
#include <new>

#include "interfaces/scan/ScanParameterTypes.h"
#include "scan/parameters/AttenuatorSetting.h"
#include "scan/parameters/RegionMask.h"
#include "scan/support/OwningPtrArray.h"

struct CBleachSetting {
  int BleachStartEvent = eTimeSeriesNumber;
  int BleachEndEvent = eTimeSeriesInvalid;
  COwningPtrArray<CAttenuatorSetting> Attenuators;
  double BleachStartTime = 0.0;
  int BleachStartNumber = 0;
  double BleachDuration = 0.0;
  int BleachCycles = 1;
  int BleachRepeat = 0;
  int BleachSpot = 0;
  double BleachSpotX = 0.0;
  double BleachSpotY = 0.0;
  double BleachPositionZ = 0.0;
  int BleachTriggerIn = 0;
  int BleachTriggerOut = 0;
  std::unique_ptr<CRegionMask> BleachRoiMask;

  // The mask, made empty on first use; null when memory runs out.
  CRegionMask* RoiMask() {
    if (!BleachRoiMask) BleachRoiMask.reset(new (std::nothrow) CRegionMask());
    return BleachRoiMask.get();
  }

  // Unset markers; the attenuators are kept, the mask is released.
  void Unset() {
    BleachStartEvent = BleachEndEvent = eTimeSeriesInvalid;
    BleachStartTime = BleachDuration = -10000.0;
    BleachStartNumber = BleachCycles = BleachRepeat = BleachSpot = -10000;
    BleachSpotX = BleachSpotY = BleachPositionZ = -10000.0;
    BleachTriggerIn = BleachTriggerOut = -10000;
    BleachRoiMask.reset();
  }

  int CopyFrom(const CBleachSetting& other) {
    if (&other == this) return 1;
    BleachStartEvent = other.BleachStartEvent;
    BleachEndEvent = other.BleachEndEvent;
    BleachStartTime = other.BleachStartTime;
    BleachStartNumber = other.BleachStartNumber;
    BleachDuration = other.BleachDuration;
    BleachCycles = other.BleachCycles;
    BleachRepeat = other.BleachRepeat;
    BleachSpot = other.BleachSpot;
    BleachSpotX = other.BleachSpotX;
    BleachSpotY = other.BleachSpotY;
    BleachPositionZ = other.BleachPositionZ;
    BleachTriggerIn = other.BleachTriggerIn;
    BleachTriggerOut = other.BleachTriggerOut;
    if (!Attenuators.CopyFrom(other.Attenuators)) return 0;
    if (!other.BleachRoiMask) {
      BleachRoiMask.reset();
      return 1;
    }
    CRegionMask* mask = RoiMask();
    return mask && mask->CopyFrom(*other.BleachRoiMask) ? 1 : 0;
  }
};
