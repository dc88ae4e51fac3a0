/*
 * Carries dye records between memory and the database server, converting texts to BSTRs and number
 * lists to flat buffers of double pairs. Each operation fetches its own IDyeDatabase reference
 * through Database() and releases it before returning, so none is held between calls.
 * SaveDyeRecord builds on EnsureFolder and WriteDyeRecord, while the single-value setters share
 * WithDye. Success is chained through one flag, so the steps after a failure are skipped but the
 * cleanup at the end still runs.
 */
#include "dataserver/databases/SpectraDatabaseAccess.h"

#include <algorithm>
#include <vector>

#include "dataserver/foundation/MessageReporter.h"
#include "platform/afx/WinApp.h"
#include "platform/com/Bstr.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WaitCursor.h"

namespace {

constexpr DWORD kMsgCannotDeleteDye = 3452;     // "Unable to delete dye \"%s\" in folder \"%s\""
constexpr DWORD kMsgCannotDeleteFolder = 3453;  // "Unable to delete folder \"%s\""
constexpr DWORD kMsgNoDyeName = 3384;           // "No dye name was specified"
constexpr DWORD kMsgCannotSaveSpectrum = 3473;  // "Unable to save the spectrum to the database ..."
constexpr UINT kTextOverwriteDye = 3266;        // "There is already a dye \"%s\" in the folder \"%s\" ..."
// Multiplied on the way to the server and divided on the way back: 488e-9 metres goes out as 488
// and is read as 488e-9 again.
constexpr double kNanometresPerMetre = 1e9;

// A BSTR of UTF-8 text for the length of one call.
class Text {
 public:
  // Null text becomes an empty string, so Ok() is false only when no BSTR could be made, not when
  // the caller passed null.
  explicit Text(const char* text) : bstr_(yrel::com::BstrFromUtf8(text ? text : "")) {}
  ~Text() { SysFreeString(bstr_); }
  Text(const Text&) = delete;
  Text& operator=(const Text&) = delete;
  operator BSTR() const { return bstr_; }
  bool Ok() const { return bstr_ != nullptr; }

 private:
  BSTR bstr_;
};

// Takes a BSTR the server handed out into a text.
BOOL TakeText(HRESULT hr, BSTR value, CSafeString& out) {
  // The text is copied before the BSTR is freed, and the BSTR is freed even when hr is a failure.
  // Callers therefore set the pointer to null before asking the server, as freeing null does
  // nothing.
  const std::string text = yrel::com::BstrToUtf8(value);
  SysFreeString(value);
  return SUCCEEDED(hr) && out.Assign(text.c_str()) ? TRUE : FALSE;
}

// Excitation entries in nanometres, one per lower wavelength (at least one
// element allocated, as the server reads a buffer even for no entries).
std::vector<double> ExcitationEntries(const CDynArray<double>& from, const CDynArray<double>& to) {
  // Two doubles for each entry: three entries need 6 elements, and an empty list still gets 2
  // zeros. The size of `from` sets the count, so `to` must hold at least as many values. A range
  // of 488e-9 to 490e-9 metres becomes the pair 488, 490.
  std::vector<double> entries(2 * static_cast<size_t>(std::max(from.GetSize(), 1)), 0.0);
  for (int i = 0; i < from.GetSize(); ++i) {
    entries[2 * i] = from.GetAt(i) * kNanometresPerMetre;
    entries[2 * i + 1] = to.GetAt(i) * kNanometresPerMetre;
  }
  return entries;
}

}  // namespace

CSpectraDatabaseAccess::CSpectraDatabaseAccess(IUnknown* database) : m_pDatabase(database) {
  if (m_pDatabase) m_pDatabase->AddRef();
}

CSpectraDatabaseAccess::~CSpectraDatabaseAccess() {
  if (m_pDatabase) m_pDatabase->Release();
}

