// The page around the game: the canvas at the device's pixel ratio (within a memory budget), one tab at a time
// on the player's data, the first tap (full screen where allowed; the game's audio resumes on it), a hidden
// page stored at once, the offline cache, and the share sheet and links for the game's share button.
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
  // The game's files under their content's names, as this build's index.html lists them (web/site_stamp.cmake).
  locateFile: (name, prefix) => prefix + ((self.vaskorBuild && self.vaskorBuild.files[name]) || name),
};

// One tab at a time plays on the player's data (IndexedDB, shared by every tab of the site): the tab that holds
// the lock below. It is asked for as the page starts, next to the downloads, and the game reads its stores only
// once it is held (web/pre.js), so a tab always reads what the last owner wrote. A tab that finds it held says
// so, with Play here: that asks the owner (over the channel) to save, stand down and let go; an owner that does
// not let go within 2 s (a frozen background tab) has it taken away. A tab that lets go or loses the lock writes
// nothing more and offers Play here in turn, which reloads the page: the tab then takes the lock over with a
// page that has read nothing yet, so every store is read afresh from IndexedDB as at any start. A frozen tab may
// hear that its lock was taken only after its own late writes: the owner's mark in the store refuses them (pre.js).
const kDataLock = 'vaskor-data-folder';
const kHandOverMs = 2000;
const kTakeOverNote = 'vaskor-take-over';  // sessionStorage: this page was reloaded by its own Play here
const notice = document.getElementById('notice');
const noticeText = document.getElementById('notice-text');
const playHere = document.getElementById('play-here');
// 'asking', 'owner', 'elsewhere' (another tab holds it), 'taking'; 'handing-over', then 'handed-over' (it let go) or
// 'lost' (taken from it)
let dataOwner = 'asking';
let everOwned = false;     // this page's game may have read and changed the stores
let readStores = null;     // pre.js's read of the stores, waiting for the lock
let letGo = null;          // ends the lock's hold
let ownClient = null;      // resolves to this page's client id in the lock manager
let ownToken = null;       // this page's mark in the store while it owns the data (pre.js)
let handOverChannel = null;

// The page's texts in the first of the browser's languages the game has (page-texts.js, from its language files).
const pageLanguage = (() => {
  const codes = { en: 'en', de: 'de', es: 'es', fr: 'fr', it: 'it', nl: 'nl', pt: 'pt', ru: 'rus', tr: 'tr' };
  const texts = self.vaskorPageTexts || {};
  for (const tag of navigator.languages || [navigator.language || '']) {
    const code = codes[String(tag).toLowerCase().split(/[-_]/)[0]];
    if (code && texts[code]) return { tag: code === 'rus' ? 'ru' : code, texts: texts[code] };
  }
  return { tag: 'en', texts: texts.en || {} };
})();

function showNotice(key) {
  notice.lang = pageLanguage.tag;
  noticeText.textContent = pageLanguage.texts[key] || '';
  playHere.textContent = pageLanguage.texts.txtWebPlayHere || '';
  playHere.disabled = false;
  notice.dataset.shows = key;
  notice.hidden = false;
  statusText.hidden = true;
  playHere.focus({ preventScroll: true });
}

function hideNotice() {
  notice.hidden = true;
  delete notice.dataset.shows;
  statusText.hidden = false;
}

// pre.js: read(token) reads the stores once this tab owns them (token: its mark in the store; null without locks).
Module.vaskorWhenOwned = (read) => {
  if (dataOwner === 'owner') read(ownToken);
  else readStores = read;
};
Module.vaskorOnLost = () => lost();

function readNow(token) {
  const read = readStores;
  readStores = null;
  if (read) read(token);
}

function own() {
  dataOwner = 'owner';
  everOwned = true;
  ownToken = self.crypto && crypto.randomUUID ? crypto.randomUUID() : `${Date.now()}-${Math.random()}`;
  hideNotice();
  ownClient = navigator.locks.query().then((state) => {
    const held = state.held.find((lock) => lock.name === kDataLock);
    return held ? held.clientId : null;
  }).catch(() => null);
  readNow(ownToken);
  return new Promise((resolve) => { letGo = resolve; });
}

// Whether the lock manager says the lock is this page's now (a query sent now answers for now).
async function stillOwned() {
  const [mine, state] = await Promise.all([ownClient, navigator.locks.query()]);
  const held = state.held.find((lock) => lock.name === kDataLock);
  return !!held && (!mine || held.clientId === mine);
}

// The data were taken away (a tab that found this one silent): not one more write, not even the last save.
function lost() {
  if (dataOwner === 'handed-over' || dataOwner === 'lost') return;
  const handingOver = dataOwner === 'handing-over';
  dataOwner = 'lost';
  readStores = null;
  console.warn('[DataStore] another tab took the data folder over; this tab writes nothing more' +
               (handingOver ? ' (the last save came too late)' : ''));
  if (Module.vaskorReleaseDataFolder) Module.vaskorReleaseDataFolder(false);
  showNotice('txtWebPlayingElsewhere');
}

