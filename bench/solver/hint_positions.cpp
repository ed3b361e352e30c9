// Which positions make the hint slowest. Every position after one row (each first guess with each clue it can
// earn) or after two rows is searched once, on up to six of the cores this process may use, and measured by the
// CPU time of its thread; the slowest are then timed again one by one on a single core (the first this process
// may use: run it under `taskset -c 0` for core 0), the median of five runs.
//
//   hint_positions [length colours [rows [timed [shown]]]]   default: 5 8, 1 row, 40 timed, the 12 slowest shown
//   hint_positions [length colours] 12345:0,3+00123:0,2 …    only those positions timed (guess:exact,misplaced,
//                                                            rows joined by +)
//
// After two rows the first guess is one of each class (00000, 00001, 00011, 00012, 00112, 00123, 01234: any
// other is one of these with its slots and colours renamed), the second any guess but those that differ from
// another only in which colours unused by the first they hold, and a position is searched only when it leaves
// at least kMinCodes codes: fewer cannot take long, since even every guess of the largest board scored against
// that many is about ten million clues.
//
// One line per position, slowest first: "12345 -> (0,3), 00123 -> (0,2)  codes 1258  guesses 6722  15.3 ms".
#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sched.h>
#include <time.h>

#include "solver/code_space.h"
#include "solver/consistent_set.h"
#include "solver/guess_search.h"

