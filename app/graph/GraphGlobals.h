// What all graph windows share: the drawing tool, the annotation slots in use and the cursor indices.
#pragma once

enum TToolMode : int {
    tmNormal = -99,  // nothing
    tmText = 0,      // adds a text annotation
    tmCross = 2,     // adds a cross annotation
};

struct TGraphGlobals {
    int ToolMode = tmNormal;
    int AnnotationCount = 4;  // the highest graph-annotation slot in use
    int CursorAIndex = 0;
    int CursorBIndex = 0;
};
