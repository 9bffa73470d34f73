#pragma once
// A ratio of two timings taken in rounds. On a shared machine the load changes from one second
// to the next, and two timings taken far apart measure the load as much as the program: each
// round times ours and its yardstick moments apart, and the median of the rounds' ratios is the
// figure, printed with the range of the rounds.
#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace nr4bench {

class Rounds {
public:
  void add(double ours, double yardstick) {
    if (ours <= 0 || yardstick <= 0) return;
    ratios_.push_back(ours / yardstick);
    yardstickSeconds_ += yardstick;
  }
  bool empty() const { return ratios_.empty(); }
  // The yardstick's mean time, for a counter beside ours.
  double yardstickMilliseconds() const {
    return empty() ? 0 : yardstickSeconds_ / static_cast<double>(ratios_.size()) * 1000;
  }
  double median() const {
    std::vector<double> sorted = ratios_;
    std::sort(sorted.begin(), sorted.end());
    const size_t n = sorted.size();
    return n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
  }
  // "WHAT: 1.23x (aim 1.30x; median of 5 rounds, 1.10x to 1.40x)", without the aim when none is
  // given; nothing without a round.
  void print(const char* what, double aim = 0) const {
    if (empty()) return;
    const auto [lowest, highest] = std::minmax_element(ratios_.begin(), ratios_.end());
    char aimed[32] = "";
    if (aim > 0) std::snprintf(aimed, sizeof aimed, "aim %.2fx; ", aim);
    std::printf("%s: %.2fx (%smedian of %zu rounds, %.2fx to %.2fx)\n", what, median(), aimed,
                ratios_.size(), *lowest, *highest);
  }

private:
  std::vector<double> ratios_;
  double yardstickSeconds_ = 0;
};

// `ours()` and `yardstick()` of one round, the yardstick first when `yardstickFirst`, which then
// flips, so that neither always runs on the heels of the other.
template <class Ours, class Yardstick>
auto inTurn(bool& yardstickFirst, const Ours& ours, const Yardstick& yardstick) {
  std::pair<decltype(ours()), decltype(yardstick())> both;
  if (yardstickFirst) {
    both.second = yardstick();
    both.first = ours();
  } else {
    both.first = ours();
    both.second = yardstick();
  }
  yardstickFirst = !yardstickFirst;
  return both;
}

} // namespace nr4bench
