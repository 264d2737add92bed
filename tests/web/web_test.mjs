// SPDX-License-Identifier: Zlib
// The browser build of Krummbolt, played in Debian's Chromium (headless, WebGL on
// SwiftShader) through puppeteer-core: the first frame, walking, a bomb, the quit key
// and the game-over screen, each screen checked against the picture the desktop
// end-to-end tests compose (krummbolt-screen-check); no error in the console. Walking
// and the bomb are played with the keyboard and with the touch controls of a phone,
// upright and sideways. The first key starts the page's sound, and the burst is played;
// level 1's music plays, and the volume sliders and keys are kept. At an address ending in "?demo" the computer plays level 1 to
// level 2 by itself, until a key ends it. A link's "#level=CODE" plays that level, on a
// desktop and on a phone, and a code cut short is said on the page over level 1. At
// "?daily" it plays the day's generated level, the desktop's own. The page installs, plays with the network
// cut, and takes a new build's files. At "?edit" the level editor paints by a click, a
// tap and a swipe, undoes and redoes, keeps its level over a reload, checks in the
// page's frames, which go on meanwhile, and shares a proven level as a link that plays
// it. Then the editor's proofs and bot runs timed on a page of their own against the
// desktop's, and the page's frame rate and main-thread time per frame over 20 s of play.
//
//   node web_test.mjs SITE_DIR SCREEN_CHECK LEVEL_1 [REPORT_TARGET]
//
// SITE_DIR is build/web, SCREEN_CHECK the krummbolt-screen-check program of a desktop
// build (whose krummbolt-levels makes the level codes of the links), LEVEL_1 the level
// file the page packs as lvl1.txt, beside the other shipped levels. REPORT_TARGET, the
// benchmarks' report-target program, adds the figures to ./run bench's table, where
// the desktop OpenGL game turn they are set against is found.
import { after, afterEach, before, beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { execFile, execFileSync, spawnSync } from "node:child_process";
import { appendFileSync, cpSync, existsSync, mkdtempSync, readFileSync, readdirSync, writeFileSync } from "node:fs";
import http from "node:http";
import { tmpdir } from "node:os";
import path from "node:path";
import { promisify } from "node:util";
import puppeteer from "puppeteer-core";

if (process.argv.length < 5) {
  console.error("usage: node web_test.mjs SITE_DIR SCREEN_CHECK LEVEL_1 [REPORT_TARGET]");
  process.exit(2);
}
// The programs run in a folder of their own: every path is made absolute first.
const [siteDir, screenCheck, levelOne, reportTarget] = process.argv.slice(2).map((p) => path.resolve(p));

// Level 1: the player starts at (2, 7) in a walled corridor with a crate at (10, 7).
const start = { x: 2, y: 7 };
const crate = { x: 10, y: 7 };
// A screen the game shows within a frame or two; the page itself may take a while to load.
const promptSeconds = 5;
const loadSeconds = 30;
const benchSeconds = 20;
// How long the demo's bot may take over level 1, whatever the level is.
const demoLevelSeconds = 180;

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
};

