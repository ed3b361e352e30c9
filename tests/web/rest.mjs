// The game in a phone's browser draws only when something changes: a board between moves, once its start
// has settled, draws no frame over seconds of real time and makes no WebGL call, and the page asks the
// browser for no display frames (the main loop stops); a pin dragged by touch wakes it and draws at least
// one frame per touch event, and after the drop it rests again; hidden it goes to the background, shown
// again it draws. The menu's falling pins are drawn frame after frame, and with the player's "reduce motion"
// (the page's prefers-reduced-motion) the menu rests, woken untouched only at the times the game set (its
// start advert). Frames are counted by the game (window.__framesDrawn: a frame drawn and handed to the
// browser); the WebGL calls and the display frames asked for are counted by the page around it. On a browser that
// draws WebGL on the CPU (SwiftShader here) the canvas has no multisampling and keeps its drawing buffer, and the
// board drawn over it a few rectangles a frame through a drag is the board drawn whole.
//   node tests/web/rest.mjs SITE_DIR
import fs from 'node:fs';
import assert from 'node:assert/strict';
import {
  kAccept, kNewGame, kPalette, kSlots, launch, loadPuppeteer, openGame, phonePage, serve, sleep, tapUntil,
  tempFolder, until, waitForLog,
} from './browser.mjs';

const site = process.argv[2];
assert.ok(site && fs.existsSync(`${site}/vaskor.wasm`), `usage: rest.mjs SITE_DIR (the web build's site folder)`);

const kQuietMs = 1000;    // settled: no frame drawn for this long
const kSettleMs = 60000;  // the longest a start or a drop may take to settle (SwiftShader on a busy machine)
const kWindowMs = 3000;   // the window measured at rest

const { puppeteer, chromium } = await loadPuppeteer();
const server = await serve(site);
const profile = tempFolder('rest');
const browser = await launch(puppeteer, chromium, profile);
const started = Date.now();
let failed = false;

// Before the game's scripts: every call of a WebGL context's methods and every display frame asked for.
function countCalls() {
  window.__glCalls = 0;
  window.__frameRequests = 0;
  for (const context of [window.WebGLRenderingContext, window.WebGL2RenderingContext]) {
    if (!context) continue;
    const proto = context.prototype;
    for (const name of Object.getOwnPropertyNames(proto)) {
      const descriptor = Object.getOwnPropertyDescriptor(proto, name);
      if (name === 'constructor' || !descriptor || typeof descriptor.value !== 'function') continue;
      const original = descriptor.value;
      proto[name] = function (...args) {
        ++window.__glCalls;
        return original.apply(this, args);
      };
    }
  }
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => {
    ++window.__frameRequests;
    return request(callback);
  };
}

async function gamePage(reducedMotion) {
  const page = await phonePage(browser);
  const motion = reducedMotion ? 'reduce' : 'no-preference';
  await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: motion }]);
  await page.evaluateOnNewDocument(countCalls);
  await openGame(page, server.url);
  return page;
}

const counts = (page) => page.evaluate(() => ({
  frames: window.__framesDrawn || 0,
  gl: window.__glCalls,
  requests: window.__frameRequests,
  rests: window.__loopRests || 0,
}));
const since = (before, after) => Object.fromEntries(Object.keys(after).map((key) => [key, after[key] - before[key]]));

// Waits until no frame has been drawn for kQuietMs; how long that took.
async function settle(page, what) {
  const start = Date.now();
  let last = (await counts(page)).frames;
  let changed = Date.now();
  for (;;) {
    await sleep(100);
    const now = (await counts(page)).frames;
    if (now !== last) {
      last = now;
      changed = Date.now();
    } else if (Date.now() - changed >= kQuietMs) {
      return Date.now() - start;
    }
    if (Date.now() - start > kSettleMs) throw new Error(`${what} never settled: still drawing after ${kSettleMs} ms`);
  }
}

// What happened over kWindowMs of real time with nothing touched.
async function measure(page, what) {
  const before = await counts(page);
  await sleep(kWindowMs);
  const delta = since(before, await counts(page));
  console.log(`${what}: ${delta.frames} frames, ${delta.gl} WebGL calls, ${delta.requests} display frames asked for ` +
              `in ${kWindowMs / 1000} s`);
  return delta;
}

