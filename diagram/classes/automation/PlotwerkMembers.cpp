/*
 * Carries out the calls that reach the diagram through COM. Reading members run their body in Read
 * under the view's lock and hand out values or fresh BSTRs. Changing members run theirs in Change,
 * which holds the lock exclusively, turns a failure into the recorded error and, on success, goes
 * on to UpdateStep to notify and repaint. Begin and EndMultiPropertyModification use a depth
 * counter and a pending flag to put that repaint off. Most bodies come from macros, which check
 * arguments before they touch the model, and the file ends by instantiating the class for both
 * interfaces.
 */
#include "diagram/classes/automation/PlotwerkMembers.h"

#include <cstring>
#include <string>

#include "dataserver/foundation/ErrorRegistry.h"
#include "platform/com/Bstr.h"

namespace {

// Index 0 and kPlotwerkLargestIndex itself both pass; -1 and kPlotwerkLargestIndex + 1 do not. The
// puts grow their table up to the index they get, so this limit also bounds how far one call can
// make a table grow.
bool BadIndex(LONG index) { return index < 0 || index > kPlotwerkLargestIndex; }
// Same bounds as an index, but zero here means an empty table. The largest size accepted is
// kPlotwerkLargestIndex, not one more.
bool BadSize(LONG size) { return size < 0 || size > kPlotwerkLargestIndex; }
// VARIANT_TRUE is -1, with all 16 bits set, while TRUE is 1, so a plain cast would hand out 1 and
// a caller comparing with VARIANT_TRUE would see a mismatch. FromVariantBool is the way back: -1
// and 1 both give TRUE.
VARIANT_BOOL ToVariantBool(BOOL value) { return value ? VARIANT_TRUE : VARIANT_FALSE; }
// Any value with non-zero low 16 bits is TRUE.
BOOL FromVariantBool(VARIANT_BOOL value) { return (static_cast<LONG>(value) & 0xFFFF) != 0 ? TRUE : FALSE; }

// The text of a BSTR up to its first NUL; a null BSTR is empty.
HRESULT CopyText(BSTR text, CSafeString* out) {
  // Works on a local copy, so the target is untouched until the converted text is ready.
  std::string utf8 = yrel::com::BstrToUtf8(text);
  // A BSTR carries its length and may hold NULs inside. For five characters a, b, NUL, c, d the
  // string has size 5 but strlen gives 2, so it shrinks to "ab". Without the cut, a text that
  // starts with NUL would not count as empty below.
  utf8.resize(std::strlen(utf8.c_str()));
  // Null, empty and NUL-first texts all meet here and clear the target with success, so a caller
  // can remove a text by passing any of them.
  if (utf8.empty()) {
    out->Empty();
    return S_OK;
  }
  // A false result from Assign is taken as a failed allocation and recorded, which lets Change
  // report it as the member's error.
  return out->Assign(utf8.c_str()) ? S_OK : RecordOutOfMemory();
}

// Turns a model text into a new BSTR that the caller owns and frees, as COM asks of
// out-parameters. A null text becomes an empty string, so success always comes with a non-null
// BSTR. The members call it inside Read, so the model's text is copied while the lock is still
// held. The out-pointer must have been checked before.
HRESULT HandOut(const char* text, BSTR* out) {
  *out = yrel::com::BstrFromUtf8(text ? text : "");
  // The text was never null by this point, so a null BSTR can only mean that the conversion
  // failed; *out then stays null and the caller has nothing to free.
  return *out ? S_OK : RecordOutOfMemory();
}

// Checks of an indexed get: index, then the out-pointer.
template <class T>
HRESULT CheckGet(LONG index, T* out) {
  // Either fault gives the same E_INVALIDARG, and *out is not written. An index in range but
  // beyond the table passes: the getters then read the default record.
  if (BadIndex(index) || !out) return RecordError(E_INVALIDARG);
  return S_OK;
}

// The form for members without an index. Overload choice goes by argument count, so
// CheckGet(value) lands here and CheckGet(Index, value) above.
template <class T>
HRESULT CheckGet(T* out) {
  return out ? S_OK : RecordError(E_INVALIDARG);
}

// The store of SetDataDouble/Long/Byte: checks, table growth, then the
// data set's own store and the start.
template <class T, class F>
HRESULT StoreValuesIn(CDiagramModel& model, bool x, LONG index, LONG start, LONG size, const T* values, F store) {
  // Runs before the model is touched, so a call turned away here does not grow the table. A null
  // pointer is accepted as long as there is nothing to read: size 0 with null values goes on to
  // the store, size 3 with null values ends here. The start has a lower limit only, and a size
  // equal to kPlotwerkLargestIndex still passes.
  if (BadIndex(index) || start < 0 || size > kPlotwerkLargestIndex || (size > 0 && !values))
    return RecordError(E_INVALIDARG);
  // The flag picks the table; index and limits mean the same for both axes. This may enlarge the
  // table, and a later failure does not take that back.
  CDataSet* set = x ? model.DataSetX(index) : model.DataSetY(index);
  if (!set) return RecordOutOfMemory();
  // A negative size gets through the upper limit above and ends here, as out of memory and not as
  // E_INVALIDARG. The store therefore sees sizes from 0 to kPlotwerkLargestIndex only. The data
  // set has already been fetched, so the table may have grown.
  if (size < 0) return RecordOutOfMemory();
  // The lambda knows the element type and calls the matching setter. Any result other than S_OK
  // stops here, even a success code such as S_FALSE.
  if (HRESULT hr = store(set)) return hr;
  // Comes after the store so that the start is not changed for values the data set refused.
  set->SetStart(start);
  return S_OK;
}
}  // namespace

