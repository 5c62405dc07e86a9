// The page by keyboard alone: Tab walks the groups in the calculator
// window's order, entering each group of choices at its checked button, the
// arrow keys choose within a group and step the duration, and the About box
// opens with Enter and closes with Enter. The focus shows, light and dark.
import assert from 'node:assert/strict';
import test from 'node:test';

import { engine, needs, openPage, waitForResult } from './browser.mjs';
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

// The focused control, as Tab leaves it: what hides it (WCAG 2.4.11), by
// its box against the window's edges and by what is drawn at its middle
// and near its corners (the byte count's bubble, or anything else); and its
// focus ring cut by the window's edge. Empty when nothing does.
const focusHidden = () => {
    const focused = document.activeElement;
    const box = focused.getBoundingClientRect();
    const style = getComputedStyle(focused);
    const ring = Number.parseFloat(style.outlineOffset) + Number.parseFloat(style.outlineWidth);
    const [width, height] = [document.documentElement.clientWidth, document.documentElement.clientHeight];
    const problems = [];
    const name = focused.id || focused.tagName;
    if (box.left - ring < 0 || box.top - ring < 0 || box.right + ring > width || box.bottom + ring > height)
        problems.push(`${name} with its ring at ${[box.left - ring, box.top - ring, box.right + ring, box.bottom + ring].map(Math.round)} in ${width}×${height}`);
    const inset = Math.min(2, box.width / 4, box.height / 4);
    for (const [x, y] of [[(box.left + box.right) / 2, (box.top + box.bottom) / 2], [box.left + inset, box.top + inset],
        [box.right - inset, box.top + inset], [box.left + inset, box.bottom - inset], [box.right - inset, box.bottom - inset]]) {
        const hit = document.elementFromPoint(x, y);
        if (hit === null || !(focused.contains(hit) || hit.contains(focused) || [...(focused.labels ?? [])].some((label) => label.contains(hit))))
            problems.push(`${name} under ${hit === null ? 'the window\'s edge' : hit.id || hit.tagName} at ${Math.round(x)}, ${Math.round(y)}`);
    }
    return problems;
};

// What hides the focus once the engine has scrolled it into view, which
// WebKit does a frame or two after the key: waited for, with a limit.
async function focusHiddenOn(page) {
    try {
        await page.waitFor(`() => (${focusHidden})().length === 0`, [], 'the focus shown');
        return [];
    } catch {
        return page.evaluate(focusHidden);
    }
}

// Every stop of the Tab walk, there and back, and the About box's, with a
// result (so that the byte count's bubble shows on the result box): in a
// desktop window, and in a 1280×1024 window at 400 %, where the page
// scrolls to each stop.
for (const { name, options, features } of [
    { name: 'a desktop window', options: {}, features: [] },
    { name: 'a 1280×1024 window at 400 %', options: { viewport: { width: 320, height: 256 }, deviceScaleFactor: 4 },
        features: ['deviceScaleFactor'] },
]) {
    test(`${name}: the focus is never hidden, nor its ring cut by the window's edge`, async (t) => {
        if (!needs(t, ...features))
            return;
        const page = await openPage(options);
        await (await page.control('spinbutton', 'Сек')).focus();
        await page.press('ArrowUp');
        await waitForResult(page, '172,265625', 'КБ');
        await page.press('Shift+Tab', 4);
        const seen = [];
        const firefoxOwn = [];
        for (const key of [...Array(6).fill('Tab'), ...Array(6).fill('Shift+Tab'), ...Array(5).fill('Tab')]) {
            await page.press(key);
            const hidden = await focusHiddenOn(page);
            // Firefox scrolls short of a radio button that Shift+Tab enters
            // its group at (at 400 %: 44100 from the duration, left below
            // the window), where Tab and the other engines bring it into
            // view: its own.
            const own = engine === 'firefox' && key === 'Shift+Tab'
                && await page.evaluate(() => document.activeElement.type === 'radio');
            (own ? firefoxOwn : seen).push(...hidden);
        }
        if (firefoxOwn.length > 0)
            t.diagnostic(`not counted, Firefox's scrolling on Shift+Tab into a group of choices: ${firefoxOwn.join('; ')}`);
        assert.deepEqual(seen, []);
        // At the "?" button: into the About box, to its address and back
        // to OK (from the address, Shift+Tab leaves Chromium's page for
        // its own window).
        await page.press('Tab');
        await page.press('Enter');
        await waitForAboutBox(page, true);
        for (const key of ['Shift+Tab', 'Tab']) {
            await page.press(key);
            seen.push(...await focusHiddenOn(page));
        }
        assert.deepEqual(seen, []);
        await page.close();
    });
}
