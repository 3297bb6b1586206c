// However a loop is left, the host's progress display is closed and the candidate lists
// are empty afterwards: here the progress display throws midway through the loop.
#include "EngineDrawing.h"
#include "plugin/engine/JoinLoops.h"

#include "base/UserSuite.h"
#include "plugin/engine/CandidateLists.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using enginetest::Drawing;

namespace {

// A user suite whose progress update throws at the given call; it counts what the loop
// asked of the display.
struct ThrowingDisplay {
    static inline int throwAtUpdate = 0;
    static inline int updates = 0;
    static inline int texts = 0;
    static inline int closes = 0;

    static SPBoolean cancel() { return 0; }
    static void update(int32_t, int32_t) {
        if (++updates == throwAtUpdate)
            throw std::runtime_error("the display failed");
    }
    static void text(AIUnicodeStringRef) { ++texts; }
    static void close() { ++closes; }

    static const AIUserSuite* install(int at) {
        throwAtUpdate = at;
        updates = texts = closes = 0;
        static AIUserSuite suite{};
        suite.Cancel = cancel;
        suite.UpdateProgress = update;
        suite.SetProgressText = text;
        suite.CloseProgress = close;
        return &suite;
    }
};

// Restores the process-wide user suite.
struct UserSuiteReplaced {
    explicit UserSuiteReplaced(const AIUserSuite* suite) { userSuite = suite; }
    ~UserSuiteReplaced() { userSuite = nullptr; }
};

// Three chains of three fragments, each fragment 1 from the next; all selected but one
// fragment of each chain, so that both commands have work for several passes.
std::vector<std::string> chains() {
    std::vector<std::string> pieces;
    for (int chain = 0; chain < 3; ++chain)
        for (int k = 0; k < 3; ++k) {
            const int x = 11 * k, y = 100 * chain;
            pieces.push_back("M" + std::to_string(x) + " " + std::to_string(y) + " L" +
                             std::to_string(x + 10) + " " + std::to_string(y));
        }
    return pieces;
}

} // namespace

TEST(JoinLoopScope, AnExceptionMidwayClosesTheProgressDisplayAndEmptiesTheLists) {
    struct Case {
        const char* command;
        int throwAt; // the progress update that throws
        bool joinedBefore;
        const char* why;
    };
    const Case cases[] = {
        {"Brasmolinde", 1, false, "at the first path's update, before any join"},
        {"Brasmolinde", 3, true, "midway, after joins"},
        {"Assimilate", 1, false, "at the first partner"},
        {"Assimilate", 2, true, "midway, after a join"},
    };
    for (const auto& c : cases) {
        Drawing drawing(chains());
        drawing.select({"p0", "p1", "p2", "p3", "p4", "p6", "p7"});
        const UserSuiteReplaced replaced(ThrowingDisplay::install(c.throwAt));
        const bool brasmolinde = std::string(c.command) == "Brasmolinde";
        EXPECT_THROW(brasmolinde ? joinSelectedPaths(3, 15, 30, 0.0001) : assimilatePaths(3, 15, 30, 0.0001),
                     std::runtime_error)
            << c.command << ", " << c.why;
        EXPECT_EQ(ThrowingDisplay::updates, c.throwAt) << c.command << ", " << c.why;
        EXPECT_EQ(ThrowingDisplay::texts, 1) << c.command << ", " << c.why;
        EXPECT_EQ(ThrowingDisplay::closes, 1) << c.command << ", " << c.why << ": the display is closed";
        EXPECT_TRUE(selectedOpenPaths.empty()) << c.command << ", " << c.why;
        EXPECT_TRUE(unselectedOpenPaths.empty()) << c.command << ", " << c.why;
        int live = 0;
        for (size_t i = 0; i < 9; ++i)
            live += drawing.isLive(i) ? 1 : 0;
        EXPECT_EQ(live < 9, c.joinedBefore) << c.command << ", " << c.why;
    }
}
