// Running a program for the first line it prints, and the running program's own path, with the
// system's processes, pipes and job objects. Implements Platform::RunningProgramPath and
// Platform::RunForFirstLine.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/Platform.h"
#include "system/ProgramOutput.h"
#include "system/win32/WideText.h"

namespace mc {
namespace {

using Clock = std::chrono::steady_clock;

DWORD MillisecondsUntil(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left <= 0 ? 0 : static_cast<DWORD>(std::min<long long>(left, INFINITE - 1));
}

// Owns a handle; closes it once.
class Handle {
 public:
  explicit Handle(HANDLE handle = nullptr) : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
  ~Handle() {
    if (handle_ != nullptr) CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return handle_; }
  HANDLE* out() { return &handle_; }
  void reset() {
    if (handle_ != nullptr) CloseHandle(handle_);
    handle_ = nullptr;
  }

 private:
  HANDLE handle_;
};

// Reads what the child writes until it closes its end or the deadline passes; keeps the first
// bytes. True when the output was closed in time.
bool ReadUntilClosed(HANDLE pipe, Clock::time_point deadline, std::string& kept) {
  char buffer[4096];
  for (;;) {
    DWORD waiting = 0;
    if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &waiting, nullptr)) {
      return GetLastError() == ERROR_BROKEN_PIPE;  // every writer closed its end
    }
    if (waiting == 0) {
      if (Clock::now() >= deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    DWORD n = 0;
    if (!ReadFile(pipe, buffer, std::min<DWORD>(waiting, sizeof buffer), &n, nullptr)) {
      return GetLastError() == ERROR_BROKEN_PIPE;
    }
    if (kept.size() <= kMaxFirstLine) kept.append(buffer, n);
  }
}

}  // namespace

std::string Platform::RunningProgramPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    if (n < path.size()) {
      path.resize(n);
      return win32::Narrow(path);
    }
    path.resize(path.size() * 2);
  }
}

// The child runs in a job object of its own, so a time-out ends whatever it started too; its
// input and errors go to NUL and only the pipe's write end is handed to it.
std::optional<std::string> Platform::RunForFirstLine(const std::string& path, const std::string& argument,
                                                     unsigned timeoutMs) const {
  if (path.empty()) return std::nullopt;
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  Handle readEnd;
  Handle writeEnd;
  if (!CreatePipe(readEnd.out(), writeEnd.out(), &inherit, 0)) return std::nullopt;
  SetHandleInformation(readEnd.get(), HANDLE_FLAG_INHERIT, 0);
  Handle null(CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                          OPEN_EXISTING, 0, nullptr));
  Handle job(CreateJobObjectW(nullptr, nullptr));
  if (null.get() == nullptr || job.get() == nullptr) return std::nullopt;
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits, sizeof limits);

  const std::wstring program = win32::Wide(path);
  std::wstring line = win32::CommandLine(program, {win32::Wide(argument)});
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = null.get();
  startup.hStdOutput = writeEnd.get();
  startup.hStdError = null.get();
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE,
                      CREATE_SUSPENDED | CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT, nullptr, nullptr, &startup,
                      &process)) {
    return std::nullopt;
  }
  Handle child(process.hProcess);
  Handle thread(process.hThread);
  AssignProcessToJobObject(job.get(), child.get());
  ResumeThread(thread.get());
  writeEnd.reset();  // only the child holds the write end now: its exit closes the pipe

  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  std::string kept;
  const bool closed = ReadUntilClosed(readEnd.get(), deadline, kept);
  DWORD exitCode = 1;
  if (!closed || WaitForSingleObject(child.get(), MillisecondsUntil(deadline)) != WAIT_OBJECT_0) {
    TerminateJobObject(job.get(), 1);
    return std::nullopt;
  }
  if (!GetExitCodeProcess(child.get(), &exitCode) || exitCode != 0) return std::nullopt;
  return FirstLineOf(std::move(kept));
}

}  // namespace mc
