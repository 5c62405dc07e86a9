// The decimal separator follows the browser's language: a comma in
// Russian, a full stop in English, and the new one after a change of
// language (languagechange), as the desktop follows its locale.
import assert from 'node:assert/strict';
import test from 'node:test';

import { openPage, press, waitForResult } from './browser.mjs';

// One second of CD sound, with the separator the language gives, and the
// exact byte count grouped as that language groups.
for (const { locale, text, bytes } of [
    { locale: 'ru-RU', text: '172,265625', bytes: '176\u00a0400 байт' },
    { locale: 'en-US', text: '172.265625', bytes: '176,400 байт' },
    { locale: 'de-DE', text: '172,265625', bytes: '176.400 байт' },
]) {
    test(`${locale}: ${text}`, async () => {
        const page = await openPage({ locale });
        await page.focus('#seconds');
        await press(page, 'ArrowUp');
        await waitForResult(page, text, 'КБ');
        assert.equal(await page.getAttribute('#Edit1', 'title'), bytes);
        await page.context().close();
    });
}

test('a change of language changes the separator of the next result', async () => {
    // No locale given to the context, so that the language can change.
    const page = await openPage({ locale: undefined });
    await page.focus('#seconds');
    await press(page, 'ArrowUp');
    await waitForResult(page, '172.265625', 'КБ');

    // The user's choice of language changed. Chromium has no way to change
    // its setting under a running page, so the DevTools protocol changes
    // what navigator.language says, and the test sends the event that the
    // browser sends on such a change.
    const session = await page.context().newCDPSession(page);
    await session.send('Emulation.setUserAgentOverride', {
        userAgent: await page.evaluate(() => navigator.userAgent), acceptLanguage: 'ru-RU',
    });
    assert.equal(await page.evaluate(() => navigator.language), 'ru-RU');
    // The result already shown keeps its separator until the next change.
    await page.evaluate(() => window.dispatchEvent(new Event('languagechange')));
    assert.equal(await page.inputValue('#Edit1'), '172.265625');
    await press(page, 'ArrowUp');
    await waitForResult(page, '344,53125', 'КБ');
    await page.context().close();
});
