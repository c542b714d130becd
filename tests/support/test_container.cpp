/*
 * Hosts a control much as a scripted page does, without a browser. TestContainer::create goes from
 * a program id to an object, gives it a frame window and connects an EventRecorder to the event
 * interface found in the type library. HostedControl then turns named calls into Invoke and reads
 * back what the recorder stored. Test strings are UTF-8 and cross to and from the control through
 * code page 949. Controls need the container's COM and desktop, so they must be destroyed before
 * it.
 */
#include "tests/support/test_container.h"
#include "tests/support/module_file.h"
#include "tests/support/output_dir.h"

#include "platform/base/codepage.h"
#include "platform/ole/bstr.h"
#include "platform/ole/com.h"
#include "platform/ole/com_object.h"
#include "platform/ole/hosting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace kavo::test {

namespace {

constexpr char kFrameClass[] = "KavoTestContainer";
constexpr UINT kControlId = 1;

ole::Variant scriptVariant(const ScriptValue& value) {
    return std::visit(
        [](const auto& v) -> ole::Variant {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>)
                return ole::Variant(toAnsi(v));
            else
                return ole::Variant(v);
        },
        value);
}

// The events interface of the control's class and the names of its events, found through
// the control's type information.
struct EventInterface {
    IID iid{};
    std::map<DISPID, std::string> names;
};

// The path leads from the object's type information to its library, from there to the class by its
// id, and then to the first interface marked as a source. The result is empty when a step on the
// way fails; a single event whose description or name cannot be read is merely left out.
std::optional<EventInterface> eventInterfaceOf(IDispatch* control, REFCLSID clsid) {
    ole::ComPtr<ITypeInfo> info;
    if (FAILED(control->GetTypeInfo(0, 0, info.put())) || !info)
        return std::nullopt;
    ole::ComPtr<ITypeLib> library;
    UINT index = 0;
    ole::ComPtr<ITypeInfo> coclass;
    if (FAILED(info->GetContainingTypeLib(library.put(), &index)) ||
        FAILED(library->GetTypeInfoOfGuid(clsid, coclass.put())))
        return std::nullopt;
    TYPEATTR* classAttr = nullptr;
    if (FAILED(coclass->GetTypeAttr(&classAttr)))
        return std::nullopt;
    WORD implemented = classAttr->cImplTypes;
    coclass->ReleaseTypeAttr(classAttr);
    for (UINT i = 0; i < implemented; ++i) {
        INT flags = 0;
        HREFTYPE ref = 0;
        ole::ComPtr<ITypeInfo> events;
        if (FAILED(coclass->GetImplTypeFlags(i, &flags)) || !(flags & IMPLTYPEFLAG_FSOURCE) ||
            FAILED(coclass->GetRefTypeOfImplType(i, &ref)) ||
            FAILED(coclass->GetRefTypeInfo(ref, events.put())))
            continue;
        TYPEATTR* attr = nullptr;
        if (FAILED(events->GetTypeAttr(&attr)))
            return std::nullopt;
        EventInterface result{attr->guid, {}};
        for (WORD f = 0; f < attr->cFuncs; ++f) {
            FUNCDESC* desc = nullptr;
            if (FAILED(events->GetFuncDesc(f, &desc)))
                continue;
            BSTR name = nullptr;
            UINT count = 0;
            // Room for one name asks for the method's own name without those of its parameters.
            if (SUCCEEDED(events->GetNames(desc->memid, &name, 1, &count)) && count == 1) {
                result.names[desc->memid] = fromAnsi(ole::bstrToAnsi(name));
                SysFreeString(name);
            }
            events->ReleaseFuncDesc(desc);
        }
        events->ReleaseTypeAttr(attr);
        return result;
    }
    return std::nullopt;
}

// A second control in the same test finds the class already there; registering it again would
// fail.
bool registerFrameClass() {
    WNDCLASS existing{};
    if (GetClassInfo(nullptr, kFrameClass, &existing))
        return true;
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kFrameClass;
    return RegisterClass(&wc) != 0;
}

} // namespace

// The sink the container connects: records each event, then runs the page's handler.
class EventRecorder : public ole::ComObject<EventRecorder, IDispatch> {
public:
    static constexpr IID kIid = IID_IDispatch;
    explicit EventRecorder(std::map<DISPID, std::string> names) : m_names(std::move(names)) {}

