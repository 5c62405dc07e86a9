// The core's own tables of cases (tests/cases/*.json, which
// tests/tst_sound_size.cpp reads too) against the core compiled to
// WebAssembly (the site's soundsize_core.js), through the page's glue
// (web/site/core.js, which the page's script holds), in Node; and the
// checks that a malformed table fails, naming its file.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import test from 'node:test';

import { loadCore } from '../site/core.js';

const core = await loadCore(createRequire(import.meta.url)(join(process.env.SOUNDSIZE_WEB_SITE, 'soundsize_core.js')));
const casesFile = (name) => join(process.env.SOUNDSIZE_CORE_CASES, name);

// What a column's values must be: JSON's own types, and an int of 32 bits
// where the core takes one.
const kinds = {
    integer: (value) => Number.isInteger(value) && value >= -(2 ** 31) && value < 2 ** 31,
    // JSON.parse reads 1e999 as Infinity, which no case means.
    number: (value) => typeof value === 'number' && Number.isFinite(value),
    boolean: (value) => typeof value === 'boolean',
    string: (value) => typeof value === 'string',
};

// A table's cases, each { name, values: { column: value } }, as
// tests/tst_sound_size.cpp reads them: an object with "about" and "cases",
// each case with a unique name, every column of its kind, and an optional
// note. Anything else makes the whole table unreadable, with the file's name
// first in the error, so that no case is ever passed over.
function parseCases(text, file, columns) {
    const fail = (why) => new Error(`${file}: ${why}`);
    let table;
    try {
        table = JSON.parse(text);
    } catch (error) {
        throw fail(`not JSON: ${error.message}`);
    }
    if (table === null || typeof table !== 'object' || Array.isArray(table))
        throw fail('no cases');
    for (const key of Object.keys(table)) {
        if (key !== 'about' && key !== 'cases')
            throw fail(`an unknown key "${key}"`);
    }
    if (!Array.isArray(table.cases) || table.cases.length === 0)
        throw fail('no cases');
    const names = new Set();
    return table.cases.map((entry, index) => {
        const isObject = entry !== null && typeof entry === 'object' && !Array.isArray(entry);
        const name = isObject && typeof entry.name === 'string' ? entry.name : '';
        const failCase = (why) => fail(`case ${index + 1} ("${name}"): ${why}`);
        if (!isObject)
            throw failCase('not an object');
        if (name === '')
            throw failCase('no name');
        if (names.has(name))
            throw failCase('a second case of that name');
        names.add(name);
        if ('note' in entry && typeof entry.note !== 'string')
            throw failCase('a note that is not a string');
        for (const key of Object.keys(entry)) {
            if (key !== 'name' && key !== 'note' && !(key in columns))
                throw failCase(`an unknown key "${key}"`);
        }
        const values = {};
        for (const [column, kind] of Object.entries(columns)) {
            if (!(column in entry))
                throw failCase(`no ${column}`);
            if (!kinds[kind](entry[column]))
                throw failCase(`${column} is not ${kind === 'integer' ? 'an int' : `a ${kind}`}`);
            values[column] = entry[column];
        }
        return { name, values };
    });
}

const readCases = (name, columns) => parseCases(readFileSync(casesFile(name), 'utf8'), casesFile(name), columns);

test('worked cases', async (t) => {
    const columns = { seconds: 'integer', frequency: 'number', channels: 'number', bits: 'number',
                      separator: 'string', text: 'string', unit: 'string' };
    for (const { name, values: { seconds, frequency, channels, bits, separator, text, unit } }
        of readCases('worked_cases.json', columns)) {
        await t.test(name, () => {
            assert.equal(core.sizeUnit(seconds, frequency, channels, bits), unit);
            assert.equal(core.sizeText(seconds, frequency, channels, bits, separator), text);
        });
    }
});

test('rounding edges of the result text', async (t) => {
    for (const { name, values: { size, text } } of readCases('rounding_edges.json', { size: 'number', text: 'string' })) {
        await t.test(name, () => assert.equal(core.formatSize(size, '.'), text));
    }
});

