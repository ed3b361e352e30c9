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
