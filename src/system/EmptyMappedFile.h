#pragma once

#include "platform/MappedFile.h"

namespace mc {

// An empty file has no view; it still maps, as zero bytes.
class EmptyMappedFile final : public MappedFile {
 public:
  const uint8_t* Data() const override { return nullptr; }
  size_t Size() const override { return 0; }
};

}  // namespace mc
