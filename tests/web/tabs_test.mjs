// Two tabs of one browser profile share the page's one store. A player leaves a tab at the menu,
// plays in a second one to a best, coins and a kept run, pauses, goes back to the first and
// presses Play: a new tab must still show the second tab's best, coins and kept run. Played
// with the browser's Web Locks (one tab plays, another says so) and without them (a browser or
// an older page that takes no lock), where the store itself refuses to write a copy older than
// what the item holds.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import {
  atMenu, buttons, centreOf, drag, launch, openMenu, startGame, startServer, state, tap, tapElement, waitFor, watch,
} from "./page_driver.mjs";

let server, url;
before(async () => {
  ({ server, url } = await startServer());
});
after(() => server?.close());

// Plays volleys until the score is at least `score` and the run is kept at it.
async function playTo(page, score) {
  for (;;) {
    const s = await waitFor(page, "the aim", (t) => t.gameState === "game" && t.ballsInPlay === 0 && t.timeScale > 0);
    if (s.score >= score && s.savedRun?.present && s.savedRun.score === s.score) return s;
    await drag(page, { x: 270, y: 450 }, { x: 190, y: 780 });
    await waitFor(page, "balls in flight", (t) => t.ballsInPlay > 0, 5000);
    await waitFor(page, "the next turn", (t) => t.gameState !== "game" || (t.score > s.score && t.ballsInPlay === 0), 30000);
  }
}

// The page's notice that another tab plays, or null.
const notice = (page) => page.evaluate(() => document.getElementById("other-tab")?.textContent ?? null);

describe("two tabs of one profile", () => {
  const cases = [
    { name: "one tab plays, the other says so and takes over when asked or when the first closes", locks: true },
    { name: "without Web Locks, a tab holding an older copy of the store does not write it", locks: false },
  ];
  for (const c of cases) {
    it(c.name, async () => {
      const browser = await launch("en-US");
      if (!c.locks) {
        await browser.context.addInitScript(() =>
          Object.defineProperty(Navigator.prototype, "locks", { get: () => undefined, configurable: true }));
      }
      const first = await browser.context.newPage();
      const second = await browser.context.newPage();
      const logs = [watch(first), watch(second)];
      try {
        await openMenu(first, url);
        await second.goto(url + "?ads=watch&speed=4");
        if (c.locks) {
          await second.waitForSelector("#other-tab button");
          assert.match(await notice(second), /another tab/);
          assert.equal(await state(second), null, "a waiting tab runs no game");
          await second.click("#other-tab button");
          // The first tab stops and waits in turn.
          await first.waitForSelector("#other-tab button", { timeout: 20000 });
        }
        await waitFor(second, "the main menu", atMenu, 20000);
        assert.equal(await notice(second), null);
        const playAt = await centreOf(second, buttons.play);
        await tapElement(second, buttons.reward);
        await waitFor(second, "the reward", (s) => s.store.SPECIALPOINTS === 100 && !s.host.overlay, 15000);
        await startGame(second);
        await playTo(second, 3);
        await second.keyboard.press("Escape");
        const played = await waitFor(second, "the pause", (s) => s.screens.Pause && s.timeScale === 0, 5000);
        // The video's 100 coins, and any picked up in play.
        assert.ok(played.store.SPECIALPOINTS >= 100);

        // Back in the first tab, the player presses Play where the menu shows it.
        const reloaded = first.waitForEvent("load", { timeout: 5000 }).catch(() => null);
        await tap(first, playAt.x, playAt.y);
        if (c.locks) {
          await first.waitForTimeout(1000);
          assert.equal(await state(first), null, "the first tab still waits");
          assert.match(await notice(first), /another tab/);
        } else if (await reloaded) {
          // Its first write found the item changed: it reloaded, and reads what the item holds.
          const again = await waitFor(first, "the main menu after the reload", atMenu, 20000);
          assert.equal(again.store.SPECIALPOINTS, played.store.SPECIALPOINTS);
        }

        await second.close();
        if (c.locks) {
          // The waiting tab starts by itself once the playing one is gone, with what it left.
          const s = await waitFor(first, "the game in the first tab", atMenu, 20000);
          assert.equal(await notice(first), null);
          assert.equal(s.highScore, played.highScore);
        }
        await first.close();

        const fresh = await browser.context.newPage();
        logs.push(watch(fresh));
        const s = await openMenu(fresh, url);
        assert.equal(s.highScore, played.highScore, "the best");
        assert.equal(s.lifetimeScore, played.lifetimeScore, "the lifetime score");
        assert.equal(s.store.SPECIALPOINTS, played.store.SPECIALPOINTS, "the coins");
        assert.deepEqual(s.savedRun, played.savedRun, "the kept run");
        await fresh.close();
      } catch (e) {
        console.log(logs.map((l) => l.join("\n")).join("\n----\n"));
        throw e;
      } finally {
        await browser.close();
      }
    });
  }
});
