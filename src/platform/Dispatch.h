#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/ScriptValue.h"
#include "platform/Unknown.h"

namespace mc {

// An object that page script calls by method name: the page's external object.
class Dispatch : public Unknown {
 public:
  // Looks up names[0] and writes its id to ids[0]. Only the first name is looked at.
  virtual Status GetIDsOfNames(std::span<const std::u16string> names, std::span<int32_t> ids) = 0;
  // Runs the method `id` with `args` (last argument first). Page script gets no result back.
  virtual Status Invoke(int32_t id, const ScriptArgs& args) = 0;
  // Every name GetIDsOfNames answers, in table order. Our script engine must give the page its
  // methods before the page runs, so it asks for them here rather than one name at a time.
  virtual std::vector<std::u16string> MethodNames() const = 0;

 protected:
  ~Dispatch() = default;
};

}  // namespace mc
