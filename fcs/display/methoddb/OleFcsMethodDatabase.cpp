/*
 * Answers a client's automation calls by passing them to the method database and its three lists.
 * A call first checks the out pointer and that the database is still attached, then fetches the
 * list it needs, which opens the database on first need, and works on that list's current row. A
 * Move call therefore decides which row later reads and deletes refer to. Whether the work
 * succeeded travels in the returned value: S_OK comes with 0, an empty text or null when the list
 * is missing. The plain members are generated by macros; the beam path's adding and deleting have
 * steps of their own and are written out.
 */
#include "fcs/display/methoddb/OleFcsMethodDatabase.h"

#include <string>

#include "fcs/display/methoddb/FcsMethodDatabase.h"
#include "fcs/display/objects/FcsBeamPath.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "fcs/display/objects/FcsSampleCarrier.h"
#include "platform/afx/OleLock.h"
#include "platform/com/Bstr.h"

BEGIN_DISPATCH_MAP(COleFcsMethodDatabase, CCmdTarget)
  DISP_INTERFACE(IFcsMethodDatabase)
END_DISPATCH_MAP()

BEGIN_INTERFACE_MAP(COleFcsMethodDatabase, CCmdTarget)
  INTERFACE_PART(COleFcsMethodDatabase, IID_IFcsMethodDatabase, IFcsMethodDatabase)
END_INTERFACE_MAP()

COleFcsMethodDatabase::COleFcsMethodDatabase(CFcsMethodDatabase* database) : m_database(database) {
  // The lock on the server is taken after this and given back by the destructor, so the server
  // stays loaded while a client still holds the face, even after the database object has detached
  // it.
  EnableAutomation();
  AfxOleLockApp();
}

COleFcsMethodDatabase::~COleFcsMethodDatabase() { AfxOleUnlockApp(); }

namespace {

// Hands the text out as a new BSTR that the client frees. A null text goes out as an empty one, so
// a null BSTR can only mean that the allocation failed.
HRESULT Text(const char* text, BSTR* value) {
  *value = yrel::com::BstrFromUtf8(text ? text : "");
  return *value ? S_OK : E_OUTOFMEMORY;
}

// Automation's true is -1 in 16 bits, while a BOOL is true for any value but 0: a 1 or a 5 both go
// out as -1.
SHORT Flag(BOOL value) { return value ? -1 : 0; }

// A name looked up as SelectByName does; silent searches show no database
// error (a name not found shows nothing in either form).
BOOL Move(CFcsDatabaseCommandTarget* list, BSTR name, bool silent = false) {
  // The list is null when the database or its table could not be opened. That was reported when
  // the list was asked for, so this only answers FALSE.
  if (!list) return FALSE;
  // The converted name is held in a local variable because c_str() points into it for the length
  // of the search.
  const std::string wanted = yrel::com::BstrToUtf8(name);
  return silent ? list->SelectByNameSilently(wanted.c_str()) : list->SelectByName(wanted.c_str());
}

}  // namespace

// Must be the first statement of a member, once, and in its outermost scope: it returns from the
// member and declares db for the lines after it. The out pointer is tested before the database, so
// a null pointer answers E_POINTER even on a detached face. On either failure nothing is written
// to the out value.
#define FCS_DATABASE_OR_FAIL(value) \
  if (!(value)) return E_POINTER;   \
  if (!m_database) return E_UNEXPECTED; \
  CFcsMethodDatabase& db = *m_database

// The navigation members of one list.
#define FCS_LIST_MEMBERS(prefix, ensure)                                             \
  STDMETHODIMP COleFcsMethodDatabase::prefix##MoveIndex(LONG Index, SHORT* value) {  \
    FCS_DATABASE_OR_FAIL(value);                                                     \
    auto* list = db.ensure();                                                        \
    *value = Flag(list && list->MoveTo(Index));                                      \
    return S_OK;                                                                     \
  }                                                                                  \
  STDMETHODIMP COleFcsMethodDatabase::prefix##Move(BSTR name, SHORT* value) {        \
    FCS_DATABASE_OR_FAIL(value);                                                     \
    *value = Flag(Move(db.ensure(), name));                                          \
    return S_OK;                                                                     \
  }                                                                                  \
  STDMETHODIMP COleFcsMethodDatabase::prefix##MoveSilent(BSTR name, SHORT* value) {  \
    FCS_DATABASE_OR_FAIL(value);                                                     \
    *value = Flag(Move(db.ensure(), name, true));                                    \
    return S_OK;                                                                     \
  }                                                                                  \
  STDMETHODIMP COleFcsMethodDatabase::prefix##Delete(SHORT* value) {                 \
    FCS_DATABASE_OR_FAIL(value);                                                     \
    auto* list = db.ensure();                                                        \
    *value = Flag(list && list->Delete());                                           \
    return S_OK;                                                                     \
  }

