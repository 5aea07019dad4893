// microclient-skin: the operator's tool to build, brand and inspect skin packages.
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "tools/skin/SkinTool.h"
#ifdef _WIN32
#include <windows.h>
// windows.h first
#include <shellapi.h>

#include "system/win32/WideText.h"
#else
#include "tools/skin/Package.h"
#endif

namespace {

using Arguments = std::vector<std::string>;

#ifdef _WIN32
// The arguments in UTF-8, as the paths of the skin room are: the narrow argv is in the ANSI code
// page, which turns letters outside it (a Chinese file name on a Western system) into '?'.
// What is printed is UTF-8 too.
Arguments ArgumentsOf(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  // CommandLineToArgvW returns null on failure. The narrow arguments then serve as they are, and
  // the console code page is left unchanged.
  if (wide == nullptr) return Arguments(argv, argv + argc);
  Arguments args;
  for (int i = 0; i < count; ++i) args.push_back(mc::win32::Narrow(wide[i]));
  // The pointer array and its strings are one allocation, so this single call frees them all. It
  // must come after the loop, which still reads them.
  LocalFree(wide);
  SetConsoleOutputCP(CP_UTF8);
  return args;
}
#else
Arguments ArgumentsOf(int argc, char** argv) { return Arguments(argv, argv + argc); }
#endif

// Returns 2, so a script can tell a malformed command line from a command that ran and failed,
// which gives 1.
int Usage() {
  std::cerr << "usage: microclient-skin pack DIR OUT.zip\n"
               "       microclient-skin attach CLIENT SKIN.zip OUT\n"
               "       microclient-skin list FILE\n"
               "       microclient-skin dump FILE\n"
               "       microclient-skin check FILE\n"
#ifndef _WIN32
               "       microclient-skin package BRANDED OUT_DIR [--name NAME] [--maintainer 'NAME <ADDRESS>']\n"
#endif
               "FILE is a branded client, a bare skin package or a config.zip.\n"
#ifndef _WIN32
               "package makes the player's downloads of a branded client in OUT_DIR: a Debian package\n"
               "and a .tar.gz with install.sh for other distributions.\n"
#endif
      ;
  return 2;
}

int Fail(const std::string& error) {
  std::cerr << "microclient-skin: " << error << '\n';
  return 1;
}

#ifndef _WIN32
// package BRANDED OUT_DIR, then options in any order. Debian's packaging tools run on Linux.
int Package(const Arguments& argv) {
  mc::tool::PackageOptions options;
  // Indexes 0 to 3 hold the program, the command, BRANDED and OUT_DIR. Options come in pairs: with
  // "--name X" the size is 6, i = 4 reads its value at 5, and the next i = 6 ends the loop. A
  // repeated option keeps its last value.
  for (size_t i = 4; i < argv.size(); i += 2) {
    const std::string& option = argv[i];
    // An option without its value, such as a trailing "--name" at index 4 of 5, stops here before
    // anything is packaged.
    if (i + 1 >= argv.size()) return Usage();
    if (option == "--name")
      options.name = argv[i + 1];
    else if (option == "--maintainer")
      options.maintainer = argv[i + 1];
    else
      return Usage();
  }
  mc::tool::PackageResult result;
  std::string error;
  if (!mc::tool::MakePackages(argv[2], argv[3], options, &result, &error)) return Fail(error);
  std::cout << result.deb << '\t' << result.debBytes << " bytes, installed size " << result.installedKiB << " KiB\n"
            << result.tarball << '\n';
  return 0;
}
#endif

}  // namespace

int main(int argc, char** rawArgv) {
  using namespace mc::tool;
  const Arguments argv = ArgumentsOf(argc, rawArgv);
  // The count is taken again from the converted list, because the index checks below must match
  // the vector that is actually read.
  argc = static_cast<int>(argv.size());
  if (argc < 2) return Usage();
  const std::string& command = argv[1];
  std::string error;
  // The argument count is part of each match, so "pack DIR" alone, with argc 3, falls through to
  // the usage text at the end.
  if (command == "pack" && argc == 4) return Pack(argv[2], argv[3], &error) ? 0 : Fail(error);
#ifndef _WIN32
  if (command == "package" && argc >= 4) return Package(argv);
#endif
  if (command == "attach" && argc == 5) return Attach(argv[2], argv[3], argv[4], &error) ? 0 : Fail(error);
  if ((command == "list" || command == "dump" || command == "check") && argc == 3) {
    const auto skin = OpenAnySkin(argv[2], &error);
    if (!skin) return Fail(error);
    if (command == "list") return List(*skin, std::cout, &error) ? 0 : Fail(error);
    if (command == "dump") {
      mc::Configuration config;
      bool parsed = false;
      // Only the return value decides whether the dump is printed; parsed is not consulted here.
      if (!LoadConfig(*skin, config, &parsed, &error)) return Fail(error);
      Dump(config, std::cout);
      return 0;
    }
    const int problems = Check(*skin, std::cout);
    if (problems == 0)
      std::cout << "ok: " << argv[2] << '\n';
    else
      std::cout << problems << " problem(s) in " << argv[2] << '\n';
    // The count is reduced to 0 or 1 because POSIX keeps only the low eight bits of an exit
    // status: 256 problems would read as success.
    return problems == 0 ? 0 : 1;
  }
  return Usage();
}
