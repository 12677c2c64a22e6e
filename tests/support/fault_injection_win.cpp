/*
 * Replaces file and registry functions with hooks that can make one chosen call fail. Most hooks
 * ask Fails(), which hands the call to Intercept() on the armed injector; that lists the call and
 * decides whether it is the one to fail, and otherwise the hook goes on to the real function. The
 * hooks find the injector through g_injector, so only one may live at a time. Arm() starts a new
 * list and binds it to the calling thread; calls from other threads pass straight through. Two
 * maps give handles the names they were opened by.
 */
#include "tests/support/fault_injection_win.h"

#include <cstring>
#include <map>

namespace {

// Set while an injector lives; when it is null every hook only forwards its call.
FaultInjector* g_injector = nullptr;

// Which file or key a handle stands for, so the list of calls reads well.
std::map<HANDLE, std::string> g_handle_names;
std::map<HKEY, std::string> g_key_names;

// The size counts the terminator: for "ab" it is 3, the string is made 2 long, and the last null
// lands on the string's own terminator. A size of 1 is an empty text and 0 a failed conversion;
// both give an empty string.
std::string Narrow(const wchar_t* text) {
  if (!text) return std::string();
  const int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return std::string();
  std::string out(static_cast<size_t>(size - 1), '\0');
  WideCharToMultiByte(CP_ACP, 0, text, -1, &out[0], size, nullptr, nullptr);
  return out;
}

// A null name is legal for some of these calls, such as a registry key's default value, and is
// listed as an empty subject.
std::string Text(const char* text) { return text ? std::string(text) : std::string(); }

bool Armed() { return g_injector && g_injector->Armed(); }

// Only the armed thread keeps these.
void Remember(HANDLE file, std::string name) {
  // A failed open is not kept. When the system reuses a handle value, the new name replaces the
  // old one.
  if (Armed() && file != INVALID_HANDLE_VALUE) g_handle_names[file] = std::move(name);
}

// No check for a bad key is needed, as the hooks call this only after the registry reported
// success. The two overloads rely on HKEY and HANDLE being different types.
void Remember(HKEY key, std::string name) {
  if (Armed()) g_key_names[key] = std::move(name);
}

// Empty for a handle opened before Arm(), on another thread, or by a function that keeps no name
// here; HookCloseHandle relies on that to leave such handles out of the count.
std::string NameOf(HANDLE file) {
  if (!Armed()) return std::string();
  const auto it = g_handle_names.find(file);
  return it == g_handle_names.end() ? std::string() : it->second;
}

std::string NameOf(HKEY key) {
  if (!Armed()) return std::string();
  const auto it = g_key_names.find(key);
  return it == g_key_names.end() ? std::string() : it->second;
}

// True when this call is to fail; the hook then returns the call's failure
// with the error already set.
bool Fails(const char* function, std::string subject, DWORD error) {
  // Tested first: g_injector may be null, and a call from another thread must not reach the list.
  if (!Armed()) return false;
  if (!g_injector->Intercept(function, std::move(subject), error)) return false;
  SetLastError(error);
  return true;
}

// The real functions, from the import table before it was patched.
decltype(&CreateFileA) RealCreateFileA;
// The ANSI and wide forms are separate imports, so each has its own pointer, its own hook and its
// own name in the list.
decltype(&CreateFileW) RealCreateFileW;
decltype(&ReadFile) RealReadFile;
decltype(&WriteFile) RealWriteFile;
decltype(&FlushFileBuffers) RealFlushFileBuffers;
decltype(&GetFileSize) RealGetFileSize;
decltype(&GetFileSizeEx) RealGetFileSizeEx;
decltype(&SetFilePointer) RealSetFilePointer;
decltype(&SetFilePointerEx) RealSetFilePointerEx;
decltype(&CloseHandle) RealCloseHandle;
decltype(&MoveFileExA) RealMoveFileExA;
decltype(&MoveFileExW) RealMoveFileExW;
decltype(&DeleteFileA) RealDeleteFileA;
decltype(&DeleteFileW) RealDeleteFileW;
decltype(&CreateDirectoryA) RealCreateDirectoryA;
decltype(&CreateDirectoryW) RealCreateDirectoryW;
decltype(&GetFileAttributesA) RealGetFileAttributesA;
decltype(&GetFileAttributesW) RealGetFileAttributesW;
decltype(&GetTempFileNameA) RealGetTempFileNameA;
decltype(&FindFirstFileA) RealFindFirstFileA;
decltype(&FindFirstFileW) RealFindFirstFileW;
decltype(&FindNextFileA) RealFindNextFileA;
decltype(&FindNextFileW) RealFindNextFileW;
decltype(&GetModuleFileNameA) RealGetModuleFileNameA;
decltype(&GetModuleFileNameW) RealGetModuleFileNameW;
decltype(&RegOpenKeyExA) RealRegOpenKeyExA;
decltype(&RegCreateKeyExA) RealRegCreateKeyExA;
decltype(&RegSetValueExA) RealRegSetValueExA;
decltype(&RegQueryValueExA) RealRegQueryValueExA;
decltype(&RegDeleteValueA) RealRegDeleteValueA;
decltype(&RegDeleteKeyA) RealRegDeleteKeyA;
decltype(&RegQueryInfoKeyA) RealRegQueryInfoKeyA;
decltype(&RegFlushKey) RealRegFlushKey;
decltype(&RegCloseKey) RealRegCloseKey;

// Opening a file another program holds.
HANDLE WINAPI HookCreateFileA(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                              DWORD disposition, DWORD flags, HANDLE templ) {
  if (Fails("CreateFileA", Text(name), ERROR_SHARING_VIOLATION)) return INVALID_HANDLE_VALUE;
  HANDLE file = RealCreateFileA(name, access, share, security, disposition, flags, templ);
  Remember(file, Text(name));
  return file;
}

HANDLE WINAPI HookCreateFileW(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                              DWORD disposition, DWORD flags, HANDLE templ) {
  if (Fails("CreateFileW", Narrow(name), ERROR_SHARING_VIOLATION)) return INVALID_HANDLE_VALUE;
  HANDLE file = RealCreateFileW(name, access, share, security, disposition, flags, templ);
  Remember(file, Narrow(name));
  return file;
}

// A read that the device cannot complete.
BOOL WINAPI HookReadFile(HANDLE file, LPVOID buffer, DWORD count, LPDWORD done, LPOVERLAPPED overlapped) {
  if (Fails("ReadFile", NameOf(file), ERROR_READ_FAULT)) {
    // The count is cleared as well, so a caller that looks only at the number of bytes also sees
    // that nothing came.
    if (done) *done = 0;
    return FALSE;
  }
  return RealReadFile(file, buffer, count, done, overlapped);
}

// A full disk.
BOOL WINAPI HookWriteFile(HANDLE file, LPCVOID buffer, DWORD count, LPDWORD done, LPOVERLAPPED overlapped) {
  if (Fails("WriteFile", NameOf(file), ERROR_DISK_FULL)) {
    // With LoseWrite the call claims success though nothing is written: a write of 512 bytes
    // returns TRUE with 512 done, where another fault returns FALSE with 0. The error Fails() set
    // is cleared to match. Only this hook asks for the kind, so LoseWrite landing on another
    // function is an ordinary failure there.
    const bool lost = g_injector->Kind() == Fault::LoseWrite;
    if (done) *done = lost ? count : 0;
    if (lost) SetLastError(ERROR_SUCCESS);
    return lost ? TRUE : FALSE;
  }
  return RealWriteFile(file, buffer, count, done, overlapped);
}

// Space the file system promised and could not give when the data went out.
BOOL WINAPI HookFlushFileBuffers(HANDLE file) {
  // The real flush is not made when the call is to fail.
  if (Fails("FlushFileBuffers", NameOf(file), ERROR_DISK_FULL)) return FALSE;
  return RealFlushFileBuffers(file);
}

DWORD WINAPI HookGetFileSize(HANDLE file, LPDWORD high) {
  // INVALID_FILE_SIZE can also be the low half of a real size, so callers tell the two apart by
  // the last error, which Fails() has set. The high half is left unwritten.
  if (Fails("GetFileSize", NameOf(file), ERROR_ACCESS_DENIED)) return INVALID_FILE_SIZE;
  return RealGetFileSize(file, high);
}

BOOL WINAPI HookGetFileSizeEx(HANDLE file, PLARGE_INTEGER size) {
  if (Fails("GetFileSizeEx", NameOf(file), ERROR_ACCESS_DENIED)) return FALSE;
  return RealGetFileSizeEx(file, size);
}

DWORD WINAPI HookSetFilePointer(HANDLE file, LONG low, PLONG high, DWORD method) {
  // As with the file size, this value alone does not prove a failure; the last error does. The
  // file position has not moved.
  if (Fails("SetFilePointer", NameOf(file), ERROR_ACCESS_DENIED)) return INVALID_SET_FILE_POINTER;
  return RealSetFilePointer(file, low, high, method);
}

BOOL WINAPI HookSetFilePointerEx(HANDLE file, LARGE_INTEGER distance, PLARGE_INTEGER result, DWORD method) {
  if (Fails("SetFilePointerEx", NameOf(file), ERROR_ACCESS_DENIED)) return FALSE;
  return RealSetFilePointerEx(file, distance, result, method);
}

// The handle is gone either way; the system only reports that data written
// late could not be stored.
BOOL WINAPI HookCloseHandle(HANDLE handle) {
  // Fetched before the close, because the entry is erased below.
  const std::string name = NameOf(handle);
  // Only handles with a known name are counted. Events, threads and other handles closed through
  // the same function would otherwise shift the numbering of the calls.
  const bool fail = !name.empty() && Fails("CloseHandle", name, ERROR_DISK_FULL);
  // Closed even when the call is to fail, so the file is not left open behind a caller that
  // rightly does not close it again.
  const BOOL closed = RealCloseHandle(handle);
  // The system may give the same value to the next handle, which must not inherit this name.
  if (closed && Armed()) g_handle_names.erase(handle);
  if (fail) {
    // Set again, because the real close ran after Fails() had set it.
    SetLastError(ERROR_DISK_FULL);
    return FALSE;
  }
  return closed;
}

// A target that a virus scanner or the game holds open.
BOOL WINAPI HookMoveFileExA(LPCSTR from, LPCSTR to, DWORD flags) {
  // Both names go into the subject, as in "a.tmp -> a.dat"; a null target leaves the part after
  // the arrow empty. On failure neither file is touched.
  if (Fails("MoveFileExA", Text(from) + " -> " + Text(to), ERROR_ACCESS_DENIED)) return FALSE;
  return RealMoveFileExA(from, to, flags);
}

BOOL WINAPI HookMoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags) {
  if (Fails("MoveFileExW", Narrow(from) + " -> " + Narrow(to), ERROR_ACCESS_DENIED)) return FALSE;
  return RealMoveFileExW(from, to, flags);
}

