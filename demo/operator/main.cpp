// demo-operator: plays the game operator on 127.0.0.1 for the demo and the end-to-end tests:
// login page, game page, chat page, account service, logout and update server. Every request
// is logged as one line on standard output (RequestLog.h).
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include <sys/socket.h>

#include "../skingen/SkinConfig.h"
#include "AccountService.h"
#include "ChatPage.h"
#include "ConnectionThreads.h"
#include "Pages.h"
#include "RequestLog.h"

namespace {

// Connections served at once; more wait for a free thread. Far above what a client and a
// browser open, low enough for the default limit of open files.
constexpr std::size_t kMaxConnections = 256;

struct Options {
  int port = 8765;
  std::string key = skingen::kDemoSigningKey;
  std::string marker = skingen::kGameMarker;
  std::string version = "1.34";
  std::string updateExe;
  int accountDelayMs = 0;  // how long the account service thinks before it answers
};

int Usage() {
  std::cerr << "usage: demo-operator [--port N (0: any free port)] [--key SIGNING_KEY] [--marker GAME_MARKER]\n"
               "                     [--version VERSION_OFFERED] [--update-exe FILE] [--account-delay-ms N]\n";
  return 2;
}

httplib::Server* g_server = nullptr;

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return Usage();
    const std::string value = argv[++i];
    if (arg == "--port")
      options.port = std::atoi(value.c_str());
    else if (arg == "--key")
      options.key = value;
    else if (arg == "--marker")
      options.marker = value;
    else if (arg == "--version")
      options.version = value;
    else if (arg == "--update-exe")
      options.updateExe = value;
    else if (arg == "--account-delay-ms")
      options.accountDelayMs = std::max(0, std::atoi(value.c_str()));
    else
      return Usage();
  }

  httplib::Server server;
  // A connection keeps its thread while it sits idle or sends its request: give each one a
  // thread of its own, and let idle ones go soon.
  server.new_task_queue = [] { return new demo::ConnectionThreads(kMaxConnections); };
  server.set_keep_alive_timeout(2);
  server.set_read_timeout(5);
  server.set_write_timeout(5);
  // The library would share the port with any later listener (SO_REUSEPORT) and listens with a
  // backlog of 5, which a burst of connections fills before they are accepted: the kernel then
  // drops new ones and their clients retry only after a second or more. Take plain address
  // reuse instead, and widen the backlog once the socket listens.
  int listeningSocket = -1;
  server.set_socket_options([&listeningSocket](int sock) {
    const int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    listeningSocket = sock;
  });
  std::mutex logMutex;
  server.set_logger([&](const httplib::Request& req, const httplib::Response& res) {
    std::lock_guard lock(logMutex);
    std::string target = req.path;
    if (!req.params.empty()) {
      // The raw query as the client sent it, so tests can compare it byte for byte.
      const auto q = req.target.find('?');
      if (q != std::string::npos) target += req.target.substr(q);
    }
    std::fputs(demo::RequestLogLine(req.method, target, res.status).c_str(), stdout);
    std::fflush(stdout);
  });

  int port = options.port;
  if (port == 0)
    port = server.bind_to_any_port("127.0.0.1");
  else if (!server.bind_to_port("127.0.0.1", port))
    port = -1;
  if (port <= 0) {
    std::fprintf(stderr, "demo-operator: cannot listen on 127.0.0.1:%d\n", options.port);
    return 1;
  }
  ::listen(listeningSocket, SOMAXCONN);
  const std::string base = "http://127.0.0.1:" + std::to_string(port);
  const demo::AccountService accounts(options.key, base);
  const char* kHtml = "text/html; charset=utf-8";

  server.Get("/login", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(demo::LoginPage(base, options.marker), kHtml);
  });
  server.Get("/marker/login-loaded",
             [](const httplib::Request&, httplib::Response& res) { res.set_content("", "image/gif"); });
  server.Get("/game", [&](const httplib::Request& req, httplib::Response& res) {
    res.set_content(demo::GamePage(req.get_param_value("server"), req.get_param_value("platform"),
                                   req.get_param_value("gkey"), req.get_param_value("skey")),
                    kHtml);
  });
  // The game page's picture may be kept for a day. A browser that asks whether its copy is still
  // current gets 304, so the request log tells a fetch (200) from a check (304).
  server.Get("/game/emblem.svg", [](const httplib::Request& req, httplib::Response& res) {
    const std::string tag = "\"emblem-1\"";
    res.set_header("Cache-Control", "public, max-age=86400");
    res.set_header("ETag", tag);
    if (req.get_header_value("If-None-Match") == tag) {
      res.status = 304;
      return;
    }
    res.set_content(demo::GameEmblem(), "image/svg+xml");
  });
  server.Get("/chat", [&](const httplib::Request& req, httplib::Response& res) {
    res.set_content(demo::ChatPage(req.get_param_value("user")), kHtml);
  });
  server.Get("/marker/chat", [](const httplib::Request&, httplib::Response& res) { res.set_content("", "image/gif"); });
  server.Get("/api/account", [&](const httplib::Request& req, httplib::Response& res) {
    const demo::AccountRequest request{req.get_param_value("platform"), req.get_param_value("gkey"),
                                       req.get_param_value("skey"), req.get_param_value("type"),
                                       req.get_param_value("sign")};
    {
      // Each signature check gets a line of its own, before the request's line.
      std::lock_guard lock(logMutex);
      const std::string line = std::string("SIGN ") + (accounts.SignatureValid(request) ? "ok" : "bad") +
                               " type=" + demo::LogText(request.type) + " gkey=" + demo::LogText(request.gkey) + "\n";
      std::fputs(line.c_str(), stdout);
      std::fflush(stdout);
    }
    if (options.accountDelayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(options.accountDelayMs));
    res.set_content(accounts.Answer(request), "application/json; charset=utf-8");
  });
  server.Get("/logout", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("{\"errno\":0}", "application/json");
  });
  server.Get("/update/version.txt", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(options.version + "\r\n", "text/plain");
  });
  server.Get("/update/microclient", [&](const httplib::Request&, httplib::Response& res) {
    std::ifstream in(options.updateExe, std::ios::binary);
    if (options.updateExe.empty() || !in) {
      res.status = 404;
      return;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    res.set_content(bytes.str(), "application/octet-stream");
  });
  server.Get("/", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(demo::InfoPage("苍穹之城 官方网站", "欢迎来到苍穹之城。"), "text/html; charset=utf-8");
  });
  server.Get("/forum", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(demo::InfoPage("游戏论坛", "论坛维护中，敬请期待。"), "text/html; charset=utf-8");
  });
  server.Get("/service", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(demo::InfoPage("客服中心", "客服在线时间：每日 9:00 - 23:00。"), "text/html; charset=utf-8");
  });

  g_server = &server;
  std::signal(SIGTERM, [](int) { g_server->stop(); });
  std::signal(SIGINT, [](int) { g_server->stop(); });
  std::printf("listening on %s\n", base.c_str());
  std::fflush(stdout);
  server.listen_after_bind();
  return 0;
}
