// Start → first frame of two pages in headless Chromium at a phone's size, each from a fresh profile and
// served from 127.0.0.1: the game (SITE/index.html) and the minimal SDL2 + WebGL 2 page (MINIMAL/minimal.html).
//   node bench/web/first_frame.mjs SITE MINIMAL [RUNS]
// Prints one table: the median and the range of window.__firstFrameMs, the first download (gzipped), the ratio.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { kPhone, launch, loadPuppeteer, serve, tempFolder } from '../../tests/web/browser.mjs';

const [site, minimal, runsText] = process.argv.slice(2);
const runs = Number(runsText || 5);
if (!site || !minimal) {
  console.error('usage: first_frame.mjs SITE MINIMAL [RUNS]');
  process.exit(2);
}
const { puppeteer, chromium } = await loadPuppeteer();

function gzipped(folder, files) {
  return files.reduce((sum, file) => sum + zlib.gzipSync(fs.readFileSync(path.join(folder, file)), { level: 9 }).length, 0);
}

async function firstFrames(folder, pageName) {
  const server = await serve(folder);
  const times = [];
  try {
    for (let run = 0; run < runs; ++run) {
      const profile = tempFolder('bench');
      const browser = await launch(puppeteer, chromium, profile);
      try {
        const page = await browser.newPage();
        await page.emulate({ viewport: kPhone, userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile' });
        await page.goto(`${server.url}${pageName}`);
        await page.waitForFunction('window.__firstFrameMs !== undefined', { timeout: 120000 });
        times.push(await page.evaluate('window.__firstFrameMs'));
      } finally {
        await browser.close();
        fs.rmSync(profile, { recursive: true, force: true });
      }
    }
  } finally {
    server.stop();
  }
  times.sort((a, b) => a - b);
  return { median: times[Math.floor(times.length / 2)], low: times[0], high: times[times.length - 1] };
}

const game = await firstFrames(site, 'index.html');
const reference = await firstFrames(minimal, 'minimal.html');
const gameBytes = gzipped(site, ['index.html', 'page.js', 'vaskor.js', 'vaskor.wasm', 'vaskor.data']);
const referenceBytes = gzipped(minimal, ['minimal.html', 'minimal.js', 'minimal.wasm']);
const mb = (bytes) => (bytes / 1e6).toFixed(2);
const ms = (value) => value.toFixed(0).padStart(6);
console.log(`first frame in headless Chromium, ${kPhone.width}×${kPhone.height} @${kPhone.deviceScaleFactor}×, ${runs} fresh starts each`);
console.log('page      median ms   range ms        first download (gzip)');
console.log(`game      ${ms(game.median)}   ${ms(game.low)} – ${ms(game.high)}   ${mb(gameBytes)} MB`);
console.log(`minimal   ${ms(reference.median)}   ${ms(reference.low)} – ${ms(reference.high)}   ${mb(referenceBytes)} MB`);
console.log(`ratio     ${(game.median / reference.median).toFixed(1)}× (goal: at most 5×)`);
