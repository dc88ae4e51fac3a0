// The build's writer of the embedded configurations: reads a configuration
// described as text, writes its stream (signature, kind, dialogs with their
// records: header, properties, menu and the control library's own frame
// data) and packs it as a resource: the 4-byte length, then the LZW codes.
//
//   make_configuration <output.packed> <input.txt>
//
// The text is described in ConfigurationText.h.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "dataserver/formats/LzwCodec.h"
#include "main/configurations/ConfigurationText.h"
#include "main/controls/MultiPageFrame.h"
#include "main/dialogs/StreamValues.h"
#include "platform/com/Bstr.h"
#include "platform/com/Storage.h"

namespace {

using Dialog = ConfigurationDialog;
using Description = ConfigurationDescription;
using MenuItem = ConfigurationMenuItem;
using Control = ConfigurationControl;

// Returns 1 so that main can report and exit in one statement.
int Fail(const std::string& why) {
  std::fprintf(stderr, "make_configuration: %s\n", why.c_str());
  return 1;
}

// Writes a block headed by its length. The length isn't known beforehand, so a 0 holds its place
// until `write` has run and PatchBlockLength gets the position of that placeholder. Sections nest,
// an inner one being patched before the one around it. A failure in `write` leaves the 0 unpatched
// and is passed up.
template <class Writer>
HRESULT Section(IStream* stream, Writer write) {
  ULONGLONG start = 0;
  HRESULT hr = StreamPosition(stream, &start);
  if (SUCCEEDED(hr)) hr = WriteWord(stream, 0);
  if (SUCCEEDED(hr)) hr = write();
  if (SUCCEEDED(hr)) hr = PatchBlockLength(stream, start);
  return hr;
}

// Takes over the value: it is cleared here even when writing fails, which frees the string a Text
// value holds. The caller must not clear or use its own copy afterwards.
HRESULT Property(IStream* stream, DISPID dispid, VARIANT value) {
  ULONG written = 0;
  HRESULT hr = stream->Write(&dispid, sizeof dispid, &written);
  if (SUCCEEDED(hr)) hr = WriteVariant(&value, stream);
  VariantClear(&value);
  return hr;
}

VARIANT Long(LONG v) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_I4;
  value.lVal = v;
  return value;
}
VARIANT Flag(bool v) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_BOOL;
  // VARIANT_TRUE is -1, not 1, so the bool can't be assigned directly.
  value.boolVal = v ? VARIANT_TRUE : VARIANT_FALSE;
  return value;
}
VARIANT Text(const std::string& v) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_BSTR;
  value.bstrVal = yrel::com::BstrFromUtf8(v.c_str());
  return value;
}

// The dialog record as the dialog writes it.
HRESULT WriteRecord(IStream* stream, const Dialog& d) {
  // Four blocks in a fixed order inside one outer block. Each step runs only if those before it
  // succeeded, so the first failure is the one returned.
  return Section(stream, [&] {
    HRESULT hr = Section(stream, [&] {
      HRESULT w = WriteWord(stream, 3);
      return SUCCEEDED(w) ? WriteWord(stream, 1) : w;
    });
    if (SUCCEEDED(hr))
      hr = Section(stream, [&] {
        ULONG written = 0;
        HRESULT p = WriteWord(stream, 1);
        if (SUCCEEDED(p)) p = stream->Write(&IID_IDispatch, sizeof(IID), &written);
        // The 8 equals the number of entries in the table below; keep the two in step when adding
        // a property.
        if (SUCCEEDED(p)) p = WriteWord(stream, 8);
        // -518 is the standard DISPID_CAPTION. Width and height are already fitted by the parser,
        // so no 0 arrives here from a parsed text.
        const std::pair<DISPID, VARIANT> properties[] = {
            {1, Long(d.left)},      {2, Long(d.top)},     {3, Long(d.width)},    {4, Long(d.height)},
            {-518, Text(d.caption)}, {7, Flag(d.main)}, {9, Flag(d.editor)}, {12, Flag(d.remember)}};
        for (const auto& [dispid, value] : properties)
          if (SUCCEEDED(p)) p = Property(stream, dispid, value);
        return p;
      });
    if (SUCCEEDED(hr))
      hr = Section(stream, [&] {
        // The menu block holds nothing but another block, so its content is preceded by two
        // lengths.
        return Section(stream, [&] {
          HRESULT m = Section(stream, [&] {
            HRESULT h = WriteWord(stream, static_cast<ULONG>(d.menu.size()));
            return SUCCEEDED(h) ? WriteWord(stream, 1) : h;
          });
          // Items go out flat, in the order of the text; only the level written with each one
          // tells a popup's items from the bar's.
          for (const MenuItem& item : d.menu)
            if (SUCCEEDED(m))
              m = Section(stream, [&] {
                HRESULT i = WriteStringValue(item.text.c_str(), stream);
                if (SUCCEEDED(i)) i = WriteStringValue(item.command.c_str(), stream);
                if (SUCCEEDED(i)) i = WriteStringValue(item.shortcut.c_str(), stream);
                if (SUCCEEDED(i)) i = WriteLongValue(item.level, stream);
                // An item with an empty text is a separator and gets 1 here.
                if (SUCCEEDED(i)) i = WriteLongValue(item.text.empty() ? 1 : 0, stream);
                return i;
              });
          return m;
        });
      });
    if (SUCCEEDED(hr))
      hr = Section(stream, [&] {
        // The frame exists just to produce its own saved form. Its result is kept in `f` so that
        // it can be released on success and failure alike.
        CMultiPageFrame* frame = new CMultiPageFrame;
        for (const Control& c : d.controls) frame->AddBoundControl(c.kind, c.command, c.caption, c.place);
        const HRESULT f = frame->Save(stream, TRUE);
        frame->Release();
        return f;
      });
    return hr;
  });
}

