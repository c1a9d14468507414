'use strict';
// Runs the browser build in Debian's chromium: serves the site, opens a page, plays it with touches
// and reads the game's state through its automation console (docs/automation.md).
const { spawn } = require('node:child_process');
const path = require('node:path');
const readline = require('node:readline');
const { chromium } = require('playwright-core');

const ROOT = path.resolve(__dirname, '..', '..');
const SITE = process.env.BUSGAME_SITE || path.join(ROOT, 'build-web', 'site');
const CHROMIUM = process.env.BUSGAME_CHROMIUM || '/usr/bin/chromium';
const CHROMIUM_ARGS = [
  '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
  '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
];
// A phone held sideways: 2340x1080 device pixels.
const PHONE = { viewport: { width: 780, height: 360 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

/** Starts scripts/serve-web for `dir` on a free port of 127.0.0.1; resolves to { url, stop() }. */
function serveSite(dir = SITE) {
  const server = spawn('python3', [path.join(ROOT, 'scripts', 'serve-web'), '--port', '0', '--quiet', '--dir', dir],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    server.on('exit', (code) => reject(new Error(`serve-web exited with ${code} before serving`)));
    readline.createInterface({ input: server.stdout }).once('line', (line) => {
      const match = line.match(/(https?:\/\/127\.0\.0\.1:\d+\/)/);
      if (!match) return reject(new Error(`serve-web said: ${line}`));
      resolve({
        url: match[1],
        stop: () => new Promise((done) => {
          server.removeAllListeners('exit');
          server.once('exit', done);
          server.kill();
        }),
      });
    });
  });
}

function launchChromium() {
  return chromium.launch({ executablePath: CHROMIUM, args: CHROMIUM_ARGS });
}

/** One page of the game, with the console and touches. */
class GamePage {
  constructor(page) {
    this.page = page;
    this.touches = null;
  }

  static async open(context, url) {
    const game = new GamePage(await context.newPage());
    game.page.on('pageerror', (err) => console.error(`page error: ${err.message}`));
    await game.page.goto(url);
    return game;
  }

  /** Waits until the first frame of `scene` has been drawn since the page was loaded. */
  async waitForScene(scene, timeout = 30000) {
    await this.page.waitForFunction((name) => {
      if (window.busgame.exitCode !== null) throw new Error(`the game exited with ${window.busgame.exitCode}`);
      const failure = document.getElementById('error');
      if (!failure.hidden) throw new Error(failure.textContent.trim());
      return window.busgame.scenes.some((s) => s.name === name);
    }, scene, { timeout, polling: 50 });
  }

  /** Runs one console line; the console runs it between frames. */
  async command(line) {
    await this.page.evaluate((l) => window.busgame.command(l), line);
  }

  /** The game's state (the console's `dump`), parsed. */
  async dump() {
    await this.page.evaluate(() => window.busgame.lines.splice(0));
    await this.command('dump');
    // The dump is indented JSON: its last line is the only one that is a bare closing brace.
    const handle = await this.page.waitForFunction(() => {
      const lines = window.busgame.lines;
      const end = lines.indexOf('}');
      return end >= 0 && lines.splice(0, end + 1).join('\n');
    }, null, { timeout: 10000, polling: 20 });
    const text = await handle.jsonValue();
    return JSON.parse(text.slice(text.indexOf('{')));
  }

  /** Polls the state until `predicate(state)` holds; resolves to that state. */
  async waitForState(what, predicate, timeout = 10000) {
    const end = Date.now() + timeout;
    for (;;) {
      const state = await this.dump();
      if (predicate(state)) return state;
      if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
      await this.page.waitForTimeout(150);
    }
  }

  async waitForActive(objectPath, timeout) {
    return this.waitForState(`${objectPath} to be active`, (s) => {
      const o = findObject(s, objectPath);
      return o && o.active;
    }, timeout);
  }

  /** Where on the page (CSS pixels) the centre of the UI object at `objectPath` is. */
  async pointOf(state, objectPath) {
    const screen = await this.page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { width: c.width, height: c.height, cssWidth: c.clientWidth, cssHeight: c.clientHeight };
    });
    const centre = uiCentre(state, objectPath, screen);
    return {
      x: (centre.x * screen.cssWidth) / screen.width,
      y: ((screen.height - centre.y) * screen.cssHeight) / screen.height,
    };
  }

  async touchSession() {
    if (!this.touches) this.touches = await this.page.context().newCDPSession(this.page);
    return this.touches;
  }

  /** Puts a finger down at `point` (CSS pixels) and keeps it there. */
  async touchDown(point, id = 0) {
    const cdp = await this.touchSession();
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ ...point, id }] });
  }

  async touchUp() {
    const cdp = await this.touchSession();
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }

  /** Taps the UI object at `objectPath` with a finger, as a player would. */
  async tap(state, objectPath) {
    const point = await this.pointOf(state, objectPath);
    await this.touchDown(point);
    await this.page.waitForTimeout(80);
    await this.touchUp();
    await this.page.waitForTimeout(80);
  }
}