// Each use makes four members, for example MethodMoveIndex, MethodMove, MethodMoveSilent and
// MethodDelete. The beam path has no use of it because its delete has to ask first whether methods
// refer to the path.
FCS_LIST_MEMBERS(Method, EnsureMethodList)
FCS_LIST_MEMBERS(SampleCarrier, EnsureSampleCarrierList)

STDMETHODIMP COleFcsMethodDatabase::BeamPathMoveIndex(LONG Index, SHORT* value) {
  FCS_DATABASE_OR_FAIL(value);
  CFcsBeamPath* list = db.EnsureBeamPathList();
  *value = Flag(list && list->MoveTo(Index));
  return S_OK;
}

STDMETHODIMP COleFcsMethodDatabase::BeamPathMove(BSTR name, SHORT* value) {
  FCS_DATABASE_OR_FAIL(value);
  *value = Flag(Move(db.EnsureBeamPathList(), name));
  return S_OK;
}

STDMETHODIMP COleFcsMethodDatabase::BeamPathMoveSilent(BSTR name, SHORT* value) {
  FCS_DATABASE_OR_FAIL(value);
  *value = Flag(Move(db.EnsureBeamPathList(), name, true));
  return S_OK;
}

STDMETHODIMP COleFcsMethodDatabase::BeamPathDelete(SHORT* value) {
  FCS_DATABASE_OR_FAIL(value);
  // The order of the three tests below matters: without a list nothing is checked, and a path in
  // use never reaches Delete. The check also answers TRUE when it cannot be made, so in doubt the
  // beam path stays and the client gets 0.
  CFcsBeamPath* list = db.EnsureBeamPathList();
  // A beam path that methods use stays (the check shows why).
  *value = Flag(list && !db.CheckBeamPathInUse() && list->Delete());
  return S_OK;
}

#define FCS_COUNT(member, ensure)                                 \
  STDMETHODIMP COleFcsMethodDatabase::member(LONG* value) {       \
    FCS_DATABASE_OR_FAIL(value);                                  \
    auto* list = db.ensure();                                     \
    *value = list ? list->GetRecordCount() : 0;                   \
    return S_OK;                                                  \
  }
// A count of 0 stands both for an empty table and for a list that could not be opened; only the
// message shown for the latter tells them apart.
FCS_COUNT(GetMethodCount, EnsureMethodList)
FCS_COUNT(GetSampleCarrierCount, EnsureSampleCarrierList)
FCS_COUNT(GetBeamPathCount, EnsureBeamPathList)

#define FCS_ADD(member, ensure)                                   \
  STDMETHODIMP COleFcsMethodDatabase::member(SHORT* value) {      \
    FCS_DATABASE_OR_FAIL(value);                                  \
    auto* list = db.ensure();                                     \
    *value = Flag(list && list->AddNew());                        \
    return S_OK;                                                  \
  }
FCS_ADD(MethodAdd, EnsureMethodList)
FCS_ADD(SampleCarrierAdd, EnsureSampleCarrierList)

STDMETHODIMP COleFcsMethodDatabase::BeamPathAdd(SHORT* value) {
  FCS_DATABASE_OR_FAIL(value);
  CFcsBeamPath* list = db.EnsureBeamPathList();
  // A row that cannot be added is answered with 0 and S_OK, and no adjustment date is touched,
  // since the current row would still be another beam path.
  if (!list || !list->AddNew()) {
    *value = 0;
    return S_OK;
  }
  list->SetPinholeAdjustment(0);  // a new beam path was never adjusted
  *value = -1;
  return S_OK;
}

