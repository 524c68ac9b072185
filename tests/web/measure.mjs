// Measures what a visit of the browser build costs: the bytes of each file
// (raw, gzip, and what the browser was actually sent), the bytes that had
// arrived when the first frame was drawn, and the time from navigation to
// the first drawn frame in headless Chromium on a first and a second visit,
// each against a blank page that only clears a WebGL canvas, visited the
// same way in the same run.
//
// Usage: node tests/web/measure.mjs [--runs N] [--json] [--dir BUILD] [--before OLD_BUILD]
//   (build first: tools/build_web.sh; it serves build-web/ itself on a free
//   port of 127.0.0.1 and counts the bytes the server sends). --before
//   measures a second build (e.g. a copy of build-web/ from before a change)
//   in the same rounds, side by side.
import { spawn } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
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
// --dir: another build to measure (e.g. a copy of build-web/ from before a change).
const buildDir = args.includes("--dir") ? args[args.indexOf("--dir") + 1] : join(repo, "build-web");
const beforeDir = args.includes("--before") ? args[args.indexOf("--before") + 1] : null;
const work = mkdtempSync(join(tmpdir(), "reelmatch-measure-"));

// A server for each build, counting what it sends.
const servers = [];
async function serve(dir, name) {
  const countFile = join(work, name + "-sent.txt");
  writeFileSync(countFile, "");
  const server = spawn("python3", [join(repo, "tools", "serve_web.py"), "--port", "0", "--quiet", "--count", countFile,
                                   "--dir", dir],
                       { stdio: ["ignore", "pipe", "inherit"] });
  servers.push(server);
  const base = await new Promise((resolve, reject) => {
    let out = "";
    server.stdout.on("data", (d) => {
      out += d;
      const m = /http:\/\/127\.0\.0\.1:\d+\//.exec(out);
      if (m) resolve(m[0]);
    });
    server.on("exit", (code) => reject(new Error("the server of " + dir + " stopped (" + code + "); is it built?")));
  });
  return {
    dir, base,
    takeSent() {
      const lines = readFileSync(countFile, "utf8").split("\n").filter(Boolean);
      writeFileSync(countFile, "");
      return lines.reduce((sum, l) => sum + Number(l.split(" ")[0]), 0);
    },
  };
}

const BLANK = `<!doctype html><meta name="viewport" content="width=device-width, initial-scale=1">
<canvas id="c" style="position:fixed;inset:0;width:100vw;height:100vh"></canvas><script>
const c = document.getElementById("c");
c.width = innerWidth * devicePixelRatio; c.height = innerHeight * devicePixelRatio;
const gl = c.getContext("webgl");
requestAnimationFrame(() => { gl.clearColor(0.2, 0, 0.1, 1); gl.clear(gl.COLOR_BUFFER_BIT);
  window.reelmatchFirstFrame = performance.now(); });
</script>`;

function stats(xs) {
  return { median: median(xs), min: Math.min(...xs), max: Math.max(...xs) };
}

function median(xs) {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
}

// A first visit in a new context, then a second one in the same context
// (its caches and service worker warm). The blank page is visited the same
// way, so each visit has its own baseline.
async function visits(browser, build, blank) {
  const url = blank ? build.base + "__blank.html" : build.base;
  const context = await browser.newContext({ ...PHONE });
  const page = await context.newPage();
  if (blank) await page.route(url, (r) => r.fulfill({ contentType: "text/html", body: BLANK }));
  await page.goto(url, { waitUntil: "load" });
  await page.waitForFunction(() => window.reelmatchFirstFrame !== undefined, null, { timeout: 30000 });
  const first = await page.evaluate(() => ({
    firstFrame: window.reelmatchFirstFrame,
    files: performance.getEntriesByType("resource").concat(performance.getEntriesByType("navigation"))
      .map((e) => ({ name: e.name, sent: e.transferSize, body: e.encodedBodySize, size: e.decodedBodySize,
                     end: e.responseEnd })),
  }));
  // What had arrived when the first frame was drawn.
  first.beforeFirstFrame = first.files.filter((f) => f.end <= first.firstFrame).reduce((s, f) => s + f.body, 0);
  if (!blank) {
    // How long a tap on PLAY at the first frame would wait: until the rest
    // of the art is in; and a tap on the settings gear: until the title's
    // other pictures are in. The page stamps both moments; a build that
    // does not is polled (and one in one package has all of it at the
    // first frame; one in two has the panel's pictures in the first).
    const wait = async (flag, stamp) => {
      const at = await page.waitForFunction(([f, t]) => window.Module && (!(f in Module) || Module[f]) &&
                                            (window[t] !== undefined ? window[t] : performance.now()),
                                            [flag, stamp], { timeout: 30000, polling: 10 });
      return Math.max(0, (await at.jsonValue()) - first.firstFrame);
    };
    first.playWait = await wait("reelmatchMoreReady", "reelmatchMoreReadyAt");
    first.panelWait = await wait("reelmatchTitleReady", "reelmatchTitleReadyAt");
    if (!(await page.evaluate(() => "reelmatchTitleReady" in Module))) first.panelWait = 0;
    // The whole first visit: the service worker has cached the build (it
    // takes the page over once its cache is filled).
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
                               { timeout: 30000, polling: 10 });
  }
  first.sent = blank ? 0 : build.takeSent();
  await page.goto(url, { waitUntil: "load" });
  await page.waitForFunction(() => window.reelmatchFirstFrame !== undefined, null, { timeout: 30000 });
  const second = await page.evaluate(() => window.reelmatchFirstFrame);
  await context.close();
  build.takeSent();
  return { first, second };
}

