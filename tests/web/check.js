// The web build, played in headless Chromium as a player would: the page loads, the main menu
// appears, Spanish is chosen in the settings, a touch on PLAY shows the objective screen, a touch on
// GO starts a run, and after a reload the menu speaks Spanish still. Every touch is a real touch
// event sent through the DevTools protocol; the page is only asked where things are.
//
// usage: node check.js URL OUT_FOLDER      (needs puppeteer-core; drives the system's chromium)
// Exit 0 when everything held and the console showed no error. Screenshots and the console go to OUT_FOLDER.
'use strict';
const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [url, out] = process.argv.slice(2);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const console_ = [];
const errors = [];
// Chromium's own notices about the page (it logs them as errors), kept apart from the page's errors:
// in headless full screen it says of some touches that it could not let the page hold them back.
const notices = [];
const kTouchNotice = 'Ignored attempt to cancel a touchstart event with cancelable=false';
const figures = {};
const failures = [];

function expect(what, ok) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
  return ok;
}

(async () => {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--window-size=1280,720'];
  // Chromium refuses to start its sandbox as root; anyone else keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: path.join(out, 'profile'),
    args,
  });
  let page = await browser.newPage();
  // A phone's touch screen: touch events, the page's viewport rules, no mouse.
  await page.setViewport({ width: 1280, height: 720, hasTouch: true, isMobile: true });
  const watch = (watched) => {
    watched.on('console', (m) => {
      console_.push(`${m.type()}: ${m.text()}`);
      if (m.type() !== 'error') return;
      if (m.text().startsWith(kTouchNotice)) notices.push(m.text());
      else errors.push(m.text());
    });
    watched.on('pageerror', (e) => errors.push('page error: ' + e.message));
    watched.on('requestfailed', (r) => errors.push('request failed: ' + r.url()));
  };
  watch(page);
  const cdp = await page.createCDPSession();

  const inspect = (name) => page.evaluate((n) => {
    if (!window.Module || !Module.ccall || !Module.calledRun) return { shown: false };
    const found = JSON.parse(Module.ccall('ledgejet_inspect', 'string', ['string'], [n]));
    if (!found.shown) return found;
    // Drawable pixels to the page's CSS pixels.
    const box = document.getElementById('canvas').getBoundingClientRect();
    found.pageX = box.left + found.x * box.width / found.screenWidth;
    found.pageY = box.top + found.y * box.height / found.screenHeight;
    return found;
  }, name);
  const waitFor = async (what, test, seconds = 20) => {
    const until = Date.now() + seconds * 1000;
    for (;;) {
      const found = await test();
      if (found) return found;
      if (Date.now() > until) throw new Error(`gave up waiting for ${what}`);
      await sleep(50);
    }
  };
  const shown = (name, seconds) => waitFor(`${name} to be shown`, async () => {
    const found = await inspect(name);
    return found.shown ? found : null;
  }, seconds);
  const gone = (name) => waitFor(`${name} to go`, async () => !(await inspect(name)).shown);
  const fingers = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  const tap = async (name) => {
    const where = await shown(name);
    await page.evaluate((n) => console.log('check: tap ' + n), name);
    await fingers('touchStart', [{ x: where.pageX, y: where.pageY, id: 1 }]);
    await sleep(80);
    await fingers('touchEnd', []);
    await sleep(150);
  };
  // A screenshot, and whether it shows a picture rather than one flat colour.
  const shot = async (name) => {
    const file = path.join(out, name + '.png');
    const data = await page.screenshot({ encoding: 'base64' });
    fs.writeFileSync(file, Buffer.from(data, 'base64'));
    const colours = await page.evaluate(async (png) => {
      const image = new Image();
      image.src = 'data:image/png;base64,' + png;
      await image.decode();
      const c = document.createElement('canvas');
      c.width = 160;
      c.height = 90;
      const g = c.getContext('2d');
      g.drawImage(image, 0, 0, 160, 90);
      const px = g.getImageData(0, 0, 160, 90).data;
      const seen = new Set();
      for (let i = 0; i < px.length; i += 4) seen.add((px[i] >> 4) << 8 | (px[i + 1] >> 4) << 4 | (px[i + 2] >> 4));
      return seen.size;
    }, data);
    console.log(`     screenshot ${file}: ${colours} colours`);
    return colours;
  };

  // 1. Load, first frame, main menu.
  const t0 = Date.now();
  await page.evaluateOnNewDocument(() => {
    window.addEventListener('load', () => {
      const started = Module.onGameStarted;
      Module.onGameStarted = () => { window.firstFrameAt = performance.now(); if (started) started(); };
    });
  });
  await page.goto(url, { waitUntil: 'load' });
  await waitFor('the first frame', () => page.evaluate(() => window.firstFrameAt !== undefined), 60);
  figures.firstFrameMs = Math.round(await page.evaluate(() => window.firstFrameAt));
  const play = await shown('PlayButton', 30);
  figures.mainMenuMs = Date.now() - t0;
  expect('the main menu appears with PLAY on it', play.text === 'PLAY');
  expect('the main menu is a picture, not a blank page', (await shot('1-main-menu')) > 20);

  // 2. A stored change: Spanish, through the settings screen. The first touch takes the page to
  // full screen, as on a phone.
  await tap('SettingsButton');
  figures.sound = await page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext) ?
    Module.SDL2.audioContext.state : 'none');
  await shown('SettingsCloseButton');
  figures.fullscreenAfterFirstTouch = await page.evaluate(() => document.fullscreenElement !== null);
  expect('the first touch takes the page to full screen', figures.fullscreenAfterFirstTouch);
  await tap('LanguageDropDown');
  await tap('Item 1');
  await waitFor('the menu in Spanish', async () => (await inspect('PlayButton')).text === 'JUGAR', 5).catch(() => {});
  expect('choosing Spanish translates PLAY to JUGAR', (await inspect('PlayButton')).text === 'JUGAR');
  await tap('SettingsCloseButton');
  await gone('SettingsCloseButton');

  // 3. PLAY shows the objective screen; GO starts the run.
  await tap('PlayButton');
  const go = await shown('ObjectiveCloseButton', 10).catch(() => null);
  expect('a touch on PLAY shows the objective screen', go !== null);
  await shot('2-objective');
  if (go) await tap('ObjectiveCloseButton');
  const running = await shown('ControlsCanvas', 10).catch(() => null);
  expect('a touch on GO starts a run (the touch controls are up)', running !== null);

  // 4. The run's frame times: the page's frame interval and the game's own work per frame.
  await page.evaluate(() => Module.ccall('ledgejet_frame_work', 'string', [], []));
  const intervals = await page.evaluate(() => new Promise((resolve) => {
    const times = [];
    const step = (t) => { times.push(t); if (times.length < 300) requestAnimationFrame(step); else resolve(times); };
    requestAnimationFrame(step);
  }));
  const gaps = intervals.slice(1).map((t, i) => t - intervals[i]).sort((a, b) => a - b);
  figures.frameIntervalMedianMs = +gaps[Math.floor(gaps.length / 2)].toFixed(1);
  figures.frameIntervalP95Ms = +gaps[Math.floor(gaps.length * 0.95)].toFixed(1);
  const work = (await page.evaluate(() => Module.ccall('ledgejet_frame_work', 'string', [], []))).split(' ');
  figures.gameWorkMeanMs = +work[1];
  figures.gameWorkLongestMs = +work[2];
  expect('the run goes on (the controls still up after 300 frames)', (await inspect('ControlsCanvas')).shown);
  expect('the run is a picture', (await shot('3-run')) > 20);

  // 5. Two fingers at once, as a thumb on the stick and another on JUMP: the stick keeps its finger
  // while the second one jumps.
  const stick = await shown('Stick');
  const knobAtRest = await inspect('Knob');
  await fingers('touchStart', [{ x: stick.pageX, y: stick.pageY, id: 11 }]);
  await sleep(60);
  await fingers('touchMove', [{ x: stick.pageX, y: stick.pageY - 60, id: 11 }]);
  await sleep(200);
  const pushed = await page.evaluate(() => JSON.parse(Module.ccall('ledgejet_state', 'string', [], [])).vertical);
  const jump = await shown('JumpButton');
  await fingers('touchStart', [{ x: stick.pageX, y: stick.pageY - 60, id: 11 }, { x: jump.pageX, y: jump.pageY, id: 12 }]);
  const airborne = await shown('ThurstButton', 3).catch(() => null);
  const knobHeld = await inspect('Knob');
  await fingers('touchEnd', [{ x: stick.pageX, y: stick.pageY - 60, id: 11 }]);
  await sleep(60);
  await fingers('touchEnd', []);
  expect(`the thumb's push on the stick runs the character forward (the axis reads ${pushed})`, pushed > 0.3);
  expect('a second finger on JUMP jumps (THRUST comes up) while the first holds the stick',
         airborne !== null && knobHeld.y < knobAtRest.y - 10);
  await sleep(300);
  expect('the stick is back at rest when its finger lifts', Math.abs((await inspect('Knob')).y - knobAtRest.y) < 1);

  // 6. A hidden tab (another in front) pauses the game; back in front, it goes on once the short
  // grace for the player's thumbs (1.5 s in a run) is over.
  const state = () => page.evaluate(() => JSON.parse(Module.ccall('ledgejet_state', 'string', [], [])));
  const other = await browser.newPage();
  await other.bringToFront();
  await sleep(300);
  const hidden = await state();
  await sleep(500);
  const stillHidden = await state();
  await page.bringToFront();
  await sleep(2200);
  const back = await state();
  await other.close();
  expect(`a hidden tab pauses the game (away ${hidden.away}, clock ${hidden.gameTime} s then ${stillHidden.gameTime} s)`,
         hidden.away && stillHidden.gameTime === hidden.gameTime);
  expect(`back in front it goes on (away ${back.away}, clock ${back.gameTime} s)`, !back.away && back.gameTime > hidden.gameTime);

  // 7. Reload: what was stored is back.
  await page.reload({ waitUntil: 'load' });
  const again = await shown('PlayButton', 30).catch(() => ({ text: '(no menu)' }));
  expect(`after a reload the menu still speaks Spanish (PLAY reads "${again.text}")`, again.text === 'JUGAR');
  await shot('4-after-reload');

  // 8. A closed tab loses nothing that was shown: back to English, and the tab closed the moment
  // the menu says PLAY again.
  await sleep(1000); // the menu slides in
  await tap('SettingsButton');
  await shown('SettingsCloseButton');
  await tap('LanguageDropDown');
  await tap('Item 0');
  await waitFor('the menu in English', async () => (await inspect('PlayButton')).text === 'PLAY', 5).catch(() => {});
  await page.close();
  page = await browser.newPage();
  watch(page);
  await page.goto(url, { waitUntil: 'load' });
  const reopened = await shown('PlayButton', 30).catch(() => ({ text: '(no menu)' }));
  expect(`a tab closed right after a change keeps it (PLAY reads "${reopened.text}")`, reopened.text === 'PLAY');
  await browser.close();

  // 9. A browser without WebGL 2 gets a plain message, not a black page.
  const bare = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: args.concat(['--disable-3d-apis']),
  });
  const barePage = await bare.newPage();
  await barePage.goto(url, { waitUntil: 'load' });
  const said = await barePage.$eval('#message', (m) => m.textContent);
  await bare.close();
  expect(`without WebGL 2 the page says so ("${said.slice(0, 40)}...")`, said.includes('WebGL 2'));

  fs.writeFileSync(path.join(out, 'console.txt'), console_.join('\n') + '\n');
  expect(`the console shows no error (${errors.length}; browser touch notices: ${notices.length})`, errors.length === 0);
  for (const e of errors) console.log('     error: ' + e);
  console.log('figures: ' + JSON.stringify(figures));
  process.exit(failures.length === 0 ? 0 : 1);
})().catch((e) => {
  fs.writeFileSync(path.join(out, 'console.txt'), console_.join('\n') + '\n');
  for (const x of errors) console.log('     error: ' + x);
  console.log(`FAIL ${e.message} (the console is in ${path.join(out, 'console.txt')})`);
  process.exit(1);
});