IDyeDatabase* CSpectraDatabaseAccess::Database() const {
  IDyeDatabase* database = nullptr;
  // QueryInterface adds the reference that the caller has to release. Without a database, or when
  // it lacks the interface, the result is null and there is nothing to release.
  if (!m_pDatabase || FAILED(m_pDatabase->QueryInterface(IID_IDyeDatabase, reinterpret_cast<void**>(&database))))
    return nullptr;
  return database;
}

BOOL CSpectraDatabaseAccess::ReadDyeRecord(CDyeSpectrumRecord& record, const char* folder, const char* name) {
  // Emptied before the database is asked for, so an unreachable database does not leave the values
  // of an earlier dye in the record.
  record.Empty();
  IDyeDatabase* database = Database();
  if (!database) return FALSE;
  Text folderText(folder), nameText(name);
  BOOL ok = folderText.Ok() && nameText.Ok();
  LONG points = 0, entries = 0;
  if (ok) ok = SUCCEEDED(database->GetEmissionCount(folderText, nameText, &points)) && points >= 1;
  if (ok) {
    // Pairs of wavelength and intensity: 3 points take 6 doubles, and point 1 lies at indexes 2
    // and 3. The copy loop tests `ok` first because it may write only once both arrays have been
    // sized.
    std::vector<double> buffer(2 * static_cast<size_t>(points));
    ok = SUCCEEDED(database->GetEmission(folderText, nameText, buffer.data(), points)) &&
         record.intensities.SetSize(points) && record.wavelengths.SetSize(points);
    for (LONG i = 0; ok && i < points; ++i) {
      *record.wavelengths.ElementAt(i) = buffer[2 * i] / kNanometresPerMetre;
      *record.intensities.ElementAt(i) = buffer[2 * i + 1];
    }
  }
  if (ok) ok = SUCCEEDED(database->GetExcitationCount(folderText, nameText, &entries)) && entries >= 0;
  // Having no excitation entries is valid: the block is skipped and reading goes on. Here both
  // halves of a pair are wavelengths, so both are converted to metres.
  if (ok && entries > 0) {
    std::vector<double> buffer(2 * static_cast<size_t>(entries));
    ok = SUCCEEDED(database->GetExcitation(folderText, nameText, buffer.data(), entries)) &&
         record.excitationFrom.SetSize(entries) && record.excitationTo.SetSize(entries);
    for (LONG i = 0; ok && i < entries; ++i) {
      *record.excitationFrom.ElementAt(i) = buffer[2 * i] / kNanometresPerMetre;
      *record.excitationTo.ElementAt(i) = buffer[2 * i + 1] / kNanometresPerMetre;
    }
  }
  BSTR comment = nullptr, mbs = nullptr, objective = nullptr;
  if (ok) {
    // All three texts are requested whatever the others return; their results are judged together
    // below.
    const HRESULT a = database->GetComment(folderText, nameText, &comment);
    const HRESULT b = database->GetMbs(folderText, nameText, &mbs);
    const HRESULT c = database->GetObjective(folderText, nameText, &objective);
    // The single & is deliberate: it evaluates all three TakeText calls, and each one frees its
    // BSTR. With && a failure of the first would leave the other two strings allocated.
    const BOOL texts = TakeText(a, comment, record.comment) & TakeText(b, mbs, record.mbs) &
                       TakeText(c, objective, record.objective);
    ok = texts && record.folderPath.Assign(folder ? folder : "") && record.name.Assign(name ? name : "");
  }
  database->Release();
  return ok ? TRUE : FALSE;
}

