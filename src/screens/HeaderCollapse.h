#pragma once

// The set screen's collapsing header: the card area moves between its place with the header
// fully shown (start) and with the header hidden up to the logo's lower edge (target). One step
// per scroll of the card list, with P the list's position and L the one last seen.
struct HeaderCollapse
{
    struct Step
    {
        bool handled = false; // false: the event is ignored and L stays
        double containerY = 0;
        bool listToTop = false; // the list is put back to position 0
    };

    // Going down, the header collapses first and eats the scroll; it comes back only when the
    // list is pulled past its top.
    static Step step(double P, double L, double containerY, double start, double target, bool searchShown);
};