test('reading the free entry', async (t) => {
    const columns = { text: 'string', separator: 'string', accepted: 'boolean', value: 'number' };
    for (const { name, values: { text, separator, accepted, value } } of readCases('free_entry.json', columns)) {
        await t.test(name, () => {
            // Given as the page gives them, strings; the glue hands the core their UTF-8.
            const read = core.readFrequency(text, separator);
            assert.equal(read !== null, accepted);
            if (accepted)
                assert.equal(read, value);
        });
    }
});

// The reading, on small tables of its own: the values exactly, and each way
// a table is unreadable, which must stop it whole, naming its file.
const fixtureColumns = { count: 'integer', size: 'number', shown: 'boolean', caption: 'string' };

test('a table of cases is read exactly', () => {
    const cases = parseCases(String.raw`{"about": ["a fixture"], "cases": [
        {"note": "first", "name": "first", "count": -12, "size": 4.9406564584124654e-324, "shown": true,
         "caption": "\u041a\u0431 \t\\ \n\u0000\u066b"},
        {"name": "a name", "count": 2147483647, "size": 1.7976931348623157e308, "shown": false, "caption": ""}
    ]}`, 'fixture.json', fixtureColumns);
    assert.deepEqual(cases, [
        { name: 'first', values: { count: -12, size: 5e-324, shown: true, caption: 'Кб \t\\ \n\0\u066b' } },
        { name: 'a name', values: { count: 2147483647, size: Number.MAX_VALUE, shown: false, caption: '' } },
    ]);
});

test('a malformed table of cases fails whole, naming its file', async (t) => {
    const table = (cases) => `{"about": [], "cases": [${cases}]}`;
    const good = '{"name": "good", "count": 1, "size": 1, "shown": true, "caption": "x"}';
    const unreadable = [
        ['not JSON', '{"cases": [', 'not JSON'],
        ['a trailing comma', table(`${good},`), 'not JSON'],
        ['a list for the table', '[]', 'no cases'],
        ['no cases', table(''), 'no cases'],
        ['a misspelt key of the table', `{"case": [${good}]}`, 'an unknown key "case"'],
        ['a case that is not an object', table(`${good}, 3`), 'case 2 (""): not an object'],
        ['a case without a name', table('{"count": 1, "size": 1, "shown": true, "caption": "x"}'), 'case 1 (""): no name'],
        ['two cases of one name', table(`${good},${good}`), 'case 2 ("good"): a second case'],
        ['a column left out', table('{"name": "short", "count": 1, "size": 1, "shown": true}'), 'case 1 ("short"): no caption'],
        ['a misspelt column', table('{"name": "typo", "count": 1, "size": 1, "shown": true, "caption": "x", "captoin": "y"}'),
         'an unknown key "captoin"'],
        ['a number written as a string', table('{"name": "quoted", "count": 1, "size": "1", "shown": true, "caption": "x"}'),
         'size is not a number'],
        ['a fraction for an int', table('{"name": "fraction", "count": 1.5, "size": 1, "shown": true, "caption": "x"}'),
         'count is not an int'],
        ['an int too large', table('{"name": "large", "count": 2147483648, "size": 1, "shown": true, "caption": "x"}'),
         'count is not an int'],
        ['a number too large', table('{"name": "huge", "count": 1, "size": 1e999, "shown": true, "caption": "x"}'),
         'size is not a number'],
        ['a boolean as a string', table('{"name": "quoted", "count": 1, "size": 1, "shown": "true", "caption": "x"}'),
         'shown is not a boolean'],
        ['a number for a text', table('{"name": "bare", "count": 1, "size": 1, "shown": true, "caption": 5}'),
         'caption is not a string'],
        ['a note that is not a string', table('{"note": 1, "name": "noted", "count": 1, "size": 1, "shown": true, "caption": "x"}'),
         'a note that is not a string'],
    ];
    for (const [name, json, message] of unreadable) {
        await t.test(name, () => {
            assert.throws(() => parseCases(json, 'fixture.json', fixtureColumns),
                          (error) => error.message.startsWith('fixture.json: ') && error.message.includes(message));
        });
    }
    await t.test('a file of the tables', () => {
        const file = casesFile('worked_cases.json');
        assert.throws(() => readCases('worked_cases.json', { ...fixtureColumns }),
                      (error) => error.message.startsWith(`${file}: case 1 `));
    });
});