// A file a virus scanner is just reading.
BOOL WINAPI HookDeleteFileA(LPCSTR name) {
  // The file stays in place when this fails, so a caller's clean-up may leave it behind.
  if (Fails("DeleteFileA", Text(name), ERROR_SHARING_VIOLATION)) return FALSE;
  return RealDeleteFileA(name);
}

BOOL WINAPI HookDeleteFileW(LPCWSTR name) {
  if (Fails("DeleteFileW", Narrow(name), ERROR_SHARING_VIOLATION)) return FALSE;
  return RealDeleteFileW(name);
}

BOOL WINAPI HookCreateDirectoryA(LPCSTR name, LPSECURITY_ATTRIBUTES security) {
  // Not ERROR_ALREADY_EXISTS: a caller that accepts an existing folder still has to treat this as
  // a failure.
  if (Fails("CreateDirectoryA", Text(name), ERROR_ACCESS_DENIED)) return FALSE;
  return RealCreateDirectoryA(name, security);
}

BOOL WINAPI HookCreateDirectoryW(LPCWSTR name, LPSECURITY_ATTRIBUTES security) {
  if (Fails("CreateDirectoryW", Narrow(name), ERROR_ACCESS_DENIED)) return FALSE;
  return RealCreateDirectoryW(name, security);
}

