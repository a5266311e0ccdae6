// The page server against hostile and odd requests: it answers each one and keeps serving, it
// serves only regular files really inside its folder, it compresses and revalidates, and it
// closes connections that stay silent.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import net from "node:net";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { idleTimeoutMs, requestTimeoutMs, serve } from "../../scripts/web_serve.mjs";

function start(dir) {
  const log = [];
  return new Promise((resolve) =>
    serve(dir, 0, (server, url) => resolve({ server, port: new URL(url).port, log }), { log: (l) => log.push(l) }));
}

// One request with the target sent as it is (no client-side normalising).
function request(port, target, { method = "GET", headers = {} } = {}) {
  return new Promise((resolve, reject) => {
    const req = http.request({ host: "127.0.0.1", port, path: target, method, headers, agent: false }, (res) => {
      const chunks = [];
      res.on("data", (c) => chunks.push(c));
      res.on("end", () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    });
    req.on("error", reject);
    // A server that stopped answering fails the test instead of holding it.
    req.setTimeout(10000, () => req.destroy(new Error(`no answer to ${method} ${target}`)));
    req.end();
  });
}

// Fails unless `promise` settles within `ms`.
function within(promise, ms, what) {
  let timer;
  const late = new Promise((_, reject) => { timer = setTimeout(() => reject(new Error(`${what}: not within ${ms} ms`)), ms); });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

// Bytes written straight to the socket, for requests no HTTP client would send; the answer once
// the server closes the connection.
function raw(port, text) {
  return new Promise((resolve) => {
    const socket = net.connect(Number(port), "127.0.0.1", () => socket.write(text));
    let answer = "";
    socket.on("data", (d) => { answer += d; });
    socket.on("close", () => resolve(answer));
    socket.on("error", () => resolve(answer));
  });
}

describe("the page server", () => {
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), "brickshot-serve-"));
  const page = path.join(tmp, "page");
  const script = "console.log('the game');\n".repeat(2000);
  let s;
  before(async () => {
    // The page's folder, and beside it what must never be served: a build tree and a secret.
    fs.mkdirSync(path.join(page, "sub"), { recursive: true });
    fs.writeFileSync(path.join(page, "index.html"), "<!doctype html><title>page</title>\n");
    fs.writeFileSync(path.join(page, "game.js"), script);
    fs.writeFileSync(path.join(page, "picture.png"), Buffer.alloc(4096, 7));
    fs.writeFileSync(path.join(page, "big.wasm"), Buffer.alloc(8 << 20, 1));
    fs.mkdirSync(path.join(tmp, "game"));
    fs.writeFileSync(path.join(tmp, "game", "CMakeCache.txt"), "CMAKE_HOME_DIRECTORY=/home/someone\n");
    fs.writeFileSync(path.join(tmp, "secret.txt"), "secret\n");
    fs.symlinkSync(path.join(tmp, "secret.txt"), path.join(page, "outside"));
    fs.symlinkSync("/etc/hostname", path.join(page, "hostname"));
    fs.symlinkSync(path.join(tmp, "game"), path.join(page, "tree"));
    fs.symlinkSync("game.js", path.join(page, "inner.js"));
    fs.symlinkSync(path.join(tmp, "nothing"), path.join(page, "dangling"));
    execFileSync("mkfifo", [path.join(page, "fifo")]);
    s = await start(page);
  });
  after(() => {
    s?.server.close();
    fs.rmSync(tmp, { recursive: true, force: true });
  });

  it("answers every malformed or hostile request and keeps serving", async () => {
    const cases = [
      ["a NUL byte after the name", "/index.html%00", 400],
      ["a NUL byte alone", "/%00", 400],
      ["a broken percent escape", "/%E0%A4%A", 400],
      ["dot segments to the build tree", "/../game/CMakeCache.txt", 404],
      ["encoded dot segments", "/%2e%2e/game/CMakeCache.txt", 404],
      ["encoded slashes", "/..%2Fgame%2FCMakeCache.txt", 404],
      ["a link to a file outside", "/outside", 404],
      ["a link to the system's files", "/hostname", 404],
      ["a link to the build tree", "/tree/CMakeCache.txt", 404],
      ["a dangling link", "/dangling", 404],
      ["a folder", "/sub", 404],
      ["a named pipe", "/fifo", 404],
      ["a folder without index.html", "/sub/", 404],
      ["a missing file", "/nothing.js", 404],
      ["a name too long for the system", "/" + "a".repeat(5000), 404],
    ];
    for (const [what, target, status] of cases) {
      const res = await request(s.port, target);
      assert.equal(res.status, status, `${what}: ${target}`);
      assert.ok(!res.body.includes("secret") && !res.body.includes("CMAKE_HOME"), what);
    }
    assert.equal((await request(s.port, "/", { method: "POST" })).status, 405);
    assert.match(await raw(s.port, "GET /\x01 HTTP/1.1\r\n\r\n"), /^HTTP\/1\.1 400/);

    // Every failure left one line, with its status.
    for (const [, , status] of cases) assert.ok(s.log.some((l) => l.includes(` ${status} `)), s.log.join("\n"));
    assert.ok(s.log.length >= cases.length + 2, s.log.join("\n"));
    assert.equal((await request(s.port, "/index.html")).status, 200, "still serving");
  });

  it("serves the page's own files, a link inside the folder included, and keeps serving when a client hangs up", async () => {
    for (const target of ["/", "/index.html?seed=7#x", "/game.js", "/inner.js", "http://elsewhere.invalid/game.js"]) {
      assert.equal((await request(s.port, target)).status, 200, target);
    }
    // A client that hangs up in the middle of a large answer.
    await new Promise((resolve) => {
      const req = http.get({ host: "127.0.0.1", port: s.port, path: "/big.wasm", agent: false }, (res) => {
        res.once("data", () => { req.destroy(); resolve(); });
      });
      req.on("error", resolve);
    });
    assert.equal((await request(s.port, "/big.wasm", { method: "HEAD" })).headers["content-length"], String(8 << 20));
  });

  it("sends gzip only when asked, and a 304 for a file the browser holds", async () => {
    const plain = await request(s.port, "/game.js");
    assert.equal(plain.headers["content-encoding"], undefined);
    assert.equal(plain.body.toString(), script);

    const packed = await request(s.port, "/game.js", { headers: { "Accept-Encoding": "br, gzip;q=0.8" } });
    assert.equal(packed.headers["content-encoding"], "gzip");
    assert.equal(packed.headers.vary, "Accept-Encoding");
    assert.ok(packed.body.length < script.length / 10, `${packed.body.length} bytes sent for ${script.length}`);
    assert.equal(zlib.gunzipSync(packed.body).toString(), script);

    const refused = await request(s.port, "/game.js", { headers: { "Accept-Encoding": "gzip;q=0" } });
    assert.equal(refused.headers["content-encoding"], undefined);
    // A picture is already compressed.
    const picture = await request(s.port, "/picture.png", { headers: { "Accept-Encoding": "gzip" } });
    assert.equal(picture.headers["content-encoding"], undefined);

    const again = await request(s.port, "/game.js", {
      headers: { "Accept-Encoding": "gzip", "If-None-Match": packed.headers.etag },
    });
    assert.equal(again.status, 304);
    assert.equal(again.body.length, 0);
    // The plain copy's tag does not stand for the compressed one.
    assert.notEqual(plain.headers.etag, packed.headers.etag);
    assert.equal((await request(s.port, "/game.js", { headers: { "If-None-Match": packed.headers.etag } })).status, 200);
  });

  it("closes connections that say nothing, send their request too slowly or stay idle after it, and serves meanwhile",
     async () => {
    const closed = [];
    const track = (promise) => promise.then((answer) => { closed.push(answer); return answer; });
    const silent = Array.from({ length: 200 }, () => track(raw(s.port, "")));
    const partial = track(raw(s.port, "GET /index.html HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
    const keptAlive = track(raw(s.port, "GET /index.html HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
    // A real request is answered while they are all still open.
    assert.equal((await request(s.port, "/game.js")).status, 200);
    assert.equal(closed.length, 0, "no connection was closed before its time");

    // Node checks its timeouts every second; the rest is room for a busy machine.
    const bound = idleTimeoutMs + 5000;
    const answers = await within(Promise.all([...silent, partial, keptAlive]), bound, "every idle connection closed");
    assert.ok(answers.slice(0, silent.length).every((a) => a === ""), "a silent connection is closed without an answer: " + JSON.stringify([...new Set(answers.slice(0, silent.length))]));
    assert.match(await partial, /^HTTP\/1\.1 408 /, `a request not complete within ${requestTimeoutMs} ms`);
    assert.match(await keptAlive, /^HTTP\/1\.1 200 /);
    assert.equal((await request(s.port, "/index.html")).status, 200, "still serving");
  });

  it("answers 500 and logs when its folder is gone, and still answers later", async () => {
    const gone = await start(path.join(tmp, "no-such-folder"));
    try {
      for (let i = 0; i < 2; ++i) assert.equal((await request(gone.port, "/index.html")).status, 500);
      assert.ok(gone.log.length === 2 && gone.log.every((l) => l.includes("500")), gone.log.join("\n"));
    } finally {
      gone.server.close();
    }
  });
});
