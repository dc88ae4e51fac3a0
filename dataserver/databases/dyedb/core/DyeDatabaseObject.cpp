/*
 * Exposes the dye store as a COM object: each method converts its strings to UTF-8, calls the
 * store and turns the outcome into an HRESULT. Reads pass their result through Report, which
 * attaches the store's error text to a failure. Writes pass theirs through Changed, which does the
 * same and also fires an event on success. Lists are read from the store anew on each call, so an
 * index holds only while the list stays unchanged. Null output pointers are refused with E_POINTER
 * before the store is asked, without error text.
 */
#include "dataserver/databases/dyedb/core/DyeDatabaseObject.h"

#include "platform/com/Bstr.h"
#include "platform/com/Utf16.h"

namespace yrel::dyedb {

namespace {

using yrel::com::BstrToUtf8;

// Reads `count` pairs; false when the buffer is missing or the count negative.
bool PairsFrom(const DOUBLE* buffer, LONG count, std::vector<SpectrumPair>& pairs) {
  // The buffer holds two doubles per pair, so a count of 2 reads buffer[0] to buffer[3]. A count
  // of 0 is valid even with a null buffer and gives an empty list.
  if (count < 0 || (count > 0 && !buffer)) return false;
  pairs.resize(static_cast<size_t>(count));
  for (LONG i = 0; i < count; ++i) pairs[i] = {buffer[2 * i], buffer[2 * i + 1]};
  return true;
}

// Hands a new string to the caller, who must free it. A failure here carries no error text, as it
// does not pass through Report.
HRESULT NewBstr(const std::string& text, BSTR* out) {
  *out = yrel::com::BstrFromUtf8(text);
  return *out ? S_OK : E_OUTOFMEMORY;
}

}  // namespace

// Success codes pass through untouched. It reads the store's last error, so it belongs directly
// after the store call that failed.
HRESULT CDyeDatabase::Report(HRESULT hr) {
  if (FAILED(hr)) return Fail(hr, store_.LastError().c_str());
  return hr;
}

// The store call is made while the arguments are evaluated, so its outcome is already known here
// and sinks are told only after it succeeded. Null names are sent as empty strings, so sinks get
// the same three arguments for each kind of change.
HRESULT CDyeDatabase::Changed(HRESULT hr, DyeDatabaseChange change, BSTR folder, BSTR dye) {
  if (FAILED(hr)) return Report(hr);
  // A sink's failure is its own; the change is stored.
  FireEvent(1, {CComVariant(static_cast<LONG>(change)), CComVariant(folder ? folder : u""),
                CComVariant(dye ? dye : u"")});
  return hr;
}

// Sets the error info and returns the failure code, so callers can return its result directly. The
// text is expected in UTF-8.
HRESULT CDyeDatabase::Fail(HRESULT hr, const char* text) {
  const std::u16string description = yrel::com::Utf8ToUtf16(text);
  return Error(description.c_str(), IID_IDyeDatabase, hr);
}

// Opening counts as a change too: sinks hear of it with an empty folder and dye name.
STDMETHODIMP CDyeDatabase::Open(BSTR path) { return Changed(store_.Open(BstrToUtf8(path)), eDyeDatabaseOpened, nullptr, nullptr); }

STDMETHODIMP CDyeDatabase::CreateFolder(BSTR folder) { return Changed(store_.CreateFolder(BstrToUtf8(folder)), eDyeFolderCreated, folder, nullptr); }

STDMETHODIMP CDyeDatabase::DeleteFolder(BSTR folder) { return Changed(store_.DeleteFolder(BstrToUtf8(folder)), eDyeFolderDeleted, folder, nullptr); }

// The event carries the new name only; a sink that needs the old one must have kept it.
STDMETHODIMP CDyeDatabase::RenameFolder(BSTR oldFolder, BSTR newFolder) {
  return Changed(store_.RenameFolder(BstrToUtf8(oldFolder), BstrToUtf8(newFolder)), eDyeFolderRenamed, newFolder,
                 nullptr);
}

STDMETHODIMP CDyeDatabase::GetFolderCount(LONG* count) {
  if (!count) return E_POINTER;
  *count = 0;
  std::vector<std::string> folders;
  const HRESULT hr = store_.FolderNames(folders);
  // On a failure the count stays at the 0 set above.
  if (SUCCEEDED(hr)) *count = static_cast<LONG>(folders.size());
  return Report(hr);
}

STDMETHODIMP CDyeDatabase::GetFolderName(LONG index, BSTR* folder) {
  if (!folder) return E_POINTER;
  *folder = nullptr;
  std::vector<std::string> folders;
  const HRESULT hr = store_.FolderNames(folders);
  if (FAILED(hr)) return Report(hr);
  if (index < 0 || static_cast<size_t>(index) >= folders.size()) return Fail(E_INVALIDARG, "No folder has that index.");
  return NewBstr(folders[index], folder);
}

STDMETHODIMP CDyeDatabase::FolderExists(BSTR folder, VARIANT_BOOL* exists) {
  if (!exists) return E_POINTER;
  *exists = VARIANT_FALSE;
  bool found = false;
  const HRESULT hr = store_.FolderExists(BstrToUtf8(folder), found);
  if (SUCCEEDED(hr) && found) *exists = VARIANT_TRUE;
  return Report(hr);
}

// This method takes the name before the folder, unlike the other dye methods and the store, which
// take the folder first. Both are strings, so a swap would compile unnoticed.
STDMETHODIMP CDyeDatabase::WriteDye(BSTR name, BSTR folder, DOUBLE* emission, LONG pointCount, DOUBLE* excitation,
                                    LONG entryCount, BSTR comment) {
  std::vector<SpectrumPair> points, entries;
  // Both spectra are checked before the store is called, so a bad buffer writes nothing.
  if (!PairsFrom(emission, pointCount, points) || !PairsFrom(excitation, entryCount, entries))
    return Fail(E_INVALIDARG, "A spectrum's count or buffer is not valid.");
  return Changed(store_.WriteDye(BstrToUtf8(folder), BstrToUtf8(name), points, entries, BstrToUtf8(comment)),
                 eDyeWritten, folder, name);
}

STDMETHODIMP CDyeDatabase::DeleteDye(BSTR folder, BSTR name) {
  return Changed(store_.DeleteDye(BstrToUtf8(folder), BstrToUtf8(name)), eDyeDeleted, folder, name);
}

// As with folders, sinks are given the new name only.
STDMETHODIMP CDyeDatabase::RenameDye(BSTR folder, BSTR oldName, BSTR newName) {
  return Changed(store_.RenameDye(BstrToUtf8(folder), BstrToUtf8(oldName), BstrToUtf8(newName)), eDyeRenamed, folder,
                 newName);
}

STDMETHODIMP CDyeDatabase::GetDyeCount(BSTR folder, LONG* count) {
  if (!count) return E_POINTER;
  *count = 0;
  std::vector<std::string> names;
  const HRESULT hr = store_.DyeNames(BstrToUtf8(folder), names);
  if (SUCCEEDED(hr)) *count = static_cast<LONG>(names.size());
  return Report(hr);
}

STDMETHODIMP CDyeDatabase::GetDyeName(BSTR folder, LONG index, BSTR* name, LONG* value) {
  if (!name) return E_POINTER;
  *name = nullptr;
  // The value pointer is optional, unlike the name.
  if (value) *value = 0;
  std::vector<std::string> names;
  const HRESULT hr = store_.DyeNames(BstrToUtf8(folder), names);
  if (FAILED(hr)) return Report(hr);
  if (index < 0 || static_cast<size_t>(index) >= names.size()) return Fail(E_INVALIDARG, "No dye has that index.");
  return NewBstr(names[index], name);
}

// Counts pairs, not doubles: a result of 3 means that the matching read needs a buffer of 6
// doubles.
HRESULT CDyeDatabase::PairCount(bool emission, BSTR folder, BSTR name, LONG* count) {
  if (!count) return E_POINTER;
  *count = 0;
  std::vector<SpectrumPair> pairs;
  const HRESULT hr = emission ? store_.Emission(BstrToUtf8(folder), BstrToUtf8(name), pairs)
                              : store_.Excitation(BstrToUtf8(folder), BstrToUtf8(name), pairs);
  if (SUCCEEDED(hr)) *count = static_cast<LONG>(pairs.size());
  return Report(hr);
}

// Shared by emission and excitation. For a dye with 3 pairs, a count of 5 fills the first 6
// doubles and leaves the other 4 untouched, while a count of 2 fills 4 doubles and drops the last
// pair.
HRESULT CDyeDatabase::GetPairs(bool emission, BSTR folder, BSTR name, DOUBLE* buffer, LONG count) {
  if (count < 0 || (count > 0 && !buffer)) return Fail(E_INVALIDARG, "The count or buffer is not valid.");
  std::vector<SpectrumPair> pairs;
  const HRESULT hr = emission ? store_.Emission(BstrToUtf8(folder), BstrToUtf8(name), pairs)
                              : store_.Excitation(BstrToUtf8(folder), BstrToUtf8(name), pairs);
  if (FAILED(hr)) return Report(hr);
  const size_t filled = std::min(pairs.size(), static_cast<size_t>(count));
  for (size_t i = 0; i < filled; ++i) {
    buffer[2 * i] = pairs[i].first;
    buffer[2 * i + 1] = pairs[i].second;
  }
  // S_FALSE is a success code, so a caller testing only SUCCEEDED does not notice the differing
  // number.
  return pairs.size() == static_cast<size_t>(count) ? S_OK : S_FALSE;
}

STDMETHODIMP CDyeDatabase::GetEmissionCount(BSTR folder, BSTR name, LONG* count) {
  return PairCount(true, folder, name, count);
}
STDMETHODIMP CDyeDatabase::GetEmission(BSTR folder, BSTR name, DOUBLE* points, LONG count) {
  return GetPairs(true, folder, name, points, count);
}
STDMETHODIMP CDyeDatabase::GetExcitationCount(BSTR folder, BSTR name, LONG* count) {
  return PairCount(false, folder, name, count);
}
STDMETHODIMP CDyeDatabase::GetExcitation(BSTR folder, BSTR name, DOUBLE* entries, LONG count) {
  return GetPairs(false, folder, name, entries, count);
}

STDMETHODIMP CDyeDatabase::SetExcitation(BSTR folder, BSTR name, DOUBLE* entries, LONG count) {
  std::vector<SpectrumPair> pairs;
  // A count of 0 passes the check and hands the store an empty list.
  if (!PairsFrom(entries, count, pairs)) return Fail(E_INVALIDARG, "The count or buffer is not valid.");
  return Changed(store_.SetExcitation(BstrToUtf8(folder), BstrToUtf8(name), pairs), eDyeExcitationChanged, folder,
                 name);
}

// The output is null on each failure path, so a caller has a string to free only after success.
HRESULT CDyeDatabase::GetText(DyeText which, BSTR folder, BSTR name, BSTR* text) {
  if (!text) return E_POINTER;
  *text = nullptr;
  std::string value;
  const HRESULT hr = store_.Text(BstrToUtf8(folder), BstrToUtf8(name), which, value);
  if (FAILED(hr)) return Report(hr);
  return NewBstr(value, text);
}

// Comment, Mbs and Objective all raise the same event, which does not say which of the texts
// changed.
HRESULT CDyeDatabase::SetText(DyeText which, BSTR folder, BSTR name, BSTR text) {
  return Changed(store_.SetText(BstrToUtf8(folder), BstrToUtf8(name), which, BstrToUtf8(text)), eDyeTextChanged, folder,
                 name);
}

STDMETHODIMP CDyeDatabase::GetComment(BSTR folder, BSTR name, BSTR* text) {
  return GetText(DyeText::kComment, folder, name, text);
}
STDMETHODIMP CDyeDatabase::SetComment(BSTR folder, BSTR name, BSTR text) {
  return SetText(DyeText::kComment, folder, name, text);
}
STDMETHODIMP CDyeDatabase::GetMbs(BSTR folder, BSTR name, BSTR* text) {
  return GetText(DyeText::kMbs, folder, name, text);
}
STDMETHODIMP CDyeDatabase::SetMbs(BSTR folder, BSTR name, BSTR text) {
  return SetText(DyeText::kMbs, folder, name, text);
}
STDMETHODIMP CDyeDatabase::GetObjective(BSTR folder, BSTR name, BSTR* text) {
  return GetText(DyeText::kObjective, folder, name, text);
}
STDMETHODIMP CDyeDatabase::SetObjective(BSTR folder, BSTR name, BSTR text) {
  return SetText(DyeText::kObjective, folder, name, text);
}

STDMETHODIMP CDyeDatabase::GetFavoriteCount(LONG* count) {
  if (!count) return E_POINTER;
  *count = 0;
  std::vector<std::pair<std::string, std::string>> pairs;
  const HRESULT hr = store_.Favorites(pairs);
  if (FAILED(hr)) return Report(hr);
  *count = static_cast<LONG>(pairs.size());
  return S_OK;
}

// Gives both strings or neither: both outputs are cleared first, and a half-finished pair is
// undone.
STDMETHODIMP CDyeDatabase::GetFavorite(LONG index, BSTR* folder, BSTR* name) {
  if (!folder || !name) return E_POINTER;
  *folder = nullptr;
  *name = nullptr;
  std::vector<std::pair<std::string, std::string>> pairs;
  const HRESULT hr = store_.Favorites(pairs);
  if (FAILED(hr)) return Report(hr);
  if (index < 0 || static_cast<size_t>(index) >= pairs.size()) return Fail(E_INVALIDARG, "No favourite has that index.");
  if (FAILED(NewBstr(pairs[index].first, folder))) return E_OUTOFMEMORY;
  if (FAILED(NewBstr(pairs[index].second, name))) {
    // The caller does not free outputs of a failed call, so the folder string made above must be
    // released here.
    SysFreeString(*folder);
    *folder = nullptr;
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

// A missing dye is an answer, not an error: the result stays VARIANT_FALSE, and a failure code is
// returned only when the store itself fails.
STDMETHODIMP CDyeDatabase::DyeExists(BSTR folder, BSTR name, VARIANT_BOOL* exists) {
  if (!exists) return E_POINTER;
  *exists = VARIANT_FALSE;
  bool found = false;
  const HRESULT hr = store_.DyeExists(BstrToUtf8(folder), BstrToUtf8(name), found);
  if (SUCCEEDED(hr) && found) *exists = VARIANT_TRUE;
  return Report(hr);
}

// Treated as a stored change, so sinks showing the favourites can reload them; positions used with
// GetFavorite may have shifted afterwards.
STDMETHODIMP CDyeDatabase::RecordChoice(BSTR folder, BSTR name) {
  return Changed(store_.RecordChoice(BstrToUtf8(folder), BstrToUtf8(name)), eDyeFavoritesChanged, folder, name);
}

}  // namespace yrel::dyedb
