// What a Windows screen reader (Narrator, NVDA, JAWS) learns of the
// calculator through UI Automation, the Windows counterpart of the Orca
// walk: the program is started, its window found by its title, and then,
// as a UI Automation client of its own, this reads the tree of both
// windows (each element's control type, name, automation id and whether it
// is enabled), follows the focus through the whole Tab order and back with
// Shift+Tab, opens the About box, Tabs through it and closes it with
// Return, and counts the focus-changed events. Every request has a time
// limit, and after each one the program's window must still answer a
// message: a hang fails rather than waits.
// Values, range values, toggle and selection states are not read: Wine 10
// answers E_NOTIMPL for them on every element.
// Usage: uia_walk.exe PROGRAM.exe TITLE ABOUT-TITLE
#include <initguid.h>

#include <windows.h>

#include <objbase.h>
#include <oleauto.h>
#include <uiautomation.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr DWORD windowTimeLimitMs = 60'000;
// Finding the focused element visits the whole tree, several calls between
// the two processes for each element: on a loaded machine (eight walks at
// once, a load of 35 on 13 cores) that takes up to 14 s, so the limit that
// tells a hang is far above it.
constexpr DWORD requestTimeLimitMs = 60'000;
constexpr UINT answerTimeLimitMs = 10'000;

std::wstring title;
std::wstring aboutTitle;
HWND window = nullptr;
HANDLE requestDone = nullptr;
std::atomic<const char *> currentRequest{"starting"};

std::string utf8(const std::wstring &text)
{
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

int failures = 0;
// When the walk began: each failure tells how far into it it came.
const ULONGLONG walkStart = GetTickCount64();

double secondsSince(ULONGLONG start)
{
    return static_cast<double>(GetTickCount64() - start) / 1000;
}

void fail(const std::string &message)
{
    std::printf("FAIL: %s (%.1f s into the walk)\n", message.c_str(), secondsSince(walkStart));
    std::fflush(stdout);
    ++failures;
}

// Whether the program's window answers a message within the limit: its
// user interface thread is not stuck.
bool windowAnswers()
{
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, answerTimeLimitMs, &result) != 0;
}

// The longest a request took, and which, told at the end against the limit:
// how near a busy machine brings the walk to it.
ULONGLONG lastAnswer = 0;
ULONGLONG slowestMs = 0;
const char *slowestRequest = "none";

// Says that one request has been answered, after checking that the
// program's window still answers a message: the time limit then starts
// again for the next.
void answered()
{
    if (!windowAnswers())
        fail(std::string("the program stopped answering after: ") + currentRequest.load());
    const ULONGLONG now = GetTickCount64();
    if (now - lastAnswer > slowestMs) {
        slowestMs = now - lastAnswer;
        slowestRequest = currentRequest.load();
    }
    lastAnswer = now;
    SetEvent(requestDone);
}

const char *controlTypeName(CONTROLTYPEID type)
{
    switch (type) {
    case UIA_ButtonControlTypeId: return "Button";
    case UIA_CheckBoxControlTypeId: return "CheckBox";
    case UIA_ComboBoxControlTypeId: return "ComboBox";
    case UIA_EditControlTypeId: return "Edit";
    case UIA_GroupControlTypeId: return "Group";
    case UIA_HyperlinkControlTypeId: return "Hyperlink";
    case UIA_ImageControlTypeId: return "Image";
    case UIA_PaneControlTypeId: return "Pane";
    case UIA_RadioButtonControlTypeId: return "RadioButton";
    case UIA_SpinnerControlTypeId: return "Spinner";
    case UIA_TextControlTypeId: return "Text";
    case UIA_TitleBarControlTypeId: return "TitleBar";
    case UIA_WindowControlTypeId: return "Window";
    case UIA_CustomControlTypeId: return "Custom";
    default: return "Other";
    }
}

IUIAutomation *automation = nullptr;
IUIAutomationCondition *controlView = nullptr;

// One element as a screen reader names it: its control type and "name".
std::string describe(IUIAutomationElement *element)
{
    currentRequest = "an element's control type and name";
    CONTROLTYPEID type = 0;
    BSTR name = nullptr;
    std::string line = SUCCEEDED(element->get_CurrentControlType(&type)) ? controlTypeName(type) : "?";
    if (SUCCEEDED(element->get_CurrentName(&name)) && name) {
        line += " \"" + utf8(std::wstring(name, SysStringLen(name))) + "\"";
        SysFreeString(name);
    }
    answered();
    return line;
}

