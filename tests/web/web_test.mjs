// The browser build played in headless Chromium: the main menu, a volley aimed by dragging, the
// records surviving a reload, and pages whose address, storage or host misbehave.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import {
  buttons, drag, launch, openMenu, shots, startGame, startServer, state, tapElement, tapElementUntil, waitFor,
  watch,
} from "./page_driver.mjs";

fs.mkdirSync(shots, { recursive: true });

// The page's title in each language: the game's name, as its string tables have it.
const titles = { en: "Brickshot", zh: "砖块弹弹乐" };

let server, url, browser;
before(async () => {
  ({ server, url } = await startServer());
  browser = await launch();
});
after(async () => {
  await browser?.close();
  server?.close();
});

// Runs `body(page)` in a page of a browser of its own (`locale`, `options` as launch takes
// them), the page's log printed when it fails.
async function inOwnBrowser(locale, options, body) {
  const own = await launch(locale, options);
  const page = await own.context.newPage();
  const log = watch(page);
  try {
    await body(page);
  } catch (e) {
    console.log(log.join("\n"));
    throw e;
  } finally {
    await page.close();
    await own.close();
  }
}

describe("the page's language", () => {
  const cases = [
    { name: "an English browser", locale: "en-US", query: "", language: "en" },
    { name: "?lang=en in a Chinese browser", locale: "zh-CN", query: "?lang=en", language: "en" },
    { name: "a Chinese browser", locale: "zh-CN", query: "", language: "zh" },
  ];
  for (const c of cases) {
    it(`follows ${c.name}`, () => inOwnBrowser(c.locale, {}, async (page) => {
      const s = await openMenu(page, url + c.query);
      assert.equal(s.language, c.language);
      assert.equal(await page.evaluate(() => document.documentElement.lang), c.language);
      assert.equal(await page.title(), titles[c.language]);
      await page.screenshot({ path: path.join(shots, `menu-${c.language}-${c.locale}.png`) });
    }));
  }

  it("names the page after the game in the language chosen in the settings", () => inOwnBrowser("en-US", {}, async (page) => {
    await openMenu(page, url);
    assert.equal(await page.title(), titles.en);
    // The settings come in over the menu; their language row steps to the next language.
    await tapElement(page, "Canvas/MainMenu/SettingsButton");
    await page.waitForTimeout(1500);
    await tapElementUntil(page, "Canvas/Settings/Panel/Rows/LANGUAGE/Step", (s) => s.language === "zh");
    await page.waitForFunction((title) => document.title === title, titles.zh);
    assert.equal(await page.evaluate(() => document.documentElement.lang), "zh");
  }));
});

describe("the page's motion", () => {
  // No stored choice: the browser's prefers-reduced-motion; a stored choice, either way, wins.
  const cases = [
    { name: "a browser asking for less motion", reducedMotion: "reduce", stored: null, expected: 1 },
    { name: "a browser asking for nothing", reducedMotion: "no-preference", stored: null, expected: 0 },
    { name: "a choice of motion in a browser asking for less", reducedMotion: "reduce", stored: 0, expected: 0 },
    { name: "a choice of less motion in a browser asking for nothing", reducedMotion: "no-preference", stored: 1, expected: 1 },
  ];
  for (const c of cases) {
    it(`follows ${c.name}`, () => inOwnBrowser("en-US", {}, async (page) => {
      await page.emulateMedia({ reducedMotion: c.reducedMotion });
      let s = await openMenu(page, url);
      if (c.stored !== null) {
        // The player's choice on the settings screen, kept in the page's storage.
        await tapElement(page, "Canvas/MainMenu/SettingsButton");
        await page.waitForTimeout(1500);
        const want = c.stored;
        await tapElementUntil(page, "Canvas/Settings/Panel/Rows/REDUCEDMOTION/Step", (t) => t.settings.REDUCEDMOTION === want);
        await page.reload();
        s = await openMenu(page, url);
        assert.equal(s.store.REDUCEDMOTION, c.stored);
      } else {
        assert.equal(s.store.REDUCEDMOTION, undefined, "the browser's preference is never stored");
      }
      assert.equal(s.settings.REDUCEDMOTION, c.expected);
    }));
  }
});

