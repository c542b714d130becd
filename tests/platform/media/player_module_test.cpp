// The two player modules as a host meets them: registered by their own exports, created by
// class identifier through the registry, hosted in a window, driven by dispatch identifier.

#include "dispatch_caller.h"
#include "tests/support/module_file.h"
#include "tests/support/output_dir.h"

#include "platform/base/clock.h"
#include "platform/display/headless_display.h"
#include "platform/gdi/png.h"
#include "platform/media/play_state.h"
#include "platform/media/player64_control.h"
#include "platform/media/player7_control.h"
#include "platform/media/sim_picture.h"
#include "platform/ole/com.h"
#include "platform/ole/hosting.h"
#include "platform/win/window_system.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

using namespace kavo::media;
using namespace kavo::test;
using kavo::ole::ComPtr;
using kavo::ole::Variant;

namespace {

using kavo::test::outputDir;

// One module under test. `file` also names the registry file and the PNG file, and `address` does
// double duty: it is the property that opens media and the mark by which the test tells the two
// players apart.
struct Module {
    const char* file;
    CLSID clsid;
    DISPID address;
};

// Gives each test a registry file of its own, named after the module and the process, so that test
// processes running side by side do not see each other's registrations.
class PlayerModuleTest : public ::testing::TestWithParam<Module> {
protected:
    void SetUp() override {
        m_registry = (outputDir() /
                      (std::string("registry-") + GetParam().file + "-" + std::to_string(getpid())))
                         .string();
        // A file left over from an earlier process with the same number could already hold the
        // class, and the first check of the test expects it to be unknown.
        std::filesystem::remove(m_registry);
        setenv("KAVO_REGISTRY", m_registry.c_str(), 1);
        m_previousClock = kavo::installClock(m_clock);
        kavo::win::installDisplay(std::make_shared<kavo::display::HeadlessDisplay>(640, 480));
        CoInitialize(nullptr);
    }
    // Windows go first, while COM and the virtual clock are still there. The registry file is
    // removed last, after COM has been shut down and the variable no longer points to it.
    void TearDown() override {
        kavo::win::resetWindowSystem();
        CoUninitialize();
        kavo::installClock(m_previousClock);
        unsetenv("KAVO_REGISTRY");
        std::filesystem::remove(m_registry);
    }

    std::string m_registry;
    std::shared_ptr<kavo::VirtualClock> m_clock = std::make_shared<kavo::VirtualClock>(0);
    std::shared_ptr<kavo::Clock> m_previousClock;
};

// A global because a window procedure has no access to the test object. It keeps its value from
// one test to the next, so the test sets it to 0 before counting.
int g_hostContextMenus = 0;

LRESULT CALLBACK hostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CONTEXTMENU)
        ++g_hostContextMenus;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace

// Follows a module through its whole life: unknown, registered, created, hosted, playing,
// destroyed and unregistered again.
TEST_P(PlayerModuleTest, RegistersIsCreatedByClassAndShowsItsPicture) {
    const Module& module = GetParam();
    std::string path = modulePath(module.file);
    ComPtr<IDispatch> none;
    // Creation has to fail here first; otherwise the success below would not prove that
    // DllRegisterServer made the difference.
    EXPECT_EQ(CoCreateInstance(module.clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                               none.putVoid()),
              REGDB_E_CLASSNOTREG);
    ASSERT_EQ(callExport(path, "DllRegisterServer"), S_OK) << path;

    ComPtr<IDispatch> player;
    ASSERT_EQ(CoCreateInstance(module.clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                               player.putVoid()),
              S_OK);
    auto hosted = player.query<kavo::ole::IHostedControl>();
    ASSERT_TRUE(hosted);

    WNDCLASS wc{};
    wc.lpfnWndProc = hostProc;
    wc.lpszClassName = "PlayerModuleHost";
    RegisterClass(&wc);
    HWND host = CreateWindowEx(0, "PlayerModuleHost", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480,
                               nullptr, nullptr, nullptr, nullptr);
    HWND window = nullptr;
    ASSERT_EQ(hosted->CreateControlWindow(host, RECT{0, 0, 640, 317}, 100, WS_VISIBLE, &window),
              S_OK);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(GetParent(window), host);
    // A player answers the right-button menu request itself; its container, which offers a
    // menu of its own on the right button, never gets a second request.
    g_hostContextMenus = 0;
    // DefWindowProc hands a child's WM_CONTEXTMENU on to its parent. If the player left the
    // message to it, `hostProc` would count one.
    SendMessage(window, WM_CONTEXTMENU, WPARAM(window), MAKELPARAM(10, 10));
    EXPECT_EQ(g_hostContextMenus, 0);

    ASSERT_EQ(
        put(player.get(), module.address, Variant("sim:module?duration=60&width=640&height=317")),
        S_OK);
    // One player has its play method on the controls sub-object, the other on the control itself.
    if (module.address == player7::kUrl)
        call(part(player.get(), player7::kControls).get(), player7::kPlay);
    else
        call(player.get(), player64::kPlay);
    m_clock->set(12000);
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    // The picture is exactly as large as the control, 640 × 317, so even at its own size it leaves
    // no black border at (5, 5).
    EXPECT_EQ(kavo::win::screenSurface().at(5, 5), colourForName("module"));
    EXPECT_EQ(kavo::gdi::writePng(kavo::win::screenSurface(),
                                  (outputDir() / (std::string(module.file) + ".png")).string()),
              "");

    // The control's window is destroyed through the control, and both references are released,
    // before the host window goes and the module is unregistered.
    EXPECT_EQ(hosted->DestroyControlWindow(), S_OK);
    EXPECT_FALSE(IsWindow(window));
    hosted.reset();
    player.reset();
    DestroyWindow(host);

    EXPECT_EQ(callExport(path, "DllUnregisterServer"), S_OK);
    EXPECT_EQ(CoCreateInstance(module.clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                               none.putVoid()),
              REGDB_E_CLASSNOTREG);
}

// The last argument names the two instances after the player, so a test report shows Player7 or
// Player64 instead of a number.
INSTANTIATE_TEST_SUITE_P(
    BothPlayers, PlayerModuleTest,
    ::testing::Values(Module{"kavoplayer7.so", kPlayer7Clsid, player7::kUrl},
                      Module{"kavoplayer64.so", kPlayer64Clsid, player64::kAddress}),
    [](const auto& info) { return info.param.address == player7::kUrl ? "Player7" : "Player64"; });
