// The browser check: plays the browser build in headless Chromium by touch and checks what the board answers.
//
// usage: node check.js BUILD_FOLDER [--native MOONWICK_BINARY] [--shots FOLDER]
// Steps: level 1 loads; a touch drag that makes no line swaps the tokens back with "sfx-wrong-move";
// a touch drag that makes a line counts a move and scores; with --native, the same seed and drag on
// the desktop build's headless level play give the same board; a reload keeps the save folder.
// Screenshots at 1024x768 and at a phone's 390x844 go to --shots when given.
'use strict';

const assert = require('assert');
const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const {startServer} = require('./serve.js');
const board = require('./board.js');

const SEED = 7;
const LEVEL_1 = path.join(__dirname, '..', 'assets', 'levels', '001.txt');
const FRAME_DT = 1 / 60;
// Generous bounds for a loaded CI machine; a healthy run needs a few seconds.
const LOAD_TIMEOUT_MS = 120000;
const SETTLE_TIMEOUT_MS = 60000;
// Frames without any change of the board after which it counts as still (the cascade ticks at 0.1 s).
const STILL_FRAMES = 45;

function parseArgs(argv) {
    const args = {build: null, native: null, shots: null};
    for (let i = 0; i < argv.length; ++i) {
        if (argv[i] === '--native') args.native = argv[++i];
        else if (argv[i] === '--shots') args.shots = argv[++i];
        else if (!args.build) args.build = argv[i];
        else throw new Error(`unknown argument "${argv[i]}"`);
    }
    if (!args.build) throw new Error('usage: node check.js BUILD_FOLDER [--native BINARY] [--shots FOLDER]');
    return args;
}

function chromiumPath() {
    for (const p of [process.env.CHROMIUM, '/usr/bin/chromium', '/usr/bin/chromium-browser']) {
        if (p && fs.existsSync(p)) return p;
    }
    throw new Error('no Chromium found (./web --test installs Debian\'s chromium)');
}

function pageUrl(base) {
    const q = new URLSearchParams();
    for (const a of ['--scene', 'level', '--seed', String(SEED)]) q.append('arg', a);
    q.set('frame-dt', String(FRAME_DT));
    return `${base}index.html?${q}`;
}

// Waits for `frames` display frames of the page: the game steps once in each.
function frames(page, count) {
    return page.evaluate((n) => new Promise((resolve) => {
        const tick = () => (--n <= 0 ? resolve() : requestAnimationFrame(tick));
        requestAnimationFrame(tick);
    }), count);
}

// Dumps each frame until the board is playing and has not changed for STILL_FRAMES frames; returns
// that dump with the sounds of the whole wait.
async function settled(page, timeoutMs) {
    const handle = await page.waitForFunction((stillFrames) => {
        if (!window.Module || !Module.calledRun) return false;
        const d = JSON.parse(Module.ccall('moonwick_dump', 'string', ['number'], [0]));
        if (!d) return false;
        const w = window.moonwickWait = window.moonwickWait || {sounds: [], last: '', same: 0};
        w.sounds.push(...d.sounds);
        const state = JSON.stringify([d.status, d.cells, d.score, d.movements]);
        w.same = state === w.last ? w.same + 1 : 0;
        w.last = state;
        if (d.status !== 'bsPlaying' || w.same < stillFrames) return false;
        // The settled board goes to the console too, for a person reading the log.
        Module.ccall('moonwick_dump', 'string', ['number'], [1]);
        d.sounds = w.sounds;
        window.moonwickWait = null;
        return JSON.stringify(d);
    }, {polling: 'raf', timeout: timeoutMs}, STILL_FRAMES);
    return JSON.parse(await handle.jsonValue());
}

// Waits until the game clock is early in a whole second and returns it. The rules seed some
// generators with the whole second of play, so a move started here on both builds refills alike.
async function earlyInSecond(page) {
    const handle = await page.waitForFunction(() => {
        const d = JSON.parse(Module.ccall('moonwick_dump', 'string', ['number'], [0]));
        const f = d.time - Math.floor(d.time);
        return f >= 0.05 && f < 0.15 ? String(d.time) : false;
    }, {polling: 'raf', timeout: SETTLE_TIMEOUT_MS});
    return Number(await handle.jsonValue());
}