// The elements under ELEMENT in SCOPE that meet CONDITION (the control
// view's when none is given), as FindAll gives them: Wine 10 has no tree
// walkers (E_NOTIMPL), but finds.
std::vector<IUIAutomationElement *> find(IUIAutomationElement *element, TreeScope scope, const char *what,
                                         IUIAutomationCondition *condition = nullptr)
{
    currentRequest = what;
    IUIAutomationElementArray *array = nullptr;
    const HRESULT result = element->FindAll(scope, condition ? condition : controlView, &array);
    answered();
    std::vector<IUIAutomationElement *> found;
    if (FAILED(result))
        fail(std::string(what) + " failed");
    // Wine 10 gives no array at all where nothing is found.
    if (FAILED(result) || !array)
        return found;
    int length = 0;
    array->get_Length(&length);
    for (int i = 0; i < length; ++i) {
        IUIAutomationElement *each = nullptr;
        if (SUCCEEDED(array->GetElement(i, &each)) && each)
            found.push_back(each);
    }
    array->Release();
    return found;
}

void release(std::vector<IUIAutomationElement *> &elements)
{
    for (IUIAutomationElement *each : elements)
        each->Release();
    elements.clear();
}

// The tree under ELEMENT in the control view, one line an element, two
// spaces deeper for each level.
void walk(IUIAutomationElement *element, int depth, std::vector<std::string> &lines)
{
    lines.push_back(std::string(static_cast<std::size_t>(depth) * 2, ' ') + describe(element));
    if (depth > 12)
        return;
    std::vector<IUIAutomationElement *> children = find(element, TreeScope_Children, "an element's children");
    for (IUIAutomationElement *child : children)
        walk(child, depth + 1, lines);
    release(children);
}

// Lines as they were read against lines as they should be: each line that
// differs is told.
void compare(const char *what, const std::vector<std::string> &read, const std::vector<std::string> &expected)
{
    const std::size_t count = std::max(read.size(), expected.size());
    for (std::size_t i = 0; i < count; ++i) {
        const std::string got = i < read.size() ? read[i] : "(nothing)";
        const std::string want = i < expected.size() ? expected[i] : "(nothing)";
        if (got != want)
            fail(std::string(what) + ", line " + std::to_string(i + 1) + ": read " + got + ", not " + want);
    }
}

