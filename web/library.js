// JavaScript the game calls (linked with --js-library); the page side is in page.js.
mergeInto(LibraryManager.library, {
  // engine/platform/data_folder.cpp: a file in the data folder was written.
  vaskor_persist_data_file: function (path) {
    if (Module['vaskorPersistFile']) Module['vaskorPersistFile'](UTF8ToString(path));
  },
  // engine/sdl/application.cpp: the first frame was handed to the browser. Its dependencies are the two
  // runtime helpers SDL's audio calls from its inline JavaScript (resuming the audio context on a tap, and
  // calling back into the mixer), which nothing else would link in.
  vaskor_first_frame_presented__deps: ['$autoResumeAudioContext', '$dynCall'],
  vaskor_first_frame_presented: function () {
    if (typeof window !== 'undefined' && window.__firstFrameMs === undefined) {
      window.__firstFrameMs = performance.now();
      if (Module['onFirstFrame']) Module['onFirstFrame']();
    }
  },
});