describe("the host's card at a phone's size", () => {
  const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 };
  for (const c of [{ locale: "en-US", game: "Block Match" }, { locale: "zh-CN", game: "方块消消乐" }]) {
    it(`holds its caption inside and names the game a click would open (${c.locale})`, () => inOwnBrowser(c.locale, phone, async (page) => {
      await openMenu(page, url);
      await page.waitForSelector("#host-panel .host-panel-caption span");
      const card = await page.evaluate(() => {
        const box = (el) => { const r = el.getBoundingClientRect(); return { l: r.left, t: r.top, r: r.right, b: r.bottom }; };
        const panel = document.getElementById("host-panel");
        return { card: box(panel), lines: [...panel.querySelectorAll(".host-panel-caption span")].map(box) };
      });
      assert.ok(card.lines.length >= 1 && card.lines.length <= 2, JSON.stringify(card));
      for (const line of card.lines) {
        assert.ok(line.l >= card.card.l && line.r <= card.card.r && line.t >= card.card.t && line.b <= card.card.b,
          `a caption line outside the card: ${JSON.stringify(card)}`);
      }
      await page.screenshot({ path: path.join(shots, `card-${c.locale}-phone.png`) });
      await page.click("#host-panel .host-panel-tile");
      await page.waitForFunction((game) => (document.getElementById("host-toast")?.textContent ?? "").includes(game), c.game);
      assert.ok((await state(page)).host.toasts.recent.some((t) => t.includes(c.game)));
    }));
  }
});

describe("the page's keys", () => {
  it("plays from the keyboard: Enter presses Play, Escape closes and pauses, Space fires", async () => {
    const page = await browser.context.newPage();
    const log = watch(page);
    try {
      await openMenu(page, url + "?lang=en");
      await page.keyboard.press("Enter");
      // The first game's tutorial comes in once the menu has left.
      let s = await waitFor(page, "a game started by Enter", (t) => t.gameState === "game" && !t.screens.MainMenu, 5000);
      if (s.screens.Tutorial) {
        await page.waitForTimeout(1500);
        await page.keyboard.press("Escape");
        s = await waitFor(page, "the tutorial closed by Escape", (t) => !t.screens.Tutorial && t.timeScale > 0, 5000);
      }
      await waitFor(page, "the first row in place", (t) => t.rows.length > 0 && t.ballsInPlay === 0, 10000);
      await page.keyboard.down("ArrowRight");
      await page.waitForTimeout(400);
      await page.keyboard.up("ArrowRight");
      await page.keyboard.press("Space");
      await waitFor(page, "balls fired by Space", (t) => t.ballsInPlay > 0, 5000);
      await page.keyboard.press("Escape");
      await waitFor(page, "the pause by Escape", (t) => t.screens.Pause && t.timeScale === 0, 5000);
      await page.waitForTimeout(1000);
      await page.screenshot({ path: path.join(shots, "pause-en-keys.png") });
    } catch (e) {
      console.log(log.join("\n"));
      throw e;
    } finally {
      await page.close();
    }
  });
});