// A level-play script for the desktop build that dumps and drags at the same clock times as the page.
// `events` are {time, dump} or {time, drag: move}; the script's frames are 1/60 s, a drag takes 6.
function nativeScript(events) {
    let frame = 0;
    let text = '';
    for (const e of events) {
        const target = Math.round(e.time * 60);
        if (target > frame) text += `wait ${((target - frame) / 60).toFixed(6)}\n`;
        frame = Math.max(frame, target);
        if (e.drag) {
            text += `drag ${e.drag.from.c} ${e.drag.from.r} ${e.drag.to.c} ${e.drag.to.r}\n`;
            frame += 6;
        } else {
            text += 'dump\n';
        }
    }
    return text;
}

async function cellPoint(page, c, r) {
    const text = await page.evaluate((cc, rr) => Module.ccall('moonwick_cell_point', 'string',
        ['number', 'number'], [cc, rr]), c, r);
    const p = JSON.parse(text);
    assert.ok(p, 'the page has no board to touch');
    return {x: p[0], y: p[1]};
}

// A finger pressed on one cell and dragged onto its neighbour, a few frames per step as a hand does.
async function touchDrag(page, from, to) {
    const a = await cellPoint(page, from.c, from.r);
    const b = await cellPoint(page, to.c, to.r);
    await page.touchscreen.touchStart(a.x, a.y);
    await frames(page, 2);
    for (let i = 1; i <= 4; ++i) {
        await page.touchscreen.touchMove(a.x + (b.x - a.x) * i / 4, a.y + (b.y - a.y) * i / 4);
        await frames(page, 1);
    }
    await page.touchscreen.touchEnd();
}

function saveFolderFiles(page) {
    return page.evaluate(() => {
        const folder = '/save/moonwick';
        const files = {};
        const walk = (dir) => {
            for (const name of FS.readdir(dir)) {
                if (name === '.' || name === '..') continue;
                const p = dir + '/' + name;
                if (FS.isDir(FS.stat(p).mode)) walk(p);
                else files[p.slice(folder.length + 1)] = FS.readFile(p, {encoding: 'utf8'});
            }
        };
        walk(folder);
        return files;
    });
}

