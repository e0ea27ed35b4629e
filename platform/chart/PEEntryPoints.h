// The chart kit's entry points under the names the program calls them by.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include "platform/chart/PEVocabulary.h"

class PESGraph;

// The chart's whole state (settings, data, annotations) as one block.
QByteArray PegrpStore(const PESGraph& chart);
// Replaces the chart's state with the block's. A block that is not understood is refused (false) and
// the chart stays exactly as it was.
bool PegrpLoad(PESGraph& chart, QByteArrayView block);
// Fills a whole array property from a buffer: kPropXDataII with doubles, kPropYData with floats.
// Returns false for a property it does not know.
bool PegrpSetData(PESGraph& chart, int propertyId, const void* values, int count);
// Copies a property into the buffer: kPropLastMousePoint two ints, kPropPlotRect four ints
// (left, top, right, bottom), kPropXDataII / kPropYData all Subsets x Points values.
bool PegrpGetData(const PESGraph& chart, int propertyId, void* result);
// kPropDialogResult: 1 when the last customisation dialog was accepted.
int PegrpGetInt(const PESGraph& chart, int propertyId);
// direction 0: pixel (*x, *y) to graph values (*xValue, *yValue); 1: the other way. Axis 0 only.
void PegrpConvertPoint(const PESGraph& chart, int* axis, int* x, int* y, double* xValue, double* yValue,
                       int reserved1, int reserved2, int direction);
