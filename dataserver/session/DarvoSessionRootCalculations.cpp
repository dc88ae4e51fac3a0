// The IDarvo members that start image calculations, carried out by the
// session operations: modal ones answer the result window, modeless ones
// whether the dialog is open. They work on the session's current window.
#include <functional>

#include "dataserver/document/OleRecordingDocument.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/operations/ArithAddDialog.h"
#include "dataserver/operations/ArithDivideDialog.h"
#include "dataserver/operations/ArithMultiplyDialog.h"
#include "dataserver/operations/ArithSubtractDialog.h"
#include "dataserver/operations/CalculateCopyDialog.h"
#include "dataserver/operations/DeconvolutionDialog.h"
#include "dataserver/operations/DepthCodingDialog.h"
#include "dataserver/operations/FilterDialog.h"
#include "dataserver/operations/InterpolateCbDialog.h"
#include "dataserver/operations/IonConcentrationDialog.h"
#include "dataserver/operations/OfflineRatioDialog.h"
#include "dataserver/operations/PixelShiftDialog.h"
#include "dataserver/operations/ProjectionDialog.h"
#include "dataserver/operations/StereoImageDialog.h"
#include "dataserver/session/DarvoSessionRoot.h"
#include "dataserver/session/SessionOperations.h"
#include "dataserver/session/SessionUnmixingServices.h"
#include "dataserver/toolbars/tools/LinearUnmixingDialog.h"

namespace {

// Callers pass Make<X> itself as the factory, not a finished dialog, so nothing is built when the
// result pointer is null or the operations object is lacking. A failed allocation gives null
// instead of std::bad_alloc, so whoever calls the factory has to test the pointer.
template <class Dialog>
CCalculationDialog* Make() {
  return new (std::nothrow) Dialog();
}

// Which windows a dialog receives: one operand, or two with a destination.
enum class Operands { kOne, kTwo };

// Resolves a client's automation object to its window. The answer is null when the dispatch
// pointer yields no recording object, so a caller has to accept null or supply a replacement, as
// CalculateTopography does for its source.
CRecordingDocument* WindowOf(IDispatch* dispatch) {
  COleRecordingDocument* object = COleRecordingDocument::FromDispatch(dispatch);
  return object ? object->GetDocument() : nullptr;
}

}  // namespace

// Shared body of the modal entry points. The HRESULT reports nothing but a missing result pointer.
// Any other failure is S_OK with a null object, so a client has to test the object and not the
// return code.
HRESULT CDarvoSessionRoot::AnswerCalculation(IDispatch** result, std::function<CCalculationDialog*()> make,
                                             int operands) {
  if (!result) return E_POINTER;
  *result = nullptr;
  // The answer is cleared before this call, so the early return below leaves the client a defined
  // null. EnsureOperations has already told the user when memory ran out, so no second message is
  // needed here.
  CSessionOperations* operations = EnsureOperations();
  if (!operations) return S_OK;
  // The window is fetched once and used for all roles below, so the operands cannot come from two
  // different windows if the window order changes in between.
  CRecordingDocument* current = GetRecordingDocument(nullptr, TRUE);
  // With kTwo the current window fills all three places, and the call becomes (make, current,
  // current, current). With kOne it becomes (make, nullptr, current, nullptr), where the null
  // first and last arguments mark a calculation that takes a single operand.
  CRecordingDocument* other = operands == static_cast<int>(Operands::kTwo) ? current : nullptr;
  *result = DocumentObject(operations->CalculateWithDialog(make, other, current, other));
  return S_OK;
}

// Modeless twin of AnswerCalculation, with the same operand rule but a flag instead of an object:
// -1 when the dialog is open, 0 otherwise. No result window can be answered, because the call
// returns while the dialog is still up.
HRESULT CDarvoSessionRoot::AnswerCalculationDialog(SHORT* result, std::function<CCalculationDialog*()> make,
                                                   int operands) {
  if (!result) return E_POINTER;
  *result = 0;
  // The flag is already 0 at this point, so a missing operations object reads as a dialog that did
  // not open.
  CSessionOperations* operations = EnsureOperations();
  if (!operations) return S_OK;
  CRecordingDocument* current = GetRecordingDocument(nullptr, TRUE);
  // Must stay in step with the same choice in AnswerCalculation, or the modal and the modeless
  // form of one calculation would start with different operands.
  CRecordingDocument* other = operands == static_cast<int>(Operands::kTwo) ? current : nullptr;
  *result = operations->OpenCalculationDialog(make, other, current, other) ? -1 : 0;
  return S_OK;
}

