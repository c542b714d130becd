/*
 * Turns the command line into an Options in one pass from left to right, stopping at the first
 * error. Two local helpers do the shared work: value() fetches an option's argument and number()
 * checks it, and both leave the message in `error`. A repeated option overwrites the earlier one,
 * while a second page is refused. After a failure the options read so far remain set.
 */
#include "host/options.h"

#include "host/page_charset.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace kavo::host {

// The defaults in brackets repeat the initial values in Options and have to be changed together
// with them.
const char* usageText() {
    return "usage: kavo-host PAGE.html [options]\n"
           "       kavo-host --report-sink PORT [--run-for SECONDS]\n"
           "       kavo-host --help\n"
           "  --headless             no window (the default without an X display)\n"
           "  --size WxH             screen size (1024x768)\n"
           "  --virtual-clock        time advances only as the run needs\n"
           "  --run-for SECONDS      run that long, then close the page and exit\n"
           "  --snapshot FILE.png    the screen just before the page closes\n"
           "  --input FILE           timed input (@SECONDS click X Y, key NAME, ok, ...)\n"
           "  --trace FILE|-         the trace of calls, events, message boxes, requests\n"
           "  --report-sink PORT     collect viewing reports on 127.0.0.1:PORT and print them\n"
           "  --script-timeout MS    stop a script that runs longer (5000)\n"
           "  --charset NAME         read the page in this charset (euc-kr, utf-8, ...)\n";
}

bool parseOptions(int argc, char** argv, Options& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Moves the loop index past the argument, so it is not read again as an option. It is
        // taken whatever it looks like, which lets "--trace -" work.
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                error = arg + " needs " + what;
                return nullptr;
            }
            return argv[++i];
        };
        // A null text means that value() has already set the error, which is kept. The test !(out
        // >= 0) refuses NaN as well as negative numbers, *end refuses a tail as in "5s", and
        // infinity fails against `most`.
        auto number = [&](const char* text, double& out, double most) {
            char* end = nullptr;
            out = text ? std::strtod(text, &end) : 0;
            if (!text || end == text || *end || !(out >= 0)) {
                if (text)
                    error = arg + ": not a number: " + text;
                return false;
            }
            if (out > most) {
                error = arg + ": at most " + std::to_string(std::int64_t(most));
                return false;
            }
            return true;
        };
        // Ends the parse at once, so neither the arguments after it nor a missing page count as
        // errors.
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            return true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--virtual-clock") {
            options.virtualClock = true;
        } else if (arg == "--size") {
            const char* v = value("WxH");
            int w = 0, h = 0;
            char extra = 0;
            // The %c is there to catch a tail: "1024x768" fills two fields, "1024x768p" three and
            // is refused.
            if (!v || std::sscanf(v, "%dx%d%c", &w, &h, &extra) != 2 || w < 16 || h < 16 ||
                w > 8192 || h > 8192) {
                if (v)
                    error = "--size wants WxH, e.g. 1024x768";
                return false;
            }
            options.width = w;
            options.height = h;
        } else if (arg == "--run-for") {
            double s = 0;
            if (!number(value("SECONDS"), s, kMaxRunForSeconds))
                return false;
            options.runFor = s;
        } else if (arg == "--script-timeout") {
            double ms = 0;
            if (!number(value("MS"), ms, kMaxScriptTimeoutMs))
                return false;
            // The limit checked above keeps the value within int; a fraction is cut off, so 1500.7
            // becomes 1500.
            options.scriptTimeoutMs = int(ms);
        } else if (arg == "--report-sink") {
            double port = 0;
            if (!number(value("PORT"), port, 65535))
                return false;
            options.reportSink = int(port);
        } else if (arg == "--snapshot" || arg == "--input" || arg == "--trace" ||
                   arg == "--charset") {
            const char* v = value(arg == "--charset" ? "a charset name" : "a file");
            if (!v)
                return false;
            (arg == "--snapshot" ? options.snapshot
             : arg == "--input"  ? options.input
             : arg == "--trace"  ? options.trace
                                 : options.charset) = v;
            // Checked here so that a wrong name fails before the page is opened; the name is
            // stored as typed.
            if (arg == "--charset" && canonicalCharset(options.charset).empty()) {
                error = "--charset: unknown charset " + options.charset;
                return false;
            }
        } else if (!arg.empty() && arg[0] == '-') {
            error = "unknown option " + arg;
            return false;
        } else if (options.page.empty()) {
            options.page = arg;
        } else {
            error = "only one page: " + arg;
            return false;
        }
    }
    // Tests whether a port was given, not its value, so "--report-sink 0" is enough without a
    // page.
    if (options.page.empty() && !options.reportSink) {
        error = "no page given";
        return false;
    }
    return true;
}

} // namespace kavo::host
