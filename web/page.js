'use strict';
// Loads the game into the page: downloads the wasm and the assets with a progress bar, starts the
// module on the canvas, and on the first tap asks for what only a user gesture may ask for.
(() => {
  const params = new URLSearchParams(location.search);
  const el = (id) => document.getElementById(id);
  const canvas = el('canvas');
  const MB = 1024 * 1024;

  // For tests and anyone checking a build: the console, and what the game has said so far.
  const busgame = {
    module: null,
    scenes: [],      // { name, at }: each scene's first drawn frame, ms after navigation
    lines: [],       // the game's standard output, line by line (the last kMaxLines)
    exitCode: null,
    command(line) {
      if (!busgame.module || !busgame.module.busgameCommand) throw new Error('the game has not started yet');
      busgame.module.busgameCommand(String(line));
    },
  };
  window.busgame = busgame;
  const kMaxLines = 200000; // a whole state dump fits

  function showProgress(loaded, total) {
    const fraction = total > 0 ? Math.min(loaded / total, 1) : 0;
    el('fill').style.width = `${(fraction * 100).toFixed(1)}%`;
    el('bar').setAttribute('aria-valuenow', Math.round(fraction * 100));
    el('status').textContent = total > 0
      ? `Loading… ${(loaded / MB).toFixed(1)} of ${(total / MB).toFixed(1)} MB`
      : `Loading… ${(loaded / MB).toFixed(1)} MB`;
  }

  function showMessage(title, text, buttonLabel) {
    el('loading').hidden = true;
    el('error').querySelector('h1').textContent = title;
    el('error-text').textContent = text;
    el('retry').textContent = buttonLabel;
    el('error').hidden = false;
  }

  let failed = false;
  function fail(text) {
    if (failed) return;
    failed = true;
    console.error(`busgame: ${text}`);
    showMessage('The game could not start', text, 'Try again');
  }
  el('retry').addEventListener('click', () => location.reload());

  // Byte counts of several downloads running at once, for one bar. The total is known once every
  // download has its Content-Length. A compressed transfer announces its compressed length, not
  // the bytes read here: without a total the status shows the megabytes read so far.
  class Progress {
    constructor(count) {
      this.loaded = new Array(count).fill(0);
      this.sizes = new Array(count).fill(undefined);
    }
    update(index, loaded, size) {
      this.loaded[index] = loaded;
      if (size !== undefined) this.sizes[index] = size;
      const total = this.sizes.every((s) => s > 0) ? this.sizes.reduce((a, b) => a + b, 0) : 0;
      const sum = this.loaded.reduce((a, b) => a + b, 0);
      showProgress(sum, total);
    }
  }

  async function download(url, onBytes) {
    let response;
    try {
      response = await fetch(url);
    } catch (err) {
      throw new Error(`${url} could not be downloaded (${err.message}). Check the connection and try again.`);
    }
    if (!response.ok) throw new Error(`${url} could not be downloaded: the server answered ${response.status} ${response.statusText}.`);
    const announced = Number(response.headers.get('Content-Length')) || 0;
    const size = response.headers.get('Content-Encoding') ? 0 : announced;
    onBytes(0, size);
    if (!response.body) {
      const whole = new Uint8Array(await response.arrayBuffer());
      onBytes(whole.length, size);
      return whole;
    }
    const reader = response.body.getReader();
    const chunks = [];
    let loaded = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      loaded += value.length;
      onBytes(loaded, size);
    }
    if (size > 0 && loaded !== size) throw new Error(`${url} arrived cut short: ${loaded} of ${size} bytes. Try again.`);
    const whole = new Uint8Array(loaded);
    let at = 0;
    for (const chunk of chunks) {
      whole.set(chunk, at);
      at += chunk.length;
    }
    return whole;
  }

  // A console script can change the saves, so only the site's own scripts run: a link elsewhere
  // cannot hand one in.
  function sameOriginUrl(text) {
    const url = new URL(text, location.href);
    if (url.origin !== location.origin) throw new Error(`The script ${text} is not on this site; only the site's own scripts run.`);
    return url.href;
  }

  async function downloadText(url) {
    const response = await fetch(url).catch((err) => {
      throw new Error(`${url} could not be downloaded (${err.message}).`);
    });
    if (!response.ok) throw new Error(`${url} could not be downloaded: the server answered ${response.status}.`);
    return response.text();
  }

  function loadScript(src) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = src;
      script.onload = resolve;
      script.onerror = () => reject(new Error(`${src} could not be loaded. Check the connection and try again.`));
      document.head.appendChild(script);
    });
  }

  function supportsWebGL2() {
    try {
      return !!document.createElement('canvas').getContext('webgl2');
    } catch {
      return false;
    }
  }

  // Served from the cache next time, so the loaded game plays without a network. The downloads
  // wait (briefly) for the worker to take the page over, so that they are cached on the first visit.
  // A browser that holds service workers back may never settle the registration: the game does
  // not wait for it past kWorkerWaitMs.
  const kWorkerWaitMs = 3000;
  async function startServiceWorker() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    const takenOver = async () => {
      await navigator.serviceWorker.register('sw.js');
      if (navigator.serviceWorker.controller) return;
      await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }));
    };
    try {
      await Promise.race([takenOver(), new Promise((resolve) => setTimeout(resolve, kWorkerWaitMs))]);
    } catch (err) {
      console.warn(`busgame: no offline play: ${err.message}`);
    }
  }

  // Full screen, landscape, the motion sensor and sound may only be asked for from a user gesture.
  function listenForFirstGesture() {
    let asked = false;
    const onGesture = () => {
      if (navigator.userActivation && !navigator.userActivation.isActive) return;
      resumeAudio();
      if (asked) return;
      asked = true;
      enterFullscreenLandscape();
      askForMotion();
    };
    for (const type of ['pointerdown', 'pointerup', 'touchend', 'keydown'])
      window.addEventListener(type, onGesture, { capture: true, passive: true });
  }

  function enterFullscreenLandscape() {
    const root = document.documentElement;
    if (!root.requestFullscreen || document.fullscreenElement) return;
    root.requestFullscreen({ navigationUI: 'hide' })
      .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('landscape'))
      .catch(() => {}); // refused or not on this device: the game plays as it is
  }

  function askForMotion() {
    if (typeof DeviceMotionEvent !== 'undefined' && typeof DeviceMotionEvent.requestPermission === 'function')
      DeviceMotionEvent.requestPermission().catch(() => {}); // tilt steering just stays off
  }

  function resumeAudio() {
    const context = busgame.module && busgame.module.SDL2 && busgame.module.SDL2.audioContext;
    if (context && context.state === 'suspended') context.resume().catch(() => {});
  }

  function commandLine(script) {
    const args = (params.get('args') || '').split(/\s+/).filter(Boolean);
    return script === null ? args : ['--script', '/tmp/script.txt', ...args];
  }

  // Kept, not logged: state dumps run to tens of thousands of lines.
  function print(line) {
    busgame.lines.push(line);
    if (busgame.lines.length > kMaxLines) busgame.lines.splice(0, busgame.lines.length - kMaxLines);
  }

  async function start() {
    if (!supportsWebGL2()) throw new Error('This browser cannot show WebGL2 graphics, which the game needs.');
    const scriptUrl = params.has('script') ? sameOriginUrl(params.get('script')) : null;
    await startServiceWorker();
    const progress = new Progress(2);
    const [wasm, data, script] = await Promise.all([
      download('busgame.wasm', (loaded, size) => progress.update(0, loaded, size)),
      download('busgame.data', (loaded, size) => progress.update(1, loaded, size)),
      scriptUrl === null ? null : downloadText(scriptUrl),
      loadScript('busgame.js'),
    ]);
    showProgress(1, 1);
    el('status').textContent = 'Starting…';

    const module = {
      canvas,
      arguments: commandLine(script),
      locateFile: (path) => path,
      wasmBinary: wasm,
      getPreloadedPackage: () => data.buffer,
      print,
      printErr: (line) => console.warn(line),
      onSceneFrame: (name) => {
        busgame.scenes.push({ name, at: performance.now() });
        el('loading').hidden = true;
        canvas.focus();
      },
      onExit: (code) => {
        busgame.exitCode = code;
        showMessage('The game has ended', code === 0 ? '' : `It stopped with code ${code}.`, 'Play again');
      },
      onAbort: (what) => fail(`The game stopped: ${what}`),
    };
    if (script !== null) module.busgameScript = script;
    busgame.module = module;
    await window.createBusgame(module);
  }

  // An error thrown by the game before its first frame would leave the loading page up forever.
  const onStartError = (event) => {
    if (busgame.scenes.length > 0) return;
    const reason = event.error || event.reason || event.message;
    fail(`The game stopped while starting: ${(reason && reason.message) || reason}`);
  };
  window.addEventListener('error', onStartError);
  window.addEventListener('unhandledrejection', onStartError);

  listenForFirstGesture();
  start().catch((err) => fail(err.message || String(err)));
})();
