// Two tabs of the game in one browser share the player's data (one IndexedDB) and take turns on it. Tab A plays a
// guess; tab B, opened then, says the game is open in another tab (in the browser's language) and does not start;
// its Play here has A save and stand down ("Playing in another tab") and B continues A's game and wins it; A's Play
// here takes the data back and reads them afresh. The store then holds both rows and every counter of the win
// once. Then a tab that does not answer (frozen) has the data taken after 2 s: the new tab plays, and the frozen
// one, woken, writes nothing more. Last, a browser without Web Locks runs the game as before and says so once.
//   node tests/web/tabs.mjs SITE_DIR     (VASKOR_WEB_SHOTS=dir keeps screenshots)
import fs from 'node:fs';
import assert from 'node:assert/strict';
import {
  expectRow, kAccept, kContinue, kDataFolder, kNewGame, launch, loadPuppeteer, openGame, phonePage, playGuess,
  playRow, preferences, readLiveFile, readStoredFile, savedGame, screenshot, serve, sleep, tapUntil, tempFolder,
  until, waitForLog,
} from './browser.mjs';

const site = process.argv[2];
assert.ok(site && fs.existsSync(`${site}/vaskor.wasm`), `usage: tabs.mjs SITE_DIR (the web build's site folder)`);

const kOpenElsewhere = { en: 'Vaskor is open in another tab', de: 'Vaskor ist in einem anderen Tab geöffnet' };
const kPlayingElsewhere = { en: 'Playing in another tab', de: 'Vaskor läuft in einem anderen Tab' };
const kPlayHere = { en: 'Play here', de: 'Hier spielen' };

const { puppeteer, chromium } = await loadPuppeteer();
const server = await serve(site);
const profile = tempFolder('tabs');
const browser = await launch(puppeteer, chromium, profile);
const started = Date.now();
let failed = false;

// What the page's notice shows, or null while it is hidden (or the page is between documents).
async function notice(page) {
  try {
    return await page.evaluate(() => {
      const element = document.getElementById('notice');
      if (!element || element.hidden) return null;
      const button = document.getElementById('play-here');
      const box = button.getBoundingClientRect();
      return {
        text: document.getElementById('notice-text').textContent, button: button.textContent, lang: element.lang,
        at: [box.left + box.width / 2, box.top + box.height / 2], width: box.width, height: box.height,
        focused: document.activeElement === button, disabled: button.disabled,
      };
    });
  } catch (error) {
    return null;
  }
}

async function expectNotice(page, text, button, what) {
  const shown = await until(`"${text}" in ${what}`, async () => {
    const now = await notice(page);
    return now && now.text === text ? now : null;
  }, 20000);
  assert.equal(shown.button, button, `${what}: the button says ${button}`);
  assert.ok(shown.width >= 44 && shown.height >= 44, `${what}: Play here is a finger's size (${shown.width} × ${shown.height})`);
  assert.ok(shown.focused, `${what}: Play here has the focus`);
  return shown;
}

async function tapPlayHere(page) {
  const shown = await notice(page);
  assert.ok(shown && !shown.disabled, 'Play here is there to tap');
  await page.touchscreen.tap(shown.at[0], shown.at[1]);
}

// A stood-down page's Play here reloads it; the reloaded page takes the data over.
async function playHereAgain(page) {
  await page.bringToFront();
  await Promise.all([page.waitForNavigation(), tapPlayHere(page)]);
  await page.waitForFunction('window.__firstFrameMs !== undefined', { timeout: 90000 });
}

// A page whose browser prefers German.
async function germanPage() {
  const page = await phonePage(browser);
  await page.evaluateOnNewDocument(() => {
    Object.defineProperty(navigator, 'languages', { get: () => ['de-DE', 'de', 'en'] });
    Object.defineProperty(navigator, 'language', { get: () => 'de-DE' });
  });
  return page;
}

const stored = async (page) => preferences(await readStoredFile(page, 'preferences.sqlite3'));
const events = (bytes) => (bytes ? bytes.toString('utf8').split('\n').filter(Boolean).map((line) => JSON.parse(line).name) : []);

// The records of Achievements.prg: ID → [progress, total] (each record: LEB128 length, the ID, two uint32 LE).
function achievements(bytes) {
  const records = {};
  for (let at = 0; bytes && at < bytes.length;) {
    let length = 0;
    for (let shift = 0; ; shift += 7) {
      const byte = bytes[at++];
      length |= (byte & 0x7f) << shift;
      if (!(byte & 0x80)) break;
    }
    const id = bytes.subarray(at, at + length).toString('utf8');
    at += length;
    records[id] = [bytes.readUInt32LE(at), bytes.readUInt32LE(at + 4)];
    at += 8;
  }
  return records;
}

