// A 500-image S16 file of 100 x 100 photo-like 5-6-5 images: read, converted
// to SPR and written; and read and written back unchanged, beside plain file
// I/O of the same bytes.
#include "core/media/sprite.h"

#include "platform/file_io.h"
#include "platform/message_box.h"
#include "utility/corvisk_binding.h"

#include "plain_file_copy.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

#include <unistd.h>

namespace {

constexpr int kImages = 500;
constexpr int kSide = 100;

// A folder of the run's own, removed when the program ends.
class BenchFolderHolder {
public:
    BenchFolderHolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "drovane-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        path_ = pattern;
    }
    ~BenchFolderHolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

const std::string& BenchFolder()
{
    static const BenchFolderHolder folder;
    return folder.Path();
}

// Smooth gradients with a little noise, as in a photograph: few runs of equal
// colours, many distinct ones.
std::vector<uint8_t> PhotoLikeImage(int index, std::mt19937& random)
{
    std::normal_distribution<double> noise(0.0, 6.0);
    std::vector<uint8_t> pixels;
    pixels.reserve(kSide * kSide * 2);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            auto channel = [&](double phase) {
                const double value = 128 + 100 * std::sin(0.05 * x + 0.07 * y + phase + 0.3 * index) + noise(random);
                return unsigned(std::clamp(value, 0.0, 255.0));
            };
            const uint16_t word =
                uint16_t(((channel(0.0) >> 3) << 11) | ((channel(2.0) >> 2) << 5) | (channel(4.0) >> 3));
            pixels.push_back(uint8_t(word & 0xFF));
            pixels.push_back(uint8_t(word >> 8));
        }
    return pixels;
}

const std::string& SourceFile()
{
    static const std::string path = [] {
        media::Sprite sprite;
        sprite.SetSpriteType(media::kSpriteTypeCreatures2565);
        std::mt19937 random(1);
        for (int i = 0; i < kImages; ++i)
            sprite.AddSpriteImage(sprite.NewSpriteImage(PhotoLikeImage(i, random), kSide, kSide));
        const std::string file = BenchFolder() + "/photos.s16";
        if (!sprite.Save(file))
            std::abort();
        return file;
    }();
    return path;
}

void Setup()
{
    platform::SetMessageBoxHandler([](const platform::MessageBoxRequest& request) {
        std::fprintf(stderr, "%s\n", request.text.c_str());
        std::abort();
        return platform::MessageAnswer::OK;
    });
    if (!corvisk::IsAvailable()) {
        std::fprintf(stderr, "%s\n", corvisk::LoadError());
        std::abort();
    }
    SourceFile();
}

void BM_ReadS16ConvertToSprAndWrite(benchmark::State& state)
{
    Setup();
    const std::string target = BenchFolder() + "/photos.spr";
    for (auto _ : state) {
        media::Sprite sprite;
        if (!sprite.LoadS16File(SourceFile()) || !sprite.SetSpriteType(media::kSpriteTypeCreatures1)
            || !sprite.Save(target))
            state.SkipWithError("conversion failed");
    }
}
BENCHMARK(BM_ReadS16ConvertToSprAndWrite)->Unit(benchmark::kMillisecond);

void BM_ReadS16AndWriteBack(benchmark::State& state)
{
    Setup();
    const std::string target = BenchFolder() + "/copy.s16";
    for (auto _ : state) {
        media::Sprite sprite;
        if (!sprite.LoadS16File(SourceFile()) || !sprite.Save(target))
            state.SkipWithError("copy failed");
    }
}
BENCHMARK(BM_ReadS16AndWriteBack)->Unit(benchmark::kMillisecond);

const bool plainCopiesRegistered = benchsupport::RegisterPlainFileCopies(
    [] {
        Setup();
        return SourceFile();
    },
    [] { return BenchFolder() + "/plain.s16"; });

} // namespace
