// VRATETST without an argument: a report of the card (its VBE, memory and modes), the monitor
// (from its EDID, or that it does not report its limits), and the chip family's rates for each
// resolution in Hz and kHz, the current ones and those outside the monitor's range marked. It
// fits an 80x25 screen.
#ifndef VRATETST_REPORT_H
#define VRATETST_REPORT_H

#include "refresh/refresh_state.h"
#include "vratetst/monitor_limits.h"

void print_report(const RefreshState* refresh, const MonitorLimits* monitor);

#endif
