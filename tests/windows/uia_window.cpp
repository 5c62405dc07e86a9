// What a Windows screen reader learns of the calculator through UI
// Automation, as far as Wine 8.0 can answer: the program is started, its
// window found by its title, and the window's own element read by
// ElementFromHandle, whose name must be the title and whose control type a
// window's. Never a child: under Wine 8.0 asking for one deadlocks the
// program's thread, and values, states and events are not implemented there.
// The whole check has a time limit, so a hang fails rather than waits.
// Usage: uia_window.exe PROGRAM.exe TITLE
#include <windows.h>
#include <objbase.h>
#include <oleauto.h>

#include <cstdio>
#include <string>

// MinGW-w64's uiautomationclient.h (Debian 12) declares the constants but
// not the client interfaces; these are the first slots of their vtables,
// in the order of Windows' UIAutomationClient.idl, up to what is used.
namespace {

constexpr CLSID CLSID_CUIAutomation = {0xff48dba4, 0x60ef, 0x4201, {0xaa, 0x87, 0x54, 0x10, 0x3e, 0xef, 0x59, 0x4e}};
constexpr IID IID_IUIAutomation = {0x30cbe57d, 0xd9d0, 0x452a, {0xab, 0x13, 0x7a, 0xc5, 0xac, 0x48, 0x25, 0xee}};
constexpr long UIA_WindowControlTypeId = 50032;
constexpr int UIA_ControlTypePropertyId = 30003;
constexpr int UIA_NamePropertyId = 30005;

struct IUIAutomationElement : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetFocus() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRuntimeId(void *) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindFirst(int, void *, void *) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindAll(int, void *, void *) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindFirstBuildCache(int, void *, void *, void *) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindAllBuildCache(int, void *, void *, void *) = 0;
    virtual HRESULT STDMETHODCALLTYPE BuildUpdatedCache(void *, void *) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCurrentPropertyValue(int, VARIANT *) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCurrentPropertyValueEx(int, BOOL, VARIANT *) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCachedPropertyValue(int, VARIANT *) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCachedPropertyValueEx(int, BOOL, VARIANT *) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCurrentPatternAs(int, REFIID, void **) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCachedPatternAs(int, REFIID, void **) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCurrentPattern(int, IUnknown **) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCachedPattern(int, IUnknown **) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCachedParent(IUIAutomationElement **) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCachedChildren(void **) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CurrentProcessId(int *) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CurrentControlType(long *) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CurrentLocalizedControlType(BSTR *) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CurrentName(BSTR *) = 0;
};

struct IUIAutomation : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE CompareElements(IUIAutomationElement *, IUIAutomationElement *, BOOL *) = 0;
    virtual HRESULT STDMETHODCALLTYPE CompareRuntimeIds(void *, void *, BOOL *) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRootElement(IUIAutomationElement **) = 0;
    virtual HRESULT STDMETHODCALLTYPE ElementFromHandle(HWND, IUIAutomationElement **) = 0;
};

constexpr DWORD windowTimeLimitMs = 60'000;
constexpr DWORD checkTimeLimitMs = 30'000;

std::wstring title;
HWND window = nullptr;

int failWith(const char *message, HRESULT result = S_OK)
{
    std::fprintf(stderr, "uia_window: %s (0x%08lx)\n", message, static_cast<unsigned long>(result));
    return 1;
}

std::string utf8(const std::wstring &text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), size, nullptr, nullptr);
    out.pop_back();
    return out;
}

// The element's name and control type through the COM client, as a screen
// reader asks: IUIAutomation::ElementFromHandle, then CurrentName and
// CurrentControlType.
HRESULT readByElement(std::wstring &name, long &controlType)
{
    IUIAutomation *automation = nullptr;
    HRESULT result = CoCreateInstance(CLSID_CUIAutomation, nullptr, CLSCTX_INPROC_SERVER, IID_IUIAutomation,
                                      reinterpret_cast<void **>(&automation));
    if (FAILED(result))
        return result;
    IUIAutomationElement *element = nullptr;
    result = automation->ElementFromHandle(window, &element);
    if (SUCCEEDED(result) && element) {
        BSTR text = nullptr;
        result = element->get_CurrentName(&text);
        if (SUCCEEDED(result) && text) {
            name.assign(text, SysStringLen(text));
            SysFreeString(text);
            result = element->get_CurrentControlType(&controlType);
        }
        element->Release();
    }
    automation->Release();
    return result;
}

