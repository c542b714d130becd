// libcurl opened at run time: every function the platform calls is resolved, a library that
// is missing or is not libcurl is refused with the loader's reason, and the process's copy is
// loaded once, for every thread, with its symbols kept local.
#include "platform/inet/curl_library.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

using kavo::inet::CurlLibrary;

namespace {

bool complete(const CurlLibrary& lib) {
    return lib.globalInit && lib.easyInit && lib.easyCleanup && lib.easySetopt && lib.easyPerform &&
           lib.easyGetinfo && lib.easyStrerror && lib.slistAppend && lib.slistFreeAll;
}

std::string binFile(const std::string& name) {
    const char* bin = std::getenv("KAVO_BIN");
    return std::string(bin ? bin : ".") + "/" + name;
}

} // namespace

TEST(CurlLibrary, TheRuntimeLoadsWithEveryFunction) {
    CurlLibrary lib;
    std::string error;
    ASSERT_TRUE(lib.load(kavo::inet::kCurlSoname, error)) << error;
    EXPECT_TRUE(complete(lib));
    EXPECT_STREQ(lib.easyStrerror(CURLE_COULDNT_CONNECT), "Couldn't connect to server");
}

TEST(CurlLibrary, WhatCannotServeIsRefusedWithTheLoadersReason) {
    struct Case {
        std::string library;
        std::string reason; // part of the error
    };
    const Case cases[] = {
        {"libkavo-no-such-curl.so.4", "libkavo-no-such-curl.so.4: cannot open shared object file"},
        {binFile("libkavoplatform.so"), "undefined symbol: curl_global_init"},
    };
    for (const Case& c : cases) {
        CurlLibrary lib;
        std::string error;
        EXPECT_FALSE(lib.load(c.library.c_str(), error)) << c.library;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.library << ": " << error;
        EXPECT_EQ(lib.globalInit, nullptr) << c.library;
    }
}

TEST(CurlLibrary, TheProcessLoadsItOnceForEveryThreadAndKeepsItLocal) {
    constexpr int kThreads = 8;
    std::vector<const CurlLibrary*> seen(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&seen, i] {
            std::string error;
            seen[i] = kavo::inet::curlLibrary(error);
        });
    for (auto& t : threads)
        t.join();
    ASSERT_NE(seen[0], nullptr);
    for (const CurlLibrary* lib : seen)
        EXPECT_EQ(lib, seen[0]);
    EXPECT_TRUE(complete(*seen[0]));
    EXPECT_EQ(dlsym(RTLD_DEFAULT, "curl_easy_init"), nullptr)
        << "libcurl's symbols are not in the program's global scope";
}
