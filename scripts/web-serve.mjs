// Serves the web page (build/web/page) with the MIME types WebAssembly needs, gzip where the browser
// takes it, and no caching (a rebuilt page is seen at the next reload).
//   node scripts/web-serve.mjs DIR [--host H] [--port N] [--https KEY CERT]
import fs from "node:fs";
import http from "node:http";
import https from "node:https";
import path from "node:path";
import zlib from "node:zlib";

const args = process.argv.slice(2);
const root = path.resolve(args[0] || "build/web/page");
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const host = option("--host", "127.0.0.1");
const port = Number(option("--port", "8080"));
const httpsAt = args.indexOf("--https");

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".json": "application/json",
  ".png": "image/png", ".css": "text/css; charset=utf-8", ".ico": "image/x-icon",
};
// Compressed once per file version.
const gzipped = new Map();

function handle(request, response) {
  let name = decodeURIComponent(new URL(request.url, "http://page").pathname);
  if (name.endsWith("/")) name += "index.html";
  const file = path.join(root, path.normalize(name));
  if (!file.startsWith(root + path.sep)) {
    response.writeHead(403).end();
    return;
  }
  fs.stat(file, (error, stat) => {
    if (error || !stat.isFile()) {
      response.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
      return;
    }
    const headers = { "Content-Type": types[path.extname(file)] || "application/octet-stream", "Cache-Control": "no-cache" };
    const body = fs.readFileSync(file);
    if (/\bgzip\b/.test(request.headers["accept-encoding"] || "")) {
      const key = file + ":" + stat.mtimeMs;
      if (!gzipped.has(key)) gzipped.set(key, zlib.gzipSync(body, { level: 9 }));
      headers["Content-Encoding"] = "gzip";
      response.writeHead(200, headers).end(request.method === "HEAD" ? undefined : gzipped.get(key));
      return;
    }
    response.writeHead(200, headers).end(request.method === "HEAD" ? undefined : body);
  });
}

const server = httpsAt >= 0
  ? https.createServer({ key: fs.readFileSync(args[httpsAt + 1]), cert: fs.readFileSync(args[httpsAt + 2]) }, handle)
  : http.createServer(handle);
server.listen(port, host, () => {
  console.log(`Velkaro at ${httpsAt >= 0 ? "https" : "http"}://${host}:${port}/ (Ctrl+C stops)`);
});
