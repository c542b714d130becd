#include "host/document_script.h"

namespace kavo::host {

// Nodes are plain objects made by the document's builder: elements have own `nodeType` (1),
// `tagName`, `nodeName`, `_t` (the tag in lower case), `_k` (the element's key), `_a` (the
// attributes, names in lower case, in their order), `childNodes` and `parentNode`; text and
// comments have `nodeType` (3, 8), `nodeName` and `data`. An <object> whose control exists
// has `_control`: finders give the control for it. Element events go through `_fire(type)`
// and the event model (attachEvent, window.event, bubbling along parentNode).
const char kDocumentScript[] = R"JS(function (g, n) {
  var hasOwn = Object.prototype.hasOwnProperty;
  function has(o, k) { return hasOwn.call(o, k); }
  var doc = g.document;
  var version = 1, index = null, root = null;
  var E = {}, T = {}, C = {};
  var voids = { area: 1, base: 1, basefont: 1, br: 1, col: 1, embed: 1, frame: 1, hr: 1,
                img: 1, input: 1, isindex: 1, link: 1, meta: 1, param: 1, source: 1, wbr: 1 };
  var rawText = { script: 1, style: 1, xmp: 1, iframe: 1, noembed: 1, noframes: 1,
                  plaintext: 1, noscript: 1 };
  var controls = { input: 1, select: 1, textarea: 1, button: 1, object: 1, fieldset: 1 };
  var docNamed = { form: 1, img: 1, object: 1, embed: 1, applet: 1 };
  var windowNamed = { form: 1, img: 1, embed: 1, applet: 1, iframe: 1, frame: 1 };

  function changed() { ++version; }
  // Calls fn(element) for `node` and every element below it, in document order.
  function elementsOf(node, fn) {
    var stack = [node], top = 1;
    while (top > 0) {
      var x = stack[--top];
      if (x.nodeType !== 1) continue;
      fn(x);
      var c = x.childNodes;
      for (var i = c.length - 1; i >= 0; --i) stack[top++] = c[i];
    }
  }
  function below(node, fn) {
    var c = node.childNodes;
    for (var i = 0; i < c.length; ++i) elementsOf(c[i], fn);
  }
  function exposed(el) { return el && el._control ? el._control : el; }
  // The document's elements in order, by id and by name, made again after a change. Written
  // with plain loops: it walks every element of a large page.
  function refresh() {
    if (index && index.version === version) return index;
    var ids = {}, names = {}, list = [];
    var stack = root ? [root] : [], top = stack.length;
    while (top > 0) {
      var x = stack[--top];
      if (x.nodeType !== 1) continue;
      list.push(x);
      var a = x._a, id = a.id, name = a.name;
      if (id && !hasOwn.call(ids, id)) ids[id] = x;
      if (name) {
        if (hasOwn.call(names, name)) names[name].push(x);
        else names[name] = [x];
      }
      var c = x.childNodes;
      for (var i = c.length - 1; i >= 0; --i) stack[top++] = c[i];
    }
    index = { version: version, ids: ids, names: names, list: list, tags: {} };
    return index;
  }
  function byIdOrName(key) {
    var x = refresh();
    if (has(x.ids, key)) return x.ids[key];
    if (has(x.names, key)) return x.names[key][0];
    return null;
  }
  function tagged(tag) {
    var x = refresh();
    tag = String(tag).toLowerCase();
    if (tag === '*') return x.list.map(exposed);
    if (!has(x.tags, tag)) x.tags[tag] = x.list.filter(function (el) { return el._t === tag; });
    return x.tags[tag].map(exposed);
  }
  function lookup(key) {
    if (typeof key === 'number' || (typeof key === 'string' && /^[0-9]+$/.test(key))) {
      var el = refresh().list[Number(key)];
      return el ? exposed(el) : null;
    }
    if (typeof key !== 'string') return null;
    return exposed(byIdOrName(key));
  }