// For calculations that need no dialog: the code alone selects the work, and null is passed in
// place of a window. The result contract is that of AnswerCalculation, with S_OK and null for a
// calculation that gave no window.
HRESULT CDarvoSessionRoot::AnswerWindowCommand(IDispatch** result, int code) {
  if (!result) return E_POINTER;
  *result = nullptr;
  CSessionOperations* operations = EnsureOperations();
  if (!operations) return S_OK;
  *result = DocumentObject(operations->CalculateFromWindow(nullptr, code));
  return S_OK;
}

namespace {
// Operands is local to this file while the members take a plain int, so these constants carry the
// converted values, 0 for kOne and 1 for kTwo. The members compare with kTwo alone, so a different
// number would be treated as one operand.
constexpr int kOne = static_cast<int>(Operands::kOne);
constexpr int kTwo = static_cast<int>(Operands::kTwo);
}  // namespace

// The dialog class and operand count given here are repeated in CalculateProjectionModlessDialog.
// A change to one of the pair has to be made in the other, and the same holds for the other
// calculations that exist in both forms.
STDMETHODIMP CDarvoSessionRoot::CalculateProjection(IDispatch** result) {
  return AnswerCalculation(result, Make<CProjectionDialog>, kOne);
}
STDMETHODIMP CDarvoSessionRoot::CalculateDepthCoding(IDispatch** result) {
  return AnswerCalculation(result, Make<CDepthCodingDialog>, kOne);
}
STDMETHODIMP CDarvoSessionRoot::CalculateStereoImage(IDispatch** result) {
  return AnswerCalculation(result, Make<CStereoImageDialog>, kOne);
}
// A ratio combines two images, hence kTwo: the dialog starts with the current window as both
// operands and as destination. The four arithmetic members below do the same.
STDMETHODIMP CDarvoSessionRoot::CalculateRatio(IDispatch** result) {
  return AnswerCalculation(result, Make<COfflineRatioDialog>, kTwo);
}
STDMETHODIMP CDarvoSessionRoot::CalculateAdd(IDispatch** result) {
  return AnswerCalculation(result, Make<CArithAddDialog>, kTwo);
}
STDMETHODIMP CDarvoSessionRoot::CalculateSubtract(IDispatch** result) {
  return AnswerCalculation(result, Make<CArithSubtractDialog>, kTwo);
}
STDMETHODIMP CDarvoSessionRoot::CalculateMultiply(IDispatch** result) {
  return AnswerCalculation(result, Make<CArithMultiplyDialog>, kTwo);
}
STDMETHODIMP CDarvoSessionRoot::CalculateDivide(IDispatch** result) {
  return AnswerCalculation(result, Make<CArithDivideDialog>, kTwo);
}
// Back to a single operand: a filter reads one image, so the first and last window arguments stay
// null.
STDMETHODIMP CDarvoSessionRoot::CalculateFilter(IDispatch** result) {
  return AnswerCalculation(result, Make<CFilterDialog>, kOne);
}
STDMETHODIMP CDarvoSessionRoot::DisplayChannelCopy(IDispatch** result) {
  return AnswerCalculation(result, Make<CCalculateCopyDialog>, kOne);
}
// Goes through the window command and not through a dialog factory, so it runs without asking the
// user for parameters here.
STDMETHODIMP CDarvoSessionRoot::NewRecordingWithCurrentBandC(IDispatch** result) {
  return AnswerWindowCommand(result, CSessionOperations::kCodeCurrentBandC);
}
STDMETHODIMP CDarvoSessionRoot::DuplicateRecordingDocument(IDispatch** result) {
  return AnswerWindowCommand(result, CSessionOperations::kCodeDuplicate);
}

