#pragma once

#include <string>

namespace mc {

// Whether the file at `candidate` can run in place of the program at `running`: an executable
// image (not an object file or a shared library's kind only) of the same format, word size,
// byte order and machine. An empty file, a truncated one or a page of text never is. The
// system's executable format decides; each system's conventions folder of src/system/ implements it.
bool IsExecutableImageLike(const std::string& candidate, const std::string& running);

}  // namespace mc