namespace {

using namespace Tarvo::Solver;

constexpr std::size_t kMinCodes = 300;

struct Position {
  std::vector<Row> rows;
  std::size_t codes = 0;
  std::size_t guesses = 0;
  double cpuMs = 0;  // the first search's thread CPU time
  double ms = 0;     // the median on one core
};

std::string Name(const CodeSpace& space, const std::vector<Row>& rows) {
  std::string name;
  for (const Row& row : rows) {
    if (!name.empty()) name += ", ";
    const CodeSpace::Slots slots = space.SlotsOf(row.guess);
    for (int k = 0; k < space.Length(); ++k) name += static_cast<char>('0' + slots[static_cast<std::size_t>(k)]);
    name += " -> (" + std::to_string(row.clue.exact) + "," + std::to_string(row.clue.misplaced) + ")";
  }
  return name;
}

double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

void Measure(const CodeSpace& space, Position& position) {
  const double start = ThreadCpuMs();
  GuessSearch search(space, position.rows);
  search.Run();
  position.cpuMs = ThreadCpuMs() - start;
  position.codes = search.CodesLeft();
  position.guesses = search.GuessesScored();
}

double MedianMs(const CodeSpace& space, const std::vector<Row>& rows) {
  std::vector<double> times;
  for (int run = 0; run < 5; ++run) {
    const auto start = std::chrono::steady_clock::now();
    GuessSearch search(space, rows);
    search.Run();
    const auto end = std::chrono::steady_clock::now();
    if (!search.Result()) std::fprintf(stderr, "no guess for %s\n", Name(space, rows).c_str());
    times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// The codes left by each clue guess can earn against codes, by clue key.
std::array<std::vector<Code>, 64> Split(const CodeSpace& space, Code guess, const std::vector<Code>& codes) {
  std::array<std::vector<Code>, 64> parts;
  for (const Code code : codes) parts[space.ScoreKey(guess, code)].push_back(code);
  return parts;
}

// The lowest code of each class of first guesses: colour counts falling, colours in order (00112, not 01002).
bool IsFirstGuessClass(const CodeSpace& space, Code code) {
  const CodeSpace::Slots slots = space.SlotsOf(code);
  std::array<int, CodeSpace::kMaxColours> counts{};
  for (int k = 0; k < space.Length(); ++k) ++counts[slots[static_cast<std::size_t>(k)]];
  std::sort(counts.begin(), counts.end(), std::greater<>());
  CodeSpace::Slots lowest{};
  std::size_t slot = 0;
  for (std::size_t colour = 0; colour < counts.size(); ++colour)
    for (int n = 0; n < counts[colour]; ++n) lowest[slot++] = static_cast<std::uint8_t>(colour);
  return space.CodeOf(lowest) == code;
}

// A second guess whose colours unused by the first appear in order from the lowest of them: any other is one of
// these with those colours renamed, which changes nothing of the position.
bool IsSecondGuessClass(const CodeSpace& space, std::uint32_t usedFirst, Code code) {
  const CodeSpace::Slots slots = space.SlotsOf(code);
  std::uint32_t taken = usedFirst;
  std::array<int, CodeSpace::kMaxColours> renamed;
  renamed.fill(-1);
  for (int k = 0; k < space.Length(); ++k) {
    const int colour = slots[static_cast<std::size_t>(k)];
    if ((usedFirst >> colour & 1u) != 0) continue;
    if (renamed[static_cast<std::size_t>(colour)] < 0) {
      renamed[static_cast<std::size_t>(colour)] = std::countr_zero(~taken);
      taken |= 1u << renamed[static_cast<std::size_t>(colour)];
    }
    if (renamed[static_cast<std::size_t>(colour)] != colour) return false;
  }
  return true;
}

std::vector<Code> EveryCode(const CodeSpace& space) {
  std::vector<Code> every(space.Size());
  for (Code code = 0; code < space.Size(); ++code) every[code] = code;
  return every;
}

std::vector<Position> AfterOneRow(const CodeSpace& space) {
  const std::vector<Code> every = EveryCode(space);
  std::vector<Position> positions;
  for (Code guess = 0; guess < space.Size(); ++guess) {
    const auto parts = Split(space, guess, every);
    for (std::uint32_t key = 0; key < parts.size(); ++key)
      if (!parts[key].empty()) positions.push_back({{Row{guess, ClueOf(key)}}});
  }
  return positions;
}

std::vector<Position> AfterTwoRows(const CodeSpace& space) {
  const std::vector<Code> every = EveryCode(space);
  std::vector<Position> positions;
  for (Code first = 0; first < space.Size(); ++first) {
    if (!IsFirstGuessClass(space, first)) continue;
    const CodeSpace::Slots slots = space.SlotsOf(first);
    std::uint32_t used = 0;
    for (int k = 0; k < space.Length(); ++k) used |= 1u << slots[static_cast<std::size_t>(k)];
    const auto firstParts = Split(space, first, every);
    for (std::uint32_t firstKey = 0; firstKey < firstParts.size(); ++firstKey) {
      if (firstParts[firstKey].size() < kMinCodes) continue;
      for (Code second = 0; second < space.Size(); ++second) {
        if (!IsSecondGuessClass(space, used, second)) continue;
        const auto parts = Split(space, second, firstParts[firstKey]);
        for (std::uint32_t key = 0; key < parts.size(); ++key)
          if (parts[key].size() >= kMinCodes)
            positions.push_back({{Row{first, ClueOf(firstKey)}, Row{second, ClueOf(key)}}});
      }
    }
  }
  return positions;
}

void PinToOneCore(const cpu_set_t& allowed) {
  for (std::size_t cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (!CPU_ISSET(cpu, &allowed)) continue;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    sched_setaffinity(0, sizeof one, &one);  // this thread only
    std::printf("timed on core %zu\n", cpu);
    return;
  }
}

// "12345:0,3+00123:0,2": each row's guess, slot 0 first, and its clue; nullopt for anything else.
std::optional<std::vector<Row>> Parse(const CodeSpace& space, const std::string& text) {
  std::vector<Row> rows;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('+', start), text.size());
    const std::string part = text.substr(start, end - start);
    const std::size_t colon = part.find(':');
    const std::size_t comma = part.find(',');
    if (colon != static_cast<std::size_t>(space.Length()) || comma == std::string::npos || comma < colon)
      return std::nullopt;
    CodeSpace::Slots slots{};
    for (std::size_t k = 0; k < colon; ++k) {
      const int colour = part[k] - '0';
      if (colour < 0 || colour >= space.Colours()) return std::nullopt;
      slots[k] = static_cast<std::uint8_t>(colour);
    }
    rows.push_back(
        {space.CodeOf(slots), Clue{std::atoi(part.c_str() + colon + 1), std::atoi(part.c_str() + comma + 1)}});
    start = end + 1;
  }
  return rows;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> numbers;
  std::vector<std::string> named;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.find(':') != std::string::npos) {
      named.push_back(arg);
    } else {
      numbers.push_back(std::atoi(argv[i]));
    }
  }
  const CodeSpace space(numbers.size() >= 2 ? numbers[0] : 5, numbers.size() >= 2 ? numbers[1] : 8);
  const int rowCount = numbers.size() >= 3 ? numbers[2] : 1;
  const std::size_t timed = numbers.size() >= 4 ? static_cast<std::size_t>(numbers[3]) : 40;
  const std::size_t shown = numbers.size() >= 5 ? static_cast<std::size_t>(numbers[4]) : 12;
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  sched_getaffinity(0, sizeof allowed, &allowed);

  std::vector<Position> positions;
  if (!named.empty()) {
    for (const std::string& text : named) {
      std::optional<std::vector<Row>> rows = Parse(space, text);
      if (!rows) {
        std::fprintf(stderr, "%s is no position of %dx%d (GUESS:EXACT,MISPLACED+…)\n", text.c_str(), space.Length(),
                     space.Colours());
        return 2;
      }
      positions.push_back({std::move(*rows)});
      Measure(space, positions.back());
    }
  } else {
    positions = rowCount >= 2 ? AfterTwoRows(space) : AfterOneRow(space);
    std::printf("%dx%d: %zu positions after %d row%s\n", space.Length(), space.Colours(), positions.size(),
                rowCount >= 2 ? 2 : 1, rowCount >= 2 ? "s" : "");
    std::atomic<std::size_t> next{0};
    const int workers = std::clamp(CPU_COUNT(&allowed), 1, 6);
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w)
      threads.emplace_back([&] {
        for (std::size_t i = next++; i < positions.size(); i = next++) Measure(space, positions[i]);
      });
    for (std::thread& thread : threads) thread.join();
    std::sort(positions.begin(), positions.end(),
              [](const Position& a, const Position& b) { return a.cpuMs > b.cpuMs; });
    positions.resize(std::min(timed, positions.size()));
  }

  PinToOneCore(allowed);
  for (Position& position : positions) position.ms = MedianMs(space, position.rows);
  if (named.empty())
    std::sort(positions.begin(), positions.end(), [](const Position& a, const Position& b) { return a.ms > b.ms; });
  for (std::size_t i = 0; i < positions.size() && (i < shown || !named.empty()); ++i) {
    const Position& p = positions[i];
    std::printf("%-32s codes %5zu  guesses %5zu  %.1f ms\n", Name(space, p.rows).c_str(), p.codes, p.guesses, p.ms);
  }
  return 0;
}
