#pragma once

#include <string>
#include <string_view>

namespace mc {

// A page of the program's own that a browser shows in place of a page it cannot show: a heading
// and a line of detail (UTF-8 text, shown as text), over the whole view. The browser that shows
// it loads the page it stands for again on a click anywhere.
std::string ErrorPageHtml(std::string_view headingUtf8, std::string_view detailUtf8);

// The page for a page whose process ended, and for a page that could not be loaded, in the
// program's language.
std::string PageEndedHtml();
std::string LoadFailedHtml();

}  // namespace mc
