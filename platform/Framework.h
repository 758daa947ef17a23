// The dialog layer in one include.
#pragma once

#include "platform/CComboBox.h"
#include "platform/CDialog.h"
#include "platform/CPaintDC.h"
#include "platform/CString.h"
#include "platform/CWinApp.h"
#include "platform/CWnd.h"
#include "platform/DataExchange.h"
#include "platform/MessageMap.h"
