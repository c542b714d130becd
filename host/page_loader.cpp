/*
 * Fetches a page, decodes and scans it, then fills in the code of its scripts. load() sets the
 * address and charset before loadSources(), because each src is resolved and decoded with them.
 * scanWritten() sends markup written by a script through the same scan and source steps, with the
 * address and charset of the page it belongs to. loadSource() resolves, checks and fetches one
 * src; a failure there is counted and traced but does not fail the page.
 */
#include "host/page_loader.h"

#include "host/fetch.h"
#include "host/js_text.h"
#include "host/page_charset.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace kavo::host {

namespace {

std::string lastSegment(const std::string& path) {
    // Without a slash rfind() gives npos, and npos + 1 is 0, so the whole path is kept.
    // "/js/app.js" gives "app.js"; "/js/" leaves nothing, so the path itself is returned.
    std::string name = path.substr(path.rfind('/') + 1);
    return name.empty() ? path : name;
}

// Whether `path` is `folder` or lies below it (both canonical).
bool isInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    // Compares whole path components, so "/a/bc" is not inside "/a/b". Reaching the folder's end
    // means that all of its components matched.
    auto [f, p] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return f == folder.end();
}

} // namespace

bool PageLoader::load(const Address& address, const std::string& name, LoadedPage& loaded,
                      std::string& error, const std::string* post) {
    Fetched fetched;
    if (!fetchAddress(address, fetched, error, post))
        return false;
    DecodedText text = decodePage(fetched.bytes, m_forcedCharset, fetched.charset);
    loaded.address = fetched.address;
    // A guessed charset is not passed on, so a src file without a label of its own is decoded by
    // its response's charset or its own bytes.
    loaded.charset = text.labelled ? text.charset : "";
    loaded.decodedCharset = text.charset;
    if (!scanPage(text.utf8, name, loaded.page, error))
        return false;
    traceMarkupBounds(m_trace, loaded.page);
    loadSources(loaded, loaded.page.scripts);
    return true;
}

bool PageLoader::scanWritten(const LoadedPage& page, const std::string& markup,
                             const PageScript& writer, Page& written, std::string& error) {
    if (!scanFragment(markup, writer.parentTag, page.page.path, written, error, writer.line))
        return false;
    traceMarkupBounds(m_trace, written);
    loadSources(page, written.scripts);
    return true;
}

void traceMarkupBounds(Trace& trace, const Page& page) {
    if (page.tooManyElements)
        trace.line("skip markup: more than " + std::to_string(kMaxParsedElements) +
                   " elements in one text; the rest is left out");
    if (page.tooDeep)
        trace.line("skip markup: elements nested more than " + std::to_string(kMaxMarkupDepth) +
                   " deep are left out");
}

void PageLoader::loadSources(const LoadedPage& page, std::vector<PageScript>& scripts) {
    for (PageScript& script : scripts) {
        std::string where = script.fileName + ":" + std::to_string(script.line);
        // A VBScript block is skipped before its src is looked at, so nothing is fetched for it.
        if (script.vbscript) {
            m_trace.line("skip " + where + ": a VBScript block");
            script.skipped = true;
        } else if (!script.src.empty() && !loadSource(page, script)) {
            script.skipped = true;
        }
        if (script.skipped)
            script.code.clear();
    }
}

bool PageLoader::loadSource(const LoadedPage& page, PageScript& script) {
    std::string where = script.fileName + ":" + std::to_string(script.line);
    std::string error;
    Address target;
    bool ok = resolveAddress(page.address, script.src, target, error);
    std::string why;
    if (ok && !mayLoad(page.address, target, why)) {
        ++m_errors;
        m_trace.line("refuse " + where + ": script src " + jsQuoted(script.src) + ": " + why);
        std::fprintf(stderr, "kavo-host: %s: script src %s: %s\n", where.c_str(),
                     script.src.c_str(), why.c_str());
        return false;
    }
    Fetched fetched;
    // When ok is false, error already holds the reason from resolveAddress(), and the short
    // circuit keeps the unresolved target from being fetched.
    if (!ok || !fetchAddress(target, fetched, error)) {
        ++m_errors;
        m_trace.line("error " + where + ": script src " + jsQuoted(script.src) + ": " + error);
        std::fprintf(stderr, "kavo-host: %s: script src %s: %s\n", where.c_str(),
                     script.src.c_str(), error.c_str());
        return false;
    }
    // The block's own charset attribute wins, then the page's label, then the charset of the
    // response.
    std::string charset = !script.charset.empty() ? script.charset : page.charset;
    if (charset.empty())
        charset = fetched.charset;
    script.code = decodeScript(fetched.bytes, charset).utf8;
    script.fileName = target.isFile() ? target.filePath() : lastSegment(target.path);
    script.line = 1;
    return true;
}

bool PageLoader::mayLoad(const Address& page, const Address& target, std::string& why) const {
    if (page.isHttp()) {
        if (target.origin() == page.origin())
            return true;
        why = "not at the page's origin " + page.origin();
        return false;
    }
    if (!target.isFile()) {
        why = "a page from a file loads scripts only from its own folder";
        return false;
    }
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path folder = fs::weakly_canonical(fs::path(page.filePath()).parent_path(), ec);
    fs::path file = fs::weakly_canonical(fs::path(target.filePath()), ec);
    if (!ec && isInside(file, folder))
        return true;
    why = "outside the page's folder";
    return false;
}

} // namespace kavo::host
