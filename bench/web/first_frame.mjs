// The browser build against the minimal SDL2 + WebGL 2 page in headless Chromium at a phone's size (390 × 844 CSS
// pixels at 3×, touch), both served from 127.0.0.1 and measured in turn within each run, so that the load of the
// machine falls on both alike:
//   cold      a fresh profile: start → first frame (window.__firstFrameMs)
//   warm      the same profile once the service worker holds the site: the page closed, opened again
//   cpu ×4    a fresh profile with the page's CPU slowed 4× (a mid-range phone; Emulation.setCPUThrottlingRate)
//   menu fps  frames drawn a second on the animated menu (reduce motion off; the minimal page: its cleared screen)
//   drag      the longest gap between frames (and the 95th percentile) while a finger drags a pin over the board at
//             120 touch events a second (the minimal page: the same touches over its screen)
//   download  what the page fetches for its first start, gzip -9
// The minimal page is served as the game is: from a copy of the site (its own page and program in place of the
// game's, the same service worker) and drawing with the multisampling and back buffer the game's context got.
//   node bench/web/first_frame.mjs SITE MINIMAL_SITE [RUNS] [--trace FILE]
// --trace: one more cold start of the game under Chromium's performance trace (CDP Tracing), written to FILE, and a
// summary of where the main thread's time went before the first frame.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { kAccept, kNewGame, kPalette, kPhone, kSlots, launch, loadPuppeteer, serve, sleep, tempFolder, until } from '../../tests/web/browser.mjs';

const args = process.argv.slice(2);
const traceAt = args.indexOf('--trace');
const traceFile = traceAt >= 0 ? args.splice(traceAt, 2)[1] : null;
const [site, minimal, runsText] = args;
const runs = Number(runsText || 5);
if (!site || !minimal || !(runs > 0)) {
  console.error('usage: first_frame.mjs SITE MINIMAL_SITE [RUNS] [--trace FILE]');
  process.exit(2);
}
const { puppeteer, chromium } = await loadPuppeteer();
const kUserAgent = 'Mozilla/5.0 (Linux; Android 14) Mobile';
const kMenuWindowMs = 3000;
const kTouchEveryMs = 8;
const kDragMoves = 60;

// Before any script of the page: the time of every frame the page hands to the browser (both pages count them in
// window.__framesDrawn).
function recordFrames() {
  let frames = 0;
  window.__frameTimes = [];
  Object.defineProperty(window, '__framesDrawn', {
    configurable: true,
    get() { return frames; },
    set(value) { frames = value; window.__frameTimes.push(performance.now()); },
  });
}

async function openPage(browser, url, { throttle = 1, files = null } = {}) {
  const page = await browser.newPage();
  page.log = [];
  page.on('console', (message) => page.log.push(message.text()));
  if (files) page.on('requestfinished', (request) => files.add(new URL(request.url()).pathname));
  await page.emulate({ viewport: kPhone, userAgent: kUserAgent });
  await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'no-preference' }]);
  if (throttle !== 1) await page.emulateCPUThrottling(throttle);
  await page.evaluateOnNewDocument(recordFrames);
  await page.goto(url);
  await page.waitForFunction('window.__firstFrameMs !== undefined', { timeout: 120000, polling: 20 });
  page.firstFrameMs = await page.evaluate('window.__firstFrameMs');
  return page;
}

const frameTimes = (page) => page.evaluate('window.__frameTimes.slice()');

// Waits until the page has drawn nothing for quietMs (at most limitMs).
async function settle(page, quietMs = 1000, limitMs = 30000) {
  const start = Date.now();
  let last = -1;
  let changed = Date.now();
  while (Date.now() - start < limitMs) {
    const now = await page.evaluate('window.__framesDrawn || 0');
    if (now !== last) {
      last = now;
      changed = Date.now();
    } else if (Date.now() - changed >= quietMs) {
      return;
    }
    await sleep(100);
  }
}

async function tapUntilLogged(page, at, text) {
  for (let attempt = 0; attempt < 5; ++attempt) {
    await page.touchscreen.tap(at[0], at[1]);
    try {
      await until(`"${text}"`, async () => page.log.some((line) => line.includes(text)), 8000);
      return;
    } catch (error) { /* a tap the game did not take yet: again */ }
  }
  throw new Error(`tapping at ${at} never led to "${text}"`);
}

