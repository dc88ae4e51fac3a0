/*
 * Counts COM entries per thread in one thread-local record, which the Com and Ole calls share, so
 * both kinds nest in the same count.
 */
#include "platform/com/Apartment.h"

#include "platform/com/ClassObjects.h"

namespace {

struct ThreadApartment {
  int count = 0;
  bool multithreaded = false;
};

thread_local ThreadApartment t_apartment;

}  // namespace

HRESULT CoInitializeEx(LPVOID, DWORD coInit) {
  // Only the 0x2 bit picks the kind: 0x6 is apartment-threaded, while 0x4 and 0 are multithreaded.
  bool multithreaded = (coInit & COINIT_APARTMENTTHREADED) == 0;
  ThreadApartment& apartment = t_apartment;
  if (apartment.count > 0) {
    if (apartment.multithreaded != multithreaded) return RPC_E_CHANGED_MODE;
    ++apartment.count;
    return S_FALSE;
  }
  apartment.count = 1;
  apartment.multithreaded = multithreaded;
  return S_OK;
}

HRESULT CoInitialize(LPVOID reserved) { return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED); }

HRESULT OleInitialize(LPVOID reserved) { return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED); }

void CoUninitialize() {
  // A call without a matching initialise is ignored, which keeps the count from going below zero.
  if (t_apartment.count == 0) return;
  if (t_apartment.count > 1) {
    --t_apartment.count;
    return;
  }
  // The last one: the apartment is still entered while the libraries' ends run.
  yrel::com::FreeUnusedLibrariesOfThisThread();
  t_apartment.count = 0;
}

void OleUninitialize() { CoUninitialize(); }

namespace yrel::com {
bool IsComInitialized() { return t_apartment.count > 0; }
}  // namespace yrel::com