// Runs a getter's body under the view's lock and returns its result unchanged. Nothing is notified
// or repainted, so a body passed here should only answer a question. The bodies are lambdas: a
// return inside one leaves the lambda, and the guard in this method still releases the lock on
// every path.
template <class I>
template <class F>
HRESULT CPlotwerkMembers<I>::Read(F body, bool exclusive) {
  CObjectLock& lock = m_view.Lock();
  // Most getters share the lock with each other. Those for the start and end of an axis pass true,
  // because they call ComputeDataRanges on the model before they read; under a shared lock two
  // such getters could run it at the same time.
  if (exclusive) {
    // The guard lives in this inner block, so only one of the two guards is ever taken in a call.
    CExclusiveLockGuard hold(lock);
    return body();
  }
  CSharedLockGuard hold(lock);
  // The result is formed before the guard is destroyed, so values and BSTRs are read from the
  // model with the lock held.
  return body();
}

// The frame of the changing members: lock, body, then the update step. A body reports failure
// through its HRESULT and leaves notification and repaint to this method. A failed body is not
// rolled back: a put that has grown its table and then runs out of memory for the text leaves the
// table grown, yet returns before UpdateStep.
template <class I>
template <class F>
HRESULT CPlotwerkMembers<I>::Change(F body) {
  // Held until the method returns, so it covers UpdateStep as well. The depth and the pending flag
  // are thus read and written under the same lock as the model.
  CExclusiveLockGuard hold(m_view.Lock());
  // A recorded error wins over the body's own code, so the caller gets the recorded one even if
  // the body returned another failure; with none recorded, the body's code passes as it is. Only
  // failures stop here: S_FALSE from a body counts as success and goes on to the update step.
  if (HRESULT hr = body(); FAILED(hr)) return GetRecordedError() ? GetRecordedError() : hr;
  // This result replaces the body's. A member can therefore return a failure from the repaint
  // although its new value is already in the model.
  return UpdateStep();
}

// What follows every successful change: notify, then repaint now or note that a repaint is due.
// Called from Change with the exclusive lock held; a call without it could race with the methods
// that move the depth.
template <class I>
HRESULT CPlotwerkMembers<I>::UpdateStep() {
  // Stands before the depth test, so it runs for each change, even within a group whose repaint is
  // put off.
  OnContentChanged();
  // With Begin, two puts and End, the depth goes from 0 to 1, both puts end in this branch and set
  // the flag, and End invalidates once instead of twice.
  if (m_modificationDepth > 0) {
    // A flag is enough, since one repaint covers any number of changes; setting it again has no
    // further effect.
    m_changePending = TRUE;
    return S_OK;
  }
  // Outside a group each change asks for its own repaint, and the outcome becomes the member's
  // result.
  return m_view.Invalidate();
}

// ---- data sets ----

