#include "skin/Configuration.h"

#include "skin/IniFile.h"
#include "skin/PictureBudget.h"

namespace mc {

Configuration::Configuration() : ini(std::make_unique<IniFile>()), pictureBudget(std::make_unique<PictureBudget>()) {}

// The archive reads from the mapping, so it goes first.
Configuration::~Configuration() {
  package.reset();
  executable.reset();
}

}  // namespace mc