  // Names a page reaches without a finder: the window's globals of element ids and names,
  // document.NAME, form.NAME. Each is looked up when read; assigning replaces it, as does
  // anything the page's script defines under that name.
  function defineNamed(target, key, find) {
    if (!key || key in target) return;
    Object.defineProperty(target, key, { configurable: true, enumerable: false,
      get: find,
      set: function (v) {
        Object.defineProperty(target, key, { value: v, writable: true, enumerable: true,
                                             configurable: true });
      } });
  }
  function formOf(el) {
    for (var p = el.parentNode; p; p = p.parentNode) if (p._t === 'form') return p;
    return null;
  }
  function formControls(form) {
    var list = [];
    below(form, function (el) {
      if (controls[el._t] && !(el._t === 'input' && (el._a.type || '').toLowerCase() === 'image'))
        list.push(el);
    });
    return list;
  }
  function formNamed(form, key) {
    var found = formControls(form).filter(function (el) {
      return el._a.name === key || el._a.id === key;
    }).map(exposed);
    return found.length === 0 ? undefined : found.length === 1 ? found[0] : found;
  }
  function globalNamed(key) {
    defineNamed(g, key, function () { var e = byIdOrName(key); return e ? exposed(e) : undefined; });
  }
  function documentNamed(key) {
    defineNamed(doc, key, function () { var e = byIdOrName(key); return e ? exposed(e) : undefined; });
  }
  function formField(form, key) {
    defineNamed(form, key, function () { return formNamed(form, key); });
  }
  function named(node) {
    elementsOf(node, function (el) {
      var t = el._t, id = el._a.id, name = el._a.name;
      if (!id && !name) return;
      if (t !== 'object') {
        if (id) globalNamed(id);
        if (name && windowNamed[t]) globalNamed(name);
      }
      if (name && docNamed[t]) documentNamed(name);
      if (controls[t]) {
        var form = formOf(el);
        if (form) {
          if (name) formField(form, name);
          if (id) formField(form, id);
        }
      }
    });
  }

