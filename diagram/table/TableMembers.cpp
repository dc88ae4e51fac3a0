/*
 * Implements the table's COM properties and methods once, as a template over the interface, for
 * both the window and the control. Getters go through Read, which holds the view's lock shared
 * while a lambda copies values out of the table. Setters go through Change, which holds it
 * exclusively, runs the lambda, reports content changes and then has the view update itself.
 * Between BeginMultiPropertyModification and EndMultiPropertyModification the update is put off
 * and only noted as pending. Macros generate the get and put pairs, so a new property normally
 * needs just its expressions, the kind of update and whether it counts as content.
 */
#include "diagram/table/TableMembers.h"

#include <cstring>
#include <string>

#include "dataserver/foundation/ErrorRegistry.h"
#include "platform/com/Bstr.h"

namespace {

using Follow = CTableView::Follow;

// VARIANT_TRUE is -1, not 1, so a BOOL cannot simply be cast.
VARIANT_BOOL ToVariantBool(BOOL value) { return value ? VARIANT_TRUE : VARIANT_FALSE; }
// Takes any nonzero value as true, since some clients pass 1 instead of VARIANT_TRUE; -1 is masked
// to 0xFFFF and 1 stays 1.
BOOL FromVariantBool(VARIANT_BOOL value) { return (static_cast<LONG>(value) & 0xFFFF) != 0 ? TRUE : FALSE; }

// Cuts the text at its first zero character, because a BSTR may hold zeros inside while the table
// takes C strings: "ab", a zero and "cd" become "ab" with size 2.
std::string TextOf(BSTR text) {
  std::string utf8 = yrel::com::BstrToUtf8(text);
  utf8.resize(std::strlen(utf8.c_str()));
  return utf8;
}

// Makes a new BSTR that the caller owns and must free, as COM expects of out parameters. A null
// text is handed out as an empty string, and a null result is reported as out of memory.
HRESULT HandOut(const char* text, BSTR* out) {
  *out = yrel::com::BstrFromUtf8(text ? text : "");
  return *out ? S_OK : RecordOutOfMemory();
}

// Has to run before the first write through an out pointer; a null one is recorded and refused
// with E_INVALIDARG.
template <class T>
HRESULT CheckOut(T* out) {
  return out ? S_OK : RecordError(E_INVALIDARG);
}

}  // namespace

// The lock lasts exactly as long as the body runs, so the body must copy out what it needs and
// keep no reference into the table. Its result goes back to the client unchanged.
template <class I>
template <class F>
HRESULT CYrelTableMembers<I>::Read(F body) {
  CSharedLockGuard hold(m_view.Lock());
  return body(m_view.Table());
}

// Runs one change and its consequences under a single exclusive lock, so no reader sees the table
// between the change and the update. The body must return a failure code if it refuses the value.
template <class I>
template <class F>
HRESULT CYrelTableMembers<I>::Change(Follow follow, bool content, F body) {
  CExclusiveLockGuard hold(m_view.Lock());
  // A failing body ends the call before any notice, pending mark or update.
  if (HRESULT hr = body(m_view.Table()); FAILED(hr)) return hr;
  // Stands before the batch test, so content changes are reported one by one even while the update
  // is put off.
  if (content) OnContentChanged();
  // Only the fact of a change is kept, not its kind: a colour set inside a batch, normally a
  // Redraw, is followed by the Recalculate that the end of the batch asks for.
  if (m_modificationDepth > 0) {
    m_changePending = TRUE;
    return S_OK;
  }
  // The update's result becomes the setter's result, so a setter can fail here although the table
  // already holds the new value.
  return m_view.Update(follow);
}

// A plain property: get answers an expression of the table t; put runs a
// statement returning an HRESULT.
#define YREL_TABLE_PROPERTY_(name, type, getExpr, putExpr, follow, content)           \
  template <class I>                                                                   \
  STDMETHODIMP CYrelTableMembers<I>::get_##name(type* value) {                        \
    return Read([&](CDataTable& t) -> HRESULT {                                        \
      if (HRESULT hr = CheckOut(value)) return hr;                                     \
      *value = getExpr;                                                                \
      return S_OK;                                                                     \
    });                                                                                \
  }                                                                                    \
  template <class I>                                                                   \
  STDMETHODIMP CYrelTableMembers<I>::put_##name(type value) {                         \
    return Change(Follow::follow, content, [&](CDataTable& t) -> HRESULT { putExpr; }); \
  }

