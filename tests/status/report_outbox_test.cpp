// The control's reports through the outbox, against a site on 127.0.0.1 that is down, then
// up: kept when they fail, sent again first at the next delivery, once each; the unit a page
// leaves by its own FileOpen is reported, and a pick in the panel's unit list reports once;
// a later control sends what an earlier one left.
#include "tests/platform/inet/listener.h"
#include "tests/status/report_site.h"
#include "tests/support/control_fixture.h"

#include "panel/panel_items.h"
#include "status/report_outbox.h"

#include <chrono>
#include <functional>
#include <thread>

namespace kavo::test {
namespace {

std::string unitOf(const std::string& query) {
    const std::size_t at = query.find("&UCD=");
    return at == std::string::npos ? "?" : query.substr(at + 5, query.find('&', at + 5) - at - 5);
}

class ReportOutboxTest : public ControlTest {
protected:
    static std::string address(int port) { return "127.0.0.1:" + std::to_string(port) + "/r"; }
    // The report files in the outbox beside the module's profile.
    std::size_t waitingCount() {
        const auto folder = outboxFolder();
        std::error_code error;
        std::size_t count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error))
            count += entry.path().extension() == ".report" ? 1 : 0;
        return count;
    }
    void destroyControl() {
        control->destroy();
        m_container.desktop().pump();
    }
    // The page answers SelectDanwonList with FileOpen of the chosen unit, as pages do.
    void answerSwitchesWithFileOpen() {
        control->onEvent([this](const FiredEvent& event) {
            if (event.name == "SelectDanwonList")
                call("FileOpen", {"sim:lecture?duration=100", textOf(ole::Variant(event.args[0])),
                                  1, "20261218"});
        });
    }
    // Opens the panel's unit list and clicks its entry `index`, as the viewer does.
    void pickUnit(int index) {
        HWND list = nullptr;
        for (HWND child = GetWindow(control->window(), GW_CHILD); child && !list;
             child = GetWindow(child, GW_HWNDNEXT))
            list = GetDlgItem(child, panel::kUnitListId);
        ASSERT_TRUE(list) << "the control has its panel";
        RECT face{};
        GetWindowRect(list, &face);
        m_container.desktop().click({(face.left + face.right) / 2, (face.top + face.bottom) / 2});
        HWND rows = FindWindow("ComboLBox", nullptr);
        ASSERT_TRUE(rows && IsWindowVisible(rows)) << "the list opened";
        RECT area{};
        GetWindowRect(rows, &area);
        const int height = int(SendMessage(list, CB_GETITEMHEIGHT, 0, 0));
        m_container.desktop().click({area.left + 20, area.top + 1 + index * height + height / 2});
    }
    // Whether `done` becomes true within a few seconds (it is asked every 10 ms).
    static bool eventually(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }
    static std::vector<std::string> units(ReportSite& site) {
        std::vector<std::string> found;
        for (const std::string& query : site.queries())
            found.push_back(unitOf(query));
        return found;
    }
};

TEST_F(ReportOutboxTest, ASwitchWhileTheSiteIsDownKeepsTheReportForTheNextSwitch) {
    const int port = freePort();
    createControl();
    answerSwitchesWithFileOpen();
    openUnit(address(port), 100, "U01");
    tick(21);
    const std::string first = resultData();
    m_probe->selectUnit("U02");
    EXPECT_EQ(m_container.messageBoxTexts(), (std::vector<std::string>{"Send Error\n"}));
    EXPECT_EQ(waitingCount(), 1u);
    tick(11);
    const std::string second = resultData();

    ReportSite site(port);
    m_probe->selectUnit("U03");
    const auto requests = site.requests();
    ASSERT_EQ(requests.size(), 2u);
    // The waiting report is the request it was, sent again; then the current one.
    EXPECT_EQ(requests[0].query(), first);
    EXPECT_FALSE(requests[0].resent.empty());
    EXPECT_EQ(requests[1].query(), second);
    EXPECT_TRUE(requests[1].resent.empty());
    EXPECT_EQ(m_container.messageBoxTexts().size(), 1u);
    EXPECT_EQ(waitingCount(), 0u);
    destroyControl();
    EXPECT_EQ(units(site), (std::vector<std::string>{"U01", "U02", "U03"}));
}

