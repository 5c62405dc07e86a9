// The language whose number formats the page writes in: the first of the
// browser's languages that Intl takes, else Russian; and its decimal
// separator. In Node, over its Intl, from the page's own module (which the
// page's script holds).
import assert from 'node:assert/strict';
import test from 'node:test';

import { browserLanguages, chooseLanguage, decimalSeparator, pageLanguage } from '../site/language.js';

test('the page\'s own language is Russian', () => {
    assert.equal(pageLanguage, 'ru');
});

for (const { tags, chosen, why } of [
    { tags: ['ru-RU'], chosen: 'ru-RU', why: 'the browser\'s language' },
    { tags: ['en-US', 'ru-RU'], chosen: 'en-US', why: 'the first of several' },
    { tags: ['C'], chosen: 'ru', why: 'the C locale, no language tag' },
    { tags: ['C', 'de-DE'], chosen: 'de-DE', why: 'the next after the C locale' },
    { tags: ['C', 'C'], chosen: 'ru', why: 'no tag at all among several' },
    { tags: ['en_US', 'pl'], chosen: 'pl', why: 'a POSIX locale name, not a tag' },
    { tags: ['C.UTF-8'], chosen: 'ru', why: 'a POSIX locale with its encoding' },
    { tags: ['zz', 'fr-FR'], chosen: 'fr-FR', why: 'a well-formed tag of a language without formats' },
    { tags: ['', undefined, null, 'sv'], chosen: 'sv', why: 'empty and missing entries' },
    { tags: [], chosen: 'ru', why: 'no languages at all' },
    { tags: ['EN-us'], chosen: 'en-US', why: 'a tag in another case, in Intl\'s spelling' },
]) {
    test(`${JSON.stringify(tags)} chooses ${chosen}: ${why}`, () => {
        assert.equal(chooseLanguage(tags), chosen);
    });
}

test('the browser\'s languages: its language first, then its list', () => {
    assert.deepEqual(browserLanguages({ language: 'C', languages: ['C', 'en-GB'] }), ['C', 'C', 'en-GB']);
    assert.deepEqual(browserLanguages({ language: 'C' }), ['C']);
    assert.equal(chooseLanguage(browserLanguages({ language: 'C', languages: ['C', 'en-GB'] })), 'en-GB');
});

for (const { tag, separator } of [
    { tag: 'ru', separator: ',' },
    { tag: 'en-US', separator: '.' },
    { tag: 'de-DE', separator: ',' },
    { tag: 'ar-EG', separator: '\u066b' },
]) {
    test(`${tag} writes its decimals with "${separator}"`, () => {
        assert.equal(decimalSeparator(tag), separator);
    });
}

// A locale whose decimal sign is more than one character is written with a
// full stop: the core takes any separator, but the desktop keeps to one.
test('a decimal sign of more than one character gives a full stop', (t) => {
    t.mock.method(Intl.NumberFormat.prototype, 'formatToParts',
        () => [{ type: 'integer', value: '0' }, { type: 'decimal', value: '٫٫' }, { type: 'fraction', value: '5' }]);
    assert.equal(decimalSeparator('ar-EG'), '.');
});