// The X and Y members differ only in their table, axis and flag.
#define PLOTWERK_DATA_SET_BODIES_(axis)                                                                            \
  template <class I>                                                                                               \
  STDMETHODIMP CPlotwerkMembers<I>::get_DataSetsArraySize##axis(LONG* value) {                                     \
    return Read([&]() -> HRESULT {                                                                                 \
      if (HRESULT hr = CheckGet(value)) return hr;                                                                 \
      *value = m_view.Model().DataSetsArraySize##axis();                                                           \
      return S_OK;                                                                                                 \
    });                                                                                                            \
  }                                                                                                                \
  template <class I>                                                                                               \
  STDMETHODIMP CPlotwerkMembers<I>::put_DataSetsArraySize##axis(LONG value) {                                      \
    return Change([&]() -> HRESULT {                                                                               \
      if (BadSize(value)) return RecordError(E_INVALIDARG);                                                        \
      return m_view.Model().SetDataSetsArraySize##axis(value);                                                     \
    });                                                                                                            \
  }                                                                                                                \
  template <class I>                                                                                               \
  STDMETHODIMP CPlotwerkMembers<I>::SetDataDouble##axis(LONG Index, LONG Start, LONG ArraySize, DOUBLE* Values) {  \
    return Change([&]() -> HRESULT {                                                                               \
      return StoreValuesIn(m_view.Model(), (#axis)[0] == 'X', Index, Start, ArraySize, Values,                                                          \
                         [&](CDataSet* set) { return set->SetDoubleValues(Values, ArraySize); });                  \
    });                                                                                                            \
  }                                                                                                                \
  template <class I>                                                                                               \
  STDMETHODIMP CPlotwerkMembers<I>::SetDataLong##axis(LONG Index, LONG Start, LONG ArraySize, LONG* Values) {      \
    return Change([&]() -> HRESULT {                                                                               \
      return StoreValuesIn(m_view.Model(), (#axis)[0] == 'X', Index, Start, ArraySize, Values,                                                          \
                         [&](CDataSet* set) { return set->SetLongValues(Values, ArraySize); });                    \
    });                                                                                                            \
  }                                                                                                                \
  template <class I>                                                                                               \
  STDMETHODIMP CPlotwerkMembers<I>::SetDataByte##axis(LONG Index, LONG Start, LONG ArraySize, BYTE* Values) {      \
    return Change([&]() -> HRESULT {                                                                               \
      return StoreValuesIn(m_view.Model(), (#axis)[0] == 'X', Index, Start, ArraySize, Values,                                                          \
                         [&](CDataSet* set) { return set->SetByteValues(Values, ArraySize); });                    \
    });                                                                                                            \
  }                                                                                                                \
  template <class I>                                                                                               \
  STDMETHODIMP CPlotwerkMembers<I>::SetDataEquidistant##axis(LONG Index, LONG Start, LONG Size, DOUBLE FirstValue, \
                                                             DOUBLE Distance) {                                    \
    return Change([&]() -> HRESULT {                                                                               \
      if (BadIndex(Index) || Start < 0 || Size > kPlotwerkLargestIndex) return RecordError(E_INVALIDARG);          \
      CDataSet* set = m_view.Model().DataSet##axis(Index);                                                         \
      if (!set) return RecordOutOfMemory();                                                                        \
      set->SetEquidistant(FirstValue, Distance, Size);                                                             \
      set->SetStart(Start);                                                                                        \
      return S_OK;                                                                                                 \
    });                                                                                                            \
  }                                                                                                                \
  template <class I>                                                                                               \
  STDMETHODIMP CPlotwerkMembers<I>::SetDataCallback##axis(LONG Index, LONG Start, LONG Size, IUnknown* Callback) { \
    return Change([&]() -> HRESULT {                                                                               \
      if (BadIndex(Index) || Start < 0 || Size > kPlotwerkLargestIndex) return RecordError(E_INVALIDARG);          \
      CDataSet* set = m_view.Model().DataSet##axis(Index);                                                         \
      if (!set) return RecordOutOfMemory();                                                                        \
      if (HRESULT hr = set->SetCallback(Callback, Size)) return hr;                                                \
      set->SetStart(Start);                                                                                        \
      return S_OK;                                                                                                 \
    });                                                                                                            \
  }                                                                                                                \
  template <class I>                                                                                               \
  STDMETHODIMP CPlotwerkMembers<I>::SetDataResolution##axis(LONG Index, DOUBLE Resolution) {                       \
    return Change([&]() -> HRESULT {                                                                               \
      if (BadIndex(Index)) return RecordError(E_INVALIDARG);                                                       \
      return m_view.Model().SetDataResolution##axis(Index, Resolution);                                            \
    });                                                                                                            \
  }                                                                                                                \
  template <class I>                                                                                               \
  STDMETHODIMP CPlotwerkMembers<I>::SetDataMinMax##axis(LONG Index, DOUBLE Minimum, DOUBLE Maximum) {              \
    return Change([&]() -> HRESULT {                                                                               \
      if (BadIndex(Index)) return RecordError(E_INVALIDARG);                                                       \
      CDataSet* set = m_view.Model().DataSet##axis(Index);                                                         \
      if (!set) return RecordOutOfMemory();                                                                        \
      set->ExtendMinMax(Minimum, Maximum);                                                                         \
      return S_OK;                                                                                                 \
    });                                                                                                            \
  }                                                                                                                \
  template <class I>                                                                                               \
  STDMETHODIMP CPlotwerkMembers<I>::get_DataSetName##axis(LONG Index, BSTR* value) {                               \
    return Read([&]() -> HRESULT {                                                                                 \
      if (HRESULT hr = CheckGet(Index, value)) return hr;                                                          \
      return HandOut(m_view.Model().GetDataSet##axis(Index).Name(), value);                                        \
    });                                                                                                            \
  }                                                                                                                \
  template <class I>                                                                                               \
  STDMETHODIMP CPlotwerkMembers<I>::put_DataSetName##axis(LONG Index, BSTR value) {                                \
    return Change([&]() -> HRESULT {                                                                               \
      if (BadIndex(Index)) return RecordError(E_INVALIDARG);                                                       \
      CDataSet* set = m_view.Model().GrowDataSet##axis(Index);                                                     \
      if (!set) return RecordOutOfMemory();                                                                        \
      CSafeString name;                                                                                            \
      if (HRESULT hr = CopyText(value, &name)) return hr;                                                          \
      set->SetName(name);                                                                                          \
      m_view.Model().LayoutNeeded = TRUE;                                                                          \
      return S_OK;                                                                                                 \
    });                                                                                                            \
  }

