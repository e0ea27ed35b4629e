/*
 * Forwards each entry point to the matching PESGraph method. Store and load pass straight through.
 * The data calls pick by property id how the untyped buffer is read or filled.
 */
#include "platform/chart/PEEntryPoints.h"

#include "platform/chart/PESGraph.h"

using namespace qm764::chart;

QByteArray PegrpStore(const PESGraph& chart) {
    return chart.storeState();
}

bool PegrpLoad(PESGraph& chart, QByteArrayView block) {
    return chart.loadState(block);
}

// The buffer is read as doubles or floats according to the property, and count is passed on
// unchecked.
bool PegrpSetData(PESGraph& chart, int propertyId, const void* values, int count) {
    switch (propertyId) {
        case kPropXDataII:
            chart.setXDataBulk(static_cast<const double*>(values), count);
            return true;
        case kPropYData:
            chart.setYDataBulk(static_cast<const float*>(values), count);
            return true;
        default:
            return false;
    }
}

bool PegrpGetData(const PESGraph& chart, int propertyId, void* result) {
    // A null buffer is refused before any property is looked at.
    if (!result) return false;
    int* out = static_cast<int*>(result);
    // The number of values copied is the x array's size, used for the y copy as well.
    const qsizetype values = qsizetype(chart.state().data.x.size());
    switch (propertyId) {
        case kPropXDataII:
            chart.xDataBulk(static_cast<double*>(result), values);
            return true;
        case kPropYData:
            chart.yDataBulk(static_cast<float*>(result), values);
            return true;
        case kPropLastMousePoint: {
            const QPoint p = chart.PropLastMousePoint();
            out[0] = p.x();
            out[1] = p.y();
            return true;
        }
        case kPropPlotRect: {
            const QRect r = chart.PropPlotRect();
            out[0] = r.left();
            out[1] = r.top();
            out[2] = r.right();
            out[3] = r.bottom();
            return true;
        }
        default:
            return false;
    }
}

int PegrpGetInt(const PESGraph& chart, int propertyId) {
    // Every other property reads as 0.
    return propertyId == kPropDialogResult ? chart.DialogResult() : 0;
}

void PegrpConvertPoint(const PESGraph& chart, int* axis, int* x, int* y, double* xValue, double* yValue, int,
                       int, int direction) {
    // Does nothing if any pointer is null or an axis other than 0 is asked for. The two reserved
    // ints are ignored.
    if (!x || !y || !xValue || !yValue || (axis && *axis != 0)) return;
    chart.convertPoint(direction, *x, *y, *xValue, *yValue);
}
