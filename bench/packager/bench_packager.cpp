// Building and opening a compressed package of 200 files (50 MB of mixed
// content), beside zlib's gzip level 9 and gunzip on the same bytes.
#include "packager/format/package_builder.h"
#include "packager/format/package_files.h"
#include "platform/file_io.h"
#include "platform/message_box.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kFileCount = 200;
constexpr std::size_t kTotalBytes = 50u << 20;

// Text, sprite-like runs and noise, as an add-on's files hold them.
std::string MixedFile(int index, std::size_t length)
{
    static const char* words[] = {"scrp", "endm", "inst", "setv", "obv0", "anim", "wait", "targ ",
                                  "pose", "doif", "else", "endi", "snde", "\r\n", "mvto", "tick"};
    std::string bytes;
    bytes.reserve(length);
    unsigned seed = 2166136261u ^ static_cast<unsigned>(index);
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    while (bytes.size() < length) {
        switch (index % 3) {
        case 0: bytes += words[(next() >> 20) % 16]; bytes += ' '; break;
        case 1: bytes.append(1 + (next() >> 26), static_cast<char>(next() >> 24)); break;
        default: bytes.push_back(static_cast<char>(next() >> 24)); break;
        }
    }
    bytes.resize(length);
    return bytes;
}

struct Fixture {
    std::string folder;
    std::vector<std::string> paths;
    packager::PackageDefinition definition;
    std::string packagePath;

    Fixture()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "bench-packager-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        for (int i = 0; i < kFileCount; ++i) {
            // Sizes from a twentieth to twice the mean, summing to the total.
            const std::size_t mean = kTotalBytes / kFileCount;
            const std::size_t length = mean / 20 + (mean * 39 / 20) * static_cast<std::size_t>(i % 20) / 19;
            paths.push_back(folder + "/file" + std::to_string(i) + (i % 2 ? ".cob" : ".s16"));
            platform::WriteFileAtomically(paths.back(), MixedFile(i, length));
            definition.Files.push_back(paths.back());
        }
        definition.CompressFiles = true;
        packagePath = folder + "/bench.pkg";
        platform::SetMessageBoxHandler([](const platform::MessageBoxRequest&) { return platform::MessageAnswer::OK; });
    }

    ~Fixture() { std::filesystem::remove_all(folder); }

    std::size_t TotalBytes() const
    {
        std::size_t total = 0;
        for (const auto& path : paths)
            total += std::filesystem::file_size(path);
        return total;
    }
};

Fixture& Files()
{
    static Fixture fixture;
    return fixture;
}

const packager::ZlibApi& Zlib()
{
    return *packager::LoadedZlib();
}

void BM_BuildCompressedPackage(benchmark::State& state)
{
    auto& files = Files();
    for (auto _ : state) {
        packager::Package package;
        if (!packager::BuildPackageFromDefinition(files.definition, package) ||
            !packager::SavePackageFile(files.packagePath, package, Zlib()))
            state.SkipWithError("build failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * files.TotalBytes()));
}

void BM_Gzip9SameFiles(benchmark::State& state)
{
    auto& files = Files();
    for (auto _ : state) {
        for (const auto& path : files.paths) {
            std::string bytes;
            platform::ReadWholeFile(path, bytes);
            gzFile out = gzopen((path + ".gz").c_str(), "wb9");
            gzwrite(out, bytes.data(), static_cast<unsigned>(bytes.size()));
            gzclose(out);
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * files.TotalBytes()));
}

void BM_OpenAndExtractPackage(benchmark::State& state)
{
    auto& files = Files();
    packager::Package built;
    packager::BuildPackageFromDefinition(files.definition, built);
    packager::SavePackageFile(files.packagePath, built, Zlib());
    const std::string out = files.folder + "/extracted/";
    std::filesystem::create_directories(out);
    for (auto _ : state) {
        packager::Package package;
        if (!packager::LoadPackageFile(files.packagePath, Zlib(), package))
            state.SkipWithError("open failed");
        for (const auto& file : package.Files)
            platform::WriteFileAtomically(out + file.Name, file.Data);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * files.TotalBytes()));
}

void BM_GunzipSameFiles(benchmark::State& state)
{
    auto& files = Files();
    for (const auto& path : files.paths) {
        std::string bytes;
        platform::ReadWholeFile(path, bytes);
        gzFile gz = gzopen((path + ".gz").c_str(), "wb9");
        gzwrite(gz, bytes.data(), static_cast<unsigned>(bytes.size()));
        gzclose(gz);
    }
    std::vector<char> buffer(1 << 20);
    for (auto _ : state) {
        for (const auto& path : files.paths) {
            gzFile in = gzopen((path + ".gz").c_str(), "rb");
            std::string bytes;
            int got = 0;
            while ((got = gzread(in, buffer.data(), static_cast<unsigned>(buffer.size()))) > 0)
                bytes.append(buffer.data(), static_cast<std::size_t>(got));
            gzclose(in);
            platform::WriteFileAtomically(path + ".out", bytes);
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * files.TotalBytes()));
}

} // namespace

BENCHMARK(BM_BuildCompressedPackage)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Gzip9SameFiles)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenAndExtractPackage)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_GunzipSameFiles)->Unit(benchmark::kMillisecond)->Iterations(5);