DWORD WINAPI HookGetFileAttributesA(LPCSTR name) {
  // Access denied rather than not found, so a caller that checks the error can tell an unreadable
  // file from a missing one.
  if (Fails("GetFileAttributesA", Text(name), ERROR_ACCESS_DENIED)) return INVALID_FILE_ATTRIBUTES;
  return RealGetFileAttributesA(name);
}

DWORD WINAPI HookGetFileAttributesW(LPCWSTR name) {
  if (Fails("GetFileAttributesW", Narrow(name), ERROR_ACCESS_DENIED)) return INVALID_FILE_ATTRIBUTES;
  return RealGetFileAttributesW(name);
}

UINT WINAPI HookGetTempFileNameA(LPCSTR folder, LPCSTR prefix, UINT unique, LPSTR name) {
  // Zero is this function's failure value; no file is made and the name buffer is not written.
  if (Fails("GetTempFileNameA", Text(folder), ERROR_ACCESS_DENIED)) return 0;
  return RealGetTempFileNameA(folder, prefix, unique, name);
}

HANDLE WINAPI HookFindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data) {
  // Differs from ERROR_FILE_NOT_FOUND, the answer to a search that matches nothing.
  if (Fails("FindFirstFileA", Text(pattern), ERROR_ACCESS_DENIED)) return INVALID_HANDLE_VALUE;
  return RealFindFirstFileA(pattern, data);
}

