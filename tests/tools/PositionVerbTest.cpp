/*
 * Checks the encode-position and decode-position verbs against each other and against bad input.
 * Positions go through the checker as text, become a 43 character token and must come back as the
 * same floats, while malformed positions and tokens must give a German message and a nonzero exit
 * code.
 */
#include "CheckRunner.h"

#include <gtest/gtest.h>

TEST(CheckPosition, TokensRoundTripThroughTheChecker)
{
    // Document order in, document order out, in the shortest form that reads back the same float.
    const char* positions[] = {"1,2,3", "-1.5,0,2", "4.37,-1e-7,123456.789", "0.1,0.2,0.3"};
    // 123456.789 comes back as 123456.79 because floats of that size are 1/128 apart, so two
    // decimals already identify the value.
    const char* expected[] = {"1,2,3", "-1.5,0,2", "4.37,-1e-07,123456.79", "0.1,0.2,0.3"};
    for (size_t i = 0; i < std::size(positions); ++i) {
        CheckRun encoded = runCheck(std::string("encode-position ") + positions[i]);
        ASSERT_EQ(encoded.exitCode, 0) << positions[i];
        ASSERT_EQ(encoded.output.size(), 44u) << encoded.output; // 43 characters and a line break
        EXPECT_EQ(runCheck("encode-position " + std::string(positions[i])).output, encoded.output); // stable
        // Taking 43 characters drops the line break, which is not part of the token.
        expectCheck("decode-position " + encoded.output.substr(0, 43), 0, std::string(expected[i]) + "\n");
    }
}

TEST(CheckPosition, BadInputIsRefusedInGerman)
{
    std::string token = runCheck("encode-position 1,2,3").output.substr(0, 43);
    std::string altered = token;
    // The replacement always differs from the old character, and the length stays 43, so the
    // refusal must come from the content.
    altered[20] = altered[20] == 'A' ? 'B' : 'A';
    struct Case {
        std::string args;
        int exitCode;
        std::string output;
    };
    // A value that cannot be read gives 1, a missing argument gives 2 and the usage line.
    const Case cases[] = {
        {"decode-position " + altered, 1, "Keine g\xC3\xBCltige verschl\xC3\xBCsselte Position: " + altered + "\n"},
        {"decode-position abc", 1, "Keine g\xC3\xBCltige verschl\xC3\xBCsselte Position: abc\n"},
        {"encode-position 1,2", 1, "Keine g\xC3\xBCltige Position (drei Zahlen X,Y,Z erwartet): 1,2\n"},
        {"encode-position 1,2,3x", 1, "Keine g\xC3\xBCltige Position (drei Zahlen X,Y,Z erwartet): 1,2,3x\n"},
        {"encode-position", 2, "Aufruf: astrava-check encode-position X,Y,Z\n"},
    };
    for (const Case& c : cases)
        expectCheck(c.args, c.exitCode, c.output);
}
