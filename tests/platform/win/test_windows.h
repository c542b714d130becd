#pragma once
// A fixture for the window-system tests: the test desktop, two window classes (with and
// without CS_DBLCLKS) whose procedure records the messages a test asks for, in order, as
// "name:MESSAGE", and lets a test answer chosen messages itself.

#include "platform/win/loop.h"
#include "platform/win/window_system.h"
#include "tests/support/desktop.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kavo::test {

constexpr char kRecordingClass[] = "KavoRecording";  // CS_DBLCLKS, white background
constexpr char kPlainClass[] = "KavoRecordingPlain"; // no CS_DBLCLKS, no background

std::string messageName(UINT message);

class WindowTest : public ::testing::Test {
protected:
    using Handler = std::function<LRESULT(HWND, WPARAM, LPARAM)>;

    void SetUp() override;
    void TearDown() override;

    HWND make(const std::string& name, DWORD style, RECT rect, HWND parent = nullptr, int id = 0,
              const char* className = kRecordingClass, DWORD exStyle = 0);
    void record(std::initializer_list<UINT> messages) { m_recorded.insert(messages); }
    void on(HWND hwnd, UINT message, Handler handler) {
        m_handlers[{hwnd, message}] = std::move(handler);
    }
    // The log so far, then cleared.
    std::vector<std::string> takeLog();
    const std::string& nameOf(HWND hwnd);

    static LRESULT CALLBACK recordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    Desktop desktop{640, 480};
    std::vector<std::string> m_log;

private:
    static WindowTest* s_current;
    std::set<UINT> m_recorded;
    std::map<HWND, std::string> m_names;
    std::map<std::pair<HWND, UINT>, Handler> m_handlers;
    std::string m_pendingName;
};

} // namespace kavo::test
