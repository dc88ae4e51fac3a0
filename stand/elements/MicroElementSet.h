#pragma once
// CMicroElementSet: the fixed set of stand elements, one per slot, created
// by Create in slot order and never changed afterwards. The set is itself a
// listener (with the base's empty handlers), attached to the hub before its
// elements; Create attaches the elements of slots 1 to 15 after it, in slot
// order (the camera element of slot 16 is no listener). Reset forgets the
// document and the links; the elements keep their document and stay
// attached.
//
// Owner: the controller root; destroying the set destroys its elements in
// slot order (each leaves the hub). Apartment thread of the stand controller.
#include "stand/elements/MicroElement.h"
#include "stand/elements/MicroSettingsLink.h"

namespace stativo {

class CMicroControllerLink;
class CTubusSliderElement;
class CHalogenLampElement;
class CHBOLampElement;
class CTransLightFilterElement;
class CFieldStopElement;
class CCondensorApertureElement;
class CCondensorFrontLensElement;
class CCondensorFilterElement;
class CObjectiveRevolverElement;
class CReflectorTurretElement;
class CTubeLensElement;
class CReflectedLightShutterElement;
class CReflectedLightApertureElement;
class CNddFilterElement;
class CTransmissionMirrorElement;
class CCameraElement;

enum class ElementSlot {
  TubusSlider = 1,
  HalogenLamp,
  HBOLamp,
  TransLightFilter,
  FieldStop,
  CondensorAperture,
  CondensorFrontLens,
  CondensorFilter,
  ObjectiveRevolver,
  ReflectorTurret,
  RefLightShutter,
  RefLightAperture,
  TubeLens,
  NddFilter,
  TransmissionMirror,
  Camera,
};

class CMicroElementSet : public CMicroElement {
 public:
  static constexpr int kListenerSlots = 15;

  CMicroElementSet();
  ~CMicroElementSet() override;

  HRESULT Create(IDispatch* document, const CMicroSettingsLink* settings, CMicroControllerLink* controller);
  HRESULT Reset();

  IDispatch* Document() const { return m_document; }
  const CMicroSettingsLink* SettingsLink() const { return settings_; }
  CMicroControllerLink* ControllerLink() const { return controller_; }

  // The element of a listener slot (1 to 15), or null.
  CMicroElement* Element(ElementSlot slot) const;
  CTubusSliderElement* TubusSlider() const;
  CHalogenLampElement* HalogenLamp() const;
  CHBOLampElement* HBOLamp() const;
  CTransLightFilterElement* TransLightFilter() const;
  CFieldStopElement* FieldStop() const;
  CCondensorApertureElement* CondensorAperture() const;
  CCondensorFrontLensElement* CondensorFrontLens() const;
  CCondensorFilterElement* CondensorFilter() const;
  CObjectiveRevolverElement* ObjectiveRevolver() const;
  CReflectorTurretElement* ReflectorTurret() const;
  CTubeLensElement* TubeLens() const;
  CReflectedLightShutterElement* RefLightShutter() const;
  CReflectedLightApertureElement* RefLightAperture() const;
  CNddFilterElement* NddFilter() const;
  CTransmissionMirrorElement* TransmissionMirror() const;
  CCameraElement* Camera() const { return camera_; }

 private:
  template <class T>
  T* As(ElementSlot slot) const;

  const CMicroSettingsLink* settings_ = nullptr;
  CMicroControllerLink* controller_ = nullptr;
  CMicroElement* slots_[kListenerSlots] = {};
  CCameraElement* camera_ = nullptr;
};

}  // namespace stativo
