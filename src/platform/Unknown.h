#pragma once

namespace mc {

// Results of the operations that the browser and page script call on the program's objects.
enum class Status { kOk, kNotImplemented, kNoInterface, kInvalidArgument, kFailed };

// The interfaces that objects shared with the browser can be asked for.
enum class InterfaceId { kUnknown, kDispatch, kBrowserEventSink, kDocHostHandler };

// The base of every object that the browser holds on to: a reference count and a question for
// another of the object's interfaces. The count tells who still uses the object; the owners
// of the program's objects decide when they go, so Release never deletes anything here.
class Unknown {
 public:
  // On success `*out` is the requested interface with a reference added; otherwise null.
  virtual Status QueryInterface(InterfaceId id, Unknown** out) = 0;
  virtual long AddRef() = 0;
  virtual long Release() = 0;

 protected:
  ~Unknown() = default;
};

}  // namespace mc
