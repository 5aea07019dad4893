/*
 * Feeds the same account-service answer, written in six encoder styles, through the reader and
 * checks that the results agree, then checks single members by value. Read parses a text and
 * leaves its diagnostics in the caller's collector, At walks member names down from the result,
 * and Dump turns a whole value into text so that two trees compare as strings. The style
 * comparison takes the first table entry as its reference, and the dispatcher test pins the values
 * of that same entry, so the two tests together hold the other styles to those values. The last
 * test is a table of short texts, each with a path and the expected string and integer reading.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "JsonTestSupport.h"
#include "json/JsonReader.h"

namespace mc::test {
namespace {

// The style goes into the failure trace and is not parsed; the text is the complete answer. A new
// style must carry the same data as the first entry, because the first entry is what the others
// are compared with.
struct Answer {
  std::string style;
  std::string text;
};

// One answer of the account service to the player-data request, as PHP's
// json_encode and Python's json.dumps write it in their common settings:
// PHP escapes "/" and every non-ASCII character (characters beyond U+FFFF as
// surrogate pairs), Python escapes non-ASCII and puts spaces after ':' and ','.
const std::vector<Answer>
    kPlayerData =
        {
            {"PhpJsonEncode",
             R"json({"errno":0,"errmsg":"","data":{"user_name":"\u5f20\u4e09","gsurl":"http:\/\/kf.example.com\/chat.php?gid=1&uid=20","logout_url":"http:\/\/www.example.com\/logout.php?u=20","allserver":[{"server_id":1,"server_name":"\u53cc\u7ebf1\u670d","server_url":"http:\/\/s1.example.com\/play.php?sid=1&t=\"x\""},{"server_id":2,"server_name":"\u65b0\u670d\ud83d\ude00","server_url":"http:\/\/s2.example.com\/play.php?sid=2"},{"server_id":3,"server_name":"\u6d4b\u8bd5\u670d"}],"vip":true,"rate":1.5,"extra":null}})json"},
            {"PhpPrettyPrint", R"json({
    "errno": 0,
    "errmsg": "",
    "data": {
        "user_name": "\u5f20\u4e09",
        "gsurl": "http:\/\/kf.example.com\/chat.php?gid=1&uid=20",
        "logout_url": "http:\/\/www.example.com\/logout.php?u=20",
        "allserver": [
            {
                "server_id": 1,
                "server_name": "\u53cc\u7ebf1\u670d",
                "server_url": "http:\/\/s1.example.com\/play.php?sid=1&t=\"x\""
            },
            {
                "server_id": 2,
                "server_name": "\u65b0\u670d\ud83d\ude00",
                "server_url": "http:\/\/s2.example.com\/play.php?sid=2"
            },
            {
                "server_id": 3,
                "server_name": "\u6d4b\u8bd5\u670d"
            }
        ],
        "vip": true,
        "rate": 1.5,
        "extra": null
    }
})json"},
            {"PhpUnescapedUnicodeAndSlashes",
             R"json({"errno":0,"errmsg":"","data":{"user_name":"张三","gsurl":"http://kf.example.com/chat.php?gid=1&uid=20","logout_url":"http://www.example.com/logout.php?u=20","allserver":[{"server_id":1,"server_name":"双线1服","server_url":"http://s1.example.com/play.php?sid=1&t=\"x\""},{"server_id":2,"server_name":"新服😀","server_url":"http://s2.example.com/play.php?sid=2"},{"server_id":3,"server_name":"测试服"}],"vip":true,"rate":1.5,"extra":null}})json"},
            {"PythonDumps",
             R"json({"errno": 0, "errmsg": "", "data": {"user_name": "\u5f20\u4e09", "gsurl": "http://kf.example.com/chat.php?gid=1&uid=20", "logout_url": "http://www.example.com/logout.php?u=20", "allserver": [{"server_id": 1, "server_name": "\u53cc\u7ebf1\u670d", "server_url": "http://s1.example.com/play.php?sid=1&t=\"x\""}, {"server_id": 2, "server_name": "\u65b0\u670d\ud83d\ude00", "server_url": "http://s2.example.com/play.php?sid=2"}, {"server_id": 3, "server_name": "\u6d4b\u8bd5\u670d"}], "vip": true, "rate": 1.5, "extra": null}})json"},
            {"PythonDumpsIndent", R"json({
  "errno": 0,
  "errmsg": "",
  "data": {
    "user_name": "\u5f20\u4e09",
    "gsurl": "http://kf.example.com/chat.php?gid=1&uid=20",
    "logout_url": "http://www.example.com/logout.php?u=20",
    "allserver": [
      {
        "server_id": 1,
        "server_name": "\u53cc\u7ebf1\u670d",
        "server_url": "http://s1.example.com/play.php?sid=1&t=\"x\""
      },
      {
        "server_id": 2,
        "server_name": "\u65b0\u670d\ud83d\ude00",
        "server_url": "http://s2.example.com/play.php?sid=2"
      },
      {
        "server_id": 3,
        "server_name": "\u6d4b\u8bd5\u670d"
      }
    ],
    "vip": true,
    "rate": 1.5,
    "extra": null
  }
})json"},
            {"PythonDumpsNotAscii", R"json({"errno": 0, "errmsg": "", "data": {"user_name": "张三", "gsurl": "http://kf.example.com/chat.php?gid=1&uid=20", "logout_url": "http://www.example.com/logout.php?u=20", "allserver": [{"server_id": 1, "server_name": "双线1服", "server_url": "http://s1.example.com/play.php?sid=1&t=\"x\""}, {"server_id": 2, "server_name": "新服😀", "server_url": "http://s2.example.com/play.php?sid=2"}, {"server_id": 3, "server_name": "测试服"}], "vip": true, "rate": 1.5, "extra": null}})json"},
};

// Reads a member path the way the command dispatcher does: a copy of the
// object at each level, then member lookup.
JsonValue At(JsonValue value, std::initializer_list<std::string_view> path) {
  // With an empty path the loop does nothing and the value comes back unchanged.
  for (const std::string_view key : path) {
    // The local object is separate from value, so overwriting value with one of its members on the
    // next line cannot destroy the object that member is read from.
    JsonObject object = value.AsObject();
    value = object[key];
  }
  return value;
}

// Starts from a default value, so a text without any JSON value gives back that default. Nothing
// is asserted here; the caller decides which diagnostics are acceptable.
JsonValue Read(std::string_view text, CollectedLines& diagnostics) {
  JsonValue value;
  value.ParseText(text, diagnostics);
  return value;
}

// Comparing dumps covers the member names, nesting and values of the whole tree at once. The
// reference must itself be read without diagnostics, otherwise the styles could agree on a damaged
// result.
TEST(JsonAnswersTest, EveryWritingStyleReadsTheSame) {
  CollectedLines reference;
  const std::string expected = Dump(Read(kPlayerData.front().text, reference));
  EXPECT_TRUE(reference.lines.empty());
  for (const Answer& answer : kPlayerData) {
    SCOPED_TRACE(answer.style);
    // A fresh collector for each style keeps lines from one answer from being counted against the
    // next.
    CollectedLines diagnostics;
    EXPECT_EQ(Dump(Read(answer.text, diagnostics)), expected);
    EXPECT_TRUE(diagnostics.lines.empty());
  }
}

TEST(JsonAnswersTest, PlayerDataAsTheDispatcherReadsIt) {
  CollectedLines diagnostics;
  const JsonValue answer = Read(kPlayerData.front().text, diagnostics);
  EXPECT_EQ(At(answer, {"errno"}).AsInteger(), 0);
  EXPECT_EQ(At(answer, {"errmsg"}).AsString(), "");
  EXPECT_EQ(At(answer, {"data", "user_name"}).AsString(), "\xE5\xBC\xA0\xE4\xB8\x89");
  EXPECT_EQ(At(answer, {"data", "gsurl"}).AsString(), "http://kf.example.com/chat.php?gid=1&uid=20");
  EXPECT_EQ(At(answer, {"data", "logout_url"}).AsString(), "http://www.example.com/logout.php?u=20");

  // Held as a local array because At returns a temporary, and a reference into it could dangle
  // after this statement.
  const JsonArray servers = At(answer, {"data", "allserver"}).AsArray();
  // Stops the test on a wrong count, since the checks below index elements 0 to 2.
  ASSERT_EQ(servers.Count(), 3u);
  // The literal is cut around "1" because a hex escape takes all hex digits that follow it:
  // "\xBF1" would be one escape, too large for a char.
  EXPECT_EQ(At(servers[0], {"server_name"}).AsString(),
            "\xE5\x8F\x8C\xE7\xBA\xBF"
            "1"
            "\xE6\x9C\x8D");
  EXPECT_EQ(At(servers[0], {"server_url"}).AsString(), "http://s1.example.com/play.php?sid=1&t=\"x\"");
  // The last four bytes come from the surrogate pair D83D DE00: 0x10000 + (0x3D << 10) + 0x200 =
  // 0x1F600, in UTF-8 F0 9F 98 80.
  EXPECT_EQ(At(servers[1], {"server_name"}).AsString(), "\xE6\x96\xB0\xE6\x9C\x8D\xF0\x9F\x98\x80");
  EXPECT_EQ(At(servers[1], {"server_id"}).AsInteger(), 2);
  // The third server has no server_url member, and looking it up must read as an empty string.
  EXPECT_EQ(At(servers[2], {"server_url"}).AsString(), "");
  // 1.5 is exact in binary, so plain equality is enough here.
  EXPECT_EQ(At(answer, {"data", "rate"}).AsReal(), 1.5);
}

// Small answers and page data as they arrive, read the dispatcher's way.
TEST(JsonAnswersTest, SmallAnswers) {
  // Both readings are checked for each case, which pins the mismatched type too: the integer 1001
  // reads as "" when asked for a string, and the string "1" reads as 0 when asked for an integer.
  struct Case {
    std::string text;
    std::vector<std::string_view> path;
    std::string asString;
    int asInteger;
  };
  for (const Case& c : std::vector<Case>{
           // Server name (PHP and Python).
           {R"({"errno":0,"errmsg":"","data":{"server_name":"\u53cc\u7ebf1\u670d"}})",
            {"data", "server_name"},
            "\xE5\x8F\x8C\xE7\xBA\xBF"
            "1"
            "\xE6\x9C\x8D",
            0},
           {R"({"errno": 0, "errmsg": "", "data": {"server_name": ""}})", {"data", "server_name"}, "", 0},
           // Errors: the message as text; data is an empty array in PHP.
           {R"({"errno":1001,"errmsg":"\u7b7e\u540d\u9519\u8bef","data":[]})", {"errno"}, "", 1001},
           {R"({"errno":1001,"errmsg":"\u7b7e\u540d\u9519\u8bef","data":[]})",
            {"errmsg"},
            "\xE7\xAD\xBE\xE5\x90\x8D\xE9\x94\x99\xE8\xAF\xAF",
            0},
           {R"({"errno":1001,"errmsg":"x","data":[]})", {"data", "server_name"}, "", 0},
           // An error code sent as a string is not an integer: it reads as 0.
           {R"({"errno":"1","errmsg":"x"})", {"errno"}, "1", 0},
           {R"({"errno":-1,"errmsg":"x"})", {"errno"}, "", -1},
           // Page login data, with a slash escaped by the page's encoder.
           {R"({"platform":"qq","gkey":"g\/1","skey":"s+2=="})", {"gkey"}, "g/1", 0},
           {R"({"platform":"qq","gkey":"g\/1","skey":"s+2=="})", {"skey"}, "s+2==", 0},
           // A body that is not JSON at all: every member reads empty.
           {"<html><body>502 Bad Gateway</body></html>", {"errno"}, "", 0},
       }) {
    SCOPED_TRACE(c.text);
    CollectedLines diagnostics;
    JsonValue value = Read(c.text, diagnostics);
    // Descends one name at a time, with the same result as one call with the full path. When a
    // level is no object, as with "data":[], the lookup must still give a value that reads as ""
    // and 0.
    for (const std::string_view key : c.path) value = At(value, {key});
    EXPECT_EQ(value.AsString(), c.asString);
    EXPECT_EQ(value.AsInteger(), c.asInteger);
  }
}

}  // namespace
}  // namespace mc::test
