// The size table's worked cases, entered through the page's own controls
// as a user would (clicks, arrow keys, typing), and what the controls do:
// the defaults, the duration boxes' steps and limits, the free entry.
import assert from 'node:assert/strict';
import test, { describe } from 'node:test';

import { openPage, press, waitForResult } from './browser.mjs';

// Sets the duration with the arrow keys, the frequency by its button (and
// the free entry by typing over it), the channels and the bits by clicks.
async function enter(page, { minutes, seconds, frequency, freeEntry, channels, bits }) {
    await page.click(`#${frequency}`);
    if (freeEntry !== undefined) {
        await page.fill('#MaskEdit1', freeEntry);
    }
    await page.click(channels === 2 ? '#stereo' : '#RadioButton3');
    await page.click(`#${bits}`);
    await page.focus('#minutes');
    await press(page, 'ArrowUp', minutes);
    await page.focus('#seconds');
    await press(page, 'ArrowUp', seconds);
}

const workedCases = [
    { name: 'no duration', minutes: 0, seconds: 0, frequency: 'f1', channels: 2, bits: 'b2', text: '0', unit: 'КБ' },
    { name: 'one second of CD sound', minutes: 0, seconds: 1, frequency: 'f2', channels: 2, bits: 'b2', text: '172,265625', unit: 'КБ', bytes: '176\u00a0400 байт' },
    { name: 'one minute of CD sound', minutes: 1, seconds: 0, frequency: 'f2', channels: 2, bits: 'b2', text: '10,0936889648438', unit: 'МБ' },
    { name: 'three minutes, an exact half rounded up', minutes: 3, seconds: 0, frequency: 'f2', channels: 2, bits: 'b2', text: '30,2810668945313', unit: 'МБ' },
    { name: 'exactly 1024 KB stays KB', minutes: 0, seconds: 4, frequency: 'f7', freeEntry: '65536', channels: 2, bits: 'b2', text: '1024', unit: 'КБ', bytes: '1\u00a0048\u00a0576 байт' },
    { name: 'the smallest result', minutes: 0, seconds: 1, frequency: 'f7', freeEntry: '1', channels: 1, bits: 'b4', text: '0,00048828125', unit: 'КБ', bytes: '0,5 байта' },
    // Past the ends: the boxes stop at 999 and 59.
    { name: 'the largest result, stepped past the upper limits', minutes: 1001, seconds: 61, frequency: 'f7', freeEntry: '99999', channels: 2, bits: 'b1', text: '34331,3598690033', unit: 'МБ', bytes: '35\u00a0999\u00a0040\u00a0006 байт' },
    { name: '22000, not 22050', minutes: 0, seconds: 1, frequency: 'f4', channels: 1, bits: 'b3', text: '21,484375', unit: 'КБ' },
    { name: 'a frequency of 0', minutes: 0, seconds: 1, frequency: 'f7', freeEntry: '0', channels: 2, bits: 'b2', text: '0', unit: 'КБ' },
];

// The exact byte count too, where a row gives it: grouped, and the word in
// its form for the number. Three pages at a time: each mostly waits for
// the browser.
describe('worked cases', { concurrency: 3 }, () => {
    for (const { name, text, unit, bytes, ...inputs } of workedCases) {
        test(name, async () => {
            const page = await openPage();
            await enter(page, inputs);
            await waitForResult(page, text, unit);
            if (bytes !== undefined)
                assert.equal(await page.getAttribute('#Edit1', 'title'), bytes);
            await page.context().close();
        });
    }
});

test('the designed state until the first change', async () => {
    const page = await openPage();
    assert.equal(await page.inputValue('#Edit1'), '000');
    assert.equal(await page.textContent('#Unit'), 'кБ');
    assert.equal(await page.inputValue('#minutes'), '0');
    assert.equal(await page.inputValue('#seconds'), '0');
    for (const checked of ['#stereo', '#f2', '#b2'])
        assert.ok(await page.isChecked(checked), checked);
    assert.ok(await page.isDisabled('#MaskEdit1'));
    assert.equal(await page.inputValue('#MaskEdit1'), '44100');
    // With no duration the first result is "0", in capital "КБ".
    await page.click('#RadioButton3');
    await waitForResult(page, '0', 'КБ');
    await page.context().close();
});

test('the duration boxes step by one within their limits, and refuse typing', async () => {
    const page = await openPage();
    await page.focus('#seconds');
    await press(page, 'ArrowUp', 61);
    assert.equal(await page.inputValue('#seconds'), '59');
    await press(page, 'ArrowDown', 60);
    assert.equal(await page.inputValue('#seconds'), '0');
    await page.focus('#minutes');
    await press(page, 'ArrowDown');
    assert.equal(await page.inputValue('#minutes'), '0');
    await press(page, 'ArrowUp', 123);
    // 123 minutes of CD sound.
    await waitForResult(page, '1241,52374267578', 'МБ');

    // Typed digits and Backspace change nothing; Delete removes
    // the digits after the cursor, and an emptied box counts as 0.
    await page.keyboard.type('12');
    await page.keyboard.press('End');
    await page.keyboard.press('Backspace');
    assert.equal(await page.inputValue('#minutes'), '123');
    await page.keyboard.press('Home');
    await press(page, 'Delete');
    assert.equal(await page.inputValue('#minutes'), '23');
    await waitForResult(page, '232,154846191406', 'МБ');
    await press(page, 'Delete', 2);
    assert.equal(await page.inputValue('#minutes'), '');
    await waitForResult(page, '0', 'КБ');

    // The buttons beside each box step it too, within the same limits.
    await page.click('#Panel4 button.step[data-for="seconds"][data-step="1"]');
    await waitForResult(page, '172,265625', 'КБ');
    assert.equal(await page.inputValue('#seconds'), '1');
    await page.click('#Panel4 button.step[data-for="seconds"][data-step="-1"]');
    await page.click('#Panel4 button.step[data-for="seconds"][data-step="-1"]');
    assert.equal(await page.inputValue('#seconds'), '0');
    await page.context().close();
});

test('the free entry: five digits, enabled only for "Нестанд.", unreadable becomes 1', async () => {
    const page = await openPage();
    await page.focus('#seconds');
    await press(page, 'ArrowUp');
    await page.click('#f7');
    assert.ok(await page.isEnabled('#MaskEdit1'));
    // Untouched, it still reads 44100.
    await waitForResult(page, '172,265625', 'КБ');

    // Emptied, it becomes 1 at once, right where it was cleared.
    await page.click('#MaskEdit1');
    await page.keyboard.press('Control+A');
    await page.keyboard.press('Delete');
    assert.equal(await page.inputValue('#MaskEdit1'), '1');
    await waitForResult(page, '0,00390625', 'КБ');

    // Letters, blanks and a sixth digit are not taken.
    await page.keyboard.press('Control+A');
    await page.keyboard.type('8a 0b00x9');
    assert.equal(await page.inputValue('#MaskEdit1'), '80009');
    await waitForResult(page, '312,53515625', 'КБ');

    // A preset greys the field out and keeps its digits for the next time.
    await page.click('#f6');
    assert.ok(await page.isDisabled('#MaskEdit1'));
    assert.equal(await page.inputValue('#MaskEdit1'), '80009');
    await waitForResult(page, '31,25', 'КБ');
    await page.click('#f7');
    await waitForResult(page, '312,53515625', 'КБ');
    await page.context().close();
});