// The macro pastes the axis letter into member and model names. SetDataDouble, SetDataLong and
// SetDataByte also turn it into a flag for StoreValuesIn: for X, "X"[0] == 'X' is true and the X
// table is used; for Y it is false. In the other data members the start is likewise set last,
// after the callback or spacing. The name put grows the table first and copies the text into a
// local, so a failed copy leaves the old name in place. Of these bodies only the name put sets
// LayoutNeeded itself.
PLOTWERK_DATA_SET_BODIES_(X)
PLOTWERK_DATA_SET_BODIES_(Y)

// ---- indexed records: Y graph attributes, markers, displays, annotations ----

// get: the record (the default one beyond the table); put: grows the table.
#define PLOTWERK_INDEXED_(name, type, record, grow, getExpr, setStmt, flagsStmt) \
  template <class I>                                                            \
  STDMETHODIMP CPlotwerkMembers<I>::get_##name(LONG Index, type* value) {      \
    return Read([&]() -> HRESULT {                                              \
      if (HRESULT hr = CheckGet(Index, value)) return hr;                       \
      const auto& r = m_view.Model().record(Index);                             \
      *value = getExpr;                                                         \
      return S_OK;                                                              \
    });                                                                         \
  }                                                                             \
  template <class I>                                                            \
  STDMETHODIMP CPlotwerkMembers<I>::put_##name(LONG Index, type value) {       \
    return Change([&]() -> HRESULT {                                            \
      if (BadIndex(Index)) return RecordError(E_INVALIDARG);                    \
      auto* r = m_view.Model().grow(Index);                                     \
      if (!r) return RecordOutOfMemory();                                       \
      CDiagramModel& model = m_view.Model();                                    \
      (void)model;                                                              \
      setStmt;                                                                  \
      flagsStmt;                                                                \
      return S_OK;                                                              \
    });                                                                         \
  }

#define NO_FLAGS (void)0
#define LAYOUT_FLAG model.LayoutNeeded = TRUE

PLOTWERK_INDEXED_(GraphStyle, LONG, GetDataSetY, GrowDataSetY, r.GetStyle(), r->SetStyle(value), NO_FLAGS)
PLOTWERK_INDEXED_(GraphLineWidth, LONG, GetDataSetY, GrowDataSetY, r.GetLineWidth(), r->SetLineWidth(value), NO_FLAGS)
PLOTWERK_INDEXED_(GraphLineColor, LONG, GetDataSetY, GrowDataSetY, r.GetLineColor(), r->SetLineColor(value), NO_FLAGS)
PLOTWERK_INDEXED_(GraphFillColor, LONG, GetDataSetY, GrowDataSetY, r.GetFillColor(), r->SetFillColor(value), NO_FLAGS)
PLOTWERK_INDEXED_(GraphConnect, VARIANT_BOOL, GetDataSetY, GrowDataSetY, ToVariantBool(r.GetConnect()),
                  r->SetConnect(FromVariantBool(value)), NO_FLAGS)
// A changed spline setting changes both data ranges and the layout.
#define SPLINE_FLAGS(getter)                                                              \
  if (before != r->getter()) model.XDataChanged = model.YDataChanged = model.LayoutNeeded = TRUE
PLOTWERK_INDEXED_(GraphSplineX, VARIANT_BOOL, GetDataSetY, GrowDataSetY, ToVariantBool(r.GetSplineX()),
                  BOOL before = r->GetSplineX();
                  r->SetSplineX(FromVariantBool(value)), SPLINE_FLAGS(GetSplineX))
PLOTWERK_INDEXED_(GraphSplineY, VARIANT_BOOL, GetDataSetY, GrowDataSetY, ToVariantBool(r.GetSplineY()),
                  BOOL before = r->GetSplineY();
                  r->SetSplineY(FromVariantBool(value)), SPLINE_FLAGS(GetSplineY))

PLOTWERK_INDEXED_(MarkerPosition, LONG, GetMarker, Marker, r.Position, r->Position = value, NO_FLAGS)
PLOTWERK_INDEXED_(MarkerEnableVerticalLine, VARIANT_BOOL, GetMarker, Marker, ToVariantBool(r.EnableVerticalLine),
                  r->EnableVerticalLine = FromVariantBool(value), NO_FLAGS)
PLOTWERK_INDEXED_(MarkerEnableHorizontalLine, VARIANT_BOOL, GetMarker, Marker, ToVariantBool(r.EnableHorizontalLine),
                  r->EnableHorizontalLine = FromVariantBool(value), NO_FLAGS)
PLOTWERK_INDEXED_(MarkerFullLength, VARIANT_BOOL, GetMarker, Marker, ToVariantBool(r.FullLength),
                  r->FullLength = FromVariantBool(value), NO_FLAGS)
