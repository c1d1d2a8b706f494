// The program started as Windows starts it maximised or minimised ("start /max", a shortcut's
// "Run"): its main window shows so. Windows only: other systems pass no such request. And the
// program started with Qt's options on its command line, which it leaves alone.
#include <QDir>
#include <QString>
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

struct StartCase {
    const char* name;
    WORD showCommand;
    BOOL (*inState)(HWND);
};

// The program running, started with the show command and the arguments; ended when the test ends.
class StartedProgram {
public:
    explicit StartedProgram(WORD showCommand, const std::wstring& arguments = {}) {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = showCommand;
        std::wstring commandLine = L"\"" +
                                   QDir::toNativeSeparators(QStringLiteral(WC_PROGRAM_FILE)).toStdWString() +
                                   L"\" " + arguments;
        started_ = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                  &startup, &process_);
    }
    ~StartedProgram() {
        if (!started_)
            return;
        if (const HWND window = mainWindow())
            PostMessageW(window, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(process_.hProcess, 20000) != WAIT_OBJECT_0)
            TerminateProcess(process_.hProcess, 1);
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    bool started() const { return started_; }

    // The main window, found by its caption once it shows; null when it does not within 30 s.
    HWND mainWindow() const {
        for (int tries = 0; tries < 300; ++tries) {
            const HWND window = FindWindowW(nullptr, L"fMenuCartovia");
            if (window && IsWindowVisible(window))
                return window;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return nullptr;
    }

private:
    PROCESS_INFORMATION process_{};
    bool started_ = false;
};

class StartedShown : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartedShown, mainWindowShowsAsRequested) {
    StartedProgram program(GetParam().showCommand);
    ASSERT_TRUE(program.started()) << GetLastError();
    const HWND window = program.mainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(GetParam().inState(window));
}

BOOL normal(HWND window) {
    return !IsZoomed(window) && !IsIconic(window);
}

INSTANTIATE_TEST_SUITE_P(Program, StartedShown,
                         ::testing::Values(StartCase{"maximised", SW_SHOWMAXIMIZED, IsZoomed},
                                           StartCase{"minimised", SW_SHOWMINNOACTIVE, IsIconic},
                                           StartCase{"normal", SW_SHOWNORMAL, normal}),
                         [](const auto& info) { return info.param.name; });

// Qt's own options on the command line take no effect: started with "-platform offscreen", the
// program still shows its window on the screen. (Elsewhere a test of the command line checks this
// through a failure on the console, which a Windows program shows in a message box instead.)
TEST(StartedWithQtsOptions, showsItsWindowAllTheSame) {
    StartedProgram program(SW_SHOWNORMAL, L"-platform offscreen");
    ASSERT_TRUE(program.started()) << GetLastError();
    EXPECT_NE(program.mainWindow(), nullptr);
}

} // namespace
