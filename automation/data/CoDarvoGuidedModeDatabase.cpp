#include "automation/data/CoDarvoGuidedModeDatabase.h"

#include "automation/data/CoDarvoRecording.h"

STDMETHODIMP CoDarvoGuidedModeDatabase::get_DarvoRecordingObject(IDarvoRecording** recording) {
  if (!recording) return E_INVALIDARG;
  if (*recording) (*recording)->Release();
  *recording = nullptr;
  return KqvMember(IID_IDarvoGuidedModeDatabase, [&]() -> HRESULT {
    IDispatch* server = wrapper_.GetRecording();
    return CoDarvoRecording::Create(owner_, server, recording);
  });
}
STDMETHODIMP CoDarvoGuidedModeDatabase::get_IDRecording(LONG* value) {
  return Value(value, [](auto& w) { return w.GetIDRecording(); });
}
STDMETHODIMP CoDarvoGuidedModeDatabase::get_RecordingName(BSTR* value) {
  return Text(value, [](auto& w) { return w.GetRecordingName(); });
}
STDMETHODIMP CoDarvoGuidedModeDatabase::get_RecordingDescription(BSTR* value) {
  return Text(value, [](auto& w) { return w.GetRecordingDescription(); });
}
STDMETHODIMP CoDarvoGuidedModeDatabase::get_RecordingNotes(BSTR* value) {
  return Text(value, [](auto& w) { return w.GetRecordingNotes(); });
}
STDMETHODIMP CoDarvoGuidedModeDatabase::get_DatabaseName(BSTR* value) {
  return Text(value, [](auto& w) { return w.GetDatabaseName(); });
}
STDMETHODIMP CoDarvoGuidedModeDatabase::MoveIndex(LONG Index, VARIANT_BOOL* moved) {
  return Flag(moved, [&](auto& w) { return w.MoveIndex(Index); });
}
STDMETHODIMP CoDarvoGuidedModeDatabase::MoveID(LONG IDRecording, VARIANT_BOOL* moved) {
  return Flag(moved, [&](auto& w) { return w.MoveID(IDRecording); });
}
STDMETHODIMP CoDarvoGuidedModeDatabase::DeleteRecording(VARIANT_BOOL* deleted) {
  return Flag(deleted, [](auto& w) { return w.DeleteRecording(); });
}
STDMETHODIMP CoDarvoGuidedModeDatabase::Picture(IDispatch** picture) {
  return KqvMember(IID_IDarvoGuidedModeDatabase, [&] {
    *picture = nullptr;
    *picture = wrapper_.GetPicture();
    return S_OK;
  }, picture);
}
STDMETHODIMP CoDarvoGuidedModeDatabase::get_ListMethods(LONG* count) {
  return Value(count, [](auto&) { return CDarvoGuidedModeDatabase::GetListMethods(); });
}
STDMETHODIMP CoDarvoGuidedModeDatabase::put_ListMethods(LONG count) {
  return KqvMember(IID_IDarvoGuidedModeDatabase, [&] {
    CDarvoGuidedModeDatabase::SetListMethods(count);
    return S_OK;
  });
}
STDMETHODIMP CoDarvoGuidedModeDatabase::get_ListMethodId(LONG Index, LONG* id) {
  return Value(id, [&](auto&) { return CDarvoGuidedModeDatabase::GetListMethodId(Index); });
}
STDMETHODIMP CoDarvoGuidedModeDatabase::put_ListMethodId(LONG Index, LONG id) {
  return KqvMember(IID_IDarvoGuidedModeDatabase, [&] {
    CDarvoGuidedModeDatabase::SetListMethodId(Index, id);
    return S_OK;
  });
}
STDMETHODIMP CoDarvoGuidedModeDatabase::get_ButtonMethodId(LONG Index, LONG* id) {
  return Value(id, [&](auto&) { return CDarvoGuidedModeDatabase::GetButtonMethodId(Index); });
}
STDMETHODIMP CoDarvoGuidedModeDatabase::put_ButtonMethodId(LONG Index, LONG id) {
  return KqvMember(IID_IDarvoGuidedModeDatabase, [&] {
    CDarvoGuidedModeDatabase::SetButtonMethodId(Index, id);
    return S_OK;
  });
}