// Here getExpr is a run of statements that must itself return, unlike the plain property's single
// expression. The expressions may use Index, value and t. The preprocessor splits arguments at
// commas outside parentheses, and braces do not protect them, so a declaration such as "LONG a,
// b;" would break the call.
#define YREL_TABLE_INDEXED_(name, type, getExpr, putExpr, follow, content)                       \
  template <class I>                                                                              \
  STDMETHODIMP CYrelTableMembers<I>::get_##name(LONG Index, type* value) {                       \
    return Read([&](CDataTable& t) -> HRESULT {                                                   \
      if (HRESULT hr = CheckOut(value)) return hr;                                                \
      getExpr;                                                                                    \
    });                                                                                           \
  }                                                                                               \
  template <class I>                                                                              \
  STDMETHODIMP CYrelTableMembers<I>::put_##name(LONG Index, type value) {                        \
    return Change(Follow::follow, content, [&](CDataTable& t) -> HRESULT { putExpr; });            \
  }

// Same scheme for a single cell; the expressions see Row, Column, value and t.
#define YREL_TABLE_CELL_(name, type, getExpr, putExpr, follow, content)                          \
  template <class I>                                                                              \
  STDMETHODIMP CYrelTableMembers<I>::get_##name(LONG Row, LONG Column, type* value) {            \
    return Read([&](CDataTable& t) -> HRESULT {                                                   \
      if (HRESULT hr = CheckOut(value)) return hr;                                                \
      getExpr;                                                                                    \
    });                                                                                           \
  }                                                                                               \
  template <class I>                                                                              \
  STDMETHODIMP CYrelTableMembers<I>::put_##name(LONG Row, LONG Column, type value) {             \
    return Change(Follow::follow, content, [&](CDataTable& t) -> HRESULT { putExpr; });            \
  }

// Columns and Rows each resize one dimension and pass the other through as it stands: Rows = 5 on
// a table of 3 columns calls SetSize(5, 3). Negative counts are refused before the table is
// touched.
YREL_TABLE_PROPERTY_(Columns, LONG, t.GetColumnCount(),
                     return value < 0 ? RecordError(E_INVALIDARG) : t.SetSize(t.GetRowCount(), value), Recalculate,
                     true)
YREL_TABLE_PROPERTY_(Rows, LONG, t.GetRowCount(),
                     return value < 0 ? RecordError(E_INVALIDARG) : t.SetSize(value, t.GetColumnCount()), Recalculate,
                     true)
YREL_TABLE_INDEXED_(HeadingText, BSTR,
                    CSafeString text;
                    if (HRESULT hr = t.GetHeadingText(Index, &text); FAILED(hr)) return hr;
                    return HandOut(text, value),
                    return t.SetHeadingText(Index, TextOf(value).c_str()), Recalculate, true)
YREL_TABLE_CELL_(CellText, BSTR,
                 CSafeString text;
                 if (HRESULT hr = t.GetCellText(Row, Column, &text); FAILED(hr)) return hr;
                 return HandOut(text, value),
                 return t.SetCellText(Row, Column, TextOf(value).c_str()), Recalculate, true)
YREL_TABLE_INDEXED_(UseRow, VARIANT_BOOL, *value = ToVariantBool(t.GetUseRow(Index)); return S_OK,
                    return t.SetUseRow(Index, FromVariantBool(value)), Recalculate, true)
YREL_TABLE_INDEXED_(UseColumn, VARIANT_BOOL, *value = ToVariantBool(t.GetUseColumn(Index)); return S_OK,
                    return t.SetUseColumn(Index, FromVariantBool(value)), Recalculate, true)
YREL_TABLE_INDEXED_(ColumnTextAlign, enumYrelTableTextAlign,
                    const LONG align = t.GetColumnTextAlign(Index);
                    *value = static_cast<enumYrelTableTextAlign>(align >= 1 && align <= 8 ? align : 0);
                    return S_OK,
                    return value < 0 || value > 8 ? RecordError(E_INVALIDARG) : t.SetColumnTextAlign(Index, value),
                    Recalculate, true)
YREL_TABLE_INDEXED_(ColumnWidth, LONG, *value = t.GetColumnWidth(Index); return S_OK,
                    return t.SetColumnWidth(Index, value), Recalculate, true)
YREL_TABLE_PROPERTY_(ColumnArrangeMode, enumYrelTableColumnArrangeMode,
                     static_cast<enumYrelTableColumnArrangeMode>(t.GetColumnArrangeMode()),
                     t.SetColumnArrangeMode(value);
                     return S_OK, Recalculate, true)

#define YREL_TABLE_VALUE_METHOD_(name, expr)                        \
  template <class I>                                               \
  STDMETHODIMP CYrelTableMembers<I>::name(LONG* result) {          \
    return Read([&](CDataTable& t) -> HRESULT {                    \
      if (HRESULT hr = CheckOut(result)) return hr;                \
      *result = expr;                                              \
      return S_OK;                                                 \
    });                                                            \
  }
