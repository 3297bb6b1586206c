#pragma once
// A seeded source of random numbers that gives the same sequence with every standard
// library: the engine's output is fixed by the standard, but its distributions and
// std::shuffle are not, so they are done here.
#include <cstddef>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace bench {

class Random {
  public:
    explicit Random(uint64_t seed) : engine_(seed) {}

    // Uniform in [0, 1).
    double unit() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
    double uniform(double low, double high) { return low + (high - low) * unit(); }
    // Uniform in [0, count); count must not be 0.
    size_t below(size_t count) { return static_cast<size_t>(engine_() % count); }
    bool chance(double p) { return unit() < p; }

    template <class T> void shuffle(std::vector<T>& items) {
        for (size_t i = items.size(); i > 1; --i)
            std::swap(items[i - 1], items[below(i)]);
    }

  private:
    std::mt19937_64 engine_;
};

} // namespace bench
