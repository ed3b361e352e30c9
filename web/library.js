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

  // engine/sdl/window.cpp: the renderer that draws WebGL here, the unmasked name where the browser gives it
  // (Chromium: "ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) ...))"), else the plain one; "" without
  // WebGL 2. Asked once, as soon as this script has loaded (while the game's files download, not in the start
  // after them), of a context made on the game's canvas with what the game wants on a software renderer: no
  // multisampling, the drawing buffer kept from frame to frame (preserveDrawingBuffer, which SDL has no say in).
  // A canvas keeps the attributes of its first context, so that one is the game's there and costs nothing more;
  // where the game wants another (a GPU, or a window asked to multisample anyway) the canvas is replaced by a
  // fresh one before SDL makes its context (vaskor_webgl_use_probe).
  $VaskorWebGl: {
    name: null,
    probed: null,  // the canvas whose first context the probe made, until the window decides
    attributes: { alpha: false, depth: true, stencil: false, antialias: false, preserveDrawingBuffer: true },
    renderer: function () {
      if (VaskorWebGl.name !== null) return VaskorWebGl.name;
      VaskorWebGl.name = '';
      try {
        var canvas = Module['canvas'] || document.createElement('canvas');
        var gl = canvas.getContext('webgl2', VaskorWebGl.attributes);
        if (gl) {
          if (canvas === Module['canvas']) VaskorWebGl.probed = canvas;
          var info = gl.getExtension('WEBGL_debug_renderer_info');
          VaskorWebGl.name = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER) || '');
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
  // engine/sdl/window.cpp, before SDL makes the window's context: keep (1) the probe's context for the game, or (0)
  // let SDL make its own on a fresh canvas in the place of the probed one.
  vaskor_webgl_use_probe__deps: ['$VaskorWebGl'],
  vaskor_webgl_use_probe: function (keep) {
    var probed = VaskorWebGl.probed;
    VaskorWebGl.probed = null;
    if (probed && !keep) {
      var fresh = probed.cloneNode(false);
      var lose = probed.getContext('webgl2').getExtension('WEBGL_lose_context');
      if (probed.parentNode) probed.parentNode.replaceChild(fresh, probed);
      if (lose) lose.loseContext();
      Module['canvas'] = fresh;
    } else if (!probed && keep && Module['canvas'] && !Module['canvas'].vaskorKeepsBuffer) {
      // No probe on this canvas (it came later): its first context is asked to keep its buffer all the same.
      var canvas = Module['canvas'];
      var getContext = canvas.getContext;
      canvas.vaskorKeepsBuffer = true;
      canvas.getContext = function (type, attributes) {
        return getContext.call(canvas, type, Object.assign({}, attributes, { preserveDrawingBuffer: true }));
      };
    }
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
