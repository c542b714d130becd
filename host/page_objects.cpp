/*
 * Puts a page's controls on screen and links them to the script engine. create() lays the objects
 * out in rows, gives each its own frame window and event sink, and defines it in the engine.
 * bind() must come after that: it finds the object by id and adds a compiled handler to its sink,
 * whose Invoke() passes it to the engine when the control fires. destroy() and close() both go
 * through destroyOne(), which takes a control off the page but keeps its references in the retired
 * lists until close() empties them.
 */
#include "host/page_objects.h"

#include "host/js_text.h"
#include "host/kept_keys.h"
#include "platform/ole/com_object.h"
#include "platform/ole/typelib.h"
#include "platform/win32.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace kavo::host {

namespace {

constexpr char kFrameClass[] = "KavoHostPage";
constexpr UINT kControlId = 1;

LRESULT CALLBACK frameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The message goes no further, so DefWindowProc does not destroy the frame: PostQuitMessage
    // asks the message loop to end, and the window is left for destroyOne().
    if (message == WM_CLOSE) { // the user leaves the page
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

std::string hresultText(HRESULT hr) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%08X", unsigned(hr));
    switch (hr) {
    case REGDB_E_CLASSNOTREG:
        return std::string("the class is not registered (") + text + ")";
    case CO_E_CLASSSTRING:
        return std::string("the ProgID is not registered (") + text + ")";
    case CO_E_DLLNOTFOUND:
        return std::string("its module cannot be loaded (") + text + ")";
    case E_NOINTERFACE:
        return std::string("it cannot be hosted (") + text + ")";
    default:
        return std::string("failure ") + text;
    }
}

} // namespace

// Receives one control's events: traces each and calls the page's handler for it.
class EventSink final : public ole::ComObject<EventSink, IDispatch> {
public:
    EventSink(Trace& trace, ScriptEngine& engine, std::string id, ole::ComPtr<ITypeInfo> info)
        : m_trace(trace), m_engine(engine), m_id(std::move(id)), m_info(std::move(info)) {}

    ITypeInfo* typeInfo() const { return m_info.get(); }
    void bind(DISPID id, int handler) { m_handlers[id].push_back(handler); }

    // Only Invoke() does work here: a control fires its events by DISPID, so names and type
    // information are not offered.
    HRESULT GetTypeInfoCount(UINT* count) override { return *count = 0, S_OK; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                   UINT*) override {
        // A handler may remove this control or drop the last outside reference to the sink; the
        // extra reference keeps the members valid until Invoke() returns.
        ole::ComPtr<IDispatch> alive = ole::ComPtr<IDispatch>::retain(this);
        std::vector<ole::Variant> args;
        // rgvarg holds the arguments last to first, so counting down from cArgs - 1 to 0 restores
        // the written order: for Name(a, b), b is at 0 and a at 1.
        if (params)
            for (UINT i = params->cArgs; i-- > 0;)
                args.emplace_back(params->rgvarg[i]);
        std::string list;
        for (const auto& a : args)
            list += (list.empty() ? "" : ", ") + formatVariant(a.get());
        m_trace.line("event " + m_id + "." + eventName(id) + "(" + list + ")");
        std::vector<int> handlers; // copied: a handler may bind more
        if (auto it = m_handlers.find(id); it != m_handlers.end())
            handlers = it->second;
        m_engine.callEventHandlers(m_id, eventName(id), handlers, args);
        if (result)
            VariantInit(result);
        return S_OK;
    }

private:
    // Without type information, or a name for this id, the event goes by its number, so id 7
    // becomes "#7".
    std::string eventName(DISPID id) const {
        BSTR name = nullptr;
        UINT count = 0;
        if (m_info && SUCCEEDED(m_info->GetNames(id, &name, 1, &count)) && count == 1) {
            std::string text = utf16ToUtf8(ole::bstrView(name));
            SysFreeString(name);
            return text;
        }
        return "#" + std::to_string(id);
    }

