// Opens the page at a phone's size in headless Chromium and saves a screenshot: node shot.mjs URL OUT.png
import puppeteer from 'puppeteer-core';
const [url, out] = process.argv.slice(2);
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
});
const page = await browser.newPage();
page.on('console', (m) => console.log('[page]', m.text()));
await page.emulate({ viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
                     userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile' });
await page.goto(url);
await page.waitForFunction('window.__firstFrameMs !== undefined', { timeout: 60000 });
console.log('first frame ms', await page.evaluate('window.__firstFrameMs'));
await new Promise((r) => setTimeout(r, 3000));
await page.screenshot({ path: out });
await browser.close();
