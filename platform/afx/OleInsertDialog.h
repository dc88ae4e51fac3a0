#pragma once
// The insert-object dialog: lists the classes registered as insertable
// (HKEY_CLASSES_ROOT\CLSID\{...} with an "Insertable" key, by their user
// type names) and, on OK, makes the chosen one a new object of a client item.
// With DocObjectsOnly only the active documents (a "DocObject" key) are listed.
//
// Ownership: the caller's; the template is the framework's own.
// Threads: the window thread.
#include <string>
#include <vector>

#include "platform/afx/Dialog.h"
#include "platform/com/Guid.h"

class COleClientItem;

#define IOF_SELECTCREATENEW 0x00000004L

class COleInsertDialog : public CDialog {
  DECLARE_DYNAMIC(COleInsertDialog)
 public:
  enum Selection { createNewItem = 0, insertFromFile = 1, linkToFile = 2 };
  enum { DocObjectsOnly = 0x01, ControlsOnly = 0x02 };
  static constexpr int kTypeList = 2101;  // the list of object types

  explicit COleInsertDialog(DWORD flags = IOF_SELECTCREATENEW, CWnd* parent = nullptr);

  INT_PTR DoModal() override;
  // With DocObjectsOnly: only active documents are listed.
  INT_PTR DoModal(DWORD listFlags);
  // The chosen class (after IDOK).
  REFCLSID GetClassID() const { return m_clsid; }
  UINT GetSelectionType() const { return createNewItem; }
  // Makes the chosen class the item's new object; FALSE when it cannot be made.
  BOOL CreateItem(COleClientItem* item);

  struct InsertableClass {
    std::string name;  // the user type name
    CLSID clsid;
  };
  // The registered insertable classes, by name.
  static std::vector<InsertableClass> InsertableClasses(DWORD listFlags);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnTypeDoubleClicked() { OnOK(); }
  DECLARE_MESSAGE_MAP()

 private:
  DWORD m_dwFlags;
  DWORD m_listFlags = 0;
  CLSID m_clsid{};
  std::vector<InsertableClass> m_classes;
};
