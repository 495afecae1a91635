// Compares a screenshot of the game (a 32-bit TGA) with a golden picture through the
// unit tests' own comparison (MatchesGoldenFile): exact, red, green and blue;
// TESS_UPDATE_GOLDENS=1 rewrites the golden instead. A picture that differs is kept in
// the working folder as NAME.actual.png, NAME being the golden's name.
//   golden_shot SHOT.tga GOLDEN.png
// Status 0 when they match (or the golden was rewritten), 1 with the reason otherwise.

#include "tests/support/GoldenImage.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: golden_shot SHOT.tga GOLDEN.png\n");
        return 2;
    }
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint32_t> argb;
    if (!ReadImageTga(argv[1], width, height, argb))
    {
        std::printf("%s: not a 32-bit TGA screenshot\n", argv[1]);
        return 1;
    }
    const ::testing::AssertionResult result = MatchesGoldenFile(argv[2], width, height, argb);
    if (result.message()[0] != '\0')
        std::printf("%s\n", result.message());
    return result ? 0 : 1;
}
