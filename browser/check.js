// The browser check: plays the browser build in headless Chromium by mouse and touch and checks what the board answers.
//
// usage: node check.js BUILD_FOLDER [--native MOONWICK_BINARY] [--shots FOLDER]
// The page runs with ?steps=manual, so the check hands out every frame and the game sees the same
// frames as the desktop build's scripted headless play. Steps: level 1 loads; a mouse drag that makes
// no line swaps the tokens back with "sfx-wrong-move"; a touch drag that makes a line counts a move
// and scores; with --native, the desktop build given the same seed and the same drags on the same
// frames ends with the same board; a reload keeps the save folder. --shots writes screenshots at
// 1024x768 and at a phone's 390x844.
'use strict';

const assert = require('assert');
const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const board = require('./board.js');
const {startServer} = require('./serve.js');

const SEED = 7;
const LEVEL_1 = path.join(__dirname, '..', 'assets', 'levels', '001.txt');
const SAVE_FOLDER = '/save/moonwick';  // pre.js mounts it
// A board unchanged over this many frames is still (the cascade watcher ticks every 0.1 s).
const STILL_FRAMES = 45;
const SETTLE_CHUNK = 15;
// Longer than any cascade of a level: a board that never comes to rest fails instead of hanging.
const MAX_SETTLE_FRAMES = 60 * 60;
const PAGE_TIMEOUT_MS = 120000;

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

function pageUrl(base, scene = 'level') {
    const q = new URLSearchParams();
    for (const a of [...(scene ? ['--scene', scene] : []), '--seed', String(SEED)]) q.append('arg', a);
    q.set('steps', 'manual');
    return `${base}index.html?${q}`;
}

// One page session: hands out frames, reads dumps, touches cells, and notes what it did on which
// frame so the desktop build can be given the same script.
class Session {
    constructor(page) {
        this.page = page;
        this.frame = 0;
        this.script = '';
        this.pendingWait = 0;
        this.sounds = [];
    }

    // Waits for the game's first frame (the level is built there) and forgets earlier frames.
    async ready() {
        await this.page.waitForFunction(
            () => window.Module && Module.calledRun &&
                Module.ccall('moonwick_dump', 'string', ['number'], [0]) !== 'null',
            {polling: 'raf', timeout: PAGE_TIMEOUT_MS});
        this.frame = 0;
        this.script = '';
        this.pendingWait = 0;
        this.sounds = [];
    }

    // Lets the game step `n` frames and waits until it has.
    async run(n) {
        await this.page.evaluate((count) => { Module.moonwickFrames += count; }, n);
        await this.page.waitForFunction(() => Module.moonwickFrames === 0,
            {polling: 'raf', timeout: PAGE_TIMEOUT_MS});
        this.frame += n;
        this.pendingWait += n;
    }

    flushWait() {
        if (this.pendingWait > 0) this.script += `wait ${(this.pendingWait / 60).toFixed(6)}\n`;
        this.pendingWait = 0;
    }

    async dump(print = false) {
        const text = await this.page.evaluate(
            (p) => Module.ccall('moonwick_dump', 'string', ['number'], [p]), print ? 1 : 0);
        const d = JSON.parse(text);
        assert.ok(d, 'the page has no board');
        this.sounds.push(...d.sounds);
        return d;
    }

    // Steps until the board is playing and unchanged for STILL_FRAMES frames; the dump then carries
    // every sound since the last settled dump.
    async settled() {
        let last = '';
        let same = 0;
        for (let spent = 0; spent <= MAX_SETTLE_FRAMES; spent += SETTLE_CHUNK) {
            await this.run(SETTLE_CHUNK);
            const d = await this.dump();
            const state = JSON.stringify([d.status, d.cells, d.score, d.movements]);
            same = state === last ? same + SETTLE_CHUNK : 0;
            last = state;
            if (d.status === 'bsPlaying' && same >= STILL_FRAMES) {
                await this.dump(true);  // the settled board in the page's console, for a person
                this.flushWait();
                this.script += 'dump\n';
                d.sounds = this.sounds;
                this.sounds = [];
                return d;
            }
        }
        throw new Error(`the board was not still within ${MAX_SETTLE_FRAMES} frames`);
    }

    async cellPoint(c, r) {
        const text = await this.page.evaluate((cc, rr) => Module.ccall('moonwick_cell_point', 'string',
            ['number', 'number'], [cc, rr]), c, r);
        const p = JSON.parse(text);
        assert.ok(p, 'the page has no board to touch');
        return {x: p[0], y: p[1]};
    }

