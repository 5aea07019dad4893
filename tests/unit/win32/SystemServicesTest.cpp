// The system's services as Windows gives them: files and folders with wide names, shell links,
// the PE image check, a program's first line and the .cmd replacement step, on the real system
// calls (under Wine in the project's own runs).
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <thread>

#include "backends/sim/SimPlatform.h"
#include "platform/Files.h"
#include "platform/MappedFile.h"
#include "platform/ProgramImage.h"
#include "platform/Replacement.h"
#include "system/win32/ReplacementStart.h"
#include "system/win32/WideText.h"
#include "unit/support/SkinFixture.h"
#include "unit/support/TempDir.h"
#include "unit/support/ZipBuilder.h"

namespace mc {
namespace {

using namespace std::chrono_literals;

// Waits up to `timeout` for `condition`; true when it came.
template <typename Condition>
bool WaitFor(Condition condition, std::chrono::milliseconds timeout = 20s) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

// The small client that answers the version option, branded with a skin as an operator does.
std::string BrandedVersionAnswer() {
  const std::optional<std::string> program = ReadWholeFile(MC_VERSION_ANSWER);
  if (!program) return {};
  return *program + test::MakeZip(test::SkinEntries(test::GoodCgTxt()));
}

std::wstring Lower(const std::string& path) {
  std::wstring wide = win32::Wide(path);
  CharLowerBuffW(wide.data(), static_cast<DWORD>(wide.size()));
  return wide;
}

// Wine's tasklist lists no process (a stub in Wine 8): the replacement step cannot see the
// program it waits for there.
bool RunsUnderWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

std::string SystemFolderFile(const char* name) {
  wchar_t folder[MAX_PATH] = {};
  GetSystemDirectoryW(folder, MAX_PATH);
  return JoinPath(win32::Narrow(folder), name);
}

TEST(Win32Files, WideNamesRoundTripAndListBySuffix) {
  test::TempDir dir;
  const std::string chinese = JoinPath(dir.Path(), "苍穹之城.ini");
  ASSERT_TRUE(WriteWholeFile(chinese, std::string("a\0b", 3)));
  EXPECT_EQ(ReadWholeFile(chinese), std::string("a\0b", 3));
  ASSERT_TRUE(WriteWholeFile(JoinPath(dir.Path(), "other.txt"), "x"));
  CreateDirectoryW(win32::Wide(JoinPath(dir.Path(), "folder.ini")).c_str(), nullptr);
  EXPECT_EQ(ListFiles(dir.Path(), ".ini"), std::vector<std::string>{"苍穹之城.ini"});
  EXPECT_FALSE(ReadWholeFile(JoinPath(dir.Path(), "folder.ini"))) << "a folder is not a file";

  MappedFile::Error error = MappedFile::Error::kNone;
  std::unique_ptr<MappedFile> mapped = MappedFile::Open(chinese, &error);
  ASSERT_TRUE(mapped);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(mapped->Data()), mapped->Size()), std::string("a\0b", 3));
  ASSERT_TRUE(WriteWholeFile(JoinPath(dir.Path(), "empty"), ""));
  const std::unique_ptr<MappedFile> empty = MappedFile::Open(JoinPath(dir.Path(), "empty"), &error);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->Size(), 0u);
  EXPECT_FALSE(MappedFile::Open(JoinPath(dir.Path(), "missing"), &error));
  EXPECT_EQ(error, MappedFile::Error::kCannotOpen);

  mapped.reset();  // a mapped file cannot be deleted
  EXPECT_TRUE(RemoveFile(chinese));
  EXPECT_FALSE(PathHasAttributes(chinese));
}

TEST(Win32Files, JoinPathKnowsDrivesAndBothSeparators) {
  const struct {
    const char* dir;
    const char* name;
    const char* joined;
  } cases[] = {
      {"C:\\games", "a.exe", "C:\\games\\a.exe"},  {"C:\\games\\", "a.exe", "C:\\games\\a.exe"},
      {"C:/games/", "a.exe", "C:/games/a.exe"},    {"C:\\games", "D:\\b.exe", "D:\\b.exe"},
      {"C:\\games", "\\\\host\\x", "\\\\host\\x"}, {"", "a.exe", "a.exe"},
  };
  for (const auto& c : cases) EXPECT_EQ(JoinPath(c.dir, c.name), c.joined) << c.dir << " + " << c.name;
}

TEST(Win32Shortcuts, ALinkRoundTripsThroughTheShell) {
  test::TempDir dir;
  SimPlatform platform;
  EXPECT_EQ(platform.ShortcutFileName("苍穹之城"), "苍穹之城.lnk");
  EXPECT_EQ(platform.ProgramFileName("game"), "game.exe");
  EXPECT_TRUE(platform.IsShortcutFileName("Game.LNK"));
  EXPECT_FALSE(platform.IsShortcutFileName(".lnk"));

  const std::string target = JoinPath(dir.Path(), "苍穹之城.exe");
  ASSERT_TRUE(WriteWholeFile(target, "MZ"));
  const std::string link = JoinPath(dir.Path(), platform.ShortcutFileName("苍穹之城"));
  ASSERT_TRUE(platform.WriteShortcut(link, ShortcutEntry{target, "苍穹之城", dir.Path()}));
  const std::optional<std::string> read = platform.ReadShortcutTarget(link);
  ASSERT_TRUE(read);
  EXPECT_EQ(Lower(*read), Lower(target));
  EXPECT_FALSE(platform.ReadShortcutTarget(target)) << "a program is not a link";
}

