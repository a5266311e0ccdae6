// The first drawn frame of two or more page folders, their first visits interleaved: this
// machine's speed drifts by up to two times within minutes, so figures taken one folder after
// the other compare the moments more than the builds.
//   node bench/web_first_frame_ab.mjs [--visits N] FOLDER FOLDER...
// Each visit opens the page in a new browser profile (nothing cached) and reads the page's own
// mark of the end of its first frame, as bench/web_bench.mjs does.
import fs from "node:fs";
import http from "node:http";
import path from "node:path";

const driverPath = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../tests/web/page_driver.mjs");
const { launch, median, startServer } = await import(driverPath);

const args = process.argv.slice(2);
let visits = 12;
const folders = [];
for (let i = 0; i < args.length; ++i) {
  if (args[i] === "--visits") visits = Number(args[++i]);
  else folders.push(path.resolve(args[i]));
}
if (folders.length < 2 || !(visits > 0)) {
  console.error("usage: node bench/web_first_frame_ab.mjs [--visits N] FOLDER FOLDER...");
  process.exit(2);
}
for (const folder of folders) {
  if (!fs.existsSync(path.join(folder, "index.html"))) {
    console.error(`${folder}: no page folder (no index.html)`);
    process.exit(2);
  }
}

const servers = [];
for (const folder of folders) {
  const served = await startServer(folder);
  // A static host keeps its compressed copies ready: the server makes its own once, before timing.
  const files = fs.readdirSync(folder, { recursive: true }).filter((f) => fs.statSync(path.join(folder, f)).isFile());
  await Promise.all(files.map((f) => new Promise((resolve) => {
    http.get(new URL(f, served.url), { headers: { "Accept-Encoding": "gzip" } }, (res) => res.resume().on("end", resolve));
  })));
  servers.push(served);
}

const times = folders.map(() => []);
try {
  for (let i = 0; i < visits; ++i) {
    for (let k = 0; k < folders.length; ++k) {
      const browser = await launch();
      try {
        const page = await browser.context.newPage();
        await page.goto(servers[k].url);
        await page.waitForFunction(() => performance.getEntriesByName("brickshot-first-frame").length > 0, null, { polling: 10 });
        times[k].push(await page.evaluate(() => performance.getEntriesByName("brickshot-first-frame")[0].startTime));
      } finally {
        await browser.close();
      }
    }
  }
} finally {
  for (const s of servers) s.server.close();
}

const base = median(times[0]);
folders.forEach((folder, k) => {
  const m = median(times[k]);
  const sorted = [...times[k]].sort((a, b) => a - b).map((t) => t.toFixed(0)).join(", ");
  console.log(`${folder}: first drawn frame median ${m.toFixed(0)} ms` + (k > 0 ? `, ${(m / base).toFixed(2)} of the first` : "") +
              ` (${sorted})`);
});