HANDLE WINAPI HookFindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data) {
  if (Fails("FindFirstFileW", Narrow(pattern), ERROR_ACCESS_DENIED)) return INVALID_HANDLE_VALUE;
  return RealFindFirstFileW(pattern, data);
}

BOOL WINAPI HookFindNextFileA(HANDLE find, LPWIN32_FIND_DATAA data) {
  // Search handles are not kept in the name map, so the subject is empty. The error is not
  // ERROR_NO_MORE_FILES, which would look like the normal end of a listing.
  if (Fails("FindNextFileA", std::string(), ERROR_ACCESS_DENIED)) return FALSE;
  return RealFindNextFileA(find, data);
}

BOOL WINAPI HookFindNextFileW(HANDLE find, LPWIN32_FIND_DATAW data) {
  if (Fails("FindNextFileW", std::string(), ERROR_ACCESS_DENIED)) return FALSE;
  return RealFindNextFileW(find, data);
}

// Not counted: it only names the file the install copies.
bool StandsIn(HMODULE module) {
  return !module && Armed() && !g_injector->ExeStandIn().empty();
}

// The stand-in cut to the buffer the way the system cuts a long name.
template <class Char>
DWORD CopyName(const std::basic_string<Char>& name, Char* buffer, DWORD size) {
  // Without room for even a terminator nothing is written, and size - 1 below would wrap around.
  if (size == 0) return 0;
  // For the 8 characters of "game.exe", a buffer of 8 gets "game.ex" and a null, and the call
  // returns 8 with the error set. A buffer of 9 takes the whole name and also returns 8, so a
  // caller has to compare the result with its buffer size.
  if (name.size() >= size) {
    std::memcpy(buffer, name.data(), (size - 1) * sizeof(Char));
    buffer[size - 1] = 0;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  std::memcpy(buffer, name.c_str(), (name.size() + 1) * sizeof(Char));
  return static_cast<DWORD>(name.size());
}

DWORD WINAPI HookGetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) {
  if (StandsIn(module)) return CopyName(g_injector->ExeStandIn(), buffer, size);
  return RealGetModuleFileNameA(module, buffer, size);
}

