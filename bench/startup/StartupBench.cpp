// The start-up spine on the branded demo client: map the executable, open the appended
// package, read and parse config/cg.txt, decode config/main1.png. Next to it, the floor: the
// same two entries inflated directly with zlib and the picture decoded directly with libpng.
#include <benchmark/benchmark.h>
#include <minizip/unzip.h>
#include <png.h>
#include <zlib.h>

#include <cstring>
#include <stdexcept>
#include <vector>

#include "platform/MappedFile.h"
#include "platform/Png.h"
#include "skin/ConfigReader.h"
#include "skin/Configuration.h"
#include "skin/ImageEnd.h"
#include "skin/ZipArchive.h"

namespace {

const char* const kClient = MC_DEMO_CLIENT_PATH;

void Spine(benchmark::State& state) {
  for (auto _ : state) {
    mc::Configuration config;
    mc::MappedFile::Error error{};
    config.executable = mc::MappedFile::Open(kClient, &error);
    const size_t end = *mc::FindImageEnd(config.executable->Data(), config.executable->Size());
    config.package = mc::ZipArchive::OpenMemory(config.executable->Data() + end, config.executable->Size() - end);
    const auto cg = config.package->Read("config/cg.txt");
    mc::LoadConfigurationText(config, reinterpret_cast<const char*>(cg->data()), cg->size());
    if (!mc::ParseConfiguration(config)) throw std::runtime_error("demo cg.txt rejected");
    const auto png = config.package->Read("config/main1.png");
    auto background = mc::DecodePng(png->data(), png->size());
    benchmark::DoNotOptimize(background);
  }
}
BENCHMARK(Spine)->Unit(benchmark::kMillisecond);

// Where an entry's deflate stream lies in the file, found once outside the measurement.
struct RawEntry {
  size_t offset = 0;
  size_t compressed = 0;
  size_t size = 0;
};

RawEntry Locate(const mc::MappedFile& file, size_t archiveStart, const char* name) {
  // minizip over a file path is the simplest way to learn the offset; the floor below does not use it.
  unzFile zip = unzOpen64(kClient);
  if (zip == nullptr || unzLocateFile(zip, name, 1) != UNZ_OK) throw std::runtime_error(name);
  unz_file_info64 info{};
  unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0);
  unzOpenCurrentFile(zip);
  RawEntry entry{static_cast<size_t>(unzGetCurrentFileZStreamPos64(zip)), static_cast<size_t>(info.compressed_size),
                 static_cast<size_t>(info.uncompressed_size)};
  unzCloseCurrentFile(zip);
  unzClose(zip);
  (void)file;
  (void)archiveStart;
  return entry;
}

std::vector<uint8_t> Inflate(const uint8_t* data, const RawEntry& entry) {
  std::vector<uint8_t> out(entry.size);
  z_stream z{};
  inflateInit2(&z, -MAX_WBITS);
  z.next_in = const_cast<Bytef*>(data + entry.offset);
  z.avail_in = static_cast<uInt>(entry.compressed);
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  inflate(&z, Z_FINISH);
  inflateEnd(&z);
  return out;
}

void Floor(benchmark::State& state) {
  mc::MappedFile::Error error{};
  const auto file = mc::MappedFile::Open(kClient, &error);
  const size_t end = *mc::FindImageEnd(file->Data(), file->Size());
  const RawEntry cg = Locate(*file, end, "config/cg.txt");
  const RawEntry main1 = Locate(*file, end, "config/main1.png");
  for (auto _ : state) {
    auto text = Inflate(file->Data(), cg);
    benchmark::DoNotOptimize(text);
    const auto png = Inflate(file->Data(), main1);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    png_image_begin_read_from_memory(&image, png.data(), png.size());
    image.format = PNG_FORMAT_BGRA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
    benchmark::DoNotOptimize(pixels);
  }
}
BENCHMARK(Floor)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
