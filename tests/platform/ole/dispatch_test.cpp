/*
 * Tests the dispatch table and event source templates on a small Lecture object, called the way a
 * script would call it. Requests go in through GetIDsOfNames and Invoke, where arguments are
 * converted to the C++ parameter types and failures become HRESULTs. Events travel the other way,
 * from FireEvent through a connection point to the TestSink objects advised on it. Lecture's
 * title, size and call count link the two paths, since setTitle stores what fireChange later
 * sends.
 */
#include "platform/ole/com_object.h"
#include "platform/ole/dispatch.h"
#include "platform/ole/dispatch_driver.h"
#include "platform/ole/events.h"
#include "test_sink.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string_view>
#include <vector>

using namespace kavo::ole;

namespace {

constexpr IID kEventsIid = guid("{7D3A8E10-5B2C-4F1E-9A6D-0C4B2E8F1A37}");

// As the interface compiler describes "BOOL SetTitle(BSTR strTitle, I2 nSize)".
inline constexpr Member kSetTitle{
    12, "SetTitle", MemberKind::Method, {VT_BOOL, 2, {VT_BSTR, VT_I2}}};
inline constexpr Member kRate{13, "Rate", MemberKind::Property, {VT_R8}};
// FireEvent converts its arguments to these types, so the size reaches a sink as VT_I2.
inline constexpr Member kTitleChanged{
    1, "TitleChanged", MemberKind::Event, {VT_EMPTY, 2, {VT_BSTR, VT_I2}}};

// Mixes members listed by a bare identifier and name, whose types follow from the C++ signature,
// with members listed through a Member description, whose types come from that description.
class Lecture : public ComObject<Lecture, DispatchImpl<Lecture>, EventSource<kEventsIid>> {
public:
    static const DispatchTable<Lecture>& dispatchTable() {
        static const DispatchTable<Lecture> table{
            dispatchMethod<&Lecture::subtract>(1, "Subtract"),
            dispatchMethod<&Lecture::title>(2, "Title"),
            dispatchMethod<&Lecture::fail>(3, "Fail"),
            dispatchMethod<&Lecture::fireChange>(4, "FireChange"),
            dispatchProperty<&Lecture::count>(5, "Count"),
            dispatchMethod<kSetTitle, &Lecture::setTitle>(),
            dispatchProperty<kRate, &Lecture::rate, &Lecture::setRate>(),
        };
        return table;
    }

    // Subtraction makes argument order visible: 10 and 3 give 7, but -7 if they were swapped.
    int subtract(int a, int b) { return a - b; }
    std::string title() const { return m_title; }
    // The exception must not cross Invoke; the caller sees DISP_E_EXCEPTION with this text as its
    // description.
    void fail() { throw std::runtime_error("no player"); }
    void fireChange() { FireEvent(kTitleChanged, m_title, m_size); }
    int count() const { return m_calls; }
    // In C++ BOOL is just an int, and it is kSetTitle that makes the result VT_BOOL. Every call
    // adds to the total that Count reports, and an empty title gives false.
    BOOL setTitle(const char* text, SHORT size) {
        ++m_calls;
        m_title = text;
        m_size = size;
        return !m_title.empty();
    }
    double rate() const { return m_rate; }
    void setRate(double rate) { m_rate = rate; }

private:
    std::string m_title;
    SHORT m_size = 0;
    int m_calls = 0;
    double m_rate = 1.0;
};

using Sink = TestSink;

// Calls `id` with `args` given in C++ order.
HRESULT call(IDispatch* object, DISPID id, std::vector<Variant> args, Variant* result = nullptr,
             UINT* argError = nullptr, WORD flags = DISPATCH_METHOD,
             EXCEPINFO* exception = nullptr) {
    // The last argument goes first, as DISPPARAMS requires. These are struct copies whose strings
    // still belong to args.
    std::vector<VARIANT> reversed;
    for (auto it = args.rbegin(); it != args.rend(); ++it)
        reversed.push_back(it->get());
    // A property put has to pass its new value as an argument named DISPID_PROPERTYPUT. The other
    // flag values used here send no named arguments.
    DISPID put = DISPID_PROPERTYPUT;
    DISPPARAMS params{reversed.data(), flags == DISPATCH_PROPERTYPUT ? &put : nullptr,
                      UINT(reversed.size()), flags == DISPATCH_PROPERTYPUT ? 1u : 0u};
    return object->Invoke(id, IID_NULL, 0, flags, &params, result ? result->put() : nullptr,
                          exception, argError);
}

DISPID idOf(IDispatch* object, const char16_t* name) {
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    DISPID id = 99;
    EXPECT_EQ(object->GetIDsOfNames(IID_NULL, names, 1, 0, &id),
              id == DISPID_UNKNOWN ? DISP_E_UNKNOWNNAME : S_OK);
    return id;
}

} // namespace

