#include "host/document_model.h"

#include "host/address.h"
#include "host/ascii_text.h"
#include "host/document_script.h"
#include "host/duk_native.h"
#include "host/event_model.h"
#include "host/page.h"
#include "host/page_loader.h"
#include "host/script_engine.h"
#include "host/script_prelude.h"

#include <map>
#include <memory>
#include <string>

namespace kavo::host {

namespace {

constexpr char kKeyedNodes[] = "documentNodes"; // key -> node, for the elements the container names

// Elements the container finds again by key: controls, scripts (written markup goes after
// them) and frames.
bool isKeyed(const std::string& tag) {
    return tag == "object" || tag == "script" || tag == "iframe" || tag == "frame";
}

std::map<int, int> g_elements;   // realm -> the elements in its document
std::unique_ptr<Page> g_pending; // what the last innerHTML parse added, until it is inserted

void pushStash(duk_context* ctx, const char* name) {
    duk_push_heap_stash(ctx);
    duk_get_prop_string(ctx, -1, name);
    duk_remove(ctx, -2);
}

// The heap stash's slot for a window's document helpers ("document0", ...).
std::string documentSlot(int realm) {
    return "document" + std::to_string(realm);
}

int countElements(const HtmlNode& node) {
    int count = node.kind == HtmlNode::Kind::Element ? 1 : 0;
    for (const HtmlNode& child : node.children)
        count += countElements(child);
    return count;
}

// Whether the document may take `count` more elements; traces a refusal.
bool takeElements(int realm, int count) {
    int& elements = g_elements[realm];
    if (elements + count > kMaxDocumentElements) {
        ScriptEngine::current().trace().line("skip markup: the document would have more than " +
                                             std::to_string(kMaxDocumentElements) + " elements");
        return false;
    }
    elements += count;
    return true;
}

// Makes script nodes of parsed markup, with the document's prototypes. It pushes the helpers
// and the keyed nodes and leaves them on the stack (a native's result is the top value).
class NodeBuilder {
public:
    NodeBuilder(duk_context* ctx, int realm) : m_ctx(ctx) {
        pushStash(ctx, documentSlot(realm).c_str());
        m_helpers = duk_get_top_index(ctx);
        pushStash(ctx, kKeyedNodes);
        m_keyed = duk_get_top_index(ctx);
    }
    duk_idx_t helpers() const { return m_helpers; }

    // Pushes the node (its parent the value at `parent`, or null when negative).
    void push(const HtmlNode& node, duk_idx_t parent) {
        duk_context* ctx = m_ctx;
        duk_require_stack(ctx, 8);
        duk_push_object(ctx);
        duk_idx_t self = duk_get_top_index(ctx);
        const char* proto = node.kind == HtmlNode::Kind::Element ? "element"
                            : node.kind == HtmlNode::Kind::Text  ? "text"
                                                                 : "comment";
        duk_get_prop_string(ctx, m_helpers, proto);
        duk_set_prototype(ctx, self);
        if (parent >= 0)
            duk_dup(ctx, parent);
        else
            duk_push_null(ctx);
        duk_put_prop_string(ctx, self, "parentNode");
        if (node.kind != HtmlNode::Kind::Element) {
            bool text = node.kind == HtmlNode::Kind::Text;
            duk_push_int(ctx, text ? 3 : 8);
            duk_put_prop_string(ctx, self, "nodeType");
            duk_push_string(ctx, text ? "#text" : "#comment");
            duk_put_prop_string(ctx, self, "nodeName");
            duk_push_lstring(ctx, node.text.data(), node.text.size());
            duk_put_prop_string(ctx, self, "data");
            return;
        }
        std::string upper = asciiUpper(node.tag);
        duk_push_int(ctx, 1);
        duk_put_prop_string(ctx, self, "nodeType");
        duk_push_lstring(ctx, upper.data(), upper.size());
        duk_dup_top(ctx);
        duk_put_prop_string(ctx, self, "tagName");
        duk_put_prop_string(ctx, self, "nodeName");
        duk_push_lstring(ctx, node.tag.data(), node.tag.size());
        duk_put_prop_string(ctx, self, "_t");
        duk_push_int(ctx, node.key);
        duk_put_prop_string(ctx, self, "_k");
        duk_push_bare_object(ctx);
        for (const auto& [name, value] : node.attributes) {
            duk_push_lstring(ctx, value.data(), value.size());
            duk_put_prop_lstring(ctx, -2, name.data(), name.size());
        }
        duk_put_prop_string(ctx, self, "_a");
        pushChildren(node, self);
        duk_put_prop_string(ctx, self, "childNodes");
        if (isKeyed(node.tag)) {
            duk_dup(ctx, self);
            duk_put_prop_index(ctx, m_keyed, duk_uarridx_t(node.key));
        }
    }