    HRESULT GetTypeInfoCount(UINT* count) override {
        return count ? (*count = 0, S_OK) : E_POINTER;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                   UINT*) override {
        FiredEvent event{id, m_names.count(id) ? m_names[id] : std::string(), {}};
        // Automation passes arguments last first, so counting down restores the order of the
        // declaration: with three, i runs 2, 1, 0. The test comes before the decrement, so the
        // unsigned index does not wrap inside the body.
        for (UINT i = params ? params->cArgs : 0; i-- > 0;)
            event.args.emplace_back(params->rgvarg[i]);
        // The list gets its own copy before the handler runs, so a handler may call clearEvents
        // without losing the event it is reading.
        events.push_back(event);
        if (handler)
            handler(event);
        return S_OK;
    }

    std::vector<FiredEvent> events;
    std::function<void(const FiredEvent&)> handler;

private:
    std::map<DISPID, std::string> m_names;
};

std::string toAnsi(const std::string& utf8) {
    return utf8ToCp949(utf8);
}
std::string fromAnsi(const std::string& ansi) {
    return cp949ToUtf8(ansi);
}

std::string textOf(const ole::Variant& value) {
    return value.type() == VT_BSTR ? fromAnsi(ole::bstrToAnsi(value.get().bstrVal)) : std::string();
}

std::vector<std::string> eventTexts(const HostedControl& control, const std::string& name) {
    std::vector<std::string> found;
    for (const FiredEvent& event : control.events()) {
        if (event.name != name)
            continue;
        // An event without arguments still yields an entry, so the size of the result equals the
        // number of events of that name.
        if (event.args.empty()) {
            found.emplace_back();
            continue;
        }
        ole::Variant value(event.args[0]);
        if (value.type() != VT_BSTR)
            value.changeType(VT_BSTR);
        found.push_back(textOf(value));
    }
    return found;
}

// HostedControl.

HostedControl::~HostedControl() {
    destroy();
}

DISPID HostedControl::idOf(const std::string& name) const {
    // After destroy there is no object, and the unknown id makes call and put stop before they use
    // the pointer.
    if (!m_dispatch)
        return DISPID_UNKNOWN;
    DISPID id = DISPID_UNKNOWN;
    return SUCCEEDED(ole::memberId(m_dispatch.get(), cp949ToUtf16(toAnsi(name)), id))
               ? id
               : DISPID_UNKNOWN;
}

ole::Variant HostedControl::call(const std::string& name, const std::vector<ScriptValue>& args) {
    ole::Variant result;
    DISPID id = idOf(name);
    if (id == DISPID_UNKNOWN) {
        m_lastResult = DISP_E_UNKNOWNNAME;
        return result;
    }
    std::vector<ole::Variant> values;
    // Invoke expects the last argument first: call(name, {1, 2}) puts 2 into values[0] and 1 into
    // values[1].
    for (auto it = args.rbegin(); it != args.rend(); ++it)
        values.push_back(scriptVariant(*it));
    // The vector's storage is handed over as a plain VARIANT array, which works only while both
    // types have the same size.
    static_assert(sizeof(ole::Variant) == sizeof(VARIANT), "a Variant is a VARIANT");
    DISPPARAMS params{values.empty() ? nullptr : values.front().ptr(), nullptr, UINT(values.size()),
                      0};
    EXCEPINFO exception{};
    UINT argError = 0;
    // Both flags are given because the caller does not say whether the name is a method or a
    // property to read.
    m_lastResult = m_dispatch->Invoke(id, IID_NULL, 0, DISPATCH_METHOD | DISPATCH_PROPERTYGET,
                                      &params, result.put(), &exception, &argError);
    SysFreeString(exception.bstrDescription);
    return result;
}

HRESULT HostedControl::put(const std::string& name, const ScriptValue& value) {
    DISPID id = idOf(name);
    if (id == DISPID_UNKNOWN)
        return m_lastResult = DISP_E_UNKNOWNNAME;
    ole::Variant argument = scriptVariant(value);
    // A property put must name its value DISPID_PROPERTYPUT, hence the one named argument in the
    // counts below.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{argument.ptr(), &named, 1, 1};
    return m_lastResult = m_dispatch->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params,
                                             nullptr, nullptr, nullptr);
}

const std::vector<FiredEvent>& HostedControl::events() const {
    static const std::vector<FiredEvent> none;
    return m_recorder ? m_recorder->events : none;
}

