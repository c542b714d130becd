#pragma once
// Loads what a page is made of: the page at its address (fetched, decoded to UTF-8 and
// scanned) and the src files of script blocks, which must lie in the page's own folder or
// below it (a page over HTTP: at the page's origin). A src file that is refused, cannot be
// fetched, or a block that is VBScript, is traced and left out (the block's `code` cleared
// and `skipped` set); refusals and failures count as load errors.

#include "host/address.h"
#include "host/page.h"
#include "host/trace.h"

#include <string>
#include <vector>

namespace kavo::host {

struct LoadedPage {
    Page page;
    Address address;
    std::string charset;        // the page's charset when it was labelled (src files inherit it)
    std::string decodedCharset; // the charset the page was read in (forms are sent in it)
};

class PageLoader {
public:
    PageLoader(Trace& trace, std::string forcedCharset)
        : m_trace(trace), m_forcedCharset(std::move(forcedCharset)) {}

    // False with `error` when the page cannot be fetched or an object tag cannot be used.
    // `name` names the page in errors and the trace; a `post` body is sent to an HTTP address
    // as form data.
    bool load(const Address& address, const std::string& name, LoadedPage& loaded,
              std::string& error, const std::string* post = nullptr);
    // Scans markup the page wrote (document.write) from the script `writer` into `written`,
    // parsed in the context of the element the script lies in; its scripts are loaded.
    bool scanWritten(const LoadedPage& page, const std::string& markup, const PageScript& writer,
                     Page& written, std::string& error);
    // Failures traced so far (refused or unreadable src files).
    int errorCount() const { return m_errors; }

private:
    void loadSources(const LoadedPage& page, std::vector<PageScript>& scripts);
    bool loadSource(const LoadedPage& page, PageScript& script);
    bool mayLoad(const Address& page, const Address& target, std::string& why) const;

    Trace& m_trace;
    std::string m_forcedCharset;
    int m_errors = 0;
};

// Traces the bounds the page's markup met (too many elements, nested too deep).
void traceMarkupBounds(Trace& trace, const Page& page);

} // namespace kavo::host
