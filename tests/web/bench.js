'use strict';
// Browser figures of the built site in headless chromium: time from navigation to the first menu
// frame (a first visit, then a visit served by the service worker), and the level's frame times
// at 1280x720 as the game's own --bench-frames measures them. Prints one line per figure.
const { serveSite, launchChromium, GamePage } = require('./harness');

const RUNS = 3;
const FRAMES = Number(process.env.BUSGAME_BENCH_FRAMES || 300);
const DESKTOP = { viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 };

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

/** Milliseconds from navigation to the first drawn frame of the menu, for `visits` in one profile. */
async function menuTimes(browser, url, visits) {
  const context = await browser.newContext(DESKTOP);
  const game = await GamePage.open(context, url);
  const times = [];
  for (let visit = 0; visit < visits; ++visit) {
    if (visit > 0) await game.page.reload();
    await game.waitForScene('MM');
    times.push(await game.page.evaluate(() => window.busgame.scenes.find((s) => s.name === 'MM').at));
  }
  await context.close();
  return times;
}

/** The game's --bench-frames report of level 1 with bus 1, as printed lines. */
async function levelFrames(browser, url) {
  const context = await browser.newContext(DESKTOP);
  const args = `--bench-frames ${FRAMES} --scene Level --level 1 --bus 1`;
  const game = await GamePage.open(context, `${url}?args=${encodeURIComponent(args)}`);
  await game.page.waitForFunction(() => window.busgame.exitCode !== null, null, { timeout: 300000, polling: 100 });
  const lines = await game.page.evaluate(() => window.busgame.lines.filter((l) => l.startsWith('bench:')));
  await context.close();
  return lines;
}

/**
 * Intervals between the frames chromium presents while level 1 plays (its animation frames,
 * capped at the display's 60 Hz): WebGL's glFinish does not wait for chromium's GPU process, so
 * the game's own figures above leave out the drawing itself.
 */
async function presentedFrames(browser, url, seconds) {
  const context = await browser.newContext(DESKTOP);
  const args = '--scene Level --level 1 --bus 1 --ads fill=0';
  const game = await GamePage.open(context, `${url}?args=${encodeURIComponent(args)}`);
  await game.waitForScene('Level', 60000);
  await game.page.waitForTimeout(1000);
  const ms = await game.page.evaluate((s) => new Promise((resolve) => {
    const stamps = [];
    const step = (t) => {
      stamps.push(t);
      if (t - stamps[0] < s * 1000) requestAnimationFrame(step);
      else resolve(stamps.slice(1).map((x, i) => x - stamps[i]));
    };
    requestAnimationFrame(step);
  }), seconds);
  await context.close();
  ms.sort((a, b) => a - b);
  const mean = ms.reduce((a, b) => a + b, 0) / ms.length;
  const p99 = ms[Math.min(ms.length - 1, Math.floor(ms.length * 0.99))];
  return `${ms.length} presented frames of Level at 1280x720: mean ${mean.toFixed(2)} ms (${(1000 / mean).toFixed(0)} fps), p99 ${p99.toFixed(2)} ms, max ${ms[ms.length - 1].toFixed(2)} ms`;
}

async function main() {
  const server = await serveSite();
  const browser = await launchChromium();
  try {
    const first = [];
    const cached = [];
    for (let run = 0; run < RUNS; ++run) {
      const [cold, warm] = await menuTimes(browser, server.url, 2);
      first.push(cold);
      cached.push(warm);
    }
    const goal = (ms) => (ms < 2000 ? 'met' : 'MISSED');
    const m1 = median(first);
    const m2 = median(cached);
    console.log(`menu: first visit ${m1.toFixed(0)} ms to the first menu frame (median of ${RUNS}; goal < 2000 ms: ${goal(m1)})`);
    console.log(`menu: from the service worker's cache ${m2.toFixed(0)} ms (median of ${RUNS}; goal < 2000 ms: ${goal(m2)})`);
    for (const line of await levelFrames(browser, server.url)) console.log(`chromium ${line}`);
    console.log(`chromium ${await presentedFrames(browser, server.url, 5)}`);
  } finally {
    await browser.close();
    await server.stop();
  }
}

main().catch((err) => {
  console.error(`bench-web: ${err.message}`);
  process.exit(1);
});
