// A static server for the browser page: hands out each file's brotli or gzip copy (made by site.mjs)
// to browsers that accept it, with its type, a validator and caching rules.
//   node hosts/web/serve.mjs SITE_DIR [--port N] [--host H]     (what ./web.sh runs)
// The page's own file names do not change between builds, so browsers revalidate everything
// (no-cache with an ETag: a 304 costs a round trip, not a download); the service worker keeps the
// copy the game plays from offline.
import { createServer } from "node:http";
import { readFileSync, statSync } from "node:fs";
import { extname, join, normalize, sep } from "node:path";
import { fileURLToPath } from "node:url";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
  ".json": "application/json",
};

function readIfFile(path) {
  try {
    const st = statSync(path);
    return st.isFile() ? { body: readFileSync(path), mtime: st.mtimeMs } : null;
  } catch {
    return null;
  }
}

// The request handler for the files under `root`; `log` gets one line per failed request.
export function siteHandler(root, log = () => {}) {
  const base = normalize(root);
  return (req, res) => {
    if (req.method !== "GET" && req.method !== "HEAD") {
      res.writeHead(405, { Allow: "GET, HEAD" }).end();
      return;
    }
    let path;
    try {
      path = decodeURIComponent(new URL(req.url, "http://x").pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    const file = normalize(join(base, path.endsWith("/") ? path + "index.html" : path));
    if (!file.startsWith(base + sep) || path.includes("\0")) {
      res.writeHead(403).end();
      return;
    }
    const plain = readIfFile(file);
    if (!plain) {
      log(`404 ${path}`);
      res.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
      return;
    }
    const accepts = String(req.headers["accept-encoding"] || "");
    let body = plain.body, encoding = null;
    for (const [name, ext] of [["br", ".br"], ["gzip", ".gz"]]) {
      if (!new RegExp(`\\b${name}\\b`).test(accepts)) continue;
      const packed = readIfFile(file + ext);
      if (packed && packed.mtime >= plain.mtime) {
        body = packed.body;
        encoding = name;
        break;
      }
    }
    const etag = `"${plain.body.length.toString(36)}-${Math.floor(plain.mtime).toString(36)}${encoding ? "-" + encoding : ""}"`;
    const headers = {
      "Content-Type": TYPES[extname(file)] || "application/octet-stream",
      "Cache-Control": "no-cache",
      ETag: etag,
      Vary: "Accept-Encoding",
      "X-Content-Type-Options": "nosniff",
    };
    if (encoding) headers["Content-Encoding"] = encoding;
    if (req.headers["if-none-match"] === etag) {
      res.writeHead(304, headers).end();
      return;
    }
    headers["Content-Length"] = body.length;
    res.writeHead(200, headers);
    res.end(req.method === "HEAD" ? undefined : body);
  };
}

// Serves `root` on host:port (port 0: a free one); resolves to { server, url }.
export function serveSite(root, { port = 0, host = "127.0.0.1", log } = {}) {
  const server = createServer(siteHandler(root, log));
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, host, () => resolve({ server, url: `http://${host}:${server.address().port}/` }));
  });
}

if (process.argv[1] && fileURLToPath(import.meta.url) === normalize(process.argv[1])) {
  const args = process.argv.slice(2);
  const site = args.find((a, i) => !a.startsWith("--") && !(i > 0 && args[i - 1].startsWith("--")));
  const option = (name, fallback) => {
    const i = args.indexOf(name);
    return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
  };
  if (!site) {
    console.error("usage: serve.mjs SITE_DIR [--port N] [--host H]");
    process.exit(2);
  }
  const port = Number(option("--port", "8080")), host = option("--host", "127.0.0.1");
  serveSite(site, { port, host, log: (l) => console.error(l) })
    .then(({ url }) => console.log(`web: Molaroo is at ${url}`))
    .catch((e) => {
      console.error(`web: cannot serve on ${host}:${port}: ${e.message}`);
      process.exit(1);
    });
}