// Serves the site folder to this machine only, on that port (0: any free one). A case
// deploys another build by setting server.root, and holds answers back with server.hold.
function serve(root, port = 0) {
  const server = http.createServer(async (request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://x").pathname);
    await server.hold?.(name);
    const file = path.join(server.root, name === "/" ? "index.html" : path.normalize(name));
    try {
      if (!file.startsWith(path.resolve(server.root) + path.sep)) throw new Error("outside the site");
      const body = readFileSync(file);
      response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream",
                                "Cache-Control": "no-store" });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  server.root = root;
  return new Promise((resolve) => server.listen(port, "127.0.0.1", () => resolve(server)));
}

// Holds the server's answers to the requests for that path until release() is called;
// asked resolves at the first such request.
function holdRequests(server, held) {
  let release, seen;
  const released = new Promise((resolve) => { release = resolve; });
  const asked = new Promise((resolve) => { seen = resolve; });
  server.hold = async (name) => {
    if (name !== held) return;
    seen();
    await released;
  };
  return { asked, release: () => { server.hold = null; release(); } };
}

// Stops a server at once, open connections and all.
function stop(server) {
  const stopped = new Promise((resolve) => server.close(resolve));
  server.closeAllConnections();
  return stopped;
}

const work = mkdtempSync(path.join(tmpdir(), "krummbolt-web-"));
let server, browser, url;

before(async () => {
  server = await serve(path.resolve(siteDir));
  url = `http://127.0.0.1:${server.address().port}/`;
  browser = await puppeteer.launch({
    executablePath: "/usr/bin/chromium",
    headless: true,
    userDataDir: mkdtempSync(path.join(tmpdir(), "krummbolt-chromium-")),
    // WebGL on SwiftShader, Chromium's CPU renderer, whatever GPU the machine has (it
    // works with --disable-gpu too, but draws more slowly).
    args: ["--no-sandbox", "--enable-unsafe-swiftshader",
           "--disable-background-networking", "--disable-component-update", "--disable-sync",
           "--no-first-run", "--disable-renderer-backgrounding", "--disable-background-timer-throttling",
           "--disable-backgrounding-occluded-windows"],
  });
});

after(async () => {
  await browser?.close();
  server?.close();
});

// A case that failed leaves its page open: closed here, so that its game stops taking
// the machine's time from the next case.
afterEach(async () => {
  for (const page of await browser.pages()) await page.close();
});

// A fresh page with the game started, by default on a desktop's screen where 640 x 480
// is shown at scale 1; its console's errors, the page's own failures included, are
// collected in page.errors and what it logs in page.logged.
async function openGame({ view = desktop, instrument, site = url, context = browser } = {}) {
  const page = await context.newPage();
  page.errors = [];
  page.logged = [];
  page.on("console", (message) => {
    page.logged.push(message.text());
    if (message.type() === "error") page.errors.push(message.text());
  });
  page.on("pageerror", (error) => page.errors.push(String(error)));
  await page.setViewport(view);
  await page.evaluateOnNewDocument(grabFrames);
  if (instrument) await page.evaluateOnNewDocument(instrument);
  await page.goto(site, { waitUntil: "load" });
  return page;
}

let shots = 0;

// A screenshot of the canvas where it is shown at 640 x 480; where it is shrunk to fit
// a phone, the game's own frame as drawn.
async function shootCanvas(page, file) {
  const canvas = await page.$("canvas");
  const { width } = await canvas.boundingBox();
  if (width === 640 && (page.viewport().deviceScaleFactor ?? 1) === 1) return canvas.screenshot({ path: file });
  const picture = await page.evaluate(() => window.nextFrame());
  writeFileSync(file, Buffer.from(picture.slice(picture.indexOf(",") + 1), "base64"));
}

// window.nextFrame() resolves with the next frame the game draws, as a PNG data URL read
// from the canvas before the browser shows it (WebGL keeps no frame after that), or
// after a second without one, with what the canvas holds then. The game's frames run in
// timer callbacks: each ends in a sleep that hands the page back to the browser until a
// timer wakes it.
function grabFrames() {
  const waiting = [];
  const plain = window.setTimeout;
  window.setTimeout = (callback, delay, ...rest) => plain((...args) => {
    try {
      callback(...args);
    } finally {
      if (waiting.length) {
        const picture = document.querySelector("canvas").toDataURL("image/png");
        for (const resolve of waiting.splice(0)) resolve(picture);
      }
    }
  }, delay, ...rest);
  window.nextFrame = () => new Promise((resolve) => {
    waiting.push(resolve);
    plain(() => resolve(document.querySelector("canvas").toDataURL("image/png")), 1000);
  });
}

// Takes screenshots of the canvas until krummbolt-screen-check accepts one or seconds
// have passed; returns its last verdict and the time at which it came.
async function waitForScreen(page, checkArgs, seconds = promptSeconds) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const shot = path.join(work, `shot${++shots}.png`);
    await shootCanvas(page, shot);
    const seen = Date.now();
    try {
      const { stdout } = await promisify(execFile)(screenCheck, [shot, ...checkArgs], { cwd: work });
      return { matched: true, report: `${shot}: ${stdout.trim()}`, seen };
    } catch (failure) {
      if (failure.code !== 1) throw failure;  // a usage or file error, not a mismatch
      if (Date.now() > deadline) return { matched: false, report: `${shot}: ${failure.stdout.trim()}`, seen };
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// The board as level 1 (or another level file) draws it with the player at (x, y),
// the score, and cells that may show one of several glyphs.
function board(x, y, score = 0, ...cells) {
  return boardOf(levelOne, x, y, score, ...cells);
}

function boardOf(level, x, y, score = 0, ...cells) {
  return [level, `${x},${y}`, String(score), ...cells];
}

// The links the page offers once the game is over; "Make a level" stands there throughout.
const offer = "#help a:not(#make-level)";

const sleep = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

// How a case plays: with the keys of a desktop, or with the touch controls of a phone
// held upright or sideways. press(page, key) presses a key once and hold(page, key)
// holds it down for a while, by puppeteer's name of the key.
const desktop = { width: 800, height: 600 };
const keyboard = {
  name: "the keyboard",
  view: desktop,
  press: (page, key) => page.keyboard.press(key),
  // A held key: the browser sends key-down again (marked as a repeat) before key-up.
  hold: async (page, key) => {
    await page.keyboard.down(key);
    await page.keyboard.down(key);
    await page.keyboard.up(key);
  },
};
const control = (page, key) => page.$(`.control [data-key="${key}"]`);
function touchScreen(name, width, height) {
  return {
    name,
    view: { width, height, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
    press: async (page, key) => (await control(page, key)).tap(),
    hold: async (page, key) => {
      const button = await control(page, key);
      await button.touchStart();
      await sleep(400);  // ten frames
      await button.touchEnd();
    },
  };
}
const upright = touchScreen("a phone's touch controls, upright", 360, 640);
const sideways = touchScreen("a phone's touch controls, sideways", 640, 360);

async function press(page, key, times = 1, player = keyboard) {
  for (let i = 0; i < times; ++i) await player.press(page, key);
}

// Where the page's parts stand, in CSS pixels: the canvas, every touch control shown,
// the window, and how far the document reaches.
function layout() {
  const box = (element) => {
    const { left, top, right, bottom } = element.getBoundingClientRect();
    return { left, top, right, bottom };
  };
  const shown = [...document.querySelectorAll(".control button")].filter((button) => button.getClientRects().length);
  return { board: box(document.querySelector("canvas")), controls: shown.map(box),
           window: { left: 0, top: 0, right: innerWidth, bottom: innerHeight },
           document: [document.documentElement.scrollWidth, document.documentElement.scrollHeight] };
}

const within = (inner, outer) => inner.left >= outer.left && inner.top >= outer.top &&
                                  inner.right <= outer.right && inner.bottom <= outer.bottom;
const apart = (a, b) => a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;

describe("the browser build", () => {
  it("shows level 1's board first, at a whole multiple of its size with sharp pixels, and no touch control", async () => {
    const page = await openGame();
    const first = await waitForScreen(page, board(start.x, start.y), loadSeconds);
    assert.ok(first.matched, first.report);
    assert.deepEqual((await page.evaluate(layout)).controls, []);

    await page.setViewport({ width: 1400, height: 1100 });
    await page.waitForFunction(() => document.querySelector("canvas").getBoundingClientRect().width > 640,
                               { timeout: promptSeconds * 1000 });
    const shown = await page.$eval("canvas", (canvas) => {
      const box = canvas.getBoundingClientRect();
      return { width: box.width, height: box.height, pixels: [canvas.width, canvas.height],
               rendering: getComputedStyle(canvas).imageRendering };
    });
    assert.deepEqual(shown, { width: 1280, height: 960, pixels: [640, 480], rendering: "pixelated" });
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  // The board shrunk to the room the controls leave it, at least this wide.
  for (const [player, boardWidth] of [[upright, 340], [sideways, 360]]) {
    it(`shows ${player.name} clear of the board, which fits the screen; nothing scrolls or zooms`, async () => {
      const page = await openGame({ view: player.view });
      assert.ok((await waitForScreen(page, board(start.x, start.y), loadSeconds)).matched);
      const shown = await page.evaluate(layout);
      assert.equal(shown.controls.length, 6, "four arrows, the pause and the bomb");
      for (const part of [shown.board, ...shown.controls]) assert.ok(within(part, shown.window), JSON.stringify(shown));
      for (const part of shown.controls) assert.ok(apart(part, shown.board), JSON.stringify(shown));
      assert.ok(shown.board.right - shown.board.left >= boardWidth, JSON.stringify(shown));
      assert.deepEqual(shown.document, [player.view.width, player.view.height]);
      assert.equal(await page.$eval("canvas", (canvas) => getComputedStyle(canvas).imageRendering), "pixelated");
      // A double tap on the board and a swipe down it, which would zoom in and pull to refresh.
      const canvas = await page.$("canvas");
      await canvas.tap();
      await canvas.tap();
      const { x, y } = await canvas.boundingBox();
      await page.touchscreen.touchStart(x + 100, y + 10);
      await page.touchscreen.touchMove(x + 100, y + 200);
      await page.touchscreen.touchEnd();
      assert.deepEqual(await page.evaluate(() => [visualViewport.scale, scrollX, scrollY]), [1, 0, 0]);
      assert.ok((await waitForScreen(page, board(start.x, start.y))).matched, "the same game goes on");
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  }

  for (const player of [keyboard, upright, sideways]) {
    it(`walks one square per press of ${player.name}, also when it is held`, async () => {
      const page = await openGame({ view: player.view });
      assert.ok((await waitForScreen(page, board(start.x, start.y), loadSeconds)).matched);
      await player.hold(page, "ArrowRight");
      const stepped = await waitForScreen(page, board(start.x + 1, start.y));
      assert.ok(stepped.matched, stepped.report);
      await player.press(page, "ArrowLeft");
      const back = await waitForScreen(page, board(start.x, start.y));
      assert.ok(back.matched, back.report);
      assert.deepEqual(page.errors, []);
      await page.close();
    });

    it(`breaks the crate beside a bomb laid with ${player.name} about a second later`, async () => {
      const page = await openGame({ view: player.view, instrument: recordFrames });
      assert.ok((await waitForScreen(page, board(start.x, start.y), loadSeconds)).matched);
      const beside = crate.x - 1;
      await press(page, "ArrowRight", beside - start.x, player);
      assert.ok((await waitForScreen(page, board(beside, start.y))).matched);
      await page.evaluate((x, y) => window.watchCell(x, y), crate.x, crate.y);
      await page.waitForFunction(() => window.cellReadings() >= 2);  // the square before the bomb
      await player.press(page, " ");
      await press(page, "ArrowLeft", 3, player);  // out of the flames' reach of 2 squares
      // The crate is gone (now and then it leaves a pick-up); one point.
      const burst = await waitForScreen(page, board(beside - 3, start.y, 1, `${crate.x},${crate.y}= a\``));
      assert.ok(burst.matched, burst.report);
      // Counted in the game's frames, which a busy machine cannot stretch: the fuse burns
      // 25 frames, and the crate changes in the frame its flame is drawn.
      const [fuse, readings] = await page.evaluate(() => [window.framesUntilCellChanged(), window.cellReadings()]);
      assert.ok(fuse >= 24 && fuse <= 28, `the crate broke ${fuse} frames after the bomb was laid (${readings} frames read)`);
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  }

  // How the game-over screen is left: with any key, or on a touch screen with a tap on the board.
  const goOn = [[keyboard, (page) => page.keyboard.press(" ")], [upright, async (page) => (await page.$("canvas")).tap()]];
  for (const [player, leaveGameOver] of goOn) {
    it(`ends with the game-over screen after q, left with ${player.name}, then logs and offers a new game`, async () => {
      const page = await openGame({ view: player.view });
      assert.ok((await waitForScreen(page, board(start.x, start.y), loadSeconds)).matched);
      await page.keyboard.press("q");
      const over = await waitForScreen(page, ["--game-over"]);
      assert.ok(over.matched, over.report);
      assert.equal(await page.$(offer), null, "no link while the game-over screen waits for a key");

      await leaveGameOver(page);
      const again = await page.waitForSelector(offer, { timeout: promptSeconds * 1000 });
      assert.equal(await again.evaluate((a) => a.textContent), "play again");
      const log = page.logged.find((text) => text.startsWith("Log.txt"));
      assert.match(log ?? "", /Engine shutdown!/);
      await Promise.all([page.waitForNavigation(), again.click()]);
      assert.ok((await waitForScreen(page, board(start.x, start.y), loadSeconds)).matched, "a new game");
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  }
});

describe("sound", () => {
  // A browser plays nothing before the person's first key: the key that quits bursts the
  // player's square, and the game asks the mixer for the burst's sound in that frame.
  it("starts the page's audio at the first key and plays the burst of the quit key", async () => {
    const page = await openGame({});
    assert.ok((await waitForScreen(page, board(start.x, start.y), loadSeconds)).matched);
    assert.equal(await page.evaluate(() => Module.soundsStarted ?? 0), 0, "a sound before any burst");
    await page.keyboard.press("q");
    assert.ok((await waitForScreen(page, ["--game-over"])).matched);
    await page.waitForFunction(() => Module.audioContext?.state === "running", { timeout: promptSeconds * 1000 });
    // The burst, the player hit by it, and the game-over screen's sound.
    assert.ok((await page.evaluate(() => Module.soundsStarted)) >= 3);
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});

describe("music", () => {
  // Level 1's track is asked for as the game starts; a browser plays it from the first
  // key. The sliders set the volumes, which the browser keeps for the next visit, and
  // the keys move the sliders.
  it("plays level 1's track from the first key and keeps the volumes the sliders and keys set", async () => {
    const page = await openGame({});
    assert.ok((await waitForScreen(page, board(start.x, start.y), loadSeconds)).matched);
    assert.ok((await page.evaluate(() => Module.musicStarted ?? 0)) >= 1, "no music asked for on level 1");
    await page.keyboard.press("n");
    await page.keyboard.press("n");
    await page.waitForFunction(() => Module.audioContext?.state === "running", { timeout: promptSeconds * 1000 });
    await page.evaluate(() => {
      const slider = document.getElementById("music-volume");
      slider.value = "30";
      slider.dispatchEvent(new Event("input"));
    });
    const kept = (text) => `localStorage.getItem("krummbolt-volumes")?.includes(${JSON.stringify(text)})`;
    await page.waitForFunction(kept("music-volume 30"), { timeout: promptSeconds * 1000 });
    await page.keyboard.press(",");
    await page.waitForFunction(kept("effects-volume 90"), { timeout: promptSeconds * 1000 });
    assert.equal(await page.$eval("#effects-volume", (slider) => slider.value), "90");

    await page.reload({ waitUntil: "load" });
    assert.ok((await waitForScreen(page, board(start.x, start.y), loadSeconds)).matched);
    assert.equal(await page.$eval("#music-volume", (slider) => slider.value), "30");
    assert.match(await page.evaluate(() => Module.FS.readFile("volumes.txt", { encoding: "utf8" })), /^music-volume 30$/m);
    assert.deepEqual(page.errors, []);
    await page.evaluate(() => localStorage.clear());
    await page.close();
  });
});

describe("the demo", () => {
  it("plays level 1 by itself at an address ending in ?demo, says so, goes on to level 2 and ends at a key", async () => {
    const page = await openGame({ site: `${url}?demo` });
    const nextLevel = await waitForScreen(page, ["--next-level"], demoLevelSeconds);
    assert.ok(nextLevel.matched, nextLevel.report);
    assert.equal(await page.title(), "Krummbolt v1,41 (demo)");
    assert.match(await page.$eval("#help", (help) => help.innerText), /^A demo: the computer plays/);

    // The screen goes on by itself after about two seconds, to level 2's board.
    const deadline = Date.now() + loadSeconds * 1000;
    let words = nextLevel;
    while (words.matched && Date.now() < deadline) words = await waitForScreen(page, ["--next-level"], 0);
    assert.ok(!words.matched, `the next-level screen stayed: ${words.report}`);
    assert.ok(words.seen - nextLevel.seen >= 1000, `the next-level screen went after ${words.seen - nextLevel.seen} ms`);
    assert.equal(await page.$(offer), null, "the demo ended instead of playing level 2");

    // A key ends the demo; the page then offers the game itself.
    await page.keyboard.press("x");
    const play = await page.waitForSelector(offer, { timeout: promptSeconds * 1000 });
    assert.deepEqual(await play.evaluate((a) => [a.textContent, a.href]), ["play", url]);
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});

// The desktop build's level checker, beside its screen check, and the code it prints
// for a level file.
const levelChecker = path.join(path.dirname(screenCheck), "..", "tools", "krummbolt-levels");
function codeOf(levelFile) {
  const printed = execFileSync(levelChecker, ["--code", levelFile], { encoding: "utf8" });
  return printed.match(/: code (\S+)\n/)[1];
}

// A shipped level other than level 1, and its start square as its last line gives it.
const levelTwo = path.join(path.dirname(levelOne), "lvl2.txt");
const levelTwoStart = (() => {
  const line = readFileSync(levelTwo, "latin1").split("\n")[16];
  return { x: line.charCodeAt(0) - 48, y: line.charCodeAt(1) - 48 };
})();

describe("a level's link", () => {
  for (const [where, view] of [["a desktop", desktop], ["a phone", upright.view]]) {
    it(`plays the level of #level=CODE at once on ${where}, and when it is over offers it again, the editor or the game`, async () => {
      const page = await openGame({ view, site: `${url}#level=${codeOf(levelTwo)}` });
      const first = await waitForScreen(page, boardOf(levelTwo, levelTwoStart.x, levelTwoStart.y), loadSeconds);
      assert.ok(first.matched, first.report);
      await page.keyboard.press("q");
      assert.ok((await waitForScreen(page, ["--game-over"])).matched);
      await page.keyboard.press(" ");
      await page.waitForSelector(offer, { timeout: promptSeconds * 1000 });
      const offers = await page.$$eval(offer, (links) => links.map((a) => [a.textContent, a.href]));
      assert.deepEqual(offers.map(([text]) => text), ["play this level again", "open it in the editor", "play the game"]);
      assert.equal(offers[1][1], `${url}?edit#level=${codeOf(levelTwo)}`);
      assert.equal(offers[2][1], url);
      await Promise.all([page.waitForNavigation(), page.click(offer)]);
      assert.ok((await waitForScreen(page, boardOf(levelTwo, levelTwoStart.x, levelTwoStart.y), loadSeconds)).matched,
                "the level again");
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  }

  it("says why a code that does not decode cannot be played, and the game plays from level 1", async () => {
    const page = await openGame({ site: `${url}#level=${codeOf(levelTwo).slice(0, 40)}` });
    assert.ok((await waitForScreen(page, board(start.x, start.y), loadSeconds)).matched);
    const message = await page.$eval("#level-message", (element) => [element.hidden, element.textContent]);
    assert.deepEqual(message, [false, "This link's level cannot be played: the level code is cut short. " +
                                      "The game starts at level 1."]);
    await press(page, "ArrowRight");
    assert.ok((await waitForScreen(page, board(start.x + 1, start.y))).matched, "the game plays");
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});

// The id of the build a site folder holds: its cache's name ends with it, and the
// folder of its game's files is builds/ID.
const buildId = (site) => readdirSync(path.join(site, "builds"))[0];

// Waits until the page's origin keeps that build only.
function waitForCache(page, build) {
  return page.waitForFunction(async (wanted) => {
    const names = await caches.keys();
    return names.length === 1 && names[0].endsWith(` ${wanted}`);
  }, { timeout: loadSeconds * 1000 }, build);
}

// Level 1 without its crate.
function levelWithoutCrate() {
  const rows = readFileSync(levelOne, "utf8").split("\n");
  rows[crate.y] = rows[crate.y].slice(0, crate.x) + "0" + rows[crate.y].slice(crate.x + 1);
  return rows.join("\n");
}
const newLevel = path.join(work, "lvl1-without-crate.txt");
writeFileSync(newLevel, levelWithoutCrate());

// A copy of the site as a build of its own, sealed by the build's own step: its script
// sets window.scriptBuild to the name, and with level, that text is packed as level 1 in
// place of the old (of the same size).
const webSources = new URL("../../web/", import.meta.url).pathname;
const gameFiles = ["krummbolt.js", "krummbolt.wasm", "krummbolt.data"];
function copyBuild(name, level) {
  const site = mkdtempSync(path.join(tmpdir(), `krummbolt-site-${name}-`));
  cpSync(siteDir, site, { recursive: true });
  const game = mkdtempSync(path.join(work, `game-${name}-`));
  for (const file of gameFiles) cpSync(path.join(site, "builds", buildId(site), file), path.join(game, file));
  appendFileSync(path.join(game, "krummbolt.js"), `\nwindow.scriptBuild = ${JSON.stringify(name)};\n`);
  if (level) {
    const dataFile = path.join(game, "krummbolt.data");
    const data = readFileSync(dataFile);
    const old = readFileSync(levelOne, "utf8");
    const at = data.indexOf(old);
    assert.ok(at >= 0 && data.lastIndexOf(old) === at && level.length === old.length, "level 1 is packed once");
    data.write(level, at);
    writeFileSync(dataFile, data);
  }
  execFileSync("cmake", [`-DGAME_DIR=${game}`, `-DWEB_DIR=${site}`, `-DPAGE_DIR=${webSources}`, "-P",
                         `${webSources}seal_build.cmake`]);
  return { name, site, id: buildId(site), level: level ?? readFileSync(levelOne, "utf8") };
}

// Which build each part of the game in the page came from, once the game has loaded:
// the page, its script, and its data (level 1 as the game's file system holds it).
async function buildsIn(page) {
  await page.waitForFunction(() => Module.calledRun, { timeout: loadSeconds * 1000 });
  return page.evaluate(() => ({ page: document.querySelector('meta[name="krummbolt-build"]').content,
                                script: window.scriptBuild,
                                level: Module.FS.readFile("lvl1.txt", { encoding: "utf8" }) }));
}
// Asks the page's service worker to look for a new build; resolves once it has begun
// to fetch one.
const lookForNewBuild = (page) => page.evaluate(() => navigator.serviceWorker.getRegistration()
  .then((registration) => registration.update()));
const whole = (build) => ({ page: build.id, script: build.name, level: build.level });

// Holds the page's download of its data, at the tab's first load only, until the
// page's service worker has changed (window.dataAsked tells that it is held,
// window.handedOver that the worker changed; after 15 s without a change it goes on,
// and the case fails): the data is what the game fetches last.
function holdDataUntilHandOver() {
  if (sessionStorage.dataHeld) return;
  sessionStorage.dataHeld = "yes";
  window.handedOver = false;
  const handedOver = new Promise((resolve) => {
    navigator.serviceWorker.addEventListener("controllerchange", () => resolve(window.handedOver = true));
    setTimeout(resolve, 15000);
  });
  const { open, send } = XMLHttpRequest.prototype;
  XMLHttpRequest.prototype.open = function (method, address, ...rest) {
    this.address = String(address);
    return open.call(this, method, address, ...rest);
  };
  XMLHttpRequest.prototype.send = function (...args) {
    if (!this.address.endsWith(".data")) return send.apply(this, args);
    window.dataAsked = true;
    handedOver.then(() => send.apply(this, args));
  };
}

// The editor's screen: board square (x, y) and the text cell (column, row) under the
// board, in the canvas's pixels; the paints are in row 19, one every second column from
// column 2, and the buttons in row 21: UNDO REDO CHECK PLAY WATCH, then SHARE once the
// level is proven.
const cellMiddle = (cell) => cell * 16 + 8;
const squareCell = (x, y) => ({ column: 2 + x, row: 2 + y });
const paintCell = (paint) => ({ column: 2 + 2 * paint, row: 19 });
const buttonCell = { undo: { column: 3, row: 21 }, check: { column: 13, row: 21 }, share: { column: 30, row: 21 } };
const keptLevelKey = "krummbolt edited-level.txt";

// The page's point over a text cell of the canvas, however the canvas is scaled.
async function cellPoint(page, { column, row }) {
  const box = await (await page.$("canvas")).boundingBox();
  return { x: box.x + cellMiddle(column) * box.width / 640, y: box.y + cellMiddle(row) * box.height / 480 };
}

async function clickCell(page, cell) {
  const { x, y } = await cellPoint(page, cell);
  await page.mouse.click(x, y);
}

async function tapCell(page, cell) {
  const { x, y } = await cellPoint(page, cell);
  await page.touchscreen.tap(x, y);
}

// A drag of a finger over the cells, a frame's time at each.
async function swipeCells(page, cells) {
  const points = [];
  for (const cell of cells) points.push(await cellPoint(page, cell));
  await page.touchscreen.touchStart(points[0].x, points[0].y);
  for (const point of points.slice(1)) {
    await sleep(60);
    await page.touchscreen.touchMove(point.x, point.y);
  }
  await sleep(60);
  await page.touchscreen.touchEnd();
}

// The game's log in the page's file system.
function pageLog() {
  try { return Module.FS.readFile("Log.txt", { encoding: "utf8" }); } catch (e) { return ""; }
}

// Waits (generously) for the log to hold text.
async function waitForLog(page, text, seconds = promptSeconds) {
  try {
    await page.waitForFunction((wanted, read) => new Function(`return (${read})()`)().includes(wanted),
                               { timeout: seconds * 1000, polling: 100 }, text, pageLog.toString());
  } catch {
    assert.fail(`the log never said "${text}":\n${await page.evaluate(pageLog)}`);
  }
}

// The level file the editor keeps of its level, as the page's file system and the
// browser's storage hold it, once both agree (the page keeps it every second).
async function keptLevel(page) {
  const read = () => {
    try {
      const text = Module.FS.readFile("edited-level.txt", { encoding: "utf8" });
      return text === localStorage.getItem("krummbolt edited-level.txt") ? text : null;
    } catch (e) {
      return null;
    }
  };
  const handle = await page.waitForFunction(read, { timeout: promptSeconds * 1000, polling: 100 });
  return handle.jsonValue();
}

// A level file's text: an empty board with the listed cells (x, y, char), and its start.
function levelText(cells, startX = 0, startY = 0) {
  const rows = Array.from({ length: 16 }, () => Array(32).fill("0"));
  for (const [x, y, char] of cells) rows[y][x] = char;
  return rows.map((row) => row.join("") + "\n").join("") + String.fromCharCode(48 + startX, 48 + startY) + "\n";
}

// Waits for the level the editor keeps to be this one, and for the editor's screen to
// show its board as the game draws it.
let keptLevels = 0;
async function waitForKept(page, expected, what) {
  const deadline = Date.now() + promptSeconds * 1000;
  let kept;
  while ((kept = await keptLevel(page)) !== expected && Date.now() < deadline) await sleep(100);
  assert.equal(kept, expected, what);
  const levelFile = path.join(work, `kept${++keptLevels}.txt`);
  writeFileSync(levelFile, expected);
  const start = expected.split("\n")[16];
  const shown = await waitForScreen(page, ["--editor", levelFile, `${start.charCodeAt(0) - 48},${start.charCodeAt(1) - 48}`]);
  assert.ok(shown.matched, `${what}: ${shown.report}`);
}

describe("the level editor", () => {
  // Each case has a browser profile of its own, whose storage keeps no level yet.
  let context;
  beforeEach(async () => { context = await browser.createBrowserContext(); });
  afterEach(async () => { await context.close(); });

  it("opens at ?edit from the page's link; a click and a tap paint, undo and redo work, the level outlives a reload", async () => {
    const page = await openGame({ context });
    const link = await page.$eval("#make-level", (a) => [a.textContent, a.href]);
    assert.deepEqual(link, ["Make a level", `${url}?edit`]);
    await page.goto(`${url}?edit`, { waitUntil: "load" });
    await waitForLog(page, "Editor: started", loadSeconds);
    assert.match(await page.$eval("#help", (help) => help.innerText), /^The level editor/);

    await page.keyboard.press("9");
    await clickCell(page, squareCell(3, 0));
    await clickCell(page, paintCell(1));  // the wall
    await clickCell(page, squareCell(1, 0));
    await waitForKept(page, levelText([[3, 0, "9"], [1, 0, "5"]]), "the exit and the wall clicked on");
    await clickCell(page, buttonCell.undo);
    await waitForKept(page, levelText([[3, 0, "9"]]), "the wall undone by its button");
    await page.keyboard.down("Control");
    await page.keyboard.press("z");
    await page.keyboard.up("Control");
    await waitForKept(page, levelText([]), "the exit undone by Ctrl+Z");
    await page.keyboard.down("Control");
    await page.keyboard.press("y");
    await page.keyboard.up("Control");
    await waitForKept(page, levelText([[3, 0, "9"]]), "the exit again by Ctrl+Y");

    await page.reload({ waitUntil: "load" });
    await waitForLog(page, "Editor: started", loadSeconds);
    await page.keyboard.press("1");
    await clickCell(page, squareCell(5, 5));
    await waitForKept(page, levelText([[3, 0, "9"], [5, 5, "5"]]), "the level kept over the reload, and painted on");

    // On a phone a tap paints, and a drag paints every square on its way.
    const phone = await openGame({ context, view: upright.view, site: `${url}?edit` });
    await waitForLog(phone, "Editor: started", loadSeconds);
    await tapCell(phone, paintCell(2));  // the crate
    await tapCell(phone, squareCell(7, 7));
    await swipeCells(phone, [squareCell(0, 9), squareCell(2, 9), squareCell(4, 9)]);
    const crates = [[7, 7], [0, 9], [1, 9], [2, 9], [3, 9], [4, 9]].map(([x, y]) => [x, y, "6"]);
    await waitForKept(phone, levelText([[3, 0, "9"], [5, 5, "5"], ...crates]), "the crates tapped and swiped on");
    await tapCell(phone, buttonCell.undo);
    await waitForKept(phone, levelText([[3, 0, "9"], [5, 5, "5"], [7, 7, "6"]]), "the swipe undone, one step");

    // Escape leaves at once, the level being kept; the page offers the game or the editor again.
    await phone.keyboard.press("Escape");
    await phone.waitForSelector(offer, { timeout: promptSeconds * 1000 });
    const offers = await phone.$$eval(offer, (links) => links.map((a) => [a.textContent, a.href]));
    assert.deepEqual(offers, [["play", url], ["make a level", `${url}?edit`]]);
    assert.deepEqual([...page.errors, ...phone.errors], []);
  });

  it("checks in the page's frames, which go on meanwhile: the verdicts of the desktop, and a proven level shared as a link that plays it", async () => {
    await context.overridePermissions(url, ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);
    const page = await openGame({ context, site: `${url}?edit` });
    await waitForLog(page, "Editor: started", loadSeconds);
    await page.keyboard.press("Enter");
    await waitForLog(page, "Editor check: NOT WINNABLE NO EXIT");
    await clickCell(page, buttonCell.share);  // not offered yet: nothing happens
    await page.keyboard.press("9");
    await clickCell(page, squareCell(3, 0));
    await clickCell(page, buttonCell.check);
    await waitForLog(page, "Editor check: WINNABLE BOT WON 20 OF 20 MEDIAN", 120);
    assert.ok(!(await page.evaluate(pageLog)).includes("Editor: shared"), "Share was offered before the proof");

    await clickCell(page, buttonCell.share);
    await waitForLog(page, "Editor: shared as #level=");
    const code = /Editor: shared as #level=(\S+)/.exec(await page.evaluate(pageLog))[1];
    const shared = `${url}#level=${code}`;
    assert.equal(await page.evaluate(() => location.href), shared);
    await page.waitForFunction(() => !document.getElementById("level-message").hidden, { timeout: promptSeconds * 1000 });
    const message = await page.$eval("#level-message", (line) => [line.textContent, line.querySelector("a").href]);
    assert.deepEqual(message, [`Copied, the link that plays this level: ${shared}`, shared]);
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), shared);

    // The link plays the level made.
    const levelFile = path.join(work, "shared-level.txt");
    writeFileSync(levelFile, levelText([[3, 0, "9"]]));
    const played = await openGame({ context, site: shared });
    const first = await waitForScreen(played, boardOf(levelFile, 0, 0), loadSeconds);
    assert.ok(first.matched, first.report);
    assert.deepEqual([...page.errors, ...played.errors], []);
  });

  it("checks a shipped level in slices that leave the page's frames going, and says when Share is refused the clipboard", async () => {
    // The longest time between two of the game's frames while the check runs.
    const frameGaps = () => {
      window.frameGaps = [];
      const plain = window.setTimeout;
      let last = 0;
      window.setTimeout = (callback, delay, ...rest) => plain((...args) => {
        const now = performance.now();
        if (last && window.measuring) window.frameGaps.push(now - last);
        last = now;
        callback(...args);
      }, delay, ...rest);
    };
    // Level 9: the shipped level whose proof takes longest.
    const levelNine = path.join(path.dirname(levelOne), "lvl9.txt");
    const page = await openGame({ context, site: `${url}?edit#level=${codeOf(levelNine)}`, instrument: frameGaps });
    await waitForLog(page, "Editor: started", loadSeconds);
    await page.evaluate(() => { window.measuring = true; });
    const started = Date.now();
    await page.keyboard.press("Enter");
    await waitForLog(page, "Editor check: WINNABLE BOT WON", 300);
    const seconds = (Date.now() - started) / 1000;
    const longest = await page.evaluate(() => Math.max(...window.frameGaps));
    assert.ok(longest < 1000, `a frame waited ${longest} ms for the check`);
    console.log(`  Web editor: level 9's check in the page: ${seconds.toFixed(1)} s, the longest frame ${longest.toFixed(0)} ms`);

    // Without the clipboard's permission the link is in the address bar and on the page.
    await page.evaluate(() => { navigator.clipboard.writeText = () => Promise.reject(new Error("refused")); });
    await page.keyboard.down("Control");
    await page.keyboard.press("s");
    await page.keyboard.up("Control");
    await waitForLog(page, "Editor: shared as #level=");
    await page.waitForFunction(() => !document.getElementById("level-message").hidden, { timeout: promptSeconds * 1000 });
    assert.match(await page.$eval("#level-message", (line) => line.textContent), /^The link that plays this level: http/);
    assert.match(await page.evaluate(() => location.href), /#level=/);
    assert.deepEqual(page.errors, []);
  });
});

describe("the page on a phone's home screen", () => {
  it("is installable: a valid manifest with the game's icons, and a service worker", async () => {
    const page = await openGame({ view: upright.view });
    assert.ok((await waitForScreen(page, board(start.x, start.y), loadSeconds)).matched);
    await page.evaluate(() => navigator.serviceWorker.ready);
    const session = await page.createCDPSession();
    const manifest = await session.send("Page.getAppManifest");
    assert.deepEqual(manifest.errors, []);
    const { installabilityErrors } = await session.send("Page.getInstallabilityErrors");
    assert.deepEqual(installabilityErrors, []);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it("plays with the network cut after one visit; a deployed build plays from the next start", async () => {
    const [old, fresh] = [copyBuild("old"), copyBuild("new", levelWithoutCrate())];
    let server = await serve(old.site);
    const { port } = server.address();
    const page = await openGame({ site: `http://127.0.0.1:${port}/` });
    assert.ok((await waitForScreen(page, board(start.x, start.y), loadSeconds)).matched);
    await waitForCache(page, old.id);

    const offline = async () => {
      await stop(server);
      await page.setOfflineMode(true);
      await page.reload({ waitUntil: "load" });
    };
    await offline();
    assert.ok((await waitForScreen(page, board(start.x, start.y), loadSeconds)).matched, "started offline");
    await press(page, "ArrowRight");
    assert.ok((await waitForScreen(page, board(start.x + 1, start.y))).matched, "played offline");
    assert.deepEqual(await buildsIn(page), whole(old));

    // Online again with the new build deployed: the kept copy starts and fetches the new
    // build, which the next start plays, online or not; then it alone is kept.
    server = await serve(fresh.site, port);
    await page.setOfflineMode(false);
    await page.reload({ waitUntil: "load" });
    assert.ok((await waitForScreen(page, board(start.x, start.y), loadSeconds)).matched, "the kept copy");
    assert.deepEqual(await buildsIn(page), whole(old));
    // The page asks for a new build at its start, which Chromium looks for a few seconds
    // later: this asks once more and waits until the new build is being fetched.
    await lookForNewBuild(page);
    await page.reload({ waitUntil: "load" });
    assert.deepEqual(await buildsIn(page), whole(fresh), "the next start");
    await waitForCache(page, fresh.id);
    await offline();
    const changed = await waitForScreen(page, boardOf(newLevel, start.x, start.y), loadSeconds);
    assert.ok(changed.matched, changed.report);
    assert.deepEqual(await buildsIn(page), whole(fresh));
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it("loads one build whole in each of two tabs opened across a deploy, while the new worker takes over", async () => {
    const [old, fresh] = [copyBuild("old"), copyBuild("new", levelWithoutCrate())];
    const server = await serve(old.site);
    const site = `http://127.0.0.1:${server.address().port}/`;
    const first = await openGame({ site });
    assert.ok((await waitForScreen(first, board(start.x, start.y), loadSeconds)).matched);
    await waitForCache(first, old.id);
    await first.reload({ waitUntil: "load" });  // a returning player's start, from the kept copy
    assert.deepEqual(await buildsIn(first), whole(old));

    // The new build deployed, its worker fetching it, held before its data.
    const download = holdRequests(server, `/builds/${fresh.id}/krummbolt.data`);
    server.root = fresh.site;
    lookForNewBuild(first);
    await download.asked;

    // The second tab starts with the old build kept, and asks for its data just as the
    // new build's worker has it all and takes over, asked to by the first tab.
    const second = await openGame({ site, instrument: holdDataUntilHandOver });
    await second.waitForFunction(() => window.dataAsked, { timeout: loadSeconds * 1000 });
    download.release();
    assert.deepEqual(await buildsIn(second), whole(old));
    assert.equal(await second.evaluate(() => window.handedOver), true, "the data was asked for after the hand-over");
    assert.ok((await waitForScreen(second, board(start.x, start.y), loadSeconds)).matched);
    assert.deepEqual(await buildsIn(first), whole(old));

    // The next start is the new build's, whole; the old copy goes once no tab loads from it.
    await second.reload({ waitUntil: "load" });
    assert.deepEqual(await buildsIn(second), whole(fresh));
    assert.ok((await waitForScreen(second, boardOf(newLevel, start.x, start.y), loadSeconds)).matched);
    await waitForCache(second, fresh.id);
    for (const page of [first, second]) {
      assert.deepEqual(page.errors, []);
      await page.close();
    }
    await stop(server);
  });
});

// Records, for every timer callback of the page (the game's frames: each frame ends in
// a sleep that hands the page back to the browser until a timer wakes it), when it
// began and how long the main thread was busy in it. window.watchCell(x, y) starts
// reading the pixels of that board square from the canvas after every frame (counted
// by window.cellReadings()), and window.framesUntilCellChanged() counts the frames from
// the next space bar press to the first frame in which they differ from what they were
// at the press. The whole square is read: a crate and the pick-up it may leave share
// some of their pixels.
function recordFrames() {
  window.frameTimes = [];
  let watched = null;
  const squareAt = () => {
    const gl = Module.ctx, pixels = new Uint8Array(16 * 16 * 4);
    gl.readPixels(watched.x, watched.y, 16, 16, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
    return pixels.join();
  };
  const plain = window.setTimeout;
  window.setTimeout = (callback, delay, ...rest) => plain((...args) => {
    const begun = performance.now();
    try {
      callback(...args);
    } finally {
      window.frameTimes.push([begun, performance.now() - begun]);
      if (watched) watched.seen.push(squareAt());
    }
  }, delay, ...rest);
  // Square (x, y) lies in text cell (x + 2, y + 2); GL counts rows from the bottom.
  window.watchCell = (x, y) => { watched = { x: (x + 2) * 16, y: 480 - (y + 3) * 16, seen: [] }; };
  window.addEventListener("keydown", (event) => {
    if (event.key === " " && watched && watched.pressedAt === undefined) watched.pressedAt = watched.seen.length;
  }, true);
  window.cellReadings = () => watched.seen.length;
  window.framesUntilCellChanged = () => {
    const before = watched.seen[watched.pressedAt - 1];
    const changed = watched.seen.findIndex((square, i) => i >= watched.pressedAt && square !== before);
    return changed < 0 ? -1 : changed - watched.pressedAt + 1;
  };
}

// The desktop OpenGL game turn in microseconds, as the desktop game benchmark put it in
// ./run bench's table of figures earlier in the same run; null outside ./run bench.
function nativeOpenGLTurn() {
  const table = process.env.VELTRIX_BENCH_TABLE;
  if (!table || !existsSync(table)) return null;
  const row = readFileSync(table, "utf8").split("\n").map((line) => line.split("\t"))
    .find(([figure]) => /^OpenGL game: one full turn/.test(figure));
  return row ? parseFloat(row[1]) : null;
}

// Prints a figure against its target; in ./run bench also adds it to the run's table.
function report(figure, unit, value, floor, bound) {
  if (reportTarget && process.env.VELTRIX_BENCH_TABLE) {
    const run = spawnSync(reportTarget, [figure, unit, String(value), floor === null ? "-" : String(floor),
                                         String(bound)], { encoding: "utf8" });
    console.log(run.stderr.trim());
  } else {
    const ratio = floor === null ? "" : `, floor ${floor.toFixed(0)} ${unit}, ratio ${(value / floor).toFixed(2)}`;
    console.log(`  ${figure}: ${value.toFixed(2)} ${unit}${ratio}, target ${floor === null ? "" : "ratio "}<= ${bound}`);
  }
}

// Chromium's own counters for the page (through the DevTools protocol), counted from
// the first reading of a session: ThreadTime is the CPU time of the page's main thread,
// ProcessTime that of its whole process, in seconds.
async function cpuCounters(session) {
  const { metrics } = await session.send("Performance.getMetrics");
  return Object.fromEntries(metrics.map(({ name, value }) => [name, value]));
}

// The FNV-1a hash of a file's bytes, as the game logs it for a generated level.
function fileHash(bytes) {
  let hash = 0xcbf29ce484222325n;
  for (const byte of bytes) hash = ((hash ^ BigInt(byte)) * 0x100000001b3n) & 0xffffffffffffffffn;
  return hash.toString(16).padStart(16, "0");
}

// Waits for the game's log line of its first generated level.
async function firstGeneratedLine(page) {
  const logged = await page.waitForFunction(() => {
    try {
      return Module.FS.readFile("Log.txt", { encoding: "utf8" }).split("\n").find((line) => line.startsWith("Generated"));
    } catch {
      return undefined;  // the file system is not there yet
    }
  }, { timeout: loadSeconds * 1000, polling: 100 });
  return logged.jsonValue();
}

describe("the daily level", () => {
  it("plays the day's generated level at ?daily, the desktop's level file, and times it", async () => {
    const date = "2026-12-18";
    const levels = path.join(path.dirname(screenCheck), "..", "tools", "krummbolt-levels");
    const desktopFile = execFileSync(levels, ["--daily", date]);
    const began = Date.now();
    const page = await openGame({ site: `${url}?daily&date=${date}` });
    const line = await firstGeneratedLine(page);
    const seconds = (Date.now() - began) / 1000;
    // 2026-12-18 is day 20805 from 1970-01-01, and the daily level's difficulty is 2.
    assert.equal(line, `Generated level 1: seed 20805, difficulty 2, file hash ${fileHash(desktopFile)}`);
    report("Web game: the daily level ready, from the page's opening", "s", seconds, null, 10);
    assert.deepEqual(page.errors, []);
    await page.close();
  });
  // The page has no threads to make the next level meanwhile: it is made when it is due.
  it("plays an endless run's first level at ?endless&seed=S, the next one not made meanwhile", async () => {
    const page = await openGame({ site: `${url}?endless&seed=4` });
    assert.match(await firstGeneratedLine(page), /^Generated level 1: seed [0-9]+, difficulty 1, file hash [0-9a-f]{16}$/);
    await new Promise((resolve) => setTimeout(resolve, 2000));  // frames of play after the level was made
    assert.equal(await page.$(offer), null, "the game ended");
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});

// The figures proof-figures prints, by level file: the proofs' seconds, and the bot
// runs' count and seconds.
function proofFigures(lines) {
  const proofs = new Map();
  let botRuns = null;
  for (const line of lines) {
    const proof = /^proof (\S+) ([\d.]+)/.exec(line);
    if (proof) proofs.set(proof[1], Number(proof[2]));
    const runs = /^bot-runs (\d+) \S+ ([\d.]+)/.exec(line);
    if (runs) botRuns = { runs: Number(runs[1]), seconds: Number(runs[2]) };
  }
  return { proofs, botRuns };
}

describe("the editor's check in the browser", () => {
  // proof-figures of the browser build (beside the site's build folder) and of the
  // desktop build whose report-target is given.
  const pageDir = path.join(siteDir, "..", "web-build", "bench");
  const desktopFigures = reportTarget && path.join(path.dirname(reportTarget), "proof-figures");
  it("times the board proof of every shipped level and 50 bot runs of level 1 on the page, against the desktop's",
     { skip: !existsSync(path.join(pageDir, "proof-figures.html")) && "no proof-figures page built" }, async () => {
    const benchServer = await serve(pageDir);
    const page = await browser.newPage();
    const lines = [];
    const done = new Promise((resolve) => page.on("console", (message) => {
      lines.push(message.text());
      if (message.text() === "done") resolve();
    }));
    await page.goto(`http://127.0.0.1:${benchServer.address().port}/proof-figures.html`);
    await done;
    await page.close();
    await stop(benchServer);
    const web = proofFigures(lines);
    const native = desktopFigures && existsSync(desktopFigures)
      ? proofFigures(execFileSync(desktopFigures, [path.dirname(levelOne)], { encoding: "utf8" }).split("\n")) : null;
    for (const [level, seconds] of web.proofs) {
      const floor = native?.proofs.get(level);
      console.log(`  Web editor: board proof of ${level}: ${seconds.toFixed(3)} s` +
                  (floor ? `, desktop ${floor.toFixed(3)} s, ratio ${(seconds / floor).toFixed(2)}` : "") + ", target < 1 s");
    }
    const slowest = [...web.proofs.entries()].sort((a, b) => b[1] - a[1])[0];
    report(`Web editor: board proof, slowest shipped level (${slowest[0]})`, "s", slowest[1], null, 1);
    const ratios = [...web.proofs].filter(([level]) => native?.proofs.get(level)).map(([level, s]) => s / native.proofs.get(level));
    if (ratios.length) console.log(`  Web editor: board proofs against the desktop's: ratio ${Math.min(...ratios).toFixed(2)} to ` +
                                   `${Math.max(...ratios).toFixed(2)}`);
    report(`Web editor: ${web.botRuns.runs} bot runs of lvl1.txt one after another`, "s", web.botRuns.seconds, null, 10);
    if (native) console.log(`  Web editor: the desktop's ${native.botRuns.runs} bot runs: ${native.botRuns.seconds.toFixed(2)} s, ` +
                            `ratio ${(web.botRuns.seconds / native.botRuns.seconds).toFixed(2)}`);
    assert.equal(web.proofs.size, native?.proofs.size ?? web.proofs.size, "every shipped level proven on the page");
  });
});

describe("the browser build's frame rate", () => {
  it(`measures the frame rate and the main thread's time over ${benchSeconds} s of play`, async () => {
    const page = await openGame({ instrument: recordFrames });
    assert.ok((await waitForScreen(page, board(start.x, start.y), loadSeconds)).matched);
    const begin = await page.evaluate(() => performance.now());
    const session = await page.createCDPSession();
    await session.send("Performance.enable");
    const before = await cpuCounters(session);
    for (let t = 0; t < benchSeconds * 1000; t += 500) {
      await press(page, t % 2000 < 1000 ? "ArrowRight" : "ArrowLeft");
      await new Promise((resolve) => setTimeout(resolve, 500));
    }
    const after = await cpuCounters(session);
    const frames = (await page.evaluate(() => window.frameTimes)).filter(([begun]) => begun >= begin);
    const intervals = frames.slice(1).map(([begun], i) => begun - frames[i][0]);
    const mean = (values) => values.reduce((a, b) => a + b, 0) / values.length;
    const meanInterval = mean(intervals);
    const p95 = [...intervals].sort((a, b) => a - b)[Math.floor(intervals.length * 0.95)];
    const wallInFrames = mean(frames.map(([, took]) => took)) * 1000;
    const perFrame = (counter) => ((after[counter] - before[counter]) * 1e6) / frames.length;
    const busy = perFrame("ThreadTime");

    // The main thread's CPU time is the figure set against the desktop turn's CPU time;
    // the wall-clock time in the game's own frames grows with the machine's load.
    console.log(`  Web game: ${frames.length} frames in ${benchSeconds} s, mean interval ${meanInterval.toFixed(2)} ms ` +
                `(${(1000 / meanInterval).toFixed(2)} FPS), 95th percentile ${p95.toFixed(1)} ms; per frame: ` +
                `main thread ${busy.toFixed(0)} us CPU, renderer process ${perFrame("ProcessTime").toFixed(0)} us CPU, ` +
                `${wallInFrames.toFixed(0)} us wall-clock inside the game's frames`);
    report("Web game: mean frame interval, distance from 40 ms", "ms", Math.abs(meanInterval - 40), null, 2);
    const native = nativeOpenGLTurn();
    if (native === null)
      console.log(`  Web game: main-thread CPU time per frame: ${busy.toFixed(0)} us (./run bench sets ` +
                  "it against the desktop OpenGL game turn: target ratio <= 1.5)");
    else report("Web game: main-thread CPU time per frame, against the OpenGL game turn", "us", busy, native, 1.5);
    assert.ok(frames.length > benchSeconds * 10, "the game ran its frames");
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});

// Level 1 with its exit beside the start square, so that a press of the right arrow
// finishes it; level 2 is the shipped one.
function levelWithExitBesideStart() {
  const rows = readFileSync(levelOne, "utf8").split("\n");
  rows[start.y] = rows[start.y].slice(0, start.x + 1) + "9" + rows[start.y].slice(start.x + 2);
  return rows.join("\n");
}
const exitLevel = path.join(work, "lvl1-exit-beside-start.txt");
writeFileSync(exitLevel, levelWithExitBesideStart());

// Hides the page's tab (as switching to another tab, or a phone's screen going off,
// does) or shows it again, as the browser tells the page.
function setHidden(hidden) {
  Object.defineProperty(document, "hidden", { value: hidden, configurable: true });
  Object.defineProperty(document, "visibilityState", { value: hidden ? "hidden" : "visible", configurable: true });
  document.dispatchEvent(new Event("visibilitychange"));
}

describe("a returning player", () => {
  it("keeps the progress over a reload: the offer to continue, its key, and ?level=2", async () => {
    const build = copyBuild("exit", levelWithExitBesideStart());
    const server = await serve(build.site);
    const site = `http://127.0.0.1:${server.address().port}/`;
    const page = await openGame({ site });
    const fresh = await waitForScreen(page, boardOf(exitLevel, start.x, start.y), loadSeconds);
    assert.ok(fresh.matched, `a new player's first frame: ${fresh.report}`);
    await page.keyboard.press("ArrowRight");
    assert.ok((await waitForScreen(page, ["--next-level"])).matched);
    await page.keyboard.press(" ");
    assert.ok((await waitForScreen(page, boardOf(levelTwo, levelTwoStart.x, levelTwoStart.y))).matched);
    await page.waitForFunction(() => /\nhighest 2\n/.test(localStorage.getItem("krummbolt progress.txt") ?? ""),
                               { timeout: promptSeconds * 1000 });

    await page.reload({ waitUntil: "load" });
    const offer = await waitForScreen(page, ["--offer", "2"], loadSeconds);
    assert.ok(offer.matched, offer.report);
    await page.keyboard.press("k");
    const continued = await waitForScreen(page, boardOf(levelTwo, levelTwoStart.x, levelTwoStart.y));
    assert.ok(continued.matched, continued.report);

    const chosen = await openGame({ site: `${site}?level=2` });
    assert.ok((await waitForScreen(chosen, boardOf(levelTwo, levelTwoStart.x, levelTwoStart.y), loadSeconds)).matched);
    for (const open of [page, chosen]) {
      assert.deepEqual(open.errors, []);
      await open.close();
    }
    await stop(server);
  });

  it("starts afresh over damaged progress in the browser's storage, and keeps that set aside", async () => {
    const damaged = "krummbolt progress 1\nhighest 3\nlevel 1 ti";
    const server = await serve(path.resolve(siteDir));  // an origin, and so a storage, of its own
    const page = await openGame({
      site: `http://127.0.0.1:${server.address().port}/`,
      instrument: `localStorage.getItem("krummbolt progress.txt.damaged") === null &&
                   localStorage.setItem("krummbolt progress.txt", ${JSON.stringify(damaged)});`,
    });
    const first = await waitForScreen(page, board(start.x, start.y), loadSeconds);
    assert.ok(first.matched, `a new player's first frame: ${first.report}`);
    await page.waitForFunction(() => localStorage.getItem("krummbolt progress.txt") === null,
                               { timeout: promptSeconds * 1000 });
    assert.equal(await page.evaluate(() => localStorage.getItem("krummbolt progress.txt.damaged")), damaged);
    assert.deepEqual(page.errors, []);
    await page.close();
    await stop(server);
  });

  it("pauses while the tab is hidden: nothing moves, the music holds, and the bomb bursts once it is shown again", async () => {
    const page = await openGame();
    assert.ok((await waitForScreen(page, board(start.x, start.y), loadSeconds)).matched);
    const beside = crate.x - 1;
    await press(page, "ArrowRight", beside - start.x);
    assert.ok((await waitForScreen(page, board(beside, start.y))).matched);
    await page.keyboard.press(" ");
    await press(page, "ArrowLeft", 3);
    await page.evaluate(setHidden, true);
    const paused = await waitForScreen(page, ["--paused"]);
    assert.ok(paused.matched, paused.report);
    const musicPaused = () => page.evaluate(() => SDL.music.audio?.paused);
    assert.equal(await musicPaused(), true, "the music played on while the tab was hidden");
    const frames = [];
    for (let i = 0; i < 4; ++i) {
      frames.push(await page.evaluate(() => window.nextFrame()));
      await sleep(500);
    }
    assert.ok(frames.every((frame) => frame === frames[0]), "the board moved while the tab was hidden");
    await page.evaluate(setHidden, false);
    const burst = await waitForScreen(page, board(beside - 3, start.y, 1, `${crate.x},${crate.y}= a\``));
    assert.ok(burst.matched, burst.report);
    assert.equal(await musicPaused(), false, "the music did not go on with the game");
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it("offers a phone, which has no K key, a link that continues from the highest level reached", async () => {
    const server = await serve(path.resolve(siteDir));
    const page = await openGame({
      view: upright.view,
      site: `http://127.0.0.1:${server.address().port}/`,
      instrument: `sessionStorage.stored || localStorage.setItem("krummbolt progress.txt", "krummbolt progress 1\\nhighest 2\\n");
                   sessionStorage.stored = "yes";`,
    });
    assert.ok((await waitForScreen(page, ["--offer", "2"], loadSeconds)).matched);
    const link = await page.waitForSelector(".touch-help a", { timeout: promptSeconds * 1000 });
    assert.equal(await link.evaluate((a) => a.textContent), "continue at level 2");
    await Promise.all([page.waitForNavigation(), link.tap()]);
    const continued = await waitForScreen(page, boardOf(levelTwo, levelTwoStart.x, levelTwoStart.y), loadSeconds);
    assert.ok(continued.matched, continued.report);
    assert.equal(await page.$(".touch-help a"), null, "the link stays while level 2 is played");
    assert.deepEqual(page.errors, []);
    await page.close();
    await stop(server);
  });

  it("offers a phone the list of the levels reached as a link, worked by the touch controls", async () => {
    // A site of its own, whose storage no other case shares.
    const server = await serve(path.resolve(siteDir));
    const page = await openGame({
      view: upright.view,
      site: `http://127.0.0.1:${server.address().port}/`,
      instrument: `localStorage.setItem("krummbolt progress.txt", "krummbolt progress 1\\nhighest 2\\n");`,
    });
    assert.ok((await waitForScreen(page, ["--offer", "2"], loadSeconds)).matched);
    const links = await page.$$(".touch-help a");
    assert.deepEqual(await Promise.all(links.map((a) => a.evaluate((element) => element.textContent))),
                     ["continue at level 2", "choose a level"]);
    await links[1].tap();
    await sleep(400);  // ten frames: the list stands, the highest level chosen
    await upright.press(page, " ");
    const chosen = await waitForScreen(page, boardOf(levelTwo, levelTwoStart.x, levelTwoStart.y), loadSeconds);
    assert.ok(chosen.matched, chosen.report);
    assert.deepEqual(page.errors, []);
    await page.close();
    await stop(server);
  });

  it("pauses and goes on with the pause button of a phone's touch controls", async () => {
    const page = await openGame({ view: upright.view });
    assert.ok((await waitForScreen(page, board(start.x, start.y), loadSeconds)).matched);
    await upright.press(page, "p");
    const paused = await waitForScreen(page, ["--paused"]);
    assert.ok(paused.matched, paused.report);
    await upright.press(page, "p");
    await upright.press(page, "ArrowRight");
    const stepped = await waitForScreen(page, board(start.x + 1, start.y));
    assert.ok(stepped.matched, stepped.report);
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});