TEST(Dispatch, NamesAreFoundWithoutRegardToCase) {
    auto lecture = ComPtr<IDispatch>::adopt((new Lecture)->primary());
    EXPECT_EQ(idOf(lecture.get(), u"subtract"), 1);
    EXPECT_EQ(idOf(lecture.get(), u"SETTITLE"), 12);
    EXPECT_EQ(idOf(lecture.get(), u"rate"), 13);
    // One letter longer than a real member: the whole name has to match, not just its beginning.
    LPOLESTR unknown[] = {const_cast<LPOLESTR>(u"Subtracts")};
    DISPID id = 0;
    EXPECT_EQ(lecture->GetIDsOfNames(IID_NULL, unknown, 1, 0, &id), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(id, DISPID_UNKNOWN);
}

TEST(Dispatch, AMemberNameHoldingANulIsRefused) {
    auto lecture = ComPtr<IDispatch>::adopt((new Lecture)->primary());
    DISPID id = 0;
    EXPECT_EQ(kavo::ole::memberId(lecture.get(), u"settitle", id), S_OK);
    EXPECT_EQ(id, 12);
    using namespace std::string_view_literals;
    // The sv suffix keeps the nul inside the view's length. Read as a C string, "SetTitle\0x"
    // would end at the nul and wrongly match SetTitle.
    for (std::u16string_view name : {u"SetTitle\0x"sv, u"SetTitle\0"sv, u"\0SetTitle"sv}) {
        EXPECT_EQ(kavo::ole::memberId(lecture.get(), name, id), DISP_E_UNKNOWNNAME);
        EXPECT_EQ(id, DISPID_UNKNOWN);
    }
}

TEST(Dispatch, ArgumentsArriveInDeclarationOrder) {
    auto lecture = ComPtr<IDispatch>::adopt((new Lecture)->primary());
    Variant result;
    // The text "3" is converted to an int, so the call computes 10 - 3.
    ASSERT_EQ(call(lecture.get(), 1, {Variant(10), Variant("3")}, &result), S_OK);
    ASSERT_EQ(result.type(), VT_I4);
    EXPECT_EQ(result.get().lVal, 7);

    // A described BOOL result reaches script as VT_BOOL true; Korean text arrives as code page 949.
    ASSERT_EQ(call(lecture.get(), 12, {Variant(u"\uAC15\uC758"), Variant(2.5)}, &result), S_OK);
    ASSERT_EQ(result.type(), VT_BOOL);
    EXPECT_EQ(result.get().boolVal, VARIANT_TRUE);
    // Scripts that cannot tell a method call from a property read set both flags, and a method
    // must still answer.
    ASSERT_EQ(call(lecture.get(), 2, {}, &result, nullptr, DISPATCH_METHOD | DISPATCH_PROPERTYGET),
              S_OK);
    EXPECT_EQ(bstrView(result.get().bstrVal), u"\uAC15\uC758");
    // SetTitle has been called once so far, so Count is 1.
    ASSERT_EQ(call(lecture.get(), 5, {}, &result, nullptr, DISPATCH_PROPERTYGET), S_OK);
    EXPECT_EQ(result.get().lVal, 1);
}

TEST(Dispatch, WrongCountsTypesAndMembersAreAnswered) {
    auto lecture = ComPtr<IDispatch>::adopt((new Lecture)->primary());
    struct Case {
        DISPID id;
        std::vector<Variant> args;
        WORD flags;
        HRESULT hr;
        UINT argError; // position in rgvarg (last argument first); 99 when not set
    };
    // Positions count from the end: for ("one", 2) rgvarg is {2, "one"}, so the bad first argument
    // is 1, while in (1, "two") it is 0. The value 70000 overflows a SHORT, whose maximum is
    // 32767. No member is numbered 77, Count has no setter, and Subtract is a method, so a put to
    // any of these finds no member.
    const Case cases[] = {
        {1, {Variant(1)}, DISPATCH_METHOD, DISP_E_BADPARAMCOUNT, 99},
        {1, {Variant(1), Variant(2), Variant(3)}, DISPATCH_METHOD, DISP_E_BADPARAMCOUNT, 99},
        {1, {Variant("one"), Variant(2)}, DISPATCH_METHOD, DISP_E_TYPEMISMATCH, 1},
        {1, {Variant(1), Variant("two")}, DISPATCH_METHOD, DISP_E_TYPEMISMATCH, 0},
        {12, {Variant("t"), Variant(70000)}, DISPATCH_METHOD, DISP_E_OVERFLOW, 0},
        {77, {}, DISPATCH_METHOD, DISP_E_MEMBERNOTFOUND, 99},
        {5, {Variant(3)}, DISPATCH_PROPERTYPUT, DISP_E_MEMBERNOTFOUND, 99},
        {1, {Variant(1), Variant(2)}, DISPATCH_PROPERTYPUT, DISP_E_MEMBERNOTFOUND, 99},
        {13, {Variant("fast")}, DISPATCH_PROPERTYPUT, DISP_E_TYPEMISMATCH, 0},
    };
    for (const auto& c : cases) {
        // Reset for each case; a remaining 99 shows that the call reported no argument position.
        UINT argError = 99;
        Variant result;
        EXPECT_EQ(call(lecture.get(), c.id, c.args, &result, &argError, c.flags), c.hr)
            << "member " << c.id;
        EXPECT_EQ(argError, c.argError) << "member " << c.id;
    }
    // A put without the named DISPID_PROPERTYPUT argument, and a call with no DISPPARAMS.
    Variant value(2.0);
    DISPPARAMS unnamed{&value.get(), nullptr, 1, 0};
    EXPECT_EQ(
        lecture->Invoke(13, IID_NULL, 0, DISPATCH_PROPERTYPUT, &unnamed, nullptr, nullptr, nullptr),
        DISP_E_PARAMNOTOPTIONAL);
    // A null DISPPARAMS counts as passing no arguments, and Subtract needs two.
    EXPECT_EQ(lecture->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr),
              DISP_E_BADPARAMCOUNT);
}

