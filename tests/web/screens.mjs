// Screenshots of the game at a phone's size (390 × 844 @3×), played by touch in headless Chromium: the menu,
// a board mid-game, the end of a won game, a reload continuing a game, and a start with the network off
// (from the service worker's copy).   node tests/web/screens.mjs SITE_DIR OUT_DIR
import fs from 'node:fs';
import path from 'node:path';
import {
  kFinishTurn, kPalette, kSlots, launch, loadPuppeteer, openGame, phonePage, readLiveFile, savedGame, serve, sleep,
  tempFolder, touchDrag, touchTap, until,
} from './browser.mjs';

const [site, out] = process.argv.slice(2);
if (!site || !out) {
  console.error('usage: screens.mjs SITE_DIR OUT_DIR');
  process.exit(2);
}
fs.mkdirSync(out, { recursive: true });
const kAccept = [277, 517];
const kNewGame = [195, 264];
const kContinue = [195, 392];

const { puppeteer, chromium } = await loadPuppeteer();
const server = await serve(site);
const profile = tempFolder('screens');
const browser = await launch(puppeteer, chromium, profile);
const shot = async (page, name) => {
  await page.screenshot({ path: path.join(out, `${name}.png`) });
  console.log(`${name}.png`);
};
async function guess(page, colours, turn) {
  for (let attempt = 0; attempt < 4; ++attempt) {
    for (let slot = 0; slot < colours.length; ++slot) await touchDrag(page, kPalette[colours[slot]], kSlots[slot]);
    await touchTap(page, kFinishTurn);
    try {
      return await until(`guess ${turn}`, async () => {
        const game = savedGame(await readLiveFile(page, 'preferences.sqlite3'));
        return turn === 0 ? !game : game && game.saveTurn === turn ? game : null;
      }, 8000);
    } catch (error) {
      console.log(`guess ${turn} again`);
    }
  }
  throw new Error(`guess ${turn} not taken`);
}
try {
  let page = await phonePage(browser);
  await openGame(page, server.url);
  await sleep(1500);
  await touchTap(page, kAccept);
  await sleep(1500);
  await shot(page, 'menu');
  await touchTap(page, kNewGame);
  await sleep(4000);
  const game = await guess(page, [0, 1, 2, 3, 4], 1);
  await guess(page, [5, 6, 7, 0, 1], 2);
  await sleep(1000);
  await shot(page, 'board-mid-game');

  await page.reload();
  await page.waitForFunction('window.__firstFrameMs !== undefined', { timeout: 90000 });
  await sleep(1500);
  await shot(page, 'menu-with-continue');
  await touchTap(page, kContinue);
  await sleep(4000);
  await shot(page, 'board-continued');
  await guess(page, game.saveCode, 0);  // the code: the game is won and no longer saved
  await sleep(3000);
  await shot(page, 'end-1');
  await sleep(6000);
  await shot(page, 'end-2');

  // Offline: the service worker answers from its copy.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await until('the service worker in control', () => page.evaluate(() => !!navigator.serviceWorker.controller), 30000);
  await page.close();
  page = await phonePage(browser);
  await page.setOfflineMode(true);
  const firstFrame = await openGame(page, server.url);
  await sleep(1500);
  console.log(`offline start: first frame after ${firstFrame.toFixed(0)} ms`);
  await shot(page, 'offline-start');
} finally {
  await browser.close();
  server.stop();
  fs.rmSync(profile, { recursive: true, force: true });
}
