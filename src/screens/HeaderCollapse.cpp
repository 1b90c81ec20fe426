/*
 * Works out where the card area goes after one scroll event; it keeps nothing between calls, so
 * the caller stores the result.
 */
#include "screens/HeaderCollapse.h"

#include <algorithm>

HeaderCollapse::Step HeaderCollapse::step(double P, double L, double containerY, double start, double target,
                                          bool searchShown)
{
    Step s;
    s.containerY = containerY;
    if (P == L || P == 0 || searchShown)
        return s;
    s.handled = true;
    const bool down = P > 0 && P > L;
    if (down && containerY > target) {
        // With target 80 and containerY 200, P 30 gives 170; P 150 would give 50 and stops at 80.
        s.containerY = std::max(containerY - P, target);
        s.listToTop = true;
    } else if (!down && containerY < start && P <= start - target) {
        if (P < 0) {
            s.containerY = containerY - P;
            s.listToTop = true;
        }
        s.containerY = std::min(s.containerY, start);
    }
    return s;
}
