#pragma once

namespace mc::test {

// Whether the test runs under Wine rather than on Windows itself (always false on Linux). A few
// behaviours of the system that Wine does not reproduce are checked only on Windows; each test
// that asks says which.
bool RunsUnderWine();

}  // namespace mc::test
