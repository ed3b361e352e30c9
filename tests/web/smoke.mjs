// The game in a phone's browser, played by touch: a fresh visitor accepts the consent dialog, starts a
// game and plays a guess by dragging pins; the guess is stored (the preference store in IndexedDB). A
// reload continues the saved game; a second guess is made and the tab closed at once, and the next visit
// still has it. Along the way: the sound starts with the first tap, and touches make no mouse events.
//   node tests/web/smoke.mjs SITE_DIR     (VASKOR_WEB_SHOTS=dir keeps screenshots)
import fs from 'node:fs';
import assert from 'node:assert/strict';
import {
  expectRow, kAccept, kContinue, kNewGame, launch, loadPuppeteer, openGame, phonePage, playGuess, readStoredFile,
  savedGame, screenshot, serve, sleep, tapUntil, tempFolder, until,
} from './browser.mjs';

const site = process.argv[2];
assert.ok(site && fs.existsSync(`${site}/vaskor.wasm`), `usage: smoke.mjs SITE_DIR (the web build's site folder)`);

const { puppeteer, chromium } = await loadPuppeteer();
const server = await serve(site);
const profile = tempFolder('smoke');
const browser = await launch(puppeteer, chromium, profile);
let failed = false;

try {
  // A fresh visit: consent, a new game, the first guess.
  let page = await phonePage(browser);
  const firstFrame = await openGame(page, server.url);
  console.log(`first frame after ${firstFrame.toFixed(0)} ms`);
  await sleep(1000);
  await screenshot(page, 'consent');
  // Touch only: the browser's mouse events made from touches would reach the game as a second pointer.
  await page.evaluate(() => {
    window.__mouseEvents = 0;
    for (const type of ['mousedown', 'mouseup']) document.addEventListener(type, () => ++window.__mouseEvents, true);
  });
  const audioState = () => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
  // A phone's browser holds the sound back until a gesture; headless Chromium does not, so it is held here.
  await page.evaluate(() => Module.SDL2.audioContext.suspend());
  await until('the sound held back', async () => (await audioState()) === 'suspended', 5000);
  await tapUntil(page, kAccept, '[Ads] Consent answered');
  await until('the sound after the first tap', async () => (await audioState()) === 'running', 5000);
  await sleep(500);
  await screenshot(page, 'menu');
  await tapUntil(page, kNewGame, 'level_start');
  const first = [0, 1, 2, 3, 4];
  let game = await playGuess(page, first, 1);
  expectRow(game, 0, first);
  await screenshot(page, 'board-first-guess');
  assert.equal(await page.evaluate('window.__mouseEvents'), 0, 'touches make no mouse events');
  const stored = await until('the first guess in IndexedDB', async () => savedGame(await readStoredFile(page, 'preferences.sqlite3')));
  assert.equal(stored.saveTurn, 1);
  expectRow(stored, 0, first);
  assert.deepEqual(stored.saveCode, game.saveCode, 'the stored game is the one played');

  // A reload: the menu offers the game, which continues with its row.
  await page.reload();
  await page.waitForFunction('window.__firstFrameMs !== undefined', { timeout: 90000 });
  page.log.length = 0;
  await sleep(1000);
  await screenshot(page, 'menu-reloaded');
  assert.ok(!page.log.some((line) => line.includes('Consent answered')), 'consent is not asked again');
  await tapUntil(page, kContinue, 'LOADING SEVED GAME');
  await sleep(2500);
  await screenshot(page, 'board-continued');
  const second = [5, 6, 7, 0, 1];
  game = await playGuess(page, second, 2);
  expectRow(game, 0, first);
  expectRow(game, 1, second);

  // The tab closed right after the guess: the next visit has it.
  await page.close();
  page = await phonePage(browser);
  await openGame(page, server.url);
  const kept = savedGame(await readStoredFile(page, 'preferences.sqlite3'));
  assert.ok(kept, 'a game is stored after the tab was closed');
  assert.equal(kept.saveTurn, 2, 'the guess made just before the tab closed is stored');
  expectRow(kept, 1, second);
  await tapUntil(page, kContinue, 'LOADING SEVED GAME');
  await sleep(2500);
  await screenshot(page, 'board-after-close');
  console.log('smoke: consent, a guess by touch, reload and continue, guess kept over a closed tab: ok');
} catch (error) {
  failed = true;
  console.error(`smoke: FAILED: ${error.stack || error}`);
} finally {
  await browser.close();
  server.stop();
  fs.rmSync(profile, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
