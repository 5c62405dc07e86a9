// The three browser engines the page is tested in, each started from
// Debian's own package and driven by a driver from npm that downloads no
// browser: Chromium over the DevTools protocol and Firefox ESR over
// WebDriver BiDi, both through puppeteer-core, and WebKitGTK (the engine of
// Safari) through its WebDriver, WebKitWebDriver, driving its MiniBrowser
// through selenium-webdriver, on an Xvfb display of its own for each page.
//
// launchEngine(name, settings) gives a driver-neutral handle,
// { name, features, newPage(options), close() }; its pages offer the same
// few operations in every engine (below), for web/tests/browser.mjs and
// bench/web_page.mjs.
import { execFile, spawn } from 'node:child_process';
import { createServer } from 'node:net';
import { promisify } from 'node:util';

import puppeteer from 'puppeteer-core';
import { Builder, By } from 'selenium-webdriver';

export const engineNames = ['chromium', 'firefox', 'webkit'];

// What each engine can be made to do, by the names browser.mjs's can()
// takes. Firefox taps with real touch events but has no touch screen to
// emulate nor a phone's viewport; WebKitGTK's WebDriver has neither touch
// (its touch actions arrive as a mouse), nor a view of the accessibility
// tree, nor network emulation or a log of requests, nor a way to trust the
// stand-in for the world outside over HTTPS (stand_in.mjs), and its
// language is its process's locale, fixed at its start.
export const engineFeatures = {
    chromium: new Set(['touch', 'language', 'languageChange', 'colorScheme', 'deviceScaleFactor', 'mobile',
        'accessibilityTree', 'offline', 'requestLog', 'standIn']),
    firefox: new Set(['touch', 'language', 'languageChange', 'colorScheme', 'deviceScaleFactor', 'offline',
        'requestLog', 'standIn']),
    webkit: new Set(['language', 'colorScheme', 'deviceScaleFactor']),
};

const executables = {
    chromium: process.env.SOUNDSIZE_CHROMIUM || '/usr/bin/chromium',
    firefox: process.env.SOUNDSIZE_FIREFOX || '/usr/bin/firefox-esr',
    webKitWebDriver: process.env.SOUNDSIZE_WEBKIT_WEBDRIVER || '/usr/bin/WebKitWebDriver',
    miniBrowser: process.env.SOUNDSIZE_MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
};

// A page's size in CSS pixels unless its options give another.
const defaultViewport = { width: 1024, height: 768 };

// How long any one wait on a browser may take: far above what it takes, for
// a machine busy with other suites.
export const waitLimitMs = 30000;

// A BCP 47 tag as a glibc locale: 'ru-RU' → 'ru_RU.UTF-8'.
export function localeOfTag(tag) {
    const [language, region] = tag.split('-');
    return `${language}_${(region ?? language).toUpperCase()}.UTF-8`;
}

// A glibc locale as a BCP 47 tag: 'de_DE.UTF-8' → 'de-DE'; none for C and
// POSIX, which name no language.
export function tagOfLocale(locale) {
    const [name] = locale.split(/[.@]/);
    return ['C', 'POSIX'].includes(name) ? undefined : name.replace('_', '-');
}

// The options of a page that its engine takes only when it starts, so that
// pages that differ in them need browsers of their own: the process's
// locale everywhere, and in Firefox the colour scheme and a list of
// languages (its preferences). WebKitGTK starts a browser for each page
// anyway.
export function launchSettings(name, { processLocale, colorScheme, language } = {}) {
    const settings = {};
    if (processLocale !== undefined)
        settings.processLocale = processLocale;
    if (name === 'firefox') {
        if (colorScheme === 'dark')
            settings.colorScheme = 'dark';
        if (Array.isArray(language) && language.length > 1)
            settings.languages = language;
    }
    return settings;
}

