// What a screen reader is told, read from Chromium's own accessibility tree
// (the DevTools protocol's Accessibility domain): every control's role,
// name, state and value, the result's exact byte count as its description,
// the live region that announces each result, and the About box.
import assert from 'node:assert/strict';
import test from 'node:test';

import { openPage, press, waitForResult } from './browser.mjs';

// The tree's nodes that are not ignored, as { role, name, description,
// value, checked, disabled, readonly, valuemin, valuemax, live, ... }.
async function accessibilityTree(page) {
    const session = await page.context().newCDPSession(page);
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

function only(tree, role, name) {
    const found = tree.filter((node) => node.role === role && node.name === name);
    assert.equal(found.length, 1, `${found.length} nodes of role ${role} named "${name}"`);
    return found[0];
}

test('every control of the calculator by its name, role, state and value', async () => {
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
    await page.click('#RadioButton3');
    await page.focus('#seconds');
    await press(page, 'ArrowUp', 2);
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
    assert.equal(live[0].name || (await page.textContent('#Announcement')), '172,265625 КБ');
    assert.equal(await page.textContent('#Announcement'), '172,265625 КБ');

    await page.click('#f7');
    tree = await accessibilityTree(page);
    assert.equal(only(tree, 'radio', 'Нестанд.').checked, 'true');
    assert.equal(only(tree, 'textbox', 'Нестанд.').disabled, undefined);
    await page.context().close();
});

test('the About box as a dialog, with its texts, its link and its button', async () => {
    const page = await openPage();
    await page.click('#BitBtn1');
    await page.waitForSelector('#AboutBox[open]');
    const tree = await accessibilityTree(page);
    const dialog = only(tree, 'dialog', 'About the Ovrik Sound file size calculator');
    assert.equal(dialog.modal, true);
    only(tree, 'image', 'Ovrik Sound file size calculator icon');
    const link = only(tree, 'link', process.env.SOUNDSIZE_MAKER_ADDRESS);
    assert.equal(link.description, 'Opens in a new tab; press Space');
    assert.equal(only(tree, 'button', 'OK').focused, true);
    for (const text of ['Ovrik Sound file size calculator', `Version ${process.env.SOUNDSIZE_SHOWN_VERSION}`,
        process.env.SOUNDSIZE_MAKER_NOTICE])
        assert.ok(tree.some((node) => node.role === 'StaticText' && node.name === text), text);
    // The calculator behind it is out of reach while it is open.
    assert.ok(!tree.some((node) => node.role === 'radio'));
    await page.context().close();
});