  function textOf(node) {
    var out = [];
    (function walk(x) {
      if (x.nodeType === 3) { out.push(x.data); return; }
      if (x.nodeType !== 1 || x._t === 'script' || x._t === 'style') return;
      for (var i = 0; i < x.childNodes.length; ++i) walk(x.childNodes[i]);
    })(node);
    return out.join('');
  }
  function escapeText(s) {
    return s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/\u00a0/g, '&nbsp;');
  }
  function escapeAttribute(s) { return s.replace(/&/g, '&amp;').replace(/"/g, '&quot;'); }
  function serialize(node, out, raw) {
    if (node.nodeType === 3) { out.push(raw ? node.data : escapeText(node.data)); return; }
    if (node.nodeType === 8) { out.push('<!--' + node.data + '-->'); return; }
    var t = node._t;
    out.push('<' + t);
    for (var k in node._a) out.push(' ' + k + '="' + escapeAttribute(node._a[k]) + '"');
    out.push('>');
    if (voids[t]) return;
    serializeChildren(node, out);
    out.push('</' + t + '>');
  }
  function serializeChildren(node, out) {
    var raw = rawText[node._t] === 1;
    for (var i = 0; i < node.childNodes.length; ++i) serialize(node.childNodes[i], out, raw);
  }
  // Replaces the element's children by `nodes` (made by the builder), telling the container
  // which controls and frames went and which came.
  function replaceChildren(el, nodes) {
    n.removing(el.childNodes);
    el.childNodes = nodes;
    for (var i = 0; i < nodes.length; ++i) nodes[i].parentNode = el;
    changed();
    named(el);
    n.inserted();
  }
  function textNode(text) {
    var t = Object.create(T);
    t.nodeType = 3; t.nodeName = '#text'; t.data = text; t.parentNode = null;
    return t;
  }

  function stringProperty(prop, attr) {
    Object.defineProperty(E, prop, {
      get: function () { var v = this._a[attr]; return v === undefined ? '' : v; },
      set: function (v) { this._a[attr] = String(v); if (attr === 'id' || attr === 'name') { changed(); named(this); } } });
  }
  ['id', 'name', 'title', 'type', 'alt', 'lang', 'dir', 'method', 'target', 'action', 'align',
   'width', 'height', 'border', 'rel', 'enctype', 'language', 'event'].forEach(function (p) {
    stringProperty(p, p);
  });
  stringProperty('className', 'class');
  stringProperty('htmlFor', 'for');
  function booleanProperty(prop, attr) {
    Object.defineProperty(E, prop, {
      get: function () { return has(this._a, attr); },
      set: function (v) { if (v) this._a[attr] = attr; else delete this._a[attr]; } });
  }
  booleanProperty('disabled', 'disabled');
  booleanProperty('readOnly', 'readonly');
  booleanProperty('multiple', 'multiple');
  function addressProperty(prop) {
    Object.defineProperty(E, prop, {
      get: function () { var v = this._a[prop]; return v === undefined ? '' : n.resolve(v); },
      set: function (v) {
        this._a[prop] = String(v);
        if (prop === 'src' && (this._t === 'iframe' || this._t === 'frame')) n.frameSource(this);
      } });
  }
  addressProperty('src');
  addressProperty('href');
  function getter(prop, fn, set) { Object.defineProperty(E, prop, { get: fn, set: set }); }
  getter('innerHTML', function () { var out = []; serializeChildren(this, out); return out.join(''); },
         function (v) { replaceChildren(this, n.parse(this, v === null || v === undefined ? '' : String(v))); });
  getter('outerHTML', function () { var out = []; serialize(this, out, false); return out.join(''); });
  getter('innerText', function () { return textOf(this); },
         function (v) { replaceChildren(this, [textNode(v === null || v === undefined ? '' : String(v))]); });
  getter('children', function () {
    return this.childNodes.filter(function (c) { return c.nodeType === 1; }).map(exposed);
  });
  getter('firstChild', function () { return this.childNodes[0] || null; });
  getter('lastChild', function () { return this.childNodes[this.childNodes.length - 1] || null; });
  function sibling(node, step) {
    var p = node.parentNode;
    if (!p) return null;
    return p.childNodes[p.childNodes.indexOf(node) + step] || null;
  }
  getter('nextSibling', function () { return sibling(this, 1); });
  getter('previousSibling', function () { return sibling(this, -1); });
  getter('form', function () { return formOf(this); });
  getter('options', function () {
    var list = [];
    below(this, function (el) { if (el._t === 'option') list.push(el); });
    return list;
  });
  getter('length', function () {
    return this._t === 'form' ? formControls(this).length : this._t === 'select' ? this.options.length : undefined;
  });
  getter('elements', function () {
    var list = formControls(this).map(exposed), form = this;
    formControls(this).forEach(function (el) {
      [el._a.name, el._a.id].forEach(function (key) {
        if (key && !(key in list)) list[key] = formNamed(form, key);
      });
    });
    return list;
  });
  getter('style', function () {
    if (!this._style) this._style = parseStyle(this._a.style || '');
    return this._style;
  }, function (v) { this._style = parseStyle(String(v)); });
  getter('value', function () {
    var t = this._t, type = (this._a.type || '').toLowerCase();
    if (t === 'select') { var i = this.selectedIndex, o = this.options; return i >= 0 && o[i] ? o[i].value : ''; }
    if (t === 'option') return has(this._a, 'value') ? this._a.value : textOf(this).replace(/\s+/g, ' ').trim();
    if (has(this, '_value')) return this._value;
    if (t === 'textarea') return textOf(this);
    if (t === 'input' && !has(this._a, 'value') && (type === 'checkbox' || type === 'radio')) return 'on';
    return this._a.value === undefined ? '' : this._a.value;
  }, function (v) {
    v = v === null || v === undefined ? '' : String(v);
    if (this._t === 'select') {
      var o = this.options;
      this.selectedIndex = -1;
      for (var i = 0; i < o.length; ++i) if (o[i].value === v) { this.selectedIndex = i; break; }
    } else if (this._t === 'option') {
      this._a.value = v;
    } else {
      this._value = v;
    }
  });
  getter('checked', function () { return has(this, '_checked') ? this._checked : has(this._a, 'checked'); },
         function (v) {
    this._checked = !!v;
    if (v && (this._a.type || '').toLowerCase() === 'radio' && this._a.name) {
      var self = this, scope = formOf(this) || root;
      if (scope) below(scope, function (el) {
        if (el !== self && el._t === 'input' && el._a.name === self._a.name &&
            (el._a.type || '').toLowerCase() === 'radio') el._checked = false;
      });
    }
  });
  getter('selectedIndex', function () {
    var o = this.options;
    if (has(this, '_selected')) return this._selected < o.length ? this._selected : -1;
    var chosen = -1;
    for (var i = 0; i < o.length; ++i) if (has(o[i]._a, 'selected')) chosen = i;
    return chosen >= 0 ? chosen : o.length > 0 && !has(this._a, 'multiple') ? 0 : -1;
  }, function (v) { v = Number(v); this._selected = v >= 0 && v === Math.floor(v) ? v : -1; });
  getter('selected', function () {
    for (var p = this.parentNode; p; p = p.parentNode)
      if (p._t === 'select') return p.options[p.selectedIndex] === this;
    return has(this._a, 'selected');
  }, function (v) {
    for (var p = this.parentNode; p; p = p.parentNode)
      if (p._t === 'select') {
        var i = p.options.indexOf(this);
        if (v) p.selectedIndex = i; else if (p.selectedIndex === i) p.selectedIndex = -1;
        return;
      }
  });
  getter('text', function () {
    return this._t === 'script' ? this.childNodes.map(function (c) { return c.data || ''; }).join('') : textOf(this);
  });
  getter('contentWindow', function () { return n.frameWindow(this); });
  getter('contentDocument', function () { var w = n.frameWindow(this); return w ? w.document : null; });
  function parseStyle(text) {
    var s = {};
    text.split(';').forEach(function (d) {
      var c = d.indexOf(':');
      if (c < 0) return;
      var k = d.slice(0, c).trim().toLowerCase().replace(/-([a-z])/g, function (m, l) { return l.toUpperCase(); });
      if (k) s[k] = d.slice(c + 1).trim();
    });
    Object.defineProperty(s, 'cssText', { enumerable: false,
      get: function () {
        var self = this;
        return Object.keys(self).filter(function (k) { return self[k] !== ''; }).map(function (k) {
          return k.replace(/[A-Z]/g, function (l) { return '-' + l.toLowerCase(); }) + ': ' + self[k];
        }).join('; ');
      },
      set: function (v) {
        var self = this, fresh = parseStyle(String(v));
        Object.keys(self).forEach(function (k) { delete self[k]; });
        Object.keys(fresh).forEach(function (k) { self[k] = fresh[k]; });
      } });
    return s;
  }

  E.getAttribute = function (name) {
    name = String(name).toLowerCase();
    if (name === 'classname') name = 'class';
    var v = this._a[name];
    return v === undefined ? null : v;
  };
  E.setAttribute = function (name, value) {
    name = String(name).toLowerCase();
    if (name === 'classname') name = 'class';
    this._a[name] = String(value);
    if (name === 'style') delete this._style;
    if (name === 'id' || name === 'name') { changed(); named(this); }
    if (name === 'src' && (this._t === 'iframe' || this._t === 'frame')) n.frameSource(this);
  };
  E.removeAttribute = function (name) {
    name = String(name).toLowerCase();
    delete this._a[name === 'classname' ? 'class' : name];
    changed();
  };
  E.getElementsByTagName = function (tag) {
    tag = String(tag).toLowerCase();
    var list = [];
    below(this, function (el) { if (tag === '*' || el._t === tag) list.push(exposed(el)); });
    return list;
  };
  E.focus = E.blur = E.select = E.scrollIntoView = function () {};
  // Fires the element's event `type` ("onclick") through the event model: the on... property
  // and the attached handlers of the element and of its parents; an on... attribute becomes
  // the property the first time, as the browsers of the time made it. False when cancelled.
  E._fire = function (type) {
    for (var p = this; p && p.nodeType === 1; p = p.parentNode)
      if (has(p._a, type) && !has(p, type)) p[type] = new Function(p._a[type]);
    return n.fire(this, type.replace(/^on/, ''));
  };
  E.click = function () {
    if (has(this._a, 'disabled') || this._fire('onclick') === false) return;
    var t = this._t, type = (this._a.type || '').toLowerCase();
    if (t === 'input' && type === 'checkbox') this.checked = !this.checked;
    else if (t === 'input' && type === 'radio') this.checked = true;
    else if ((t === 'input' && (type === 'submit' || type === 'image')) ||
             (t === 'button' && (type === '' || type === 'submit'))) {
      var form = formOf(this);
      if (form && form._fire('onsubmit') !== false) submit(form, this);
    } else if (t === 'a' && has(this._a, 'href')) {
      n.navigate(this._a.href, false);
    }
  };
  E.submit = function () { if (this._t === 'form') submit(this, null); };
  E.reset = function () {
    if (this._t !== 'form') return;
    formControls(this).forEach(function (el) { delete el._value; delete el._checked; delete el._selected; });
  };
  // The form's data set as a browser of the time sends it: [name, value] pairs in order.
  function submit(form, submitter) {
    var pairs = [];
    formControls(form).forEach(function (el) {
      var name = el._a.name, t = el._t, type = (el._a.type || '').toLowerCase();
      if (!name || has(el._a, 'disabled') || t === 'object' || t === 'fieldset') return;
      if (t === 'input' && (type === 'checkbox' || type === 'radio')) {
        if (el.checked) pairs.push([name, el.value]);
      } else if ((t === 'input' && /^(submit|reset|button|file)$/.test(type)) || t === 'button') {
        if (el === submitter && (type === 'submit' || (t === 'button' && type === ''))) pairs.push([name, el.value]);
      } else if (t === 'select') {
        var i = el.selectedIndex;
        if (i >= 0) pairs.push([name, el.options[i].value]);
      } else if (t === 'textarea') {
        pairs.push([name, el.value.replace(/\r?\n/g, '\r\n')]);
      } else {
        pairs.push([name, el.value]);
      }
    });
    n.submit(form._a.method || '', form._a.action || '', form._a.target || '', pairs);
  }
  Object.defineProperty(T, 'nodeValue', { get: function () { return this.data; },
                                          set: function (v) { this.data = String(v); } });
  Object.defineProperty(C, 'nodeValue', { get: function () { return this.data; } });

  var allTarget = function () {};
  function item(key) { var v = lookup(key); return v === undefined ? null : v; }
  doc.all = new Proxy(allTarget, {
    get: function (t, k) {
      if (k === 'length') return refresh().list.length;
      if (k === 'item') return item;
      if (k === 'tags') return tagged;
      if (typeof k !== 'string' && typeof k !== 'number') return undefined;
      var v = lookup(k);
      return v === null ? undefined : v;
    },
    has: function (t, k) { return k === 'length' || k === 'item' || k === 'tags' || lookup(k) !== null; },
    apply: function (t, self, args) { return item(args[0]); }
  });
  doc.getElementById = function (id) {
    if (typeof id !== 'string' && typeof id !== 'number') return null;
    return exposed(byIdOrName(String(id)));
  };
  doc.getElementsByName = function (name) {
    var x = refresh();
    name = String(name);
    return has(x.names, name) ? x.names[name].map(exposed) : [];
  };
  doc.getElementsByTagName = tagged;
  function collection(list) {
    list.forEach(function (el) {
      [el._a.name, el._a.id].forEach(function (key) { if (key && !(key in list)) list[key] = exposed(el); });
    });
    return list;
  }
  Object.defineProperty(doc, 'forms', { get: function () {
    return collection(refresh().list.filter(function (el) { return el._t === 'form'; }));
  } });
  Object.defineProperty(doc, 'images', { get: function () { return collection(tagged('img')); } });
  Object.defineProperty(doc, 'links', { get: function () {
    return refresh().list.filter(function (el) { return (el._t === 'a' || el._t === 'area') && has(el._a, 'href'); });
  } });
  Object.defineProperty(doc, 'documentElement', { get: function () { return root; } });
  Object.defineProperty(doc, 'body', { get: function () {
    var found = null;
    if (root) root.childNodes.forEach(function (c) { if (c._t === 'body' || (c._t === 'frameset' && !found)) found = c; });
    return found;
  } });
  Object.defineProperty(doc, 'title', { get: function () {
    var t = tagged('title')[0];
    return t ? textOf(t) : '';
  } });

  return {
    element: E, text: T, comment: C,
    // The document's tree: its <html> element.
    setRoot: function (node) { root = node; changed(); named(node); },
    // Nodes written after the element `after` (or at the body's end).
    insertAfter: function (after, nodes) {
      var parent = after && after.parentNode;
      if (!parent) parent = doc.body || root;
      if (!parent) return;
      var at = after && after.parentNode === parent ? parent.childNodes.indexOf(after) + 1 : parent.childNodes.length;
      for (var i = 0; i < nodes.length; ++i) {
        nodes[i].parentNode = parent;
        parent.childNodes.splice(at + i, 0, nodes[i]);
      }
      changed();
      for (var j = 0; j < nodes.length; ++j) named(nodes[j]);
    },
    changed: changed
  };
})JS";

} // namespace kavo::host