PLOTWERK_INDEXED_(MarkerLineWidth, LONG, GetMarker, Marker, r.LineWidth, r->LineWidth = value, NO_FLAGS)
PLOTWERK_INDEXED_(MarkerColor, LONG, GetMarker, Marker, r.Color, r->Color = value, NO_FLAGS)
PLOTWERK_INDEXED_(MarkerDataSetX, LONG, GetMarker, Marker, r.DataSetX, r->DataSetX = value, NO_FLAGS)
PLOTWERK_INDEXED_(MarkerDataSetY, LONG, GetMarker, Marker, r.DataSetY, r->DataSetY = value, NO_FLAGS)
PLOTWERK_INDEXED_(MarkerDisplayDataArrayAdd, LONG, GetMarkerDisplay, MarkerDisplay, r.Add, r->Add = value, NO_FLAGS)
PLOTWERK_INDEXED_(MarkerDisplayDataArraySubtract, LONG, GetMarkerDisplay, MarkerDisplay, r.Subtract,
                  r->Subtract = value, NO_FLAGS)
PLOTWERK_INDEXED_(AnnotationValueX, DOUBLE, GetAnnotation, Annotation, r.ValueX, r->ValueX = value, NO_FLAGS)
PLOTWERK_INDEXED_(AnnotationColor, LONG, GetAnnotation, Annotation, r.Color, r->Color = value, NO_FLAGS)
PLOTWERK_INDEXED_(AnnotationLineWidth, LONG, GetAnnotation, Annotation, r.LineWidth, r->LineWidth = value, NO_FLAGS)

// Indexed texts.
#define PLOTWERK_INDEXED_TEXT_(name, record, grow, field, flagsStmt)           \
  template <class I>                                                          \
  STDMETHODIMP CPlotwerkMembers<I>::get_##name(LONG Index, BSTR* value) {    \
    return Read([&]() -> HRESULT {                                            \
      if (HRESULT hr = CheckGet(Index, value)) return hr;                     \
      return HandOut(m_view.Model().record(Index).field, value);             \
    });                                                                       \
  }                                                                           \
  template <class I>                                                          \
  STDMETHODIMP CPlotwerkMembers<I>::put_##name(LONG Index, BSTR value) {     \
    return Change([&]() -> HRESULT {                                          \
      if (BadIndex(Index)) return RecordError(E_INVALIDARG);                  \
      CDiagramModel& model = m_view.Model();                                  \
      auto* r = model.grow(Index);                                            \
      if (!r) return RecordOutOfMemory();                                     \
      if (HRESULT hr = CopyText(value, &r->field)) return hr;                 \
      flagsStmt;                                                              \
      return S_OK;                                                            \
    });                                                                       \
  }

PLOTWERK_INDEXED_TEXT_(MarkerDisplayName, GetMarkerDisplay, MarkerDisplay, Name, LAYOUT_FLAG)
PLOTWERK_INDEXED_TEXT_(AnnotationText, GetAnnotation, Annotation, Text, NO_FLAGS)

// Table sizes.
#define PLOTWERK_TABLE_SIZE_(name, count, resize, flagsStmt)           \
  template <class I>                                                  \
  STDMETHODIMP CPlotwerkMembers<I>::get_##name(LONG* value) {        \
    return Read([&]() -> HRESULT {                                    \
      if (HRESULT hr = CheckGet(value)) return hr;                    \
      *value = m_view.Model().count();                                \
      return S_OK;                                                    \
    });                                                               \
  }                                                                   \
  template <class I>                                                  \
  STDMETHODIMP CPlotwerkMembers<I>::put_##name(LONG value) {         \
    return Change([&]() -> HRESULT {                                  \
      if (BadSize(value)) return RecordError(E_INVALIDARG);           \
      CDiagramModel& model = m_view.Model();                          \
      if (HRESULT hr = model.resize(value)) return hr;                \
      flagsStmt;                                                      \
      return S_OK;                                                    \
    });                                                               \
  }

PLOTWERK_TABLE_SIZE_(MarkerArraySize, MarkerArraySize, SetMarkerArraySize, NO_FLAGS)
PLOTWERK_TABLE_SIZE_(MarkerDisplayArraySize, MarkerDisplayArraySize, SetMarkerDisplayArraySize, LAYOUT_FLAG)
PLOTWERK_TABLE_SIZE_(AnnotationArraySize, AnnotationArraySize, SetAnnotationArraySize, NO_FLAGS)

// ---- axes ----

