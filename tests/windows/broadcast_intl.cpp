// Tells every window that the regional settings changed, as the Control
// Panel does after the user edits them: WM_SETTINGCHANGE with "intl".
#include <windows.h>

int main()
{
    DWORD_PTR result = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"), SMTO_ABORTIFHUNG,
                        5000, &result);
    return 0;
}