async function menuFps(page) {
  await sleep(500);
  const before = await frameTimes(page);
  await sleep(kMenuWindowMs);
  const after = await frameTimes(page);
  return ((after.length - before.length) * 1000) / kMenuWindowMs;
}

// A finger on a palette pin, moved up over the rows and back down to the guess row at 120 events a second (sent
// without waiting for the page, as a touch screen sends them); the gaps between the frames drawn meanwhile.
async function dragGaps(page) {
  const from = kPalette[4];
  const path = [];
  for (let i = 1; i <= kDragMoves; ++i) {
    const t = i / kDragMoves;
    const up = Math.sin(Math.PI * t);
    path.push([from[0] + (kSlots[0][0] - from[0]) * t, from[1] - 60 - 300 * up + (kSlots[0][1] - from[1]) * t]);
  }
  await page.touchscreen.touchStart(from[0], from[1]);
  await sleep(100);
  const startAt = (await frameTimes(page)).length;
  const sent = [];
  for (const [x, y] of path) {
    sent.push(page.touchscreen.touchMove(x, y));
    await sleep(kTouchEveryMs);
  }
  await Promise.all(sent);
  await sleep(100);
  const times = (await frameTimes(page)).slice(startAt);
  await page.touchscreen.touchEnd();
  const gaps = times.slice(1).map((time, i) => time - times[i]).sort((a, b) => a - b);
  if (gaps.length === 0) return { max: Infinity, p95: Infinity, frames: times.length };
  return { max: gaps[gaps.length - 1], p95: gaps[Math.min(gaps.length - 1, Math.floor(gaps.length * 0.95))], frames: times.length };
}

// The multisampling and back buffer the page's WebGL context got (emscripten keeps it in Module.ctx).
const contextOf = (page) => page.evaluate(() => {
  const gl = window.Module && Module.ctx;
  if (!gl) return null;
  const attributes = gl.getContextAttributes();
  return { samples: gl.getParameter(gl.SAMPLES), preserve: !!attributes.preserveDrawingBuffer };
});

// Waits until the service worker is active and has stopped fetching (no new cache entries for a second).
async function workerSettled(page) {
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  let last = '';
  for (let i = 0; i < 100; ++i) {
    const now = await page.evaluate(async () => {
      const counts = [];
      for (const name of await caches.keys()) counts.push(`${name}:${(await (await caches.open(name)).keys()).length}`);
      return counts.join(',');
    });
    if (now && now === last) return;
    last = now;
    await sleep(1000);
  }
}

function gzipped(folder, files) {
  let bytes = 0;
  for (const file of files) {
    const local = path.join(folder, file === '/' ? 'index.html' : file.slice(1));
    if (fs.existsSync(local) && fs.statSync(local).isFile()) bytes += zlib.gzipSync(fs.readFileSync(local), { level: 9 }).length;
  }
  return bytes;
}

