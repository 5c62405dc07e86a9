// What a screen reader is told: every control found by its role and name
// in each engine's own accessibility (puppeteer's ARIA queries in Chromium
// and Firefox, WebKit's computed roles and labels); in Chromium's full
// accessibility tree (the DevTools protocol's Accessibility domain) also
// every state and value, the result's exact byte count as its description,
// the live region that announces each result, and the About box; and
// axe-core's rules, in every engine, on eight views of the page.
import assert from 'node:assert/strict';
import test, { describe } from 'node:test';

import { accessibilityTree, axeViolations, engine, needs, openPage, waitForResult } from './browser.mjs';

const address = process.env.SOUNDSIZE_MAKER_ADDRESS;
const dialogName = 'About the Ovrik Sound file size calculator';
const calculatorControls = [
    ...['Каналы', 'Разрядность', 'Частота', 'Продолжительность'].map((name) => ['group', name]),
    ...['Стерео', 'Моно', '24', '16', '8', '4', '48000', '44100', '32000', '22000', '11000', '8000', 'Нестанд.']
        .map((name) => ['radio', name]),
    ['spinbutton', 'Мин'], ['spinbutton', 'Сек'], ['textbox', 'Нестанд.'], ['textbox', 'Размер:'], ['button', 'О программе'],
];
const aboutBoxControls = [['dialog', dialogName], ['link', address], ['button', 'OK']];

const waitForAboutBox = (page) => page.waitFor(() => document.querySelector('dialog').open, [], 'the About box open');

test('every control by its role and name, the About box\'s too', async () => {
    const page = await openPage();
    for (const [role, name] of calculatorControls)
        await page.control(role, name);
    await (await page.control('button', 'О программе')).click();
    await waitForAboutBox(page);
    for (const [role, name] of aboutBoxControls)
        await page.control(role, name);
    await page.close();
});

// Label in name (WCAG 2.5.3): each control's accessible name, as the
// engine computes it, holds the caption the page shows for it, so that a
// user of speech input can say what they see. The captions are read from
// the page as laid out: each group's legend, each label's text, the free
// entry's choice beside it, the About box's button and address; the
// controls are then found by role and that caption, and must be the ones
// captioned. The "?" button's caption is a symbol, which WCAG does not
// count as a text label for this: its name is the desktop's, "О программе".
const captions = () => {
    const role = (element) => ({ FIELDSET: 'group', BUTTON: 'button', A: 'link' }[element.tagName]
        ?? { radio: 'radio', number: 'spinbutton', text: 'textbox' }[element.type]);
    const shown = (element) => element.getClientRects().length > 0;
    // With the About box open, what it shows: the page behind it is inert.
    const scope = document.querySelector('dialog[open]') ?? document.querySelector('main');
    const found = [];
    for (const legend of scope.querySelectorAll('fieldset > legend'))
        found.push([role(legend.parentElement), legend.textContent.trim(), legend.parentElement.id]);
    for (const label of scope.querySelectorAll('label')) {
        if (shown(label) && label.control)
            found.push([role(label.control), label.textContent.trim(), label.control.id]);
    }
    for (const field of scope.querySelectorAll('.free-entry > input[type=text]'))
        found.push([role(field), field.parentElement.querySelector('label').textContent.trim(), field.id]);
    for (const button of scope.querySelectorAll('button:not([aria-hidden=true]), a[href]')) {
        if (shown(button) && /\p{L}/u.test(button.textContent))
            found.push([role(button), button.textContent.trim(), button.id]);
    }
    return found;
};

test('every control\'s name holds the caption it is shown with', async () => {
    const page = await openPage();
    const check = async (expected) => {
        const found = await page.evaluate(captions);
        assert.equal(found.length, expected, `captions found: ${JSON.stringify(found)}`);
        for (const [role, caption, id] of found) {
            const control = await page.control(role, caption);
            assert.equal(await control.evaluate((element) => element.id), id, `the ${role} named "${caption}"`);
        }
    };
    // Four groups, thirteen choices, three boxes by their labels, the free entry.
    await check(4 + 13 + 3 + 1);
    await (await page.control('button', 'О программе')).click();
    await waitForAboutBox(page);
    // Its address and OK.
    await check(2);
    await page.close();
});

function only(tree, role, name) {
    const found = tree.filter((node) => node.role === role && node.name === name);
    assert.equal(found.length, 1, `${found.length} nodes of role ${role} named "${name}"`);
    return found[0];
}

