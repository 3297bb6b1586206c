// The set of ids that a drawing points at: ids added alone, and ids that end in one place.
#include "host/svg/ReferencedIds.h"

#include <gtest/gtest.h>

#include <string>

namespace host {
namespace {

TEST(ReferencedIds, HoldsTheIdsAddedAndNoOthers) {
    ReferencedIds ids;
    ids.add("p");
    ids.add(ids.keep(std::string("decoded&")));
    EXPECT_TRUE(ids.contains("p"));
    EXPECT_TRUE(ids.contains("decoded&"));
    EXPECT_FALSE(ids.contains("q"));
    EXPECT_FALSE(ids.contains(""));
    EXPECT_FALSE(ids.contains("decoded"));
}

// url(#a url(#b ...: every id runs to the one end.
TEST(ReferencedIds, IdsThatEndInOnePlaceAreEachFoundWhole) {
    ReferencedIds ids;
    ids.addEndingWith("url(#url(#p", {5, 10});
    ids.addEndingWith("abcdef", {0, 2, 6});
    for (const char* id : {"url(#p", "p", "abcdef", "cdef", ""})
        EXPECT_TRUE(ids.contains(id)) << id;
    for (const char* id : {"(#p", "#p", "bcdef", "def", "f", "abcde", "url(#url(#p"})
        EXPECT_FALSE(ids.contains(id)) << id;
}

} // namespace
} // namespace host
