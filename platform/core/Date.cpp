/*
 * Parses, formats, compares and shifts calendar dates held as separate year, month and day
 * integers. std::chrono's civil calendar does the validity checks and the day arithmetic. Parsed
 * text and the host's answer must give years 1 to 9999, and addDuration clamps its shift so the
 * result stays between kFirst and kLast.
 */
#include "platform/core/Date.h"

#include "platform/core/Plugin.h"
#include "platform/core/SuiteNames.h"

#include <algorithm>
#include <charconv>
#include <chrono>

namespace hdi::core {

namespace {

namespace chrono = std::chrono;

constexpr chrono::year_month_day civil(int y, int m, int d) {
    return {chrono::year(y), chrono::month(static_cast<unsigned>(m)), chrono::day(static_cast<unsigned>(d))};
}

constexpr chrono::year_month_day kFirst = civil(1, 1, 1);
constexpr chrono::year_month_day kLast = civil(9999, 12, 31);

// Reads minDigits to maxDigits decimal digits from the front of text and drops them from it.
bool readNumber(std::string_view& text, size_t minDigits, size_t maxDigits, int& out) {
    size_t n = 0;
    // Reading stops at the first non-digit or after maxDigits, so five digits read with a maximum
    // of 4 leave one behind, and the parse then fails on the text that follows.
    while (n < text.size() && n < maxDigits && text[n] >= '0' && text[n] <= '9')
        ++n;
    if (n < minDigits)
        return false;
    // At most four checked digits are read, so from_chars cannot overflow an int and its result
    // needs no check.
    std::from_chars(text.data(), text.data() + n, out);
    text.remove_prefix(n);
    return true;
}

bool readDash(std::string_view& text) {
    if (!text.starts_with('-'))
        return false;
    text.remove_prefix(1);
    return true;
}

void appendPadded(std::string& out, int value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width)
        out.append(static_cast<size_t>(width) - digits.size(), '0');
    out += digits;
}

} // namespace

Date::Date(std::string_view text) {
    int y = 0, m = 0, d = 0;
    // Accepts a four-digit year, then a month and a day of one or two digits each, joined by
    // dashes. Any other shape, or trailing text, returns with the members untouched.
    if (!readNumber(text, 4, 4, y) || !readDash(text) || !readNumber(text, 1, 2, m) || !readDash(text) ||
        !readNumber(text, 1, 2, d) || !text.empty())
        return;
    // ok() rejects a month outside 1 to 12 and a day past its month's end, such as day 30 of month
    // 2.
    if (!civil(y, m, d).ok() || y < 1) // 0000 is no year of this calendar's dates
        return;
    year_ = y;
    month_ = m;
    day_ = d;
}

Date Date::today() {
    // The host's clock while the plug-in runs; the system's otherwise.
    int32_t y = 0, m = 0, d = 0;
    try {
        // The plug-in and basicSuite are checked before any suite lookup. If the lookup throws
        // SuiteMissing, or the answer is out of range, the system clock is used instead.
        if (Plugin::instance && basicSuite && suite<OSClockSuite>().GetTodayUTC(&y, &m, &d) == kSPNoError &&
            civil(y, m, d).ok() && y >= 1 && y <= 9999) {
            Date date;
            date.year_ = y;
            date.month_ = m;
            date.day_ = d;
            return date;
        }
    } catch (const SuiteMissing&) {
    }
    // Flooring to days gives the UTC calendar day, matching the host's UTC answer.
    const chrono::year_month_day now{chrono::floor<chrono::days>(chrono::system_clock::now())};
    Date date;
    date.year_ = static_cast<int>(now.year());
    date.month_ = static_cast<int>(static_cast<unsigned>(now.month()));
    date.day_ = static_cast<int>(static_cast<unsigned>(now.day()));
    return date;
}

std::string Date::format(std::string_view pattern) const {
    std::string out;
    for (char c : pattern) {
        // Only the exact letters Y, m and d are replaced and every other character is copied, so
        // Y-m-d gives a zero-padded year, month and day.
        if (c == 'Y')
            appendPadded(out, year_, 4);
        else if (c == 'm')
            appendPadded(out, month_, 2);
        else if (c == 'd')
            appendPadded(out, day_, 2);
        else
            out.push_back(c);
    }
    return out;
}

bool Date::isOnOrAfter(const Date& other) const {
    // Fields are compared from year down to day, so equal dates count as on or after.
    if (year_ != other.year_)
        return year_ > other.year_;
    if (month_ != other.month_)
        return month_ > other.month_;
    return day_ >= other.day_;
}

void Date::addDuration(const Duration& duration) {
    const chrono::sys_days from{civil(year_, month_, day_)};
    // Whole days, rounded towards the earlier date; far spans are cut to the calendar's ends.
    int64_t shift = duration.seconds() / Duration::kSecondsPerDay;
    // Division truncates toward zero, so a negative remainder needs one day less. For example, -1
    // second gives 0 with remainder -1, so the shift becomes -1 day.
    if (duration.seconds() % Duration::kSecondsPerDay < 0)
        --shift;
    // The bounds are this date's offsets to kFirst and kLast. Clamping the shift to them keeps the
    // result inside the calendar, even for a huge duration.
    const int64_t lowest = (chrono::sys_days(kFirst) - from).count();
    const int64_t highest = (chrono::sys_days(kLast) - from).count();
    shift = std::clamp(shift, lowest, highest);
    const chrono::year_month_day to{from + chrono::days(shift)};
    year_ = static_cast<int>(to.year());
    month_ = static_cast<int>(static_cast<unsigned>(to.month()));
    day_ = static_cast<int>(static_cast<unsigned>(to.day()));
}

} // namespace hdi::core