DWORD WINAPI HookGetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size) {
  if (StandsIn(module)) {
    const std::string& name = g_injector->ExeStandIn();
    std::wstring wide(name.size() + 1, L'\0');
    // The count returned includes the terminator, which the resize cuts off again; a failed
    // conversion leaves an empty name.
    const int n = MultiByteToWideChar(CP_ACP, 0, name.c_str(), -1, &wide[0], static_cast<int>(wide.size()));
    wide.resize(n > 0 ? static_cast<size_t>(n - 1) : 0);
    return CopyName(wide, buffer, size);
  }
  return RealGetModuleFileNameW(module, buffer, size);
}

// The registry's answer to a user who may not write below the key.
LONG WINAPI HookRegOpenKeyExA(HKEY base, LPCSTR sub_key, DWORD options, REGSAM access, PHKEY result) {
  // Registry functions return their error, so it is given back here as well as set as the last
  // error.
  if (Fails("RegOpenKeyExA", Text(sub_key), ERROR_ACCESS_DENIED)) return ERROR_ACCESS_DENIED;
  const LONG status = RealRegOpenKeyExA(base, sub_key, options, access, result);
  // The key is written only on success, so it is read only then. The name kept is the sub key as
  // passed, without its base.
  if (status == ERROR_SUCCESS) Remember(*result, Text(sub_key));
  return status;
}

LONG WINAPI HookRegCreateKeyExA(HKEY base, LPCSTR sub_key, DWORD reserved, LPSTR cls, DWORD options,
                                REGSAM access, LPSECURITY_ATTRIBUTES security, PHKEY result,
                                LPDWORD disposition) {
  if (Fails("RegCreateKeyExA", Text(sub_key), ERROR_ACCESS_DENIED)) return ERROR_ACCESS_DENIED;
  const LONG status =
      RealRegCreateKeyExA(base, sub_key, reserved, cls, options, access, security, result, disposition);
  if (status == ERROR_SUCCESS) Remember(*result, Text(sub_key));
  return status;
}

LONG WINAPI HookRegSetValueExA(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data,
                               DWORD size) {
  // Listed by the name of the value, not of its key; the stored value stays as it was.
  if (Fails("RegSetValueExA", Text(name), ERROR_ACCESS_DENIED)) return ERROR_ACCESS_DENIED;
  return RealRegSetValueExA(key, name, reserved, type, data, size);
}

LONG WINAPI HookRegQueryValueExA(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                                 LPDWORD size) {
  // Not ERROR_FILE_NOT_FOUND, which is how a missing value is reported; a caller that falls back
  // to a default for that one can be tested on the other.
  if (Fails("RegQueryValueExA", Text(name), ERROR_ACCESS_DENIED)) return ERROR_ACCESS_DENIED;
  return RealRegQueryValueExA(key, name, reserved, type, data, size);
}

LONG WINAPI HookRegDeleteValueA(HKEY key, LPCSTR name) {
  if (Fails("RegDeleteValueA", Text(name), ERROR_ACCESS_DENIED)) return ERROR_ACCESS_DENIED;
  return RealRegDeleteValueA(key, name);
}

LONG WINAPI HookRegDeleteKeyA(HKEY key, LPCSTR sub_key) {
  if (Fails("RegDeleteKeyA", Text(sub_key), ERROR_ACCESS_DENIED)) return ERROR_ACCESS_DENIED;
  return RealRegDeleteKeyA(key, sub_key);
}

