// The page around the game (linked in with --pre-js): the data package, the
// save directory in IndexedDB, music fetched per track, the start card,
// keys the browser keeps, the tab's visibility, and window.permoka.
(function () {
  'use strict';
  var params = new URLSearchParams(location.search);
  var card = document.getElementById('card');
  var messages = document.getElementById('messages');
  var saveDir = '/home/web_user/.local/share/permoka';
  var dataDir = '/data';
  var started = false;   // the card has been dismissed
  var lastReplayUrl = null;
  var ready = false;     // the program is loaded and may be called
  var timings = {};      // ms after navigation, for the figures
  function mark(name) { if (!timings[name]) timings[name] = Math.round(performance.now()); }
  Module.permokaMark = mark;

  function say(text, fatal) {
    var line = document.createElement('p');
    line.textContent = text;
    if (fatal) {
      line.className = 'fatal';
      card.textContent = text;
      card.className = 'shown fatal';
    }
    messages.appendChild(line);
  }
  Module.permokaMessage = function (text) { say(text, false); };

  Module.canvas = document.getElementById('canvas');
  Module.print = function (text) { console.log(text); };
  Module.printErr = function (text) {
    console.warn(text);
    // The game's own notes are written for players ("permoka: ...").
    if (/^permoka: /.test(text)) say(text.replace(/^permoka: /, ''), false);
  };
  Module.onAbort = function (what) {
    say('The game stopped with an internal error (' + what + '). Reload the page to play again.', true);
  };

  // --- The data package: one file with pictures, motion data, effects and the
  // font, and a small manifest that names its size and checksum.
  // The same checksum as tools/web/pack.js.
  function checksum(bytes) {
    var words = Math.floor(bytes.length / 4);
    var view = new Int32Array(bytes.buffer, bytes.byteOffset, words);
    var h = bytes.length | 0, i;
    for (i = 0; i < words; i++) h = Math.imul(h ^ view[i], 0x9e3779b1) + 0x7f4a7c15 | 0;
    for (i = words * 4; i < bytes.length; i++) h = Math.imul(h ^ bytes[i], 0x9e3779b1) + 0x7f4a7c15 | 0;
    return h >>> 0;
  }

  function fetchBytes(url) {
    return fetch(url, { cache: 'no-cache' }).then(function (response) {
      if (!response.ok) throw new Error(url + ': HTTP ' + response.status);
      return response.arrayBuffer();
    });
  }

  function loadData() {
    var manifest;
    return fetch('data.json', { cache: 'no-cache' }).then(function (response) {
      if (!response.ok) throw new Error('data.json: HTTP ' + response.status);
      return response.json();
    }).then(function (m) {
      manifest = m;
      return fetchBytes(m.package);
    }).then(function (buffer) {
      mark('dataArrived');
      var bytes = new Uint8Array(buffer);
      if (bytes.length !== manifest.size || checksum(bytes) !== manifest.checksum)
        throw new Error('the game\'s data (' + manifest.package + ') arrived damaged: ' + bytes.length +
                        ' bytes, expected ' + manifest.size + ' with another checksum');
      manifest.files.forEach(function (f) {
        var path = dataDir + '/' + f[0];
        FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
        FS.writeFile(path, bytes.subarray(f[1], f[1] + f[2]));
      });
      FS.mkdirTree(dataDir + '/bgm');
      mark('dataUnpacked');
    });
  }

  // --- Saves: the save directory lives in IndexedDB, copied there after
  // every file the game replaces and when the page is hidden.
  var syncing = false, syncAgain = false, syncFailed = false;
  function sync() {
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) {
        if (!syncFailed)
          say('Your records could not be stored in this browser (' + (error.message || error) +
              '): they are kept until the page closes; what was stored before is unchanged.', false);
        syncFailed = true;
      } else if (syncFailed) {
        syncFailed = false;
        say('Your records are stored in this browser again.', false);
      }
      updateReplayLink();
      if (syncAgain) { syncAgain = false; sync(); }
    });
  }
  Module.permokaSync = sync;

  function loadSaves() {
    return new Promise(function (resolve) {
      FS.mkdirTree(saveDir);
      try {
        FS.mount(IDBFS, {}, saveDir);
      } catch (e) {
        say('This browser keeps no records for the page (' + e + '); the game plays without them.', false);
        resolve();
        return;
      }
      FS.syncfs(true, function (error) {
        if (error)
          say('The records stored in this browser could not be read (' + (error.message || error) +
              '); the game starts without them.', false);
        resolve();
      });
    });
  }

  function updateReplayLink() {
    var link = document.getElementById('replay');
    var path = saveDir + '/last.pmr';
    var bytes = null;
    try { bytes = FS.readFile(path); } catch (e) { bytes = null; }
    if (!bytes) { link.hidden = true; return; }
    if (lastReplayUrl) URL.revokeObjectURL(lastReplayUrl);
    lastReplayUrl = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    link.href = lastReplayUrl;
    link.hidden = false;
  }

  // --- Music: each track fetched when the game first asks for it.
  var fetching = {};
  function absolute(file) {
    if (file.charAt(0) === '/') return file;
    return (FS.cwd() + '/' + file).replace(/\/(\.\/)+/g, '/').replace(/\/+/g, '/');
  }
  Module.permokaFetchTrack = function (file) {
    if (fetching[file]) return;
    fetching[file] = true;
    var name = file.substring(file.lastIndexOf('/') + 1);
    fetchBytes('bgm/' + name).then(function (buffer) {
      var path = absolute(file);
      FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
      FS.writeFile(path, new Uint8Array(buffer));
      if (!timings[name]) mark(name);
      delete fetching[file];
      ccall('permoka_track_arrived', null, ['string'], [file]);
    }).catch(function (error) {
      delete fetching[file];
      say('The music ' + name + ' could not be loaded (' + error.message + '); the game plays on without it.', false);
    });
  };

  Module.permokaEnded = function (status) {
    updateReplayLink();
    card.textContent = status === 0 ? 'The game has ended. Press any key or click to play again.'
                                    : 'The game ended with an error (see below). Press any key or click to try again.';
    card.className = 'shown';
    started = false;
  };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    // The sound files are at 44.1 kHz: a context at that rate spares the
    // mixer resampling every effect at start and the music on every frame
    // (the browser converts to the device's rate itself). SDL takes it if
    // it is there, or makes its own.
    Module.SDL2 = Module.SDL2 || {};
    try {
      Module.SDL2.audioContext = new AudioContext({ sampleRate: 44100 });
    } catch (e) {
      delete Module.SDL2.audioContext;
    }
    addRunDependency('permoka-data');
    Promise.all([loadData(), loadSaves()]).then(function () {
      updateReplayLink();
      removeRunDependency('permoka-data');
    }).catch(function (error) {
      say('The game could not start: ' + error.message + '. Reload the page; if that does not help, ' +
          'this copy of the game is incomplete.', true);
    });
  });
  Module.onRuntimeInitialized = function () {
    ready = true;
    mark('runtimeReady');
    if (params.has('manual')) _permoka_set_manual(1);
  };

  function audioContext() { return Module.SDL2 && Module.SDL2.audioContext; }

  // --- The card: browsers allow sound only after a gesture. The key or click
  // that dismisses it goes no further.
  function dismiss(event) {
    if (card.className.indexOf('fatal') >= 0) return;
    if (started) return;
    event.stopImmediatePropagation();
    event.preventDefault();
    started = true;
    card.className = '';
    var ctx = audioContext();
    if (ctx && ctx.state === 'suspended') ctx.resume();
    if (ready && !_permoka_running()) _permoka_restart();
  }
  ['keydown', 'mousedown', 'touchstart'].forEach(function (type) {
    window.addEventListener(type, dismiss, true);
  });

  // Keys the browser keeps: function keys and anything with Ctrl, Alt or Meta
  // (reload, tabs, developer tools, full screen) never reach the game.
  function browserKey(event) {
    return event.ctrlKey || event.altKey || event.metaKey || /^F([1-9]|1[0-2])$/.test(event.key);
  }
  ['keydown', 'keyup'].forEach(function (type) {
    window.addEventListener(type, function (event) {
      if (browserKey(event)) event.stopImmediatePropagation();
    }, true);
  });

  // A hidden tab: no frames run (the browser stops animation frames), the
  // sound pauses, and the records are stored.
  function visibility() {
    var ctx = audioContext();
    if (document.hidden) {
      if (ctx && ctx.state === 'running') ctx.suspend();
      if (typeof FS !== 'undefined' && FS.syncfs) sync();
    } else if (ctx && started && ctx.state === 'suspended') {
      ctx.resume();
    }
  }
  document.addEventListener('visibilitychange', visibility);
  window.addEventListener('pagehide', function () { if (typeof FS !== 'undefined') sync(); });

  document.getElementById('fullscreen').addEventListener('click', function () {
    var stage = document.getElementById('stage');
    if (document.fullscreenElement) document.exitFullscreen();
    else if (stage.requestFullscreen) stage.requestFullscreen();
  });

  // For tests only.
  window.permoka = {
    frame: function () { return ready ? _permoka_frame() : 0; },
    canvasPixels: function () {
      var at = _permoka_canvas_rgba();
      return new Uint8Array(HEAPU8.buffer, at, 800 * 600 * 4).slice();
    },
    step: function (frames) { return _permoka_step(frames); },
    manual: function (on) { _permoka_set_manual(on ? 1 : 0); },
    frameCost: function () {
      return { mean: _permoka_frame_cost(0), p99: _permoka_frame_cost(1), max: _permoka_frame_cost(2) };
    },
    resetFrameCost: function () { _permoka_reset_frame_cost(); },
    state: function () {
      return { scene: _permoka_state(0), players: _permoka_state(1), onField: _permoka_state(2),
               x: _permoka_state(3), y: _permoka_state(4) };
    },
    heapBytes: function () { return { memory: HEAPU8.length, heapTop: _permoka_heap_top() }; },
    audioContext: audioContext,
    readFile: function (path) { try { return FS.readFile(path); } catch (e) { return null; } },
    saveDir: saveDir,
    sync: sync,
    messages: function () { return messages.textContent; },
    started: function () { return ready && _permoka_running() === 1; },
    timings: function () { return timings; },
  };
})();
