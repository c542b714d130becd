// The headless display's sleep and wake-up; the window display, opened from its own module,
// refusing to open without a display instead of falling back to an invisible one, and leaving
// SDL's symbols out of the program's global scope.
#include "platform/display/headless_display.h"
#include "platform/display/window_display.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

using kavo::display::HeadlessDisplay;

TEST(HeadlessDisplay, AWakeFromAnotherThreadEndsTheWait) {
    HeadlessDisplay display(320, 200);
    EXPECT_EQ(display.screen().width(), 320);
    EXPECT_EQ(display.screen().height(), 200);
    // The sleep gives the main thread time to enter its wait before the wake comes; the opposite
    // order is tested further down.
    std::thread waker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        display.wake();
    });
    display.wait(-1); // returns only because of the wake
    waker.join();

    display.wake();
    display.wait(-1); // a wake that came before the wait is not lost
    auto start = std::chrono::steady_clock::now();
    display.wait(10);
    // Half the requested 10 ms is enough, which leaves room for coarse timing. The check also
    // shows that a wait uses up the wake that ended it, since a leftover one would end this wait
    // at once.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(5))
        << "with no wake pending the wait lasts its timeout";
}

// Unsets DISPLAY for its lifetime.
class WithoutX11Display {
public:
    WithoutX11Display() {
        if (const char* display = std::getenv("DISPLAY"))
            m_saved = display;
        unsetenv("DISPLAY");
    }
    ~WithoutX11Display() {
        if (!m_saved.empty())
            setenv("DISPLAY", m_saved.c_str(), 1);
    }

private:
    std::string m_saved;
};

TEST(WindowDisplay, WithoutAnX11DisplayOpeningFailsWithAReason) {
    WithoutX11Display noDisplay;
    std::string error;
    auto display = kavo::display::openWindowDisplay(100, 100, "nowhere", error);
    EXPECT_EQ(display, nullptr);
    // SDL's own reason: the module was found beside the platform library and its factory ran.
    EXPECT_NE(error.find("X11"), std::string::npos) << error;
    EXPECT_EQ(error.find("cannot load"), std::string::npos) << error;
}

TEST(WindowDisplay, TheModuleAndSdlStayOutOfTheGlobalScope) {
    WithoutX11Display noDisplay;
    std::string error;
    kavo::display::openWindowDisplay(100, 100, "nowhere", error);
    const char* bin = std::getenv("KAVO_BIN");
    ASSERT_TRUE(bin);
    std::string module = std::string(bin) + "/libkavodisplay_sdl.so";
    void* loaded = dlopen(module.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    ASSERT_NE(loaded, nullptr) << "opening a window loads the module";
    EXPECT_NE(dlsym(loaded, kavo::display::kWindowDisplayFactory), nullptr);
    dlclose(loaded);
    for (const char* symbol : {kavo::display::kWindowDisplayFactory, "SDL_Init", "XOpenDisplay"})
        EXPECT_EQ(dlsym(RTLD_DEFAULT, symbol), nullptr) << symbol;
}

TEST(WinShow, WritesAHeadlessSnapshotAndRefusesUnknownArguments) {
    const char* bin = std::getenv("KAVO_BIN");
    const char* output = std::getenv("KAVO_TEST_OUTPUT");
    ASSERT_TRUE(bin && output);
    std::filesystem::create_directories(output);
    std::string png = std::string(output) + "/winshow-snapshot.png";
    // A snapshot left by an earlier run would satisfy the signature check even if the program
    // wrote nothing.
    std::filesystem::remove(png);
    std::string program = std::string(bin) + "/kavo-winshow";
    EXPECT_EQ(std::system((program + " --snapshot " + png).c_str()), 0);
    std::ifstream file(png, std::ios::binary);
    char signature[8] = {};
    file.read(signature, sizeof signature);
    // A PNG file starts with the byte 0x89 and then these three letters. If the file is missing
    // the buffer stays zero and the comparison fails.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    int status = std::system((program + " --bogus 2>/dev/null").c_str());
    // std::system returns a wait status, not the exit code: exit code 2 arrives as 0x0200.
    EXPECT_EQ(WEXITSTATUS(status), 2);
}