YREL_TABLE_VALUE_METHOD_(GetOptimalTotalWidth, t.GetOptimalTotalWidth())
YREL_TABLE_VALUE_METHOD_(GetHeadingHeight, t.HeadingHeight)
YREL_TABLE_VALUE_METHOD_(GetBodyCellHeight, t.RowHeight)
YREL_TABLE_VALUE_METHOD_(GetNumberDisplayRows, t.GetNumberDisplayRows())

#define YREL_TABLE_COLOUR_(name, field)                                                                    \
  YREL_TABLE_PROPERTY_(name, LONG, t.field, t.field = value; return S_OK, Redraw, false)
YREL_TABLE_COLOUR_(FillColor, FillColor)
YREL_TABLE_COLOUR_(TextColor, TextColor)
YREL_TABLE_COLOUR_(SelectionColor, SelectionColor)
YREL_TABLE_COLOUR_(GridColor, GridColor)
YREL_TABLE_CELL_(CellFillColor, LONG, *value = t.GetCellFillColor(Row, Column); return S_OK,
                 return t.SetCellFillColor(Row, Column, value), Redraw, false)
YREL_TABLE_CELL_(CellTextColor, LONG, *value = t.GetCellTextColor(Row, Column); return S_OK,
                 return t.SetCellTextColor(Row, Column, value), Redraw, false)

template <class I>
STDMETHODIMP CYrelTableMembers<I>::SetDataDouble(LONG Column, LONG StartRow, LONG ArraySize, DOUBLE* Values) {
  // Values may be null only if ArraySize is zero or negative; the size itself goes on to the
  // table. The pointer carries no length, so ArraySize must match the number of elements the
  // client supplies.
  return Change(Follow::Recalculate, true, [&](CDataTable& t) -> HRESULT {
    if (ArraySize > 0 && !Values) return RecordError(E_INVALIDARG);
    // The table takes the values before the start row, the reverse of the interface's order. Both
    // row arguments are LONG, so swapping them would still compile.
    return t.SetDataDouble(Column, Values, StartRow, ArraySize);
  });
}
template <class I>
STDMETHODIMP CYrelTableMembers<I>::SetDataLong(LONG Column, LONG StartRow, LONG ArraySize, LONG* Values) {
  return Change(Follow::Recalculate, true, [&](CDataTable& t) -> HRESULT {
    if (ArraySize > 0 && !Values) return RecordError(E_INVALIDARG);
    return t.SetDataLong(Column, Values, StartRow, ArraySize);
  });
}
template <class I>
STDMETHODIMP CYrelTableMembers<I>::SetDataByte(LONG Column, LONG StartRow, LONG ArraySize, BYTE* Values) {
  return Change(Follow::Recalculate, true, [&](CDataTable& t) -> HRESULT {
    if (ArraySize > 0 && !Values) return RecordError(E_INVALIDARG);
    return t.SetDataByte(Column, Values, StartRow, ArraySize);
  });
}
template <class I>
STDMETHODIMP CYrelTableMembers<I>::SetDataEquidistant(LONG Column, LONG StartRow, LONG Size, DOUBLE FirstValue,
                                                      DOUBLE Distance) {
  // There is no array to check here: the table receives first value and distance ahead of start
  // row and size, again unlike the interface.
  return Change(Follow::Recalculate, true, [&](CDataTable& t) {
    return t.SetDataEquidistant(Column, FirstValue, Distance, StartRow, Size);
  });
}
template <class I>
STDMETHODIMP CYrelTableMembers<I>::SetDataCallback(LONG Column, LONG StartRow, LONG Size, IUnknown* Callback) {
  // Runs with the exclusive lock held, so whatever the table calls on Callback during this step
  // happens inside the lock.
  return Change(Follow::Recalculate, true,
                [&](CDataTable& t) { return t.SetDataCallback(Column, Callback, StartRow, Size); });
}
template <class I>
STDMETHODIMP CYrelTableMembers<I>::SetResolution(LONG Column, DOUBLE Resolution) {
  return Change(Follow::Recalculate, true, [&](CDataTable& t) { return t.SetResolution(Column, Resolution); });
}
template <class I>
STDMETHODIMP CYrelTableMembers<I>::SetUnitFactor(LONG Column, LONG Index, DOUBLE Factor) {
  return Change(Follow::Recalculate, true, [&](CDataTable& t) { return t.SetUnitFactor(Column, Index, Factor); });
}
template <class I>
STDMETHODIMP CYrelTableMembers<I>::SetUnitString(LONG Column, LONG Index, BSTR Unit) {
  // The converted text is a temporary that lives only until the call returns, so the table has to
  // copy it rather than keep the pointer.
  return Change(Follow::Recalculate, true,
                [&](CDataTable& t) { return t.SetUnitString(Column, Index, TextOf(Unit).c_str()); });
}
template <class I>
STDMETHODIMP CYrelTableMembers<I>::UseCellTextInsteadOfData(LONG Row, LONG Column, VARIANT_BOOL CellText) {
  // Switches a single cell, and counts as content because the text shown there, and with it the
  // column's measured width, may change.
  return Change(Follow::Recalculate, true, [&](CDataTable& t) {
    return t.SetUseCellTextInsteadOfData(Row, Column, FromVariantBool(CellText));
  });
}

