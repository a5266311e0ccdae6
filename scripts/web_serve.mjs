// Serves a built page folder on the loopback address: `node web_serve.mjs DIR [PORT]`.
// Port 0 picks a free one; the first line printed is the URL. Only regular files whose real
// path lies inside DIR are served (a symbolic link leading out of it is not), GET and HEAD only,
// gzip when the browser asks for it, with an ETag so that a revalidation costs a few bytes. No
// request can stop the server: every failure is answered (400, 404, 405, 500) and logged, and
// connections that stay silent or send their request too slowly are closed (the timeouts below).
import http from "node:http";
import fs from "node:fs/promises";
import path from "node:path";
import zlib from "node:zlib";
import { promisify } from "node:util";

const gzip = promisify(zlib.gzip);

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm", ".data": "application/octet-stream",
  ".png": "image/png", ".svg": "image/svg+xml", ".json": "application/json",
  ".webmanifest": "application/manifest+json", ".css": "text/css",
};
// Already compressed: gzip would only cost time.
const stored = new Set([".png"]);

// A connection that neither sends nor takes a byte for this long is closed: one opened and never
// used, a kept-alive one between requests, a client that stopped reading its answer.
export const idleTimeoutMs = 5000;
// How long a request may take to arrive from its first byte (Node's headers and request timeouts;
// the server reads no bodies, so the headers are the request). Answered with 408 and closed.
export const requestTimeoutMs = 3000;
// How often Node looks for requests past requestTimeoutMs.
const timeoutCheckMs = 1000;

class HttpError extends Error {
  constructor(status, why) {
    super(why);
    this.status = status;
  }
}

// The file a request target names, as a path relative to the folder; throws HttpError(400) for
// a target that is not a clean path.
function requestedName(url) {
  let pathname;
  try {
    pathname = decodeURIComponent(new URL(url, "http://page.invalid/").pathname);
  } catch {
    throw new HttpError(400, "malformed request target");
  }
  if (pathname.includes("\0")) throw new HttpError(400, "NUL byte in the path");
  if (pathname.endsWith("/")) pathname += "index.html";
  // URL parsing has resolved "." and ".." already; what is left is below the folder.
  return path.normalize(pathname).replace(/^[/\\]+/, "");
}

function inside(folder, file) {
  return file === folder || file.startsWith(folder + path.sep);
}

// Bytes and ETag of each file version, plain and compressed, made once per version.
function fileCache() {
  const entries = new Map();
  return async function load(real, stat, wantGzip) {
    const tag = `${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}`;
    let entry = entries.get(real);
    if (!entry || entry.tag !== tag) {
      entry = { tag, plain: await fs.readFile(real), gzipped: null };
      entries.set(real, entry);
    }
    if (!wantGzip || stored.has(path.extname(real))) return { body: entry.plain, etag: `"${tag}"`, encoding: null };
    entry.gzipped ??= await gzip(entry.plain, { level: 9 });
    return { body: entry.gzipped, etag: `"${tag}-gz"`, encoding: "gzip" };
  };
}

function acceptsGzip(header) {
  return (header ?? "").split(",").some((part) => {
    const [coding, ...params] = part.trim().split(";");
    const q = params.map((p) => p.trim()).find((p) => p.startsWith("q="));
    return coding.trim().toLowerCase() === "gzip" && (!q || Number(q.slice(2)) > 0);
  });
}

