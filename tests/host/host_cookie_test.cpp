// kavo-host's cookies: document.cookie across pages and runs, expiry on the run's clock, the
// Set-Cookie headers of pages over HTTP and the Cookie header of later requests, and the
// bounds a hostile page meets.

#include "host_fixture.h"

#include "host/cookie_date.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

using kavo::test::HostResult;
using kavo::test::HostTest;
using kavo::test::PageServer;
using kavo::test::readFile;

// The cookies differ in lifetime. unit and gone carry dates far ahead, short lives five seconds,
// and session has no expiry, so it lasts for this run but not into the next one. Two pages and two
// runs then show when each of them drops out.
TEST_F(HostTest, DocumentCookiesLastAcrossPagesAndRunsAndExpireOnTheRunsClock) {
    // The log comes before the assignment, so the second page still shows gone. The 1970 date then
    // deletes it, which the jar check below relies on.
    m_folder.write("second.html", "<script>console.log('second', document.cookie);\n"
                                  "document.cookie = 'gone=1; expires=Thu, 01 Jan 1970 "
                                  "00:00:00 GMT';</script>");
    // The timer at 6000 ms falls after short's max-age of 5 seconds and before the run ends at 8,
    // so the later line and the second page are both reached.
    HostResult r = runPage(R"JS(<script>
document.cookie = "unit=U3; expires=Fri, 01-Jan-2100 00:00:00 GMT; path=/";
document.cookie = "session=abc";
document.cookie = "short=1; max-age=5";
document.cookie = "gone=1; expires=Fri, 01 Jan 2100 00:00:00 GMT";
document.cookie = "session=def";
console.log("first", document.cookie);
setTimeout(function () {
  console.log("later", document.cookie);
  location.href = "second.html";
}, 6000);
</script>)JS",
                           {"--run-for", "8"});
    EXPECT_EQ(r.status, 0) << r.dump();
    // unit was set first but is listed last: its path / is shorter than the path the others get
    // from the page. Setting session again replaces abc with def and keeps its place.
    EXPECT_TRUE(r.has("0.000 log first session=def; short=1; gone=1; unit=U3")) << r.dump();
    // At 6 seconds short is past its 5, while session, having no expiry, stays for the whole run.
    EXPECT_TRUE(r.has("6.000 log later session=def; gone=1; unit=U3")) << r.dump();
    EXPECT_TRUE(r.has("6.000 log second session=def; gone=1; unit=U3")) << r.dump();

    // The next run has the persistent cookies only, from the jar beside the profile.
    std::string jar = m_folder.file("profile/kavo-host.cookies");
    ASSERT_TRUE(std::filesystem::exists(jar));
    struct stat info {};
    ASSERT_EQ(stat(jar.c_str(), &info), 0);
    // The mask drops the file type bits from st_mode, leaving the permissions: the owner may read
    // and write, and nobody else has access.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(readFile(jar).find("gone"), std::string::npos) << readFile(jar);
    // The same folder, and so the same jar, serves this run. unit survives through its 2100 date,
    // written in the form with dashes. session was never persistent, and gone was deleted by the
    // second page.
    HostResult next = runPage("<script>console.log('next', document.cookie);</script>");
    EXPECT_TRUE(next.has("0.000 log next unit=U3")) << next.dump();
}

// One navigation carries the cookies full circle: the first answer sets them, the script adds its
// own, and the second request shows what the host sends back.
TEST_F(HostTest, CookiesOfPagesOverHttpGoBackToTheSite) {
    PageServer site;
    // The script may add last for its own site, but other names a foreign domain and is refused
    // with a trace line. Setting location.href causes the second request.
    site.serve("/lec/page.asp", R"JS(<script>
console.log("page", document.cookie);
document.cookie = "last=U2; path=/";
document.cookie = "other=1; domain=example.com";
location.href = "next.asp";
</script>)JS");
    // Each header tests one rule. sid is plain, tok is HttpOnly and so is sent to the site but
    // hidden from script, and deep has a path that does not cover /lec.
    site.answerWith("/lec/page.asp", "Set-Cookie: sid=s1; Path=/\r\n"
                                     "Set-Cookie: tok=t; Path=/lec; HttpOnly\r\n"
                                     "Set-Cookie: deep=1; Path=/elsewhere\r\n");
    site.serve("/lec/next.asp", "<script>console.log('next', document.cookie);</script>");
    HostResult r = m_folder.run({site.url("/lec/page.asp"), "--headless", "--virtual-clock"});
    EXPECT_EQ(r.status, 0) << r.dump();
    EXPECT_TRUE(r.has("0.000 log page sid=s1")) << r.dump();
    EXPECT_TRUE(r.has("0.000 log next sid=s1; last=U2")) << r.dump();
    EXPECT_TRUE(r.has("0.000 skip cookie other: the domain example.com is not the page's"))
        << r.dump();
    std::vector<std::string> requests = site.requests();
    // The indices below need both requests, so a different count ends the test here.
    ASSERT_EQ(requests.size(), 2u) << r.dump();
    EXPECT_EQ(requests[0].find("Cookie:"), std::string::npos) << requests[0];
    // The longer path goes first, so tok with /lec precedes sid and last with /. Those two keep
    // the order in which they were set. The leading line break ties the match to the start of a
    // header line.
    EXPECT_NE(requests[1].find("\r\nCookie: tok=t; sid=s1; last=U2"), std::string::npos)
        << requests[1];
}

