// Runs before the game: opens the profile store, sets up the canvas presenter and the page's
// events, and publishes window.clashline for the page's own checks.
(function () {
  'use strict';
  var TABLES = ['save', 'pref'];
  // The value types each table may hold (the numbers the game stores with every value).
  var TYPES = [[1, 2, 3, 4], [1, 5, 6]];
  var JOURNAL = 'clashline-unconfirmed-writes';

  function latin1(bytes) {
    var s = '';
    for (var i = 0; i < bytes.length; i += 4096)
      s += String.fromCharCode.apply(null, bytes.subarray(i, i + 4096));
    return s;
  }
  function fromLatin1(text) {
    var bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; ++i)
      bytes[i] = text.charCodeAt(i) & 0xff;
    return bytes;
  }
  function asBytes(v) {
    if (v instanceof Uint8Array)
      return v;
    if (v instanceof ArrayBuffer)
      return new Uint8Array(v);
    return null;
  }

  // --- The profile store: IndexedDB database "clashline", object store "values" keyed by
  // [table, key bytes] holding {t: type, v: value bytes}; damaged values go to "aside". Writes
  // are also noted in localStorage until IndexedDB reports them committed, so a tab closed in
  // between still has them at the next start.
  var store = {
    db: null,
    problem: '',
    records: new Map(),  // table + ':' + latin1(key) -> {table, key, t, v}
    journal: [],
    seq: 0,
  };
  Module.clashlineStore = store;

  function mapKey(table, key) {
    return table + ':' + latin1(key);
  }

  function saveJournal() {
    try {
      if (store.journal.length)
        localStorage.setItem(JOURNAL, JSON.stringify(store.journal));
      else
        localStorage.removeItem(JOURNAL);
    } catch (e) {
      // No localStorage (or full): IndexedDB alone carries the writes.
    }
  }

  function readJournal() {
    var text = null;
    try {
      text = localStorage.getItem(JOURNAL);
    } catch (e) {
      return [];
    }
    if (!text)
      return [];
    try {
      var ops = JSON.parse(text);
      if (Array.isArray(ops))
        return ops;
    } catch (e) {
    }
    console.error('Store: the note of unconfirmed writes is damaged and was dropped');
    return [];
  }

  function applyLocal(op) {
    if (op.o === 'put')
      store.records.set(mapKey(op.tb, op.k), {table: op.tb, key: op.k, t: op.t, v: op.v});
    else if (op.o === 'del')
      store.records.delete(mapKey(op.tb, op.k));
    else if (op.o === 'clr')
      store.records.forEach(function (r, k) {
        if (r.table === op.tb)
          store.records.delete(k);
      });
  }

  function applyToObjectStore(values, op) {
    var name = TABLES[op.tb];
    if (op.o === 'put')
      values.put({t: op.t, v: op.v}, [name, op.k.buffer.slice(0)]);
    else if (op.o === 'del')
      values.delete([name, op.k.buffer.slice(0)]);
    else if (op.o === 'clr')
      values.delete(IDBKeyRange.bound([name], [name, []]));
  }

  function validOp(op) {
    return op && (op.o === 'put' || op.o === 'del' || op.o === 'clr') && (op.tb === 0 || op.tb === 1) &&
           (op.o === 'clr' || typeof op.k === 'string') &&
           (op.o !== 'put' || (TYPES[op.tb].indexOf(op.t) >= 0 && typeof op.v === 'string'));
  }

  // The record as the game can use it, or null when it is damaged.
  function decodeRecord(key, value) {
    if (!Array.isArray(key) || key.length !== 2)
      return null;
    var table = TABLES.indexOf(key[0]);
    var keyBytes = asBytes(key[1]);
    if (table < 0 || !keyBytes || !value || typeof value !== 'object')
      return null;
    var bytes = asBytes(value.v);
    if (TYPES[table].indexOf(value.t) < 0 || !bytes || (value.t !== 6 && bytes.length !== 8))
      return null;
    return {table: table, key: keyBytes, t: value.t, v: bytes};
  }

  function stamp() {
    var d = new Date();
    function two(n) { return (n < 10 ? '0' : '') + n; }
    return '' + d.getFullYear() + two(d.getMonth() + 1) + two(d.getDate()) + '-' +
           two(d.getHours()) + two(d.getMinutes()) + two(d.getSeconds());
  }

  function load(db) {
    return new Promise(function (resolve, reject) {
      var tx = db.transaction(['values', 'aside'], 'readwrite');
      var values = tx.objectStore('values');
      var aside = tx.objectStore('aside');
      var when = stamp();
      var whenMs = Date.now();  // two loads in one second keep each other's values apart
      var damaged = 0;
      values.openCursor().onsuccess = function (event) {
        var cursor = event.target.result;
        if (cursor) {
          var record = decodeRecord(cursor.key, cursor.value);
          if (record) {
            store.records.set(mapKey(record.table, record.key), record);
          } else {
            aside.put({key: cursor.key, value: cursor.value}, [when, whenMs, damaged]);
            cursor.delete();
            ++damaged;
          }
          cursor.continue();
          return;
        }
        // Writes the last session made but IndexedDB had not confirmed: made again, in order.
        readJournal().forEach(function (raw) {
          if (!validOp(raw))
            return;
          var op = {o: raw.o, tb: raw.tb, t: raw.t};
          if (raw.o !== 'clr')
            op.k = fromLatin1(raw.k);
          if (raw.o === 'put')
            op.v = fromLatin1(raw.v);
          applyLocal(op);
          applyToObjectStore(values, op);
        });
      };
      tx.oncomplete = function () {
        saveJournal();  // store.journal is empty: the replayed writes are committed now
        if (damaged) {
          store.problem = damaged + ' damaged stored value' + (damaged > 1 ? 's were' : ' was') +
                          " moved aside (IndexedDB 'aside', " + when + '); ' +
                          (damaged > 1 ? 'they start' : 'it starts') + ' on defaults';
          console.error('Store: ' + store.problem);
        }
        resolve();
      };
      tx.onabort = tx.onerror = function () {
        reject(tx.error);
      };
    });
  }

  function open() {
    return new Promise(function (resolve) {
      var gone = function (why) {
        store.db = null;
        store.records.clear();
        store.problem = "the browser's storage cannot be used (" + why +
                        "); this session's progress is not saved";
        console.error('Store: ' + store.problem);
        resolve();
      };
      if (typeof indexedDB === 'undefined')
        return gone('no IndexedDB');
      var request;
      try {
        request = indexedDB.open('clashline', 1);
      } catch (e) {
        return gone(e.name || String(e));
      }
      request.onupgradeneeded = function () {
        var db = request.result;
        if (!db.objectStoreNames.contains('values'))
          db.createObjectStore('values');
        if (!db.objectStoreNames.contains('aside'))
          db.createObjectStore('aside');
      };
      // A newer game's store (VersionError) or a refusal: kept as found, this session in memory.
      request.onerror = function () {
        gone(request.error ? request.error.name : 'unknown error');
      };
      request.onsuccess = function () {
        var db = request.result;
        if (!db.objectStoreNames.contains('values') || !db.objectStoreNames.contains('aside')) {
          db.close();
          return gone('its tables are not ours');
        }
        db.onversionchange = function () { db.close(); };
        load(db).then(function () {
          store.db = db;
          resolve();
        }, function (e) {
          db.close();
          gone(e ? e.name : 'the first read failed');
        });
      };
    });
  }

  // Queues `op` in IndexedDB; false when the database refuses at once.
  function commit(op) {
    var tx;
    try {
      tx = store.db.transaction('values', 'readwrite', {durability: 'strict'});
      applyToObjectStore(tx.objectStore('values'), op);
    } catch (e) {
      console.error('Store: a write was refused: ' + e);
      return false;
    }
    var seq = ++store.seq;
    var noted = {s: seq, o: op.o, tb: op.tb};
    if (op.o !== 'clr')
      noted.k = latin1(op.k);
    if (op.o === 'put') {
      noted.t = op.t;
      noted.v = latin1(op.v);
    }
    store.journal.push(noted);
    saveJournal();
    tx.oncomplete = function () {
      // Transactions on one store commit in the order they were made.
      store.journal = store.journal.filter(function (n) { return n.s > seq; });
      saveJournal();
    };
    tx.onabort = function () {
      console.error('Store: a write did not commit (' + (tx.error && tx.error.name) +
                    '); it is made again at the next start');
    };
    if (tx.commit)
      tx.commit();
    applyLocal(op);
    return true;
  }

  store.put = function (table, key, type, value) {
    if (!store.db)
      return false;
    return commit({o: 'put', tb: table, k: key, t: type, v: value});
  };
  store.erase = function (table, key) {
    return store.db ? commit({o: 'del', tb: table, k: key}) : false;
  };
  store.eraseAll = function (table) {
    return store.db ? commit({o: 'clr', tb: table}) : false;
  };
  // The block ProfileDatabase::Open reads (see BrowserCalls.h); 0 without a store.
  store.snapshot = function () {
    if (!store.db)
      return 0;
    var size = 4;
    store.records.forEach(function (r) { size += 16 + r.key.length + r.v.length; });
    var ptr = _malloc(size);
    var view = new DataView(HEAPU8.buffer, ptr, size);
    var at = 0;
    view.setUint32(at, store.records.size, true);
    at += 4;
    store.records.forEach(function (r) {
      view.setUint32(at, r.table, true);
      view.setUint32(at + 4, r.t, true);
      view.setUint32(at + 8, r.key.length, true);
      HEAPU8.set(r.key, ptr + at + 12);
      at += 12 + r.key.length;
      view.setUint32(at, r.v.length, true);
      HEAPU8.set(r.v, ptr + at + 4);
      at += 4 + r.v.length;
    });
    return ptr;
  };
  // A stored value as text: integers, enums and date-times (seconds) in decimal, "true" or
  // "false", the float, the string; null when absent.
  store.valueText = function (table, key) {
    var r = store.records.get(mapKey(table, new TextEncoder().encode(String(key))));
    if (!r)
      return null;
    var view = new DataView(r.v.buffer, r.v.byteOffset, r.v.byteLength);
    switch (r.t) {
      case 2: return r.v.some(function (b) { return b !== 0; }) ? 'true' : 'false';
      case 5: return String(view.getFloat64(0, true));
      case 6: return new TextDecoder().decode(r.v);
      default: return view.getBigInt64(0, true).toString();
    }
  };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    addRunDependency('clashline-store');
    open().then(function () { removeRunDependency('clashline-store'); });
  });

  // --- The canvas ---
  Module.clashlineCanvas = function () {
    return Module.canvas || document.getElementById('canvas');
  };

  // Frames arrive as opaque R G B A bytes in the module's memory. The 2D canvas is the default:
  // it was the faster in headless Chromium (docs/architecture.md); "?present=webgl" picks WebGL,
  // which falls back to 2D where the browser has none.
  function glPresenter(canvas) {
    var gl = canvas.getContext('webgl', {alpha: false, antialias: false, depth: false,
                                         preserveDrawingBuffer: true});
    if (!gl)
      return null;
    function shader(type, text) {
      var s = gl.createShader(type);
      gl.shaderSource(s, text);
      gl.compileShader(s);
      return s;
    }
    var program = gl.createProgram();
    gl.attachShader(program, shader(gl.VERTEX_SHADER,
      'attribute vec2 p; varying vec2 uv;' +
      'void main() { uv = vec2(p.x * 0.5 + 0.5, 0.5 - p.y * 0.5); gl_Position = vec4(p, 0.0, 1.0); }'));
    gl.attachShader(program, shader(gl.FRAGMENT_SHADER,
      'precision mediump float; varying vec2 uv; uniform sampler2D frame;' +
      'void main() { gl_FragColor = texture2D(frame, uv); }'));
    gl.linkProgram(program);
    if (!gl.getProgramParameter(program, gl.LINK_STATUS))
      return null;
    gl.useProgram(program);
    var buffer = gl.createBuffer();
    gl.bindBuffer(gl.ARRAY_BUFFER, buffer);
    gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1, 1, 1]), gl.STATIC_DRAW);
    var at = gl.getAttribLocation(program, 'p');
    gl.enableVertexAttribArray(at);
    gl.vertexAttribPointer(at, 2, gl.FLOAT, false, 0, 0);
    var texture = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, texture);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
    var w = 0, h = 0;
    return {
      kind: 'webgl',
      present: function (bytes, width, height) {
        if (canvas.width !== width || canvas.height !== height) {
          canvas.width = width;
          canvas.height = height;
        }
        if (width !== w || height !== h) {
          w = width;
          h = height;
          gl.viewport(0, 0, w, h);
          gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, w, h, 0, gl.RGBA, gl.UNSIGNED_BYTE, bytes);
        } else {
          gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, w, h, gl.RGBA, gl.UNSIGNED_BYTE, bytes);
        }
        gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
      },
    };
  }

  function canvas2dPresenter(canvas) {
    var context = canvas.getContext('2d', {alpha: false});
    return {
      kind: '2d',
      present: function (bytes, width, height) {
        if (canvas.width !== width || canvas.height !== height) {
          canvas.width = width;
          canvas.height = height;
        }
        // Straight from the module's memory: no copy of the frame on this side.
        var view = new Uint8ClampedArray(bytes.buffer, bytes.byteOffset, width * height * 4);
        context.putImageData(new ImageData(view, width, height), 0, 0);
      },
    };
  }

  var presenter = null;
  var presentMs = 0, presents = 0;
  Module.clashlinePresenter = {
    present: function (bytes, width, height) {
      var start = performance.now();
      if (!presenter) {
        var canvas = Module.clashlineCanvas();
        var wantGl = /[?&]present=webgl\b/.test(location.search);
        presenter = (wantGl && glPresenter(canvas)) || canvas2dPresenter(canvas);
      }
      presenter.present(bytes, width, height);
      presentMs += performance.now() - start;
      ++presents;
    },
  };

  // --- Sound: one AudioBuffer per clip, one buffer source node and gain node per playing
  // source. Browsers hold a page's audio until the player taps or presses a key; the context is
  // resumed then.
  var audio = {context: null, buffers: new Map(), sources: new Map()};
  function audioContext() {
    if (!audio.context) {
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context)
        return null;
      try {
        audio.context = new Context();
      } catch (e) {
        return null;
      }
    }
    return audio.context;
  }
  function stopNode(s) {
    if (!s.node)
      return;
    s.node.onended = null;
    try {
      s.node.stop();
    } catch (e) {
    }
    s.node.disconnect();
    s.node = null;
  }
  Module.clashlineAudio = {
    clip: function (id, samples, frames, channels, rate) {
      var context = audioContext();
      if (!context)
        return;
      var buffer = context.createBuffer(channels, frames, rate);
      for (var c = 0; c < channels; ++c) {
        var data = buffer.getChannelData(c);
        for (var i = 0; i < frames; ++i)
          data[i] = samples[i * channels + c] / 32768;
      }
      audio.buffers.set(id, buffer);
    },
    source: function (id, clip, playing, restart, position, loop, rate, gain) {
      var context = audioContext();
      if (!context)
        return;
      var s = audio.sources.get(id);
      if (!s) {
        s = {node: null, clip: 0, gain: context.createGain()};
        s.gain.connect(context.destination);
        audio.sources.set(id, s);
      }
      s.gain.gain.value = gain;
      var buffer = audio.buffers.get(clip);
      if (!playing || !buffer) {
        stopNode(s);
        return;
      }
      if (restart || !s.node || s.clip !== clip) {
        stopNode(s);
        var node = context.createBufferSource();
        node.buffer = buffer;
        node.connect(s.gain);
        node.onended = function () {
          if (s.node === node)
            s.node = null;
        };
        s.node = node;
        s.clip = clip;
        node.loop = loop;
        node.playbackRate.value = rate;
        node.start(0, Math.min(Math.max(position, 0), buffer.duration));
        return;
      }
      s.node.loop = loop;
      s.node.playbackRate.value = rate;
    },
    forget: function (id) {
      var s = audio.sources.get(id);
      if (!s)
        return;
      stopNode(s);
      s.gain.disconnect();
      audio.sources.delete(id);
    },
  };
  function wakeAudio() {
    if (audio.context && audio.context.state === 'suspended')
      audio.context.resume();
  }

  // --- What the page reports ---
  var stats = {frames: 0, lastFrameMs: 0, avgFrameMs: 0, firstFrameMs: 0};
  var totalMs = 0;
  Module.clashlineFrameDone = function (ms) {
    stats.frames += 1;
    stats.lastFrameMs = ms;
    totalMs += ms;
    stats.avgFrameMs = totalMs / stats.frames;
    if (stats.frames === 1) {
      stats.firstFrameMs = performance.now();
      window.clashlineReady = true;
    }
  };

  window.clashline = {
    stats: function () {
      return {frames: stats.frames, lastFrameMs: stats.lastFrameMs, avgFrameMs: stats.avgFrameMs,
              firstFrameMs: stats.firstFrameMs, presenter: presenter ? presenter.kind : null,
              // The part of the frames spent handing the picture to the canvas.
              avgPresentMs: presents ? presentMs / presents : 0};
    },
    openPanels: function () {
      var ptr = Module._clashline_open_panels();
      if (!ptr)
        return [];
      var text = UTF8ToString(ptr);
      Module._free(ptr);
      return JSON.parse(text);
    },
    // In CSS pixels of the page, relative to the canvas's top left.
    elementRect: function (panel, element) {
      var out = Module._malloc(16);
      var found = Module.ccall('clashline_element_rect', 'number', ['string', 'string', 'number'],
                               [String(panel), String(element || ''), out]);
      var r = null;
      if (found) {
        var canvas = Module.clashlineCanvas();
        var sx = canvas.clientWidth / canvas.width, sy = canvas.clientHeight / canvas.height;
        var f = HEAPF32.subarray(out >> 2, (out >> 2) + 4);
        r = {x: f[0] * sx, y: f[1] * sy, w: f[2] * sx, h: f[3] * sy};
      }
      Module._free(out);
      return r;
    },
    savedValue: function (key) { return store.valueText(0, key); },
    prefValue: function (key) { return store.valueText(1, key); },
  };

  // --- The page's events ---
  function wantFullscreen() {
    var root = document.documentElement;
    if (document.fullscreenElement || !root.requestFullscreen)
      return;
    root.requestFullscreen({navigationUI: 'hide'}).then(function () {
      if (screen.orientation && screen.orientation.lock)
        return screen.orientation.lock('landscape');
    }).catch(function () {
      // Refused (a desktop browser, a test without a screen): the page plays as it is.
    });
  }

  function listen() {
    var canvas = Module.clashlineCanvas();
    var phases = {pointerdown: 0, pointermove: 1, pointerup: 2, pointercancel: 3};
    function onPointer(e) {
      var phase = phases[e.type];
      var touch = e.pointerType !== 'mouse';
      if (!touch && e.button > 0 && phase !== 1)
        return;
      e.preventDefault();
      if (phase === 0 && canvas.setPointerCapture)
        canvas.setPointerCapture(e.pointerId);
      var box = canvas.getBoundingClientRect();
      Module._clashline_pointer(phase, e.pointerId, touch ? 1 : 0, e.clientX - box.left,
                                e.clientY - box.top);
      // Browsers let a page go full screen and make sound only from a tap's end or a click.
      if (phase === 2) {
        wantFullscreen();
        wakeAudio();
      }
    }
    Object.keys(phases).forEach(function (type) {
      canvas.addEventListener(type, onPointer, {passive: false});
    });
    canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
    function onKey(e) {
      var down = e.type === 'keydown';
      if (down)
        wakeAudio();
      if (Module.ccall('clashline_key', 'number', ['number', 'string', 'number'],
                       [down ? 1 : 0, e.code, e.repeat ? 1 : 0]))
        e.preventDefault();
    }
    window.addEventListener('keydown', onKey);
    window.addEventListener('keyup', onKey);
    document.addEventListener('visibilitychange', function () {
      Module._clashline_focus(document.visibilityState === 'visible' ? 1 : 0);
    });
  }

  Module.postRun = Module.postRun || [];
  Module.postRun.push(listen);
})();