HRESULT WriteStream(IStream* stream, const Description& d) {
  const char16_t signature[] = u"Gorm Kvist YREL ";
  ULONG written = 0;
  // 32 bytes are the 16 UTF-16 units of the text; sizeof would give 34 and add the terminating
  // null.
  HRESULT hr = stream->Write(signature, 32, &written);
  if (SUCCEEDED(hr)) hr = WriteStringValue(d.kind.c_str(), stream);
  if (FAILED(hr)) return hr;
  // A switchboard is exactly one dialog, written with no count or open flag before it. A
  // configuration writes its count first, then a few values ahead of each record.
  if (d.kind == "Switchboard") return d.dialogs.size() == 1 ? WriteRecord(stream, d.dialogs[0]) : E_INVALIDARG;
  if (d.kind != "Configuration") return E_INVALIDARG;
  hr = WriteLongValue(static_cast<LONG>(d.dialogs.size()), stream);
  for (const Dialog& dialog : d.dialogs) {
    if (SUCCEEDED(hr)) hr = WriteLongValue(1, stream);
    if (SUCCEEDED(hr)) hr = WriteLongValue(dialog.open ? 1 : 0, stream);
    if (SUCCEEDED(hr)) hr = WriteLongValue(1, stream);
    // The caption is written twice: here and as a property inside the record.
    if (SUCCEEDED(hr)) hr = WriteStringValue(dialog.caption.c_str(), stream);
    if (SUCCEEDED(hr)) hr = WriteRecord(stream, dialog);
  }
  return hr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Fail("usage: make_configuration <output.packed> <input.txt>");
  Description description;
  std::string error;
  if (!ParseConfigurationText(argv[2], description, error)) return Fail(error);
  IStream* stream = nullptr;
  if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream))) return Fail("out of memory");
  HRESULT hr = WriteStream(stream, description);
  // Zeroed so that `bytes` is simply empty if writing failed before Stat could fill it.
  STATSTG stat = {};
  if (SUCCEEDED(hr)) hr = stream->Stat(&stat, STATFLAG_NONAME);
  std::string bytes(static_cast<size_t>(stat.cbSize.QuadPart), '\0');
  ULONG read = 0;
  // Writing left the position at the end, where Read would find nothing.
  if (SUCCEEDED(hr)) hr = SeekStream(stream, 0);
  if (SUCCEEDED(hr)) hr = stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
  // Released before the check, so the failure path frees it too; `bytes` already holds the copy.
  stream->Release();
  if (FAILED(hr) || read != bytes.size()) return Fail(std::string("cannot write the stream of ") + argv[2]);

  // Room for the length and for codes up to twice the input plus 64: 1000 bytes give a block of
  // 2068, of which the encoder may fill 2064.
  std::vector<uint8_t> block(4 + 2 * bytes.size() + 64);
  const auto size = static_cast<uint32_t>(bytes.size());
  // The unpacked size, lowest byte first: 1000 is stored as E8 03 00 00.
  for (int i = 0; i < 4; ++i) block[i] = static_cast<uint8_t>(size >> (8 * i));
  CLzwEncoderTables tables;
  if (!tables.Prepare()) return Fail("out of memory");
  const size_t codes = LzwEncode(tables, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                 block.data() + 4, block.size() - 4);
  if (codes == 0) return Fail("the code stream does not fit");
  block.resize(4 + codes);
  // Opened only now, so an earlier failure leaves an existing output file untouched.
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size()));
  return out.good() ? 0 : Fail(std::string("cannot write ") + argv[1]);
}
