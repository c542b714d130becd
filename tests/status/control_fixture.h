#pragma once
// The fixture of the control's status tests: the test container with the lecture control
// (640 × 480) over the simulated media players, every message box and dialog answered with
// OK, popup menus answered by the test, a report listener on 127.0.0.1, and helpers that
// read the control's events and its report.

#include "tests/platform/inet/listener.h"
#include "tests/support/test_container.h"

#include "control/kavo_player_ver20_ctrl.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kavo::test {

enum class Players { Both, Only64, None };

class ControlTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

    void SetUp() override;
    void TearDown() override;

    // Creates the control; the players registered first decide which one it hosts.
    void createControl(Players players = Players::Both);
    ole::Variant call(const std::string& name, const std::vector<ScriptValue>& args = {}) {
        return control->call(name, args);
    }
    // InitPlayInfo with this viewer and `address`, then FileOpen of `sim:` media of
    // `seconds`.
    void openUnit(const std::string& address, int seconds, const std::string& unit = "U03");
    // Moves the clock by whole seconds, one status tick each.
    void tick(int seconds = 1);
    // The object behind the control window, for the entry points the panel calls.
    CKavoPlayerVer20Ctrl& object() const;

    std::string resultData();
    // The report's B and T values, by key ("B1", "T10").
    std::string field(const std::string& report, const std::string& key);
    std::vector<int> times(const std::string& report);
    std::vector<int> reached(const std::string& report);

    // Events by name, with their first argument as text ("" when there is none).
    std::vector<std::string> events(const std::string& name) const;
    int count(const std::string& name) const { return int(events(name).size()); }
    // The first arguments of the events by name, as numbers.
    std::vector<double> numbers(const std::string& name) const;
    double position() { return numberOf(call("GetPosition")); }
    static double numberOf(ole::Variant value);

    // Popup menus: the answer to the next one (a command, 0 to dismiss) and what it showed.
    struct ShownMenu {
        HMENU menu = nullptr;
        std::vector<std::string> items; // the popup's texts, "&" kept
        std::vector<std::string> marks; // the "BMark" submenu's texts
        std::vector<UINT> markIds;
    };
    void answerMenusWith(UINT command) { m_menuAnswer = command; }
    const std::vector<ShownMenu>& shownMenus() const { return m_menus; }

    // Sends a message to the control window and pumps.
    LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Enters full screen by script (the keyboard help is answered with OK).
    void enterFullScreen();
    HWND playerWindow() const;
    RECT playerRect() const;
    // The hosted player's rate property (0 without a player).
    double playerRate() const;

    TestContainer container{kWidth, kHeight};
    std::unique_ptr<HostedControl> control;

private:
    std::optional<INT_PTR> answer(const win::ModalEvent& event);
    std::filesystem::path m_profiles;
    UINT m_menuAnswer = 0;
    std::vector<ShownMenu> m_menus;
};

} // namespace kavo::test
