// The sprite file editor's thumbnail grid on a 2,000-image S16 file of 64 x 64
// 5-6-5 images: opening the file and drawing the first screen of thumbnails
// (goal: under 150 ms), and scrolling the grid by one page (goal: under 16 ms,
// one frame at 60 Hz).
#include "sprite_file_editor/frm_frambly.h"
#include "sprite_file_editor/sprite_picture.h"
#include "sprite_file_editor/sprite_view.h"

#include "bench_folder.h"
#include "bench_goal.h"
#include "bench_guards.h"
#include "quiet_qt.h"

#include <QApplication>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr int kImages = 2000;
constexpr int kSide = 64;

const std::string& SpriteFile()
{
    // Built once and reused by both benchmarks.
    static const std::string path = [] {
        media::Sprite sprite;
        sprite.SetSpriteType(media::kSpriteTypeCreatures2565);
        for (int i = 0; i < kImages; ++i) {
            std::vector<uint8_t> pixels(size_t(kSide * kSide * 2));
            for (int p = 0; p < kSide * kSide; ++p) {
                // Red is x halved (0 to 31), green is y (0 to 63), blue is the image index mod 32,
                // so each field fits its bits; at x 5, y 2 of image 33 that is red 2, green 2,
                // blue 1.
                const uint16_t word = uint16_t(((p % kSide) >> 1) << 11 | ((p / kSide)) << 5 | (i % 32));
                // Low byte first.
                pixels[size_t(2 * p)] = uint8_t(word);
                pixels[size_t(2 * p + 1)] = uint8_t(word >> 8);
            }
            sprite.AddSpriteImage(sprite.NewSpriteImage(std::move(pixels), kSide, kSide));
        }
        const std::string file = benchsupport::BenchFolder() + "/grid.s16";
        if (!sprite.Save(file))
            std::abort();
        return file;
    }();
    return path;
}

frambly::frmFrambly& Window()
{
    // Made, sized and shown once, with events processed so it is laid out before any timing.
    static frambly::frmFrambly* window = [] {
        auto* created = new frambly::frmFrambly;
        created->resize(640, 480);
        created->show();
        QApplication::processEvents();
        return created;
    }();
    return *window;
}

void BM_OpenAndDrawFirstScreen(benchmark::State& state)
{
    const QString path = QString::fromStdString(SpriteFile());
    const auto start = benchsupport::BenchClock::now();
    for (auto _ : state) {
        // Each iteration opens the file anew; only what OpenSpriteFile does before returning is
        // timed.
        Window().OpenSpriteFile(path);
        if (Window().Document().CurrentSprite.NumberOfSpritesInFile() != kImages)
            state.SkipWithError("the file did not open");
    }
    benchsupport::ReportGoalUnder(state, benchsupport::SecondsPerIteration(state, start), 150);
}
BENCHMARK(BM_OpenAndDrawFirstScreen)->Unit(benchmark::kMillisecond);

void BM_ScrollOnePage(benchmark::State& state)
{
    Window().OpenSpriteFile(QString::fromStdString(SpriteFile()));
    QScrollBar* bar = Window().View()->VerticalScrollBar();
    const frambly::GridGeometry grid = Window().View()->Geometry();
    // Whole rows that fit in the picture: a 400-pixel picture with 72-pixel cells gives 5 rows, a
    // page of 360.
    const int page = (Window().View()->Picture()->height() / grid.CellHeight()) * grid.CellHeight();
    int value = 0;
    const auto start = benchsupport::BenchClock::now();
    for (auto _ : state) {
        // Goes back to the top when another page would pass the bar's maximum, so the loop can run
        // any number of times.
        value = value + page > bar->maximum() ? 0 : value + page;
        bar->setValue(value);
    }
    benchsupport::ReportGoalUnder(state, benchsupport::SecondsPerIteration(state, start), 16);
}
BENCHMARK(BM_ScrollOnePage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Offscreen unless a platform is already chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchsupport::QuietOffscreenWarnings();
    QApplication app(argc, argv);
    // Any message box stops the run instead of waiting for an answer.
    benchsupport::StopOnAnyMessageBox();
    benchsupport::RequireCorvisk();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
