/*
 * Declares the COM face of the focus, through which automation clients read and set its
 * properties, move it, run z-sections and search for its ends. FocusDispatch takes the IFocus
 * plumbing from DeviceDispatch and adds one override for each focus operation. A section is
 * started, stepped and finished within one family of calls, plain, Zfin or Wait. An end search is
 * started, polled with bFindEndReady and then read with the matching end position call.
 */
#pragma once
// The IFocus automation object of one focus device or of the focus
// collection. Positions cross in the user's frame (the device's zero offset
// added going out, taken off coming in); most members do nothing while the
// focus runs a z-section.
#include "hardware/interfaces/DeviceDispatch.h"
#include "interfaces/hardware/IFocus.h"

namespace yrel::hardware {

// A forward declaration is enough while the class is only a template argument; the .cpp includes
// the full definition before it calls device methods.
class CFocusOle;

// The override marks make the compiler reject a signature that drifts from IFocus. Clients see the
// method order of IFocus, so the order of the declarations here does not matter to them.
class FocusDispatch : public DeviceDispatch<IFocus, CFocusOle> {
 public:
  // QueryInterface succeeds for the interfaces listed here. ATL also answers IUnknown from the
  // first entry, so that entry must stay a plain interface entry.
  BEGIN_COM_MAP(FocusDispatch)
  COM_INTERFACE_ENTRY(IFocus)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  // Every focus device rebooted; yes only when each reboot succeeded.
  STDMETHOD(bRebootAll)(SHORT* result) override;
  STDMETHOD(get_dPosition)(double* value) override;
  // Ignored while a section runs, with no sign of it in the property itself.
  STDMETHOD(put_dPosition)(double value) override;
  STDMETHOD(get_lZStepMode)(LONG* mode) override;
  STDMETHOD(put_lZStepMode)(LONG mode) override;
  STDMETHOD(get_dUpperLimit)(double* limit) override;
  STDMETHOD(put_dUpperLimit)(double limit) override;
  STDMETHOD(get_dLowerLimit)(double* limit) override;
  STDMETHOD(put_dLowerLimit)(double limit) override;
  STDMETHOD(get_dRefractionCorrection)(double* factor) override;
  STDMETHOD(put_dRefractionCorrection)(double factor) override;
  STDMETHOD(get_bSwitchOnManual)(SHORT* on) override;
  STDMETHOD(put_bSwitchOnManual)(SHORT on) override;
  STDMETHOD(get_bLimits)(SHORT* on) override;
  STDMETHOD(put_bLimits)(SHORT on) override;
  STDMETHOD(get_bConnectZfinToFocus)(SHORT* on) override;
  STDMETHOD(put_bConnectZfinToFocus)(SHORT on) override;
  STDMETHOD(GoToWorkPosition)(SHORT bWork) override;
  // A nonzero bAbs makes dPosition a target in the user's frame; zero makes it a distance from the
  // present place.
  STDMETHOD(MoveToPositionCorr)(double dPosition, SHORT bAbs, SHORT* result) override;
  STDMETHOD(Zero)() override;
  STDMETHOD(bZSectStart)(double dCurrpos, double dStepsize, double dSectHeigth, SHORT* result) override;
  STDMETHOD(bZSectFinish)(SHORT* result) override;
  STDMETHOD(bGoWithSpeed)(double dSpeed, SHORT* result) override;
  STDMETHOD(bIsBusy)(SHORT* busy) override;
  STDMETHOD(dFocusStep)(double* step) override;
  // A client should ask this before bZSectStart, since it covers other running jobs too.
  STDMETHOD(bIsZSectEnable)(SHORT* enabled) override;
  STDMETHOD(bZSectStep)(SHORT* result) override;
  STDMETHOD(bZSectStartZfin)(double dCurrpos, double dStepsize, double dSectHeigth, SHORT* result) override;
  STDMETHOD(bZSectStepZfin)(SHORT* result) override;
  STDMETHOD(bZSectFinishZfin)(SHORT* result) override;
  // The count comes back through the first pointer, and the result only tells whether that pointer
  // was given.
  STDMETHOD(bGetStepPosition)(LONG* plStepPosition, SHORT* result) override;
  STDMETHOD(FindEndDoAbort)() override;
  STDMETHOD(bFindEndReady)(SHORT* ready) override;
  STDMETHOD(bFindLowerEnd)(SHORT* result) override;
  STDMETHOD(bFindUpperEnd)(SHORT* result) override;
  // Both the result and the position matter: the position may be written even when the answer is
  // no.
  STDMETHOD(bGetLowerEndPos)(double* dPosEnd, SHORT* result) override;
  STDMETHOD(bGetUpperEndPos)(double* dPosEnd, SHORT* result) override;
  STDMETHOD(dMinStackStep)(double* step) override;
  STDMETHOD(bCorrFocusPosition)(double dCorr, SHORT init, SHORT* result) override;
  // bFirstStart must be exactly 1 to mark the first start of a series; -1 counts as a later one.
  STDMETHOD(bZSectStartWait)(double dPosition, double dStepsize, double dSectHeigth, SHORT bFirstStart,
                             SHORT* result) override;
  STDMETHOD(bZSectStepWait)(SHORT* result) override;
  STDMETHOD(bZSectFinishWait)(SHORT* result) override;
  // waitMs receives -1 on failure. For kinds that do not use dzSpeed, success is reported as 0.
  STDMETHOD(lZSectQuickStartWait)(double dPosition, double dStepsize, double dSectHeigth, double dzSpeed,
                                  SHORT bFirstStart, LONG* waitMs) override;
  STDMETHOD(dCalcNearestSpeed)(double dzSpeed, double* speed) override;
  STDMETHOD(strKind)(BSTR* kind) override;
  STDMETHOD(bGetStepsWithoutCorr)(LONG* plStepPosition, SHORT* result) override;
};

}  // namespace yrel::hardware
