#pragma once

#include <string>

namespace demo {

// The customer-service chat page (UTF-8 HTML) for the player `user`. An agent takes the
// conversation as soon as the page has loaded and tells the client their name through
// window.external.getGsName; a few seconds later the agent writes, and the page tells the
// client through window.external.getNewMsg. The page reports each of the two calls to
// /marker/chat?event=agent and ?event=message, so the request log shows when they were made.
std::string ChatPage(const std::string& user);

// The agent's name as the chat page reports it.
inline constexpr const char* kChatAgentName = "客服小美";

}  // namespace demo