// Index is a data row, as in Draw's own query, not a display row. Selecting alters no text or
// size, so a Redraw is enough and no content change is reported.
YREL_TABLE_INDEXED_(RowSelected, VARIANT_BOOL, *value = ToVariantBool(t.IsRowSelected(Index)); return S_OK,
                    return t.SetRowSelected(Index, FromVariantBool(value)), Redraw, false)

template <class I>
STDMETHODIMP CYrelTableMembers<I>::DeselectAllRows() {
  // The table's method returns nothing, but Change tests the body's result, so the lambda supplies
  // S_OK.
  return Change(Follow::Redraw, false, [&](CDataTable& t) {
    t.DeselectAllRows();
    return S_OK;
  });
}

// The setters behind these return nothing, so a put reports success even if the table adjusts the
// value: HorizontalOffset = -5 is stored as 0. They ask for Layout, unlike the colours, which ask
// for Redraw.
#define YREL_TABLE_POSITION_(name, getter, setter) \
  YREL_TABLE_PROPERTY_(name, LONG, t.getter(), t.setter(value); return S_OK, Layout, false)
// FirstVisibleRow and CurrentDisplayRow count display rows, CurrentDataRow counts data rows; the
// two numberings differ as soon as a row is not used.
YREL_TABLE_POSITION_(FirstVisibleRow, GetFirstVisibleRow, SetFirstVisibleRow)
YREL_TABLE_POSITION_(HorizontalOffset, GetHorizontalOffset, SetHorizontalOffset)
YREL_TABLE_POSITION_(CurrentDisplayRow, GetCurrentDisplayRow, SetCurrentDisplayRow)
YREL_TABLE_POSITION_(CurrentDataRow, GetCurrentDataRow, SetCurrentDataRow)

template <class I>
STDMETHODIMP CYrelTableMembers<I>::DisplayRowToDataRow(LONG DisplayRow, LONG* DataRow) {
  // With data rows 0 to 3 and row 1 unused, display row 1 is data row 2. The call succeeds
  // whatever the table answers, so clients must look at the value; Draw takes a negative one as no
  // row.
  return Read([&](CDataTable& t) -> HRESULT {
    if (HRESULT hr = CheckOut(DataRow)) return hr;
    *DataRow = t.DisplayRowToDataRow(DisplayRow);
    return S_OK;
  });
}
template <class I>
STDMETHODIMP CYrelTableMembers<I>::DataRowToDisplayRow(LONG DataRow, LONG* DisplayRow) {
  // The opposite direction: in the same example data row 2 gives display row 1.
  return Read([&](CDataTable& t) -> HRESULT {
    if (HRESULT hr = CheckOut(DisplayRow)) return hr;
    *DisplayRow = t.DataRowToDisplayRow(DataRow);
    return S_OK;
  });
}
template <class I>
STDMETHODIMP CYrelTableMembers<I>::GetTabbedText(BSTR* Text) {
  // The text is built and copied into the BSTR under one shared lock, so all its lines come from
  // the same state of the table. On failure Text is not written.
  return Read([&](CDataTable& t) -> HRESULT {
    if (HRESULT hr = CheckOut(Text)) return hr;
    CSafeString text;
    if (HRESULT hr = t.GetTabbedText(&text); FAILED(hr)) return hr;
    return HandOut(text, Text);
  });
}

template <class I>
STDMETHODIMP CYrelTableMembers<I>::BeginMultiPropertyModification() {
  // The depth is read by Change under this same lock, so it must be altered under it too.
  CExclusiveLockGuard hold(m_view.Lock());
  ++m_modificationDepth;
  return S_OK;
}

template <class I>
STDMETHODIMP CYrelTableMembers<I>::EndMultiPropertyModification() {
  CExclusiveLockGuard hold(m_view.Lock());
  --m_modificationDepth;
  // Nothing is pending if the batch held no changes or all of them failed, and then the view is
  // left alone.
  if (!m_changePending) return S_OK;
  // Recalculate serves whatever mix of changes was put off. The flag is cleared only after
  // success, so a failed update stays pending for a later call.
  if (HRESULT hr = m_view.Update(Follow::Recalculate); FAILED(hr)) return hr;
  m_changePending = FALSE;
  return S_OK;
}

// The template bodies live in this source file, so these two lines create the code that other
// files link against. A further interface needs its own line here.
template class CYrelTableMembers<IYrelTableWindow>;
template class CYrelTableMembers<IYrelTableControl>;
