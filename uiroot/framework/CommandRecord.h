#pragma once
// CCommandRecord<Owner>: one named command of a command group: the dotted
// name, the group's own command identifier (the first argument of every
// callback), the distributor's handle (0 while unregistered), the range the
// range questions answer without callbacks, and 23 optional callbacks,
// member functions of the owning group class, in the order of the
// IYrelCommandServer methods. What a command is follows from the callbacks it
// carries. Copying a record copies every field, the distributor handle too.
#include <cfloat>

#include "interfaces/uiroot/Frontis.h"
#include "uiroot/framework/CommandText.h"

namespace frontis {

template <class Owner>
struct CCommandRecord {
  CCommandText Name;
  LONG CommandId = 0;
  LONG DistributorHandle = 0;
  double Minimum = -DBL_MAX;
  double Maximum = DBL_MAX;

  int (Owner::*IsVisible)(LONG id) = nullptr;
  int (Owner::*IsEnabled)(LONG id) = nullptr;
  int (Owner::*IsChecked)(LONG id) = nullptr;
  double (Owner::*GetMinimum)(LONG id) = nullptr;
  double (Owner::*GetMaximum)(LONG id) = nullptr;
  LONG (Owner::*GetListSize)(LONG id) = nullptr;
  BOOL (Owner::*GetListString)(LONG id, LONG index, CCommandText& text) = nullptr;
  OLE_COLOR (Owner::*GetListColor)(LONG id, LONG index) = nullptr;
  double (Owner::*GetListDoubleValue)(LONG id, LONG index) = nullptr;
  LONG (Owner::*GetListLongValue)(LONG id, LONG index) = nullptr;
  double (Owner::*GetDoubleValue)(LONG id) = nullptr;
  LONG (Owner::*GetLongValue)(LONG id) = nullptr;
  BOOL (Owner::*GetStringValue)(LONG id, CCommandText& text) = nullptr;
  OLE_COLOR (Owner::*GetColor)(LONG id) = nullptr;
  HRESULT (Owner::*GetInterface)(LONG id, IUnknown** object) = nullptr;
  BOOL (Owner::*ExecuteCommand)(LONG id) = nullptr;
  BOOL (Owner::*ExecuteListCommand)(LONG id, LONG index) = nullptr;
  BOOL (Owner::*ExecuteListSelection)(LONG id, LONG index) = nullptr;
  BOOL (Owner::*SetDoubleValue)(LONG id, double value) = nullptr;
  BOOL (Owner::*SetLongValue)(LONG id, LONG value) = nullptr;
  BOOL (Owner::*SetStringValue)(LONG id, const char* text) = nullptr;  // null for a null BSTR
  BOOL (Owner::*SetColor)(LONG id, OLE_COLOR color) = nullptr;
  BOOL (Owner::*RequestForServer)(LONG id, const char* parameters) = nullptr;
};

}  // namespace frontis
