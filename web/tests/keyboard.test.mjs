// The page by keyboard alone: Tab walks the groups in the calculator
// window's order, entering each group of choices at its checked button, the
// arrow keys choose within a group and step the duration, and the About box
// opens with Enter and closes with Enter. The focus shows, light and dark.
import assert from 'node:assert/strict';
import test from 'node:test';

import { needs, openPage, waitForResult } from './browser.mjs';
import { contrastRatio, drawnOver } from './contrast.mjs';

// The controls a walk may stop at, by their role and name.
const stops = [
    ['radio', 'Стерео'], ['radio', 'Моно'], ['radio', '16'], ['radio', '4'], ['radio', '44100'], ['radio', '8000'],
    ['radio', 'Нестанд.'], ['textbox', 'Нестанд.'], ['spinbutton', 'Мин'], ['spinbutton', 'Сек'],
    ['textbox', 'Размер:'], ['button', 'О программе'],
];

// Which of the stops has the focus, as "role name"; or what has it instead.
async function focused(page, controls) {
    for (const [label, control] of controls) {
        if (await control.isFocused())
            return label;
    }
    return page.evaluate(() => `not a stop: ${document.activeElement?.outerHTML.slice(0, 80)}`);
}
async function walkStops(page) {
    const controls = [];
    for (const [role, name] of stops)
        controls.push([`${role} ${name}`, await page.control(role, name)]);
    return () => focused(page, controls);
}

const waitForAboutBox = (page, open) =>
    page.waitFor((wanted) => document.querySelector('dialog').open === wanted, [open], `the About box ${open ? 'open' : 'shut'}`);

test('Tab walks channels, bit depth, frequency, duration, result and "?"', async () => {
    const page = await openPage();
    const focus = await walkStops(page);
    const walk = [];
    for (let i = 0; i < 7; ++i) {
        await page.press('Tab');
        walk.push(await focus());
    }
    assert.deepEqual(walk, ['radio Стерео', 'radio 16', 'radio 44100', 'spinbutton Мин', 'spinbutton Сек',
        'textbox Размер:', 'button О программе']);
    const back = [];
    for (let i = 0; i < 6; ++i) {
        await page.press('Shift+Tab');
        back.push(await focus());
    }
    assert.deepEqual(back, ['textbox Размер:', 'spinbutton Сек', 'spinbutton Мин', 'radio 44100', 'radio 16', 'radio Стерео']);
    await page.close();
});

test('every input by keyboard, the free entry included', async () => {
    const page = await openPage();
    const focus = await walkStops(page);
    await page.press('Tab');
    await page.press('ArrowDown');
    assert.equal(await focus(), 'radio Моно');
    await page.press('Tab');
    assert.equal(await focus(), 'radio 16');
    await page.press('ArrowDown', 2);
    assert.equal(await focus(), 'radio 4');
    await page.press('Tab');
    assert.equal(await focus(), 'radio 44100');
    // Down to "Нестанд.", which lets the free entry into the walk.
    await page.press('ArrowDown', 5);
    assert.equal(await focus(), 'radio Нестанд.');
    // Enabled once the page has answered the choice.
    await (await page.control('textbox', 'Нестанд.')).waitUntilUsable();
    await page.press('Tab');
    assert.equal(await focus(), 'textbox Нестанд.');
    await page.press('Control+A');
    await page.type('8000');
    await page.press('Tab');
    assert.equal(await focus(), 'spinbutton Мин');
    await page.press('ArrowUp', 2);
    await page.press('Tab');
    await page.press('ArrowUp', 3);
    // 123 s of 8000 Hz, mono, 4 bits.
    await waitForResult(page, '480,46875', 'КБ');

    // Back to a preset: the free entry leaves the walk again.
    await page.press('Shift+Tab');
    await page.press('Shift+Tab');
    assert.equal(await focus(), 'textbox Нестанд.');
    await page.press('Shift+Tab');
    assert.equal(await focus(), 'radio Нестанд.');
    await page.press('ArrowUp');
    assert.equal(await focus(), 'radio 8000');
    assert.ok(await (await page.control('textbox', 'Нестанд.')).disabled());
    await page.press('Tab');
    assert.equal(await focus(), 'spinbutton Мин');
    await page.close();
});

test('the About box opens from "?" with Enter or Space, and Enter closes it', async () => {
    const page = await openPage();
    const about = await page.control('button', 'О программе');
    await about.focus();
    await page.press('Enter');
    await waitForAboutBox(page, true);
    assert.ok(await (await page.control('button', 'OK')).isFocused());
    await page.press('Enter');
    await waitForAboutBox(page, false);
    assert.ok(await about.isFocused());

    // Enter closes it from the address too, instead of following it.
    await page.press(' ');
    await waitForAboutBox(page, true);
    await page.press('Shift+Tab');
    const address = await page.control('link', process.env.SOUNDSIZE_MAKER_ADDRESS);
    assert.ok(await address.isFocused());
    await page.press('Enter');
    await waitForAboutBox(page, false);
    assert.equal(await page.openTabs(), 1);
    await page.close();
});

// The focus ring of the control Tab reaches first stands out from the page
// around it by 3:1 at least, as WCAG asks of a focus indicator, on a light
// and on a dark scheme: drawn over the page, a translucent ring counts as
// the colour it makes there.
for (const colorScheme of ['light', 'dark']) {
    test(`the focus ring stands out from the page, ${colorScheme}`, async (t) => {
        if (colorScheme === 'dark' && !needs(t, 'colorScheme'))
            return;
        const page = await openPage({ colorScheme });
        await page.press('Tab');
        const ring = await page.evaluate(() => {
            const style = getComputedStyle(document.activeElement);
            return {
                focusVisible: document.activeElement.matches(':focus-visible'),
                style: style.outlineStyle,
                width: Number.parseFloat(style.outlineWidth),
                color: style.outlineColor,
                page: getComputedStyle(document.body).backgroundColor,
            };
        });
        await page.close();
        assert.ok(ring.focusVisible, 'Tab shows the focus');
        assert.notEqual(ring.style, 'none');
        assert.ok(ring.width >= 2, `a ring of ${ring.width} px`);
        const ratio = contrastRatio(drawnOver(ring.color, ring.page), ring.page);
        assert.ok(ratio >= 3, `the ring ${ring.color} on ${ring.page}: ${ratio.toFixed(2)}:1`);
    });
}