LONG WINAPI HookRegQueryInfoKeyA(HKEY key, LPSTR cls, LPDWORD cls_size, LPDWORD reserved, LPDWORD sub_keys,
                                 LPDWORD max_sub_key, LPDWORD max_class, LPDWORD values, LPDWORD max_value_name,
                                 LPDWORD max_value, LPDWORD security, PFILETIME written) {
  // The subject is empty for a predefined root such as HKEY_CURRENT_USER, which no hooked call
  // opened; the call is counted all the same.
  if (Fails("RegQueryInfoKeyA", NameOf(key), ERROR_ACCESS_DENIED)) return ERROR_ACCESS_DENIED;
  return RealRegQueryInfoKeyA(key, cls, cls_size, reserved, sub_keys, max_sub_key, max_class, values,
                              max_value_name, max_value, security, written);
}

LONG WINAPI HookRegFlushKey(HKEY key) {
  if (Fails("RegFlushKey", NameOf(key), ERROR_ACCESS_DENIED)) return ERROR_ACCESS_DENIED;
  return RealRegFlushKey(key);
}

// Like a file handle, the key is closed whatever the answer.
LONG WINAPI HookRegCloseKey(HKEY key) {
  // Unlike file handles, keys without a name are counted too. The name has to be looked up before
  // the entry is erased below.
  const bool fail = Fails("RegCloseKey", NameOf(key), ERROR_ACCESS_DENIED);
  const LONG status = RealRegCloseKey(key);
  if (Armed()) g_key_names.erase(key);
  return fail ? ERROR_ACCESS_DENIED : status;
}

}  // namespace

FaultInjector::FaultInjector() {
  g_injector = this;
  HookAll();
}

FaultInjector::~FaultInjector() {
  // Cleared before the members are destroyed, so a hook reached while patches_ goes away forwards
  // its call and does not touch a dying injector.
  g_injector = nullptr;
  g_handle_names.clear();
  g_key_names.clear();
}