BOOL CSpectraDatabaseAccess::WriteDyeRecord(const CDyeSpectrumRecord& record, const char* folder) {
  IDyeDatabase* database = Database();
  if (!database) return FALSE;
  std::vector<double> excitation = ExcitationEntries(record.excitationFrom, record.excitationTo);
  // The shorter array decides: 5 wavelengths with 4 intensities are written as 4 points. With no
  // points the buffer still has one zero pair, so its data pointer is valid while the count passed
  // is 0.
  const int points = std::min(record.wavelengths.GetSize(), record.intensities.GetSize());
  std::vector<double> emission(2 * static_cast<size_t>(std::max(points, 1)), 0.0);
  for (int i = 0; i < points; ++i) {
    emission[2 * i] = record.wavelengths.GetAt(i) * kNanometresPerMetre;
    emission[2 * i + 1] = record.intensities.GetAt(i);
  }
  Text folderText(folder), nameText(record.name), comment(record.comment), mbs(record.mbs),
      objective(record.objective);
  // All texts are converted before the first write, so running out of memory here cannot leave a
  // dye written in part.
  BOOL ok = folderText.Ok() && nameText.Ok() && comment.Ok() && mbs.Ok() && objective.Ok();
  CWaitCursor wait;
  ok = ok && SUCCEEDED(database->WriteDye(nameText, folderText, emission.data(), points, excitation.data(),
                                          record.excitationFrom.GetSize(), comment));
  // MBS and objective go in separate calls after WriteDye. When one of these fails the result is
  // FALSE although the dye itself has already been written.
  ok = ok && SUCCEEDED(database->SetMbs(folderText, nameText, mbs));
  ok = ok && SUCCEEDED(database->SetObjective(folderText, nameText, objective));
  database->Release();
  return ok ? TRUE : FALSE;
}

BOOL CSpectraDatabaseAccess::SaveDyeRecord(const CDyeSpectrumRecord& record, const char* folder, BOOL* written) {
  if (written) *written = FALSE;
  // This comes before the name check, so a folder created here remains even if the record is then
  // refused for its empty name or the user cancels.
  if (!EnsureFolder(folder)) return FALSE;
  if (record.name.IsEmpty()) {
    ReportMessage(kMsgNoDyeName);
    return FALSE;
  }
  IDyeDatabase* database = Database();
  if (!database) return FALSE;
  Text folderText(folder), nameText(record.name);
  LONG points = 0;
  // A successful emission count serves as the test for an existing dye; the number of points
  // itself is not used.
  const bool exists = folderText.Ok() && nameText.Ok() &&
                      SUCCEEDED(database->GetEmissionCount(folderText, nameText, &points));
  // Released before the question appears, so no reference is held while the user decides.
  // WriteDyeRecord fetches its own.
  database->Release();
  if (exists) {
    CSafeString question;
    if (!question.FormatResource(kTextOverwriteDye, static_cast<const char*>(record.name), folder)) {
      ReportOutOfMemory();
      return FALSE;
    }
    // No keeps the dye as it was and the save counts as done; Cancel stops.
    const int answer = AfxMessageBox(question, MB_YESNOCANCEL | MB_ICONQUESTION);
    // `written` is still FALSE here, which lets a caller tell a kept dye from a saved one although
    // both return TRUE.
    if (answer == IDNO) return TRUE;
    if (answer != IDYES) return FALSE;
  }
  if (!WriteDyeRecord(record, folder)) {
    ReportMessage(kMsgCannotSaveSpectrum);
    return FALSE;
  }
  if (written) *written = TRUE;
  return TRUE;
}

BOOL CSpectraDatabaseAccess::EnsureFolder(const char* folder) {
  IDyeDatabase* database = Database();
  if (!database) return FALSE;
  Text folderText(folder);
  VARIANT_BOOL exists = VARIANT_FALSE;
  BOOL ok = folderText.Ok() && SUCCEEDED(database->FolderExists(folderText, &exists));
  // VARIANT_TRUE is -1, not 1, so the flag is tested for zero and not compared with TRUE. A folder
  // that already exists leaves `ok` set and counts as success.
  if (ok && !exists) {
    CWaitCursor wait;
    ok = SUCCEEDED(database->CreateFolder(folderText));
  }
  database->Release();
  return ok ? TRUE : FALSE;
}