TEST(Win32ProgramImage, OnlyAnExecutableOfTheSameMachineMayReplaceTheProgram) {
  test::TempDir dir;
  const std::string running = SimPlatform::RunningProgramPath();
  ASSERT_FALSE(running.empty());
  EXPECT_TRUE(IsExecutableImageLike(MC_VERSION_ANSWER, running));
  EXPECT_FALSE(IsExecutableImageLike(SystemFolderFile("kernel32.dll"), running)) << "a library";
  EXPECT_FALSE(IsExecutableImageLike(dir.Write("page.exe", "<html>not a program</html>"), running));
  EXPECT_FALSE(IsExecutableImageLike(dir.Write("pe32.exe", test::MakePeImage()), running)) << "32-bit";
  const std::string truncated = ReadWholeFile(MC_VERSION_ANSWER).value_or("").substr(0, 100);
  EXPECT_FALSE(IsExecutableImageLike(dir.Write("cut.exe", truncated), running));
}

TEST(Win32ProgramRun, AProgramsFirstLineOrNothing) {
  test::TempDir dir;
  SimPlatform platform;
  const std::string branded = dir.Write("苍穹 (x86) & co\\game.exe", BrandedVersionAnswer());
  const std::optional<std::string> line = platform.RunForFirstLine(branded, "--version", 20000);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->rfind("microclient ", 0), 0u) << *line;
  EXPECT_FALSE(platform.RunForFirstLine(branded, "--other", 20000)) << "ends with 3";
  EXPECT_FALSE(platform.RunForFirstLine(dir.Write("text.exe", "hello"), "--version", 20000));
}

// The replacement step as the program starts it, run to its end here: it waits for the process
// it was given, then puts the new program in place, or the old one back when the new one fails
// its start check.
class Win32Replacement : public ::testing::Test {
 protected:
  // Runs the script as the program would, waiting for the process `ending`; returns when the
  // interpreter ended.
  void RunScript(const ReplacementPlan& plan, DWORD ending) {
    SimPlatform platform;
    ASSERT_TRUE(platform.WriteReplacement(plan, 5000, Platform::AfterReplacement::kStartNothing));
    std::string program;
    const std::vector<std::string> args = win32::ReplacementCommand(plan, ending, &program);
    ASSERT_FALSE(args.empty());
    std::vector<std::wstring> wide;
    for (const std::string& arg : args) wide.push_back(win32::Wide(arg));
    std::wstring line = win32::CommandLine(win32::Wide(program), wide);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                               &startup, &process));
    CloseHandle(process.hThread);
    script_ = process.hProcess;
  }
  bool ScriptEnded(DWORD timeoutMs = 60000) { return WaitForSingleObject(script_, timeoutMs) == WAIT_OBJECT_0; }
  void TearDown() override {
    if (script_ != nullptr) {
      TerminateProcess(script_, 1);
      CloseHandle(script_);
    }
  }

  ReplacementPlan PlanIn(const std::string& folder) {
    return ReplacementPlan{JoinPath(folder, "game.exe"), JoinPath(folder, "game.new"), JoinPath(folder, "game.old"),
                           JoinPath(folder, "game.cmd"), "--version"};
  }

  HANDLE script_ = nullptr;
};

// A folder with spaces, parentheses and an ampersand. Wine's command interpreter mangles paths
// with a percent sign or letters outside ASCII even in the environment; Windows' keeps them.
TEST_F(Win32Replacement, WaitsForTheProgramThenPutsTheNewOneInPlace) {
  test::TempDir dir;
  const std::string folder = JoinPath(dir.Path(), "Games (x86) & co");
  const ReplacementPlan plan = PlanIn(folder);
  dir.Write("Games (x86) & co/game.exe", "old program");
  ASSERT_TRUE(WriteWholeFile(plan.downloaded, BrandedVersionAnswer()));

  // A process that runs until the test lets it end stands for the running program.
  std::wstring holdLine = L"cmd.exe /d /c pause";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, &inherit, 0));
  SetHandleInformation(writeEnd, HANDLE_FLAG_INHERIT, 0);
  startup.hStdInput = readEnd;
  PROCESS_INFORMATION holder{};
  ASSERT_TRUE(CreateProcessW(nullptr, holdLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                             &startup, &holder));
  CloseHandle(readEnd);
  CloseHandle(holder.hThread);

  RunScript(plan, holder.dwProcessId);
  if (!RunsUnderWine()) {
    EXPECT_FALSE(ScriptEnded(3000)) << "the script must wait while the program runs";
    EXPECT_TRUE(ReadWholeFile(plan.installed) == "old program");
  }

  DWORD written = 0;
  WriteFile(writeEnd, "\r\n", 2, &written, nullptr);  // ends `pause`
  CloseHandle(writeEnd);
  WaitForSingleObject(holder.hProcess, 20000);
  CloseHandle(holder.hProcess);
  ASSERT_TRUE(ScriptEnded());
  EXPECT_TRUE(ReadWholeFile(plan.installed) == BrandedVersionAnswer()) << "the new program is in place";
  EXPECT_TRUE(ReadWholeFile(plan.backup) == "old program");
  EXPECT_FALSE(PathHasAttributes(plan.downloaded));
}

TEST_F(Win32Replacement, ANewProgramThatFailsItsStartCheckGivesTheOldOneBack) {
  test::TempDir dir;
  const ReplacementPlan plan = PlanIn(dir.Path());
  const std::string old = BrandedVersionAnswer();
  ASSERT_TRUE(WriteWholeFile(plan.installed, old));
  ASSERT_TRUE(WriteWholeFile(plan.downloaded, ReadWholeFile(MC_VERSION_ANSWER).value_or("")));  // no skin: exit 1

  RunScript(plan, 0);
  ASSERT_TRUE(ScriptEnded());
  EXPECT_TRUE(ReadWholeFile(plan.installed) == old) << "the old program is back";
  EXPECT_FALSE(PathHasAttributes(plan.downloaded));
}

}  // namespace
}  // namespace mc