// Asks for the lock; resolves to whether it was granted (ifAvailable: false when another tab holds it). A lock
// granted and later taken away ends in lost(); a request that ends before it is granted rejects.
function requestLock(options) {
  return new Promise((resolve, reject) => {
    let granted = false;
    navigator.locks.request(kDataLock, options, (lock) => {
      resolve(!!lock);
      if (!lock) return null;
      granted = true;
      return own();
    }).catch((error) => {
      if (granted) lost();
      else reject(error);
    });
  });
}

// The owner, asked to hand over: the game saves, the writes are committed, then the lock goes. Its writes check
// the owner's mark (pre.js): a tab frozen meanwhile may have had the lock taken, and hear of it only later.
async function handOver() {
  if (dataOwner !== 'owner') return;
  dataOwner = 'handing-over';
  readStores = null;
  if (Module.vaskorFenceWrites) Module.vaskorFenceWrites(true);
  if (!(await stillOwned())) return lost();
  if (Module.vaskorReleaseDataFolder) await Module.vaskorReleaseDataFolder(true);
  if (dataOwner !== 'handing-over') return;  // lost meanwhile
  dataOwner = 'handed-over';
  console.log('[DataStore] the data folder is handed over to another tab');
  letGo();
  showNotice('txtWebPlayingElsewhere');
}

// A page frozen in the background may have its lock taken and hear of it only after other tasks: from the freeze
// on, its writes check the owner's mark until the lock manager, asked after the page is running again, says the
// lock is still its own.
document.addEventListener('freeze', () => {
  if (dataOwner === 'owner' && Module.vaskorFenceWrites) Module.vaskorFenceWrites(true);
});
document.addEventListener('resume', async () => {
  if (dataOwner !== 'owner') return;
  if (!(await stillOwned())) return lost();
  if (dataOwner === 'owner' && Module.vaskorFenceWrites) Module.vaskorFenceWrites(false);
});

async function takeOver() {
  dataOwner = 'taking';
  playHere.disabled = true;
  if (handOverChannel) handOverChannel.postMessage({ type: 'hand-over' });
  const waited = new AbortController();
  const timer = setTimeout(() => waited.abort(), kHandOverMs);
  try {
    await requestLock({ signal: waited.signal });
  } catch (error) {
    console.warn(`[DataStore] the other tab did not let the data folder go within ${kHandOverMs / 1000} s; ` +
                 'taking it over');
    await requestLock({ steal: true });
  } finally {
    clearTimeout(timer);
  }
}

playHere.addEventListener('click', () => {
  if (dataOwner !== 'elsewhere' && dataOwner !== 'handed-over' && dataOwner !== 'lost') return;
  if (!everOwned) return takeOver();
  try { sessionStorage.setItem(kTakeOverNote, '1'); } catch (error) { /* the reloaded page then asks again */ }
  location.reload();
});
// Keys on the notice are the notice's: the game's keyboard handlers (on the window) never see them.
for (const type of ['keydown', 'keyup', 'keypress']) notice.addEventListener(type, (event) => event.stopPropagation());

if (navigator.locks) {
  if (window.BroadcastChannel) {
    handOverChannel = new BroadcastChannel(kDataLock);
    handOverChannel.onmessage = (event) => { if (event.data && event.data.type === 'hand-over') handOver(); };
  }
  let takingOver = false;
  try {
    takingOver = sessionStorage.getItem(kTakeOverNote) === '1';
    sessionStorage.removeItem(kTakeOverNote);
  } catch (error) { /* no session storage: a plain start */ }
  requestLock({ ifAvailable: true }).then((granted) => {
    if (granted) return;
    dataOwner = 'elsewhere';
    if (takingOver) takeOver();
    else showNotice('txtWebOpenElsewhere');
  }, (error) => runUnlocked(`the browser refuses the data folder's lock (${error})`));
} else {
  runUnlocked('this browser has no Web Locks');
}

// Without the lock the game runs as it did before there was one: on its own, whatever other tabs do.
function runUnlocked(why) {
  console.warn(`[DataStore] ${why}: another tab of the game may write the same data`);
  dataOwner = 'owner';
  everOwned = true;
  readNow(null);
}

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

// Offline start after the first visit (web/service-worker.js keeps one build whole). A newer build the worker has
// stored whole waits for the next start, when every page of this one is closed: the page says so and goes on as
// it is, never reloading under the player.
const kUpdateNoteMs = 10000;
function showUpdateNote() {
  const note = document.getElementById('update');
  if (!note || !note.hidden || !pageLanguage.texts.txtWebUpdated) return;
  note.lang = pageLanguage.tag;
  note.textContent = pageLanguage.texts.txtWebUpdated;
  note.hidden = false;
  console.log('[Offline] a new version is stored; it starts next time');
  setTimeout(() => { note.hidden = true; }, kUpdateNoteMs);
}
function watchForUpdate(registration) {
  if (!navigator.serviceWorker.controller) return;  // the first visit: what is stored is this build
  if (registration.waiting) return showUpdateNote();
  const watch = (worker) => {
    if (!worker) return;
    worker.addEventListener('statechange', () => { if (worker.state === 'installed') showUpdateNote(); });
  };
  watch(registration.installing);
  registration.addEventListener('updatefound', () => watch(registration.installing));
}
if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('service-worker.js').then(watchForUpdate)
      .catch((error) => console.warn('[Offline] ' + error));
  });
}