// The desktop build's answer to the same level, seed and drag, from its headless level play.
function nativeDump(binary, script) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'moonwick-native-'));
    try {
        const scriptFile = path.join(dir, 'script.txt');
        fs.writeFileSync(scriptFile, script);
        const out = childProcess.execFileSync(binary,
            ['--headless', '--level-file', LEVEL_1, '--script', scriptFile, '--seed', String(SEED),
             '--save-dir', path.join(dir, 'save')],
            {encoding: 'utf8', env: {...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy'}});
        return out.trim().split('\n').filter((l) => l.startsWith('{')).map((l) => JSON.parse(l));
    } finally {
        fs.rmSync(dir, {recursive: true, force: true});
    }
}

async function main() {
    const args = parseArgs(process.argv.slice(2));
    const {server, url} = await startServer(args.build, 0);
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'moonwick-chromium-'));
    const browserArgs = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'];
    // Chromium refuses to run as root inside its sandbox.
    if (process.getuid && process.getuid() === 0) browserArgs.push('--no-sandbox');
    const browser = await puppeteer.launch({
        executablePath: chromiumPath(), headless: true, userDataDir: profile, args: browserArgs,
    });
    const log = [];
    let passed = 0;
    const step = async (name, fn) => {
        try {
            await fn();
            ++passed;
            console.log(`ok - ${name}`);
        } catch (err) {
            err.message = `${name}: ${err.message}`;
            throw err;
        }
    };
    try {
        const page = await browser.newPage();
        page.on('console', (m) => log.push(`[${m.type()}] ${m.text()}`));
        page.on('pageerror', (e) => log.push(`[pageerror] ${e.message}`));
        await page.setViewport({width: 1024, height: 768, hasTouch: true});
        await page.goto(pageUrl(url));

        let start;
        await step('level 1 loads and settles', async () => {
            start = await settled(page, LOAD_TIMEOUT_MS);
            assert.ok(start.cells.length > 0, 'the board has no cells');
            assert.strictEqual(start.movements, 0);
        });
        if (args.shots) {
            fs.mkdirSync(args.shots, {recursive: true});
            await page.screenshot({path: path.join(args.shots, 'web-1024x768.png')});
        }

        const badMove = board.findSwap(start, false);
        let badTime, backTime, goodTime;
        await step('a drag that makes no line swaps back', async () => {
            assert.ok(badMove, 'no neighbouring pair without a line on the board');
            badTime = await earlyInSecond(page);
            await touchDrag(page, badMove.from, badMove.to);
            const after = await settled(page, SETTLE_TIMEOUT_MS);
            backTime = after.time;
            assert.deepStrictEqual(board.tokens(after), board.tokens(start), 'the tokens did not go back');
            assert.strictEqual(after.movements, 0, 'a failed swap counted as a move');
            assert.ok(after.sounds.includes('sfx-wrong-move'), `sounds were ${JSON.stringify(after.sounds)}`);
        });

        let moved;
        const goodMove = board.findSwap(start, true);
        await step('a drag that makes a line counts a move and scores', async () => {
            assert.ok(goodMove, 'no swap on the board makes a line');
            goodTime = await earlyInSecond(page);
            await touchDrag(page, goodMove.from, goodMove.to);
            moved = await settled(page, SETTLE_TIMEOUT_MS);
            assert.strictEqual(moved.movements, 1);
            assert.ok(moved.score > 0 && moved.matchs > 0, `score ${moved.score}, matchs ${moved.matchs}`);
            const cleared = board.lineAfterSwap(start, goodMove);
            assert.ok(cleared.length >= 3, 'the chosen swap should make a line');
        });

        if (args.native) {
            await step('the desktop build answers the same', async () => {
                // The same two drags at the same clock times on the desktop build's headless level play.
                const native = nativeDump(args.native, nativeScript([
                    {time: start.time}, {time: badTime, drag: badMove}, {time: backTime},
                    {time: goodTime, drag: goodMove}, {time: moved.time},
                ]));
                if (process.env.MOONWICK_CHECK_DEBUG) console.error(JSON.stringify({badTime, backTime, goodTime, movedTime: moved.time, moved: board.tokens(moved), native}));
                assert.strictEqual(native.length, 3, 'the desktop level play did not print three dumps');
                const [nStart, nBack, nMoved] = native;
                assert.deepStrictEqual(board.tokens(start), board.tokens(nStart), 'the boards differ before the moves');
                assert.deepStrictEqual(board.tokens(nBack), board.tokens(nStart), 'the desktop swap did not go back');
                for (const key of ['movements', 'score', 'matchs']) {
                    assert.strictEqual(moved[key], nMoved[key], `${key} differs`);
                }
                assert.deepStrictEqual(board.tokens(moved), board.tokens(nMoved), 'the boards differ after the move');
            });
        }

        await step('a reload keeps the save folder', async () => {
            await page.waitForFunction(() => !Module.moonwickPersisting(), {polling: 'raf', timeout: SETTLE_TIMEOUT_MS});
            const before = await saveFolderFiles(page);
            assert.ok(Object.keys(before).length > 0, 'the game wrote nothing to its save folder');
            await page.reload();
            await settled(page, LOAD_TIMEOUT_MS);
            const after = await saveFolderFiles(page);
            for (const [name, text] of Object.entries(before)) {
                assert.ok(name in after, `${name} is gone after the reload`);
                if (name === 'save.sav') assert.strictEqual(after[name], text, 'save.sav changed on the reload');
            }
        });

        if (args.shots) {
            await page.setViewport({width: 390, height: 844, hasTouch: true, isMobile: true, deviceScaleFactor: 3});
            await frames(page, 10);
            await page.screenshot({path: path.join(args.shots, 'web-390x844.png')});
        }
        console.log(`${passed} passed, 0 failed`);
    } catch (err) {
        console.error(`not ok - ${err.message}`);
        console.error('--- the page said:');
        for (const line of log.slice(-60)) console.error(line);
        console.log(`${passed} passed, 1 failed`);
        process.exitCode = 1;
    } finally {
        await browser.close();
        server.close();
        fs.rmSync(profile, {recursive: true, force: true});
    }
}

main().catch((err) => {
    console.error(`not ok - ${err.stack || err}`);
    process.exitCode = 1;
});
