// The multiple file converter's run over 200 S16 files of 50 photo-like
// 100 x 100 5-6-5 images each, to SPR; beside reading and writing the same 200
// files unchanged, and plain file I/O of one of them. Goal: the run at most 2.5
// times the unchanged reads and writes.
#include "sprite_file_editor/frm_multiple_file_converter.h"

#include "core/media/sprite.h"
#include "file_dialog_answerer.h"
#include "platform/message_box.h"

#include "bench_folder.h"
#include "bench_goal.h"
#include "bench_guards.h"
#include "photo_like_image.h"
#include "plain_file_copy.h"
#include "quiet_qt.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

namespace {

constexpr int kFiles = 200;
constexpr int kImagesPerFile = 50;
constexpr int kSide = 100;
// Name shared by the yardstick below and the converter's goal; the goal is judged only if the
// yardstick has run earlier in the same run.
constexpr const char* kUnchanged = "unchanged_reads_and_writes";

using benchsupport::BenchFolder;

QApplication& Application()
{
    // QApplication keeps references to argc and argv, so they must outlive it; hence statics.
    static int argc = 1;
    static char name[] = "bench_frambly_converter";
    static char* argv[] = {name, nullptr};
    static QApplication* application = [] {
        // Forced offscreen before the application is made, so no display is needed.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        benchsupport::QuietOffscreenWarnings();
        return new QApplication(argc, argv);
    }();
    return *application;
}

// Every file holds the same 50 images, each file starting at another one, so
// no two files are alike.
const std::vector<std::string>& SourceFiles()
{
    static const std::vector<std::string> paths = [] {
        // Fixed seed: the same 200 files every run.
        std::mt19937 random(1);
        std::vector<std::vector<uint8_t>> images;
        for (int i = 0; i < kImagesPerFile; ++i)
            images.push_back(benchsupport::PhotoLikeImage565(i, kSide, random));
        std::filesystem::create_directory(BenchFolder() + "/in");
        std::vector<std::string> files;
        for (int f = 0; f < kFiles; ++f) {
            media::Sprite sprite;
            sprite.SetSpriteType(media::kSpriteTypeCreatures2565);
            for (int i = 0; i < kImagesPerFile; ++i)
                sprite.AddSpriteImage(sprite.NewSpriteImage(images[(f + i) % kImagesPerFile], kSide, kSide));
            files.push_back(BenchFolder() + "/in/photos" + std::to_string(f) + ".s16");
            if (!sprite.Save(files.back()))
                std::abort();
        }
        return files;
    }();
    return paths;
}

// Every benchmark and the plain copy's source call this; the statics build once, so later calls
// cost little besides setting the handler again.
void Setup()
{
    Application();
    platform::SetMessageBoxHandler([](const platform::MessageBoxRequest& request) {
        // Only the converter's completion message passes; any other box aborts the run with its
        // text.
        if (request.text != "Conversion completed.") {
            std::fprintf(stderr, "%s\n", request.text.c_str());
            std::abort();
        }
        return platform::MessageAnswer::OK;
    });
    benchsupport::RequireCorvisk();
    SourceFiles();
}

template <typename T>
T* Child(QWidget& window, const char* name)
{
    // Looks a child up by object name, at any depth below window.
    return window.findChild<T*>(QLatin1String(name));
}

void BM_ReadAndWriteUnchanged(benchmark::State& state)
{
    Setup();
    const std::string out = BenchFolder() + "/same";
    std::filesystem::create_directory(out);
    const auto start = benchsupport::BenchClock::now();
    // One iteration copies all 200 files under their own names, so its time compares with one full
    // conversion.
    for (auto _ : state) {
        for (const std::string& source : SourceFiles()) {
            media::Sprite sprite;
            if (!sprite.LoadS16File(source)
                || !sprite.Save(out + "/" + std::filesystem::path(source).filename().string()))
                state.SkipWithError("copy failed");
        }
    }
    benchsupport::NoteYardstick(state, kUnchanged, benchsupport::SecondsPerIteration(state, start));
}
BENCHMARK(BM_ReadAndWriteUnchanged)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_ConverterRunS16ToSpr(benchmark::State& state)
{
    Setup();
    const std::string out = BenchFolder() + "/out";
    std::filesystem::create_directory(out);
    // The window and its settings are made once, outside the timed loop.
    frambly::frmMultipleFileConverter window(nullptr);
    platform::FileDialogAnswerer dialogs;
    // The paths are set before the cmdAddFile click that is to take them.
    dialogs.ChooseMany(SourceFiles());
    Child<QPushButton>(window, "cmdAddFile")->click();
    Child<QRadioButton>(window, "optSPR")->click();
    Child<QRadioButton>(window, "optOriginalFilename")->click();
    Child<QLineEdit>(window, "txtOutputFolder")->setText(QString::fromStdString(out));
    const auto start = benchsupport::BenchClock::now();
    for (auto _ : state)
        window.Convert();
    benchsupport::ReportGoalAgainst(state, benchsupport::SecondsPerIteration(state, start), kUnchanged, 2.5);
}
BENCHMARK(BM_ConverterRunS16ToSpr)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// Registered from a namespace-scope initializer; the source lambda runs Setup so the application
// and files exist when the copy runs, and the first source file is the one copied.
const bool plainCopiesRegistered = benchsupport::RegisterPlainFileCopies(
    [] {
        Setup();
        return SourceFiles().front();
    },
    [] { return BenchFolder() + "/plain.s16"; });

} // namespace
