// The web page's weight and its time to the first result, beside two
// floors, in the same Chromium (SOUNDSIZE_CHROMIUM, headless) and the same
// run: an empty page, and the page's own markup and style with no script
// (what the page costs before it calculates anything); then the same, cold,
// in Firefox ESR and WebKitGTK. Run it with scripts/bench-web.sh [runs].
//
// Weight: every file the page asks for on a first visit, each gzipped (-9)
// as a server would send it, and their sum. Time: from the navigation's
// start to the frame that paints the first result (after a click on "Моно"
// as soon as the document is parsed, answered once the core has loaded),
// against the first frame of the empty page and the first frame of the
// markup with its style applied; no service worker answers and nothing
// comes from the HTTP cache. Cold, each run in a new context (a new
// renderer process); warm, in one tab. The three pages take turns, run by
// run, so that whatever the machine does meanwhile falls on all three.
// Medians of the runs.
import { copyFileSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

import { chromium } from '../web/node_modules/playwright-core/index.mjs';
import { serveSite } from '../web/serve.mjs';
import { launchEngine } from '../web/tests/engines.mjs';

const [site, runsText] = process.argv.slice(2);
const runs = Number(runsText ?? 20);
if (!site || !(runs > 0)) {
    console.error('usage: node bench/web_page.mjs SITE-FOLDER [RUNS]');
    process.exit(2);
}

// The pages made for the measure, removed when the bench ends, however it ends.
const madeFolders = [];
const madeFolder = (prefix) => {
    const folder = mkdtempSync(join(tmpdir(), prefix));
    madeFolders.push(folder);
    return folder;
};
process.on('exit', () => {
    for (const folder of madeFolders)
        rmSync(folder, { recursive: true, force: true });
});
const emptyFolder = madeFolder('soundsize-empty-page-');
writeFileSync(join(emptyFolder, 'index.html'), '<!DOCTYPE html><html lang="ru"><title>empty</title></html>\n');
// The markup alone: the page's HTML without its script and the preloads
// of the script's files, beside the same style sheet and icons.
const markupFolder = madeFolder('soundsize-markup-page-');
const markup = readFileSync(join(site, 'index.html'), 'utf8')
    .replace(/<script\b[^>]*>\s*<\/script>\n?/g, '')
    .replace(/<link rel="(?:module)?preload"[^>]*>\n?/g, '');
if (/<script|preload/.test(markup)) {
    console.error('bench/web_page.mjs: the page\'s script could not be taken out of its markup');
    process.exit(1);
}
writeFileSync(join(markupFolder, 'index.html'), markup);
for (const file of ['style.css', 'soundsize.svg', 'soundsize-256.png', 'manifest.webmanifest'])
    copyFileSync(join(site, file), join(markupFolder, file));
const page = await serveSite(site);
const markupOnly = await serveSite(markupFolder);
const empty = await serveSite(emptyFolder);
const browser = await chromium.launch({
    executablePath: process.env.SOUNDSIZE_CHROMIUM ?? '/usr/bin/chromium',
    args: process.getuid?.() === 0 ? ['--no-sandbox'] : [],
});

// Every page gets the same script before its own: it notes the time of the
// frame that paints the document's first result (the calculator), or the
// first frame after the document is parsed and its style sheets are in (the
// markup alone, the empty page), in ms since navigation start: each frame
// timed as its animation callbacks run, at its start.
const measure = () => {
    window.firstFrame = new Promise((resolve) => {
        document.addEventListener('DOMContentLoaded', async () => {
            const result = document.getElementById('Edit1');
            if (!result || !document.querySelector('script[type="module"]')) {
                await Promise.all([...document.querySelectorAll('link[rel="stylesheet"]')]
                    .map((link) => link.sheet ?? new Promise((loaded) => link.addEventListener('load', loaded))));
                requestAnimationFrame(() => resolve(performance.now()));
                return;
            }
            // Looked at in each frame's animation callbacks, which come
            // before that frame's rendering: the first frame that finds the
            // result is the one that paints it, timed as the floors' frames
            // are. Seen before any frame, it waits for the next.
            document.getElementById('RadioButton3').click();
            const watch = (inFrame) => {
                if (result.value === '000')
                    requestAnimationFrame(() => watch(true));
                else if (inFrame)
                    resolve(performance.now());
                else
                    requestAnimationFrame(() => resolve(performance.now()));
            };
            watch(false);
        });
    });
};

// Cold: a new context each time, so a new renderer process, which loads
// its fonts and Intl's data afresh. Warm: one tab for all the runs, with
// its HTTP cache off, so the files still come over the network each time.
// Each cold run also notes, once its frame is in, what the time is made of:
// when the last of its files arrived, when its document was parsed (its
// DOMContentLoaded handlers done), and what the first Intl.NumberFormat of
// its renderer costs on the main thread (meaningful where the page has not
// used Intl itself: the two floors), by its URL.
const coldParts = new Map();
async function firstFrame(url) {
    const context = await browser.newContext({ locale: 'ru-RU', serviceWorkers: 'block' });
    const tab = await context.newPage();
    await tab.addInitScript(measure);
    await tab.goto(url);
    const time = await tab.evaluate(() => window.firstFrame);
    const parts = await tab.evaluate(() => {
        const started = performance.now();
        new Intl.NumberFormat('ru').formatToParts(0.5);
        const firstIntl = performance.now() - started;
        // The files asked for while the document was parsed, not the icon
        // the browser asks for after its load.
        const parsed = performance.getEntriesByType('navigation')[0].domContentLoadedEventEnd;
        const files = performance.getEntriesByType('resource').filter((file) => file.startTime < parsed);
        return { lastFile: Math.max(0, ...files.map((file) => file.responseEnd)), parsed, firstIntl };
    });
    if (!coldParts.has(url))
        coldParts.set(url, { lastFile: [], parsed: [], firstIntl: [] });
    for (const [name, value] of Object.entries(parts))
        coldParts.get(url)[name].push(value);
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

// The three in turn, run by run, so that whatever the machine does
// meanwhile falls on all of them alike.
async function compare(label, measureOne) {
    const pages = [
        { name: 'the first result painted', url: page.url, times: [] },
        { name: 'the markup and style alone painted', url: markupOnly.url, times: [] },
        { name: 'an empty page painted', url: empty.url, times: [] },
    ];
    for (const { url } of pages)
        await measureOne(url);
    for (let i = 0; i < runs; ++i)
        for (const measured of pages)
            measured.times.push(await measureOne(measured.url));
    const range = (times) => `${Math.min(...times).toFixed(1)} to ${Math.max(...times).toFixed(1)}`;
    console.log(`\n${label}, medians of ${runs}:`);
    for (const { name, times } of pages)
        console.log(`  navigation to ${`${name}:`.padEnd(36)} ${median(times).toFixed(1).padStart(5)} ms (${range(times)})`);
    const [calculator, markupAlone, nothing] = pages.map(({ times }) => median(times));
    console.log(`  the first result against the markup alone: ${(calculator / markupAlone).toFixed(2)} times;`
        + ` against the empty page: ${(calculator / nothing).toFixed(2)} times`);
}
await compare('Cold (a new context, so a new renderer process, each time)', firstFrame);
{
    // The warm-up runs before the measured ones are left out.
    const measuredMedian = (values) => median(values.slice(1)).toFixed(1);
    const calculator = coldParts.get(page.url);
    const floors = [markupOnly.url, empty.url].flatMap((url) => coldParts.get(url).firstIntl.slice(1));
    console.log(`  the calculator's last file arrived at ${measuredMedian(calculator.lastFile)} ms and its document was`
        + ` parsed by ${measuredMedian(calculator.parsed)} ms; the markup's at ${measuredMedian(coldParts.get(markupOnly.url).lastFile)}`
        + ` and ${measuredMedian(coldParts.get(markupOnly.url).parsed)} ms`);
    console.log(`  the first Intl.NumberFormat of a new renderer (the floors', after their frames): ${median(floors).toFixed(1)} ms`
        + ` of the main thread`);
}
await compare('Warm (one tab, its HTTP cache off)', warmFirstFrame);

await browser.close();
await page.close();
await markupOnly.close();
await empty.close();

// Firefox and WebKitGTK, cold, through the tests' drivers (launchEngine),
// which run no script before a page's own: the same measuring script is
// the first script of each of the three pages instead, a file of its own,
// and so delays all three alike. The calculator's copy has no service
// worker to register, as Chromium's blocks it above.
const measured = (folder, files) => {
    const copy = madeFolder('soundsize-measured-page-');
    for (const file of files)
        copyFileSync(join(folder, file), join(copy, file));
    writeFileSync(join(copy, 'measure.js'), `(${measure})();\n`);
    const html = readFileSync(join(folder, 'index.html'), 'utf8');
    const withMeasure = html.includes('<meta charset="utf-8">\n')
        ? html.replace('<meta charset="utf-8">\n', '$&<script src="measure.js"></script>\n')
        : html.replace('<title>', '<script src="measure.js"></script><title>');
    writeFileSync(join(copy, 'index.html'), withMeasure);
    return serveSite(copy);
};
const siteFiles = readdirSync(site).filter((file) => !['index.html', 'service-worker.js'].includes(file));
const servers = [
    { name: 'the first result painted', server: await measured(site, siteFiles) },
    { name: 'the markup and style alone painted', server: await measured(markupFolder, readdirSync(markupFolder).filter((file) => file !== 'index.html')) },
    { name: 'an empty page painted', server: await measured(emptyFolder, []) },
];
for (const engineName of ['firefox', 'webkit']) {
    const engine = await launchEngine(engineName);
    const once = async (url) => {
        const tab = await engine.newPage({ language: 'ru-RU', viewport: { width: 1024, height: 768 } });
        await tab.goto(url);
        const time = await tab.evaluate('() => window.firstFrame', []);
        await tab.close();
        return time;
    };
    for (const { server } of servers)
        await once(server.url);
    const times = servers.map(() => []);
    for (let i = 0; i < runs; ++i)
        for (const [k, { server }] of servers.entries())
            times[k].push(await once(server.url));
    console.log(`\n${engineName === 'firefox' ? 'Firefox ESR' : 'WebKitGTK (MiniBrowser)'}, cold (a new page each time`
        + `${engineName === 'webkit' ? ', in a browser of its own' : ', in a new context'}), the measuring script a file`
        + ` of its own, medians of ${runs}:`);
    const range = (values) => `${Math.min(...values).toFixed(1)} to ${Math.max(...values).toFixed(1)}`;
    for (const [k, { name }] of servers.entries())
        console.log(`  navigation to ${`${name}:`.padEnd(36)} ${median(times[k]).toFixed(1).padStart(5)} ms (${range(times[k])})`);
    const [calculator, markupAlone, nothing] = times.map(median);
    console.log(`  the first result against the markup alone: ${(calculator / markupAlone).toFixed(2)} times;`
        + ` against the empty page: ${(calculator / nothing).toFixed(2)} times`);
    await engine.close();
}
for (const { server } of servers)
    await server.close();
