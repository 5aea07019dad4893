#pragma once

#include <string>

namespace mc {

// Looks at the SQLite stores WebKit keeps in the program's data folder `dataFolder` before the
// engine opens them: the cookies, each site's local storage and each IndexedDB database. One
// that is damaged is set aside (renamed, kept for inspection) so that the engine starts that
// store afresh, with one line on standard error: WebKit and its HTTP library do not mend a
// damaged cookie or IndexedDB store, and nothing written to it afterwards would be kept.
void SetAsideDamagedStores(const std::string& dataFolder);

}  // namespace mc
