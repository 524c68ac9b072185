// The level's controls and help in a phone browser: the pause menu, the back
// gesture, the paytable and RETRY after a failure. Run through
// tests/web/run.sh. Every wait is on the game's state (or on frames drawn).
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { after, before, describe, test } from "node:test";
import {
  ask, findObject, launch, objects, openGame, PHONE, phoneContext, reload, tap, waitScene, waitUntil,
} from "./harness.mjs";

const LEVEL_12 = new URL("../../levels/level_12.toml", import.meta.url);

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

async function page() {
  const context = await phoneContext(browser);
  return { context, page: await context.newPage() };
}

// Resolves after the page has drawn `n` more frames.
function frames(page, n) {
  return page.evaluate((k) => new Promise((done) => {
    let left = k;
    const tick = () => (--left <= 0 ? done() : requestAnimationFrame(tick));
    requestAnimationFrame(tick);
  }), n);
}

const on = (name) => (o) => o.name === name && (o.button === "on" || o.area === "on") && o.w > 0;
const shown = async (page, name) => (await ask(page, "object", name)) !== null;

// A level handed to the player: the spin button is on.
async function level(page, query = "?seed=5&scene=casino_level_1") {
  const problems = await openGame(page, query);
  await waitScene(page, "casino_level_1");
  await findObject(page, "the spin button turned on", on("SpinButton"), { timeout: 20000 });
  return problems;
}

