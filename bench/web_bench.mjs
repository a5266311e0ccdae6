// Figures of the browser build in headless Chromium:
// - first visits, each in a new browser profile: the bytes the server sent until the page was
//   running and kept for offline play (its service worker active), and the time from opening
//   the page to its first drawn frame (the splash) and to the first main-menu frame;
// - later visits in the same profile (the page from its offline copy): the first drawn frame;
// - the median engine frame of a full board with 300 balls in flight at normal speed and at ×8
//   (eight game steps a drawn frame);
// - the size of the page's folder.
//   node bench/web_bench.mjs [--native-frame-us N] [--visits N]
// With --native-frame-us (BM_GameFrameFullBoardDrawn of bench/game_bench) it prints the ratio.
// BRICKSHOT_WEB_SITE chooses another page folder (bench/web_opt_compare.sh uses it).
import fs from "node:fs";
import http from "node:http";
import path from "node:path";

const driverPath = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../tests/web/page_driver.mjs");
const { launch, median, openMenu, site, startServer, waitFor } = await import(driverPath);

const arg = (name, fallback) => {
  const at = process.argv.indexOf(name);
  return at > 0 ? Number(process.argv[at + 1]) : fallback;
};
const nativeUs = arg("--native-frame-us", NaN);
const visits = arg("--visits", 5);
const balls = 300, frames = 300;

const files = fs.readdirSync(site, { recursive: true }).filter((f) => fs.statSync(path.join(site, f)).isFile());
const pageBytes = files.reduce((sum, f) => sum + fs.statSync(path.join(site, f)).size, 0);

const { server, url } = await startServer();
// A static host keeps its compressed copies ready: the server makes its own once, before timing.
await Promise.all(files.map((f) => new Promise((resolve) => {
  http.get(new URL(f, url), { headers: { "Accept-Encoding": "gzip" } }, (res) => res.resume().on("end", resolve));
})));

// Milliseconds from the navigation's start to the first drawn frame (the page marks the end of
// the animation frame that drew it: polling the state would also count the frames after it),
// then to the main menu.
async function open(page) {
  await page.goto(url);
  await page.waitForFunction(() => performance.getEntriesByName("brickshot-first-frame").length > 0, null, { polling: 10 });
  const first = await page.evaluate(() => performance.getEntriesByName("brickshot-first-frame")[0].startTime);
  await page.waitForFunction(() => window.brickshotHost.state()?.screens?.MainMenu === true, null, { polling: 10, timeout: 20000 });
  return { first, menu: await page.evaluate(() => performance.now()) };
}

// Until the service worker holds every file of the page.
async function keptOffline(page) {
  await page.waitForFunction(async (count) => {
    const keys = await caches.keys();
    return navigator.serviceWorker.controller && keys.length === 1 && (await (await caches.open(keys[0])).keys()).length >= count;
  }, files.length - 1, { polling: 50, timeout: 30000 });
}

// The engine's own cost of its frames on a full board at `speed` (those drawn since the board
// was built, at most `frames`), the game steps it took per drawn frame and the frames it drew
// per second meanwhile. A frame slower than the display's makes the next one take more fixed
// steps, so a page that cannot keep up falls further behind: the frame rate shows it.
async function fullBoard(browser, speed) {
  const page = await browser.context.newPage();
  await openMenu(page, url);
  const built = await page.evaluate(([n, s]) => window.brickshotHost.fullBoard(n, s), [balls, speed]);
  if (!built) throw new Error("the page could not build the full board");
  await waitFor(page, "balls in flight", (s) => s.ballsInPlay >= balls);
  const seconds = frames / 60 + 0.5;
  const run = await page.evaluate(
    (ms) =>
      new Promise((done) => {
        const first = window.brickshotHost.state().frameCount;
        const start = performance.now();
        let drawn = 0;
        const tick = () => {
          ++drawn;
          if (performance.now() - start < ms) requestAnimationFrame(tick);
          else done({ drawn, steps: window.brickshotHost.state().frameCount - first, ms: performance.now() - start });
        };
        requestAnimationFrame(tick);
      }),
    seconds * 1000);
  const costs = await page.evaluate((n) => window.brickshotHost.frameCosts(n), Math.min(frames, run.drawn - 1));
  await page.close();
  return { costs, stepsPerFrame: run.steps / run.drawn, framesPerSecond: (run.drawn * 1000) / run.ms };
}

const firstFrame = [], firstMenu = [], sent = [], laterFrame = [];
let normal, fast;
for (let i = 0; i < visits; ++i) {
  const browser = await launch();
  try {
    const page = await browser.context.newPage();
    const before = server.sentBytes();
    const t = await open(page);
    await keptOffline(page);
    sent.push(server.sentBytes() - before);
    firstFrame.push(t.first);
    firstMenu.push(t.menu);
    await page.close();
    if (i === visits - 1) {
      for (let j = 0; j < visits; ++j) {
        const again = await browser.context.newPage();
        laterFrame.push((await open(again)).first);
        await again.close();
      }
      normal = await fullBoard(browser, 1);
      fast = await fullBoard(browser, 8);
    }
  } finally {
    await browser.close();
  }
}
server.close();

const list = (values) => values.map((v) => v.toFixed(0)).join(", ");
const frameMs = median(normal.costs);
console.log(`page folder: ${(pageBytes / 1e6).toFixed(2)} MB in ${files.length} files (at most 4)`);
console.log(`first visit: ${(median(sent) / 1e6).toFixed(2)} MB sent until it runs and is kept offline ` +
            `(${sent.map((b) => (b / 1e6).toFixed(2)).join(", ")}; at most 2)`);
console.log(`first drawn frame, first visit: median ${median(firstFrame).toFixed(0)} ms after opening the page ` +
            `(${list(firstFrame)}; at most 300)`);
console.log(`first drawn frame, later visits (offline copy): median ${median(laterFrame).toFixed(0)} ms (${list(laterFrame)})`);
console.log(`first main-menu frame, after the splash: median ${median(firstMenu).toFixed(0)} ms (${list(firstMenu)})`);
console.log(`full board, ${balls} balls: median page frame ${(frameMs * 1000).toFixed(0)} us over ${normal.costs.length} frames, ` +
            `${normal.framesPerSecond.toFixed(0)} frames a second`);
console.log(`full board, ${balls} balls at x8: median page frame ${(median(fast.costs) * 1000).toFixed(0)} us over ` +
            `${fast.costs.length} frames (at most 16667), ${fast.stepsPerFrame.toFixed(1)} game steps a frame, ` +
            `${fast.framesPerSecond.toFixed(0)} frames a second`);
if (Number.isFinite(nativeUs)) {
  console.log(`native headless frame of the same board: ${nativeUs.toFixed(0)} us; ratio ${((frameMs * 1000) / nativeUs).toFixed(2)} (at most 2)`);
}