#define PLOTWERK_UNIT_MEMBERS_(axis, flagsStmt)                                                 \
  template <class I>                                                                           \
  STDMETHODIMP CPlotwerkMembers<I>::SetScaleUnitFactor##axis(LONG Index, DOUBLE Factor) {      \
    return Change([&]() -> HRESULT {                                                           \
      if (BadIndex(Index) || !(Factor >= 1e-20)) return RecordError(E_INVALIDARG);             \
      CDiagramModel& model = m_view.Model();                                                   \
      if (HRESULT hr = model.Scale##axis().SetUnitFactor(Index, Factor)) return hr;            \
      flagsStmt;                                                                               \
      return S_OK;                                                                             \
    });                                                                                        \
  }                                                                                            \
  template <class I>                                                                           \
  STDMETHODIMP CPlotwerkMembers<I>::SetScaleUnitString##axis(LONG Index, BSTR Unit) {          \
    return Change([&]() -> HRESULT {                                                           \
      if (BadIndex(Index)) return RecordError(E_INVALIDARG);                                   \
      CDiagramModel& model = m_view.Model();                                                   \
      CSafeString unit;                                                                        \
      if (HRESULT hr = CopyText(Unit, &unit)) return hr;                                       \
      if (HRESULT hr = model.Scale##axis().SetUnitName(Index, unit)) return hr;                \
      flagsStmt;                                                                               \
      return S_OK;                                                                             \
    });                                                                                        \
  }

PLOTWERK_UNIT_MEMBERS_(X, NO_FLAGS)
PLOTWERK_UNIT_MEMBERS_(Y, LAYOUT_FLAG)

// One axis property: get reads the scale; put stores, optionally
// recomputes (its result is the member's), and needs a new layout.
#define PLOTWERK_SCALE_(name, type, axis, getExpr, setStmt)                \
  template <class I>                                                      \
  STDMETHODIMP CPlotwerkMembers<I>::get_##name(type* value) {            \
    return Read([&]() -> HRESULT {                                        \
      if (HRESULT hr = CheckGet(value)) return hr;                        \
      const CDiagramScale& s = m_view.Model().Scale##axis();              \
      *value = getExpr;                                                   \
      return S_OK;                                                        \
    });                                                                   \
  }                                                                       \
  template <class I>                                                      \
  STDMETHODIMP CPlotwerkMembers<I>::put_##name(type value) {             \
    return Change([&]() -> HRESULT {                                      \
      CDiagramModel& model = m_view.Model();                              \
      CDiagramScale& s = model.Scale##axis();                             \
      model.LayoutNeeded = TRUE;                                          \
      setStmt;                                                            \
    });                                                                   \
  }

#define RECOMPUTED(stmt)                        \
  if (HRESULT hr = (stmt); FAILED(hr)) return hr; \
  return s.Recompute(true)

#define PLOTWERK_AXIS_PAIR_(suffix, type, getExpr, setStmt)         \
  PLOTWERK_SCALE_(suffix##X, type, X, getExpr, setStmt)             \
  PLOTWERK_SCALE_(suffix##Y, type, Y, getExpr, setStmt)

template <class I>
STDMETHODIMP CPlotwerkMembers<I>::get_ScaleAxisNameX(BSTR* value) {
  // Written out by hand because PLOTWERK_SCALE_ assigns its expression straight to *value, while a
  // text needs a new BSTR and can fail on the way.
  return Read([&]() -> HRESULT {
    // HandOut writes through the pointer without a test, so a null must be turned away first.
    if (HRESULT hr = CheckGet(value)) return hr;
    // The BSTR is built within the body, under the shared lock, so no Change can replace the name
    // while it is being copied.
    return HandOut(m_view.Model().ScaleX().GetAxisName(), value);
  });
}
// Same path as for X, on the Y scale: pointer check, copy under the shared lock, and an empty BSTR
// if the name is null.
template <class I>
STDMETHODIMP CPlotwerkMembers<I>::get_ScaleAxisNameY(BSTR* value) {
  return Read([&]() -> HRESULT {
    if (HRESULT hr = CheckGet(value)) return hr;
    return HandOut(m_view.Model().ScaleY().GetAxisName(), value);
  });
}
// The text is converted into a local first, so running out of memory there leaves the scale's name
// as it was. LayoutNeeded is set only once SetAxisName has accepted the name. The PLOTWERK_SCALE_
// puts do it the other way round: they set the flag before their setter, so it stays set even when
// the setter or the recompute fails.
#define PLOTWERK_AXIS_NAME_PUT_(axis)                                           \
  template <class I>                                                           \
  STDMETHODIMP CPlotwerkMembers<I>::put_ScaleAxisName##axis(BSTR value) {      \
    return Change([&]() -> HRESULT {                                           \
      CSafeString name;                                                        \
      if (HRESULT hr = CopyText(value, &name)) return hr;                      \
      if (HRESULT hr = m_view.Model().Scale##axis().SetAxisName(name)) return hr; \
      m_view.Model().LayoutNeeded = TRUE;                                      \
      return S_OK;                                                             \
    });                                                                        \
  }
// Both expansions need CopyText and Change from above. The axis pairs that follow end their put
// with RECOMPUTED: a failed setter returns at once, otherwise the result of Recompute(true)
// becomes the body's result, so a setting may be stored although the member reports a failure.
PLOTWERK_AXIS_NAME_PUT_(X)
PLOTWERK_AXIS_NAME_PUT_(Y)

PLOTWERK_AXIS_PAIR_(ScaleMaximumNumberTicks, LONG, s.GetMaximumNumberTicks(),
                    RECOMPUTED(s.SetMaximumNumberTicks(value)))
PLOTWERK_AXIS_PAIR_(ScaleIntegerScaling, VARIANT_BOOL, ToVariantBool(s.GetIntegerScaling()),
                    RECOMPUTED(s.SetIntegerScaling(FromVariantBool(value) != FALSE)))
PLOTWERK_AXIS_PAIR_(ScaleAutoScaleMode, LONG, s.GetAutoScaleMode(), RECOMPUTED(s.SetAutoScaleMode(value)))
PLOTWERK_AXIS_PAIR_(ScaleLogarithmic, VARIANT_BOOL, ToVariantBool(s.IsLogarithmic()),
                    RECOMPUTED(s.SetLogarithmic(FromVariantBool(value) != FALSE)))

// Start and end: put asks for a view range; get first brings the data
// ranges up to date and answers what the axis uses.
#define PLOTWERK_RANGE_(name, axis, getter, setter)                        \
  template <class I>                                                      \
  STDMETHODIMP CPlotwerkMembers<I>::get_##name(DOUBLE* value) {          \
    return Read(                                                          \
        [&]() -> HRESULT {                                                \
          if (HRESULT hr = CheckGet(value)) return hr;                    \
          if (HRESULT hr = m_view.Model().ComputeDataRanges()) return hr; \
          *value = m_view.Model().Scale##axis().getter();                 \
          return S_OK;                                                    \
        },                                                                \
        true);                                                            \
  }                                                                       \
  template <class I>                                                      \
  STDMETHODIMP CPlotwerkMembers<I>::put_##name(DOUBLE value) {           \
    return Change([&]() -> HRESULT {                                      \
      m_view.Model().LayoutNeeded = TRUE;                                 \
      return m_view.Model().Scale##axis().setter(value);                  \
    });                                                                   \
  }
