// demo-skingen: draws the demo skin (pictures and config/cg.txt) into a folder
// that the skin tool packs into a package.
//
//   demo-skingen OUTDIR [--base-url http://127.0.0.1:8765]

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "Art.h"
#include "SkinConfig.h"

namespace fs = std::filesystem;
using namespace skingen;

namespace {

// Returns the exit status for a wrong command line, so main can end with it directly. Failures
// after the arguments are read give 1 instead.
int usage() {
  std::fprintf(stderr, "usage: demo-skingen OUTDIR [--base-url URL]   (default URL %s)\n", kDefaultBaseUrl);
  return 2;
}

bool write_file(const fs::path& path, const std::string& bytes) {
  // Binary mode keeps the encoded bytes and line ends as they are.
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  f.close();
  // One check after close covers every step: a failed open or write leaves the stream in its
  // failed state, and close adds errors from the final flush.
  if (!f) {
    std::fprintf(stderr, "demo-skingen: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out_dir;
  std::string base_text = kDefaultBaseUrl;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Without a value after it, --base-url matches none of the branches and ends in the usage
    // text.
    if (arg == "--base-url" && i + 1 < argc)
      base_text = argv[++i];
    else if (arg.starts_with("--base-url="))
      base_text = std::string(arg.substr(11));
    else if (!arg.starts_with("-") && out_dir.empty())
      out_dir = std::string(arg);
    else
      return usage();
  }
  if (out_dir.empty()) return usage();

  BaseUrl base;
  std::string error;
  if (!parse_base_url(base_text, base, error)) {
    std::fprintf(stderr, "demo-skingen: %s: %s\n", base_text.c_str(), error.c_str());
    return 1;
  }

  const SpriteSheet sheet = make_sprite_sheet();
  ConfigText config;
  std::vector<std::string> errors;
  // Runs before anything is created, so a configuration error leaves the disk untouched.
  if (!make_config(base, sheet, config, errors)) {
    for (const std::string& e : errors) std::fprintf(stderr, "demo-skingen: %s\n", e.c_str());
    return 1;
  }

  const fs::path root(out_dir);
  std::error_code ec;
  // A folder that already exists is not an error, so the tool can run again into the same place.
  fs::create_directories(root / "config", ec);
  if (ec) {
    std::fprintf(stderr, "demo-skingen: cannot create %s: %s\n", (root / "config").c_str(), ec.message().c_str());
    return 1;
  }

  std::vector<Picture> pictures = paint_launcher_pictures();
  for (Picture& p : paint_window_pictures(sheet)) pictures.push_back(std::move(p));
  for (const Picture& p : pictures) {
    if (!write_png(p.surface.get(), (root / p.entry).string(), error)) {
      std::fprintf(stderr, "demo-skingen: %s\n", error.c_str());
      return 1;
    }
  }
  // Counted now because the list is emptied before the static resources are released.
  const std::size_t picture_count = pictures.size();
  pictures.clear();
  release_static_resources();
  // Written last, so a failed picture ends the run before cg.txt is touched.
  if (!write_file(root / "config" / "cg.txt", config.gbk)) return 1;
  std::printf("demo-skingen: %zu pictures and config/cg.txt in %s (base %s)\n", picture_count, out_dir.c_str(),
              base.url.c_str());
  return 0;
}
