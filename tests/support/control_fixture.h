#pragma once
// The fixture of the tests that meet the lecture control: the test container with the
// probing control module (the control's own sources with a probe, tests/control) over the
// simulated media players, a profile folder emptied for each test, every message box and
// dialog answered with OK, popup menus answered by the test, and helpers that read the
// control's events, its report and its hosted player. The tests reach the control only
// through the container's calls and the probe.

#include "tests/support/probe.h"
#include "tests/support/test_container.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kavo::test {

constexpr char kProbeModule[] = "KAVOPLAYERVER20PROBE.OCX";
constexpr char kRealModule[] = "KAVOPLAYERVER20.OCX";
constexpr char kProgId[] = "KAVOPLAYERVER20.KavoPlayerVer20Ctrl.1";

class ControlTest : public ::testing::Test {
protected:
    // The media players registered before the control is created: the control hosts the
    // first it can create.
    enum class Players { Both, Only64, None };

    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

    ControlTest() = default;
    // A test desktop of the size given (the control's default size stays 640 x 480).
    ControlTest(int desktopWidth, int desktopHeight) : m_container{desktopWidth, desktopHeight} {}

    void SetUp() override;
    void TearDown() override;

    void registerPlayers(Players players);
    // Creates a control (and the probe once the module is loaded).
    std::unique_ptr<HostedControl> create(int width = kWidth, int height = kHeight);
    // Registers `players` and creates the fixture's own control, 640 x 480.
    void createControl(Players players = Players::Both);
    ole::Variant call(const std::string& name, const std::vector<ScriptValue>& args = {}) {
        return control->call(name, args);
    }
    // InitPlayInfo with this viewer and `address`, then FileOpen of `sim:` media of
    // `seconds`.
    void openUnit(const std::string& address, int seconds, const std::string& unit = "U03");
    // FileOpen of simulated media with `query`, then `ms` of the clock.
    void openSim(HostedControl& hosted, const std::string& query, std::int64_t ms = 0);
    // Moves the clock by whole seconds, one status tick each.
    void tick(int seconds = 1) { desktop().advance(1000 * std::int64_t(seconds)); }

    static bool isTrue(const ole::Variant& value) {
        return value.get().vt == VT_BOOL && value.get().boolVal != 0;
    }
    static bool isFalse(const ole::Variant& value) {
        return value.get().vt == VT_BOOL && value.get().boolVal == 0;
    }
    // A script result as a number (VT_R8, VT_I4 or VT_I2 as they are; -12345 otherwise).
    static double number(const ole::Variant& variant);
    // A script result changed to a number (-12345.0 when it cannot be).
    static double numberOf(ole::Variant value);
    double position() { return numberOf(call("GetPosition")); }

    std::string resultData();
    // The report's B and T values, by key ("B1", "T10").
    std::string field(const std::string& report, const std::string& key);
    std::vector<int> times(const std::string& report);
    std::vector<int> reached(const std::string& report);
    // The folder of the reports waiting beside the probing module's profile.
    std::filesystem::path outboxFolder() const;

    // Events of the fixture's control by name, with their first argument as text ("" when
    // there is none), and their first arguments as numbers.
    std::vector<std::string> events(const std::string& name) const;
    int count(const std::string& name) const { return int(events(name).size()); }
    std::vector<double> numbers(const std::string& name) const;

    // Popup menus: the answer to the next one (a command, 0 to dismiss) and what it showed.
    struct ShownMenu {
        HMENU menu = nullptr;
        std::vector<std::string> items; // the popup's texts, "&" kept
        std::vector<std::string> marks; // the "BMark" submenu's texts
        std::vector<UINT> markIds;
    };
    void answerMenusWith(UINT command) { m_menuAnswer = command; }
    const std::vector<ShownMenu>& shownMenus() const { return m_menus; }

    // Sends a message to the fixture's control window and pumps.
    LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Enters full screen by script (the keyboard help is answered with OK).
    void enterFullScreen();
    HWND playerWindow() const { return m_probe->playerWindow(); }
    RECT playerRect() const;
    // A property of the hosted player (or of its sub-object `object`) as a 32-bit number.
    LONG playerLong(DISPID id, DISPID object = 0);
    // The hosted player's rate property (0 without a player).
    double playerRate();

    Desktop& desktop() { return m_container.desktop(); }

    TestContainer m_container{kWidth, kHeight};
    std::unique_ptr<Probe> m_probe;
    // The control of createControl.
    std::unique_ptr<HostedControl> control;

private:
    std::optional<INT_PTR> answer(const win::ModalEvent& event);
    std::filesystem::path m_profiles;
    UINT m_menuAnswer = 0;
    std::vector<ShownMenu> m_menus;
};

} // namespace kavo::test
