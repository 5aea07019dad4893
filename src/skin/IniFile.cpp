#include "skin/IniFile.h"

// Bytes are taken as they are: the file is GBK and no converter is wanted.
#define SI_NO_CONVERSION
// This file holds the one instantiation of the parser templates.
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

namespace mc {

struct IniFile::Impl {
  // Not UTF-8, no repeated keys, no multi-line values.
  CSimpleIniA ini{false, false, false};
};

IniFile::IniFile() : impl_(std::make_unique<Impl>()) {}
IniFile::~IniFile() = default;

bool IniFile::Load(const char* data, size_t size) { return impl_->ini.LoadData(data, size) >= 0; }

const char* IniFile::Get(const char* section, const char* key) const {
  return impl_->ini.GetValue(section, key, nullptr);
}

}  // namespace mc
