/*
 * Fills one record per handle with pointers to the group's own member functions, so a command sent
 * to the group ends in one of the small callbacks below. Those callbacks answer with fixed values
 * or from the public fields, which a test can set beforehand to choose the outcome. Several of
 * them also append a line to the log, which a test reads afterwards to see which calls arrived, in
 * which order and with what arguments.
 */
#pragma once
// A command group of every record shape, for the framework's tests: each
// record carries a different set of callbacks, and the callbacks record what
// they were handed.
#include <string>
#include <vector>

#include "platform/atl/AtlBase.h"
#include "uiroot/framework/CommandGroup.h"

namespace frontis::testing {

class CShapeGroup : public CComObjectRootEx<CComSingleThreadModel>, public CCommandGroup<CShapeGroup> {
 public:
  BEGIN_COM_MAP(CShapeGroup)
  COM_INTERFACE_ENTRY(IYrelCommandServer)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  enum Handle { kExecute, kList, kNoList, kValue, kText, kStates, kUnnamed, kInterface, kExecuteTwin, kCount };

  // The fields' initial values are set before this body runs, so the log and the answers are ready
  // when the records are built.
  CShapeGroup() { Rebuild(); }
  // CreateInstance gives an object with a reference count of zero. The AddRef makes the caller the
  // owner of one reference, which it must release.
  static CComObject<CShapeGroup>* Create() {
    CComObject<CShapeGroup>* group = nullptr;
    CComObject<CShapeGroup>::CreateInstance(&group);
    group->AddRef();
    return group;
  }

  bool BuildCommands() {
    int base = 0;
    // kCount stands last in the enum and so equals the number of records. A new handle goes before
    // it and needs its own BuildRecord below, which takes the base set here.
    if (!BeginBuild(kCount, base)) return false;
    Record* r = BuildRecord(base, kExecute, "Shape.Execute", 10);
    if (!r) return false;
    r->ExecuteCommand = &CShapeGroup::Execute;
    if (!(r = BuildRecord(base, kList, "Shape.List", 11))) return false;
    r->GetListSize = &CShapeGroup::ListSize;
    r->GetListString = &CShapeGroup::ListString;
    r->GetListColor = &CShapeGroup::ListColor;
    r->GetListDoubleValue = &CShapeGroup::ListDouble;
    r->GetListLongValue = &CShapeGroup::ListLong;
    r->ExecuteListCommand = &CShapeGroup::ListCommand;
    r->ExecuteListSelection = &CShapeGroup::ListSelection;
    // Has item callbacks but no GetListSize, so nothing in the record tells how long the list is.
    if (!(r = BuildRecord(base, kNoList, "Shape.NoList", 12))) return false;
    r->GetListString = &CShapeGroup::ListString;
    r->ExecuteListCommand = &CShapeGroup::ListCommand;
    if (!(r = BuildRecord(base, kValue, "Shape.Value", 13))) return false;
    // The upper bound is a plain number in the record while the lower one comes from a callback,
    // so one record covers both ways of giving a limit.
    r->Maximum = 5.0;
    r->GetMinimum = &CShapeGroup::Minimum;
    r->GetLongValue = &CShapeGroup::GetLong;
    r->SetLongValue = &CShapeGroup::SetLong;
    r->GetDoubleValue = &CShapeGroup::GetDouble;
    r->SetDoubleValue = &CShapeGroup::SetDouble;
    r->GetColor = &CShapeGroup::Color;
    r->SetColor = &CShapeGroup::SetColorValue;
    if (!(r = BuildRecord(base, kText, "Shape.Text", 14))) return false;
    r->GetStringValue = &CShapeGroup::GetText;
    r->SetStringValue = &CShapeGroup::SetText;
    if (!(r = BuildRecord(base, kStates, "Shape.States", 15))) return false;
    r->IsVisible = &CShapeGroup::Visible;
    r->IsEnabled = &CShapeGroup::Enabled;
    r->IsChecked = &CShapeGroup::Checked;
    if (!(r = BuildRecord(base, kUnnamed, "", 16))) return false;
    r->ExecuteCommand = &CShapeGroup::Execute;
    if (!(r = BuildRecord(base, kInterface, "Shape.Interface", 17))) return false;
    r->GetInterface = &CShapeGroup::Interface;
    r->RequestForServer = &CShapeGroup::Request;
    // Shares id 10 with kExecute, so both log "Execute 10"; the handle and the name tell them
    // apart.
    if (!(r = BuildRecord(base, kExecuteTwin, "Shape.ExecuteTwin", 10))) return false;
    r->ExecuteCommand = &CShapeGroup::Execute;
    return true;
  }

