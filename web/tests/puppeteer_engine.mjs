// Chromium over the DevTools protocol and Firefox ESR over WebDriver BiDi,
// both through puppeteer-core, each started from Debian's own package:
// launchPuppeteer(name, settings) gives engines.mjs's handle for either, its
// pages offering the operations that engines.mjs describes.
import puppeteer from 'puppeteer-core';

import { browserEnvironment } from './child_processes.mjs';
import { defaultViewport, engineFeatures, executables, waitLimitMs } from './engine_facts.mjs';
import { chordKeys, keyActions, tagOfLocale } from './input_mapping.mjs';

// A script run in the page: `source` is a function's text, called with
// `args`, its result awaited.
const call = (source, args) => `(${source})(...${JSON.stringify(args)})`;

export async function launchPuppeteer(name, { processLocale, colorScheme, languages, proxy }) {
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
        // A browser that has gone (a test's doing) has nothing to close.
        close: () => (browser.connected ? browser.close() : undefined),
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
        // The browser's process, for a test that ends it under the page.
        browserProcess: () => browser.process()?.pid,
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
