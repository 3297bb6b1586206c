// The index of end anchors that lets a join pass try only the partners within reach: it
// must return every entry with an end within the join distance (the test of
// matchNearestEnds, distanceTo inclusive), in list order, and follow entries as they are
// removed and recorded anew, whether the grid was built with them or they came later.
#include "plugin/engine/EndIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using hdi::core::ArtboardPoint;

namespace {
using Entries = std::vector<size_t>;

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Held {
    size_t entry;
    ArtboardPoint first, last;
};

// An index built with these entries held; the entries between them are not held.
EndIndex indexOf(double joinDistance, const std::vector<Held>& entries) {
    std::vector<PathEnds> ends;
    std::vector<uint8_t> held;
    for (const Held& h : entries) {
        if (h.entry >= ends.size()) {
            ends.resize(h.entry + 1);
            held.resize(h.entry + 1, 0);
        }
        ends[h.entry] = {h.first, h.last};
        held[h.entry] = 1;
    }
    return EndIndex(joinDistance, std::move(ends), std::move(held));
}

Entries near(const EndIndex& index, ArtboardPoint p, ArtboardPoint q) {
    Entries result{999}; // filled anew, whatever it held
    index.entriesNear(p, q, result);
    return result;
}
} // namespace

TEST(EndIndex, FindsEndsWithinTheJoinDistanceInclusive) {
    struct Case {
        double joinDistance;
        ArtboardPoint first, last; // the entry's ends
        ArtboardPoint query;
        bool found;
        const char* why;
    };
    const double justOver13 = std::nextafter(13.0, 14.0);
    const Case cases[] = {
        {3, {10, 0}, {50, 50}, {13, 0}, true, "exactly the distance along an axis"},
        {3, {10, 0}, {50, 50}, {justOver13, 0}, false, "one ulp beyond it"},
        {3, {10, 0}, {50, 50}, {10, -3}, true, "exactly the distance, negative direction"},
        {3, {0, 0}, {50, 50}, {2.1, 2.1}, true, "diagonal, 2.97 away"},
        {3,
         {0, 0},
         {50, 50},
         {2.2, 2.2},
         false,
         "diagonal, 3.11 away: inside the square, outside the circle"},
        {3, {50, 50}, {10, 0}, {12, 1}, true, "the entry's last end"},
        {3, {3, 0}, {50, 50}, {0, 0}, true, "across a cell boundary"},
        {0, {1, 1}, {50, 50}, {1, 1}, true, "distance 0: coinciding ends"},
        {0, {-1, -1}, {50, 50}, {-1, -1}, true, "distance 0: on a cell corner, negative"},
        {0, {0.999999, 2}, {50, 50}, {1, 2}, false, "distance 0: any gap is too far"},
        {0.5, {100.25, 7}, {50, 50}, {100.75, 7}, true, "half a point, exactly"},
        {1e6, {-400000, 300000}, {9e9, 1}, {500000, -300000}, false, "a large distance: beyond it"},
        {1e6, {-400000, 300000}, {9e9, 1}, {400000, -300000}, true, "a large distance: exactly"},
        {kInfinity,
         {-1e30, 1e30},
         {0, 0},
         {1e30, -1e30},
         true,
         "an infinite distance reaches every finite end"},
        {3, {1e30, 1e30}, {0, 0}, {1e30, 1e30}, true, "huge coordinates, coinciding"},
        {3, {3e38, -3e38}, {0, 0}, {3e38, -3e38}, true, "at the edge of single precision"},
        {3, {3e38, 0}, {0, 0}, {-3e38, 0}, false, "at opposite edges"},
        {3,
         {kInfinity, 0},
         {100, 100},
         {kInfinity, 0},
         false,
         "an infinite end is within no finite distance"},
        {3, {kNaN, 0}, {100, 100}, {kNaN, 0}, false, "a coordinate that is no number"},
        {-1, {0, 0}, {0, 0}, {0, 0}, false, "a negative distance reaches nothing"},
        {kNaN, {0, 0}, {0, 0}, {0, 0}, false, "a distance that is no number reaches nothing"},
    };
    for (const auto& c : cases) {
        // Built with the entry and another one (2) that stretches the grid, and given the
        // entry after the build; only entry 7 is looked for.
        const EndIndex built = indexOf(c.joinDistance, {{7, c.first, c.last}, {2, {-50, -40}, {60, 70}}});
        EndIndex later = indexOf(c.joinDistance, {{2, {-50, -40}, {60, 70}}});
        later.insert(7, {c.first, c.last});
        const Entries expected = c.found ? Entries{7} : Entries{};
        for (const EndIndex* index : std::initializer_list<const EndIndex*>{&built, &later}) {
            const char* how = index == &built ? "built" : "inserted";
            const auto seven = [](Entries found) {
                std::erase(found, size_t{2});
                return found;
            };
            EXPECT_EQ(seven(near(*index, c.query, {-7e9, 7e9})), expected)
                << c.why << " (first query end, " << how << ")";
            EXPECT_EQ(seven(near(*index, {-7e9, 7e9}, c.query)), expected)
                << c.why << " (second query end, " << how << ")";
        }
    }
}