  BOOL Execute(LONG id) {
    log.push_back("Execute " + std::to_string(id));
    return executeAnswer;
  }
  LONG ListSize(LONG) { return 3; }
  // The three items cover three outcomes: index 0 gives text with characters beyond ASCII, index 1
  // fails, and index 2 succeeds with an empty text.
  BOOL ListString(LONG, LONG index, CCommandText& text) {
    if (index == 1) return FALSE;
    text.Assign(index == 0 ? "Grün µm" : "");
    return TRUE;
  }
  OLE_COLOR ListColor(LONG, LONG index) { return 0x100 + index; }
  double ListDouble(LONG, LONG index) { return 0.5 * index; }
  LONG ListLong(LONG, LONG index) { return 7 * index; }
  BOOL ListCommand(LONG id, LONG index) {
    log.push_back("ListCommand " + std::to_string(id) + " " + std::to_string(index));
    return TRUE;
  }
  BOOL ListSelection(LONG, LONG index) { return index != 1; }
  double Minimum(LONG) { return -2.5; }
  LONG GetLong(LONG) { return longValue; }
  // Stores the value before judging it, so SetLong with -3 answers FALSE and still leaves
  // longValue at -3.
  BOOL SetLong(LONG, LONG value) {
    longValue = value;
    return value >= 0;
  }
  double GetDouble(LONG) { return doubleValue; }
  BOOL SetDouble(LONG, double value) {
    doubleValue = value;
    return TRUE;
  }
  OLE_COLOR Color(LONG) { return 0x00FF00; }
  BOOL SetColorValue(LONG, OLE_COLOR color) { return color != 0; }
  // The text is assigned even when textAnswer is FALSE, so a caller must go by the answer and not
  // by whether text arrived.
  BOOL GetText(LONG, CCommandText& text) {
    text.Assign(textValue.c_str());
    return textAnswer;
  }
  // Null and empty are logged differently, as "SetText null" and "SetText ''". Null leaves
  // textValue as it was.
  BOOL SetText(LONG, const char* text) {
    log.push_back(text ? std::string("SetText '") + text + "'" : "SetText null");
    if (text) textValue = text;
    return TRUE;
  }
  int Visible(LONG) { return 0x10001; }  // only the low 16 bits cross
  int Enabled(LONG) { return 0; }
  // Not zero as an int, but its low 16 bits are zero, so it reads as unchecked once cut to 16
  // bits.
  int Checked(LONG) { return 0x10000; }
  // S_FALSE counts as success although the object is null, so a caller has to test the pointer as
  // well.
  HRESULT Interface(LONG, IUnknown** object) {
    *object = nullptr;
    return S_FALSE;
  }
  BOOL Request(LONG, const char* parameters) {
    log.push_back(parameters ? std::string("Request '") + parameters + "'" : "Request null");
    return FALSE;
  }

  std::vector<std::string> log;
  BOOL executeAnswer = TRUE;
  BOOL textAnswer = TRUE;
  LONG longValue = 4;
  double doubleValue = 1.25;
  std::string textValue = "Ø 5 µm";
};

}  // namespace frontis::testing