// The WebDriver code points of the keys the tests press, by their
// KeyboardEvent.key names; a single character stands for itself.
const keyCodePoints = {
    Backspace: '\uE003', Tab: '\uE004', Enter: '\uE007', Shift: '\uE008', Control: '\uE009', Alt: '\uE00A',
    Escape: '\uE00C', End: '\uE010', Home: '\uE011', ArrowLeft: '\uE012', ArrowUp: '\uE013',
    ArrowRight: '\uE014', ArrowDown: '\uE015', Delete: '\uE017', Space: ' ',
};
function keyCodePoint(key) {
    if ([...key].length === 1)
        return key;
    const codePoint = keyCodePoints[key];
    if (codePoint === undefined)
        throw new Error(`no WebDriver key for "${key}"`);
    return codePoint;
}

// 'Shift+Tab' → ['Shift', 'Tab']; ' ' and '+' stand for themselves.
export function chordKeys(chord) {
    if ([...chord].length === 1)
        return [chord];
    return chord.split('+').map((key) => (key === '' ? '+' : key));
}

// WebDriver key actions for `count` presses of a chord: its modifiers
// held around each press of its last key.
function keyActions(chord, count) {
    const keys = chordKeys(chord).map(keyCodePoint);
    const actions = [];
    for (let i = 0; i < count; ++i) {
        for (const key of keys)
            actions.push({ type: 'keyDown', value: key });
        for (const key of [...keys].reverse())
            actions.push({ type: 'keyUp', value: key });
    }
    return actions;
}

// A script run in the page: `source` is a function's text, called with
// `args`, its result awaited.
const call = (source, args) => `(${source})(...${JSON.stringify(args)})`;

// Child processes started here are ended with the test program, however it
// ends (the test runner stops a file that runs past its limit with a
// TERM), so that no browser outlives a failed test; and none of them keeps
// the program running.
const children = new Set();
const endChildren = () => {
    for (const child of children)
        child.kill('SIGKILL');
};
process.on('exit', endChildren);
for (const [signal, status] of [['SIGTERM', 143], ['SIGINT', 130]]) {
    process.once(signal, () => {
        endChildren();
        process.exit(status);
    });
}
function startChild(program, args, options) {
    const child = spawn(program, args, options);
    children.add(child);
    child.once('exit', () => children.delete(child));
    child.unref();
    for (const stream of child.stdio)
        stream?.unref?.();
    return child;
}
function stopChild(child) {
    if (child.exitCode !== null || child.signalCode !== null)
        return Promise.resolve();
    const ended = new Promise((resolve) => child.once('exit', resolve));
    child.kill('SIGTERM');
    return ended;
}

// The environment of a browser's process: LANG and LC_ALL set to its
// locale where one is given.
function browserEnvironment(processLocale, extra = {}) {
    const environment = { ...process.env, ...extra };
    if (processLocale !== undefined) {
        environment.LANG = processLocale;
        environment.LC_ALL = processLocale;
        delete environment.LANGUAGE;
    }
    return environment;
}

export async function launchEngine(name, settings = {}) {
    switch (name) {
    case 'chromium':
    case 'firefox':
        return launchPuppeteer(name, settings);
    case 'webkit':
        return launchWebKit(settings);
    default:
        throw new Error(`no engine "${name}"; SOUNDSIZE_WEB_ENGINE is one of ${engineNames.join(', ')}`);
    }
}

// ---- Chromium and Firefox, through puppeteer-core ----

async function launchPuppeteer(name, { processLocale, colorScheme, languages, proxy }) {
    const common = {
        headless: true,
        env: browserEnvironment(processLocale),
        acceptInsecureCerts: proxy !== undefined,
        protocolTimeout: 120000,
        handleSIGINT: false,
        handleSIGTERM: false,
        handleSIGHUP: false,
    };
    const browser = name === 'chromium'
        ? await puppeteer.launch({
            ...common,
            executablePath: executables.chromium,
            // Chromium's sandbox cannot start as root. Headless, it takes
            // its language from --accept-lang rather than the locale.
            args: [...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
                ...(processLocale !== undefined && tagOfLocale(processLocale) !== undefined
                    ? [`--lang=${tagOfLocale(processLocale)}`, `--accept-lang=${tagOfLocale(processLocale)}`] : []),
                ...(proxy !== undefined ? [`--proxy-server=http://${proxy}`] : [])],
        })
        : await puppeteer.launch({
            ...common,
            browser: 'firefox',
            executablePath: executables.firefox,
            extraPrefsFirefox: {
                // A dark desktop, as the system would tell it.
                ...(colorScheme === 'dark' ? { 'ui.systemUsesDarkTheme': 1 } : {}),
                ...(languages !== undefined ? { 'intl.accept_languages': languages.join(',') } : {}),
                ...(proxy !== undefined ? proxyPreferences(proxy) : {}),
            },
        });
    return {
        name,
        features: engineFeatures[name],
        newPage: (options) => newPuppeteerPage(name, browser, options),
        close: () => browser.close(),
    };
}

