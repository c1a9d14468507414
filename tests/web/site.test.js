'use strict';
// The browser build on a phone held sideways, played with touches: the first launch from the name
// to a few seconds of driving level 1, then a reload with the server gone, which the service
// worker and the saved preferences must survive.
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { after, before, test } = require('node:test');
const { ROOT, PHONE, serveSite, launchChromium, GamePage, findObject, component } = require('./harness');

const SHOTS = path.join(ROOT, 'docs', 'screenshots');
// No ads: the simulated network would cover the menus with interstitials the touches must close.
const ARGS = '--ads fill=0 --consent not-required';

let server;
let browser;
before(async () => {
  fs.mkdirSync(SHOTS, { recursive: true });
  server = await serveSite();
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
  await server?.stop();
});

function activeOf(state, objectPath) {
  const o = findObject(state, objectPath);
  return !!(o && o.active);
}

// km/h, as the speedometer shows it.
function shownSpeed(state) {
  const readout = findObject(state, 'Canvas/DrivingHud/ControlBtns/Speedometer/Readout');
  return Number.parseFloat(readout.components.find((c) => 'text' in c.fields).fields.text);
}

test('first launch played with touches, then reloaded offline', { timeout: 110000 }, async () => {
  // A server of its own, to take away at the end.
  const site = await serveSite();
  const context = await browser.newContext(PHONE);
  const game = await GamePage.open(context, `${site.url}?args=${encodeURIComponent(ARGS)}`);
  await game.waitForScene('MM');

  // The profile asks for a name on a first launch.
  let s = await game.waitForActive('Canvas/Profile/Card/NameEntry');
  await game.page.waitForTimeout(600); // the card grows in
  await game.tap(s, 'Canvas/Profile/Card/NameEntry');
  // The name field takes the focus of a text field of the page's own, so the phone shows its
  // keyboard; a phone keyboard changes that field's text (a word, a correction) without keys.
  await game.page.waitForFunction(() => document.activeElement instanceof HTMLInputElement, null, { timeout: 5000 });
  await game.page.keyboard.type('S');
  for (const text of ['Sx', 'Sam'])
    await game.page.evaluate((t) => {
      const field = document.activeElement;
      field.value = t;
      field.dispatchEvent(new InputEvent('input', { inputType: 'insertText', data: t.slice(-1) }));
    }, text);
  await game.tap(s, 'Canvas/Profile/Card/StoreName');
  await game.tap(s, 'Canvas/Profile/Card/Age/Adult');
  s = await game.waitForActive('Canvas/Profile/Card/Save');
  await game.tap(s, 'Canvas/Profile/Card/Save');
  s = await game.waitForActive('Canvas/MainMenu');
  assert.equal(s.preferences.name, 'Sam');
  assert.equal(await game.page.evaluate(() => document.activeElement instanceof HTMLInputElement), false,
    'the phone keyboard goes once the name is saved');
  await game.page.screenshot({ path: path.join(SHOTS, 'web-menu.png') });

  // The daily gift: day 1 pays 300 coins.
  await game.tap(s, 'Canvas/MainMenu/Daily');
  s = await game.waitForActive('Canvas/DailyReward/Card/Days/Day1');
  await game.page.waitForTimeout(600);
  await game.tap(s, 'Canvas/DailyReward/Card/Days/Day1');
  s = await game.waitForActive('RewardPopup/Dim/Box/OK');
  assert.equal(s.preferences.coins, 300);
  await game.page.waitForTimeout(600);
  await game.tap(s, 'RewardPopup/Dim/Box/OK');
  s = await game.waitForState('the reward popup to close', (t) => !activeOf(t, 'RewardPopup/Dim/Box/OK'));
  await game.tap(s, 'Canvas/DailyReward/Card/Close');

  // Weather, bus, mode and level 1.
  s = await game.waitForState('the main menu', (t) => activeOf(t, 'Canvas/MainMenu') && !activeOf(t, 'Canvas/DailyReward'));
  await game.tap(s, 'Canvas/MainMenu/Play');
  s = await game.waitForActive('Canvas/Weather/Next');
  await game.page.waitForTimeout(600);
  await game.tap(s, 'Canvas/Weather/Next');
  s = await game.waitForActive('Canvas/BusSelection/Controls/Select');
  await game.page.waitForTimeout(600);
  await game.tap(s, 'Canvas/BusSelection/Controls/Select');
  s = await game.waitForActive('Canvas/ModeSelection/ModeOne');
  await game.page.waitForTimeout(600);
  await game.tap(s, 'Canvas/ModeSelection/ModeOne');
  // The loading ad's countdown covers the levels and holds game time until it has passed.
  s = await game.waitForState('the ad countdown to pass', (t) => t.timeScale === 1 && activeOf(t, 'Canvas/LevelSelection/Levels/Level1'), 15000);
  await game.page.waitForTimeout(600);
  await game.tap(s, 'Canvas/LevelSelection/Levels/Level1');
  s = await game.waitForActive('Canvas/LevelSelection/Play');
  await game.tap(s, 'Canvas/LevelSelection/Play');
  await game.waitForScene('Level', 30000);

  // Level 1: skip the intro, go, start the engine and hold the gas pedal.
  s = await game.waitForActive('CutScenes/SkipCanvas/SkipButton', 15000);
  await game.tap(s, 'CutScenes/SkipCanvas/SkipButton');
  s = await game.waitForActive('Canvas/ObjectivePanel/Card/Content/GoButton');
  await game.page.waitForTimeout(600);
  await game.tap(s, 'Canvas/ObjectivePanel/Card/Content/GoButton');
  s = await game.waitForActive('Canvas/DrivingHud/ControlBtns/EngineButton');
  await game.tap(s, 'Canvas/DrivingHud/ControlBtns/EngineButton');
  s = await game.waitForState('the engine to run', (t) => component(findObject(t, 'Buses/Bus_1'), 'VehicleController').fields.engineRunning);
  await game.touchDown(await game.pointOf(s, 'Canvas/DrivingHud/ControlBtns/Pedals/Gas'));
  await game.page.waitForTimeout(4000);
  s = await game.dump();
  await game.page.screenshot({ path: path.join(SHOTS, 'web-level.png') });
  await game.touchUp();
  assert.ok(shownSpeed(s) >= 5, `the bus should move with the gas held; the speedometer shows ${shownSpeed(s)}`);

  // The server goes away: the service worker serves the site, and the preferences are still there.
  await site.stop();
  await game.page.reload();
  await game.waitForScene('MM');
  s = await game.waitForActive('Canvas/MainMenu');
  assert.equal(s.preferences.name, 'Sam');
  assert.equal(s.preferences.coins, 300);
  assert.ok(!activeOf(s, 'Canvas/Profile'), 'the name is not asked again');
  await context.close();
});

