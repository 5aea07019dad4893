#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "platform/MappedFile.h"
#include "skin/Configuration.h"

namespace mc::tool {

// A skin package opened from a branded executable, a bare package or a config.zip.
struct OpenedSkin {
  std::unique_ptr<MappedFile> file;
  std::unique_ptr<ZipArchive> archive;
  bool appended = false;  // the package follows an executable image
};

// Finds the package by the client's rule: appended to an executable, or the whole file when it
// is none. An executable with nothing appended, or with damaged headers, is refused: the client
// would find no package in it.
std::unique_ptr<OpenedSkin> OpenAnySkin(const std::string& path, std::string* error);

// Packs the files under `dir` into a ZIP at `out`: entry names relative to `dir` with forward
// slashes, deflated, in name order. Symbolic links and other files that are not regular,
// and files larger than the client reads, are refused.
bool Pack(const std::string& dir, const std::string& out, std::string* error);

// Writes `out` = the client's executable image followed by the package, with its run bit set.
// A package already appended to `client` is replaced, not stacked.
bool Attach(const std::string& client, const std::string& skinZip, const std::string& out, std::string* error);

// One line per entry: sizes and the name, escaped for a terminal. False (with the reason) when
// the central directory cannot be read to its end.
bool List(const OpenedSkin& skin, std::ostream& out, std::string* error);

// Reads config/cg.txt as the client does. False (with the reason) when there is none or it
// does not load; `parsed` tells whether the client would accept it.
bool LoadConfig(const OpenedSkin& skin, Configuration& config, bool* parsed, std::string* error);

// Every field of the record, one per line as "[section] key=value", texts in UTF-8.
void Dump(const Configuration& config, std::ostream& out);

// Reports every problem the client would meet; returns the number of problems.
int Check(const OpenedSkin& skin, std::ostream& out);

}  // namespace mc::tool
