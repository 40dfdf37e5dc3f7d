// The page in headless Chromium on a phone-sized touch screen: waits for the
// first frame, cuts level 1's row with a finger, taps Continue on the won
// popup, reloads and finds the saved level moved on.
//   node play_level1.cjs PAGE_DIR OUTPUT_DIR CHROMIUM
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const { chromium } = require('playwright-core');

const [pageDir, outputDir, chromiumPath] = process.argv.slice(2);
const kPhone = { width: 390, height: 844 }; // CSS pixels, portrait
const kPixelRatio = 2;
const kTimeoutMs = 60000;

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };

function serve(directory) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = path.join(directory, name === '/' ? 'snipwalk.html' : name);
    if (!file.startsWith(directory) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function fail(text) {
  console.error('web test: FAILED: ' + text);
  process.exitCode = 1;
  throw new Error(text);
}

async function waitFor(what, test, timeoutMs = kTimeoutMs) {
  const start = Date.now();
  for (;;) {
    const value = await test();
    if (value) {
      return value;
    }
    if (Date.now() - start > timeoutMs) {
      fail('timed out waiting for ' + what);
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

async function status(page) {
  return JSON.parse(await page.evaluate(() => Module.UTF8ToString(Module._snipwalk_status())));
}

async function uiPoint(page, name) {
  return JSON.parse(await page.evaluate((element) => Module.ccall('snipwalk_ui_point', 'string', ['string'], [element]), name));
}

// One finger through the DevTools protocol: real touch events on the canvas.
async function touch(client, type, point) {
  await client.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: type === 'touchEnd' ? [] : [{ x: point.x, y: point.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }],
  });
}

async function frames(page, count) {
  const start = (await status(page)).frames;
  await waitFor(count + ' frames', async () => (await status(page)).frames >= start + count);
}

async function main() {
  fs.mkdirSync(outputDir, { recursive: true });
  const wasm = fs.statSync(path.join(pageDir, 'snipwalk.wasm')).size;
  const data = fs.statSync(path.join(pageDir, 'snipwalk.data')).size;
  const script = fs.statSync(path.join(pageDir, 'snipwalk.js')).size;
  console.log(`web test: figure: wasm ${(wasm / 1024).toFixed(0)} KiB, data ${(data / 1024).toFixed(0)} KiB, js ${(script / 1024).toFixed(0)} KiB`);

  const server = await serve(path.resolve(pageDir));
  const url = `http://127.0.0.1:${server.address().port}/snipwalk.html`;
  const browser = await chromium.launch({ executablePath: chromiumPath, headless: true, args: ['--no-sandbox'] });
  try {
    const context = await browser.newContext({ viewport: kPhone, deviceScaleFactor: kPixelRatio, hasTouch: true, isMobile: true });
    const page = await context.newPage();
    let cells = {};
    let ready = false;
    const errors = [];
    page.on('console', (message) => {
      const text = message.text();
      const match = /^(C\d+_R\d+|DockCell_\d+) (-?\d+) (-?\d+)$/.exec(text);
      if (match) {
        cells[match[1]] = { x: Number(match[2]), y: Number(match[3]) };
      } else if (text === 'ready') {
        ready = true;
      } else if (message.type() === 'error') {
        errors.push(text);
        console.log('web test: page error: ' + text);
      }
    });
    page.on('pageerror', (error) => fail('page error: ' + error.message));

    await page.goto(url);
    await waitFor('the first frame', () => page.evaluate(() => typeof Module !== 'undefined' && Module.snipwalkFirstFrameMs !== undefined));
    const firstFrame = await page.evaluate(() => Module.snipwalkFirstFrameMs);
    await waitFor('the board standing still', () => ready);
    const firstBoard = await page.evaluate(() => Module.snipwalkFirstBoardMs);
    console.log(`web test: figure: first frame ${firstFrame.toFixed(0)} ms after the page was asked for, first with the board ${firstBoard.toFixed(0)} ms`);
    const before = await status(page);
    console.log(`web test: canvas ${before.css.join('x')} CSS pixels, ${before.drawable.join('x')} pixels; saved ${JSON.stringify(before.saved)}`);
    if (before.drawable[0] !== kPhone.width * kPixelRatio || before.drawable[1] !== kPhone.height * kPixelRatio) {
      fail('the canvas does not fill the phone screen at its pixel ratio: ' + before.drawable.join('x'));
    }
    await page.screenshot({ path: path.join(outputDir, 'level-1.png') });
    const row = ['C0_R0', 'C1_R0', 'C2_R0'];
    for (const name of row) {
      if (!cells[name]) {
        fail('no position for ' + name + ' (cells: ' + Object.keys(cells).join(' ') + ')');
      }
    }
    const startLevel = before.saved.CurrentLevel || 0;

    // The cut: finger down on the first cell, through the row, up on the last.
    const client = await context.newCDPSession(page);
    await touch(client, 'touchStart', cells[row[0]]);
    await frames(page, 3);
    for (let i = 1; i < row.length; ++i) {
      const from = cells[row[i - 1]];
      const to = cells[row[i]];
      for (let step = 1; step <= 4; ++step) {
        await touch(client, 'touchMove', { x: from.x + ((to.x - from.x) * step) / 4, y: from.y + ((to.y - from.y) * step) / 4 });
        await frames(page, 1);
      }
    }
    await page.screenshot({ path: path.join(outputDir, 'drag.png') });
    await touch(client, 'touchEnd', cells[row[row.length - 1]]);

    // The won popup, then Continue (tapped, as a finger would).
    const continuePoint = await waitFor('the won popup with Continue', async () => {
      const point = await uiPoint(page, 'Continue');
      return point.error ? null : point;
    });
    await frames(page, 10);
    await page.screenshot({ path: path.join(outputDir, 'won.png') });
    const won = await status(page);
    if ((won.saved.CurrentLevel || 0) !== startLevel + 1) {
      fail('the win did not save the next level: ' + JSON.stringify(won.saved));
    }
    const point = await uiPoint(page, 'Continue');
    await touch(client, 'touchStart', point.error ? continuePoint : point);
    await frames(page, 3);
    await touch(client, 'touchEnd', point.error ? continuePoint : point);
    await waitFor('the popup closing', async () => (await uiPoint(page, 'Continue')).error);
    // The copy to the browser's storage runs behind the game: wait until the
    // last one asked for has ended.
    await waitFor('the save reaching the browser', () => page.evaluate(() => Module.snipwalkSaveCount > 0 && !Module.snipwalkSaveSync.running));
    await frames(page, 30);
    await page.screenshot({ path: path.join(outputDir, 'next-level.png') });

    // Reload: the saved level is still the next one.
    cells = {};
    ready = false;
    await page.reload();
    await waitFor('the first frame after the reload', () => page.evaluate(() => typeof Module !== 'undefined' && Module.snipwalkFirstFrameMs !== undefined));
    await waitFor('the board after the reload', () => ready);
    const after = await status(page);
    await page.screenshot({ path: path.join(outputDir, 'reloaded.png') });
    console.log(`web test: after the reload: saved ${JSON.stringify(after.saved)}, screens ${after.screens.join(', ')}`);
    if ((after.saved.CurrentLevel || 0) !== startLevel + 1) {
      fail('the saved level did not survive the reload: ' + JSON.stringify(after.saved));
    }
    const levelLabel = after.labels.find((label) => /^Lv \d+$/.test(label.text));
    if (!levelLabel || levelLabel.text !== 'Lv ' + (startLevel + 2)) {
      fail('the gameplay page does not show level ' + (startLevel + 2) + ': ' + JSON.stringify(after.labels.map((l) => l.text)));
    }
    if (errors.length > 0) {
      fail('the page logged errors: ' + errors.join(' | '));
    }
    console.log(`web test: level ${startLevel + 1} won by touch, ${levelLabel.text} after the reload; screenshots in ${outputDir}`);
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((error) => {
  if (!process.exitCode) {
    console.error('web test: FAILED: ' + (error && error.stack ? error.stack : error));
  }
  process.exitCode = 1;
});
