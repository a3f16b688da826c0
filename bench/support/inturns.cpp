/*
 * Times a program and its floor alternately inside a benchmark loop, each run timed on its own
 * with prepare steps left untimed, then reports the median program time, floor time and
 * per-iteration ratio as counters.
 */
#include "support/inturns.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace zav::bench {

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // Sorts its copy, then takes the middle value, or the mean of the two middle ones; {1,2,3,5}
    // gives 2.5, and empty input gives 0.
    return n == 0 ? 0.0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double timed(const Turn &turn)
{
    // Prepare runs before the clock starts, so its cost stays out of the time.
    if (turn.prepare)
        turn.prepare();
    const auto start = std::chrono::steady_clock::now();
    turn.run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

void timeInTurns(benchmark::State &state, const Turn &program, const Turn &floor)
{
    std::vector<double> programTimes, floorTimes, ratios;
    bool programFirst = true;
    for (auto _ : state) {
        double programTime = 0;
        double floorTime = 0;
        if (programFirst) {
            programTime = timed(program);
            floorTime = timed(floor);
        } else {
            floorTime = timed(floor);
            programTime = timed(program);
        }
        // Flipping the order each iteration gives the program the first slot in every other turn.
        programFirst = !programFirst;
        state.SetIterationTime(programTime + floorTime);
        programTimes.push_back(programTime);
        floorTimes.push_back(floorTime);
        ratios.push_back(programTime / floorTime);
    }
    state.counters["program_ms"] = median(programTimes) * 1e3;
    state.counters["floor_ms"] = median(floorTimes) * 1e3;
    state.counters["ratio"] = median(ratios);
}

} // namespace zav::bench