/// Serves `dir` on 127.0.0.1:`listenPort`; calls onReady(server, url) once listening. The
/// server's sentBytes() is what it has written to its clients so far, headers included.
/// `log` receives one line per failed request (default: stderr).
export function serve(dir, listenPort, onReady, { log = (line) => console.error(line) } = {}) {
  const load = fileCache();
  let folder = null;  // the real path of dir, read once

  async function answer(req, res) {
    if (req.method !== "GET" && req.method !== "HEAD") {
      throw Object.assign(new HttpError(405, `method ${req.method}`), { headers: { Allow: "GET, HEAD" } });
    }
    const name = requestedName(req.url);
    folder ??= await fs.realpath(dir);
    let real, stat;
    try {
      real = await fs.realpath(path.join(folder, name));
      stat = await fs.stat(real);
    } catch (e) {
      if (e.code === "ENOENT" || e.code === "ENOTDIR" || e.code === "ELOOP" || e.code === "ENAMETOOLONG") {
        throw new HttpError(404, "no such file");
      }
      throw e;
    }
    if (!inside(folder, real)) throw new HttpError(404, `leads out of the folder to ${real}`);
    if (!stat.isFile()) throw new HttpError(404, "not a regular file");

    const { body, etag, encoding } = await load(real, stat, acceptsGzip(req.headers["accept-encoding"]));
    const headers = {
      "Content-Type": types[path.extname(real)] ?? "application/octet-stream",
      // Always revalidated: a new build is seen at once, an unchanged file costs a 304.
      "Cache-Control": "no-cache",
      ETag: etag,
      Vary: "Accept-Encoding",
    };
    if (encoding) headers["Content-Encoding"] = encoding;
    if (req.headers["if-none-match"]?.split(",").some((t) => t.trim() === etag)) {
      res.writeHead(304, headers).end();
      return;
    }
    headers["Content-Length"] = body.length;
    res.writeHead(200, headers);
    res.end(req.method === "HEAD" ? undefined : body);
  }

  function fail(req, res, e) {
    const status = e instanceof HttpError ? e.status : 500;
    log(`web_serve: ${req.method} ${JSON.stringify(req.url)}: ${status} ${e instanceof HttpError ? e.message : e.stack ?? e}`);
    if (res.headersSent) {
      res.destroy();
      return;
    }
    res.writeHead(status, { "Content-Type": "text/plain; charset=utf-8", ...(e.headers ?? {}) });
    res.end(`${status} ${http.STATUS_CODES[status]}\n`);
  }

  let sentByClosed = 0;
  const open = new Set();
  const timeouts = { headersTimeout: requestTimeoutMs, requestTimeout: requestTimeoutMs, keepAliveTimeout: idleTimeoutMs,
                     connectionsCheckingInterval: timeoutCheckMs };
  const server = http.createServer(timeouts, (req, res) => {
    answer(req, res).catch((e) => {
      try {
        fail(req, res, e);
      } catch (again) {
        log(`web_serve: cannot answer ${JSON.stringify(req.url)}: ${again}`);
        res.destroy();
      }
    });
  });
  // Without a listener for "timeout", Node closes the silent socket.
  server.setTimeout(idleTimeoutMs);
  server.on("connection", (socket) => {
    open.add(socket);
    socket.on("close", () => {
      sentByClosed += socket.bytesWritten;
      open.delete(socket);
    });
  });
  // A request Node cannot even parse (bad request line, header overflow) is answered too, and
  // one that did not arrive in time.
  server.on("clientError", (e, socket) => {
    const late = e.code === "ERR_HTTP_REQUEST_TIMEOUT";
    // A connection opened and never used (a browser's spare one) is no failure: it just goes.
    if (late && socket.bytesRead === 0) {
      socket.destroy();
      return;
    }
    log(`web_serve: ${late ? "request not complete in time" : "unreadable request"}: ${e.code ?? e.message}`);
    const status = late ? "408 Request Timeout" : "400 Bad Request";
    if (socket.writable && !socket.destroyed) socket.end(`HTTP/1.1 ${status}\r\nConnection: close\r\n\r\n`);
    else socket.destroy();
  });
  server.sentBytes = () => [...open].reduce((sum, s) => sum + s.bytesWritten, sentByClosed);
  server.listen(listenPort, "127.0.0.1", () => onReady(server, `http://127.0.0.1:${server.address().port}/`));
  return server;
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const root = path.resolve(process.argv[2] ?? ".");
  const port = Number(process.argv[3] ?? 8765);
  serve(root, port, (_server, url) => {
    console.log(url);
    console.log(`serving ${root}; Ctrl-C stops`);
  });
}