namespace {

// Runs one server call on a dye under a wait cursor. It takes over the reference the caller got
// from Database() and releases it after the call, also when a text could not be converted; a null
// database gives FALSE.
template <class Call>
BOOL WithDye(IDyeDatabase* database, const char* folder, const char* name, Call call) {
  if (!database) return FALSE;
  Text folderText(folder), nameText(name);
  CWaitCursor wait;
  const BOOL ok = folderText.Ok() && nameText.Ok() && SUCCEEDED(call(database, folderText, nameText));
  database->Release();
  return ok;
}

}  // namespace

BOOL CSpectraDatabaseAccess::SetDyeComment(const char* folder, const char* name, const char* text) {
  Text value(text);
  // The value is checked first, so Database() is not called when the conversion failed and no
  // reference is left without an owner.
  return value.Ok() && WithDye(Database(), folder, name, [&](IDyeDatabase* d, BSTR f, BSTR n) {
           return d->SetComment(f, n, value);
         });
}

BOOL CSpectraDatabaseAccess::SetDyeMbs(const char* folder, const char* name, const char* text) {
  Text value(text);
  return value.Ok() &&
         WithDye(Database(), folder, name, [&](IDyeDatabase* d, BSTR f, BSTR n) { return d->SetMbs(f, n, value); });
}

BOOL CSpectraDatabaseAccess::SetDyeObjective(const char* folder, const char* name, const char* text) {
  Text value(text);
  return value.Ok() && WithDye(Database(), folder, name, [&](IDyeDatabase* d, BSTR f, BSTR n) {
           return d->SetObjective(f, n, value);
         });
}

BOOL CSpectraDatabaseAccess::SetDyeExcitation(const char* folder, const char* name, const CDynArray<double>& from,
                                              const CDynArray<double>& to) {
  std::vector<double> entries = ExcitationEntries(from, to);
  // The lambda runs inside WithDye, so the buffer it captures by reference lives until the server
  // call has returned.
  return WithDye(Database(), folder, name, [&](IDyeDatabase* d, BSTR f, BSTR n) {
    return d->SetExcitation(f, n, entries.data(), from.GetSize());
  });
}

BOOL CSpectraDatabaseAccess::DeleteEntries(const std::vector<CSafeString>& folders,
                                           const std::vector<CSafeString>& names, long& done) {
  done = 0;
  IDyeDatabase* database = Database();
  // Lists of unequal length are refused before anything is deleted, since names[i] belongs to
  // folders[i].
  if (!database || folders.size() != names.size()) {
    if (database) database->Release();
    return FALSE;
  }
  BOOL ok = TRUE;
  // Its failure boxes come up under the wait cursor too: the deletion is still running.
  CWaitCursor wait;
  // The index is unsigned, so it is compared before it is decremented: for 3 entries the body sees
  // 2, 1, 0 and the loop then ends without wrapping.
  for (size_t i = folders.size(); ok && i-- > 0;) {
    const char* folder = folders[i];
    const char* name = names[i];
    Text folderText(folder), nameText(name);
    if (!folderText.Ok() || !nameText.Ok()) {
      ReportOutOfMemory();
      ok = FALSE;
    } else if (*name) {
      ok = SUCCEEDED(database->DeleteDye(folderText, nameText));
      if (!ok) ReportMessage(kMsgCannotDeleteDye, name, folder);
    } else {
      VARIANT_BOOL exists = VARIANT_FALSE;
      // A folder that is already gone counts as deleted; only a failed query or a failed deletion
      // stops the loop.
      ok = SUCCEEDED(database->FolderExists(folderText, &exists)) &&
           (!exists || SUCCEEDED(database->DeleteFolder(folderText)));
      if (!ok) ReportMessage(kMsgCannotDeleteFolder, folder);
    }
    // Of 5 entries with a failure at index 2, the entries at 4 and 3 are gone, so `done` is 2.
    if (ok) ++done;
  }
  database->Release();
  return ok;
}