    // Pushes an array of the node's children (their parent the value at `parent`).
    void pushChildren(const HtmlNode& node, duk_idx_t parent) {
        duk_push_array(m_ctx);
        duk_uarridx_t i = 0;
        for (const HtmlNode& child : node.children) {
            push(child, parent);
            duk_put_prop_index(m_ctx, -2, i++);
        }
    }

private:
    duk_context* m_ctx;
    duk_idx_t m_helpers;
    duk_idx_t m_keyed;
};

// Calls helpers[name] with the `count` values on top of the stack (popped); the helpers
// object is at `helpers`.
void callHelper(duk_context* ctx, duk_idx_t helpers, const char* name, duk_idx_t count) {
    duk_push_string(ctx, name);
    duk_insert(ctx, -(count + 1));
    duk_dup(ctx, helpers);
    duk_insert(ctx, -(count + 2));
    duk_call_prop(ctx, -(count + 2), count);
    duk_pop_2(ctx);
}

// The hooks of the window whose native is running.
const PageHooks& hooks(duk_context* ctx) {
    return ScriptEngine::current().hooksOf(ctx);
}

std::string argumentText(duk_context* ctx, duk_idx_t index) {
    return duk_get_top(ctx) > index ? safeText(ctx, index) : std::string();
}

// n.parse(element, markup): the nodes of the markup parsed as the element's content; what
// they hold for the container waits for n.inserted().
duk_ret_t parseNative(duk_context* ctx, NativeFailure& failure) {
    duk_get_prop_string(ctx, 0, "_t");
    std::string tag = safeText(ctx, -1);
    duk_pop(ctx);
    std::string markup = argumentText(ctx, 1);
    auto page = std::make_unique<Page>();
    std::string error;
    int realm = ScriptEngine::realmOf(ctx);
    if (!scanFragment(markup, tag, hooks(ctx).pageName, *page, error)) {
        failure.set(DUK_ERR_ERROR, error);
        return 0;
    }
    traceMarkupBounds(ScriptEngine::current().trace(), *page);
    NodeBuilder builder(ctx, realm);
    if (!takeElements(realm, countElements(page->tree) - 1)) {
        duk_push_array(ctx);
        return 1;
    }
    builder.pushChildren(page->tree, -1);
    g_pending = std::move(page);
    return 1;
}

duk_ret_t insertedNative(duk_context* ctx, NativeFailure&) {
    std::unique_ptr<Page> page = std::move(g_pending);
    if (page && (!page->objects.empty() || !page->frames.empty()) && hooks(ctx).inserted) {
        ScriptEngine::NativeScope outside;
        hooks(ctx).inserted(*page);
    }
    return 0;
}

// n.removing(nodes): the keys of the objects and frames among the nodes and below them.
duk_ret_t removingNative(duk_context* ctx, NativeFailure&) {
    std::vector<int> keys;
    int& elements = g_elements[ScriptEngine::realmOf(ctx)];
    duk_dup(ctx, 0);
    // Walks iteratively: each level's childNodes array is pushed and read by index.
    auto visitArray = [&](auto& self, duk_idx_t array, int depth) -> void {
        if (depth > kMaxMarkupDepth * 4 || !duk_is_array(ctx, array))
            return;
        duk_require_stack(ctx, 4);
        for (duk_size_t i = 0, n = duk_get_length(ctx, array); i < n; ++i) {
            duk_get_prop_index(ctx, array, duk_uarridx_t(i));
            duk_idx_t node = duk_get_top_index(ctx);
            if (duk_is_object(ctx, node)) {
                duk_get_prop_string(ctx, node, "nodeType");
                if (duk_get_int(ctx, -1) == 1 && elements > 0)
                    --elements; // the element leaves the document
                duk_pop(ctx);
                duk_get_prop_string(ctx, node, "_t");
                std::string tag = duk_is_string(ctx, -1) ? duk_get_string(ctx, -1) : "";
                duk_pop(ctx);
                if (tag == "object" || tag == "iframe" || tag == "frame") {
                    duk_get_prop_string(ctx, node, "_k");
                    keys.push_back(duk_get_int(ctx, -1));
                    duk_pop(ctx);
                }
                duk_get_prop_string(ctx, node, "childNodes");
                self(self, duk_get_top_index(ctx), depth + 1);
                duk_pop(ctx);
            }
            duk_pop(ctx);
        }
    };
    visitArray(visitArray, duk_get_top_index(ctx), 0);
    duk_pop(ctx);
    if (!keys.empty() && hooks(ctx).removed) {
        ScriptEngine::NativeScope outside;
        hooks(ctx).removed(keys);
    }
    return 0;
}

duk_ret_t resolveNative(duk_context* ctx, NativeFailure&) {
    std::string reference = argumentText(ctx, 0);
    Address resolved;
    std::string error;
    if (resolveAddress(ScriptEngine::current().location(ScriptEngine::realmOf(ctx)), reference,
                       resolved, error))
        reference = resolved.href();
    duk_push_lstring(ctx, reference.data(), reference.size());
    return 1;
}

// n.submit(method, action, target, [[name, value], ...]).
duk_ret_t submitNative(duk_context* ctx, NativeFailure&) {
    FormSubmission form;
    form.method = argumentText(ctx, 0);
    form.action = argumentText(ctx, 1);
    form.target = argumentText(ctx, 2);
    if (duk_is_array(ctx, 3)) {
        for (duk_size_t i = 0, n = duk_get_length(ctx, 3); i < n; ++i) {
            duk_get_prop_index(ctx, 3, duk_uarridx_t(i));
            duk_get_prop_index(ctx, -1, 0);
            std::string name = safeText(ctx, -1);
            duk_get_prop_index(ctx, -2, 1);
            std::string value = safeText(ctx, -1);
            duk_pop_3(ctx);
            form.fields.emplace_back(std::move(name), std::move(value));
        }
    }
    if (hooks(ctx).submit)
        hooks(ctx).submit(form);
    return 0;
}

duk_ret_t navigateNative(duk_context* ctx, NativeFailure&) {
    std::string reference = argumentText(ctx, 0);
    if (hooks(ctx).navigate)
        hooks(ctx).navigate(reference, false);
    return 0;
}

int keyOf(duk_context* ctx, duk_idx_t element) {
    duk_get_prop_string(ctx, element, "_k");
    int key = duk_get_int(ctx, -1);
    duk_pop(ctx);
    return key;
}

// n.frameSource(element): the frame element's src changed; its frame goes there.
duk_ret_t frameSourceNative(duk_context* ctx, NativeFailure&) {
    int key = keyOf(ctx, 0);
    duk_get_prop_string(ctx, 0, "_a");
    duk_get_prop_string(ctx, -1, "src");
    std::string src = safeText(ctx, -1);
    duk_pop_2(ctx);
    if (hooks(ctx).frameSource)
        hooks(ctx).frameSource(key, src);
    return 0;
}

// n.frameWindow(element): the window of the frame element, null when it has none.
duk_ret_t frameWindowNative(duk_context* ctx, NativeFailure&) {
    int key = keyOf(ctx, 0);
    int realm = hooks(ctx).frameRealm ? hooks(ctx).frameRealm(key) : -1;
    if (realm < 0)
        duk_push_null(ctx);
    else
        ScriptEngine::current().pushWindow(ctx, realm);
    return 1;
}

// n.fire(element, type): the element's event `type` ("click") through the event model: its
// handlers and those of its parents (see ScriptEngine::fireEventAtTop); false when one
// cancelled it.
duk_ret_t fireNative(duk_context* ctx, NativeFailure&) {
    std::string type = argumentText(ctx, 1);
    duk_dup(ctx, 0);
    bool done = ScriptEngine::current().fireEventAtTop(EventFacts{type});
    duk_push_boolean(ctx, done);
    return 1;
}

duk_ret_t install(duk_context* ctx, void* udata) {
    int realm = *static_cast<int*>(udata);
    callPrelude(ctx, kDocumentScript, "document", realm,
                {{"parse", guardedNative<parseNative>, 2},
                 {"inserted", guardedNative<insertedNative>, 0},
                 {"removing", guardedNative<removingNative>, 1},
                 {"resolve", guardedNative<resolveNative>, 1},
                 {"submit", guardedNative<submitNative>, 4},
                 {"navigate", guardedNative<navigateNative>, 2},
                 {"frameSource", guardedNative<frameSourceNative>, 1},
                 {"frameWindow", guardedNative<frameWindowNative>, 1},
                 {"fire", guardedNative<fireNative>, 2}});
    duk_get_prop_string(ctx, -1, "element");
    makeEventTarget(ctx, -1); // attachEvent and detachEvent for every element
    duk_pop(ctx);
    duk_push_heap_stash(ctx);
    duk_swap_top(ctx, -2);
    duk_put_prop_string(ctx, -2, documentSlot(realm).c_str());
    if (!duk_has_prop_string(ctx, -1, kKeyedNodes)) {
        duk_push_array(ctx);
        duk_put_prop_string(ctx, -2, kKeyedNodes);
    }
    duk_pop(ctx);
    g_elements[realm] = 0;
    return 0;
}

struct TreeArgs {
    int realm;
    const HtmlNode& tree;
    int afterKey;
};

duk_ret_t setTree(duk_context* ctx, void* udata) {
    const auto* args = static_cast<TreeArgs*>(udata);
    NodeBuilder builder(ctx, args->realm);
    if (!takeElements(args->realm, countElements(args->tree)))
        return 0;
    builder.push(args->tree, -1);
    callHelper(ctx, builder.helpers(), "setRoot", 1);
    return 0;
}

duk_ret_t insertNodes(duk_context* ctx, void* udata) {
    const auto* args = static_cast<TreeArgs*>(udata);
    NodeBuilder builder(ctx, args->realm);
    if (!takeElements(args->realm, countElements(args->tree) - 1))
        return 0;
    pushStash(ctx, kKeyedNodes);
    if (!duk_get_prop_index(ctx, -1, duk_uarridx_t(args->afterKey))) {
        duk_pop(ctx);
        duk_push_null(ctx);
    }
    duk_remove(ctx, -2);
    builder.pushChildren(args->tree, -1);
    callHelper(ctx, builder.helpers(), "insertAfter", 2);
    return 0;
}

struct AttachArgs {
    int realm;
    int key;
};

duk_ret_t attach(duk_context* ctx, void* udata) {
    auto* args = static_cast<AttachArgs*>(udata);
    int key = args->key;
    // [control]
    pushStash(ctx, kKeyedNodes);
    if (duk_get_prop_index(ctx, -1, duk_uarridx_t(key))) {
        duk_dup(ctx, -3);
        duk_put_prop_string(ctx, -2, "_control");
        pushStash(ctx, documentSlot(args->realm).c_str());
        duk_get_prop_string(ctx, -1, "changed");
        duk_call(ctx, 0);
        duk_pop_2(ctx);
    }
    duk_pop_2(ctx);
    return 0;
}

void safely(duk_context* ctx, duk_safe_call_function fn, void* udata, duk_idx_t args) {
    if (duk_safe_call(ctx, fn, udata, args, 1) != DUK_EXEC_SUCCESS)
        ScriptEngine::current().reportError();
    else
        duk_pop(ctx);
}

} // namespace

void installDocument(duk_context* ctx, int realm) {
    safely(ctx, install, &realm, 0);
}

void setDocumentTree(duk_context* ctx, int realm, const HtmlNode& root) {
    TreeArgs args{realm, root, 0};
    safely(ctx, setTree, &args, 0);
}

void insertDocumentNodes(duk_context* ctx, int realm, int afterKey, const HtmlNode& fragment) {
    TreeArgs args{realm, fragment, afterKey};
    safely(ctx, insertNodes, &args, 0);
}

void attachControl(duk_context* ctx, int realm, int key) {
    AttachArgs args{realm, key};
    duk_dup_top(ctx);
    safely(ctx, attach, &args, 1);
}

} // namespace kavo::host
