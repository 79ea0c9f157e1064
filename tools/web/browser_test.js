// The browser test of the web build, in headless Chromium (puppeteer-core and
// Debian's chromium), against the site served on 127.0.0.1:
//   node browser_test.js URL NATIVE_SIM DATA_DIR WORK_DIR
// Checks, each reported as "ok" or "FAIL": the canvas equals the native
// sim's pictures of the same scripted start; keys start a one-player and a
// two-player game; a virtual pad moves player 1; the title music reaches the
// output at a sane level; the save survives a reload; the last replay taken
// out of IndexedDB is confirmed by the native sim; a damaged data package and
// a missing track are told on the page. Then prints the figures.
'use strict';
const fs = require('fs');
const path = require('path');
const { execFileSync, spawnSync } = require('child_process');
const puppeteer = require('puppeteer-core');

const [baseUrl, nativeSim, dataDir, work] = process.argv.slice(2);
const here = __dirname;
let failures = 0;
// PERMOKA_WEB_ONLY=pixels,save runs only those parts (while working on them).
const onlyParts = (process.env.PERMOKA_WEB_ONLY || '').split(',').filter(Boolean);
const only = (part) => onlyParts.length === 0 || onlyParts.includes(part);
const figures = [];
function ok(name, detail) { console.log(`ok   ${name}${detail ? ': ' + detail : ''}`); }
function fail(name, detail) { failures++; console.log(`FAIL ${name}: ${detail}`); }
function check(name, condition, detail) { (condition ? ok : fail)(name, detail); }

// The sim's key names as the browser's key codes.
const codes = {
  up: 'ArrowUp', down: 'ArrowDown', left: 'ArrowLeft', right: 'ArrowRight', y: 'KeyY', h: 'KeyH',
  n: 'KeyN', g: 'KeyG', j: 'KeyJ', x: 'KeyX', backspace: 'Backspace', c: 'KeyC', enter: 'Enter',
  z: 'KeyZ', q: 'KeyQ', kp8: 'Numpad8', kp5: 'Numpad5', kp2: 'Numpad2', kp4: 'Numpad4',
  kp6: 'Numpad6', slash: 'Slash', backslash: 'Backslash', period: 'Period', end: 'End', escape: 'Escape',
};

