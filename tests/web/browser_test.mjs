// The browser test of the web build (run by `bash scripts/web.sh --test`, which the test command
// calls): serves build/web on 127.0.0.1, opens it in headless Chromium with the bot
// (?autoplay&levels=1), waits for level 1's result, takes a screenshot and checks that it shows a
// picture, then reloads and checks that the bot starts from the level the first run saved (the
// saved game is in the browser's IndexedDB), and steers with touch on a phone-sized page. Any
// console error, page error or failed request fails the test. Prints one line: the result, the
// first-frame time and the page's gzip size.
//
//   node tests/web/browser_test.mjs BUILD_WEB_FOLDER
import { mkdtempSync, readFileSync, rmSync, mkdirSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';

const folder = resolve(process.argv[2] ?? 'build/web');
const shotDir = join(folder, '..', 'web-test');
const shotPath = join(shotDir, 'level1.png');
const kPlaySeconds = 600;  // a generous bound for one level in software WebGL on a slow machine
const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.ico': 'image/x-icon',
};

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const dataUrlOf = (png) => `data:image/png;base64,${Buffer.from(png).toString('base64')}`;

function fail(message) {
  console.error(`web test: FAILED: ${message}`);
  process.exitCode = 1;
  throw new Error(message);
}

// The page's files, gzip-compressed once (as a web server would send them).
const files = new Map();
for (const name of ['index.html', 'kestrune.js', 'kestrune.wasm', 'kestrune.data']) {
  const raw = readFileSync(join(folder, name));
  files.set(`/${name}`, { raw, gzip: gzipSync(raw, { level: 9 }) });
}
const gzipBytes = [...files.values()].reduce((sum, f) => sum + f.gzip.length, 0);

const server = createServer((request, response) => {
  const path = new URL(request.url, 'http://127.0.0.1').pathname;
  const file = files.get(path === '/' ? '/index.html' : path);
  if (!file) {
    response.writeHead(404).end();
    return;
  }
  const gzip = /\bgzip\b/.test(request.headers['accept-encoding'] ?? '');
  response.writeHead(200, {
    'Content-Type': kTypes[extname(path)] ?? 'application/octet-stream',
    'Cache-Control': 'no-store',
    ...(gzip ? { 'Content-Encoding': 'gzip' } : {}),
  });
  response.end(gzip ? file.gzip : file.raw);
});
await new Promise((done) => server.listen(0, '127.0.0.1', done));
const url = `http://127.0.0.1:${server.address().port}/index.html?autoplay&levels=1`;

const profile = mkdtempSync(join(tmpdir(), 'kestrune-chromium-'));
const args = [
  '--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
  // WebGL on the CPU: there is no GPU here, and Chromium keeps SwiftShader for WebGL behind this.
  '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
];
// Chromium refuses to run as root inside its sandbox.
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');

