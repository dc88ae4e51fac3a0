/*
 * Holds the shared helpers behind the model's getters, the reset of the whole model, and the
 * lookups from identifiers to record indices. The string helpers turn a bad index or a lack of
 * memory into 0, so the inline getters can pass their result straight on. The lookups work on the
 * detector and splitter identifiers that the walk has stored, and the walk itself calls them while
 * it records the beam splitters. Clear brings lists, names and numbers back to the empty state
 * that a new walk starts from.
 */
#include "scan/hardware/ScanHardwareModel.h"

#include <new>

// The assignment may need memory; running out of it is reported as 0, just like an index outside
// the list.
int CScanHardwareModel::Read(const CStringList& list, int index, CSafeString& out) {
  if (index < 0 || index >= list.GetSize()) return 0;
  try {
    out = list.GetAt(index);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

// Checks the outer index here, as the list behind it is dereferenced; the inner index is checked
// by the call.
int CScanHardwareModel::Read(const COwningPtrArray<CStringList>& lists, int index, int k, CSafeString& out) {
  if (index < 0 || index >= lists.GetSize()) return 0;
  return Read(*lists.GetAt(index), k, out);
}

int CScanHardwareModel::Copy(const CSafeString& name, CSafeString& out) {
  try {
    out = name;
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

// Checks k alone and gives -1 beyond the end, which cannot be mistaken for a detector index. The
// outer index must belong to an existing record.
int CScanHardwareModel::ListEntry(const COwningPtrArray<CDynArray<int>>& lists, int index, int k) {
  const CDynArray<int>* list = lists.GetAt(index);
  return k >= 0 && k < list->GetSize() ? list->GetAt(k) : -1;
}

// A list added to the class has to be added here too, or its old entries survive into the next
// walk.
void CScanHardwareModel::Clear() {
  for (CDynArray<int>* list : {&detectorId_, &detectorPmtIndex_, &detectorSpectral_, &detectorImage_,
                               &detectorFilterSetIndex_, &detectorVideo_, &detectorPinholeIndex_, &splitterId_,
                               &splitterFiber_, &attenuatorRealtime_, &attenuatorAom_, &laserChangeable_,
                               &laserShutter_, &zoomDacMax_, &offsetDacMin_, &offsetDacMax_, &detectorPositions_,
                               &splitterPositions_})
    list->SetSize(0);
  for (CDynArray<double>* list :
       {&detectorBandwidth_, &detectorVoltageMin_, &detectorVoltageMax_, &detectorPixelMin_, &detectorPixelMax_,
        &detectorPinholeMin_, &detectorPinholeMax_, &amplifierGainMin_, &amplifierGainMax_, &amplifierOffsetMin_,
        &amplifierOffsetMax_, &attenuatorWavelength_, &attenuatorMin_, &attenuatorMax_, &scannerAngle_,
        &cameraExposureMin_, &cameraExposureMax_})
    list->SetSize(0);
  for (CStringList* list : {&detectorPmt_, &detectorFilterSet_, &detectorIntegrator_, &detectorPinhole_,
                            &splitterFilterSet_, &collimators_, &amplifiers_, &shutters_, &lasers_, &scanners_,
                            &zoomDacs_, &offsetDacs_, &cameras_, &transmittedSets_, &condenserFilters_})
    list->SetSize(0);
  for (COwningPtrArray<CStringList>* list : {&detectorFilters_, &splitterFilters_, &transmittedFilters_})
    list->SetSize(0);
  for (COwningPtrArray<CDynArray<int>>* list : {&splitterDetectors_, &splitterCoupled_, &modeBinning_,
                                                &modeSuperSampling_, &modeColour_, &modeIndex_, &modeWidth_,
                                                &modeHeight_})
    list->SetSize(0);
  for (COwningPtrArray<CDynArray<double>>* list : {&laserWavelengths_, &modeIntensity_, &transmittedTransmissions_})
    list->SetSize(0);
  for (CSafeString* name : {&objectiveRevolver_, &focusDrive_, &dsp_, &videoSwitch_, &gratingServo_, &frontLens_,
                            &aperture_, &fieldStop_, &tubeLens_, &transmittedLamp_, &transmittedShutter_,
                            &reflectedLamp_, &reflectedShutter_, &condenserRevolver_})
    name->Empty();
  zovCentreMin_ = zovCentreMax_ = apertureMin_ = apertureMax_ = fieldStopMin_ = fieldStopMax_ = 0;
  // With both board flags at 0 the model is in neither board state; the walk sets exactly one of
  // them to 1.
  transmittedLampFlags_ = reflectedLampFlags_ = maxScanSpeed_ = zovBoard_ = noZovBoard_ = 0;
}

// The type is the hundred an identifier belongs to, but just for the listed identifiers: 203 gives
// 200, while 209 gives 0, as does anything else unlisted.
int CScanHardwareModel::GetDetectorType(int d) const {
  const int id = GetDetectorIdentifier(d);
  if (id >= 101 && id <= 104) return 100;
  if (id >= 201 && id <= 208) return 200;
  if (id == 301 || id == 302) return 300;
  if (id == 401 || id == 402) return 400;
  if (id == 501) return 500;
  if (id == 601) return 600;
  if (id >= 701 && id <= 704) return 700;
  return 0;
}

int CScanHardwareModel::GetNumberDetectorsOfType(int type) const {
  int count = 0;
  for (int d = 0; d < GetNumberDetectors(); ++d)
    if (GetDetectorType(d) == type) ++count;
  return count;
}

int CScanHardwareModel::DetectorIndexFromIdentifier(int identifier) const {
  // An exact identifier wins over a type. Asking for 200 finds no detector 200, so the second loop
  // gives the first stored one of 201 to 208.
  for (int d = 0; d < GetNumberDetectors(); ++d)
    if (GetDetectorIdentifier(d) == identifier) return d;
  for (int d = 0; d < GetNumberDetectors(); ++d)
    if (GetDetectorType(d) == identifier) return d;
  return -1;
}

int CScanHardwareModel::BeamSplitterIndexFromIdentifier(int identifier) const {
  for (int s = 0; s < GetNumberBeamSplitters(); ++s)
    if (GetBeamSplitterIdentifier(s) == identifier) return s;
  return -1;
}

// Numbers names in the order they first appear: A, B, A, C gives 0, 1, 0, 2. Entries start at -1,
// meaning not yet numbered.
int CScanHardwareModel::AssignGroupIndices(const CStringList& names, CDynArray<int>& numbers) {
  const int count = names.GetSize();
  if (!numbers.SetSize(0)) return 0;
  for (int i = 0; i < count; ++i)
    if (!numbers.SetAtGrow(i, -1)) return 0;
  int next = 0;
  for (int i = 0; i < count; ++i) {
    // Already numbered as a repeat of an earlier name.
    if (numbers.GetAt(i) != -1) continue;
    const CSafeString& name = names.GetAt(i);
    *numbers.ElementAt(i) = next;
    for (int j = i + 1; j < count; ++j)
      if (numbers.GetAt(j) == -1 && names.GetAt(j).Compare(name) == 0) *numbers.ElementAt(j) = next;
    ++next;
  }
  return 1;
}
