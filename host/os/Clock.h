#pragma once
// The system's calendar ("OS Clock Suite"): today's date in UTC, or the date the host was
// told to take for today.
#include "host/suites/SuiteRegistry.h"

#include <optional>
#include <string>

namespace host {

struct CalendarDate {
    int32_t year, month, day;
};

// Reads "YYYY-MM-DD" naming a real date; nothing for anything else.
std::optional<CalendarDate> parseCalendarDate(const std::string& text);

void registerClockSuite(SuiteRegistry& registry);

} // namespace host
