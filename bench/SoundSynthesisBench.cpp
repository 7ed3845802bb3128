// Start-up cost of the synthesised sounds: every effect, every shipped music track, and the whole set.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "content/SynthesizedSounds.h"

namespace {

// The music names the shipped levels use.
constexpr std::array<std::string_view, 4> kMusic = {"music_sunny", "music_breezy", "music_drive", "music_night"};

void BM_SynthesizeAllEffects(benchmark::State& state) {
    for (auto _ : state)
        for (std::string_view name : Drovane::SynthesizedSounds::EffectNames())
            benchmark::DoNotOptimize(Drovane::SynthesizedSounds::MakeEffect(name));
}
BENCHMARK(BM_SynthesizeAllEffects)->Unit(benchmark::kMillisecond);

void BM_SynthesizeAllMusic(benchmark::State& state) {
    for (auto _ : state)
        for (std::string_view name : kMusic) benchmark::DoNotOptimize(Drovane::SynthesizedSounds::MakeMusic(name));
}
BENCHMARK(BM_SynthesizeAllMusic)->Unit(benchmark::kMillisecond);

// A desktop's worker readying the four tracks as streams: each drawn through twice for its figures.
void BM_ReadyAllMusicStreams(benchmark::State& state) {
    for (auto _ : state)
        for (std::string_view name : kMusic)
            benchmark::DoNotOptimize(Drovane::SynthesizedSounds::MakeStreamedMusic(name));
}
BENCHMARK(BM_ReadyAllMusicStreams)->Unit(benchmark::kMillisecond);

// Playing one second of a streamed track, as its feed reads it: the audio's steady cost.
void BM_StreamOneSecondOfMusic(benchmark::State& state) {
    const auto clip = Drovane::SynthesizedSounds::MakeStreamedMusic("music_drive");
    const auto stream = clip->OpenStream();
    std::vector<int16_t> block(2 * 2048);
    for (auto _ : state)
        for (int i = 0; i < 22; ++i) stream->Read(block.data(), 2048);
}
BENCHMARK(BM_StreamOneSecondOfMusic)->Unit(benchmark::kMillisecond);

// What start-up pays: all fifteen effects and all four tracks.
void BM_SynthesizeWholeSet(benchmark::State& state) {
    for (auto _ : state) {
        for (std::string_view name : Drovane::SynthesizedSounds::EffectNames())
            benchmark::DoNotOptimize(Drovane::SynthesizedSounds::MakeEffect(name));
        for (std::string_view name : kMusic) benchmark::DoNotOptimize(Drovane::SynthesizedSounds::MakeMusic(name));
    }
}
BENCHMARK(BM_SynthesizeWholeSet)->Unit(benchmark::kMillisecond);

}  // namespace
