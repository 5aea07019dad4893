/*
 * Gives script objects their reference count and their lookup of names. The names and ids come
 * from the derived class's Methods(), so the table alone decides what a lookup finds.
 */
#include "web/ClientCall.h"

namespace mc {

Status ClientCall::QueryInterface(InterfaceId id, Unknown** out) {
  if (out == nullptr) return Status::kInvalidArgument;
  *out = nullptr;
  if (id != InterfaceId::kUnknown && id != InterfaceId::kDispatch) return Status::kNoInterface;
  *out = this;
  // The pointer handed out counts as a reference, which the receiver gives back with Release.
  AddRef();
  return Status::kOk;
}

long ClientCall::AddRef() { return ++refCount_; }

long ClientCall::Release() {
  long count = refCount_.load();
  while (count > 0) {
    // A failed exchange loads the current count into `count`, so the loop tests it for zero again
    // before retrying; concurrent releases cannot take it below 0.
    if (refCount_.compare_exchange_weak(count, count - 1)) return count - 1;
  }
  return count;  // a release with nothing held: the count stays where it is
}

Status ClientCall::GetIDsOfNames(std::span<const std::u16string> names, std::span<int32_t> ids) {
  // Element 0 of both spans is used below, so neither may be empty.
  if (names.empty() || ids.empty()) return Status::kNotImplemented;
  for (const ScriptMethod& method : Methods()) {
    if (names[0] == method.name) {
      ids[0] = method.id;
      return Status::kOk;
    }
  }
  return Status::kNotImplemented;
}

std::vector<std::u16string> ClientCall::MethodNames() const {
  std::vector<std::u16string> names;
  for (const ScriptMethod& method : Methods()) names.emplace_back(method.name);
  return names;
}

}  // namespace mc
