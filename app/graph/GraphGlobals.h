// What a click on any graph window's chart does; one tool for all graph windows.
#pragma once

enum TToolMode : int {
    tmNormal = -99,  // nothing
    tmText = 0,      // adds a text annotation
    tmCross = 2,     // adds a cross annotation
};
