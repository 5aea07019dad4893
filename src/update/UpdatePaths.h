#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace mc {

// The tick count as a signed 32-bit decimal: past about 24.8 days of uptime it is negative.
std::string TickText(uint32_t tickCount);

// The part of `path` after its last slash or backslash; the whole path when it has neither.
std::string FileNameOfPath(std::string_view path);

// The folder of the file at `path`: everything before its file name, without the separator;
// empty for a bare file name.
std::string FolderOfPath(const std::string& path);

// Where a download of `path` is kept: the program's folder, then the tick text and the path's file
// name run together, so that the two downloads of one check share their prefix.
std::string LocalFileOfPath(const std::string& folder, const std::string& tickText, std::string_view path);

// The update server's address of `path`: the server with "http://" in front unless it names its
// scheme already (http or https, any case), ":", the port, then the path as it is. Empty when
// no server is configured.
std::string UrlOfPath(const std::string& server, int32_t port, const std::string& path);

}  // namespace mc
