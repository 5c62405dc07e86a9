// What every test of the page shares: the built page (SOUNDSIZE_WEB_SITE)
// served on the loopback address, one browser engine (SOUNDSIZE_WEB_ENGINE:
// chromium, firefox or webkit; CTest runs each test file once in each), and
// a way to use the page as its users meet it, the same in every engine:
// controls found by their role and accessible name, keys pressed on the
// focused one, waits with a limit for what the page shows.
//
// Where an engine cannot do what a test needs, the test asks needs(t, ...)
// first and is skipped with a sentence saying what was not checked there.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { after, before } from 'node:test';

import { serveSite } from '../serve.mjs';
import { engineFeatures, engineNames, launchEngine, launchSettings, waitLimitMs } from './engines.mjs';
import { startStandIn } from './stand_in.mjs';

export const engine = process.env.SOUNDSIZE_WEB_ENGINE ?? 'chromium';
if (!engineNames.includes(engine))
    throw new Error(`SOUNDSIZE_WEB_ENGINE is "${engine}", not one of ${engineNames.join(', ')}`);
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
after(async () => {
    for (const browser of browsers.values())
        await (await browser).close();
    for (const server of ownServers)
        await server.close();
    await started.server?.close();
    await started.standIn?.close();
});

// What each feature's absence leaves unchecked, for needs().
const featureSentences = {
    touch: 'tap with touch events',
    language: "set a page's language",
    languageChange: "change the language under a running page",
    colorScheme: 'show a page in a dark colour scheme',
    deviceScaleFactor: 'draw a CSS pixel with more than one device pixel',
    mobile: "lay a page out by a phone's viewport",
    accessibilityTree: 'show its accessibility tree with roles, names, descriptions and states',
    offline: 'cut the network for a page',
    requestLog: 'log every request a page makes from the browser\'s side',
    standIn: "load another host's page over HTTPS from the tests' stand-in for the world outside",
};

export function can(feature) {
    if (!(feature in featureSentences))
        throw new Error(`no feature "${feature}"; can() knows ${Object.keys(featureSentences).join(', ')}`);
    return engineFeatures[engine].has(feature);
}

// True when the engine can do all of `features`; otherwise skips the test
// `t`, saying what this engine cannot do, and is false.
export function needs(t, ...features) {
    const missing = features.filter((feature) => !can(feature));
    if (missing.length === 0)
        return true;
    t.skip(`${engine} cannot ${missing.map((feature) => featureSentences[feature]).join(', nor ')}`);
    return false;
}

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
            throw new Error(`${engine} cannot ${featureSentences[feature]}: the test should ask needs(t, '${feature}') first`);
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

// Polls `test` in the page, called with `args`, until it is truthy or
// `limitMs` has passed: { met, last }, the last value seen. Sent with
// `test`'s text written into its own, not as a string compiled in the page:
// the page's Content-Security-Policy forbids eval, and WebKitGTK holds the
// driver's scripts to it.
const pollInPage = async (test, args, limitMs) => {
    const deadline = performance.now() + limitMs;
    for (;;) {
        let last;
        try {
            last = await test(...args);
        } catch (error) {
            last = `it threw ${error}`;
        }
        if (last)
            return { met: true, last };
        if (performance.now() > deadline)
            return { met: false, last: last === undefined ? null : last };
        await new Promise((resolve) => setTimeout(resolve, 20));
    }
};

export class Page {
    #driven;

    constructor(driven, server) {
        this.#driven = driven;
        this.server = server;
        this.url = server.url;
    }

