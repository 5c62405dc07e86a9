// The page by keyboard alone: Tab walks the groups in the calculator
// window's order, entering each group of choices at its checked button, the
// arrow keys choose within a group and step the duration, and the About box
// opens with Enter and closes with Enter.
import assert from 'node:assert/strict';
import test from 'node:test';

import { openPage, press, waitForResult } from './browser.mjs';

const focusedId = (page) => page.evaluate(() => document.activeElement?.id ?? '');

test('Tab walks channels, bit depth, frequency, duration, result and "?"', async () => {
    const page = await openPage();
    const walk = [];
    for (let i = 0; i < 7; ++i) {
        await page.keyboard.press('Tab');
        walk.push(await focusedId(page));
    }
    assert.deepEqual(walk, ['stereo', 'b2', 'f2', 'minutes', 'seconds', 'Edit1', 'BitBtn1']);
    const back = [];
    for (let i = 0; i < 6; ++i) {
        await page.keyboard.press('Shift+Tab');
        back.push(await focusedId(page));
    }
    assert.deepEqual(back, ['Edit1', 'seconds', 'minutes', 'f2', 'b2', 'stereo']);
    await page.context().close();
});

test('every input by keyboard, the free entry included', async () => {
    const page = await openPage();
    await page.keyboard.press('Tab');
    await page.keyboard.press('ArrowDown');
    assert.equal(await focusedId(page), 'RadioButton3');
    await page.keyboard.press('Tab');
    assert.equal(await focusedId(page), 'b2');
    await press(page, 'ArrowDown', 2);
    assert.equal(await focusedId(page), 'b4');
    await page.keyboard.press('Tab');
    assert.equal(await focusedId(page), 'f2');
    // Down to "Нестанд.", which lets the free entry into the walk.
    await press(page, 'ArrowDown', 5);
    assert.equal(await focusedId(page), 'f7');
    await page.keyboard.press('Tab');
    assert.equal(await focusedId(page), 'MaskEdit1');
    await page.keyboard.press('Control+A');
    await page.keyboard.type('8000');
    await page.keyboard.press('Tab');
    assert.equal(await focusedId(page), 'minutes');
    await press(page, 'ArrowUp', 2);
    await page.keyboard.press('Tab');
    await press(page, 'ArrowUp', 3);
    // 123 s of 8000 Hz, mono, 4 bits.
    await waitForResult(page, '480,46875', 'КБ');

    // Back to a preset: the free entry leaves the walk again.
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Shift+Tab');
    assert.equal(await focusedId(page), 'MaskEdit1');
    await page.keyboard.press('Shift+Tab');
    assert.equal(await focusedId(page), 'f7');
    await page.keyboard.press('ArrowUp');
    assert.equal(await focusedId(page), 'f6');
    assert.ok(await page.isDisabled('#MaskEdit1'));
    await page.keyboard.press('Tab');
    assert.equal(await focusedId(page), 'minutes');
    await page.context().close();
});

test('the About box opens from "?" with Enter or Space, and Enter closes it', async () => {
    const page = await openPage();
    await page.focus('#BitBtn1');
    await page.keyboard.press('Enter');
    await page.waitForSelector('#AboutBox[open]');
    assert.equal(await focusedId(page), 'OKButton');
    await page.keyboard.press('Enter');
    await page.waitForSelector('#AboutBox:not([open])', { state: 'attached' });
    assert.equal(await focusedId(page), 'BitBtn1');

    // Enter closes it from the address too, instead of following it.
    await page.keyboard.press('Space');
    await page.waitForSelector('#AboutBox[open]');
    await page.keyboard.press('Shift+Tab');
    assert.equal(await focusedId(page), 'Comments');
    await page.keyboard.press('Enter');
    await page.waitForSelector('#AboutBox:not([open])', { state: 'attached' });
    assert.equal(page.context().pages().length, 1);
    await page.context().close();
});