    // A finger (or the mouse) pressed on one cell and dragged onto its neighbour, frame by frame as
    // the level play's "drag" moves the mouse: press, four steps of the way, release.
    async drag(move, by) {
        const a = await this.cellPoint(move.from.c, move.from.r);
        const b = await this.cellPoint(move.to.c, move.to.r);
        const input = by === 'mouse' ? {
            start: async (x, y) => { await this.page.mouse.move(x, y); await this.page.mouse.down(); },
            move: (x, y) => this.page.mouse.move(x, y),
            end: () => this.page.mouse.up(),
        } : {
            start: (x, y) => this.page.touchscreen.touchStart(x, y),
            move: (x, y) => this.page.touchscreen.touchMove(x, y),
            end: () => this.page.touchscreen.touchEnd(),
        };
        this.flushWait();
        await input.start(a.x, a.y);
        await this.run(1);
        for (let i = 1; i <= 4; ++i) {
            await input.move(a.x + (b.x - a.x) * i / 4, a.y + (b.y - a.y) * i / 4);
            await this.run(1);
        }
        await input.end();
        await this.run(1);
        this.pendingWait = 0;
        this.script += `drag ${move.from.c} ${move.from.r} ${move.to.c} ${move.to.r}\n`;
    }

    // The screen's fields of the headless dump: scene, dialog, dialogs, buttons, blocked.
    async screen() {
        return JSON.parse(await this.page.evaluate(() => Module.ccall('moonwick_screen', 'string', [], [])));
    }

    // Steps until `want(screen)` holds, at most `seconds` of game time.
    async until(want, seconds, what) {
        for (let spent = 0; spent <= seconds * 60; spent += 10) {
            const sc = await this.screen();
            if (sc && want(sc)) return sc;
            await this.run(10);
        }
        throw new Error(`${what} did not come within ${seconds} s: ${JSON.stringify(await this.screen())}`);
    }

    // A mouse click on the button "press NAME" names, pressed in one frame and released in the next
    // as the level play's "press" does, so the desktop build can be given the same line.
    async press(name) {
        const p = JSON.parse(await this.page.evaluate(
            (n) => Module.ccall('moonwick_button_point', 'string', ['string'], [n]), name));
        assert.ok(p, `no button ${name} to press`);
        this.flushWait();
        await this.page.mouse.move(p[0], p[1]);
        await this.page.mouse.down();
        await this.run(1);
        await this.page.mouse.up();
        await this.run(1);
        this.pendingWait = 0;
        this.script += `press ${name}\n`;
    }

    // A help bubble of the tutorial closed by its button once it takes the pointer: `OK` on the
    // first help, a press on the bubble (`CloseHelp`) on the others.
    async closeHelp(button, seconds) {
        await this.until((sc) => sc.dialog === 'formHelp' && sc.buttons.includes(button) && !sc.blocked,
            seconds, `the help closed by ${button}`);
        await this.press(button);
        await this.until((sc) => sc.dialog === null && !sc.blocked, 5, `the board after the help`);
    }

    saveFolder() {
        return this.page.evaluate((folder) => Module.moonwickListFiles(folder), SAVE_FOLDER);
    }
}

