// How long the way through the game's creation takes for a profile: the
// quiz's exhaustive search with its texts (quizPlan), for the slowest target
// found and for the game-written knifer, beside the creation verdict of the
// same profile (the page next to it, which runs after each edit as well).
#include "creation.h"
#include "fixtures.h"
#include "quiz.h"

#include <benchmark/benchmark.h>

namespace {

// A man with portrait code 1, every attribute 55 but marksmanship 0 (auto
// weapons removed) and the given skills, attitude and disability.
imp::ImpBuf profile(int skill1, int skill2, int attitude, int disability, int marksmanship)
{
    const QByteArray bytes = fixtures::makeProfile([=](imp::ImpBuf& b) {
        b.setByte(237, 0);
        b.setByte(4, 1);
        for (const int offset : {305, 413, 343, 304, 363, 349, 347, 419, 269})
            b.setByte(offset, 55);
        b.setByte(361, marksmanship);
        b.setByte(345, skill1);
        b.setByte(348, skill2);
        b.setByte(557, attitude);
        b.setByte(344, disability);
    });
    imp::ImpBuf image;
    std::copy(bytes.begin(), bytes.end(), image.bytes.begin());
    return image;
}

// Stealthy and throwing with attitude 8 and psycho: the slowest of every
// skill pair, attitude 0 or 8 and disability 0 or 7 under six sets of
// attributes (the search keeps the most states for it).
const imp::ImpBuf Slowest = profile(9, 5, 8, 7, 0);
const imp::ImpBuf Knifer = profile(13, 13, 0, 0, 85);

void BM_QuizPlan(benchmark::State& state)
{
    const imp::ImpBuf& image = state.range(0) == 0 ? Slowest : Knifer;
    for (auto _ : state)
        benchmark::DoNotOptimize(imp::quizPlan(image));
}
BENCHMARK(BM_QuizPlan)->ArgName("knifer")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CreationVerdict(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(imp::creationDepartures(Slowest));
}
BENCHMARK(BM_CreationVerdict)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
