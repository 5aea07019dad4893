#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Dispatch.h"

namespace mc {

// One entry of a script object's method table.
struct ScriptMethod {
  std::u16string_view name;
  int32_t id;
};

// The base of the objects page script reaches as window.external. Each window that takes
// script calls derives its object from this, names its methods in a table and runs them in
// Invoke. The count starts at 1 and never goes below 0, and the object never deletes itself:
// its window made it and deletes it. That is what makes it safe for the browser to hand the
// object to the page without a reference of its own.
class ClientCall : public Dispatch {
 public:
  ClientCall() = default;
  virtual ~ClientCall() = default;
  ClientCall(const ClientCall&) = delete;
  ClientCall& operator=(const ClientCall&) = delete;

  Status QueryInterface(InterfaceId id, Unknown** out) override;
  long AddRef() override;
  long Release() override;
  long RefCount() const { return refCount_.load(); }

  // Compares names[0], exactly and case-sensitively, with each name of Methods() in order; on a
  // match ids[0] becomes its id. No match: kNotImplemented, ids untouched. Further names and ids
  // are left alone.
  Status GetIDsOfNames(std::span<const std::u16string> names, std::span<int32_t> ids) override;
  std::vector<std::u16string> MethodNames() const override;

 protected:
  virtual std::span<const ScriptMethod> Methods() const = 0;

 private:
  std::atomic<long> refCount_{1};
};

}  // namespace mc
