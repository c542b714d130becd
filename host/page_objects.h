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
    PageObjects(Trace& trace, ScriptEngine& engine);
    ~PageObjects();
    PageObjects(const PageObjects&) = delete;
    PageObjects& operator=(const PageObjects&) = delete;

    // Creates every object of the page; false with `error` for the first one that fails.
    bool create(const Page& page, std::string& error);
    // Binds the page's event handler blocks to the objects' events.
    void bindHandlers(const Page& page);
    // Destroys the controls (as a browser does when the page is left).
    void close();

private:
    struct Site {
        std::string id;
        CLSID clsid{};
        HWND frame = nullptr;
        ole::HostedControl control;
        ole::ComPtr<EventSink> sink;
        IID eventsIid{};
        DWORD cookie = 0;
    };
    bool createOne(const PageObject& object, POINT at, Site& site, std::string& error);

    Trace& m_trace;
    ScriptEngine& m_engine;
    std::vector<std::unique_ptr<Site>> m_sites;
};

} // namespace kavo::host