// A text column of the method list's current row.
#define FCS_METHOD_TEXT(member)                                          \
  STDMETHODIMP COleFcsMethodDatabase::member(BSTR* value) {              \
    FCS_DATABASE_OR_FAIL(value);                                         \
    CFcsMeasureParameters* list = db.EnsureMethodList();                 \
    return Text(list ? static_cast<const char*>(list->ReadMember(list->member, #member)) : "", value); \
  }
// The macro argument serves three times: as the member's name, as the field of the parameters and,
// turned into a string, as the column read. Only columns whose name equals both others can be
// added here.
FCS_METHOD_TEXT(MethodCategory)
FCS_METHOD_TEXT(MethodStatus)
FCS_METHOD_TEXT(MethodUser)

STDMETHODIMP COleFcsMethodDatabase::MethodName(BSTR* value) {
  FCS_DATABASE_OR_FAIL(value);
  CFcsMeasureParameters* list = db.EnsureMethodList();
  // Whatever ReadMethodName returns lives until the end of this full expression, so the pointer
  // taken from it is still good while Text copies it.
  return Text(list ? static_cast<const char*>(list->ReadMethodName()) : "", value);
}

STDMETHODIMP COleFcsMethodDatabase::MethodDateTime(DATE* value) {
  FCS_DATABASE_OR_FAIL(value);
  CFcsMeasureParameters* list = db.EnsureMethodList();
  *value = list ? list->ReadDateMember(list->MethodDateTime, "MethodDateTime") : 0;
  return S_OK;
}

STDMETHODIMP COleFcsMethodDatabase::MethodBeamPathName(BSTR* value) {
  FCS_DATABASE_OR_FAIL(value);
  CFcsMeasureParameters* list = db.EnsureMethodList();
  // Starts empty and stays so without a list, which makes the answer an empty text instead of an
  // error.
  CSafeString name;
  if (list) list->GetBeamPathKey(name);
  return Text(name, value);
}

STDMETHODIMP COleFcsMethodDatabase::SampleCarrierName(BSTR* value) {
  FCS_DATABASE_OR_FAIL(value);
  CFcsSampleCarrier* list = db.EnsureSampleCarrierList();
  return Text(list ? static_cast<const char*>(list->GetName()) : "", value);
}

STDMETHODIMP COleFcsMethodDatabase::BeamPathName(BSTR* value) {
  FCS_DATABASE_OR_FAIL(value);
  CFcsBeamPath* list = db.EnsureBeamPathList();
  return Text(list ? static_cast<const char*>(list->GetName()) : "", value);
}

STDMETHODIMP COleFcsMethodDatabase::MethodMeasureParameters(IDispatch** value) {
  FCS_DATABASE_OR_FAIL(value);
  // The parameters object stands for the list's current row, so a client that moves the list
  // afterwards holds an object whose row has changed under it. The pointer is passed on as
  // GetAutomationObject gives it, with no further reference added here.
  CFcsMeasureParameters* list = db.EnsureMethodList();
  *value = list ? list->GetAutomationObject() : nullptr;
  return S_OK;
}

STDMETHODIMP COleFcsMethodDatabase::SampleCarrierParameters(IDispatch** value) {
  FCS_DATABASE_OR_FAIL(value);
  CFcsSampleCarrier* list = db.EnsureSampleCarrierList();
  *value = list ? list->GetAutomationObject() : nullptr;
  return S_OK;
}

STDMETHODIMP COleFcsMethodDatabase::BeamPath(IDispatch** value) {
  FCS_DATABASE_OR_FAIL(value);
  CFcsBeamPath* list = db.EnsureBeamPathList();
  *value = list ? list->GetAutomationObject() : nullptr;
  return S_OK;
}

// Asking is not silent: the check shows its message when it answers TRUE. As it also answers TRUE
// when it cannot be made, -1 means "do not delete" rather than proof that a method uses the path.
STDMETHODIMP COleFcsMethodDatabase::IsBeamPathInUse(SHORT* value) {
  FCS_DATABASE_OR_FAIL(value);
  *value = Flag(db.CheckBeamPathInUse());
  return S_OK;
}

STDMETHODIMP COleFcsMethodDatabase::ListMethodsUsingTheBeamPath(BSTR* value) {
  FCS_DATABASE_OR_FAIL(value);
  CSafeString names;
  db.ListMethodsUsingTheBeamPath(names);
  return Text(names, value);
}

STDMETHODIMP COleFcsMethodDatabase::GetLastDatabaseError(LONG* value) {
  FCS_DATABASE_OR_FAIL(value);
  *value = 0;
  return S_OK;
}
