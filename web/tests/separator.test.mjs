// The decimal separator follows the browser's language: a comma in
// Russian, a full stop in English, and the new one after a change of
// language (languagechange), as the desktop follows its locale.
import assert from 'node:assert/strict';
import test from 'node:test';

import { needs, oneSecond, openPage, waitForResult } from './browser.mjs';

// One second of CD sound, with the separator the language gives, and the
// exact byte count grouped as that language groups.
for (const { language, text, bytes } of [
    { language: 'ru-RU', text: '172,265625', bytes: '176\u00a0400 байт' },
    { language: 'en-US', text: '172.265625', bytes: '176,400 байт' },
    { language: 'de-DE', text: '172,265625', bytes: '176.400 байт' },
]) {
    test(`${language}: ${text}`, async (t) => {
        if (!needs(t, 'language'))
            return;
        const page = await openPage({ language });
        assert.equal(await page.evaluate(() => navigator.language), language);
        await oneSecond(page);
        await waitForResult(page, text, 'КБ');
        assert.equal(await (await page.control('textbox', 'Размер:')).attribute('title'), bytes);
        await page.close();
    });
}

test('a change of language changes the separator of the next result', async (t) => {
    if (!needs(t, 'languageChange'))
        return;
    const page = await openPage({ language: 'en-US' });
    await oneSecond(page);
    await waitForResult(page, '172.265625', 'КБ');

    // The user's choice of language changed. No engine here changes its
    // setting under a running page, so the driver changes what
    // navigator.language says, and the test sends the event that the
    // browser sends on such a change.
    await page.setLanguage('ru-RU');
    assert.equal(await page.evaluate(() => navigator.language), 'ru-RU');
    // The result already shown keeps its separator until the next change.
    await page.evaluate(() => window.dispatchEvent(new Event('languagechange')));
    assert.equal(await (await page.control('textbox', 'Размер:')).value(), '172.265625');
    await page.press('ArrowUp');
    await waitForResult(page, '344,53125', 'КБ');
    await page.close();
});
