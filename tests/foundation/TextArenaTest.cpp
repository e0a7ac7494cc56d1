#include "foundation/TextArena.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Texts with bodies in an arena behave like any other text, and outlive their arena; the
// sanitizer builds check that no block is freed while a body in it is still used.
TEST(TextArena, TextsBehaveLikeOthersAndOutliveTheArena)
{
    auto arena = std::make_unique<TextArena>();
    Text a;
    arena->assign(a, "Wega", 4);
    Text shared;
    TextArena::share(shared, a); // inside one tree: one body
    EXPECT_TRUE(shared.sharesBodyWith(a));
    Text copy(a); // a copy outside the tree: a body of its own
    EXPECT_FALSE(copy.sharesBodyWith(a));
    Text assigned;
    assigned = a;
    EXPECT_FALSE(assigned.sharesBodyWith(a));
    EXPECT_STREQ(copy.c_str(), "Wega");
    EXPECT_STREQ(assigned.c_str(), "Wega");

    shared.append(" und Deneb"); // changing a sharer leaves the other as it was
    EXPECT_STREQ(a.c_str(), "Wega");
    a.append(std::string(300, 'x').c_str()); // growing moves the body out of the arena
    EXPECT_EQ(a.length(), 304);

    Text big;
    arena->assign(big, std::string(200000, 'y').data(), 200000); // a block of its own
    Text moved = std::move(big);
    std::vector<Text> many(5000);
    for (size_t i = 0; i < many.size(); ++i) {
        std::string s = "Stern " + std::to_string(i);
        arena->assign(many[i], s.data(), s.size()); // across many blocks
    }
    arena.reset();
    EXPECT_STREQ(shared.c_str(), "Wega und Deneb");
    EXPECT_EQ(moved.length(), 200000);
    EXPECT_EQ(moved.last(), 'y');
    EXPECT_STREQ(many[4999].c_str(), "Stern 4999");
    many.erase(many.begin(), many.begin() + 2500); // blocks go as their last bodies go
    EXPECT_STREQ(many[0].c_str(), "Stern 2500");
    EXPECT_EQ(many[0].capacity(), 11); // made to measure: length plus terminator
}
