#pragma once

#include <benchmark/benchmark.h>

#include <functional>

namespace zav::bench {

/** @brief One side of a comparison in turns: what is done untimed before each run, then the run. */
struct Turn
{
    std::function<void()> prepare;
    std::function<void()> run;
};

/**
 * @brief Times a program and its floor in turns, each iteration running both, the order swapped
 * from one iteration to the next, so that the load of a busy machine weighs on both alike. Each
 * iteration's manual time is the two runs' sum (the benchmark uses UseManualTime()); the counters
 * give the medians of the program's time (`program_ms`), of the floor's (`floor_ms`) and of their
 * ratio, iteration by iteration (`ratio`).
 */
void timeInTurns(benchmark::State &state, const Turn &program, const Turn &floor);

} // namespace zav::bench
