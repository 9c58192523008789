// Smoke test of the browser build in headless Chromium, as a phone would run it: 844x390 CSS px at a device
// pixel ratio of 3 with touch. Loads the page (any console error fails the test), checks that the first tap
// lets sound play and asks for full screen, taps PLAY and a drive mode (sound stopped from outside plays again
// at that tap), holds the pedal with one finger while a
// second one steers and a third holds the hand brake, reads a speed above 0 and the coins of the slide from the
// game, presses S and checks the downloaded picture, checks that the page itself is drawn (here and in the
// garage: a blank picture fails, and so does a lost WebGL context), reloads and finds the coins kept, earns
// coins with a rewarded video and buys a paint, reloads and finds both kept, loses its
// WebGL context on purpose and finds the game started again, then starts again offline from the service worker's copy.
//
//   node smoke.mjs SITE_DIR [--frames OUT.json]
// DG_WEB_RATIO sets the device pixel ratio (default 3).
// CHROMIUM names the browser (default: chromium on PATH). Prints the first-frame time and the frame rate.
import { createServer } from 'node:http';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join, normalize, resolve } from 'node:path';
import { inflateSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';

const site = resolve(process.argv[2] || '../../build-web/site');
const framesOut = process.argv.indexOf('--frames') > 0 ? process.argv[process.argv.indexOf('--frames') + 1] : '';
const WIDTH = 844, HEIGHT = 390, RATIO = Number(process.env.DG_WEB_RATIO || 3);  // a phone in landscape

function fail(why) {
  console.error('web smoke test FAILED: ' + why);
  process.exit(1);
}
function step(what) { console.log('web smoke test: ' + what); }

// -- A static server of the site, as any host would serve it. --
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
                '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml', '.png': 'image/png' };
const server = createServer((req, res) => {
  const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
  let file = join(site, path);
  if (file.endsWith('/')) file = join(file, 'index.html');
  if (!file.startsWith(site) || !existsSync(file)) { res.writeHead(404); res.end(); return; }
  res.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' });  // offline, only the service worker can answer
  res.end(readFileSync(file));
});
await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
const url = `http://127.0.0.1:${server.address().port}/`;

// -- PNG reading (8-bit RGB or RGBA, not interlaced: what Chromium and the game write). --
function decodePng(buf) {
  if (buf.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
  let pos = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos), type = buf.toString('ascii', pos + 4, pos + 8), body = buf.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0); height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error('unsupported PNG');
      channels = { 2: 3, 6: 4 }[body[9]];
      if (!channels) throw new Error('unsupported PNG colour type ' + body[9]);
    } else if (type === 'IDAT') idat.push(body);
    pos += 12 + len;
  }
  const raw = inflateSync(Buffer.concat(idat)), stride = width * channels, out = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const f = raw[y * (stride + 1)], src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? out[y * stride + x - channels] : 0, b = y > 0 ? out[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? out[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const pred = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][f];
      out[y * stride + x] = (src[x] + pred) & 255;
    }
  }
  return { width, height, channels, data: out };
}

// A drawn frame has many colours and no single colour over most of it (a blank or cleared canvas has one).
function drawn(png) {
  const img = decodePng(png), counts = new Map();
  for (let i = 0; i < img.data.length; i += img.channels * 7) {
    const key = (img.data[i] >> 3) << 10 | (img.data[i + 1] >> 3) << 5 | img.data[i + 2] >> 3;
    counts.set(key, (counts.get(key) || 0) + 1);
  }
  const samples = Math.ceil(img.data.length / (img.channels * 7)), top = Math.max(...counts.values());
  return { ok: counts.size >= 40 && top <= 0.7 * samples,
           text: `${img.width}x${img.height}, ${counts.size} colours, the commonest on ${Math.round(100 * top / samples)} %` };
}

