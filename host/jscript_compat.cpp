/*
 * Gives a Duktape heap the older engine's Date texts, version functions and error properties by
 * running one piece of script, kPrelude, at set-up. installJscriptCompat enters it through a
 * protected call, and runPrelude compiles and calls it with the global object. The script replaces
 * methods on Date.prototype and adds accessors to Error.prototype, so existing and later objects
 * of those kinds see the change. They are defined as non-enumerable, which keeps them out of a
 * page's for-in loops.
 */
#include "host/jscript_compat.h"

#include "host/duk_native.h"
#include "host/script_engine.h"

namespace kavo::host {

namespace {

// Run once with the global object. Local texts use the time zone of the process (TZ).
constexpr char kPrelude[] = R"JS(function (g) {
  var days = ['Sun', 'Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat'];
  var months = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov',
                'Dec'];
  var koreanDays = ['일요일', '월요일', '화요일', '수요일', '목요일', '금요일', '토요일'];
  var P = Date.prototype;
  function define(name, fn) {
    Object.defineProperty(P, name, { value: fn, writable: true, configurable: true });
  }
  function two(n) { return (n < 10 ? '0' : '') + n; }
  function clock(h, m, s) { return two(h) + ':' + two(m) + ':' + two(s); }
  function valid(d) { return !isNaN(d.getTime()); }
  // "UTC+0900", "UTC-0330", "UTC" for no offset.
  function zone(d) {
    var east = -d.getTimezoneOffset();
    if (east === 0) return 'UTC';
    var a = Math.abs(east);
    return 'UTC' + (east < 0 ? '-' : '+') + two(Math.floor(a / 60)) + two(a % 60);
  }
  function dateText(d) {
    return days[d.getDay()] + ' ' + months[d.getMonth()] + ' ' + d.getDate();
  }
  function yearText(y) { return y < 0 ? (1 - y) + ' B.C.' : String(y); }
  function timeText(d) { return clock(d.getHours(), d.getMinutes(), d.getSeconds()) + ' ' + zone(d); }
  function koreanTime(d) {
    var h = d.getHours();
    return (h < 12 ? '오전 ' : '오후 ') + (h % 12 === 0 ? 12 : h % 12) + ':' + two(d.getMinutes()) +
           ':' + two(d.getSeconds());
  }
  function koreanDate(d) {
    return d.getFullYear() + '년 ' + (d.getMonth() + 1) + '월 ' + d.getDate() + '일 ' +
           koreanDays[d.getDay()];
  }
  var invalid = 'NaN';
  define('getYear', function () {
    var y = this.getFullYear();
    return y >= 1900 && y <= 1999 ? y - 1900 : y;
  });
  define('toString', function () {
    if (!valid(this)) return invalid;
    return dateText(this) + ' ' + timeText(this) + ' ' + yearText(this.getFullYear());
  });
  define('toDateString', function () {
    return valid(this) ? dateText(this) + ' ' + yearText(this.getFullYear()) : invalid;
  });
  define('toTimeString', function () { return valid(this) ? timeText(this) : invalid; });
  var utc = function () {
    if (!valid(this)) return invalid;
    return days[this.getUTCDay()] + ', ' + this.getUTCDate() + ' ' + months[this.getUTCMonth()] +
           ' ' + yearText(this.getUTCFullYear()) + ' ' +
           clock(this.getUTCHours(), this.getUTCMinutes(), this.getUTCSeconds()) + ' UTC';
  };
  define('toUTCString', utc);
  define('toGMTString', utc);
  define('toLocaleString', function () {
    return valid(this) ? koreanDate(this) + ' ' + koreanTime(this) : invalid;
  });
  define('toLocaleDateString', function () { return valid(this) ? koreanDate(this) : invalid; });
  define('toLocaleTimeString', function () { return valid(this) ? koreanTime(this) : invalid; });

  g.ScriptEngine = function () { return 'JScript'; };
  g.ScriptEngineMajorVersion = function () { return 5; };
  g.ScriptEngineMinorVersion = function () { return 6; };
  g.ScriptEngineBuildVersion = function () { return 8831; };

  // The error numbers of that engine (HRESULTs of its facility), by kind.
  var numbers = { ReferenceError: -2146823279, TypeError: -2146827850,
                  SyntaxError: -2146827286, RangeError: -2146823264, URIError: -2146823263 };
  var E = Error.prototype;
  Object.defineProperty(E, 'description', { configurable: true,
    get: function () { return this.message; },
    set: function (v) { Object.defineProperty(this, 'description', { value: v, writable: true,
                                                                     configurable: true }); } });
  Object.defineProperty(E, 'number', { configurable: true,
    get: function () {
      return Object.prototype.hasOwnProperty.call(numbers, this.name) ? numbers[this.name] : 0;
    },
    set: function (v) { Object.defineProperty(this, 'number', { value: v, writable: true,
                                                                configurable: true }); } });
})JS";

// Some values to check a change of the script against: getYear gives 99 for 1999 but 2005 for
// 2005; an offset of -540 minutes reads "UTC+0900"; the year -1 reads "2 B.C."; hour 0 shows as 12
// in the morning half; an invalid date gives the text "NaN" from each of the text methods.
duk_ret_t runPrelude(duk_context* ctx, void*) {
    duk_push_string(ctx, kPrelude);
    // The file name that Duktape shows in errors and stack traces from this code.
    duk_push_string(ctx, "jscript");
    // Takes the source and the file name off the stack and leaves the function, not yet run. This
    // mode needs the source to be a single function expression, so nothing may be added around it.
    duk_compile(ctx, DUK_COMPILE_FUNCTION);
    // Becomes the parameter `g`, through which the script creates its global functions.
    duk_push_global_object(ctx);
    duk_call(ctx, 1);
    // Drops the script's undefined result.
    duk_pop(ctx);
    return 0;
}

} // namespace

void installJscriptCompat(duk_context* ctx) {
    // Without the protected call, an error in the script would reach Duktape's fatal error
    // handler. The one result asked for means that a single value is left on the stack either way:
    // the error, on top when reportError runs, or undefined, popped below.
    if (duk_safe_call(ctx, runPrelude, nullptr, 0, 1) != DUK_EXEC_SUCCESS)
        ScriptEngine::current().reportError();
    else
        duk_pop(ctx);
}

} // namespace kavo::host
