// vobrin_make_project <project.qvb> <name> <module>=<source.bas>...: writes a
// macro project file as the host saves one: the stream "Contents" with the
// project header (version 3, no embedded items) and the engine's project
// storage with the document's own item and one standard module a source
// file. For the projects the program ships in its "Macros" folder.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "automation/host/KqvVbaDoc.h"
#include "automation/host/ProjectHeader.h"
#include "platform/com/Apartment.h"
#include "platform/com/Utf16.h"
#include "platform/vba/Apc.h"

namespace {

// The engine wants an application object; the file needs none of it.
class NoApplication : public IDispatch {
 public:
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    // The comma expression clears *out first and then yields E_NOINTERFACE, so a caller that asks
    // for another interface gets a null pointer with the error.
    if (iid != IID_IUnknown && iid != IID_IDispatch) return *out = nullptr, E_NOINTERFACE;
    *out = this;
    return S_OK;
  }
  // The counts are constants because the object lives on the stack of Make: no Release may delete
  // it, and it has to outlive the engine that was given its address.
  STDMETHOD_(ULONG, AddRef)() override { return 2; }
  STDMETHOD_(ULONG, Release)() override { return 1; }
  STDMETHOD(GetTypeInfoCount)(UINT*) override { return E_NOTIMPL; }
  STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
  STDMETHOD(Invoke)(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return DISP_E_MEMBERNOTFOUND;
  }
};

// The result is false in each case, so a caller can report and fail in one statement, as in "ok =
// Fail(...)".
bool Fail(const std::string& why) {
  std::fprintf(stderr, "vobrin_make_project: %s\n", why.c_str());
  return false;
}

// Reads argv[1] to argv[3] without checking, so main tests argc first. Once the engine is up, ok
// carries the first failure forward: later steps are skipped by short circuit, while the releases
// at the end still run.
bool Make(int argc, char** argv) {
  NoApplication application;
  IApc* engine = nullptr;
  IApcProject* project = nullptr;
  if (FAILED(ApcCreateEngine(nullptr, u"Vobrin", &application, &engine)) || !engine ||
      FAILED(engine->CreateProject(&project)) || !project)
    return Fail("the macro engine did not start");
  IStorage* root = nullptr;
  const std::u16string path = yrel::com::Utf8ToUtf16(argv[1]);
  bool ok = SUCCEEDED(StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &root)) &&
            root;
  if (!ok) Fail(std::string("cannot write ") + argv[1]);
  ok = ok && SUCCEEDED(project->InitNew(root)) &&
       SUCCEEDED(project->put_Name(yrel::com::Utf8ToUtf16(argv[2]).c_str())) &&
       SUCCEEDED(project->AddItem(yrel::com::Utf8ToUtf16(CKqvVbaDoc::kItemName).c_str(), APC_ITEM_DOCUMENT, nullptr));
  for (int i = 3; ok && i < argc; ++i) {
    const std::string argument = argv[i];
    // The first '=' splits the argument: "Main=src/Main.bas" gives the module "Main" and the path
    // "src/Main.bas", and further '=' signs stay in the path. Without one the path is empty, the
    // open fails and the check below ends the loop.
    const size_t equals = argument.find('=');
    std::ifstream in(equals == std::string::npos ? std::string() : argument.substr(equals + 1));
    std::stringstream source;
    source << in.rdbuf();
    // Tests the file and not the string stream: an empty file sets the fail bit only on source,
    // and so still makes a module with no text.
    if (!in) {
      ok = Fail("cannot read the module " + argument);
      break;
    }
    const std::u16string module = yrel::com::Utf8ToUtf16(argument.substr(0, equals));
    ok = SUCCEEDED(project->AddItem(module.c_str(), APC_ITEM_MODULE, nullptr)) &&
         SUCCEEDED(project->PutSource(module.c_str(), yrel::com::Utf8ToUtf16(source.str()).c_str()));
  }
  ok = ok && SUCCEEDED(project->Save(root));
  IStream* contents = nullptr;
  ok = ok && SUCCEEDED(root->CreateStream(u"Contents", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0,
                                          &contents)) && contents;
  if (ok) {
    CKqvProjectHeader header;
    header.SetAuthor("Yrel");
    header.SetItemStorageValue(1);
    // Written as two zero bytes straight after the header.
    const WORD noItems = 0;
    ok = SUCCEEDED(contents->Write(header.Bytes(), CKqvProjectHeader::kSize, nullptr)) &&
         SUCCEEDED(contents->Write(&noItems, sizeof noItems, nullptr));
  }
  if (contents) contents->Release();
  ok = ok && SUCCEEDED(root->Commit(STGC_DEFAULT));
  if (root) root->Release();
  project->Release();
  engine->Close();
  engine->Release();
  // Comes after root is released, so that the storage no longer holds the half-written file when
  // it is deleted.
  if (!ok) std::remove(argv[1]);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: vobrin_make_project <project.qvb> <name> <module>=<source.bas>...\n");
    // Exit code 2 means wrong usage, 1 a project that could not be made.
    return 2;
  }
  CoInitialize(nullptr);
  const bool made = Make(argc, argv);
  CoUninitialize();
  return made ? 0 : 1;
}
