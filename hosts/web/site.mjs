// Finishes the browser page in its site folder after the link: writes the service worker with this
// build's version (a hash of the files it keeps) and the files' brotli and gzip copies, which the
// server (serve.mjs) hands to browsers that accept them.
//   node hosts/web/site.mjs SITE_DIR SW_TEMPLATE
import { createHash } from "node:crypto";
import { readFileSync, readdirSync, statSync, unlinkSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";

const [site, template] = process.argv.slice(2);
if (!site || !template) {
  console.error("usage: site.mjs SITE_DIR SW_TEMPLATE");
  process.exit(2);
}
const COMPRESSED = /\.(br|gz)$/;
for (const f of readdirSync(site)) if (COMPRESSED.test(f)) unlinkSync(join(site, f));

// What the worker keeps: the page ("./" is index.html) and everything it loads.
const kept = readdirSync(site).filter((f) => statSync(join(site, f)).isFile() && f !== "sw.js").sort();
const hash = createHash("sha256");
for (const f of kept) hash.update(f).update(readFileSync(join(site, f)));
const build = hash.digest("hex").slice(0, 16);
const files = ["./", ...kept.filter((f) => f !== "index.html")];
writeFileSync(join(site, "sw.js"),
              `const BUILD = ${JSON.stringify(build)};\nconst FILES = ${JSON.stringify(files)};\n` +
              readFileSync(template, "utf8"));

// PNG art and OGG sound inside the data gain little, but its JSON and font do; every text file gains.
for (const f of [...kept, "sw.js"]) {
  const body = readFileSync(join(site, f));
  if (/\.(png)$/.test(f)) continue;
  const br = brotliCompressSync(body, { params: { [constants.BROTLI_PARAM_QUALITY]: 11,
                                                 [constants.BROTLI_PARAM_SIZE_HINT]: body.length } });
  const gz = gzipSync(body, { level: 9 });
  if (br.length < body.length) writeFileSync(join(site, f + ".br"), br);
  if (gz.length < body.length) writeFileSync(join(site, f + ".gz"), gz);
}
console.log(`site: build ${build}, ${kept.length} files kept offline`);
