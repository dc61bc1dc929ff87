// The browser build played by touch in headless Chromium on a phone-sized page: loading,
// home, the first level won by tapping the hint's tiles, the win screen, next; then a reload
// finds level 2. Screenshots and a summary (load time, bytes transferred) in the out folder.
//
//   node tests/web/e2e.mjs SITE_DIR OUT_DIR
import { chromium } from 'playwright-core';
import { createServer } from 'node:http';
import { readFile, mkdir, writeFile } from 'node:fs/promises';
import { extname, join, resolve, sep } from 'node:path';

const [siteArg, outDir] = process.argv.slice(2);
if (!siteArg || !outDir) {
  console.error('usage: node e2e.mjs SITE_DIR OUT_DIR');
  process.exit(2);
}
const siteDir = resolve(siteArg);
const browserPath = process.env.MAHJONG_CHROMIUM || '/usr/bin/chromium';

// A static server on 127.0.0.1 that counts what it sends.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
let bytesSent = 0;
const server = createServer(async (req, res) => {
  const file = resolve(siteDir, '.' + decodeURIComponent(new URL(req.url, 'http://x').pathname));
  const target = file === siteDir ? join(siteDir, 'index.html') : file;
  if (!target.startsWith(siteDir + sep)) {
    res.writeHead(403).end();
    return;
  }
  try {
    const body = await readFile(target);
    bytesSent += body.length;
    res.writeHead(200, { 'Content-Type': types[extname(target)] || 'application/octet-stream',
                         'Cache-Control': 'no-store' });
    res.end(body);
  } catch {
    res.writeHead(404).end();
  }
});
await new Promise((done) => server.listen(0, '127.0.0.1', done));
const url = `http://127.0.0.1:${server.address().port}/`;

// Sound only after a gesture, as on phones.
const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=user-gesture-required'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // Chromium refuses root otherwise
const browser = await chromium.launch({ executablePath: browserPath, headless: true, args });
const phone = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const log = [];
async function openPage(context, name) {
  const p = await context.newPage();
  p.on('console', (m) => log.push(`${name} [${m.type()}] ${m.text()}`));
  p.on('pageerror', (e) => log.push(`${name} [pageerror] ${e.message}`));
  return p;
}
const context = await browser.newContext(phone);
let page = await openPage(context, 'phone');

const summary = {};
let failed = false;
function fail(message) {
  throw new Error(message);
}
// The test page's hook; undefined until the game runs.
async function query(q, on = page) {
  return on.evaluate((q) => {
    if (typeof Module === 'undefined' || !Module.calledRun || !Module.ccall) return undefined;
    return JSON.parse(Module.ccall('mahjong_test_query', 'string', ['string'], [q]));
  }, q);
}
async function waitFor(what, seconds, test, on = page) {
  const end = Date.now() + seconds * 1000;
  let last;
  while (Date.now() < end) {
    last = await test();
    if (last) return last;
    await on.waitForTimeout(50);
  }
  fail(`no ${what} within ${seconds} s (last: ${JSON.stringify(last)}, screen ${JSON.stringify(await query('screen', on))})`);
}
const waitScreen = (name, seconds, on = page) =>
  waitFor(`screen ${name}`, seconds, async () => (await query('screen', on)) === name, on);
const canvasState = (on = page) => on.evaluate(() => {
  const c = document.getElementById('canvas');
  return { width: c.width, height: c.height, css: [c.clientWidth, c.clientHeight], dpr: devicePixelRatio,
           scrolls: document.scrollingElement.scrollHeight > innerHeight };
});
const atDevicePixels = (canvas) =>
  canvas.width === Math.round(canvas.css[0] * canvas.dpr) && canvas.height === Math.round(canvas.css[1] * canvas.dpr);
// The canvas at device pixels, and a page that does not scroll.
async function checkCanvas(on = page) {
  const canvas = await canvasState(on);
  if (!atDevicePixels(canvas)) fail(`the canvas is not at device pixels: ${JSON.stringify(canvas)}`);
  if (canvas.scrolls) fail('the page scrolls');
  return canvas;
}
async function tapButton(name, seconds = 10) {
  const at = await waitFor(`button ${name}`, seconds, () => query(`button ${name}`));
  await page.touchscreen.tap(at[0], at[1]);
}
const shot = (name) => page.screenshot({ path: join(outDir, name) });

