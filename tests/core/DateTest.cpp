// Calendar dates: reading "Y-m-d", formatting, comparing and moving by whole days.
#include "platform/core/Date.h"

#include <gtest/gtest.h>

#include <ctime>

using hdi::core::Date;
using hdi::core::Duration;

// Four digits for the year, one or two for month and day; anything else, including a date that
// does not exist, gives 1970-01-01.
TEST(Date, ReadsYearMonthDayOrGivesTheEpoch) {
    struct Case {
        const char* text;
        const char* read;
        const char* why;
    } cases[] = {
        {"2024-05-01", "2024-05-01", "as written"},
        {"2024-5-1", "2024-05-01", "one-digit month and day"},
        {"2024-02-29", "2024-02-29", "leap day"},
        {"0001-01-01", "0001-01-01", "first day of the calendar"},
        {"9999-12-31", "9999-12-31", "last day"},
        {"", "1970-01-01", "empty"},
        {"soon", "1970-01-01", "not a date"},
        {"2023-02-29", "1970-01-01", "no leap day that year"},
        {"2024-13-01", "1970-01-01", "no such month"},
        {"2024-04-31", "1970-01-01", "no such day"},
        {"2024-00-10", "1970-01-01", "month zero"},
        {"0000-01-01", "1970-01-01", "year zero"},
        {"24-05-01", "1970-01-01", "two-digit year"},
        {"2024-05-01 ", "1970-01-01", "something after it"},
        {" 2024-05-01", "1970-01-01", "something before it"},
        {"2024/05/01", "1970-01-01", "other separators"},
        {"2024-005-01", "1970-01-01", "three-digit month"},
        {"-2024-05-01", "1970-01-01", "a sign"},
    };
    // Each text goes through format, so a failed read shows as the epoch.
    for (const auto& c : cases)
        EXPECT_EQ(Date(c.text).format("Y-m-d"), c.read) << c.text << ": " << c.why;
}

TEST(Date, DefaultIsTheEpoch) {
    EXPECT_EQ(Date().format("Y-m-d"), "1970-01-01");
    // The default and the empty string give the same date, the epoch.
    EXPECT_EQ(Date(), Date(""));
}

TEST(Date, FormatReplacesOnlyTheThreeLetters) {
    const Date date("2024-05-01");
    EXPECT_EQ(date.format("Y-m-d"), "2024-05-01");
    EXPECT_EQ(date.format("d/m/Y"), "01/05/2024");
    // In "Date: Y" the D, a, t and e stay as written; only Y, m and d are fields.
    EXPECT_EQ(date.format("Date: Y"), "Date: 2024") << "only capital Y, small m and d are fields";
    EXPECT_EQ(date.format(""), "");
    // Year 42 is padded to four digits, month and day to two.
    EXPECT_EQ(Date("0042-01-09").format("Y-m-d"), "0042-01-09") << "zero-padded";
}

TEST(Date, OnOrAfterComparesYearThenMonthThenDay) {
    struct Case {
        const char* a;
        const char* b;
        bool onOrAfter;
    } cases[] = {
        {"2024-05-01", "2024-05-01", true},  {"2024-05-02", "2024-05-01", true},
        {"2024-05-01", "2024-05-02", false}, {"2024-06-01", "2024-05-31", true},
        {"2024-04-30", "2024-05-01", false}, {"2025-01-01", "2024-12-31", true},
        {"2023-12-31", "2024-01-01", false}, {"2024-05-01", "", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Date(c.a).isOnOrAfter(Date(c.b)), c.onOrAfter) << c.a << " vs " << c.b;
}

TEST(Date, AddDurationMovesByWholeDays) {
    struct Case {
        const char* from;
        int64_t days;
        const char* to;
        const char* why;
    } cases[] = {
        {"2024-05-01", 30, "2024-05-31", "within a month"},
        {"2024-05-01", 31, "2024-06-01", "into the next month"},
        {"2024-12-15", 30, "2025-01-14", "into the next year"},
        {"2024-02-28", 1, "2024-02-29", "leap day"},
        {"2023-02-28", 1, "2023-03-01", "no leap day"},
        {"2024-01-01", 366, "2025-01-01", "a leap year's length"},
        {"2024-05-01", 0, "2024-05-01", "nothing"},
        {"2024-05-01", -1, "2024-04-30", "back"},
        {"2024-05-01", 180, "2024-10-28", "the longest check interval"},
        {"9999-12-01", 100, "9999-12-31", "held at the calendar's end"},
        {"0001-01-10", -100, "0001-01-01", "held at its start"},
        {"2024-05-01", INT64_MAX, "9999-12-31", "far too many days"},
        {"2024-05-01", INT64_MIN, "0001-01-01", "far too many days back"},
    };
    for (const auto& c : cases) {
        Date date(c.from);
        date.addDuration(Duration(c.days));
        EXPECT_EQ(date.format("Y-m-d"), c.to) << c.from << " + " << c.days << ": " << c.why;
    }
}

TEST(Date, DurationCountsSecondsOfWholeDays) {
    // A Duration counts whole days, 86400 seconds each, negative values included.
    EXPECT_EQ(Duration(1).seconds(), 86400);
    EXPECT_EQ(Duration(30).seconds(), 30 * 86400);
    EXPECT_EQ(Duration(-2).seconds(), -2 * 86400);
}

TEST(Date, TodayIsTheUtcDate) {
    // Read the clock on both sides, so that a midnight in between cannot fail the test.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // If the UTC day changes between the two readings, this attempt is dropped; after three
        // such attempts the test fails.
        const std::time_t before = std::time(nullptr);
        const Date today = Date::today();
        const std::time_t after = std::time(nullptr);
        std::tm utc{};
        // The expected date is the UTC calendar day of the first reading.
        gmtime_r(&before, &utc);
        if (before / 86400 != after / 86400)
            continue;
        EXPECT_EQ(today.year(), utc.tm_year + 1900);
        EXPECT_EQ(today.month(), utc.tm_mon + 1);
        EXPECT_EQ(today.day(), utc.tm_mday);
        return;
    }
    FAIL() << "the date kept changing";
}
