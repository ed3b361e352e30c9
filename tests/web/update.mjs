// A new version of the site reaches a player whole, at a start, and never half: three builds of the site that
// differ in one file (the English texts in vaskor.data), each stamped by web/site_stamp.cmake as the build does,
// are deployed one after the other behind one address. Build A is visited; B is deployed: the next start (every
// page closed, then opened) still runs A whole, fetches B's set in the background and says "Updated — restart to
// use it" without reloading; the start after runs B whole. Then C is deployed and the network cut half-way
// through its download: that start runs B whole and C is not installed; a start while offline runs B whole; with
// the network back, C is fetched whole and the start after runs C whole. "Whole": index.html, the scripts, the
// wasm, the data and the worker all belong to one build. A start with nothing new fetches none of the game's files.
// On the way: the server's headers (precompressed files, caching).
//   node tests/web/update.mjs SITE_DIR     (VASKOR_WEB_SHOTS=dir keeps a screenshot of the note)
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch, loadPuppeteer, openGame, phonePage, screenshot, serve, sleep, tempFolder, until } from './browser.mjs';

const site = process.argv[2];
assert.ok(site && fs.existsSync(`${site}/index.html`), 'usage: update.mjs SITE_DIR (the web build\'s site folder)');
const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const kEnglishFile = '/resources/localization/text_en.xml';
const kMarkers = { A: 'Play here', B: 'Play HERE', C: 'Play hErE' };  // the one text the builds differ in

// A build of the site: the first one as built, the others with one text changed in vaskor.data (same length, so
// the data's listing in vaskor.js holds) and stamped again.
function makeBuild(name, folder) {
  fs.cpSync(site, folder, { recursive: true });
  if (name !== 'A') {
    const file = path.join(folder, 'vaskor.data');
    const data = fs.readFileSync(file, 'latin1');
    const changed = data.replaceAll(`>${kMarkers.A}<`, `>${kMarkers[name]}<`);
    assert.notEqual(changed, data, 'the English texts are in vaskor.data');
    fs.writeFileSync(file, changed, 'latin1');
    const stamp = spawnSync('cmake', [`-DSITE=${folder}`, `-DSOURCE=${path.join(root, 'web')}`, '-P',
                                      path.join(root, 'web/site_stamp.cmake')], { encoding: 'utf8' });
    assert.equal(stamp.status, 0, `stamping build ${name}: ${stamp.stderr}`);
  }
  const page = fs.readFileSync(path.join(folder, 'index.html'), 'utf8');
  const version = /version: '([0-9a-f]+)'/.exec(page)[1];
  const files = [/src="(vaskor\.[0-9a-f]+\.js)"/, /'(vaskor\.[0-9a-f]+\.wasm)'/, /'(vaskor\.[0-9a-f]+\.data)'/]
    .map((pattern) => pattern.exec(page)[1]);
  return { name, folder, version, files, marker: kMarkers[name] };
}

