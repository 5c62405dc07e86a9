/* Tells every window that the regional settings changed, as the Control
   Panel does after the user edits them: WM_SETTINGCHANGE with "intl". */
#include <windows.h>

int main(void)
{
    DWORD_PTR result;
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, (LPARAM)L"intl", SMTO_ABORTIFHUNG, 5000, &result);
    return 0;
}
