#pragma once
// CObjectiveRevolverElement (slot 9): the objective revolver "OBJREV". It
// lists the objectives on the positions with their colours, and the three
// maintenance lists: the favourites (the objectives sold with the
// instrument), the potentials (the whole catalogue) and the customs (the
// catalogue entries the customer added), each sorted with "Empty Position"
// first. The lists are read at the first query and again after every
// catalogue change (delete, add, mount), which also reboots the revolver.
// The current objective, the move by name, focus steps and parfocal
// correction go to the revolver at each call.
//
// Indices at this interface count from 0; positions at the hardware server
// from 1. Owner: the element set. Apartment thread of the stand controller.
#include <vector>

#include "interfaces/stand/Stativo.h"
#include "stand/elements/CatalogueEntry.h"
#include "stand/elements/MicroElement.h"
#include "stand/elements/PositionEntry.h"

namespace stativo {

class CObjectiveRevolverElement : public CMicroElement {
 public:
  using CMicroElement::CMicroElement;
  static constexpr const char* kDeviceName = "OBJREV";
  static constexpr const char* kEmptyPosition = "Empty Position";
  static constexpr LONG kDefaultColor = 0xC0C0C0;

  HRESULT GetKind(LONG* kind);
  HRESULT GetCount(LONG* count);
  HRESULT GetName(LONG index, CSafeString* name);
  HRESULT GetColor(LONG index, LONG* color);
  HRESULT GetCurrentObjective(CSafeString* name);
  // E_UNEXPECTED when no objective has exactly that name; E_FAIL when the
  // revolver refuses the move.
  HRESULT SelectObjective(const char* name);

  HRESULT FocusStepKind(LONG* kind);
  HRESULT FocusStepMin(LONG* value);
  HRESULT FocusStepMax(LONG* value);
  HRESULT GetFocusStep(LONG index, LONG* value);
  // Brackets the write with SuspendUpdate and ResumeUpdate.
  HRESULT SetFocusStep(LONG index, LONG value);
  HRESULT ParfocalCorrectionKind(LONG* kind);
  HRESULT GetParfocalCorrection(LONG* enabled);
  HRESULT SetParfocalCorrection(LONG enabled);
  HRESULT SetParfocalCorrectionOffset(LONG index, LONG value);

  // The catalogue maintenance (ObjectiveCatalogue.cpp).
  HRESULT FavoriteObjectiveCount(LONG* count);
  HRESULT FavoriteObjectiveName(LONG index, CSafeString* name);
  HRESULT PotentialObjectiveCount(LONG* count);
  HRESULT PotentialObjectiveName(LONG index, CSafeString* name);
  HRESULT CustomObjectiveCount(LONG* count);
  HRESULT CustomObjectiveName(LONG index, CSafeString* name);
  HRESULT DeleteFavoriteObjective(const char* name);
  HRESULT DeleteCustomObjective(const char* name);
  struct ObjectiveSettings {
    CSafeString id, producer;
    double magnification = 0.0, aperture = 0.0, immersionRefraction = 0.0, workingDistance = 0.0;
    LONG uvFitness = 0, scanFitness = 0, customAdded = 0;
  };
  HRESULT GetObjectiveSettings(const char* name, ObjectiveSettings* settings);
  HRESULT SetObjectiveMagnification(const char* name, double value);
  HRESULT SetObjectiveAperture(const char* name, double value);
  HRESULT SetObjectiveImmersionRefraction(const char* name, double value);
  HRESULT SetObjectiveMaximumFreeWorkingDistance(const char* name, double value);
  // The value truncated toward zero.
  HRESULT SetObjectiveUVFitness(const char* name, double value);
  HRESULT SetObjectiveScanFitness(const char* name, double value);
  HRESULT AddCustomObjective(const char* name, const char* id, const char* producer, double magnification,
                             double aperture, double immersionRefraction, double workingDistance, LONG uvFitness,
                             LONG scanFitness);
  // Mounts the catalogue objective of that display name on position index + 1.
  HRESULT ChangeObjective(LONG index, const char* name);

  void OnHardwarePropertyEvent(LONG eventNr, const char* objectName, LONG propertyNr, const VARIANT& value) override;

  // Ascending by name, "Empty Position" (any case) first, the rest byte-wise.
  static void Sort(std::vector<CatalogueEntry>* list);

 protected:
  HRESULT Initialize() override;

 private:
  HRESULT Revolver(CDeviceDispatch* revolver) const;
  HRESULT Catalogue(CDeviceDispatch* catalogue) const;
  HRESULT LoadPositions(const CDeviceDispatch& collection);
  HRESULT LoadFavourites(const CDeviceDispatch& collection);
  HRESULT LoadCatalogue();
  static HRESULT ListName(const std::vector<CatalogueEntry>& list, LONG index, CSafeString* name);
  // The catalogue entry whose display name is exactly name; none: S_OK and an empty entry.
  static HRESULT FindEntry(const CDeviceDispatch& catalogue, const char* name, CDeviceDispatch* entry);
  template <class Put>
  HRESULT PutOnEntry(const char* name, Put put);
  // The placeholder among the sold objectives (added from the catalogue when missing).
  static HRESULT FindPlaceholder(const CDeviceDispatch& revolver, const CDeviceDispatch& catalogue,
                                 CDeviceDispatch* placeholder);
  // Steps shared by both deletions: the placeholder on every position that
  // carries name, then the sold objectives of that name.
  static HRESULT RemoveFromRevolver(const CDeviceDispatch& revolver, const CDeviceDispatch& catalogue,
                                    const char* name);
  void Reload(const CDeviceDispatch& revolver);

  LONG revolverKind_ = eMicroKindNotAvailable;
  std::vector<PositionEntry> positions_;
  std::vector<CatalogueEntry> favourites_, potentials_, customs_;
  LONG focusStepMin_ = 0, focusStepMax_ = 0;
  LONG focusStepKind_ = eMicroKindNotAvailable;
  LONG parfocalKind_ = eMicroKindNotAvailable;
};

}  // namespace stativo
