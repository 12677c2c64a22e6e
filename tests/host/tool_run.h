// A tool run as its user runs it: a program and its arguments, in a folder,
// with a time limit. A run still going at the limit is killed and told as
// such, so a tool that blocks fails its test instead of hanging it.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

struct ToolRun {
  int status = -1;  // the exit code; -1 when it did not exit by itself
  bool timed_out = false;
  std::string out, err;
};

// Started at construction; Finish() waits for it.
class ToolProcess {
 public:
  ToolProcess(const std::vector<std::string>& command, const std::string& dir = ".") {
    std::vector<char*> argv;
    for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0) return;
    if (pipe2(err, O_CLOEXEC) != 0) {
      close(out[0]), close(out[1]);
      return;
    }
    pid_ = fork();
    if (pid_ == 0) {
      if (chdir(dir.c_str()) != 0) _exit(126);
      dup2(out[1], 1);
      dup2(err[1], 2);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(out[1]), close(err[1]);
    out_ = out[0], err_ = err[0];
    if (pid_ < 0) Close();
  }
  ToolProcess(const ToolProcess&) = delete;
  ToolProcess& operator=(const ToolProcess&) = delete;
  ~ToolProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    Close();
  }

  ToolRun Finish(std::chrono::milliseconds limit) {
    ToolRun run;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    auto left = [&] {
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      return ms.count() > 0 ? static_cast<int>(ms.count()) : 0;
    };
    while (out_ >= 0 || err_ >= 0) {
      pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
      const int ready = poll(fds, 2, left());
      if (ready == 0) break;  // the limit
      if (ready < 0) continue;
      for (int i = 0; i < 2; ++i) {
        if (fds[i].fd < 0 || !fds[i].revents) continue;
        char buffer[4096];
        const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
        if (n > 0) {
          (i == 0 ? run.out : run.err).append(buffer, static_cast<size_t>(n));
        } else {
          close(fds[i].fd);
          (i == 0 ? out_ : err_) = -1;
        }
      }
    }
    // Its output closed: it is ending; it gets what is left of the limit.
    int status = 0;
    while (pid_ > 0) {
      const pid_t done = waitpid(pid_, &status, WNOHANG);
      if (done == pid_) {
        pid_ = -1;
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        break;
      }
      if (left() == 0) {
        run.timed_out = true;
        break;  // the destructor kills it
      }
      const timespec pause = {0, 5 * 1000 * 1000};
      nanosleep(&pause, nullptr);
    }
    return run;
  }

 private:
  void Close() {
    if (out_ >= 0) close(out_);
    if (err_ >= 0) close(err_);
    out_ = err_ = -1;
  }

  pid_t pid_ = -1;
  int out_ = -1, err_ = -1;
};

inline ToolRun RunTool(const std::vector<std::string>& command, const std::string& dir = ".",
                       std::chrono::milliseconds limit = std::chrono::seconds(60)) {
  ToolProcess process(command, dir);
  return process.Finish(limit);
}

// The same for a program and its arguments written as one line, split at
// spaces (paths under a test's folder hold none).
inline ToolRun RunToolOnWords(const std::string& program, const std::string& args, const std::string& dir = ".",
                              std::chrono::milliseconds limit = std::chrono::seconds(60)) {
  std::vector<std::string> command = {program};
  for (size_t at = 0; at < args.size();) {
    const size_t end = std::min(args.find(' ', at), args.size());
    if (end > at) command.push_back(args.substr(at, end - at));
    at = end + 1;
  }
  return RunTool(command, dir, limit);
}
