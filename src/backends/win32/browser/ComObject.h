#pragma once

#include <oaidl.h>

#include <atomic>

namespace mc {

// The reference count of an object this backend hands the engine, for all of its interfaces at
// once. Objects start with one reference, their maker's; the last Release deletes them.
template <typename... Interfaces>
class ComObject : public Interfaces... {
 public:
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  ComObject() = default;
  virtual ~ComObject() = default;

  // QueryInterface's answer: `face` with a reference added, or no such interface when null.
  HRESULT Hand(IUnknown* face, void** out) {
    if (out == nullptr) return E_POINTER;
    *out = face;
    if (face == nullptr) return E_NOINTERFACE;
    face->AddRef();
    return S_OK;
  }

 private:
  std::atomic<ULONG> references_{1};
};

// An IDispatch that the engine calls by DISPID alone: it has no type information to give, and
// answers IUnknown, IDispatch and `OtherIid`.
class UntypedDispatch : public ComObject<IDispatch> {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    const bool known = IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || AlsoAnswers(riid);
    return Hand(known ? static_cast<IDispatch*>(this) : nullptr, out);
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (count == nullptr) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
    if (info != nullptr) *info = nullptr;
    return E_NOTIMPL;
  }

 protected:
  // An interface that the object also is, as an event interface that it receives.
  virtual bool AlsoAnswers(REFIID) const { return false; }
};

}  // namespace mc