try {
  // Tab A: a fresh visit, a new game, a guess.
  const a = await phonePage(browser);
  await openGame(a, server.url);
  await sleep(1000);
  await tapUntil(a, kAccept, '[Ads] Consent answered');
  await tapUntil(a, kNewGame, 'level_start');
  const first = [0, 1, 2, 3, 4];
  const game = await playGuess(a, first, 1);
  await until('the first guess in IndexedDB', async () => savedGame(await readStoredFile(a, 'preferences.sqlite3')));

  // Tab B: the notice in German, and no game started under it.
  const b = await germanPage();
  await b.goto(server.url);
  const shown = await expectNotice(b, kOpenElsewhere.de, kPlayHere.de, 'the second tab');
  assert.equal(shown.lang, 'de');
  await sleep(1500);
  assert.equal(await b.evaluate('window.__firstFrameMs'), undefined, 'the second tab does not start the game');
  assert.equal(await readLiveFile(b, 'preferences.sqlite3'), null, 'the second tab has read no store');
  await screenshot(b, 'tabs-notice');

  // Play here in B: A stands down, B continues A's game and wins it in its second row.
  const handedAt = Date.now();
  await tapPlayHere(b);
  await expectNotice(a, kPlayingElsewhere.en, kPlayHere.en, 'the first tab, handed over');
  await b.waitForFunction('window.__firstFrameMs !== undefined', { timeout: 90000 });
  console.log(`hand-over: the second tab drew its first frame ${Date.now() - handedAt} ms after Play here`);
  await waitForLog(a, /\[DataStore\] the data folder is handed over to another tab/);
  await tapUntil(b, kContinue, 'LOADING SEVED GAME');
  await sleep(2500);
  const continued = savedGame(await readLiveFile(b, 'preferences.sqlite3'));
  assert.equal(continued.saveTurn, 1, 'the second tab continues with the first tab\'s guess');
  expectRow(continued, 0, first);
  assert.deepEqual(continued.saveCode, game.saveCode, 'the same game');
  await playRow(b, game.saveCode, 'the winning row', (prefs) => (prefs && prefs.StatsPlayed === 1 ? prefs : null));
  await screenshot(b, 'tabs-won-in-b');

  // Back to A: its Play here takes the data back; B stands down in its language.
  await playHereAgain(a);
  await expectNotice(b, kPlayingElsewhere.de, kPlayHere.de, 'the second tab, handed over');
  await screenshot(b, 'tabs-playing-elsewhere');
  const prefs = await stored(a);
  const finished = JSON.parse(prefs.LastFinishedGame);
  assert.equal(prefs.LastGame, undefined, 'no unfinished game is left');
  assert.equal(finished.saveTurn, 2, 'the finished game has the two rows');
  expectRow(finished, 0, first);
  expectRow(finished, 1, game.saveCode);
  for (const [key, value] of Object.entries({ StatsPlayed: 1, StatsWon: 1, StatsWonIn2: 1, StatsStreak: 1,
    StatsLastRows: 2, TotalPlayed: 1, TotalWins: 1, ConsecutiveWins: 1 })) {
    assert.equal(prefs[key], value, `${key} counts the one game once`);
  }
  assert.deepEqual(events(await readStoredFile(a, 'analytics.jsonl')), ['level_start', 'level_start', 'level_end'],
                   'each tab\'s events are stored once: A\'s start, B\'s continued start and B\'s end');
  const reached = achievements(await readStoredFile(a, 'Achievements.prg'));
  for (const id of ['beginner', 'win1']) assert.deepEqual(reached[id], [1, 1], `${id} is reached`);
  assert.deepEqual(preferences(await readLiveFile(a, 'preferences.sqlite3')), prefs, 'A read the store afresh');
  console.log('hand-over: the notice, Play here both ways, both rows and every counter stored once: ok');

  // A does not answer (frozen in the background): B's Play here takes the data after 2 s and plays.
  await b.bringToFront();
  const frozen = await a.target().createCDPSession();
  await frozen.send('Page.setWebLifecycleState', { state: 'frozen' });
  const tappedAt = Date.now();
  await Promise.all([b.waitForNavigation(), tapPlayHere(b)]);
  await b.waitForFunction('window.__firstFrameMs !== undefined', { timeout: 90000 });
  const tookMs = Date.now() - tappedAt;
  console.log(`steal: the second tab drew its first frame ${tookMs} ms after Play here`);
  assert.ok(tookMs >= 2000, 'the silent tab had its 2 s');
  await waitForLog(b, /did not let the data folder go within 2 s/);
  await tapUntil(b, kNewGame, 'level_start');
  const own = [7, 7, 6, 6, 5];
  await playGuess(b, own, 1);
  const before = await until('B\'s guess in IndexedDB', async () => {
    const prefsNow = await stored(b);
    return prefsNow && prefsNow.LastGame && JSON.parse(prefsNow.LastGame).saveTurn === 1 ? prefsNow : null;
  });
  expectRow(JSON.parse(before.LastGame), 0, own);

  // A woken: it learns the data are gone, says so and writes nothing, even when asked to.
  await frozen.send('Page.setWebLifecycleState', { state: 'active' });
  await expectNotice(a, kPlayingElsewhere.en, kPlayHere.en, 'the frozen tab, woken');
  await waitForLog(a, /\[DataStore\] another tab took the data folder over/);
  await a.evaluate((folder) => {
    Module.vaskorPersistFile(`${folder}/preferences.sqlite3`);
    Module.vaskorSyncDataFolder();
  }, kDataFolder);
  await sleep(1000);
  assert.deepEqual(await stored(b), before, 'the tab the data were taken from wrote nothing');
  console.log('steal: a frozen tab loses the data after 2 s, the new tab plays, the old one writes nothing: ok');

  // A browser without Web Locks: the game starts as before, and the page says why it cannot check once.
  const c = await phonePage(browser);
  await c.evaluateOnNewDocument(() => Object.defineProperty(Navigator.prototype, 'locks', { get: () => undefined }));
  await openGame(c, server.url);
  const said = c.log.filter((line) => line.includes('[DataStore] this browser has no Web Locks'));
  assert.equal(said.length, 1, 'no Web Locks is logged once');
  assert.equal(await notice(c), null, 'no notice without Web Locks');
  console.log(`tabs: ok, ${((Date.now() - started) / 1000).toFixed(0)} s`);
} catch (error) {
  failed = true;
  console.error(`tabs: FAILED: ${error.stack || error}`);
} finally {
  await browser.close();
  server.stop();
  fs.rmSync(profile, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
