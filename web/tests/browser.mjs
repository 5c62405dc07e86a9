// What the page's browser tests share: the built page served on the
// loopback address, Debian's Chromium (SOUNDSIZE_CHROMIUM) started headless
// by playwright-core, and waits for what the page shows.
import { after, before } from 'node:test';

import { chromium } from 'playwright-core';

import { serveSite } from '../serve.mjs';

export const site = process.env.SOUNDSIZE_WEB_SITE;

// Started once for a test file, stopped after it: sets `server` and `browser`.
export const started = {};
before(async () => {
    started.server = await serveSite(site);
    started.browser = await chromium.launch({
        executablePath: process.env.SOUNDSIZE_CHROMIUM,
        // Chromium's sandbox cannot start as root.
        args: process.getuid?.() === 0 ? ['--no-sandbox'] : [],
    });
});
after(async () => {
    await started.browser?.close();
    await started.server?.close();
});

// A fresh context (its own cache, storage and service workers) with the
// page open; `options` are Playwright's context options (locale,
// colorScheme, viewport, ...). Russian unless told otherwise.
export async function openPage(options = {}) {
    const context = await started.browser.newContext({ locale: 'ru-RU', ...options });
    const page = await context.newPage();
    await page.goto(started.server.url);
    return page;
}

// Waits, 30 seconds at most (Playwright's own limit for an action), for
// the result box and the unit to show `text` and `unit`; a failure says
// what they show instead. It takes a moment; the limit is for a machine
// busy with other suites.
export async function waitForResult(page, text, unit) {
    try {
        await page.waitForFunction(([expectedText, expectedUnit]) =>
            document.getElementById('Edit1').value === expectedText
                && document.getElementById('Unit').textContent === expectedUnit, [text, unit], { timeout: 30000 });
    } catch {
        const shown = await page.evaluate(() =>
            `${document.getElementById('Edit1').value} ${document.getElementById('Unit').textContent}`);
        throw new Error(`expected "${text} ${unit}", the page shows "${shown}"`);
    }
}

// Presses `key` `count` times on the focused control. The presses are
// sent one after another without waiting for each to be answered: the
// browser takes them in order all the same.
export async function press(page, key, count = 1) {
    await Promise.all(Array.from({ length: count }, () => page.keyboard.press(key)));
}
