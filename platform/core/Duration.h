#pragma once
// A span of time, held in whole seconds.
#include <cstdint>

namespace hdi::core {

class Duration {
  public:
    static constexpr int64_t kSecondsPerDay = 86400;

    // A span of whole days (negative spans go back in time). Spans past about 290 million
    // years are cut to that, where the seconds would no longer fit.
    constexpr explicit Duration(int64_t days)
        : seconds_((days > kMaxDays    ? kMaxDays
                    : days < -kMaxDays ? -kMaxDays
                                       : days) *
                   kSecondsPerDay) {}

    constexpr int64_t seconds() const { return seconds_; }

  private:
    static constexpr int64_t kMaxDays = INT64_MAX / kSecondsPerDay;
    int64_t seconds_;
};

} // namespace hdi::core