TEST_F(HostTest, AHostilePageMeetsTheCookieBounds) {
    // Joining 5000 empty items gives 4999 characters, over the 4096 allowed. Of the 60 cookies
    // that follow, 50 may stay, so c0 to c9 go and c10 to c59 remain. The last assignment puts a
    // line break and a tab into a path, the characters that separate lines and fields in the jar.
    HostResult r = runPage(R"JS(<script>
document.cookie = "big=" + new Array(5000).join("x") + "; max-age=999";
for (var i = 0; i < 60; ++i) document.cookie = "c" + i + "=" + i + "; max-age=999";
document.cookie = "bad=a\u0001b";
document.cookie = "c59=59; max-age=999; path=/x\nhidden\t1";
var names = document.cookie.split("; ");
console.log(names.length, names[0], names[49]);
</script>)JS");
    EXPECT_EQ(r.status, 0) << r.dump();
    EXPECT_TRUE(r.has("0.000 skip cookie big: more than 4096 bytes")) << r.dump();
    EXPECT_TRUE(r.has("0.000 skip cookie c0 of local files: more than 50 cookies for one host; "
                      "the oldest goes"))
        << r.dump();
    EXPECT_TRUE(r.has("0.000 skip cookie bad: control characters")) << r.dump();
    EXPECT_TRUE(r.has("0.000 log 50 c10=10 c59=59")) << r.dump();
    std::string jar = readFile(m_folder.file("profile/kavo-host.cookies"));
    EXPECT_EQ(jar.find("big"), std::string::npos);
    // The tab ends the name field in the jar. c9 is the last of the ten cookies pushed out.
    EXPECT_EQ(jar.find("c9\t"), std::string::npos) << jar;
    EXPECT_EQ(jar.find("hidden"), std::string::npos) << jar;

    // A damaged jar is read as far as it can be, never past its bounds.
    m_folder.write("profile/kavo-host.cookies",
                   "garbage\n\t\t\t\t\t\t\t\t\n\t1\t/\t0\t0\t9999999999999\t0\tok\tyes\n");
    // The first two lines of the jar, a bare word and a run of tabs, give no cookie. The third has
    // its fields in place, with the name and value last, and is still read.
    HostResult damaged = runPage("<script>console.log(document.cookie);</script>");
    EXPECT_TRUE(damaged.has("0.000 log ok=yes")) << damaged.dump();
}

TEST(HostCookieDate, TheDateFormsSitesWroteAreRead) {
    constexpr std::int64_t k2037 = 2114380800000; // 2037-01-01T00:00:00Z
    // An empty optional stands for text that is no date. That is distinct from 0, the valid time
    // of the 1970 date with which sites delete cookies.
    struct Case {
        const char* text;
        std::optional<std::int64_t> ms;
    } cases[] = {
        {"Thu, 01 Jan 2037 00:00:00 GMT", k2037},
        {"Thursday, 01-Jan-37 00:00:00 GMT", k2037},
        {"Thu Jan  1 00:00:00 2037", k2037},
        {"Thu, 1 Jan 2037 00:00:01 UTC", k2037 + 1000},
        {"Thu, 01 Jan 1970 00:00:00 GMT", 0},
        {"Fri, 31 Dec 1999 23:59:59 GMT", 946684799000},
        {"", std::nullopt},
        {"tomorrow", std::nullopt},
        {"Thu, 32 Jan 2037 00:00:00 GMT", std::nullopt},
        {"Thu, 01 Jan 2037 25:00:00 GMT", std::nullopt},
        {"Thu, 01 Foo 2037 00:00:00 GMT", std::nullopt},
    };
    // The text is printed with a mismatch, since the loop goes on through the other cases and the
    // line number alone would not tell them apart.
    for (const Case& c : cases)
        EXPECT_EQ(kavo::host::parseCookieDate(c.text), c.ms) << c.text;
}