try {
  await mkdir(outDir, { recursive: true });
  const start = Date.now();
  await page.goto(url, { waitUntil: 'load' });
  summary.pageLoadSeconds = (Date.now() - start) / 1000;
  const screens = new Set();
  await waitFor('home screen', 60, async () => {
    const s = await query('screen');
    if (s) screens.add(s);
    return s === 'home';
  });
  summary.homeSeconds = (Date.now() - start) / 1000;
  summary.bytesTransferred = bytesSent;
  summary.screensBeforeHome = [...screens];

  summary.canvas = await checkCanvas();
  await page.waitForTimeout(500);
  await shot('home.png');

  const audioState = () => page.evaluate(() => Module.SDL2?.audioContext?.state);
  summary.audioBeforeTouch = await audioState();
  await tapButton('play');
  await waitFor('sound started by the first touch', 10, async () => (await audioState()) === 'running');
  await waitScreen('gameplay', 20);
  if ((await query('level')) !== 1) fail(`expected level 1, found ${await query('level')}`);
  await waitFor('board that takes taps', 20, async () => (await query('hint'))?.length === 2);
  await page.waitForTimeout(3000);  // the deal's tiles fly in
  await shot('board.png');

  // Tap the hint's pair until the board is cleared.
  const tilesAtStart = await query('tiles-left');
  let pairs = 0;
  while ((await query('screen')) === 'gameplay' && (await query('tiles-left')) > 0) {
    const pair = await query('hint');
    if (pair && pair.length === 2) {
      await page.touchscreen.tap(pair[0][0], pair[0][1]);
      await page.waitForTimeout(80);
      await page.touchscreen.tap(pair[1][0], pair[1][1]);
      if (++pairs > tilesAtStart) fail(`the board is not cleared after ${pairs} pairs`);
    }
    await page.waitForTimeout(250);
  }
  summary.pairsTapped = pairs;
  await waitScreen('win', 30);
  await page.waitForTimeout(1500);
  await shot('win.png');

  await tapButton('next', 30);
  await waitScreen('gameplay', 20);
  if ((await query('level')) !== 2) fail(`expected level 2 after next, found ${await query('level')}`);
  await waitFor('save written to IndexedDB', 20,
                () => page.evaluate(() => Module.mahjongStorage.state.persistent && Module.mahjongStorage.idle()));

  await page.reload({ waitUntil: 'load' });
  await waitScreen('home', 60);
  const level = await query('level');
  if (level !== 2) fail(`expected level 2 after the reload, found ${level}`);
  await page.waitForTimeout(500);
  await shot('home-after-reload.png');

  // Turned to landscape and back: the canvas follows at device pixels.
  for (const [width, height] of [[640, 360], [360, 640]]) {
    await page.setViewportSize({ width, height });
    await waitFor(`canvas at ${width}x${height} device-independent pixels`, 10, async () => {
      const canvas = await canvasState();
      return atDevicePixels(canvas) && canvas.width === width * 2;
    });
  }

  // A browser without IndexedDB: the game runs on saves in memory and the page says so.
  const bare = await browser.newContext(phone);
  await bare.addInitScript(() => Object.defineProperty(window, 'indexedDB', { value: undefined }));
  const memoryPage = await openPage(bare, 'no-indexeddb');
  await memoryPage.goto(url, { waitUntil: 'load' });
  await waitScreen('home', 60, memoryPage);
  const notice = await waitFor('notice that saves are not kept', 10,
                               () => memoryPage.evaluate(() => {
                                 // The notice fades after a few seconds; its text stays.
                                 return !Module.mahjongStorage.state.persistent &&
                                        document.getElementById('notice').textContent;
                               }), memoryPage);
  summary.noIndexedDbNotice = notice;
  await memoryPage.screenshot({ path: join(outDir, 'no-indexeddb.png') });
  const play = await waitFor('button play', 10, () => query('button play', memoryPage), memoryPage);
  await memoryPage.touchscreen.tap(play[0], play[1]);
  await waitScreen('gameplay', 20, memoryPage);
  await bare.close();
  summary.result = 'passed';
} catch (e) {
  failed = true;
  summary.result = `failed: ${e.message}`;
  await shot('failure.png').catch(() => {});
} finally {
  await writeFile(join(outDir, 'console.log'), log.join('\n') + '\n');
  await writeFile(join(outDir, 'summary.json'), JSON.stringify(summary, null, 2) + '\n');
  await browser.close();
  server.close();
}
console.log(JSON.stringify(summary, null, 2));
if (failed) {
  console.error(`web-e2e: ${summary.result} (page console in ${join(outDir, 'console.log')})`);
  process.exit(1);
}
