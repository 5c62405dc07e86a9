// The size table's worked cases, entered through the page's own controls
// as a user would (clicks, arrow keys, typing), and what the controls do:
// the defaults, the duration boxes' steps and limits, the free entry.
import assert from 'node:assert/strict';
import test, { describe } from 'node:test';

import { openPage, waitForResult } from './browser.mjs';

// Selects all of a text box's digits and types `text` over them.
async function typeOver(page, box, text) {
    await box.click();
    await page.press('Control+A');
    await page.type(text);
}

// Sets the duration with the arrow keys, the frequency by its button (and
// the free entry by typing over it), the channels and the bits by clicks.
async function enter(page, { minutes, seconds, frequency, freeEntry, channels, bits }) {
    await (await page.control('radio', frequency)).click();
    if (freeEntry !== undefined)
        await typeOver(page, await page.control('textbox', 'Нестанд.'), freeEntry);
    await (await page.control('radio', channels)).click();
    await (await page.control('radio', bits)).click();
    await (await page.control('spinbutton', 'Мин')).focus();
    await page.press('ArrowUp', minutes);
    await (await page.control('spinbutton', 'Сек')).focus();
    await page.press('ArrowUp', seconds);
}

const workedCases = [
    { name: 'no duration', minutes: 0, seconds: 0, frequency: '48000', channels: 'Стерео', bits: '16', text: '0', unit: 'КБ' },
    { name: 'one second of CD sound', minutes: 0, seconds: 1, frequency: '44100', channels: 'Стерео', bits: '16', text: '172,265625', unit: 'КБ', bytes: '176\u00a0400 байт' },
    { name: 'one minute of CD sound', minutes: 1, seconds: 0, frequency: '44100', channels: 'Стерео', bits: '16', text: '10,0936889648438', unit: 'МБ' },
    { name: 'three minutes, an exact half rounded up', minutes: 3, seconds: 0, frequency: '44100', channels: 'Стерео', bits: '16', text: '30,2810668945313', unit: 'МБ' },
    { name: 'exactly 1024 KB stays KB', minutes: 0, seconds: 4, frequency: 'Нестанд.', freeEntry: '65536', channels: 'Стерео', bits: '16', text: '1024', unit: 'КБ', bytes: '1\u00a0048\u00a0576 байт' },
    { name: 'the smallest result', minutes: 0, seconds: 1, frequency: 'Нестанд.', freeEntry: '1', channels: 'Моно', bits: '4', text: '0,00048828125', unit: 'КБ', bytes: '0,5 байта' },
    // 2 to 4 take the word's other form.
    { name: 'four bytes', minutes: 0, seconds: 1, frequency: 'Нестанд.', freeEntry: '1', channels: 'Стерео', bits: '16', text: '0,00390625', unit: 'КБ', bytes: '4 байта' },
    // Past the ends: the boxes stop at 999 and 59.
    { name: 'the largest result, stepped past the upper limits', minutes: 1001, seconds: 61, frequency: 'Нестанд.', freeEntry: '99999', channels: 'Стерео', bits: '24', text: '34331,3598690033', unit: 'МБ', bytes: '35\u00a0999\u00a0040\u00a0006 байт' },
    { name: '22000, not 22050', minutes: 0, seconds: 1, frequency: '22000', channels: 'Моно', bits: '8', text: '21,484375', unit: 'КБ' },
    { name: 'a frequency of 0', minutes: 0, seconds: 1, frequency: 'Нестанд.', freeEntry: '0', channels: 'Стерео', bits: '16', text: '0', unit: 'КБ' },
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
                assert.equal(await (await page.control('textbox', 'Размер:')).attribute('title'), bytes);
            await page.close();
        });
    }
});

// The pages of tests that run at once are as far apart as two people's
// browsers: a selection made in one leaves the other's as it was, so the
// digits the worked cases select are still selected when typed over.
// (WebKitGTK's windows on one X display would share its primary selection,
// and one collapses its own when another selects.)
test('a selection in another page leaves this one\'s', async () => {
    const pages = [await openPage(), await openPage()];
    for (const page of pages) {
        await (await page.control('radio', 'Нестанд.')).click();
        await (await page.control('textbox', 'Нестанд.')).click();
        await page.press('Control+A');
    }
    await pages[0].type('65536');
    assert.equal(await (await pages[0].control('textbox', 'Нестанд.')).value(), '65536');
    for (const page of pages)
        await page.close();
});

