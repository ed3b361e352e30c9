// The browser build's main menu by touch: it has no Quit (a page cannot end itself; a tap there used to stop the
// game on its last frame), Share fills that row, and every button does its work: each panel opens a screen of its
// own and Back returns to the menu, Share shares from either half of its row and the game draws on after it, the
// sound and music switches store their setting, New game and the daily start a game.
//   node tests/web/menu.mjs SITE_DIR     (VASKOR_WEB_SHOTS=dir keeps screenshots)
import assert from 'node:assert/strict';
import fs from 'node:fs';
import {
  kAccept, kNewGame, launch, loadPuppeteer, openGame, phonePage, preferences, readLiveFile, screenshot, serve, sleep,
  tapUntil, tempFolder, touchTap, until,
} from './browser.mjs';

const site = process.argv[2];
assert.ok(site && fs.existsSync(`${site}/index.html`), 'usage: menu.mjs SITE_DIR (the web build\'s site folder)');

// Where the menu's buttons are on the phone (CSS pixels), without a game to continue: the card's rows from the
// top, halves left and right.
const kDaily = [131, 330];
const kPanels = { Statistics: [294, 330], Settings: [112, 393], Achievements: [278, 393], Manual: [112, 455],
                  About: [278, 455] };
const kShareLeft = [112, 517];
const kShareRight = [278, 517];  // where Quit was
const kSwitches = { UseSound: [112, 579], UseMusic: [278, 579] };

const { puppeteer, chromium } = await loadPuppeteer();
const server = await serve(site);
const profile = tempFolder('menu');
const browser = await launch(puppeteer, chromium, profile);
let failed = false;

// The screen as a grid of average colours (below the banner): what is shown, coarsely, for comparing screens.
async function screen(page) {
  const png = await page.screenshot({ encoding: 'base64' });
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = `data:image/png;base64,${data}`;
    await image.decode();
    const columns = 12, rows = 24;
    const canvas = document.createElement('canvas');
    canvas.width = columns;
    canvas.height = rows;
    const context = canvas.getContext('2d');
    const top = Math.round(image.height * 0.13);
    context.drawImage(image, 0, top, image.width, image.height - top, 0, 0, columns, rows);
    return Array.from(context.getImageData(0, 0, columns, rows).data);
  }, png);
}
const difference = (a, b) => a.reduce((sum, value, i) => sum + Math.abs(value - b[i]), 0) / a.length;
const kSame = 4;       // mean difference (0…255) of one screen shown twice
const kDistinct = 6;   // two panels (measured 9…78)
const kOverMenu = 30;  // a panel over the menu (measured 50…69)

const shares = (page) => page.log.filter((line) => line.includes('[SocialMediaShare] Finished sharing')).length;
const frames = (page) => page.evaluate('window.__framesDrawn');

try {
  const page = await phonePage(browser);
  await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);  // a still menu
  await openGame(page, server.url);
  await sleep(1500);
  await tapUntil(page, kAccept, '[Ads] Consent answered');
  await sleep(1500);
  await screenshot(page, 'menu-no-quit');
  const menu = await screen(page);
  assert.ok(difference(menu, await screen(page)) < kSame, 'the menu holds still');

  const seen = {};
  for (const [name, at] of Object.entries(kPanels)) {
    await touchTap(page, at);
    await sleep(1200);
    seen[name] = await screen(page);
    await screenshot(page, `panel-${name}`);
    const fromMenu = difference(seen[name], menu);
    const fromOthers = Object.entries(seen).filter(([other]) => other !== name)
      .map(([other, shown]) => [other, difference(seen[name], shown)]);
    const nearest = fromOthers.length ? Math.min(...fromOthers.map(([, d]) => d)).toFixed(1) : '-';
    console.log(`${name}: ${fromMenu.toFixed(1)} from the menu, ${nearest} or more from the other panels`);
    assert.ok(fromMenu > kOverMenu, `${name} opens a panel over the menu`);
    for (const [other, d] of fromOthers) assert.ok(d > kDistinct, `${name} shows its own panel, not ${other}'s`);
    await page.keyboard.press('Escape');
    await until(`the menu after ${name}`, async () => difference(await screen(page), menu) < kSame, 10000, 300);
  }

  // Share, from its left half and from the right, where Quit was: the game shares and goes on drawing.
  for (const at of [kShareLeft, kShareRight]) {
    const before = shares(page);
    await touchTap(page, at);
    await until(`a share from ${at}`, async () => shares(page) > before, 10000);
  }
  const drawn = await frames(page);
  await touchTap(page, kPanels.Settings);
  await until('frames after the shares', async () => (await frames(page)) > drawn, 5000);
  await page.keyboard.press('Escape');
  await until('the menu after the shares', async () => difference(await screen(page), menu) < kSame, 10000, 300);

  for (const [key, at] of Object.entries(kSwitches)) {
    const stored = async () => (preferences(await readLiveFile(page, 'preferences.sqlite3')) || {})[key];
    const before = await stored();
    await touchTap(page, at);
    await until(`${key} stored`, async () => {
      const now = await stored();
      return now !== undefined && String(now) !== String(before);
    }, 5000);
  }

  await tapUntil(page, kNewGame, 'level_start');
  await page.reload();
  await page.waitForFunction('window.__firstFrameMs !== undefined', { timeout: 90000 });
  await sleep(1500);
  await tapUntil(page, kDaily, '[GameCycle] Daily #');
  console.log('menu: no Quit; the panels, Share (both halves), the switches, New game and the daily all work');
} catch (error) {
  failed = true;
  console.log(`FAIL: ${error.stack || error}`);
} finally {
  await browser.close();
  server.stop();
  fs.rmSync(profile, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
