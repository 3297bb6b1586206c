// The document wrapper and its typed handles: get-or-create, the detached value for a key of
// another kind, and empty handles and documents that are safe to use.
#include "PreferencesTestSupport.h"

#include <cfloat>
#include <cstdint>
#include <limits>
#include <string>

using hdi::core::BoolPref;
using hdi::core::NumberPref;
using hdi::core::Preferences;
using hdi::core::PrefKind;
using hdi::core::StringPref;
using prefs_test::textOf;

namespace {

Preferences loaded(const std::string& prefsMembers) {
    // Returning the wrapper by value relies on it being movable, which
    // MovedWrapperKeepsTheDocument checks.
    Preferences prefs;
    EXPECT_TRUE(prefs.loadText("{\"Prefs\":{" + prefsMembers + "}}"));
    return prefs;
}

} // namespace

TEST(Preferences, UnboundDocumentRefusesAndLeavesHandlesAsTheyWere) {
    Preferences other = loaded(R"("n":5,"b":true,"s":"x")");
    NumberPref n;
    BoolPref b;
    StringPref s;
    // The handles are first bound to another document holding 5, true and "x". That makes it
    // visible below that the failed calls leave them untouched.
    ASSERT_TRUE(other.getOrCreateIntPref("n", 0, n));
    ASSERT_TRUE(other.getOrCreateBoolPref("b", false, b));
    ASSERT_TRUE(other.getOrCreateStringPref("s", "", s));

    Preferences unbound;
    EXPECT_FALSE(unbound.isBound());
    EXPECT_FALSE(unbound.getOrCreateIntPref("n", 1, n));
    EXPECT_FALSE(unbound.getOrCreateDoublePref("n", 1, n));
    EXPECT_FALSE(unbound.getOrCreateBoolPref("b", false, b));
    EXPECT_FALSE(unbound.getOrCreateStringPref("s", "y", s));
    EXPECT_EQ(n.intValue(), 5);
    EXPECT_TRUE(b.value());
    EXPECT_EQ(s.value(), "x");
    // An unbound wrapper refuses to persist, and its root and "Prefs" are empty nodes.
    EXPECT_FALSE(unbound.persistPreferences("unused"));
    EXPECT_TRUE(unbound.root().empty());
    EXPECT_TRUE(unbound.prefs().empty());
}

TEST(Preferences, UnboundHandlesReadEmptyAndIgnoreWrites) {
    NumberPref n;
    BoolPref b;
    StringPref s;
    // Every setter on an unbound handle is ignored. Each reader then gives 0, false or the empty
    // string, and isInteger is false.
    n.setDoubleValue(3.5);
    n.setIntValue(3);
    b.setValue(true);
    s.setValue("x");
    EXPECT_FALSE(n.isBound());
    EXPECT_FALSE(n.isInteger());
    EXPECT_EQ(n.doubleValue(), 0.0);
    EXPECT_EQ(n.intValue(), 0);
    EXPECT_FALSE(b.value());
    EXPECT_EQ(s.value(), "");
    // A default node reads as null with no members. Its as-readers return the default passed in.
    hdi::core::PrefNode none;
    EXPECT_EQ(none.kind(), PrefKind::null);
    EXPECT_EQ(none.size(), 0u);
    EXPECT_EQ(none.asInt(7), 7);
    EXPECT_EQ(none.asString("d"), "d");
    EXPECT_TRUE(none.member("x").empty());
}