// The desktop build's dumps for a level-play script on level 1 with the same seed.
function nativeDumps(binary, script) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'moonwick-native-'));
    try {
        const scriptFile = path.join(dir, 'script.txt');
        fs.writeFileSync(scriptFile, script);
        const out = childProcess.execFileSync(binary,
            ['--headless', '--level-file', LEVEL_1, '--script', scriptFile, '--seed', String(SEED),
             '--save-dir', path.join(dir, 'save')],
            {encoding: 'utf8', env: {...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy'}});
        return out.split('\n').filter((l) => l.startsWith('{')).map((l) => JSON.parse(l));
    } finally {
        fs.rmSync(dir, {recursive: true, force: true});
    }
}

async function main() {
    const args = parseArgs(process.argv.slice(2));
    const {server, url} = await startServer(args.build, 0);
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'moonwick-chromium-'));
    const browserArgs = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
    // Chromium refuses to run as root inside its sandbox.
    if (process.getuid && process.getuid() === 0) browserArgs.push('--no-sandbox');
    const browser = await puppeteer.launch({
        executablePath: chromiumPath(), headless: true, userDataDir: profile, args: browserArgs,
        protocolTimeout: PAGE_TIMEOUT_MS,
    });
    const log = [];
    let passed = 0;
    const step = async (name, fn) => {
        try {
            await fn();
        } catch (err) {
            err.message = `${name}: ${err.message}`;
            throw err;
        }
        ++passed;
        console.log(`ok - ${name}`);
    };
    let todo = 0;
    const known = async (name, fn) => {
        try {
            await fn();
            console.log(`ok - ${name} # TODO passes now: make it a step again`);
        } catch (err) {
            ++todo;
            console.log(`not ok - ${name} # TODO ${err.message.split('\n')[0]}`);
        }
    };
    try {
        const page = await browser.newPage();
        page.on('console', (m) => log.push(`[${m.type()}] ${m.text()}`));
        page.on('pageerror', (e) => log.push(`[pageerror] ${e.message}`));
        await page.setViewport({width: 1024, height: 768, hasTouch: true});
        await page.goto(pageUrl(url));
        const s = new Session(page);

        let start;
        await step('level 1 loads, shows its first helps on a fresh profile and settles', async () => {
            await s.ready();
            await s.closeHelp('OK', 10);
            await s.closeHelp('CloseHelp', 5);
            start = await s.settled();
            assert.ok(start.cells.some((c) => c.kind === 'Token'), 'the board has no tokens');
            assert.strictEqual(start.movements, 0);
        });
        const badMove = board.findSwap(start, false);
        await step('a mouse drag that makes no line swaps back', async () => {
            assert.ok(badMove, 'no neighbouring pair without a line on the board');
            await s.drag(badMove, 'mouse');
            const after = await s.settled();
            assert.deepStrictEqual(board.tokens(after), board.tokens(start), 'the tokens did not go back');
            assert.strictEqual(after.movements, 0, 'a failed swap counted as a move');
            assert.ok(after.sounds.includes('sfx-wrong-move'), `sounds were ${JSON.stringify(after.sounds)}`);
        });

        let moved;
        const goodMove = board.findSwap(start, true);
        await step('a touch drag that makes a line counts a move and scores', async () => {
            assert.ok(goodMove, 'no swap on the board makes a line');
            await s.drag(goodMove, 'touch');
            moved = await s.settled();
            assert.strictEqual(moved.movements, 1);
            assert.ok(moved.score > 0 && moved.matchs > 0, `score ${moved.score}, matchs ${moved.matchs}`);
            const line = board.lineAfterSwap(start, goodMove);
            assert.ok(line.some((c) => board.tokens(moved)[`${c.c},${c.r}`] !== board.tokens(start)[`${c.c},${c.r}`]),
                'none of the line\'s cells changed');
        });

        if (args.native) {
            await step('the desktop build answers the same', async () => {
                const native = nativeDumps(args.native, s.script);
                assert.strictEqual(native.length, 3, `the desktop level play printed ${native.length} dumps, not 3`);
                const [nStart, nBack, nMoved] = native;
                assert.deepStrictEqual(board.tokens(nStart), board.tokens(start), 'the boards differ before the moves');
                assert.deepStrictEqual(board.tokens(nBack), board.tokens(nStart), 'the desktop swap did not go back');
                for (const key of ['time', 'movements', 'score', 'matchs']) {
                    assert.strictEqual(nMoved[key], moved[key], `${key} differs`);
                }
            });
            await step('the desktop build refills the same cells with the same colours', async () => {
                const [, , nMoved] = nativeDumps(args.native, s.script);
                assert.deepStrictEqual(board.tokens(nMoved), board.tokens(moved), 'the boards differ after the move');
            });
        }

        await step('the level screen pauses and resumes', async () => {
            await s.until((sc) => sc.buttons.includes('Menu') && !sc.blocked, 10, 'the pause button');
            await s.press('Menu');
            const paused = await s.until((sc) => sc.dialog === 'formMenu' && !sc.blocked, 5, 'the pause menu');
            for (const b of ['Close', 'RestartLevel', 'Map', 'MainMenu', 'Options']) {
                assert.ok(paused.buttons.includes(b), `the pause menu lacks ${b}: ${JSON.stringify(paused.buttons)}`);
            }
            await s.press('Close');
            await s.until((sc) => sc.dialog === null && !sc.blocked, 5, 'the level again');
        });

        await step('a reload keeps the save folder', async () => {
            await page.waitForFunction(() => !Module.moonwickPersisting(),
                {polling: 'raf', timeout: PAGE_TIMEOUT_MS});
            const before = await s.saveFolder();
            assert.ok(Object.keys(before).length > 0, 'the game wrote nothing to its save folder');
            await page.reload();
            await s.ready();
            // What IndexedDB gave back before the game ran, so nothing the game writes again counts.
            const restored = await page.evaluate(() => Module.moonwickRestored);
            assert.deepStrictEqual(restored, before, 'the save folder differs after the reload');
        });

        await step('the start chain asks for the terms, then opens the menu', async () => {
            await page.goto(pageUrl(url, ''));
            await page.waitForFunction(() => window.Module && Module.calledRun, {polling: 'raf', timeout: PAGE_TIMEOUT_MS});
            await s.until((sc) => sc.dialog === 'formTermsPrivacy' && sc.buttons.includes('Close'), 20, 'the terms form');
            if (args.shots) {
                fs.mkdirSync(args.shots, {recursive: true});
                await s.run(40);
                await page.screenshot({path: path.join(args.shots, 'web-terms-1024x768.png')});
            }
            await s.press('Close');
            // Without a profile the menu asks for a name before anything else (the level pages before
            // this one played as the default profile, which a player keeps).
            const first = await s.until((sc) => sc.scene === 'mainmenu' && !sc.blocked &&
                                                (sc.buttons.includes('NewPlayerOk') || sc.buttons.includes('Play')),
                                        20, 'the name form or the menu');
            if (first.dialog === 'interfaceCreatePlayer') {
                await page.keyboard.type('Ana');
                await s.run(2);
                await s.press('NewPlayerOk');
            } else {
                // The default profile's player adds a profile of their own, typing its name.
                assert.deepStrictEqual(first.profiles, ['Player'], `the profiles: ${JSON.stringify(first.profiles)}`);
                await s.press('ChangePlayer');
                await s.until((sc) => sc.dialog === 'formPlayers' && sc.buttons.includes('New'), 20, 'the profiles form');
                await s.run(60);
                await s.press('New');
                await s.until((sc) => sc.dialog === 'interfaceCreatePlayer' && sc.buttons.includes('NewPlayerOk'),
                              20, 'the name form');
                await s.run(60);
                await page.keyboard.type('Ana');
                await s.run(2);
                await s.press('NewPlayerOk');
            }
            const menu = await s.until((sc) => sc.scene === 'mainmenu' && sc.dialog === null && !sc.blocked, 20, 'the menu');
            assert.ok(menu.buttons.includes('Play'), `the menu's buttons: ${JSON.stringify(menu.buttons)}`);
            assert.ok(menu.texts.includes('Welcome, Ana!'), `the greeting: ${JSON.stringify(menu.texts)}`);
            if (args.shots) await page.screenshot({path: path.join(args.shots, 'web-menu-1024x768.png')});
        });

        await step('the school map tells a new player its story and sells its items', async () => {
            await s.press('Play');
            // The first line is up 1.5 s after the map; a tap is taken once the form has settled.
            const story = await s.until((sc) => sc.scene === 'school' && sc.dialog === 'MapDialog' &&
                                                sc.story && sc.story.line >= 1, 30, 'the story on the map');
            assert.strictEqual(story.story.tag, 'dialog1', `the story: ${JSON.stringify(story.story)}`);
            await s.run(30);
            await s.press('SkipDialog');
            const map = await s.until((sc) => sc.dialog === null && sc.buttons.includes('item:pumpkin'), 20, 'the map');
            assert.ok(map.buttons.includes('level:1'), `the map's buttons: ${JSON.stringify(map.buttons)}`);
            assert.deepStrictEqual(map.player.dialogs, ['dialog1'], 'the skipped story is not recorded');
            await s.press('item:pumpkin');
            await s.until((sc) => sc.dialog === 'formBuy' && sc.buttons.includes('Buy'), 20, 'the item form');
            await s.run(60);  // a form takes taps once it has settled
            if (args.shots) await page.screenshot({path: path.join(args.shots, 'web-school-1024x768.png')});
            await s.press('Close');
            await s.until((sc) => sc.dialog === null && !sc.blocked, 20, 'the map again');
        });

        if (args.shots) {
            await page.goto(pageUrl(url));
            await s.ready();
            fs.mkdirSync(args.shots, {recursive: true});
            const shoot = async (name) => {
                await s.settled();
                await s.run(60);  // the board's fade-in ends after it is still
                await page.screenshot({path: path.join(args.shots, name)});
            };
            await shoot('web-1024x768.png');
            // A change to a phone's viewport reloads the page.
            await page.setViewport({width: 390, height: 844, hasTouch: true, isMobile: true, deviceScaleFactor: 3});
            await s.ready();
            await shoot('web-390x844.png');
        }
        console.log(`${passed} passed, 0 failed${todo ? `, ${todo} known to fail (TODO)` : ''}`);
    } catch (err) {
        console.error(`not ok - ${err.message}`);
        console.error('--- the page said (last lines):');
        for (const line of log.slice(-40)) console.error(line.length > 400 ? line.slice(0, 400) + '…' : line);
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
    console.log('0 passed, 1 failed');
    process.exitCode = 1;
});
