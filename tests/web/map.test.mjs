// The level map and the settings on a phone: Debian's Chromium in the touch,
// mobile context of harness.mjs, against the real build served on 127.0.0.1
// (tests/web/run.sh). Every wait is on the game's own state: its frames, its
// game time, its objects, its log and its store.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import {
  BASE, PHONE, ask, buttonNamed, findObject, launch, logLines, objects, openGame, reload, tap, waitLog, waitScene,
  waitUntil,
} from "./harness.mjs";

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

async function phone({ density = 3, fps = 0 } = {}) {
  const context = await browser.newContext({ ...PHONE, deviceScaleFactor: density });
  const page = await context.newPage();
  if (fps) {
    // The page's animation frames at most `fps` a second: the game then steps
    // as a slower phone does.
    await page.addInitScript((rate) => {
      const real = window.requestAnimationFrame.bind(window);
      let last = -1e9;
      window.requestAnimationFrame = (cb) => real(function tick(t) {
        if (t - last >= 1000 / rate - 2) { last = t; cb(t); } else real(tick);
      });
    }, fps);
  }
  return { context, page };
}

// Game frames and game time: waits count these, never wall-clock sleeps.
async function frames(page, n) {
  const start = (await ask(page, "state")).frame;
  await waitUntil(page, `${n} game frames`, async () => (await ask(page, "state")).frame >= start + n);
}
async function gameSeconds(page, s) {
  const start = (await ask(page, "state")).time;
  await waitUntil(page, `${s} s of game time`, async () => (await ask(page, "state")).time >= start + s);
}

// Sound the page is making now: playing OpenAL sources, looping (music) or not.
function playing(page) {
  return page.evaluate(() => {
    const out = { loops: 0, shots: 0 };
    if (typeof AL === "undefined" || !AL.contexts) return out;
    for (const c of Object.values(AL.contexts)) {
      if (!c || !c.sources) continue;
      for (const s of Object.values(c.sources)) {
        if (!s || s.state !== 0x1012) continue;
        if (s.looping) out.loops++; else out.shots++;
      }
    }
    return out;
  });
}

// Counts every OpenAL source the page starts from now on (a short one-shot
// can start and end between two looks at the sources).
async function countStarts(page) {
  await page.evaluate(() => {
    if (window.__alStarts !== undefined) { window.__alStarts = 0; return; }
    window.__alStarts = 0;
    const real = AL.setSourceState;
    AL.setSourceState = function (src, state) {
      if (state === 0x1012 && src.state !== 0x1012) window.__alStarts++;
      return real.apply(this, arguments);
    };
  });
  return () => page.evaluate(() => window.__alStarts);
}

function touch(cdp, type, points) {
  return cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: i + 1 })) });
}

// A point of the map with nothing tappable within `clear` CSS pixels.
async function emptySpot(page, clear = 70) {
  const taken = (await objects(page)).filter((o) => o.area === "on" || o.button === "on" ||
    /^lockedspot|^levelmarker|^playermarker/.test(o.name));
  for (let y = 300; y <= 700; y += 20)
    for (let x = 40; x <= 250; x += 15)
      if (taken.every((o) => Math.hypot(o.x - x, o.y - y) > clear + Math.max(o.w, o.h) / 2)) return { x, y };
  throw new Error("no empty spot on the map to drag from");
}

// The record the level end leaves after a first success of level 1.
async function seedCompletedLevel1(page, medal, score) {
  await page.evaluate(([m, s]) => {
    const put = (k, v) => localStorage.setItem("reelmatch:" + k, v);
    put("From_Level", "s:True");
    put("Level_1_Complete", "s:True");
    put("unlocked_level", "i:2");
    put("unlocked_level_anim_2", "s:True");
    put("Levels_Complete", "i:1");
    put("Score_Level_1", "i:" + s);
    put("Coins_Level_1", "s:" + m);
  }, [medal, score]);
}