    Trace& m_trace;
    ScriptEngine& m_engine;
    std::string m_id;
    ole::ComPtr<ITypeInfo> m_info;
    std::map<DISPID, std::vector<int>> m_handlers;
};

// A placement passed in is shared, so the objects of several PageObjects can go on in the same
// rows; without one a new placement is made.
PageObjects::PageObjects(Trace& trace, ScriptEngine& engine, int realm,
                         std::shared_ptr<Placement> placement)
    : m_placement(placement ? std::move(placement) : std::make_shared<Placement>()), m_realm(realm),
      m_trace(trace), m_engine(engine) {
    WNDCLASS wc{};
    wc.lpfnWndProc = frameProc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(ULONG_PTR(COLOR_WINDOW + 1));
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kFrameClass;
    RegisterClass(&wc);
    keepBrowserKeys(kFrameClass);
}

PageObjects::~PageObjects() {
    close();
    keepBrowserKeys(nullptr);
}

bool PageObjects::create(const std::vector<PageObject>& objects, const std::string& pagePath,
                         std::string& error) {
    int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    POINT& next = m_placement->next;
    int& rowHeight = m_placement->rowHeight;
    for (const PageObject& object : objects) {
        // Starts a new row when the object would cross the right edge: at x 800 a width of 300
        // needs 1100 on a 1024 screen, so it goes to x 0, below the tallest object of the row. The
        // test for next.x > 0 leaves an object wider than the screen at the start of its row.
        if (next.x > 0 && next.x + object.width > screenWidth) {
            next = {0, next.y + rowHeight};
            rowHeight = 0;
        }
        auto site = std::make_unique<Site>();
        std::string reason;
        if (m_sites.size() >= kMaxObjectsPerPage)
            reason = "a page holds at most " + std::to_string(kMaxObjectsPerPage) + " objects";
        // One failure does not stop the rest: only the first is reported, and the object is still
        // defined in the engine, with a null control. It takes no room in the layout.
        if (!reason.empty() || !createOne(object, next, *site, reason)) {
            if (error.empty())
                error = pagePath + ":" + std::to_string(object.line) + ": the object " + object.id +
                        " (" + object.classId + ") cannot be created: " + reason;
            m_engine.defineObject(object.key, object.id, object.name, nullptr,
                                  m_realm); // readyState 0
            continue;
        }
        m_trace.line("create " + object.id + " " + object.classId + " " +
                     std::to_string(object.width) + "x" + std::to_string(object.height) + " at " +
                     std::to_string(next.x) + "," + std::to_string(next.y));
        site->key = object.key;
        m_engine.defineObject(object.key, object.id, object.name, site->control.dispatch.get(),
                              m_realm);
        m_sites.push_back(std::move(site));
        next.x += object.width;
        rowHeight = std::max(rowHeight, object.height);
    }
    // error must be empty on entry, as any text in it counts as a failure.
    return error.empty();
}

