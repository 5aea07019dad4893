#pragma once

#include <oaidl.h>

#include <memory>
#include <string>

namespace mc::test {

// The system's JScript engine with one object of the test's as the named item `external`, as
// a page's script reaches window.external: what a page's call does to the external object,
// without a page.
class JScriptRunner {
 public:
  explicit JScriptRunner(IDispatch* external);
  ~JScriptRunner();
  JScriptRunner(const JScriptRunner&) = delete;
  JScriptRunner& operator=(const JScriptRunner&) = delete;

  bool Started() const;
  // The value of the expression as text; a script error ends it as "error".
  std::u16string Evaluate(const std::u16string& expression);
  // Runs `statement` and says "ok", or "error" when it throws.
  std::u16string Run(const std::u16string& statement);

 private:
  class Site;
  struct Engine;
  std::unique_ptr<Engine> engine_;
};

}  // namespace mc::test