// Firefox's preferences for a proxy for every scheme; the loopback address
// goes direct, as Firefox has it by default.
function proxyPreferences(proxy) {
    const [host, port] = proxy.split(':');
    return {
        'network.proxy.type': 1,
        'network.proxy.http': host,
        'network.proxy.http_port': Number(port),
        'network.proxy.ssl': host,
        'network.proxy.ssl_port': Number(port),
        'network.proxy.share_proxy_settings': false,
    };
}

// Firefox opens a tab that WebDriver BiDi creates beside the window's
// selected one, and fails the creation ("no such frame") when a tab closes
// meanwhile, as another test's may. So each browser opens and closes its
// tabs and contexts one at a time; the rest of a test runs alongside.
const tabChanges = new WeakMap();
function oneTabChangeAtATime(browser, change) {
    const done = (tabChanges.get(browser) ?? Promise.resolve()).then(change);
    tabChanges.set(browser, done.catch(() => {}));
    return done;
}

async function newPuppeteerPage(name, browser, options) {
    const context = await oneTabChangeAtATime(browser, () => browser.createBrowserContext());
    return preparePuppeteerPage(name, browser, context, options, { offline: false }, true);
}

// A tab of `context` set up as `options` say, and the operations on it.
// `network.offline` is the context's: a tab opened beside it is cut off too.
// Closing the first tab closes its context.
async function preparePuppeteerPage(name, browser, context, options, network, first) {
    const { language, viewport = defaultViewport, deviceScaleFactor, touch, colorScheme } = options;
    const page = await oneTabChangeAtATime(browser, () => context.newPage());
    if (network.offline)
        await page.setOfflineMode(true);
    const requests = [];
    page.on('request', (request) => requests.push(request.url()));
    await page.setViewport({
        width: viewport.width,
        height: viewport.height,
        deviceScaleFactor: deviceScaleFactor ?? 1,
        ...(name === 'chromium' ? { isMobile: Boolean(touch), hasTouch: Boolean(touch) } : {}),
    });
    const bidi = name === 'firefox' ? bidiOf(page) : undefined;
    const setLanguage = async (tag) => {
        if (bidi !== undefined) {
            await bidi.session.send('emulation.setLocaleOverride', { locale: tag, contexts: [bidi.context] });
        } else {
            const session = await page.createCDPSession();
            await session.send('Emulation.setUserAgentOverride', {
                userAgent: await browser.userAgent(), acceptLanguage: [tag].flat().join(','),
            });
        }
    };
    // A list of languages is Firefox's preference, set at its start.
    if (language !== undefined && !(bidi !== undefined && Array.isArray(language) && language.length > 1))
        await setLanguage(bidi !== undefined ? [language].flat()[0] : language);
    if (name === 'chromium') {
        if (colorScheme !== undefined)
            await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: colorScheme }]);
        // A tab behind another still acts as the focused one: without it,
        // Chromium holds back the first tab's work while a second is in
        // front.
        await page.emulateFocusedPage(true);
    }

    const pageApi = {
        goto: (url) => page.goto(url),
        url: () => page.url(),
        evaluate: (source, args = []) => page.evaluate(call(source, args)),
        evaluateWith: (handle, source, args = []) =>
            handle.evaluate(new Function('element', 'args', `return (${source})(element, ...args);`), args),
        find: async (role, accessibleName) => {
            const quoted = JSON.stringify(String(accessibleName));
            return page.$$(`::-p-aria([name=${quoted}][role="${role}"])`);
        },
        select: (selector) => page.$$(selector),
        click: (handle) => handle.click(),
        tap: (handle) => handle.tap(),
        hover: (handle) => handle.hover(),
        focus: (handle) => handle.focus(),
        press: async (chord, count) => {
            if (bidi !== undefined) {
                await page.mainFrame().browsingContext.performActions([
                    { type: 'key', id: 'soundsize-keyboard', actions: keyActions(chord, count) }]);
                return;
            }
            // Sent one after another without waiting for each answer: the
            // browser takes them in order all the same.
            const keys = chordKeys(chord).map((key) => (key === ' ' ? 'Space' : key));
            const strokes = [];
            for (let i = 0; i < count; ++i) {
                for (const key of keys)
                    strokes.push(page.keyboard.down(key));
                for (const key of [...keys].reverse())
                    strokes.push(page.keyboard.up(key));
            }
            await Promise.all(strokes);
        },
        type: (text) => page.keyboard.type(text),
        reload: () => page.reload(),
        screenshot: (path) => page.screenshot({ path }),
        close: () => oneTabChangeAtATime(browser, () => (first ? context.close() : page.close())),
        setOffline: async (offline) => {
            network.offline = offline;
            await page.setOfflineMode(offline);
        },
        // Another tab in the same context (its cache, storage and service
        // workers), set up alike.
        openBeside: () => preparePuppeteerPage(name, browser, context, options, network, false),
        setLanguage,
        requests,
        accessibilityTree: name === 'chromium' ? () => chromiumAccessibilityTree(page) : undefined,
        openTabs: async () => (await context.pages()).length,
        // The tab that `action` opens, as a page of its own.
        tabOpenedBy: async (action) => {
            const opened = context.waitForTarget((target) => target.type() === 'page' && target !== page.target(),
                { timeout: waitLimitMs });
            await action();
            const tab = await (await opened).page();
            // Loaded past the first, empty document.
            await tab.waitForFunction(() => location.href !== 'about:blank' && document.readyState === 'complete',
                { timeout: waitLimitMs });
            return {
                url: () => tab.url(),
                evaluate: (source, args = []) => tab.evaluate(call(source, args)),
                close: () => oneTabChangeAtATime(browser, () => tab.close()),
            };
        },
    };
    return pageApi;
}