bool PageObjects::createOne(const PageObject& object, POINT at, Site& site, std::string& error) {
    site.id = object.id;
    std::u16string text = utf8ToUtf16(object.classId);
    HRESULT hr = object.isProgId ? CLSIDFromProgID(text.c_str(), &site.clsid)
                                 : CLSIDFromString(text.c_str(), &site.clsid);
    if (FAILED(hr)) {
        error = object.isProgId ? hresultText(hr) : "the class identifier cannot be read";
        return false;
    }
    site.frame =
        CreateWindowEx(0, kFrameClass, object.id.c_str(), WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                       at.x, at.y, object.width, object.height, nullptr, nullptr, nullptr, nullptr);
    hr = ole::createHostedControl(site.clsid, site.frame, RECT{0, 0, object.width, object.height},
                                  kControlId, WS_VISIBLE, site.control);
    if (FAILED(hr)) {
        DestroyWindow(site.frame);
        site.frame = nullptr;
        error = hresultText(hr);
        return false;
    }
    ole::ComPtr<ITypeInfo> events;
    // Event information is optional: a control without it is still created, and bind() then
    // reports NoEvent for it.
    if (SUCCEEDED(ole::eventsTypeInfo(site.clsid, events)) && events) {
        TYPEATTR* attr = nullptr;
        if (SUCCEEDED(events->GetTypeAttr(&attr)) && attr) {
            site.eventsIid = attr->guid;
            events->ReleaseTypeAttr(attr);
        }
    }
    // The sink is made even without events, because bind() asks it for typeInfo().
    site.sink = ole::ComPtr<EventSink>::adopt(new EventSink(m_trace, m_engine, object.id, events));
    // A cookie of 0 means not connected; destroyOne() then skips the disconnect.
    if (events && FAILED(ole::connectEvents(site.control.control.get(), site.eventsIid,
                                            site.sink.get(), &site.cookie)))
        site.cookie = 0;
    return true;
}

PageObjects::Binding PageObjects::bind(const PageScript& script) {
    Site* site = nullptr;
    // The loop runs to the end, so with duplicate ids the last created object gets the handler.
    for (auto& s : m_sites)
        if (s->id == script.forId)
            site = s.get();
    if (!site)
        return Binding::NoObject;
    std::string where = script.fileName + ":" + std::to_string(script.line);
    ITypeInfo* info = site->sink->typeInfo();
    MEMBERID id = DISPID_UNKNOWN;
    std::u16string name = utf8ToUtf16(script.event);
    LPOLESTR names[] = {name.data()};
    if (!info || FAILED(info->GetIDsOfNames(names, 1, &id))) {
        std::string text = script.forId + " has no event " + script.event;
        m_trace.line("error " + where + ": " + text);
        std::fprintf(stderr, "kavo-host: %s: %s\n", where.c_str(), text.c_str());
        return Binding::NoEvent;
    }
    // A negative key is not added to the sink. The result is still Bound, since the object and the
    // event were found.
    int key = m_engine.compileHandler(script.code, script.fileName, script.line, script.parameters,
                                      m_realm);
    if (key >= 0)
        site->sink->bind(id, key);
    return Binding::Bound;
}

void PageObjects::close() {
    // Controls go in reverse order of creation. Clearing the retired lists then drops the
    // references held here, so close() must not run inside a control's own call.
    for (auto it = m_sites.rbegin(); it != m_sites.rend(); ++it)
        destroyOne(**it);
    m_sites.clear();
    m_retired.clear();
    m_retiredSinks.clear();
}

void PageObjects::destroy(const std::vector<int>& keys) {
    for (auto it = m_sites.rbegin(); it != m_sites.rend(); ++it)
        if (std::find(keys.begin(), keys.end(), (*it)->key) != keys.end())
            destroyOne(**it);
    // destroyOne() leaves the control empty, which is how the sites to erase are told from those
    // that stay.
    std::erase_if(m_sites,
                  [](const std::unique_ptr<Site>& site) { return !site->control.control; });
}

void PageObjects::destroyOne(Site& site) {
    if (site.control.control) {
        site.control.control->DestroyControlWindow();
        m_trace.line("destroy " + site.id);
    }
    // Comes after DestroyControlWindow(), so events fired while the window goes can still reach
    // the sink, and before the move below, which takes the control out of the site.
    if (site.cookie)
        ole::disconnectEvents(site.control.control.get(), site.eventsIid, site.cookie);
    if (site.frame)
        DestroyWindow(site.frame);
    site.frame = nullptr;
    // A control may be removed from inside its own call (a handler of its event sets the
    // content it lies in): its last references go when the page closes.
    m_retired.push_back(std::move(site.control));
    m_retiredSinks.push_back(std::move(site.sink));
    site.control = {};
}

} // namespace kavo::host