TEST(Dispatch, PropertiesAndFailures) {
    auto lecture = ComPtr<IDispatch>::adopt((new Lecture)->primary());
    // The put converts its text to the property's double, so the read below returns the number
    // 1.5.
    ASSERT_EQ(call(lecture.get(), 13, {Variant("1.5")}, nullptr, nullptr, DISPATCH_PROPERTYPUT),
              S_OK);
    Variant rate;
    ASSERT_EQ(call(lecture.get(), 13, {}, &rate, nullptr, DISPATCH_PROPERTYGET), S_OK);
    EXPECT_EQ(rate.get().dblVal, 1.5);

    EXCEPINFO exception{};
    EXPECT_EQ(call(lecture.get(), 3, {}, nullptr, nullptr, DISPATCH_METHOD, &exception),
              DISP_E_EXCEPTION);
    EXPECT_EQ(bstrToAnsi(exception.bstrDescription), "no player");
    // Invoke hands the description over to the caller, who frees it.
    SysFreeString(exception.bstrDescription);
}

TEST(Events, EverySinkHearsTheEventAndMayCallBack) {
    // FireEvent is not part of IDispatch, so the plain pointer is kept for it. It stays valid as
    // long as lecture holds its reference.
    auto* object = new Lecture;
    auto lecture = ComPtr<IDispatch>::adopt(object->primary());
    auto container = lecture.query<IConnectionPointContainer>();
    ASSERT_TRUE(container);
    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(container->FindConnectionPoint(kEventsIid, point.put()), S_OK);
    ComPtr<IConnectionPoint> none;
    // Only the event interface has a connection point, even though the object does implement
    // IDispatch.
    EXPECT_EQ(container->FindConnectionPoint(IID_IDispatch, none.put()), CONNECT_E_NOCONNECTION);

    auto* first = new Sink;
    auto* second = new Sink;
    auto firstRef = ComPtr<IDispatch>::adopt(first);
    auto secondRef = ComPtr<IDispatch>::adopt(second);
    DWORD firstCookie = 0, secondCookie = 0;
    ASSERT_EQ(point->Advise(first, &firstCookie), S_OK);
    ASSERT_EQ(point->Advise(second, &secondCookie), S_OK);
    EXPECT_NE(firstCookie, secondCookie);

    // The first sink calls back into the source and disconnects the second from inside.
    first->onEvent = [&] {
        // Despite its name, count receives the BOOL result of SetTitle.
        Variant count;
        EXPECT_EQ(call(lecture.get(), 12, {Variant("again"), Variant(SHORT(1))}, &count), S_OK);
        // The second sink is removed while the event is still being delivered, yet it must receive
        // this one, because the list of receivers is settled when the event begins.
        point->Unadvise(secondCookie);
    };
    // Stores "first" and 9, which FireChange then sends. The callback changes them to "again" and
    // 1 in the middle of the event, but the recorded arguments must keep the old values.
    ASSERT_EQ(call(lecture.get(), 12, {Variant("first"), Variant(SHORT(9))}), S_OK);
    ASSERT_EQ(call(lecture.get(), 4, {}), S_OK);
    ASSERT_EQ(first->events.size(), 1u);
    EXPECT_EQ(first->events[0].id, 1);
    EXPECT_EQ(bstrToAnsi(first->events[0].args[0].get().bstrVal), "first");
    ASSERT_EQ(first->events[0].args[1].type(), VT_I2) << "the described type, not int";
    EXPECT_EQ(first->events[0].args[1].get().iVal, 9);
    ASSERT_EQ(second->events.size(), 1u) << "connected when the event began";

    // Without the callback, the next event is recorded with no further call into the source.
    first->onEvent = nullptr;
    // An event given by bare number has no description, so its types follow from the C++
    // arguments: double becomes VT_R8 and bool becomes VARIANT_TRUE.
    object->FireEvent(7, 2.5, true);
    ASSERT_EQ(first->events.size(), 2u);
    EXPECT_EQ(first->events[1].args[0].type(), VT_R8);
    EXPECT_EQ(first->events[1].args[1].get().boolVal, VARIANT_TRUE);
    EXPECT_EQ(second->events.size(), 1u) << "disconnected";
    // A cookie works once; this one was already used inside the callback.
    EXPECT_EQ(point->Unadvise(secondCookie), CONNECT_E_NOCONNECTION);
    // kTitleChanged describes two parameters, so a call with one is refused, and this happens
    // while the first sink is still connected.
    EXPECT_EQ(object->FireEvent(kTitleChanged, "only one"), E_INVALIDARG);
    EXPECT_EQ(point->Unadvise(firstCookie), S_OK);
}