/** The object at a slash path from a root of the active scene, else of the kept objects. */
function findObject(state, objectPath) {
  const names = objectPath.split('/');
  for (const roots of [state.objects, state.kept || []]) {
    let found = null;
    let level = roots;
    for (const name of names) {
      found = level.find((o) => o.name === name);
      if (!found) break;
      level = found.children || [];
    }
    if (found) return found;
  }
  return null;
}

function component(object, className) {
  return object.components.find((c) => c.class === className);
}

/**
 * The screen point (pixels, y up) at the centre of a UI object, laid out as the game's UiLayout
 * does: a root canvas scales its reference resolution to the screen, and each UiRect places its
 * object by anchors, pivot, position and size inside its parent. Transform scale and rotation are
 * not in the dump: the objects tapped here are at rest (scale 1, no rotation).
 */
function uiCentre(state, objectPath, screen) {
  const names = objectPath.split('/');
  for (const roots of [state.objects, state.kept || []]) {
    let level = roots;
    let rect = null; // the current object's rect in its own space, once under the canvas
    let origin = [0, 0]; // where that space's origin is, in canvas units from the screen's corner
    let scale = 1;
    for (const name of names) {
      const object = level.find((o) => o.name === name);
      if (!object) break;
      level = object.children || [];
      const canvas = component(object, 'Canvas');
      const ui = component(object, 'UiRect');
      if (!rect && canvas) {
        const { referenceResolution: ref, matchWidthOrHeight: match } = canvas.fields;
        const logW = Math.log2(screen.width / Math.max(ref[0], 1));
        const logH = Math.log2(screen.height / Math.max(ref[1], 1));
        scale = 2 ** (logW + (logH - logW) * Math.min(Math.max(match, 0), 1));
        rect = { min: [0, 0], max: [screen.width / scale, screen.height / scale] };
      } else if (rect && ui && ui.enabled) {
        const f = ui.fields;
        const at = (t) => [0, 1].map((i) => rect.min[i] + (rect.max[i] - rect.min[i]) * t[i]);
        const lo = at(f.anchorMin);
        const hi = at(f.anchorMax);
        const pivotAt = [0, 1].map((i) => lo[i] + (hi[i] - lo[i]) * f.pivot[i] + f.anchoredPosition[i]);
        const size = [0, 1].map((i) => (rect.max[i] - rect.min[i]) * (f.anchorMax[i] - f.anchorMin[i]) + f.sizeDelta[i]);
        origin = [0, 1].map((i) => origin[i] + pivotAt[i]);
        rect = { min: [0, 1].map((i) => -f.pivot[i] * size[i]), max: [0, 1].map((i) => (1 - f.pivot[i]) * size[i]) };
      }
      if (name === names[names.length - 1]) {
        if (!rect) throw new Error(`${objectPath} is not under a canvas`);
        return { x: (origin[0] + (rect.min[0] + rect.max[0]) / 2) * scale, y: (origin[1] + (rect.min[1] + rect.max[1]) / 2) * scale };
      }
    }
  }
  throw new Error(`${objectPath}: no such object`);
}

module.exports = { ROOT, SITE, PHONE, serveSite, launchChromium, GamePage, findObject, component };