TEST(EndIndex, ReturnsEachEntryOnceInAscendingOrder) {
    // Both ends of 9 and 4 are within reach of both query ends; 6 of one of them.
    const EndIndex index = indexOf(2, {{9, {0, 0}, {10, 0}},
                                       {6, {30, 30}, {11, 1}},
                                       {4, {1, 0}, {10, 1}},
                                       {0, {100, 100}, {200, 200}},
                                       {2, {0, 0}, {0, 0}}});
    EXPECT_EQ(near(index, {0, 0}, {10, 0}), (Entries{2, 4, 6, 9}));
}

TEST(EndIndex, FollowsRemovalAndNewEnds) {
    EndIndex index = indexOf(1, {{0, {0, 0}, {5, 0}}, {1, {5, 0.5}, {9, 0}}});
    EXPECT_EQ(near(index, {5, 0}, {5, 0}), (Entries{0, 1}));

    index.remove(0);
    EXPECT_FALSE(index.contains(0));
    EXPECT_EQ(near(index, {5, 0}, {0, 0}), (Entries{1}));
    index.remove(0); // not held: nothing happens
    index.remove(42);

    index.insert(1, {{20, 20}, {30, 30}}); // recorded anew: the old ends are forgotten
    EXPECT_TRUE(index.contains(1));
    EXPECT_EQ(near(index, {5, 0}, {9, 0}), Entries{});
    EXPECT_EQ(near(index, {20.5, 20}, {0, 0}), (Entries{1}));

    index.insert(0, {{30, 30}, {30, 30}}); // both ends in one cell
    EXPECT_EQ(near(index, {30, 30}, {30, 30}), (Entries{0, 1}));
    index.remove(0);
    EXPECT_EQ(near(index, {30, 30}, {30, 30}), (Entries{1}));

    index.insert(0, {{5, 0}, {0, 0}}); // back at its first ends, turned round
    EXPECT_EQ(near(index, {0, 0}, {0, 0}), (Entries{0}));
    EXPECT_EQ(index.ends(0).first, (ArtboardPoint{5, 0}));
}

TEST(EndIndex, AnEntryBackAtEndsThatAWalkLetGoIsFoundAgain) {
    // Where many ends meet, a walk lets go of the records of removed entries that head
    // the cell; a path that comes back at the same ends (a pass that joined nothing) must
    // be recorded anew.
    EndIndex index = indexOf(1, {{0, {0, 0}, {3, 0}}, {1, {0, 0}, {0, 5}}, {2, {0, 0}, {5, 5}}});
    index.remove(0);
    EXPECT_EQ(near(index, {0, 0}, {0, 0}), (Entries{1, 2}));
    index.insert(0, {{3, 0}, {0, 0}});
    EXPECT_EQ(near(index, {0, 0}, {0, 0}), (Entries{0, 1, 2}));
    EXPECT_EQ(near(index, {3, 0}, {3, 0}), (Entries{0}));

    // A walk from an entry on, and one whose entry goes while it walks.
    Entries found;
    auto walk = index.walkNear({0, 0}, {0, 0}, 1);
    for (size_t k; walk.next(k);) {
        found.push_back(k);
        index.remove(2);
    }
    EXPECT_EQ(found, (Entries{1}));
}

