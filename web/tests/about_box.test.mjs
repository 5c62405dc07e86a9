// The About box: a modal dialog in English with the program's name, its
// version and the maker's line and address as the build gives them; the
// address opens in a new tab with no way back to the page (noopener), by a
// click or by Space, and turns blue under the pointer.
import assert from 'node:assert/strict';
import test from 'node:test';

import { openPage } from './browser.mjs';

const notice = process.env.SOUNDSIZE_MAKER_NOTICE;
const address = process.env.SOUNDSIZE_MAKER_ADDRESS;
const shownVersion = process.env.SOUNDSIZE_SHOWN_VERSION;

async function openAboutBox() {
    const page = await openPage();
    // The maker's site is not asked for: a stand-in answers in its place.
    await page.context().route(`${address}**`, (route) =>
        route.fulfill({ contentType: 'text/html', body: '<title>maker</title>' }));
    await page.click('#BitBtn1');
    await page.waitForSelector('#AboutBox[open]');
    return page;
}

test('its texts, in English, and it is modal', async () => {
    const page = await openAboutBox();
    const texts = await page.evaluate(() => ({
        lang: document.getElementById('AboutBox').lang,
        pageLang: document.documentElement.lang,
        modal: document.getElementById('AboutBox').matches(':modal'),
        title: document.getElementById('AboutBoxTitle').textContent,
        product: document.getElementById('ProductName').textContent,
        version: document.getElementById('Version').textContent,
        notice: document.getElementById('Copyright').textContent,
        address: document.getElementById('Comments').textContent,
        button: document.getElementById('OKButton').textContent,
    }));
    assert.deepEqual(texts, {
        lang: 'en',
        pageLang: 'ru',
        modal: true,
        title: 'About the Ovrik Sound file size calculator',
        product: 'Ovrik Sound file size calculator',
        version: `Version ${shownVersion}`,
        notice,
        address,
        button: 'OK',
    });
    // While it is open the calculator takes no input.
    assert.equal(await page.evaluate(() => {
        const box = document.getElementById('RadioButton3').getBoundingClientRect();
        return document.elementFromPoint(box.x + box.width / 2, box.y + box.height / 2)?.id ?? '';
    }), 'AboutBox');
    await page.click('#OKButton');
    await page.waitForSelector('#AboutBox:not([open])', { state: 'attached' });
    await page.context().close();
});

test('the address opens in a new tab, without the page as its opener', async () => {
    const page = await openAboutBox();
    const link = await page.evaluate(() => {
        const comments = document.getElementById('Comments');
        return { href: comments.href, target: comments.target, rel: comments.relList.contains('noopener') };
    });
    assert.deepEqual(link, { href: address, target: '_blank', rel: true });

    for (const open of [() => page.click('#Comments'), () => page.focus('#Comments').then(() => page.keyboard.press('Space'))]) {
        const [tab] = await Promise.all([page.context().waitForEvent('page'), open()]);
        await tab.waitForLoadState();
        assert.equal(tab.url(), address);
        assert.equal(await tab.evaluate(() => window.opener), null);
        await tab.close();
        // The box stays open.
        assert.ok(await page.isVisible('#AboutBox'));
    }
    await page.context().close();
});

test('the address turns blue under the pointer, back over the panel', async () => {
    const page = await openAboutBox();
    const colour = () => page.evaluate(() => getComputedStyle(document.getElementById('Comments')).color);
    assert.equal(await colour(), 'rgb(0, 0, 0)');
    await page.hover('#Comments');
    assert.equal(await colour(), 'rgb(0, 0, 255)');
    // Off the address straight onto the button: still blue.
    await page.hover('#OKButton');
    assert.equal(await colour(), 'rgb(0, 0, 255)');
    await page.hover('#ProductName');
    assert.equal(await colour(), 'rgb(0, 0, 0)');
    await page.context().close();
});

test('Escape and OK close it, and it opens again', async () => {
    const page = await openAboutBox();
    await page.keyboard.press('Escape');
    await page.waitForSelector('#AboutBox:not([open])', { state: 'attached' });
    await page.click('#BitBtn1');
    await page.waitForSelector('#AboutBox[open]');
    await page.click('#OKButton');
    await page.waitForSelector('#AboutBox:not([open])', { state: 'attached' });
    await page.context().close();
});