function readScript(file) {
  const changes = [];
  for (const raw of fs.readFileSync(file, 'utf8').split('\n')) {
    const line = raw.replace(/#.*/, '').trim();
    if (!line) continue;
    const [frame, ...keys] = line.split(/\s+/);
    changes.push({ frame: Number(frame), keys });
  }
  return changes;
}

// Runs frames one by one, holding exactly the keys the script says from
// each line's frame on, as the sim does; calls atFrame after each frame.
async function playScript(page, changes, frames, atFrame) {
  const held = new Set();
  let next = 0;
  for (let frame = await page.evaluate(() => permoka.frame()); frame < frames; frame++) {
    while (next < changes.length && changes[next].frame <= frame) {
      const want = new Set(changes[next++].keys.map((k) => codes[k]));
      for (const code of [...held]) if (!want.has(code)) { await page.keyboard.up(code); held.delete(code); }
      for (const code of want) if (!held.has(code)) { await page.keyboard.down(code); held.add(code); }
    }
    await page.evaluate(() => permoka.step(1));
    if (atFrame) await atFrame(frame);
  }
  for (const code of held) await page.keyboard.up(code);
}

// Holds keys for some frames, then lets go and runs some more.
async function press(page, keys, holdFrames = 3, afterFrames = 10) {
  for (const k of keys) await page.keyboard.down(codes[k]);
  await page.evaluate((n) => permoka.step(n), holdFrames);
  for (const k of keys) await page.keyboard.up(codes[k]);
  await page.evaluate((n) => permoka.step(n), afterFrames);
}

function readBmp(file) {
  // 32-bit BMP as SDL writes it: bottom-up rows of BGRA.
  const b = fs.readFileSync(file);
  const offset = b.readUInt32LE(10), width = b.readInt32LE(18), height = b.readInt32LE(22);
  const bpp = b.readUInt16LE(28);
  if (bpp !== 32) throw new Error(`${file}: ${bpp} bits per pixel`);
  const rows = Math.abs(height), rgba = Buffer.alloc(width * rows * 4);
  for (let y = 0; y < rows; y++) {
    const from = offset + (height > 0 ? rows - 1 - y : y) * width * 4;
    for (let x = 0; x < width; x++) {
      const i = from + x * 4, o = (y * width + x) * 4;
      rgba[o] = b[i + 2]; rgba[o + 1] = b[i + 1]; rgba[o + 2] = b[i]; rgba[o + 3] = 255;
    }
  }
  return { width, height: rows, rgba };
}

function writeBmp(file, rgba) {
  const width = 800, height = 600, header = Buffer.alloc(54);
  header.write('BM', 0);
  header.writeUInt32LE(54 + width * height * 4, 2);
  header.writeUInt32LE(54, 10);
  header.writeUInt32LE(40, 14);
  header.writeInt32LE(width, 18);
  header.writeInt32LE(-height, 22);
  header.writeUInt16LE(1, 26);
  header.writeUInt16LE(32, 28);
  const body = Buffer.alloc(width * height * 4);
  for (let i = 0; i < body.length; i += 4) {
    body[i] = rgba[i + 2]; body[i + 1] = rgba[i + 1]; body[i + 2] = rgba[i]; body[i + 3] = 255;
  }
  fs.writeFileSync(file, Buffer.concat([header, body]));
}

async function openPage(browser, query, setup) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.evaluateOnNewDocument(() => {
    // Sees what reaches the speakers: an analyser before the destination.
    const connect = AudioNode.prototype.connect;
    AudioNode.prototype.connect = function (target, ...rest) {
      if (target instanceof AudioDestinationNode) {
        const ctx = this.context;
        if (!ctx.permokaAnalyser) {
          ctx.permokaAnalyser = ctx.createAnalyser();
          ctx.permokaAnalyser.fftSize = 8192;
          connect.call(ctx.permokaAnalyser, target);
          window.permokaAnalyser = ctx.permokaAnalyser;
        }
        return connect.call(this, ctx.permokaAnalyser, ...rest);
      }
      return connect.call(this, target, ...rest);
    };
    // A virtual pad, plugged in by the test (window.permokaPlugPad).
    let pads = [];
    navigator.getGamepads = () => pads;
    window.permokaPlugPad = () => {
      const pad = { id: 'Virtual Pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard',
                    timestamp: performance.now(), axes: [0, 0, 0, 0],
                    buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })) };
      pads = [pad];
      const event = new Event('gamepadconnected');
      event.gamepad = pad;
      window.dispatchEvent(event);
      return true;
    };
    window.permokaPadAxis = (axis, value) => {
      pads[0].axes[axis] = value;
      pads[0].timestamp = performance.now();
    };
    window.permokaFirstPicture = 0;
    const watch = () => {
      if (window.permoka && permoka.frame() >= 1) window.permokaFirstPicture = performance.now();
      else requestAnimationFrame(watch);
    };
    requestAnimationFrame(watch);
  });
  if (setup) await setup(page);
  await page.goto(baseUrl + query, { waitUntil: 'load' });
  page.permokaErrors = errors;
  return page;
}

async function waitFor(page, fn, arg, what, timeout = 30000) {
  try {
    await page.waitForFunction(fn, { timeout, polling: 50 }, arg);
    return true;
  } catch (e) {
    fail(what, `not seen within ${timeout / 1000} s; page says: ${await page.evaluate(() => document.getElementById('messages').textContent)}; errors: ${page.permokaErrors.join(' | ')}`);
    return false;
  }
}

// Dismisses the start card with a click (the game does not see it).
async function startCard(page) {
  await page.click('#card');
}

