// What every test of the page shares: the built page (SOUNDSIZE_WEB_SITE)
// served on the loopback address, one browser engine (SOUNDSIZE_WEB_ENGINE:
// chromium, firefox or webkit; CTest runs each test file once in each), and
// a way to use the page as its users meet it, the same in every engine:
// controls found by their role and accessible name, keys pressed on the
// focused one, waits with a limit for what the page shows.
//
// Where an engine cannot do what a test needs, the test asks needs(t, ...)
// first and is skipped with a sentence saying what was not checked there.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { after, before } from 'node:test';

import { serveSite } from '../serve.mjs';
import { launchEngine, launchSettings } from './engines.mjs';
import { can, engine, refusal } from './features.mjs';
import { Page } from './page.mjs';
import { startStandIn } from './stand_in.mjs';

export { Control } from './control.mjs';
export { can, engine, needs } from './features.mjs';
export { Page } from './page.mjs';

export const site = process.env.SOUNDSIZE_WEB_SITE;

// Started once for a test file, stopped after it: `server` (the page's:
// url, requested) and `standIn` (every other host's, for the browsers'
// proxy: requested).
export const started = {};
// Browsers by the settings they can take only at their start, each started
// when a page first needs it; and servers of their own for pages that are
// refused some files.
const browsers = new Map();
const ownServers = [];
before(async () => {
    started.server = await serveSite(site);
    started.standIn = await startStandIn();
});
// Everything is closed even where something fails to close (a test's
// browser that has gone): a server left open would keep the test program
// running until its limit. The first failure is told afterwards.
after(async () => {
    const closed = [];
    for (const browser of browsers.values())
        closed.push(await Promise.allSettled([browser.then((launched) => launched.close())]));
    for (const server of [...ownServers, started.server, started.standIn])
        closed.push(await Promise.allSettled([server?.close()]));
    const failed = closed.flat().find((outcome) => outcome.status === 'rejected');
    if (failed !== undefined)
        throw failed.reason;
});

function browserFor(settings) {
    const key = JSON.stringify(settings);
    if (!browsers.has(key))
        browsers.set(key, launchEngine(engine, { ...settings, proxy: started.standIn.proxy }));
    return browsers.get(key);
}

// The page served with the paths in `withhold` answered by 404, on a
// server of its own.
async function serveWithholding(withhold) {
    const server = await serveSite(site, { withhold });
    ownServers.push(server);
    return server;
}

// The page, opened in a fresh browser context (its own cache, storage and
// service workers). Options: language (a BCP 47 tag, or a list for
// navigator.languages; Russian unless a processLocale is given), processLocale
// (LANG and LC_ALL of a browser of its own), colorScheme ('light' or 'dark'),
// viewport ({ width, height } in CSS pixels; 1024×768 by default),
// deviceScaleFactor, touch (a phone's touch screen), withhold (site paths
// answered with 404, for this page only).
export async function openPage(options = {}) {
    const { processLocale, colorScheme, viewport = { width: 1024, height: 768 }, deviceScaleFactor, touch, withhold } = options;
    const language = options.language ?? (processLocale === undefined ? 'ru-RU' : undefined);
    const asked = [
        [touch, 'touch'], [colorScheme === 'dark', 'colorScheme'], [(deviceScaleFactor ?? 1) !== 1, 'deviceScaleFactor'],
        [options.language !== undefined, 'language'],
    ];
    for (const [wanted, feature] of asked) {
        if (wanted && !can(feature))
            throw refusal(feature);
    }
    const browser = await browserFor(launchSettings(engine, { processLocale, colorScheme, language }));
    const server = withhold?.length ? await serveWithholding(withhold) : started.server;
    const driven = await browser.newPage({ language, viewport, deviceScaleFactor, touch, colorScheme });
    try {
        await driven.goto(server.url);
    } catch (error) {
        await driven.close();
        throw error;
    }
    return new Page(driven, server);
}

// Waits (30 s at most) until the result box (labelled "Размер:") shows
// `text` and the unit beside it `unit`; a failure says what they show.
export async function waitForResult(page, text, unit) {
    const shown = () => {
        const label = [...document.querySelectorAll('label')].find((found) => found.textContent.trim() === 'Размер:');
        const box = label?.control;
        return box ? `${box.value} ${box.nextElementSibling?.textContent ?? ''}` : 'no result box';
    };
    try {
        await page.waitFor(`(expected) => (${shown})() === expected`, [`${text} ${unit}`], 'the result');
    } catch {
        throw new Error(`expected "${text} ${unit}" in ${engine}, the page shows "${await page.evaluate(shown)}"`);
    }
}

// What the result's place shows and says, read in the page.
export const resultState = () => ({
    value: document.getElementById('Edit1').value,
    unit: document.getElementById('Unit').textContent,
    description: document.getElementById('Edit1').title,
    announced: document.getElementById('Announcement').textContent,
});

// Waits until a page whose core cannot load leaves its starting "000",
// and checks that it says so in the result's place: a word in the box, no
// unit, the reason as the box's description, and all of it aloud.
export async function saysCoreMissing(page) {
    await page.waitFor(() => document.getElementById('Edit1').value !== '000', [], 'the word that the core is missing');
    assert.deepEqual(await page.evaluate(resultState), {
        value: 'недоступно',
        unit: '',
        description: 'Не удалось загрузить модуль расчёта.',
        announced: 'Расчёт недоступен. Не удалось загрузить модуль расчёта.',
    });
}

// Where can('accessibilityTree'): the browser's own tree, its nodes that
// are not ignored, as { role, name, description, value, checked, disabled,
// readonly, valuemin, valuemax, live, modal, focused, ... }.
export async function accessibilityTree(page) {
    if (!can('accessibilityTree'))
        throw refusal('accessibilityTree');
    return page.driven.accessibilityTree();
}

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

// axe-core's violations on the page as it is now, one text for each rule
// and node it found ("rule (impact) at selector <element…>: what fails"):
// an empty list when there are none.
export async function axeViolations(page) {
    // axe's text written into the script, for the same reason as
    // pollInPage's in page.mjs.
    const run = async () => {
        const { violations } = await window.axe.run(document, { resultTypes: ['violations'] });
        return violations.flatMap((violation) => violation.nodes.map((node) =>
            `${violation.id} (${violation.impact}) at ${node.target.join(' ')} ${node.html.slice(0, 60)}: ${node.failureSummary}`));
    };
    return page.evaluate(`() => {
        if (!window.axe) {
${axeSource}
        }
        return (${run})();
    }`);
}

// One second of sound, as a user steps the seconds box up by its arrow key
// from the page's defaults (stereo, 16 bits, 44100 Hz: CD sound).
export async function oneSecond(page) {
    await (await page.control('spinbutton', 'Сек')).focus();
    await page.press('ArrowUp');
}