// Firefox's page, for the commands that puppeteer has no call for.
function bidiOf(page) {
    const context = page.mainFrame().browsingContext;
    return { session: context.userContext.browser.session, context: context.id };
}

// Chromium's own accessibility tree (the DevTools protocol's Accessibility
// domain): its nodes that are not ignored, as { role, name, description,
// value, and each property: checked, disabled, readonly, valuemin, ... }.
async function chromiumAccessibilityTree(page) {
    const session = await page.createCDPSession();
    const { nodes } = await session.send('Accessibility.getFullAXTree');
    await session.detach();
    return nodes.filter((node) => !node.ignored).map((node) => {
        const entry = {
            role: node.role?.value,
            name: node.name?.value ?? '',
            description: node.description?.value ?? '',
            value: node.value?.value,
        };
        for (const property of node.properties ?? [])
            entry[property.name] = property.value.value;
        return entry;
    });
}

// ---- WebKitGTK, through WebKitWebDriver ----

// An Xvfb display, numbered by Xvfb itself; large enough for a phone's
// window at three device pixels to the CSS pixel.
async function startDisplay() {
    const xvfb = startChild(process.env.SOUNDSIZE_XVFB || 'Xvfb', ['-displayfd', '3', '-screen', '0', '2560x2560x24', '-nolisten', 'tcp', '-noreset'],
        { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
    let errors = '';
    xvfb.stderr.on('data', (data) => { errors += data; });
    const number = await new Promise((resolve, reject) => {
        let written = '';
        xvfb.stdio[3].on('data', (data) => {
            written += data;
            if (written.includes('\n'))
                resolve(written.trim());
        });
        xvfb.once('exit', () => reject(new Error(`Xvfb did not start: ${errors}`)));
    });
    return { display: `:${number}`, close: () => stopChild(xvfb) };
}

// A port free on the loopback address, for WebKitWebDriver to take.
function freePort() {
    return new Promise((resolve, reject) => {
        const server = createServer();
        server.once('error', reject);
        server.listen(0, '127.0.0.1', () => {
            const { port } = server.address();
            server.close(() => resolve(port));
        });
    });
}

// Each page has a display of its own too. Windows on one X display share
// its primary selection, and WebKitGTK collapses its own selection to the
// end when another window selects text: two pages that select a field's
// digits at the same moment would type at the end of one of them.
async function launchWebKit(settings) {
    const pages = new Set();
    return {
        name: 'webkit',
        features: engineFeatures.webkit,
        newPage: async (options) => {
            const screen = await startDisplay();
            let page;
            try {
                page = await newWebKitPage(screen.display, settings, options);
            } catch (error) {
                await screen.close();
                throw error;
            }
            pages.add(page);
            const close = page.close;
            page.close = async () => {
                pages.delete(page);
                try {
                    await close();
                } finally {
                    await screen.close();
                }
            };
            return page;
        },
        // Whatever pages are still open (a failed test's) go with it.
        close: async () => {
            for (const page of [...pages])
                await page.close();
        },
    };
}

// Where WebKit computes another role than HTML's mapping to ARIA gives:
// a number field is a text field to it (with a stepper inside, as Safari
// shows VoiceOver), where the others, and WebKitGTK's own ATK tree, have a
// spin button.
const webKitRoleAliases = {
    spinbutton: { selector: 'input[type=number]', computed: 'textbox' },
};

// WebKitWebDriver holds one session, and its MiniBrowser one set of
// settings (locale, scale, scheme), so each page has a driver and a
// browser of its own: a fresh profile each time, as a new context is in
// the other engines. It starts in a fraction of a second.
async function newWebKitPage(display, { processLocale, proxy },
    { language = 'ru-RU', viewport = defaultViewport, deviceScaleFactor, colorScheme }) {
    const locale = processLocale ?? localeOfTag([language].flat()[0]);
    const environment = browserEnvironment(locale, {
        DISPLAY: display,
        // WebKitGTK draws a CSS pixel as this many of the screen's.
        GDK_DPI_SCALE: String(deviceScaleFactor ?? 1),
    });
    // A list of languages, in glibc's order of preference.
    if (Array.isArray(language))
        environment.LANGUAGE = language.map((tag) => tag.replace('-', '_')).join(':');
    delete environment.WAYLAND_DISPLAY;
    const port = await freePort();
    const driverProcess = startChild(executables.webKitWebDriver, [`--port=${port}`],
        { env: environment, stdio: ['ignore', 'ignore', 'pipe'] });
    let driverErrors = '';
    driverProcess.stderr.on('data', (data) => { driverErrors += data; });
    const url = `http://127.0.0.1:${port}`;
    const deadline = Date.now() + waitLimitMs;
    for (;;) {
        if (driverProcess.exitCode !== null)
            throw new Error(`WebKitWebDriver ended at its start: ${driverErrors}`);
        try {
            await fetch(`${url}/status`);
            break;
        } catch {
            if (Date.now() > deadline)
                throw new Error(`WebKitWebDriver did not answer on port ${port} within ${waitLimitMs} ms`);
            await new Promise((resolve) => setTimeout(resolve, 20));
        }
    }
    const capabilities = {
        browserName: 'MiniBrowser',
        acceptInsecureCerts: proxy !== undefined,
        'webkitgtk:browserOptions': {
            binary: executables.miniBrowser,
            args: ['--automation', ...(colorScheme === 'dark' ? ['--dark-mode'] : [])],
        },
        ...(proxy !== undefined ? {
            proxy: { proxyType: 'manual', httpProxy: proxy, sslProxy: proxy, noProxy: ['127.0.0.1', 'localhost'] },
        } : {}),
    };
    let driver;
    try {
        driver = await new Builder().usingServer(url).withCapabilities(capabilities).build();
        // A page that does not finish loading fails the command that waits
        // for it within the same limit, not WebDriver's five minutes, each.
        await driver.manage().setTimeouts({ script: waitLimitMs * 2, pageLoad: waitLimitMs * 2 });
    } catch (error) {
        await stopChild(driverProcess);
        throw error;
    }
    const close = async () => {
        try {
            await driver.quit();
        } finally {
            await stopChild(driverProcess);
        }
    };

    const run = async (source, args, handle) => {
        // An asynchronous script, so that a promise's value is waited for;
        // a failure in the page comes back as a failure here.
        const script = `const done = arguments[arguments.length - 1];
            const element = arguments[0];
            Promise.resolve().then(() => (${source})(${handle === undefined ? '' : 'element, '}...arguments[1]))
                .then((value) => done({ value: value === undefined ? null : value }),
                    (error) => done({ error: String(error && error.stack || error) }));`;
        const outcome = await driver.executeAsyncScript(script, handle ?? null, args);
        if (outcome.error !== undefined)
            throw new Error(`in the page: ${outcome.error}`);
        return outcome.value;
    };
    // Where the pointer goes to reach an element's middle, scrolled into
    // view. WebKitWebDriver takes a pointer's position in the screen's
    // pixels where the page's are bigger (GDK_DPI_SCALE above), so it is
    // given in those.
    const pointAt = async (handle) => {
        const [x, y, ratio] = await run(`(element) => {
            element.scrollIntoView({ block: 'center', inline: 'center' });
            const box = element.getBoundingClientRect();
            return [box.left + box.width / 2, box.top + box.height / 2, devicePixelRatio];
        }`, [], handle);
        return { origin: 'viewport', x: Math.round(x * ratio), y: Math.round(y * ratio) };
    };
    const keyboard = (chord, count) => {
        let actions = driver.actions();
        for (const action of keyActions(chord, count))
            actions = action.type === 'keyDown' ? actions.keyDown(action.value) : actions.keyUp(action.value);
        return actions.perform();
    };
    const original = await driver.getWindowHandle();

    const pageApi = {
        goto: (address) => driver.get(address),
        url: () => driver.getCurrentUrl(),
        evaluate: (source, args = []) => run(source, args),
        evaluateWith: (handle, source, args = []) => run(source, args, handle),
        // WebKitGTK's WebDriver has no search by role; the engine's own
        // computed role and label of each element that may carry one tell.
        find: async (role, accessibleName) => {
            const candidates = await driver.findElements(By.css(
                'a[href], button, input, select, textarea, dialog, fieldset, img, h1, h2, h3, p, output, [role], [aria-label], [aria-labelledby]'));
            const alias = webKitRoleAliases[role];
            const aliased = alias === undefined ? new Set() : new Set(await Promise.all(
                (await driver.findElements(By.css(alias.selector))).map((element) => element.getId())));
            const found = [];
            for (const candidate of candidates) {
                const computed = await candidate.getAriaRole();
                const matches = computed === role || (alias?.computed === computed && aliased.has(await candidate.getId()));
                if (matches && await candidate.getAccessibleName() === String(accessibleName))
                    found.push(candidate);
            }
            return found;
        },
        select: (selector) => driver.findElements(By.css(selector)),
        click: async (handle) => {
            await driver.actions().move(await pointAt(handle)).press().release().perform();
        },
        tap: () => {
            throw new Error('WebKitGTK has no touch');
        },
        hover: async (handle) => {
            await driver.actions().move(await pointAt(handle)).perform();
        },
        focus: (handle) => run('(element) => element.focus()', [], handle),
        press: keyboard,
        type: (text) => driver.actions().sendKeys(text).perform(),
        reload: () => driver.navigate().refresh(),
        screenshot: async (path) => {
            const { writeFile } = await import('node:fs/promises');
            await writeFile(path, Buffer.from(await driver.takeScreenshot(), 'base64'));
        },
        close,
        requests: undefined,
        openTabs: async () => (await driver.getAllWindowHandles()).length,
        tabOpenedBy: async (action) => {
            const before = new Set(await driver.getAllWindowHandles());
            await action();
            const deadline = Date.now() + waitLimitMs;
            let opened;
            while (opened === undefined) {
                opened = (await driver.getAllWindowHandles()).find((handle) => !before.has(handle));
                if (opened === undefined) {
                    if (Date.now() > deadline)
                        throw new Error(`no new tab within ${waitLimitMs} ms`);
                    await new Promise((resolve) => setTimeout(resolve, 20));
                }
            }
            // Its document stays the first, empty one: an HTTPS address
            // cannot load through the stand-in here (stand_in.mjs).
            await driver.switchTo().window(opened);
            const tabUrl = await driver.getCurrentUrl();
            await driver.switchTo().window(original);
            return {
                url: () => tabUrl,
                evaluate: async (source, args = []) => {
                    await driver.switchTo().window(opened);
                    try {
                        return await run(source, args);
                    } finally {
                        await driver.switchTo().window(original);
                    }
                },
                close: async () => {
                    await driver.switchTo().window(opened);
                    await driver.close();
                    await driver.switchTo().window(original);
                },
            };
        },
    };
    try {
        await fitViewport(driver, viewport);
        await focusWindow(display);
    } catch (error) {
        await close();
        throw error;
    }
    return pageApi;
}

// Gives the MiniBrowser's window the keyboard focus, which the window a
// user works in has, and which no window manager gives it on its display
// here: a window that is not the active one shows no focus ring (nothing
// matches :focus-visible) and its page gets no focus and blur events.
// Each page has a display of its own, so it keeps it.
async function focusWindow(display) {
    await promisify(execFile)(process.env.SOUNDSIZE_XDOTOOL || 'xdotool',
        ['search', '--sync', '--onlyvisible', '--class', 'MiniBrowser', 'windowfocus', '--sync'],
        { env: { ...process.env, DISPLAY: display }, timeout: waitLimitMs });
}

// Sizes the MiniBrowser's window so that its page shows `viewport` CSS
// pixels: the window is measured in the screen's pixels, and holds a
// toolbar above the page. Fails, saying so, where the window cannot be so
// small (its toolbar keeps it some 450 pixels wide).
async function fitViewport(driver, viewport) {
    const ratio = await driver.executeScript('return devicePixelRatio;');
    const cannot = (shown) => new Error(`WebKitGTK's MiniBrowser shows ${shown}, not ${viewport.width}×${viewport.height} CSS pixels`
        + ` at ${ratio} device pixels each (its window cannot be narrower than its toolbar)`);
    // The window's toolbar takes room of its own, told by what the page is
    // given; and the page learns of a new size from its web process a moment
    // after the window has it, so a size read early may still be the old
    // one. So the window is corrected by what the page still lacks, each
    // time once the page has taken the window's last size, a few times at
    // most.
    const pageSize = (previous) => driver.executeAsyncScript(`const [previous, wanted, limit, done] = arguments;
        const deadline = performance.now() + limit;
        const check = () => {
            const size = [innerWidth, innerHeight];
            const changed = previous === null || size[0] !== previous[0] || size[1] !== previous[1];
            const fits = size[0] === wanted[0] && size[1] === wanted[1];
            if (changed || fits || performance.now() > deadline)
                done(size);
            else
                setTimeout(check, 20);
        };
        check();`, previous, [viewport.width, viewport.height], waitLimitMs);
    let shown = await pageSize(null);
    for (let correction = 0; correction < 4; ++correction) {
        if (shown[0] === viewport.width && shown[1] === viewport.height)
            return;
        const rect = await driver.manage().window().getRect();
        const wanted = {
            width: rect.width + Math.round((viewport.width - shown[0]) * ratio),
            height: rect.height + Math.round((viewport.height - shown[1]) * ratio),
        };
        await driver.manage().window().setRect(wanted);
        const given = await driver.manage().window().getRect();
        if (given.width !== wanted.width || given.height !== wanted.height)
            throw cannot(`a window of ${given.width}×${given.height} pixels`);
        shown = await pageSize(shown);
    }
    if (shown[0] !== viewport.width || shown[1] !== viewport.height)
        throw cannot(`${shown[0]}×${shown[1]} CSS pixels`);
}