// The unit shown beside the result box.
const unitBeside = (result) => result.evaluate((box) => box.nextElementSibling.textContent);

test('the designed state until the first change', async () => {
    const page = await openPage();
    const result = await page.control('textbox', 'Размер:');
    assert.equal(await result.value(), '000');
    assert.equal(await unitBeside(result), 'кБ');
    assert.equal(await (await page.control('spinbutton', 'Мин')).value(), '0');
    assert.equal(await (await page.control('spinbutton', 'Сек')).value(), '0');
    for (const name of ['Стерео', '44100', '16'])
        assert.ok(await (await page.control('radio', name)).checked(), name);
    const freeEntry = await page.control('textbox', 'Нестанд.');
    assert.ok(await freeEntry.disabled());
    assert.equal(await freeEntry.value(), '44100');
    // With no duration the first result is "0", in capital "КБ".
    await (await page.control('radio', 'Моно')).click();
    await waitForResult(page, '0', 'КБ');
    await page.close();
});

test('the duration boxes step by one within their limits, and refuse typing', async () => {
    const page = await openPage();
    const seconds = await page.control('spinbutton', 'Сек');
    const minutes = await page.control('spinbutton', 'Мин');
    await seconds.focus();
    await page.press('ArrowUp', 61);
    assert.equal(await seconds.value(), '59');
    await page.press('ArrowDown', 60);
    assert.equal(await seconds.value(), '0');
    await minutes.focus();
    await page.press('ArrowDown');
    assert.equal(await minutes.value(), '0');
    await page.press('ArrowUp', 123);
    // 123 minutes of CD sound.
    await waitForResult(page, '1241,52374267578', 'МБ');

    // Typed digits and Backspace change nothing; Delete removes
    // the digits after the cursor, and an emptied box counts as 0.
    await page.type('12');
    await page.press('End');
    await page.press('Backspace');
    assert.equal(await minutes.value(), '123');
    await page.press('Home');
    await page.press('Delete');
    assert.equal(await minutes.value(), '23');
    await waitForResult(page, '232,154846191406', 'МБ');
    await page.press('Delete', 2);
    assert.equal(await minutes.value(), '');
    await waitForResult(page, '0', 'КБ');

    // The buttons beside each box step it too, within the same limits.
    const plus = await page.element('button.step[data-for="seconds"][data-step="1"]');
    const minus = await page.element('button.step[data-for="seconds"][data-step="-1"]');
    await plus.click();
    await waitForResult(page, '172,265625', 'КБ');
    assert.equal(await seconds.value(), '1');
    await minus.click();
    await minus.click();
    assert.equal(await seconds.value(), '0');
    await page.close();
});

test('the free entry: five digits, enabled only for "Нестанд.", unreadable becomes 1', async () => {
    const page = await openPage();
    await (await page.control('spinbutton', 'Сек')).focus();
    await page.press('ArrowUp');
    const other = await page.control('radio', 'Нестанд.');
    await other.click();
    const freeEntry = await page.control('textbox', 'Нестанд.');
    // Enabled once the page has answered the click.
    await freeEntry.waitUntilUsable();
    // Untouched, it still reads 44100.
    await waitForResult(page, '172,265625', 'КБ');

    // Emptied, it becomes 1 at once, right where it was cleared.
    await freeEntry.click();
    await page.press('Control+A');
    await page.press('Delete');
    assert.equal(await freeEntry.value(), '1');
    await waitForResult(page, '0,00390625', 'КБ');

    // Letters, blanks and a sixth digit are not taken.
    await page.press('Control+A');
    await page.type('8a 0b00x9');
    assert.equal(await freeEntry.value(), '80009');
    await waitForResult(page, '312,53515625', 'КБ');

    // A preset greys the field out and keeps its digits for the next time.
    await (await page.control('radio', '8000')).click();
    assert.ok(await freeEntry.disabled());
    assert.equal(await freeEntry.value(), '80009');
    await waitForResult(page, '31,25', 'КБ');
    await other.click();
    await waitForResult(page, '312,53515625', 'КБ');
    await page.close();
});
