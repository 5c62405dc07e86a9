// Prints the title and the texts of the controls of the visible dialog
// windows whose title holds the given text, one a line in UTF-8, as plain
// Win32 sees them (the setup program's pages are such dialogs). Exits 1
// when no such window shows. With "next", then presses the dialog's
// default button (Next, Install, Finish, Uninstall, Close: control 1) as a
// click would, wherever the keyboard focus is. With "close", instead asks
// the visible window titled exactly TEXT (any window, the calculator's
// too) to close, as its title bar's close box does: a WM_CLOSE that waits
// in the window's queue until its program reads it, so that none is lost
// to a program still starting, as a key press sent through X can be.
// Usage: dialog_texts.exe TEXT-IN-TITLE [next]
//        dialog_texts.exe TITLE close
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::wstring wanted;
HWND found = nullptr;

void print(const std::wstring &text)
{
    if (text.empty())
        return;
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, utf8.data(), size, nullptr, nullptr);
    std::fputs(utf8.c_str(), stdout);
    std::fputc('\n', stdout);
}

std::wstring textOf(HWND window)
{
    wchar_t text[1024] = {};
    // WM_GETTEXT, not GetWindowText: the latter reads no text of another
    // process's controls.
    SendMessageTimeoutW(window, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000,
                        nullptr);
    return text;
}

BOOL CALLBACK printControl(HWND control, LPARAM)
{
    if (IsWindowVisible(control))
        print(textOf(control));
    return TRUE;
}

BOOL CALLBACK printDialog(HWND window, LPARAM)
{
    wchar_t className[64] = {};
    GetClassNameW(window, className, std::size(className));
    const std::wstring title = textOf(window);
    if (IsWindowVisible(window) && std::wstring(className) == L"#32770" && title.find(wanted) != std::wstring::npos) {
        found = window;
        print(title);
        EnumChildWindows(window, printControl, 0);
    }
    return TRUE;
}

BOOL CALLBACK closeWindow(HWND window, LPARAM)
{
    if (IsWindowVisible(window) && textOf(window) == wanted) {
        found = window;
        PostMessageW(window, WM_CLOSE, 0, 0);
    }
    return TRUE;
}

} // namespace

int wmain(int argc, wchar_t *argv[])
{
    const std::wstring action = argc == 3 ? argv[2] : L"";
    if (argc < 2 || argc > 3 || (argc == 3 && action != L"next" && action != L"close"))
        return 2;
    wanted = argv[1];
    if (action == L"close") {
        EnumWindows(closeWindow, 0);
        return found ? 0 : 1;
    }
    EnumWindows(printDialog, 0);
    std::fflush(stdout);
    if (!found)
        return 1;
    if (argc == 3) {
        HWND button = GetDlgItem(found, IDOK);
        if (!button || !IsWindowEnabled(button))
            return 1;
        PostMessageW(button, BM_CLICK, 0, 0);
    }
    return 0;
}