async function main() {
  fs.mkdirSync(work, { recursive: true });
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: 'new',
    userDataDir: path.join(work, 'profile'),
    args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required', '--enable-unsafe-swiftshader',
           '--use-gl=angle', '--use-angle=swiftshader'],
  });
  try {
    await run(browser);
  } finally {
    await browser.close();
  }
  console.log('figures:');
  for (const f of figures) console.log('  ' + f);
  console.log(failures ? `browser test: ${failures} failed` : 'browser test: all passed');
  process.exit(failures ? 1 : 0);
}

async function run(browser) {
  // 1. A plain visit: the first picture, the title music, the cost of frames.
  if (only('visit')) {
    const page = await openPage(browser, '');
    if (await waitFor(page, () => window.permokaFirstPicture > 0, null, 'first picture')) {
      const t = await page.evaluate(() => window.permokaFirstPicture);
      ok('first picture', `${t.toFixed(0)} ms after navigation`);
      const marks = await page.evaluate(() => permoka.timings());
      figures.push(`time to first picture: ${t.toFixed(0)} ms (page marks: ${JSON.stringify(marks)})`);
    }
    await startCard(page);
    // The title music: wait until it sounds, then measure 3 s of it.
    const sounding = await waitFor(page, () => {
      const a = window.permokaAnalyser;
      if (!a) return false;
      const buf = new Float32Array(a.fftSize);
      a.getFloatTimeDomainData(buf);
      let sum = 0;
      for (const v of buf) sum += v * v;
      if (Math.sqrt(sum / buf.length) > 0.005 && !window.permokaMusicAt) window.permokaMusicAt = performance.now();
      return !!window.permokaMusicAt;
    }, null, 'title music');
    if (sounding) {
      const at = await page.evaluate(() => window.permokaMusicAt);
      figures.push(`time to title music: ${at.toFixed(0)} ms`);
      const level = await page.evaluate(() => new Promise((resolve) => {
        const a = window.permokaAnalyser, buf = new Float32Array(a.fftSize);
        let sum = 0, n = 0, peak = 0;
        const timer = setInterval(() => {
          a.getFloatTimeDomainData(buf);
          for (const v of buf) { sum += v * v; peak = Math.max(peak, Math.abs(v)); }
          n += buf.length;
        }, 90);
        setTimeout(() => { clearInterval(timer); resolve({ rms: Math.sqrt(sum / n), peak }); }, 3000);
      }));
      check('title music level', level.rms > 0.02 && level.rms < 0.5 && level.peak <= 0.95,
            `RMS ${level.rms.toFixed(3)} (0.02..0.5), peak ${level.peak.toFixed(3)} (<= 0.95)`);
    }
    await page.evaluate(() => permoka.resetFrameCost());
    await new Promise((r) => setTimeout(r, 4000));
    const title = await page.evaluate(() => ({ cost: permoka.frameCost(), frames: permoka.frame() }));
    figures.push(`title frame cost: mean ${title.cost.mean.toFixed(2)} ms, p99 ${title.cost.p99.toFixed(1)} ms, max ${title.cost.max.toFixed(1)} ms (real time, ${title.frames} frames so far)`);
    check('no page errors', page.permokaErrors.length === 0, page.permokaErrors.join(' | '));
    await page.close();
  }

  // 2. The same pictures as the native sim, frame for frame.
  if (only('pixels')) {
    const script = path.join(here, 'pixel_start.in');
    const shots = [10, 45, 120, 399];
    const native = {};
    const shotArgs = shots.flatMap((f) => ['--shot', `${f}:${path.join(work, `native-${f}.bmp`)}`]);
    execFileSync(nativeSim, ['--data', dataDir, '--save', path.join(work, 'pixel-save.bin'), '--frames', '400',
                             '--input', script, ...shotArgs], { stdio: 'ignore' });
    for (const f of shots) native[f] = readBmp(path.join(work, `native-${f}.bmp`));
    const page = await openPage(browser, '?manual');
    if (await waitFor(page, () => window.permoka && permoka.started(), null, 'game started (manual)')) {
      await startCard(page);
      const differing = {};
      await playScript(page, readScript(script), 400, async (frame) => {
        if (!shots.includes(frame)) return;
        const pixels = Buffer.from(await page.evaluate(() => Array.from(permoka.canvasPixels())));
        let n = 0;
        for (let i = 0; i < pixels.length; i += 4)
          if (pixels[i] !== native[frame].rgba[i] || pixels[i + 1] !== native[frame].rgba[i + 1] ||
              pixels[i + 2] !== native[frame].rgba[i + 2]) n++;
        differing[frame] = n;
        if (n) writeBmp(path.join(work, `web-${frame}.bmp`), pixels);
      });
      const text = shots.map((f) => `frame ${f}: ${differing[f]} of 480000 differ`).join(', ');
      check('pixels equal the native sim', shots.every((f) => differing[f] === 0), text);
      figures.push(`pixel comparison with the native sim: ${text}`);
    }
    await page.close();
  }

  // 3. Keys start a one-player game; the virtual pad moves player 1; Escape
  // ends it, which stores the save and the replay.
  let savedBefore = null, replayBefore = null;
  if (only('save')) {
    const page = await openPage(browser, '?manual');
    if (await waitFor(page, () => window.permoka && permoka.started(), null, 'game started (1P)')) {
      await startCard(page);
      await page.evaluate(() => permoka.step(30));
      await press(page, ['c']);            // the title's menu: "ひとりであそぶ"
      await press(page, ['c'], 3, 120);    // the first character
      const s = await page.evaluate(() => permoka.state());
      check('keys start a one-player game', s.players === 1 && s.onField === 1, JSON.stringify(s));
      await page.evaluate(() => permokaPlugPad());
      await page.evaluate(() => permoka.step(30));
      const before = await page.evaluate(() => permoka.state().x);
      await page.evaluate(() => permokaPadAxis(0, 1));
      await page.evaluate(() => permoka.step(60));
      await page.evaluate(() => permokaPadAxis(0, 0));
      const after = await page.evaluate(() => permoka.state().x);
      check('a virtual pad moves player 1', after > before + 20, `x ${before} -> ${after}`);
      await press(page, ['escape'], 2, 0);
      await waitFor(page, () => !permoka.started(), null, 'the game ended on Escape');
      // The save and the replay reach IndexedDB.
      await page.evaluate(() => new Promise((resolve) => {
        const wait = () => (document.getElementById('replay').hidden ? setTimeout(wait, 50) : resolve());
        permoka.sync();
        wait();
      }));
      await new Promise((r) => setTimeout(r, 500));
      const files = await page.evaluate(() => ({
        save: Array.from(permoka.readFile(permoka.saveDir + '/savedata.bin') || []),
        replay: Array.from(permoka.readFile(permoka.saveDir + '/last.pmr') || []),
      }));
      savedBefore = Buffer.from(files.save);
      replayBefore = Buffer.from(files.replay);
      check('the game wrote its save and replay', savedBefore.length > 0 && replayBefore.length > 0,
            `savedata.bin ${savedBefore.length} bytes, last.pmr ${replayBefore.length} bytes`);
      // After a reload both come back out of IndexedDB.
      await page.reload({ waitUntil: 'load' });
      if (await waitFor(page, () => window.permoka && permoka.started(), null, 'game started after reload')) {
        const back = await page.evaluate(() => ({
          save: Array.from(permoka.readFile(permoka.saveDir + '/savedata.bin') || []),
          replay: Array.from(permoka.readFile(permoka.saveDir + '/last.pmr') || []),
        }));
        check('the save survives a reload', Buffer.from(back.save).equals(savedBefore),
              `${back.save.length} bytes back`);
        const replay = Buffer.from(back.replay);
        check('the replay survives a reload', replay.length > 0 && replay.equals(replayBefore),
              `${replay.length} bytes back`);
        const file = path.join(work, 'browser-last.pmr');
        fs.writeFileSync(file, replay);
        const run = spawnSync(nativeSim, ['--data', dataDir, '--save', path.join(work, 'verify-save.bin'),
                                          '--replay', file], { encoding: 'utf8' });
        check('the native sim confirms the browser\'s replay', run.status === 0,
              `${(run.stderr || '').trim().split('\n')[0]} (exit ${run.status})`);
      }
    }
    await page.close();
  }

  // 4. Two players, and a busy battle's frame cost.
  if (only('two')) {
    const page = await openPage(browser, '?manual');
    if (await waitFor(page, () => window.permoka && permoka.started(), null, 'game started (2P)')) {
      await startCard(page);
      await page.evaluate(() => permoka.step(30));
      await press(page, ['down']);          // "ふたりであそぶ"
      await press(page, ['c']);
      await press(page, ['c']);             // player 1 picks
      await press(page, ['kp5']);           // player 2 moves on
      await press(page, ['backslash'], 3, 120);  // and picks
      const s = await page.evaluate(() => permoka.state());
      check('keys start a two-player game', s.players === 2 && s.onField === 2, JSON.stringify(s));
      // Both shoot and walk for 20 s, in real time now.
      await page.evaluate(() => { permoka.manual(false); permoka.resetFrameCost(); });
      const first = await page.evaluate(() => permoka.frame());
      for (let i = 0; i < 40; i++) {
        const keys = i % 2 ? ['x', 'slash', 'right', 'kp6'] : ['x', 'slash', 'left', 'kp4', 'c', 'backslash'];
        for (const k of keys) await page.keyboard.down(codes[k]);
        await new Promise((r) => setTimeout(r, 400));
        for (const k of keys) await page.keyboard.up(codes[k]);
        await new Promise((r) => setTimeout(r, 100));
      }
      const cost = await page.evaluate(() => permoka.frameCost());
      const ran = (await page.evaluate(() => permoka.frame())) - first;
      figures.push(`two-player battle frame cost: mean ${cost.mean.toFixed(2)} ms, p99 ${cost.p99.toFixed(1)} ms, max ${cost.max.toFixed(1)} ms (${ran} frames in 20 s of real time)`);
      const heap = await page.evaluate(() => permoka.heapBytes());
      figures.push(`wasm heap peak: ${(heap.heapTop / 1048576).toFixed(1)} MiB in use at most (the top of the heap), memory ${(heap.memory / 1048576).toFixed(0)} MiB`);
    }
    await page.close();
  }

  // 5. A damaged data package, a missing track: told on the page.
  if (only('broken')) {
    const page = await openPage(browser, '', async (p) => {
      await p.setRequestInterception(true);
      p.on('request', async (request) => {
        if (request.url().endsWith('/data.pak')) {
          const response = await fetch(request.url());
          const bytes = Buffer.from(await response.arrayBuffer());
          bytes[bytes.length >> 1] ^= 0x5a;
          request.respond({ status: 200, contentType: 'application/octet-stream', body: bytes });
        } else {
          request.continue();
        }
      });
    });
    if (await waitFor(page, () => /damaged/.test(document.getElementById('card').textContent), null,
                      'a damaged data package is told')) {
      const text = await page.evaluate(() => document.getElementById('card').textContent);
      ok('a damaged data package is told', text);
    }
    await page.close();
  }
  if (only('broken')) {
    const page = await openPage(browser, '', async (p) => {
      await p.setRequestInterception(true);
      p.on('request', (request) => {
        if (request.url().endsWith('/bgm/Title.ogg')) request.respond({ status: 404, body: 'not found' });
        else request.continue();
      });
    });
    if (await waitFor(page, () => /Title\.ogg could not be loaded/.test(permoka.messages()), null,
                      'a missing track is told')) {
      const text = await page.evaluate(() => permoka.messages());
      const frames = await page.evaluate(() => permoka.frame());
      ok('a missing track is told', `${text} (the game runs on: ${frames} frames)`);
    }
    await page.close();
  }
}

main().catch((e) => {
  console.log(`FAIL browser test: ${e.stack || e}`);
  process.exit(1);
});