const builds = [await serve(buildDir, "new")];
if (beforeDir) builds.push(await serve(beforeDir, "before"));
const browser = await launch();
try {
  const rounds = builds.map(() => ({ game: [], blank: [], game2: [], blank2: [], sent: [], early: [], playWait: [],
                                     panelWait: [], files: [] }));
  // One visit of each to warm the servers' and the OS's file caches, then
  // the runs: each build and the blank page in turn.
  for (const b of builds) await visits(browser, b, false);
  for (let i = 0; i < runs; i++) {
    // Each round starts with another build, so neither is always the first.
    for (let j = 0; j < builds.length; j++) {
      const k = (i + j) % builds.length;
      const r = rounds[k];
      const g = await visits(browser, builds[k], false);
      r.game.push(g.first.firstFrame);
      r.game2.push(g.second);
      r.sent.push(g.first.sent);
      r.early.push(g.first.beforeFirstFrame);
      r.playWait.push(g.first.playWait);
      r.panelWait.push(g.first.panelWait);
      r.files = g.first.files;
    }
    // One blank page a round: the baseline of every build.
    const b = await visits(browser, builds[0], true);
    for (const r of rounds) {
      r.blank.push(b.first.firstFrame);
      r.blank2.push(b.second);
    }
  }
  const results = builds.map((b, k) => summary(b, rounds[k]));
  if (asJson) console.log(JSON.stringify(beforeDir ? { after: results[0], before: results[1] } : results[0], null, 2));
  else results.forEach((r, k) => print(r, beforeDir ? (k ? "BEFORE: " : "AFTER: ") + builds[k].dir : null));
} finally {
  await browser.close();
  for (const s of servers) s.kill();
  rmSync(work, { recursive: true, force: true });
}

function summary(build, r) {
  const names = ["reelmatch.wasm", "reelmatch.js", "reelmatch.data", "reelmatch.data.js", "reelmatch-title.data",
                 "reelmatch-title.data.js", "reelmatch-more.data", "reelmatch-more.data.js", "index.html"];
  const table = names.filter((n) => existsSync(join(build.dir, n))).map((n) => {
    const raw = statSync(join(build.dir, n)).size;
    let gz = null;
    try { gz = statSync(join(build.dir, n + ".gz")).size; } catch {}
    const seen = r.files.find((f) => new URL(f.name).pathname.endsWith("/" + n) ||
                                     (n === "index.html" && new URL(f.name).pathname.endsWith("/")));
    return { file: n, raw, gzip: gz, sent: seen ? seen.sent : null };
  });
  const result = {
    url: build.base,
    runs,
    files: table,
    totalRaw: table.reduce((s, f) => s + f.raw, 0),
    totalGzip: table.reduce((s, f) => s + (f.gzip ?? f.raw), 0),
    sentFirstVisit: Math.max(...r.sent),
    bytesBeforeFirstFrame: median(r.early),
    playWaitMs: stats(r.playWait),
    panelWaitMs: stats(r.panelWait),
    firstFrameMs: stats(r.game),
    blankWebGlMs: stats(r.blank),
    secondVisitFirstFrameMs: stats(r.game2),
    secondVisitBlankWebGlMs: stats(r.blank2),
  };
  result.firstVisitRatio = result.firstFrameMs.median / result.blankWebGlMs.median;
  result.secondVisitRatio = result.secondVisitFirstFrameMs.median / result.secondVisitBlankWebGlMs.median;
  return result;
}

function print(result, title) {
  const kb = (n) => (n == null ? "-" : (n / 1024).toFixed(1) + " KiB");
  if (title) console.log("== " + title);
  console.log(`First visit of ${result.url} in headless Chromium (phone 390x844 @3), ${runs} runs`);
  console.log("file                    raw        gzip       sent");
  for (const f of result.files)
    console.log(`${f.file.padEnd(20)} ${kb(f.raw).padStart(11)} ${kb(f.gzip).padStart(11)} ${kb(f.sent).padStart(11)}`);
  console.log(`${"all".padEnd(20)} ${kb(result.totalRaw).padStart(11)} ${kb(result.totalGzip).padStart(11)} ` +
              `${kb(result.sentFirstVisit).padStart(11)}`);
  console.log(`sent: bodies the server sent the page; the "all" line is the whole first visit as the server ` +
              `counted it (page, game, icons, manifest, service worker and its cache)`);
  const ms = (m) => `${m.median.toFixed(0)} ms median (${m.min.toFixed(0)}..${m.max.toFixed(0)})`;
  console.log(`bodies arrived before the first frame (first visit): ${kb(result.bytesBeforeFirstFrame)}` +
              ` (encoded as sent; target <= 400 KiB)`);
  console.log(`a tap on PLAY at the first frame waits (first visit): ${ms(result.playWaitMs)} (target <= 1000 ms)`);
  console.log(`a tap on the settings gear at the first frame waits (first visit): ${ms(result.panelWaitMs)}`);
  console.log(`navigation to first drawn frame, first visit:  ${ms(result.firstFrameMs)}`);
  console.log(`  blank WebGL page, same measure:              ${ms(result.blankWebGlMs)}`);
  console.log(`  ratio ${result.firstVisitRatio.toFixed(2)} x the blank page (target <= 1.3)`);
  console.log(`navigation to first drawn frame, second visit: ${ms(result.secondVisitFirstFrameMs)}`);
  console.log(`  blank WebGL page, same measure:              ${ms(result.secondVisitBlankWebGlMs)}`);
  console.log(`  ratio ${result.secondVisitRatio.toFixed(2)} x the blank page (target <= 1.3)`);
}
