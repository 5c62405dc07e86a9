// The web page's weight and its time to the first result, beside three
// floors, in the same Chromium (SOUNDSIZE_CHROMIUM, headless) and the same
// run: the page's own markup and style plus one module script that makes one
// Intl.NumberFormat for the browser's language and writes one number into
// the result box (what any page pays that writes one localized number: the
// floor the page is held to), the markup and style with no script (what the
// page costs before it calculates anything), and an empty page; then the
// same, cold, in Firefox ESR and WebKitGTK. Run it with
// scripts/bench-web.sh [runs].
//
// Weight: every file the page asks for on a first visit, each gzipped (-9)
// as a server would send it, and their sum. Time: from the navigation's
// start to the frame that paints the first result (after a click on "Моно"
// as soon as the document is parsed, answered once the core has loaded;
// the floor's number, written by its script), against the first frame of
// the empty page and the first frame of the markup with its style applied;
// no service worker answers and nothing comes from the HTTP cache. Cold,
// each run in a new context (a new renderer process); warm, in one tab. The
// four pages take turns, run by run, so that whatever the machine does
// meanwhile falls on all four. Medians of the runs.
//
// Given another build of the page (OTHER-SITE, a site folder: the page as
// it was before a change), it takes its turn as a fifth page, so that the
// two builds are measured in the same conditions.
import { copyFileSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

import { chromium } from '../web/node_modules/playwright-core/index.mjs';
import { serveSite } from '../web/serve.mjs';
import { launchEngine } from '../web/tests/engines.mjs';

const [site, runsText, otherSite] = process.argv.slice(2);
const runs = Number(runsText ?? 20);
if (!site || !(runs > 0)) {
    console.error('usage: node bench/web_page.mjs SITE-FOLDER [RUNS [OTHER-SITE-FOLDER]]');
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
const markupFiles = ['style.css', 'soundsize.svg', 'soundsize-256.png', 'manifest.webmanifest'];
for (const file of markupFiles)
    copyFileSync(join(site, file), join(markupFolder, file));
// The floor: the same markup and style, plus one module script, which
// writes one number in the browser's language into the result box.
const floorFolder = madeFolder('soundsize-floor-page-');
writeFileSync(join(floorFolder, 'index.html'),
    markup.replace('</head>', '<script type="module" src="floor.js"></script>\n</head>'));
writeFileSync(join(floorFolder, 'floor.js'),
    "document.getElementById('Edit1').value = new Intl.NumberFormat(navigator.language).format(172.265625);\n");
for (const file of markupFiles)
    copyFileSync(join(site, file), join(floorFolder, file));
const page = await serveSite(site);
const markupOnly = await serveSite(markupFolder);
const floor = await serveSite(floorFolder);
const other = otherSite === undefined ? undefined : await serveSite(otherSite);
const empty = await serveSite(emptyFolder);
const browser = await chromium.launch({
    executablePath: process.env.SOUNDSIZE_CHROMIUM ?? '/usr/bin/chromium',
    args: process.getuid?.() === 0 ? ['--no-sandbox'] : [],
});

// Every page gets the same script before its own: it notes the time of the
// frame that paints the document's first result (the calculator, the
// floor), or the first frame after the document is parsed and its style
// sheets are in (the markup alone, the empty page), in ms since navigation
// start: each frame timed as its animation callbacks run, at its start. In
// Firefox and WebKitGTK it is a file of the page's own, measure.js (below).
const measure = () => {
    window.firstFrame = new Promise((resolve) => {
        document.addEventListener('DOMContentLoaded', async () => {
            const result = document.getElementById('Edit1');
            if (!result || !document.querySelector('script[src]:not([src="measure.js"])')) {
                await Promise.all([...document.querySelectorAll('link[rel="stylesheet"]')]
                    .map((link) => link.sheet ?? new Promise((loaded) => link.addEventListener('load', loaded))));
                requestAnimationFrame(() => resolve(performance.now()));
                return;
            }
            // Looked at in each frame's animation callbacks, which come
            // before that frame's rendering: the first frame that finds the
            // result is the one that paints it, timed as the floors' frames
            // are. Seen before any frame (the floor's, written as its script
            // ran; the calculator's, where its core is there at once), it
            // waits for the next.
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
// used Intl itself: the markup alone and the empty page), by its URL.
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

// The four pages (five with another build), in the order they take turns
// and are printed.
const pageNames = ['the first result painted', 'the floor\'s number painted', 'the markup and style alone painted',
    'an empty page painted', ...(other === undefined ? [] : ['the other build\'s first result painted'])];
const range = (times) => `${Math.min(...times).toFixed(1)} to ${Math.max(...times).toFixed(1)}`;
// Each measure's medians (page, floor, markup alone, empty), for the
// summary at the end.
const summary = [];
// Measures the four pages in turn, run by run, so that whatever the machine
// does meanwhile falls on all of them alike, each first once unmeasured;
// prints their medians and the ratios.
async function compare(engineName, label, urls, measureOne) {
    const times = urls.map(() => []);
    for (const url of urls)
        await measureOne(url);
    for (let i = 0; i < runs; ++i)
        for (const [k, url] of urls.entries())
            times[k].push(await measureOne(url));
    console.log(`\n${engineName}, ${label}, medians of ${runs}:`);
    for (const [k, name] of pageNames.entries())
        console.log(`  navigation to ${`${name}:`.padEnd(36)} ${median(times[k]).toFixed(1).padStart(5)} ms (${range(times[k])})`);
    const medians = times.map(median);
    const [calculator, floorNumber, markupAlone, nothing, otherBuild] = medians;
    console.log(`  the first result against the floor: ${(calculator / floorNumber).toFixed(2)} times;`
        + ` against the markup alone: ${(calculator / markupAlone).toFixed(2)} times;`
        + ` against the empty page: ${(calculator / nothing).toFixed(2)} times`);
    if (otherBuild !== undefined)
        console.log(`  the other build's first result against the floor: ${(otherBuild / floorNumber).toFixed(2)} times`);
    summary.push({ engineName, label: label.replace(/ \(.*/, ''), medians });
}
const urls = [page.url, floor.url, markupOnly.url, empty.url, ...(other === undefined ? [] : [other.url])];
await compare('Chromium', 'cold (a new context, so a new renderer process, each time)', urls, firstFrame);
{
    // The warm-up runs before the measured ones are left out.
    const measuredMedian = (values) => median(values.slice(1)).toFixed(1);
    const floors = [markupOnly.url, empty.url].flatMap((url) => coldParts.get(url).firstIntl.slice(1));
    const parts = (url) => `${measuredMedian(coldParts.get(url).lastFile)} and ${measuredMedian(coldParts.get(url).parsed)} ms`;
    console.log(`  the last file arrived and the document was parsed: the calculator's at ${parts(page.url)},`
        + ` the floor's at ${parts(floor.url)}, the markup's at ${parts(markupOnly.url)}`);
    console.log('  the first Intl.NumberFormat of a new renderer (the markup alone\'s and the empty page\'s, after their frames):'
        + ` ${median(floors).toFixed(1)} ms of the main thread`);
}
await compare('Chromium', 'warm (one tab, its HTTP cache off)', urls, warmFirstFrame);

await browser.close();
await page.close();
await floor.close();
await markupOnly.close();
await empty.close();
await other?.close();

// Firefox and WebKitGTK, cold, through the tests' drivers (launchEngine),
// which run no script before a page's own: the same measuring script is
// the first script of each of the four pages instead, a file of its own,
// and so delays all four alike. The calculator's copy has no service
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
const siteFiles = (folder) => readdirSync(folder).filter((file) => !['index.html', 'service-worker.js'].includes(file));
const servers = [
    await measured(site, siteFiles(site)),
    await measured(floorFolder, readdirSync(floorFolder).filter((file) => file !== 'index.html')),
    await measured(markupFolder, readdirSync(markupFolder).filter((file) => file !== 'index.html')),
    await measured(emptyFolder, []),
    ...(otherSite === undefined ? [] : [await measured(otherSite, siteFiles(otherSite))]),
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
    await compare(engineName === 'firefox' ? 'Firefox ESR' : 'WebKitGTK (MiniBrowser)', `cold (a new page each time`
        + `${engineName === 'webkit' ? ', in a browser of its own' : ', in a new context'}), the measuring script a file`
        + ' of its own', servers.map((server) => server.url), once);
    await engine.close();
}
for (const server of servers)
    await server.close();

// The ratios again, together: the first result against the floor (the goal
// is Chromium's cold one), and against the markup alone.
const columns = ['page', 'floor', 'markup', 'empty', ...(other === undefined ? [] : ['other'])];
console.log(`\n${'The first result, medians in ms:'.padEnd(36)} ${columns.map((name) => name.padStart(7)).join(' ')}`
    + `  ${'page/floor'.padStart(10)}  ${'page/markup'.padStart(11)}${other === undefined ? '' : `  ${'other/floor'.padStart(11)}`}`);
for (const { engineName, label, medians } of summary) {
    const [calculator, floorNumber, markupAlone, , otherBuild] = medians;
    console.log(`  ${`${engineName}, ${label}`.padEnd(34)} ${medians.map((value) => value.toFixed(1).padStart(7)).join(' ')}`
        + `  ${(calculator / floorNumber).toFixed(2).padStart(10)}  ${(calculator / markupAlone).toFixed(2).padStart(11)}`
        + `${otherBuild === undefined ? '' : `  ${(otherBuild / floorNumber).toFixed(2).padStart(11)}`}`);
}
