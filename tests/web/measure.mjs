// Measures what a first visit of the browser build costs: the bytes of each
// file (raw, gzip, and what the browser was actually sent) and the time from
// navigation to the first drawn frame in headless Chromium, against a blank
// page that only clears a WebGL canvas.
//
// Usage: node tests/web/measure.mjs [--runs N] [--json]
//   (build first: tools/build_web.sh; it serves build-web/ itself on a free
//   port of 127.0.0.1 and counts the bytes the server sends)
import { spawn } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { launch, PHONE } from "./harness.mjs";

const args = process.argv.slice(2);
const runs = Number(args[args.indexOf("--runs") + 1]) || (args.includes("--runs") ? 0 : 7);
const asJson = args.includes("--json");
if (!(runs >= 1)) {
  console.error("measure.mjs: --runs needs a whole number of runs of 1 or more");
  process.exit(2);
}
const repo = join(dirname(fileURLToPath(import.meta.url)), "..", "..");
const buildDir = join(repo, "build-web");
const work = mkdtempSync(join(tmpdir(), "reelmatch-measure-"));
const countFile = join(work, "sent.txt");
writeFileSync(countFile, "");

// The server, counting what it sends.
const server = spawn("python3", [join(repo, "tools", "serve_web.py"), "--port", "0", "--quiet", "--count", countFile],
                     { stdio: ["ignore", "pipe", "inherit"] });
const BASE = await new Promise((resolve, reject) => {
  let out = "";
  server.stdout.on("data", (d) => {
    out += d;
    const m = /http:\/\/127\.0\.0\.1:\d+\//.exec(out);
    if (m) resolve(m[0]);
  });
  server.on("exit", (code) => reject(new Error("the server stopped (" + code + "); is build-web/ built?")));
});
function takeSent() {
  const lines = readFileSync(countFile, "utf8").split("\n").filter(Boolean);
  writeFileSync(countFile, "");
  return lines.reduce((sum, l) => sum + Number(l.split(" ")[0]), 0);
}

const BLANK = `<!doctype html><meta name="viewport" content="width=device-width, initial-scale=1">
<canvas id="c" style="position:fixed;inset:0;width:100vw;height:100vh"></canvas><script>
const c = document.getElementById("c");
c.width = innerWidth * devicePixelRatio; c.height = innerHeight * devicePixelRatio;
const gl = c.getContext("webgl");
requestAnimationFrame(() => { gl.clearColor(0.2, 0, 0.1, 1); gl.clear(gl.COLOR_BUFFER_BIT);
  window.reelmatchFirstFrame = performance.now(); });
</script>`;

function median(xs) {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
}

async function firstVisit(browser, url, blank) {
  const context = await browser.newContext({ ...PHONE });
  const page = await context.newPage();
  if (blank) await page.route(url, (r) => r.fulfill({ contentType: "text/html", body: BLANK }));
  await page.goto(url, { waitUntil: "load" });
  await page.waitForFunction(() => window.reelmatchFirstFrame !== undefined, null, { timeout: 30000 });
  if (!blank) {
    // The whole first visit: the service worker has cached the build.
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
    await page.waitForTimeout(300);
  }
  const r = await page.evaluate(() => ({
    firstFrame: window.reelmatchFirstFrame,
    files: performance.getEntriesByType("resource").concat(performance.getEntriesByType("navigation"))
      .map((e) => ({ name: e.name, sent: e.transferSize, body: e.encodedBodySize, size: e.decodedBodySize,
                     end: e.responseEnd })),
  }));
  await context.close();
  r.sent = blank ? 0 : takeSent();
  return r;
}

const browser = await launch();
try {
  const game = [], blank = [], sent = [];
  let files = [];
  // One visit to warm the server's and the OS's file caches, then the runs.
  await firstVisit(browser, BASE, false);
  for (let i = 0; i < runs; i++) {
    const g = await firstVisit(browser, BASE, false);
    game.push(g.firstFrame);
    sent.push(g.sent);
    files = g.files;
    blank.push((await firstVisit(browser, BASE + "__blank.html", true)).firstFrame);
  }

  const names = ["reelmatch.wasm", "reelmatch.js", "reelmatch.data", "reelmatch.data.js", "index.html"];
  const table = names.map((n) => {
    const raw = statSync(join(buildDir, n)).size;
    let gz = null;
    try { gz = statSync(join(buildDir, n + ".gz")).size; } catch {}
    const seen = files.find((f) => new URL(f.name).pathname.endsWith("/" + n) ||
                                   (n === "index.html" && new URL(f.name).pathname.endsWith("/")));
    return { file: n, raw, gzip: gz, sent: seen ? seen.sent : null };
  });
  const everything = Math.max(...sent);
  const result = {
    url: BASE,
    runs,
    files: table,
    totalRaw: table.reduce((s, f) => s + f.raw, 0),
    totalGzip: table.reduce((s, f) => s + (f.gzip ?? f.raw), 0),
    sentFirstVisit: everything,
    firstFrameMs: { median: median(game), min: Math.min(...game), max: Math.max(...game) },
    blankWebGlMs: { median: median(blank), min: Math.min(...blank), max: Math.max(...blank) },
  };
  if (asJson) {
    console.log(JSON.stringify(result, null, 2));
  } else {
    const kb = (n) => (n == null ? "-" : (n / 1024).toFixed(1) + " KiB");
    console.log(`First visit of ${BASE} in headless Chromium (phone 390x844 @3), ${runs} runs`);
    console.log("file                    raw        gzip       sent");
    for (const f of table)
      console.log(`${f.file.padEnd(20)} ${kb(f.raw).padStart(11)} ${kb(f.gzip).padStart(11)} ${kb(f.sent).padStart(11)}`);
    console.log(`${"all".padEnd(20)} ${kb(result.totalRaw).padStart(11)} ${kb(result.totalGzip).padStart(11)} ` +
                `${kb(everything).padStart(11)}`);
    console.log(`sent: bodies the server sent the page; the "all" line is the whole first visit as the server ` +
                `counted it (page, game, icons, manifest, service worker and its cache)`);
    const ms = (m) => `${m.median.toFixed(0)} ms median (${m.min.toFixed(0)}..${m.max.toFixed(0)})`;
    console.log(`navigation to first drawn frame: ${ms(result.firstFrameMs)}`);
    console.log(`blank WebGL page, same measure:  ${ms(result.blankWebGlMs)}`);
  }
} finally {
  await browser.close();
  server.kill();
  rmSync(work, { recursive: true, force: true });
}
