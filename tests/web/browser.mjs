// What the browser tests share: the site served on 127.0.0.1 (a free port), Debian's Chromium driven
// headless by puppeteer-core at a phone's size, touch input, and the player's data folder read back
// from the page's file system and from IndexedDB (where it lives between visits).
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const kSkip = 77;  // ctest's SKIP_RETURN_CODE: no Chromium or no puppeteer-core here
export const kDataFolder = '/libsdl/Tarvo/Vaskor';
const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

export async function loadPuppeteer() {
  const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
  if (!fs.existsSync(chromium)) {
    console.log(`SKIP: no Chromium at ${chromium}`);
    process.exit(kSkip);
  }
  try {
    return { puppeteer: (await import('puppeteer-core')).default, chromium };
  } catch (error) {
    console.log(`SKIP: puppeteer-core is not installed (npm ci): ${error.message}`);
    process.exit(kSkip);
  }
}

// Serves a folder with scripts/web-serve.py; resolves to { url, stop }.
export function serve(site) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(root, 'scripts/web-serve.py'), site, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
    server.on('error', reject);
    server.stdout.on('data', (chunk) => {
      const match = /http:\/\/127\.0\.0\.1:\d+\//.exec(chunk.toString());
      if (match) resolve({ url: match[0], stop: () => server.kill() });
    });
    server.on('exit', (code) => reject(new Error(`the server stopped (${code})`)));
  });
}

export function tempFolder(name) {
  return fs.mkdtempSync(path.join(os.tmpdir(), `vaskor-${name}-`));
}

// Headless Chromium with WebGL 2 over SwiftShader; profile: a folder of its own (a fresh visitor).
export async function launch(puppeteer, chromium, profile, extraArgs = [], options = {}) {
  return puppeteer.launch({
    ...options,
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    // Chromium's sandbox will not start as root; a user's run keeps it.
    args: [...(process.getuid?.() === 0 ? ['--no-sandbox'] : []), '--use-angle=swiftshader',
           '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
           '--autoplay-policy=user-gesture-required', ...extraArgs],
  });
}

export const kPhone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
// Where the default board (five slots, eight colours, twelve rows) shows on kPhone, in CSS pixels: its width fills
// the screen (43.2 pixels a unit) and it is centred up and down, its frame's middle 1.02 units below the board's.
export const kPalette = [25, 74, 122, 171, 219, 267, 316, 364].map((x) => [x, 686]);  // colours 0..7
export const kSlots = [48, 96, 144, 191, 238].map((x) => [x, 626]);                      // the guess row
export const kFinishTurn = [314, 627];

// Where things are at kPhone's 390 × 844 CSS pixels (portrait).
export const kAccept = [277, 517];       // the consent dialog's Accept
export const kNewGame = [195, 264];      // the menu's first button
export const kContinue = [195, 392];     // below the daily row, when there is a game to continue

// A page at the phone's size whose console lines are kept (page.log) and echoed when VASKOR_WEB_VERBOSE is set.
export async function phonePage(browser) {
  const page = await browser.newPage();
  await page.emulate({ viewport: kPhone, userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) Mobile Safari/537.36' });
  page.log = [];
  page.on('console', (message) => {
    page.log.push(message.text());
    if (process.env.VASKOR_WEB_VERBOSE) console.log('[page]', message.text());
  });
  page.on('pageerror', (error) => {
    page.log.push(`pageerror: ${error.message}`);
    console.log('[page error]', error.message);
  });
  return page;
}

export const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

export async function until(what, condition, timeoutMs = 30000, everyMs = 100) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await condition();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(everyMs);
  }
}

export async function openGame(page, url) {
  await page.goto(url);
  await page.waitForFunction('window.__firstFrameMs !== undefined', { timeout: 90000 });
  return page.evaluate('window.__firstFrameMs');
}

export async function waitForLog(page, pattern, timeoutMs = 30000, from = 0) {
  return until(`a log line like ${pattern}`, () => page.log.slice(from).some((line) => pattern.test(line)), timeoutMs);
}

// A drag by touch, in CSS pixels, in steps as a finger moves.
export async function touchDrag(page, from, to, steps = 8) {
  await page.touchscreen.touchStart(from[0], from[1]);
  await sleep(60);
  for (let i = 1; i <= steps; ++i) {
    await page.touchscreen.touchMove(from[0] + ((to[0] - from[0]) * i) / steps, from[1] + ((to[1] - from[1]) * i) / steps);
    await sleep(30);
  }
  await page.touchscreen.touchEnd();
  await sleep(300);
}