    // The one control of `role` named `name`, as the browser's
    // accessibility tree has it; fails unless exactly one matches.
    async control(role, name) {
        const found = await this.#driven.find(role, name);
        if (found.length !== 1)
            throw new Error(`${found.length} controls of role ${role} named "${name}" in ${engine}, not one`);
        return new Control(this.#driven, found[0], `${role} "${name}"`);
    }

    // What is kept out of the accessibility tree on purpose (the step
    // buttons beside the duration boxes, which screen readers need not
    // hear, their boxes stepping by the arrow keys), by a CSS selector.
    async element(selector) {
        const found = await this.#driven.select(selector);
        if (found.length !== 1)
            throw new Error(`${found.length} elements match ${selector} in ${engine}, not one`);
        return new Control(this.#driven, found[0], selector);
    }

    // Presses `key` (KeyboardEvent.key names, with modifiers as in
    // 'Shift+Tab') `count` times on the focused element.
    press(key, count = 1) {
        return this.#driven.press(key, count);
    }

    type(text) {
        return this.#driven.type(text);
    }

    // Runs `fn` in the page with `args` (JSON) and gives its result.
    evaluate(fn, ...args) {
        return this.#driven.evaluate(fn.toString(), args);
    }

    // Waits, `timeoutMs` at most, until `fn(...args)` is truthy in the
    // page; gives its value. On time-out it fails with `what` and the last
    // value seen.
    async waitFor(fn, args = [], what = `${fn}`, timeoutMs = waitLimitMs) {
        const { met, last } = await this.#driven.evaluate(`(args, limitMs) => (${pollInPage})(${fn}, args, limitMs)`,
            [args, timeoutMs]);
        if (!met)
            throw new Error(`${what}: not within ${timeoutMs} ms in ${engine}; last seen ${JSON.stringify(last)}`);
        return last;
    }

    reload() {
        return this.#driven.reload();
    }

    close() {
        return this.#driven.close();
    }

    screenshot(path) {
        return this.#driven.screenshot(path);
    }

    // Where can('offline'): cuts the network for this page, or gives it back.
    setOffline(offline) {
        return this.#driven.setOffline(offline);
    }

    // Where can('offline'): another tab of this page's context (its cache,
    // storage and service workers, and its network), opened on the page.
    async openBeside() {
        const driven = await this.#driven.openBeside();
        await driven.goto(this.server.url);
        return new Page(driven, this.server);
    }

    // Where can('languageChange'): what navigator.language says from now on.
    // The browser's own event for it is left to the test to send.
    setLanguage(tag) {
        return this.#driven.setLanguage(tag);
    }

    // Where can('requestLog'): every URL the page has asked for, in order.
    get requests() {
        return this.#driven.requests;
    }

    // How many tabs this page's context has open, this one among them.
    openTabs() {
        return this.#driven.openTabs();
    }

    // The tab that `action` opens: { url(), evaluate(fn, ...args), close() };
    // where can('standIn'), once its page from the stand-in has loaded.
    async tabOpenedBy(action) {
        const tab = await this.#driven.tabOpenedBy(action);
        return {
            url: () => tab.url(),
            evaluate: (fn, ...args) => tab.evaluate(fn.toString(), args),
            close: () => tab.close(),
        };
    }

    get driven() {
        return this.#driven;
    }
}

export class Control {
    #driven;
    #handle;

    constructor(driven, handle, description) {
        this.#driven = driven;
        this.#handle = handle;
        this.description = description;
    }

    // Runs `fn(element, ...args)` in the page on this control.
    evaluate(fn, ...args) {
        return this.#driven.evaluateWith(this.#handle, fn.toString(), args);
    }

    // Waits (30 s at most) until the control can be used, as a user waits
    // for it: shown, and not disabled. The page enables the free entry only
    // once its module has loaded and answered the click on "Нестанд.".
    async waitUntilUsable() {
        const limit = Date.now() + waitLimitMs;
        for (;;) {
            const state = await this.evaluate((element) => (!element.isConnected ? 'gone from the page'
                : element.getClientRects().length === 0 ? 'not shown' : element.disabled ? 'disabled' : ''));
            if (state === '')
                return;
            if (Date.now() > limit)
                throw new Error(`the ${this.description} is still ${state} after ${waitLimitMs} ms in ${engine}`);
            await new Promise((resolve) => setTimeout(resolve, 20));
        }
    }

    async click() {
        await this.waitUntilUsable();
        await this.#driven.click(this.#handle);
    }

    // A tap on a touch screen; only where can('touch').
    async tap() {
        if (!can('touch'))
            throw new Error(`${engine} cannot ${featureSentences.touch}: the test should ask needs(t, 'touch') first`);
        await this.waitUntilUsable();
        await this.#driven.tap(this.#handle);
    }

    async hover() {
        await this.waitUntilUsable();
        await this.#driven.hover(this.#handle);
    }

    async focus() {
        await this.waitUntilUsable();
        await this.#driven.focus(this.#handle);
    }

    value() {
        return this.evaluate((element) => element.value);
    }

    checked() {
        return this.evaluate((element) => element.checked);
    }

    disabled() {
        return this.evaluate((element) => element.disabled);
    }

    attribute(name) {
        return this.evaluate((element, attribute) => element.getAttribute(attribute), name);
    }

    text() {
        return this.evaluate((element) => element.textContent);
    }

    isFocused() {
        return this.evaluate((element) => document.activeElement === element);
    }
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

// Where can('accessibilityTree'): the browser's own tree, its nodes that
// are not ignored, as { role, name, description, value, checked, disabled,
// readonly, valuemin, valuemax, live, modal, focused, ... }.
export async function accessibilityTree(page) {
    if (!can('accessibilityTree'))
        throw new Error(`${engine} cannot ${featureSentences.accessibilityTree}: the test should ask needs(t, 'accessibilityTree') first`);
    return page.driven.accessibilityTree();
}

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

// axe-core's violations on the page as it is now, one text for each rule
// and node it found ("rule (impact) at selector <element…>: what fails"):
// an empty list when there are none.
export async function axeViolations(page) {
    // axe's text written into the script, for the same reason as above.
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
