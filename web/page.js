// The page around the game: the canvas at the device's pixel ratio (within a memory budget), the first tap
// (full screen where allowed; the game's audio resumes on it), a hidden page stored at once, the offline
// cache, and the share sheet and links for the game's share button.
'use strict';

// Drawing budget: at most 3.0 million drawable pixels, which a 390 × 844 phone at 3× just fits. With 4×
// multisampling a pixel costs 32 bytes in the default framebuffer plus about 12 in the renderer's own
// images, so the canvas stays near 130 MB of GPU memory at most; larger screens get a lower ratio.
const kMaxDrawablePixels = 3.0e6;
const nativePixelRatio = Object.getOwnPropertyDescriptor(Window.prototype, 'devicePixelRatio') ||
                         Object.getOwnPropertyDescriptor(window, 'devicePixelRatio');
if (nativePixelRatio && nativePixelRatio.get) {
  Object.defineProperty(window, 'devicePixelRatio', {
    configurable: true,
    get() {
      const ratio = nativePixelRatio.get.call(window) || 1;
      const cssPixels = Math.max(1, window.innerWidth * window.innerHeight);
      return Math.max(1, Math.min(ratio, Math.sqrt(kMaxDrawablePixels / cssPixels)));
    },
  });
}

const canvas = document.getElementById('canvas');
const statusText = document.getElementById('status');

var Module = {
  canvas: canvas,
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  setStatus: (text) => { if (text) statusText.textContent = text; },
  onFirstFrame: () => { statusText.remove(); },
  onAbort: (what) => { statusText.textContent = 'Vaskor stopped: ' + what; },
};

// The first tap: full screen where the browser allows it (a phone's, not a desktop's window).
let firstTap = true;
function onFirstTap() {
  if (!firstTap) return;
  firstTap = false;
  const element = document.documentElement;
  const coarse = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
  if (coarse && element.requestFullscreen && !document.fullscreenElement) {
    element.requestFullscreen({ navigationUI: 'hide' }).catch(() => {});
  }
}
window.addEventListener('touchend', onFirstTap, { passive: true });
window.addEventListener('pointerup', onFirstTap, { passive: true });

// No page zoom or scroll by gestures the canvas does not take.
document.addEventListener('gesturestart', (event) => event.preventDefault());
document.addEventListener('dblclick', (event) => event.preventDefault());

// Leaving the page: the game saves on the hidden event itself; the folder sync below catches the rest.
window.addEventListener('pagehide', () => { if (Module.vaskorSyncDataFolder) Module.vaskorSyncDataFolder(); });

// The game's share button and links (engine/device): the share sheet where there is one, else the clipboard.
window.vaskorShare = async function (text, pngBytes) {
  try {
    if (navigator.share) {
      const data = { text: text };
      if (pngBytes && navigator.canShare) {
        const file = new File([pngBytes], 'vaskor.png', { type: 'image/png' });
        if (navigator.canShare({ files: [file] })) data.files = [file];
      }
      await navigator.share(data);
      return true;
    }
    if (navigator.clipboard) {
      await navigator.clipboard.writeText(text);
      return true;
    }
  } catch (error) {
    console.warn('[Share] ' + error);
  }
  return false;
};
window.vaskorOpenLink = function (url) {
  const opened = window.open(url, '_blank', 'noopener');
  return !!opened;
};

// Offline start after the first visit.
if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('service-worker.js').catch((error) => console.warn('[Offline] ' + error));
  });
}