export async function touchTap(page, at) {
  await page.touchscreen.tap(at[0], at[1]);
  await sleep(300);
}

// Taps until the page logs `text` (a tap during a frame the game does not take is tried again).
export async function tapUntil(page, at, text, tries = 3) {
  for (let attempt = 0; attempt < tries; ++attempt) {
    await touchTap(page, at);
    try {
      await until(`"${text}"`, async () => page.log.some((line) => line.includes(text)), 8000);
      return;
    } catch (error) {
      console.log(`no "${text}" after tap ${attempt + 1}`);
    }
  }
  throw new Error(`tapping at ${at} never led to "${text}"`);
}

// A file of the data folder as the game sees it now (the page's file system), or null.
export async function readLiveFile(page, name) {
  const bytes = await page.evaluate((file) => {
    try { return Array.from(Module.FS.readFile(file)); } catch (error) { return null; }
  }, `${kDataFolder}/${name}`);
  return bytes && Buffer.from(bytes);
}

// A file of the data folder as IndexedDB holds it (what the next visit starts from), or null.
export async function readStoredFile(page, name) {
  const bytes = await page.evaluate((folder, file) => new Promise((resolve, reject) => {
    const open = indexedDB.open(folder);
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) return resolve(null);
      const get = db.transaction(['FILE_DATA']).objectStore('FILE_DATA').get(`${folder}/${file}`);
      get.onsuccess = () => resolve(get.result && get.result.contents ? Array.from(get.result.contents) : null);
      get.onerror = () => reject(get.error);
    };
  }), kDataFolder, name);
  return bytes && Buffer.from(bytes);
}

// The preferences (key → value) of a preference store's bytes, read with Python's sqlite3.
export function preferences(bytes) {
  if (!bytes) return null;
  const file = path.join(tempFolder('prefs'), 'preferences.sqlite3');
  fs.writeFileSync(file, bytes);
  const result = spawnSync('python3', ['-c',
    'import json, sqlite3, sys\n' +
    'rows = sqlite3.connect(sys.argv[1]).execute("SELECT key, value FROM prefs").fetchall()\n' +
    'print(json.dumps(dict(rows)))', file], { encoding: 'utf8' });
  fs.rmSync(path.dirname(file), { recursive: true, force: true });
  if (result.status !== 0) throw new Error(`the preference store does not read: ${result.stderr}`);
  return JSON.parse(result.stdout);
}

// The unfinished game of a preference store's bytes ("LastGame"), or null.
export function savedGame(bytes) {
  const prefs = preferences(bytes);
  return prefs && prefs.LastGame ? JSON.parse(prefs.LastGame) : null;
}

// Drags the colours into the guess slots and taps the finish button until the game has taken the row (the board
// takes pins once its cover has opened): taken(preferences the page holds now) returns what shows it, or null.
export async function playRow(page, colours, what, taken) {
  for (let attempt = 0; attempt < 4; ++attempt) {
    for (let slot = 0; slot < colours.length; ++slot) await touchDrag(page, kPalette[colours[slot]], kSlots[slot]);
    await touchTap(page, kFinishTurn);
    try {
      return await until(what, async () => taken(preferences(await readLiveFile(page, 'preferences.sqlite3'))), 8000, 50);
    } catch (error) {
      console.log(`${what} not taken yet (attempt ${attempt + 1}); again`);
    }
  }
  throw new Error(`${what} was not taken`);
}

// A guess of a game that goes on; the saved game the page holds then.
export function playGuess(page, colours, turn) {
  return playRow(page, colours, `guess ${turn} in the game's store`, (prefs) => {
    const game = prefs && prefs.LastGame ? JSON.parse(prefs.LastGame) : null;
    return game && game.saveTurn === turn ? game : null;
  });
}

export function expectRow(game, row, colours) {
  const trial = game.saveTrial[row];
  assert.deepEqual(trial.TriedCode, colours, `row ${row} holds the colours played`);
  assert.equal(trial.Clues.length, colours.length, `row ${row} has its clues`);
}

export async function screenshot(page, name) {
  const folder = process.env.VASKOR_WEB_SHOTS;
  if (folder) {
    fs.mkdirSync(folder, { recursive: true });
    await page.screenshot({ path: path.join(folder, `${name}.png`) });
  }
}
