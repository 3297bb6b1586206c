#pragma once
// A calendar date without a time of day, in the proleptic Gregorian calendar, between the
// years 1 and 9999.
#include "platform/core/Duration.h"

#include <string>
#include <string_view>

namespace hdi::core {

class Date {
  public:
    // 1970-01-01.
    Date() = default;
    // Reads "Y-m-d": a four-digit year, a month of one or two digits and a day of one or two
    // digits, joined by "-", that together name a real date, and nothing else. Empty or
    // unreadable text gives 1970-01-01.
    explicit Date(std::string_view text);

    // Today's date in UTC by the host's clock while the plug-in runs (the system's
    // otherwise), which
    // shortly before or after midnight can differ from the local one.
    static Date today();

    int year() const { return year_; }
    int month() const { return month_; }
    int day() const { return day_; }

    // The date with each "Y" of the pattern replaced by the four-digit year, "m" by the
    // two-digit month and "d" by the two-digit day; other characters stay as they are.
    std::string format(std::string_view pattern) const;

    // Compares year, then month, then day.
    bool isOnOrAfter(const Date& other) const;

    // Moves the date by the duration's whole days; the part of a day that is left over is
    // dropped (towards the earlier date). The result stays within the years 1 to 9999.
    void addDuration(const Duration& duration);

    friend bool operator==(const Date&, const Date&) = default;

  private:
    int year_ = 1970;
    int month_ = 1;
    int day_ = 1;
};

} // namespace hdi::core