TEST(EndIndex, AgreesWithLookingAtEveryEntry) {
    // Ends on a fine grid, so that exact distances, coinciding ends and ends on cell
    // boundaries are common; entries come, go and move while the index is queried.
    const double distances[] = {0, 0.25, 0.5, 1, 1.5, 3, 7.75, 1000};
    for (uint64_t seed = 1; seed <= 400; ++seed) {
        std::mt19937_64 random(seed);
        const double joinDistance = distances[random() % std::size(distances)];
        const double spread = 4 + double(random() % 40);
        const auto coordinate = [&] {
            return std::round(std::uniform_real_distribution<double>(-spread, spread)(random) * 4) / 4;
        };
        const auto point = [&] { return ArtboardPoint{coordinate(), coordinate()}; };

        const size_t entries = 1 + random() % 60;
        std::vector<bool> held(entries, false);
        std::vector<bool> discarded(entries, false); // never inserted again
        std::vector<ArtboardPoint> firsts(entries), lasts(entries);
        std::vector<Held> initial;
        for (size_t e = 0; e < entries; ++e) {
            if (random() % 3 == 0)
                continue;
            firsts[e] = point();
            lasts[e] = random() % 5 == 0 ? firsts[e] : point();
            held[e] = true;
            initial.push_back({e, firsts[e], lasts[e]});
        }
        EndIndex index = indexOf(joinDistance, initial);
        for (size_t e = index.size(); e < entries; ++e)
            index.remove(e); // beyond the entries built: not held, nothing happens
        std::ostringstream log;
        log << "seed " << seed << ", joinDistance " << joinDistance << ", " << initial.size()
            << " held at first\n";
        for (int step = 0; step < 300; ++step) {
            const size_t e = random() % entries;
            switch (random() % 5) {
            case 0:
                if (held[e]) { // the path turned round
                    index.ends(e).turnRound();
                    std::swap(firsts[e], lasts[e]);
                    log << "turn round " << e << "\n";
                    break;
                }
                [[fallthrough]];
            case 1:
                if (discarded[e])
                    break;
                if (random() % 2) { // back at the same ends, maybe turned round
                    if (random() % 2)
                        std::swap(firsts[e], lasts[e]);
                } else {
                    firsts[e] = point();
                    lasts[e] = random() % 5 == 0 ? firsts[e] : point();
                }
                index.insert(e, {firsts[e], lasts[e]});
                held[e] = true;
                log << "insert " << e << " (" << firsts[e].x << ", " << firsts[e].y << ") (" << lasts[e].x
                    << ", " << lasts[e].y << ")\n";
                break;
            case 2:
            case 3:
                index.remove(e);
                held[e] = false;
                log << "remove " << e << "\n";
                break;
            default: {
                const ArtboardPoint p = point();
                const ArtboardPoint q = random() % 2 ? point() : ArtboardPoint{p.x + joinDistance, p.y};
                Entries expected;
                for (size_t k = 0; k < entries; ++k) {
                    if (held[k] &&
                        (p.distanceTo(firsts[k]) <= joinDistance || p.distanceTo(lasts[k]) <= joinDistance ||
                         q.distanceTo(firsts[k]) <= joinDistance || q.distanceTo(lasts[k]) <= joinDistance))
                        expected.push_back(k);
                }
                if (random() % 2) {
                    const Entries found = near(index, p, q);
                    ASSERT_EQ(found, expected)
                        << log.str() << "query (" << p.x << ", " << p.y << ") (" << q.x << ", " << q.y << ")";
                    break;
                }
                // A walk from an entry on, left after a few entries as a pass leaves it
                // at a join, maybe removing the entry it stopped at.
                const size_t from = random() % (entries + 1);
                const size_t wanted = random() % 4;
                std::erase_if(expected, [&](size_t k) { return k < from; });
                expected.resize(std::min(expected.size(), wanted));
                Entries found;
                auto walk = index.walkNear(p, q, from);
                for (size_t k; found.size() < wanted && walk.next(k);)
                    found.push_back(k);
                ASSERT_EQ(found, expected) << log.str() << "walk from " << from << " (" << p.x << ", " << p.y
                                           << ") (" << q.x << ", " << q.y << ")";
                log << "walk from " << from << ", " << found.size() << " given\n";
                if (!found.empty() && random() % 2) {
                    // Left for a while, or joined on and gone for good.
                    const size_t k = found.back();
                    if (random() % 2) {
                        index.remove(k);
                        log << "remove " << k << "\n";
                    } else {
                        index.discard(k);
                        discarded[k] = true;
                        log << "discard " << k << "\n";
                    }
                    held[k] = false;
                }
                break;
            }
            }
            for (size_t k = 0; k < entries; ++k)
                ASSERT_EQ(index.contains(k), held[k]) << log.str() << "entry " << k;
        }
    }
}
