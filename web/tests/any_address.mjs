// A page at any address, in the engine under test (SOUNDSIZE_WEB_ENGINE),
// with the same API as browser.mjs's openPage: for a page opened from disk
// (a file:// address) and a copy of the site served by a server of the
// test's own. Its browsers have the tests' stand-in as their proxy, as
// browser.mjs's do, and end with the test file.
import { after } from 'node:test';

import { engine, Page, started } from './browser.mjs';
import { launchEngine } from './engines.mjs';

let browser;
after(async () => {
    await (await browser)?.close();
});

// `url` opened in a fresh context of one browser, Russian and 1024×768.
export async function openAddress(url) {
    browser ??= launchEngine(engine, { proxy: started.standIn.proxy });
    const driven = await (await browser).newPage({ language: 'ru-RU', viewport: { width: 1024, height: 768 } });
    try {
        await driven.goto(url);
    } catch (error) {
        await driven.close();
        throw error;
    }
    return new Page(driven, { url });
}