async function withBrowser(body) {
  const profile = tempFolder('bench');
  const browser = await launch(puppeteer, chromium, profile);
  try {
    return await body(browser);
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// One run of a page: cold start, menu, drag, warm start (one profile), then a cold start with the CPU slowed.
async function measure(server, game, query) {
  const url = `${server.url}${query}`;
  const result = { files: new Set() };
  await withBrowser(async (browser) => {
    const page = await openPage(browser, url, { files: result.files });
    result.cold = page.firstFrameMs;
    result.context = await contextOf(page);
    if (game) await tapUntilLogged(page, kAccept, '[Ads] Consent answered');
    result.fps = await menuFps(page);
    if (game) {
      await tapUntilLogged(page, kNewGame, 'level_start');
      await settle(page);
    }
    result.drag = await dragGaps(page);
    await workerSettled(page);
    // Every page of the site closed, then the site opened again: the worker answers.
    const blank = await browser.newPage();
    await page.close();
    await sleep(500);
    const again = await openPage(browser, url);
    result.warm = again.firstFrameMs;
    result.warmFromWorker = await again.evaluate('!!navigator.serviceWorker.controller');
    await blank.close();
  });
  await withBrowser(async (browser) => {
    result.slowed = (await openPage(browser, url, { throttle: 4 })).firstFrameMs;
  });
  return result;
}

// Where a cold start's time went: the page's downloads, and the renderer's main thread by task (self time).
async function traceStart(server) {
  await withBrowser(async (browser) => {
    const page = await browser.newPage();
    await page.emulate({ viewport: kPhone, userAgent: kUserAgent });
    await page.tracing.start({
      path: traceFile,
      categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'v8', 'v8.wasm', 'blink', 'loading',
                   'toplevel', 'gpu', 'disabled-by-default-v8.compile', 'navigation'],
    });
    await page.goto(server.url);
    await page.waitForFunction('window.__firstFrameMs !== undefined', { timeout: 120000, polling: 20 });
    const firstFrame = await page.evaluate('window.__firstFrameMs');
    const resources = await page.evaluate(() => performance.getEntriesByType('resource').map((entry) => ({
      name: new URL(entry.name).pathname, start: entry.startTime, end: entry.responseEnd })));
    await sleep(300);
    await page.tracing.stop();
    console.log(`\ntrace of a cold start (${traceFile}): first frame at ${firstFrame.toFixed(0)} ms`);
    for (const entry of resources)
      console.log(`  fetch ${entry.name.padEnd(24)} ${entry.start.toFixed(0).padStart(5)} → ${entry.end.toFixed(0).padStart(5)} ms`);
    summariseTrace(JSON.parse(fs.readFileSync(traceFile, 'utf8')), firstFrame);
  });
}

// Per thread: the time it was busy from the navigation to the first frame (its top-level tasks), the long tasks
// of the page's main thread (the renderer's that ran the game's wasm) and what took its time (self time by event).
function summariseTrace(trace, firstFrameMs) {
  const events = trace.traceEvents || trace;
  const threads = new Map();
  const key = (event) => `${event.pid}:${event.tid}`;
  for (const event of events) if (event.ph === 'M' && event.name === 'thread_name') threads.set(key(event), event.args.name);
  const navigation = events.find((event) => event.name === 'NavigationTiming navigationStart' || event.name === 'navigationStart');
  if (!navigation) return;
  const start = navigation.ts;
  const end = start + firstFrameMs * 1000;
  const wasm = events.find((event) => /^wasm\./.test(event.name) && threads.get(key(event)) === 'CrRendererMain');
  const main = wasm ? key(wasm) : null;
  const byThread = new Map();
  for (const event of events) {
    if (event.ph !== 'X' || !event.dur || event.ts + event.dur < start || event.ts > end) continue;
    if (!byThread.has(key(event))) byThread.set(key(event), []);
    byThread.get(key(event)).push(event);
  }
  const busy = [];
  for (const [thread, list] of byThread) {
    list.sort((x, y) => x.ts - y.ts || y.dur - x.dur);
    let total = 0;
    let reached = start;
    for (const event of list) {
      const from = Math.max(event.ts, reached);
      const to = Math.min(event.ts + event.dur, end);
      if (to > from) total += to - from;
      reached = Math.max(reached, event.ts + event.dur);
    }
    busy.push([thread === main ? 'the page\'s main thread' : threads.get(thread) || thread, total, thread]);
  }
  console.log(`  busy before the first frame (${firstFrameMs.toFixed(0)} ms), by thread:`);
  for (const [name, total] of busy.sort((x, y) => y[1] - x[1]).slice(0, 8))
    console.log(`    ${(total / 1000).toFixed(0).padStart(6)} ms  ${name}`);
  if (!main) return;
  const list = byThread.get(main) || [];
  console.log('  the page\'s main thread, tasks over 15 ms (start → length):');
  let reached = 0;
  for (const event of list) {
    if (event.ts < reached) continue;
    reached = event.ts + event.dur;
    if (event.dur > 15000) console.log(`    ${((event.ts - start) / 1000).toFixed(0).padStart(6)} ms +${(event.dur / 1000).toFixed(0).padStart(4)} ms  ${event.name}`);
  }
  const self = new Map();
  const stack = [];
  for (const event of list) {
    while (stack.length && stack[stack.length - 1].ts + stack[stack.length - 1].dur <= event.ts) stack.pop();
    const parent = stack[stack.length - 1];
    if (parent) self.set(parent.name, (self.get(parent.name) || 0) - event.dur);
    self.set(event.name, (self.get(event.name) || 0) + event.dur);
    stack.push(event);
  }
  console.log('  its time by event (self ms; a task with no event inside is the game\'s own JavaScript and wasm):');
  for (const [name, dur] of [...self].sort((x, y) => y[1] - x[1]).slice(0, 10))
    console.log(`    ${(dur / 1000).toFixed(1).padStart(7)}  ${name}`);
}

const gameServer = await serve(site);
const minimalServer = await serve(minimal);
const load = [os.loadavg()[0]];
const results = { game: [], minimal: [] };
try {
  for (let run = 0; run < runs; ++run) {
    const game = await measure(gameServer, true, '');
    results.game.push(game);
    // The minimal page draws as the game's context was made.
    const context = game.context || { samples: 4, preserve: false };
    results.minimal.push(await measure(minimalServer, false, `?samples=${context.samples}&preserve=${context.preserve ? 1 : 0}`));
    load.push(os.loadavg()[0]);
  }
  if (traceFile) await traceStart(gameServer);
} finally {
  gameServer.stop();
  minimalServer.stop();
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};
const range = (values) => `${Math.min(...values).toFixed(0)}–${Math.max(...values).toFixed(0)}`;
const row = (label, pick, unit, digits, goal) => {
  const game = results.game.map(pick);
  const reference = results.minimal.map(pick);
  const g = median(game);
  const m = median(reference);
  const cell = (value, values) => `${value.toFixed(digits)} ${unit} (${range(values)})`.padEnd(24);
  console.log(`${label.padEnd(22)}${cell(g, game)}${cell(m, reference)}${(g / m).toFixed(2).padStart(6)}×   ${goal}`);
};
const context = results.game[0].context;
console.log(`browser build vs the minimal page, headless Chromium (SwiftShader), ${kPhone.width}×${kPhone.height} @${kPhone.deviceScaleFactor}×, ` +
            `medians of ${runs} runs (range), interleaved; load average ${load.map((v) => v.toFixed(1)).join(' → ')} on ${os.cpus().length} cores`);
console.log(`the game's context: ${context ? `${context.samples} samples, back buffer ${context.preserve ? 'kept' : 'not kept'}` : 'unknown'}` +
            ' (the minimal page draws with the same)');
console.log(`${'measure'.padEnd(22)}${'game'.padEnd(24)}${'minimal page'.padEnd(24)} ratio   goal`);
row('cold start', (r) => r.cold, 'ms', 0, 'game ≤ 2× minimal');
row('warm start (worker)', (r) => r.warm, 'ms', 0, 'game ≤ 1.5× minimal, ≤ game cold');
row('cold start, CPU ÷4', (r) => r.slowed, 'ms', 0, 'game ≤ 2.5× minimal');
row('animated menu', (r) => r.fps, 'fps', 1, 'game ≥ 48 fps');
row('drag, longest gap', (r) => r.drag.max, 'ms', 1, 'game ≤ 25 ms');
row('drag, p95 gap', (r) => r.drag.p95, 'ms', 1, '');
row('drag, frames drawn', (r) => r.drag.frames, '', 0, `for ${kDragMoves} touch moves`);
const gameBytes = gzipped(site, results.game[0].files);
const minimalBytes = gzipped(minimal, results.minimal[0].files);
console.log(`${'download (gzip -9)'.padEnd(22)}${`${(gameBytes / 1e6).toFixed(2)} MB`.padEnd(24)}${`${(minimalBytes / 1e6).toFixed(2)} MB`.padEnd(24)}` +
            `${(gameBytes / minimalBytes).toFixed(2).padStart(6)}×   game ≤ 1.3 MB`);
const warmMisses = [...results.game, ...results.minimal].filter((r) => !r.warmFromWorker).length;
if (warmMisses) console.log(`note: ${warmMisses} warm start(s) were not answered by a service worker`);
const cold = median(results.game.map((r) => r.cold));
const verdicts = [
  ['cold start', cold <= 2 * median(results.minimal.map((r) => r.cold))],
  ['warm start', median(results.game.map((r) => r.warm)) <= Math.min(1.5 * median(results.minimal.map((r) => r.warm)), cold)],
  ['CPU ÷4 start', median(results.game.map((r) => r.slowed)) <= 2.5 * median(results.minimal.map((r) => r.slowed))],
  ['menu fps', median(results.game.map((r) => r.fps)) >= 48],
  ['drag', median(results.game.map((r) => r.drag.max)) <= 25],
  ['download', gameBytes <= 1.3e6],
];
console.log(verdicts.map(([name, met]) => `${name} ${met ? 'met' : 'MISSED'}`).join(', '));