describe("the map and the settings on a phone", () => {
  test("a locked marker answers a tap with its lock, a shake and a sound", async () => {
    const { context, page } = await phone();
    try {
      const problems = await openGame(page, "?scene=LevelMap");
      await waitScene(page, "LevelMap");
      const spot = await findObject(page, "locked marker 3", (o) => o.name === "lockedspot3");
      const lock = await findObject(page, "its lock", (o) => o.name === "Lock" && Math.hypot(o.x - spot.x, o.y - spot.y) < spot.w);
      assert.ok(lock.visible && lock.w > 10, `a lock shows on the marker (${lock.w} CSS px)`);
      // The first touch of a page opens its sound; then the locked marker.
      await page.touchscreen.tap(...Object.values(await emptySpot(page)));
      await waitUntil(page, "sound to run", async () => (await page.evaluate(() =>
        Object.values(AL.contexts || {}).some((c) => c && c.audioCtx && c.audioCtx.state === "running"))));
      const mark = (await logLines(page)).total;
      const starts = await countStarts(page);
      await tap(page, spot);
      await waitLog(page, "lockedspot3 is locked", mark);
      const moved = await waitUntil(page, "the marker to shake", async () => {
        const o = await ask(page, "object", "lockedspot3");
        return Math.abs(o.x - spot.x) > 1 ? o : null;
      }, { every: 10 });
      assert.ok(Math.abs(moved.x - spot.x) > 1, "it shook");
      await waitUntil(page, "the locked sound", async () => (await starts()) > 0);
      await waitUntil(page, "the marker to come to rest", async () =>
        Math.abs((await ask(page, "object", "lockedspot3")).x - spot.x) < 0.05);
      assert.equal(await ask(page, "object", "leveldesc(Clone)"), null, "a locked level opens no panel");
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });

  test("a completed level's medal shows beside its marker, also after a reload", async () => {
    const { context, page } = await phone();
    try {
      const problems = await openGame(page);
      await seedCompletedLevel1(page, "Silver", 1340);
      await page.goto(BASE + "?scene=LevelMap", { waitUntil: "load" });
      await page.waitForFunction(() => window.reelmatchFirstFrame !== undefined);
      await waitScene(page, "LevelMap");
      await findObject(page, "the level-2 marker after the unlock", (o) => o.name === "levelmarker2", { timeout: 15000 });
      for (const round of ["first visit", "after a reload"]) {
        const badge = await findObject(page, `level 1's medal (${round})`, (o) => o.name === "medalbadge1");
        const marker = await ask(page, "object", "levelmarker1");
        assert.ok(badge.visible && badge.w > 15, `${round}: the badge shows (${badge.w} CSS px)`);
        assert.ok(Math.hypot(badge.x - marker.x, badge.y - marker.y) < marker.w * 1.2, `${round}: beside its marker`);
        assert.equal(await ask(page, "object", "medalbadge2"), null, `${round}: level 2 has no medal yet`);
        if (round === "first visit") {
          await reload(page);
          await waitScene(page, "LevelMap");
        }
      }
      assert.equal((await ask(page, "store")).From_Level, "False");
      // The panel of level 1 shows its best score.
      await tap(page, await ask(page, "object", "levelmarker1"));
      const best = await findObject(page, "the best score on the panel", (o) => o.name === "BestScoreText" && o.text);
      assert.equal(best.text, "BEST 1340");
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });

  for (const density of [1, 3]) {
    for (const fps of [60, 30]) {
      test(`a 60 px drag moves the map 60 px at density ${density} and ${fps} frames a second`, async () => {
        const { context, page } = await phone({ density, fps: fps === 30 ? 30 : 0 });
        try {
          const problems = await openGame(page, "?scene=LevelMap");
          await waitScene(page, "LevelMap");
          await frames(page, 5);
          const from = await emptySpot(page);
          const before = await ask(page, "object", "levelmarker1");
          const cdp = await context.newCDPSession(page);
          const s0 = await ask(page, "state");
          await touch(cdp, "touchStart", [from]);
          await frames(page, 2);
          for (let i = 1; i <= 10; ++i) {
            await touch(cdp, "touchMove", [{ x: from.x + 6 * i, y: from.y }]);
            await frames(page, 1);
          }
          await frames(page, 2);
          const s1 = await ask(page, "state");
          const held = await ask(page, "object", "levelmarker1");
          // Rest the finger, then lift it: no glide.
          await gameSeconds(page, 0.2);
          await touch(cdp, "touchEnd", []);
          await gameSeconds(page, 1.2);
          const after = await ask(page, "object", "levelmarker1");
          const rate = (s1.frame - s0.frame) / (s1.time - s0.time);
          console.log(`density ${density}, ${fps} fps asked: ${rate.toFixed(1)} game frames a second; ` +
            `held ${(held.x - before.x).toFixed(2)} px, released ${(after.x - before.x).toFixed(2)} px`);
          if (fps === 30) assert.ok(rate < 40, `the game stepped at about 30 frames a second (${rate.toFixed(1)})`);
          for (const [when, o] of [["held", held], ["after release", after]]) {
            assert.ok(Math.abs(o.x - before.x - 60) <= 3, `${when}: the map moved ${(o.x - before.x).toFixed(2)} px for 60`);
            assert.ok(Math.abs(o.y - before.y) <= 3, `${when}: and stayed level (${(o.y - before.y).toFixed(2)} px)`);
          }
          assert.equal(await ask(page, "object", "leveldesc(Clone)"), null, "the drag opened no panel");
          assert.deepEqual(problems, []);
        } finally {
          await context.close();
        }
      });
    }
  }

  test("zoomed all the way out, the map fills the screen: nothing black beyond it", async () => {
    const { context, page } = await phone();
    try {
      const problems = await openGame(page, "?scene=LevelMap");
      await waitScene(page, "LevelMap");
      const cdp = await context.newCDPSession(page);
      // Pinch in from the corners, again and again, until the zoom stops growing.
      let last = 0;
      for (let round = 0; round < 6; ++round) {
        await touch(cdp, "touchStart", [{ x: 30, y: 120 }, { x: 360, y: 720 }]);
        await frames(page, 1);
        for (let k = 1; k <= 10; ++k) {
          await touch(cdp, "touchMove", [{ x: 30 + 15 * k, y: 120 + 28 * k }, { x: 360 - 15 * k, y: 720 - 28 * k }]);
          await frames(page, 1);
        }
        await touch(cdp, "touchEnd", []);
        await frames(page, 2);
        const size = (await ask(page, "state")).camera.size;
        if (Math.abs(size - last) < 1e-3) break;
        last = size;
      }
      // Then push the view towards each corner: the bounds keep the map under the whole screen.
      for (const [dx, dy] of [[0, 0], [150, 300], [-300, -600]]) {
        if (dx || dy) {
          await touch(cdp, "touchStart", [{ x: 195, y: 422 }]);
          await frames(page, 1);
          await touch(cdp, "touchMove", [{ x: 195 + dx / 2, y: 422 + dy / 2 }]);
          await frames(page, 1);
          await touch(cdp, "touchMove", [{ x: 195 + dx, y: 422 + dy }]);
          await frames(page, 1);
          await gameSeconds(page, 0.2);
          await touch(cdp, "touchEnd", []);
          await gameSeconds(page, 0.3);
        }
        const dark = await page.evaluate(async (b64) => {
          const img = new Image();
          img.src = "data:image/png;base64," + b64;
          await img.decode();
          const c = document.createElement("canvas");
          c.width = img.width; c.height = img.height;
          const g = c.getContext("2d");
          g.drawImage(img, 0, 0);
          const d = g.getImageData(0, 0, c.width, c.height).data;
          let black = 0, n = 0;
          for (let i = 0; i < d.length; i += 4 * 5) { ++n; if (d[i] + d[i + 1] + d[i + 2] < 12) ++black; }
          return black / n;
        }, (await page.screenshot()).toString("base64"));
        assert.ok(dark < 0.001, `no black shows (${(dark * 100).toFixed(3)} % of the screen) with the view pushed by ${dx},${dy}`);
      }
      assert.ok(last >= 11.9, `the view zoomed out until the map fills the screen (half height ${last})`);
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });

  test("settings persist across a reload and silence what they say", async () => {
    const { context, page } = await phone();
    try {
      const problems = await openGame(page);
      await waitScene(page, "Title");
      await page.touchscreen.tap(40, 300);  // the first touch lets the page sound
      await waitUntil(page, "the title's music", async () => (await playing(page)).loops >= 1);
      await tap(page, await findObject(page, "the settings button", buttonNamed("settings")));
      await tap(page, await findObject(page, "the music switch", buttonNamed("musictoggle")));
      await waitUntil(page, "the music to stop", async () => (await playing(page)).loops === 0);
      assert.equal((await ask(page, "store")).Settings_Music, "False");
      await tap(page, await findObject(page, "the effects switch", buttonNamed("soundeffectstoggle")));
      await waitUntil(page, "the effects setting", async () => (await ask(page, "store")).Settings_Sound_Effects === "False");
      await tap(page, await findObject(page, "the done button", buttonNamed("done")));
      await waitUntil(page, "the panel to close", async () => (await ask(page, "object", "SettingsPanel")) === null);

      await reload(page);
      await waitScene(page, "Title");
      const store = await ask(page, "store");
      assert.equal(store.Settings_Music, "False", "music off came back from the browser's storage");
      assert.equal(store.Settings_Sound_Effects, "False");
      await page.touchscreen.tap(40, 300);
      await waitUntil(page, "sound to run", async () => (await page.evaluate(() =>
        Object.values(AL.contexts || {}).some((c) => c && c.audioCtx && c.audioCtx.state === "running"))));
      // The play button's click and the map's music would sound here.
      let loud = { loops: 0, shots: 0 };
      const starts = await countStarts(page);
      const mark = (await logLines(page)).total;
      await tap(page, await findObject(page, "the title's play button", buttonNamed("play")));
      await waitLog(page, "Changing", mark);
      await waitUntil(page, "the map", async () => {
        const p = await playing(page);
        loud = { loops: Math.max(loud.loops, p.loops), shots: Math.max(loud.shots, p.shots) };
        return (await ask(page, "state")).scene === "LevelMap";
      }, { every: 10 });
      await gameSeconds(page, 0.5);
      const p = await playing(page);
      assert.deepEqual({ loops: Math.max(loud.loops, p.loops), shots: Math.max(loud.shots, p.shots) },
        { loops: 0, shots: 0 }, "nothing sounds with both switched off");
      assert.equal(await starts(), 0, "no sound even started");

      // Music back on from the map's own settings: it plays at once.
      await tap(page, await findObject(page, "the map's settings button", buttonNamed("settings")));
      await tap(page, await findObject(page, "the music switch", buttonNamed("musictoggle")));
      await waitUntil(page, "the music to play again", async () => (await playing(page)).loops >= 1);
      assert.equal((await ask(page, "store")).Settings_Music, "True");
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });
});