void HostedControl::clearEvents() {
    if (m_recorder)
        m_recorder->events.clear();
}

void HostedControl::onEvent(std::function<void(const FiredEvent&)> handler) {
    if (m_recorder)
        m_recorder->handler = std::move(handler);
}

// The sink is disconnected first, so events fired while the window goes down are not recorded, and
// the handler is dropped with whatever it captured. The recorder itself stays, which keeps
// events() readable afterwards. Cleared pointers make a second call, such as the destructor's, do
// nothing more.
void HostedControl::destroy() {
    if (m_point) {
        m_point->Unadvise(m_cookie);
        m_point.reset();
    }
    if (m_recorder)
        m_recorder->handler = nullptr;
    if (m_dispatch) {
        if (auto hosted = m_dispatch.query<ole::IHostedControl>())
            hosted->DestroyControlWindow();
        m_dispatch.reset();
    }
    if (m_frame && IsWindow(m_frame))
        DestroyWindow(m_frame);
    m_frame = m_window = nullptr;
}

// TestContainer.

TestContainer::TestContainer(int width, int height) : m_desktop(width, height) {
    CoInitialize(nullptr);
    // The system's window classes (Static, Button, ...), as a host process finds them.
    InitCommonControls();
}

TestContainer::~TestContainer() {
    // Modules can be unloaded here once their last object is gone, while COM is still initialized.
    CoFreeUnusedLibraries();
    CoUninitialize();
}

std::string TestContainer::modulePath(const std::string& file) {
    return kavo::test::modulePath(file);
}

HRESULT TestContainer::registerModule(const std::string& file) {
    return callExport(modulePath(file), "DllRegisterServer");
}

HRESULT TestContainer::unregisterModule(const std::string& file) {
    return callExport(modulePath(file), "DllUnregisterServer");
}

void TestContainer::registerMediaPlayers() {
    for (const char* file : {"kavoplayer7.so", "kavoplayer64.so"})
        EXPECT_EQ(registerModule(file), S_OK) << file;
}

std::string TestContainer::registryText() const {
    std::ifstream in(m_registry.path());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A failure returns null with its code in hrOut; once the object exists, the early returns leave
// the cleanup to the destructor of HostedControl. E_NOINTERFACE also stands for a frame class that
// could not be registered. A control without a usable event interface is still returned, and its
// events() then stays empty.
std::unique_ptr<HostedControl> TestContainer::create(const std::string& progId, int width,
                                                     int height, HRESULT* hrOut) {
    HRESULT ignored = S_OK;
    HRESULT& hr = hrOut ? *hrOut : ignored;
    std::u16string wide = cp949ToUtf16(progId);
    CLSID clsid{};
    hr = CLSIDFromProgID(reinterpret_cast<LPCOLESTR>(wide.c_str()), &clsid);
    if (FAILED(hr))
        return nullptr;
    std::unique_ptr<HostedControl> control(new HostedControl);
    hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                          control->m_dispatch.putVoid());
    if (FAILED(hr))
        return nullptr;
    auto hosted = control->m_dispatch.query<ole::IHostedControl>();
    if (!hosted || !registerFrameClass()) {
        hr = E_NOINTERFACE;
        return nullptr;
    }
    control->m_frame = CreateWindowEx(0, kFrameClass, progId.c_str(), WS_POPUP | WS_VISIBLE, 0, 0,
                                      width, height, nullptr, nullptr, nullptr, nullptr);
    hr = hosted->CreateControlWindow(control->m_frame, RECT{0, 0, width, height}, kControlId,
                                     WS_VISIBLE, &control->m_window);
    if (FAILED(hr))
        return nullptr;

    auto events = eventInterfaceOf(control->m_dispatch.get(), clsid);
    auto points = control->m_dispatch.query<IConnectionPointContainer>();
    if (events && points &&
        SUCCEEDED(points->FindConnectionPoint(events->iid, control->m_point.put()))) {
        control->m_recorder = ole::ComPtr<EventRecorder>::adopt(new EventRecorder(events->names));
        // Without a connection there is no cookie to give back, so the point is dropped and
        // destroy skips Unadvise.
        if (FAILED(control->m_point->Advise(control->m_recorder.get(), &control->m_cookie)))
            control->m_point.reset();
    }
    // Messages caused by the creation are handled before the test gets the control.
    m_desktop.pump();
    return control;
}

} // namespace kavo::test