TEST(Preferences, MissingKeyIsCreatedWithTheDefaultOfItsKind) {
    Preferences prefs = loaded("");
    NumberPref d, i;
    BoolPref b;
    StringPref s;
    // The getter chooses the kind of the new member. The double getter creates a real even for
    // 120.0, and the int getter creates an integer.
    EXPECT_TRUE(prefs.getOrCreateDoublePref("pAngle", 120.0, d));
    EXPECT_TRUE(prefs.getOrCreateIntPref("vCheckFreq", 30, i));
    EXPECT_TRUE(prefs.getOrCreateBoolPref("autoVCheck", true, b));
    EXPECT_TRUE(prefs.getOrCreateStringPref("vCheckDue", "2024-05-01", s));
    EXPECT_EQ(prefs.prefs().member("pAngle").kind(), PrefKind::real);
    EXPECT_EQ(prefs.prefs().member("vCheckFreq").kind(), PrefKind::integer);
    EXPECT_EQ(prefs.prefs().member("autoVCheck").kind(), PrefKind::boolean);
    EXPECT_EQ(prefs.prefs().member("vCheckDue").asString(""), "2024-05-01");
    EXPECT_EQ(d.doubleValue(), 120.0);
    EXPECT_EQ(i.intValue(), 30);
    EXPECT_TRUE(b.value());
    EXPECT_EQ(s.value(), "2024-05-01");
}

TEST(Preferences, ExistingValueIsBoundAndSharedWithTheDocument) {
    Preferences prefs = loaded(R"("pDist":2,"avgCtls":true,"vCheckDue":"2030-01-01")");
    NumberPref n;
    BoolPref b;
    StringPref s;
    // Binding shares the document's member rather than copying it: writes through the handles
    // below show up in the document.
    ASSERT_TRUE(prefs.getOrCreateDoublePref("pDist", 0.05, n));
    ASSERT_TRUE(prefs.getOrCreateBoolPref("avgCtls", false, b));
    ASSERT_TRUE(prefs.getOrCreateStringPref("vCheckDue", "today", s));
    EXPECT_EQ(n.doubleValue(), 2.0);
    EXPECT_TRUE(b.value());
    EXPECT_EQ(s.value(), "2030-01-01");

    n.setDoubleValue(2.5);
    b.setValue(false);
    s.setValue("2031-02-03");
    EXPECT_EQ(prefs.prefs().member("pDist").asDouble(0), 2.5);
    EXPECT_FALSE(prefs.prefs().member("avgCtls").asBool(true));
    EXPECT_EQ(prefs.prefs().member("vCheckDue").asString(""), "2031-02-03");

    // A second handle to the same key sees the change.
    NumberPref again;
    // The int getter binds to the real 2.5 that the double setter stored. Either number getter
    // takes either number kind.
    ASSERT_TRUE(prefs.getOrCreateIntPref("pDist", 0, again));
    EXPECT_EQ(again.doubleValue(), 2.5);
}

TEST(Preferences, KeyOfAnotherKindGivesDetachedDefaultAndFileKeepsItsValue) {
    struct Case {
        const char* stored;
        const char* why;
    } cases[] = {
        {R"("k":"text")", "a string"}, {R"("k":true)", "a boolean"},    {R"("k":null)", "null"},
        {R"("k":[1])", "an array"},    {R"("k":{"x":1})", "an object"}, {R"("k":7)", "a number"},
    };
    for (const auto& c : cases) {
        Preferences prefs = loaded(c.stored);
        const std::string before = textOf(prefs);
        const PrefKind kind = prefs.prefs().member("k").kind();
        NumberPref n;
        BoolPref b;
        StringPref s;
        ASSERT_TRUE(prefs.getOrCreateDoublePref("k", 0.05, n)) << c.why;
        ASSERT_TRUE(prefs.getOrCreateBoolPref("k", false, b)) << c.why;
        ASSERT_TRUE(prefs.getOrCreateStringPref("k", "dflt", s)) << c.why;
        // Only the "k":7 case is a number, and it is an integer. So the number handle is detached
        // in every other case, and the double getter binds to an integer.
        const bool numberDetached = kind != PrefKind::integer;
        const bool boolDetached = kind != PrefKind::boolean;
        const bool stringDetached = kind != PrefKind::string;
        EXPECT_EQ(n.doubleValue(), numberDetached ? 0.05 : 7.0) << c.why;
        EXPECT_EQ(b.value(), !boolDetached) << c.why; // the stored boolean is true
        EXPECT_EQ(s.value(), stringDetached ? "dflt" : "text") << c.why;
        // Writes through the detached handles do not reach the document.
        if (numberDetached) {
            n.setDoubleValue(99);
            // A detached handle keeps what is written to it. Only the document stays unchanged.
            EXPECT_EQ(n.doubleValue(), 99) << "the detached value holds what was stored";
        }
        if (boolDetached)
            b.setValue(true);
        if (stringDetached)
            s.setValue("changed");
        // The document's text must match what it was before any handle was made, even though three
        // getters ran on "k".
        EXPECT_EQ(textOf(prefs), before) << c.why;
    }
}

