/*
 * Numbers the test dialogs from 200 and their controls from 1001, so that the tests open a dialog
 * and reach its controls through the same named constants.
 */
#pragma once

#define IDD_TEST                200
#define IDD_TEST_NO_BUTTONS     201
#define IDD_TEST_PLACED         202
#define IDD_TEST_DS_CENTER      203
#define IDD_TEST_DS_CENTERMOUSE 204
#define IDD_TEST_DS_ABSALIGN    205
#define IDD_TEST_PLACED_X       206
#define IDD_TEST_PLACED_Y       207
#define IDD_MISSING             299

#define IDC_EDIT_FIRST          1001
#define IDC_EDIT_SECOND         1002
#define IDC_STATIC_TEXT         1003
#define IDC_OTHER               1004
#define IDC_SPINNER             1005
#define IDC_CYRILLIC            1006
#define IDC_SPINNER_OTHER       1007