TEST_F(ReportOutboxTest, APageMovingOnByFileOpenReportsTheUnitItLeavesFirst) {
    ReportSite site;
    createControl();
    openUnit(address(site.port()), 100, "U01");
    tick(21);
    const std::string first = resultData();
    call("FileOpen", {"sim:lecture?duration=100", "U02", 1, "20261218"});
    // Reported before the new unit's first tick, with the position the first unit had.
    ASSERT_EQ(site.queries(), (std::vector<std::string>{first}));
    EXPECT_NE(first.find("&UCD=U01&"), std::string::npos);
    EXPECT_NE(first.find("&ET=21&"), std::string::npos) << first;
    EXPECT_NE(resultData().find("&UCD=U02&"), std::string::npos);
    // A unit opened and left before a tick has nothing to report.
    call("FileOpen", {"sim:lecture?duration=100", "U03", 1, "20261218"});
    EXPECT_EQ(site.queries().size(), 1u);
    tick(3);
    destroyControl();
    EXPECT_EQ(units(site), (std::vector<std::string>{"U01", "U03"}));
    EXPECT_TRUE(m_container.messageBoxTexts().empty());
}

// The viewer picks the next unit in the panel's list (the page answers with FileOpen, which
// has nothing more to send), then the page moves on by itself: one report per unit.
TEST_F(ReportOutboxTest, AfterASwitchThroughTheUnitListOneReportPerUnit) {
    ReportSite site;
    createControl();
    answerSwitchesWithFileOpen();
    call("SetCtrlName", {"강사", "강좌", "단원", "단원 목록"});
    for (const char* unit : {"U01", "U02", "U03"})
        call("SetDanWonList",
             {unit, std::string("단원 ") + unit, unit == std::string("U01") ? 1 : 0});
    openUnit(address(site.port()), 100, "U01");
    tick(5);
    pickUnit(1);
    EXPECT_EQ(events("SelectDanwonList"), (std::vector<std::string>{"U02"}));
    EXPECT_EQ(units(site), (std::vector<std::string>{"U01"}));
    tick(5);
    call("FileOpen", {"sim:lecture?duration=100", "U03", 1, "20261218"});
    tick(5);
    destroyControl();
    EXPECT_EQ(units(site), (std::vector<std::string>{"U01", "U02", "U03"}));
    EXPECT_TRUE(m_container.messageBoxTexts().empty());
}

TEST_F(ReportOutboxTest, AServerErrorKeepsTheReportWithoutTellingTheViewer) {
    ReportSite site;
    // Only the switch's report meets the server error: the waiting copy's next try, by the
    // resender or at destruction, whichever comes first, is answered 404 and ends its wait.
    site.answerNextWith(503);
    site.answerWith(404);
    createControl();
    openUnit(address(site.port()), 100, "U01");
    tick(4);
    m_probe->selectUnit("U02");
    EXPECT_TRUE(m_container.messageBoxTexts().empty());
    EXPECT_LE(waitingCount(), 1u);
    destroyControl();
    // Kept, sent again, then the report at destruction (the page did not answer the switch).
    EXPECT_EQ(units(site), (std::vector<std::string>{"U01", "U01", "U01"}));
    EXPECT_TRUE(m_container.messageBoxTexts().empty());
    EXPECT_EQ(waitingCount(), 0u);
}

// A report waits for a server that accepts and never answers. Neither playback nor the
// close waits for it: the viewer's report to the live site arrives at once, and the waiting
// one stays in the outbox for a later run.
TEST_F(ReportOutboxTest, NeitherPlaybackNorTheCloseWaitsForAWaitingReport) {
    kavo::inet::setTimeouts({5000, 10000});
    Listener silent("", false);
    const std::string hanging = address(silent.port());
    ASSERT_TRUE(status::ReportOutbox(outboxFolder()).add({hanging, "ID=waiting", 1}));
    ReportSite site;
    createControl();
    openUnit(address(site.port()), 100, "U01");
    using Clock = std::chrono::steady_clock;
    const auto playing = Clock::now();
    tick(5);
    EXPECT_LT(Clock::now() - playing, std::chrono::seconds(4)) << "playback waited";
    EXPECT_TRUE(eventually([&] { return !silent.requests().empty(); })) << "it is being sent";
    const auto closing = Clock::now();
    destroyControl();
    EXPECT_LT(Clock::now() - closing, std::chrono::seconds(4)) << "the close waited";
    EXPECT_EQ(units(site), (std::vector<std::string>{"U01"}));
    EXPECT_TRUE(m_container.messageBoxTexts().empty());
    std::vector<std::string> waiting;
    for (const auto& report : status::ReportOutbox(outboxFolder()).waiting())
        waiting.push_back(report.record.query);
    EXPECT_EQ(waiting, std::vector<std::string>{"ID=waiting"});
}

