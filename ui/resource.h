// Identifiers of the program's resources, shared by the C++ code and the
// resource script: plain numbers only, so that windres can read it too.
#ifndef KAVOSTER_UI_RESOURCE_H
#define KAVOSTER_UI_RESOURCE_H

// winuser.h gives the name IDC_SIZE to an obsolete cursor (IDC_SIZEALL took
// its place); here it is the size field. The system's headers come first, so
// that the definition below is the one that stays, whatever the includer's
// order.
#include <windows.h>
#undef IDC_SIZE

// Dialog templates
#define IDD_ABOUTBOX  100
#define IDD_MAIN      102
#define IDD_HEXVIEW   129

// Icon group of the program
#define IDR_MAINFRAME 128

// Strings
#define IDS_ABOUTBOX  101

// System menu command of the about item; the low four bits stay clear, since
// the system uses them in WM_SYSCOMMAND.
#define IDM_ABOUTBOX  0x0010

// Controls
#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
#define IDC_PROCESS  1001
#define IDC_BASE     1004
#define IDC_SIZE     1005
#define IDC_DUMP     1006
#define IDC_STATUS   1007
#define IDC_VMMAP    1008
#define IDC_HEXTEXT  1010
#define IDC_SPIN     1011
#define IDC_HEXVIEW  1012
#define IDC_FILENAME 1013
#define IDC_VERSION  1014

#endif
