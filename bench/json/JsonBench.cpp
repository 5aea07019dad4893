// Reads the account service's answers with our reader and with
// nlohmann::json, side by side: a set of small answers, and a player-data
// answer whose server list holds 5,000 servers. The answers are written as
// PHP's json_encode writes them (escaped slashes, \u escapes for every
// non-ASCII character), which is what the reader meets in the field.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "json/JsonReader.h"

namespace {

// "双线N服" and similar names, escaped the PHP way.
std::string ServerName(int index) {
  static const char* const kPrefixes[] = {"\\u53cc\\u7ebf", "\\u7535\\u4fe1", "\\u7f51\\u901a", "\\u65b0\\u670d"};
  return std::string(kPrefixes[index % 4]) + std::to_string(index) + "\\u670d";
}

std::string PlayerData(int servers) {
  std::string text =
      R"({"errno":0,"errmsg":"","data":{"user_name":"\u5f20\u4e09\u4e30","gsurl":"http:\/\/kf.example.com\/chat\/index.php?gid=7&uid=1024",)"
      R"("logout_url":"http:\/\/passport.example.com\/logout.php?uid=1024&sign=9f86d081884c7d659a2feaa0c55ad015","allserver":[)";
  for (int i = 1; i <= servers; ++i) {
    // The comma goes in front of each server but the first, since JSON allows none after the last;
    // with 0 servers the list is simply [].
    if (i > 1) text.push_back(',');
    // The fields vary with i: server 7 gets status 1 (7 % 3) and hot true, server 8 status 2 and
    // hot false.
    text += R"({"server_id":)" + std::to_string(i) + R"(,"server_name":")" + ServerName(i) +
            R"(","server_url":"http:\/\/s)" + std::to_string(i) + R"(.game.example.com\/play.php?sid=)" +
            std::to_string(i) + R"(&from=client","status":)" + std::to_string(i % 3) +
            R"(,"open_time":1699999999,"hot":)" + (i % 7 == 0 ? "true" : "false") + "}";
  }
  text += "]}}";
  return text;
}

const std::vector<std::string>& SmallAnswers() {
  // The shapes differ on purpose of coverage: the second answer has an array as its data where
  // others have an object, and the last has spaces after the colons and plain slashes.
  static const std::vector<std::string> answers = {
      R"({"errno":0,"errmsg":"","data":{"server_name":"\u53cc\u7ebf1\u670d"}})",
      R"({"errno":1001,"errmsg":"\u7b7e\u540d\u9519\u8bef","data":[]})",
      R"({"platform":"qq","gkey":"8f3a2b9c1d","skey":"c2tleS0xMjM0NTY3ODkw"})",
      PlayerData(3),
      R"({"errno": 0, "errmsg": "", "data": {"user_name": "\u5f20\u4e09", "gsurl": "http://kf.example.com/chat.php", )"
      R"("logout_url": "http://www.example.com/logout.php", "allserver": [{"server_name": "\u53cc\u7ebf1\u670d", )"
      R"("server_url": "http://s1.example.com/play.php?sid=1"}]}})",
  };
  return answers;
}

const std::string& LargeAnswer() {
  // Built on the first call, which is ReadersAgree's in main, so building the text falls outside
  // the measurements.
  static const std::string answer = PlayerData(5000);
  return answer;
}

std::int64_t TotalBytes(const std::vector<std::string>& texts) {
  std::int64_t total = 0;
  for (const std::string& text : texts) total += static_cast<std::int64_t>(text.size());
  return total;
}

void OursSmall(benchmark::State& state) {
  const auto& answers = SmallAnswers();
  for (auto _ : state) {
    for (const std::string& text : answers) {
      // A fresh value for each text, so building and destroying the tree both count, as they do
      // for the other reader.
      mc::JsonValue value;
      value.ParseText(text);
      benchmark::DoNotOptimize(value);
    }
  }
  // One iteration parses the whole set, so the bytes per iteration are the sum of the sizes, not
  // one answer's size.
  state.SetBytesProcessed(state.iterations() * TotalBytes(answers));
}

void NlohmannSmall(benchmark::State& state) {
  const auto& answers = SmallAnswers();
  for (auto _ : state) {
    for (const std::string& text : answers) {
      // parse throws on malformed text, so an answer added to the set must be valid JSON.
      nlohmann::json value = nlohmann::json::parse(text);
      benchmark::DoNotOptimize(value);
    }
  }
  state.SetBytesProcessed(state.iterations() * TotalBytes(answers));
}

void OursServers5000(benchmark::State& state) {
  const std::string& text = LargeAnswer();
  for (auto _ : state) {
    mc::JsonValue value;
    value.ParseText(text);
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void NlohmannServers5000(benchmark::State& state) {
  const std::string& text = LargeAnswer();
  for (auto _ : state) {
    nlohmann::json value = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

// Each pair parses the same strings, so their times compare directly; the large pair reports in
// microseconds.
BENCHMARK(OursSmall);
BENCHMARK(NlohmannSmall);
BENCHMARK(OursServers5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(NlohmannServers5000)->Unit(benchmark::kMicrosecond);

// Both readers must see the same answer before their speed means anything.
bool ReadersAgree() {
  mc::JsonValue ours;
  ours.ParseText(LargeAnswer());
  const nlohmann::json theirs = nlohmann::json::parse(LargeAnswer());
  mc::JsonObject root = ours.AsObject();
  mc::JsonObject data = root["data"].AsObject();
  const mc::JsonArray& servers = data["allserver"].AsArray();
  const auto& theirServers = theirs["data"]["allserver"];
  // The counts are checked before the loop, which indexes both lists up to 4990.
  if (servers.Count() != 5000 || theirServers.size() != 5000) return false;
  // Steps of 499 sample 11 servers, from index 0 to 4990. Index i holds server i + 1, and the
  // samples 1, 500, 999 and 1498 already meet all four name prefixes.
  for (std::size_t i = 0; i < servers.Count(); i += 499) {
    mc::JsonObject server = servers[i].AsObject();
    if (server["server_name"].AsString() != theirServers[i]["server_name"].get<std::string>() ||
        server["server_url"].AsString() != theirServers[i]["server_url"].get<std::string>() ||
        server["server_id"].AsInteger() != theirServers[i]["server_id"].get<int>()) {
      return false;
    }
  }
  return data["user_name"].AsString() == theirs["data"]["user_name"].get<std::string>();
}

}  // namespace

int main(int argc, char** argv) {
  // Runs before the library starts, so a disagreement ends the program with a failure code and no
  // timings.
  if (!ReadersAgree()) {
    std::fprintf(stderr, "json_bench: the two readers disagree on the benchmark answer\n");
    return EXIT_FAILURE;
  }
  // Initialize takes the library's own flags out of argv; whatever is left is reported as
  // unrecognised and stops the run.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return EXIT_FAILURE;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return EXIT_SUCCESS;
}