// The same two properties of the same element through UI Automation's flat
// client API (UiaNodeFromHandle, UiaGetPropertyValue), on the same path
// from the window's handle to Qt's provider. Wine 8.0 implements this but
// not the COM client's class (its DllGetClassObject is a stub).
HRESULT readByNode(std::wstring &name, long &controlType)
{
    using Node = void *;
    using NodeFromHandle = HRESULT(WINAPI *)(HWND, Node *);
    using GetPropertyValue = HRESULT(WINAPI *)(Node, int, VARIANT *);
    using NodeRelease = BOOL(WINAPI *)(Node);
    HMODULE core = LoadLibraryW(L"uiautomationcore.dll");
    if (!core)
        return HRESULT_FROM_WIN32(GetLastError());
    const auto function = [core](const char *name) { return reinterpret_cast<void *>(GetProcAddress(core, name)); };
    const auto nodeFromHandle = reinterpret_cast<NodeFromHandle>(function("UiaNodeFromHandle"));
    const auto getPropertyValue = reinterpret_cast<GetPropertyValue>(function("UiaGetPropertyValue"));
    const auto nodeRelease = reinterpret_cast<NodeRelease>(function("UiaNodeRelease"));
    if (!nodeFromHandle || !getPropertyValue || !nodeRelease)
        return E_NOTIMPL;
    Node node = nullptr;
    HRESULT result = nodeFromHandle(window, &node);
    if (FAILED(result) || !node)
        return FAILED(result) ? result : E_FAIL;
    VARIANT value;
    VariantInit(&value);
    result = getPropertyValue(node, UIA_NamePropertyId, &value);
    if (SUCCEEDED(result) && value.vt == VT_BSTR)
        name.assign(value.bstrVal, SysStringLen(value.bstrVal));
    VariantClear(&value);
    if (SUCCEEDED(result))
        result = getPropertyValue(node, UIA_ControlTypePropertyId, &value);
    if (SUCCEEDED(result) && value.vt == VT_I4)
        controlType = value.lVal;
    VariantClear(&value);
    nodeRelease(node);
    return result;
}

// A client of its own, on a thread of its own, so that a hang in the
// program or in Wine runs into the time limit instead of stopping us.
DWORD WINAPI checkWindowElement(void *)
{
    if (const HRESULT result = CoInitializeEx(nullptr, COINIT_MULTITHREADED); FAILED(result))
        return failWith("CoInitializeEx failed", result);
    std::wstring name;
    long controlType = 0;
    HRESULT result = readByElement(name, controlType);
    if (result == REGDB_E_CLASSNOTREG) {
        std::printf("no CUIAutomation class registered (Wine 8.0): reading through UiaNodeFromHandle\n");
        result = readByNode(name, controlType);
    }
    CoUninitialize();
    if (FAILED(result))
        return failWith("the window's element could not be read", result);

    int status = 0;
    std::printf("name: %s\ncontrol type: %ld\n", utf8(name).c_str(), controlType);
    if (name != title)
        status = failWith("the element's name is not the window's title");
    if (controlType != UIA_WindowControlTypeId)
        status = failWith("the element's control type is not a window's (UIA_WindowControlTypeId, 50032)");
    std::fflush(stdout);
    return static_cast<DWORD>(status);
}

} // namespace

int wmain(int argc, wchar_t *argv[])
{
    if (argc != 3)
        return failWith("usage: uia_window.exe PROGRAM.exe TITLE");
    title = argv[2];
    std::wstring commandLine = L"\"" + std::wstring(argv[1]) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION program{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &program))
        return failWith("the program did not start", HRESULT_FROM_WIN32(GetLastError()));

    // Its window, by its title, while the program lives, for a minute at most.
    const ULONGLONG deadline = GetTickCount64() + windowTimeLimitMs;
    while (!(window = FindWindowW(nullptr, title.c_str())) || !IsWindowVisible(window)) {
        if (GetTickCount64() > deadline || WaitForSingleObject(program.hProcess, 0) == WAIT_OBJECT_0) {
            TerminateProcess(program.hProcess, 1);
            return failWith("no visible window with the title");
        }
        Sleep(50);
    }

    DWORD status = 1;
    HANDLE checker = CreateThread(nullptr, 0, checkWindowElement, nullptr, 0, nullptr);
    if (WaitForSingleObject(checker, checkTimeLimitMs) == WAIT_OBJECT_0)
        GetExitCodeThread(checker, &status);
    else
        failWith("UI Automation did not answer in time");
    TerminateProcess(program.hProcess, 0);
    WaitForSingleObject(program.hProcess, 10'000);
    std::fflush(stdout);
    // Not a return: a checker thread that hangs must not hold the process.
    ExitProcess(status);
}
