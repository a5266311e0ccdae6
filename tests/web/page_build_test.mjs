// The page's build steps on small fixtures: the font cut to the game's texts (a text it cannot
// draw fails the build) and the service worker's stamp (any change to the page, a new worker).
import { after, describe, it } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { root } from "./page_driver.mjs";

const tmp = fs.mkdtempSync(path.join(os.tmpdir(), "brickshot-page-build-"));
after(() => fs.rmSync(tmp, { recursive: true, force: true }));
const font = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

function cut(name, files) {
  const dir = path.join(tmp, name);
  fs.mkdirSync(dir, { recursive: true });
  for (const [file, text] of Object.entries(files)) fs.writeFileSync(path.join(dir, file), text);
  const out = path.join(dir, "out", "cut.ttf");
  const chars = path.join(dir, "chars.txt");
  const run = spawnSync("/usr/bin/python3", [path.join(root, "scripts", "cut_font.py"), "--font", font, "--out", out,
                                              "--chars", chars, dir], { encoding: "utf8" });
  return { ...run, out, chars: fs.existsSync(chars) ? fs.readFileSync(chars, "utf8") : "" };
}

describe("the page's font", () => {
  it("keeps the characters of the data's strings, the code's literals and ASCII, and no others", () => {
    const run = cut("texts", {
      "scene.json": JSON.stringify({ objects: [{ name: "Title", components: [{ type: "TextMesh", text: "砖块" }] }] }),
      // A string table as the game may keep one, nested.
      "strings.json": JSON.stringify({ zh: { play: "开始" }, en: { play: "Play" } }),
      "label.cpp": '// 注释\nconst char* a = "\\xC3\\x97" "选择"; char c = \'"\'; /* 不要 */ auto r = R"(原文)";\n',
    });
    assert.equal(run.status, 0, run.stderr);
    assert.ok(fs.statSync(run.out).size < 100000);
    for (const ch of "砖块开始×选择原文AZaz09~ ") assert.ok(run.chars.includes(ch), `keeps ${ch}`);
    for (const ch of "注释不要") assert.ok(!run.chars.includes(ch), `leaves out ${ch}, which is in a comment`);
  });

  it("fails, naming the character and its file, when the font cannot draw a text", () => {
    const run = cut("missing", { "shop.json": JSON.stringify({ text: "好😀" }) });
    assert.notEqual(run.status, 0);
    assert.match(run.stderr, /U\+1F600/);
    assert.match(run.stderr, /shop\.json/);
    assert.ok(!fs.existsSync(run.out), "no cut font is left behind");
  });
});

describe("the service worker's stamp", () => {
  const page = path.join(tmp, "page");
  const template = path.join(root, "src", "platform", "web", "page", "service_worker.js");
  function stamp() {
    const run = spawnSync("cmake", [`-DPAGE=${page}`, `-DTEMPLATE=${template}`, "-P", path.join(root, "cmake", "page_stamp.cmake")],
                          { encoding: "utf8" });
    assert.equal(run.status, 0, run.stderr);
    const worker = fs.readFileSync(path.join(page, "sw.js"), "utf8");
    return { version: worker.match(/const version = "([0-9a-f]{16})";/)[1], files: JSON.parse(worker.match(/const files = (\[.*\]);/)[1]) };
  }

  it("lists every other file of the page, and a change to any of them makes a new version", () => {
    fs.mkdirSync(path.join(page, "icons"), { recursive: true });
    fs.writeFileSync(path.join(page, "index.html"), "one");
    fs.writeFileSync(path.join(page, "icons", "a.png"), "png");
    const first = stamp();
    assert.deepEqual(first.files, ["icons/a.png", "index.html"]);
    assert.equal(stamp().version, first.version, "the same files, the same version");
    fs.writeFileSync(path.join(page, "icons", "a.png"), "png2");
    assert.notEqual(stamp().version, first.version);
  });
});
