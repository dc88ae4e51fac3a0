#pragma once
// IYrelTable: the automation interface of both table classes (sizes, texts,
// flags, widths, colours, data columns with units, selection, scrolling,
// the current row and the tabbed text), IYrelTableWindow of the table
// window class ("Plotwerk.Table"), and the events _IYrelTableEvents.
// Colours are OLE colour values; row and column arguments come first.
#include "interfaces/plotwerk/PlotwerkEvents.h"
#include "interfaces/plotwerk/PlotwerkTypes.h"
#include "platform/com/DispatchInterface.h"

#define YREL_TABLE_INDEXED_RW_(M, dispid, name, type)                        \
  M(PROPGET, dispid, name, (LONG Index, RETVAL type * value)) \
  M(PROPPUT, dispid, name, (LONG Index, type value))
#define YREL_TABLE_CELL_RW_(M, dispid, name, type)                                   \
  M(PROPGET, dispid, name, (LONG Row, LONG Column, RETVAL type * value)) \
  M(PROPPUT, dispid, name, (LONG Row, LONG Column, type value))

#define IYRELTABLE_MEMBERS(M)                                                                                   \
  YREL_DISP_RW(M, 1, Columns, LONG)                                                                            \
  YREL_DISP_RW(M, 2, Rows, LONG)                                                                               \
  YREL_TABLE_INDEXED_RW_(M, 10, HeadingText, BSTR)                                                             \
  YREL_TABLE_CELL_RW_(M, 11, CellText, BSTR)                                                                   \
  YREL_TABLE_INDEXED_RW_(M, 12, UseRow, VARIANT_BOOL)                                                          \
  YREL_TABLE_INDEXED_RW_(M, 13, UseColumn, VARIANT_BOOL)                                                       \
  YREL_TABLE_INDEXED_RW_(M, 20, ColumnTextAlign, enumYrelTableTextAlign)                                       \
  YREL_TABLE_INDEXED_RW_(M, 21, ColumnWidth, LONG)                                                             \
  YREL_DISP_RW(M, 22, ColumnArrangeMode, enumYrelTableColumnArrangeMode)                                      \
  M(METHOD, 23, GetOptimalTotalWidth, (RETVAL LONG * Width))                                                   \
  M(METHOD, 24, GetHeadingHeight, (RETVAL LONG * Height))                                                      \
  M(METHOD, 25, GetBodyCellHeight, (RETVAL LONG * Height))                                                     \
  YREL_DISP_RW(M, 30, FillColor, LONG)                                                                         \
  YREL_TABLE_CELL_RW_(M, 31, CellFillColor, LONG)                                                              \
  YREL_DISP_RW(M, 32, TextColor, LONG)                                                                         \
  YREL_TABLE_CELL_RW_(M, 33, CellTextColor, LONG)                                                              \
  YREL_DISP_RW(M, 34, SelectionColor, LONG)                                                                    \
  YREL_DISP_RW(M, 35, GridColor, LONG)                                                                         \
  M(METHOD, 40, SetDataDouble, (LONG Column, LONG StartRow, LONG ArraySize, DOUBLE * Values))                  \
  M(METHOD, 41, SetDataLong, (LONG Column, LONG StartRow, LONG ArraySize, LONG * Values))                      \
  M(METHOD, 42, SetDataByte, (LONG Column, LONG StartRow, LONG ArraySize, BYTE * Values))                      \
  M(METHOD, 43, SetDataEquidistant, (LONG Column, LONG StartRow, LONG Size, DOUBLE FirstValue, DOUBLE Distance)) \
  M(METHOD, 44, SetDataCallback, (LONG Column, LONG StartRow, LONG Size, IUnknown * Callback))                 \
  M(METHOD, 45, SetResolution, (LONG Column, DOUBLE Resolution))                                               \
  M(METHOD, 46, SetUnitFactor, (LONG Column, LONG Index, DOUBLE Factor))                                       \
  M(METHOD, 47, SetUnitString, (LONG Column, LONG Index, BSTR Unit))                                           \
  M(METHOD, 48, UseCellTextInsteadOfData, (LONG Row, LONG Column, VARIANT_BOOL CellText))                      \
  YREL_TABLE_INDEXED_RW_(M, 50, RowSelected, VARIANT_BOOL)                                                     \
  M(METHOD, 51, DeselectAllRows, ())                                                                           \
  YREL_DISP_RW(M, 60, FirstVisibleRow, LONG)                                                                   \
  YREL_DISP_RW(M, 61, HorizontalOffset, LONG)                                                                  \
  YREL_DISP_RW(M, 62, CurrentDisplayRow, LONG)                                                                 \
  YREL_DISP_RW(M, 63, CurrentDataRow, LONG)                                                                    \
  M(METHOD, 64, GetNumberDisplayRows, (RETVAL LONG * Count))                                                   \
  M(METHOD, 65, DisplayRowToDataRow, (LONG DisplayRow, RETVAL LONG * DataRow))                                 \
  M(METHOD, 66, DataRowToDisplayRow, (LONG DataRow, RETVAL LONG * DisplayRow))                                 \
  M(METHOD, 74, GetTabbedText, (RETVAL BSTR * Text))                                                           \
  M(METHOD, 80, BeginMultiPropertyModification, ())                                                            \
  M(METHOD, 81, EndMultiPropertyModification, ())

YREL_DUAL_INTERFACE(IYrelTable, IDispatch, IYRELTABLE_MEMBERS, 0x710B5840, 0x9A45, 0x483D, 0x98, 0x2A, 0xED, 0x37, 0x3A,
                    0x01, 0x71, 0x49);

#define IYRELTABLEWINDOW_MEMBERS(M)                                          \
  M(METHOD, 90, Create, (LONG ParentWindowHandle))                         \
  M(METHOD, 91, GetWindowHandle, (RETVAL LONG * Handle))                   \
  M(METHOD, 92, Move, (LONG Left, LONG Top, LONG Width, LONG Height))      \
  M(METHOD, 93, Show, (VARIANT_BOOL Show))

YREL_DUAL_INTERFACE(IYrelTableWindow, IYrelTable, IYRELTABLEWINDOW_MEMBERS, 0xB5FFD0BB, 0x21C1, 0x48C0, 0xBB, 0x08,
                    0x11, 0xA9, 0x9F, 0x26, 0xBE, 0x91);

enum enumYrelTableEventEventDispids {
  YrelTableEventDispid_FirstVisibleRowChanged = 1,
  YrelTableEventDispid_HorizontalOffsetChanged = 2,
  YrelTableEventDispid_CurrentRowChanged = 3,
};

struct _IYrelTableEvents : IDispatch {
 protected:
  ~_IYrelTableEvents() = default;
};
YREL_DECLARE_IID(_IYrelTableEvents, 0x2E77C139, 0x04C9, 0x4557, 0xBC, 0x0E, 0xFA, 0xA8, 0x01, 0x4F, 0x45, 0xEE);

// The table control class's default interface: IYrelTable, nothing added.
#define IYRELTABLECONTROL_MEMBERS(M)
YREL_DUAL_INTERFACE(IYrelTableControl, IYrelTable, IYRELTABLECONTROL_MEMBERS, 0x4B4B6CC2, 0x4D58, 0x4695, 0xB2,
                    0xB1, 0xCF, 0x52, 0x26, 0xBB, 0x45, 0x3E);