// A console script handed in the URL runs from the site, and its end reaches the page as the
// game's exit code; a script from anywhere else never runs.
const SCRIPTS = [
  { name: 'passing', body: 'wait-until scene MM timeout 20\nwait-until active Canvas/Profile timeout 5\nquit\n', exitCode: 0 },
  { name: 'failing', body: 'wait-until scene MM timeout 20\nexpect scene Level\n', exitCode: 1 },
];

for (const { name, body, exitCode } of SCRIPTS) {
  test(`a ${name} console script from the URL ends the game with ${exitCode}`, { timeout: 60000 }, async () => {
    // Served by the route, not the worker: page routes do not see what a service worker fetches.
    const context = await browser.newContext({ ...PHONE, serviceWorkers: 'block' });
    await context.route('**/check.txt', (route) => route.fulfill({ contentType: 'text/plain', body }));
    const game = await GamePage.open(context, `${server.url}?script=check.txt&args=${encodeURIComponent(ARGS)}`);
    await game.page.waitForFunction(() => window.busgame.exitCode !== null, null, { timeout: 50000 });
    assert.equal(await game.page.evaluate(() => window.busgame.exitCode), exitCode);
    await context.close();
  });
}

test('a console script from another site is refused', { timeout: 30000 }, async () => {
  const context = await browser.newContext(PHONE);
  const game = await GamePage.open(context, `${server.url}?script=${encodeURIComponent('http://localhost:9/evil.txt')}`);
  await game.page.waitForSelector('#error:not([hidden])');
  assert.match(await game.page.textContent('#error-text'), /not on this site/);
  await context.close();
});

test('the loading page shows how much of the download is in', { timeout: 30000 }, async () => {
  // A slow network, and no worker, whose fetches a page's network emulation does not slow.
  const context = await browser.newContext({ ...PHONE, serviceWorkers: 'block' });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions',
    { offline: false, latency: 20, downloadThroughput: 4 * 1024 * 1024, uploadThroughput: 1024 * 1024 });
  await page.goto(server.url);
  const bar = page.locator('#bar');
  await page.waitForFunction(() => {
    const done = Number(document.getElementById('bar').getAttribute('aria-valuenow'));
    return done >= 20 && done <= 80;
  }, null, { timeout: 20000, polling: 20 });
  assert.match(await page.textContent('#status'), /^Loading… \d+\.\d of \d+\.\d MB$/);
  assert.ok(await bar.isVisible());
  await page.screenshot({ path: path.join(SHOTS, 'web-loading.png') });
  await context.close();
});