function expectRest(delta, what) {
  assert.equal(delta.frames, 0, `${what}: no frame is drawn`);
  assert.equal(delta.gl, 0, `${what}: no WebGL call is made`);
  assert.equal(delta.requests, 0, `${what}: the page asks for no display frames`);
}

// One touch event and the first frame drawn after it (a touch must wake the resting loop).
async function touchAndWait(page, what, touch) {
  const before = (await counts(page)).frames;
  await touch();
  await until(`a frame after ${what}`, async () => (await counts(page)).frames > before, 5000, 10);
}

// The game's canvas as the page sees it (emscripten's Module.ctx): its multisampling and whether the browser keeps
// its drawing buffer from frame to frame.
const canvasContext = (page) => page.evaluate(() => {
  const gl = Module.ctx;
  return { samples: gl.getParameter(gl.SAMPLES), kept: gl.getContextAttributes().preserveDrawingBuffer };
});

// What the page shows now (a screenshot, decoded in the page and kept there); the index of the read.
async function shownPixels(page) {
  const png = await page.screenshot({ encoding: 'base64' });
  return page.evaluate(async (data) => {
    const bitmap = await createImageBitmap(await (await fetch(`data:image/png;base64,${data}`)).blob());
    const copy = document.createElement('canvas');
    copy.width = bitmap.width;
    copy.height = bitmap.height;
    const context = copy.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    window.__shownPixels = window.__shownPixels || [];
    window.__shownPixels.push(context.getImageData(0, 0, copy.width, copy.height).data);
    return window.__shownPixels.length - 1;
  }, png);
}

// How far two reads of shownPixels differ: the pixels whose channels differ by more than one level, the largest.
const pixelsApart = (page, a, b) => page.evaluate((first, second) => {
  const [x, y] = [window.__shownPixels[first], window.__shownPixels[second]];
  if (x.length !== y.length) return { size: false, pixels: 0, largest: 255, shown: 0 };
  let pixels = 0;
  let largest = 0;
  for (let i = 0; i < x.length; i += 4) {
    let apart = 0;
    for (let c = 0; c < 3; ++c) apart = Math.max(apart, Math.abs(x[i + c] - y[i + c]));
    if (apart > 1) ++pixels;
    largest = Math.max(largest, apart);
  }
  let shown = 0;  // pixels unlike the first: the read holds a picture
  for (let i = 0; i < y.length; i += 4) shown += y[i] !== y[0] || y[i + 1] !== y[1] || y[i + 2] !== y[2];
  return { size: true, pixels, largest, shown };
}, a, b);

