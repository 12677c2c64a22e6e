/*
 * Runs a program with its output sent to a temporary file, waits for it up to a limit, then reads
 * the file back and deletes it. The narrow form only widens its strings and calls the wide one.
 */
#include "tests/support/console_run_win.h"

#include <vector>

#include "platform/handles_win.h"
#include "tests/support/scratch_dir_win.h"

ConsoleRun RunConsoleProgram(const std::string& exe, const std::string& arguments, DWORD timeout_ms) {
  auto wide = [](const std::string& text) {
    // The length includes the terminator; a failed conversion gives 0 and ends as an empty string.
    const int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    std::vector<wchar_t> w(n > 0 ? static_cast<size_t>(n) : 1, L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, w.data(), n);
    return std::wstring(w.data());
  };
  return RunConsoleProgramW(wide(exe), wide(arguments), timeout_ms);
}

ConsoleRun RunConsoleProgramW(const std::wstring& exe, const std::wstring& arguments, DWORD timeout_ms) {
  ConsoleRun run;
  char dir[MAX_PATH + 1] = {}, path[MAX_PATH + 1] = {};
  GetTempPathA(sizeof dir, dir);
  if (!GetTempFileNameA(dir, "out", 0, path)) return run;
  {
    // The child can write to the file only through an inheritable handle.
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    const TFileHandle out(
        CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!out) return run;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;
    startup.hStdOutput = out.Get();
    startup.hStdError = out.Get();
    // Quoted so that a path with spaces stays one word, then copied because CreateProcessW may
    // write into its command line.
    std::wstring command = L"\"" + exe + L"\" " + arguments;
    std::vector<wchar_t> line(command.begin(), command.end());
    line.push_back(L'\0');
    PROCESS_INFORMATION info = {};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                        &info))
      return run;
    const TKernelHandle process(info.hProcess), thread(info.hThread);
    if (WaitForSingleObject(info.hProcess, timeout_ms) == WAIT_OBJECT_0) {
      GetExitCodeProcess(info.hProcess, &run.exit_code);
    } else {
      // exit_code stays STILL_ACTIVE here; the second wait lets the killed process end before its
      // output is read.
      TerminateProcess(info.hProcess, 1);
      WaitForSingleObject(info.hProcess, 10000);
    }
  }
  run.output = ReadWholeFile(path);
  DeleteFileA(path);
  return run;
}
