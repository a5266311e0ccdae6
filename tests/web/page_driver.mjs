// Drives the browser build in headless Chromium as a player would: serves build-web/page/ on the
// loopback address, opens the page, reads the game state through the page's hook and taps or
// drags on the canvas. Shared by the browser test and the page benchmark.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { serve } from "../../scripts/web_serve.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, "../..");
export const site = path.resolve(process.env.BRICKSHOT_WEB_SITE ?? path.join(root, "build-web", "page"));
// Where the tests leave their pictures: beside the page's folder, never in it.
export const shots = path.resolve(process.env.BRICKSHOT_WEB_SHOTS ?? path.join(root, "build-web", "web-test"));

// The logical screen the game lays out; taps are given in its pixels.
export const logical = { width: 540, height: 960 };

export function findChromium() {
  if (process.env.BRICKSHOT_CHROMIUM) return process.env.BRICKSHOT_CHROMIUM;
  for (const dir of (process.env.PATH ?? "").split(path.delimiter)) {
    for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error("no Chromium found on PATH; install Debian's chromium or set BRICKSHOT_CHROMIUM");
}

// Serves `dir` (the page's folder unless told) on a free loopback port.
export function startServer(dir = site) {
  return new Promise((resolve) => serve(dir, 0, (server, url) => resolve({ server, url })));
}

// A browser with its own empty profile; nothing of it reaches beyond the loopback address.
// A browser whose languages are `locale` (the page follows them unless its address says ?lang=),
// its window `viewport` CSS pixels at `deviceScaleFactor` device pixels each.
export async function launch(locale = "zh-CN", { viewport = logical, deviceScaleFactor = 1 } = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "brickshot-chromium-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless: true,
    viewport,
    deviceScaleFactor,
    locale,
    args: ["--disable-background-networking", "--disable-component-update", "--disable-sync",
           "--no-first-run", "--disable-quic", "--disable-gpu-sandbox"],
  });
  return {
    context,
    async close() {
      await context.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Records the page's console and errors, for checks and for the log of a failed run.
export function watch(page) {
  const lines = [];
  page.on("console", (m) => lines.push(`${m.type()}: ${m.text()}`));
  page.on("pageerror", (e) => lines.push(`pageerror: ${e.message}`));
  return lines;
}

export async function state(page) {
  return page.evaluate(() => window.brickshotHost.state());
}

// Polls the game state until `test(state)` holds; fails with the last state after `ms`.
export async function waitFor(page, what, test, ms = 15000) {
  const end = Date.now() + ms;
  let last = null;
  while (Date.now() < end) {
    last = await state(page);
    if (last && test(last)) return last;
    await page.waitForTimeout(50);
  }
  throw new Error(`timed out waiting for ${what}; last state: ${JSON.stringify(last)}`);
}

// Canvas pixels of a logical point, wherever the page placed and scaled the canvas.
async function toPage(page, x, y) {
  const box = await page.locator("#canvas").boundingBox();
  return { x: box.x + (x / logical.width) * box.width, y: box.y + (y / logical.height) * box.height };
}

// The middle of the UI element at `path`, in logical pixels; fails when the page has none.
export async function centreOf(page, path) {
  const r = await page.evaluate((p) => window.brickshotHost.elementRect(p), path);
  if (!r) throw new Error(`no UI element at ${path}`);
  return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
}

// Taps the UI element at `path` until `done(state)` holds; its place is read before every tap,
// since screens move in.
export async function tapElementUntil(page, path, done, ms = 10000) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    const s = await state(page);
    if (s && done(s)) return s;
    const at = await centreOf(page, path);
    const p = await toPage(page, at.x, at.y);
    await page.mouse.click(p.x, p.y);
    await page.waitForTimeout(300);
  }
  throw new Error(`tapping ${path} did nothing; last state: ${JSON.stringify(await state(page))}`);
}

// One tap at a logical point.
export async function tap(page, x, y) {
  const at = await toPage(page, x, y);
  await page.mouse.click(at.x, at.y);
}

// Taps a logical point until `done(state)` holds: buttons that are still animating in may
// ignore the first taps.
export async function tapUntil(page, what, x, y, done, ms = 10000) {
  const end = Date.now() + ms;
  const at = await toPage(page, x, y);
  while (Date.now() < end) {
    const s = await state(page);
    if (s && done(s)) return s;
    await page.mouse.click(at.x, at.y);
    await page.waitForTimeout(300);
  }
  throw new Error(`tapping ${what} at (${x}, ${y}) did nothing; last state: ${JSON.stringify(await state(page))}`);
}

// Presses at one logical point, pulls to another in small steps and lets go.
export async function drag(page, from, to, steps = 12) {
  const a = await toPage(page, from.x, from.y);
  const b = await toPage(page, to.x, to.y);
  await page.mouse.move(a.x, a.y);
  await page.mouse.down();
  for (let i = 1; i <= steps; ++i) {
    await page.mouse.move(a.x + ((b.x - a.x) * i) / steps, a.y + ((b.y - a.y) * i) / steps);
    await page.waitForTimeout(16);
  }
  await page.mouse.up();
}

// Past the splash, and once the menu has moved in (older builds have no spawn flags).
export function atMenu(s) {
  return s.screens && s.screens.MainMenu && s.gameState === "menu" &&
    (!s.screenSpawnsEnded || s.screenSpawnsEnded.MainMenu !== false);
}

// The page's main menu, reached through whatever comes before it (the splash).
export async function openMenu(page, url) {
  await page.goto(url);
  return waitFor(page, "the main menu", atMenu, 20000);
}

// The buttons a player taps, by their place in the game scene.
export const buttons = {
  play: "Canvas/MainMenu/PlayButton",
  tutorialOk: "Canvas/Tutorial/Panel/CloseButton",
  reward: "Canvas/MainMenu/RewardButton",
};

export async function tapElement(page, path) {
  const at = await centreOf(page, path);
  await tap(page, at.x, at.y);
}

// Starts a game from the menu, past the first game's instructions; the state once the first
// row is in place.
export async function startGame(page) {
  // The first game of a new player opens the instructions, which freeze time. They come in
  // only once the menu has left, so whether they come is read from the store beforehand.
  const firstGame = !(await state(page)).store.TUTORIALSHOWN;
  await tapElementUntil(page, buttons.play, (s) => s.gameState === "game");
  if (firstGame) {
    await waitFor(page, "the instructions of the first game", (t) => t.screens.Tutorial);
    await tapElementUntil(page, buttons.tutorialOk, (t) => !t.screens.Tutorial && t.timeScale > 0);
  }
  return waitFor(page, "the first row in place", (t) => t.rows.length > 0 && t.timeScale > 0);
}

export function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  if (sorted.length === 0) return NaN;
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}
