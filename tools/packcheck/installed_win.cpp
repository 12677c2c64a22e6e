/*
 * Lists the packs registered under one registry key and judges each one's file and signature.
 * ListInstalledPacks collects the slot numbers with RegisteredSlots, then for each slot shows two
 * names, reads the path and passes it to CheckPackFile and, where the file is a PE image, to
 * SignatureVerdict. Registry text arrives in ANSI or Cyrillic bytes and the tools' own text in
 * UTF-8, so Output turns every piece into UTF-8 before joining them. A bad slot sets the exit code
 * to 1 but doesn't stop the list.
 */
#include "tools/packcheck/installed.h"

#include <windows.h>
// After windows.h, which it needs.
#include <softpub.h>
#include <wintrust.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/handles_win.h"
#include "tools/kit/system_text.h"
#include "tools/packcheck/pack_file.h"

namespace {

const char kPackKey[] = "SOFTWARE\\Zorvanel\\Pack";
const char kPackKeyShown[] = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Zorvanel\\Pack";
constexpr UINT kCyrillicCodePage = 1251;
// Longer values are no names or paths the installers write.
constexpr DWORD kLongestValue = 32768;

// Lines of text from the registry's code pages, written as WriteText
// writes them.
class Output {
 public:
  // Converts at once, so one line can mix pieces from different code pages; the caller must name
  // the page each piece is in. Returns itself for chaining, and nothing is printed until End.
  Output& Text(const std::string& bytes, UINT code_page = CP_ACP) {
    line_ += Utf8OfCodePage(bytes, code_page);
    return *this;
  }
  void End() {
    WriteText(stdout, line_ + "\n");
    line_.clear();
  }

 private:
  std::string line_;  // UTF-8
};

// The slot of a value named Pack<N>, N written as the game writes it (plain
// decimal, 1 to 2147483647); 0 for any other name.
long SlotOf(const char* name) {
  // The prefix matches in any case, so PACK12 gives 12. Pack07 gives 0 because the first digit
  // must be 1 to 9, and so does Pack12a because of its last character.
  if (CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, name, 4, "Pack", 4) != CSTR_EQUAL) return 0;
  const char* digits = name + 4;
  if (*digits < '1' || *digits > '9') return 0;
  long long n = 0;
  for (const char* p = digits; *p; ++p) {
    if (*p < '0' || *p > '9') return 0;
    n = n * 10 + (*p - '0');
    // Tested after each digit, so n stays far below the limit of long long however many digits
    // follow: Pack2147483648 stops here.
    if (n > INT_MAX) return 0;
  }
  return static_cast<long>(n);
}

// Three outcomes matter to callers: no such value, a value that is not usable text, and text,
// which may still be empty.
struct Value {
  bool exists = false;
  bool text = false;  // a string value, and not absurdly long
  std::string data;   // up to its first zero, as the game reads it
};

