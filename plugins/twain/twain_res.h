// Resource ids of the source manager's dialogs, shared by its code and its
// resource script.
#pragma once

// The chart source's window.
#define IDD_CHART "CHART_UI"
#define IDC_CHART_WIDTH 1001
#define IDC_CHART_HEIGHT 1002
#define IDC_CHART_RESOLUTION 1003
#define IDC_CHART_TYPE 1004
#define IDC_CHART_HINT 1005  // the ranges; what was wrong with the last entry

// The manager's source choice.
#define IDD_SELECT "CHART_SELECT"
#define IDC_SELECT_LIST 1101
