#pragma once
// The page's objects: each <object> becomes its control, created by class through the
// registry and hosted in a top-level window of the object's size (windows are placed left to
// right on the screen, in rows). Its events are connected to a sink that traces every event
// and calls the page's handler for it; the control is the script global of its id.
//
// User-interface thread only.

#include "host/page.h"
#include "host/script_engine.h"
#include "host/trace.h"
#include "platform/ole/hosting.h"

#include <memory>
#include <string>
#include <vector>

namespace kavo::host {

class EventSink;

class PageObjects {
public:
    // A page (its own markup and what it writes) holds at most this many objects.
    static constexpr std::size_t kMaxObjectsPerPage = 64;

    // Where the next object's window goes on the screen; shared by the documents of a page
    // and its frames.
    struct Placement {
        POINT next{0, 0};
        int rowHeight = 0;
    };
    // The objects of the document of window `realm`; `placement` is shared with the page's
    // other documents (a new one when empty).
    PageObjects(Trace& trace, ScriptEngine& engine, int realm = 0,
                std::shared_ptr<Placement> placement = {});
    const std::shared_ptr<Placement>& placement() const { return m_placement; }
    ~PageObjects();
    PageObjects(const PageObjects&) = delete;
    PageObjects& operator=(const PageObjects&) = delete;

    // Creates the objects (of the page, or of markup it wrote), placed after those that
    // exist; false with `error` for the first one that fails (as every one beyond
    // kMaxObjectsPerPage does). One that fails still gets its script object, which has
    // readyState 0 and no members of the control.
    bool create(const std::vector<PageObject>& objects, const std::string& pagePath,
                std::string& error);
    // Binds an event handler block to its object's event. Every handler of an event runs,
    // in the order they were bound. NoObject leaves nothing reported (the object may be
    // written later); NoEvent and a compile error are reported.
    enum class Binding { Bound, NoObject, NoEvent };
    Binding bind(const PageScript& handler);
    // Destroys the controls (as a browser does when the page is left).
    void close();
    // Destroys the controls of the <object> elements with these keys (they left the
    // document), in reverse order of creation.
    void destroy(const std::vector<int>& keys);

private:
    struct Site {
        int key = 0;
        std::string id;
        CLSID clsid{};
        HWND frame = nullptr;
        ole::HostedControl control;
        ole::ComPtr<EventSink> sink;
        IID eventsIid{};
        DWORD cookie = 0;
    };
    bool createOne(const PageObject& object, POINT at, Site& site, std::string& error);
    void destroyOne(Site& site);

    std::shared_ptr<Placement> m_placement;
    int m_realm;
    Trace& m_trace;
    ScriptEngine& m_engine;
    std::vector<std::unique_ptr<Site>> m_sites;
    std::vector<ole::HostedControl> m_retired; // destroyed while the page runs; released on close
    std::vector<ole::ComPtr<EventSink>> m_retiredSinks;
};

} // namespace kavo::host