test('every control of the calculator by its name, role, state and value', async (t) => {
    if (!needs(t, 'accessibilityTree'))
        return;
    const page = await openPage();
    let tree = await accessibilityTree(page);

    const groups = ['Каналы', 'Разрядность', 'Частота', 'Продолжительность'];
    for (const name of groups)
        only(tree, 'group', name);
    const radios = {
        'Стерео': true, 'Моно': false, 24: false, 16: true, 8: false, 4: false,
        48000: false, 44100: true, 32000: false, 22000: false, 11000: false, 8000: false, 'Нестанд.': false,
    };
    for (const [name, checked] of Object.entries(radios))
        assert.equal(only(tree, 'radio', name).checked, checked ? 'true' : 'false', name);

    for (const [name, max] of [['Мин', 999], ['Сек', 59]]) {
        const spin = only(tree, 'spinbutton', name);
        assert.equal(String(spin.value), '0', name);
        assert.equal(spin.valuemin, 0, name);
        assert.equal(spin.valuemax, max, name);
    }
    const freeEntry = only(tree, 'textbox', 'Нестанд.');
    assert.equal(freeEntry.value, '44100');
    assert.equal(freeEntry.disabled, true);

    const result = only(tree, 'textbox', 'Размер:');
    assert.equal(result.value, '000');
    assert.equal(result.readonly, true);
    only(tree, 'button', 'О программе');

    // After a change: the new states, the result with its exact byte count
    // as its description, and the live region's announcement.
    await (await page.control('radio', 'Моно')).click();
    await (await page.control('spinbutton', 'Сек')).focus();
    await page.press('ArrowUp', 2);
    await waitForResult(page, '172,265625', 'КБ');
    tree = await accessibilityTree(page);
    assert.equal(only(tree, 'radio', 'Моно').checked, 'true');
    assert.equal(only(tree, 'radio', 'Стерео').checked, 'false');
    assert.equal(String(only(tree, 'spinbutton', 'Сек').value), '2');
    const shown = only(tree, 'textbox', 'Размер:');
    assert.equal(shown.value, '172,265625');
    assert.equal(shown.description, '176\u00a0400 байт');
    const live = tree.filter((node) => node.live === 'polite' && node.role !== 'StaticText');
    assert.equal(live.length, 1);
    const announced = await page.evaluate(() => document.querySelector('[aria-live]').textContent);
    assert.equal(live[0].name || announced, '172,265625 КБ');
    assert.equal(announced, '172,265625 КБ');

    await (await page.control('radio', 'Нестанд.')).click();
    tree = await accessibilityTree(page);
    assert.equal(only(tree, 'radio', 'Нестанд.').checked, 'true');
    assert.equal(only(tree, 'textbox', 'Нестанд.').disabled, undefined);
    await page.close();
});

test('the About box as a dialog, with its texts, its link and its button', async (t) => {
    if (!needs(t, 'accessibilityTree'))
        return;
    const page = await openPage();
    await (await page.control('button', 'О программе')).click();
    await waitForAboutBox(page);
    const tree = await accessibilityTree(page);
    const dialog = only(tree, 'dialog', dialogName);
    assert.equal(dialog.modal, true);
    only(tree, 'image', 'Ovrik Sound file size calculator icon');
    const link = only(tree, 'link', address);
    assert.equal(link.description, 'Opens in a new tab; press Space');
    assert.equal(only(tree, 'button', 'OK').focused, true);
    for (const text of ['Ovrik Sound file size calculator', `Version ${process.env.SOUNDSIZE_SHOWN_VERSION}`,
        process.env.SOUNDSIZE_MAKER_NOTICE])
        assert.ok(tree.some((node) => node.role === 'StaticText' && node.name === text), text);
    // The calculator behind it is out of reach while it is open.
    assert.ok(!tree.some((node) => node.role === 'radio'));
    await page.close();
});

// axe-core's rules on the page light and dark, on a desktop window and on a
// 360-pixel screen (three device pixels to the CSS pixel, as a phone has),
// with the About box shut and open. Two pages at a time.
const views = [];
for (const colorScheme of ['light', 'dark']) {
    for (const [screen, options] of [['1024×768', { viewport: { width: 1024, height: 768 } }],
        ['360 px', { viewport: { width: 360, height: 640 }, deviceScaleFactor: 3 }]]) {
        for (const aboutBox of [false, true])
            views.push({ name: `${colorScheme}, ${screen}, the About box ${aboutBox ? 'open' : 'shut'}`, colorScheme, options, aboutBox });
    }
}
describe('axe-core finds nothing', { concurrency: 2 }, () => {
    for (const { name, colorScheme, options, aboutBox } of views) {
        test(name, async (t) => {
            const features = [...(colorScheme === 'dark' ? ['colorScheme'] : []), ...(options.deviceScaleFactor ? ['deviceScaleFactor'] : [])];
            if (!needs(t, ...features))
                return;
            const page = await openPage({ ...options, colorScheme });
            // A result, so that the result box and the live region have text.
            await (await page.control('spinbutton', 'Сек')).focus();
            await page.press('ArrowUp');
            await waitForResult(page, '172,265625', 'КБ');
            if (aboutBox) {
                await (await page.control('button', 'О программе')).click();
                await waitForAboutBox(page);
            }
            let violations = await axeViolations(page);
            // WebKitGTK gives the system colour ButtonFace as light grey in
            // a dark scheme too, while GTK draws a button with no colours of
            // the page's own in its dark theme, white on dark grey: axe reads
            // the first, a user sees the second.
            if (engine === 'webkit' && colorScheme === 'dark') {
                const nativeButtons = violations.filter((violation) => /^color-contrast .* <button[ >]/.test(violation));
                if (nativeButtons.length > 0)
                    t.diagnostic(`not counted, WebKitGTK's ButtonFace on a native button: ${nativeButtons.join('; ')}`);
                violations = violations.filter((violation) => !nativeButtons.includes(violation));
            }
            assert.deepEqual(violations, []);
            await page.close();
        });
    }
});
