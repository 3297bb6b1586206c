// The host's registration data: the login name and no organisation by default, the
// command line's --user and --organization, and changes while the host runs.
#include "support/TestHost.h"

#include "host/programs/CommandLine.h"

#include <pwd.h>

namespace {

TEST(Registration, DefaultsToTheLoginNameAndNoOrganisation) {
    host::HostOptions o;
    // getpwuid returns null when the effective user has no password entry; the assertion stops the
    // test there instead of dereferencing null.
    const passwd* me = getpwuid(geteuid());
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(o.userName, me->pw_name);
    EXPECT_EQ(o.organization, "");
    host::CommonOptions common;
    // With no --user given, hostOptionsFrom falls back to the same login name.
    EXPECT_EQ(host::hostOptionsFrom(common).userName, me->pw_name) << "no --user: the login name";
}

TEST(Registration, ComesFromTheCommandLine) {
    struct Case {
        const char* why;
        std::vector<std::string> args;
        std::string user, organization;
    };
    // Only the row that gives an organisation alone expects this fallback name.
    const std::string login = host::loginName();
    const Case cases[] = {
        {"both",
         {"--user", "Ada Lovelace", "--organization", "Analytical Engines"},
         "Ada Lovelace",
         "Analytical Engines"},
        {"a name alone", {"--user", "Ada"}, "Ada", ""},
        {"an organisation alone", {"--organization", "Engines"}, login, "Engines"},
        {"empty values are values", {"--user", "", "--organization", ""}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        host::CommonOptions common;
        // Each argument list is fully recognised, so the parser hands nothing back.
        EXPECT_TRUE(host::parseCommonOptions(c.args, common).empty());
        host::HostOptions o = host::hostOptionsFrom(common);
        EXPECT_EQ(o.userName, c.user);
        EXPECT_EQ(o.organization, c.organization);
    }
    host::CommonOptions common;
    // A flag given as the last argument, with no value after it, is a UsageError and not an empty
    // value; in the empty-values row, "" follows each flag.
    EXPECT_THROW(host::parseCommonOptions({"--user"}, common), host::UsageError);
    EXPECT_THROW(host::parseCommonOptions({"--organization"}, common), host::UsageError);
}

// The bytes once went to the plug-ins as they were, and the first control to show them made
// the plug-in's SetControlText the host's misbehaviour.
TEST(Registration, TextThatIsNotUtf8IsAUsageError) {
    // A row with an empty message must parse; any other row must throw a UsageError with exactly
    // that text. The stray-continuation row shows that a valid --user does not hide a bad
    // --organization after it.
    struct Case {
        const char* why;
        std::vector<std::string> args;
        const char* message; // empty: accepted
    };
    const Case cases[] = {
        {"a byte that begins no character", {"--user", "\xFF"}, "--user must be UTF-8 text"},
        {"a character cut short", {"--organization", "Caf\xC3"}, "--organization must be UTF-8 text"},
        {"a stray continuation byte",
         {"--user", "Ada", "--organization", "\xA9 Engines"},
         "--organization must be UTF-8 text"},
        {"an overlong form", {"--user", "\xC0\xAF"}, "--user must be UTF-8 text"},
        {"a surrogate", {"--organization", "\xED\xA0\x80"}, "--organization must be UTF-8 text"},
        {"a code point above U+10FFFF", {"--user", "x\xF4\x90\x80\x80"}, "--user must be UTF-8 text"},
        {"whole characters of two to four bytes", {"--user", "Zo\u00EB \u2013 \U0001D4AC"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        host::CommonOptions common;
        try {
            host::parseCommonOptions(c.args, common);
            // Reached only when no exception was thrown, so it passes only for the accepted row.
            EXPECT_STREQ(c.message, "");
        } catch (const host::UsageError& e) {
            EXPECT_EQ(e.what(), std::string(c.message));
        }
    }
}

TEST(Registration, ChangesWhileTheHostRuns) {
    // The in-process entry returns 0 for every call, which is enough for the host to run while its
    // registration changes.
    auto h =
        testhost::makeHost({.inProcessEntry = [](const char*, const char*, void*) -> SPErr { return 0; }});
    // setRegistration takes effect at once in the running host's options, with no restart.
    h->setRegistration("Grace", "Navy");
    EXPECT_EQ(h->options().userName, "Grace");
    EXPECT_EQ(h->options().organization, "Navy");
}

} // namespace
