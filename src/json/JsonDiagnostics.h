#pragma once

#include <string_view>

namespace mc {

// Receives the reader's diagnostics, one line at a time, without a line end.
// The reader never fails because of bad input; these lines are the only trace
// of what it skipped.
class JsonDiagnostics {
 public:
  virtual ~JsonDiagnostics() = default;
  virtual void Line(std::string_view text) = 0;
};

// Writes each line to standard output followed by a line feed, and flushes it
// at once, so that lines from several places never run together. This is
// where the reader's diagnostics go unless a caller hands it another sink.
JsonDiagnostics& StdoutDiagnostics();

}  // namespace mc
