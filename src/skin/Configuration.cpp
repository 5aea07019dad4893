#include "skin/Configuration.h"

#include "skin/IniFile.h"

namespace mc {

Configuration::Configuration() : ini(std::make_unique<IniFile>()) {}

// The archive reads from the mapping, so it goes first.
Configuration::~Configuration() {
  package.reset();
  executable.reset();
}

}  // namespace mc