describe("help in the level on a phone", () => {
  test("the hand shows on a fresh record, step by step, and not once its steps are done", async () => {
    const { context, page: p } = await page();
    try {
      const problems = await level(p);
      await findObject(p, "the guide's hand", (o) => o.name === "GuideHand" && o.w > 0);
      assert.match((await ask(p, "object", "GuideText")).text, /tap a tile/i);
      await tap(p, (await objects(p, "slot_2_2"))[0]);
      await waitUntil(p, "the spin step", async () => /SPIN/.test((await ask(p, "object", "GuideText"))?.text || ""));
      await tap(p, await findObject(p, "the spin button", on("SpinButton")));
      await waitUntil(p, "the hand to go", async () => !(await shown(p, "GuideHand")));
      const store = await ask(p, "store");
      assert.equal(store.guide_tile_done, "True");
      assert.equal(store.guide_spin_done, "True");

      await reload(p);
      await waitScene(p, "casino_level_1");
      await findObject(p, "the spin button turned on", on("SpinButton"), { timeout: 20000 });
      await frames(p, 60);
      assert.equal(await shown(p, "GuideHand"), false, "the hand does not come back");
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });

  test("after 8 s without a touch a promising strip pulses", async () => {
    const { context, page: p } = await page();
    try {
      await level(p);
      const from = (await ask(p, "state")).time;
      const hint = await findObject(p, "the idle hint", (o) => o.name === "HintFrame", { timeout: 30000 });
      const at = (await ask(p, "state")).time;
      assert.ok(at - from >= 7.9, `the hint waited ${at - from} s`);
      const tiles = (await objects(p, "slot_")).filter((t) => /^slot_\d+_\d+$/.test(t.name));
      assert.ok(tiles.some((t) => Math.abs(t.x - hint.x) < 2 && Math.abs(t.y - hint.y) < 2), "over a tile");
      await tap(p, (await objects(p, "slot_0_0"))[0]);
      await waitUntil(p, "the hint to go with a touch", async () => !(await shown(p, "HintFrame")));
    } finally {
      await context.close();
    }
  });

  test("a turn that pays nothing dims its strip", async () => {
    const { context, page: p } = await page();
    try {
      // The built-in player's first turn on this seed pays nothing.
      const problems = await openGame(p, "?seed=7&scene=casino_level_1&autoplay=1");
      const shade = await findObject(p, "the no-win shade", (o) => o.name === "NoWinShade", { timeout: 40000, every: 20 });
      const reels = await ask(p, "object", "Reels");
      assert.ok(Math.abs(shade.x - reels.x) < 2 && Math.abs(shade.y - reels.y) < 2, "over the spun strip");
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });
});

describe("the level on a landscape phone", () => {
  test("the board fills the height with tiles of at least 7 mm, HUD and SPIN beside it", async () => {
    const context = await browser.newContext({ ...PHONE, viewport: { width: 844, height: 390 } });
    const p = await context.newPage();
    try {
      const problems = await level(p);
      const tiles = (await objects(p, "slot_")).filter((t) => /^slot_\d+_\d+$/.test(t.name));
      assert.equal(tiles.length, 64);
      const mm = 25.4 / 96;  // CSS pixels at 96 an inch
      const smallest = Math.min(...tiles.map((t) => Math.min(t.w, t.h))) * mm;
      assert.ok(smallest >= 7, `tiles are ${smallest.toFixed(2)} mm`);
      const right = Math.max(...tiles.map((t) => t.x + t.w / 2)), left = Math.min(...tiles.map((t) => t.x - t.w / 2));
      const spin = await ask(p, "object", "SpinButton");
      assert.ok(spin.x - spin.w / 2 > right, "SPIN right of the board");
      const score = await ask(p, "object", "SCOREPanel");
      assert.ok(score.x + score.w / 2 < left, "the HUD left of the board");
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });
});

describe("the level's controls on a phone", () => {
  test("pause stops the game, and resume, restart and map each work", async () => {
    const { context, page: p } = await page();
    try {
      const problems = await level(p);
      await tap(p, await findObject(p, "the pause button", on("PauseButton")));
      await findObject(p, "the pause menu's resume button", on("ResumeButton"));
      const before = await ask(p, "state");
      await frames(p, 30);
      const paused = await ask(p, "state");
      assert.equal(paused.time, before.time, "no game time passes while paused");
      assert.equal(paused.frame, before.frame, "no game frame passes while paused");

      await tap(p, await findObject(p, "resume", on("ResumeButton")));
      await waitUntil(p, "the game to go on", async () => (await ask(p, "state")).time > paused.time);
      assert.equal(await shown(p, "PauseMenu"), false, "the menu has gone");

      const loads = (await ask(p, "state")).loads;
      await tap(p, await findObject(p, "the pause button", on("PauseButton")));
      await tap(p, await findObject(p, "restart", on("RestartButton")));
      await waitUntil(p, "the level to load again", async () => (await ask(p, "state")).loads > loads);
      assert.equal((await ask(p, "state")).scene, "casino_level_1");
      await findObject(p, "the spin button turned on", on("SpinButton"), { timeout: 20000 });

      await tap(p, await findObject(p, "the pause button", on("PauseButton")));
      await tap(p, await findObject(p, "map", on("PauseMapButton")));
      await waitScene(p, "LevelMap");
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });

  test("the back gesture opens the pause menu in a level and goes from the map to the title", async () => {
    const { context, page: p } = await page();
    try {
      const problems = await level(p);
      // A first touch lets the page take the gesture.
      const tile = (await objects(p, "slot_4_3"))[0];
      await tap(p, tile);
      await p.evaluate(() => history.back());
      await findObject(p, "the pause menu", on("ResumeButton"));
      assert.equal(new URL(p.url()).pathname, "/", "the page stayed");
      await p.evaluate(() => history.back());
      await waitUntil(p, "the menu to close", async () => !(await shown(p, "PauseMenu")));
      await tap(p, await findObject(p, "the pause button", on("PauseButton")));
      await tap(p, await findObject(p, "map", on("PauseMapButton")));
      await waitScene(p, "LevelMap");
      await p.evaluate(() => history.back());
      await waitScene(p, "Title");
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });

  test("the info button opens the paytable and its close button closes it", async () => {
    const { context, page: p } = await page();
    try {
      await level(p);
      await tap(p, await findObject(p, "the info button", on("InfoButton")));
      const close = await findObject(p, "the paytable's close button", on("PaytableCloseButton"));
      const table = await ask(p, "object", "PaytablePanel");
      assert.ok(table.w <= 390 && table.h <= 844, `the paytable fits the phone: ${JSON.stringify(table)}`);
      assert.equal((await ask(p, "object", "PaytableBronze")).text, "1000");
      await tap(p, close);
      await waitUntil(p, "the paytable to close", async () => !(await shown(p, "Paytable")));
      const t = (await ask(p, "state")).time;
      await waitUntil(p, "the game to go on", async () => (await ask(p, "state")).time > t);
    } finally {
      await context.close();
    }
  });

  test("after a failure the score shows against the target and RETRY replays in one tap", async () => {
    const { context, page: p } = await page();
    try {
      // The last, hardest level with the built-in player, which then leaves the result alone: seed after
      // seed until one ends in a failure (most do).
      let problems, retry;
      for (let seed = 6; !retry; ++seed) {
        assert.ok(seed < 16, "the built-in player lost none of ten seeds of the last level");
        problems = await openGame(p, `?seed=${seed}&scene=casino_level_12&autoplay=1&speed=8`);
        const end = await findObject(p, "the level's end", (o) => on("RetryButton")(o) || on("NextButton")(o),
          { timeout: 180000 });
        if (end.name === "RetryButton") retry = end;
      }
      const target = Number(/^targetscore = (\d+)$/m.exec(readFileSync(LEVEL_12, "utf8"))[1]);
      const score = await ask(p, "object", "FailureScore");
      assert.equal(score.text, `${score.text.split(" ")[0]} / ${target}`);
      assert.ok(Number(score.text.split(" ")[0]) < target);
      const map = await findObject(p, "the map button", on("MapButton"));
      assert.ok(Math.abs(map.y - retry.y) < 2 && map.x < retry.x, "MAP and RETRY side by side");
      const loads = (await ask(p, "state")).loads;
      await tap(p, retry);
      await waitUntil(p, "the level to start again", async () => (await ask(p, "state")).loads === loads + 1);
      assert.equal((await ask(p, "state")).scene, "casino_level_12");
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });
});
