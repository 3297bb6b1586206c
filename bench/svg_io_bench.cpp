// Reading and writing generated drawings with the host library alone, without the
// plug-in: the share of a join run that is the host's SVG input and output.
#include "bench/FragmentSvg.h"
#include "bench/RandomChains.h"
#include "host/document/DocumentStore.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

// The drawings of bench/run-join: seed 1, gaps up to 0.4 pt.
constexpr uint64_t kSeed = 1;
constexpr double kGap = 0.4;

// Drawings written once per size into a private folder that goes at exit.
class Drawings {
  public:
    ~Drawings() {
        std::error_code ignored;
        if (!folder_.empty())
            std::filesystem::remove_all(folder_, ignored);
    }

    const std::filesystem::path& file(size_t fragments) {
        auto found = files_.find(fragments);
        if (found != files_.end())
            return found->second;
        if (folder_.empty()) {
            folder_ = std::filesystem::temp_directory_path() / ("svg_io_bench-" + std::to_string(getpid()));
            std::filesystem::create_directories(folder_);
        }
        bench::Random random(kSeed);
        const bench::Drawing drawing =
            bench::randomDrawing(fragments, bench::CutSettings::forGap(kGap), random);
        const auto path = folder_ / ("fragments-" + std::to_string(fragments) + ".svg");
        std::ofstream(path, std::ios::binary) << bench::fragmentSvg(drawing, "svg_io_bench", "");
        return files_.emplace(fragments, path).first->second;
    }

    std::filesystem::path output(size_t fragments) const {
        return folder_ / ("saved-" + std::to_string(fragments) + ".svg");
    }

  private:
    std::filesystem::path folder_;
    std::map<size_t, std::filesystem::path> files_;
};

Drawings drawings;

// Makes the writer rewrite every path, as after a join that touched them all.
void rewriteAll(host::Document& document) {
    for (host::ArtId i = 0; i < document.artCount(); ++i) {
        if (document.isLive(i) && document.art(i).kind == host::ArtKind::path)
            document.markChanged(i);
    }
}

void report(benchmark::State& state, const std::filesystem::path& file) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(std::filesystem::file_size(file)));
}

void BM_Open(benchmark::State& state) {
    const auto& file = drawings.file(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        host::DocumentStore store;
        benchmark::DoNotOptimize(&store.open(file));
    }
    report(state, file);
}

void BM_SaveUnchanged(benchmark::State& state) {
    const auto fragments = static_cast<size_t>(state.range(0));
    const auto& file = drawings.file(fragments);
    host::DocumentStore store;
    const host::Document& document = store.open(file);
    for (auto _ : state)
        store.save(document, drawings.output(fragments));
    report(state, file);
}

void BM_SaveRewritten(benchmark::State& state) {
    const auto fragments = static_cast<size_t>(state.range(0));
    const auto& file = drawings.file(fragments);
    host::DocumentStore store;
    host::Document& document = store.open(file);
    rewriteAll(document);
    for (auto _ : state)
        store.save(document, drawings.output(fragments));
    report(state, file);
}

// What a join run spends on the drawing itself: open it, save it with every path rewritten.
void BM_OpenSave(benchmark::State& state) {
    const auto fragments = static_cast<size_t>(state.range(0));
    const auto& file = drawings.file(fragments);
    for (auto _ : state) {
        host::DocumentStore store;
        host::Document& document = store.open(file);
        rewriteAll(document);
        store.save(document, drawings.output(fragments));
    }
    report(state, file);
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Open)->Apply(sizes);
BENCHMARK(BM_SaveUnchanged)->Apply(sizes);
BENCHMARK(BM_SaveRewritten)->Apply(sizes);
BENCHMARK(BM_OpenSave)->Apply(sizes);

} // namespace

BENCHMARK_MAIN();
