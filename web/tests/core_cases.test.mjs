// The core's own table of cases (tests/tst_sound_size.cpp) against the core
// compiled to WebAssembly, through the page's glue (site/core.js), in Node.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import test from 'node:test';
import { pathToFileURL } from 'node:url';

import { readTable } from './cpp_table.mjs';

const { loadCore } = await import(pathToFileURL(join(process.env.SOUNDSIZE_WEB_SITE, 'core.js')));
const core = await loadCore();
const source = process.env.SOUNDSIZE_CORE_CASES;
const text = (bytes) => new TextDecoder().decode(bytes);
// The free entry's texts as the page gives them, strings, where the bytes
// are UTF-8; as bytes where they are not.
const asGiven = (bytes) => {
    try {
        return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
    } catch {
        return bytes;
    }
};

test('worked cases', async (t) => {
    for (const { name, values: [seconds, frequency, channels, bits, separator, expected, unit] } of readTable(source, 'workedCases')) {
        await t.test(name, () => {
            assert.equal(core.sizeUnit(seconds, frequency, channels, bits), text(unit));
            assert.equal(core.sizeText(seconds, frequency, channels, bits, text(separator)), text(expected));
        });
    }
});

test('rounding edges of the result text', async (t) => {
    for (const { name, values: [size, expected] } of readTable(source, 'formatsRoundingEdges')) {
        await t.test(name, () => assert.equal(core.formatSize(size, '.'), text(expected)));
    }
});

test('reading the free entry', async (t) => {
    for (const { name, values: [input, separator, accepted, value] } of readTable(source, 'readsFrequency')) {
        await t.test(name, () => {
            const read = core.readFrequency(asGiven(input), asGiven(separator));
            assert.equal(read !== null, accepted);
            if (accepted)
                assert.equal(read, value);
        });
    }
});