// Answers as soon as the dialog has been opened or refused. The flag therefore says nothing about
// whether a projection was calculated.
STDMETHODIMP CDarvoSessionRoot::CalculateProjectionModlessDialog(SHORT* result) {
  return AnswerCalculationDialog(result, Make<CProjectionDialog>, kOne);
}
STDMETHODIMP CDarvoSessionRoot::CalculateDepthCodingModlessDialog(SHORT* result) {
  return AnswerCalculationDialog(result, Make<CDepthCodingDialog>, kOne);
}
STDMETHODIMP CDarvoSessionRoot::CalculateStereoImageModlessDialog(SHORT* result) {
  return AnswerCalculationDialog(result, Make<CStereoImageDialog>, kOne);
}
// Uses kTwo like CalculateRatio, so the modeless dialog also starts with the current window in all
// three places.
STDMETHODIMP CDarvoSessionRoot::CalculateRatioModlessDialog(SHORT* result) {
  return AnswerCalculationDialog(result, Make<COfflineRatioDialog>, kTwo);
}
STDMETHODIMP CDarvoSessionRoot::CalculateAddModlessDialog(SHORT* result) {
  return AnswerCalculationDialog(result, Make<CArithAddDialog>, kTwo);
}
STDMETHODIMP CDarvoSessionRoot::CalculateSubtractModlessDialog(SHORT* result) {
  return AnswerCalculationDialog(result, Make<CArithSubtractDialog>, kTwo);
}
STDMETHODIMP CDarvoSessionRoot::CalculateMultiplyModlessDialog(SHORT* result) {
  return AnswerCalculationDialog(result, Make<CArithMultiplyDialog>, kTwo);
}
STDMETHODIMP CDarvoSessionRoot::CalculateDivideModlessDialog(SHORT* result) {
  return AnswerCalculationDialog(result, Make<CArithDivideDialog>, kTwo);
}
STDMETHODIMP CDarvoSessionRoot::CalculateFilterModlessDialog(SHORT* result) {
  return AnswerCalculationDialog(result, Make<CFilterDialog>, kOne);
}
// This calculation has a modeless entry point but no modal one beside it, so a client gets the
// open flag and no result window from this call.
STDMETHODIMP CDarvoSessionRoot::CalculatePixelShiftModlessDialog(SHORT* result) {
  return AnswerCalculationDialog(result, Make<CPixelShiftDialog>, kOne);
}
STDMETHODIMP CDarvoSessionRoot::InterpolateContrastModlessDialog(SHORT* result) {
  return AnswerCalculationDialog(result, Make<CInterpolateCbDialog>, kOne);
}
STDMETHODIMP CDarvoSessionRoot::DisplayChannelCopyModlessDialog(SHORT* result) {
  return AnswerCalculationDialog(result, Make<CCalculateCopyDialog>, kOne);
}
STDMETHODIMP CDarvoSessionRoot::CalculateDeconvolutionDialog(SHORT* result) {
  return AnswerCalculationDialog(result, Make<CDeconvolutionDialog>, kOne);
}

// Uses a lambda instead of Make because the dialog needs the session's unmixing services before it
// is used. The lambda captures this, so it must not be called after the session root is gone.
STDMETHODIMP CDarvoSessionRoot::LinearUnmixingModelessDialog(SHORT* result) {
  return AnswerCalculationDialog(
      result,
      [this]() -> CCalculationDialog* {
        auto* dialog = new (std::nothrow) CLinearUnmixingDialog();
        // The test is needed because the nothrow new above may give null. The dialog receives a
        // plain pointer; the services object stays owned by the session root.
        if (dialog) dialog->SetServices(&UnmixingServices());
        return dialog;
      },
      kOne);
}

// Builds the services on first use and keeps them in the member, so repeated dialogs share one
// object. The reference stays good as long as the member is not reset.
IUnmixingServices& CDarvoSessionRoot::UnmixingServices() {
  if (!m_unmixingServices) m_unmixingServices = std::make_unique<CSessionUnmixingServices>(*this);
  return *m_unmixingServices;
}

STDMETHODIMP CDarvoSessionRoot::CalculateIonConcentrationDialog(SHORT* result) {
  return AnswerCalculationDialog(result, Make<CIonConcentrationDialog>, kTwo);
}

// Needs no dialog: the client names both windows, the channel and the thresholds, and the call
// answers the result window directly. Thresholds and channel are handed on as given, without a
// range test here.
STDMETHODIMP CDarvoSessionRoot::CalculateTopography(IDispatch* Destination, IDispatch* Source, LONG SourceChannel,
                                                    DOUBLE ThresholdLow, DOUBLE ThresholdHigh, IDispatch** result) {
  if (!result) return E_POINTER;
  *result = nullptr;
  CSessionOperations* operations = EnsureOperations();
  if (!operations) return S_OK;
  CRecordingDocument* source = WindowOf(Source);
  // A source that is missing or no longer a live window is replaced by the current one. The
  // destination gets no such replacement and is handed on as it resolves, null included.
  if (!IsValidRecordingDocument(source)) source = GetRecordingDocument(nullptr, TRUE);
  *result = DocumentObject(operations->CalculateTopography(WindowOf(Destination), source, SourceChannel,
                                                           ThresholdLow, ThresholdHigh));
  return S_OK;
}