Value ReadValue(HKEY key, const std::string& name) {
  Value v;
  DWORD type = 0, size = 0;
  if (RegQueryValueExA(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return v;
  v.exists = true;
  if ((type != REG_SZ && type != REG_EXPAND_SZ) || size > kLongestValue) return v;
  // Registry strings need not end in a zero. The extra zeroed byte ends the text even when the
  // stored data doesn't.
  std::vector<char> data(size + 1, '\0');
  DWORD got = size;
  // The value may change between the two calls, so type and size are checked again. One that has
  // grown makes this call fail and is reported as not text.
  if (RegQueryValueExA(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &got) != ERROR_SUCCESS ||
      got > size || (type != REG_SZ && type != REG_EXPAND_SZ))
    return v;
  v.text = true;
  v.data = data.data();
  return v;
}

std::vector<long> RegisteredSlots(HKEY key) {
  std::vector<long> slots;
  char name[16384];
  for (DWORD i = 0;; ++i) {
    // The call overwrites length with the name's own length, so it must be set back to the
    // buffer's size on each turn.
    DWORD length = sizeof name;
    const LONG result = RegEnumValueA(key, i, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (result == ERROR_NO_MORE_ITEMS) break;
    if (result != ERROR_SUCCESS) continue;
    if (const long slot = SlotOf(name)) slots.push_back(slot);
  }
  // The registry promises no order for its values; sorting by number puts Pack2 before Pack10.
  std::sort(slots.begin(), slots.end());
  return slots;
}

// Adds the value's text to the line, or a note in parentheses that tells a missing value from one
// of another type. The note is ASCII apart from nothing in the code page's way, so it uses the
// default.
void ShowName(Output& out, HKEY key, const std::string& name, UINT code_page) {
  const Value v = ReadValue(key, name);
  if (!v.exists) {
    out.Text("(no " + name + ")");
  } else if (!v.text) {
    out.Text("(" + name + " is not text)");
  } else {
    out.Text(v.data, code_page);
  }
}

}  // namespace

std::string SignatureVerdict(const std::string& path) {
  // Must outlive both WinVerifyTrust calls, since file keeps only a pointer into it.
  const std::wstring wide = WideOf(path);
  WINTRUST_FILE_INFO file = {};
  file.cbStruct = sizeof file;
  file.pcwszFilePath = wide.c_str();
  WINTRUST_DATA data = {};
  data.cbStruct = sizeof data;
  data.dwUIChoice = WTD_UI_NONE;
  // No network: no revocation lists, no certificates fetched.
  data.fdwRevocationChecks = WTD_REVOKE_NONE;
  data.dwProvFlags = WTD_CACHE_ONLY_URL_RETRIEVAL;
  data.dwUnionChoice = WTD_CHOICE_FILE;
  data.pFile = &file;
  data.dwStateAction = WTD_STATEACTION_VERIFY;
  GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
  // This window value, together with WTD_UI_NONE, tells WinVerifyTrust that no user is there to be
  // asked.
  const HWND no_user = static_cast<HWND>(INVALID_HANDLE_VALUE);
  const LONG result = WinVerifyTrust(no_user, &action, &data);
  // The verify call leaves state open inside data. This second call with the same data releases
  // it, and its own result is ignored so that the verdict stays that of the first.
  data.dwStateAction = WTD_STATEACTION_CLOSE;
  WinVerifyTrust(no_user, &action, &data);
  const char* text = nullptr;
  switch (static_cast<HRESULT>(result)) {
    case ERROR_SUCCESS: text = "the signature is valid and its publisher trusted"; break;
    case TRUST_E_NOSIGNATURE: text = "not signed: Windows shows its publisher as unknown"; break;
    case TRUST_E_BAD_DIGEST: text = "the signature does not match the file: it was changed after signing"; break;
    case CERT_E_UNTRUSTEDROOT:
      text = "signed, but its certificate leads to a root this system does not trust";
      break;
    case CERT_E_CHAINING: text = "signed, but its certificate's chain cannot be followed to a root"; break;
    case CERT_E_EXPIRED: text = "signed with a certificate not valid now, and not timestamped"; break;
    case TRUST_E_EXPLICIT_DISTRUST: text = "signed by a certificate this system distrusts"; break;
    case CRYPT_E_SECURITY_SETTINGS: text = "not checked: this system's settings forbid it"; break;
    case TRUST_E_SUBJECT_FORM_UNKNOWN: text = "not a file Windows checks signatures of"; break;
    default: break;
  }
  // Declared outside the if because text may point into it until the return.
  char other[64];
  if (!text) {
    std::snprintf(other, sizeof other, "not trusted (0x%08lX)", static_cast<unsigned long>(result));
    text = other;
  }
  return std::string("Windows: ") + text;
}

int ListInstalledPacks() {
  Output out;
  HKEY raw = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kPackKey, 0, KEY_READ, &raw) != ERROR_SUCCESS) {
    out.Text(std::string("No packs are registered (") + kPackKeyShown + " is missing).").End();
    return 0;
  }
  const TRegKeyHandle key(raw);
  const std::vector<long> slots = RegisteredSlots(key.Get());
  if (slots.empty()) {
    out.Text(std::string("No packs are registered (no Pack<N> value in ") + kPackKeyShown + ").").End();
    return 0;
  }

  int status = 0;
  for (long slot : slots) {
    const std::string n = std::to_string(slot);
    out.Text("Pack" + n + ": ");
    ShowName(out, key.Get(), "Comm" + n, CP_ACP);
    out.Text(" / ");
    ShowName(out, key.Get(), "Cir" + n, kCyrillicCodePage);
    out.End();

    // Only the path decides the status here; missing or odd names above are shown but don't count
    // as a fault.
    const Value path = ReadValue(key.Get(), "Pack" + n);
    out.Text("  ");
    if (!path.text) {
      out.Text("(Pack" + n + " is not text)").End();
      status = 1;
      continue;
    }
    if (path.data.empty()) {
      out.Text("(Pack" + n + " is empty)").End();
      status = 1;
      continue;
    }
    // The installer wrote the path in the ANSI code page, as the game
    // reads it; the tools name files in UTF-8.
    const std::string file = Utf8OfCodePage(path.data, CP_ACP);
    // Lets the line say "missing" in place of CheckPackFile's own words; the fault is still not
    // empty, so the status becomes 1.
    bool missing = false;
    std::vector<std::string> warnings;
    SignatureTable signature;
    const std::string fault = CheckPackFile(file, &missing, &warnings, &signature);
    out.Text(path.data).Text(": ").Text(missing ? "missing" : CheckLine(fault, signature), CP_UTF8).End();
    for (const std::string& w : warnings) out.Text("    warning: ").Text(w).End();
    // A file that is no PE image has no signature for Windows to judge.
    if (signature.state != SignatureTable::State::kUnreadable)
      out.Text("    ").Text(SignatureVerdict(file), CP_UTF8).End();
    if (!fault.empty()) status = 1;
  }
  return status;
}
