// The set detail's collapsing header, as sequences of list positions: the card area stands at
// 300 with the header shown and collapses to 100 at the logo's lower edge.
#include "screens/HeaderCollapse.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr double kStart = 300;
constexpr double kTarget = 100;

struct Sequence
{
    const char *what;
    double startY;
    double startL;
    bool searchShown;
    std::vector<double> positions; // the list's position at each scroll event
    double endY;
    double endL;
};

// Plays the events as the screen does: a handled step that puts the list back to 0 leaves L at 0.
void play(const Sequence &s, double *y, double *L)
{
    *y = s.startY;
    *L = s.startL;
    for (const double P : s.positions) {
        const HeaderCollapse::Step step = HeaderCollapse::step(P, *L, *y, kStart, kTarget, s.searchShown);
        if (!step.handled)
            continue;
        *y = step.containerY;
        *L = step.listToTop ? 0 : P;
    }
}

} // namespace

TEST(HeaderCollapse, TheHeaderEatsTheScrollFirstAndComesBackOnlyPastTheTop)
{
    const Sequence sequences[] = {
        {"scrolling down collapses the header step by step", kStart, 0, false, {10, 20, 30}, 240, 0},
        {"it stops at the logo's lower edge", kStart, 0, false, {150, 150}, kTarget, 0},
        {"collapsed, the cards scroll", kTarget, 0, false, {10, 40, 80}, kTarget, 80},
        {"scrolling back up leaves the header collapsed", kTarget, 80, false, {40, 10}, kTarget, 10},
        {"pulled past the top, the header follows the pull", kTarget, 0, false, {-30, -20}, 150, 0},
        {"and stops fully shown", 250, 0, false, {-80}, kStart, 0},
        {"position 0 is ignored", 200, 40, false, {0}, 200, 40},
        {"the same position again is ignored", 200, 40, false, {40}, 200, 40},
        {"with the search panel open nothing moves", kStart, 0, true, {50, 100}, kStart, 0},
        {"shown fully, a pull past the top changes nothing", kStart, 0, false, {-20}, kStart, -20},
        {"up beyond the header's travel leaves it", 200, 500, false, {400}, 200, 400},
    };
    for (const Sequence &s : sequences) {
        double y = 0, L = 0;
        play(s, &y, &L);
        EXPECT_EQ(y, s.endY) << s.what;
        EXPECT_EQ(L, s.endL) << s.what;
    }
}
