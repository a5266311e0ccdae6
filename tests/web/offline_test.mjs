// The page as an installed app in headless Chromium: installable (a valid manifest, an active
// service worker), started with the network cut after one visit, and a second build served
// later taking the place of the one kept. It runs on a copy of the page's folder, which the
// last case changes as a new build would.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { launch, openMenu, root, site, startServer, watch } from "./page_driver.mjs";

const tmp = fs.mkdtempSync(path.join(os.tmpdir(), "brickshot-offline-"));
const copy = path.join(tmp, "page");
fs.cpSync(site, copy, { recursive: true });

// The version of the worker the copy's folder holds now.
function servedVersion() {
  return fs.readFileSync(path.join(copy, "sw.js"), "utf8").match(/const version = "([0-9a-f]+)"/)[1];
}

// The names of the page's caches, once the worker of `version` controls the page and its
// cache is the only one left.
async function kept(page, version, ms = 20000) {
  const end = Date.now() + ms;
  let last;
  while (Date.now() < end) {
    last = await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      return { state: registration?.active?.state, controlled: !!navigator.serviceWorker.controller,
               caches: await caches.keys() };
    });
    if (last.state === "activated" && last.controlled && last.caches.includes("brickshot-" + version) &&
        last.caches.length === 1) return last.caches;
    await page.waitForTimeout(100);
  }
  throw new Error(`the worker of ${version} did not take over: ${JSON.stringify(last)}`);
}

let server, url, browser, requests = 0;
before(async () => {
  ({ server, url } = await startServer(copy));
  server.on("request", () => { requests += 1; });
  browser = await launch();
});
after(async () => {
  await browser?.close();
  server?.close();
  fs.rmSync(tmp, { recursive: true, force: true });
});

describe("the page as an installed app", () => {
  it("is installable: its manifest is valid and its service worker keeps the page", async () => {
    const page = await browser.context.newPage();
    const log = watch(page);
    try {
      await openMenu(page, url);
      await kept(page, servedVersion());
      const cdp = await browser.context.newCDPSession(page);
      const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
      assert.deepEqual(installabilityErrors, []);
      const manifest = await cdp.send("Page.getAppManifest");
      assert.deepEqual(manifest.errors, []);
      const data = JSON.parse(manifest.data);
      assert.equal(data.orientation, "portrait");
      // An English player installing it reads English: the game's name, its language, its words.
      assert.equal(data.name, "Brickshot");
      assert.equal(data.short_name, "Brickshot");
      assert.equal(data.lang, "en");
      assert.match(data.description, /^[\x20-\x7e]+$/, "the description is English");
      for (const size of ["192x192", "512x512"]) assert.ok(data.icons.some((i) => i.sizes === size), `an icon of ${size}`);
      // The icons the document names are there.
      const icons = await page.evaluate(() => Promise.all([...document.querySelectorAll("link[rel~=icon]")]
        .map((l) => fetch(l.href).then((r) => r.status))));
      assert.ok(icons.length > 0 && icons.every((status) => status === 200), String(icons));
      assert.ok(!log.some((l) => l.includes("cannot be kept")), log.join("\n"));
    } finally {
      await page.close();
    }
  });

  it("starts with the network cut after one visit", async () => {
    const before = requests;
    await browser.context.setOffline(true);
    const page = await browser.context.newPage();
    const log = watch(page);
    try {
      const menu = await openMenu(page, url + "?seed=5");
      assert.equal(menu.gameState, "menu");
      assert.equal(requests, before, "nothing reached the server");
    } catch (e) {
      console.log(log.join("\n"));
      throw e;
    } finally {
      await page.close();
      await browser.context.setOffline(false);
    }
  });

  it("takes a second build served later in place of the one it kept", async () => {
    let page = await browser.context.newPage();
    const first = servedVersion();
    await openMenu(page, url);
    await kept(page, first);
    await page.close();

    // The second build: another page document, and its worker stamped as the build does.
    const index = path.join(copy, "index.html");
    fs.writeFileSync(index, fs.readFileSync(index, "utf8").replace("<head>", '<head>\n<meta name="brickshot-build" content="second">'));
    const stamp = spawnSync("cmake", [`-DPAGE=${copy}`, `-DTEMPLATE=${path.join(root, "src/platform/web/page/service_worker.js")}`,
                                      "-P", path.join(root, "cmake/page_stamp.cmake")], { encoding: "utf8" });
    assert.equal(stamp.status, 0, stamp.stderr);
    const second = servedVersion();
    assert.notEqual(second, first);

    // The browser's check for a new worker, as on a later visit. (Chromium holds that check
    // back for about a minute while a game page is open, so none is.)
    page = await browser.context.newPage();
    try {
      await page.goto("about:blank");
      const cdp = await browser.context.newCDPSession(page);
      // The first build's worker leaves once the second's is active.
      const replaced = new Promise((resolve) => cdp.on("ServiceWorker.workerVersionUpdated", ({ versions }) => {
        if (versions.some((v) => v.status === "redundant")) resolve();
      }));
      await cdp.send("ServiceWorker.enable");
      await cdp.send("ServiceWorker.updateRegistration", { scopeURL: url });
      await replaced;
      await openMenu(page, url);
      await page.waitForSelector('meta[name="brickshot-build"][content="second"]', { state: "attached" });
      // The first build's cache went with its worker.
      await kept(page, second);

      // And the second build is the one that starts offline.
      await browser.context.setOffline(true);
      await page.reload();
      await openMenu(page, url);
      assert.equal(await page.locator('meta[name="brickshot-build"]').getAttribute("content"), "second");
    } finally {
      await browser.context.setOffline(false);
      await page.close();
    }
  });
});
