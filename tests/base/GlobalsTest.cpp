// The product globals: their values at construction, the reset by the plug-in object's
// constructor, and a full start in process (the plug-in's code linked into the test).
#include "plugin/qbGlobals.h"
#include "support/TestHost.h"

extern "C" SPErr PluginMain(const char* caller, const char* selector, void* message);

namespace {

void expectConstructionValues(const qbGlobals& g) {
    EXPECT_EQ(g.joinDistance, 0.5);
    EXPECT_EQ(g.joinAngle, 15.0);
    EXPECT_EQ(g.smoothAngle, 30.0);
    EXPECT_EQ(g.straightTolerance, 0.0001);
    EXPECT_TRUE(g.averagePoints);
    EXPECT_TRUE(g.averageControls);
}

TEST(Globals, ConstructionValuesAndAssign) {
    qbGlobals fresh;
    expectConstructionValues(fresh);
    EXPECT_FALSE(fresh.pluginEnabled);
    qbGlobals other;
    other.joinDistance = 7;
    other.averageControls = false;
    other.pluginEnabled = true;
    fresh.assign(other);
    EXPECT_EQ(fresh.joinDistance, 7);
    EXPECT_FALSE(fresh.averageControls);
    EXPECT_TRUE(fresh.pluginEnabled) << "the base part is copied too";
}

TEST(Globals, ThePluginObjectResetsThemBeforeLaunchTracking) {
    gGlobals.joinDistance = 99;
    gGlobals.joinAngle = 99;
    gGlobals.smoothAngle = 99;
    gGlobals.straightTolerance = 99;
    gGlobals.averagePoints = false;
    gGlobals.averageControls = false;
    gGlobals.pluginEnabled = true;

    testhost::Options o;
    o.inProcessEntry = PluginMain;
    o.version = 17; // the host-version warning shows between the reset and the start-up callback
    auto h = testhost::makeHost(o);
    bool seen = false;
    h->alerts().onAlert = [&](const host::Alert&) {
        seen = true;
        expectConstructionValues(gGlobals);
        EXPECT_TRUE(gGlobals.pluginEnabled);
    };
    h->start();
    EXPECT_TRUE(seen);
    h->quit();
}

} // namespace
