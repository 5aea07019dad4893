/*
 * Answers account requests with JSON text put together by hand. Answer checks the signature first,
 * then the gkey, then the type, so a wrongly signed request gets the signature error whatever else
 * it holds. Variable text passes through PhpJsonString, which keeps the reply pure ASCII. The
 * methods only read the key and the base URL, so one request leaves nothing behind for the next.
 */
#include "AccountService.h"

#include <openssl/crypto.h>

#include <cstdio>

#include "Md5.h"
#include "Utf8.h"

namespace demo {
namespace {

void AppendEscape(std::string& out, unsigned unit) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "\\u%04x", unit);
  out += buffer;
}

}  // namespace

std::string PhpJsonString(const std::string& text) {
  std::string out = "\"";
  // The step is the decoded character's length in bytes, so the loop ends only if DecodeUtf8
  // returns at least 1.
  for (size_t i = 0; i < text.size();) {
    const Utf8Char c = DecodeUtf8(text, i);
    i += c.length;
    const unsigned cp = c.codePoint;
    switch (cp) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '/':
        out += "\\/";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (cp < 0x20 || cp >= 0x80) {
          if (cp >= 0x10000) {
            // Above 0xFFFF a character needs a surrogate pair: for U+1F600 the remainder 0xF600
            // gives 0xD83D from its upper bits and 0xDE00 from its lower ten.
            AppendEscape(out, 0xD800 + ((cp - 0x10000) >> 10));
            AppendEscape(out, 0xDC00 + ((cp - 0x10000) & 0x3FF));
          } else {
            AppendEscape(out, cp);
          }
        } else {
          out += static_cast<char>(cp);
        }
    }
  }
  return out + "\"";
}

std::string AccountService::ExpectedSign(const AccountRequest& r) const {
  // The sender must join the same fields in this order, with # before the key, or the digests
  // differ.
  return Md5Hex(r.platform + r.gkey + r.skey + r.type + "#" + key_);
}

std::string PlayerName(const std::string& account) { return "云海游侠·" + account; }

bool AccountService::SignatureValid(const AccountRequest& r) const {
  // The sizes are compared first because CRYPTO_memcmp reads expected.size() bytes from both
  // sides.
  const std::string expected = ExpectedSign(r);
  // Compared in constant time, so the answer's timing tells nothing about the right signature.
  return r.sign.size() == expected.size() && CRYPTO_memcmp(r.sign.data(), expected.data(), expected.size()) == 0;
}

std::string AccountService::Answer(const AccountRequest& r) const {
  // An error carries an empty array as its data, where a success carries an object.
  auto error = [](int code, const std::string& message) {
    return "{\"errno\":" + std::to_string(code) + ",\"errmsg\":" + PhpJsonString(message) + ",\"data\":[]}";
  };
  if (!SignatureValid(r)) return error(1001, "签名错误");
  if (r.gkey.empty()) return error(1002, "请先登录");
  if (r.type == "4") {
    return "{\"errno\":0,\"errmsg\":\"\",\"data\":{\"server_id\":1,\"server_name\":" +
           PhpJsonString("双线一区 · 苍穹") + "}}";
  }
  // The type is matched as one whole string, so "1,2,3" falls through to error 1003.
  if (r.type == "1,2,3,4,5") {
    const std::string servers[][2] = {{"双线一区 · 苍穹", "/game?server=1"},
                                      {"双线二区 · 云海", "/game?server=2"},
                                      {"电信三区 · 星河", "/game?server=3"}};
    std::string all;
    for (const auto& [name, path] : servers) {
      if (!all.empty()) all += ",";
      // The path already holds ?server=, so the further parameters join with &:
      // /game?server=1&platform=qq&gkey=abc.
      all += "{\"server_name\":" + PhpJsonString(name) +
             ",\"server_url\":" + PhpJsonString(baseUrl_ + path + "&platform=" + r.platform + "&gkey=" + r.gkey) + "}";
    }
    return "{\"errno\":0,\"errmsg\":\"\",\"data\":{\"user_name\":" + PhpJsonString(PlayerName(r.gkey)) +
           ",\"gsurl\":" + PhpJsonString(baseUrl_ + "/chat?user=" + r.gkey) +
           ",\"logout_url\":" + PhpJsonString(baseUrl_ + "/logout?gkey=" + r.gkey) + ",\"vip\":3,\"allserver\":[" +
           all + "]}}";
  }
  return error(1003, "未知的请求类型");
}

}  // namespace demo
