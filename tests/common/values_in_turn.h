// Random runs of Values writes, for checking that SetValuesInTurn leaves a
// list exactly as the same writes made one at a time: shared by the host
// test (folding table) and the Wine test (the locale's comparison).
#pragma once

#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/strings.h"
#include "tests/common/list_lines.h"

struct ValuesRun {
  std::vector<std::string> before;  // the list's lines before the writes
  std::vector<std::pair<std::string, std::string>> writes;
};

// Names are made of one to three pieces, so that names equal without regard
// to case meet often; an "=" piece makes names no line can have.
inline std::vector<ValuesRun> RandomValuesRuns(const std::vector<std::string>& pieces, int runs,
                                               unsigned seed) {
  std::mt19937 rng(seed);
  auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
  auto name = [&] {
    std::string s;
    for (size_t k = 0, n = 1 + pick(3); k < n; ++k) s += pieces[pick(pieces.size())];
    return s;
  };
  auto value = [&]() -> std::string { return pick(3) == 0 ? "" : "v" + std::to_string(pick(50)); };
  std::vector<ValuesRun> result(static_cast<size_t>(runs));
  for (ValuesRun& run : result) {
    for (size_t i = 0, n = pick(5); i < n; ++i) {
      const std::string v = value();
      run.before.push_back(pick(4) == 0 ? name() : name() + "=" + v);  // some lines hold no "="
    }
    for (size_t i = 0, n = pick(30); i < n; ++i) run.writes.emplace_back(name(), value());
  }
  return result;
}

// Empty when both ways give the same lines with the same objects; else the
// run and both outcomes.
inline std::string ValuesInTurnMismatch(const ValuesRun& run) {
  std::vector<TObject> objects(run.before.size());
  TStringList one_by_one, in_turn;
  for (size_t i = 0; i < run.before.size(); ++i) {
    one_by_one.AddObject(run.before[i], &objects[i]);
    in_turn.AddObject(run.before[i], &objects[i]);
  }
  std::vector<std::pair<std::string_view, std::string_view>> writes;
  for (const auto& [name, value] : run.writes) {
    one_by_one.SetValues(name, value);
    writes.emplace_back(name, value);
  }
  in_turn.SetValuesInTurn(writes);

  bool same = Lines(one_by_one) == Lines(in_turn);
  for (int i = 0; same && i < in_turn.Count(); ++i) same = one_by_one.Objects(i) == in_turn.Objects(i);
  if (same) return "";
  std::string s = "before:";
  for (const std::string& line : run.before) s += " [" + line + "]";
  s += "\nwrites:";
  for (const auto& [name, value] : run.writes) s += " [" + name + "|" + value + "]";
  s += "\none at a time:";
  for (const std::string& line : Lines(one_by_one)) s += " [" + line + "]";
  s += "\nin turn:";
  for (const std::string& line : Lines(in_turn)) s += " [" + line + "]";
  return s;
}
