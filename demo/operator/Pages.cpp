/*
 * Composes the operator's HTML and SVG as strings, keeping no state between calls. The login page
 * checks the account name in the browser and navigates to the marker followed by a game address.
 * The query values of that address are what GamePage receives and hands to the client as login
 * JSON. Each value is encoded for the place it lands in: HtmlText for markup, ScriptString for
 * script, PhpJsonString for the JSON inside the script.
 */
#include "Pages.h"

#include "AccountService.h"
#include "PageText.h"

namespace demo {
namespace {

// Ends with <head> still open, so each page must add its title and any styles of its own and then
// close it. Page styles come later and so win over these at equal specificity. Callers wrap it in
// std::string because two character pointers can't be joined with +.
const char* kHead = R"HTML(<!DOCTYPE html><html lang="zh-CN"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width">
<style>
html,body{margin:0;height:100%;background:#0e1426;color:#ecd6a0;font:14px "Noto Sans CJK SC","WenQuanYi Zen Hei",sans-serif;overflow:hidden}
a{color:#f6dca0}
</style>)HTML";

}  // namespace

// The page never submits its form: the handler cancels that and sets location.href itself. For the
// account hero_1 the address is marker, base, then /game?server=1&platform=demo&gkey=hero_1&skey=
// and a token. The token is a random fraction in hexadecimal without its leading "0.", at most 12
// digits. The script doesn't read the password field, so the password goes nowhere.
std::string LoginPage(const std::string& base, const std::string& marker) {
  // ScriptString brings its own quotes, so the script text around base and marker must have none.
  // The load handler fetches an image only to put a line in the request log, with the time in the
  // address so that a cached copy isn't used.
  return std::string(kHead) + R"HTML(<title>账号登录</title><style>
form{position:absolute;inset:0;display:flex;flex-direction:column;justify-content:center;padding:0 56px;gap:14px}
label{font-size:13px;color:#b8a57a}
input{box-sizing:border-box;width:100%;height:38px;border:1px solid #6b5a36;border-radius:4px;background:#161d33;color:#f6dca0;padding:0 12px;font-size:15px}
input:focus{outline:none;border-color:#e0b659;box-shadow:0 0 6px #e0b65966}
button{height:44px;border:0;border-radius:4px;font-size:17px;letter-spacing:8px;color:#2a1a05;cursor:pointer;
background:linear-gradient(#f8dc8e,#d8a443);box-shadow:inset 0 1px #fff8,0 2px 6px #0008}
.row{display:flex;justify-content:space-between;font-size:12px;color:#8f8263}
#msg{min-height:16px;font-size:12px;color:#ff8a7a}
</style></head><body>
<form id="login" autocomplete="off">
  <div><label for="account">游戏账号</label><input id="account" name="account" maxlength="32" placeholder="请输入账号"></div>
  <div><label for="password">登录密码</label><input id="password" name="password" type="password" maxlength="32" placeholder="请输入密码"></div>
  <div id="msg"></div>
  <button type="submit">登 录</button>
  <div class="row"><span><input type="checkbox" style="width:auto;height:auto" checked> 记住账号</span><a href="/service">忘记密码？</a></div>
</form>
<script>
const base = )HTML" +
         ScriptString(base) + R"HTML(, marker = )HTML" + ScriptString(marker) + R"HTML(;
window.addEventListener("load", () => { new Image().src = "/marker/login-loaded?t=" + Date.now(); });
document.getElementById("login").addEventListener("submit", (e) => {
  e.preventDefault();
  const account = document.getElementById("account").value.trim();
  if (!/^[A-Za-z0-9_]{3,32}$/.test(account)) {
    document.getElementById("msg").textContent = "账号为3到32位字母、数字或下划线";
    return;
  }
  const token = Math.random().toString(16).slice(2, 14);
  const game = base + "/game?server=1&platform=demo&gkey=" + encodeURIComponent(account) + "&skey=" + token;
  location.href = marker + game;
});
</script></body></html>)HTML";
}

std::string GamePage(const std::string& server, const std::string& platform, const std::string& gkey,
                     const std::string& skey) {
  // The JSON is encoded twice: here as JSON text, and at the end of the page by ScriptString as a
  // script literal holding that text. A gkey of a/b becomes "a\/b" here and \"a\\/b\" in the
  // script, which the browser reads back as "a\/b". Without the second step the client would get
  // an object instead of a string.
  const std::string login = "{\"platform\":" + PhpJsonString(platform) + ",\"gkey\":" + PhpJsonString(gkey) +
                            ",\"skey\":" + PhpJsonString(skey) + "}";
  // The buttons and the load handler reach the client through call(), which does nothing where
  // JsCallClient is missing, so the page also opens in a plain browser. The canvas is resized only
  // when the window's size differs, since setting its width or height clears it. Star positions
  // depend only on the index and the window size, so stars twinkle in place. Clouds wrap from x =
  // W + 200 to -200; reaching 160 to either side, they jump while out of sight.
  return std::string(kHead) + R"HTML(<title>苍穹之城</title><style>
body{background:radial-gradient(ellipse at 50% 30%,#2b3d74,#0b1022 70%)}
#stage{position:absolute;inset:0}
.hud{position:absolute;left:16px;bottom:16px;display:flex;gap:8px}
.hud button{box-sizing:border-box;width:88px;height:32px;background:#1c2544cc;color:#f6dca0;border:1px solid #6b5a36;border-radius:4px;cursor:pointer}
h1{position:absolute;top:24px;width:100%;text-align:center;font-size:28px;letter-spacing:6px;text-shadow:0 2px 8px #000}
#emblem{position:absolute;right:16px;bottom:16px;width:48px;height:48px;background:url(/game/emblem.svg)}
</style></head><body><canvas id="stage"></canvas>
<h1>苍穹之城 · 第)HTML" +
         HtmlText(server) + R"HTML(区</h1>
<div id="emblem"></div>
<div class="hud">
  <button onclick="call(6, serverTitle, '')">标题</button>
  <button onclick="call(4, location.origin + '/service?from=game;ref=hud', '')">客服链接</button>
  <button onclick="call(2)">重启</button>
  <button onclick="call(1)">退出</button>
</div>
<script>
const serverTitle = )HTML" +
         ScriptString("第" + server + "区") + R"HTML(;
function call(...args) { if (window.external && window.external.JsCallClient) window.external.JsCallClient(...args); }
// The scene: twinkling stars, a moon, drifting clouds and the floating city of the sky, its
// islands bobbing on the air, their towers lit.
const c = document.getElementById("stage"), g = c.getContext("2d");
function island(x, y, w, k, t) {
  const h = w * 0.45;
  g.fillStyle = "#2a2438";
  g.beginPath(); g.moveTo(x - w / 2, y);
  for (let i = 0; i <= 8; i++) g.lineTo(x - w / 2 + w * i / 8, y + h * (0.35 + 0.65 * Math.sin(Math.PI * i / 8)) * (i % 2 ? 0.8 : 1));
  g.lineTo(x + w / 2, y); g.closePath(); g.fill();
  g.fillStyle = "#3f6b4a"; g.beginPath(); g.ellipse(x, y, w / 2, w * 0.06, 0, 0, Math.PI * 2); g.fill();
  for (let j = -2; j <= 2; j++) {
    const tx = x + j * w * 0.16, th = w * (0.18 + 0.12 * ((j + k + 5) % 3)) * (j === 0 ? 1.5 : 1), tw = w * 0.08;
    g.fillStyle = "#cbb78a"; g.fillRect(tx - tw / 2, y - th, tw, th);
    g.fillStyle = "#8e3b2f"; g.beginPath(); g.moveTo(tx - tw * 0.7, y - th); g.lineTo(tx, y - th - tw * 1.4); g.lineTo(tx + tw * 0.7, y - th); g.fill();
    g.fillStyle = `rgba(255,214,120,${0.6 + 0.4 * Math.sin(t / 600 + j + k)})`;
    for (let r = 1; r * tw * 0.9 < th - 4; r++) g.fillRect(tx - tw * 0.15, y - th + r * tw * 0.9, tw * 0.3, tw * 0.35);
  }
}
function draw(t) {
  if (c.width !== innerWidth || c.height !== innerHeight) { c.width = innerWidth; c.height = innerHeight; }
  const W = c.width, H = c.height;
  g.clearRect(0, 0, W, H);
  for (let i = 0; i < 140; i++) {
    const a = 0.3 + 0.7 * Math.abs(Math.sin(i + t / 900));
    g.fillStyle = `rgba(246,220,160,${a})`; g.fillRect((i * 97) % W, (i * 53) % (H * 0.75), 2, 2);
  }
  const moon = g.createRadialGradient(W * 0.82, H * 0.22, 0, W * 0.82, H * 0.22, 70);
  moon.addColorStop(0, "#fff6d8"); moon.addColorStop(0.55, "rgba(246,220,160,0.8)"); moon.addColorStop(1, "rgba(246,220,160,0)");
  g.fillStyle = moon; g.beginPath(); g.arc(W * 0.82, H * 0.22, 70, 0, Math.PI * 2); g.fill();
  [[0.2, 0.6, 0.16], [0.5, 0.55, 0.24], [0.8, 0.64, 0.15]].forEach(([fx, fy, fw], k) =>
    island(W * fx, H * fy + 8 * Math.sin(t / 1300 + k * 2), W * fw, k, t));
  g.fillStyle = "rgba(210,220,255,0.10)";
  for (let i = 0; i < 6; i++) {
    const x = ((i * 331 + t / 30) % (W + 400)) - 200, y = H * (0.3 + 0.1 * (i % 4));
    g.beginPath(); g.ellipse(x, y, 160, 26, 0, 0, Math.PI * 2); g.ellipse(x + 70, y - 14, 90, 22, 0, 0, Math.PI * 2); g.fill();
  }
  requestAnimationFrame(draw);
}
requestAnimationFrame(draw);
window.addEventListener("load", () => call(7, )HTML" +
         ScriptString(login) + R"HTML());
</script></body></html>)HTML";
}

// main.cpp serves this with a fixed ETag and a day's cache lifetime. A change to the picture needs
// a new tag there, or browsers holding the old copy are told with a 304 that it is still current.
std::string GameEmblem() {
  return R"SVG(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 48 48">
<circle cx="24" cy="24" r="22" fill="#1c2544" stroke="#d8a443" stroke-width="3"/>
<path d="M10 30 L24 10 L38 30 Z" fill="#cbb78a"/><rect x="20" y="30" width="8" height="8" fill="#8e3b2f"/>
</svg>)SVG";
}

std::string InfoPage(const std::string& title, const std::string& text) {
  // The inline overflow:auto overrides the hidden overflow from kHead, so long text can be
  // scrolled. Both arguments are plain text: markup in them would show literally.
  return std::string(kHead) + "<title>" + HtmlText(title) +
         "</title></head><body style=\"overflow:auto\"><h1 style=\"padding:24px\">" + HtmlText(title) +
         "</h1><p style=\"padding:0 24px\">" + HtmlText(text) + "</p></body></html>";
}

}  // namespace demo
