// The viewing report end to end: its text as the page fetches it, and its delivery to a
// listener on 127.0.0.1 at destruction and on a unit switch.
#include "tests/support/control_fixture.h"

#include "tests/platform/inet/listener.h"

namespace kavo::test {
namespace {

const char kOk[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
// The end of a report in which no tenth was reached; it follows directly after the ET value.
const std::string kEmptyRecord = "&B1=0&B2=0&B3=0&B4=0&B5=0&B6=0&B7=0&B8=0&B9=0&B10=0"
                                 "&T1=0&T2=0&T3=0&T4=0&T5=0&T6=0&T7=0&T8=0&T9=0&T10=0";

// Without a line break, find returns npos and substr gives the whole text.
std::string firstLine(const std::string& head) {
    return head.substr(0, head.find("\r\n"));
}

class ReportTest : public ControlTest {
protected:
    std::string hostOf(const Listener& listener) {
        return "127.0.0.1:" + std::to_string(listener.port());
    }
    // Leaves the control pointer set, so TearDown calls destroy() on the same control a second
    // time.
    void destroyControl() {
        control->destroy();
        m_container.desktop().pump();
    }
};

// The report has its own field order: IP is the fifth argument of InitPlayInfo but stands after
// LHF, which comes from FileOpen. Media of 100 s has tenths of 10 s, so after 12 ticks ET is 12
// and the first tenth carries second 10.
TEST_F(ReportTest, TextRightAfterOpeningWithANegativeFlag) {
    createControl();
    call("InitPlayInfo", {"site/r.asp", "kim01", "R000123", "LC0042", "10.0.0.7", 0});
    call("FileOpen", {"sim:lecture?duration=100", "U03", -2, "20261218"});
    EXPECT_EQ(resultData(), "ID=kim01&LRN=R000123&LHF=-2&IP=10.0.0.7&LCD=LC0042&UCD=U03&TM=20261218"
                            "&ET=0" +
                                kEmptyRecord);
    tick(12);
    EXPECT_EQ(resultData(), "ID=kim01&LRN=R000123&LHF=-2&IP=10.0.0.7&LCD=LC0042&UCD=U03&TM=20261218"
                            "&ET=12&B1=1&B2=0&B3=0&B4=0&B5=0&B6=0&B7=0&B8=0&B9=0&B10=0"
                            "&T1=10&T2=0&T3=0&T4=0&T5=0&T6=0&T7=0&T8=0&T9=0&T10=0");
}

// FileOpen is not called here, so UCD and TM, which it supplies, stay empty and LHF stays 0. ET=-1
// tells a missing player from one standing at second 0.
TEST_F(ReportTest, WithoutAPlayerTheEndTimeIsMinusOne) {
    createControl(Players::None);
    call("InitPlayInfo", {"", "kim01", "R000123", "LC0042", "10.0.0.7", 0});
    EXPECT_EQ(resultData(),
              "ID=kim01&LRN=R000123&LHF=0&IP=10.0.0.7&LCD=LC0042&UCD=&TM=&ET=-1" + kEmptyRecord);
}

// The unit switch has no report to deliver, yet its event must still reach the page.
TEST_F(ReportTest, WithoutInitPlayInfoTheIdentityIsEmptyAndNothingIsSent) {
    createControl();
    EXPECT_EQ(resultData(), "ID=&LRN=&LHF=0&IP=&LCD=&UCD=&TM=&ET=0" + kEmptyRecord);
    Listener site(kOk);
    m_probe->selectUnit("U02");
    EXPECT_EQ(events("SelectDanwonList"), (std::vector<std::string>{"U02"}));
    destroyControl();
    EXPECT_TRUE(site.requests().empty());
    EXPECT_TRUE(m_container.messageBoxTexts().empty());
}

TEST_F(ReportTest, SentAtDestructionAsAGetOfThePathWithTheReport) {
    Listener site(kOk);
    createControl();
    openUnit(hostOf(site) + "/lms/report.asp", 100);
    tick(11);
    // Read before destruction and with no tick in between, so the request must carry exactly this
    // text.
    const std::string report = resultData();
    destroyControl();
    const auto heads = site.requests();
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_EQ(firstLine(heads[0]), "GET /lms/report.asp?" + report + " HTTP/1.1");
    EXPECT_NE(heads[0].find("\r\nHost: " + hostOf(site) + "\r\n"), std::string::npos) << heads[0];
    EXPECT_NE(report.find("&ET=11&B1=1&"), std::string::npos) << report;
    EXPECT_TRUE(m_container.messageBoxTexts().empty());
}

// Left in place, "#viewed" would come before the "?" and turn the whole report into part of the
// fragment.
TEST_F(ReportTest, AFragmentInTheAddressIsDroppedAndTheReportSent) {
    Listener site(kOk);
    createControl();
    openUnit(hostOf(site) + "/lms/report.asp#viewed", 100);
    tick(3);
    const std::string report = resultData();
    destroyControl();
    const auto heads = site.requests();
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_EQ(firstLine(heads[0]), "GET /lms/report.asp?" + report + " HTTP/1.1");
}

// The .example domain is reserved and has no real host, so the request can arrive only by way of
// the proxy. A proxy gets the full address in the request line, while Host still names the target.
TEST_F(ReportTest, SentThroughTheProxyOfTheEnvironment) {
    Listener proxy(kOk);
    setenv("http_proxy", ("http://" + hostOf(proxy)).c_str(), 1);
    createControl();
    openUnit("lecture.example/report.asp", 100);
    destroyControl();
    const auto heads = proxy.requests();
    ASSERT_EQ(heads.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // line has this prefix.
    EXPECT_EQ(
        firstLine(heads[0]).rfind("GET http://lecture.example/report.asp?ID=kim01&LRN=R000123&", 0),
        0u)
        << heads[0];
    EXPECT_NE(heads[0].find("\r\nHost: lecture.example\r\n"), std::string::npos) << heads[0];
}

// Sent raw, the "&" in the user id would start a new field, "#" would cut the query off and the
// line break would end the request line. The Hangul syllable travels as its two bytes in code page
// 949, B1 and E8, each encoded by itself.
TEST_F(ReportTest, UnsafeBytesAreEncodedInTheRequestAndRawInTheText) {
    Listener site(kOk);
    createControl();
    call("InitPlayInfo", {hostOf(site) + "/r", "a&b c", "R1", "김", "10.0.0.7", 0});
    call("FileOpen", {"sim:lecture?duration=100", "U#1", 1, "x\r\ny+%"});
    const std::string raw = resultData();
    EXPECT_EQ(raw.rfind("ID=a&b c&LRN=R1&LHF=1&IP=10.0.0.7&LCD=김&UCD=U#1&TM=x\r\ny+%&ET=0&", 0),
              0u)
        << raw;
    destroyControl();
    const auto heads = site.requests();
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_EQ(firstLine(heads[0]),
              "GET /r?ID=a%26b%20c&LRN=R1&LHF=1&IP=10.0.0.7&LCD=%B1%E8&UCD=U%231"
              "&TM=x%0D%0Ay%2B%25&ET=0" +
                  kEmptyRecord + " HTTP/1.1");
}

// A refused connection must end in exactly one message box.
TEST_F(ReportTest, NothingListeningShowsSendError) {
    createControl();
    openUnit("127.0.0.1:" + std::to_string(closedPort()) + "/r", 100);
    destroyControl();
    EXPECT_EQ(m_container.messageBoxTexts(), (std::vector<std::string>{"Send Error\n"}));
}

// An address without a slash splits into an object and no host. The proxy is there as a witness:
// an attempted request would show up in its list, so an empty list means that nothing was sent.
TEST_F(ReportTest, AnAddressWithoutAHostShowsNothing) {
    Listener proxy(kOk);
    setenv("http_proxy", ("http://" + hostOf(proxy)).c_str(), 1);
    createControl();
    openUnit("report.asp", 100);
    destroyControl();
    EXPECT_TRUE(m_container.messageBoxTexts().empty());
    EXPECT_TRUE(proxy.requests().empty());
}

// Covers both occasions for a delivery, the unit switch and the destruction, with the proxy again
// as the witness.
TEST_F(ReportTest, NoAddressNoRequest) {
    Listener proxy(kOk);
    setenv("http_proxy", ("http://" + hostOf(proxy)).c_str(), 1);
    createControl();
    openUnit("", 100);
    m_probe->selectUnit("U04");
    destroyControl();
    EXPECT_TRUE(proxy.requests().empty());
    EXPECT_TRUE(m_container.messageBoxTexts().empty());
}

TEST_F(ReportTest, AUnitSwitchSendsTheReportBeforeTheEvent) {
    Listener site(kOk);
    createControl();
    openUnit(hostOf(site) + "/r", 100, "U01");
    tick(21);
    std::vector<size_t> requestsAtEvent;
    // The handler counts the requests at the moment of the event, so a count of 1 shows that the
    // report had arrived before the page heard of the switch.
    control->onEvent([&](const FiredEvent& event) {
        if (event.name == "SelectDanwonList")
            requestsAtEvent.push_back(site.requests().size());
    });
    m_probe->selectUnit("U02");
    ASSERT_EQ(requestsAtEvent, (std::vector<size_t>{1}));
    // The report names U01, the unit being left, not U02, which was just chosen; 21 ticks have
    // recorded seconds 10 and 20.
    EXPECT_NE(firstLine(site.requests()[0]).find("&UCD=U01&"), std::string::npos);
    EXPECT_NE(firstLine(site.requests()[0]).find("&T1=10&T2=20&"), std::string::npos);
    // The page answers with the next unit; destruction reports that one.
    call("FileOpen", {"sim:lecture?duration=100", "U02", 1, "20261218"});
    destroyControl();
    const auto heads = site.requests();
    ASSERT_EQ(heads.size(), 2u);
    EXPECT_NE(firstLine(heads[1]).find("&UCD=U02&"), std::string::npos);
    // The blank after the record is the one before "HTTP/1.1", so nothing follows T10. Opening U02
    // has cleared the times of U01.
    EXPECT_NE(firstLine(heads[1]).find("&ET=0" + kEmptyRecord + " "), std::string::npos)
        << heads[1];
}

// The closing InitPlayInfo blanks the address, which leaves the destroy() in TearDown nothing to
// deliver.
TEST_F(ReportTest, AFailedDeliveryDoesNotStopTheEvent) {
    createControl();
    openUnit("127.0.0.1:" + std::to_string(closedPort()) + "/r", 100);
    m_probe->selectUnit("U09");
    EXPECT_EQ(m_container.messageBoxTexts(), (std::vector<std::string>{"Send Error\n"}));
    EXPECT_EQ(events("SelectDanwonList"), (std::vector<std::string>{"U09"}));
    // No second attempt at destruction.
    call("InitPlayInfo", {"", "kim01", "R000123", "LC0042", "10.0.0.7", 0});
}

} // namespace
} // namespace kavo::test