TEST(Preferences, IntValueRoundsHalvesAwayFromZeroAndClamps) {
    struct Case {
        const char* stored;
        int64_t expected;
    } cases[] = {
        {"2.5", 3},
        {"-2.5", -3},
        {"2.4999", 2},
        {"-0.5", -1},
        {"30.0", 30},
        {"1000000000000000000000000000000.0", INT64_MAX},
        {"-1000000000000000000000000000000.0", INT64_MIN},
    };
    for (const auto& c : cases) {
        Preferences prefs = loaded(std::string("\"v\":") + c.stored);
        NumberPref v;
        ASSERT_TRUE(prefs.getOrCreateIntPref("v", 0, v));
        // Halves round away from zero: 2.5 gives 3 and -0.5 gives -1, while 2.4999 gives 2. Values
        // beyond 64 bits clamp to INT64_MAX or INT64_MIN.
        EXPECT_EQ(v.intValue(), c.expected) << c.stored;
    }
}

TEST(Preferences, SettersDecideTheKindAndKeepNumbersFinite) {
    Preferences prefs = loaded(R"("v":45)");
    NumberPref v;
    ASSERT_TRUE(prefs.getOrCreateDoublePref("v", 0, v));
    EXPECT_TRUE(v.isInteger());
    // Storing a double makes the member a real even when the value is whole. Storing an int makes
    // it an integer again.
    v.setDoubleValue(45.0);
    EXPECT_FALSE(v.isInteger()) << "an integer becomes a double when a double is stored";
    EXPECT_EQ(prefs.prefs().member("v").kind(), PrefKind::real);
    v.setIntValue(12);
    EXPECT_TRUE(v.isInteger());

    struct Case {
        double stored;
        double kept;
    } cases[] = {
        {std::numeric_limits<double>::quiet_NaN(), 0.0},
        {std::numeric_limits<double>::infinity(), DBL_MAX},
        {-std::numeric_limits<double>::infinity(), -DBL_MAX},
        {1.5, 1.5},
    };
    for (const auto& c : cases) {
        v.setDoubleValue(c.stored);
        // NaN is stored as 0.0 and infinities as plus or minus DBL_MAX, so the writer never meets
        // a non-finite number.
        EXPECT_EQ(v.doubleValue(), c.kept);
    }
}

TEST(Preferences, HandlesOutliveTheirDocument) {
    NumberPref n;
    hdi::core::PrefNode node;
    {
        Preferences prefs = loaded(R"("n":4)");
        ASSERT_TRUE(prefs.getOrCreateIntPref("n", 0, n));
        node = prefs.prefs();
        // Empty text fails to parse and leaves a fresh document, so the new handle gets its
        // default of 1.
        prefs.loadText({}); // the wrapper lets go of the old document
        NumberPref fresh;
        ASSERT_TRUE(prefs.getOrCreateIntPref("n", 1, fresh));
        EXPECT_EQ(fresh.intValue(), 1);
    }
    // After the wrapper is gone, the old handle still reads 4. A write through it shows up through
    // the old node, so both still reach the first document.
    EXPECT_EQ(n.intValue(), 4);
    n.setIntValue(5);
    EXPECT_EQ(node.member("n").asInt(0), 5);
}

TEST(Preferences, MovedWrapperKeepsTheDocument) {
    Preferences prefs = loaded(R"("n":4)");
    Preferences moved = std::move(prefs);
    // The moved-to wrapper holds the loaded document and stays bound.
    EXPECT_TRUE(moved.isBound());
    EXPECT_EQ(moved.prefs().member("n").asInt(0), 4);
}
