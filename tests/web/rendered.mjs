// Runs a GoogleTest program of the web build (linked for the browser, with its resources preloaded) in
// headless Chromium, as the rendered tests need a WebGL 2 canvas: node tests/web/rendered.mjs DIR NAME [FILTER]
// prints the program's output and exits with its status.
import fs from 'node:fs';
import { launch, loadPuppeteer, serve, tempFolder } from './browser.mjs';

const [folder, name, filter] = process.argv.slice(2);
if (!folder || !name || !fs.existsSync(`${folder}/${name}.js`)) {
  console.error('usage: rendered.mjs DIR NAME [FILTER]  (DIR holds NAME.js and gtest.html)');
  process.exit(2);
}
const { puppeteer, chromium } = await loadPuppeteer();
const server = await serve(folder);
const profile = tempFolder('rendered');
const browser = await launch(puppeteer, chromium, profile, [], { protocolTimeout: 600000 });
let status = 1;
try {
  const page = await browser.newPage();
  // The program runs in one go and keeps the page busy: its end comes as a console line, not as an answer.
  const finished = new Promise((resolve) => {
    page.on('console', (message) => {
      const text = message.text();
      const exit = /^\[test exit\] (\d+)/.exec(text);
      if (exit) resolve(Number(exit[1]));
      else console.log(text);
    });
  });
  page.on('pageerror', (error) => console.log(`page error: ${error.message}`));
  const query = new URLSearchParams({ test: name, ...(filter ? { filter } : {}) });
  await page.goto(`${server.url}gtest.html?${query}`, { waitUntil: 'domcontentloaded' });
  const timeout = new Promise((resolve) => setTimeout(() => resolve('timeout'), 280000));
  const outcome = await Promise.race([finished, timeout]);
  if (outcome === 'timeout') console.log(`rendered: ${name} did not finish in 280 s`);
  else status = outcome;
} catch (error) {
  console.log(`rendered: ${error.message}`);
} finally {
  await browser.close();
  server.stop();
  fs.rmSync(profile, { recursive: true, force: true });
}
process.exit(status);
