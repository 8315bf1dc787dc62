// A 500-image S16 file of 100 x 100 photo-like 5-6-5 images: read, converted
// to SPR and written; and read and written back unchanged, beside plain file
// I/O of the same bytes. Goals: read, converted and written under 15 ms; read
// and written back at most 3 times a plain copy flushed to disk (as every save).
#include "core/media/sprite.h"

#include "platform/file_io.h"

#include "bench_folder.h"
#include "bench_goal.h"
#include "bench_guards.h"
#include "photo_like_image.h"
#include "plain_file_copy.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

constexpr int kImages = 500;
constexpr int kSide = 100;

using benchsupport::BenchFolder;

const std::string& SourceFile()
{
    static const std::string path = [] {
        media::Sprite sprite;
        sprite.SetSpriteType(media::kSpriteTypeCreatures2565);
        std::mt19937 random(1);
        for (int i = 0; i < kImages; ++i)
            sprite.AddSpriteImage(
                sprite.NewSpriteImage(benchsupport::PhotoLikeImage565(i, kSide, random), kSide, kSide));
        const std::string file = BenchFolder() + "/photos.s16";
        if (!sprite.Save(file))
            std::abort();
        return file;
    }();
    return path;
}

void Setup()
{
    benchsupport::StopOnAnyMessageBox();
    benchsupport::RequireCorvisk();
    SourceFile();
}

const bool plainCopiesRegistered = benchsupport::RegisterPlainFileCopies(
    [] {
        Setup();
        return SourceFile();
    },
    [] { return BenchFolder() + "/plain.s16"; });

void BM_ReadS16ConvertToSprAndWrite(benchmark::State& state)
{
    Setup();
    const std::string target = BenchFolder() + "/photos.spr";
    const auto start = benchsupport::BenchClock::now();
    for (auto _ : state) {
        media::Sprite sprite;
        if (!sprite.LoadS16File(SourceFile()) || !sprite.SetSpriteType(media::kSpriteTypeCreatures1)
            || !sprite.Save(target))
            state.SkipWithError("conversion failed");
    }
    benchsupport::ReportGoalUnder(state, benchsupport::SecondsPerIteration(state, start), 15);
}
BENCHMARK(BM_ReadS16ConvertToSprAndWrite)->Unit(benchmark::kMillisecond);

void BM_ReadS16AndWriteBack(benchmark::State& state)
{
    Setup();
    const std::string target = BenchFolder() + "/copy.s16";
    const auto start = benchsupport::BenchClock::now();
    for (auto _ : state) {
        media::Sprite sprite;
        if (!sprite.LoadS16File(SourceFile()) || !sprite.Save(target))
            state.SkipWithError("copy failed");
    }
    benchsupport::ReportGoalAgainst(state, benchsupport::SecondsPerIteration(state, start),
                                    benchsupport::kPlainCopyFlushed, 3);
}
BENCHMARK(BM_ReadS16AndWriteBack)->Unit(benchmark::kMillisecond);

} // namespace
