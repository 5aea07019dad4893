/*
 * Builds the customer-service page by splicing two values into fixed HTML: the player's name as
 * escaped markup, the agent's name as a script string. Once loaded, the page runs by itself: the
 * load handler greets the player and reports the agent, a timer adds the second message, and the
 * form only echoes the player's input into the log.
 */
#include "ChatPage.h"

#include "PageText.h"

namespace demo {

std::string ChatPage(const std::string& user) {
  // The script inserts names and messages through textContent and text nodes, so markup typed by
  // the player shows as plain text. tell() requests the marker even where window.external lacks
  // the method, so a plain browser still leaves its mark; the Date.now() value changes the
  // address, which keeps a cached image from swallowing the request. getNewMsg is called without
  // arguments, 3000 ms after the load handler runs.
  return std::string(R"HTML(<!DOCTYPE html><html lang="zh-CN"><head><meta charset="utf-8">
<title>在线客服</title><style>
html,body{margin:0;height:100%;background:#0e1426;color:#ecd6a0;font:13px "Noto Sans CJK SC","WenQuanYi Zen Hei",sans-serif;overflow:hidden}
#log{position:absolute;inset:10px 10px 54px;overflow:auto}
.m{margin:6px 0;padding:7px 10px;border-radius:6px;background:#1c2544;max-width:80%}
.me{margin-left:auto;background:#3a2f18}
.who{display:block;font-size:11px;color:#b8a57a}
form{position:absolute;left:10px;right:10px;bottom:10px;display:flex;gap:8px}
input{flex:1;height:32px;box-sizing:border-box;background:#161d33;color:#f6dca0;border:1px solid #6b5a36;border-radius:4px;padding:0 8px}
button{background:#d8a443;border:0;border-radius:4px;padding:0 14px;color:#2a1a05}
</style></head><body>
<div id="log"><div class="m">您好，)HTML") +
         HtmlText(user) + R"HTML(，正在为您接通客服……</div></div>
<form id="f" autocomplete="off"><input id="t" maxlength="200" placeholder="输入消息"><button>发送</button></form>
<script>
const agent = )HTML" +
         ScriptString(kChatAgentName) + R"HTML(;
const log = document.getElementById("log");
function say(who, text, mine) {
  const d = document.createElement("div");
  d.className = mine ? "m me" : "m";
  const w = document.createElement("span");
  w.className = "who"; w.textContent = who;
  d.appendChild(w); d.appendChild(document.createTextNode(text));
  log.appendChild(d); log.scrollTop = log.scrollHeight;
}
// Tells the client, when it offers the method, and leaves a mark in the request log.
function tell(method, event, ...args) {
  if (window.external && typeof window.external[method] === "function") window.external[method](...args);
  new Image().src = "/marker/chat?event=" + event + "&t=" + Date.now();
}
window.addEventListener("load", () => {
  say(agent, "客服专员" + agent + "为您服务。");
  tell("getGsName", "agent", agent);
  setTimeout(() => {
    say(agent, "请问有什么可以帮您？");
    tell("getNewMsg", "message");
  }, 3000);
});
document.getElementById("f").addEventListener("submit", (e) => {
  e.preventDefault();
  const t = document.getElementById("t");
  if (t.value.trim() === "") return;
  say("我", t.value, true);
  t.value = "";
});
</script></body></html>)HTML";
}

}  // namespace demo
