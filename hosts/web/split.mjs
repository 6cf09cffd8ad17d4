// Splits the asset tree into the page's two data packages: "first" holds what the loading and home
// screens need (every file except the sheets only later screens draw), "rest" those sheets, which the
// page fetches once the game runs. The lists come from config/sheets.json and config/gather.json.
//   node hosts/web/split.mjs ASSET_DIR OUT_DIR
import { copyFileSync, mkdirSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from "node:fs";
import { dirname, join, posix } from "node:path";

const [assets, out] = process.argv.slice(2);
if (!assets || !out) {
  console.error("usage: split.mjs ASSET_DIR OUT_DIR");
  process.exit(2);
}
const sheets = JSON.parse(readFileSync(join(assets, "config/sheets.json"), "utf8"));
const gather = JSON.parse(readFileSync(join(assets, "config/gather.json"), "utf8"));
const FIRST_SCREENS = ["LogoScene", "HomeScene"];

const early = new Set(gather.map((e) => e && e.File).filter((f) => typeof f === "string"));
for (const s of FIRST_SCREENS) for (const f of sheets[s] || []) early.add(f);
const later = new Set();
for (const [screen, list] of Object.entries(sheets))
  if (screen !== "ahead" && Array.isArray(list)) for (const f of list) if (!early.has(f)) later.add(f);

// A sheet's files: its .plist and its pages, "name.png" and "name-N.png" beside it.
const laterFiles = new Set();
for (const sheet of later) {
  const dir = posix.dirname(sheet), stem = posix.basename(sheet, ".plist");
  let names;
  try { names = readdirSync(join(assets, dir)); } catch { continue; }
  const page = new RegExp(`^${stem.replace(/[.*+?^${}()|[\]\\]/g, "\\$&")}(-\\d+)?\\.(plist|png|jpg)$`);
  for (const n of names) if (page.test(n)) laterFiles.add(posix.join(dir, n));
}

rmSync(out, { recursive: true, force: true });
const sizes = { first: 0, rest: 0 };
(function walk(rel) {
  for (const n of readdirSync(join(assets, rel)).sort()) {
    const r = rel ? posix.join(rel, n) : n;
    const from = join(assets, r);
    if (statSync(from).isDirectory()) { walk(r); continue; }
    const part = laterFiles.has(r) ? "rest" : "first";
    const to = join(out, part, r);
    mkdirSync(dirname(to), { recursive: true });
    copyFileSync(from, to);
    sizes[part] += statSync(from).size;
  }
})("");
mkdirSync(join(out, "rest"), { recursive: true });
writeFileSync(join(out, "stamp"), "");
console.log(`split: first ${(sizes.first / 1e6).toFixed(2)} MB, rest ${(sizes.rest / 1e6).toFixed(2)} MB (${laterFiles.size} files)`);