// Each row ties an import to its hook and to the pointer that receives the real function. Hooking
// another function takes all three: the pointer, the hook and a row here. The two types in a row
// must belong to the same function, since the hook calls on through that pointer with its own
// arguments.
void FaultInjector::HookAll() {
  patches_.Add("kernel32.dll", "CreateFileA", &HookCreateFileA, &RealCreateFileA);
  patches_.Add("kernel32.dll", "CreateFileW", &HookCreateFileW, &RealCreateFileW);
  patches_.Add("kernel32.dll", "ReadFile", &HookReadFile, &RealReadFile);
  patches_.Add("kernel32.dll", "WriteFile", &HookWriteFile, &RealWriteFile);
  patches_.Add("kernel32.dll", "FlushFileBuffers", &HookFlushFileBuffers, &RealFlushFileBuffers);
  patches_.Add("kernel32.dll", "GetFileSize", &HookGetFileSize, &RealGetFileSize);
  patches_.Add("kernel32.dll", "GetFileSizeEx", &HookGetFileSizeEx, &RealGetFileSizeEx);
  patches_.Add("kernel32.dll", "SetFilePointer", &HookSetFilePointer, &RealSetFilePointer);
  patches_.Add("kernel32.dll", "SetFilePointerEx", &HookSetFilePointerEx, &RealSetFilePointerEx);
  patches_.Add("kernel32.dll", "CloseHandle", &HookCloseHandle, &RealCloseHandle);
  patches_.Add("kernel32.dll", "MoveFileExA", &HookMoveFileExA, &RealMoveFileExA);
  patches_.Add("kernel32.dll", "MoveFileExW", &HookMoveFileExW, &RealMoveFileExW);
  patches_.Add("kernel32.dll", "DeleteFileA", &HookDeleteFileA, &RealDeleteFileA);
  patches_.Add("kernel32.dll", "DeleteFileW", &HookDeleteFileW, &RealDeleteFileW);
  patches_.Add("kernel32.dll", "CreateDirectoryA", &HookCreateDirectoryA, &RealCreateDirectoryA);
  patches_.Add("kernel32.dll", "CreateDirectoryW", &HookCreateDirectoryW, &RealCreateDirectoryW);
  patches_.Add("kernel32.dll", "GetFileAttributesA", &HookGetFileAttributesA, &RealGetFileAttributesA);
  patches_.Add("kernel32.dll", "GetFileAttributesW", &HookGetFileAttributesW, &RealGetFileAttributesW);
  patches_.Add("kernel32.dll", "GetTempFileNameA", &HookGetTempFileNameA, &RealGetTempFileNameA);
  patches_.Add("kernel32.dll", "FindFirstFileA", &HookFindFirstFileA, &RealFindFirstFileA);
  patches_.Add("kernel32.dll", "FindFirstFileW", &HookFindFirstFileW, &RealFindFirstFileW);
  patches_.Add("kernel32.dll", "FindNextFileA", &HookFindNextFileA, &RealFindNextFileA);
  patches_.Add("kernel32.dll", "FindNextFileW", &HookFindNextFileW, &RealFindNextFileW);
  patches_.Add("kernel32.dll", "GetModuleFileNameA", &HookGetModuleFileNameA, &RealGetModuleFileNameA);
  patches_.Add("kernel32.dll", "GetModuleFileNameW", &HookGetModuleFileNameW, &RealGetModuleFileNameW);
  patches_.Add("advapi32.dll", "RegOpenKeyExA", &HookRegOpenKeyExA, &RealRegOpenKeyExA);
  patches_.Add("advapi32.dll", "RegCreateKeyExA", &HookRegCreateKeyExA, &RealRegCreateKeyExA);
  patches_.Add("advapi32.dll", "RegSetValueExA", &HookRegSetValueExA, &RealRegSetValueExA);
  patches_.Add("advapi32.dll", "RegQueryValueExA", &HookRegQueryValueExA, &RealRegQueryValueExA);
  patches_.Add("advapi32.dll", "RegDeleteValueA", &HookRegDeleteValueA, &RealRegDeleteValueA);
  patches_.Add("advapi32.dll", "RegDeleteKeyA", &HookRegDeleteKeyA, &RealRegDeleteKeyA);
  patches_.Add("advapi32.dll", "RegQueryInfoKeyA", &HookRegQueryInfoKeyA, &RealRegQueryInfoKeyA);
  patches_.Add("advapi32.dll", "RegFlushKey", &HookRegFlushKey, &RealRegFlushKey);
  patches_.Add("advapi32.dll", "RegCloseKey", &HookRegCloseKey, &RealRegCloseKey);
}

// Starts a new run on the calling thread. The old handle names go too, so a file opened before
// this call is unnamed, and closing it during the run is not counted.
void FaultInjector::Arm(Fault fault, int at) {
  calls_.clear();
  g_handle_names.clear();
  g_key_names.clear();
  thread_ = GetCurrentThreadId();
  fault_ = fault;
  at_ = at;
  fired_ = false;
  injected_error_ = 0;
}

// Zero is never a real thread id. The list of calls and the outcome are kept, so they can be
// looked at until the next Arm().
void FaultInjector::Disarm() { thread_ = 0; }

bool FaultInjector::Armed() const { return thread_ != 0 && GetCurrentThreadId() == thread_; }

bool FaultInjector::Intercept(const char* function, std::string subject, DWORD error) {
  // Listed before the decision, so the failing call is on the list too, and so is the last one
  // before a crash.
  calls_.push_back(CountedCall{function, std::move(subject)});
  // Fault::None only lists the calls, which shows how many a piece of work makes. The test is for
  // equality, so exactly one call fails and the later ones, such as those of the caller's
  // clean-up, go through.
  if (fault_ == Fault::None || Count() != at_) return false;
  // Ends the process before the real call is made and without running destructors, as a sudden
  // crash would; the exit code sets it apart from other endings.
  if (fault_ == Fault::Crash) TerminateProcess(GetCurrentProcess(), kInjectedCrashExitCode);
  fired_ = true;
  // Keeps the error meant for the call, even for a lost write, whose caller is told of success.
  injected_error_ = error;
  return true;
}
