// Browser figures against the desktop build on the same machine, in one run:
//   start to the home screen in headless Chromium (median of 3 loads),
//   the time a frame takes on the home screen and on the wheel (browser with software WebGL, frames not
//   held to 60 Hz) against the desktop build's headless runner (llvmpipe) at the same size,
//   the page's download size, raw, gzip and brotli.
//   node bench/web/browser_bench.mjs --site build/web/site --molaroo build/release/hosts/molaroo
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { parseArgs } from "node:util";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";
import { Browser, serve } from "../../tests/web/cdp.mjs";

const { values: opt } = parseArgs({ options: {
  site: { type: "string" }, molaroo: { type: "string" }, chromium: { type: "string", default: "/usr/bin/chromium" },
  frames: { type: "string", default: "600" },
} });
if (!opt.site || !opt.molaroo) {
  console.error("usage: browser_bench.mjs --site DIR --molaroo PATH [--frames N]");
  process.exit(2);
}
const W = 450, H = 800, N = Number(opt.frames);
const work = mkdtempSync(join(tmpdir(), "molaroo-web-bench-"));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Desktop: wall time of N extra frames on a screen, from two runs that differ only by them.
function desktopFrameMs(reach) {
  const run = (extra) => {
    const script = join(work, "s.txt");
    writeFileSync(script, reach + (extra ? `frames ${extra}\n` : ""));
    const t = process.hrtime.bigint();
    const r = spawnSync(opt.molaroo, ["--headless", "--size", `${W}x${H}`, "--data", join(work, "d" + extra),
                                      "--script", script], { env: { ...process.env, SDL_AUDIODRIVER: "dummy" } });
    if (r.status !== 0) throw new Error("desktop run failed: " + r.stderr);
    rmSync(join(work, "d" + extra), { recursive: true, force: true });
    return Number(process.hrtime.bigint() - t) / 1e6;
  };
  const times = [];
  for (let i = 0; i < 3; ++i) times.push((run(N) - run(0)) / N);
  return times.sort((a, b) => a - b)[1];
}
const HOME_SCRIPT = "wait 4\n";
const WHEEL_SCRIPT = "wait 4\ntap @Panel_start\nwait 2\ntap @Image_current\nwait 3\n";

const { server, url } = await serve(opt.site);
// Frames are not held to the display's rate, so the time between them is what a frame costs in all
// (the game's work, WebGL, SwiftShader drawing it and the page compositing it).
const browser = await Browser.launch({ chromium: opt.chromium, width: W, height: H,
                                       extraArgs: ["--disable-frame-rate-limit", "--disable-gpu-vsync"] });
const results = {};
try {
  const starts = [];
  for (let i = 0; i < 3; ++i) {
    await browser.page("Page.navigate", { url: url + "?load=" + i });
    await browser.until("window.molaroo && molaroo.scene() === 2", 90, "the home screen");
    // The home scene's first frame: one frame after it was asked for.
    const f = await browser.eval("molaroo.frames()");
    await browser.until(`molaroo.frames() > ${f}`, 10, "a home frame");
    starts.push(await browser.eval("molaroo.sceneTimes[2]"));
  }
  results.startMs = starts.sort((a, b) => a - b)[1];

  // Three windows of N frames; the median window's figures.
  const measure = async () => {
    const windows = [];
    for (let i = 0; i < 3; ++i) {
      await browser.eval("molaroo.frameStats()");
      const f0 = await browser.eval("molaroo.frames()"), t0 = Date.now();
      await browser.until(`molaroo.frames() >= ${f0 + N}`, 120, `${N} frames`);
      const wall = (Date.now() - t0) / (await browser.eval("molaroo.frames()") - f0);
      windows.push({ ...(await browser.eval("molaroo.frameStats()")), intervalMs: wall });
    }
    return windows.sort((a, b) => a.intervalMs - b.intervalMs)[1];
  };
  await sleep(4000);
  results.home = await measure();
  const tap = async (name) => {
    const p = await browser.until(`molaroo.node(${JSON.stringify(name)})`, 10, name);
    await browser.click(p[0], p[1]);
  };
  await tap("Panel_start");
  await browser.until("molaroo.scene() === 3", 15, "the selection");
  await sleep(2000);
  await tap("Image_current");
  await browser.until("molaroo.scene() === 4", 15, "the wheel");
  await sleep(3000);
  results.wheel = await measure();
  if (browser.errors.length) throw new Error("console errors: " + browser.errors.join("; "));
} finally {
  await browser.close();
  server.close();
}
results.desktopHomeMs = desktopFrameMs(HOME_SCRIPT);
results.desktopWheelMs = desktopFrameMs(WHEEL_SCRIPT);
rmSync(work, { recursive: true, force: true });

const sizes = [];
for (const f of readdirSync(opt.site).sort()) {
  const bytes = readFileSync(join(opt.site, f));
  sizes.push({ f, raw: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length,
               brotli: brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length });
}
const total = sizes.reduce((a, s) => ({ raw: a.raw + s.raw, gzip: a.gzip + s.gzip, brotli: a.brotli + s.brotli }),
                           { raw: 0, gzip: 0, brotli: 0 });
const mb = (n) => (n / 1e6).toFixed(2) + " MB";
const ms = (n) => n.toFixed(2) + " ms";
console.log(`start to the home screen (headless Chromium, median of 3): ${Math.round(results.startMs)} ms`);
for (const [screen, b, d] of [["home", results.home, results.desktopHomeMs], ["wheel", results.wheel, results.desktopWheelMs]]) {
  console.log(`${screen}: browser ${ms(b.intervalMs)} a frame (the game's part ${ms(b.meanMs)} mean, ` +
              `${ms(b.medianMs)} median, ${ms(b.p95Ms)} p95); desktop ${ms(d)} a frame; ` +
              `ratio browser/desktop ${(b.intervalMs / d).toFixed(2)}`);
}
for (const s of sizes) console.log(`${s.f}: ${mb(s.raw)} raw, ${mb(s.gzip)} gzip, ${mb(s.brotli)} brotli`);
console.log(`total: ${mb(total.raw)} raw, ${mb(total.gzip)} gzip, ${mb(total.brotli)} brotli`);
