/*
 * Carries IObjRev calls over to a CObjRevOle, which is either one revolver or the collection
 * object. Methods convert incoming text first, then give Answer or Do a lambda that calls the
 * device and turns its result back into an automation type. On the collection object the revolver
 * operations end in CObjRevColl, which reports them and answers 0, false or null. Objectives and
 * favourites leave as IDispatch pointers through Handed.
 */
#include "hardware/microscope/ObjRevDispatch.h"

#include "hardware/microscope/ObjRevOle.h"
#include "hardware/microscope/ObjectiveOle.h"
#include "hardware/microscope/SalesObjectivOle.h"

namespace yrel::hardware {
namespace {

using O = CObjRevOle;
using yrel::com::BstrFromUtf8;
using yrel::com::BstrToUtf8;

// Turns a borrowed item into an interface pointer for the client. By COM's rules a returned
// pointer carries a reference that the client releases, so one is added; without it that Release
// would take a reference somebody else counts on. A null item, or one with no dispatch, gives
// null.
template <class Item>
IDispatch* Handed(Item* item) {
  IDispatch* dispatch = item ? item->GetDispatch() : nullptr;
  if (dispatch) dispatch->AddRef();
  return dispatch;
}

}  // namespace

STDMETHODIMP ObjRevDispatch::get_bUseLoadPosition(SHORT* use) {
  return Answer(use, [](O& o) { return YesNo(o.ReadUseLoadPos()); });
}
STDMETHODIMP ObjRevDispatch::put_bUseLoadPosition(SHORT use) {
  // Takes a nonzero value as yes, so both -1 and 1 switch the load position on.
  return Do([use](O& o) { o.WriteUseLoadPos(use != 0); });
}
// A revolver counts its objectives; the collection its revolvers.
STDMETHODIMP ObjRevDispatch::lCount(LONG* count) {
  return Answer(count, [](O& o) {
    // The collection object is not in Devices(), so finding o there tells that it is a revolver.
    // With one revolver that carries 5 objectives, the revolver answers 5 and the collection 1.
    for (O* device : O::Devices().All())
      if (device == &o) return LONG(o.ObjectiveCount());
    return LONG(O::Devices().Count());
  });
}
// Passes on to the inherited bReboot and has no loop over the revolvers of its own.
STDMETHODIMP ObjRevDispatch::bRebootAll(SHORT* result) { return bReboot(result); }
STDMETHODIMP ObjRevDispatch::lPositionCount(LONG* count) {
  return Answer(count, [](O& o) { return LONG(o.ReadPositions()); });
}
STDMETHODIMP ObjRevDispatch::lGetPosition(LONG* position) {
  return Answer(position, [](O& o) { return LONG(o.ReadPosition()); });
}
STDMETHODIMP ObjRevDispatch::bSetByPosition(LONG position, SHORT* result) {
  // On a motorised revolver a yes means that the command was accepted; bIsBusy tells when the turn
  // has ended.
  return Answer(result, [position](O& o) { return YesNo(o.SelectObjectiv(position)); });
}
STDMETHODIMP ObjRevDispatch::bSetByObjectiveID(BSTR name, SHORT* result) {
  // The text is converted into a local before Answer and captured by reference, so the lambda must
  // run before this method returns. The other methods that take a BSTR rely on the same.
  const std::string text = BstrToUtf8(name);
  return Answer(result, [&text](O& o) { return YesNo(o.SelectObjectivefromName(text)); });
}
STDMETHODIMP ObjRevDispatch::bSetByMagnification(DOUBLE magnification, SHORT* result) {
  // The device allows a small tolerance, so the number need not match the stored magnification
  // exactly.
  return Answer(result, [magnification](O& o) { return YesNo(o.SelectObjectivefromMagnification(magnification)); });
}
STDMETHODIMP ObjRevDispatch::strGetCurrentObjectiveID(BSTR* name) {
  return Answer(name, [](O& o) {
    CObjectiveOle* objective = nullptr;
    // The result can be ignored, as objective stays null when the position carries none and the
    // answer is then an empty text. While a selection by name is pending, a CObjectivRevolver
    // answers with the target's objective.
    o.ReturnCurrentObjective(objective);
    return BstrFromUtf8(objective ? objective->Name() : std::string());
  });
}
STDMETHODIMP ObjRevDispatch::bExistsObjective(BSTR name, SHORT* exists) {
  const std::string text = BstrToUtf8(name);
  return Answer(exists, [&text](O& o) {
    CObjectiveOle* objective = nullptr;
    // Only the yes or no counts here; the pointer found is dropped and needs no reference.
    return YesNo(o.ReturnObjective(text, objective));
  });
}
STDMETHODIMP ObjRevDispatch::pObjectiveByID(BSTR name, IDispatch** objective) {
  const std::string text = BstrToUtf8(name);
  return Answer(objective, [&text](O& o) {
    CObjectiveOle* found = nullptr;
    o.ReturnObjective(text, found);
    return Handed(found);
  });
}
STDMETHODIMP ObjRevDispatch::pObjectiveByPosition(LONG position, IDispatch** objective) {
  return Answer(objective, [position](O& o) {
    CObjectiveOle* found = nullptr;
    // A position without an objective leaves found null, and the client receives a null pointer.
    o.ReturnObjectiveByPosition(found, position);
    return Handed(found);
  });
}
STDMETHODIMP ObjRevDispatch::pCurrentObjective(IDispatch** objective) {
  return Answer(objective, [](O& o) {
    CObjectiveOle* found = nullptr;
    o.ReturnCurrentObjective(found);
    return Handed(found);
  });
}
STDMETHODIMP ObjRevDispatch::lKind(LONG* kind) {
  // The motorisation as a number; strKind gives the text from the database.
  return Answer(kind, [](O& o) { return LONG(o.lMotorization()); });
}
STDMETHODIMP ObjRevDispatch::bIsBusy(SHORT* busy) {
  return Answer(busy, [](O& o) { return YesNo(o.IsBusy()); });
}
STDMETHODIMP ObjRevDispatch::bSetByPotentialID(BSTR id, SHORT* result) {
  const std::string text = BstrToUtf8(id);
  return Answer(result, [&text](O& o) { return YesNo(o.SelectObjectivefromPotentialID(text)); });
}
STDMETHODIMP ObjRevDispatch::pObjectiveByPotentialID(BSTR id, IDispatch** objective) {
  const std::string text = BstrToUtf8(id);
  return Answer(objective, [&text](O& o) {
    CObjectiveOle* found = nullptr;
    o.ReturnObjectiveByPotentialID(text, found);
    return Handed(found);
  });
}
STDMETHODIMP ObjRevDispatch::strGetCurrentIDPotential(BSTR* id) {
  return Answer(id, [](O& o) {
    CObjectiveOle* objective = nullptr;
    o.ReturnCurrentObjective(objective);
    // Same rule as for the name: the pending target's id during a selection, an empty text when
    // there is no objective.
    return BstrFromUtf8(objective ? objective->PotentialId() : std::string());
  });
}
STDMETHODIMP ObjRevDispatch::bGetFocusStepsByPosition(LONG position, LONG* value, SHORT* result) {
  return Answer(result, [position, value](O& o) {
    // Answer is given only result, so the second out pointer is checked here. Null answers no
    // without asking the device.
    if (!value) return YesNo(false);
    // Starts at 0, so an index the device refuses, such as 10, delivers 0 together with a no.
    long read = 0;
    const bool ok = o.ReadFocusStepByPosition(position, read);
    *value = LONG(read);
    return YesNo(ok);
  });
}
STDMETHODIMP ObjRevDispatch::bSetFocusStepsByPosition(LONG position, LONG value, SHORT* result) {
  return Answer(result, [position, value](O& o) { return YesNo(o.WriteFocusStepByPosition(position, value)); });
}
STDMETHODIMP ObjRevDispatch::bGetParfocalCorrByPosition(LONG position, LONG* value, SHORT* result) {
  return Answer(result, [position, value](O& o) {
    // Same check as for the focus steps, since value is again outside Answer's care.
    if (!value) return YesNo(false);
    long read = 0;
    const bool ok = o.ReadParfocalByPosition(position, read);
    *value = LONG(read);
    return YesNo(ok);
  });
}
STDMETHODIMP ObjRevDispatch::bSetParfocalCorrByPosition(LONG position, LONG value, SHORT* result) {
  return Answer(result, [position, value](O& o) { return YesNo(o.WriteParfocalByPosition(position, value)); });
}
STDMETHODIMP ObjRevDispatch::bSetParfocalActivation(SHORT enable, SHORT* result) {
  return Answer(result, [enable](O& o) { return YesNo(o.WriteParfocalActivation(enable != 0)); });
}
STDMETHODIMP ObjRevDispatch::bGetParfocalActivation(SHORT* enable, SHORT* result) {
  return Answer(result, [enable](O& o) {
    // Also a second out pointer; when the read fails, the client gets off and a no.
    if (!enable) return YesNo(false);
    bool on = false;
    const bool ok = o.ReadParfocalActivation(on);
    *enable = YesNo(on);
    return YesNo(ok);
  });
}
STDMETHODIMP ObjRevDispatch::GetFocusStepRange(LONG* minimum, LONG* maximum) {
  // There is no yes or no in this signature, so a null pointer ends with S_OK and nothing written.
  if (!minimum || !maximum) return S_OK;
  return Do([minimum, maximum](O& o) {
    // If the device leaves both untouched, the client reads a range from 0 to 0.
    long low = 0, high = 0;
    o.ReadFocusStepRange(low, high);
    *minimum = LONG(low);
    *maximum = LONG(high);
  });
}
STDMETHODIMP ObjRevDispatch::lGetSoldObjectivesCount(LONG* count) {
  return Answer(count, [](O& o) { return LONG(o.ReadSalesObjectiveCount()); });
}
STDMETHODIMP ObjRevDispatch::pSoldObjectiveByIndex(LONG index, IDispatch** objective) {
  return Answer(objective, [index](O& o) {
    CSalesObjectivOle* found = nullptr;
    // Counts from 0; an index outside the favourites leaves found null.
    o.ReturnSalesObjectiveByIndex(found, index);
    return Handed(found);
  });
}
STDMETHODIMP ObjRevDispatch::bAddSoldObjectiveByPotentialID(BSTR id, SHORT* result) {
  const std::string text = BstrToUtf8(id);
  // A CObjectivRevolver answers no for an empty id and for one already among its favourites.
  return Answer(result, [&text](O& o) { return YesNo(o.AddSalesObjectiveByPotentialID(text)); });
}
STDMETHODIMP ObjRevDispatch::bDelSoldObjectiveByPotentialID(BSTR id, SHORT* result) {
  const std::string text = BstrToUtf8(id);
  // An id that is not among the favourites answers no before the database is touched.
  return Answer(result, [&text](O& o) { return YesNo(o.DeleteSalesObjectiveByPotentialID(text)); });
}
STDMETHODIMP ObjRevDispatch::strKind(BSTR* kind) {
  return Answer(kind, [](O& o) { return BstrFromUtf8(o.KindText()); });
}

}  // namespace yrel::hardware