// Focus-changed events, each as the line of the element that took the focus.
class FocusEvents : public IUIAutomationFocusChangedEventHandler
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **object) override
    {
        if (iid == IID_IUnknown || iid == IID_IUIAutomationFocusChangedEventHandler) {
            *object = static_cast<IUIAutomationFocusChangedEventHandler *>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
    HRESULT STDMETHODCALLTYPE HandleFocusChangedEvent(IUIAutomationElement *sender) override
    {
        // On the event's own thread: no answered(), which belongs to the walk.
        std::string line = "(no element)";
        CONTROLTYPEID type = 0;
        BSTR name = nullptr;
        if (sender) {
            line = SUCCEEDED(sender->get_CurrentControlType(&type)) ? controlTypeName(type) : "?";
            if (SUCCEEDED(sender->get_CurrentName(&name)) && name) {
                line += " \"" + utf8(std::wstring(name, SysStringLen(name))) + "\"";
                SysFreeString(name);
            }
        }
        {
            const std::lock_guard lock(mutex);
            received.push_back(line);
        }
        SetEvent(arrived);
        return S_OK;
    }

    std::vector<std::string> all()
    {
        const std::lock_guard lock(mutex);
        return received;
    }

    HANDLE arrived = CreateEventW(nullptr, FALSE, FALSE, nullptr);

private:
    std::atomic<ULONG> references{1};
    std::mutex mutex;
    std::vector<std::string> received;
};

void pressKey(WORD key, bool shift)
{
    std::vector<INPUT> inputs;
    const auto add = [&inputs](WORD code, bool up) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = code;
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(input);
    };
    if (shift)
        add(VK_SHIFT, false);
    add(key, false);
    add(key, true);
    if (shift)
        add(VK_SHIFT, true);
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// The element with the keyboard focus among those under WINDOW, as a
// screen reader finds it (Wine 10's GetFocusedElement gives a nameless
// pane of no window).
std::string focusedIn(IUIAutomationElement *window)
{
    VARIANT yes;
    VariantInit(&yes);
    yes.vt = VT_BOOL;
    yes.boolVal = VARIANT_TRUE;
    IUIAutomationCondition *focused = nullptr;
    automation->CreatePropertyCondition(UIA_HasKeyboardFocusPropertyId, yes, &focused);
    currentRequest = "the focused element";
    IUIAutomationElement *found = nullptr;
    const HRESULT result = window->FindFirst(TreeScope_Descendants, focused, &found);
    answered();
    focused->Release();
    if (FAILED(result) || !found)
        return "(nothing focused)";
    std::string line = describe(found);
    found->Release();
    return line;
}

struct Move {
    const char *keys;
    WORD key;
    bool shift;
    const char *focused;
};

// Presses each move's key, waits (within the limit) for the focus-changed
// event it brings, and checks the focus then, found under WINDOW.
void follow(IUIAutomationElement *window, FocusEvents &events, const std::vector<Move> &moves)
{
    for (const Move &move : moves) {
        const std::size_t before = events.all().size();
        currentRequest = move.keys;
        pressKey(move.key, move.shift);
        while (events.all().size() == before) {
            if (WaitForSingleObject(events.arrived, requestTimeLimitMs) != WAIT_OBJECT_0) {
                fail(std::string("no focus-changed event after ") + move.keys);
                break;
            }
        }
        answered();
        const std::string focused = focusedIn(window);
        std::printf("%s: %s\n", move.keys, focused.c_str());
        std::fflush(stdout);
        if (focused != move.focused)
            fail(std::string(move.keys) + " focused " + focused + ", not " + move.focused);
    }
}

// Events as a screen reader would speak them: a window's own event and the
// same control named twice in a row left out.
std::vector<std::string> withoutRepeats(const std::vector<std::string> &lines)
{
    std::vector<std::string> out;
    for (const std::string &line : lines) {
        if (line.rfind("Window ", 0) == 0 || (!out.empty() && out.back() == line))
            continue;
        out.push_back(line);
    }
    return out;
}

HWND findTopLevel(const std::wstring &caption)
{
    const ULONGLONG deadline = GetTickCount64() + windowTimeLimitMs;
    HWND found = nullptr;
    while (!(found = FindWindowW(nullptr, caption.c_str())) || !IsWindowVisible(found)) {
        if (GetTickCount64() > deadline)
            return nullptr;
        Sleep(50);
    }
    return found;
}

IUIAutomationElement *elementOf(HWND handle)
{
    currentRequest = "a window's element (ElementFromHandle)";
    IUIAutomationElement *element = nullptr;
    const HRESULT result = automation->ElementFromHandle(handle, &element);
    answered();
    return SUCCEEDED(result) ? element : nullptr;
}

std::vector<std::string> treeOf(IUIAutomationElement *element, const char *what)
{
    std::vector<std::string> tree;
    walk(element, 0, tree);
    std::printf("%s:\n", what);
    for (const std::string &line : tree)
        std::printf("  %s\n", line.c_str());
    std::fflush(stdout);
    return tree;
}

// The calculator's window and what it holds, in the control view.
// (The groups' choices sit beside their group boxes, in the panels that
// hold both, as the design places them.)
const std::vector<std::string> calculatorTree = {
    "Window \"Ovrik Sound file size calculator\"",
    "  Custom \"\"",
    "    Group \"Продолжительность\"",
    "      Text \"Мин\"",
    "      Text \"Сек\"",
    "    Spinner \"Мин\"",
    "    Spinner \"Сек\"",
    "  Custom \"\"",
    "    Group \"Каналы\"",
    "    RadioButton \"Стерео\"",
    "    RadioButton \"Моно\"",
    "  Custom \"\"",
    "    Group \"Частота\"",
    "    RadioButton \"48000\"",
    "    RadioButton \"44100\"",
    "    RadioButton \"32000\"",
    "    RadioButton \"22000\"",
    "    RadioButton \"11000\"",
    "    RadioButton \"8000\"",
    "    RadioButton \"Нестанд.\"",
    "    Edit \"Нестанд.\"",
    "  Custom \"\"",
    "    Group \"Разрядность\"",
    "    RadioButton \"24\"",
    "    RadioButton \"16\"",
    "    RadioButton \"8\"",
    "    RadioButton \"4\"",
    "  Text \"Размер:\"",
    "  Pane \"\"",
    "    Edit \"Размер:\"",
    "  Button \"О программе\"",
};

const std::vector<std::string> aboutTree = {
    "Window \"About the Ovrik Sound file size calculator\"",
    "  Custom \"\"",
    "    Image \"Ovrik Sound file size calculator icon\"",
    "    Text \"Ovrik Sound file size calculator\"",
    "    Text \"Program version 1.0\"",
    "    Text \"© 2026 Ovrik\"",
    "    Hyperlink \"https://ovrik.example/\"",
    "  Button \"OK\"",
};

DWORD WINAPI runWalk(void *)
{
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {
        fail("CoInitializeEx failed");
        return 1;
    }
    currentRequest = "the UI Automation client (CoCreateInstance CUIAutomation)";
    HRESULT result = CoCreateInstance(CLSID_CUIAutomation, nullptr, CLSCTX_INPROC_SERVER, IID_IUIAutomation,
                                      reinterpret_cast<void **>(&automation));
    answered();
    if (FAILED(result) || FAILED(automation->get_ControlViewCondition(&controlView))) {
        fail("no UI Automation client");
        return 1;
    }

    IUIAutomationElement *calculator = elementOf(window);
    if (!calculator) {
        fail("no element for the calculator's window");
        return 1;
    }
    compare("the calculator's tree", treeOf(calculator, "the calculator's tree"), calculatorTree);
    FocusEvents events;
    currentRequest = "registering for focus-changed events";
    result = automation->AddFocusChangedEventHandler(nullptr, &events);
    answered();
    if (FAILED(result))
        fail("focus-changed events refused");

    const std::string first = focusedIn(calculator);
    std::printf("focused first: %s\n", first.c_str());
    if (first != "RadioButton \"Стерео\"")
        fail("the first focus is on " + first + ", not Стерео");
    SetForegroundWindow(window);
    const std::vector<Move> tabOrder = {
        {"Tab", VK_TAB, false, "RadioButton \"16\""},
        {"Tab", VK_TAB, false, "RadioButton \"44100\""},
        {"Tab", VK_TAB, false, "Spinner \"Мин\""},
        {"Tab", VK_TAB, false, "Spinner \"Сек\""},
        {"Tab", VK_TAB, false, "Edit \"Размер:\""},
        {"Tab", VK_TAB, false, "Button \"О программе\""},
        {"Tab", VK_TAB, false, "RadioButton \"Стерео\""},
        {"Shift+Tab", VK_TAB, true, "Button \"О программе\""},
        {"Shift+Tab", VK_TAB, true, "Edit \"Размер:\""},
        {"Shift+Tab", VK_TAB, true, "Spinner \"Сек\""},
        {"Shift+Tab", VK_TAB, true, "Spinner \"Мин\""},
        {"Shift+Tab", VK_TAB, true, "RadioButton \"44100\""},
        {"Shift+Tab", VK_TAB, true, "RadioButton \"16\""},
        {"Shift+Tab", VK_TAB, true, "RadioButton \"Стерео\""},
        {"Shift+Tab", VK_TAB, true, "Button \"О программе\""},
    };
    follow(calculator, events, tabOrder);

    // Space on "О программе" opens the About box, focused on OK.
    currentRequest = "Space on the About button";
    const std::size_t before = events.all().size();
    pressKey(VK_SPACE, false);
    const HWND about = findTopLevel(aboutTitle);
    answered();
    IUIAutomationElement *aboutBox = about ? elementOf(about) : nullptr;
    if (!aboutBox) {
        fail("no About box after Space on the About button");
    } else {
        while (events.all().size() == before) {
            if (WaitForSingleObject(events.arrived, requestTimeLimitMs) != WAIT_OBJECT_0) {
                fail("no focus-changed event when the About box opened");
                break;
            }
        }
        const std::string focused = focusedIn(aboutBox);
        std::printf("the About box opened: %s\n", focused.c_str());
        if (focused != "Button \"OK\"")
            fail("the About box opened with the focus on " + focused + ", not OK");
        compare("the About box's tree", treeOf(aboutBox, "the About box's tree"), aboutTree);
        follow(aboutBox, events,
               {
                   {"Tab", VK_TAB, false, "Hyperlink \"https://ovrik.example/\""},
                   {"Tab", VK_TAB, false, "Button \"OK\""},
               });
        aboutBox->Release();
        follow(calculator, events, {{"Return", VK_RETURN, false, "Button \"О программе\""}});
    }

    // One event for each move within a window, naming what took the focus.
    // Where the active window changes (the About box opens or closes), Wine
    // adds an event for the window itself and repeats the control's: those
    // are left out of the comparison, but not the order.
    const std::vector<std::string> seen = events.all();
    std::printf("focus-changed events: %zu\n", seen.size());
    for (const std::string &line : seen)
        std::printf("  %s\n", line.c_str());
    std::vector<std::string> expected;
    for (const Move &move : tabOrder)
        expected.push_back(move.focused);
    compare("the focus-changed events of the Tab order",
            std::vector<std::string>(seen.begin(), seen.begin() + std::min(seen.size(), expected.size())), expected);
    expected.insert(expected.end(), {"Button \"OK\"", "Hyperlink \"https://ovrik.example/\"", "Button \"OK\"",
                                     "Button \"О программе\""});
    compare("the focus-changed events, without the windows' own and repeats", withoutRepeats(seen),
            withoutRepeats(expected));

    std::printf("the slowest answer: %.1f s, to: %s (the limit: %lu s)\n", static_cast<double>(slowestMs) / 1000,
                slowestRequest, requestTimeLimitMs / 1000);

    automation->RemoveAllEventHandlers();
    calculator->Release();
    controlView->Release();
    automation->Release();
    CoUninitialize();
    std::fflush(stdout);
    return failures == 0 ? 0 : 1;
}

int usage()
{
    std::printf("usage: uia_walk.exe PROGRAM.exe TITLE ABOUT-TITLE\n");
    return 2;
}

} // namespace

