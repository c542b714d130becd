#pragma once
// A test container with the probing control module and the media players registered, a
// profile folder of its own, and the control created by its ProgID.

#include "tests/control/probe.h"
#include "tests/support/test_container.h"

#include "platform/afx/rect.h"
#include "platform/ole/dispatch_driver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace kavo::test {

constexpr char kProbeModule[] = "KAVOPLAYERVER20PROBE.OCX";
constexpr char kRealModule[] = "KAVOPLAYERVER20.OCX";
constexpr char kProgId[] = "KAVOPLAYERVER20.KavoPlayerVer20Ctrl.1";
constexpr int kWidth = 640;
constexpr int kHeight = 480;

class ControlTest : public ::testing::Test {
protected:
    enum class Players { Both, Only64, None };

    ControlTest() = default;
    // A test desktop of the size given (the control's default size stays 640 x 480).
    ControlTest(int desktopWidth, int desktopHeight) : m_container{desktopWidth, desktopHeight} {}

    void SetUp() override {
        const char* output = std::getenv("KAVO_TEST_OUTPUT");
        std::filesystem::path dir = std::filesystem::path(output ? output : ".") / "profile" /
                                    ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        setenv("KAVO_PROFILE_DIR", dir.c_str(), 1);
        ASSERT_EQ(m_container.registerModule(kProbeModule), S_OK);
        // Message boxes and dialogs are answered with OK once recorded.
        desktop().setResponder(
            [](const win::ModalEvent&) -> std::optional<INT_PTR> { return IDOK; });
    }

    void registerPlayers(Players players) {
        if (players == Players::Both) {
            m_container.registerMediaPlayers();
        } else if (players == Players::Only64) {
            ASSERT_EQ(m_container.registerModule("kavoplayer64.so"), S_OK);
        }
    }

    // Creates the control (and the probe once the module is loaded).
    std::unique_ptr<HostedControl> create(int width = kWidth, int height = kHeight) {
        HRESULT hr = S_OK;
        auto control = m_container.create(kProgId, width, height, &hr);
        EXPECT_EQ(hr, S_OK);
        if (!m_probe)
            m_probe = std::make_unique<Probe>(TestContainer::modulePath(kProbeModule));
        return control;
    }

    static bool isTrue(const ole::Variant& value) {
        return value.get().vt == VT_BOOL && value.get().boolVal != 0;
    }
    static bool isFalse(const ole::Variant& value) {
        return value.get().vt == VT_BOOL && value.get().boolVal == 0;
    }
    static double number(const ole::Variant& variant) {
        const VARIANT& value = variant.get();
        switch (value.vt) {
        case VT_R8:
            return value.dblVal;
        case VT_I4:
            return value.lVal;
        case VT_I2:
            return value.iVal;
        default:
            return -12345;
        }
    }

    // A property of the hosted player (or of its sub-object `object`) as a 32-bit number.
    LONG playerLong(DISPID id, DISPID object = 0) {
        static constexpr BYTE kNone[] = VTS_NONE;
        IDispatch* player = m_probe->playerDispatch();
        LPDISPATCH sub = nullptr;
        if (object) {
            ole::invokeHelper(player, object, DISPATCH_PROPERTYGET, VT_DISPATCH, &sub, kNone);
            player = sub;
        }
        LONG value = -777;
        ole::invokeHelper(player, id, DISPATCH_PROPERTYGET, VT_I4, &value, kNone);
        if (sub)
            sub->Release();
        return value;
    }

    // Opens simulated media and lets the clock run `ms`.
    void openSim(HostedControl& control, const std::string& query, std::int64_t ms = 0) {
        EXPECT_TRUE(isTrue(control.call("FileOpen", {"sim:lecture?" + query, "U1", 1, "10:00"})));
        if (ms)
            desktop().advance(ms);
    }

    Desktop& desktop() { return m_container.desktop(); }

    TestContainer m_container{kWidth, kHeight};
    std::unique_ptr<Probe> m_probe;
};

} // namespace kavo::test
