/*
 * Passes automation calls on to a shared, constant CSystemInfo and turns its answers into COM
 * types. Most methods go through Text or Test, which check the out pointer and then work on the
 * pointer that Info hands out under the lock. Attach supplies the data and the firmware sources;
 * Detach takes only the sources away. Apart from that, one process-wide set of firmware sources is
 * kept under a mutex of its own, to be registered once and copied out by whoever needs it.
 */
#include "hardware/core/SystemInfoOle.h"

#include <mutex>

#include "hardware/core/KetraApp.h"
#include "platform/base/SectionLock.h"
#include "platform/com/Bstr.h"

namespace yrel::hardware {
namespace {

// A static inside the function is built at the first call, and that is thread-safe, so
// registration works even while other static objects are still being constructed.
std::mutex& SourcesLock() {
  static std::mutex lock;
  return lock;
}

FirmwareSources& Registered() {
  static FirmwareSources sources;
  return sources;
}

}  // namespace

void RegisterInterfaceFirmware(FirmwareSources sources) {
  std::lock_guard<std::mutex> guard(SourcesLock());
  Registered() = std::move(sources);
}

// Returns a copy, so the caller runs the functions without holding the mutex.
FirmwareSources InterfaceFirmware() {
  std::lock_guard<std::mutex> guard(SourcesLock());
  return Registered();
}

CSystemInfoOle::CSystemInfoOle() { InitializeCriticalSection(&lock_); }
CSystemInfoOle::~CSystemInfoOle() { DeleteCriticalSection(&lock_); }

void CSystemInfoOle::Attach(std::shared_ptr<const CSystemInfo> info, FirmwareSources sources) {
  platform::SectionLock lock(lock_);
  info_ = std::move(info);
  sources_ = std::move(sources);
}

// info_ stays, so texts and tests keep answering. With empty functions FirmwareVersion falls back
// to its default, except for the fixed text of an FS stand.
void CSystemInfoOle::Detach() {
  platform::SectionLock lock(lock_);
  sources_ = FirmwareSources{};
}

// Before Attach an empty object stands in: texts are empty, numbers 0 and tests false, and callers
// need no null check. The returned pointer keeps the data alive after the lock is released.
std::shared_ptr<const CSystemInfo> CSystemInfoOle::Info() const {
  platform::SectionLock lock(lock_);
  return info_ ? info_ : std::make_shared<const CSystemInfo>();
}

// The temporary from Info lives to the end of the full expression, so the string reference that
// field returns stays valid until the BSTR has been made.
HRESULT CSystemInfoOle::Text(BSTR* out, const std::string& (CSystemInfo::*field)() const) const {
  if (!out) return E_POINTER;
  *out = yrel::com::BstrFromUtf8((*Info().*field)());
  return *out ? S_OK : E_OUTOFMEMORY;
}

// True is answered as 1, not as the -1 of VARIANT_TRUE; clients should test for non-zero.
HRESULT CSystemInfoOle::Test(SHORT* out, bool (CSystemInfo::*test)() const) const {
  if (!out) return E_POINTER;
  *out = (*Info().*test)() ? 1 : 0;
  return S_OK;
}

// The interface name and the test are given separately because they differ in places: bIsSidePort
// and bIsKQVSideport both lead to IsSidePort.
#define YREL_SYSTEMINFO_TEST(name, test) \
  STDMETHODIMP CSystemInfoOle::name(SHORT* value) { return Test(value, &CSystemInfo::test); }
YREL_SYSTEMINFO_TEST(bIsSidePort, IsSidePort)
YREL_SYSTEMINFO_TEST(bIsUlvi, IsUlvi)
YREL_SYSTEMINFO_TEST(bIsFCS, IsFCS)
YREL_SYSTEMINFO_TEST(bIsKQV, IsKQV)
YREL_SYSTEMINFO_TEST(bIsFS, IsFS)
YREL_SYSTEMINFO_TEST(bIsKALTOR, IsKaltor)
YREL_SYSTEMINFO_TEST(bIsDravinel, IsDravinel)
YREL_SYSTEMINFO_TEST(bIsTolmarin, IsTolmarin)
YREL_SYSTEMINFO_TEST(bIsKaltorLaserModule, IsKaltorLaserModule)
YREL_SYSTEMINFO_TEST(bIsDravinelQuil, IsDravinelQuil)
YREL_SYSTEMINFO_TEST(bIsDravinelZarn, IsDravinelZarn)
YREL_SYSTEMINFO_TEST(bIsUlviktonFosk, IsUlviktonFosk)
YREL_SYSTEMINFO_TEST(bIsUlviktonKasp, IsUlviktonKasp)
YREL_SYSTEMINFO_TEST(bIsFiberOut, IsFiberOut)
YREL_SYSTEMINFO_TEST(bIsExtFocus, IsExtFocus)
YREL_SYSTEMINFO_TEST(bIsZOV, IsZOV)
YREL_SYSTEMINFO_TEST(bIsKQVSideport, IsSidePort)
YREL_SYSTEMINFO_TEST(bIsKQVBasePort, IsBasePort)
YREL_SYSTEMINFO_TEST(bIsCombi, IsCombi)
YREL_SYSTEMINFO_TEST(bIsNDD, IsNDD)
YREL_SYSTEMINFO_TEST(bIsSorvane, IsSorvane)
YREL_SYSTEMINFO_TEST(bIsVelmoral, IsVelmoral)
#undef YREL_SYSTEMINFO_TEST

STDMETHODIMP CSystemInfoOle::strSystemVersion(BSTR* value) { return Text(value, &CSystemInfo::SystemIdentity); }
// Gives the version name as stored, not the numbers parsed from it.
STDMETHODIMP CSystemInfoOle::strDBVersion(BSTR* value) { return Text(value, &CSystemInfo::VersionName); }
STDMETHODIMP CSystemInfoOle::strLaserModule(BSTR* value) { return Text(value, &CSystemInfo::LaserModule); }
STDMETHODIMP CSystemInfoOle::strScanUnit(BSTR* value) { return Text(value, &CSystemInfo::ScanUnit); }
STDMETHODIMP CSystemInfoOle::strStand(BSTR* value) { return Text(value, &CSystemInfo::Stand); }
STDMETHODIMP CSystemInfoOle::strConfiguration(BSTR* value) { return Text(value, &CSystemInfo::Configuration); }
STDMETHODIMP CSystemInfoOle::strFCSUnit(BSTR* value) { return Text(value, &CSystemInfo::FcsUnit); }

// Comes from the application and not from the attached data, so it does not depend on Attach.
STDMETHODIMP CSystemInfoOle::strKetraVersion(BSTR* value) {
  if (!value) return E_POINTER;
  *value = yrel::com::BstrFromUtf8(KetraApplication::VersionText());
  return *value ? S_OK : E_OUTOFMEMORY;
}

// A substring search that heeds case: part of the identity is enough for 1, and an empty text is
// found in any identity.
STDMETHODIMP CSystemInfoOle::bIsSystemVersion(BSTR strNr, SHORT* value) {
  if (!value) return E_POINTER;
  *value = Info()->SystemIdentity().find(yrel::com::BstrToUtf8(strNr)) != std::string::npos ? 1 : 0;
  return S_OK;
}

STDMETHODIMP CSystemInfoOle::strFirmwareVersion(BSTR strUnitName, BSTR* value) {
  if (!value) return E_POINTER;
  FirmwareSources sources;
  {
    // The sources are copied under the lock and called outside it, so a slow unit does not block
    // other callers. A call already under way goes on using its copy after Detach, so whatever the
    // functions refer to must outlive it.
    platform::SectionLock lock(lock_);
    sources = sources_;
  }
  *value = yrel::com::BstrFromUtf8(Info()->FirmwareVersion(yrel::com::BstrToUtf8(strUnitName), sources));
  return *value ? S_OK : E_OUTOFMEMORY;
}

// This and the two numeric getters below give 0 before Attach and also when the record lacked the
// value, so 0 means unknown as well.
STDMETHODIMP CSystemInfoOle::dfScanLens(DOUBLE* value) {
  if (!value) return E_POINTER;
  *value = Info()->ScanLens();
  return S_OK;
}

STDMETHODIMP CSystemInfoOle::dfPinholeLens(DOUBLE* value) {
  if (!value) return E_POINTER;
  *value = Info()->PinholeLens();
  return S_OK;
}

STDMETHODIMP CSystemInfoOle::lChannels(LONG* value) {
  if (!value) return E_POINTER;
  *value = Info()->Channels();
  return S_OK;
}

SystemInfoCollection::SystemInfoCollection(std::shared_ptr<const CSystemInfo> info, FirmwareSources sources) {
  CComObject<CSystemInfoOle>* object = nullptr;
  if (SUCCEEDED(CComObject<CSystemInfoOle>::CreateInstance(&object))) {
    // CreateInstance returns the object with a reference count of 0; storing it in the smart
    // pointer takes the first reference, before the object is used.
    object_ = object;
    object->Attach(std::move(info), std::move(sources));
  }
}

}  // namespace yrel::hardware
