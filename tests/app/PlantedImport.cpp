// Test fixture: an exe built as Kavoster.exe is, that imports one function
// Windows XP lacks (GetSystemTimePreciseAsFileTime, Windows 8 on). The
// imports check must refuse it, whatever objdump prints the table.
#include <windows.h>

// Declared here: under the XP target the system headers leave it out.
extern "C" __declspec(dllimport) void WINAPI GetSystemTimePreciseAsFileTime(FILETIME* pTime);

int main()
{
    FILETIME time{};
    GetSystemTimePreciseAsFileTime(&time);
    return static_cast<int>(time.dwLowDateTime & 1);
}
