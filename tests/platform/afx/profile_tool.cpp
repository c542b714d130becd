// A program with one application object that reads or writes its profile, for the tests that
// check what a fresh process sees:
//   afx_profile_tool get SECTION ENTRY DEFAULT   prints the integer
//   afx_profile_tool gets SECTION ENTRY          prints the string
//   afx_profile_tool set SECTION ENTRY VALUE     writes the integer
#include "platform/afx.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

CWinApp theApp;

} // namespace

int main(int argc, char** argv) {
    if (argc != 5 && !(argc == 4 && !std::strcmp(argv[1], "gets")))
        return 2;
    CWinApp* app = AfxGetApp();
    if (app != &theApp)
        return 3;
    if (!std::strcmp(argv[1], "get")) {
        std::printf("%d\n",
                    static_cast<int>(app->GetProfileInt(argv[2], argv[3], std::atoi(argv[4]))));
        return 0;
    }
    if (!std::strcmp(argv[1], "gets")) {
        std::printf("%s\n", static_cast<LPCSTR>(app->GetProfileString(argv[2], argv[3], "(none)")));
        return 0;
    }
    if (!std::strcmp(argv[1], "set"))
        return app->WriteProfileInt(argv[2], argv[3], std::atoi(argv[4])) ? 0 : 1;
    return 2;
}
