// Figures of the browser build in headless Chromium: the time from opening the page to the first
// main-menu frame (median of several fresh loads), the median engine frame of a full board with
// 300 balls in flight at normal speed and at ×8 (eight game steps a drawn frame), and the size of
// what the page downloads.
//   node bench/web_bench.mjs [--native-frame-us N]
// With --native-frame-us (BM_GameFrameFullBoardDrawn of bench/game_bench) it prints the ratio.
import fs from "node:fs";
import path from "node:path";

const driverPath = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../tests/web/page_driver.mjs");
const { launch, median, openMenu, site, startServer, waitFor } = await import(driverPath);

const loads = 5, balls = 300, frames = 300;
const nativeArg = process.argv.indexOf("--native-frame-us");
const nativeUs = nativeArg > 0 ? Number(process.argv[nativeArg + 1]) : NaN;

const { server, url } = await startServer();
const browser = await launch();
try {
  const firstFrame = [], firstMenu = [];
  for (let i = 0; i < loads; ++i) {
    const page = await browser.context.newPage();
    await page.goto(url);
    // Milliseconds since the navigation began: the first drawn frame (the splash), then the
    // first frame of the main menu.
    await page.waitForFunction(() => (window.brickshotHost.state()?.frameCount ?? 0) >= 1, null, { polling: 10 });
    firstFrame.push(await page.evaluate(() => performance.now()));
    await page.waitForFunction(() => window.brickshotHost.state()?.screens?.MainMenu === true, null, { polling: 10, timeout: 20000 });
    firstMenu.push(await page.evaluate(() => performance.now()));
    await page.close();
  }

  // The engine's own cost of its frames on a full board at `speed` (those drawn since the board
  // was built, at most `frames`), the game steps it took per drawn frame and the frames it drew
  // per second meanwhile. A frame slower than the display's makes the next one take more fixed
  // steps, so a page that cannot keep up falls further behind: the frame rate shows it.
  const fullBoard = async (speed) => {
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
  };
  const normal = await fullBoard(1);
  const costs = normal.costs;
  const fast = await fullBoard(8);

  const files = ["index.html", "host.js", "brickshot.js", "brickshot.wasm", "brickshot.data"];
  const bytes = files.reduce((sum, f) => sum + fs.statSync(path.join(site, f)).size, 0);

  const frameMs = median(costs);
  console.log(`first drawn frame: median ${median(firstFrame).toFixed(0)} ms after opening the page ` +
              `(${firstFrame.map((t) => t.toFixed(0)).join(", ")}; at most 2000)`);
  console.log(`first main-menu frame, after the splash: median ${median(firstMenu).toFixed(0)} ms ` +
              `(${firstMenu.map((t) => t.toFixed(0)).join(", ")})`);
  console.log(`full board, ${balls} balls: median page frame ${(frameMs * 1000).toFixed(0)} us over ${costs.length} frames, ` +
              `${normal.framesPerSecond.toFixed(0)} frames a second`);
  console.log(`full board, ${balls} balls at x8: median page frame ${(median(fast.costs) * 1000).toFixed(0)} us over ` +
              `${fast.costs.length} frames (at most 16667), ${fast.stepsPerFrame.toFixed(1)} game steps a frame, ` +
              `${fast.framesPerSecond.toFixed(0)} frames a second`);
  if (Number.isFinite(nativeUs)) {
    console.log(`native headless frame of the same board: ${nativeUs.toFixed(0)} us; ratio ${((frameMs * 1000) / nativeUs).toFixed(2)} (at most 2)`);
  }
  console.log(`download: ${(bytes / 1e6).toFixed(2)} MB (${files.join(", ")}; at most 15)`);
} finally {
  await browser.close();
  server.close();
}
