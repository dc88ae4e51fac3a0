/*
 * Builds the stand elements from a table of factories and hands them out by slot with their
 * concrete type. The table, the ElementSlot values and the typed accessors share one numbering,
 * slot minus one being the index into slots_. The set must have its hub through AttachHub before
 * Create runs, because Create passes that hub on to the elements. Elements reach the settings and
 * controller links through the set, so clearing them in Reset takes effect for all elements at
 * once.
 */
#include "stand/elements/MicroElementSet.h"

#include <new>

#include "stand/elements/CameraElement.h"
#include "stand/elements/CondensorApertureElement.h"
#include "stand/elements/CondensorFilterElement.h"
#include "stand/elements/CondensorFrontLensElement.h"
#include "stand/elements/FieldStopElement.h"
#include "stand/elements/FilterSetElement.h"
#include "stand/elements/HBOLampElement.h"
#include "stand/elements/HalogenLampElement.h"
#include "stand/elements/NddFilterElement.h"
#include "stand/elements/ObjectiveRevolverElement.h"
#include "stand/elements/ReflectedLightApertureElement.h"
#include "stand/elements/ReflectedLightShutterElement.h"
#include "stand/elements/TransLightFilterElement.h"
#include "stand/elements/TransmissionMirrorElement.h"
#include "stand/elements/TubusSliderElement.h"

namespace stativo {
namespace {

// The element of each listener slot.
using ElementFactory = CMicroElement* (*)(CMicroElementSet* set, IDispatch* document);
// Gives each element class a plain function of the ElementFactory type. The nothrow form returns
// null when memory runs out, which Create turns into E_OUTOFMEMORY.
template <class Element>
CMicroElement* Make(CMicroElementSet* set, IDispatch* document) {
  return new (std::nothrow) Element(set, document);
}
// The order must follow ElementSlot from 1 to 15: HalogenLamp is 2, so its factory stands at index
// 1. A swapped pair would compile, and As would then cast an element to the wrong class.
const ElementFactory kFactories[CMicroElementSet::kListenerSlots] = {
    &Make<CTubusSliderElement>,
    &Make<CHalogenLampElement>,
    &Make<CHBOLampElement>,
    &Make<CTransLightFilterElement>,
    &Make<CFieldStopElement>,
    &Make<CCondensorApertureElement>,
    &Make<CCondensorFrontLensElement>,
    &Make<CCondensorFilterElement>,
    &Make<CObjectiveRevolverElement>,
    &Make<CReflectorTurretElement>,
    &Make<CReflectedLightShutterElement>,
    &Make<CReflectedLightApertureElement>,
    &Make<CTubeLensElement>,
    &Make<CNddFilterElement>,
    &Make<CTransmissionMirrorElement>,
};

}  // namespace

CMicroElementSet::CMicroElementSet() : CMicroElement(nullptr, nullptr) {}

// Each element's base destructor removes it from the hub, so the hub must still exist here. The
// set's own registration ends afterwards, in its base destructor.
CMicroElementSet::~CMicroElementSet() {
  for (CMicroElement*& element : slots_) {
    delete element;
    element = nullptr;
  }
  delete camera_;
  camera_ = nullptr;
}

HRESULT CMicroElementSet::Create(IDispatch* document, const CMicroSettingsLink* settings,
                                 CMicroControllerLink* controller) {
  m_document = document;
  settings_ = settings;
  controller_ = controller;
  for (int i = 0; i < kListenerSlots; ++i) {
    // A filled slot is kept, so a repeated Create makes only what is absent; elements made earlier
    // keep the document they were given then.
    if (!kFactories[i] || slots_[i]) continue;
    slots_[i] = kFactories[i](this, document);
    // Elements made so far stay in their slots and are freed by the destructor. None of those made
    // in this call has been attached yet.
    if (!slots_[i]) return E_OUTOFMEMORY;
  }
  if (!camera_) camera_ = new (std::nothrow) CCameraElement(this, document);
  if (!camera_) return E_OUTOFMEMORY;
  // Attaching waits until every element exists, so a failed creation returns before this call
  // registers a new listener.
  for (CMicroElement* element : slots_)
    if (element) element->AttachHub(m_hub);
  return S_OK;
}

HRESULT CMicroElementSet::Reset() {
  m_document = nullptr;
  settings_ = nullptr;
  controller_ = nullptr;
  return S_OK;
}

CMicroElement* CMicroElementSet::Element(ElementSlot slot) const {
  // Camera is 16 and gives index 15, which is outside the array, so it answers null here; Camera()
  // delivers that element.
  const int index = static_cast<int>(slot) - 1;
  return index >= 0 && index < kListenerSlots ? slots_[index] : nullptr;
}

// The cast is unchecked, so T must be the class that kFactories makes for the slot. A null element
// stays null, as before Create.
template <class T>
T* CMicroElementSet::As(ElementSlot slot) const {
  return static_cast<T*>(this->Element(slot));
}

CTubusSliderElement* CMicroElementSet::TubusSlider() const { return As<CTubusSliderElement>(ElementSlot::TubusSlider); }
CHalogenLampElement* CMicroElementSet::HalogenLamp() const { return As<CHalogenLampElement>(ElementSlot::HalogenLamp); }
CHBOLampElement* CMicroElementSet::HBOLamp() const { return As<CHBOLampElement>(ElementSlot::HBOLamp); }
CTransLightFilterElement* CMicroElementSet::TransLightFilter() const {
  return As<CTransLightFilterElement>(ElementSlot::TransLightFilter);
}
CFieldStopElement* CMicroElementSet::FieldStop() const { return As<CFieldStopElement>(ElementSlot::FieldStop); }
CCondensorApertureElement* CMicroElementSet::CondensorAperture() const {
  return As<CCondensorApertureElement>(ElementSlot::CondensorAperture);
}
CCondensorFrontLensElement* CMicroElementSet::CondensorFrontLens() const {
  return As<CCondensorFrontLensElement>(ElementSlot::CondensorFrontLens);
}
CCondensorFilterElement* CMicroElementSet::CondensorFilter() const {
  return As<CCondensorFilterElement>(ElementSlot::CondensorFilter);
}
CReflectedLightShutterElement* CMicroElementSet::RefLightShutter() const {
  return As<CReflectedLightShutterElement>(ElementSlot::RefLightShutter);
}
CReflectedLightApertureElement* CMicroElementSet::RefLightAperture() const {
  return As<CReflectedLightApertureElement>(ElementSlot::RefLightAperture);
}
CObjectiveRevolverElement* CMicroElementSet::ObjectiveRevolver() const {
  return As<CObjectiveRevolverElement>(ElementSlot::ObjectiveRevolver);
}
CReflectorTurretElement* CMicroElementSet::ReflectorTurret() const {
  return As<CReflectorTurretElement>(ElementSlot::ReflectorTurret);
}
CTubeLensElement* CMicroElementSet::TubeLens() const { return As<CTubeLensElement>(ElementSlot::TubeLens); }
CNddFilterElement* CMicroElementSet::NddFilter() const { return As<CNddFilterElement>(ElementSlot::NddFilter); }
CTransmissionMirrorElement* CMicroElementSet::TransmissionMirror() const {
  return As<CTransmissionMirrorElement>(ElementSlot::TransmissionMirror);
}

}  // namespace stativo
