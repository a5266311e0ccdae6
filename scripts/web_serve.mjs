// Serves a built page folder on the loopback address: `node web_serve.mjs DIR [PORT]`.
// Port 0 picks a free one; the first line printed is the URL. Only files inside DIR are served.
import http from "node:http";
import fs from "node:fs";
import path from "node:path";

const root = path.resolve(process.argv[2] ?? ".");
const port = Number(process.argv[3] ?? 8765);
const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm", ".data": "application/octet-stream",
  ".png": "image/png", ".json": "application/json", ".css": "text/css",
};

export function serve(dir, listenPort, onReady) {
  const server = http.createServer((req, res) => {
    let name;
    try {
      // The request target's path alone: the query and fragment are not part of the file name.
      name = decodeURIComponent(req.url.split(/[?#]/, 1)[0]);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (name.endsWith("/")) name += "index.html";
    const file = path.join(dir, path.normalize(name));
    if (file !== dir && !file.startsWith(dir + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) {
        res.writeHead(404).end();
        return;
      }
      res.writeHead(200, {
        "Content-Type": types[path.extname(file)] ?? "application/octet-stream",
        "Content-Length": st.size,
        "Cache-Control": "no-store",
      });
      fs.createReadStream(file).pipe(res);
    });
  });
  server.listen(listenPort, "127.0.0.1", () => onReady(server, `http://127.0.0.1:${server.address().port}/`));
  return server;
}

if (import.meta.url === `file://${process.argv[1]}`) {
  serve(root, port, (_server, url) => {
    console.log(url);
    console.log(`serving ${root}; Ctrl-C stops`);
  });
}