PLOTWERK_RANGE_(ScaleStartX, X, GetStart, SetViewStart)
PLOTWERK_RANGE_(ScaleEndX, X, GetEnd, SetViewEnd)
PLOTWERK_RANGE_(ScaleStartY, Y, GetStart, SetViewStart)
PLOTWERK_RANGE_(ScaleEndY, Y, GetEnd, SetViewEnd)

// Both axes at once; the get reads the X axis.
#define PLOTWERK_BOTH_AXES_(name, getter, setter, flagsStmt)               \
  template <class I>                                                      \
  STDMETHODIMP CPlotwerkMembers<I>::get_##name(LONG* value) {            \
    return Read([&]() -> HRESULT {                                        \
      if (HRESULT hr = CheckGet(value)) return hr;                        \
      *value = m_view.Model().ScaleX().getter();                          \
      return S_OK;                                                        \
    });                                                                   \
  }                                                                       \
  template <class I>                                                      \
  STDMETHODIMP CPlotwerkMembers<I>::put_##name(LONG value) {             \
    return Change([&]() -> HRESULT {                                      \
      CDiagramModel& model = m_view.Model();                              \
      model.ScaleX().setter(value);                                       \
      model.ScaleY().setter(value);                                       \
      flagsStmt;                                                          \
      return S_OK;                                                        \
    });                                                                   \
  }
PLOTWERK_BOTH_AXES_(ScaleAxisColor, GetAxisColour, SetAxisColour, NO_FLAGS)
PLOTWERK_BOTH_AXES_(ScaleLineWidth, GetLineWidth, SetLineWidth, LAYOUT_FLAG)
PLOTWERK_BOTH_AXES_(ScaleAxisNameTextSize, GetAxisNameTextSize, SetAxisNameTextSize, LAYOUT_FLAG)
PLOTWERK_BOTH_AXES_(ScaleTickTextSize, GetTickTextSize, SetTickTextSize, LAYOUT_FLAG)

// ---- appearance ----

#define PLOTWERK_APPEARANCE_(name, type, getExpr, setStmt, flagsStmt)      \
  template <class I>                                                      \
  STDMETHODIMP CPlotwerkMembers<I>::get_##name(type* value) {            \
    return Read([&]() -> HRESULT {                                        \
      if (HRESULT hr = CheckGet(value)) return hr;                        \
      const CDiagramModel& model = m_view.Model();                        \
      *value = getExpr;                                                   \
      return S_OK;                                                        \
    });                                                                   \
  }                                                                       \
  template <class I>                                                      \
  STDMETHODIMP CPlotwerkMembers<I>::put_##name(type value) {             \
    return Change([&]() -> HRESULT {                                      \
      CDiagramModel& model = m_view.Model();                              \
      setStmt;                                                            \
      flagsStmt;                                                          \
      return S_OK;                                                        \
    });                                                                   \
  }