// Reports wait for a slow site while the viewer switches units: the switch's report comes
// after them, and each arrives once.
TEST_F(ReportOutboxTest, TheCurrentReportComesAfterTheOnesWaitingForItsServer) {
    ReportSite site;
    site.delayAnswers(200);
    for (int n = 0; n < 3; ++n)
        ASSERT_TRUE(status::ReportOutbox(outboxFolder())
                        .add({address(site.port()), "ID=w" + std::to_string(n), n}));
    createControl();
    answerSwitchesWithFileOpen();
    openUnit(address(site.port()), 100, "U01");
    tick(2);
    EXPECT_TRUE(eventually([&] { return !site.requests().empty(); })) << "the resender runs";
    m_probe->selectUnit("U02");
    tick(2);
    destroyControl();
    EXPECT_EQ(units(site), (std::vector<std::string>{"?", "?", "?", "U01", "U02"}));
    const auto queries = site.queries();
    ASSERT_EQ(queries.size(), 5u);
    EXPECT_EQ(queries[0], "ID=w0");
    EXPECT_EQ(queries[1], "ID=w1");
    EXPECT_EQ(queries[2], "ID=w2");
    EXPECT_TRUE(m_container.messageBoxTexts().empty());
    EXPECT_EQ(waitingCount(), 0u);
}

// With the site down, the page's FileOpen of U02 shows "Send Error"; a page timer opens U03
// while the box is open. That open waits for the first to finish and then comes last: U01 is
// kept once, U02 (left before a tick) has nothing to report, and U03 is reported once.
TEST_F(ReportOutboxTest, AFileOpenWhileTheSendErrorBoxIsOpenWaitsItsTurn) {
    const int port = freePort();
    createControl();
    openUnit(address(port), 100, "U01");
    tick(3);
    bool reopened = false;
    m_container.desktop().setResponder([&](const win::ModalEvent& event) -> std::optional<INT_PTR> {
        if (!reopened && event.text == "Send Error\n") {
            reopened = true;
            EXPECT_TRUE(textOf(call("FileOpen",
                                    {"sim:lecture?duration=100", "U03", 1, "20261218"})) != "0");
        }
        return IDOK;
    });
    call("FileOpen", {"sim:lecture?duration=100", "U02", 1, "20261218"});
    EXPECT_TRUE(reopened);
    EXPECT_NE(resultData().find("&UCD=U03&"), std::string::npos) << "the later open came last";
    tick(3);
    destroyControl();
    std::vector<std::string> kept;
    for (const auto& waiting : status::ReportOutbox(outboxFolder()).waiting())
        kept.push_back(unitOf(waiting.record.query));
    EXPECT_EQ(kept, (std::vector<std::string>{"U01", "U03"}));
}

// What a control destroyed while the site was down left goes once a later control plays,
// not while it is being created, and without a message.
TEST_F(ReportOutboxTest, ALaterControlSendsWhatWaitedOncePlaybackStarts) {
    const int port = freePort();
    createControl();
    openUnit(address(port), 100, "U01");
    tick(7);
    const std::string left = resultData();
    destroyControl();
    control.reset();
    EXPECT_EQ(m_container.messageBoxTexts(), (std::vector<std::string>{"Send Error\n"}));
    EXPECT_EQ(waitingCount(), 1u);

    ReportSite site(port);
    control = create();
    ASSERT_TRUE(control);
    EXPECT_TRUE(site.requests().empty());
    call("InitPlayInfo", {"", "kim01", "R000123", "LC0042", "10.0.0.7", 0});
    call("FileOpen", {"sim:lecture?duration=100", "U02", 1, "20261218"});
    EXPECT_TRUE(site.requests().empty());
    tick(3);
    // Sent on the resender's thread, while playback goes on.
    EXPECT_TRUE(eventually([&] { return waitingCount() == 0; }));
    ASSERT_EQ(site.queries(), (std::vector<std::string>{left}));
    EXPECT_FALSE(site.requests()[0].resent.empty());
    tick(3);
    EXPECT_EQ(site.requests().size(), 1u);
    EXPECT_EQ(m_container.messageBoxTexts().size(), 1u);
}

} // namespace
} // namespace kavo::test
