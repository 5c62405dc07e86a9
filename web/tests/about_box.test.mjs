// The About box: a modal dialog in English with the program's name, its
// version and the maker's line and address as the build gives them; the
// address opens in a new tab with no way back to the page (noopener), by a
// click or by Space, and turns blue under the pointer.
import assert from 'node:assert/strict';
import test from 'node:test';

import { needs, openPage, started } from './browser.mjs';

const notice = process.env.SOUNDSIZE_MAKER_NOTICE;
const address = process.env.SOUNDSIZE_MAKER_ADDRESS;
const shownVersion = process.env.SOUNDSIZE_SHOWN_VERSION;
const title = 'About the Ovrik Sound file size calculator';

const waitForAboutBox = (page, open) =>
    page.waitFor((wanted) => document.querySelector('dialog').open === wanted, [open], `the About box ${open ? 'open' : 'shut'}`);

// The page with the About box opened from "?"; the maker's site is not
// asked for: the browsers' proxy stands in for it.
async function openAboutBox() {
    const page = await openPage();
    await (await page.control('button', 'О программе')).click();
    await waitForAboutBox(page, true);
    return page;
}

test('its texts, in English, and it is modal', async () => {
    const page = await openPage();
    const mono = await page.control('radio', 'Моно');
    await (await page.control('button', 'О программе')).click();
    await waitForAboutBox(page, true);
    const dialog = await page.control('dialog', title);
    const texts = await dialog.evaluate((box) => ({
        lang: box.lang,
        pageLang: document.documentElement.lang,
        modal: box.matches(':modal'),
        heading: box.querySelector('h2').textContent,
        paragraphs: [...box.querySelectorAll('p')].map((paragraph) => paragraph.textContent),
        buttons: [...box.querySelectorAll('button')].map((button) => button.textContent),
    }));
    assert.deepEqual(texts, {
        lang: 'en',
        pageLang: 'ru',
        modal: true,
        heading: title,
        paragraphs: ['Ovrik Sound file size calculator', `Version ${shownVersion}`, notice, address],
        buttons: ['OK'],
    });
    // While it is open the calculator takes no input.
    assert.ok(await mono.evaluate((radio) => {
        const box = radio.getBoundingClientRect();
        return document.elementFromPoint(box.x + box.width / 2, box.y + box.height / 2) === document.querySelector('dialog');
    }));
    await (await page.control('button', 'OK')).click();
    await waitForAboutBox(page, false);
    await page.close();
});

test('the address opens in a new tab, without the page as its opener', async (t) => {
    const page = await openAboutBox();
    const link = await page.control('link', address);
    assert.deepEqual(await link.evaluate((anchor) => ({ href: anchor.href, target: anchor.target, rel: anchor.relList.contains('noopener') })),
        { href: address, target: '_blank', rel: true });

    const opens = [['a click', () => link.click()], ['Space', async () => {
        await link.focus();
        await page.press(' ');
    }]];
    for (const [how, open] of opens) {
        const asked = started.standIn.requested.length;
        const tab = await page.tabOpenedBy(open);
        assert.equal(tab.url(), address, how);
        assert.equal(await tab.evaluate(() => window.opener), null, how);
        // Asked of the stand-in for the world outside, beside the tab's
        // icon and what the browser asks for by itself.
        await t.test(`${how}: the address is asked for`, (asking) => {
            if (needs(asking, 'standIn'))
                assert.ok(started.standIn.requested.slice(asked).includes(address));
        });
        await tab.close();
        // The box stays open.
        assert.ok(await page.evaluate(() => document.querySelector('dialog').open), how);
    }
    await page.close();
});

test('the address turns blue under the pointer, back over the panel', async () => {
    const page = await openAboutBox();
    const link = await page.control('link', address);
    const colour = () => link.evaluate((anchor) => getComputedStyle(anchor).color);
    assert.equal(await colour(), 'rgb(0, 0, 0)');
    await link.hover();
    assert.equal(await colour(), 'rgb(0, 0, 255)');
    // Off the address straight onto the button: still blue.
    await (await page.control('button', 'OK')).hover();
    assert.equal(await colour(), 'rgb(0, 0, 255)');
    // The program's name, a text of the panel, not a control.
    await (await page.element('dialog p:first-of-type')).hover();
    assert.equal(await colour(), 'rgb(0, 0, 0)');
    await page.close();
});

test('Escape and OK close it, and it opens again', async () => {
    const page = await openAboutBox();
    await page.press('Escape');
    await waitForAboutBox(page, false);
    await (await page.control('button', 'О программе')).click();
    await waitForAboutBox(page, true);
    await (await page.control('button', 'OK')).click();
    await waitForAboutBox(page, false);
    await page.close();
});