try {
  // A first visit: the menu's pins fall.
  let page = await gamePage(false);
  // WebGL drawn by the CPU (SwiftShader here): as on the desktop, no multisampling and a frame drawn over the last.
  const context = await canvasContext(page);
  console.log(`the canvas: ${context.samples} samples, drawing buffer ${context.kept ? 'kept' : 'not kept'}`);
  assert.ok(page.log.some((line) => line.includes('[Window] software renderer (') && line.includes('SwiftShader')),
            'the page names the software renderer it found');
  assert.deepEqual(context, { samples: 0, kept: true }, 'on a software renderer: one sample, the drawing buffer kept');
  await sleep(1000);
  await tapUntil(page, kAccept, '[Ads] Consent answered');
  await sleep(500);
  const menu = await measure(page, 'menu');
  assert.ok(menu.frames > 0, 'the menu animates its falling pins');
  assert.ok(menu.gl > 0, 'drawing the menu calls WebGL');

  // A new game: once its start has played out, the board rests.
  await tapUntil(page, kNewGame, 'level_start');
  console.log(`the board settled after ${await settle(page, 'the new board')} ms`);
  const rests = (await counts(page)).rests;
  const board = await measure(page, 'still board');
  expectRest(board, 'a still board');
  assert.ok(rests > 0, 'the main loop stopped');

  // A palette pin dragged by touch into the first slot: every event draws.
  const from = kPalette[4];
  const to = kSlots[0];
  const steps = 8;
  const dragStart = await counts(page);
  await touchAndWait(page, 'the touch', () => page.touchscreen.touchStart(from[0], from[1]));
  for (let i = 1; i <= steps; ++i) {
    const at = [from[0] + ((to[0] - from[0]) * i) / steps, from[1] + ((to[1] - from[1]) * i) / steps];
    await touchAndWait(page, `move ${i}`, () => page.touchscreen.touchMove(at[0], at[1]));
    await sleep(30);
  }
  await touchAndWait(page, 'the release', () => page.touchscreen.touchEnd());
  const drag = since(dragStart, await counts(page));
  const events = steps + 2;
  console.log(`drag: ${drag.frames} frames for ${events} touch events`);
  assert.ok(drag.frames >= events, `at least a frame per touch event (${drag.frames} for ${events})`);

  // After the drop: the pin lands, then nothing is drawn.
  console.log(`the board settled ${await settle(page, 'the board after the drop')} ms after the drop`);
  expectRest(await measure(page, 'after the drop'), 'the board after the drop');

  // The board as the drag and the landing left it, drawn over the kept buffer a few rectangles a frame, is the
  // board drawn whole (a size changed there and back draws it whole).
  const overKept = await shownPixels(page);
  const size = page.viewport();
  await page.setViewport({ ...size, width: size.width + 1 });
  await settle(page, 'the board one pixel wider');
  await page.setViewport(size);
  await settle(page, 'the board at its size again');
  const apart = await pixelsApart(page, overKept, await shownPixels(page));
  console.log(`the board drawn over the kept buffer against the board drawn whole: ${apart.pixels} pixels apart ` +
              `(largest ${apart.largest} levels)`);
  assert.ok(apart.shown > 10000, 'the screenshot shows the board');
  assert.ok(apart.size && apart.pixels === 0, 'the board drawn over the kept buffer is the board drawn whole');

  // Hidden at rest (another tab in front) the game still goes to the background at once; shown again, the
  // resting page wakes and draws. Out of full screen first (the first tap's): leaving it would wake the page.
  await page.evaluate(() => (document.fullscreenElement ? document.exitFullscreen() : null));
  await settle(page, 'the board out of full screen');
  const logged = page.log.length;
  const other = await browser.newPage();
  await other.bringToFront();
  await waitForLog(page, /\[Application\] paused/, 10000, logged);
  const hidden = await counts(page);
  await page.bringToFront();
  const shown = async () => (await counts(page)).frames > hidden.frames;
  await until('a frame once the page is shown again', shown, 10000, 20);
  await waitForLog(page, /\[Application\] resumed/, 10000, logged);
  await other.close();
  await page.close();

  // Again with the page's reduced motion (the player's setting in the phone's browser): the menu rests.
  // A visit after consent opens the start advert 5 s in and closes it 5 s later, at times the game set:
  // the page, resting untouched, wakes for them.
  page = await gamePage(true);
  await until('the menu at rest', async () => (await counts(page)).rests > 0);
  const beforeAdvert = await counts(page);
  await waitForLog(page, /ON_PAUSE_FOR_AD/, kSettleMs);
  await waitForLog(page, /ON_RESUME_AFTER_AD/, kSettleMs);
  const advert = since(beforeAdvert, await counts(page));
  console.log(`the start advert, untouched: ${advert.frames} frames after ${advert.rests} rests`);
  assert.ok(advert.frames > 0, 'a timed change wakes the resting page');
  console.log(`the menu settled after ${await settle(page, 'the menu with reduced motion')} ms`);
  expectRest(await measure(page, 'menu, reduced motion'), 'the menu with reduced motion');
  await page.close();
  console.log(`rest: a still board, the board after a drag and a still menu draw nothing, a page shown again draws; ` +
              `${((Date.now() - started) / 1000).toFixed(0)} s`);
} catch (error) {
  failed = true;
  console.error(`rest: FAILED: ${error.stack || error}`);
} finally {
  await browser.close();
  server.stop();
  fs.rmSync(profile, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