int wmain(int argc, wchar_t *argv[])
{
    if (argc != 4)
        return usage();
    title = argv[2];
    aboutTitle = argv[3];
    std::wstring commandLine = L"\"" + std::wstring(argv[1]) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION program{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &program)) {
        fail("the program did not start");
        return 1;
    }

    // Its window, by its title, while the program lives, for a minute at most.
    const ULONGLONG deadline = GetTickCount64() + windowTimeLimitMs;
    while (!(window = FindWindowW(nullptr, title.c_str())) || !IsWindowVisible(window)) {
        if (GetTickCount64() > deadline || WaitForSingleObject(program.hProcess, 0) == WAIT_OBJECT_0) {
            TerminateProcess(program.hProcess, 1);
            fail("no visible window with the title");
            return 1;
        }
        Sleep(50);
    }

    // The walk on a thread of its own: each request it makes must be
    // answered within the limit, or the walk stops here, saying whether the
    // program had ended, hung, or still answers its window's messages (then
    // the request is stuck between the two processes, in UI Automation).
    requestDone = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    lastAnswer = GetTickCount64();
    HANDLE walk = CreateThread(nullptr, 0, runWalk, nullptr, 0, nullptr);
    DWORD status = 1;
    for (;;) {
        const HANDLE waits[] = {walk, requestDone, program.hProcess};
        const DWORD woke = WaitForMultipleObjects(3, waits, FALSE, requestTimeLimitMs);
        if (woke == WAIT_OBJECT_0) {
            GetExitCodeThread(walk, &status);
            break;
        }
        if (woke == WAIT_OBJECT_0 + 1)
            continue;
        DWORD exitCode = 0;
        char ended[96];
        if (woke == WAIT_OBJECT_0 + 2 && GetExitCodeProcess(program.hProcess, &exitCode)) {
            std::snprintf(ended, sizeof ended, "the program ended, with exit code 0x%08lx,", exitCode);
            fail(std::string(ended) + " during: " + currentRequest.load());
        } else {
            fail("no answer within " + std::to_string(requestTimeLimitMs / 1000) + " s to: " + currentRequest.load()
                 + (windowAnswers() ? "; the program's window still answers messages"
                                    : "; the program's window answers no message either"));
        }
        status = 1;
        break;
    }
    TerminateProcess(program.hProcess, 0);
    WaitForSingleObject(program.hProcess, 10'000);
    std::fflush(stdout);
    // Neither a return nor ExitProcess, which waits for the DLLs' clean-up:
    // a walk that hangs in a call must not hold the process.
    TerminateProcess(GetCurrentProcess(), status);
    return static_cast<int>(status);
}
