// Two JavaScript functions SDL 2.26 calls that this emscripten (3.1.6) does
// not provide yet.

// Browsers start audio only after a gesture: resume the context on the first
// key, click or touch.
var autoResumeAudioContext = function (ctx) {
  if (typeof document === 'undefined' || !ctx || ctx.state !== 'suspended') return;
  var events = ['keydown', 'mousedown', 'touchstart'];
  var resume = function () {
    ctx.resume();
    events.forEach(function (e) { document.removeEventListener(e, resume, true); });
  };
  events.forEach(function (e) { document.addEventListener(e, resume, true); });
};

var dynCall = function (sig, ptr, args) {
  return wasmTable.get(ptr).apply(null, args || []);
};
