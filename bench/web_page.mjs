// The web page's weight and its time to the first result, beside an empty
// page, in the same Chromium (SOUNDSIZE_CHROMIUM, headless) and the same
// run. Run it with scripts/bench-web.sh [runs].
//
// Weight: every file the page asks for on a first visit, each gzipped (-9)
// as a server would send it, and their sum. Time: from the navigation's
// start to the frame that paints the first result (after a click on "Моно"
// as soon as the document is parsed, answered once the core has loaded),
// against the first frame of an empty page; no service worker answers and
// nothing comes from the HTTP cache. Cold, each run in a new context (a new
// renderer process); warm, in one tab. Medians of the runs.
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

import { chromium } from '../web/node_modules/playwright-core/index.mjs';
import { serveSite } from '../web/serve.mjs';

const [site, runsText] = process.argv.slice(2);
const runs = Number(runsText ?? 20);
if (!site || !(runs > 0)) {
    console.error('usage: node bench/web_page.mjs SITE-FOLDER [RUNS]');
    process.exit(2);
}

const emptyFolder = mkdtempSync(join(tmpdir(), 'soundsize-empty-page-'));
writeFileSync(join(emptyFolder, 'index.html'), '<!DOCTYPE html><html lang="ru"><title>empty</title></html>\n');
const page = await serveSite(site);
const empty = await serveSite(emptyFolder);
const browser = await chromium.launch({
    executablePath: process.env.SOUNDSIZE_CHROMIUM ?? '/usr/bin/chromium',
    args: process.getuid?.() === 0 ? ['--no-sandbox'] : [],
});

// Both pages get the same script before their own: it notes the time of
// the frame after the document's first result (the calculator) or after
// the document is parsed (the empty page), in ms since navigation start.
const measure = () => {
    window.firstFrame = new Promise((resolve) => {
        document.addEventListener('DOMContentLoaded', () => {
            const result = document.getElementById('Edit1');
            if (!result) {
                requestAnimationFrame(() => resolve(performance.now()));
                return;
            }
            document.getElementById('RadioButton3').click();
            const watch = () => {
                if (result.value !== '000')
                    requestAnimationFrame(() => resolve(performance.now()));
                else
                    requestAnimationFrame(watch);
            };
            watch();
        });
    });
};

// Cold: a new context each time, so a new renderer process, which loads
// its fonts and Intl's data afresh. Warm: one tab for all the runs, with
// its HTTP cache off, so the files still come over the network each time.
async function firstFrame(url) {
    const context = await browser.newContext({ locale: 'ru-RU', serviceWorkers: 'block' });
    const tab = await context.newPage();
    await tab.addInitScript(measure);
    await tab.goto(url);
    const time = await tab.evaluate(() => window.firstFrame);
    await context.close();
    return time;
}
const warmContext = await browser.newContext({ locale: 'ru-RU', serviceWorkers: 'block' });
const warmTab = await warmContext.newPage();
await warmTab.addInitScript(measure);
const warmSession = await warmContext.newCDPSession(warmTab);
await warmSession.send('Network.enable');
await warmSession.send('Network.setCacheDisabled', { cacheDisabled: true });
async function warmFirstFrame(url) {
    await warmTab.goto(url);
    return warmTab.evaluate(() => window.firstFrame);
}

const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = sorted.length >> 1;
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// The weight, from one first visit, the service worker let in.
page.requested.length = 0;
{
    const context = await browser.newContext({ locale: 'ru-RU' });
    const tab = await context.newPage();
    await tab.goto(page.url);
    await tab.evaluate(() => navigator.serviceWorker.ready);
    await context.close();
}
const files = [...new Set(page.requested.map((path) => (path.endsWith('/') ? `${path}index.html` : path)))];
let raw = 0;
let gzipped = 0;
console.log('file                      bytes   gzipped');
for (const path of files) {
    const bytes = readFileSync(join(site, path));
    const packed = gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    gzipped += packed;
    console.log(`${path.slice(1).padEnd(24)} ${String(bytes.length).padStart(7)} ${String(packed).padStart(9)}`);
}
console.log(`${'all the page asks for'.padEnd(24)} ${String(raw).padStart(7)} ${String(gzipped).padStart(9)}`
    + `  (${(gzipped / 1024).toFixed(1)} KiB gzipped; the service worker asks for each once more on a first visit)`);

// Alternating, so that whatever the machine does meanwhile falls on both.
async function compare(label, measureOne) {
    const calculatorTimes = [];
    const emptyTimes = [];
    await measureOne(page.url);
    await measureOne(empty.url);
    for (let i = 0; i < runs; ++i) {
        calculatorTimes.push(await measureOne(page.url));
        emptyTimes.push(await measureOne(empty.url));
    }
    const calculator = median(calculatorTimes);
    const nothing = median(emptyTimes);
    const range = (times) => `${Math.min(...times).toFixed(1)} to ${Math.max(...times).toFixed(1)}`;
    console.log(`\n${label}, medians of ${runs}:`);
    console.log(`  navigation to the first result painted: ${calculator.toFixed(1)} ms (${range(calculatorTimes)})`);
    console.log(`  navigation to an empty page painted:    ${nothing.toFixed(1)} ms (${range(emptyTimes)})`);
    console.log(`  ratio: ${(calculator / nothing).toFixed(2)}`);
}
await compare('Cold (a new context, so a new renderer process, each time)', firstFrame);
await compare('Warm (one tab, its HTTP cache off)', warmFirstFrame);

await browser.close();
await page.close();
await empty.close();
