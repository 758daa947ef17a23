// The identifiers of CommonControlsTest.rc, shared by the test that opens
// its dialog.
#pragma once

#define IDD_UPDOWN 300
#define IDC_UPDOWN 1001
