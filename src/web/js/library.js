// The page's side of the calls the game makes (see src/web/BrowserCalls.h). The store and the
// frame presenter live in pre.js, which runs first; these only carry bytes across.
mergeInto(LibraryManager.library, {
  clashline_store_snapshot: function () {
    return Module.clashlineStore.snapshot();
  },
  clashline_store_problem: function () {
    var text = Module.clashlineStore.problem;
    if (!text)
      return 0;
    var size = lengthBytesUTF8(text) + 1;
    var ptr = _malloc(size);
    stringToUTF8(text, ptr, size);
    return ptr;
  },
  clashline_store_put: function (table, key, keyLength, type, value, valueLength) {
    return Module.clashlineStore.put(table, HEAPU8.slice(key, key + keyLength), type,
                                     HEAPU8.slice(value, value + valueLength)) ? 1 : 0;
  },
  clashline_store_erase: function (table, key, keyLength) {
    return Module.clashlineStore.erase(table, HEAPU8.slice(key, key + keyLength)) ? 1 : 0;
  },
  clashline_store_erase_all: function (table) {
    return Module.clashlineStore.eraseAll(table) ? 1 : 0;
  },
  clashline_present: function (pixels, width, height) {
    Module.clashlinePresenter.present(HEAPU8.subarray(pixels, pixels + width * height * 4),
                                      width, height);
  },
  clashline_canvas_metrics: function (cssWidth, cssHeight, pixelRatio) {
    var canvas = Module.clashlineCanvas();
    HEAP32[cssWidth >> 2] = Math.max(1, Math.round(canvas.clientWidth));
    HEAP32[cssHeight >> 2] = Math.max(1, Math.round(canvas.clientHeight));
    HEAPF64[pixelRatio >> 3] = window.devicePixelRatio || 1;
  },
  clashline_frame_done: function (ms) {
    Module.clashlineFrameDone(ms);
  },
  clashline_audio_clip: function (clip, samples, frames, channels, rate) {
    Module.clashlineAudio.clip(clip, HEAP16.subarray(samples >> 1, (samples >> 1) + frames * channels),
                               frames, channels, rate);
  },
  clashline_audio_source: function (source, clip, playing, restart, position, loop, rate, gain) {
    Module.clashlineAudio.source(source, clip, playing !== 0, restart !== 0, position, loop !== 0,
                                 rate, gain);
  },
  clashline_audio_forget: function (source) {
    Module.clashlineAudio.forget(source);
  },
  clashline_open_url: function (url, length) {
    var text = UTF8ToString(url, length);
    // Not "noopener": with it the browser answers null whether or not it opened the tab.
    var tab = window.open(text, '_blank');
    if (!tab)
      return 0;
    tab.opener = null;  // the store page gets no handle back to the game
    return 1;
  },
  clashline_copy_text: function (text, length) {
    if (!navigator.clipboard || !navigator.clipboard.writeText)
      return 0;
    navigator.clipboard.writeText(UTF8ToString(text, length)).catch(function (e) {
      console.warn('Clipboard: the browser refused the text: ' + e);
    });
    return 1;
  },
  clashline_now_ms: function () {
    return performance.now();
  },
});
