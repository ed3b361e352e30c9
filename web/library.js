// JavaScript the game calls (linked with --js-library); the page side is in page.js.
mergeInto(LibraryManager.library, {
  // engine/platform/data_folder.cpp: a file in the data folder was written.
  vaskor_persist_data_file: function (path) {
    if (Module['vaskorPersistFile']) Module['vaskorPersistFile'](UTF8ToString(path));
  },
  // engine/sdl/application.cpp: a frame was drawn and handed to the browser. The page counts them
  // (window.__framesDrawn) and notes the time of the first (window.__firstFrameMs). Its dependencies are the
  // two runtime helpers SDL's audio calls from its inline JavaScript (resuming the audio context on a tap,
  // and calling back into the mixer), which nothing else would link in.
  vaskor_frame_presented__deps: ['$autoResumeAudioContext', '$dynCall'],
  vaskor_frame_presented: function () {
    if (typeof window === 'undefined') return;
    window.__framesDrawn = (window.__framesDrawn || 0) + 1;
    if (window.__firstFrameMs === undefined) {
      window.__firstFrameMs = performance.now();
      if (Module['onFirstFrame']) Module['onFirstFrame']();
    }
  },

  // engine/sdl/window.cpp: the renderer that draws WebGL here, asked of a throwaway canvas (a canvas keeps the
  // attributes of its first context, so the game's must not be the one asked): the unmasked name where the browser
  // gives it (Chromium: "ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) ...))"), else the plain one; ""
  // without WebGL 2. Asked once, as soon as this script has loaded (a few tens of milliseconds while the game's
  // files download, not in the start after them).
  $VaskorWebGl: {
    name: null,
    renderer: function () {
      if (VaskorWebGl.name !== null) return VaskorWebGl.name;
      VaskorWebGl.name = '';
      try {
        var gl = document.createElement('canvas').getContext('webgl2');
        if (gl) {
          var info = gl.getExtension('WEBGL_debug_renderer_info');
          VaskorWebGl.name = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER) || '');
          var lose = gl.getExtension('WEBGL_lose_context');
          if (lose) lose.loseContext();
        }
      } catch (error) {
        VaskorWebGl.name = '';
      }
      return VaskorWebGl.name;
    },
  },
  $VaskorWebGl__postset: 'if (typeof document !== "undefined") setTimeout(function () { VaskorWebGl.renderer(); }, 0);',
  vaskor_webgl_renderer__deps: ['$VaskorWebGl'],
  vaskor_webgl_renderer: function (out, size) {
    stringToUTF8(VaskorWebGl.renderer(), out, size);
  },
  // engine/sdl/window.cpp: the game's canvas's first context keeps its drawing buffer from frame to frame
  // (preserveDrawingBuffer), which SDL, making it, has no say in.
  vaskor_keep_drawing_buffer: function () {
    var canvas = Module['canvas'];
    if (!canvas || canvas.vaskorKeepsBuffer) return;
    canvas.vaskorKeepsBuffer = true;
    var getContext = canvas.getContext;
    canvas.getContext = function (type, attributes) {
      return getContext.call(canvas, type, Object.assign({}, attributes, { preserveDrawingBuffer: true }));
    };
  },
  // engine/sdl/window.cpp: whether the current WebGL context was made with a kept drawing buffer.
  vaskor_drawing_buffer_kept: function () {
    var gl = typeof GLctx !== 'undefined' && GLctx ? GLctx : Module['ctx'];
    var attributes = gl && gl.getContextAttributes();
    return attributes && attributes.preserveDrawingBuffer ? 1 : 0;
  },

  // The main loop at rest (engine/sdl/application.cpp): it stops asking the browser for display frames
  // until an event the game may take comes to the page, or for `seconds` (Infinity: until an event). The
  // listeners see the event before SDL's own (capture, on the window), so the loop's next pass polls it.
  $VaskorRest__deps: ['emscripten_resume_main_loop'],
  $VaskorRest: {
    resting: false,
    stopped: false,
    listening: false,
    timer: 0,
    rests: 0,
    wakeOn: ['touchstart', 'touchmove', 'touchend', 'touchcancel', 'pointerdown', 'pointermove', 'pointerup',
             'pointercancel', 'mousedown', 'mousemove', 'mouseup', 'wheel', 'keydown', 'keyup', 'resize',
             'orientationchange', 'focus', 'blur', 'visibilitychange', 'fullscreenchange', 'webglcontextlost',
             'webglcontextrestored'],
    wake: function () {
      if (!VaskorRest.resting || VaskorRest.stopped) return;
      VaskorRest.resting = false;
      clearTimeout(VaskorRest.timer);
      _emscripten_resume_main_loop();
    },
    listen: function () {
      if (VaskorRest.listening) return;
      VaskorRest.listening = true;
      VaskorRest.wakeOn.forEach(function (type) {
        window.addEventListener(type, VaskorRest.wake, { capture: true, passive: true });
      });
    },
  },
  vaskor_rest__deps: ['$VaskorRest', 'emscripten_pause_main_loop'],
  vaskor_rest: function (seconds) {
    if (typeof window === 'undefined' || VaskorRest.resting || VaskorRest.stopped) return;
    VaskorRest.listen();
    VaskorRest.resting = true;
    window.__loopRests = ++VaskorRest.rests;
    _emscripten_pause_main_loop();
    if (isFinite(seconds)) VaskorRest.timer = setTimeout(VaskorRest.wake, Math.ceil(seconds * 1000));
  },

  // engine/sdl/application.cpp: another tab took the game over. The loop stops for good, at rest or not: nothing
  // wakes it again (a loop cancelled and then resumed would have no function to call).
  vaskor_stop_loop__deps: ['$VaskorRest', 'emscripten_cancel_main_loop'],
  vaskor_stop_loop: function () {
    VaskorRest.stopped = true;
    VaskorRest.resting = false;
    clearTimeout(VaskorRest.timer);
    if (VaskorRest.listening) {
      VaskorRest.wakeOn.forEach(function (type) {
        window.removeEventListener(type, VaskorRest.wake, { capture: true });
      });
      VaskorRest.listening = false;
    }
    _emscripten_cancel_main_loop();
  },
});