// One address in front of the builds' servers: `deployed` is the build it answers with; `cut` drops every
// request (no network); `cutDuring` answers the first request for that file with half its body, then cuts.
const gate = { deployed: null, cut: false, cutDuring: null, requests: [] };
function startGate() {
  const server = http.createServer((request, response) => {
    const name = request.url.split('?')[0].replace(/^\//, '');
    if (gate.cut) return request.socket.destroy();
    gate.requests.push(name);
    const upstream = http.request({ host: '127.0.0.1', port: gate.deployed.port, path: request.url,
                                    method: request.method, headers: request.headers }, (answer) => {
      if (gate.cutDuring !== name) {
        response.writeHead(answer.statusCode, answer.headers);
        return answer.pipe(response);
      }
      gate.cutDuring = null;
      const chunks = [];
      answer.on('data', (chunk) => chunks.push(chunk));
      answer.on('end', () => {
        const body = Buffer.concat(chunks);
        response.writeHead(answer.statusCode, answer.headers);
        response.write(body.subarray(0, body.length >> 1), () => {
          gate.cut = true;
          console.log(`network cut after ${body.length >> 1} of ${body.length} bytes of ${name}`);
          response.socket.destroy();
        });
      });
    });
    upstream.on('error', () => response.socket.destroy());
    request.pipe(upstream);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const { puppeteer, chromium } = await loadPuppeteer();
const work = tempFolder('update');
const builds = {};
const servers = [];
for (const name of ['A', 'B', 'C']) {
  builds[name] = makeBuild(name, path.join(work, name));
  const server = await serve(builds[name].folder);
  servers.push(server);
  builds[name].port = Number(new URL(server.url).port);
}
assert.equal(builds.A.files[0], builds.B.files[0], 'the builds share vaskor.js');
assert.notEqual(builds.A.files[2], builds.B.files[2], 'the builds differ in vaskor.data');

// The headers a deployment sends (scripts/web-serve.py): the build's brotli form, the content-named files kept for
// good, the page and the worker revalidated.
const headersOf = (name) => new Promise((resolve, reject) => {
  http.get({ host: '127.0.0.1', port: builds.A.port, path: `/${name}`, headers: { 'Accept-Encoding': 'gzip, br' } },
           (answer) => { answer.resume(); resolve(answer.headers); }).on('error', reject);
});
const gateServer = await startGate();
const url = `http://127.0.0.1:${gateServer.address().port}/`;
const browser = await launch(puppeteer, chromium, path.join(work, 'profile'), ['--lang=en-US']);
let failed = false;

// What the running page is made of: the build its index.html names, the game files it loaded, the texts the game
// reads, and the build of the worker that answers it.
function runningBuild(page) {
  return page.evaluate(async (file) => {
    const names = performance.getEntriesByType('resource').map((entry) => new URL(entry.name).pathname.slice(1))
      .filter((name) => /^vaskor\./.test(name));
    const text = new TextDecoder().decode(Module.FS.readFile(file));
    const worker = navigator.serviceWorker.controller;
    const workerBuild = worker && await new Promise((resolve) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = (event) => resolve(event.data);
      worker.postMessage({ type: 'build' }, [channel.port2]);
      setTimeout(() => resolve('(no answer)'), 5000);
    });
    return { version: self.vaskorBuild.version, names: [...new Set(names)].sort(),
             marker: (/>(Play here)</i.exec(text) || [])[1], workerBuild };
  }, kEnglishFile);
}

function expectWhole(running, build, what) {
  assert.equal(running.version, build.version, `${what}: the page is build ${build.name}'s`);
  assert.deepEqual(running.names, [...build.files].sort(), `${what}: the game's files are build ${build.name}'s`);
  assert.equal(running.marker, build.marker, `${what}: the game's data are build ${build.name}'s`);
  if (running.workerBuild) assert.equal(running.workerBuild, build.version, `${what}: the worker is build ${build.name}'s`);
}

const registration = (page) => page.evaluate(async () => {
  const found = await navigator.serviceWorker.getRegistration();
  return { active: !!(found && found.active), installing: !!(found && found.installing), waiting: !!(found && found.waiting) };
});
const updateNote = (page) => page.evaluate(() => {
  const note = document.getElementById('update');
  return note && !note.hidden ? note.textContent : null;
});

// A start: every page of the site closed, then one opened; `check(page)` runs on it before it is closed.
async function start(what, build, check = async () => {}) {
  for (const open of await browser.pages()) if (open.url().startsWith(url)) await open.close();
  await sleep(500);
  gate.requests = [];
  const page = await phonePage(browser);
  await openGame(page, url);
  const running = await runningBuild(page);
  console.log(`${what}: build ${running.version} (${running.marker}), worker ${running.workerBuild}; ` +
              `fetched: ${gate.requests.join(' ') || 'nothing'}`);
  expectWhole(running, build, what);
  await check(page);
  return page;
}

try {
  for (const [name, caching] of [['', 'no-cache'], ['service-worker.js', 'no-cache'], [builds.A.files[1], 'immutable']]) {
    const headers = await headersOf(name);
    assert.equal(headers['content-encoding'], 'br', `/${name} is sent in its brotli form`);
    assert.ok(headers['cache-control'].includes(caching), `/${name}: Cache-Control ${caching} (${headers['cache-control']})`);
  }
  assert.equal((await headersOf(builds.A.files[1]))['content-type'], 'application/wasm');

  gate.deployed = builds.A;
  await start('first visit (A deployed)', builds.A, async (page) => {
    await until('the worker to keep build A', async () => (await registration(page)).active && !(await registration(page)).installing, 60000);
    await until('the page to be answered by the worker', () => page.evaluate('!!navigator.serviceWorker.controller'), 10000);
    assert.equal(await updateNote(page), null, 'a first visit says nothing of an update');
  });

  await start('start with nothing new', builds.A, async () => {
    await sleep(2000);  // the worker's update check, and anything else a start might fetch
    const game = gate.requests.filter((name) => /^vaskor\.|page|index/.test(name));
    assert.deepEqual(game, [], 'a start with nothing new fetches none of the site\'s files');
  });

  gate.deployed = builds.B;
  await start('start after B was deployed', builds.A, async (page) => {
    await page.evaluate('window.__sameRun = true');
    await until('build B to be stored whole', async () => (await registration(page)).waiting, 60000);
    await until('the update note', () => updateNote(page), 10000);
    assert.equal(await updateNote(page), 'Updated — restart to use it');
    await screenshot(page, 'update-note');
    assert.equal(await page.evaluate('window.__sameRun'), true, 'the page was not reloaded under the player');
    expectWhole(await runningBuild(page), builds.A, 'the page after B was stored');
  });
  await start('the start after that', builds.B, async (page) => {
    const kept = await page.evaluate('caches.keys()');
    assert.deepEqual(kept, [`vaskor-build-${builds.B.version}`], 'only build B is kept');
  });

  gate.deployed = builds.C;
  gate.cutDuring = builds.C.files[2];
  await start('start after C was deployed, the network cut during its download', builds.B, async (page) => {
    await until('the network cut', () => gate.cut, 60000);
    await until('the broken install to end', async () => !(await registration(page)).installing, 30000);
    assert.equal((await registration(page)).waiting, false, 'a half-fetched build is not installed');
    assert.equal(await updateNote(page), null, 'no note for a build that did not arrive');
  });
  await start('start without network', builds.B);
  gate.cut = false;
  await start('start with the network back', builds.B, async (page) => {
    await until('build C to be stored whole', async () => (await registration(page)).waiting, 60000);
  });
  await start('the start after that', builds.C);
  console.log('update: every start ran one build whole');
} catch (error) {
  failed = true;
  console.log(`FAIL: ${error.stack || error}`);
} finally {
  await browser.close();
  gateServer.close();
  for (const server of servers) server.stop();
  fs.rmSync(work, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
