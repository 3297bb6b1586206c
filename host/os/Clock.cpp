/*
 * Provides the OS Clock Suite, whose GetTodayUTC returns the host's fixed today option when one is
 * set and otherwise the current UTC date. It may be called from any thread. parseCalendarDate
 * accepts only the strict YYYY-MM-DD form of a real date.
 */
#include "host/os/Clock.h"

#include "host/suites/Bridge.h"
#include "platform/sdk/OSClock.h"

#include <chrono>

namespace host {

namespace {
SPErr todayUTC(int32_t* year, int32_t* month, int32_t* day) {
    return guarded("GetTodayUTC", anyThread, [&] {
        require(year && month && day, kSPBadParameterError, "null result pointer");
        if (const auto& fixed = Host::current().options().today) {
            *year = fixed->year;
            *month = fixed->month;
            *day = fixed->day;
            return;
        }
        // Flooring system_clock time to days gives the UTC calendar day, so 23:30 UTC still counts
        // as that day whatever the local zone is.
        const std::chrono::year_month_day now{
            std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
        *year = int32_t(now.year());
        *month = int32_t(unsigned(now.month()));
        *day = int32_t(unsigned(now.day()));
    });
}
const OSClockSuite clockSuite{todayUTC};
} // namespace

std::optional<CalendarDate> parseCalendarDate(const std::string& text) {
    // Exactly ten characters, with dashes at positions 4 and 7, as in "2024-03-09".
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
    // stoi cannot throw here, since every digit position was checked above.
    CalendarDate d{std::stoi(text.substr(0, 4)), std::stoi(text.substr(5, 2)), std::stoi(text.substr(8, 2))};
    std::chrono::year_month_day ymd{std::chrono::year(d.year), std::chrono::month(unsigned(d.month)),
                                    std::chrono::day(unsigned(d.day))};
    // ok() rejects "2023-02-29", month 13 and day 00, and the year check rejects "0000".
    if (!ymd.ok() || d.year < 1)
        return std::nullopt;
    return d;
}

void registerClockSuite(SuiteRegistry& registry) {
    registry.add(kOSClockSuite, kOSClockSuiteVersion, &clockSuite);
}

} // namespace host