#define PLOTWERK_FIELD_(name, flagsStmt) PLOTWERK_APPEARANCE_(name, LONG, model.name, model.name = value, flagsStmt)
#define PLOTWERK_BOOL_FIELD_(name) \
  PLOTWERK_APPEARANCE_(name, VARIANT_BOOL, ToVariantBool(model.name), model.name = FromVariantBool(value), LAYOUT_FLAG)

PLOTWERK_FIELD_(BackgroundColor, NO_FLAGS)
PLOTWERK_APPEARANCE_(TextColor, LONG, model.GetTextColor(), model.SetTextColor(value), NO_FLAGS)
PLOTWERK_APPEARANCE_(GridColor, LONG, model.GridColor, model.SetGridColor(value), NO_FLAGS)
PLOTWERK_FIELD_(GridLineWidth, NO_FLAGS)
PLOTWERK_FIELD_(GraphNameTextSize, LAYOUT_FLAG)
PLOTWERK_BOOL_FIELD_(DrawScaleX)
PLOTWERK_BOOL_FIELD_(DrawScaleY)
PLOTWERK_BOOL_FIELD_(EqualResolution)
PLOTWERK_FIELD_(MarkerTextSize, LAYOUT_FLAG)
PLOTWERK_FIELD_(MarkerGridColor, NO_FLAGS)
PLOTWERK_FIELD_(MarkerGridLineWidth, NO_FLAGS)
PLOTWERK_FIELD_(HeadingTextSize, LAYOUT_FLAG)
PLOTWERK_FIELD_(BottomTextSize, LAYOUT_FLAG)

#define PLOTWERK_TEXT_(name)                                          \
  template <class I>                                                 \
  STDMETHODIMP CPlotwerkMembers<I>::get_##name(BSTR* value) {       \
    return Read([&]() -> HRESULT {                                   \
      if (HRESULT hr = CheckGet(value)) return hr;                   \
      return HandOut(m_view.Model().name, value);                    \
    });                                                              \
  }                                                                  \
  template <class I>                                                 \
  STDMETHODIMP CPlotwerkMembers<I>::put_##name(BSTR value) {        \
    return Change([&]() -> HRESULT {                                 \
      if (HRESULT hr = CopyText(value, &m_view.Model().name)) return hr; \
      m_view.Model().LayoutNeeded = TRUE;                            \
      return S_OK;                                                   \
    });                                                              \
  }
PLOTWERK_TEXT_(HeadingText)
PLOTWERK_TEXT_(BottomText)

// ---- methods ----

template <class I>
STDMETHODIMP CPlotwerkMembers<I>::Rescale() {
  // Going through Change gives Update the exclusive lock and, if it succeeds, the same
  // notification and repaint as a property put. Within a modification group that repaint waits as
  // well.
  return Change([&]() -> HRESULT { return m_view.Model().Update(); });
}

// Opens a group of changes whose repaint waits for EndMultiPropertyModification. The puts in
// between still take the lock one by one, so other threads can read the model between them and see
// a group half done.
template <class I>
STDMETHODIMP CPlotwerkMembers<I>::BeginMultiPropertyModification() {
  // Takes the lock directly and not through Change, since opening a group changes no content and
  // must not notify or repaint.
  CExclusiveLockGuard hold(m_view.Lock());
  // A counter and not a flag, so calls can nest: two Begins give depth 2, and UpdateStep defers
  // for any depth above zero.
  ++m_modificationDepth;
  return S_OK;
}

// Lowers the depth and makes up for the repaint that UpdateStep put off. OnContentChanged is not
// called here, because UpdateStep has already done so for each change. Each call is meant to pair
// with one BeginMultiPropertyModification; the depth is lowered without a test.
template <class I>
STDMETHODIMP CPlotwerkMembers<I>::EndMultiPropertyModification() {
  CExclusiveLockGuard hold(m_view.Lock());
  // Done before the repaint is tried, so the depth has gone down even if Invalidate fails below.
  --m_modificationDepth;
  // The pending flag alone decides: a group without a successful change ends without a repaint,
  // because failed bodies do not reach UpdateStep.
  if (!m_changePending) return S_OK;
  // On failure the flag stays set, so the repaint is still owed and a later call of this method
  // tries it again.
  if (HRESULT hr = m_view.Invalidate(); FAILED(hr)) return hr;
  // Cleared only after Invalidate succeeded. Left set, it would make the next group repaint even
  // if nothing had changed in it.
  m_changePending = FALSE;
  return S_OK;
}

// The member bodies are in this file, so other files can only link to the two versions
// instantiated here; another interface needs a line of its own. These lines must stay last: an
// explicit instantiation covers only those members whose definition comes before it, and a body
// added below would be missing at link time.
template class CPlotwerkMembers<IPlotwerkWindow>;
// Both versions come from the same bodies, so a change to a macro or member above alters window
// and control alike.
template class CPlotwerkMembers<IPlotwerkControl>;
