// WebKitGTK (the engine of Safari) through its WebDriver, WebKitWebDriver,
// which drives its MiniBrowser, through selenium-webdriver: a driver and a
// browser for each page, on an Xvfb display of its own (webkit_display.mjs),
// the page's operations in webkit_page.mjs. A driver or a browser that has
// gone fails the command waiting on it at once, saying which, and a driver
// that does not answer fails it after a limit: WebKitWebDriver does not
// always notice that its browser has ended (see the engineers' guide).
import { execFileSync } from 'node:child_process';
import { createServer } from 'node:net';

import { Capabilities, WebDriver } from 'selenium-webdriver';
import { Executor, HttpClient } from 'selenium-webdriver/http/index.js';

import { browserEnvironment, hasEnded, howEnded, startChild, stopChild } from './child_processes.mjs';
import { defaultViewport, engineFeatures, executables, waitLimitMs } from './engine_facts.mjs';
import { localeOfTag } from './input_mapping.mjs';
import { fitViewport, focusWindow, startDisplay } from './webkit_display.mjs';
import { webKitPage } from './webkit_page.mjs';
import { browserOf, watchLoss } from './webkit_watch.mjs';

// The oldest WebKitGTK the tests take. 2.52's MiniBrowser now and then
// crashes as it starts (a general protection fault in libc), and its
// WebKitWebDriver then waits for it for ever: Debian 13 without its
// security updates has 2.52.6.
const oldestVersion = [2, 54];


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
export async function launchWebKit(settings) {
    refuseOldWebKit();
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
        // Whatever pages are still open (a failed test's) go with it, each
        // whether or not another fails to close.
        close: async () => {
            const closed = await Promise.allSettled([...pages].map((page) => page.close()));
            const failed = closed.find((outcome) => outcome.status === 'rejected');
            if (failed !== undefined)
                throw failed.reason;
        },
    };
}

// WebKitWebDriver holds one session, and its MiniBrowser one set of
// settings (locale, scale, scheme), so each page has a driver and a
// browser of its own: a fresh profile each time, as a new context is in
// the other engines. It starts in a fraction of a second.
async function newWebKitPage(display, settings, options) {
    const { viewport = defaultViewport } = options;
    const { driver, close, driverPid } = await openSession(display, settings, options);
    try {
        const page = await webKitPage(driver, close, { driver: () => driverPid, browser: () => browserOf(driverPid) });
        await fitViewport(driver, viewport);
        await focusWindow(display);
        return page;
    } catch (error) {
        await close();
        throw error;
    }
}

// A WebKitWebDriver of its own, answering on a free port.
async function startDriver(environment) {
    const port = await freePort();
    const process = startChild(executables.webKitWebDriver, [`--port=${port}`],
        { env: environment, stdio: ['ignore', 'ignore', 'pipe'] });
    const driver = { process, url: `http://127.0.0.1:${port}`, errors: '' };
    process.stderr.on('data', (data) => { driver.errors += data; });
    const deadline = Date.now() + waitLimitMs;
    for (;;) {
        if (hasEnded(process))
            throw new Error(`WebKitWebDriver ended at its start (${howEnded(process)}): ${driver.errors}`);
        try {
            await fetch(`${driver.url}/status`);
            return driver;
        } catch {
            if (Date.now() > deadline)
                throw new Error(`WebKitWebDriver did not answer on port ${port} within ${waitLimitMs} ms`);
            await new Promise((resolve) => setTimeout(resolve, 20));
        }
    }
}

// A session on a driver of its own, with the page's settings, whose every
// command (the session's opening among them) fails once the driver or its
// browser has gone, or the driver has not answered within answerLimitMs.
async function openSession(display, { processLocale, proxy },
    { language = 'ru-RU', deviceScaleFactor, colorScheme }) {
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
    const started = await startDriver(environment);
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
    const executor = new Executor(new HttpClient(started.url));
    const watch = watchLoss(started);
    const execute = executor.execute.bind(executor);
    executor.execute = (command) => watch.guard(execute(command), command.getName());
    let driver;
    try {
        driver = await WebDriver.createSession(executor, new Capabilities(capabilities));
        await driver.getSession();
        // A page that does not finish loading fails the command that waits
        // for it within the same limit, not WebDriver's five minutes, each.
        await driver.manage().setTimeouts({ script: waitLimitMs * 2, pageLoad: waitLimitMs * 2 });
    } catch (error) {
        watch.stop();
        await stopChild(started.process);
        throw error;
    }
    const close = async () => {
        try {
            if (watch.lost() === undefined)
                await driver.quit();
        } finally {
            watch.stop();
            await stopChild(started.process);
        }
    };
    return { driver, close, driverPid: started.process.pid };
}

// Fails, saying which version it found and which the tests need, where
// Debian's package of the MiniBrowser is older than oldestVersion. A
// MiniBrowser from elsewhere (no package owns it) is taken as it is.
function refuseOldWebKit() {
    let version;
    try {
        const [owner] = execFileSync('dpkg-query', ['--search', executables.miniBrowser], { encoding: 'utf8' }).split(':');
        version = execFileSync('dpkg-query', ['--show', '--showformat=${Version}', owner], { encoding: 'utf8' });
    } catch {
        return;
    }
    const [major, minor] = version.split(/[.-]/).map(Number);
    if (major < oldestVersion[0] || (major === oldestVersion[0] && minor < oldestVersion[1]))
        throw new Error(`WebKitGTK ${version} is older than ${oldestVersion.join('.')}, which the page's tests need: `
            + 'its MiniBrowser now and then crashes as it starts, and its WebKitWebDriver then waits for ever '
            + "(Debian 13's security updates bring a newer one)");
}