// -- The browser. --
const chromium = process.env.CHROMIUM || (() => {
  try { return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser']).toString().trim(); }
  catch { fail('no chromium on PATH (set CHROMIUM)'); }
})();
const profile = mkdtempSync(join(tmpdir(), 'dg-web-profile-'));
const downloads = mkdtempSync(join(tmpdir(), 'dg-web-downloads-'));
// SwiftShader through ANGLE: this Chromium has no other GL. (--use-gl=swiftshader asks for a GL it lacks: its GPU
// process then fails to start several times over, and a WebGL context made meanwhile is lost, now and then.)
const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-gpu-sandbox',
              '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
              '--disable-quic', '--autoplay-policy=user-gesture-required', `--window-size=${WIDTH},${HEIGHT}`];
if (process.getuid?.() === 0) args.push('--no-sandbox');  // Chromium's sandbox refuses to run as root
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, userDataDir: profile, args,
                                         protocolTimeout: 120000 });
let exitCode = 0;
try {
  const page = await browser.newPage();
  const errors = [];
  let contextLosses = 0, lossesExpected = 0;  // the page says so when its WebGL context is lost
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
    if (m.text().startsWith('driftgarage: the WebGL context was lost') && ++contextLosses > lossesExpected)
      errors.push('the WebGL context was lost: ' + m.text());
    if (process.env.DG_WEB_VERBOSE) console.log('  page: ' + m.text());
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('requestfailed', (r) => errors.push('request failed: ' + r.url()));
  const checkConsole = () => { if (errors.length) fail('console error: ' + errors.join(' | ')); };
  await page.setViewport({ width: WIDTH, height: HEIGHT, deviceScaleFactor: RATIO, isMobile: true, hasTouch: true });
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });

  const call = (fn, ...a) => page.evaluate((f, args) => Module.ccall(f, typeof args[1] === 'number' ? 'number' : 'string',
    args.map((x) => typeof x), args), fn, a);
  const scene = () => page.evaluate(() => (typeof Module !== 'undefined' && Module.calledRun ? Module.ccall('dg_scene', 'string', [], []) : ''));
  async function waitFor(what, test, seconds = 30) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      checkConsole();
      const v = await test();
      if (v) return v;
      if (Date.now() > end) fail('timed out waiting for ' + what);
      await new Promise((ok) => setTimeout(ok, 100));
    }
  }
  const waitScene = (name) => waitFor(`scene ${name}`, async () => (await scene()) === name);
  // A widget's centre in CSS px: the game lays out in reference px over the whole canvas.
  async function centre(target) {
    const r = await waitFor(`widget ${target}`, async () => call('dg_widget', target));
    const [x, y, w, h, cw, ch] = r.split(' ').map(Number);
    return { x: (x + w / 2) * WIDTH / cw, y: (y + h / 2) * HEIGHT / ch, w: w * WIDTH / cw, h: h * HEIGHT / ch };
  }
  let touchId = 1;
  async function tap(target) {
    const p = await centre(target);
    const points = [{ x: p.x, y: p.y, id: touchId++ }];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points });
    await new Promise((ok) => setTimeout(ok, 120));
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }
  const money = async () => call('dg_store_int', 'Money', -1);
  // The page's picture, drawn (its first frames may still be on their way to the screen: a few seconds' grace).
  async function drawnPage(what, keepAs) {
    let png;
    const end = Date.now() + 5000;
    do png = Buffer.from(await page.screenshot({ type: 'png' })); while (!drawn(png).ok && Date.now() < end);
    if (process.env.DG_WEB_KEEP) writeFileSync(join(process.env.DG_WEB_KEEP, keepAs), png);
    step(`${what}: ${drawn(png).text}`);
    if (!drawn(png).ok) fail(`${what} looks blank`);
    checkConsole();
    return png;
  }

  // 1. Load: the first frame, then the garage.
  step(`loading ${url} at ${WIDTH}x${HEIGHT}, pixel ratio ${RATIO}`);
  await page.goto(url, { waitUntil: 'load' });
  const firstFrameMs = await waitFor('the first frame', () => page.evaluate(() => window.dgTimes.firstFrameMs));
  step(`first frame drawn ${Math.round(firstFrameMs)} ms after the page started loading`);
  await waitScene('mainmenu');
  await drawnPage('the garage', 'web-garage.png');
  const canvasPx = await page.evaluate(() => [canvas.width, canvas.height, devicePixelRatio, Module.maxPixelRatio]);
  step(`canvas ${canvasPx[0]}x${canvasPx[1]} px for a device pixel ratio of ${canvasPx[2]} (capped at ${canvasPx[3]})`);
  const drawnRatio = Math.min(RATIO, canvasPx[3]);
  if (!(canvasPx[3] > 1 && canvasPx[3] < 3)) fail('the page caps the canvas pixel ratio at ' + canvasPx[3]);
  if (canvasPx[0] !== Math.round(WIDTH * drawnRatio) || canvasPx[1] !== Math.round(HEIGHT * drawnRatio))
    fail(`the canvas is not the page's size at a pixel ratio of ${drawnRatio}`);

  const before = await money();
  // 2. The first tap (on PLAY) lets sound play and, on a phone, asks for full screen (and landscape).
  const gesture = () => page.evaluate(() => ({
    audio: typeof AL !== 'undefined' && AL.currentCtx && AL.currentCtx.audioCtx ? AL.currentCtx.audioCtx.state : 'none',
    fullscreen: !!document.fullscreenElement }));
  // Headless Chromium lets sound play before any gesture, so the test holds it as a phone's browser would.
  await page.evaluate(() => (typeof AL !== 'undefined' && AL.currentCtx ? AL.currentCtx.audioCtx.suspend() : null));
  const beforeTap = await gesture();
  step(`before the first tap: sound ${beforeTap.audio}, full screen ${beforeTap.fullscreen}`);
  if (beforeTap.audio !== 'suspended') fail('the game opened no sound (' + beforeTap.audio + ')');
  await tap('/Canvas/UiEdit/PlayButton');
  const afterTap = await waitFor('sound after the first tap', async () => { const g = await gesture(); return g.audio === 'running' ? g : null; }, 5);
  step(`after the first tap: sound ${afterTap.audio}, full screen ${afterTap.fullscreen}`);
  if (!afterTap.fullscreen) fail('the first tap on a phone did not ask for full screen');

  // Sound stopped again from outside (a phone call, another app's sound): the next tap lets it play again. The
  // sound library's own unlock listens for the first touch, click and key only; the page's own for every one.
  await waitScene('modeselect');
  await page.evaluate(() => AL.currentCtx.audioCtx.suspend());
  await waitFor('sound stopped from outside', async () => (await gesture()).audio === 'suspended', 5);

  // 3. PLAY led on; a drive mode (that tap also lets sound play again), the pedal held by one finger while
  // another steers.
  await tap('/Canvas/DriftButton');
  await waitFor('sound after a later tap', async () => (await gesture()).audio === 'running', 5);
  await waitScene('roads');
  await new Promise((ok) => setTimeout(ok, 1000));
  const gas = await centre('Gas');
  // The steering wheel, or the right arrow when the arrows are the chosen controls.
  const onWheel = !!(await call('dg_widget', 'Wheel'));
  const steer = await centre(onWheel ? 'Wheel' : 'Right');
  const pedal = { x: gas.x, y: gas.y, id: 90 };
  const finger = { x: steer.x, y: onWheel ? steer.y - steer.h * 0.35 : steer.y, id: 91 };  // the wheel's rim, on top
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [pedal] });
  await new Promise((ok) => setTimeout(ok, 3000));  // up to speed first
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [pedal, finger] });
  const frames0 = await page.evaluate(() => Module.ccall('dg_frames', 'number', [], []));
  const t0 = Date.now();
  for (let i = 1; i <= 10; i++) {  // turn the wheel (or hold the arrow) a little further every 0.2 s
    await new Promise((ok) => setTimeout(ok, 200));
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove',
      touchPoints: [pedal, { ...finger, x: finger.x + (onWheel ? i * steer.w * 0.03 : 0) }] });
  }
  const frames = await page.evaluate(() => Module.ccall('dg_frames', 'number', [], [])) - frames0;
  const seconds = (Date.now() - t0) / 1000;
  const speed = Number(await call('dg_field', 'CarControl.speed'));
  const steering = Number(await call('dg_field', 'CarControl.Rotation'));
  step(`held the pedal for ${seconds.toFixed(1)} s with a second finger on the ${onWheel ? 'wheel' : 'right arrow'}: ` +
       `speed ${speed.toFixed(1)} km/h, steer ${steering.toFixed(1)} degrees; ${(frames / seconds).toFixed(1)} frames/s`);
  if (!(speed > 0)) fail('the car did not move with the pedal held (speed ' + speed + ')');
  if (!(Math.abs(steering) > 0)) fail('the second finger did not steer (steer angle ' + steering + ')');
  // The hand brake while the car turns, held by a third finger: a slide, which earns coins.
  const brake = await centre('brake');
  const held = [pedal, { ...finger, x: finger.x + (onWheel ? 10 * steer.w * 0.03 : 0) }];
  const brakeFinger = { x: brake.x, y: brake.y, id: 92 };
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [...held, brakeFinger] });
  const brakeTorque = async () => Number(await call('dg_field', 'drift.brakeTorque'));
  await waitFor('the hand brake held by the third finger', async () => (await brakeTorque()) > 0, 5);
  if (!(Number(await call('dg_field', 'CarControl.speed')) > 0) || !(Math.abs(Number(await call('dg_field', 'CarControl.Rotation'))) > 0))
    fail('the pedal or the steering let go when the third finger held the hand brake');
  step(`a third finger holds the hand brake: ${await brakeTorque()} N·m`);
  // At SwiftShader's few frames a second the slide does not always pay: then the reload below has only the
  // coins there were to keep, and says so.
  let earned = 0;
  for (const end = Date.now() + 30000; !earned && Date.now() < end; await new Promise((ok) => setTimeout(ok, 200))) {
    checkConsole();
    const m = await money();
    if (m > Math.max(before, 0)) earned = m;
  }
  step(earned ? `slid with the hand brake: ${Math.max(before, 0)} -> ${earned} coins`
              : 'WARNING: the slide earned no coins; the reload check below keeps only what there was');
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [brakeFinger] });  // that finger alone lifts
  await waitFor('the hand brake let go with its finger', async () => (await brakeTorque()) === 0, 5);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  if (framesOut) writeFileSync(framesOut, JSON.stringify({ firstFrameMs, framesPerSecond: frames / seconds, width: WIDTH, height: HEIGHT, ratio: RATIO, canvas: canvasPx.slice(0, 2), steering }));

  // 4. S saves screenshot.png as a download; the page itself is drawn too.
  await page.keyboard.press('s');
  await waitFor('screenshot.png in the downloads', () => readdirSync(downloads).includes('screenshot.png') &&
    !readdirSync(downloads).some((f) => f.endsWith('.crdownload')));
  const shot = readFileSync(join(downloads, 'screenshot.png'));
  if (process.env.DG_WEB_KEEP) writeFileSync(join(process.env.DG_WEB_KEEP, 'web-screenshot.png'), shot);
  step(`downloaded screenshot.png: ${drawn(shot).text}`);
  if (!drawn(shot).ok) fail('the downloaded screenshot.png looks blank');
  await drawnPage('the page', 'web-page.png');

  // 5. Reload: the coins are kept (the copy into IndexedDB runs at most 250 ms after the last commit).
  let last = await money();
  for (let i = 0; i < 30; i++) {  // the car may still be earning as it slides to a stop
    await new Promise((ok) => setTimeout(ok, 400));
    const now = await money();
    if (now === last) break;
    last = now;
  }
  await new Promise((ok) => setTimeout(ok, 600));
  await page.reload({ waitUntil: 'load' });
  await waitScene('mainmenu');
  const kept = await money();
  step(`after the reload: ${kept} coins (had ${last})`);
  if (kept !== last) fail(`the reload lost coins: ${last} before, ${kept} after`);

  // A purchase across a reload, whatever the frame rate: a rewarded video pays 2000 coins, the red paint costs
  // 2000; after the reload the paint is owned and the coins are exactly what the purchase left.
  const coins = Math.max(kept, 0);
  const overlayOpen = async () => !!(await call('dg_widget', '/Canvas/AdVideo/CloseButton'));
  await waitFor('the rewarded video', async () => {  // the first ad is ready half a second after the garage opens
    if (!(await overlayOpen())) await tap('/Canvas/UiEdit/WatchAdButton');
    await new Promise((ok) => setTimeout(ok, 400));
    return overlayOpen();
  }, 15);
  // The video plays 5 s of the game's time to its end card, which names the reward (seconds before that).
  await waitFor('the video\'s end card', async () => (await call('dg_text', '/Canvas/AdVideo/Status')).includes('2000'), 60);
  await tap('/Canvas/AdVideo/CloseButton');
  await waitFor('the video\'s 2000 coins', async () => (await money()) === coins + 2000, 10);
  for (const w of ['/Canvas/UiEdit/CustomizeButton', '/Canvas/PanelEdit/PaintButton', '/Canvas/ColorTool/Red',
                   '/Canvas/ColorTool/ColorPrice/BuyButton']) {
    await tap(w);
    await new Promise((ok) => setTimeout(ok, 300));
  }
  await waitFor('the red paint bought', async () => (await call('dg_store_int', 'Red', 0)) === 1, 10);
  const spent = await money();
  await tap('/Canvas/ColorTool/Done');
  step(`watched a video and bought the red paint: ${coins} -> ${coins + 2000} -> ${spent} coins`);
  if (spent !== coins) fail(`the red paint cost ${coins + 2000 - spent} coins, not 2000`);
  await new Promise((ok) => setTimeout(ok, 600));
  await page.reload({ waitUntil: 'load' });
  await waitScene('mainmenu');
  const paint = await call('dg_store_int', 'Red', 0), keptAfterBuying = await money();
  step(`after the reload: ${keptAfterBuying} coins, red paint ${paint ? 'owned' : 'not owned'}`);
  if (paint !== 1 || keptAfterBuying !== spent)
    fail(`the reload lost the purchase: ${spent} coins and the paint before, ${keptAfterBuying} coins after, paint ${paint}`);

  // 6. A lost WebGL context (a phone's GPU reset): once the browser gives it back, the game starts again, drawn,
  // with the coins kept.
  lossesExpected++;
  const restarted = page.waitForNavigation({ waitUntil: 'load', timeout: 60000 })
    .catch(() => fail('the game did not start again once its WebGL context came back'));
  await page.evaluate(() => {
    const lose = canvas.getContext('webgl2').getExtension('WEBGL_lose_context');
    lose.loseContext();
    setTimeout(() => lose.restoreContext(), 500);
  });
  await restarted;
  await waitScene('mainmenu');
  await drawnPage('the garage after a lost WebGL context', 'web-restored.png');
  if (contextLosses !== 1) fail(`the page reported ${contextLosses} lost WebGL contexts for one`);
  if ((await money()) !== keptAfterBuying)
    fail(`the restart after a lost WebGL context lost coins: ${keptAfterBuying} before, ${await money()} after`);

  // 7. Offline: the service worker holds every file, so the game starts again without a network.
  await waitFor('the offline copy', () => page.evaluate(async () => !!(await navigator.serviceWorker.ready).active &&
    !!navigator.serviceWorker.controller));
  // The server stops (a service worker's own fetches are not held by the page's offline mode).
  await new Promise((ok) => { server.close(ok); server.closeAllConnections(); });
  await page.setOfflineMode(true);
  await page.reload({ waitUntil: 'load' });
  await waitScene('mainmenu');
  step(`offline: the garage again, ${await money()} coins`);
  checkConsole();
  step('passed');
} catch (e) {
  console.error(e);
  exitCode = 1;
} finally {
  await browser.close();
  if (server.listening) server.close();
  rmSync(profile, { recursive: true, force: true });
  rmSync(downloads, { recursive: true, force: true });
}
process.exit(exitCode);
