/*
 * Keeps a whole compound file in memory as a tree of StorageNode objects, using libgsf only while
 * loading and saving. Load checks the signature, then copies every storage and stream into a new
 * tree through ReadChildren. Changes are made to that tree and reach the disk only through Save,
 * which writes it out with WriteChildren to a temporary file and then puts that in place of the
 * target.
 */
#include "platform/com/CompoundFile.h"

#include <gsf/gsf.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/base/AtomicFile.h"
#include "platform/base/Utf8.h"
#include "platform/com/Utf16.h"

namespace yrel::com {
namespace {

constexpr unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

void ReadChildren(GsfInfile* infile, StorageNode* node) {
  int count = gsf_infile_num_children(infile);
  for (int i = 0; i < count; ++i) {
    GsfInput* input = gsf_infile_child_by_index(infile, i);
    if (!input) continue;
    auto child = std::make_shared<StorageNode>();
    const char* name = gsf_infile_name_by_index(infile, i);
    child->name = Utf8ToUtf16(name ? name : "");
    // The type test alone does not tell storages from streams, since libgsf may present a stream
    // as an infile too; its child count is then -1. An empty storage has count 0 and stays a
    // storage.
    if (GSF_IS_INFILE(input) && gsf_infile_num_children(GSF_INFILE(input)) >= 0) {
      child->isStorage = true;
      guint8 clsid[16];
      if (GSF_IS_INFILE_MSOLE(input) && gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(input), clsid))
        std::memcpy(&child->clsid, clsid, sizeof clsid);
      ReadChildren(GSF_INFILE(input), child.get());
    } else {
      child->data = std::make_shared<StreamBytes>();
      gsf_off_t size = gsf_input_size(input);
      child->data->bytes.resize(static_cast<size_t>(size));
      if (size > 0) gsf_input_read(input, static_cast<size_t>(size), child->data->bytes.data());
    }
    node->children.push_back(std::move(child));
    // The node holds its own copy of the contents, so the reference that the lookup returned can
    // be dropped here.
    g_object_unref(input);
  }
}

bool WriteChildren(GsfOutfile* outfile, const StorageNode& node) {
  for (const std::shared_ptr<StorageNode>& child : node.children) {
    std::string name = Utf16ToUtf8(child->name);
    GsfOutput* output = gsf_outfile_new_child(outfile, name.c_str(), child->isStorage);
    if (!output) return false;
    bool ok = true;
    if (child->isStorage) {
      guint8 clsid[16];
      std::memcpy(clsid, &child->clsid, sizeof clsid);
      gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(output), clsid);
      ok = WriteChildren(GSF_OUTFILE(output), *child);
    } else if (!child->data->bytes.empty()) {
      ok = gsf_output_write(output, child->data->bytes.size(), child->data->bytes.data());
    }
    // The close comes first in the expression so that it runs even after a failed write, and a
    // failure of either one counts.
    ok = gsf_output_close(output) && ok;
    g_object_unref(output);
    if (!ok) return false;
  }
  return true;
}

}  // namespace

// Compares names without regard to case, through their UTF-8 forms, and returns the first match
// among the direct children only, or null.
std::shared_ptr<StorageNode> StorageNode::Find(std::u16string_view wanted) const {
  std::string key = Utf16ToUtf8(wanted);
  for (const std::shared_ptr<StorageNode>& child : children)
    if (platform::EqualNoCaseUtf8(Utf16ToUtf8(child->name), key)) return child;
  return nullptr;
}

// Matches by address and not by name. A removed node lives on while someone else holds a shared
// pointer to it.
void StorageNode::Remove(const StorageNode* child) {
  for (auto it = children.begin(); it != children.end(); ++it)
    if (it->get() == child) {
      children.erase(it);
      return;
    }
}

bool IsValidElementName(std::u16string_view name) {
  // The limit counts UTF-16 units, not characters: a directory entry has room for 32 units
  // including the closing zero, so 31 pass and 32 fail.
  if (name.empty() || name.size() > 31) return false;
  return name.find_first_of(u"/\\:!") == std::u16string_view::npos;
}

bool HasCompoundSignature(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char head[8] = {};
  // A file that is missing or shorter than eight bytes fails this read and so counts as not
  // compound.
  if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
  return std::memcmp(head, kSignature, sizeof head) == 0;
}

CompoundFile::CompoundFile(std::string path, bool writable, bool deleteOnRelease)
    : path_(std::move(path)), writable_(writable), deleteOnRelease_(deleteOnRelease) {
  // Starting with an empty root lets a new file be filled and saved without a Load.
  root_ = std::make_shared<StorageNode>();
  root_->isStorage = true;
  root_->name = u"Root Entry";
}

CompoundFile::~CompoundFile() {
  if (deleteOnRelease_ && !path_.empty()) std::remove(path_.c_str());
}

HRESULT CompoundFile::Load() {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path_, error)) return STG_E_FILENOTFOUND;
  if (!HasCompoundSignature(path_)) return STG_E_FILEALREADYEXISTS;
  GError* failure = nullptr;
  GsfInput* input = gsf_input_stdio_new(path_.c_str(), &failure);
  if (!input) {
    if (failure) g_error_free(failure);
    return STG_E_ACCESSDENIED;
  }
  GsfInfile* infile = gsf_infile_msole_new(input, &failure);
  // The infile keeps a reference of its own to the input, so this one is dropped whether or not
  // the opening succeeded.
  g_object_unref(input);
  if (!infile) {
    if (failure) g_error_free(failure);
    return STG_E_INVALIDHEADER;
  }
  auto root = std::make_shared<StorageNode>();
  root->isStorage = true;
  root->name = u"Root Entry";
  guint8 clsid[16];
  if (gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(infile), clsid)) std::memcpy(&root->clsid, clsid, sizeof clsid);
  ReadChildren(infile, root.get());
  g_object_unref(infile);
  // The tree is replaced only here, after the new one is built, so each error return above leaves
  // the earlier tree in place.
  root_ = std::move(root);
  return S_OK;
}

HRESULT CompoundFile::Save() {
  // Without a path the tree lives in memory only, and saving succeeds before the writable test is
  // reached.
  if (path_.empty()) return S_OK;
  if (!writable_) return STG_E_ACCESSDENIED;
  // The process id keeps two processes that save the same path apart: for "a.dat" process 42
  // writes "a.dat.saving.42".
  const std::string temporary = path_ + ".saving." + std::to_string(getpid());
  GError* failure = nullptr;
  GsfOutput* output = gsf_output_stdio_new(temporary.c_str(), &failure);
  if (!output) {
    if (failure) g_error_free(failure);
    return STG_E_CANTSAVE;
  }
  GsfOutfile* outfile = gsf_outfile_msole_new(output);
  bool ok = outfile != nullptr;
  if (ok) {
    guint8 clsid[16];
    std::memcpy(clsid, &root_->clsid, sizeof clsid);
    gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(outfile), clsid);
    ok = WriteChildren(outfile, *root_);
    // libgsf writes the container's tables when it is closed, so this result matters as much as
    // those of the writes.
    ok = gsf_output_close(GSF_OUTPUT(outfile)) && ok;
    g_object_unref(outfile);
  }
  // The sink must be closed before the replacement so that its buffered bytes are in the file; one
  // that is already closed counts as success.
  ok = (gsf_output_is_closed(output) || gsf_output_close(output)) && ok;
  g_object_unref(output);
  if (!ok || !yrel::platform::CommitReplacement(temporary, path_)) {
    std::remove(temporary.c_str());
    return STG_E_WRITEFAULT;
  }
  return S_OK;
}

}  // namespace yrel::com