describe("the game in a browser page", () => {
  it("plays a volley and keeps the records across a reload", async () => {
    const page = await browser.context.newPage();
    const log = watch(page);
    try {
      await openMenu(page, url);
      await page.screenshot({ path: path.join(shots, "menu.png") });
      const begin = await startGame(page);
      assert.equal(begin.ballsInPlay, 0);

      await drag(page, { x: 270, y: 450 }, { x: 190, y: 780 });
      await waitFor(page, "balls in flight", (s) => s.ballsInPlay > 0, 5000);
      await page.waitForTimeout(250);
      await page.screenshot({ path: path.join(shots, "volley.png") });

      // The turn ends when every ball is home and the next row has come in.
      const end = await waitFor(page, "the end of the turn",
        (s) => s.gameState !== "game" || (s.ballsInPlay === 0 && s.rows.length >= 2 && s.timeScale > 0), 30000);
      assert.ok(end.score >= 1, `score after a turn: ${end.score}`);
      assert.ok(end.store.HIGHSCORE >= 1, "the best score is stored");
      assert.equal(end.store.TUTORIALSHOWN, 1);

      // What the page has stored once the turn is kept (the run in progress included).
      await page.waitForTimeout(1000);
      const kept = await state(page);
      await page.reload();
      const again = await waitFor(page, "the main menu after a reload", (s) => s.screens && s.screens.MainMenu, 20000);
      if (kept.savedRun) assert.deepEqual(again.savedRun, kept.savedRun, "the run in progress is offered again");
      for (const [key, value] of Object.entries(kept.store)) {
        assert.deepEqual(again.store[key], value, `stored ${key} after a reload`);
      }
      assert.equal(again.highScore, end.highScore);
    } catch (e) {
      console.log(log.join("\n"));
      throw e;
    } finally {
      await page.close();
    }
  });

  it("shows the host's video as a page overlay; closed early it pays nothing, watched it pays 100 kept coins", async () => {
    const page = await browser.context.newPage();
    const log = watch(page);
    try {
      const menu = await openMenu(page, url);
      const coins = menu.store.SPECIALPOINTS ?? 0;
      await tapElement(page, buttons.reward);
      await page.waitForSelector("#host-overlay .host-close:not([disabled])");
      await page.screenshot({ path: path.join(shots, "video.png") });
      await page.click("#host-overlay .host-close");
      await page.waitForSelector("#host-overlay", { state: "detached" });
      await page.waitForFunction(() => (document.getElementById("host-toast")?.textContent ?? "").includes("观看完整视频"));
      assert.equal((await state(page)).store.SPECIALPOINTS ?? 0, coins, "a video closed early pays nothing");

      // With the page's ads set to play to their end, the reward is paid and stored.
      await page.goto(url + "?ads=watch");
      await waitFor(page, "the main menu", (s) => s.screens && s.screens.MainMenu && s.screenSpawnsEnded?.MainMenu !== false, 20000);
      await tapElement(page, buttons.reward);
      await waitFor(page, "the reward", (s) => (s.store.SPECIALPOINTS ?? 0) === coins + 100 && !s.host.overlay, 15000);
      await page.reload();
      const again = await waitFor(page, "the main menu after a reload", (s) => s.screens && s.screens.MainMenu, 20000);
      assert.equal(again.store.SPECIALPOINTS, coins + 100);
    } catch (e) {
      console.log(log.join("\n"));
      throw e;
    } finally {
      await page.close();
    }
  });

  it("runs on when a host call into the page throws", async () => {
    const page = await browser.context.newPage();
    const log = watch(page);
    try {
      await openMenu(page, url);
      await page.evaluate(() => {
        window.brickshotHost.toast = () => { throw new Error("toast broke"); };
        window.brickshotHost.overlay = () => { throw new Error("overlay broke"); };
      });
      // Without the page's overlay the video cannot be closed by hand: the game must still run.
      await tapElement(page, buttons.reward);
      await page.waitForTimeout(500);
      const before = (await state(page)).frameCount;
      await page.waitForTimeout(300);
      assert.ok((await state(page)).frameCount > before, "frames go on");
      assert.ok(log.some((l) => l.includes("overlay failed")), log.join("\n"));
      assert.ok(!log.some((l) => l.startsWith("pageerror")), log.join("\n"));
    } finally {
      await page.close();
    }
  });

  it("starts with a malformed page address and says what it ignored", async () => {
    const page = await browser.context.newPage();
    const log = watch(page);
    try {
      await openMenu(page, url + "?%E0%A4%A=1&clickid=%ZZ&seed=7x&speed=3&lang=en&=&&plain");
      assert.ok(log.some((l) => l.includes("malformed launch option")), log.join("\n"));
      // The game checks the values of its own options and leaves out only what it cannot take.
      assert.ok(log.some((l) => l.includes("ignoring seed")), log.join("\n"));
      assert.ok(log.some((l) => l.includes("ignoring speed (--speed needs 1, 2, 4 or 8")), log.join("\n"));
      assert.equal((await state(page)).language, "en");
      assert.ok(!log.some((l) => l.startsWith("pageerror")), log.join("\n"));
    } finally {
      await page.close();
    }
  });

  it("runs on when local storage refuses saves, and keeps what was stored", async () => {
    const page = await browser.context.newPage();
    const before = (await (async () => { await openMenu(page, url); return state(page); })()).store;
    await page.close();
    assert.ok(Object.keys(before).length > 0, "the first test left records");

    const refusing = await browser.context.newPage();
    const log = watch(refusing);
    // A full or disabled storage (a private window) throws on every call.
    await refusing.addInitScript(() => {
      const refuse = () => { throw new DOMException("storage refused", "QuotaExceededError"); };
      Storage.prototype.setItem = refuse;
      Storage.prototype.getItem = refuse;
    });
    try {
      await openMenu(refusing, url);
      await startGame(refusing);
      assert.ok(log.some((l) => l.includes("local storage")), log.join("\n"));
      assert.ok(!log.some((l) => l.startsWith("pageerror")), log.join("\n"));
    } finally {
      await refusing.close();
    }

    const later = await browser.context.newPage();
    try {
      const s = await openMenu(later, url).then(() => state(later));
      for (const [key, value] of Object.entries(before)) assert.deepEqual(s.store[key], value, `stored ${key}`);
    } finally {
      await later.close();
    }
  });
});