const started = Date.now();
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
  headless: true,
  args,
  defaultViewport: { width: 540, height: 960 },  // portrait, as a phone holds it
});
const problems = [];
const levels = [];
const gameErrors = new Set();  // the game's own log errors (the desktop prints the same), listed
try {
  const watch = (tab) => {
    tab.on('console', (message) => {
      const text = message.text();
      if (message.type() === 'error') problems.push(`console error: ${text}`);
      if (text.startsWith('[error]')) gameErrors.add(text);
      const level = /autoplay: level (\d+) (win|lose)/.exec(text);
      if (level) levels.push({ level: Number(level[1]), result: level[2] });
    });
    tab.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
    tab.on('requestfailed', (request) => problems.push(`request failed: ${request.url()}`));
    // Decodes a screenshot in the page into RGBA bytes (the test needs no image library).
    tab.evaluateOnNewDocument(() => {
      window.kestruneTestPixels = async (dataUrl) => {
        const image = new Image();
        image.src = dataUrl;
        await image.decode();
        const canvas = new OffscreenCanvas(image.width, image.height);
        const context = canvas.getContext('2d');
        context.drawImage(image, 0, 0);
        return context.getImageData(0, 0, image.width, image.height).data;
      };
    });
  };
  const page = await browser.newPage();
  watch(page);
  const checkProblems = () => { if (problems.length) fail(problems.join('\n  ')); };

  // The first run: a fresh profile, level 1 to its result screen.
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction('window.kestruneFirstFrameMs !== undefined', { timeout: 60000 });
  const firstFrameMs = await page.evaluate('window.kestruneFirstFrameMs');
  await page.waitForFunction('window.kestruneExitCode !== undefined', { timeout: kPlaySeconds * 1000, polling: 250 });
  checkProblems();
  const exitCode = await page.evaluate('window.kestruneExitCode');
  if (exitCode !== 0) fail(`the player ended with exit code ${exitCode}`);
  if (levels.length !== 1 || levels[0].level !== 1) fail(`the bot's level lines: ${JSON.stringify(levels)}`);

  mkdirSync(shotDir, { recursive: true });
  const shot = await page.screenshot({ path: shotPath, type: 'png' });
  const picture = await page.evaluate(async (dataUrl) => {
    const pixels = await window.kestruneTestPixels(dataUrl);
    const colours = new Set();
    let lit = 0;
    for (let i = 0; i < pixels.length; i += 4) {
      colours.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
      if (pixels[i] + pixels[i + 1] + pixels[i + 2] > 48) lit++;
    }
    return { colours: colours.size, litShare: lit / (pixels.length / 4) };
  }, dataUrlOf(shot));
  if (picture.colours < 16 || picture.litShare < 0.2)
    fail(`the screenshot looks blank: ${picture.colours} colours, ${(picture.litShare * 100).toFixed(0)} % lit`);

  // The saved game: written through to IndexedDB, then read back by a reloaded page.
  await page.waitForFunction('Module.kestruneStorageIdle()', { timeout: 30000 });
  const expected = levels[0].result === 'win' ? 2 : 1;
  levels.length = 0;
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction('window.kestruneExitCode !== undefined', { timeout: kPlaySeconds * 1000, polling: 250 });
  checkProblems();
  if (levels.length !== 1 || levels[0].level !== expected)
    fail(`after the reload the bot played ${JSON.stringify(levels)}, not level ${expected} (the saved level)`);

  // Touch on a phone-sized page (high density, touch events only): a first drag starts the run,
  // and holding again makes the runner run, which moves most of the picture; standing still
  // moves almost nothing. (A person's finger takes the same path: SDL's touch events.)
  const phone = await browser.newPage();
  watch(phone);
  await phone.emulate({
    viewport: { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
    userAgent: 'Mozilla/5.0 (Linux; Android 14; Mobile) Chrome Mobile',
  });
  await phone.goto(url.replace('?autoplay&levels=1', '?level=1'), { waitUntil: 'load' });  // no tutorial yet
  await phone.waitForFunction('window.kestruneFirstFrameMs !== undefined', { timeout: 60000 });
  await sleep(1500);
  const cdp = await phone.createCDPSession();
  const drag = async (ms) => {
    const point = (x) => ({ type: 'touchMove', touchPoints: [{ x, y: 600 }] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 195, y: 600 }] });
    for (let t = 0; t < ms; t += 50) {
      await cdp.send('Input.dispatchTouchEvent', point(195 + 40 * Math.sin(t / 300)));
      await sleep(50);
    }
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  };
  const phoneShot = async () => dataUrlOf(await phone.screenshot({ type: 'png' }));
  await drag(600);
  await sleep(500);
  const standing = await phoneShot();
  await sleep(1000);
  const stillStanding = await phoneShot();
  await drag(2000);
  const running = await phoneShot();
  const moved = async (a, b) => phone.evaluate(async (a, b) => {
    const p = await window.kestruneTestPixels(a), q = await window.kestruneTestPixels(b);
    let changed = 0;
    for (let i = 0; i < p.length; i += 4)
      if (Math.abs(p[i] - q[i]) + Math.abs(p[i + 1] - q[i + 1]) + Math.abs(p[i + 2] - q[i + 2]) > 48) changed++;
    return changed / (p.length / 4);
  }, a, b);
  const idleShare = await moved(standing, stillStanding), runShare = await moved(stillStanding, running);
  checkProblems();
  if (!(runShare > 0.04 && runShare > 4 * idleShare))
    fail(`a touch drag did not make the runner run: ${(runShare * 100).toFixed(1)} % of the picture changed ` +
         `(${(idleShare * 100).toFixed(1)} % while standing)`);

  console.log(`web test: passed in ${((Date.now() - started) / 1000).toFixed(0)} s: level 1 played, ` +
              `first frame ${firstFrameMs.toFixed(0)} ms after navigation, page ${(gzipBytes / 1e6).toFixed(2)} MB ` +
              `gzip, screenshot ${shotPath} (${picture.colours} colours), level ${expected} after the reload, ` +
              `touch ran the runner (${(runShare * 100).toFixed(0)} % of the picture moved)`);
  for (const text of gameErrors) console.log(`  the game logged: ${text}`);
} catch (error) {
  if (!process.exitCode) {
    console.error(`web test: FAILED: ${error.message}`);
    if (problems.length) console.error(`  ${problems.join('\n  ')}`);
    process.exitCode = 1;
  }
} finally {
  await browser.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
}
